#include "platform/system/heap.h"

#include <malloc.h>

namespace plat {

void keepHeapCompact() {
  // Setting it fixes the threshold: left alone, glibc raises it each time a large block is freed,
  // and later images land in the heap, where they stay.
  constexpr int kLargeBlockBytes = 256 * 1024;
  mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
  // A decoding thread's own arena keeps what the decoder freed even when asked to give it back
  // (half of every narration page, measured); the workers allocate little else.
  mallopt(M_ARENA_MAX, 1);
}

void returnFreedMemory() { malloc_trim(0); }

}  // namespace plat
