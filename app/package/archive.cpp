#include "app/package/archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <set>
#include <vector>


namespace orv::package {
namespace {

struct ArchiveCloser {
  void operator()(zip_t* z) const { zip_discard(z); }
};
struct EntryCloser {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};

// The name's steps, or nothing when it is not a plain relative path. A trailing "/"
// marks a folder and is not part of the last step.
bool split_safe_name(std::string_view name, std::vector<std::string>& steps, bool& folder) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
      name.find('\0') != std::string_view::npos)
    return false;
  folder = name.back() == '/';
  if (folder) name.remove_suffix(1);
  steps.clear();
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    std::string_view step = name.substr(start, end - start);
    if (step.empty() || step == "." || step == "..") return false;
    steps.emplace_back(step);
    start = end + 1;
  }
  return !steps.empty();
}

// The Unix file type an entry declares, when the archive was made on Unix.
std::optional<mode_t> unix_type(zip_t* z, zip_uint64_t index) {
  zip_uint8_t opsys = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(z, index, 0, &opsys, &attributes) != 0) return std::nullopt;
  if (opsys != ZIP_OPSYS_UNIX) return std::nullopt;
  mode_t type = (attributes >> 16) & S_IFMT;
  return type == 0 ? std::nullopt : std::optional<mode_t>(type);
}

bool make_folder(const std::filesystem::path& p, std::string& reason) {
  if (::mkdir(p.c_str(), 0755) == 0) return true;
  struct stat st {};
  if (errno == EEXIST && ::lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
  reason = "cannot create folder " + p.string() + ": " + std::strerror(errno);
  return false;
}

// One entry as checked before anything is written.
struct PlannedEntry {
  zip_uint64_t index;
  std::string name;
  std::vector<std::string> steps;
  bool folder;
  bool is_executable;
};

// Every check that the archive's directory allows, made before a byte is written: so a
// refused archive costs no unpacking, and a bomb whose sizes are stated honestly is
// refused without inflating any of it.
bool plan_entries(zip_t* z, zip_uint64_t count, const ArchiveLimits& limits, std::string_view executable,
                  std::vector<PlannedEntry>& plan, std::string& reason) {
  auto fail = [&](std::string why) {
    reason = std::move(why);
    return false;
  };
  std::set<std::string> seen;
  std::uint64_t stated = 0;
  bool executable_found = false;
  for (zip_uint64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(z, i, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
      return fail("cannot read entry " + std::to_string(i));
    PlannedEntry entry{i, st.name, {}, false, false};
    if (!split_safe_name(entry.name, entry.steps, entry.folder)) return fail("unsafe entry name: " + entry.name);
    std::string key;
    for (const auto& s : entry.steps) key += "/" + s;
    if (!seen.insert(key).second) return fail("entry given twice: " + entry.name);
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
      return fail("encrypted entry: " + entry.name);
    if (auto type = unix_type(z, i)) {
      if (*type == S_IFLNK) return fail("symbolic link: " + entry.name);
      if (*type != (entry.folder ? S_IFDIR : S_IFREG)) return fail("not a plain file or folder: " + entry.name);
    }
    if (!entry.folder && (st.valid & ZIP_STAT_SIZE)) {
      stated += st.size;
      if (st.size > limits.max_unpacked || stated > limits.max_unpacked)
        return fail("the archive states more than " + std::to_string(limits.max_unpacked) + " unpacked bytes");
    }
    entry.is_executable = !entry.folder && entry.steps.size() == 1 && entry.steps[0] == executable;
    executable_found = executable_found || entry.is_executable;
    plan.push_back(std::move(entry));
  }
  if (!executable_found) return fail(std::string("the archive holds no ") + std::string(executable));
  return true;
}

}  // namespace

bool extract_archive(const std::filesystem::path& zip, const std::filesystem::path& dest, const ArchiveLimits& limits,
                     std::string_view executable, std::string& reason) {
  auto fail = [&](std::string why) {
    reason = std::move(why);
    return false;
  };
  int error = 0;
  std::unique_ptr<zip_t, ArchiveCloser> archive(zip_open(zip.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
  if (!archive) {
    zip_error_t e;
    zip_error_init_with_code(&e, error);
    std::string text = zip_error_strerror(&e);
    zip_error_fini(&e);
    return fail("cannot open the archive: " + text);
  }
  zip_t* z = archive.get();
  const zip_int64_t count = zip_get_num_entries(z, 0);
  if (count < 0) return fail("cannot read the archive's entries");
  if (static_cast<std::uint64_t>(count) > limits.max_entries)
    return fail("more than " + std::to_string(limits.max_entries) + " entries");
  std::vector<PlannedEntry> plan;
  if (!plan_entries(z, static_cast<zip_uint64_t>(count), limits, executable, plan, reason)) return false;

  // The stated sizes are not trusted: the bytes are counted again as they are written.
  std::uint64_t written = 0;
  std::vector<char> buffer(std::size_t{1} << 16);
  for (const PlannedEntry& e : plan) {
    // The parents, created as needed; each is a folder this extraction made or found as
    // a folder (never a link, since no entry can make one).
    std::filesystem::path target = dest;
    for (std::size_t k = 0; k + 1 < e.steps.size(); ++k) {
      target /= e.steps[k];
      if (!make_folder(target, reason)) return false;
    }
    target /= e.steps.back();
    if (e.folder) {
      if (!make_folder(target, reason)) return false;
      continue;
    }

    std::unique_ptr<zip_file_t, EntryCloser> entry(zip_fopen_index(z, e.index, 0));
    if (!entry) return fail("cannot open entry " + e.name + ": " + zip_strerror(z));
    const mode_t mode = e.is_executable ? 0755 : 0644;
    int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) return fail("cannot create " + target.string() + ": " + std::strerror(errno));
    struct FdCloser {
      int fd;
      ~FdCloser() { ::close(fd); }
    } closer{fd};
    for (;;) {
      zip_int64_t n = zip_fread(entry.get(), buffer.data(), buffer.size());
      if (n < 0) return fail("cannot read entry " + e.name + ": " + zip_file_strerror(entry.get()));
      if (n == 0) break;
      written += static_cast<std::uint64_t>(n);
      if (written > limits.max_unpacked)
        return fail("unpacked size above " + std::to_string(limits.max_unpacked) + " bytes");
      for (zip_int64_t off = 0; off < n;) {
        ssize_t w = ::write(fd, buffer.data() + off, static_cast<std::size_t>(n - off));
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return fail("cannot write " + target.string() + ": " + std::strerror(errno));
        off += w;
      }
    }
    // The mode of creation is cut by the umask; the program must be runnable whatever it is.
    if (::fchmod(fd, mode) != 0) return fail("cannot set the mode of " + target.string() + ": " + std::strerror(errno));
  }
  return true;
}

}  // namespace orv::package
