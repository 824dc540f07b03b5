#include "app/telemetry/snapshot.h"

#include <cstdint>
#include <memory>
#include <string_view>

#include "app/app.h"
#include "app/engine/engine_paths.h"
#include "app/telemetry/consent.h"
#include "app/telemetry/machine_id.h"
#include "app/telemetry/upload.h"
#include "core/db/pool.h"

namespace orv::telemetry {
namespace {

struct Count {
  std::string_view key;
  std::string_view sql;
};

// In the order in which they are taken.
constexpr Count kCounts[] = {
    {"subjects", "SELECT COUNT(*) FROM subjects"},
    {"classes", "SELECT COUNT(*) FROM classes"},
    {"teachers", "SELECT COUNT(*) FROM teachers"},
    {"classrooms", "SELECT COUNT(*) FROM classrooms"},
    {"schedules", "SELECT COUNT(*) FROM schedules"},
    {"dutySchedules", "SELECT COUNT(*) FROM duty_schedules"},
    {"divisions", "SELECT COUNT(*) FROM class_divisions"},
    {"groupLessons", "SELECT COUNT(*) FROM class_subjects WHERE group_id IS NOT NULL"},
    {"multiTeacherLessons",
     "SELECT COUNT(*) FROM (SELECT class_subject_id FROM teacher_class_subjects\n"
     "             GROUP BY class_subject_id HAVING COUNT(*) > 1)"},
};

// The record registered by the uploader; a run without one (a test that sends a snapshot
// on its own) gets one on first use.
std::shared_ptr<LastAcceptedSnapshot> record_of(App& app) {
  if (auto r = app.try_state<LastAcceptedSnapshot>()) return r;
  app.manage(std::make_shared<LastAcceptedSnapshot>());
  return app.try_state<LastAcceptedSnapshot>();
}

}  // namespace

bool LastAcceptedSnapshot::due(const Json& snapshot, Clock::time_point now) const {
  std::lock_guard lock(mu_);
  if (!snapshot_ || *snapshot_ != snapshot) return true;
  return std::chrono::duration_cast<std::chrono::seconds>(now - accepted_at_) >= kResendAfter;
}

void LastAcceptedSnapshot::accept(Json snapshot, Clock::time_point at) {
  std::lock_guard lock(mu_);
  snapshot_ = std::move(snapshot);
  accepted_at_ = at;
}

std::optional<Json> LastAcceptedSnapshot::last() const {
  std::lock_guard lock(mu_);
  return snapshot_;
}

std::optional<Json> build_usage_snapshot(App& app) {
  auto machine_id = read_machine_id(app);
  if (!machine_id) return std::nullopt;
  auto pool = app.try_state<db::DbPool>();
  if (!pool) return std::nullopt;
  Json counts = Json::object();
  for (const auto& c : kCounts) {
    auto n = pool->query_scalar<std::int64_t>(c.sql);
    if (!n.ok()) return std::nullopt;
    counts[std::string(c.key)] = *n;
  }
  Json snapshot = Json::object();
  snapshot["machine_id"] = *machine_id;
  snapshot["app_version"] = app.version();
  auto engine_version = engine::read_installed_engine_version(app);
  snapshot["engine_version"] = engine_version ? Json(*engine_version) : Json(nullptr);
  snapshot["os"] = "linux";
  snapshot["counts"] = std::move(counts);
  switch (read_consent(app)) {
    case ConsentState::Granted: snapshot["usage_data_consent"] = true; break;
    case ConsentState::Denied: snapshot["usage_data_consent"] = false; break;
    case ConsentState::Unanswered: break;
  }
  return snapshot;
}

void send_usage_snapshot(App& app, std::optional<std::chrono::milliseconds> limit, std::stop_token stop) {
  auto snapshot = build_usage_snapshot(app);
  if (!snapshot) return;
  auto record = record_of(app);
  if (!record->due(*snapshot)) return;
  if (post_telemetry_json(kSnapshotPath, *snapshot, limit, std::move(stop)) == UploadOutcome::Sent)
    record->accept(std::move(*snapshot));
}

}  // namespace orv::telemetry
