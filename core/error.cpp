/*
 * Names the error codes and turns any AppError into what a caller or the log sees. The name table
 * comes from the same macro list as the enum, and wire names are derived from it on demand.
 * serialize_app_error first reduces an error to a code through to_coded_error, which sends the
 * text of unclassified failures to stderr, while to_diagnostic formats the error unclassified.
 */
#include "core/error.h"

#include <cctype>
#include <cstdio>

#include <fmt/core.h>

namespace orv {
namespace {

constexpr std::string_view kMemberNames[] = {
#define ORV_X(name) #name,
    ORV_ERROR_CODES(ORV_X)
#undef ORV_X
};

// Every capital letter begins a new word: FkViolation -> FK_VIOLATION.
std::string screaming_snake(std::string_view member) {
  // HourOutOfRange becomes HOUR_OUT_OF_RANGE; the empty test prevents a leading underscore. The
  // casts to unsigned char are needed because the cctype functions are undefined for negative
  // values other than EOF.
  std::string out;
  for (char c : member) {
    if (std::isupper(static_cast<unsigned char>(c)) && !out.empty()) out += '_';
    out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return out;
}

}  // namespace

void diagnostic_line(const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); }

// The enumerators count up from 0 in list order, so the code's value is its index in the table.
std::string_view member_name(ErrorCode code) { return kMemberNames[static_cast<size_t>(code)]; }

std::string wire_name(ErrorCode code) { return screaming_snake(member_name(code)); }

const std::vector<ErrorCode>& all_error_codes() {
  static const std::vector<ErrorCode> all = [] {
    std::vector<ErrorCode> v;
    for (size_t i = 0; i < std::size(kMemberNames); ++i) v.push_back(static_cast<ErrorCode>(i));
    return v;
  }();
  return all;
}

// Compares exactly and with case, rebuilding each wire name as it goes; an unknown name gives
// nullopt.
std::optional<ErrorCode> error_code_from_wire(std::string_view wire) {
  for (ErrorCode c : all_error_codes())
    if (wire_name(c) == wire) return c;
  return std::nullopt;
}

// A coded error passes through unchanged, with field and details. Errors classified here carry a
// code alone.
CodedError to_coded_error(const AppError& error) {
  if (auto* c = error.coded_error()) return *c;
  if (auto* d = error.db()) {
    switch (d->kind) {
      case DbError::Kind::Engine:
        // Plain case-sensitive substring tests; the first hit wins.
        if (d->message.find("UNIQUE") != std::string::npos) return {ErrorCode::Duplicate, {}, {}};
        if (d->message.find("FOREIGN KEY") != std::string::npos) return {ErrorCode::FkViolation, {}, {}};
        if (d->message.find("CHECK") != std::string::npos) return {ErrorCode::ValidationFailed, {}, {}};
        diagnostic_line("[db] " + d->message);
        return {ErrorCode::InternalError, {}, {}};
      case DbError::Kind::RowNotFound:
        return {ErrorCode::NotFound, {}, {}};
      case DbError::Kind::Other:
        diagnostic_line("[sql] " + d->message);
        return {ErrorCode::InternalError, {}, {}};
    }
  }
  if (auto* j = error.json()) {
    diagnostic_line("[json] " + j->message);
    return {ErrorCode::InternalError, {}, {}};
  }
  if (auto* io = error.io_error()) {
    diagnostic_line("[io] " + io->context + ": " + io->code.message());
    return {ErrorCode::InternalError, {}, {}};
  }
  return {ErrorCode::InternalError, {}, {}};
}

OJson serialize_app_error(const AppError& error) {
  CodedError c = to_coded_error(error);
  OJson out = OJson::object();
  if (c.details) out["details"] = OJson(*c.details);
  out["error_code"] = wire_name(c.code);
  if (c.field) out["field"] = *c.field;
  return out;
}

Json serialize_error_code(ErrorCode code) { return Json(wire_name(code)); }

std::string to_diagnostic(const AppError& error) {
  if (auto* d = error.db()) return fmt::format("Database({})", d->message);
  if (auto* j = error.json()) return fmt::format("Json({})", j->message);
  if (auto* io = error.io_error()) return fmt::format("Io({}: {})", io->context, io->code.message());
  // The three other alternatives have returned by now, so the pointer is not null.
  const CodedError& c = *error.coded_error();
  std::string field = c.field ? fmt::format("Some(\"{}\")", *c.field) : "None";
  std::string details = c.details ? fmt::format("Some({})", c.details->dump()) : "None";
  return fmt::format("Coded {{ code: {}, field: {}, details: {} }}", member_name(c.code), field, details);
}

}  // namespace orv
