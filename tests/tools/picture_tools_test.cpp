// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/bmp.h"
#include "formats/jpeg.h"
#include "game/ScenePicture.h"
#include "platform/framework.h"
#include "tests/support/Pictures.h"

namespace {

using test::Bytes;
using test::HaveProgram;
using test::Pixels;
using test::Quoted;
using test::ReadFile;
using test::RunCommand;
using test::ScratchDir;
using test::TestData;
using test::WriteFile;

const std::string kTool = std::string(VELMORA_BINARY_DIR) + "/tools/velmora-tool";

// Every argument is quoted by itself, so paths reach the tool whole whatever the shell would make
// of them. Stderr is dropped, which leaves only stdout in the result for the exact comparisons.
test::CommandResult Tool(const std::vector<std::string>& args) {
    std::string command = Quoted(kTool);
    for (const std::string& a : args) {
        command += " " + Quoted(a);
    }
    return RunCommand(command + " 2>/dev/null");
}

const std::string kOrig = TestData("jpeg/reference/testorig.jpg");
const std::string kCmyk =
    TestData("jpeg/crashers/8bit/testorig_rot180_cmyk_411_q50_opt_rst1B_test1icc.jpg");

TEST(JpegTool, WritesWhatDjpegWritesForTheReferencePicture) {
    ASSERT_TRUE(HaveProgram("djpeg")) << "djpeg comes with libjpeg-turbo-progs (scripts/setup)";
    ScratchDir dir;
    const auto result = Tool({"jpeg", kOrig, dir / "out.bmp"});
    const Bytes file = ReadFile(kOrig);
    // Decoding the same bytes here gives the size of the colour map, the last number on the tool's
    // line, so the test holds no fixed count for it.
    const formats::DecodedJpeg d = formats::DecodeJpeg(file.data(), file.size());
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "ok 227 149 " + std::to_string(d.ColorMap.size()) + "\n");

    // Bytes can match only if djpeg works the same way: at most 256 colours, Floyd-Steinberg
    // dithering and the integer DCT. Another choice for any of these could change pixels or
    // palette.
    ASSERT_EQ(RunCommand("djpeg -colors 256 -dither fs -dct int -bmp -outfile " +
                         Quoted(dir / "djpeg.bmp") + " " + Quoted(kOrig))
                  .status,
              0);
    EXPECT_TRUE(ReadFile(dir / "out.bmp") == ReadFile(dir / "djpeg.bmp"));
    // The figure measured for djpeg on this system, so that the comparison
    // does not rest on the djpeg installed alone.
    EXPECT_EQ(RunCommand("md5sum < " + Quoted(dir / "out.bmp")).out.substr(0, 32),
              "4980185e3776e89bd931736e1cddeee6");
}

TEST(JpegTool, ReportsFailuresByClassAndMessage) {
    ScratchDir dir;
    const Bytes orig = ReadFile(kOrig);
    WriteFile(dir / "cut.jpg", Bytes(orig.begin(), orig.begin() + orig.size() / 2));
    WriteFile(dir / "empty.jpg", {});
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out;
    };
    const Case cases[] = {
        {{"jpeg", dir / "cut.jpg", dir / "o.bmp"},
         1,
         "error EJPEGException Premature end of JPEG file\n"},
        {{"jpeg", dir / "none.jpg", dir / "o.bmp"},
         1,
         "error EFOpenError ﾌｧｲﾙ " + dir / "none.jpg" + " は開けません\n"},
        {{"jpeg", kCmyk, dir / "o.bmp"},
         1,
         "error EJPEGException BMP output must be grayscale or RGB\n"},
        {{"jpeg", kOrig, dir / "no-such-folder/o.bmp"},  // a missing folder is code 3
         1,
         "error EInOutError 不正なﾌｧｲﾙ名です: " + dir / "no-such-folder/o.bmp" + ": ﾌｫﾙﾀﾞ " +
             dir / "no-such-folder" + " が見つかりません\n"},
        {{"jpeg", dir / "empty.jpg", dir / "o.bmp"}, 0, "empty\n"},
        {{"jpeg", kOrig}, 2, ""},
    };
    for (const Case& c : cases) {
        const auto result = Tool(c.args);
        EXPECT_EQ(result.status, c.status) << c.args[1];
        EXPECT_EQ(result.out, c.out) << c.args[1];
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "o.bmp")) << "a failed or empty decode wrote a file";
}

// Red where the character stands, black (transparent) elsewhere, larger than
// the 227 x 149 reference picture in both directions.
TBitmap Character() {
    // The two marks sit in opposite corners. The green one starts at 280, 180, beyond the 227 x
    // 149 background, so it shows whether the character is cut to the size of the picture below
    // it.
    TBitmap b(300, 200, 0x000000);
    b.FillRect({0, 0, 20, 20}, 0xFF0000);
    b.FillRect({280, 180, 300, 200}, 0x00FF00);
    return b;
}

TEST(ComposeTool, WritesTheOverlayOfBackgroundAndCharacter) {
    ScratchDir dir;
    const std::string chara = dir / "RVSTD01.bmp";
    WriteFile(chara, formats::WriteBmp24(Character()));
    WriteFile(dir / "empty.jpg", {});

    const Bytes orig = ReadFile(kOrig);
    const TBitmap background = formats::ToBitmap(formats::DecodeJpeg(orig.data(), orig.size()));
    struct Case {
        const char* what;
        std::string back;
        TBitmap picture;  // what the main view would hold
    };
    const Case cases[] = {
        {"JPEG background", kOrig, background},
        {"0-byte background: the empty view's white picture", dir / "empty.jpg",
         TBitmap(792, 573, 0xFFFFFF)},
    };
    for (const Case& c : cases) {
        const auto result = Tool({"compose", c.back, chara, dir / "out.bmp"});
        EXPECT_EQ(result.status, 0) << c.what;
        EXPECT_EQ(result.out, "ok 800 600\n") << c.what;
        const Bytes file = ReadFile(dir / "out.bmp");
        const TBitmap got = formats::ReadBmp(file.data(), file.size());
        // The whole canvas is compared with what LayCharacter makes of the same two pictures; the
        // fixed points below would catch an error that both sides share.
        EXPECT_TRUE(Pixels(got) == Pixels(LayCharacter(c.picture, chara))) << c.what;
        // Spot checks: the character, the picture through its black, white beyond both.
        EXPECT_EQ(got.Pixel(5, 5), 0xFF0000u) << c.what;
        EXPECT_EQ(got.Pixel(290, 190), 0x00FF00u) << c.what;
        EXPECT_EQ(got.Pixel(100, 100), c.picture.Pixel(100, 100)) << c.what;
        EXPECT_EQ(got.Pixel(795, 590), 0xFFFFFFu) << c.what;
    }
}

TEST(ComposeTool, ReportsFailuresByClassAndMessage) {
    ScratchDir dir;
    const std::string chara = dir / "RVSTD01.bmp";
    WriteFile(chara, formats::WriteBmp24(Character()));
    WriteFile(dir / "notbmp.bmp", {'G', 'I', 'F', '8', '9', 'a'});
    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    const Case cases[] = {
        {{"compose", dir / "RVBg001.jpg", chara, dir / "o.bmp"},
         "error EFOpenError ﾌｧｲﾙ " + dir / "RVBg001.jpg" + " は開けません\n"},
        {{"compose", chara, chara, dir / "o.bmp"},
         "error EJPEGException Not a JPEG file: starts with 0x42 0x4d\n"},
        {{"compose", kOrig, dir / "RVSTD02.bmp", dir / "o.bmp"},
         "error EFOpenError ﾌｧｲﾙ " + dir / "RVSTD02.bmp" + " は開けません\n"},
        {{"compose", kOrig, dir / "notbmp.bmp", dir / "o.bmp"},
         "error EInvalidGraphic ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です: " + dir / "notbmp.bmp" + "\n"},
    };
    for (const Case& c : cases) {
        const auto result = Tool(c.args);
        EXPECT_EQ(result.status, 1) << c.out;
        EXPECT_EQ(result.out, c.out);
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "o.bmp"));
    EXPECT_EQ(Tool({"compose", kOrig, chara}).status, 2);
}

// A disk that fills up while the output is written: the tool says so, and the
// output is the old file or none, never an empty or partial one.
TEST(PictureTools, OutputIsWrittenInOneStepOrNotAtAll) {
    ScratchDir dir;
    const std::string chara = dir / "RVSTD01.bmp";
    WriteFile(chara, formats::WriteBmp24(Character()));
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"jpeg", kOrig}, {"compose", kOrig, chara}}) {
        for (bool existing : {false, true}) {
            SCOPED_TRACE(args[0] + (existing ? " over an earlier output" : ""));
            const std::string out = dir / "out.bmp";
            if (existing) {
                WriteFile(out, {'o', 'l', 'd'});
            }
            std::string command = "trap '' XFSZ; ulimit -f 1; exec " + Quoted(kTool);
            for (const std::string& a : args) {
                command += " " + Quoted(a);
            }
            const auto result =
                RunCommand("sh -c " + Quoted(command + " " + Quoted(out)) + " 2>/dev/null");
            EXPECT_EQ(result.status, 1);
            EXPECT_EQ(result.out, "error EInOutError ﾃﾞｨｽｸがいっぱいです: " + out +
                                      ": ﾌｧｲﾙの大きさの上限を超えました\n");
            if (existing) {
                EXPECT_EQ(ReadFile(out), (Bytes{'o', 'l', 'd'}));
            } else {
                EXPECT_FALSE(std::filesystem::exists(out));
            }
            std::filesystem::remove(out);
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1)
                << "nothing but the character is left";
        }
    }
}

}  // namespace
