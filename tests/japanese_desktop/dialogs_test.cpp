// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// The real message boxes and file dialogs on a Japanese desktop: Qt's own words
// in Japanese, and each box in front of the window it belongs to.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "formats/text.h"
#include "platform/automation.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/framework.h"
#include "tests/support/TestApp.h"

// The last argument of 1 replaces values already set by the user's shell. Both variables have to
// be in place before Qt reads the locale, because that decides the language of its own button
// texts and titles.
void SetTestProgramEnvironment() {
    setenv("LANGUAGE", "ja", 1);
    setenv("LC_ALL", "ja_JP.UTF-8", 1);
}

namespace {

// The members are built in the order written: the form and the Qt dialogs need the application
// that t sets up, so t stays first.
struct Desktop {
    test::TestApp t;
    std::unique_ptr<platform::Dialogs> real = platform::CreateQtDialogs();
    TForm main{t.app};

    Desktop() {
        main.SetClientSize(200, 100);
        main.Create();
        main.Show();
        // Puts the real Qt dialogs in place of the ones TestApp starts with; the requests made
        // through GetDialogs then open actual windows.
        t.app.SetDialogs(*real);
        t.Settle();
    }
    ~Desktop() { t.app.SetIdleHook(nullptr); }

    // Runs show() while the idle hook looks at the dialog and presses answer.
    platform::automation::DialogFacts WhileShowing(const std::function<void()>& show,
                                                   const std::string& answer) {
        platform::automation::DialogFacts seen;
        // show() does not return until the dialog is answered, so looking and pressing happen from
        // the idle hook while it waits. Once seen.showing is true, later calls leave the dialog
        // alone, so the answer is pressed once and the facts stay those of the first look.
        t.app.SetIdleHook([&] {
            if (!seen.showing) {
                seen = platform::automation::DescribeDialog();
                EXPECT_TRUE(platform::automation::PressDialogButton(answer)) << answer;
            }
            return true;
        });
        show();
        t.app.SetIdleHook(nullptr);
        return seen;
    }
};

TEST(JapaneseDesktop, MessageBoxesSpeakJapaneseAndStayInFrontOfTheirWindow) {
    Desktop d;
    platform::MessageBoxRequest question;
    question.text = Cp932("セーブしますか？");
    question.caption = "Orvenne";
    question.buttons = TMsgDlgButtons::YesNo;
    // This flag is what sets the two boxes apart: with it the box has no owner and stays on top,
    // while the error box below, without it, belongs to the main form and keeps out of the
    // taskbar.
    question.system_modal = true;
    TModalResult answer = TModalResult::None;
    const platform::automation::DialogFacts q =
        d.WhileShowing([&] { answer = d.t.app.GetDialogs().MessageBox(question); }, "はい(&Y)");
    EXPECT_EQ(q.buttons, (std::vector<std::string>{"はい(&Y)", "いいえ(&N)"}));
    EXPECT_EQ(answer, TModalResult::Yes);
    EXPECT_EQ(q.title, "Orvenne");
    // Above every window, with no owner, and a taskbar entry of its own.
    EXPECT_TRUE(q.stays_on_top);
    EXPECT_EQ(q.owner, nullptr);
    EXPECT_FALSE(q.skip_taskbar);
    EXPECT_FALSE(q.minimize_button || q.maximize_button || q.close_button);
    EXPECT_TRUE(q.drawn_caption);

    platform::MessageBoxRequest error;
    error.text = Cp932("ﾌｧｲﾙが見つかりません.");
    error.caption = "velmora";
    error.icon = TMsgDlgIcon::Stop;
    const platform::automation::DialogFacts e =
        d.WhileShowing([&] { d.t.app.GetDialogs().MessageBox(error); }, "OK");
    // Stops here if no box was seen, since the facts below would then be mere defaults.
    ASSERT_TRUE(e.showing);
    EXPECT_EQ(e.owner, &d.main);
    EXPECT_TRUE(e.skip_taskbar);
    EXPECT_FALSE(e.stays_on_top);
    EXPECT_FALSE(e.minimize_button || e.maximize_button || e.close_button);
    EXPECT_TRUE(e.drawn_caption);
}

// The game's save or open dialog.
platform::FileDialogRequest SaveDataRequest(bool save) {
    platform::FileDialogRequest r;
    r.save = save;
    r.filter_description = Cp932("Velmoraセーブデータ");
    r.filter_pattern = "*.VLS";
    return r;
}

TEST(JapaneseDesktop, TheFileDialogsSpeakJapaneseAndBelongToTheMainWindow) {
    Desktop d;
    for (bool save : {true, false}) {
        SCOPED_TRACE(save ? "save" : "open");
        platform::FileDialogRequest r = SaveDataRequest(save);
        std::optional<std::string> chosen = "not asked";
        const platform::automation::DialogFacts f =
            d.WhileShowing([&] { chosen = d.t.app.GetDialogs().FileDialog(r); }, "キャンセル");
        ASSERT_TRUE(f.showing);
        EXPECT_EQ(f.title, save ? "名前を付けて保存" : "開く");
        EXPECT_EQ(f.owner, &d.main);
        EXPECT_TRUE(f.skip_taskbar);
        EXPECT_EQ(chosen, std::nullopt) << "cancelled";
    }
    // Qt's file dialog would keep its history and view in ~/.config/QtProject.conf;
    // the game writes nothing but its saves. The home is the test program's own.
    for (const auto& e : std::filesystem::recursive_directory_iterator(getenv("HOME"))) {
        ADD_FAILURE() << "the dialogs wrote " << e.path();
    }
}

// The desktop spells paths in UTF-8: a Japanese name the dialog starts with
// comes back, once taken, as the same bytes, for the save to open.
TEST(JapaneseDesktop, TheFileDialogsGiveBackAJapanesePathAsItIsSpelt) {
    Desktop d;
    test::TempDir dir;
    const std::string folder = dir.Path() + "/セーブ";
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    for (bool save : {true, false}) {
        SCOPED_TRACE(save ? "save" : "open");
        platform::FileDialogRequest r = SaveDataRequest(save);
        r.file_name = folder + "/第一夜.vls";
        std::optional<std::string> chosen;
        d.WhileShowing([&] { chosen = d.t.app.GetDialogs().FileDialog(r); },
                       save ? "保存(&S)" : "開く(&O)");
        EXPECT_EQ(chosen, r.file_name);
    }
}

}  // namespace
