// Turkish texts of the timetable list, its validity dates and history dialog, shared with
// the duty roster list; merged into the Turkish catalogue.
export const validity = {
  status: "Durum",
  from: "Başlangıç",
  to: "Bitiş",
  draft: "Taslak",
  currentRange: "Kullanımda · {{from}} – {{to}}",
  currentSince: "Kullanımda · {{date}} itibarıyla",
  upcoming: "Kullanıma girecek",
  upcomingOn: "Kullanıma girecek · {{date}}",
  past: "Geçmiş",
  pastRange: "Geçmiş · {{from}} – {{to}}",
  locked: "Kilitli",
  endOnlyForward: "Bitiş yalnız bugüne ya da ileriye çekilebilir.",
  subsAfter:
    'Bu tarihten sonra {{count}} vekil kaydı var; program değişince eşleşmeyenler "Program değişmiş" olarak işaretlenir.',
  err: {
    INVALID: "Tarih GG.AA.YYYY biçiminde olmalı.",
    REQUIRED: "Bitiş için önce başlangıç girin.",
    ORDER: "Bitiş başlangıçtan önce olamaz.",
    OVERLAP: "Başka bir kayıtla çakışıyor; bir günde yalnız bir program ya da çizelge geçerli olabilir.",
  },
  fromHint: {
    schedule: "Boş bırakılırsa taslak kalır; tarih girilince o günden itibaren kullanımdadır.",
    dutySchedule: "Boş bırakılırsa taslak kalır; tarih girilince o günden itibaren kullanımdadır.",
  },
  toHint: {
    schedule: "Boş bırakılırsa sonraki program başlayana kadar geçerli.",
    dutySchedule: "Boş bırakılırsa sonraki çizelge başlayana kadar geçerli.",
  },
  lockedHint: {
    schedule: "Bu programa bağlı vekil kayıtları ya da kilitli puantaj ayı var; başlangıç değiştirilemez.",
    dutySchedule: "Bu çizelge kilitli bir puantaj ayında kullanımdaydı; başlangıç değiştirilemez.",
  },
};

export const pages = {
  schedules: {
    desc: "Program oluşturun ve düzenleyin",
    missingTitle: "Ders programı bulunamadı",
    backToList: "Ders Programlarına dön",
    empty: "Henüz program yok.",
    deleteMessage: '"{{name}}" programı silinecek.',
    rowMenu: "Satır menüsü",
    copyAction: "Kopyala",
    copyTitle: "Programı Kopyala",
    copyDesc: 'Yeni program "{{name}}" adıyla oluşturulacak. Nelerin kopyalanacağını seçin.',
    copySuffix: "Kopya",
    copyConfirm: "Kopyala",
    copyAssignments: "Ders Programı Yerleşimleri",
    copyAssignmentsHint: "Sınıflara yerleşmiş dersler yeni programa taşınır.",
    copyLocks: "Ders Programı Kilitleri",
    copyLocksHint:
      "Elle kilitlenmiş hücreler taşınır. Yerleşimler kopyalanmazsa kilitli hücre boş kalır (çözücü oraya ders koymaz).",
    copyConfigs: "Ders Programı Ayarları",
    copyConfigsHint: "Ders programı ayarları: genel/öğretmen/sınıf/ders kuralları, yasak ve bölünmez saatler.",
    lock: {
      deleteTitle: '"{{name}}" silinemiyor',
      startTitle: '"{{name}}" programının başlangıcı değiştirilemiyor',
      reason: "Bu programa bağlı kayıtlar var.",
      substitutions: "Vekil kayıtları",
      puantaj: "Kilitli puantaj ayları",
      rowCount: "{{count}} kayıt",
      howTo:
        "Silebilmek ya da başlangıcı değiştirebilmek için bu vekil kayıtlarını silmeniz (ve varsa puantaj aylarının kilidini açmanız) gerekir. Satıra tıklayınca Vekil sayfası o aya gider.",
      newYearHint: "Yıl sonu temizliği için sihirbazı kullanın:",
    },
  },
};

export const toasts = {
  scheduleCreated: "Ders programı oluşturuldu.",
  scheduleUpdated: "Ders programı güncellendi.",
  scheduleDeleted: "Ders programı silindi.",
  scheduleCopied: "Program kopyalandı: {{name}}",
};
