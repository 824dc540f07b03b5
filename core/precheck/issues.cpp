/*
 * Writes findings as compact JSON by appending to a string that the caller owns. The variant is
 * visited, the kind is written first, and the record's own `fields` then calls a FieldWriter once
 * per key. The writer picks the form of a value from its static type and calls itself for list
 * elements and nested rows. The word overloads supply the text of enum values.
 */
#include "core/precheck/issues.h"

#include <type_traits>

#include "core/codec/codec.h"

namespace orv::precheck {

std::string_view word(DayLoadCause v) {
  switch (v) {
    case DayLoadCause::WorkDays: return "work_days";
    case DayLoadCause::Blocks: return "blocks";
    case DayLoadCause::DailyMin: return "daily_min";
    case DayLoadCause::WeeklyFree: return "weekly_free";
  }
  // Reached only for a value outside the enumerators. The switch has no default label, so a
  // compiler can warn when a new enumerator lacks a case; without one it would be written as this
  // word.
  return "work_days";
}

std::string_view word(MinGapCause v) { return v == MinGapCause::Week ? "week" : "days"; }

std::string_view word(ParallelLinkReason v) {
  switch (v) {
    case ParallelLinkReason::PinnedApart: return "pinned_apart";
    case ParallelLinkReason::Resource: return "resource";
    case ParallelLinkReason::Split: return "split";
    case ParallelLinkReason::Pattern: return "pattern";
    case ParallelLinkReason::Incompatible: return "incompatible";
  }
  return "incompatible";
}

std::string_view word(PinnedResource v) {
  switch (v) {
    case PinnedResource::Class: return "class";
    case PinnedResource::Teacher: return "teacher";
    case PinnedResource::Classroom: return "classroom";
  }
  return "class";
}

std::string_view word(MinGapSource v) {
  switch (v) {
    case MinGapSource::Class: return "class";
    case MinGapSource::Subject: return "subject";
    case MinGapSource::Global: return "global";
    case MinGapSource::Mixed: return "mixed";
  }
  return "global";
}

namespace {

// Accepts a type whose `fields` can be called on a const object with a visitor taking a key and a
// value of whatever type.
template <class T>
concept Row = requires(const T& r) { r.fields([](std::string_view, const auto&) {}); };

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

// Appends the members of one object; the caller writes its braces.
class FieldWriter {
 public:
  // `after_first`: the object already holds a member (the kind), so every field follows
  // a comma.
  explicit FieldWriter(std::string& out, bool after_first = false) : out_(out), first_(!after_first) {}

  template <class T>
  void operator()(std::string_view key, const T& value) {
    // The comma depends on what has been written, not on a field's position, so a record may leave
    // out its first fields.
    if (!first_) out_ += ',';
    first_ = false;
    out_ += '"';
    out_ += key;  // keys are fixed ASCII words
    out_ += "\":";
    write_value(out_, value);
  }

  template <class T>
  static void write_value(std::string& out, const T& v) {
    // The branches test exact types: a plain int field matches none of them and stops at the
    // static_assert instead of being converted silently.
    if constexpr (std::is_same_v<T, bool>) {
      out += v ? "true" : "false";
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
      codec::append_json_integer(v, out);
    } else if constexpr (std::is_enum_v<T>) {
      // The overload of word is chosen by the enum's own type.
      codec::append_json_string(word(v), out);
    } else if constexpr (std::is_same_v<T, OptId>) {
      if (v) codec::append_json_integer(*v, out);
      else out += "null";
    } else if constexpr (IsVector<T>::value) {
      out += '[';
      for (std::size_t i = 0; i < v.size(); ++i) {
        if (i) out += ',';
        write_value(out, v[i]);
      }
      out += ']';
    } else {
      static_assert(Row<T>, "a field of an issue is an integer, a flag, a word, a list or a row");
      out += '{';
      // A fresh writer, since the comma state of the outer object must not carry over into the
      // nested one.
      FieldWriter nested(out);
      v.fields(nested);
      out += '}';
    }
  }

 private:
  std::string& out_;
  bool first_;
};

}  // namespace

std::string_view kind_of(const PrecheckIssue& issue) {
  return std::visit([](const auto& i) { return std::decay_t<decltype(i)>::kind; }, issue);
}

void write_precheck_issue_json(const PrecheckIssue& issue, std::string& out) {
  std::visit(
      [&](const auto& i) {
        out += "{\"kind\":\"";
        out += std::decay_t<decltype(i)>::kind;
        out += '"';
        // The kind is already in the object, so the first field needs a comma. A record without
        // fields ends up as {"kind":"no_lessons"}.
        FieldWriter w(out, /*after_first=*/true);
        i.fields(w);
        out += '}';
      },
      issue);
}

void write_precheck_issues_json(const PrecheckIssues& issues, std::string& out) {
  out += '[';
  for (std::size_t i = 0; i < issues.size(); ++i) {
    if (i) out += ',';
    write_precheck_issue_json(issues[i], out);
  }
  out += ']';
}

std::string precheck_issues_to_json(const PrecheckIssues& issues) {
  std::string out;
  write_precheck_issues_json(issues, out);
  return out;
}

}  // namespace orv::precheck
