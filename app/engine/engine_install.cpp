#include "app/engine/engine_install.h"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/engine/engine_manifest.h"
#include "app/engine/engine_paths.h"
#include "app/engine/engine_signature.h"
#include "app/engine/small_document.h"
#include "app/http/servers.h"

namespace orv::engine {
namespace fs = std::filesystem;
namespace {

std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// The length an answer states exactly: a Content-Length of digits only.
std::optional<std::uint64_t> stated_length(const http::Headers& headers) {
  for (const auto& [name, value] : headers) {
    if (lower(name) != "content-length") continue;
    std::uint64_t n = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
    if (ec == std::errc() && end == value.data() + value.size() && !value.empty()) return n;
    return std::nullopt;
  }
  return std::nullopt;
}

void remove_quietly(const fs::path& p) {
  std::error_code ec;
  fs::remove(p, ec);
}

// The package as it arrives: written and hashed chunk by chunk, never held whole.
class PackageDownload {
 public:
  PackageDownload(const fs::path& file, const Manifest& manifest, const ProgressSink& progress)
      : file_(file), manifest_(manifest), progress_(progress) {
    crypto_hash_sha256_init(&sha_);
  }
  ~PackageDownload() {
    if (fd_ >= 0) ::close(fd_);
  }

  // Steps 6 to 8: once the answer is known to be usable.
  bool begin(const http::Headers& headers) {
    started_ = true;
    total_ = stated_length(headers).value_or(manifest_.size);
    fd_ = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) {
      failure_ = engine_io_error(std::string("cannot create ") + file_.string() + ": " + std::strerror(errno));
      return false;
    }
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
    for (std::size_t off = 0; off < data.size();) {
      ssize_t w = ::write(fd_, data.data() + off, data.size() - off);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        failure_ = engine_io_error(std::string("cannot write ") + file_.string() + ": " + std::strerror(errno));
        return false;
      }
      off += static_cast<std::size_t>(w);
    }
    if (downloaded_ - last_reported_ >= kProgressStep) {
      last_reported_ = downloaded_;
      send("download");
    }
    return true;
  }

  // Step 10.
  Result<void> finish() {
    int fd = fd_;
    fd_ = -1;
    if (::fsync(fd) != 0 || ::close(fd) != 0)
      return engine_io_error(std::string("cannot write ") + file_.string() + ": " + std::strerror(errno));
    return {};
  }

  std::string digest() {
    unsigned char out[crypto_hash_sha256_BYTES];
    crypto_hash_sha256_final(&sha_, out);
    return hex_lower(out);
  }

  void send(const char* phase) {
    if (progress_) progress_(DownloadProgress{phase, downloaded_, total_});
  }

  bool started() const { return started_; }
  bool oversized() const { return oversized_; }
  std::uint64_t downloaded() const { return downloaded_; }
  std::optional<AppError>& failure() { return failure_; }

 private:
  fs::path file_;
  const Manifest& manifest_;
  const ProgressSink& progress_;
  crypto_hash_sha256_state sha_;
  int fd_ = -1;
  bool started_ = false;
  bool oversized_ = false;
  std::uint64_t downloaded_ = 0;
  std::uint64_t last_reported_ = 0;
  std::uint64_t total_ = 0;
  std::optional<AppError> failure_;
};

Result<void> download_package(const http::Client& client, const fs::path& file, const Manifest& manifest,
                              const ProgressSink& progress) {
  if (sodium_init() < 0) return engine_io_error("the hashing library cannot start");
  PackageDownload download(file, manifest, progress);
  std::optional<std::string> refused_status;
  http::Request request = http::get(http::api_base_url() + std::string(kDownloadPath));
  request.on_response = [&](int status, const http::Headers& headers) {
    if (status >= 400 && status <= 599) {
      refused_status = "HTTP status " + std::to_string(status);
      return false;
    }
    return download.begin(headers);
  };
  request.on_body = [&](std::string_view data) { return download.chunk(data); };
  http::Outcome got = client.send(request);

  if (refused_status) return engine_net_error(*refused_status);
  if (download.failure()) return *download.failure();
  if (!download.oversized()) {
    if (auto failure = request_failure(got)) {
      if (download.started()) download.finish().ok();  // the partial file stays as it is
      return engine_net_error(*failure);
    }
    // An answer without a body never reached on_response.
    if (!download.started() && !download.begin(std::get<http::Response>(got).headers)) return *download.failure();
    if (auto r = download.finish(); !r.ok()) return r;
    download.send("download");
  }

  const std::string digest = download.digest();
  if (download.oversized() || download.downloaded() != manifest.size || digest != lower(manifest.sha256)) {
    remove_quietly(file);
    std::fprintf(stderr, "[engine] verify FAILED: size got=%llu want=%llu | sha got=%s want=%s\n",
                 static_cast<unsigned long long>(download.downloaded()),
                 static_cast<unsigned long long>(manifest.size), digest.c_str(), log_excerpt(manifest.sha256).c_str());
    return ErrorCode::EngineVerificationFailed;
  }
  if (auto r = verify_engine_signature(manifest.sha256, manifest.signature); !r.ok()) {
    remove_quietly(file);
    return r;
  }
  download.send("extract");
  return {};
}

CodedError busy(const char* reason) {
  return CodedError{ErrorCode::EngineDownloadFailed, std::nullopt, Json{{"reason", reason}}};
}

// The scratch folder is removed however the install ends: a refused package (an archive
// that unpacks to a gigabyte, say) must not keep its space until the next install, and a
// folder left by an install that was killed goes too. A successful install has renamed
// it into place by then, so there is nothing to remove.
class ScratchFolder {
 public:
  explicit ScratchFolder(fs::path path) : path_(std::move(path)) { remove(); }
  ~ScratchFolder() { remove(); }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const fs::path& path() const { return path_; }

 private:
  void remove() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  fs::path path_;
};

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
  const ScratchFolder scratch(local / kScratchFolderName);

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
