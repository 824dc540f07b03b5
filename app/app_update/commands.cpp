/*
 * Offers the program's own update as two commands: one reports whether a newer release exists, the
 * other fetches and installs it. Both go through the same check, which builds the updater, asks
 * the server and turns a failure into an error code after its detail went to stderr. The install
 * asks the server anew instead of relying on an earlier check. Its last steps depend on their
 * order: files in place, event sent, restart requested.
 */
#include "app/app_update/commands.h"

#include <cstdio>

#include "app/telemetry/session.h"
#include "app/telemetry/upload.h"
#include "app/version.h"

namespace orv::app_update {
namespace {

std::string running_version(const App& app) { return app.version().empty() ? std::string(kAppVersion) : app.version(); }

http::ClientOptions check_options(const UpdateLimits& limits) {
  // Sets no stall limit, since check_total already bounds the whole request, at 30 seconds by
  // default.
  return http::ClientOptions{limits.check_total, limits.connect, 0, std::nullopt};
}

// Build the updater and run its check; the failure lines are written here.
Result<std::optional<Release>> checked_release(const App& app, const UpdateLimits& limits) {
  auto updater = build_updater(running_version(app));
  if (!updater.ok()) return updater.error();
  CheckOutcome got = check(*updater, check_options(limits));
  if (got.failure) {
    std::fprintf(stderr, "[app_update] check: %s\n", got.failure->c_str());
    return ErrorCode::UpdaterCheckFailed;
  }
  return std::move(got.release);
}

}  // namespace

Result<AppUpdateInfo> check_app_update(App& app) {
  AppUpdateInfo info;
  info.current_version = running_version(app);
  auto release = checked_release(app, UpdateLimits{});
  if (!release.ok()) return release.error();
  // An ok result that holds nothing means no newer release: available stays false, and can_install
  // keeps its default because the folder is not probed.
  if (!*release) return info;
  info.available = true;
  info.new_version = (*release)->version;
  info.notes = (*release)->notes;
  std::string why;
  info.can_install = program_folder_writable(app.program_file(), why);
  return info;
}

Result<dispatch::NoAnswer> install_app_update_with(App& app, const ProgressSink& progress, const UpdateLimits& limits) {
  auto release = checked_release(app, limits);
  if (!release.ok()) return release.error();
  if (!*release) {
    std::fprintf(stderr, "[app_update] install: no update available\n");
    return ErrorCode::UpdaterCheckFailed;
  }
  if (auto r = install_release(app, **release, limits, progress); !r.ok()) return r.error();

  telemetry::EventDetails event;
  event.name = "app";
  event.status = "success";
  event.meta = Json{{"target", "app"}, {"version", (*release)->version}};
  telemetry::enqueue_event(app, "update", std::move(event));
  telemetry::flush_event_buffer(app, std::chrono::milliseconds(3000));
  app.shell().restart(Restart::ThroughExit);
  return dispatch::NoAnswer{};
}

Result<dispatch::NoAnswer> install_app_update(App& app, dispatch::Channel on_progress) {
  // Captures the channel by reference, so the sink must not be called after this function has
  // returned.
  ProgressSink sink = [&on_progress](const engine::DownloadProgress& p) { on_progress.send(codec::write(p)); };
  return install_app_update_with(app, sink, UpdateLimits{});
}

}  // namespace orv::app_update
