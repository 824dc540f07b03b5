// Turkish texts of the duty roster list and editor; merged into the Turkish catalogue.
export const duty = {
  roster: {
    assign: "Ata",
    remove: "Kaldır",
    lock: "Kilitle (otomatik dağıtımda sabit)",
    unlock: "Kilidi Aç",
    noSlots: 'Zaman dilimi yok. Üstteki "Zaman Dilimleri" ile ekleyin.',
    noTeachers: "Önce <lnk>Öğretmenler</lnk> sayfasından öğretmen ekleyin.",
    selectCell: "Hücreyi seç",
    selectPlaceholder: "—",
    timeSlot: "Zaman Dilimi",
    location: "Nöbet Yeri",
    total: "Toplam",
    grid: "Nöbet çizelgesi",
    locked: "Kilitli",
  },
  locationCounts: {
    title: "Nöbet Yerleri",
    place: "Yer",
    empty: "Önce Nöbet Yerleri sayfasından yer ekleyin.",
  },
  weeklyPanel: {
    title: "Haftalık Ders Programı",
    selectTeacher: "Öğretmen seçimi yapın",
    noSchedules: "Henüz ders programı yok.",
    noLessons: "Bu programda görünecek ders yok.",
    schedule: "Ders programı",
  },
  slots: {
    title: "Zaman Dilimleri",
    description:
      "Dilimler nöbetin günün hangi bölümünde olduğunu belirtir (örn. Sabah, Öğlen); hücreye atama yaparken seçilir. Otomatik dağıtım yeni atamalara ilk dilimi verir.",
    deleteSlot: "Dilimi sil",
    deleteConfirm: "Bu dilimdeki tüm nöbet atamaları da silinecek.",
    empty: "Henüz zaman dilimi yok.",
    newPlaceholder: "Yeni dilim adı",
    name: "Dilim adı",
  },
  settings: {
    title: "Nöbet Ayarları",
    description: "Değişiklikler otomatik kaydedilir.",
    empty: "Önce Nöbet Yerleri sayfasından yer ekleyin.",
    custom: "Özel ayar",
    reset: "Varsayılana dön",
    cycle: {
      title: "Çizelge Süresi",
      length: "Süre",
      weeks: "{{count}} hafta",
      lengthDesc: "Çizelge kaç haftada bir tekrar eder.",
      rotation: "Haftadan haftaya",
      rotations: { location: "Yalnız nöbet yeri değişir", day_and_location: "Nöbet günü de değişebilir" },
      hint: {
        location: "Öğretmen her hafta aynı gün nöbet tutar; haftadan haftaya yalnız nöbet yeri değişir.",
        day_and_location: "Öğretmenin nöbet günü de haftadan haftaya değişebilir.",
      },
      hintSingle:
        "Çizelge her hafta aynen tekrar eder. Daha uzun bir süre seçerseniz nöbet yerleri haftadan haftaya döner.",
      oldEngine:
        "Kurulu çözüm motoru birkaç haftalık çizelgeyi dağıtamıyor. Ayarlar > Kaynaklar bölümünden motoru güncelleyin.",
      shrinkTitle: "Haftalar silinsin mi?",
      shrinkBody: "Çizelge {{weeks}} haftaya inecek. Sonraki haftalardaki {{assignments}} nöbet ve {{locks}} kilit silinecek.",
      shrinkConfirm: "Haftaları Sil",
    },
    rules: {
      title: "Dağılım Kuralları",
      hint: "Otomatik Dağıt bu kurallara göre nöbet günlerini seçer; elle yapılan atamalar etkilenmez.",
      preferLongDay: "Nöbeti öğretmenin okulda en uzun kaldığı güne vermeye çalış",
      preferLongDayDesc: "Kapalıyken günler rastgele seçilir; her Otomatik Dağıt farklı sonuç verir.",
      varyDays: "Nöbetleri her hafta farklı günlere yerleştirmeye çalış",
      varyDaysHint: "Birkaç haftalık çizelgede ve nöbet günü de değişebildiğinde kullanılır.",
      noLessonDays: "Dersi olmayan günler",
      noLessonDaysDesc: "Öğretmenin o gün hiç dersi yoksa.",
      fewLessonDays: "Günde <num></num> saatten az dersi olan günler",
      fewLessonDaysAria: "Az dersli günler",
      thresholdAria: "Ders saati sınırı",
      options: { never: "Nöbet verilmez", last_resort: "Başka çare yoksa verilir", any: "Fark etmez" },
      oldEngine: "Kurulu çözüm motoru bu kuralları desteklemiyor. Ayarlar > Kaynaklar bölümünden motoru güncelleyin.",
    },
    counts: {
      title: "Günlük Kişi Sayısı",
      description:
        "Her nöbet yerine otomatik dağıtımda günde kaç öğretmen atansın. Boş bırakılan yerler için varsayılan <b>1</b>. Bir yere hiç otomatik nöbet yazılmasın istiyorsanız kişi sayısını <b>0</b> yapın.",
      countAria: "{{name}} kişi sayısı",
    },
  },
};

export const pages = {
  dutySchedules: {
    desc: "Çizelge oluşturun ve düzenleyin",
    empty: "Henüz nöbet çizelgesi yok.",
    deleteMessage: '"{{name}}" çizelgesi silinecek.',
    lock: {
      deleteTitle: '"{{name}}" silinemiyor',
      startTitle: '"{{name}}" çizelgesinin başlangıcı değiştirilemiyor',
      reason: "Bu çizelge kilitli bir puantaj ayında kullanımdaydı.",
      howTo:
        "Silebilmek ya da başlangıcı değiştirebilmek için o ayın puantaj kilidini açmanız gerekir. Satıra tıklayınca Puantaj o aya gider.",
    },
  },
  dutyDetail: {
    fallbackName: "Nöbet Çizelgesi",
    missingTitle: "Nöbet çizelgesi bulunamadı",
    backToList: "Nöbet Çizelgelerine dön",
    description: "Öğretmen nöbet atamaları",
    autoDistribute: "Otomatik Dağıt",
    needSchedule: "Önce bir ders programı oluşturun",
    stop: "Durdur",
    slots: "Zaman Dilimleri",
    settings: "Ayarlar",
    excel: "Excel",
    moreActions: "Diğer işlemler",
    lists: "Listeler",
    week: "{{n}}. Hafta",
    thisWeek: "Bu hafta",
    weeks: "Haftalar",
  },
};

export const toasts = {
  dutyScheduleCreated: "Nöbet çizelgesi oluşturuldu.",
  dutyScheduleUpdated: "Nöbet çizelgesi güncellendi.",
  dutyScheduleDeleted: "Nöbet çizelgesi silindi.",
  dutyApplied: "Dağıtım uygulandı — {{count}} nöbet yerleşti.",
  dutyCancelled: "Dağıtım durduruldu.",
  dutyInvalidInput:
    "Nöbet çizelgesindeki kilitli bir kayıt kurulu çözüm motoruyla dağıtılamıyor (ör. günlük kişi sayısı 0 yapılmış bir yerde kilitli nöbet). Ayarlar > Kaynaklar bölümünden motoru güncelleyin ya da kilitli hücreleri gözden geçirip yeniden deneyin.",
  dutyTimeout: "Süre içinde çözüm bulunamadı.",
  bulkLockFailed: "{{count}} hücre güncellenemedi.",
  bulkRemoveFailed: "{{count}} atama kaldırılamadı.",
};

export const dutyRosterSheet = {
  sheet: "Nöbet Çizelgesi",
  title: "Nöbet Çizelgesi",
  colDays: "Gün",
  colTeachers: "Öğretmenler",
  colLocations: "Nöbet Yerleri",
};

function slide(title: string, ...paragraphs: string[]) {
  return { title, paragraphs };
}

export const helpPages = {
  dutySchedules: {
    title: "Nöbet Çizelgeleri",
    slides: [
      slide(
        "Nöbet çizelgeleri",
        "Her çizelge öğretmenlerin hangi gün, hangi yerde nöbet tutacağını gösterir.",
        "Başlangıç tarihi verilen çizelge o günden sonraki çizelge başlayana kadar kullanımdadır; tarihsiz çizelge taslaktır.",
      ),
      slide(
        "Kilitli çizelgeler",
        "Kilitli bir puantaj ayında kullanılmış çizelge silinemez ve başlangıcı değiştirilemez. Önce o ayın kilidini açın.",
      ),
    ],
  },
  dutyScheduleDetail: {
    title: "Nöbet Çizelgesi",
    slides: [
      slide(
        "Elle atama",
        "Bir hücreye tıklayın, zaman dilimini ve nöbet yerini seçip Ata'ya basın.",
        "Kilitlenen hücre Otomatik Dağıt'ta olduğu gibi kalır; boş kilitli hücreye nöbet yazılmaz.",
      ),
      slide(
        "Otomatik Dağıt",
        "Nöbetleri seçilen ders programına göre dağıtır; kilitli olmayan hücreler yeniden yazılır.",
        "Günlük kişi sayısını ve dağılım kurallarını Ayarlar'dan değiştirin.",
      ),
      slide(
        "Haftalar",
        "Çizelge birkaç haftalıksa her haftanın sekmesi ayrıdır; haftalar çizelgenin başladığı haftanın Pazartesi gününden sayılır.",
      ),
    ],
  },
};
