#include "core/solver/schedule_query.h"

namespace orv::solver {

std::string format_schedule_select(std::string_view tail) {
  // A version has history once a substitution or a locked timesheet month refers to it.
  std::string sql =
      "SELECT s.id, s.name, s.status, s.effective_from, s.effective_to,\n"
      "                (EXISTS(SELECT 1 FROM substitutions x WHERE x.schedule_id = s.id)\n"
      "                 OR EXISTS(SELECT 1 FROM puantaj_lock_schedules p WHERE p.schedule_id = s.id)) AS has_history,\n"
      "                s.created_at, s.updated_at\n"
      "           FROM schedules s ";
  sql += tail;
  return sql;
}

}  // namespace orv::solver
