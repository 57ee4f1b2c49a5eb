// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// The scene step engine: the advance request, the one-second re-enable, and the
// step itself with its choices.

#include <cstdio>

#include "formats/exceptions.h"
#include "formats/text.h"
#include "game/Comforts.h"
#include "game/GameMain.h"
#include "platform/framework.h"
#include "scenario/ChoiceTable.h"
#include "scenario/StepPicture.h"
#include "windows/SelWin.h"

namespace {

bool InSceneTable(std::int32_t index) {
    return index >= 0 && index < kSceneTableSize;
}

}  // namespace

void TVelmora::BitBtn1Click(TObject*) {
    if (Comforts().HoldsAdvance()) {
        return;
    }
    // Runs on the click and whenever the button receives the focus; each
    // request disables the button, so each costs one click, Tab or return.
    if (Mode == gmText && Busy == 0) {
        Busy = 1;
        BitBtn1->SetEnabled(false);
        App().PostMessage(Velmora, WM_STEP);
    }
    if (Mode == gmChapterCard) {
        Mode = gmText;
        Busy = 1;
        Label6->SetVisible(false);
        BitBtn1->SetEnabled(false);
        App().PostMessage(Velmora, WM_STEP);
    }
}

void TVelmora::Timer1Timer(TObject*) {
    if (!BitBtn1->Enabled()) {
        BitBtn1->SetEnabled(true);
    }
}

void TVelmora::WMStep() {
    if (Mode == gmText) {
        try {
            SceneStep();
        } catch (...) {
            // A failed step (a picture that would not load) may be tried again
            // with the next click.
            Busy = 0;
            throw;
        }
    } else if (Mode == gmChoice) {
        ResolveChoice();
    }
}

void TVelmora::BadScenarioNumber(const char* what_utf8, std::int32_t value) const {
    char text[256];
    std::snprintf(text, sizeof text, "%s の場面 %d: %s %d は使えません",
                  ScenarioFileName(Chapter).c_str(), SceneIndex, what_utf8, value);
    throw Exception(Cp932(text));
}

void TVelmora::SceneStep() {
    if (!InSceneTable(SceneIndex)) {
        BadScenarioNumber("場面番号", SceneIndex);
    }
    shown_scene_ = SceneIndex;
    const TScene& s = Scenes[static_cast<size_t>(SceneIndex)];
    const PictureStep picture = StepPicture({CurBack, CurChara}, s);
    // The numbers change only once what they name is drawn, so a failed
    // step is tried again whole.
    if (picture.new_back) {
        SetBack(picture.after.back);
        CurBack = picture.after.back;
        CurChara = 0;
    }
    if (picture.new_chara) {
        // A fresh copy of the background, without the character shown before.
        SetBack(CurBack);
        StandChara(picture.after.chara);
        CurChara = picture.after.chara;
    }
    if (picture.drop_chara) {
        SetBack(CurBack);
        CurChara = 0;
    }
    DispMessage(SceneIndex);
    Busy = 0;
    const std::int32_t next = s.Next;
    if (next == 0) {
        OpenChoice(s);
        return;
    }
    if (next >= kChapterEnd) {
        SceneIndex = next;
        ChapterEnd();
        return;
    }
    if (!InSceneTable(next)) {
        BadScenarioNumber("次の場面番号", next);
    }
    SceneIndex = next;
}

void TVelmora::OpenChoice(const TScene& s) {
    if (s.ChoiceNo < 1 || s.ChoiceNo > kChoiceCount) {
        BadScenarioNumber("選択肢番号", s.ChoiceNo);
    }
    const TChoice& c = ChoiceRecord(s.ChoiceNo);
    Selction->Select1->SetCaption(c.OptionText[0]);
    Selction->Select2->SetCaption(c.OptionText[1]);
    if (c.OptionCount == 3) {
        Selction->Select3->SetVisible(true);
        Selction->Select3->SetCaption(c.OptionText[2]);
    } else {
        Selction->Select3->SetVisible(false);
    }
    Selction->Select4->SetVisible(false);
    Selction->SetFormStyle(TFormStyle::StayOnTop);
    Selction->Show();
    Mode = gmChoice;
}

void TVelmora::ResolveChoice() {
    const std::int32_t k = Selction->Selected;
    if (k < 1 || k > 3) {
        return;
    }
    const TChoice& c = ChoiceRecord(Scenes[static_cast<size_t>(SceneIndex)].ChoiceNo);
    const std::int32_t target = c.Target[static_cast<size_t>(k - 1)];
    if (!InSceneTable(target)) {
        BadScenarioNumber("選択肢の行き先", target);
    }
    SceneIndex = target;
    Mode = gmText;
    Busy = 0;
    App().PostMessage(Velmora, WM_STEP);
}
