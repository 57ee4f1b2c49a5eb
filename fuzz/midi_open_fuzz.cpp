// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// MIDI open: the bytes as a track file, opened by the FluidSynth device without a
// sound output. A refused file must say why and leave nothing open. An accepted
// one must have a length and must not end as soon as it starts, which is what a
// file does that the synthesiser's own reader cannot follow (its player rounds
// to the nearest tick at every tempo change, so it may run up to twice as fast
// as the tempo map says, but no faster); a short one must play to its end.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/framework.h"
#include "platform/mediaplayer.h"

namespace {

constexpr std::int64_t kPlayedThroughMs = 2000;
constexpr int kStepMs = 20;

char g_scratch[] = "/tmp/velmora-midi-fuzz-XXXXXX";

void RemoveScratch() {
    unlink(g_scratch);
}

std::string ScratchPath() {
    const int fd = mkstemp(g_scratch);
    if (fd < 0) {
        std::abort();
    }
    close(fd);
    std::atexit(&RemoveScratch);
    return g_scratch;
}

void Check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = ScratchPath();
    static std::unique_ptr<platform::RenderingDevice> device =
        platform::CreateFluidSynthRenderer(platform::DefaultSoundfontPath());
    static std::vector<TMPNotifyValues> completions;
    static bool wired = false;
    if (!wired) {
        device->SetCompletion([](TMPNotifyValues v) { completions.push_back(v); });
        wired = true;
    }
    completions.clear();

    FILE* f = std::fopen(path.c_str(), "wb");
    Check(f != nullptr);
    Check(size == 0 || std::fwrite(data, 1, size, f) == size);
    std::fclose(f);

    const int code = device->Open(path);
    if (code != 0) {
        Check(!device->IsOpen());
        Check(!device->ErrorText(code).empty());
        return 0;
    }
    const std::int64_t length = device->Length();
    Check(length > 0);
    Check(device->Position() == 0);
    device->Play(true);
    device->Render(kStepMs);
    Check(device->Position() <= length);
    // A file the synthesiser's reader refuses ends as soon as it starts.
    Check(length < 8 * kStepMs || completions.empty());
    if (length <= kPlayedThroughMs) {
        std::int64_t rendered = kStepMs;
        while (completions.empty() && rendered < 2 * length + 4000) {
            device->Render(kStepMs);
            rendered += kStepMs;
            Check(device->Position() <= length);
        }
        Check(completions.size() == 1 && completions[0] == TMPNotifyValues::nvSuccessful);
        Check(device->Position() == length);
    }
    device->Close();
    Check(!device->IsOpen());
    return 0;
}
