#include <gtest/gtest.h>

#include <cstdlib>

// Under the sanitizers: fontconfig keeps caches for the life of the process,
// which the leak checker would report; our own leaks still fail the tests.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
extern "C" const char* __ubsan_default_options() {
    return "print_stacktrace=1";
}

int main(int argc, char** argv) {
    // Tests never need a screen: Qt draws into memory.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QT_FONT_DPI", "96", 0);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
