// Turkish texts of the school calendar and the substitution desk; merged into the Turkish
// catalogue.
export const pages = {
  substitutions: {
    editAbsence: "Devamsızlığı düzenle",
    endDate: "Bitiş tarihi",
    startDate: "Başlangıç tarihi",
    otherTeacherHint: "Derste {{count}} öğretmen daha var; ders vekilsiz de yapılabilir.",
    heldOwnLesson: "{{name}} seçilmişti, ama bu saatte programda kendi dersi var ({{klass}}); ders yeni vekil bekliyor.",
    badges: { same_class: "Sınıfı okutuyor", same_subject: "Aynı ders", same_group: "Aynı ders grubu", free_day: "Bugün dersi yok", soft_blocked: "Mümkünse boş saati", duty: "Nöbetçi" },
    reason: "Neden",
    reasons: { M: "Mazeretli", I: "İzinli", G: "Görevli", D: "Diğer", R: "Raporlu" },
    staleHint: "Bu kayıtların programda artık karşılığı yok. Geçmiş kayıt olarak duruyorlar; silinmezler.",
    prevDay: "Önceki gün",
    pickSubstitute: "Vekil seç",
    periodSuffix: "ders arası",
    recordsOnly:
      "Bu tarihte kullanımda ders programı yok; günün kayıtlı vekil kararları olduğu gibi duruyor. Program olmadan vekil adayı bulunamaz, kaldırılan bir karar geri konamaz; bu yüzden burada değiştirilemezler. Programa Ders Programları sayfasından Başlangıç tarihi verin.",
    recordsOnlyHoliday:
      "Bu gün okul takviminde tatil; günün kayıtlı vekil kararları olduğu gibi duruyor. Tatilde vekil adayı aranmaz, kaldırılan bir karar geri konamaz; bu yüzden burada değiştirilemezler. Kararları değiştirmek için günü Okul Takvimi'nden kaldırın.",
    noSchedule: "Bu tarihte kullanımda ders programı yok. Vekil listesi o gün geçerli olan programdan çıkarılır; programa Ders Programları sayfasından Başlangıç tarihi verin.",
    noLesson: "Bu gün doldurulacak ders yok.",
    noCandidate: "Bu saatte müsait öğretmen yok.",
    noAbsence: "Bu gün için devamsızlık kaydı yok.",
    lessonsTitle: "Doldurulacak dersler",
    fillDay: "Günü doldur",
    dutiesHint: "Nöbet vekili atamak bu sürümde yok; bilgi olarak gösteriliyor.",
    absentDuty: { day: "Gelmedi · yeri boş", periods: "Bazı derslerde yok · yeri boş kalabilir" },
    deleteAbsenceConfirm: "Bu devamsızlık ve ona bağlı vekil kayıtları silinecek.",
    dayLoad: "bugün {{count}} ders",
    absencesTitle: "Gelmeyen öğretmenler",
    addAbsenceDesc: "Gelmeyen öğretmeni, tarihleri ve nedenini yazın.",
    desc: "Gelmeyen öğretmenin derslerine vekil atayın",
    heldSubsToday_one: "{{code}} bugün {{count}} derste vekil: bu ders yeniden vekil bekleyecek",
    heldSubsToday_other: "{{code}} bugün {{count}} derste vekil: bu dersler yeniden vekil bekleyecek",
    heldSubsDays_one: "{{code}} bu günlerde {{count}} derste vekil: bu ders yeniden vekil bekleyecek",
    heldSubsDays_other: "{{code}} bu günlerde {{count}} derste vekil: bu dersler yeniden vekil bekleyecek",
    heldSubsPast_one:
      "{{code}} geçmiş günlerde {{count}} derse vekil seçilmişti: verildiği işaretlenmezse bu ders o gün vekilsiz geçmiş sayılır ve ödenmez",
    heldSubsPast_other:
      "{{code}} geçmiş günlerde {{count}} derse vekil seçilmişti: verildikleri işaretlenmezse bu dersler günlerinde vekilsiz geçmiş sayılır ve ödenmez",
    clashingChoices_one:
      "{{count}} derste vekil geri gelmeyecek: öğretmen o saatte başka bir derse vekil verildi. Bu ders yeniden vekil bekleyecek.",
    clashingChoices_other:
      "{{count}} derste vekil geri gelmeyecek: öğretmen o saatlerde başka derslere vekil verildi. Bu dersler yeniden vekil bekleyecek.",
    editSlotsHint:
      "Bu devamsızlığa bağlı {{count}} vekil kaydı var. Yeni tarihlerin ya da ders aralığının dışında kalanlar silinir; öğretmen değişirse hepsi silinir.",
    export: {
      pdf: "PDF",
      excel: "Excel",
      print: "Yazdır",
      columns: {
        class: "Sınıf",
        subject: "Ders",
        reason: "Neden",
      },
    },
    title: "Vekil Öğretmen",
    addAbsence: "Devamsızlık ekle",
    teacher: "Öğretmen",
    choosePlaceholder: "Seçin",
    days: "Günler",
    daysHint:
      "İşareti kaldırılan gün kapsam dışı kalır. Örneğin öğretmen Pazartesi ve Çarşamba yok, Salı okuldaysa Salı'yı boş bırakın.",
    onlyPeriods: "Yalnız belirli dersler",
    todayFrom: "Bugün belirli bir dersten başlasın",
    todayFromSuffix: ". dersten {{last}}. derse kadar; sonraki günler tam gün",
    pastBlocksTitle: "Geçmiş günlerde vekil olduğu dersler",
    pastBlocksHint:
      "{{code}} bu derslere vekil seçilmişti. Yine de verilen dersleri işaretleyin: işaretsiz ders o gün vekilsiz geçmiş sayılır ve ödenmez.",
    gaveLesson: "verdi",
    partStored: "{{code}} için kaydedildi: {{days}}.",
    partRefused: "Kaydedilmedi: {{days}}. {{reason}}",
    partRetry: "Oluştur yalnız kaydedilmeyen günleri gönderir.",
    dayStored: "Kaydedildi",
    fromPeriod: "İlk ders",
    toPeriod: "Son ders",
    note: "Not",
    nextDay: "Sonraki gün",
    today: "Bugün",
    counter: "{{assigned}} / {{total}} ders karara bağlandı",
    frozen: "Geçmiş gün — kayıtlar olduğu gibi",
    lockedMonth: "{{month}} puantajı kilitli: bu günde yapılan değişiklikler o puantaja artık yansımaz.",
    lockedAskTitle: "Puantajı kilitli bir gün",
    lockedAskGo: "Yine de değiştir",
    holiday: "Tatil: {{name}} — bu gün ders yapılmaz, vekil istenmez.",
    dutiesTitle: "Gelmeyenin nöbeti",
    staleTitle: "Program değişmiş",
    period: "{{n}}. ders",
    periodRange: "{{from}}-{{to}}. ders",
    groupMark: "Birden çok dersi kapsayan blok",
    status: { no_sub: "Boş geçecek", other_teacher: "Diğer öğretmen devam ediyor", pending: "Bekliyor", assigned: "Vekil atandı" },
    clear: "Kaldır",
    monthSubs: "bu ay {{count}} vekillik",
  },
  calendar: {
    title: "Okul Takvimi",
    name: "Ad",
    end: "Bitiş",
    start: "Başlangıç",
    kinds: { school: "Okul ekledi", official: "Resmi tatil" },
    unmark: "Kaldır",
    schoolYear: "{{from}}–{{to}} öğretim yılı",
    prevYear: "Önceki öğretim yılı",
    mark: "Tatil günü olarak işaretle",
    halfDayNote: "Yarım günler (arife, 28 Ekim öğleden sonra) tam okul günü sayılır; takvime girmez.",
    empty: "Bu öğretim yılında tatil günü yok.",
    days: "{{count}} gün",
    addRangeDesc: "Ara tatil, yarıyıl tatili, idari izin gibi ders yapılmayan günleri tek seferde ekleyin.",
    desc: "Ders yapılmayan günler: resmi tatiller ve okulun eklediği günler. Puantaj bu günleri tatil sayar, Vekil o gün vekil istemez.",
    addOfficial: "Resmi tatilleri ekle ({{year}})",
    addRange: "Aralık ekle",
    nextYear: "Sonraki öğretim yılı",
    thisYear: "Bu yıl",
    officialWarn: 'Bu resmi tatil; kaldırırsanız o gün okul günü sayılır. "Resmi tatilleri ekle" geri getirir.',
    namePlaceholder: "Yarıyıl tatili",
    listTitle: "Bu yılın günleri",
    removeConfirm: '"{{name}}" ({{count}} gün) takvimden kaldırılacak.',
    rangeHint: "Aralıktaki her gün ayrı kayıt olur; zaten kayıtlı günlere dokunulmaz.",
    religiousUnknown: "Bu yıl için dinî bayram tarihleri hazır listede yok; Diyanet takvimine göre elle ekleyin.",
  },
};

export const toasts = {
  absenceUpdated: "Devamsızlık güncellendi.",
  absencesAdded: "{{count}} devamsızlık kaydı eklendi.",
  absenceDeleted: "Devamsızlık silindi.",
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
