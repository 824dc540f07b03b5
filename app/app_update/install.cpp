/*
 * Replaces the program's files with those of a release, in stages that each must succeed before
 * the next begins. Cheap refusals (another install, folder, address, key, announced size) come
 * before any download. The package is hashed while it arrives, and its signature is checked before
 * anything is unpacked. Unpacking goes to a scratch folder inside the program's folder, from which
 * swap_in renames the entries into place and keeps the old ones aside until all have moved. A
 * process-wide flag, held through a lease object, keeps installs from overlapping.
 */
#include "app/app_update/install.h"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/package/download.h"
#include "app/package/scratch_folder.h"
#include "app/package/signature.h"
#include "app/platform/program_files.h"

namespace orv::app_update {
namespace fs = std::filesystem;
namespace {

std::atomic<bool> g_installing{false};

// Held by the one install that runs.
class InstallLease {
 public:
  // exchange sets the flag and returns its former value in one atomic step. The first lease reads
  // false and holds it; a second one reads true, does not hold it, and so its destructor leaves
  // the first one's flag alone.
  InstallLease() : held_(!g_installing.exchange(true)) {}
  ~InstallLease() {
    if (held_) g_installing = false;
  }
  InstallLease(const InstallLease&) = delete;
  InstallLease& operator=(const InstallLease&) = delete;
  bool held() const { return held_; }

 private:
  bool held_;
};

// Writes the log line and builds the error in one step, so each caller can simply return it.
// Without a reason the error carries no details.
AppError download_failed(const std::string& what, const char* reason = nullptr) {
  std::fprintf(stderr, "[app_update] download_and_install: %s\n", what.c_str());
  if (!reason) return ErrorCode::UpdaterDownloadFailed;
  return CodedError{ErrorCode::UpdaterDownloadFailed, std::nullopt, Json{{"reason", reason}}};
}

void remove_quietly(const fs::path& p) {
  std::error_code ec;
  fs::remove_all(p, ec);
}

}  // namespace

bool program_folder_writable(const fs::path& program, std::string& why) {
  const fs::path folder = program.parent_path();
  if (program.empty() || folder.empty()) {
    why = "the program's path is not known";
    return false;
  }
  if (platform::package_manager_folder(folder)) {
    why = folder.string() + " belongs to the system's package manager";
    return false;
  }
  // Creating a real file also catches what permission bits do not show, such as a file system
  // mounted read-only.
  const fs::path probe = folder / ".brenu-orvanta-write-probe";
  int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    why = "cannot write in " + folder.string() + ": " + std::strerror(errno);
    return false;
  }
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

Result<void> swap_in(const fs::path& scratch, const fs::path& folder) {
  struct Step {
    fs::path target, aside;
    bool had_old;
  };
  std::vector<Step> done;
  std::vector<fs::path> names;
  std::error_code ec;
  // The names are collected before the first rename, because moving entries out of a directory
  // while iterating over it leaves open what the iterator still visits.
  for (const auto& entry : fs::directory_iterator(scratch, ec)) names.push_back(entry.path().filename());
  if (ec) return download_failed("cannot list " + scratch.string() + ": " + ec.message());

  auto undo = [&] {
    // Walks back from the newest step. The new entry returns to scratch first, which frees the
    // target name for the old one. Errors are dropped here, so the caller reports the one that
    // started the undo.
    for (auto it = done.rbegin(); it != done.rend(); ++it) {
      std::error_code back;
      fs::rename(it->target, scratch / it->target.filename(), back);
      if (it->had_old) fs::rename(it->aside, it->target, back);
    }
  };
  for (const auto& name : names) {
    Step step{folder / name, folder / (name.string() + std::string(kAsideSuffix)), false};
    // Clears a leftover from an earlier run: a rename onto a folder that is not empty would fail.
    remove_quietly(step.aside);
    // symlink_status does not follow links, so a dangling link at the target counts as an old
    // entry and is moved aside too.
    step.had_old = fs::exists(fs::symlink_status(step.target, ec));
    if (step.had_old) {
      fs::rename(step.target, step.aside, ec);
      if (ec) {
        undo();
        return download_failed("cannot move " + step.target.string() + " aside: " + ec.message());
      }
    }
    fs::rename(scratch / name, step.target, ec);
    if (ec) {
      std::error_code back;
      // This step is not in done yet, so undo would miss it; its old entry is put back here first.
      if (step.had_old) fs::rename(step.aside, step.target, back);
      undo();
      return download_failed("cannot put " + step.target.string() + " in place: " + ec.message());
    }
    done.push_back(step);
  }
  // Only now that the whole new program is in place does the old one go (the running
  // process keeps its own mapping of the old executable).
  for (const auto& step : done)
    if (step.had_old) remove_quietly(step.aside);
  return {};
}

Result<void> install_release(App& app, const Release& release, const UpdateLimits& limits,
                             const ProgressSink& progress) {
  // Held until this function returns, whichever way it does, so an early failure also frees the
  // flag for the next try.
  InstallLease lease;
  if (!lease.held()) return download_failed("another install is running", "install_running");

  const fs::path program = app.program_file();
  std::string why;
  if (!program_folder_writable(program, why)) return download_failed(why, "read_only");
  if (!secure_address(release.url, why)) return download_failed(why);
  auto key = package::parse_minisign_key_file(app_update_public_key());
  if (!key) return download_failed("the program carries no usable update key");
  if (release.size && *release.size > limits.max_package)
    return download_failed("the release announces " + std::to_string(*release.size) + " bytes, above the cap");

  auto local = app.local_data_dir();
  if (!local.ok()) return download_failed("no local data folder");
  std::error_code ec;
  fs::create_directories(*local, ec);
  const fs::path file = *local / kPackageFileName;
  if (sodium_init() < 0) return download_failed("the hashing library cannot start");

  // The package's digest, as the prehashed minisign signature covers it.
  crypto_generichash_state blake;
  // Unkeyed, with 64 bytes of output; the length given here must match the digest buffer passed to
  // the final call.
  crypto_generichash_init(&blake, nullptr, 0, 64);
  std::uint64_t received = 0, total = 0;
  auto send = [&](const char* phase, std::uint64_t downloaded, std::uint64_t size) {
    if (progress) progress(engine::DownloadProgress{phase, downloaded, size});
  };
  package::DownloadHooks hooks;
  hooks.status_ok = [](int status) { return status >= 200 && status <= 299; };
  hooks.on_start = [&](const http::Headers& headers) {
    // Stays 0 when the answer states no length, so progress then reports a total of 0.
    total = package::stated_length(headers).value_or(0);
    return true;
  };
  hooks.on_chunk = [&](std::string_view data) {
    crypto_generichash_update(&blake, reinterpret_cast<const unsigned char*>(data.data()), data.size());
    received += data.size();
    send("download", received, total);
    return true;
  };
  http::Request request = http::get(release.url);
  // An announced size becomes the cap itself: a release that states 41234567 bytes may not send
  // more, even though the general limit is 512 MiB.
  request.max_body = release.size ? std::min(*release.size, limits.max_package) : limits.max_package;
  http::Client client(http::ClientOptions{limits.download_total, limits.connect, 0, limits.stall});
  package::DownloadOutcome got = package::download_to_file(client, request, file, hooks);
  if (got.kind != package::DownloadOutcome::Kind::Done) {
    remove_quietly(file);
    return download_failed(got.message.empty() ? "the download was stopped" : got.message);
  }
  send("install", 0, 0);

  unsigned char digest[64];
  crypto_generichash_final(&blake, digest, sizeof digest);
  // Must stay ahead of the extraction, so that no content of an unsigned or altered download is
  // unpacked into the program's folder.
  if (!package::verify_minisign_prehashed(*key, release.signature, digest, why)) {
    remove_quietly(file);
    return download_failed("signature: " + why);
  }

  const fs::path folder = program.parent_path();
  // Lies inside the program's folder so that swap_in's renames stay within one file system; rename
  // cannot move an entry across two.
  const package::ScratchFolder scratch(folder / kScratchFolderName);
  fs::create_directories(scratch.path(), ec);
  if (ec) return download_failed("cannot create " + scratch.path().string() + ": " + ec.message());
  std::string reason;
  bool unpacked = package::extract_archive(file, scratch.path(), limits.archive, program.filename().string(), reason);
  // The package is removed before the result is looked at, so it goes after a failed unpacking as
  // well.
  remove_quietly(file);
  if (!unpacked) return download_failed("unpack: " + reason);
  return swap_in(scratch.path(), folder);
}

}  // namespace orv::app_update
