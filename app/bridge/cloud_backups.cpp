#include "app/bridge/cloud_backups.h"

#include <fstream>
#include <iterator>

#include "app/bridge/account_http.h"
#include "app/bridge/email.h"
#include "app/bridge/error_answers.h"
#include "app/bridge/tokens.h"
#include "app/http/servers.h"
#include "app/http/url_text.h"
#include "core/codec/codec.h"
#include "core/commands/backup/backup.h"
#include "core/commands/backup/incoming_backup.h"

namespace orv::bridge {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kBackupsPath = "/api/bridge/backups";

std::string backups_url() { return http::web_server_base_url() + std::string(kBackupsPath); }
std::string backup_url(std::string_view id) { return backups_url() + "/" + http::path_segment(id); }

Result<http::Response> send(App& app, BridgeState& st, const http::Request& request) {
  return send_authorized(app, st, account_client(), request, map_bridge_error_code);
}

template <class T>
Result<T> decoded(const http::Response& answer) {
  auto read = codec::read_text<T>(answer.body);
  if (!read.ok()) return ErrorCode::InternalError;
  return std::move(read).value();
}

std::optional<std::string> read_whole(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

}  // namespace

Result<std::vector<BackupEntry>> bridge_list_backups(App& app, BridgeState& st) {
  ORV_TRY(http::Response answer, send(app, st, http::get(backups_url())));
  return decoded<std::vector<BackupEntry>>(answer);
}

Result<BackupEntry> bridge_upload_backup(App& app, BridgeState& st, std::string id) {
  ORV_TRY(fs::path folder, backups_dir(app));
  ORV_TRY(std::vector<BackupEntry> local, backup::list_backup_entries(folder));
  const BackupEntry* entry = nullptr;
  for (const auto& e : local)
    if (e.id == id) entry = &e;
  if (!entry) return ErrorCode::BackupNotFound;
  if (entry->kind == backup::kKindAuto) return ErrorCode::ValidationFailed;
  auto bytes = read_whole(folder / (entry->id + ".db"));
  if (!bytes) return ErrorCode::BackupNotFound;

  http::Request request;
  request.method = "POST";
  request.url = backups_url() + "?" + http::form_query({{"name", entry->name}, {"created_at", entry->created_at}});
  request.headers = {{"Content-Type", "application/octet-stream"}};
  request.body = std::move(*bytes);
  ORV_TRY(http::Response answer, send(app, st, request));
  return decoded<BackupEntry>(answer);
}

Result<BackupEntry> bridge_download_backup(App& app, BridgeState& st, std::string id, std::string name,
                                           std::string created_at) {
  ORV_TRY(fs::path folder, backups_dir(app));
  ORV_TRY(backup::IncomingBackup file, backup::IncomingBackup::open(folder));
  Status written;
  http::Request request = http::get(backup_url(id));
  request.max_body = kDownloadCap;
  request.stream_only_success = true;
  request.on_body = [&](std::string_view chunk) {
    written = file.append(chunk);
    return written.ok();
  };
  auto answer = send(app, st, request);
  if (!written.ok()) return std::move(written).error();
  if (!answer.ok()) return std::move(answer).error();
  // Too short, or not a database: nothing is named, and the received bytes go with `file`.
  if (!backup::is_sqlite_file(file.head())) return ErrorCode::InternalError;
  return backup::land_incoming_backup(folder, id, trim_white_space(name), trim_white_space(created_at), file);
}

Status bridge_delete_backup(App& app, BridgeState& st, std::string id) {
  http::Request request = http::get(backup_url(id));
  request.method = "DELETE";
  ORV_TRY(http::Response answer, send(app, st, request));
  (void)answer;
  return {};
}

}  // namespace orv::bridge
