// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#include "game/DecodeAhead.h"

#include <algorithm>
#include <chrono>
#include <exception>

#include "formats/files.h"
#include "game/ScenePicture.h"
#include "platform/framework.h"
#include "platform/memory.h"

// The thread member is declared last, so the mutex, lists and flags exist before Work can touch
// them.
DecodeAhead::DecodeAhead() : worker_(platform::StartWorkerThread([this] { Work(); })) {}

DecodeAhead::~DecodeAhead() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    // A job already running is not interrupted; join waits for it to finish.
    changed_.notify_all();
    worker_.join();
}

bool DecodeAhead::Wanted(const Job& job) const {
    return std::find(wanted_.begin(), wanted_.end(), job) != wanted_.end();
}

void DecodeAhead::Want(std::vector<Job> jobs) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // An unchanged list queues nothing, so failed jobs are not retried and pictures already
        // taken are not made again.
        if (jobs == wanted_) {
            return;
        }
        wanted_ = std::move(jobs);
        // Finished work still wanted survives: going from {A, B} to {B, C} with B ready keeps B
        // and queues only C.
        std::erase_if(results_, [this](const Result& r) { return !Wanted(r.job); });
        queue_.clear();
        for (const Job& job : wanted_) {
            const bool made = std::any_of(results_.begin(), results_.end(),
                                          [&](const Result& r) { return r.job == job; });
            if (!made) {
                queue_.push_back(job);
            }
        }
    }
    changed_.notify_all();
}

void DecodeAhead::WaitIfDecoding(std::unique_lock<std::mutex>& lock,
                                 const std::vector<std::uint8_t>& bytes) {
    // A job still reading its file may be for these bytes too.
    const auto done = [&] {
        return decoding_ == nullptr ? !working_ || stopping_ : *decoding_ != bytes;
    };
    while (!changed_.wait_for(lock, std::chrono::milliseconds(5), done)) {
        if (WhileWaiting) {
            lock.unlock();
            WhileWaiting();
            lock.lock();
        }
    }
}

void DecodeAhead::Missed() {
    // The step makes the picture itself: nothing queued starts beside it, and
    // the next Want asks afresh.
    queue_.clear();
    // With this empty, Work discards the job it is running, and a repeated list no longer matches
    // in Want.
    wanted_.clear();
}

std::optional<formats::DecodedJpeg> DecodeAhead::TakeBackground(
    const std::vector<std::uint8_t>& bytes) {
    std::unique_lock<std::mutex> lock(mutex_);
    WaitIfDecoding(lock, bytes);
    for (Result& r : results_) {
        if (r.background && r.background_bytes == bytes) {
            std::optional<formats::DecodedJpeg> out = std::move(r.background);
            // A moved-from optional still counts as holding a value, so without the reset
            // DropIfUsedUp would keep the entry.
            r.background.reset();
            DropIfUsedUp();
            return out;
        }
    }
    Missed();
    return std::nullopt;
}

std::optional<TBitmap> DecodeAhead::TakeComposite(const std::vector<std::uint8_t>& background,
                                                  const std::string& character_path) {
    std::unique_lock<std::mutex> lock(mutex_);
    WaitIfDecoding(lock, background);
    for (Result& r : results_) {
        // The file comparison comes last, so the disk is read only when path and background
        // already match.
        if (r.composite && r.job.character == character_path && r.background_bytes == background &&
            formats::FileHolds(character_path, r.character_bytes)) {
            std::optional<TBitmap> out = std::move(r.composite);
            r.composite.reset();
            DropIfUsedUp();
            return out;
        }
    }
    Missed();
    return std::nullopt;
}

void DecodeAhead::DropIfUsedUp() {
    std::erase_if(results_, [](const Result& r) { return !r.background && !r.composite; });
}

void DecodeAhead::Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return queue_.empty() && !working_; });
}

std::size_t DecodeAhead::Ready() {
    std::lock_guard<std::mutex> lock(mutex_);
    return results_.size();
}

bool DecodeAhead::Decoding() {
    std::lock_guard<std::mutex> lock(mutex_);
    return decoding_ != nullptr;
}

bool DecodeAhead::Make(const Job& job, Result& r) {
    // Any failure here is the step's to report, when it meets the file itself.
    try {
        r.job = job;
        if (!formats::TryReadFileBytes(job.background, r.background_bytes) ||
            r.background_bytes.empty()) {
            return false;
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Points into the caller's Result, which must outlive it; Work clears the pointer
            // under the lock before moving that Result.
            decoding_ = &r.background_bytes;
        }
        r.background = formats::DecodeJpeg(r.background_bytes.data(), r.background_bytes.size());
        if (!job.character.empty()) {
            if (!formats::TryReadFileBytes(job.character, r.character_bytes)) {
                // Failing here also discards the decoded background, since Work keeps only
                // complete jobs.
                return false;
            }
            r.composite =
                LayCharacter(*r.background, r.character_bytes.data(), r.character_bytes.size());
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void DecodeAhead::Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) {
            return;
        }
        // Copied because Want or Missed may clear the queue while the lock is released.
        const Job job = queue_.front();
        queue_.erase(queue_.begin());
        working_ = true;
        lock.unlock();
        Result made;
        const bool ok = Make(job, made);
        lock.lock();
        working_ = false;
        decoding_ = nullptr;
        // Checked again because the wanted list may have changed during decoding.
        if (ok && Wanted(job)) {
            results_.push_back(std::move(made));
        }
        changed_.notify_all();
    }
}
