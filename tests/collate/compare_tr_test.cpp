/*
 * Checks the Turkish text order from its parts upwards: the weight of a single character, the
 * split of a text into number and character tokens, and then compare_tr on whole texts. Tokens are
 * compared pair by pair, with a number before a character, numbers by value and characters by
 * weight. If one list runs out, the shorter comes first, and if the lists tie, the raw bytes
 * decide. The later tests check that these rules add up to a total order and can drive a sort.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/collate.h"

namespace orv {
namespace {

using namespace std::string_literals;

}  // namespace

// Readable failure output for token lists.
void PrintTo(const CollationToken& t, std::ostream* os) {
  // GoogleTest finds PrintTo by argument-dependent lookup, which does not look into unnamed
  // namespaces, so this function stands between two of them. Digits are quoted because a run of
  // zeros has an empty digit string, and characters print as code points because many in these
  // tests are invisible. Hex mode sticks to a stream, hence the std::dec at the end.
  if (t.kind == CollationToken::Kind::Number) *os << "num(\"" << t.digits << "\")";
  else *os << "chr(U+" << std::hex << std::uppercase << static_cast<std::uint32_t>(t.character) << std::dec << ")";
}

namespace {

TEST(CollationWeight, FollowsTheTurkishAlphabetAndFoldsCaseTheTurkishWay) {
  struct Case {
    char32_t c;
    std::uint32_t weight;
  };
  const Case cases[] = {
      {U'a', 2},  {U'â', 2},  {U'A', 2},  {U'Â', 2},  {U'b', 6},  {U'c', 8},  {U'ç', 10},
      {U'Ç', 10}, {U'd', 12}, {U'e', 14}, {U'f', 16}, {U'g', 18}, {U'ğ', 20}, {U'Ğ', 20},
      {U'h', 22}, {U'ı', 24}, {U'I', 24}, {U'i', 26}, {U'İ', 26}, {U'î', 26}, {U'Î', 26},
      {U'j', 30}, {U'k', 32}, {U'l', 34}, {U'm', 36}, {U'n', 38}, {U'o', 40}, {U'ö', 42},
      {U'Ö', 42}, {U'p', 44}, {U'q', 46}, {U'Q', 46}, {U'r', 48}, {U's', 50}, {U'ş', 52},
      {U'Ş', 52}, {U't', 54}, {U'u', 56}, {U'û', 56}, {U'Û', 56}, {U'ü', 60}, {U'Ü', 60},
      {U'v', 62}, {U'w', 64}, {U'x', 66}, {U'y', 68}, {U'z', 70}, {U'Z', 70},
      // Outside the alphabet: code point + 1000, after folding.
      {U' ', 1032}, {U'-', 1045}, {U'é', 1233}, {U'É', 1233}, {U'ß', 1223}, {U'\0', 1000},
      {U'\u00A0', 1160}, {U'\uFFFD', 0xFFFD + 1000}, {U'\U0010FFFF', 0x10FFFF + 1000},
  };
  for (const auto& c : cases) EXPECT_EQ(collation_weight(c.c), c.weight) << std::hex << uint32_t(c.c);
}

TEST(CollationTokens, SplitsDigitRunsAndCharactersOfTheTrimmedText) {
  using K = CollationToken::Kind;
  // The digits are expected without leading zeros: "007" gives "7" and "000" gives the empty
  // string. Two numbers of equal value therefore have equal digit strings, whatever their length
  // in the text.
  auto num = [](std::string d) { return CollationToken{K::Number, std::move(d), 0}; };
  auto chr = [](char32_t c) { return CollationToken{K::Character, "", c}; };
  struct Case {
    std::string text;
    std::vector<CollationToken> tokens;
  };
  // The trim takes Unicode blanks such as U+00A0 and U+3000 off the ends, but a no-break space
  // between letters stays a token. Ill-formed input gives U+FFFD: one for the cut sequence E2 80,
  // two for C0 80. The literal "\xE2\x80" "1" is split because a hex escape would otherwise
  // swallow the 1, and the s suffix keeps the text after an embedded NUL.
  const std::vector<Case> cases = {
      {"", {}},
      {" \t\n\u00A0\u3000", {}},
      {" 007ab12 ", {num("7"), chr(U'a'), chr(U'b'), num("12")}},
      {"000", {num("")}},
      {"9-A", {num("9"), chr(U'-'), chr(U'A')}},
      {"A\u00A0B", {chr(U'A'), chr(U'\u00A0'), chr(U'B')}},
      {"x\u0663", {chr(U'x'), chr(U'\u0663')}},  // other scripts' digits are characters
      {"İş", {chr(U'İ'), chr(U'ş')}},
      {"\xff", {chr(U'\uFFFD')}},
      {"a\xC3", {chr(U'a'), chr(U'\uFFFD')}},       // truncated sequence at the end
      {"\xE2\x80" "1", {chr(U'\uFFFD'), num("1")}},  // truncated sequence before a digit
      {"\xC0\x80", {chr(U'\uFFFD'), chr(U'\uFFFD')}},
      {"a\0b"s, {chr(U'a'), chr(U'\0'), chr(U'b')}},
  };
  for (const auto& c : cases) EXPECT_EQ(collation_tokens(c.text), c.tokens) << c.text;
}

// A pair in strict order. It is compared both ways round, so two texts that tie do not belong in
// this table.
struct OrderCase {
  std::string smaller;
  std::string larger;
  const char* why;
};

TEST(CompareTr, OrdersPairs) {
  // Built up front: g++ 12 warns falsely about `std::string&& + const char*` here.
  const std::string long_run(40, '9');
  // These runs have 40 digits and more, beyond what a 64-bit integer can hold, so they have to be
  // ordered without converting them. 1 followed by 40 nines is larger than 40 nines because it has
  // one digit more.
  const std::string class_9s = "Sınıf " + long_run;
  const std::string class_19s = "Sınıf 1" + long_run;
  const std::string class_19s8 = class_19s + '8';
  const std::string class_19s9 = class_19s + '9';
  const std::string zeros_then_1 = std::string(30, '0').append("1");
  // After the zeros are dropped this equals long_run, so the tokens tie and the bytes put '0'
  // before '9'.
  const std::string zeros_then_9s = std::string("000").append(long_run);
  const std::string ones(100000, '1');
  const std::string ones_then_0 = ones + '0';
  // Two rows traced: in "Adam" and "Âdem" the first letters tie at 2 and d ties, then a (2)
  // precedes e (14). In "Adem" and "Âdem" all four weights tie, so the first byte decides, 0x41
  // against 0xC3.
  const std::vector<OrderCase> cases = {
      {"9-A", "10-A", "one digit against two"},
      {"A2", "A10", "numbers by value"},
      {"A9B", "A10", "the number decides before the letter"},
      {"1A", "A1", "a number precedes a character"},
      {"9", "\u0663", "an Arabic-Indic digit is a character"},
      {"Cem", "Çelik", "c before ç"},
      {"Cem", "Çağrı", "c before ç"},
      {"Çağla", "Zeynep", "ç before z, unlike byte order"},
      {"Gül", "Ğ", "g before ğ"},
      {"Hakan", "Ilgaz", "h before ı"},
      {"ı", "i", "dotless before dotted"},
      {"Irmak", "İnci", "I folds to ı, İ to i"},
      {"ılık", "Irmak", "I and ı are one letter"},
      {"İlker", "ilter", "İ and i are one letter"},
      {"Osman", "Öykü", "o before ö"},
      {"Öykü", "Pelin", "ö before p"},
      {"Sena", "Şule", "s before ş"},
      {"Şule", "Tarık", "ş before t"},
      {"Uğur", "Ümit", "u before ü"},
      {"Adam", "Âdem", "â weighs as a"},
      {"ilk", "îpek", "î weighs as i"},
      {"Ali", "ali", "equal tokens: the bytes decide"},
      {"Işık", "ışık", "equal tokens: the bytes decide"},
      {"Adem", "Âdem", "equal tokens: the bytes decide"},
      {"inci", "İnci", "equal tokens: the bytes decide"},
      {"007", "7", "leading zeros: the bytes decide"},
      {"0", "00", "empty number tokens: the bytes decide"},
      {"Alim", "Ali Veli", "m before a blank"},
      {"A 1", "A-1", "a blank before a hyphen"},
      {"A B", "A\u00A0B", "a blank before a no-break space"},
      {"Ali", "Ali Veli", "fewer tokens first"},
      {" Ali", "Ali", "trimmed tokens tie: the bytes decide"},
      {"\tAli", "Ali\n", "trimmed tokens tie: the bytes decide"},
      {"Ali", "Ali\u00A0", "a prefix comes first"},
      {"", "a", "the empty text first"},
      {"", "  ", "no tokens on either side: the bytes decide"},
      {"   ", "0", "blanks only have no tokens"},
      {"Z", "é", "characters outside the alphabet after the letters"},
      {"z", "\xff", "an ill-formed byte reads as U+FFFD"},
      {"\xfe", "\xff", "ill-formed bytes tie as U+FFFD: the bytes decide"},
      {"\xC3\xA7", "\xC3", "a truncated sequence is not the letter"},
      {"ab", "ab\xC3", "a truncated tail is one more token"},
      {"ab", "a\0"s, "NUL is a character outside the alphabet"},
      {class_9s, class_19s, "long digit runs by their length"},
      {class_19s8, class_19s9, "long digit runs of equal length"},
      {zeros_then_1, "2", "leading zeros do not count as digits"},
      {zeros_then_9s, long_run, "equal long values: the bytes decide"},
      {ones, ones_then_0, "very long runs"},
  };
  for (const auto& c : cases) {
    // The result must be exactly -1 or 1 and not merely negative or positive, which a bare byte
    // comparison would not promise.
    EXPECT_EQ(compare_tr(c.smaller, c.larger), -1) << c.smaller << " < " << c.larger << ": " << c.why;
    EXPECT_EQ(compare_tr(c.larger, c.smaller), 1) << c.larger << " > " << c.smaller << ": " << c.why;
  }
}

// Texts that share tokens, or have none, or are ill-formed: the ones most likely to
// break the laws of an order.
std::vector<std::string> corpus() {
  return {
      "",        " ",        "  ",     "\t",      "0",        "00",        "007",      "7",
      "10",      "9",        "9-A",    "10-A",    "A",        "a",         "Â",        "â",
      "Ali",     "ali",      " Ali",   "Ali ",    "Ali Veli", "Alim",      "I",        "ı",
      "İ",       "i",        "Irmak",  "İnci",    "Işık",     "ışık",      "Cem",      "Çağrı",
      "Çelik",   "Zeynep",   "é",      "\xff",    "\xfe",     "\xC3",      "\xC3\xA7", "a\0b"s,
      "a\0"s,    "\u00A0",   "A 1",    "A-1",     "\u0663",   "1A",        "A1",       "A10",
      "A2",      "\xED\xA0\x80", "\xF4\x90\x80\x80", "ab\xE2\x80",
  };
}

TEST(CompareTr, IsATotalOrderOverTheCorpus) {
  // The loops below visit each triple of texts, so the work grows with the cube of the corpus.
  // Keep that in mind when adding entries.
  const auto texts = corpus();
  for (const auto& a : texts) {
    for (const auto& b : texts) {
      int ab = compare_tr(a, b);
      ASSERT_TRUE(ab == -1 || ab == 0 || ab == 1);
      // Swapping the arguments must flip the sign. For a text compared with itself this leaves 0
      // as the only answer.
      EXPECT_EQ(ab, -compare_tr(b, a)) << a << " / " << b;
      // Only identical texts are equal, as SQLite assumes of a collation behind an index.
      EXPECT_EQ(ab == 0, a == b) << a << " / " << b;
      for (const auto& c : texts) {
        // Transitivity is checked where a <= b and b <= c hold. Without it a sort or an index
        // search could miss entries that are present.
        if (ab <= 0 && compare_tr(b, c) <= 0) {
          EXPECT_LE(compare_tr(a, c), 0) << a << " <= " << b << " <= " << c;
        }
      }
    }
  }
}

TEST(CompareTr, SortsANameListTheTurkishWay) {
  std::vector<std::string> names = {
      "Zeynep", "10-A", "İnci", "Ümit", "Çağrı", "ılık", "Irmak", "9-A",   "Cem",
      "Uğur",   "Şule", "Sena", "Öykü", "Osman", "ali",  "Ali",   "Âdem", "Adem",
  };
  // std::sort needs a strict "less than", so a result of 0 must count as false. The sort is not
  // stable, but the outcome is still unique because different texts do not tie.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return compare_tr(a, b) < 0; });
  const std::vector<std::string> expected = {
      "9-A",  "10-A", "Adem", "Âdem", "Ali",  "ali",  "Cem",  "Çağrı", "ılık",
      "Irmak", "İnci", "Osman", "Öykü", "Sena", "Şule", "Uğur", "Ümit",  "Zeynep",
  };
  EXPECT_EQ(names, expected);
}

}  // namespace
}  // namespace orv
