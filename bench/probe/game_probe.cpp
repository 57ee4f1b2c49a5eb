// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// velmora-bench-probe MODE GAMEDIR: the game as the benchmarks measure it in a
// process of its own, on Qt's offscreen platform.
//
// title: starts the program as app/main.cpp does (system clock, the FluidSynth
// synthesiser with the soundfont loaded, but without a sound output, which a
// headless machine lacks) and ends the moment the title menu is up.
// soundfont: only what the music device does at start-up (its library opened,
// the synthesiser made with the soundfont's preset table, the title track's
// instruments loaded at its open) in the same way; prints how long it took.
// play: plays the story once from New Game to the game's end through the
// scripted player, with the synthesiser playing every track (50 ms of it
// rendered at each of the player's actions), and prints the peak and final
// resident memory.
// steps: New Game and six steps of the folder's first chapter, then the same
// memory figures.
// idle-title, idle-scene, idle-musicoff: the program as app/main.cpp starts
// it, with its sound output, brought by clicks to the title menu, to the
// first scene, or to the title menu with the music switched off; prints
// "ready" (or "ready silent" when there is no sound output) and waits there
// until it is killed.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "assets/assets.h"
#include "formats/files.h"
#include "game/GameWindows.h"
#include "platform/application.h"
#include "platform/automation.h"
#include "platform/clock.h"
#include "platform/framework.h"
#include "platform/mediaplayer.h"
#include "platform/memory.h"
#include "scenario/ScenarioFormat.h"
#include "tools/driver/Driver.h"
#include "tools/soak/Soak.h"

namespace {

// Any message box at start-up means the start-up went wrong.
class FailingDialogs : public platform::Dialogs {
public:
    TModalResult MessageBox(const platform::MessageBoxRequest& r) override {
        std::fprintf(stderr, "probe: message box at start-up: %s\n", r.text.c_str());
        _exit(1);
    }
    std::optional<std::string> FileDialog(const platform::FileDialogRequest&) override {
        return std::nullopt;
    }
};

// The music device, then the decode-ahead worker's thread, as app/main.cpp
// starts them before the toolkit.
template <class Device>
std::unique_ptr<Device> MusicFirst(std::unique_ptr<Device> device) {
    platform::PrestartWorkerThread();
    return device;
}

// The program as app/main.cpp puts it together, on the offscreen platform,
// reading the game folder it was started in. The music device comes first, so
// its soundfont loads while the toolkit starts.
struct Program {
    Program(std::unique_ptr<platform::MciDevice> device, platform::Dialogs& dialogs)
        : music(std::move(device)),
          backend(platform::CreateQtBackend(true)),
          app(*backend, clock, dialogs) {
        app.SetTitle(TApplication::TitleFromProgramPath("velmora"));
        if (assets::Blob icon = assets::Find("MAINICON"); icon.size > 0) {
            backend->SetIcon(icon.data, icon.size);
        }
        windows = std::make_unique<GameWindows>(app, music.get());
    }
    static const char* AssetsHere() {
        static char cwd[4096];
        formats::SetAssetDirectory(getcwd(cwd, sizeof cwd) != nullptr ? cwd : ".");
        return cwd;
    }
    std::unique_ptr<platform::MciDevice> music;
    std::unique_ptr<platform::Backend> backend;
    platform::SystemClock clock;
    TApplication app;
    std::unique_ptr<GameWindows> windows;
};

int Title() {
    Program::AssetsHere();
    FailingDialogs dialogs;
    Program p(MusicFirst(platform::CreateFluidSynthRenderer(platform::DefaultSoundfontPath())),
              dialogs);
    TApplication& app = p.app;
    GameWindows& windows = *p.windows;
    app.SetIdleHook([&] {
        if (windows.Choice().Visible() && windows.Main().JPEGImage1->Shows() == kTitlePictureName) {
            _exit(0);
        }
        return true;
    });
    windows.ShowMainWindow();
    app.Run();
    std::fprintf(stderr, "probe: the title menu never came up\n");
    return 1;
}

int Soundfont() {
    const auto t0 = std::chrono::steady_clock::now();
    std::unique_ptr<platform::MciDevice> music =
        platform::CreateFluidSynthRenderer(platform::DefaultSoundfontPath());
    // Opening a track waits for the soundfont.
    if (music->Open(TrackFileName(0)) != 0) {
        std::fprintf(stderr, "probe: the title track did not open\n");
        return 1;
    }
    const auto t1 = std::chrono::steady_clock::now();
    std::printf("soundfont_ms %.3f\n", std::chrono::duration<double, std::milli>(t1 - t0).count());
    return 0;
}

// Message boxes counted, not shown: the one a machine without sound output
// gives at start-up.
class CountingDialogs : public platform::Dialogs {
public:
    TModalResult MessageBox(const platform::MessageBoxRequest& r) override {
        std::fprintf(stderr, "probe: message box: %s\n", r.text.c_str());
        ++boxes;
        return TModalResult::OK;
    }
    std::optional<std::string> FileDialog(const platform::FileDialogRequest&) override {
        return std::nullopt;
    }
    int boxes = 0;
};

void Click(TControl& c) {
    const int x = c.Left() + c.Width() / 2, y = c.Top() + c.Height() / 2;
    platform::automation::SendMouse(c.Owner(), platform::InputEvent::Kind::MouseDown,
                                    platform::MouseButton::Left, x, y);
    platform::automation::SendMouse(c.Owner(), platform::InputEvent::Kind::MouseUp,
                                    platform::MouseButton::Left, x, y);
}

int Idle(const std::string& mode) {
    Program::AssetsHere();
    CountingDialogs dialogs;
    Program p(MusicFirst(platform::CreateFluidSynthDevice(platform::DefaultSoundfontPath())),
              dialogs);
    TApplication& app = p.app;
    GameWindows& windows = *p.windows;
    TVelmora& m = windows.Main();
    int stage = 0;
    app.SetIdleHook([&] {
        const bool title = windows.Choice().Visible() && m.Mode == gmTitle;
        bool ready = false;
        if (mode == "idle-title") {
            ready = title;
        } else if (mode == "idle-scene") {
            if (title && stage == 0) {
                stage = 1;
                Click(*windows.Choice().Select1);
            } else if (m.Mode == gmChapterCard && m.BitBtn1->Enabled() && stage == 1) {
                stage = 2;
                Click(*m.BitBtn1);
            }
            // Once the button is back, nothing more happens until the player clicks.
            ready = m.Mode == gmText && !m.Label1->Caption().empty() && m.BitBtn1->Enabled();
        } else {
            if (title && stage == 0) {
                stage = 1;
                Click(*windows.Choice().Select3);
            } else if (windows.Options().Visible() && stage == 1) {
                stage = 2;
                Click(*windows.Options().CheckBox1);
                Click(*windows.Options().Button1);
            }
            ready = title && stage == 2 && m.MusicOn == 0;
        }
        if (ready) {
            std::printf(dialogs.boxes == 0 ? "ready\n" : "ready silent\n");
            std::fflush(stdout);
            // From here the loop waits as the program's does.
            app.PostCallback([&] { app.SetIdleHook(nullptr); });
        }
        return true;
    });
    windows.ShowMainWindow();
    app.Run();
    return 0;
}

constexpr int kMusicPerActionMs = 50;

int Play(const std::string& dir, int steps) {
    long errors = 0;
    bool question = false;
    soak::LineSink sink([&](const std::string& line) {
        if (line.rfind("question ", 0) == 0) {
            question = true;
        } else if (line.rfind("error-box ", 0) == 0) {
            std::fprintf(stderr, "probe: %s\n", line.c_str());
            ++errors;
        }
    });
    std::ostream log(&sink);
    std::unique_ptr<platform::RenderingDevice> music =
        platform::CreateFluidSynthRenderer(platform::DefaultSoundfontPath());
    platform::PrestartWorkerThread();
    driver::Driver d(dir, log);
    // Painted as the program paints, so that the windows' pictures count.
    d.App().SetPaintWhenIdle(true);
    TVelmora& m = d.Windows().Main();
    // The title track opened on the driver's recording device; every later
    // track opens on the synthesiser.
    m.BGM->SetDevice(music.get());
    bool started = false, ended = false;
    int clicks = 0;
    const bool ok = d.Run([&]() -> std::optional<std::string> {
        // The music sounds between the player's actions, as it does while
        // they read: the synthesiser works, and holds the instruments of
        // each track it plays (the game's tracks set them all at their start).
        music->Render(kMusicPerActionMs);
        TSelction& choice = d.Windows().Choice();
        if (question) {
            question = false;
            return "answer no";
        }
        if (m.Mode == gmTitle && choice.Visible()) {
            if (started) {
                ended = true;
                return std::nullopt;
            }
            started = true;
            return "click Select1";
        }
        if (m.Mode == gmChoice && choice.Visible()) {
            return "click Select1";
        }
        if (m.BitBtn1->Visible()) {
            if (!m.BitBtn1->Enabled()) {
                return "tick";
            }
            if (steps > 0 && clicks++ == steps) {
                ended = true;
                return std::nullopt;
            }
            return "click BitBtn1";
        }
        std::fprintf(stderr, "probe: the game stopped in mode %d\n", m.Mode);
        return std::nullopt;
    });
    const soak::Memory memory = soak::ReadMemory();
    std::printf("peak_kb %ld\nfinal_kb %ld\n", memory.hwm_kb, memory.rss_kb);
    return ok && ended && errors == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    platform::SetUpMemory();
    platform::SetUpSoundOutput();
    const std::string mode = argc == 3 ? argv[1] : "";
    if (mode == "play") {
        return Play(argv[2], 0);
    }
    if (mode == "steps") {
        return Play(argv[2], 6);
    }
    if (mode == "title" || mode == "soundfont" || mode.rfind("idle-", 0) == 0) {
        if (chdir(argv[2]) != 0) {
            std::perror(argv[2]);
            return 2;
        }
        return mode == "title" ? Title() : mode == "soundfont" ? Soundfont() : Idle(mode);
    }
    std::fprintf(stderr,
                 "usage: velmora-bench-probe "
                 "title|soundfont|play|steps|idle-title|idle-scene|idle-musicoff GAMEDIR\n");
    return 2;
}
