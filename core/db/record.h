#pragma once
// Row records: plain structs whose fields are filled by result-column name.
//
//   struct Classroom { std::int64_t id = 0; std::string name; ... };
//   ORV_ROW_RECORD(Classroom, id, name, code, sort_order, created_at, updated_at)
//
// The macro (used in the struct's namespace) generates `visit_row_fields(record, f)`,
// which calls f("column", field) for each listed field in order; decoding is built on
// it, and other code (writers, tests) may visit the fields the same way.
//
// What a query result is read into:
// - a record declared with ORV_ROW_RECORD: every listed column by name, any column
//   order, extra columns ignored, a missing one an error;
// - a std::tuple: columns 0, 1, 2, ... by position, names ignored;
// - a single column type (int64, bool, double, string, a TextEnum, optional of these):
//   column 0.
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "core/db/statement.h"

#define ORV_PP_EXPAND(x) x
#define ORV_PP_GET_MACRO(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, \
                         _17, _18, _19, _20, _21, _22, _23, _24, NAME, ...)                     \
  NAME
#define ORV_PP_FE_1(m, x) m(x)
#define ORV_PP_FE_2(m, x, ...) m(x) ORV_PP_EXPAND(ORV_PP_FE_1(m, __VA_ARGS__))
#define ORV_PP_FE_3(m, x, ...) m(x) ORV_PP_EXPAND(ORV_PP_FE_2(m, __VA_ARGS__))
#define ORV_PP_FE_4(m, x, ...) m(x) ORV_PP_EXPAND(ORV_PP_FE_3(m, __VA_ARGS__))
#define ORV_PP_FE_5(m, x, ...) m(x) ORV_PP_EXPAND(ORV_PP_FE_4(m, __VA_ARGS__))
#define ORV_PP_FE_6(m, x, ...) m(x) ORV_PP_EXPAND(ORV_PP_FE_5(m, __VA_ARGS__))
#define ORV_PP_FE_7(m, x, ...) m(x) ORV_PP_EXPAND(ORV_PP_FE_6(m, __VA_ARGS__))
#define ORV_PP_FE_8(m, x, ...) m(x) ORV_PP_EXPAND(ORV_PP_FE_7(m, __VA_ARGS__))
#define ORV_PP_FE_9(m, x, ...) m(x) ORV_PP_EXPAND(ORV_PP_FE_8(m, __VA_ARGS__))
#define ORV_PP_FE_10(m, x, ...) m(x) ORV_PP_EXPAND(ORV_PP_FE_9(m, __VA_ARGS__))
#define ORV_PP_FE_11(m, x, ...) m(x) ORV_PP_EXPAND(ORV_PP_FE_10(m, __VA_ARGS__))
#define ORV_PP_FE_12(m, x, ...) m(x) ORV_PP_EXPAND(ORV_PP_FE_11(m, __VA_ARGS__))
#define ORV_PP_FE_13(m, x, ...) m(x) ORV_PP_EXPAND(ORV_PP_FE_12(m, __VA_ARGS__))
#define ORV_PP_FE_14(m, x, ...) m(x) ORV_PP_EXPAND(ORV_PP_FE_13(m, __VA_ARGS__))
#define ORV_PP_FE_15(m, x, ...) m(x) ORV_PP_EXPAND(ORV_PP_FE_14(m, __VA_ARGS__))
#define ORV_PP_FE_16(m, x, ...) m(x) ORV_PP_EXPAND(ORV_PP_FE_15(m, __VA_ARGS__))
#define ORV_PP_FE_17(m, x, ...) m(x) ORV_PP_EXPAND(ORV_PP_FE_16(m, __VA_ARGS__))
#define ORV_PP_FE_18(m, x, ...) m(x) ORV_PP_EXPAND(ORV_PP_FE_17(m, __VA_ARGS__))
#define ORV_PP_FE_19(m, x, ...) m(x) ORV_PP_EXPAND(ORV_PP_FE_18(m, __VA_ARGS__))
#define ORV_PP_FE_20(m, x, ...) m(x) ORV_PP_EXPAND(ORV_PP_FE_19(m, __VA_ARGS__))
#define ORV_PP_FE_21(m, x, ...) m(x) ORV_PP_EXPAND(ORV_PP_FE_20(m, __VA_ARGS__))
#define ORV_PP_FE_22(m, x, ...) m(x) ORV_PP_EXPAND(ORV_PP_FE_21(m, __VA_ARGS__))
#define ORV_PP_FE_23(m, x, ...) m(x) ORV_PP_EXPAND(ORV_PP_FE_22(m, __VA_ARGS__))
#define ORV_PP_FE_24(m, x, ...) m(x) ORV_PP_EXPAND(ORV_PP_FE_23(m, __VA_ARGS__))
#define ORV_PP_FOR_EACH(m, ...)                                                                \
  ORV_PP_EXPAND(ORV_PP_GET_MACRO(__VA_ARGS__, ORV_PP_FE_24, ORV_PP_FE_23, ORV_PP_FE_22,         \
                                 ORV_PP_FE_21, ORV_PP_FE_20, ORV_PP_FE_19, ORV_PP_FE_18,        \
                                 ORV_PP_FE_17, ORV_PP_FE_16, ORV_PP_FE_15, ORV_PP_FE_14,        \
                                 ORV_PP_FE_13, ORV_PP_FE_12, ORV_PP_FE_11, ORV_PP_FE_10,        \
                                 ORV_PP_FE_9, ORV_PP_FE_8, ORV_PP_FE_7, ORV_PP_FE_6,            \
                                 ORV_PP_FE_5, ORV_PP_FE_4, ORV_PP_FE_3, ORV_PP_FE_2,            \
                                 ORV_PP_FE_1)(m, __VA_ARGS__))

#define ORV_ROW_VISIT_ONE(field) f(#field, r.field);
#define ORV_ROW_RECORD(Type, ...)                                                    \
  template <class F>                                                                 \
  void visit_row_fields(Type& r, F&& f) {                                            \
    ORV_PP_FOR_EACH(ORV_ROW_VISIT_ONE, __VA_ARGS__)                                  \
  }                                                                                  \
  template <class F>                                                                 \
  void visit_row_fields(const Type& r, F&& f) {                                      \
    ORV_PP_FOR_EACH(ORV_ROW_VISIT_ONE, __VA_ARGS__)                                  \
  }                                                                                  \
  [[maybe_unused]] inline constexpr bool is_row_record(const Type*) { return true; }

namespace orv::db {

template <class T>
concept RowRecord = requires(const T* p) {
  { is_row_record(p) } -> std::same_as<bool>;
};

// Where the fields of T stand among a statement's result columns, found once per run of
// the statement rather than by name for every field of every row. For tuples and single
// columns there is nothing to find.
template <class T>
class ColumnLayout {
 public:
  explicit ColumnLayout(const Row& row) {
    if constexpr (RowRecord<T>) {
      T probe{};
      visit_row_fields(probe, [&](std::string_view column, auto&) {
        names_.push_back(column);
        index_.push_back(row.index_of(column));
      });
    }
  }

  // Reads one result row as T (see the top of this file). The first failing field ends
  // the read with its error.
  Result<T> decode(const Row& row) const {
    T out{};
    ORV_CHECK(decode_into(row, out));
    return out;
  }

  // The same into `out`, a T as made by T{}: a reader of many rows fills each in its
  // place rather than moving it there. On an error `out` holds the fields read before.
  Status decode_into(const Row& row, T& out) const {
    if constexpr (is_tuple<T>::value) {
      Status st;
      int i = 0;
      auto read = [&](auto& elem) {
        st = row.get_at(i++, elem);
        return st.ok();
      };
      std::apply([&](auto&... elems) { (read(elems) && ...); }, out);
      return st;
    } else if constexpr (is_column_type_v<T>) {
      return row.get_at(0, out);
    } else {
      static_assert(RowRecord<T>, "declare the record with ORV_ROW_RECORD");
      Status st;
      std::size_t i = 0;
      visit_row_fields(out, [&](std::string_view, auto& field) {
        if (st.ok()) st = index_[i] < 0 ? no_column(names_[i]) : row.get_at(index_[i], field);
        ++i;
      });
      return st;
    }
  }

 private:
  static Status no_column(std::string_view column) {
    return DbError::other("no column found for name: " + std::string(column));
  }

  std::vector<std::string_view> names_;
  std::vector<int> index_;
};

// Reads one result row as T; for many rows of one statement keep a ColumnLayout.
template <class T>
Result<T> decode_row_as(const Row& row) {
  return ColumnLayout<T>(row).decode(row);
}

}  // namespace orv::db
