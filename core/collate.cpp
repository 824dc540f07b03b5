#include "core/collate.h"

#include <sqlite3.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstring>

namespace orv {
namespace {

constexpr std::u32string_view kAlphabet = U"aâbcçdefgğhıiîjklmnoöpqrsştuûüvwxyz";
constexpr std::uint32_t kOutsideAlphabet = 1000;

// Reads one character at `pos` and advances it; ill-formed input reads as U+FFFD.
char32_t next_char(std::string_view s, std::size_t& pos) noexcept {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(s.data());
  UChar32 c = 0;
  U8_NEXT_OR_FFFD(bytes, pos, s.size(), c);
  return static_cast<char32_t>(c);
}

bool is_ascii_digit(char c) noexcept { return c >= '0' && c <= '9'; }

// The part of the text between its leading and trailing Unicode White_Space.
std::string_view trim_white_space(std::string_view s) noexcept {
  std::size_t begin = s.size();
  std::size_t end = 0;
  for (std::size_t pos = 0; pos < s.size();) {
    std::size_t at = pos;
    char32_t c = next_char(s, pos);
    if (u_isUWhiteSpace(static_cast<UChar32>(c))) continue;
    if (begin == s.size()) begin = at;
    end = pos;
  }
  return begin < end ? s.substr(begin, end - begin) : std::string_view{};
}

// One token as a view into the text, so that comparing allocates nothing.
struct TokenView {
  CollationToken::Kind kind = CollationToken::Kind::Character;
  std::string_view digits;
  char32_t character = 0;
};

// The weights of the ASCII characters, worked out once: names are mostly ASCII, and
// the general weight needs a case mapping and a search of the alphabet.
struct AsciiWeights {
  std::uint32_t w[128];
  AsciiWeights() noexcept {
    for (char32_t c = 0; c < 128; ++c) w[c] = collation_weight(c);
  }
};

std::uint32_t weight_of(char32_t c) noexcept {
  static const AsciiWeights ascii;
  return c < 128 ? ascii.w[c] : collation_weight(c);
}

// ASCII characters that are Unicode White_Space: tab to carriage return, and space.
bool is_ascii_white_space(unsigned char c) noexcept { return c == ' ' || (c >= '\t' && c <= '\r'); }

// True when trimming cannot change the text: it starts and ends with an ASCII character
// that is no white space. (Any other last or first byte may belong to white space
// outside ASCII, which takes the full scan.)
bool needs_no_trim(std::string_view s) noexcept {
  if (s.empty()) return true;
  auto first = static_cast<unsigned char>(s.front());
  auto last = static_cast<unsigned char>(s.back());
  return first < 0x80 && last < 0x80 && !is_ascii_white_space(first) && !is_ascii_white_space(last);
}

std::string_view trimmed(std::string_view s) noexcept { return needs_no_trim(s) ? s : trim_white_space(s); }

class Tokenizer {
 public:
  explicit Tokenizer(std::string_view text) noexcept : s_(trimmed(text)) {}
  // Reads a text trimmed already, from `pos`, which must be a token boundary.
  Tokenizer(std::string_view trimmed_text, std::size_t pos) noexcept : s_(trimmed_text), pos_(pos) {}

  bool next(TokenView& t) noexcept {
    if (pos_ >= s_.size()) return false;
    if (is_ascii_digit(s_[pos_])) {
      std::size_t start = pos_;
      while (pos_ < s_.size() && is_ascii_digit(s_[pos_])) ++pos_;
      std::string_view run = s_.substr(start, pos_ - start);
      std::size_t zeros = run.find_first_not_of('0');
      t.kind = CollationToken::Kind::Number;
      t.character = 0;
      t.digits = zeros == std::string_view::npos ? std::string_view{} : run.substr(zeros);
      return true;
    }
    t.kind = CollationToken::Kind::Character;
    t.digits = {};
    auto byte = static_cast<unsigned char>(s_[pos_]);
    if (byte < 0x80) {
      t.character = byte;
      ++pos_;
    } else {
      t.character = next_char(s_, pos_);
    }
    return true;
  }

 private:
  std::string_view s_;
  std::size_t pos_ = 0;
};

int sign(int v) noexcept { return (v > 0) - (v < 0); }

int compare_tokens(const TokenView& a, const TokenView& b) noexcept {
  using Kind = CollationToken::Kind;
  if (a.kind == Kind::Number && b.kind == Kind::Number) {
    // Digit strings carry no leading zeros, so the longer one is the larger number;
    // this holds for runs of any length, where converting to an integer would overflow.
    if (a.digits.size() != b.digits.size()) return a.digits.size() < b.digits.size() ? -1 : 1;
    return sign(a.digits.compare(b.digits));
  }
  if (a.kind != b.kind) return a.kind == Kind::Number ? -1 : 1;
  std::uint32_t wa = weight_of(a.character);
  std::uint32_t wb = weight_of(b.character);
  return (wa > wb) - (wa < wb);
}

char32_t fold_case(char32_t c) noexcept {
  if (c == U'I') return U'ı';
  if (c == U'İ') return U'i';
  return static_cast<char32_t>(u_tolower(static_cast<UChar32>(c)));
}

int sqlite_compare_tr(void*, int na, const void* pa, int nb, const void* pb) {
  std::string_view a = na > 0 && pa ? std::string_view(static_cast<const char*>(pa), na) : std::string_view{};
  std::string_view b = nb > 0 && pb ? std::string_view(static_cast<const char*>(pb), nb) : std::string_view{};
  return compare_tr(a, b);
}

}  // namespace

std::uint32_t collation_weight(char32_t c) noexcept {
  char32_t folded = fold_case(c);
  if (folded == U'â') folded = U'a';
  if (folded == U'î') folded = U'i';
  if (folded == U'û') folded = U'u';
  std::size_t k = kAlphabet.find(folded);
  if (k != std::u32string_view::npos) return static_cast<std::uint32_t>(2 + 2 * k);
  return static_cast<std::uint32_t>(folded) + kOutsideAlphabet;
}

std::vector<CollationToken> collation_tokens(std::string_view text) {
  std::vector<CollationToken> out;
  Tokenizer tokenizer(text);
  TokenView t;
  while (tokenizer.next(t)) out.push_back({t.kind, std::string(t.digits), t.character});
  return out;
}

namespace {

// The length of the leading ASCII bytes that the trimmed texts share, cut back to the
// start of a digit run (a run is one token, so it must be compared whole). Up to there
// both texts have the same tokens.
std::size_t shared_ascii_prefix(std::string_view a, std::string_view b) noexcept {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  std::size_t i = 0;
  while (i < n && a[i] == b[i] && static_cast<unsigned char>(a[i]) < 0x80) ++i;
  while (i > 0 && is_ascii_digit(a[i - 1])) --i;
  return i;
}

}  // namespace

int compare_tr(std::string_view a, std::string_view b) noexcept {
  const std::string_view trimmed_a = trimmed(a);
  const std::string_view trimmed_b = trimmed(b);
  const std::size_t skip = shared_ascii_prefix(trimmed_a, trimmed_b);
  Tokenizer ta(trimmed_a, skip);
  Tokenizer tb(trimmed_b, skip);
  TokenView x;
  TokenView y;
  for (;;) {
    bool has_a = ta.next(x);
    bool has_b = tb.next(y);
    if (!has_a || !has_b) {
      if (has_a != has_b) return has_a ? 1 : -1;
      break;
    }
    if (int c = compare_tokens(x, y)) return c;
  }
  // Equal tokens: the untrimmed bytes decide, so that the order stays total and only
  // identical texts are equal (as SQLite's indexes expect).
  return sign(a.compare(b));
}

int register_tr_collation(sqlite3* db) {
  return sqlite3_create_collation_v2(db, "TR", SQLITE_UTF8, nullptr, &sqlite_compare_tr, nullptr);
}

}  // namespace orv
