// Readers of the scalar types, the free JSON value, and the two text layouts.
#include "core/codec/codec.h"

#include <charconv>
#include <cstring>

namespace orv::codec {
namespace {

// Serves the free JSON value: its objects come out in the byte order of their keys,
// which the received value's map already has.
OJson to_ordered(const Json& j) {
  switch (j.type()) {
    case Json::value_t::object: {
      OJson o = OJson::object();
      for (auto it = j.begin(); it != j.end(); ++it) o[it.key()] = to_ordered(it.value());
      return o;
    }
    case Json::value_t::array: {
      OJson a = OJson::array();
      for (const Json& e : j) a.push_back(to_ordered(e));
      return a;
    }
    case Json::value_t::boolean: return OJson(j.get<bool>());
    case Json::value_t::number_integer: return OJson(j.get<std::int64_t>());
    case Json::value_t::number_unsigned: return OJson(j.get<std::uint64_t>());
    case Json::value_t::number_float: return OJson(j.get<double>());
    case Json::value_t::string: return OJson(j.get_ref<const std::string&>());
    case Json::value_t::binary: return OJson::binary(j.get_binary());
    case Json::value_t::null:
    case Json::value_t::discarded: return OJson(nullptr);
  }
  return OJson(nullptr);
}

// Text that is not UTF-8 (a damaged database value) is written with U+FFFD in place of
// the bad bytes rather than failing the whole answer.
std::string dump(const OJson& v, int indent) { return v.dump(indent, ' ', false, OJson::error_handler_t::replace); }

// The length of the well-formed UTF-8 sequence at s[i] (a lead byte of 0x80 or more),
// or 0 when it is ill-formed: the same strict reading (no overlong forms, surrogates or
// code points past U+10FFFF) as the value writer's.
std::size_t utf8_sequence(std::string_view s, std::size_t i) {
  auto at = [&](std::size_t k) { return k < s.size() ? static_cast<unsigned char>(s[k]) : 0u; };
  auto tail = [&](std::size_t k) { return (at(k) & 0xC0u) == 0x80u; };
  const unsigned c = at(i);
  if (c >= 0xC2 && c <= 0xDF) return tail(i + 1) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    const unsigned c1 = at(i + 1);
    if (c == 0xE0 && c1 < 0xA0) return 0;
    if (c == 0xED && c1 > 0x9F) return 0;
    return tail(i + 1) && tail(i + 2) ? 3 : 0;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    const unsigned c1 = at(i + 1);
    if (c == 0xF0 && c1 < 0x90) return 0;
    if (c == 0xF4 && c1 > 0x8F) return 0;
    return tail(i + 1) && tail(i + 2) && tail(i + 3) ? 4 : 0;
  }
  return 0;
}

// The length of the text up to its first byte that JSON escapes or that starts an
// ill-formed UTF-8 sequence: all of it for most names and labels.
std::size_t plain_prefix(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x80) {
      const std::size_t n = utf8_sequence(s, i);
      if (n == 0) break;
      i += n;
    } else if (c >= 0x20 && c != '"' && c != '\\') {
      ++i;
    } else {
      break;
    }
  }
  return i;
}

}  // namespace

void append_json_string(std::string_view s, std::string& out) {
  const std::size_t start = out.size();
  const std::size_t plain = plain_prefix(s);
  if (plain == s.size()) {  // one copy between the quotes
    out.resize(start + s.size() + 2);
    char* p = out.data() + start;
    p[0] = '"';
    if (!s.empty()) std::memcpy(p + 1, s.data(), s.size());
    p[s.size() + 1] = '"';
    return;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  out.reserve(start + s.size() + 2);
  out += '"';
  std::size_t run = 0;  // start of the bytes not yet copied
  for (std::size_t i = plain; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x80) {
      const std::size_t n = utf8_sequence(s, i);
      if (n == 0) {
        // The replacement of the bad bytes is left to the value writer, which defines it.
        out.resize(start);
        out += dump(OJson(std::string(s)), -1);
        return;
      }
      i += n;
      continue;
    }
    if (c >= 0x20 && c != '"' && c != '\\') {
      ++i;
      continue;
    }
    out.append(s.data() + run, i - run);
    run = ++i;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        out += "\\u00";
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
    }
  }
  out.append(s.data() + run, s.size() - run);
  out += '"';
}

void append_json_integer(std::int64_t v, std::string& out) {
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, res.ptr);
}

void append_json_integer(std::uint64_t v, std::string& out) {
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, res.ptr);
}

namespace detail {
void append_tree(const OJson& v, std::string& out) { out += dump(v, -1); }
}  // namespace detail

ReadError Codec<std::int64_t>::read(const Value& v, std::int64_t& out) {
  switch (v.kind()) {
    case Value::Kind::Integer: out = v.integer(); return std::nullopt;
    case Value::Kind::Unsigned: return v.invalid_value("i64");
    default: return v.invalid_type("i64");
  }
}

ReadError Codec<std::uint64_t>::read(const Value& v, std::uint64_t& out) {
  switch (v.kind()) {
    case Value::Kind::Integer:
      if (v.integer() < 0) return v.invalid_value("u64");
      out = static_cast<std::uint64_t>(v.integer());
      return std::nullopt;
    case Value::Kind::Unsigned: out = v.unsigned_integer(); return std::nullopt;
    default: return v.invalid_type("u64");
  }
}

ReadError Codec<double>::read(const Value& v, double& out) {
  switch (v.kind()) {
    case Value::Kind::Integer: out = static_cast<double>(v.integer()); return std::nullopt;
    case Value::Kind::Unsigned: out = static_cast<double>(v.unsigned_integer()); return std::nullopt;
    case Value::Kind::Float: out = v.floating(); return std::nullopt;
    default: return v.invalid_type("f64");
  }
}

ReadError Codec<bool>::read(const Value& v, bool& out) {
  if (v.kind() != Value::Kind::Boolean) return v.invalid_type("a boolean");
  out = v.boolean();
  return std::nullopt;
}

ReadError Codec<std::string>::read(const Value& v, std::string& out) {
  if (v.kind() != Value::Kind::String) return v.invalid_type("a string");
  out = v.string();
  return std::nullopt;
}

ReadError Codec<Json>::read(const Value& v, Json& out) {
  out = v.to_json();
  return std::nullopt;
}

OJson Codec<Json>::write(const Json& v) { return to_ordered(v); }

std::string compact(const OJson& v) { return dump(v, -1); }
std::string pretty(const OJson& v) { return dump(v, 2); }

}  // namespace orv::codec
