#pragma once
// The lessons of classes as the lesson screen reads and writes them: one subject taught
// to a whole class or to one group, with its teachers, classrooms, co-taught partners and
// parallel link. A lesson's teachers and classrooms are ordered by link id; its first
// teacher holds the smallest.
#include <cstdint>
#include <optional>
#include <vector>

#include "core/db/pool.h"
#include "core/models/lessons.h"

namespace orv::lessons {

// Every lesson (or those of one class), ascending by lesson id. A class that does not
// exist gives an empty list.
Result<std::vector<Lesson>> list(db::DbPool& pool, std::optional<std::int64_t> class_id);

// Creates (id none) or rewrites one lesson with everything that hangs on it, in one
// transaction that ends with the class-hours check of the lesson's class and of the
// classes of lessons it took out of a lesson group, and answers the lesson as the list
// shows it.
Result<Lesson> save(db::DbPool& pool, SaveLessonInput input);

// The write of `save`: the id of the saved lesson.
Result<std::int64_t> write_lesson(db::DbPool& pool, const SaveLessonInput& input);

}  // namespace orv::lessons
