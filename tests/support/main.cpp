#include <gtest/gtest.h>

#include <cstdlib>

// The tests run at a screen scale of 1, whatever the desktop's; a test program
// about another screen or locale sets its own here, before Qt starts.
__attribute__((weak)) void SetTestProgramEnvironment() {}

int main(int argc, char** argv) {
    // Tests never need a screen: Qt draws into memory.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QT_FONT_DPI", "96", 0);
    setenv("QT_SCALE_FACTOR", "1", 1);
    SetTestProgramEnvironment();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
