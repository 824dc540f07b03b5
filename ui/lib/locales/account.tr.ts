// Turkish texts of the account menu, the sign-in and registration dialogs and the backup
// screen; merged into the Turkish catalogue.
export const account = {
  login: "Giriş yap",
  loginTitle: "Hesabınızla giriş yapın",
  loginDesc: "Web hesabınız yedeklerinizi bulutta saklar. Giriş isteğe bağlıdır.",
  email: "E-posta",
  password: "Parola",
  noAccount: "Hesabınız yok mu?",
  createFree: "Ücretsiz hesap oluşturun",
  myAccount: "Hesabım",
  logout: "Çıkış",
  menuLabel: "Hesap: {{email}}",
  register: {
    title: "Ücretsiz hesap oluşturun",
    desc: "Hesabınızla yedeklerinizi bulutta saklayabilirsiniz; program hesapsız da tam çalışır.",
    name: "Ad Soyad",
    institution: "Kurum adı",
    phone: "Telefon",
    email: "E-posta",
    password: "Parola",
    passwordHint: "En az 8 karakter",
    terms: "Kullanım Koşulları",
    privacy: "Gizlilik Politikası",
    submit: "Hesap Oluştur",
    invalid: {
      name: "Adınızı ve soyadınızı yazın.",
      institution: "Kurum adını yazın.",
      phone: "Telefon numaranızı yazın.",
      email: "Geçerli bir e-posta adresi yazın.",
      password: "Parola en az 8 karakter olmalı.",
    },
    emailTaken: "Bu e-postayla bir hesabınız var.",
    goLogin: "Giriş yapın",
    closed: "Şu anda yeni hesap açılmıyor. Daha sonra tekrar deneyin.",
    rateLimited: "Bu ağdan kısa sürede çok fazla kayıt denemesi yapıldı. Birkaç dakika sonra tekrar deneyin.",
    sendFailed: "Doğrulama e-postası gönderilemedi. Biraz sonra tekrar deneyin.",
    verifyTitle: "E-postanızı onaylayın",
    sentTo: "E-postanıza doğrulama bağlantısı gönderdik:",
    checkSpam: "Birkaç dakika içinde gelmezse istenmeyen (spam) klasörüne de bakın.",
    afterVerify: "Bağlantıya tıkladıktan sonra E-postamı Onayladım düğmesine basın.",
    resend: "Bağlantıyı Yeniden Gönder",
    resendIn: "Bağlantıyı Yeniden Gönder ({{seconds}})",
    resent: "Doğrulama bağlantısı yeniden gönderildi.",
    resendRateLimited: "Kısa sürede çok fazla bağlantı istendi. Birkaç dakika sonra tekrar deneyin.",
    confirm: "E-postamı Onayladım",
    notVerified:
      "E-postanız henüz onaylanmamış görünüyor. Gelen kutunuzu (ve istenmeyen klasörünü) kontrol edip bağlantıya tıklayın.",
  },
};

export const backupPage = {
  description: "Yedek alın, eski bir yedeğe güvenle dönün",
  createBackup: "Yedek Al",
  backupName: "Yedek adı",
  namePlaceholder: "örn. Dönem Sonu",
  formNote: "Yedek; girdiğiniz ad ve alınma tarihiyle saklanır. Eski bir yedeğe dönerken mevcut veriler otomatik yedeklenir.",
  empty: "Henüz yedek alınmamış.",
  restoreTitle: "Yedeğe geri dön",
  restoreConfirm:
    "Şu anki tüm verilerinizin yerini \"{{name}}\" yedeği alacak. Güvenlik için mevcut veriler önce otomatik yedeklenir, ardından uygulama yeniden başlatılır.",
  restoring: "Geri yükleniyor, uygulama yeniden başlatılıyor…",
  auto: "Otomatik",
  cloud: {
    title: "Bulut",
    location: "Konum",
    locLocal: "Bu bilgisayar",
    locCloud: "Bulut",
    locBoth: "İkisi",
    loggedOutText:
      "Yedeklerinizi hesabınızda saklayın; web sürümüyle aynı hesap. Giriş isteğe bağlıdır — yapmazsanız her şey bugünkü gibi çalışır.",
    loginBtn: "Giriş yap",
    signedInAs: "{{email}} hesabıyla giriş yapıldı.",
    deleteLocalMsg: "\"{{name}}\" yedeği bu bilgisayardan silinecek.",
  },
};

export const toasts = {
  backupCreated: "Yedek alındı.",
  backupDeleted: "Yedek silindi.",
};
