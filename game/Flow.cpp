// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// Where the game stands between scenes: the title menu, the start and end of
// each chapter, and the end of the game.

#include <memory>

#include "formats/exceptions.h"
#include "formats/files.h"
#include "game/Comforts.h"
#include "game/GameMain.h"
#include "platform/framework.h"
#include "scenario/ChoiceTable.h"
#include "scenario/StepPicture.h"
#include "windows/CFGWin.h"
#include "windows/SelWin.h"

void TVelmora::WMTitle() {
    BitBtn1->SetVisible(false);
    music(0);
    Selction->Select1->SetCaption("New Game");
    Selction->Select2->SetCaption("Load Game");
    Selction->Select3->SetCaption("Option");
    Selction->Select3->SetVisible(true);
    Selction->Select4->SetCaption("Exit");
    Selction->ShowModal();
    switch (Selction->Selected) {
        case 1:
        case 2: {
            std::int32_t chapter = 1;
            try {
                if (Selction->Selected == 2 && !LoadGame(chapter)) {
                    App().PostMessage(Velmora, WM_TITLE);
                    return;
                }
                StartChapter(chapter);
            } catch (const Exception& e) {
                // A save that cannot be read, or a chapter that cannot start,
                // is reported and the title menu comes back.
                App().ShowException(e);
                App().PostMessage(Velmora, WM_TITLE);
                return;
            }
            music(chapter);
            break;
        }
        case 3:
            Config->ShowModal();
            App().PostMessage(Velmora, WM_TITLE);
            break;
        case 4:
            Close();
            break;
        default:
            // The menu closed with nothing picked: offer it again rather than
            // leave the title picture without a way on.
            if (!App().Terminated()) {
                App().PostMessage(Velmora, WM_TITLE);
            }
            break;
    }
}

void TVelmora::WMBackToTitle() {
    App().PostMessage(Velmora, WM_TITLE);
}

void TVelmora::StartChapter(std::int32_t number) {
    Chapter = number;
    SceneIndex = 0;
    LoadScn(Chapter);
    JPEGImage1->SetVisible(false);
    Mode = gmChapterCard;
    BitBtn1->SetVisible(true);
    DisplayScene(Chapter);
    Comforts().ChapterStartedFromTitle();
}

void TVelmora::RequestStart(const StartPoint& start) {
    start_ = start;
}

void TVelmora::WMStart() {
    const StartPoint start = *start_;
    start_.reset();
    try {
        StartAt(start);
    } catch (const Exception& e) {
        ChapterCannotStart(e);
    }
}

void TVelmora::StartAt(const StartPoint& start) {
    if (!start.scene) {
        StartChapter(start.chapter);
    } else {
        Chapter = start.chapter;
        SceneIndex = *start.scene;
        LoadScn(Chapter);
        JPEGImage1->SetVisible(false);
        Label6->SetVisible(false);
        BitBtn1->SetVisible(true);
        Mode = gmText;
    }
    try {
        music(Chapter);
    } catch (const Exception& e) {
        // A missing track is told and the chapter goes on in silence.
        App().ShowException(e);
    }
    if (start.scene) {
        // The picture a player coming to the scene by the shortest way sees
        // before its step, so that a scene keeping the background or the
        // character shows them.
        CurBack = 0;
        CurChara = 0;
        if (const std::optional<ShownPicture> shown = ShownBefore(Scenes, *start.scene)) {
            try {
                if (shown->back != 0) {
                    SetBack(shown->back);
                    CurBack = shown->back;
                }
                if (shown->chara != 0) {
                    StandChara(shown->chara);
                    CurChara = shown->chara;
                }
            } catch (const Exception& e) {
                App().ShowException(e);
            }
        }
        // The scene is stepped as a click on the advance button steps it.
        Busy = 1;
        BitBtn1->SetEnabled(false);
        App().PostMessage(Velmora, WM_STEP);
    }
}

void TVelmora::ReloadScenario() {
    if (Mode != gmText && Mode != gmChoice && Mode != gmChapterCard) {
        return;
    }
    // Read over a copy, as the game reads over its table, so that a refused
    // file leaves the table as it was.
    auto fresh = std::make_unique<SceneTable>(Scenes);
    try {
        const std::string name = ScenarioFileName(Chapter);
        LoadScenarioFile(*fresh, formats::ResolveAssetPath(name), name);
    } catch (const Exception& e) {
        App().ShowException(e);
        return;
    }
    Scenes = *fresh;
    ahead_for_.reset();
    // On the chapter card nothing of the table is shown yet.
    if (Mode == gmChapterCard || shown_scene_ < 0) {
        return;
    }
    if (Mode == gmChoice) {
        Mode = gmText;
        Selction->Close();
    }
    SceneIndex = shown_scene_;
    Comforts().SceneShownAgain();
    try {
        SceneStep();
    } catch (const Exception& e) {
        // As a failed step: told, and the next click tries again.
        Busy = 0;
        App().ShowException(e);
    }
}

void TVelmora::DisplayScene(std::int32_t number) {
    MainView->ClearPicture();
    Label1->SetCaption("");
    Label2->SetCaption("");
    Label3->SetCaption("");
    // Chapters without a title show an empty card.
    Label6->SetCaption(ChapterTitle(number));
    Label6->SetVisible(true);
    Comforts().CardShown(Label6->Caption());
}

void TVelmora::ChapterEnd() {
    BitBtn1->SetVisible(false);
    Chapter = Chapter + 1;
    if (Chapter <= kChapterCount) {
        SaveOffer();
    }
    if (Chapter > kChapterCount) {
        GameEnd();
        return;
    }
    SceneIndex = 0;
    try {
        LoadScn(Chapter);
    } catch (const Exception& e) {
        ChapterCannotStart(e);
        return;
    }
    BitBtn1->SetVisible(true);
    try {
        music(Chapter);
    } catch (const Exception& e) {
        // A missing track is told and the chapter goes on in silence.
        App().ShowException(e);
    }
    DisplayScene(Chapter);
    Mode = gmChapterCard;
}

void TVelmora::ChapterCannotStart(const Exception& e) {
    // As when New Game cannot start its chapter: the error, then the title
    // menu, rather than a screen with no way on.
    App().ShowException(e);
    ShowTitleScreen();
    App().PostMessage(Velmora, WM_TITLE);
}

void TVelmora::GameEnd() {
    MusicOn = 1;
    ShowTitleScreen();
    App().PostMessage(Velmora, WM_BACKTOTITLE);
}

void TVelmora::ShowTitleScreen() {
    Mode = gmTitle;
    CurChara = 0;
    CurBack = 0;
    // The title music and picture may fail; the menu must come back all the same.
    try {
        music(0);
    } catch (const Exception& e) {
        App().ShowException(e);
    }
    MainView->ClearPicture();
    Label1->SetCaption("");
    Label2->SetCaption("");
    Label3->SetCaption("");
    Label6->SetVisible(false);
    Selction->Select4->SetVisible(true);
    BitBtn1->SetVisible(false);
    JPEGImage1->SetVisible(true);
    try {
        JPEGImage1->SetFileName(kTitlePictureName);
    } catch (const Exception& e) {
        App().ShowException(e);
    }
}
