#include <gtest/gtest.h>

#include <cstdlib>

// The screen's scale the program's tests run at, whatever the desktop's; a
// test program about scaled screens gives its own.
__attribute__((weak)) const char* TestScreenScale() {
    return "1";
}

int main(int argc, char** argv) {
    // Tests never need a screen: Qt draws into memory.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QT_FONT_DPI", "96", 0);
    setenv("QT_SCALE_FACTOR", TestScreenScale(), 1);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
