// Turkish texts of the staff room's board; merged into the Turkish catalogue.
export const monitor = {
  title: "İzleme",
  description: "Anlık öğretmen ve nöbet durumu",
  holidayToday: "Bugün tatil: {{name}}",
  noScheduleHint: { before: "Önce", after: "sayfasından bir program oluşturun." },
  noInForce: { before: "Bugün kullanımda program yok.", after: "sayfasında programa Başlangıç tarihi verin." },
  missingTimes: "Okul ders saatleri eksik; zaman-bazlı listeler kısmi olabilir.",
  period: "{{n}}. ders",
  outside: "Ders dışı",
  refresh: "Yenile",
  cards: {
    inClass: "Dersteki Öğretmenler",
    absent: "Devamsız Öğretmenler",
    free: "Boştaki Öğretmenler",
    notStarted: "Dersi Başlamayanlar",
    finished: "Dersi Bitenler",
    noLessons: "Bugün Dersi Olmayanlar",
    duty: "Nöbetçi Öğretmenler",
  },
  columns: {
    teacher: "Öğretmen",
    class: "Sınıf",
    subject: "Ders",
    reason: "Neden",
    location: "Nöbet Yeri",
    slot: "Zaman Dilimi",
  },
  substitute: "vekil",
  loading: "Yükleniyor…",
  empty: "Kayıt yok",
  noAbsent: "Bugün devamsız öğretmen yok.",
  noDuty: "Bugün nöbetçi yok.",
  noRoster: "Nöbet çizelgesi yok.",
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
