// Parsing of stored or received JSON text for the readers.
//
// The library parser does the lexing and the syntax checks; a SAX handler builds the
// tree. The handler learns where a value ends from an iterator that records how far the
// parser has read: when an event arrives the lexer has read exactly the token, except
// after a number, where it has read one terminating byte more.
#include <iterator>
#include <string_view>

#include "core/codec/node.h"

namespace orv::codec {
namespace detail {

Position position_of(const std::string& text, std::size_t offset) {
  if (offset > text.size()) offset = text.size();
  std::size_t start_of_line = 0;
  std::size_t line = 1;
  for (std::size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++line;
      start_of_line = i + 1;
    }
  }
  return {line, offset - start_of_line};
}

std::string at_position(std::string message, const std::string& text, std::size_t offset) {
  Position p = position_of(text, offset);
  message += " at line " + std::to_string(p.line) + " column " + std::to_string(p.column);
  return message;
}

}  // namespace detail

namespace {

using detail::Node;

// The parser works on its own copies of the iterator, so progress can't be read back from the one
// passed in. Copies share `furthest_` instead, and Builder reads through it during an event.
class ReadMark {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  ReadMark(const char* p, const char** furthest) : p_(p), furthest_(furthest) {}
  reference operator*() const { return *p_; }
  // The postfix form goes through here too, so no step is missed. The plain position is stored,
  // not a maximum, which relies on the parser moving a single iterator forward.
  ReadMark& operator++() {
    ++p_;
    *furthest_ = p_;
    return *this;
  }
  ReadMark operator++(int) {
    ReadMark old = *this;
    ++*this;
    return old;
  }
  bool operator==(const ReadMark& o) const { return p_ == o.p_; }
  bool operator!=(const ReadMark& o) const { return p_ != o.p_; }

 private:
  const char* p_;
  const char** furthest_;
};

// Covers sign, fraction and exponent as well as digits, since a number's last byte is tested
// against it to tell whether the lexer read past the number.
bool is_number_byte(char c) {
  return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// serde_json's words for the syntax errors, picked from the library parser's message
// ("syntax error while parsing {context} - {detail}"). `offset` is where the parser
// stopped, just after the offending token.
std::string syntax_message(const std::string& what, const std::string& text, std::size_t offset) {
  auto has = [&](std::string_view s) { return what.find(s) != std::string::npos; };
  // Errors of the lexer, in any context.
  if (has("missing closing quote")) return "EOF while parsing a string";
  if (has("control character")) return "control character (\\u0000-\\u001F) found while parsing a string";
  if (has("surrogate")) return "lone leading surrogate in hex escape";
  if (has("ill-formed UTF-8")) return "invalid unicode code point";
  if (has("after backslash") || has("4 hex digits")) return "invalid escape";
  if (has("number overflow")) return "number out of range";
  if (has("invalid number")) return "invalid number";

  std::string context;
  if (auto at = what.find("while parsing "); at != std::string::npos) {
    // 14 is the length of "while parsing ", so `at` lands on the first letter of the context:
    // "while parsing object key - ..." gives "object key". Without a " - " the count becomes huge
    // and substr simply runs to the end of the message.
    at += 14;
    context = what.substr(at, what.find(" - ", at) - at);
  }
  // Must be tested before "expected end of input" below, because that phrase is contained in
  // "unexpected end of input" and would turn a truncated text into "trailing characters".
  if (has("unexpected end of input")) {
    // A prefix test, so that "object", "object key" and "object separator" all count as being
    // inside an object.
    if (context.rfind("object", 0) == 0) return "EOF while parsing an object";
    if (context == "array") return "EOF while parsing a list";
    return "EOF while parsing a value";
  }
  if (has("expected end of input")) return "trailing characters";
  if (context == "object key") return has("unexpected '}'") ? "trailing comma" : "key must be a string";
  if (context == "object separator") return "expected `:`";
  if (context == "object") return "expected `,` or `}`";
  if (context == "array") return "expected `,` or `]`";
  if (has("unexpected ']'")) {
    // "]" where a value should be: after a comma it is the comma that is wrong.
    std::size_t i = offset > 0 ? offset - 1 : 0;
    // Walks back from the bracket over whitespace to the previous significant byte. In "[1, ]" the
    // offset is 5, so i starts at 4, skips the space at 3 and finds the comma at 2.
    while (i > 0) {
      char c = text[--i];
      if (c == ',') return "trailing comma";
      if (c != ' ' && c != '\t' && c != '\n' && c != '\r') break;
    }
  }
  return "expected value";
}

// Builds the Node tree from parser events. `stack_` holds the open containers, innermost last, and
// a new value becomes a child of the top one, or the root when the stack is empty. Ends are taken
// from the read mark at the moment of the event, so they have to be recorded before the parser
// reads on.
class Builder {
 public:
  Builder(const std::string& text, const char** furthest) : text_(text), furthest_(furthest) {}

  bool null() { return scalar(Value::Kind::Null).ok; }
  bool boolean(bool b) {
    Added a = scalar(Value::Kind::Boolean);
    a.node->boolean = b;
    return a.ok;
  }
  bool number_integer(std::int64_t i) {
    Added a = number(Value::Kind::Integer);
    a.node->integer = i;
    return a.ok;
  }
  bool number_unsigned(std::uint64_t u) {
    // The parser reports non-negative integers here, so most of them still fit the signed kind.
    // 9223372036854775807 becomes Integer; one more becomes Unsigned, with `integer` left at 0 and
    // the value in `unsigned_integer`.
    bool small = u <= static_cast<std::uint64_t>(INT64_MAX);
    Added a = number(small ? Value::Kind::Integer : Value::Kind::Unsigned);
    a.node->integer = static_cast<std::int64_t>(small ? u : 0);
    a.node->unsigned_integer = u;
    return a.ok;
  }
  bool number_float(double d, const std::string&) {
    Added a = number(Value::Kind::Float);
    a.node->floating = d;
    return a.ok;
  }
  bool string(std::string& s) {
    Added a = scalar(Value::Kind::String);
    a.node->string = std::move(s);
    return a.ok;
  }
  // JSON text has no binary values; the SAX interface requires the method all the same.
  bool binary(Json::binary_t&) { return scalar(Value::Kind::Bytes).ok; }

  bool start_object(std::size_t) { return open(Value::Kind::Object); }
  // `keys` and `key_ends` grow together, and the value's event then appends to `children`, so one
  // index serves all three. Repeated keys are kept as separate entries.
  bool key(std::string& k) {
    Node* top = stack_.back();
    top->keys.push_back(std::move(k));
    top->key_ends.push_back(consumed());
    return true;
  }
  bool end_object() { return close(); }
  bool start_array(std::size_t) { return open(Value::Kind::Array); }
  bool end_array() { return close(); }

  // Takes the library's exception base class because syntax errors and number overflow arrive as
  // different exception types. Returning false ends the parse.
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) {
    error_ = detail::at_position(syntax_message(ex.what(), text_, position), text_, position);
    return false;
  }

  // Hands over ownership and leaves the builder without a tree, so it is meant to be called once,
  // after a successful parse.
  std::unique_ptr<Node> take_root() { return std::move(root_); }
  const std::string& error() const { return error_; }

 private:
  struct Added {
    Node* node;
    bool ok;
  };

  // Offset just past the last byte the lexer has read, valid only for the event being handled.
  std::size_t consumed() const { return static_cast<std::size_t>(*furthest_ - text_.data()); }

  Node* add(Value::Kind kind) {
    Node n;
    n.kind = kind;
    if (stack_.empty()) {
      root_ = std::make_unique<Node>(std::move(n));
      return root_.get();
    }
    // Appending may move earlier siblings, but those are already closed. The pointers in `stack_`
    // refer to ancestors, whose own sibling lists don't grow while they are open, so they stay
    // valid.
    stack_.back()->children.push_back(std::move(n));
    return &stack_.back()->children.back();
  }

  Added scalar(Value::Kind kind) {
    Node* n = add(kind);
    n->end = consumed();
    return {n, true};
  }

  Added number(Value::Kind kind) {
    Node* n = add(kind);
    std::size_t end = consumed();
    // In "12," the lexer has read 3 bytes and the comma is dropped, giving end 2. When the text
    // ends with the number there is no terminator, the last byte is a digit and nothing is
    // dropped.
    if (end > 0 && !is_number_byte(text_[end - 1])) --end;  // the terminator read ahead
    n->end = end;
    return {n, true};
  }

  bool open(Value::Kind kind) {
    // Checked before the push, so exactly kMaxNesting levels can be open. The parser doesn't call
    // parse_error when a handler refuses an event, so the message has to be set here.
    if (stack_.size() >= kMaxNesting) {
      error_ = detail::at_position("recursion limit exceeded", text_, consumed());
      return false;
    }
    Node* n = add(kind);
    // The opening bracket is one byte and has just been read, so it lies one before the consumed
    // offset.
    n->begin = consumed() - 1;
    stack_.push_back(n);
    return true;
  }

  bool close() {
    stack_.back()->end = consumed();
    stack_.pop_back();
    return true;
  }

  const std::string& text_;
  const char** furthest_;
  std::unique_ptr<Node> root_;
  // Points into the tree owned by `root_`; owns nothing.
  std::vector<Node*> stack_;
  std::string error_;
};

// The library's own tree builder, with the nesting counted: the parser itself keeps no
// recursion, so refusing the level past the limit is all that is needed.
class NestingLimitedBuilder {
 public:
  // With exceptions off, the library's builder reports bad text by returning false instead of
  // throwing.
  NestingLimitedBuilder(Json& out, std::size_t most) : dom_(out, /*allow_exceptions=*/false), most_(most) {}

  bool null() { return dom_.null(); }
  bool boolean(bool b) { return dom_.boolean(b); }
  bool number_integer(Json::number_integer_t i) { return dom_.number_integer(i); }
  bool number_unsigned(Json::number_unsigned_t u) { return dom_.number_unsigned(u); }
  bool number_float(Json::number_float_t d, const Json::string_t& s) { return dom_.number_float(d, s); }
  bool string(Json::string_t& s) { return dom_.string(s); }
  bool binary(Json::binary_t& b) { return dom_.binary(b); }
  bool start_object(std::size_t n) { return deeper() && dom_.start_object(n); }
  bool key(Json::string_t& k) { return dom_.key(k); }
  bool end_object() { return shallower() && dom_.end_object(); }
  bool start_array(std::size_t n) { return deeper() && dom_.start_array(n); }
  bool end_array() { return shallower() && dom_.end_array(); }
  template <class Exception>
  bool parse_error(std::size_t position, const std::string& token, const Exception& ex) {
    return dom_.parse_error(position, token, ex);
  }

 private:
  // Counts the container being opened, so `most_` levels pass and the next one is refused. With
  // `most_` 0 only a bare scalar is accepted.
  bool deeper() { return ++depth_ <= most_; }
  // Returns true only so that it can be chained with && before the forwarded call.
  bool shallower() {
    --depth_;
    return true;
  }

  nlohmann::detail::json_sax_dom_parser<Json> dom_;
  std::size_t most_;
  std::size_t depth_ = 0;
};

// Builds the value of one member of the top-level object and only that; the rest of the
// text is checked and passed over.
class MemberPicker {
 public:
  explicit MemberPicker(std::string_view key) : key_(key) {}

  bool null() { return scalar([](Dom& d) { return d.null(); }); }
  bool boolean(bool b) { return scalar([&](Dom& d) { return d.boolean(b); }); }
  bool number_integer(Json::number_integer_t i) { return scalar([&](Dom& d) { return d.number_integer(i); }); }
  bool number_unsigned(Json::number_unsigned_t u) {
    // As the reader's values have them: an integer unless it is past the signed range.
    if (u <= static_cast<std::uint64_t>(INT64_MAX)) return number_integer(static_cast<std::int64_t>(u));
    return scalar([&](Dom& d) { return d.number_unsigned(u); });
  }
  bool number_float(Json::number_float_t f, const Json::string_t& s) {
    return scalar([&](Dom& d) { return d.number_float(f, s); });
  }
  bool string(Json::string_t& s) { return scalar([&](Dom& d) { return d.string(s); }); }
  bool binary(Json::binary_t& b) { return scalar([&](Dom& d) { return d.binary(b); }); }
  bool start_object(std::size_t n) { return open(n, /*object=*/true); }
  bool start_array(std::size_t n) { return open(n, /*object=*/false); }
  bool key(Json::string_t& k) {
    // Below the top level a key belongs either to the value being built or to a member that is
    // passed over, so it is never compared with `key_`.
    if (depth_ > 1) return !dom_ || dom_->key(k);
    if (k == key_) {
      // A repeated key starts afresh, and its value later replaces the one in `found_`, so the
      // last occurrence wins.
      picked_ = Json();
      dom_.emplace(picked_, /*allow_exceptions=*/false);
    }
    return true;
  }
  bool end_object() { return close(/*object=*/true); }
  bool end_array() { return close(/*object=*/false); }
  template <class Exception>
  bool parse_error(std::size_t, const std::string&, const Exception&) {
    return false;
  }

  std::optional<Json> take() { return std::move(found_); }

 private:
  using Dom = nlohmann::detail::json_sax_dom_parser<Json>;

  template <class Event>
  bool scalar(Event event) {
    if (depth_ == 0) return false;  // not an object
    if (dom_) {
      event(*dom_);
      // At depth 1 the scalar is the whole member value; deeper down it is only a part of it.
      if (depth_ == 1) picked();
    }
    return true;
  }
  bool open(std::size_t n, bool object) {
    if (depth_ == 0 && !object) return false;
    // Applies to skipped members too, so text nested too deeply is refused wherever the nesting
    // occurs.
    if (++depth_ > kMaxNesting) return false;
    if (!dom_) return true;
    return object ? dom_->start_object(n) : dom_->start_array(n);
  }
  bool close(bool object) {
    if (dom_) object ? dom_->end_object() : dom_->end_array();
    // The value is complete once its own bracket brings the depth back to 1. For {"a":[1,2]} the
    // array raises the depth to 2, both numbers go to `dom_` there, and "]" returns it to 1.
    if (--depth_ == 1 && dom_) picked();
    return true;
  }
  // The member's value is complete.
  void picked() {
    // `dom_` refers to `picked_`, so it is dropped before the value is moved out. An empty `dom_`
    // also makes the following members be skipped.
    dom_.reset();
    found_ = std::move(picked_);
  }

  std::string_view key_;
  std::size_t depth_ = 0;  // open arrays and objects
  Json picked_;
  std::optional<Dom> dom_;  // building picked_, while inside the member's value
  std::optional<Json> found_;
};

// Counts the elements of one list of a record, and stops past the limit.
class ListCounter {
 public:
  ListCounter(const ListPlace& place, std::size_t most) : place_(place), most_(most) {}

  bool null() { return starts(false); }
  bool boolean(bool) { return starts(false); }
  bool number_integer(Json::number_integer_t) { return starts(false); }
  bool number_unsigned(Json::number_unsigned_t) { return starts(false); }
  bool number_float(Json::number_float_t, const Json::string_t&) { return starts(false); }
  bool string(Json::string_t&) { return starts(false); }
  bool binary(Json::binary_t&) { return starts(false); }
  bool start_object(std::size_t) { return open(/*array=*/false); }
  bool start_array(std::size_t) { return open(/*array=*/true); }
  bool key(Json::string_t& k) {
    if (depth_ == 1) named_ = k == place_.key;
    return true;
  }
  bool end_object() {
    --depth_;
    return true;
  }
  bool end_array() {
    // Tested before the decrement: arrays nested in the list close at a greater depth, so only the
    // list's own bracket matches.
    if (depth_ == list_depth_) list_depth_ = 0;
    --depth_;
    return true;
  }
  template <class Exception>
  bool parse_error(std::size_t, const std::string&, const Exception&) {
    return false;
  }

  bool exceeded() const { return exceeded_; }

 private:
  // A value begins inside the container at depth_ (0: it is the root).
  bool starts(bool array) {
    if (depth_ == 0) {
      root_is_array_ = array;
    } else if (depth_ == list_depth_) {
      // The element after the last permitted one sets the flag and stops the parse. With a limit
      // of 2, [1,2,3] stops at the 3.
      exceeded_ = ++count_ > most_;
    } else if (depth_ == 1) {
      // The index advances for each element of a root array, whatever its type, so positions stay
      // right when scalars come before the list.
      const bool in_place = root_is_array_ ? index_++ == place_.index : named_;
      // Set while `depth_` is still 1; open() then raises it to 2, where the elements are seen. A
      // value in this place that isn't an array is not counted.
      if (in_place && array) list_depth_ = 2;
    }
    return !exceeded_;
  }
  bool open(bool array) {
    if (!starts(array)) return false;
    ++depth_;
    return true;
  }

  ListPlace place_;
  std::size_t most_;
  std::size_t depth_ = 0;
  bool root_is_array_ = false;
  bool named_ = false;         // the last key of the root object is the list's
  std::size_t index_ = 0;      // of the next element of a root array
  std::size_t list_depth_ = 0;  // depth of the list's elements while inside it, else 0
  std::size_t count_ = 0;
  bool exceeded_ = false;
};

// Counts every value of the text, and stops past the limit.
class ValueCounter {
 public:
  explicit ValueCounter(std::size_t most) : most_(most) {}

  bool null() { return counted(); }
  bool boolean(bool) { return counted(); }
  bool number_integer(Json::number_integer_t) { return counted(); }
  bool number_unsigned(Json::number_unsigned_t) { return counted(); }
  bool number_float(Json::number_float_t, const Json::string_t&) { return counted(); }
  bool string(Json::string_t&) { return counted(); }
  bool binary(Json::binary_t&) { return counted(); }
  bool start_object(std::size_t) { return counted(); }
  bool start_array(std::size_t) { return counted(); }
  bool key(Json::string_t&) { return true; }
  bool end_object() { return true; }
  bool end_array() { return true; }
  template <class Exception>
  bool parse_error(std::size_t, const std::string&, const Exception&) {
    return false;
  }

  bool exceeded() const { return count_ > most_; }

 private:
  bool counted() { return ++count_ <= most_; }

  std::size_t most_;
  std::size_t count_ = 0;
};

}  // namespace

// The parser's result is ignored. Malformed text gives false unless the limit was passed before
// the error, and after passing it the rest is not checked, so this says nothing about validity.
bool values_more_than(std::string_view text, std::size_t most) {
  ValueCounter counter(most);
  Json::sax_parse(text.begin(), text.end(), &counter);
  return counter.exceeded();
}

// Bad syntax, a root that isn't an object, excessive nesting and a missing key all give nullopt. A
// member whose value is null gives a filled optional holding null.
std::optional<Json> parse_member(std::string_view text, std::string_view key) {
  MemberPicker picker(key);
  if (!Json::sax_parse(text.begin(), text.end(), &picker)) return std::nullopt;
  return picker.take();
}

// As with values_more_than, false may also mean that the text is malformed or that there is no
// list at `place`.
bool list_longer_than(std::string_view text, const ListPlace& place, std::size_t most) {
  ListCounter counter(place, most);
  Json::sax_parse(text.begin(), text.end(), &counter);
  return counter.exceeded();
}

// A text of just "null" gives a filled optional holding null, so callers must test the optional
// and not the value to detect failure.
std::optional<Json> parse_value(std::string_view text, std::size_t most) {
  Json out;
  NestingLimitedBuilder builder(out, most);
  if (!Json::sax_parse(text.begin(), text.end(), &builder) || out.is_discarded()) return std::nullopt;
  return out;
}

// Defaulted here, where node.h is included, so the code that destroys the tree is generated with
// Node's full definition in view.
Document::Document() = default;
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;
Document::~Document() = default;

Document Document::parse(std::string_view text) {
  Document doc;
  // The copy comes first because the builder refers to it and the read mark points into it. The
  // nodes record offsets, not pointers, so they still fit the text after the document is moved.
  doc.text_ = std::string(text);
  const char* begin = doc.text_.data();
  const char* furthest = begin;
  Builder builder(doc.text_, &furthest);
  ReadMark first(begin, &furthest);
  ReadMark last(begin + doc.text_.size(), &furthest);
  bool parsed = Json::sax_parse(first, last, &builder);
  if (parsed) {
    doc.root_ = builder.take_root();
  } else {
    // Both ways in which Builder refuses a text set a message; the fallback only ensures that a
    // failed parse never leaves `error_` empty.
    doc.error_ = builder.error().empty() ? detail::at_position("expected value", doc.text_, doc.text_.size())
                                         : builder.error();
  }
  return doc;
}

// Requires a successful parse: after a failure `root_` is not set and must not be dereferenced.
Value Document::root() const { return Value(*root_, *this); }

}  // namespace orv::codec
