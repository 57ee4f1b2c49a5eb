// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// Save files, and the save question between chapters.

#include "game/SaveFile.h"
#include "platform/framework.h"

#include <array>
#include <cstdio>

#include "formats/exceptions.h"
#include "formats/files.h"
#include "formats/text.h"
#include "game/GameMain.h"
#include "scenario/ChoiceTable.h"

namespace {

constexpr std::size_t kSaveSize = 160;

struct TSaveData {
    std::int32_t Chapter = 0;

    // Shifting byte by byte gives little-endian order on any machine: chapter 3 becomes 03 00 00
    // 00, followed by 156 zero bytes.
    std::array<std::uint8_t, kSaveSize> Encode() const {
        std::array<std::uint8_t, kSaveSize> bytes{};
        const auto v = static_cast<std::uint32_t>(Chapter);
        for (int i = 0; i < 4; ++i) {
            bytes[static_cast<size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
        }
        return bytes;
    }
    // Needs at least four bytes; ReadSaveFile passes a block of kSaveSize. Each byte is widened to
    // unsigned before the shift, as a value of 0x80 or more moved up 24 bits would overflow a
    // signed int.
    static TSaveData Decode(const std::vector<std::uint8_t>& bytes) {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            v |= static_cast<std::uint32_t>(bytes[static_cast<size_t>(i)]) << (8 * i);
        }
        return TSaveData{static_cast<std::int32_t>(v)};
    }
};

}  // namespace

void WriteSaveFile(const std::string& path, std::int32_t chapter) {
    const auto bytes = TSaveData{chapter}.Encode();
    formats::ReplaceFileContents(path, bytes.data(), bytes.size());
}

std::int32_t ReadSaveFile(const std::string& path) {
    const TSaveData save = TSaveData::Decode(formats::ReadBlockForUpdate(path, kSaveSize));
    if (ChapterTitle(save.Chapter).empty()) {
        char text[128];
        std::snprintf(text, sizeof text, "このセーブデータの章番号 %d は読み込めません",
                      save.Chapter);
        throw EInOutError(106, Cp932(text) + ": " + formats::ShownPath(path));
    }
    return save.Chapter;
}

void TVelmora::SaveOffer() {
    // Chapter is the one to resume at, so past the last chapter there is nothing to save and no
    // question is asked.
    if (Chapter > kChapterCount) {
        return;
    }
    platform::MessageBoxRequest question;
    question.text = Cp932("セーブしますか？");
    question.caption = "Orvenne";
    question.buttons = TMsgDlgButtons::YesNo;
    question.icon = TMsgDlgIcon::None;
    question.system_modal = true;
    if (App().GetDialogs().MessageBox(question) != TModalResult::Yes) {
        return;
    }
    if (!SaveDialog1->Execute()) {
        return;
    }
    try {
        WriteSaveFile(SaveDialog1->FileName, Chapter);
    } catch (const EInOutError& e) {
        // The player is told, and the next chapter still begins: a failed save
        // must not leave the game without a way on.
        App().ShowException(e);
    }
}

// chapter is assigned only after a successful read, so it keeps its value on a cancel or an error.
// Unlike in SaveOffer, read errors pass on to the caller.
bool TVelmora::LoadGame(std::int32_t& chapter) {
    if (!OpenDialog1->Execute()) {
        return false;
    }
    chapter = ReadSaveFile(OpenDialog1->FileName);
    return true;
}
