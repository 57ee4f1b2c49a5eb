// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#pragma once

// The main window: it owns the game state and the scene table, receives every
// posted message that drives the game, and closing it ends the program. Its
// handlers are spread over files by topic: GameMain.cpp (layout, start-up, the
// message lines), Step.cpp (the scene step engine), Flow.cpp (title menu and
// chapters), Scene.cpp (scene pictures), Music.cpp and Save.cpp. The reading
// comforts (history, skip, auto, the keys beyond the button) are their own
// object, ReadingComforts (Comforts.cpp, Keys.cpp, History.cpp).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "game/DecodeAhead.h"
#include "game/PictureCache.h"
#include "game/PlayerFiles.h"
#include "game/StartPoint.h"
#include "platform/controls.h"
#include "platform/filedialogs.h"
#include "platform/framework.h"
#include "platform/jpegimage.h"
#include "platform/mediaplayer.h"
#include "scenario/SceneTable.h"

constexpr std::uint32_t WM_TITLE = WM_USER + 0;
constexpr std::uint32_t WM_STEP = WM_USER + 1;
constexpr std::uint32_t WM_BACKTOTITLE = WM_USER + 2;
constexpr std::uint32_t WM_START = WM_USER + 3;

// Interaction modes (3 and 4 are not used).
constexpr std::int32_t gmText = 0;
constexpr std::int32_t gmChoice = 1;
constexpr std::int32_t gmTitle = 2;
constexpr std::int32_t gmChapterCard = 5;

class ReadingComforts;

class TVelmora : public TForm {
public:
    // files: where the history of seen scenes and the settings are kept.
    explicit TVelmora(TApplication& app, const PlayerFiles& files = {});
    ~TVelmora() override;
    const char* ClassName() const override { return "TVelmora"; }

    // GameState.
    std::int32_t Chapter = 0;
    std::int32_t SceneIndex = 0;
    std::int32_t CurBack = 0;
    std::int32_t CurChara = 0;
    std::int32_t Mode = 0;
    std::int32_t Busy = 0;
    std::int32_t CurMusic = 0;
    std::int32_t MusicOn = 0;

    SceneTable Scenes;

    // Controls, created bottom to top of the drawing order.
    std::unique_ptr<TJPEGImage> JPEGImage1;
    std::unique_ptr<TJPEGImage> MainView;
    std::unique_ptr<TLabel> Label1;
    std::unique_ptr<TLabel> Label2;
    std::unique_ptr<TLabel> Label3;
    std::unique_ptr<TLabel> Label6;
    std::unique_ptr<TMediaPlayer> BGM;
    std::unique_ptr<TBitBtn> BitBtn1;
    std::unique_ptr<TPopupMenu> PopupMenu1;
    TMenuItem* Exit = nullptr;
    std::unique_ptr<TTimer> Timer1;
    std::unique_ptr<TSaveDialog> SaveDialog1;
    std::unique_ptr<TOpenDialog> OpenDialog1;

    // Start-up and the window's own handlers.
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void ExitClick(TObject* Sender);
    void DispMessage(std::int32_t index);
    void LoadScn(std::int32_t chapter);

    // The scene step engine.
    void BitBtn1Click(TObject* Sender);
    void Timer1Timer(TObject* Sender);
    void WMStep();

    // Title menu and chapters.
    void WMTitle();
    void WMBackToTitle();
    void StartChapter(std::int32_t number);
    void DisplayScene(std::int32_t number);

    // An author's aids (--chapter N --scene K). RequestStart, before the window
    // is shown, has it start there instead of at the title menu. StartAt
    // starts the chapter's scenario there, with its track: at its title card,
    // or with scene K stepped as a click steps it; a scenario that cannot be
    // read raises, as StartChapter does.
    void RequestStart(const StartPoint& start);
    void StartAt(const StartPoint& start);
    // Reads the current chapter's scenario file again and shows the scene on
    // screen (or the choice open) again from the new table: its picture,
    // character and lines. A file the reader refuses is told as the game tells
    // errors, and the table stays as it was. Nothing at the title menu.
    void ReloadScenario();

    // Scene pictures.
    void SetBack(std::int32_t number);
    void StandChara(std::int32_t number);

    // Music.
    void music(std::int32_t track);
    void BGMNotify(TObject* Sender);

    void HandleMessage(const TMessage& msg) override;

    // When the loop goes idle: has the pictures the next step can show
    // decoded on the worker, and lays out the lines it will show, while the
    // player reads.
    void WorkAheadWhenIdle();
    DecodeAhead& PicturesAhead() { return ahead_; }

    // Has the views read, decode and compose through cache, which outlives
    // the window, in place of the decode-ahead worker (a replay of many runs).
    // Set before the window is created, so the title picture goes through it.
    void UsePictureCache(PictureCache* cache);
    // The history, skipping, auto-advance and the other reading comforts.
    ReadingComforts& Comforts() { return *comforts_; }

private:
    void SceneStep();
    void OpenChoice(const TScene& scene);
    void ResolveChoice();
    void ChapterEnd();
    void GameEnd();
    void WMStart();
    // Shows e, then the title screen and menu.
    void ChapterCannotStart(const Exception& e);
    // Puts the window as the title menu always finds it: title mode, the title
    // picture and music, no scene, no lines, the advance button hidden.
    void ShowTitleScreen();
    // The question between chapters, and the save it leads to.
    void SaveOffer();
    // Runs the open dialog and reads the save chosen; false when cancelled.
    bool LoadGame(std::int32_t& chapter);
    void StartTitleMusic();
    // The error for a number in the scenario that no table holds.
    [[noreturn]] void BadScenarioNumber(const char* what_utf8, std::int32_t value) const;

    DecodeAhead ahead_;
    // What the wanted pictures were worked out for.
    struct AheadFor {
        std::int32_t mode, chapter, scene, back, chara;
        bool operator==(const AheadFor&) const = default;
    };
    std::optional<AheadFor> ahead_for_;
    PictureCache* pictures_ = nullptr;
    std::optional<StartPoint> start_;
    // The scene the last step showed, or tried to; -1 before the first.
    std::int32_t shown_scene_ = -1;
    std::unique_ptr<ReadingComforts> comforts_;
};

extern TVelmora* Velmora;
