#include "app/engine/warm_start.h"

#include "core/solver/variants.h"
#include "core/validation.h"

namespace orv::engine {

Result<WarmStart> apply_warm_start(SolveControl& control, std::int64_t schedule_id, const solver::SolveScope& scope,
                                   const std::optional<std::string>& engine_version, const solver::SolverInput& input,
                                   std::string text) {
  if (scope.kind != solver::SolveScope::Kind::Full) return WarmStart{std::move(text), false, std::nullopt};
  const std::uint64_t hash = solver::fnv1a_64(text);
  bool matches = false;
  {
    std::lock_guard lock(control.hashes_mu);
    auto it = control.last_input_hashes.find(schedule_id);
    matches = it != control.last_input_hashes.end() && it->second == hash;
  }
  const bool recent = engine_version && validation::compare_versions(*engine_version, solver::kWarmStartVersion) >= 0;
  bool any_current = false;
  for (const auto& cls : input.classes)
    for (const auto& lesson : cls.lessons) any_current = any_current || !lesson.current_lesson_hours.empty();
  if (!any_current || !matches || !recent) return WarmStart{std::move(text), false, hash};
  ORV_TRY(std::string with_current, solver::add_current_lesson_hours(text, input));
  return WarmStart{std::move(with_current), true, hash};
}

void remember_input_hash(SolveControl& control, std::int64_t schedule_id, std::optional<std::uint64_t> hash) {
  if (!hash) return;
  std::lock_guard lock(control.hashes_mu);
  control.last_input_hashes[schedule_id] = *hash;
}

void put_search_stats(SolveControl& control, std::optional<Json> search) {
  std::lock_guard lock(control.search_mu);
  control.last_search = std::move(search);
}

std::optional<Json> take_search_stats(SolveControl& control) {
  std::optional<Json> taken;
  {
    std::lock_guard lock(control.search_mu);
    taken.swap(control.last_search);
  }
  if (!taken) return std::nullopt;
  return Json{{"search", std::move(*taken)}};
}

}  // namespace orv::engine
