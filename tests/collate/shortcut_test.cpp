// The comparison takes shortcuts for the usual names (no white space at either end,
// ASCII runs, a shared beginning); each must give the order that the tokens themselves
// give. The reference below compares the token lists of collation_tokens, which are
// worked out the long way, and breaks ties on the bytes.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/collate.h"

namespace orv {
namespace {

int reference_order(const std::string& a, const std::string& b) {
  const std::vector<CollationToken> ta = collation_tokens(a);
  const std::vector<CollationToken> tb = collation_tokens(b);
  for (std::size_t i = 0; i < ta.size() && i < tb.size(); ++i) {
    const CollationToken& x = ta[i];
    const CollationToken& y = tb[i];
    using Kind = CollationToken::Kind;
    if (x.kind != y.kind) return x.kind == Kind::Number ? -1 : 1;
    if (x.kind == Kind::Number) {
      if (x.digits.size() != y.digits.size()) return x.digits.size() < y.digits.size() ? -1 : 1;
      if (int c = x.digits.compare(y.digits)) return c < 0 ? -1 : 1;
      continue;
    }
    const std::uint32_t wx = collation_weight(x.character);
    const std::uint32_t wy = collation_weight(y.character);
    if (wx != wy) return wx < wy ? -1 : 1;
  }
  if (ta.size() != tb.size()) return ta.size() < tb.size() ? -1 : 1;
  int c = a.compare(b);
  return (c > 0) - (c < 0);
}

TEST(CompareTrShortcuts, AgreeWithTheTokenOrderOnTheirEdges) {
  struct Case {
    const char* a;
    const char* b;
  };
  // Pairs whose shared beginning ends inside or next to a digit run, before a letter
  // outside ASCII, or at white space that a trim would take away.
  const Case cases[] = {
      {"9-A", "10-A"},         {"Sınıf 12", "Sınıf 1a"},   {"a01", "a1"},          {"a007b", "a07c"},
      {"x9", "x10"},           {"x19", "x109"},            {"12", "1"},            {"Derslik 2", "Derslik 10"},
      {"Ali", "Ali "},         {"Ali", " Ali"},            {"Ali\t", "Ali"},       {"Ali\u3000", "Ali"},
      {"\u00A0Ali", "Ali"},    {"Aliç", "Alic"},           {"Alİ", "Ali"},         {"AlI", "Alı"},
      {"Işık", "ışık"},        {"Ça", "Ca"},               {"ab\xff", "ab\xfe"},   {"ab\xc3", "ab\xc3\xa7"},
      {"", "a"},               {"", ""},                   {" ", ""},              {"a b", "a  b"},
      {"Ders 0", "Ders 00"},   {"Ders 0a", "Ders 00b"},    {"Z", "z"},             {"Öz", "Oz"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(compare_tr(c.a, c.b), reference_order(c.a, c.b)) << '"' << c.a << "\" vs \"" << c.b << '"';
    EXPECT_EQ(compare_tr(c.b, c.a), reference_order(c.b, c.a)) << '"' << c.b << "\" vs \"" << c.a << '"';
  }
}

TEST(CompareTrShortcuts, AgreeWithTheTokenOrderOnRandomNames) {
  // Names from pieces that share beginnings often, with digits, Turkish letters, white
  // space at the ends and the odd broken byte.
  const std::vector<std::string> pieces = {"a", "A", "ı", "I", "i", "İ", "ç", "c", "0", "1", "9", "10", "007",
                                           " ", "\t", "\u00A0", "\u3000", "ş", "Ş", "z", "-", "\xc3", "\xff", "é"};
  std::mt19937 rng(11);
  std::uniform_int_distribution<std::size_t> piece(0, pieces.size() - 1), length(0, 6);
  auto name = [&] {
    std::string s;
    for (std::size_t n = length(rng); n > 0; --n) s += pieces[piece(rng)];
    return s;
  };
  for (int i = 0; i < 20000; ++i) {
    std::string a = name();
    // Half the pairs share a beginning, which is where the shortcut skips ahead.
    std::string b = i % 2 ? a.substr(0, a.size() / 2) + name() : name();
    ASSERT_EQ(compare_tr(a, b), reference_order(a, b)) << '"' << a << "\" vs \"" << b << '"';
  }
}

}  // namespace
}  // namespace orv
