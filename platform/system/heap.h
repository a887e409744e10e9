#pragma once
// Keeping the process's memory close to what it uses: pictures and sounds are decoded into
// blocks of megabytes that live for one screen, and a heap that keeps them after they are freed
// makes every screen visited cost memory until the app ends.

namespace plat {

// Large blocks each get a mapping of their own, so freeing one gives it back to the system, and
// every thread allocates from the one heap that giving back reaches. Called once, before any
// thread starts or anything is decoded.
void keepHeapCompact();

// Gives back to the system what the heap holds free (after a load freed its working buffers).
void returnFreedMemory();

}  // namespace plat
