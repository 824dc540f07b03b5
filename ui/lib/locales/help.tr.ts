// The help pages of the screens in Turkish: for each help key the dialog's title and its
// slides (what the screen is for, its main steps, what trips a user up). Merged into the
// Turkish catalogue under "help.pages".
import { appNameOf } from "./name.tr";

function slide(title: string, ...paragraphs: string[]) {
  return { title, paragraphs };
}

export const pages = {
  home: {
    title: "Ana Sayfa",
    slides: [
      slide("Hoş geldiniz", "Ana sayfa okulunuzun kayıtlarını ve uygulamanın durumunu bir bakışta gösterir."),
      slide(
        "Kurulum rehberi",
        "Üst çubuktaki Kurulum rozeti okulunuzu tanıtmak için kalan adımları gösterir.",
        "Her adım sizi ilgili sayfaya götürür.",
      ),
    ],
  },
  settings: {
    title: "Ayarlar",
    slides: [
      slide(
        "Ayarlar",
        "Tema, dil ve kullanım verisi tercihlerinizi buradan değiştirin.",
        "Sürümler kartından güncellemeleri kontrol edebilirsiniz.",
      ),
    ],
  },
  settingsWeb: {
    title: "Ayarlar (web)",
    slides: [
      slide(
        "Bu sayfa ne işe yarar?",
        "Web sürümünün ayarları: görünüm (açık, koyu ya da sistemle aynı), arayüz dili ve hesabınız.",
        "Tercihler bu tarayıcıda saklanır; başka bir tarayıcıda yeniden seçmeniz gerekir.",
      ),
      slide(
        "Hesap ve yedekler",
        "Web sürümünde veriler hesabınızda durur; yedekler bulutta saklanır ve yerel yedek alınmaz.",
        "Çıkış yaparsanız bu tarayıcıda açık kalan oturum kapanır; kaydedilmemiş bir değişiklik varsa önce kaydedin.",
      ),
      slide(
        "Dikkat",
        "Masaüstü uygulamasına özgü ayarlar (çözüm motoru, uygulama güncellemeleri, yeni öğretim yılı temizliği) web sürümünde görünmez.",
        "Ders programını çözmek ve güncellemeleri almak için masaüstü uygulamasını kullanın.",
      ),
    ],
  },
  institution: {
    title: "Kurum Bilgileri",
    slides: [
      slide(
        "Bu sayfa ne işe yarar?",
        "Okulunuzun adını ve programları imzalayan yetkilinin adını ve unvanını bir kez girersiniz.",
        "Bu bilgiler basılan ders programlarının başlığında ve imza yerinde kullanılır.",
      ),
      slide(
        "Kaydetmek",
        "Alanları doldurup Kaydet'e basın ya da bir alanda Enter'a basın. Kayıttan sonra imleç ilk alana döner.",
        "Kaydetmeden sayfadan çıkmak isterseniz değişikliklerin ne olacağı sorulur.",
      ),
    ],
  },
  schoolHours: {
    title: "Okul Ders Saatleri",
    slides: [
      slide(
        "Haftanın ders saatleri",
        "Aktif Saatler tablosunda her gün için hangi ders saatlerinde okulda ders yapıldığını işaretlersiniz; yeşil hücreler ders olan saatlerdir. Sürükleyerek birçok hücreyi birden seçebilirsiniz.",
        "Sınıfların haftası bu saatlerden seçilir.",
      ),
      slide(
        "Zil saatleri",
        "Ders Saatleri bölümünde her ders saatinin başlangıç ve bitiş zamanını SS:DD biçiminde girin (örneğin 08:30). Bu saatler basılan programlarda görünür.",
      ),
      slide(
        "Dikkat",
        "Bir saati kapatırsanız o saate yerleşmiş dersler programda sayılmaz; programı yeniden çözmeniz gerekebilir. Kaydetmeden çıkarsanız değişikliklerin ne olacağı sorulur.",
      ),
    ],
  },
  subjects: {
    title: "Dersler",
    slides: [
      slide(
        "Okutulan dersler",
        "Okulunuzda okutulan her ders için bir ad, kısa bir kod ve haftalık ders saati girin. Kod, ders programının hücrelerinde görünür; kısa ve benzersiz tutun.",
      ),
      slide(
        "Hızlı başlangıç",
        "Hazır ders listesinden seçerek ya da Excel menüsünden içe aktararak birçok dersi bir kerede ekleyebilirsiniz.",
        "Dersin dağılım kalıbı (örneğin 2+2) haftalık saatlerin günlere nasıl bölüneceğini söyler; toplamı haftalık saate eşit olmalıdır.",
      ),
      slide(
        "Dikkat",
        "Bir dersin haftalık saati, o dersi alan sınıflarda ayrıca değiştirilmedikçe her sınıfta geçerlidir. Bir dersi silmek, sınıflardaki derslerini de siler.",
      ),
    ],
  },
  classes: {
    title: "Sınıflar",
    slides: [
      slide(
        "Şubeler",
        "Her şubeyi bir adla ekleyin ve haftasında hangi okul saatlerinde ders gördüğünü seçin. Sınıfın haftalık saati bu seçimden gelir.",
      ),
      slide(
        "Gruplar",
        "Dil ya da seçmeli dersler gibi sınıfın bölünerek gördüğü dersler için bir gruplama (örneğin Dil: G1, G2) tanımlayın. Bir gruplamanın grupları aynı saatte ayrı derslerde olabilir.",
        "Grupların saatleri sınıfın haftasında bir kez sayılır: en ağır grubun saati kadar yer tutar.",
      ),
      slide(
        "Dikkat",
        "Bir sınıfı silmek derslerini ve programdaki yerleşimlerini de siler; silmeden önce ne gideceği sayılarıyla gösterilir.",
      ),
    ],
  },
  teachers: {
    title: "Öğretmenler",
    slides: [
      slide(
        "Öğretmenler",
        "Her öğretmeni adı ve kısa koduyla ekleyin. Kod, ders programının hücrelerinde ve çarşaf listede görünür.",
        "Sınıf öğretmenliği, kulüp ve branş bilgisi isteğe bağlıdır.",
      ),
      slide(
        "Sonraki adım",
        "Öğretmenleri derslere Ders Planlama sayfasında atarsınız. Bir öğretmenin yasak saatlerini ders programının kurallarında belirtebilirsiniz.",
      ),
      slide(
        "Excel ile",
        "Uzun bir listeyi Excel menüsünden içe aktarabilirsiniz; atlanan her satır nedeniyle birlikte gösterilir.",
      ),
    ],
  },
  classrooms: {
    title: "Derslikler",
    slides: [
      slide(
        "Derslikler",
        "Laboratuvar, spor salonu gibi her dersin yapılacağı özel yerleri adı ve koduyla ekleyin.",
        "Bir dersliğe bağlanan dersler aynı saatte o derslikte çakışmaz.",
      ),
      slide(
        "Ne zaman gerekir?",
        "Yalnızca paylaşılan yerler için derslik tanımlayın. Her sınıfın kendi odası için derslik girmeniz gerekmez.",
      ),
    ],
  },
  dutyLocations: {
    title: "Nöbet Yerleri",
    slides: [
      slide(
        "Nöbet yerleri",
        "Öğretmenlerin nöbet tuttuğu yerleri (bahçe, koridor, kantin) adı ve kısa adıyla ekleyin. Nöbet çizelgeleri bu listeden kurulur.",
        "Sıralama düğmesiyle yerlerin çizelgelerdeki sırasını belirleyin; Excel ile listeyi dışa aktarın veya bir tablodan içe alın.",
      ),
      slide(
        "Dikkat",
        "Bir nöbet yerini silmek, onu kullanan çizelgelerdeki bütün nöbetleri de siler. Her yerde kaç öğretmenin nöbet tutacağı çizelgenin ayarlarında belirlenir.",
      ),
    ],
  },
  backup: {
    title: "Yedekleme",
    slides: [
      slide(
        "Yedekler",
        "Bu sayfa okulun bütün verisini tek bir dosya olarak yedekler. Yedeğe bir ad verip oluşturun; liste en yeniyi başta gösterir.",
        "Program, geri yüklemeden önce ve yeni öğretim yılına geçmeden önce kendiliğinden bir yedek alır.",
      ),
      slide(
        "Geri yükleme",
        "Geri yüklenen yedek bugünkü verinin yerini alır ve program yeniden başlar. Emin değilseniz önce bugünün bir yedeğini alın.",
      ),
    ],
  },
  lessonPlanning: {
    title: "Ders Planlama",
    slides: [
      slide(
        "Ders planlama",
        "Bu sayfa hangi sınıfın hangi dersi kaç saat göreceğini ve dersi hangi öğretmenin, hangi derslikte vereceğini tutar. Ders programı bu listeden çözülür.",
      ),
      slide(
        "Adımlar",
        "“Sınıfa toplu ders ver” ile bir sınıfın derslerini tek ekranda ekleyin, sonra her derse öğretmenini atayın.",
        "Sınıf seçiliyken özet satırı sınıfın haftalık saatini, atanan ve kalan saatlerini gösterir.",
      ),
      slide(
        "Hazırlık kontrolü",
        "Hazırlık kartı çözmeden önce eksikleri gösterir: öğretmeni olmayan dersler, haftasını aşan ya da dolduramayan sınıflar ve öğretmenler. Her uyarı sizi ilgili derslere götürür.",
        "Bir gruplamanın derslerinde aynı öğretmen iki gruba girerse bu dersler aynı saate konamaz; sınıfın haftasında ardışık yer tutar.",
      ),
    ],
  },
  schedules: {
    title: "Ders Programları",
    slides: [
      slide(
        "Program sürümleri",
        "Her ders programı bir sürümdür: yeni bir program oluşturun ya da var olanı kopyalayarak yeni bir dönem için değiştirin.",
      ),
      slide(
        "Geçerlilik",
        "Bir programın başlangıç ve bitiş tarihleri hangi günlerde kullanımda olduğunu belirler; kenar çubuğunun altındaki özet bugün kullanılan programı gösterir.",
        "Tarihleri çakışan iki program aynı günde kullanımda olamaz.",
      ),
      slide("Açmak", "Bir programı açtığınızda düzenleyicide dersleri yerleştirir, çözer ve yazdırırsınız."),
    ],
  },
  scheduleDetail: {
    title: "Ders Programı Düzenleyici",
    slides: [
      slide(
        "Çözmek",
        `Çöz düğmesi önce bir ön kontrol yapar, sorun yoksa ${appNameOf} yerleştirme motoru tüm dersleri yerleştirir. Süre sınırını çözücü ayarlarından değiştirebilirsiniz.`,
        "Ön kontrol bir engel bulursa çözüm başlamaz; engeller sözcüklerle gösterilir ve isterseniz yerleşebilen dersler yerleştirilir.",
      ),
      slide(
        "Elle yerleştirmek",
        "Öğretmen, sınıf ya da derslik seçip alttaki derslerden birine basın: ders silahlanır. Yeşil saatler müsait, kehribar rengi saatler kural dışıdır; birine basınca ders oraya yerleşir. Esc ile çıkarsınız.",
        "Bir hücreye basınca paneli açılır: oradan kilitleyebilir ya da dersi kaldırabilirsiniz. Kilitli saatler çözümde korunur.",
      ),
      slide(
        "Geri almak ve denetlemek",
        "Her değişiklik Ctrl+Z ile geri alınır, Ctrl+Y ile yinelenir.",
        "Denetim raporu öğretmenlerin boş saatlerini ve kural dışı yerleşimleri gösterir; bir bulguya basınca ilgili saatler seçilir.",
      ),
    ],
  },
  whatsNew: {
    title: "Yenilikler",
    slides: [
      slide(
        "Yol haritası",
        "Üstteki kartlar şu anda yapılan, planlanan işleri ve bilinen hataları gösterir.",
        "Bir isteğiniz ya da gördüğünüz bir hata varsa İstek & Hata Bildir düğmesiyle bize yazın.",
      ),
      slide(
        "Sürüm notları",
        "Her sürümün notu uygulamada ve motorda nelerin değiştiğini anlatır; yüklü sürüm Yüklü, daha yenisi Yeni ile işaretlidir.",
        "Aşağı kaydırdıkça eski sürümlerin notları yüklenir.",
      ),
    ],
  },
  print: {
    title: "Yazdırma",
    slides: [
      slide(
        "Belge türleri",
        "El programı her öğretmen, sınıf ya da derslik için ayrı bir sayfa; çarşaf liste tüm öğeleri tek tabloda basar.",
      ),
      slide(
        "Ayarlar ve PDF",
        "Soldaki ayarlardan kimlerin basılacağını ve sayfanın görünümünü seçin; önizleme hemen güncellenir. PDF olarak kaydedip yazdırabilirsiniz.",
        "Şablon düzenleyicide başlık ve alt yazıya kurum adı, imza ve tarih gibi değişkenler koyabilirsiniz.",
      ),
    ],
  },
};
