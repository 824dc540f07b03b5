// Readers of the scalar types, the free JSON value, and the two text layouts.
#include "core/codec/codec.h"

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

}  // namespace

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
