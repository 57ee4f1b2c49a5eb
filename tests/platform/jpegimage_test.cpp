// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// The picture control: loading keeps the previous picture on every failure,
// an empty file empties it, and drawing stretches by whole pixels.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "formats/exceptions.h"
#include "formats/files.h"
#include "formats/text.h"
#include "platform/automation.h"
#include "platform/framework.h"
#include "platform/jpegimage.h"
#include "tests/support/GameFolder.h"
#include "tests/support/TestApp.h"

namespace {

// Loads JPEG files from a temporary folder into a picture control on a form, then checks what the
// control holds and what the form's surface shows. Every test builds its own fixture, which points
// the shared asset directory at its folder so that bare file names are found there, and puts it
// back to "." at the end. SetFileName loads a file, SetPicture assigns pixels directly, and a
// Repaint of the form must follow before its surface is read. A surface that has to be compared
// with a later one is copied into a TBitmap first.
struct ViewFixture {
    // Members are destroyed in reverse, so the view goes before the form it was built on, and the
    // form before its application. Keep this order.
    test::TestApp t;
    test::TempDir dir;
    TForm form{t.app};
    TJPEGImage view{&form, "MainView"};

    ViewFixture() {
        form.SetClientSize(792, 573);
        // The view covers the whole client area, so this colour reaches the surface only where the
        // view draws nothing. The empty-file test relies on that.
        form.Color = RGBColor(1, 2, 3);
        view.SetBounds(0, 0, 792, 573);
        view.Stretch = true;
        form.Create();
        formats::SetAssetDirectory(dir.Path());
    }
    // Runs before the members are destroyed, so the asset directory no longer names the folder by
    // the time dir goes.
    ~ViewFixture() { formats::SetAssetDirectory("."); }
    std::string Path(const char* name) const { return dir.Path() + "/" + name; }
};

// Takes the middle pixel as a sample of the whole picture. It is compared only with other decoded
// samples, not with the colour given to WriteJpeg, because JPEG does not keep colours exactly.
std::uint32_t Centre(const TJPEGImage& v) {
    return v.Picture().Pixel(v.Picture().Width() / 2, v.Picture().Height() / 2);
}

TEST(PictureView, FailuresKeepThePreviousPictureAndTheNewName) {
    ViewFixture f;
    test::WriteJpeg(f.Path("RVBg001.jpg"), 0x2060C0);
    f.view.SetFileName("RVBg001.jpg");
    const std::uint32_t shown = Centre(f.view);

    std::string jpeg;
    {
        std::ifstream in(f.Path("RVBg001.jpg"), std::ios::binary);
        jpeg.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The first half still begins like a JPEG file, so it fails for missing data, while the next
    // file fails from its first bytes.
    f.dir.Write("RVBg002.jpg", jpeg.substr(0, jpeg.size() / 2));  // truncated
    f.dir.Write("RVBg003.jpg", "not a picture at all");
    struct Case {
        const char* name;
        std::string error_class;
        std::string message;  // empty: the decoder's own text, not checked
    };
    // The cases share one view and the good picture is not loaded again between them, so it has to
    // outlast three failures in a row.
    for (const Case& c :
         {Case{"RVBg009.jpg", "EFOpenError", "ﾌｧｲﾙ RVBg009.jpg は開けません"},
          Case{"RVBg002.jpg", "EJPEGException", ""}, Case{"RVBg003.jpg", "EJPEGException", ""}}) {
        try {
            f.view.SetFileName(c.name);
            // Reached only when SetFileName returns without throwing. It records the failure and
            // lets the remaining checks run.
            ADD_FAILURE() << c.name << " loaded";
        } catch (const Exception& e) {
            EXPECT_EQ(e.ClassName(), c.error_class) << c.name;
            if (!c.message.empty()) {
                EXPECT_EQ(formats::Utf8FromCp932(e.Message()), c.message);
            } else {
                EXPECT_FALSE(e.Message().empty());
            }
        }
        EXPECT_EQ(f.view.FileName(), c.name) << "the name is stored first";
        EXPECT_EQ(Centre(f.view), shown) << c.name;
        // After a failed load the two names differ: FileName is the file last asked for, Shows the
        // file whose picture is still held.
        EXPECT_EQ(f.view.Shows(), "RVBg001.jpg");
    }
}

TEST(PictureView, AnEmptyFileEmptiesTheViewAndCanvasGivesWhite) {
    ViewFixture f;
    test::WriteJpeg(f.Path("RVBg001.jpg"), 0x2060C0);
    f.view.SetFileName("RVBg001.jpg");
    // A file of no bytes is not an error here, unlike a damaged one: the load returns normally and
    // drops the picture.
    f.dir.Write("RVBg000.jpg", "");
    f.view.SetFileName("RVBg000.jpg");
    EXPECT_TRUE(f.view.Picture().Empty());
    f.form.Repaint();
    EXPECT_EQ(f.form.Surface().Pixel(400, 300), PixelFromColor(RGBColor(1, 2, 3)))
        << "an empty view draws nothing";
    // With no picture held, Canvas gives a bitmap of the view's own size, 792 by 573.
    TBitmap& canvas = f.view.Canvas();
    EXPECT_EQ(canvas.Width(), 792);
    EXPECT_EQ(canvas.Height(), 573);
    EXPECT_EQ(canvas.Pixel(10, 10), 0xFFFFFFu);
}

TEST(PictureView, EveryAssignmentReadsTheFileAgain) {
    ViewFixture f;
    test::WriteJpeg(f.Path("RVBg001.jpg"), 0x2060C0);
    f.view.SetFileName("RVBg001.jpg");
    const std::uint32_t before = Centre(f.view);
    // The name stays the same and only the content changes, so a control that skipped an equal
    // name would fail here.
    test::WriteJpeg(f.Path("RVBg001.jpg"), 0xC06020);
    f.view.SetFileName("RVBg001.jpg");
    EXPECT_NE(Centre(f.view), before) << "a file changed on disk shows its new content";
    // The same bytes again give the same picture.
    const TBitmap again = f.view.Picture();
    f.view.SetFileName("RVBg001.jpg");
    // Samples 17 rows by 20 columns. The odd steps fall at changing places within JPEG's 8 by 8
    // blocks.
    for (int y = 0; y < 600; y += 37)
        for (int x = 0; x < 800; x += 41)
            ASSERT_EQ(f.view.Picture().Pixel(x, y), again.Pixel(x, y));
}

TEST(PictureView, StretchesByWholePixelsWithoutBlending) {
    ViewFixture f;
    // Every source column and row its own colour: x in red/green, y in blue.
    TBitmap picture(800, 600);
    // x sits in bits 10 to 19 and y in the lowest eight, so neighbouring source pixels differ and
    // a blended or shifted one shows up. Rows 256 apart share their blue value.
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            picture.SetPixel(
                x, y, (static_cast<std::uint32_t>(x) << 10) | static_cast<std::uint32_t>(y % 256));
    f.view.SetPicture(picture);
    f.form.Repaint();
    const TBitmap& s = f.form.Surface();
    for (int y : {0, 1, 286, 572}) {
        for (int x : {0, 1, 395, 791}) {
            // The division drops the remainder: x = 395 gives 316000 / 792 = 398, where rounding
            // would give 399, and x = 791 gives 798, so the last source column, 799, is not drawn.
            const int sx = x * 800 / 792, sy = y * 600 / 573;
            EXPECT_EQ(s.Pixel(x, y), picture.Pixel(sx, sy)) << x << "," << y;
        }
    }
}

// The demo game's first background, painted and dithered, as RVBg001.jpg.
void CopyPaintedBackground(const ViewFixture& f) {
    const std::vector<std::uint8_t> bytes =
        formats::ReadFileBytes(VELMORA_BINARY_DIR "/game/RVBg001.jpg");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before a test loads it.
    std::ofstream(f.Path("RVBg001.jpg"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

TEST(PictureView, ADecodedPictureDrawsAsItsPixelsAssignedDo) {
    // Scaled to the view, and at the view's own size, where no scaled copy is made.
    for (const TRect bounds : {TRect{0, 0, 792, 573}, TRect{0, 0, 800, 600}}) {
        ViewFixture f;
        // The surface is 800 by 600 in both rounds. Around the smaller view the strip holds the
        // form's own ground, which must match as well.
        f.form.SetClientSize(800, 600);
        f.view.SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
        // A painted, dithered background, so that every pixel is looked up
        // on its own.
        CopyPaintedBackground(f);
        f.view.SetFileName("RVBg001.jpg");
        // A copy, because SetPicture below replaces the picture it is taken from.
        const TBitmap pixels = f.view.Picture();
        // Guards against a flat picture, with which the comparison below would prove little.
        EXPECT_NE(pixels.Pixel(100, 100), pixels.Pixel(700, 500));
        f.form.Repaint();
        const TBitmap decoded = f.form.Surface();
        f.view.SetPicture(pixels);
        f.form.Repaint();
        const TBitmap& assigned = f.form.Surface();
        int differing = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                differing += decoded.Pixel(x, y) != assigned.Pixel(x, y);
        EXPECT_EQ(differing, 0) << bounds.Width() << "x" << bounds.Height();
        EXPECT_EQ(f.view.Shows(), "composite");
    }
}

TEST(PictureView, RepaintingWhatChangedGivesTheWholeRepaintsPixels) {
    ViewFixture f;
    TLabel label{&f.form, "Label1"};
    label.SetBounds(168, 496, 417, 24);
    label.Font = TFont{Cp932("ＭＳ Ｐゴシック"), 21, clWhite, TFontStyle::Bold};
    TBitBtn button{&f.form, "BitBtn1"};
    button.SetBounds(704, 464, 81, 100);
    // Two images of 84 by 105 side by side. The filled rectangle ends at x = 80, inside the left
    // one, so the two differ.
    TBitmap glyph(168, 105, 0x336699);
    glyph.FillRect({10, 10, 80, 90}, 0xFFEE00);
    button.NumGlyphs = 2;
    button.SetGlyph(glyph);
    CopyPaintedBackground(f);
    f.view.SetFileName("RVBg001.jpg");
    label.SetCaption(Cp932("夜の森を抜けると、古い洋館が月明かりに浮かんでいた。"));
    f.form.Repaint();
    // Each change repaints only its own place; the result must be the whole
    // repaint's, pixel for pixel.
    const std::vector<std::function<void()>> changes = {
        [&] { label.SetCaption(Cp932("&扉は半ば開いていて")); },
        [&] { button.SetEnabled(false); },
        [&] { label.SetBounds(100, 400, 417, 24); },
        [&] {
            f.form.FocusControl(nullptr);
            button.SetEnabled(true);
            f.form.Activated();
        },
        [&] { label.SetVisible(false); },
    };
    // The changes add up: each starts from the state the one before left, so their order is part
    // of the test.
    for (size_t i = 0; i < changes.size(); ++i) {
        changes[i]();
        f.form.Repaint();
        // Copied before the whole repaint below paints over the same surface.
        const TBitmap part = f.form.Surface();
        f.form.Invalidate();
        f.form.Repaint();
        const TBitmap& whole = f.form.Surface();
        int differing = 0;
        for (int y = 0; y < whole.Height(); ++y)
            for (int x = 0; x < whole.Width(); ++x)
                differing += part.Pixel(x, y) != whole.Pixel(x, y);
        EXPECT_EQ(differing, 0) << "change " << i;
    }
}

}  // namespace

TEST(PictureView, ALongDecodeLetsTheWindowSystemInAndKeepsItsInputForAfter) {
    ViewFixture f;
    TBitBtn button{&f.form, "BitBtn1"};
    button.SetBounds(704, 464, 81, 100);
    std::vector<std::string> log;
    button.OnClick = [&](TObject*) { log.push_back("click"); };
    f.form.KeyPreview = true;
    f.form.OnKeyDown = [&](TObject*, platform::KeyCode& key, platform::TShiftState) {
        if (key == platform::KeyCode::Space) {
            log.push_back("space");
            key = platform::KeyCode::None;  // not a press of the focused button
        }
    };
    TTimer timer(f.t.app);
    timer.SetInterval(10);
    timer.OnTimer = [&](TObject*) { log.push_back("tick"); };
    // Some tenths of a second to decode: far past the moment the window
    // system must be listened to again.
    test::WriteJpeg(f.Path("RVBg001.jpg"), 0x2040A0, 3000, 2000);
    f.form.Show();
    f.t.Settle();
    f.t.clock.Advance(20);

    bool decoding = true;
    bool arrived_while_decoding = false;
    platform::automation::WhenEventsAreRead([&] {
        arrived_while_decoding = decoding;
        using K = platform::InputEvent::Kind;
        platform::automation::SendMouse(&f.form, K::MouseDown, platform::MouseButton::Left, 720,
                                        500);
        platform::automation::SendMouse(&f.form, K::MouseUp, platform::MouseButton::Left, 720, 500);
        platform::automation::SendKey(&f.form, platform::KeyCode::Space, false);
    });
    f.view.SetFileName("RVBg001.jpg");
    decoding = false;
    EXPECT_TRUE(arrived_while_decoding) << "the window system waited for the whole decode";
    EXPECT_TRUE(log.empty()) << "a handler ran in the middle of the decode";
    EXPECT_EQ(f.view.Picture().Width(), 3000);

    f.t.Settle();
    EXPECT_EQ(log, (std::vector<std::string>{"click", "space", "tick"}));
}
