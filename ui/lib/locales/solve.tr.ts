// Turkish texts of the timetable editor's solve flow, its pre-check and audit dialogs;
// merged under "schedule" in the Turkish catalogue.
import { auditFinding, counted, precheckFinding } from "./findings.tr";

export const schedule = {
  counted,
  solver: {
    solve: "Çöz",
    moreActions: "Diğer çözüm işlemleri",
    fillUnplaced: "Yerleşmeyenleri Yerleştir",
    compactGaps: "Öğretmen Boşluklarını Azalt",
    stop: "Durdur",
    cancelling: "Durduruluyor…",
    running: "Çözüm sürüyor…",
    busy: "Başka bir çözüm sürüyor.",
    queued: "Sırada bekliyor…",
    waking: "Çözücü başlatılıyor…",
    placed: "Yerleşen",
    unplaced: "Yerleşmeyen",
    duration: "Çözme Süresi",
    precheckDuration: "Ön Kontrol Süresi",
    seconds: "{{value}} sn",
    engineMissing: "Çözüm için önce gerekli kaynakları indirin (sağ alttaki bildirim).",
    editWhileSolving: "Çözüm sürüyor; bitince düzenleyebilirsiniz.",
    scopedNoSolution: "Diğer yerleşimler sabitken uygun yer bulunamadı. Daha fazla alanı boşaltıp tekrar deneyin.",
    mobileSummary: "{{placed}} yerleşti · {{unplaced}} kaldı",
    lowCoresTitle: "Bilgisayarınız çözüm sürerken yavaşlayabilir",
    lowCores:
      "İşlemcinizde {{count}} çekirdek var. Çözüm, programı bulabilmek için tüm işlemci gücünü kullanır; bu sırada diğer programlar yavaşlayabilir. Çözüm arka planda düşük öncelikle çalışır, dilerseniz bekleyebilir ya da Durdur'a basabilirsiniz.",
    redistributeNamed: "Yeniden Dağıt ({{code}})",
    partialFailed:
      "Yerleşebilen ders de bulunamadı. Kilitli dersler ya da 'haftada en az N gün' kuralları kısmi yerleşime de izin vermiyor.",
    timeoutFailed: "Süre içinde çözüm bulunamadı.",
    compactFailed:
      "Kurallar ve kilitler içinde geçerli bir yerleşim bulunamadı. Mevcut program kurallara aykırı olabilir; Denetle ile kontrol edin.",
  },
  solverSettings: {
    title: "Çözücü Ayarları",
    description: "Bu ayarlar bütün ders programlarında ve her çözümde kullanılır.",
    timeLabel: "Çözücü süresi (dakika)",
    timeHint:
      "Çözücünün bir çözüm için harcayabileceği en uzun süre. Büyük ve sıkı okullarda süre dolarsa artırın; çözüm daha önce bulunursa beklemeden biter. En az {{min}}, en çok {{max}} dakika.",
    timeRange: "En az {{min}}, en çok {{max}} dakika.",
    minuteSuffix: "dk",
  },
  precheck: {
    noLessonsTitle: "Çözüm başlatılamadı",
    goLessonPlanning: "Ders Planlama'ya Git",
    title: "Bu programın çözümü mümkün değil",
    intro:
      "Çözmeden önce yapılan kontrol şu kesin engelleri buldu. Bunlar düzeltilmeden tam program çıkmaz. İsterseniz yerleşebilen dersler yerleştirilir, eksikler listelenir.",
    introForce:
      "Çözmeden önce yapılan kontrol şu kesin engelleri buldu. Bunlar düzeltilmeden çözüm bulunamaz. Yine de denemek ister misiniz?",
    showDetail: "Ayrıntıyı göster",
    hideDetail: "Ayrıntıyı gizle",
    hourSupplyCaption:
      "Her hücre: öğretmenlerin yettiği şube / dersi olması gereken şube. Kırmızı hücrelerde öğretmen yetmiyor.",
    clearOffHoursPlacementOne: "Bu yerleşimi kaldır",
    clearOffHoursPlacements: "Bu yerleşimleri kaldır",
    clearOffHoursOne: "Bu kilidi kaldır",
    clearOffHours: "Bu kilitleri kaldır",
    placementHint:
      "Bu sorunlar mevcut yerleşimden kaynaklanıyor. Programı baştan kuran tam Çöz bunları giderir (Yerleşmeyenleri Yerleştir mevcut yerleşimi koruduğu için sorunlar sürebilir).",
    placePartial: "Yerleşebilenleri Yerleştir",
    solveAnyway: "Yine de Çöz",
    finding: precheckFinding,
  },
  partial: {
    offerTitle: "Tam yerleşim bulunamadı",
    offerBody:
      "Bu program, mevcut kurallar ve kilitlerle tam olarak yerleştirilemiyor. Yerleşebilen dersler yerleştirilsin mi? En fazla 30 saniye sürer.",
    offerBodyScoped:
      "Diğer yerleşimler sabitken bu dersler tam olarak yerleştirilemiyor. Yerleşebilenler yerleştirilsin mi? En fazla 30 saniye sürer.",
    offerAction: "Yerleşebilenleri Yerleştir",
    searching: "Yerleşebilen dersler aranıyor (en fazla 30 sn)…",
    resultTitle: "Yerleşebilen dersler bulundu",
    resultBodyFull: "Haftalık {{total}} ders saatinin tamamı yerleşebiliyor.",
    resultBody: "Haftalık {{total}} ders saatinin {{placed}} saati yerleşebiliyor; {{unplaced}} saati yerleşemiyor:",
    missingItem: "{{lesson}} — {{hours}} saat",
    none: "Eksik ders yok.",
    applyNoteScoped:
      "Uygularsanız yerleşik dersler aynen kalır, bu sonuç eklenir. Yerleşmeyen dersleri sonra elle yerleştirebilirsiniz.",
    applyNoteRedistribute:
      "Uygularsanız seçtiğiniz kapsamın mevcut yerleşimi bu sonuçla değiştirilir; kapsam dışındaki dersler aynen kalır. Yerleşmeyen dersleri sonra elle yerleştirebilirsiniz.",
    applyNote:
      "Uygularsanız programdaki mevcut yerleşim bu sonuçla değiştirilir. Yerleşmeyen dersleri sonra elle yerleştirebilir ya da kuralları veya yasak saatleri gevşetip Yerleşmeyenleri Yerleştir'e basabilirsiniz.",
    apply: "Uygula",
  },
  compact: {
    running: "Öğretmen boşlukları azaltılıyor (en fazla 60 sn)…",
    noGaps: "Öğretmenlerin gün içinde boşluğu yok; değiştirilecek bir şey bulunmadı.",
    resultTitle: "Öğretmen boşlukları azaltılabiliyor",
    resultBody:
      "Öğretmenlerin gün içi boşluk toplamı {{before}} saatten {{after}} saate iniyor. Bunun için {{lessons}} ders ({{hours}} ders saati) yer değiştiriyor; kilitli dersler ve diğer yerleşimler aynen kalıyor.",
    applyNote: "Uygularsanız yer değiştiren dersler yeni saatlerine yazılır; sonra Geri al ile dönebilirsiniz.",
    noImprovementTitle: "Boşluk azaltılamadı",
    noImprovementBody:
      "Öğretmenlerin gün içi boşluk toplamı {{before}} saat; kurallar ve kilitler içinde daha aşağı çekilemiyor.",
    none: "Boşluk yok.",
    apply: "Uygula",
  },
  timeoutOffer: {
    title: "Süre içinde tam program bulunamadı",
    body: "Çözücü {{minutes}} dakikada tam bir program bulamadı. Yerleşebilen dersleri yerleştirip eksikleri görebilir ya da daha uzun süreyle yeniden deneyebilirsiniz.",
    bodySoft:
      "Mümkünse boş saatler açılarak da {{minutes}} dakikada çözüm bulunamadı. Yerleşebilen dersleri yerleştirip eksikleri görebilir ya da daha uzun süreyle yeniden deneyebilirsiniz.",
    longer: "Daha Uzun Dene",
    start: "Başlat",
    placePartial: "Yerleşebilenleri Yerleştir",
  },
  audit: {
    title: "Program Denetimi",
    desc: "Programın şu anki hâli bütün kurallara göre denetlendi.",
    tilePlaced: "Yerleşen saat",
    tileConflicts: "Çakışma",
    tileViolations: "Kural dışı",
    tileData: "Veri eksiği",
    tabFindings: "Bulgular",
    tabIndicators: "Göstergeler",
    clean: "Programda sorun bulunmadı.",
    indicatorsNote:
      "Öğretmenlerin gün içi boş saati toplam {{total}}, öğretmen başına ortalama {{avg}}.",
    colHours: "Ders saati",
    colDays: "Gün",
    colFree: "Boş saat",
    colSingle: "Tek saatlik gün",
    colLongest: "En uzun gün",
    footnote: "Denetim programın şu anki hâline göredir. Bir satıra tıklayınca ilgili hücre açılır.",
    softUsedTitle: "Mümkünse boş saatler kullanıldı",
    softUsedDesc:
      "{{count}} ders saati mümkünse boş saatlere yerleşti. Bu saatler yalnız başka türlü çözüm bulunamadığında ve en az sayıda kullanılır.",
    softUsedFootnote: "Aynı liste Denetle penceresinde de görünür. Bir satıra tıklayınca ilgili hücre açılır.",
    softUsedOk: "Tamam",
    section: {
      conflicts: "Çakışmalar",
      violations: "Kural dışı yerleşimler",
      missing: "Eksik yerleşimler",
      data: "Veri eksikleri",
      soft: "Kullanılan mümkünse boş saatler",
      grouping: "Gruplama notları",
    },
    finding: auditFinding,
  },
  config: {
    global: {
      patternMinGap: "Farklı günlere yerleşen dersler arası en az boşluk",
    },
  },
};

export const toasts = {
  solveApplied: "Çözüm uygulandı — {{count}} ders saati yerleşti.",
  fillApplied: "Yerleşmeyen dersler yerleştirildi.",
  redistributeApplied: "Yeniden dağıtım uygulandı.",
  solveCancelled: "Çözüm durduruldu.",
  partialApplied: "Yerleşebilen dersler yerleştirildi — {{count}} saat.",
  compactApplied: "Öğretmen boşlukları azaltıldı; yer değiştiren dersler yazıldı.",
  offHoursCleared: "{{count}} ders saatinin kilidi ve yerleşimi kaldırıldı.",
  offHoursClearedNone: "Kaldırılacak kilit ya da yerleşim kalmamış.",
};
