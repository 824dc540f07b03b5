#include "app/platform/heap.h"

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace orv::platform {
namespace {

// The calling thread's minor page faults so far: each one a page newly made resident.
// Asked once at the end of every piece of work: the process's own count would walk all
// its threads.
long thread_minor_faults() {
  rusage usage{};
  if (getrusage(RUSAGE_THREAD, &usage) != 0) return 0;
  return usage.ru_minflt;
}

const long kHugeWorkPages = static_cast<long>(kHugeWork / static_cast<unsigned long>(sysconf(_SC_PAGESIZE)));

// The calling thread's faults at its last give-back (its start, at first): a command's
// work runs on the thread that answers it.
thread_local long faults_at_give_back = 0;
// The calling thread's faults when they were last read (its start, at first): what it
// made resident since then is the work it has done since, waits between calls included.
thread_local long faults_read = 0;

// How deep the calling thread is in HeapWork scopes; only the outermost counts.
thread_local int work_depth = 0;
// Whether an inner scope of the calling thread's outermost one has read its faults.
thread_local bool read_in_work = false;
// Whether the calling thread's piece of work gives the heap back at its end, whatever it
// made resident.
thread_local bool give_back_at_end = false;

// The pieces of work running now, and the pages their threads made resident since the
// last give-back (a piece that began before it counts whole).
std::atomic<long> works_running{0};
std::atomic<long> pages_since_give_back{0};
// A give-back came while other pieces of work ran: the memory they still held stayed, and
// is freed once they end, when the count has started again.
std::atomic<bool> held_at_give_back{false};
// What was freed outside any piece of work since the last give-back (see count_freed).
std::atomic<std::size_t> freed_since_give_back{0};

// The last piece of work to end gives back what the work spread over threads made, and
// what a give-back while it ran left in place.
bool last_gives_back() {
  return pages_since_give_back.load() > kHugeWorkPages || held_at_give_back.exchange(false);
}

// Reads the calling thread's faults, adds the pages it made resident since the last read
// to the work since the last give-back, and answers whether the thread alone made more
// than kHugeWork resident since its own last give-back.
bool count_faults() {
  const long faults = thread_minor_faults();
  pages_since_give_back.fetch_add(faults - faults_read);
  faults_read = faults;
  return faults - faults_at_give_back > kHugeWorkPages;
}

// The last piece of work to end gives back what the work spread over threads made.
void leave_running() {
  if (works_running.fetch_sub(1) == 1 && last_gives_back()) give_back_heap();
}

#if defined(__GLIBC__)
// Someone who set glibc's own tunables for this run knows what they want.
bool heap_tuned_by_environment() {
  if (std::getenv("MALLOC_TRIM_THRESHOLD_") || std::getenv("MALLOC_MMAP_THRESHOLD_") || std::getenv("MALLOC_TOP_PAD_"))
    return true;
  const char* tunables = std::getenv("GLIBC_TUNABLES");
  return tunables && std::strstr(tunables, "glibc.malloc.") != nullptr;
}
#endif

}  // namespace

void set_up_heap() {
#if defined(__GLIBC__)
  mallopt(M_ARENA_MAX, 1);
  if (!heap_tuned_by_environment()) {
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(kHeapBlockLimit));
    // The largest value glibc takes: the top of the heap is given back only below.
    mallopt(M_TRIM_THRESHOLD, -1);
  }
#endif
  faults_at_give_back = faults_read = thread_minor_faults();
}

bool give_back_after_huge_work() {
  if (thread_minor_faults() - faults_at_give_back <= kHugeWorkPages) return false;
  give_back_heap();
  return true;
}

HeapWork::HeapWork() : outermost_(work_depth++ == 0) {
  if (!outermost_) return;
  read_in_work = false;
  give_back_at_end = false;
  works_running.fetch_add(1);
}

HeapWork::~HeapWork() {
  --work_depth;
  if (!outermost_) {
    // Huge work on this thread gives back as soon as it ends, before an enclosing scope
    // goes on to send its answer; what the sending makes resident counts at the next read.
    read_in_work = true;
    if (count_faults() || give_back_at_end) {
      give_back_at_end = false;
      give_back_heap();
    }
    return;
  }
  const bool huge_here = (!read_in_work && count_faults()) || give_back_at_end;
  give_back_at_end = false;
  if (huge_here) give_back_heap();  // while this piece still counts as running
  if (works_running.fetch_sub(1) == 1 && last_gives_back()) give_back_heap();
}

void give_back_when_work_ends() {
  if (work_depth > 0) give_back_at_end = true;
}

HeapScratch::HeapScratch() : faults_at_start_(thread_minor_faults()) {}

HeapScratch::~HeapScratch() {
  static const long kept_pages = static_cast<long>(kKeptScratch / static_cast<unsigned long>(sysconf(_SC_PAGESIZE)));
  if (thread_minor_faults() - faults_at_start_ > kept_pages) give_back_when_work_ends();
}

HeapWait::HeapWait() : counted_(work_depth > 0) {
  if (counted_) leave_running();
}

HeapWait::~HeapWait() {
  if (counted_) works_running.fetch_add(1);
}

HeapWorkGoesOn::HeapWorkGoesOn(std::size_t held)
    : held_pages_(static_cast<long>(held / static_cast<std::size_t>(sysconf(_SC_PAGESIZE)))) {
  works_running.fetch_add(1);
}

HeapWorkGoesOn::~HeapWorkGoesOn() {
  pages_since_give_back.fetch_add(held_pages_);
  leave_running();
}

void count_freed(std::size_t bytes) {
  if (freed_since_give_back.fetch_add(bytes) + bytes < kFreedGiveBack) return;
  if (works_running.load() == 0)
    give_back_heap();
  else
    held_at_give_back = true;
}

void give_back_heap() {
  pages_since_give_back.store(0);
  freed_since_give_back.store(0);
  // Called by a piece of work that still counts as running, or by the last one, ended.
  if (works_running.load() > 1) held_at_give_back = true;
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
  // What the give-back itself faulted does not count towards the next.
  faults_at_give_back = faults_read = thread_minor_faults();
}

}  // namespace orv::platform
