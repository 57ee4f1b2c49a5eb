// Asset names found without regard to case; I/O codes and their messages.

#include <gtest/gtest.h>

#include <cerrno>

#include "formats/exceptions.h"
#include "formats/files.h"
#include "formats/text.h"
#include "platform/framework.h"
#include "tests/support/TestApp.h"

namespace {

TEST(AssetPath, ExactThenCaseInsensitiveThenAsBuilt) {
    test::TempDir dir;
    dir.Write("RVMUS00.mid", "x");
    dir.Write("rvbg007.JPG", "y");
    formats::SetAssetDirectory(dir.Path());
    EXPECT_EQ(formats::ResolveAssetPath("RVMUS00.mid"), dir.Path() + "/RVMUS00.mid");
    EXPECT_EQ(formats::ResolveAssetPath("RVMus00.mid"), dir.Path() + "/RVMUS00.mid");
    EXPECT_EQ(formats::ResolveAssetPath("RVBg007.jpg"), dir.Path() + "/rvbg007.JPG");
    EXPECT_EQ(formats::ResolveAssetPath("RVBg008.jpg"), dir.Path() + "/RVBg008.jpg");
    EXPECT_EQ(formats::ResolveAssetPath("/abs/RVBg007.jpg"), "/abs/RVBg007.jpg");
    formats::SetAssetDirectory(".");
}

TEST(InOutError, CodesAndMessages) {
    struct Case {
        int code;
        const char* message;
    };
    for (const Case& c :
         {Case{2, "ﾌｧｲﾙが見つかりません"}, Case{3, "不正なﾌｧｲﾙ名です"},
          Case{4, "ｵｰﾌﾟﾝしたﾌｧｲﾙが多すぎます"}, Case{5, "ﾌｧｲﾙへのｱｸｾｽが拒否されました"},
          Case{100, "ﾌｧｲﾙの末尾以降を読み込みました"}, Case{101, "ﾃﾞｨｽｸがいっぱいです"},
          Case{106, "入力値が数値ではありません"}, Case{32, "I/O ｴﾗｰ (32)"}}) {
        EInOutError e(c.code);
        EXPECT_EQ(e.ErrorCode(), c.code);
        EXPECT_EQ(formats::Utf8FromCp932(e.Message()), c.message);
    }
}

TEST(InOutError, ErrnoMapping) {
    struct Case {
        int err;
        int code;
    };
    for (const Case& c : {Case{ENOENT, 2}, Case{ENOTDIR, 3}, Case{ENAMETOOLONG, 3}, Case{EMFILE, 4},
                          Case{EACCES, 5}, Case{EPERM, 5}, Case{EROFS, 5}, Case{EISDIR, 5},
                          Case{ENOSPC, 101}, Case{EIO, 1117}, Case{EBUSY, EBUSY}}) {
        EXPECT_EQ(formats::InOutCodeFromErrno(c.err), c.code) << c.err;
    }
}

TEST(InOutError, ReadingAMissingFileRaisesCode2) {
    test::TempDir dir;
    try {
        formats::ReadFileBytes(dir.Path() + "/none.txt");
        FAIL() << "no error";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.ErrorCode(), 2);
    }
}

TEST(Cp932, RoundTripsTheCharactersShiftJisGetsWrong) {
    // 0x5C stays a backslash, 0x7E a tilde; NEC row 13 and IBM extensions convert.
    const std::string bytes = "\x5C\x7E\x87\x40\x87\x82\xFA\x40";
    EXPECT_EQ(formats::Utf8FromCp932(bytes), "\\~①№ⅰ");
    EXPECT_EQ(Cp932("\\~①№ⅰ"), bytes);
}

}  // namespace
