// The title menu's four commands, and a menu closed with nothing picked.

#include <gtest/gtest.h>

#include "game/GameWindows.h"
#include "platform/text.h"
#include "tests/support/GameFolder.h"
#include "tests/support/TestApp.h"
#include "tools/driver/Driver.h"

namespace {

// Scripts a session against a temporary folder into which the tests put no game files. Do and
// Check set down the steps and what must hold after them, and Play, called last, takes the folder
// and returns the output as text.
TEST(TitleMenu, ClosedWithNothingPickedItShowsItselfAgain) {
    test::TempDir dir;
    test::Session s;
    s.Do("close TSelction").Check([](driver::Driver& d) {
        EXPECT_TRUE(d.Windows().Choice().Visible());
        EXPECT_TRUE(d.Windows().Choice().Modal());
        EXPECT_EQ(d.Windows().Main().Mode, gmTitle);
    });
    s.Play(dir.Path());
}

TEST(TitleMenu, ExitEndsTheProgram) {
    test::TempDir dir;
    test::Session s;
    // Passes by not being reached: the callback runs only if the program is still there after the
    // click, and then it records the failure itself.
    s.Do("click Select4").Check([](driver::Driver&) { ADD_FAILURE() << "the program went on"; });
    s.Play(dir.Path());
}

TEST(TitleMenu, AMissingFirstChapterLeavesTheTitleWithTheMenuAgain) {
    test::TempDir dir;
    test::Session s;
    s.Do("click Select1").Check([](driver::Driver& d) {
        EXPECT_EQ(d.Windows().Main().Mode, gmTitle);
        EXPECT_EQ(d.Windows().Main().Chapter, 1);
        EXPECT_TRUE(d.Windows().Main().JPEGImage1->Visible());
        EXPECT_TRUE(d.Windows().Choice().Modal());
    });
    const std::string out = s.Play(dir.Path());
    EXPECT_NE(out.find("error-box velmora | ﾌｧｲﾙ RVScn01.txt が見つかりません."), std::string::npos)
        << out;
}

}  // namespace
