#pragma once
// One heap for the whole process, kept across calls, and given back after rare huge work.
//
// glibc gives threads heaps of their own ("arenas", up to eight per core). The window
// runs each command on whichever of the runtime's workers is free, so that successive
// calls land on different heaps, each grown anew and given back: a command with a large
// answer took up to twice as long there as on the loopback server's connection thread,
// and equal with a single heap. The threads' own caches of small blocks stay, so that
// the shared heap is seldom contended.
//
// glibc also hands every block above 128 KiB to the system and back on its own (and then
// raises that bound, but only up to what the last freed block needed), and trims the top
// of the heap whenever a little of it is free: a fresh process faulted in the memory of
// a large answer again on every call (list_lessons took twice as long as in a process
// whose heap stayed). Here blocks up to kHeapBlockLimit come from the heap, and the heap
// is never trimmed by itself; instead the work that made more than kHugeWork newly
// resident (decoding an engine answer of hundreds of megabytes) gives the free memory
// back when it ends. Work spread over threads counts too: concurrent calls of a few
// tens of megabytes each, none of them huge on its own thread, give the memory back once
// the last of them has ended, when they made more than kHugeWork resident together.
// The glibc tunables set in the environment win over these choices.

#include <cstddef>

namespace orv::platform {

// The largest block taken from the heap; larger ones are mapped and unmapped on their own
// (glibc's own limit for this bound on 64-bit systems).
inline constexpr unsigned long kHeapBlockLimit = 32ul << 20;
// Memory newly made resident since the last give-back above which the free memory of the
// heap goes back to the system: larger than any read of the large school needs.
inline constexpr unsigned long kHugeWork = 64ul << 20;

// Call at the start of main(), before any thread starts.
void set_up_heap();

// Call after each piece of work (a command), on the thread that did it: when that thread
// made more than kHugeWork newly resident since its last give-back, the heap's free memory
// goes back to the system. Otherwise it costs one system call. True when memory was given
// back.
bool give_back_after_huge_work();

// One piece of work whose memory counts towards the give-back of work spread over
// threads: a command, or a call of the loopback server from its request to the last byte
// of its answer (the answer is freed only then). Scopes on one thread nest, the outermost
// being the piece. Its thread's faults are read once, at the end of the scope nested in it
// (a command's, within a loopback call), or of the outermost when none was: the pages the
// thread made newly resident since it last read them are added to what the work since the
// last give-back made, and a thread that alone made more than kHugeWork newly resident
// since its last give-back gives the heap's free memory back to the system there and then.
// At the end of the outermost, when no other piece of work is running and that sum passes
// kHugeWork, the memory goes back too. Otherwise a piece costs that one system call.
class HeapWork {
 public:
  HeapWork();
  ~HeapWork();
  HeapWork(const HeapWork&) = delete;
  HeapWork& operator=(const HeapWork&) = delete;

 private:
  bool outermost_ = false;
};

// Within a HeapWork: the piece of work gives the heap's free memory back when it ends (at
// the end of the scope nested in it, when one comes), however little it made newly
// resident. For work whose memory no later piece reuses (a
// call's large body): the work after it reuses the body's pages, so its own faults leave
// the body uncounted, and the heap it left would be kept for good.
void give_back_when_work_ends();

// Inside a HeapWork, a stretch whose memory nothing after it reuses once it is freed (a
// call's arguments, decoded into small blocks from a body of some hundred KiB): when it
// made more than kKeptScratch newly resident on its thread, the piece of work gives the
// heap's free memory back when it ends, as give_back_when_work_ends() has it. The work
// after it would leave those pages uncounted, and a huge call's count is far above them.
inline constexpr unsigned long kKeptScratch = 1ul << 20;
class HeapScratch {
 public:
  HeapScratch();
  ~HeapScratch();
  HeapScratch(const HeapScratch&) = delete;
  HeapScratch& operator=(const HeapScratch&) = delete;

 private:
  long faults_at_start_;
};

// Inside a HeapWork, a stretch in which the thread only waits for work done elsewhere (a
// solve's answer, on a thread of its own): meanwhile it does not count as running, so
// that the work that ended before can give its memory back.
class HeapWait {
 public:
  HeapWait();
  ~HeapWait();
  HeapWait(const HeapWait&) = delete;
  HeapWait& operator=(const HeapWait&) = delete;

 private:
  bool counted_ = false;
};

// A piece of work that goes on after its HeapWork has ended, on no thread of its own (an
// answer that its client takes slowly, sent on by another thread as the client takes it):
// made within that HeapWork, it counts as running until it is destroyed, so that the work
// spread over threads gives its memory back once the answer is all out. The `held` bytes
// it keeps until then, freed just before, count as newly resident when it ends: a
// give-back that came meanwhile left them in place.
class HeapWorkGoesOn {
 public:
  explicit HeapWorkGoesOn(std::size_t held);
  ~HeapWorkGoesOn();
  HeapWorkGoesOn(const HeapWorkGoesOn&) = delete;
  HeapWorkGoesOn& operator=(const HeapWorkGoesOn&) = delete;

 private:
  long held_pages_;
};

// Memory that no piece of work held has been freed, `bytes` of it: the read buffers of
// connections, filled while they waited for their requests on threads that do no work of
// their own, so that no faults of a piece of work count them. Once such frees come to
// kFreedGiveBack since the last give-back, the heap's free memory goes back to the system,
// at once when no piece of work runs, else when the last one running ends.
inline constexpr std::size_t kFreedGiveBack = 4u << 20;
void count_freed(std::size_t bytes);

// Gives the heap's free memory back now (a walk over the whole heap), for work that knows
// it was huge; the count towards the next give-back starts again.
void give_back_heap();

}  // namespace orv::platform
