#include "app/engine/engine_install.h"

#include <sodium.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/engine/engine_manifest.h"
#include "app/engine/engine_paths.h"
#include "app/engine/engine_signature.h"
#include "app/engine/small_document.h"
#include "app/http/servers.h"
#include "app/package/download.h"
#include "app/package/scratch_folder.h"

namespace orv::engine {
namespace fs = std::filesystem;
namespace {

std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

void remove_quietly(const fs::path& p) {
  std::error_code ec;
  fs::remove(p, ec);
}

// What the package's chunks tell as they arrive: hashed and counted, never held whole.
class PackageCheck {
 public:
  PackageCheck(const Manifest& manifest, const ProgressSink& progress) : manifest_(manifest), progress_(progress) {
    crypto_hash_sha256_init(&sha_);
  }

  bool begin(const http::Headers& headers) {
    total_ = package::stated_length(headers).value_or(manifest_.size);
    send("download");
    return true;
  }

  bool chunk(std::string_view data) {
    crypto_hash_sha256_update(&sha_, reinterpret_cast<const unsigned char*>(data.data()), data.size());
    downloaded_ += data.size();
    // More than the manifest promised can only fail the length check: stop at once
    // rather than let a server fill the disk.
    if (downloaded_ > manifest_.size) {
      oversized_ = true;
      return false;
    }
    if (downloaded_ - last_reported_ >= kProgressStep) {
      last_reported_ = downloaded_;
      send("download");
    }
    return true;
  }

  std::string digest() {
    unsigned char out[crypto_hash_sha256_BYTES];
    crypto_hash_sha256_final(&sha_, out);
    return hex_lower(out);
  }

  void send(const char* phase) {
    if (progress_) progress_(DownloadProgress{phase, downloaded_, total_});
  }

  bool oversized() const { return oversized_; }
  std::uint64_t downloaded() const { return downloaded_; }

 private:
  const Manifest& manifest_;
  const ProgressSink& progress_;
  crypto_hash_sha256_state sha_;
  bool oversized_ = false;
  std::uint64_t downloaded_ = 0;
  std::uint64_t last_reported_ = 0;
  std::uint64_t total_ = 0;
};

Result<void> download_package(const http::Client& client, const fs::path& file, const Manifest& manifest,
                              const ProgressSink& progress) {
  if (sodium_init() < 0) return engine_io_error("the hashing library cannot start");
  PackageCheck check(manifest, progress);
  package::DownloadHooks hooks;
  hooks.status_ok = [](int status) { return status < 400 || status > 599; };
  hooks.on_start = [&](const http::Headers& headers) { return check.begin(headers); };
  hooks.on_chunk = [&](std::string_view data) { return check.chunk(data); };
  using Kind = package::DownloadOutcome::Kind;
  package::DownloadOutcome got =
      package::download_to_file(client, http::get(http::api_base_url() + std::string(kDownloadPath)), file, hooks);
  switch (got.kind) {
    case Kind::Status:
    case Kind::Transport:
      return engine_net_error(got.message);
    case Kind::Io:
      return engine_io_error(got.message);
    case Kind::Stopped:  // only the length check stops it
    case Kind::Done:
      break;
  }
  if (got.kind == Kind::Done) check.send("download");

  const std::string digest = check.digest();
  if (check.oversized() || check.downloaded() != manifest.size || digest != lower(manifest.sha256)) {
    remove_quietly(file);
    std::fprintf(stderr, "[engine] verify FAILED: size got=%llu want=%llu | sha got=%s want=%s\n",
                 static_cast<unsigned long long>(check.downloaded()),
                 static_cast<unsigned long long>(manifest.size), digest.c_str(), log_excerpt(manifest.sha256).c_str());
    return ErrorCode::EngineVerificationFailed;
  }
  if (auto r = verify_engine_signature(manifest.sha256, manifest.signature); !r.ok()) {
    remove_quietly(file);
    return r;
  }
  check.send("extract");
  return {};
}

CodedError busy(const char* reason) {
  return CodedError{ErrorCode::EngineDownloadFailed, std::nullopt, Json{{"reason", reason}}};
}

}  // namespace

Result<void> replace_engine_folder(const fs::path& scratch, const fs::path& engine, const fs::path& aside) {
  std::error_code ec;
  fs::remove_all(aside, ec);
  const bool had_old = fs::exists(fs::symlink_status(engine, ec));
  if (had_old) {
    fs::rename(engine, aside, ec);
    if (ec) return engine_io_error(ec);
  }
  fs::rename(scratch, engine, ec);
  if (ec) {
    std::error_code back;
    if (had_old) fs::rename(aside, engine, back);
    return engine_io_error(ec);
  }
  fs::remove_all(aside, ec);
  return {};
}

Result<EngineStatus> install_engine_with(App& app, SolveControl& control, const ProgressSink& progress,
                                         const InstallLimits& limits) {
  auto lease = control.engine_use.try_install();
  if (!lease) {
    const bool other_install = control.engine_use.installing();
    std::fprintf(stderr, "[engine] install refused: %s\n",
                 other_install ? "another install is running" : "a solve is running the engine");
    return busy(other_install ? "install_running" : "solve_running");
  }

  auto engine = engine_dir(app);
  if (!engine.ok()) return engine.error();
  const fs::path local = engine->has_parent_path() ? engine->parent_path() : *engine;
  std::error_code ec;
  fs::create_directories(local, ec);
  if (ec) return engine_io_error(ec);
  const package::ScratchFolder scratch(local / kScratchFolderName);

  http::Client client(http::ClientOptions{limits.manifest_total, limits.connect, 0});
  auto manifest = fetch_manifest(client);
  if (!manifest.ok()) return manifest.error();
  if (manifest->size > limits.max_package) {
    std::fprintf(stderr, "[engine] package too large: size=%llu cap=%llu\n",
                 static_cast<unsigned long long>(manifest->size), static_cast<unsigned long long>(limits.max_package));
    return ErrorCode::EngineDownloadFailed;
  }

  const fs::path package = local / kPackageFileName;
  http::Client download_client(http::ClientOptions{limits.download_total, limits.connect, 0});
  if (auto r = download_package(download_client, package, *manifest, progress); !r.ok()) return r.error();

  fs::create_directories(scratch.path(), ec);
  if (ec) return engine_io_error(ec);
  std::string reason;
  Result<void> unpacked = Result<void>();
  try {
    unpacked = extract_engine_archive(package, scratch.path(), limits.archive, reason);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "[engine] extract join: %s\n", e.what());
    return ErrorCode::EngineDownloadFailed;
  }
  if (!unpacked.ok()) {
    std::fprintf(stderr, "[engine] extract: %s\n", reason.c_str());
    return unpacked.error();
  }

  if (auto r = replace_engine_folder(scratch.path(), *engine, local / kAsideFolderName); !r.ok()) return r.error();
  {
    std::ofstream out(*engine / ".version", std::ios::binary | std::ios::trunc);
    out << manifest->version;
  }
  remove_quietly(package);
  return EngineStatus{engine_installed(), manifest->version};
}

Result<EngineStatus> install_engine(App& app, SolveControl& control, dispatch::Channel on_progress) {
  ProgressSink sink = [&on_progress](const DownloadProgress& p) { on_progress.send(codec::write(p)); };
  return install_engine_with(app, control, sink, InstallLimits{});
}

}  // namespace orv::engine
