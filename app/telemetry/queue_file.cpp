/*
 * Keeps unsent events in a file, one per line with the oldest first, and posts them in batches.
 * Appending adds lines at the end and trims the front once the cap is passed; draining reads a
 * batch, posts it and then takes those events out. The file lock is free during the post, so
 * events can be appended or trimmed meanwhile, and the removal therefore reads the file again and
 * compares. Locks are taken in one order, drain before file.
 */
#include "app/telemetry/queue_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>

#include "app/app.h"
#include "app/platform/files.h"
#include "app/telemetry/upload.h"

namespace orv::telemetry {
namespace {

constexpr std::size_t kDrainBatch = 200;

// Held around each read-and-change of the file. It is not recursive, so append_lines and rewrite
// rely on the caller's lock and do not take it themselves.
std::mutex& file_guard() {
  static std::mutex mu;
  return mu;
}

// Lets one drain run at a time; two at once would read and post the same leading events.
std::mutex& drain_guard() {
  static std::mutex mu;
  return mu;
}

std::string lines_of(std::span<const QueuedEvent> events) {
  std::string text;
  for (const auto& e : events) {
    text += write_event_line(e);
    text += '\n';
  }
  return text;
}

bool write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    // A write may take only part of the text, so the loop goes on with the rest; an error other
    // than an interrupt gives up and can leave a cut line.
    if (n <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// A line cut short by an earlier crash must not swallow the first line written now.
bool ends_mid_line(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || st.st_size == 0) return false;
  char last = '\n';
  return ::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n';
}

void append_lines(const std::filesystem::path& path, std::string text) {
  int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0600);  // read: the last byte
  if (fd < 0) return;
  // The added break closes the cut line, so at most that one is unreadable and the new event
  // starts on its own line.
  if (ends_mid_line(fd)) text.insert(text.begin(), '\n');
  (void)write_all(fd, text);
  ::close(fd);
}

// The whole file replaced by these events, through a temporary file and a rename; no
// events left: the file is deleted.
void rewrite(const std::filesystem::path& path, std::span<const QueuedEvent> events) {
  if (events.empty()) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
    return;
  }
  (void)platform::write_file_atomically(path, lines_of(events));
}

// Takes out the leading events of the file that are the posted ones (or the tail of
// them that a trim has left).
void remove_posted(const std::filesystem::path& path, std::span<const QueuedEvent> posted) {
  std::lock_guard lock(file_guard());
  std::vector<QueuedEvent> now = read_telemetry_queue(path);
  if (now.empty()) return;
  // Example: A, B, C were posted while a trim dropped A and D was appended, so the file holds B,
  // C, D. The search finds B in the batch, B and C match, lead becomes 2 and only D is written
  // back. If the trim took the whole batch, nothing matches and the file stays as it is.
  auto from = std::find(posted.begin(), posted.end(), now.front());
  std::size_t lead = 0;
  for (auto it = from; it != posted.end() && lead < now.size() && *it == now[lead]; ++it) ++lead;
  if (lead == 0) return;
  rewrite(path, std::span(now).subspan(lead));
}

}  // namespace

std::optional<std::filesystem::path> telemetry_queue_path(const App& app) {
  auto dir = app.local_data_dir();
  if (!dir.ok()) return std::nullopt;
  return *dir / kQueueFileName;
}

std::vector<QueuedEvent> read_telemetry_queue(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return {};
  std::vector<QueuedEvent> events;
  std::string_view rest(text);
  while (!rest.empty()) {
    std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
    while (!line.empty() && blank(line.front())) line.remove_prefix(1);
    while (!line.empty() && blank(line.back())) line.remove_suffix(1);
    if (line.empty()) continue;
    // A line that cannot be read is skipped, and it disappears from the file at the next rewrite.
    if (auto e = read_event_line(line)) events.push_back(std::move(*e));
  }
  return events;
}

void append_to_telemetry_queue(const App& app, std::span<const QueuedEvent> events) {
  if (events.empty()) return;
  auto path = telemetry_queue_path(app);
  if (!path) return;
  std::error_code ec;
  std::filesystem::create_directories(path->parent_path(), ec);

  std::lock_guard lock(file_guard());
  append_lines(*path, lines_of(events));
  std::vector<QueuedEvent> all = read_telemetry_queue(*path);
  // Drops the oldest events: with two more than the cap, the first two go.
  if (all.size() > kQueueCap) rewrite(*path, std::span(all).subspan(all.size() - kQueueCap));
}

void append_to_telemetry_queue(const App& app, const QueuedEvent& event) {
  append_to_telemetry_queue(app, std::span(&event, 1));
}

void drain_telemetry_queue(App& app, std::stop_token stop) {
  auto path = telemetry_queue_path(app);
  if (!path) return;
  std::lock_guard drain(drain_guard());
  std::vector<QueuedEvent> posted;
  {
    std::lock_guard lock(file_guard());
    posted = read_telemetry_queue(*path);
  }
  if (posted.empty()) return;
  // The file is in order of arrival, so this keeps the oldest 200; the rest wait for a later
  // drain.
  if (posted.size() > kDrainBatch) posted.resize(kDrainBatch);
  // Retry leaves the file untouched for another try. Any other outcome removes the batch, so it
  // cannot block the events behind it.
  if (post_event_batch(std::nullopt, posted, std::move(stop)) == UploadOutcome::Retry) return;
  remove_posted(*path, posted);
}

}  // namespace orv::telemetry
