#include "core/commands/duty/duty_solve_input.h"

#include <tuple>

#include "core/commands/duty/duty_roster.h"
#include "core/db/read_snapshot.h"

namespace orv::duty_solve_input {

Result<duty::DutyInput> load(db::DbPool& pool, std::int64_t duty_schedule_id, std::int64_t lesson_schedule_id,
                             std::uint64_t spread_seed) {
  ORV_TRY(auto lent, pool.acquire());
  db::Connection& c = lent.connection();
  ORV_TRY(db::ReadSnapshot snapshot, db::ReadSnapshot::begin(c));
  ORV_TRY(DutyRoster roster, duty_roster::load(c, duty_schedule_id));
  ORV_TRY(auto version, c.query_optional<std::int64_t>("SELECT id FROM schedules WHERE id = ?", lesson_schedule_id));
  if (!version) return AppError::coded(ErrorCode::NotFound, "lessonScheduleId");
  duty::DutyInputSources sources;
  sources.spread_seed = spread_seed;
  ORV_TRY(sources.school_hours, c.query_all<std::int64_t>("SELECT hour FROM school_hours"));
  ORV_TRY(sources.teacher_ids, c.query_all<std::int64_t>("SELECT id FROM teachers ORDER BY id"));
  // Every teacher of a placed lesson teaches at its hour, each lesson with several
  // teachers counting for each of them.
  ORV_TRY(auto taught, (c.query_all<std::tuple<std::int64_t, std::int64_t>>(
                           "SELECT DISTINCT tcs.teacher_id, sa.hour\n"
                           "         FROM schedule_assignments sa\n"
                           "         JOIN teacher_class_subjects tcs ON tcs.class_subject_id = sa.class_subject_id\n"
                           "         WHERE sa.schedule_id = ?",
                           lesson_schedule_id)));
  ORV_CHECK(snapshot.end());
  for (auto [teacher, hour] : taught) sources.lesson_hours[teacher].push_back(hour);
  return duty::build_duty_input(roster, sources);
}

}  // namespace orv::duty_solve_input
