// velmora-bench-probe title|play GAMEDIR: the game as the benchmarks measure it
// in a process of its own, on Qt's offscreen platform.
//
// title: starts the program as app/main.cpp does (system clock, the FluidSynth
// synthesiser with the soundfont loaded, but without a sound output, which a
// headless machine lacks) and ends the moment the title menu is up.
// play: plays the story once from New Game to the game's end through the
// scripted player, with the synthesiser playing every track, and prints the
// peak and final resident memory.

#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "assets/assets.h"
#include "game/GameWindows.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/mediaplayer.h"
#include "tools/soak/Soak.h"

namespace {

// Any message box at start-up means the start-up went wrong.
class FailingDialogs : public Dialogs {
public:
    TModalResult MessageBox(const MessageBoxRequest& r) override {
        std::fprintf(stderr, "probe: message box at start-up: %s\n", r.text.c_str());
        _exit(1);
    }
    std::optional<std::string> FileDialog(const FileDialogRequest&) override {
        return std::nullopt;
    }
};

int Title() {
    char cwd[4096];
    platform::SetAssetDirectory(getcwd(cwd, sizeof cwd) != nullptr ? cwd : ".");
    // As the program does: the music device first, so its soundfont loads
    // while the toolkit starts.
    std::unique_ptr<MciDevice> music = CreateFluidSynthRenderer(DefaultSoundfontPath());
    std::unique_ptr<Backend> backend = CreateQtBackend(true);
    FailingDialogs dialogs;
    SystemClock clock;
    TApplication app(*backend, clock, dialogs);
    app.SetTitle(TApplication::TitleFromProgramPath("velmora"));
    if (assets::Blob icon = assets::Find("MAINICON"); icon.size > 0) {
        backend->SetIcon(icon.data, icon.size);
    }
    GameWindows windows(app, music.get());
    app.SetIdleHook([&] {
        if (windows.Choice().Visible() && windows.Main().JPEGImage1->Shows() == "RVTitle.jpg") {
            _exit(0);
        }
        return true;
    });
    windows.ShowMainWindow();
    app.Run();
    std::fprintf(stderr, "probe: the title menu never came up\n");
    return 1;
}

int Play(const std::string& dir) {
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
    std::unique_ptr<MciDevice> music = CreateFluidSynthRenderer(DefaultSoundfontPath());
    driver::Driver d(dir, log);
    // Painted as the program paints, so that the windows' pictures count.
    d.App().SetPaintWhenIdle(true);
    TVelmora& m = d.Windows().Main();
    // The title track opened on the driver's recording device; every later
    // track opens on the synthesiser.
    m.BGM->SetDevice(music.get());
    bool started = false, ended = false;
    const bool ok = d.Run([&]() -> std::optional<std::string> {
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
            return m.BitBtn1->Enabled() ? "click BitBtn1" : "tick";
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
    const std::string mode = argc == 3 ? argv[1] : "";
    if (mode == "title") {
        if (chdir(argv[2]) != 0) {
            std::perror(argv[2]);
            return 2;
        }
        return Title();
    }
    if (mode == "play") {
        return Play(argv[2]);
    }
    std::fprintf(stderr, "usage: velmora-bench-probe title|play GAMEDIR\n");
    return 2;
}
