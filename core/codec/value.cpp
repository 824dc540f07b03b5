// The reader's view of a JSON value, and the error texts about it. The texts follow
// serde_json's wording, which the interface and the stored data have always seen.
#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/codec/node.h"

namespace orv::codec {
namespace {

using detail::Node;

// The shortest decimal form that reads back as the same number, laid out as the ryu
// crate does for serde_json: plain decimals with a fraction between 1e-5 and 1e16, an
// exponent outside.
std::string float_text(double d) {
  // Non-finite values return here, because to_chars gives them no exponent for the steps below to
  // split off.
  if (std::isnan(d)) return "NaN";
  if (std::isinf(d)) return d > 0 ? "inf" : "-inf";
  // Minus zero compares equal to 0, so only signbit can tell the two apart and keep the sign in
  // the text.
  if (d == 0) return std::signbit(d) ? "-0.0" : "0.0";
  char buf[64];
  // Without a precision, to_chars gives the fewest digits that read back as the same double. The
  // rest only moves the point: 1234.5 arrives as 1.2345e+03, so digits becomes "12345" and exp10
  // becomes 3.
  auto res = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific);
  std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
  std::string out;
  if (sci.front() == '-') {
    out.push_back('-');
    sci.remove_prefix(1);
  }
  std::size_t e_at = sci.find('e');
  std::string digits;
  for (char c : sci.substr(0, e_at))
    if (c != '.') digits.push_back(c);
  int exp10 = 0;
  std::string_view exp_text = sci.substr(e_at + 1);
  // from_chars accepts a minus sign but not a plus, so without this step e+03 would leave exp10 at
  // 0.
  if (!exp_text.empty() && exp_text.front() == '+') exp_text.remove_prefix(1);
  std::from_chars(exp_text.data(), exp_text.data() + exp_text.size(), exp10);

  const int length = static_cast<int>(digits.size());
  const int kk = exp10 + 1;  // the decimal point stands after kk digits
  // When not negative, k is the number of zeros needed to reach the decimal point. For 1e15, kk is
  // 16 and k is 15, which still prints as a plain decimal; 1e16 has kk 17 and becomes "1e16".
  const int k = kk - length;
  if (k >= 0 && kk <= 16) {
    out += digits;
    out.append(static_cast<std::size_t>(kk - length), '0');
    out += ".0";
  } else if (kk > 0 && kk <= 16) {
    // The point falls inside the digits: "12345" with kk 4 gives 1234.5.
    out += digits.substr(0, static_cast<std::size_t>(kk));
    out += '.';
    out += digits.substr(static_cast<std::size_t>(kk));
  } else if (kk > -5 && kk <= 0) {
    // The number is below 1, so -kk zeros go between the point and the digits. 1e-5 has kk -4 and
    // gives 0.00001, while 1e-6 has kk -5 and falls through to the exponent form.
    out += "0.";
    out.append(static_cast<std::size_t>(-kk), '0');
    out += digits;
  } else {
    out += digits[0];
    if (length > 1) {
      out += '.';
      out += digits.substr(1);
    }
    out += 'e';
    out += std::to_string(kk - 1);
  }
  return out;
}

// Copies the tree recursively into a library value, dropping the offsets and repeated keys that
// only a Node can hold.
Json node_to_json(const Node& n) {
  switch (n.kind) {
    case Value::Kind::Null: return Json(nullptr);
    case Value::Kind::Boolean: return Json(n.boolean);
    case Value::Kind::Integer: return Json(n.integer);
    case Value::Kind::Unsigned: return Json(n.unsigned_integer);
    case Value::Kind::Float: return Json(n.floating);
    case Value::Kind::String: return Json(n.string);
    case Value::Kind::Bytes: return Json::binary({});
    case Value::Kind::Array: {
      Json a = Json::array();
      for (const Node& c : n.children) a.push_back(node_to_json(c));
      return a;
    }
    case Value::Kind::Object: {
      Json o = Json::object();
      // Assigning through the key lets the last of several repeated keys win: {"a":1,"a":2}
      // becomes {"a":2}.
      for (std::size_t i = 0; i < n.children.size(); ++i) o[n.keys[i]] = node_to_json(n.children[i]);
      return o;
    }
  }
  // Each case above returns, so this is reached only for a kind that has no case.
  return Json(nullptr);
}

}  // namespace

std::string debug_quoted(std::string_view s) {
  std::string out = "\"";
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Read as unsigned, since a signed char would make the bytes of non-ASCII characters negative
    // and send them into the control character branch below.
    unsigned char c = static_cast<unsigned char>(s[i]);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\0': out += "\\0"; break;
      default:
        if (c < 0x20 || c == 0x7f) {
          char buf[16];
          std::snprintf(buf, sizeof buf, "\\u{%x}", c);
          out += buf;
        } else if (c == 0xc2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(s[i + 1]) <= 0x9f) {
          char buf[16];  // the C1 control characters
          std::snprintf(buf, sizeof buf, "\\u{%x}", static_cast<unsigned char>(s[i + 1]));
          out += buf;
          ++i;
        } else {
          // Other bytes pass through unchanged, which keeps multi-byte characters whole.
          out.push_back(static_cast<char>(c));
        }
    }
  }
  out += '"';
  return out;
}


namespace detail {

std::string struct_expectation(std::string_view name) { return "struct " + std::string(name); }

std::string struct_length_expectation(std::string_view name, std::size_t fields) {
  return "struct " + std::string(name) + " with " + std::to_string(fields) + (fields == 1 ? " element" : " elements");
}

// The wording depends on the count: `a` alone, `a` or `b` for two, and one of `a`, `b`, `c` from
// three on. The words must point to at least count entries.
std::string one_of(const std::string_view* words, std::size_t count) {
  // Appended to "`" rather than "`" + text, which GCC 12 warns of as a memcpy beyond any
  // object size.
  auto tick = [](std::string_view w) {
    std::string ticked = "`";
    ticked += w;
    ticked += '`';
    return ticked;
  };
  if (count == 0) return "there are no variants";
  if (count == 1) return tick(words[0]);
  if (count == 2) return tick(words[0]) + " or " + tick(words[1]);
  std::string out = "one of ";
  for (std::size_t i = 0; i < count; ++i) {
    if (i) out += ", ";
    out += tick(words[i]);
  }
  return out;
}

std::string invalid_enum_text(std::string_view stored, std::string_view name) {
  return "invalid value " + debug_quoted(stored) + " for enum " + std::string(name);
}

}  // namespace detail

Value::Kind Value::kind() const {
  // A set node_ means the value came from parsed text and takes precedence; otherwise json_ is
  // read. The accessors below choose their source the same way.
  if (node_) return node_->kind;
  switch (json_->type()) {
    case Json::value_t::null:
    case Json::value_t::discarded: return Kind::Null;
    case Json::value_t::boolean: return Kind::Boolean;
    case Json::value_t::number_integer: return Kind::Integer;
    case Json::value_t::number_unsigned:
      // The library may hold a non-negative number as unsigned even when it is small. Whatever
      // fits a signed 64-bit integer is reported as Integer, so 5 is an Integer and
      // 9223372036854775808 is Unsigned.
      return json_->get<std::uint64_t>() <= static_cast<std::uint64_t>(INT64_MAX) ? Kind::Integer : Kind::Unsigned;
    case Json::value_t::number_float: return Kind::Float;
    case Json::value_t::string: return Kind::String;
    case Json::value_t::array: return Kind::Array;
    case Json::value_t::object: return Kind::Object;
    case Json::value_t::binary: return Kind::Bytes;
  }
  return Kind::Null;
}

bool Value::boolean() const { return node_ ? node_->boolean : json_->get<bool>(); }

std::int64_t Value::integer() const {
  if (node_) return node_->integer;
  // Exact for whatever kind() calls Integer; a larger unsigned value would not fit the result.
  if (json_->is_number_unsigned()) return static_cast<std::int64_t>(json_->get<std::uint64_t>());
  return json_->get<std::int64_t>();
}

std::uint64_t Value::unsigned_integer() const { return node_ ? node_->unsigned_integer : json_->get<std::uint64_t>(); }

double Value::floating() const { return node_ ? node_->floating : json_->get<double>(); }

// The reference points into the node or library value, so it must not outlive that. On the library
// side, a value that is not a string throws.
const std::string& Value::string() const { return node_ ? node_->string : json_->get_ref<const std::string&>(); }

// Meant for arrays and objects. A node counts repeated keys separately, so {"a":1,"a":2} has size
// 2.
std::size_t Value::size() const { return node_ ? node_->children.size() : json_->size(); }

Value Value::element(std::size_t i) const {
  // The document goes along with the child, so that errors about nested values can be located too.
  // The index is not checked here and must be below size().
  if (node_) return Value(node_->children[i], *doc_);
  return Value((*json_)[i]);
}

// From a node, members come in text order with repeats kept, which is what lets a caller notice a
// duplicate field.
std::vector<Member> Value::members() const {
  std::vector<Member> out;
  if (node_) {
    out.reserve(node_->children.size());
    for (std::size_t i = 0; i < node_->children.size(); ++i)
      out.push_back(Member{node_->keys[i], Value(node_->children[i], *doc_), node_->key_ends[i]});
  } else {
    out.reserve(json_->size());
    // The key end of 0 is a filler: without a document, the Member error methods return before
    // they read it.
    for (auto it = json_->begin(); it != json_->end(); ++it) out.push_back(Member{it.key(), Value(it.value()), 0});
  }
  return out;
}

Json Value::to_json() const { return node_ ? node_to_json(*node_) : *json_; }

std::string Value::unexpected() const {
  switch (kind()) {
    case Kind::Null: return "null";
    case Kind::Boolean: return boolean() ? "boolean `true`" : "boolean `false`";
    case Kind::Integer: return "integer `" + std::to_string(integer()) + "`";
    case Kind::Unsigned: return "integer `" + std::to_string(unsigned_integer()) + "`";
    // float_text keeps the fraction of whole numbers, so 1.0 is shown as `1.0`.
    case Kind::Float: return "floating point `" + float_text(floating()) + "`";
    case Kind::String: return "string " + debug_quoted(string());
    case Kind::Array: return "sequence";
    case Kind::Object: return "map";
    case Kind::Bytes: return "byte array";
  }
  return "null";
}

std::string Value::located(std::string text, bool at_end) const {
  // A library value has no source text, so its message carries no position.
  if (!node_) return text;
  // begin is recorded for arrays and objects only, so at_end may be false only for those.
  return detail::at_position(std::move(text), doc_->text(), at_end ? node_->end : node_->begin);
}

// serde_json reports a wrong container before its opening bracket (it only peeked at
// it), and a wrong scalar after its last byte.
std::string Value::invalid_type(std::string_view expected) const {
  Kind k = kind();
  return located("invalid type: " + unexpected() + ", expected " + std::string(expected),
                 k != Kind::Array && k != Kind::Object);
}

std::string Value::invalid_value(std::string_view expected) const {
  return located("invalid value: " + unexpected() + ", expected " + std::string(expected), true);
}

std::string Value::invalid_length(std::size_t length, std::string_view expected) const {
  // The position is the end of the value, which for an array is just after its closing bracket.
  return located("invalid length " + std::to_string(length) + ", expected " + std::string(expected), true);
}

std::string Value::missing_field(std::string_view key) const {
  // That a field is missing is known only once the whole object has been read, hence the position
  // after its end.
  return located("missing field `" + std::string(key) + "`", true);
}

std::string Value::unknown_variant(std::string_view word, std::string_view expected) const {
  // The expected text goes in as given, so its words must bring their own backticks, as those from
  // one_of do.
  return located("unknown variant `" + std::string(word) + "`, expected " + std::string(expected), true);
}

// serde_json notices a repeated field right after its key, having skipped the blanks
// up to the colon.
std::string Member::duplicate_field(std::string_view field_key) const {
  std::string text = "duplicate field `" + std::string(field_key) + "`";
  if (!value.doc_) return text;
  const std::string& src = value.doc_->text();
  // In {"a"  :1} the key ends at offset 4 and the loop moves on to the colon at 6. The size check
  // stops it at the end of the text.
  std::size_t at = key_end;
  while (at < src.size() && (src[at] == ' ' || src[at] == '\t' || src[at] == '\n' || src[at] == '\r')) ++at;
  return detail::at_position(std::move(text), src, at);
}

std::string Member::unknown_variant(std::string_view word, std::string_view expected) const {
  std::string text = "unknown variant `" + std::string(word) + "`, expected " + std::string(expected);
  if (!value.doc_) return text;
  // Here the key itself is the variant's name, and the position stays right after its closing
  // quote, with no blanks skipped, unlike in duplicate_field.
  return detail::at_position(std::move(text), value.doc_->text(), key_end);
}

}  // namespace orv::codec
