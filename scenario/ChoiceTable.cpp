// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#include "scenario/ChoiceTable.h"

#include <cstddef>
#include <string_view>

#include "formats/framework.h"
#include "formats/text.h"

namespace {

// Every option text is 15 full-width characters on screen; the choice window's
// labels are laid out for exactly that width.
constexpr int kOptionWidth = 15;

std::string OptionText(std::string_view wording_utf8) {
    std::string text = Cp932(wording_utf8);
    const std::string space = Cp932("\u3000");
    while (text.size() < kOptionWidth * space.size()) {
        text += space;
    }
    return text;
}

struct Wording {
    int option_count;
    std::string_view text[3];
    std::int32_t target[3];
};

// The wording of each record, at the scene where the story offers it. Records 5
// and 6 ask the same question twice; record 13's first and record 14's second
// answer are the same decision, to climb the hill.
constexpr Wording kWordings[kChoiceCount] = {
    {2, {"灯りのほうへ行く", "まっすぐ帰る"}, {35, 26, 0}},
    {2, {"もう少しここで話す", "古書店へ向かう"}, {55, 110, 0}},
    {3,
     {"家に帰って古い箱を開ける", "川沿いを歩いてみる", "神社の石段を上ってみる"},
     {65, 85, 100}},
    {2, {"澪さんに付いていく", "葵と一緒に駅へ向かう"}, {120, 180, 0}},
    {2, {"すべてを打ち明ける", "このまま黙っておく"}, {130, 144, 0}},
    {2, {"すべてを打ち明ける", "このまま黙っておく"}, {200, 216, 0}},
    {2, {"すぐに後を追う", "古書店で尋ねる"}, {5, 80, 0}},
    {2, {"葵を家まで送っていく", "一人で時計台を見に行く"}, {30, 25, 0}},
    {2, {"夜の神社へ行ってみる", "古書店をたずねる"}, {100, 110, 0}},
    {3, {"自分で開ける", "お姉さんに", "みんなで開ける"}, {40, 45, 50}},
    {3, {"月待橋へ行ってみる", "神社の様子を見てくる", "無人駅へ行く"}, {85, 100, 130}},
    {2, {"神社へ足を向ける", "駅の方へ歩く"}, {100, 130, 0}},
    {2, {"丘へ向かう", "時計台へ向かう"}, {280, 190, 0}},
    {2, {"時計台へ行く", "丘へ向かう"}, {190, 280, 0}},
};

std::array<TChoice, kChoiceCount> BuildTable() {
    // Value-initialising this array with {} crashes clang 14; the members'
    // own initialisers do the same work.
    std::array<TChoice, kChoiceCount> table;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const Wording& w = kWordings[i];
        TChoice& c = table[i];
        c.Id = static_cast<std::int32_t>(i + 1);
        c.OptionCount = w.option_count;
        for (int k = 0; k < 3; ++k) {
            // An unused third option is all padding, so it still has the width.
            c.OptionText[k] = OptionText(k < w.option_count ? w.text[k] : std::string_view{});
            c.Target[k] = w.target[k];
        }
    }
    return table;
}

}  // namespace

const std::array<TChoice, kChoiceCount>& ChoiceTable() {
    static const std::array<TChoice, kChoiceCount> table = BuildTable();
    return table;
}

const TChoice& ChoiceRecord(int number) {
    static const TChoice empty{0, 0, {}, {0, 0, 0}};
    if (number < 1 || number > kChoiceCount) {
        return empty;
    }
    return ChoiceTable()[static_cast<std::size_t>(number - 1)];
}

const std::string& ChapterTitle(int chapter) {
    static const std::array<std::string, 6> titles = {
        Cp932("第一夜"), Cp932("第二夜"), Cp932("第三夜"),
        Cp932("第四夜"), Cp932("第五話"), Cp932("第五話"),
    };
    static const std::string none;
    if (chapter < 1 || chapter > static_cast<int>(titles.size())) {
        return none;
    }
    return titles[static_cast<std::size_t>(chapter - 1)];
}
