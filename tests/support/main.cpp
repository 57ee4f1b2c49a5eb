#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    // Tests never need a screen: Qt draws into memory.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QT_FONT_DPI", "96", 0);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
