// Turkish texts of the staff room's board; merged into the Turkish catalogue.
export const monitor = {
  title: "İzleme",
  description: "Anlık öğretmen ve nöbet durumu",
  timeSlot: "Zaman dilimi",
  selectSchedule: "Program seçin",
  noScheduleHint: "Önce <lnk>Ders Programları</lnk> sayfasından bir program oluşturun.",
  noInForce: "Bugün kullanımda program yok. <lnk>Ders Programları</lnk> sayfasında programa Başlangıç tarihi verin.",
  asSubstitute: "vekil",
  periodOrdinal: "{{n}}. ders",
  outOfClass: "Ders dışı",
  noRecords: "Kayıt yok",
  noDutyToday: "Bugün nöbetçi yok.",
  noDutySchedule: "Nöbet çizelgesi yok.",
  noAbsence: "Bugün devamsız öğretmen yok.",
  noAbsenceNow: "Şu anda devamsız öğretmen yok.",
  hoursMissingWarning: "Okul ders saatleri eksik; zaman-bazlı listeler kısmi olabilir.",
  holiday: "Bugün tatil: {{name}}",
  refresh: "Yenile",
  cards: {
    inClass: "Dersteki Öğretmenler",
    onDuty: "Nöbetçi Öğretmenler",
    absent: "Devamsız Öğretmenler",
    free: "Boştaki Öğretmenler",
    notStarted: "Dersi Başlamayanlar",
    finished: "Dersi Bitenler",
    noLessons: "Bugün Dersi Olmayanlar",
  },
  columns: {
    teacher: "Öğretmen",
    class: "Sınıf",
    subject: "Ders",
    reason: "Neden",
    location: "Nöbet Yeri",
    slot: "Zaman Dilimi",
  },
  loading: "Yükleniyor…",
};

function slide(title: string, ...paragraphs: string[]) {
  return { title, paragraphs };
}

export const helpPages = {
  monitor: {
    title: "İzleme",
    slides: [
      slide(
        "Öğretmenler odası panosu",
        "İzleme o anda hangi öğretmenin derste (hangi sınıfta), boşta, devamsız ya da nöbetçi olduğunu gösterir; hiçbir kaydı değiştirmez.",
        "Bilgiler bugün kullanımda olan ders programından, nöbet çizelgesinden ve bugünün vekil kayıtlarından okunur.",
      ),
      slide(
        "Saatler",
        "Pano kendini yarım dakikada bir günceller; Yenile ile hemen okutabilirsiniz.",
        "Kimin derste olduğu Okul Ders Saatleri sayfasındaki zil saatlerinden hesaplanır. Bir dersin başlangıç ya da bitiş saati eksikse pano uyarı verir ve o öğretmeni listelemeyebilir.",
      ),
    ],
  },
};
