// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#pragma once

// Pictures made on a worker thread while the player reads, before the step
// that shows them asks. The step still reads its files: a result is used only
// for the very bytes it was made from, so a changed file shows its new content
// and a missing or broken one fails at the step as it always did. The worker
// reads files and decodes them; it never sees the game's state or a window.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "formats/bitmap.h"
#include "formats/jpeg.h"
#include "platform/framework.h"

class DecodeAhead {
public:
    // A picture the next step can show: a background file and, when character
    // is not empty, that character file laid over it. Paths as opened.
    struct Job {
        std::string background;
        std::string character;
        bool operator==(const Job&) const = default;
    };

    DecodeAhead();
    ~DecodeAhead();
    DecodeAhead(const DecodeAhead&) = delete;
    DecodeAhead& operator=(const DecodeAhead&) = delete;

    // The pictures wanted now. Results and queued work for anything else are
    // dropped; a job being worked on that is no longer wanted is dropped when
    // it ends.
    void Want(std::vector<Job> jobs);

    // The decode of a background made from exactly these bytes, if one is ready.
    // One the worker is decoding from them right now is waited for: sooner
    // than a decode of its own, and a large picture is not held twice. When
    // there is none, what is queued is dropped, so that the worker does not
    // make beside the step what the step makes itself.
    std::optional<formats::DecodedJpeg> TakeBackground(const std::vector<std::uint8_t>& bytes);
    // The composite of exactly these background bytes and the character file
    // at character_path as it now reads, if ready (or being made from that
    // background now, as above). The file is compared where it lies, so that
    // the step does not hold a second copy of a large character beside the one
    // kept here.
    std::optional<TBitmap> TakeComposite(const std::vector<std::uint8_t>& background,
                                         const std::string& character_path);

    // Called every few milliseconds on the thread that waits for the worker
    // in TakeBackground or TakeComposite: the windows keep answering.
    std::function<void()> WhileWaiting;

    // Waits until every wanted job has ended, made or failed.
    void Wait();
    // How many wanted pictures are ready (a failed job leaves none).
    std::size_t Ready();
    // Whether the worker is decoding a background it has read.
    bool Decoding();

private:
    struct Result {
        Job job;
        std::vector<std::uint8_t> background_bytes;
        std::optional<formats::DecodedJpeg> background;
        std::vector<std::uint8_t> character_bytes;
        std::optional<TBitmap> composite;
    };
    // False when the job fails.
    bool Make(const Job& job, Result& r);
    void Work();
    // Under the lock: waits while the worker reads a file or decodes these
    // very bytes.
    void WaitIfDecoding(std::unique_lock<std::mutex>& lock, const std::vector<std::uint8_t>& bytes);
    // Under the lock: drops what is queued and wanted.
    void Missed();
    bool Wanted(const Job& job) const;
    // Under the lock: forgets results whose pictures were both taken.
    void DropIfUsedUp();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Job> wanted_;
    std::vector<Job> queue_;
    std::vector<Result> results_;
    bool working_ = false;
    // The bytes of the background the worker is decoding, or null.
    const std::vector<std::uint8_t>* decoding_ = nullptr;
    bool stopping_ = false;
    std::thread worker_;
};
