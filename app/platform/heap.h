#pragma once
// One heap for the whole process, set before any thread starts.
//
// glibc gives threads heaps of their own ("arenas", up to eight per core). The window
// runs each command on whichever of the runtime's workers is free, so that successive
// calls land on different heaps, each grown anew and given back: a command with a large
// answer took up to twice as long there as on the loopback server's connection thread,
// and equal with a single heap. The threads' own caches of small blocks stay, so that
// the shared heap is seldom contended.
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace orv::platform {

inline void use_one_heap() {
#if defined(__GLIBC__) && defined(M_ARENA_MAX)
  mallopt(M_ARENA_MAX, 1);
#endif
}

}  // namespace orv::platform
