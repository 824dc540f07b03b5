// The feedback panel's texts.
import { APP_NAME, appNameObject } from "./name.tr";

export const feedback = {
  title: "İstek & Hata Bildir",
  subtitle: "Fikriniz bizim için değerli",
  unreadDot: "Yeni yanıt var",
  back: "Geri",
  close: "Kapat",
  you: "Siz",
  team: APP_NAME,
  welcome: {
    hello: "Merhaba!",
    body: `${appNameObject}, okulda programı hazırlayan sizlerin geri bildirimleriyle geliştiriyoruz. Aklınıza gelen her isteği ve karşılaştığınız her hatayı bize yazın; hepsini tek tek okuyor ve buradan yanıtlıyoruz.`,
  },
  login: {
    body: "Bildirim göndermek ve yanıtlarımızı görmek için hesabınızla giriş yapın.",
    button: "Giriş Yap",
    noAccount: "Hesabınız yok mu?",
    register: "Ücretsiz oluşturun",
  },
  list: {
    title: "Bildirimlerim",
    error: "Bildirimler yüklenemedi.",
    retry: "Tekrar dene",
    empty: "Henüz bir bildiriminiz yok. İlk isteğinizi ya da karşılaştığınız hatayı yazın.",
  },
  support: { short: "Canlı destek değildir · Sorularınız için" },
  type: { bug: "Hata", request: "İstek" },
  status: { pending: "Bekliyor", answered: "Cevaplandı", resolved: "Çözümlendi" },
  new: {
    title: "Yeni Bildirim",
    type: "Bildirim tipi",
    titleLabel: "Başlık",
    titlePlaceholder: { bug: "Örn. Yazdırmada son sütun kesiliyor", request: "Örn. Nöbet çizelgesini Excel'e aktarma" },
    messageLabel: "Mesaj",
    messagePlaceholder: {
      bug: "Ne yapıyordunuz, ne oldu, ne olmasını bekliyordunuz? Adım adım yazarsanız daha hızlı çözeriz.",
      request: "Neye ihtiyacınız var? Bu size ne kolaylık sağlar?",
    },
    privacy: "Ekran görüntüsünde öğretmen ve sınıf adları görünebilir; yalnızca ekibimiz görür.",
    cancel: "Vazgeç",
    discardTitle: "Yazdıklarınız silinsin mi?",
    discardConfirm: "Sil",
    discardKeep: "Devam et",
    send: "Gönder",
    sending: "Gönderiliyor…",
    errors: {
      type: "Bir tip seçin",
      title: "Başlık en az {{min}} karakter olmalı",
      message: "Mesaj en az {{min}} karakter olmalı",
    },
  },
  shots: {
    label: "Ekran görüntüsü (isteğe bağlı)",
    preview: "Ekran görüntüsü önizlemesi",
    add: "Ekran görüntüsü ekle",
    remove: "Ekran görüntüsünü kaldır",
    full: "En fazla {{max}} ekran görüntüsü ekleyebilirsiniz.",
  },
  capture: {
    hint: "Eklemek istediğiniz alanı sürükleyerek seçin",
    esc: "Esc — vazgeç",
    cancel: "Vazgeç",
    working: "Görüntü alınıyor…",
    failed: "Ekran görüntüsü alınamadı. Tekrar deneyin.",
  },
  detail: {
    error: "Bildirim yüklenemedi.",
    received: "Bildiriminiz bize ulaştı. İnceleyip buradan yanıt vereceğiz.",
    resolvedAt: "Çözümlendi olarak işaretlendi · {{date}}",
    locked:
      "Bu bildirim çözümlendi olarak kapatıldı. Sorun sürüyorsa ya da yeni bir isteğiniz varsa yeni bildirim oluşturabilirsiniz.",
    replyPlaceholder: "Yanıtınızı yazın…",
  },
  toasts: {
    sent: "Bildiriminiz bize ulaştı. Teşekkür ederiz!",
    sendFailed: "Bildirim gönderilemedi. İnternet bağlantınızı kontrol edip tekrar deneyin.",
  },
};
