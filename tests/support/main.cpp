#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    // Tests never need a screen: Qt draws into memory.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("XDG_RUNTIME_DIR", "/tmp", 0);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
