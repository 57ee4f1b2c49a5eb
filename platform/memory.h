// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#pragma once

// How the process's memory allocator is set up.

#include <functional>
#include <thread>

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

// Gives the calling thread its heap now. The allocator gives a thread its heap
// at its first allocation: a heap of its own while there are fewer than two, a
// heap whose thread has ended, else the next heap round from the main one.
void TakeHeapNow();

// The decode-ahead worker's thread, started early so that it shares the main
// thread's heap whatever the timing: called in main once the music device has
// started loading its soundfont (which takes the second heap) and before the
// toolkit starts threads of its own. The worker frees its pictures' memory on
// the main thread; from the loader's heap, which a thread started later can
// be given once the loader has ended, a full play kept some 3 MB more.
void PrestartWorkerThread();
// A thread running work: the prestarted one the first time, else a new one.
std::thread StartWorkerThread(std::function<void()> work);

}  // namespace platform
