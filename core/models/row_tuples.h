#pragma once
// Short unnamed rows, read by position (column 0, 1, 2, ...; names do not matter).
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

namespace orv {

// (week, teacher_id, day) of duty locks and duty cells; other three-integer reads.
using IntTriple = std::tuple<std::int64_t, std::int64_t, std::int64_t>;
// (id, name, code) of teachers in teacher order.
using IdNameCode = std::tuple<std::int64_t, std::string, std::string>;
// (substitute_teacher_id, date, hours) of assigned substitutions per substitute and date.
using SubstituteDayHours = std::tuple<std::int64_t, std::string, std::int64_t>;
// (class_id, subject_id, group_id, pattern_min_gap, split_two_hour_blocks) of a version's
// class-subject overrides; the split flag is read as a boolean here.
using ClassSubjectOverrideTuple = std::tuple<std::int64_t, std::int64_t, std::optional<std::int64_t>,
                                             std::optional<std::int64_t>, std::optional<bool>>;
// (id, class_id, subject_id, group_id, division_id, parallel_link_id, effective weekly
// hours, effective pattern text) of every lesson, in the placement context.
using PlacementLessonTuple =
    std::tuple<std::int64_t, std::int64_t, std::int64_t, std::optional<std::int64_t>, std::optional<std::int64_t>,
               std::optional<std::int64_t>, std::int64_t, std::string>;

}  // namespace orv
