// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// The scene picture: a background, and a character laid over it.

#include <algorithm>

#include "formats/bmp.h"
#include "formats/files.h"
#include "game/GameMain.h"
#include "game/ScenePicture.h"
#include "platform/framework.h"
#include "scenario/ChoiceTable.h"
#include "scenario/StepPicture.h"

void TVelmora::SetBack(std::int32_t number) {
    MainView->SetFileName(BackgroundFileName(number));
}

void TVelmora::StandChara(std::int32_t number) {
    // Composed on whatever the view shows; an empty view counts as white.
    if (MainView->PictureEmpty()) {
        MainView->Canvas();
    }
    const std::string name = CharacterFileName(number);
    // The reader sees only bytes: its refusal is told with the file's name.
    auto naming_file = [&](auto make) {
        try {
            return make();
        } catch (const EInvalidGraphic& e) {
            throw formats::NamingFile(e, name);
        }
    };
    const std::vector<std::uint8_t>* shown = MainView->ShownFileBytes();
    if (pictures_ != nullptr && shown != nullptr && !MainView->IndexedPicture().Empty()) {
        MainView->SetPicture(naming_file(
            [&] { return pictures_->Composite(*shown, MainView->IndexedPicture(), name); }));
        return;
    }
    if (shown != nullptr && pictures_ == nullptr) {
        if (std::optional<TBitmap> ready =
                ahead_.TakeComposite(*shown, formats::ResolveAssetPath(name))) {
            MainView->SetPicture(std::move(*ready));
            return;
        }
    }
    // Not made ahead, or the file changed since: read as it always was, so a
    // failure is the one it always was.
    const std::vector<std::uint8_t> bytes =
        pictures_ != nullptr ? pictures_->Read(name) : formats::ReadPictureFile(name);
    MainView->SetPicture(naming_file([&] {
        return MainView->IndexedPicture().Empty()
                   ? LayCharacter(MainView->Canvas(), formats::ReadBmp(bytes.data(), bytes.size()))
                   : LayCharacter(MainView->IndexedPicture(), bytes.data(), bytes.size());
    }));
}

void TVelmora::WorkAheadWhenIdle() {
    const AheadFor now{Mode, Chapter, SceneIndex, CurBack, CurChara};
    if (ahead_for_ == now) {
        return;
    }
    ahead_for_ = now;
    if (pictures_ != nullptr) {
        // Whatever the next step shows is kept already.
        return;
    }
    if (Mode == gmText && SceneIndex >= 0 && SceneIndex < kSceneTableSize) {
        // The lines the next step shows (DispMessage).
        const TScene& s = Scenes[static_cast<size_t>(SceneIndex)];
        Label1->LayOutAhead(s.Line1);
        Label2->LayOutAhead(s.Line2);
        Label3->LayOutAhead(s.Line3);
    }
    // What the step from scene index would draw, worked out as the step does.
    std::vector<DecodeAhead::Job> jobs;
    // A composite is made only for the one step that surely comes next; for
    // a choice's targets, their backgrounds.
    auto after = [&](std::int32_t index, bool with_character) {
        if (index < 0 || index >= kSceneTableSize) {
            return;
        }
        const PictureStep step =
            StepPicture({CurBack, CurChara}, Scenes[static_cast<size_t>(index)]);
        const bool new_chara = step.new_chara && with_character;
        if (!step.new_back && !new_chara) {
            // The background shown, or the decode the view keeps of it.
            return;
        }
        DecodeAhead::Job job;
        job.background = formats::ResolveAssetPath(BackgroundFileName(step.after.back));
        if (new_chara) {
            job.character = formats::ResolveAssetPath(CharacterFileName(step.after.chara));
        }
        if (std::find(jobs.begin(), jobs.end(), job) == jobs.end()) {
            jobs.push_back(job);
        }
    };
    if (Mode == gmText) {
        after(SceneIndex, true);
    } else if (Mode == gmChapterCard) {
        after(0, true);
    } else if (Mode == gmChoice && SceneIndex >= 0 && SceneIndex < kSceneTableSize) {
        const TChoice& c = ChoiceRecord(Scenes[static_cast<size_t>(SceneIndex)].ChoiceNo);
        for (std::int32_t k = 0; k < c.OptionCount && k < 3; ++k) {
            after(c.Target[static_cast<size_t>(k)], false);
        }
    }
    ahead_.Want(std::move(jobs));
}
