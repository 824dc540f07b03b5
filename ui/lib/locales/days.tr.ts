// Turkish texts of the school calendar and the substitution desk; merged into the Turkish
// catalogue.
export const pages = {
  substitutions: {
    editAbsence: "Devamsızlığı düzenle",
    editSlotsHint:
      "Bu devamsızlığa bağlı {{count}} vekil kaydı var. Yeni tarihlerin ya da ders aralığının dışında kalanlar silinir; öğretmen değişirse hepsi silinir.",
    export: {
      title: "GÜNLÜK VEKİL ÇİZELGESİ",
      sheet: "Vekil Çizelgesi",
      pdf: "PDF",
      excel: "Excel",
      print: "Yazdır",
      columns: {
        period: "Ders",
        class: "Sınıf",
        subject: "Ders",
        absent: "Gelmeyen Öğretmen",
        reason: "Neden",
        substitute: "Vekil Öğretmen",
        signature: "İmza",
      },
    },
    title: "Vekil Öğretmen",
    description: "Gelmeyen öğretmenin derslerine vekil atayın",
    addAbsence: "Devamsızlık ekle",
    absenceDescription: "Gelmeyen öğretmeni, tarihleri ve nedenini yazın.",
    teacher: "Öğretmen",
    choosePlaceholder: "Seçin",
    days: "Günler",
    daysHint:
      "İşareti kaldırılan gün kapsam dışı kalır. Örneğin öğretmen Pazartesi ve Çarşamba yok, Salı okuldaysa Salı'yı boş bırakın.",
    reasonLabel: "Neden",
    reason: { R: "Raporlu", M: "Mazeretli", I: "İzinli", G: "Görevli", D: "Diğer" },
    onlyPeriods: "Yalnız belirli dersler",
    fromPeriod: "İlk ders",
    toPeriod: "Son ders",
    periodsSuffix: "ders arası",
    note: "Not",
    previousDay: "Önceki gün",
    nextDay: "Sonraki gün",
    today: "Bugün",
    counter: "{{assigned}} / {{total}} ders karara bağlandı",
    fill: "Günü doldur",
    frozen: "Geçmiş gün — kayıtlar olduğu gibi",
    holiday: "Tatil: {{name}} — bu gün ders yapılmaz, vekil istenmez.",
    noTimetable:
      "Bu tarihte kullanımda ders programı yok. Vekil listesi o gün geçerli olan programdan çıkarılır; programa Ders Programları sayfasından Başlangıç tarihi verin.",
    absentTitle: "Gelmeyen öğretmenler",
    noAbsences: "Bu gün için devamsızlık kaydı yok.",
    deleteAbsence: "Bu devamsızlık ve ona bağlı vekil kayıtları silinecek.",
    dutiesTitle: "Gelmeyenin nöbeti",
    dutiesNote: "Nöbet vekili atamak bu sürümde yok; bilgi olarak gösteriliyor.",
    rowsTitle: "Doldurulacak dersler",
    noRows: "Bu gün doldurulacak ders yok.",
    staleTitle: "Program değişmiş",
    staleNote: "Bu kayıtların programda artık karşılığı yok. Geçmiş kayıt olarak duruyorlar; silinmezler.",
    period: "{{n}}. ders",
    periodRange: "{{from}}-{{to}}. ders",
    groupMark: "Birden çok dersi kapsayan blok",
    status: { pending: "Bekliyor", assigned: "Vekil atandı", noSub: "Boş geçecek", otherTeacher: "Diğer öğretmen devam ediyor" },
    othersHint: "Derste {{count}} öğretmen daha var; ders vekilsiz de yapılabilir.",
    othersHintOne: "Derste başka bir öğretmen daha var; ders vekilsiz de yapılabilir.",
    clear: "Kaldır",
    choose: "Vekil seç",
    noCandidates: "Bu saatte müsait öğretmen yok.",
    badge: {
      duty: "Nöbetçi",
      same_class: "Sınıfı okutuyor",
      same_subject: "Aynı ders",
      same_group: "Aynı ders grubu",
      free_day: "Bugün dersi yok",
      soft_blocked: "Mümkünse boş saati",
    },
    dayLessons: "bugün {{count}} ders",
    monthSubs: "bu ay {{count}} vekillik",
  },
  calendar: {
    title: "Okul Takvimi",
    description:
      "Ders yapılmayan günler: resmi tatiller ve okulun eklediği günler. Puantaj bu günleri tatil sayar, Vekil o gün vekil istemez.",
    addOfficial: "Resmi tatilleri ekle ({{year}})",
    addRange: "Aralık ekle",
    previousYear: "Önceki öğretim yılı",
    nextYear: "Sonraki öğretim yılı",
    yearTitle: "{{from}}–{{to}} öğretim yılı",
    thisYear: "Bu yıl",
    kind: { official: "Resmi tatil", school: "Okul ekledi" },
    officialWarn: 'Bu resmi tatil; kaldırırsanız o gün okul günü sayılır. "Resmi tatilleri ekle" geri getirir.',
    remove: "Kaldır",
    namePlaceholder: "Yarıyıl tatili",
    markHoliday: "Tatil günü olarak işaretle",
    listTitle: "Bu yılın günleri",
    listEmpty: "Bu öğretim yılında tatil günü yok.",
    dayCount: "{{count}} gün",
    removeConfirm: '"{{name}}" ({{count}} gün) takvimden kaldırılacak.',
    halfDays: "Yarım günler (arife, 28 Ekim öğleden sonra) tam okul günü sayılır; takvime girmez.",
    rangeDescription: "Ara tatil, yarıyıl tatili, idari izin gibi ders yapılmayan günleri tek seferde ekleyin.",
    rangeHint: "Aralıktaki her gün ayrı kayıt olur; zaten kayıtlı günlere dokunulmaz.",
    religiousUnknown: "Bu yıl için dinî bayram tarihleri hazır listede yok; Diyanet takvimine göre elle ekleyin.",
  },
};

export const toasts = {
  absenceUpdated: "Devamsızlık güncellendi.",
  substitutionFillPartial: "{{assigned}} derse vekil atandı, {{pending}} ders boş kaldı.",
  substitutionFilled: "{{count}} derse vekil atandı.",
  absenceAdded: "Devamsızlık eklendi.",
  absencesAdded: "{{count}} devamsızlık kaydı eklendi.",
  absenceDeleted: "Devamsızlık silindi.",
  calendarDaysAdded: "{{count}} gün takvime eklendi.",
  calendarDaysRemoved: "{{count}} gün kaldırıldı.",
  officialHolidaysAdded: "{{count}} resmi tatil eklendi.",
};

function slide(title: string, ...paragraphs: string[]) {
  return { title, paragraphs };
}

export const helpPages = {
  substitutions: {
    title: "Vekil Öğretmen",
    slides: [
      slide(
        "Günün vekil masası",
        "Bir tarih seçin: gelmeyen öğretmenler solda, karar bekleyen dersleri sağda görünür.",
        "Dersler o gün kullanımda olan ders programından çıkarılır.",
      ),
      slide(
        "Karar vermek",
        "Vekil seç ile adayları açın; rozetler nöbetçi, sınıfı okutan ya da aynı dersi veren öğretmenleri gösterir.",
        "Boş geçecek ya da Diğer öğretmen devam ediyor da bir karardır. Günü doldur kalan dersleri kendiliğinden dağıtır.",
      ),
      slide("Geçmiş ve tatil günleri", "Geçmiş günler olduğu gibi kalır; takvimdeki tatil günlerinde vekil istenmez."),
    ],
  },
  calendar: {
    title: "Okul Takvimi",
    slides: [
      slide(
        "Ders yapılmayan günler",
        "Takvim resmi tatilleri ve okulun eklediği günleri (ara tatil, idari izin) tutar.",
        "Puantaj bu günleri tatil sayar; Vekil sayfası bu günlerde vekil istemez.",
      ),
      slide(
        "Gün eklemek",
        "Resmi tatilleri her takvim yılı için bir kez ekleyin; öğretim yılı iki takvim yılına yayıldığı için düğmeye iki kez basılır.",
        "Tek bir güne tıklayıp ad vererek ya da Aralık ekle ile birden çok günü birden işaretleyin.",
      ),
    ],
  },
};
