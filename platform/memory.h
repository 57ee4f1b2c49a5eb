#pragma once

// How the process's memory allocator is set up.

namespace platform {

// Called first in main, before any thread is started. The allocator keeps two
// heaps in all: one for the main thread and one for the soundfont loader, which
// runs beside the toolkit's start (sharing one heap with it made start-up some
// 15 ms slower). Every later thread (the decode-ahead worker, the audio
// thread) shares those two instead of keeping a heap of its own with what it
// freed: a full play peaked some 3 MB lower.
void SetUpMemory();

// Gives the pages the allocator holds free back to the system. Loading the
// soundfont frees some 3 MB of temporaries that the program's later work never
// reuses in full; called once that is done. Not worth calling per scene step:
// the next step would fault the same pages back in.
void ReturnFreeMemory();

}  // namespace platform
