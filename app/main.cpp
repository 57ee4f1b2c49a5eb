// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// Velmora: the program. It reads its game files from the folder it is started in.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "assets/assets.h"
#include "formats/files.h"
#include "game/GameWindows.h"
#include "game/StartPoint.h"
#include "platform/application.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/framework.h"
#include "platform/instance.h"
#include "platform/mediaplayer.h"
#include "platform/memory.h"

int main(int argc, char** argv) {
    // An author may start at a chapter or scene; nothing else is read.
    std::optional<StartPoint> start;
    if (const std::string wrong = ParseStartOptions({argv + 1, argv + argc}, start);
        !wrong.empty()) {
        std::fprintf(stderr, "velmora: %s\nusage: velmora [--chapter N [--scene K]]\n%s",
                     wrong.c_str(), kStartOptionsHelp);
        return 2;
    }
    platform::SetUpMemory();
    platform::SetUpSoundOutput();
    platform::SetUpRuntimeFolder();
    char cwd[4096];
    formats::SetAssetDirectory(getcwd(cwd, sizeof cwd) != nullptr ? cwd : ".");
    if (start) {
        if (const std::string why = StartProblem(*start); !why.empty()) {
            std::fprintf(stderr, "velmora: %s\n", why.c_str());
            return 2;
        }
    }
    // A second start for the same game folder on the same desktop brings the
    // running game forward instead of playing a second one over it. Without
    // a screen (the offscreen platform) there is nothing to bring forward.
    const auto env = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value != nullptr ? value : "");
    };
    const bool headless = env("QT_QPA_PLATFORM").rfind("offscreen", 0) == 0;
    std::unique_ptr<platform::InstanceLock> instance = platform::InstanceLock::Claim(
        formats::AssetDirectory() + '\n' + env("DISPLAY") + '\n' + env("WAYLAND_DISPLAY"),
        headless);
    if (!instance) {
        std::fprintf(stderr, "velmora: the game in %s is running already; brought it forward\n",
                     formats::AssetDirectory().c_str());
        return 0;
    }

    // The music device first: its soundfont loads while the toolkit starts.
    std::unique_ptr<platform::MciDevice> music =
        platform::CreateFluidSynthDevice(platform::DefaultSoundfontPath());
    platform::PrestartWorkerThread();
    std::unique_ptr<platform::Backend> backend = platform::CreateQtBackend(false);
    std::unique_ptr<platform::Dialogs> dialogs = platform::CreateQtDialogs();
    platform::SystemClock clock;
    TApplication app(*backend, clock, *dialogs);
    app.SetTitle(TApplication::TitleFromProgramPath(argv[0]));
    if (assets::Blob icon = assets::Find("MAINICON"); icon.size > 0) {
        backend->SetIcon(icon.data, icon.size);
    }

    GameWindows windows(app, music.get(), nullptr,
                        PlayerFiles::ForGameFolder(formats::AssetDirectory()));
    if (instance->Fd() >= 0) {
        backend->WatchReadable(instance->Fd(), [&] {
            // Raised in turn with the player's input, never in the middle of
            // a step that lets the window system in while it decodes.
            if (instance->TakeRequests()) {
                app.PostCallback([&windows] { windows.BringForward(); });
            }
        });
    }
    // As big as the screen allows, crisp, or as the player last had it; F11,
    // Alt+Enter and Ctrl+Plus, Minus, 0 and wheel change it.
    windows.UseDisplaySettings();
    if (start) {
        windows.Main().RequestStart(*start);
    }
    windows.ShowMainWindow();
    app.Run();
    return 0;
}
