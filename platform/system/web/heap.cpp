#include "platform/system/heap.h"

namespace plat {

// A browser's WebAssembly memory only grows: there is no heap tuning to do and nothing that
// giving back could return.
void keepHeapCompact() {}

void returnFreedMemory() {}

}  // namespace plat
