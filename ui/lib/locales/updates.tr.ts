// Turkish texts of the update cards, what's new, help and the training videos, the home
// and settings screens, the usage-data card and the low-core warning; merged into the
// Turkish catalogue.
import { appNameTo } from "./name.tr";
import { pages } from "./help.tr";
export const gates = {
  installing: "Kuruluyor…",
  downloading: "İndiriliyor…",
  downloadingPct: "İndiriliyor… %{{pct}} ({{downloaded}}/{{total}} MB)",
  starting: "Başlatılıyor…",
  tryAgain: "Tekrar dene",
  seeWhatsNew: "Yenilikleri Gör",
  appUpdate: {
    title: "Uygulama güncellemesi var",
    newVersion: "Yeni sürüm:",
    note: "Güncelleme indirilip kurulacak ve uygulama yeniden başlatılacak.",
    update: "Güncelle",
    installingRestart: "Kuruluyor, yeniden başlatılıyor…",
    managed:
      "Uygulama sistemin paket yöneticisiyle kurulmuş; bu klasöre yazılamıyor. Güncellemek için paket yöneticinizi kullanın (örneğin: sudo apt update && sudo apt upgrade).",
  },
  engine: {
    title: "Gerekli kaynaklar eksik",
    note: "Ders programlarını çözebilmek için yerleştirme motorunun (yaklaşık 25 MB) indirilmesi gerekiyor.",
    download: "İndir",
  },
  engineUpdate: {
    title: "Motor güncellemesi var",
    newVersion: "Yeni motor sürümü:",
    current: "(mevcut v{{version}}).",
    update: "Güncelle",
    updated: "Motor güncellendi.",
  },
};

export const toasts = {
  engineDownloaded: "Gerekli kaynaklar indirildi; artık ders programlarını çözebilirsiniz.",
};

export const whatsNew = {
  unseenDot: "Yeni sürüm notu var",
  title: "Yenilikler",
  description: `${appNameTo} gelen yenilikler ve düzeltmeler`,
  sections: {
    in_progress: "Şu Anda Yapılıyor",
    planned: "Planlanan",
    known_bug: "Bilinen Hatalar",
  },
  releaseNotes: "Sürüm Notları",
  loadError: "Yenilikler yüklenemedi.",
  retry: "Tekrar dene",
  empty: "Henüz sürüm notu yok.",
  kind: { app: "Uygulama", engine: "Motor" },
  installed: "Yüklü",
  new: "Yeni",
  showMore: "Devamını göster",
  showLess: "Daha az göster",
  loadingMore: "Eski sürümler yükleniyor…",
};

export const help = {
  button: "Yardım",
  slideOf: "Slayt {{n}}",
  prev: "Geri",
  next: "İleri",
  watchVideo: "Eğitim Videosu",
  video: {
    unreachable: "YouTube'a ulaşılamıyor. İnternet bağlantınızı veya erişim engelini kontrol edin.",
    offline: "Videoyu izlemek için internet bağlantısı gerekli.",
    retry: "Tekrar Dene",
    openInYoutube: "YouTube'da Aç",
  },
  pages,
};

export const settings = {
  title: "Ayarlar",
  description: "Görünüm, dil, sürümler ve güncellemeler",
  descriptionWeb: "Görünüm, dil ve hesap ayarları",
  versions: {
    title: "Sürümler",
    description: "Uygulamanın ve yerleştirme motorunun sürümleri",
    app: "Uygulama",
    engine: "Motor",
    updateAvailable: "Güncelleme var",
    engineNotRunnable: "çalıştırılamadı",
    engineNotInstalled: "kurulu değil",
    checkUpdates: "Güncellemeleri kontrol et",
  },
  theme: {
    title: "Tema",
    description: "Uygulamanın görünümü",
    light: "Açık",
    dark: "Koyu",
    system: "Sistem",
  },
  language: {
    title: "Dil",
    description: "Arayüzün dili",
  },
  usageData: {
    title: "Yerleştirme Motorunu İyileştir",
    description:
      "Kullanım verilerini bizimle paylaşarak yerleştirme motorunu daha iyi hale getirmemize yardımcı olabilirsin. Hiçbir özel bilgini almayız; yalnızca motorun çalışma metriklerini isimsiz olarak toplarız. Veriler bizde kalır, kimseyle paylaşılmaz.",
    on: "Açık",
    off: "Kapalı",
  },
};

export const telemetryConsent = {
  title: "Yerleştirme Motorunu İyileştir",
  body: settings.usageData.description,
  privacyLink: "Aydınlatma metni",
  accept: "Onayla",
  decline: "Reddet",
};

export const home = {
  overview: "Genel bakış",
  appInfo: "Uygulama Bilgileri",
  links: {
    title: "Bağlantılar",
    copyright: "Brenu Orvanta · okul ders programı yönetimi · Brenu Yazılım",
    website: "Web Sitesi",
    privacy: "Gizlilik & KVKK",
    terms: "Kullanım Koşulları",
    contact: "İletişim",
    opensBrowser: "Tarayıcıda açılır",
    opensEmail: "E-posta programında açılır",
  },
  setup: {
    badge: "Kurulum",
    progress: "{{done}}/{{total}}",
    badgeAria: "Kurulum rehberi: {{done}}/{{total}} adım tamam",
    title: "Okulunuzu tanıtalım",
    subtitle: "Ders programını çözmeden önce bu adımları tamamlayın.",
    hint: "Öğretmen, ders ve şubeleri Excel'den topluca alabilirsiniz — sayfanın üstündeki Excel menüsü › İçe Aktar.",
    steps: {
      hours: { title: "Okul ders saatleri", desc: "Haftanın hangi gün ve saatlerinde ders yapıldığını girin." },
      subjects: { title: "Dersler", desc: "Okutulan dersleri ekleyin." },
      classes: { title: "Sınıflar", desc: "Şubeleri ekleyin." },
      teachers: { title: "Öğretmenler", desc: "Öğretmenleri ekleyin." },
      classSubjects: { title: "Sınıflara dersler", desc: "Her şubenin derslerini ve haftalık saatlerini belirleyin." },
      teacherLinks: { title: "Derslere öğretmenler", desc: "Her derse bir öğretmen atayın." },
      solve: { title: "Programı çözün", desc: "Ders programını oluşturup çözün." },
    },
  },
};
