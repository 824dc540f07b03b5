#pragma once
// The class closing checks, for the classes no earlier issue names, in this order:
// class_day_fill (some days of a class cannot be filled by its lessons' blocks),
// class_odd_day_blocks (its days with an odd number of hours cannot each get an
// odd-length block) and class_lessons_no_room (a group of its lessons needs more hours
// than they can reach). Each pushes at most one issue per class, classes in input order.
#include <cstdint>
#include <unordered_set>

#include "core/precheck/run_state.h"

namespace orv::precheck {

// The classes the issues already name: those of class_capacity, the lesson-level kinds,
// class_day_parity, class_day_fill, a minimum-gap overload of a class and every class of
// a minimum-gap no-fit.
std::unordered_set<std::int64_t> reported_class_ids(const PrecheckIssues& issues);

void check_class_closing(PrecheckRun& run);

}  // namespace orv::precheck
