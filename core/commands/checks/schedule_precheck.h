#pragma once
// The pre-check of a timetable version before a solve: why it cannot be solved, as a
// list of issue records. Reads only; needs neither the engine nor the solve control.
#include <cstdint>
#include <optional>
#include <string>

#include "core/codec/codec.h"
#include "core/db/pool.h"
#include "core/models/solve.h"
#include "core/precheck/issues.h"
#include "core/result.h"

namespace orv::codec {

// An issue is written straight to text by its own writer; it is never read.
template <>
struct Codec<precheck::PrecheckIssue> {
  static void write_text(const precheck::PrecheckIssue& v, std::string& out) {
    precheck::write_precheck_issue_json(v, out);
  }
  static OJson write(const precheck::PrecheckIssue& v) {
    std::string text;
    write_text(v, text);
    return OJson::parse(text);
  }
};

}  // namespace orv::codec

namespace orv::schedule_precheck {

// The scope as the solves parse it (a bad one is VALIDATION_FAILED before anything is
// read); the version's solver input as the solves build it, whose errors pass unchanged;
// then the pre-check's list. A teacher, class or classroom scope that holds no lesson in
// a school that has lessons answers [] rather than [no_lessons].
Result<precheck::PrecheckIssues> precheck_schedule(db::DbPool& pool, std::int64_t schedule_id,
                                                   const std::optional<SolveScopeArg>& scope);

}  // namespace orv::schedule_precheck
