// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#include "platform/memory.h"

#include <malloc.h>

#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <utility>

namespace platform {

namespace {

struct Handover {
    std::mutex mutex;
    std::condition_variable changed;
    bool has_heap = false;
    bool handed = false;  // work given, or the program ending without any
    std::function<void()> work;
};

struct Prestarted {
    std::shared_ptr<Handover> handover;
    std::thread thread;
    // A thread still parked at program exit is woken with no work, so that it ends and can be
    // joined; destroying a joinable std::thread would terminate the process.
    ~Prestarted() {
        if (thread.joinable()) {
            {
                std::lock_guard<std::mutex> lock(handover->mutex);
                handover->handed = true;
            }
            handover->changed.notify_all();
            thread.join();
        }
    }
};

Prestarted& Early() {
    static Prestarted early;
    return early;
}

std::mutex& EarlyMutex() {
    static std::mutex m;
    return m;
}

}  // namespace

void SetUpMemory() {
    mallopt(M_ARENA_MAX, 2);
}

void ReturnFreeMemory() {
    malloc_trim(0);
}

void TakeHeapNow() {
    // The volatile store keeps the compiler from leaving the allocation out.
    static void* volatile first;
    first = std::malloc(1);
    std::free(first);
}

void PrestartWorkerThread() {
    std::lock_guard<std::mutex> guard(EarlyMutex());
    Prestarted& early = Early();
    if (early.thread.joinable()) {
        return;
    }
    auto handover = std::make_shared<Handover>();
    early.handover = handover;
    early.thread = std::thread([handover] {
        TakeHeapNow();
        std::unique_lock<std::mutex> lock(handover->mutex);
        handover->has_heap = true;
        handover->changed.notify_all();
        handover->changed.wait(lock, [&] { return handover->handed; });
        std::function<void()> work = std::move(handover->work);
        lock.unlock();
        if (work) {
            work();
        }
    });
    // Waiting, this thread holds no heap: the new one is given the main heap.
    std::unique_lock<std::mutex> lock(handover->mutex);
    handover->changed.wait(lock, [&] { return handover->has_heap; });
}

std::thread StartWorkerThread(std::function<void()> work) {
    std::lock_guard<std::mutex> guard(EarlyMutex());
    Prestarted& early = Early();
    if (!early.thread.joinable()) {
        return std::thread(std::move(work));
    }
    {
        std::lock_guard<std::mutex> lock(early.handover->mutex);
        early.handover->work = std::move(work);
        early.handover->handed = true;
    }
    early.handover->changed.notify_all();
    // Moving the thread out leaves the slot not joinable, so the next call takes the branch for a
    // new thread.
    return std::move(early.thread);
}

}  // namespace platform
