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

// The process's minor page faults so far: each one a page newly made resident.
long minor_faults() {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
  return usage.ru_minflt;
}

const long kHugeWorkPages = static_cast<long>(kHugeWork / static_cast<unsigned long>(sysconf(_SC_PAGESIZE)));

// The faults counted at the last give-back (or at the start).
std::atomic<long> faults_at_give_back{0};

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
  faults_at_give_back = minor_faults();
}

bool give_back_after_huge_work() {
  const long now = minor_faults();
  long last = faults_at_give_back.load(std::memory_order_relaxed);
  if (now - last <= kHugeWorkPages) return false;
  // One of the threads that see the same huge work gives the memory back.
  if (!faults_at_give_back.compare_exchange_strong(last, now)) return false;
  give_back_heap();
  return true;
}

void give_back_heap() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
  // What the give-back itself faulted does not count towards the next.
  faults_at_give_back = minor_faults();
}

}  // namespace orv::platform
