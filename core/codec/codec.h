#pragma once
// The one reader and writer of the records that cross the command interface, of the
// records kept as JSON text, and of server answers.
//
// Reading: `read<T>(json)` for a received command argument (object keys unique and
// visited in ascending byte order), `read_text<T>(text)` for stored text or a server
// answer (keys visited in text order; a repeated key that names a field is refused; every
// error text ends in " at line {} column {}"). Both give a ReadResult: the value, or the
// error text in serde_json's words ("invalid type: {}, expected {}", "missing field `{}`",
// ...). The position is the one serde_json reports: the line, and the number of bytes of
// that line up to the point where the reader stood: after a wrong scalar, before a wrong
// array or object, after the closing bracket for missing fields and wrong lengths, at the
// colon after a repeated key.
//
// Writing: `write(v)` gives an ordered JSON value (members in declaration order, every
// member written, none as null); `compact` and `pretty` turn it into text, and
// `to_compact(v)` / `to_pretty(v)` give the same texts. `to_compact` writes records,
// lists, scalars and enumerations straight to text without building the value (a codec
// may offer `static void write_text(const T&, std::string&)` for that).
//
// A record declares itself once, after its struct, in namespace `orv`:
//
//   ORV_RECORD(TeacherInput,
//              ORV_FIELD(name),
//              ORV_FIELD(code),
//              ORV_FIELD(homeroom_class_id).defaulted(),
//              ...);
//
// `ORV_FIELD(m)` uses the member's name as its key; `::orv::codec::field("key", &Self::m)`
// names another key. A field is required unless its type is std::optional (then an absent
// key or null reads as none, but the array form must still hold it) or it is
// `.defaulted()` / `.defaulted(value)` (then it may be absent or cut off at the end of the
// array form; null is still refused unless the type is optional). `.alias("other")`
// accepts a second key for the same field.
//
// An enumeration lists its words in the order of its enumerators, which carry no
// explicit values:  enum class DutyRotation { Location, DayAndLocation };
//                   ORV_ENUM(DutyRotation, "location", "day_and_location");
// A variant record is a std::variant of records declared with
// ORV_VARIANT_RECORD(Type, "word", fields...); it is written with "kind" first.
// std::map<std::int64_t, V> is written as an object keyed by the decimal integers in
// numeric order; orv::Json is a free value, written with its object keys in byte order.
// std::uint64_t is a count ("u64"); Boxed<T> holds a record that nests its own kind.
//
// Any other type can take part by specialising Codec<T> with
//   static ReadError read(const Value&, T& out);   // nothing, or the error text
//   static OJson write(const T&);
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "core/json.h"

namespace orv::codec {

namespace detail {
struct Node;
}
class Document;
struct Member;

// ---------------------------------------------------------------------------------------
// The value a reader sees.

class Value {
 public:
  enum class Kind { Null, Boolean, Integer, Unsigned, Float, String, Array, Object, Bytes };

  explicit Value(const Json& json) : json_(&json) {}
  Value(const detail::Node& node, const Document& doc) : node_(&node), doc_(&doc) {}

  Kind kind() const;
  bool boolean() const;
  std::int64_t integer() const;            // Kind::Integer
  std::uint64_t unsigned_integer() const;  // Kind::Unsigned (above the signed range)
  double floating() const;                 // Kind::Float
  const std::string& string() const;       // Kind::String
  std::size_t size() const;                // elements of an array, members of an object
  Value element(std::size_t i) const;      // Kind::Array
  std::vector<Member> members() const;     // Kind::Object, in visiting order
  Json to_json() const;                    // the value as a free JSON value

  // The kind of value found, as the error texts word it ("integer `5`", "map", ...).
  std::string unexpected() const;

  // Error texts about this value, with the position suffix when read from text.
  std::string invalid_type(std::string_view expected) const;
  std::string invalid_value(std::string_view expected) const;
  std::string invalid_length(std::size_t length, std::string_view expected) const;
  std::string missing_field(std::string_view key) const;  // this is the object
  std::string unknown_variant(std::string_view word, std::string_view expected) const;

 private:
  friend struct Member;
  // Appends " at line {} column {}" for a value read from text; `at_end` chooses between
  // the position after the value and the one before it.
  std::string located(std::string text, bool at_end) const;

  const Json* json_ = nullptr;
  const detail::Node* node_ = nullptr;
  const Document* doc_ = nullptr;
};

// One member of an object: its key and its value.
struct Member {
  std::string_view key;
  Value value;
  std::size_t key_end = 0;  // offset after the key's closing quote (text only)

  // Error texts about the key itself.
  std::string duplicate_field(std::string_view field_key) const;
  std::string unknown_variant(std::string_view word, std::string_view expected) const;
};

// The deepest nesting of arrays and objects that any JSON value entering the program may
// have: serde_json refuses the 128th level, and so does every reader here, which keeps
// the recursive walks over a value (copies, writing, reading records) far from the end
// of the stack whatever a client, the window or a server sends.
inline constexpr std::size_t kMaxNesting = 127;

// A received JSON text as a free value; none when it is not JSON or nests deeper than
// `most`: kMaxNesting, or one level more for a file that wraps such a value in an object
// of its own.
std::optional<Json> parse_value(std::string_view text, std::size_t most = kMaxNesting);

// Looks at a large text without reading it whole: each holds in memory only what it
// answers, so a text of hundreds of megabytes costs no more than that.
//
// The value under `key` of a text that is one JSON object nesting no deeper than
// kMaxNesting (of a repeated key, the later value); none when the text is no such object
// or lacks the key.
std::optional<Json> parse_member(std::string_view text, std::string_view key);

// Where a record keeps one of its lists: under `key` in its object form, at `index` in
// its array form.
struct ListPlace {
  std::string_view key;
  std::size_t index = 0;
};
// True when the text, read as a record, holds more than `most` elements in the list at
// `place`; reading stops at the element past `most`. The elements of a repeated key count
// together. False when the reading ends first, at the end of the text or at a fault in it:
// the fault is left to the reader of the record.
bool list_longer_than(std::string_view text, const ListPlace& place, std::size_t most);

// True when the text holds more than `most` JSON values (every scalar, array and object
// counts, at any depth, keys not); reading stops at the value past `most` and keeps
// nothing. False when the reading ends first, at the end of the text or at a fault in it:
// the fault is left to the reader. A reader's tree takes some hundred bytes per value,
// so this bounds what reading the text can cost before anything is built.
bool values_more_than(std::string_view text, std::size_t most);

// A JSON text parsed for reading, keeping repeated keys and the positions of values.
class Document {
 public:
  static Document parse(std::string_view text);
  Document(Document&&) noexcept;
  Document& operator=(Document&&) noexcept;
  ~Document();

  bool ok() const { return root_ != nullptr; }
  const std::string& error() const { return error_; }
  Value root() const;  // only when ok()
  const std::string& text() const { return text_; }

 private:
  Document();
  std::string text_;
  std::unique_ptr<detail::Node> root_;
  std::string error_;
};

// ---------------------------------------------------------------------------------------
// Results of reading.

using ReadError = std::optional<std::string>;

template <class T>
class [[nodiscard]] ReadResult {
 public:
  static ReadResult success(T value) { ReadResult r; r.value_.emplace(std::move(value)); return r; }
  static ReadResult failure(std::string error) { ReadResult r; r.error_ = std::move(error); return r; }

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  T& value() & { return *value_; }
  const T& value() const& { return *value_; }
  T&& value() && { return std::move(*value_); }
  const std::string& error() const { return error_; }

 private:
  ReadResult() = default;
  std::optional<T> value_;
  std::string error_;
};

template <class T>
struct Codec;  // specialised per type below and by ORV_RECORD / ORV_ENUM

template <class T>
ReadResult<T> read(const Value& v) {
  T out{};
  if (ReadError e = Codec<T>::read(v, out)) return ReadResult<T>::failure(std::move(*e));
  return ReadResult<T>::success(std::move(out));
}

// A received command argument.
template <class T>
ReadResult<T> read(const Json& v) {
  return read<T>(Value(v));
}

// Stored JSON text or a server answer.
template <class T>
ReadResult<T> read_text(std::string_view text) {
  Document doc = Document::parse(text);
  if (!doc.ok()) return ReadResult<T>::failure(doc.error());
  return read<T>(doc.root());
}

template <class T>
OJson write(const T& v) {
  return Codec<T>::write(v);
}

// Pieces of compact text, each exactly as compact() writes the same value: a text
// (JSON escapes for the quotation mark, the backslash and the control characters, other
// characters as their UTF-8 bytes, ill-formed bytes replaced by U+FFFD) and an integer.
void append_json_string(std::string_view s, std::string& out);
void append_json_integer(std::int64_t v, std::string& out);
void append_json_integer(std::uint64_t v, std::string& out);

// Makes room in `out` for the rest of a list of `total` elements, of which the `done`
// first were written from `start` on, at their average size and an eighth more: a list
// of thousands of records is then written into a buffer that grows once or twice instead
// of one copied over and over as it doubles.
inline void reserve_for_rest(std::string& out, std::size_t start, std::size_t done, std::size_t total) {
  if (done == 0 || done >= total) return;
  const std::size_t each = (out.size() - start) / done + 1;
  const std::size_t need = out.size() + each * (total - done) + each * (total - done) / 8;
  if (need > out.capacity()) out.reserve(need);
}

namespace detail {
void append_tree(const OJson& v, std::string& out);
}  // namespace detail

template <class T>
void append_compact(const T& v, std::string& out);

namespace detail {
// {key:value,...} in the map's order; `write_key` appends one key's quoted text.
template <class Map, class WriteKey>
void append_object(const Map& m, std::string& out, WriteKey&& write_key) {
  out += '{';
  bool first = true;
  for (const auto& [k, v] : m) {
    if (!first) out += ',';
    first = false;
    write_key(k);
    out += ':';
    append_compact(v, out);
  }
  out += '}';
}
}  // namespace detail

template <class T>
concept WritesText = requires(const T& v, std::string& out) { Codec<T>::write_text(v, out); };

// Appends the compact text of v: straight from the value where its codec can, through
// the ordered value otherwise; the text is the same either way.
template <class T>
void append_compact(const T& v, std::string& out) {
  if constexpr (WritesText<T>) Codec<T>::write_text(v, out);
  else detail::append_tree(Codec<T>::write(v), out);
}

// A text between double quotes as Rust's debug form writes it (a"b as "a\"b"), as diagnostic
// lines and error texts quote received words.
std::string debug_quoted(std::string_view s);

// No whitespace between tokens; text unescaped beyond what JSON needs.
std::string compact(const OJson& v);
// Two spaces per level, ": " after a key.
std::string pretty(const OJson& v);

template <class T>
std::string to_compact(const T& v) {
  std::string out;
  append_compact(v, out);
  return out;
}
template <class T>
std::string to_pretty(const T& v) {
  return pretty(Codec<T>::write(v));
}

// ---------------------------------------------------------------------------------------
// Scalars, free values and containers.

template <>
struct Codec<std::int64_t> {
  static ReadError read(const Value& v, std::int64_t& out);
  static OJson write(std::int64_t v) { return OJson(v); }
  static void write_text(std::int64_t v, std::string& out) { append_json_integer(v, out); }
};

// A count that is never negative.
template <>
struct Codec<std::uint64_t> {
  static ReadError read(const Value& v, std::uint64_t& out);
  static OJson write(std::uint64_t v) { return OJson(v); }
  static void write_text(std::uint64_t v, std::string& out) { append_json_integer(v, out); }
};

// Any JSON number; written in the shortest form that reads back the same (12.0, 1e+300).
template <>
struct Codec<double> {
  static ReadError read(const Value& v, double& out);
  static OJson write(double v) { return OJson(v); }
};

template <>
struct Codec<bool> {
  static ReadError read(const Value& v, bool& out);
  static OJson write(bool v) { return OJson(v); }
  static void write_text(bool v, std::string& out) { out += v ? "true" : "false"; }
};

template <>
struct Codec<std::string> {
  static ReadError read(const Value& v, std::string& out);
  static OJson write(const std::string& v) { return OJson(v); }
  static void write_text(const std::string& v, std::string& out) { append_json_string(v, out); }
};

// A free JSON value: taken as it is; written with object keys in byte order.
template <>
struct Codec<Json> {
  static ReadError read(const Value& v, Json& out);
  static OJson write(const Json& v);
};

template <class T>
struct Codec<std::optional<T>> {
  static ReadError read(const Value& v, std::optional<T>& out) {
    if (v.kind() == Value::Kind::Null) {
      out.reset();
      return std::nullopt;
    }
    T inner{};
    if (ReadError e = Codec<T>::read(v, inner)) return e;
    out = std::move(inner);
    return std::nullopt;
  }
  static OJson write(const std::optional<T>& v) { return v ? Codec<T>::write(*v) : OJson(nullptr); }
  static void write_text(const std::optional<T>& v, std::string& out) {
    if (v) append_compact(*v, out);
    else out += "null";
  }
};

// A nested record held on the heap, so that a record may contain one of its own kind
// (a blocker that names the blocker of a group member). Copies are deep; only a
// moved-from box is empty.
// T may still be incomplete where a member of this type is declared.
template <class T>
class Boxed {
 public:
  Boxed() : p_(std::make_unique<T>()) {}
  // Implicit, so that anything a T is made from (an alternative of a variant) boxes.
  template <class U>
    requires(!std::is_same_v<std::remove_cvref_t<U>, Boxed> && std::is_constructible_v<T, U &&>)
  Boxed(U&& value) : p_(std::make_unique<T>(std::forward<U>(value))) {}
  Boxed(const Boxed& o) : p_(std::make_unique<T>(*o.p_)) {}
  Boxed(Boxed&& o) noexcept = default;
  Boxed& operator=(const Boxed& o) {
    if (this != &o) p_ = std::make_unique<T>(*o.p_);
    return *this;
  }
  Boxed& operator=(Boxed&& o) noexcept = default;
  ~Boxed() = default;

  T& operator*() { return *p_; }
  const T& operator*() const { return *p_; }
  T* operator->() { return p_.get(); }
  const T* operator->() const { return p_.get(); }

 private:
  std::unique_ptr<T> p_;
};

template <class T>
struct Codec<Boxed<T>> {
  static ReadError read(const Value& v, Boxed<T>& out) { return Codec<T>::read(v, *out); }
  static OJson write(const Boxed<T>& v) { return Codec<T>::write(*v); }
  static void write_text(const Boxed<T>& v, std::string& out) { append_compact(*v, out); }
};

template <class T>
struct Codec<std::vector<T>> {
  static ReadError read(const Value& v, std::vector<T>& out) {
    if (v.kind() != Value::Kind::Array) return v.invalid_type("a sequence");
    const std::size_t n = v.size();
    out.clear();
    out.reserve(n < 4096 ? n : 4096);
    for (std::size_t i = 0; i < n; ++i) {
      T item{};
      if (ReadError e = Codec<T>::read(v.element(i), item)) return e;
      out.push_back(std::move(item));
    }
    return std::nullopt;
  }
  static OJson write(const std::vector<T>& v) {
    OJson a = OJson::array();
    for (const auto& item : v) a.push_back(Codec<T>::write(item));
    return a;
  }
  static void write_text(const std::vector<T>& v, std::string& out) {
    out += '[';
    const std::size_t start = out.size();
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (i) out += ',';
      append_compact(v[i], out);
      if (i == 0) reserve_for_rest(out, start, 1, v.size());
    }
    out += ']';
  }
};

// An integer-keyed map (grid cells by hour code): written only, keys in numeric order.
template <class V>
struct Codec<std::map<std::int64_t, V>> {
  static OJson write(const std::map<std::int64_t, V>& m) {
    OJson o = OJson::object();
    for (const auto& [k, v] : m) o[std::to_string(k)] = Codec<V>::write(v);
    return o;
  }
  static void write_text(const std::map<std::int64_t, V>& m, std::string& out) {
    detail::append_object(m, out, [&](std::int64_t k) {
      out += '"';
      append_json_integer(k, out);
      out += '"';
    });
  }
};

// A text-keyed map: keys in byte order; of two equal keys in a text the later wins.
template <class V>
struct Codec<std::map<std::string, V>> {
  static ReadError read(const Value& v, std::map<std::string, V>& out) {
    if (v.kind() != Value::Kind::Object) return v.invalid_type("a map");
    out.clear();
    for (const Member& m : v.members()) {
      V item{};
      if (ReadError e = Codec<V>::read(m.value, item)) return e;
      out.insert_or_assign(std::string(m.key), std::move(item));
    }
    return std::nullopt;
  }
  static OJson write(const std::map<std::string, V>& m) {
    OJson o = OJson::object();
    for (const auto& [k, v] : m) o[k] = Codec<V>::write(v);
    return o;
  }
  static void write_text(const std::map<std::string, V>& m, std::string& out) {
    detail::append_object(m, out, [&](const std::string& k) { append_json_string(k, out); });
  }
};

// A variant record: {"kind": word, then the alternative's own fields}. Each alternative
// is declared with ORV_VARIANT_RECORD, which gives its word. Written only.
template <class... Ts>
struct Codec<std::variant<Ts...>> {
  static OJson write(const std::variant<Ts...>& v) {
    return std::visit(
        [](const auto& alt) {
          using A = std::decay_t<decltype(alt)>;
          OJson o = OJson::object();
          o["kind"] = std::string(Codec<A>::kind);
          OJson body = Codec<A>::write(alt);
          for (auto it = body.begin(); it != body.end(); ++it) o[it.key()] = std::move(it.value());
          return o;
        },
        v);
  }

  // The text of write(v) in compact form: the kind, then the alternative's fields, without
  // building the value (a timetable print holds some 100,000 cells).
  static void write_text(const std::variant<Ts...>& v, std::string& out) {
    std::visit(
        [&](const auto& alt) {
          using A = std::decay_t<decltype(alt)>;
          static const std::string head = [] {
            std::string h = R"({"kind":)";
            append_json_string(Codec<A>::kind, h);
            return h;
          }();
          out += head;
          Codec<A>::write_fields(alt, out, false);
          out += '}';
        },
        v);
  }
};

// ---------------------------------------------------------------------------------------
// Records.

template <class R, class M>
struct Field {
  using Record = R;
  using Type = M;

  std::string_view key;
  M R::*member;
  bool is_defaulted = false;
  std::optional<M> default_value;  // none: the type's empty value (none, false, [], 0)
  std::string_view alias_key;

  Field defaulted() const {
    Field f = *this;
    f.is_defaulted = true;
    return f;
  }
  Field defaulted(M value) const {
    Field f = defaulted();
    f.default_value = std::move(value);
    return f;
  }
  Field alias(std::string_view other) const {
    Field f = *this;
    f.alias_key = other;
    return f;
  }
  bool names(std::string_view k) const { return k == key || (!alias_key.empty() && k == alias_key); }
  M make_default() const { return default_value ? *default_value : M{}; }
};

template <class R, class M>
Field<R, M> field(std::string_view key, M R::*member) {
  Field<R, M> f{};
  f.key = key;
  f.member = member;
  return f;
}

namespace detail {
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class Tuple, class F, std::size_t... I>
void each_field(const Tuple& t, F&& f, std::index_sequence<I...>) {
  (f(std::integral_constant<std::size_t, I>{}, std::get<I>(t)), ...);
}
template <class Tuple, class F>
void each_field(const Tuple& t, F&& f) {
  each_field(t, f, std::make_index_sequence<std::tuple_size_v<Tuple>>{});
}

// "struct Name" and "struct Name with N elements".
std::string struct_expectation(std::string_view name);
std::string struct_length_expectation(std::string_view name, std::size_t fields);
}  // namespace detail

// The shared reading and writing of a record; `D` (the Codec specialisation) supplies
// `name` and `fields()`.
template <class R, class D>
struct RecordCodec {
  static ReadError read(const Value& v, R& out) {
    switch (v.kind()) {
      case Value::Kind::Object: return read_object(v, out);
      case Value::Kind::Array: return read_array(v, out);
      default: return v.invalid_type(detail::struct_expectation(D::name));
    }
  }

  static OJson write(const R& r) {
    OJson o = OJson::object();
    detail::each_field(D::fields(), [&](auto, const auto& f) {
      using M = typename std::decay_t<decltype(f)>::Type;
      o[std::string(f.key)] = Codec<M>::write(r.*(f.member));
    });
    return o;
  }

  // The text of write(r) in compact form, written as the fields are visited.
  static void write_text(const R& r, std::string& out) {
    out += '{';
    write_fields(r, out, true);
    out += '}';
  }

  // `"key":value` of every field, each after a comma but the first when `first`.
  static void write_fields(const R& r, std::string& out, bool first) {
    constexpr std::size_t kCount = std::tuple_size_v<std::decay_t<decltype(D::fields())>>;
    // Each key's text with the comma before it, quoted once for every record of the kind.
    [[maybe_unused]] static const std::array<std::string, kCount> keys = [] {
      std::array<std::string, kCount> k;
      detail::each_field(D::fields(), [&](auto i, const auto& f) {
        // Pushed rather than assigned from ",": GCC 12 warns of a memcpy beyond any object
        // size in the copy of assign(const char*) it specialises for that text.
        k[i].push_back(',');
        append_json_string(f.key, k[i]);
        k[i] += ':';
      });
      return k;
    }();
    detail::each_field(D::fields(), [&](auto i, const auto& f) {
      const std::string& key = keys[i];
      if (first) out.append(key, 1);
      else out += key;
      first = false;
      append_compact(r.*(f.member), out);
    });
  }

 private:
  // D is incomplete while this base is instantiated, so its fields are looked at only
  // inside the functions.
  static ReadError read_object(const Value& v, R& out) {
    const auto& fields = D::fields();
    constexpr std::size_t kCount = std::tuple_size_v<std::decay_t<decltype(D::fields())>>;
    std::array<bool, kCount> seen{};
    for (const Member& m : v.members()) {
      ReadError err;
      bool known = false;
      detail::each_field(fields, [&](auto i, const auto& f) {
        if (known || !f.names(m.key)) return;
        known = true;
        using M = typename std::decay_t<decltype(f)>::Type;
        if (seen[i]) {
          err = m.duplicate_field(f.key);
          return;
        }
        seen[i] = true;
        err = Codec<M>::read(m.value, out.*(f.member));
      });
      if (err) return err;
    }
    ReadError err;
    detail::each_field(fields, [&](auto i, const auto& f) {
      using M = typename std::decay_t<decltype(f)>::Type;
      if (err || seen[i]) return;
      if (f.is_defaulted) {
        out.*(f.member) = f.make_default();
      } else if constexpr (detail::IsOptional<M>::value) {
        out.*(f.member) = std::nullopt;
      } else {
        err = v.missing_field(f.key);
      }
    });
    return err;
  }

  static ReadError read_array(const Value& v, R& out) {
    constexpr std::size_t kCount = std::tuple_size_v<std::decay_t<decltype(D::fields())>>;
    const std::size_t n = v.size();
    ReadError err;
    detail::each_field(D::fields(), [&](auto i, const auto& f) {
      using M = typename std::decay_t<decltype(f)>::Type;
      if (err) return;
      if (i < n) {
        err = Codec<M>::read(v.element(i), out.*(f.member));
      } else if (f.is_defaulted) {
        out.*(f.member) = f.make_default();
      } else {
        err = v.invalid_length(i, detail::struct_length_expectation(D::name, kCount));
      }
    });
    if (!err && n > kCount) err = v.invalid_length(n, "fewer elements in array");
    return err;
  }
};

// ---------------------------------------------------------------------------------------
// Enumerations: the enumerators are declared in the order of their words, without
// explicit values.

namespace detail {
// "`a`", "`a` or `b`", "one of `a`, `b`, `c`".
std::string one_of(const std::string_view* words, std::size_t count);
// "invalid value \"text\" for enum Name": a stored text that is no word.
std::string invalid_enum_text(std::string_view stored, std::string_view name);
}  // namespace detail

template <class E, class D>
struct EnumCodec {
  static std::string_view word(E e) { return D::words[static_cast<std::size_t>(e)]; }
  static std::optional<E> from_word(std::string_view w) {
    for (std::size_t i = 0; i < D::words.size(); ++i)
      if (D::words[i] == w) return static_cast<E>(i);
    return std::nullopt;
  }
  static std::string expected() { return detail::one_of(D::words.data(), D::words.size()); }

  static ReadError read(const Value& v, E& out) {
    if (v.kind() == Value::Kind::String) {
      auto e = from_word(v.string());
      if (!e) return v.unknown_variant(v.string(), expected());
      out = *e;
      return std::nullopt;
    }
    if (v.kind() == Value::Kind::Object) {
      std::vector<Member> members = v.members();
      if (members.size() != 1) return v.invalid_value("map with a single key");
      auto e = from_word(members[0].key);
      if (!e) return members[0].unknown_variant(members[0].key, expected());
      if (members[0].value.kind() != Value::Kind::Null) return members[0].value.invalid_type("unit");
      out = *e;
      return std::nullopt;
    }
    return v.invalid_type("string or map");
  }
  static OJson write(E e) { return OJson(std::string(word(e))); }
  static void write_text(E e, std::string& out) { append_json_string(word(e), out); }
};

// The word of an enumeration value, and the value of a word (database columns).
template <class E>
std::string_view word(E e) {
  return Codec<E>::word(e);
}
template <class E>
std::optional<E> from_word(std::string_view w) {
  return Codec<E>::from_word(w);
}
template <class E>
std::string invalid_enum_text(std::string_view stored) {
  return detail::invalid_enum_text(stored, Codec<E>::name);
}

}  // namespace orv::codec

// ---------------------------------------------------------------------------------------
// Declarations.

#define ORV_FIELD(member) ::orv::codec::field(#member, &Self::member)

#define ORV_RECORD(Type, ...)                                                           \
  template <>                                                                           \
  struct orv::codec::Codec<Type> : ::orv::codec::RecordCodec<Type, ::orv::codec::Codec<Type>> { \
    using Self = Type;                                                                  \
    static constexpr std::string_view name = #Type;                                     \
    static const auto& fields() {                                                       \
      static const auto f = std::make_tuple(__VA_ARGS__);                               \
      return f;                                                                         \
    }                                                                                   \
  }

// A record that is one alternative of a variant written with "kind" first.
#define ORV_VARIANT_RECORD(Type, kind_word, ...)                                        \
  template <>                                                                           \
  struct orv::codec::Codec<Type> : ::orv::codec::RecordCodec<Type, ::orv::codec::Codec<Type>> { \
    using Self = Type;                                                                  \
    static constexpr std::string_view name = #Type;                                     \
    static constexpr std::string_view kind = kind_word;                                 \
    static const auto& fields() {                                                       \
      static const auto f = std::make_tuple(__VA_ARGS__);                               \
      return f;                                                                         \
    }                                                                                   \
  }

#define ORV_ENUM(Type, ...)                                                             \
  template <>                                                                           \
  struct orv::codec::Codec<Type> : ::orv::codec::EnumCodec<Type, ::orv::codec::Codec<Type>> { \
    static constexpr std::string_view name = #Type;                                     \
    static constexpr auto words = std::to_array<std::string_view>({__VA_ARGS__});     \
  }
