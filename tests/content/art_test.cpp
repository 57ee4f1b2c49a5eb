// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// Checks on the pictures that the art program writes into the game folder,
// and on the small readers that the checks rely on.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// VELMORA_BINARY_DIR has to expand to a string literal, because it is joined to "/game" at compile
// time. The tests add "/" and a file name to this path.
const std::string kGameDir = VELMORA_BINARY_DIR "/game";

// A path that can't be opened gives an empty vector instead of an error, so callers either assert
// that the result is not empty or let a reader's size check turn it down. Binary mode keeps
// newline translation from altering picture bytes on platforms that do it.
Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// ---------------------------------------------------------------------------
// JPEG: the marker segments up to the first scan.

struct JpegFrame {
    int marker = 0;  // 0xC0 baseline, 0xC2 progressive, ...
    int precision = 0;
    int width = 0;
    int height = 0;
    int components = 0;
};

// Frames are kept in a list so that a test can insist on exactly one. When error is set, frames
// read before the fault are still in the list.
struct JpegLayout {
    std::string error;  // empty when the segments are well formed
    std::vector<JpegFrame> frames;
    bool hasScan = false;
    // Judged from the last two bytes of the file alone, before the segments are walked, so it says
    // nothing about what lies between the scan header and the end.
    bool endsWithEoi = false;
};

// C4, C8 and CC fall inside the frame range but are not frame headers. C4, for instance, carries
// Huffman tables, whose bytes would otherwise be read as a picture size.
bool IsFrameMarker(int m) {
    return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

// Hops from segment to segment by their lengths and stops after the first scan header. The
// compressed data behind it is never parsed, so a frame header later in the file would not be
// listed.
JpegLayout ReadJpegLayout(const Bytes& b) {
    JpegLayout out;
    // The minimum of four bytes leaves room for separate start and end markers, and keeps the
    // b.size() - 2 below from wrapping round.
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) {
        out.error = "no start-of-image marker";
        return out;
    }
    out.endsWithEoi = b[b.size() - 2] == 0xFF && b[b.size() - 1] == 0xD9;
    size_t pos = 2;
    while (!out.hasScan) {
        if (pos >= b.size() || b[pos] != 0xFF) {
            out.error = "expected a marker at offset " + std::to_string(pos);
            return out;
        }
        // Any number of 0xFF bytes may come before a marker code. The loop takes the required one
        // and the fill together, leaving pos on the code itself.
        while (pos < b.size() && b[pos] == 0xFF)
            ++pos;  // fill bytes
        if (pos >= b.size()) {
            out.error = "file ends inside a marker";
            return out;
        }
        const int m = b[pos++];
        // Restart markers and 0x01 stand alone. Reading a length after them would take the next
        // marker's bytes as a size and lose the place.
        if ((m >= 0xD0 && m <= 0xD7) || m == 0x01)
            continue;  // no length
        if (m == 0xD9) {
            out.error = "end of image before any scan";
            return out;
        }
        if (pos + 2 > b.size()) {
            out.error = "file ends inside a segment length";
            return out;
        }
        // The length is big-endian and counts its own two bytes but not the marker, so anything
        // below 2 is malformed and pos + len is the next marker. The fixture's APP0 stores 00 04:
        // two length bytes and two of body.
        const size_t len = (size_t{b[pos]} << 8) | b[pos + 1];
        if (len < 2 || pos + len > b.size()) {
            out.error = "segment runs past the end of the file";
            return out;
        }
        if (IsFrameMarker(m)) {
            // The reads below reach pos + 7, so eight bytes counted from the length field are
            // enough. The component entries that follow are not looked at.
            if (len < 8) {
                out.error = "frame header too short";
                return out;
            }
            JpegFrame f;
            f.marker = m;
            f.precision = b[pos + 2];
            // Height is stored before width. In the fixture 02 58 gives 2 * 256 + 88 = 600, and 03
            // 20 gives 3 * 256 + 32 = 800.
            f.height = (b[pos + 3] << 8) | b[pos + 4];
            f.width = (b[pos + 5] << 8) | b[pos + 6];
            f.components = b[pos + 7];
            out.frames.push_back(f);
        }
        // Reached only once the segment is known to fit in the file, so a scan header that is cut
        // off gives an error and leaves hasScan false.
        if (m == 0xDA)
            out.hasScan = true;
        pos += len;
    }
    return out;
}

// ---------------------------------------------------------------------------
// BMP: 24-bit uncompressed pictures with a 40-byte information header.

struct Bmp {
    // Empty when the picture was read. When it is set, rgb is still empty even if width and height
    // are filled in, so At() must not be called.
    std::string error;
    int width = 0;
    int height = 0;  // as stored: positive means the rows are bottom-up
    // The file's own claim about its size. The reader only records it; comparing it with the real
    // size is left to the header test.
    std::uint32_t sizeField = 0;
    std::vector<std::uint32_t> rgb;  // 0xRRGGBB, top row first

    // Does no range check. Row 0 is the top one whatever the order in the file, so At(1, 1) in a
    // picture two pixels wide is rgb[3].
    std::uint32_t At(int x, int y) const {
        return rgb[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
    int Rows() const { return height < 0 ? -height : height; }
};

// Starts at the last byte, the most significant, and shifts the others in below it: 20 03 gives
// 0x0320 = 800. The caller makes sure that at + n lies inside the data and that n is at most 4.
std::uint32_t Le(const Bytes& b, size_t at, int n) {
    std::uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = (v << 8) | b[at + static_cast<size_t>(i)];
    return v;
}

Bmp ReadBmp24(const Bytes& b) {
    Bmp out;
    // 54 is the 14-byte file header plus the 40-byte information header. The furthest header field
    // read below ends at byte 34, so this one check covers them all.
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') {
        out.error = "not a BMP";
        return out;
    }
    out.sizeField = Le(b, 2, 4);
    const std::uint32_t offset = Le(b, 10, 4);
    if (Le(b, 14, 4) != 40) {
        out.error = "information header is not 40 bytes";
        return out;
    }
    // Width and height are signed in the file; a negative height marks rows stored from the top
    // down, so the cast must keep the sign.
    out.width = static_cast<std::int32_t>(Le(b, 18, 4));
    out.height = static_cast<std::int32_t>(Le(b, 22, 4));
    if (Le(b, 26, 2) != 1 || Le(b, 28, 2) != 24 || Le(b, 30, 4) != 0) {
        out.error = "not 24 bits per pixel, one plane, uncompressed";
        return out;
    }
    if (out.width <= 0 || out.height == 0) {
        out.error = "empty picture";
        return out;
    }
    const int rows = out.Rows();
    // Each stored row is padded to a multiple of four bytes. Two pixels take 6 bytes, and (6 + 3)
    // rounded down gives 8; 800 pixels take 2400 and need no padding.
    const size_t stride = (static_cast<size_t>(out.width) * 3 + 3) & ~size_t{3};
    // The loops below index b directly and rely on this check. Extra bytes after the pixels are
    // accepted here.
    if (offset + stride * static_cast<size_t>(rows) > b.size()) {
        out.error = "pixel data runs past the end of the file";
        return out;
    }
    out.rgb.resize(static_cast<size_t>(out.width) * static_cast<size_t>(rows));
    for (int y = 0; y < rows; ++y) {
        // Turns the row wanted, counted from the top, into its place in the file. With two
        // bottom-up rows, y = 0 reads stored row 1 and y = 1 reads stored row 0.
        const int stored = out.height > 0 ? rows - 1 - y : y;
        const size_t row = offset + stride * static_cast<size_t>(stored);
        for (int x = 0; x < out.width; ++x) {
            const size_t p = row + static_cast<size_t>(x) * 3;
            // The file holds blue, green, red in that order, so the third byte becomes the top one
            // of 0xRRGGBB. Row padding is left out of rgb.
            out.rgb[static_cast<size_t>(y) * static_cast<size_t>(out.width) +
                    static_cast<size_t>(x)] =
                (std::uint32_t{b[p + 2]} << 16) | (std::uint32_t{b[p + 1]} << 8) | b[p];
        }
    }
    return out;
}

// Black pixels that a flood fill from the picture's border does not reach:
// holes inside the figure, through which the scene would show.
struct Enclosed {
    int count = 0;
    // Stays at -1 when nothing is enclosed. Otherwise it is the topmost such pixel, and the
    // leftmost in its row, because the scan goes row by row.
    int firstX = -1, firstY = -1;
};

// Fills inward from the border over pixels that are exactly 0, then counts the black ones left
// unmarked. The explicit stack avoids recursion, which could go very deep on a picture of 480,000
// pixels.
Enclosed EnclosedBlack(const Bmp& bmp) {
    const int w = bmp.width, h = bmp.Rows();
    std::vector<std::uint8_t> reached(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    std::vector<std::pair<int, int>> stack;
    auto push = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h)
            return;
        size_t i = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
        // Marking a pixel when it is pushed, not when it is popped, means it enters the stack at
        // most once. It also settles the corners, which the two border loops both offer.
        if (reached[i] || bmp.rgb[i] != 0)
            return;
        reached[i] = 1;
        stack.push_back({x, y});
    };
    // Every border pixel is a seed, because the figure can cut the background apart. A gap that
    // opens only on the bottom edge still counts as outside.
    for (int x = 0; x < w; ++x) {
        push(x, 0);
        push(x, h - 1);
    }
    for (int y = 0; y < h; ++y) {
        push(0, y);
        push(w - 1, y);
    }
    while (!stack.empty()) {
        // The structured binding copies the pair; a reference would dangle after pop_back().
        auto [x, y] = stack.back();
        stack.pop_back();
        // Only the four side neighbours are followed, so the fill can't slip diagonally between
        // two figure pixels that touch at a corner.
        push(x + 1, y);
        push(x - 1, y);
        push(x, y + 1);
        push(x, y - 1);
    }
    Enclosed out;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            size_t i = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
            if (bmp.rgb[i] == 0 && !reached[i]) {
                if (out.count++ == 0) {
                    out.firstX = x;
                    out.firstY = y;
                }
            }
        }
    }
    return out;
}

// The brightest channel is low only when all three are, so a strong dark blue such as 0x000080
// scores 128 and is not taken for near-black.
int MaxChannel(std::uint32_t rgb) {
    int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    return std::max(r, std::max(g, b));
}

// A picture made by hand from rows of characters: '.' black, '#' grey.
Bmp Grid(const std::vector<std::string>& rows) {
    Bmp bmp;
    // The first row sets the width, so rows must not be empty and all its strings need the same
    // length; otherwise the pixels appended below would not line up.
    bmp.width = static_cast<int>(rows[0].size());
    bmp.height = static_cast<int>(rows.size());
    for (const std::string& row : rows) {
        for (char c : row)
            bmp.rgb.push_back(c == '#' ? 0x808080u : 0u);
    }
    return bmp;
}

// ---------------------------------------------------------------------------
// The readers themselves, on fixtures written here.

// SOI, then a frame header of the given kind for 800 x 600 x 3, then a scan
// header and EOI.
Bytes JpegFixture(std::uint8_t frameMarker) {
    // The frame marker's 0xFF is at offset 8, which the broken-stream test relies on. Its length
    // 0x11 = 17 covers 2 length bytes, 6 for precision, size and component count, and 9 for the
    // components. APP0 comes first so that the reader has a segment to skip.
    return {0xFF, 0xD8,                                 // SOI
            0xFF, 0xE0,        0x00, 0x04, 0x00, 0x00,  // APP0, 2 bytes of body
            0xFF, frameMarker, 0x00, 0x11, 0x08, 0x02, 0x58, 0x03, 0x20,
            0x03,                                                         // 8 bit, 600, 800, 3
            0x01, 0x22,        0x00, 0x02, 0x11, 0x01, 0x03, 0x11, 0x01,  // components
            0xFF, 0xDA,        0x00, 0x02,                                // SOS (body cut short)
            0xFF, 0xD9};
}

TEST(ArtCheckers, JpegLayoutReadsFrameHeaders) {
    const struct {
        const char* what;
        Bytes bytes;
        int marker;
    } cases[] = {
        {"baseline", JpegFixture(0xC0), 0xC0},
        {"progressive", JpegFixture(0xC2), 0xC2},
        {"extended sequential", JpegFixture(0xC1), 0xC1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        JpegLayout l = ReadJpegLayout(c.bytes);
        EXPECT_EQ(l.error, "");
        // Must be an ASSERT: the lines below index frames[0], which does not exist if the list is
        // empty.
        ASSERT_EQ(l.frames.size(), 1u);
        EXPECT_EQ(l.frames[0].marker, c.marker);
        EXPECT_EQ(l.frames[0].width, 800);
        EXPECT_EQ(l.frames[0].height, 600);
        EXPECT_EQ(l.frames[0].components, 3);
        EXPECT_TRUE(l.hasScan);
        EXPECT_TRUE(l.endsWithEoi);
    }
}

// Each stream fails a different check. Without its first two bytes it opens with FF E0; cut to 14
// bytes, the frame at offset 10 claims 17 more; with byte 8 cleared, the walk finds no marker
// after APP0; the last meets EOI before a scan. Only the presence of an error is tested, not its
// wording.
TEST(ArtCheckers, JpegLayoutRejectsBrokenStreams) {
    Bytes good = JpegFixture(0xC0);
    Bytes noSoi(good.begin() + 2, good.end());
    Bytes truncated(good.begin(), good.begin() + 14);  // inside the frame header
    Bytes garbage = good;
    garbage[8] = 0x00;  // where the frame marker should start
    Bytes eoiFirst = {0xFF, 0xD8, 0xFF, 0xD9};
    for (const auto& [what, bytes] : std::map<std::string, Bytes>{{"no SOI", noSoi},
                                                                  {"truncated", truncated},
                                                                  {"not a marker", garbage},
                                                                  {"EOI before scan", eoiFirst}}) {
        SCOPED_TRACE(what);
        EXPECT_NE(ReadJpegLayout(bytes).error, "");
    }
}

// Four different colours in an uneven layout expose flipped rows, swapped red and blue, or padding
// read as pixels. The size byte 70 is 54 of headers plus two rows of 8 bytes.
TEST(ArtCheckers, BmpReaderTurnsBottomUpRowsTheRightWayRound) {
    // 2 x 2, bottom-up: the stored first row is the picture's lower row.
    Bytes b = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  // file header
               40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0,
               0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
               // lower row: blue, green (stored B, G, R), 2 bytes of padding
               0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0, 0,
               // upper row: red, white
               0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0};
    Bmp bmp = ReadBmp24(b);
    ASSERT_EQ(bmp.error, "");
    EXPECT_EQ(bmp.At(0, 0), 0xFF0000u);
    EXPECT_EQ(bmp.At(1, 0), 0xFFFFFFu);
    EXPECT_EQ(bmp.At(0, 1), 0x0000FFu);
    EXPECT_EQ(bmp.At(1, 1), 0x00FF00u);
}

// In the corner case the black pixel at 2,2 has figure pixels on all four sides, while 3,1 and 1,3
// are open background touching it only diagonally, so it counts as one hole. In the open ring the
// middle pixel escapes through 3,2.
TEST(ArtCheckers, EnclosedBlackFindsHolesOnly) {
    const struct {
        const char* what;
        std::vector<std::string> rows;
        int enclosed;
    } cases[] = {
        {"ring with a hole", {".....", ".###.", ".#.#.", ".###.", "....."}, 1},
        {"ring open at one side", {".....", ".###.", ".#...", ".###.", "....."}, 0},
        {"a gap at a corner only does not let the scene in",
         {".....", ".##..", ".#.#.", "..##.", "....."},
         1},
        {"solid figure", {".....", ".###.", ".###.", "....."}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(EnclosedBlack(Grid(c.rows)).count, c.enclosed);
    }
}

// ---------------------------------------------------------------------------
// The made pictures.

const char* const kJpegs[] = {
    "RVTitle.jpg", "RVBg001.jpg", "RVBg002.jpg", "RVBg003.jpg", "RVBg004.jpg", "RVBg005.jpg",
    "RVBg006.jpg", "RVBg007.jpg", "RVBg008.jpg", "RVBg009.jpg", "RVBg010.jpg", "RVBg011.jpg",
    "RVBg012.jpg", "RVBg013.jpg", "RVBg014.jpg", "RVBg015.jpg", "RVBg016.jpg", "RVBg017.jpg",
    "RVBg018.jpg", "RVBg019.jpg", "RVBg020.jpg", "RVBg021.jpg", "RVBg022.jpg", "RVBg023.jpg",
    "RVBg024.jpg", "RVBg025.jpg", "RVBg026.jpg", "RVBg027.jpg", "RVBg028.jpg", "RVBg029.jpg",
    "RVBg030.jpg", "RVBg031.jpg"};
// The five figures as they stand, then in other moods, then two standing
// aside for the scenes that open the choice window.
const char* const kCharacters[] = {
    "RVSTD01.bmp", "RVSTD02.bmp", "RVSTD03.bmp", "RVSTD04.bmp", "RVSTD05.bmp", "RVSTD06.bmp",
    "RVSTD07.bmp", "RVSTD08.bmp", "RVSTD09.bmp", "RVSTD10.bmp", "RVSTD11.bmp", "RVSTD12.bmp",
    "RVSTD13.bmp", "RVSTD14.bmp", "RVSTD15.bmp", "RVSTD16.bmp", "RVSTD17.bmp", "RVSTD18.bmp",
    "RVSTD19.bmp", "RVSTD20.bmp", "RVSTD21.bmp", "RVSTD22.bmp", "RVSTD23.bmp", "RVSTD24.bmp",
    "RVSTD25.bmp", "RVSTD26.bmp", "RVSTD27.bmp", "RVSTD28.bmp", "RVSTD29.bmp", "RVSTD30.bmp",
    "RVSTD31.bmp", "RVSTD32.bmp", "RVSTD33.bmp", "RVSTD34.bmp", "RVSTD35.bmp", "RVSTD36.bmp",
    "RVSTD37.bmp"};
// Each mood beside the figure it is a mood of.
const std::pair<const char*, const char*> kMoods[] = {
    {"RVSTD01.bmp", "RVSTD06.bmp"}, {"RVSTD01.bmp", "RVSTD07.bmp"}, {"RVSTD02.bmp", "RVSTD08.bmp"},
    {"RVSTD02.bmp", "RVSTD09.bmp"}, {"RVSTD03.bmp", "RVSTD10.bmp"}, {"RVSTD04.bmp", "RVSTD11.bmp"},
    {"RVSTD05.bmp", "RVSTD12.bmp"}, {"RVSTD01.bmp", "RVSTD15.bmp"}, {"RVSTD01.bmp", "RVSTD16.bmp"},
    {"RVSTD02.bmp", "RVSTD17.bmp"}, {"RVSTD02.bmp", "RVSTD18.bmp"}, {"RVSTD03.bmp", "RVSTD19.bmp"},
    {"RVSTD04.bmp", "RVSTD20.bmp"}, {"RVSTD05.bmp", "RVSTD21.bmp"}, {"RVSTD23.bmp", "RVSTD24.bmp"},
    {"RVSTD23.bmp", "RVSTD25.bmp"}, {"RVSTD23.bmp", "RVSTD26.bmp"}, {"RVSTD23.bmp", "RVSTD27.bmp"},
    {"RVSTD01.bmp", "RVSTD29.bmp"}, {"RVSTD29.bmp", "RVSTD30.bmp"}, {"RVSTD29.bmp", "RVSTD31.bmp"},
    {"RVSTD29.bmp", "RVSTD32.bmp"}, {"RVSTD34.bmp", "RVSTD35.bmp"}, {"RVSTD34.bmp", "RVSTD36.bmp"}};
bool IsChild(const std::string& name) {
    return name == "RVSTD04.bmp" || name == "RVSTD11.bmp" || name == "RVSTD20.bmp";
}
bool StandsAside(const std::string& name) {
    return name == "RVSTD13.bmp" || name == "RVSTD14.bmp" || name == "RVSTD28.bmp" ||
           name == "RVSTD33.bmp";
}

// The first row that holds a pixel of the figure.
int TopRow(const Bmp& b) {
    // Scanning from the top makes the first hit the smallest row number. A picture that is wholly
    // black gives -1.
    for (int y = 0; y < b.Rows(); ++y) {
        for (int x = 0; x < b.width; ++x) {
            if (b.At(x, y) != 0)
                return y;
        }
    }
    return -1;
}

// GoogleTest doesn't allow a dot in a parameter name, so RVBg001.jpg becomes RVBg001. The names
// must stay unique within a suite, so two files may not differ only in their extension.
std::string NameOf(const testing::TestParamInfo<const char*>& info) {
    std::string s = info.param;
    return s.substr(0, s.find('.'));
}

// Holds no state; it exists so that each file name becomes a test of its own and one bad picture
// doesn't hide the others.
class MadeJpeg : public testing::TestWithParam<const char*> {};

TEST_P(MadeJpeg, IsABaselineColourPictureOf800By600) {
    const Bytes b = ReadFile(kGameDir + "/" + GetParam());
    ASSERT_FALSE(b.empty()) << "missing or empty: " << kGameDir << "/" << GetParam();
    JpegLayout l = ReadJpegLayout(b);
    ASSERT_EQ(l.error, "");
    ASSERT_EQ(l.frames.size(), 1u);
    const JpegFrame& f = l.frames[0];
    EXPECT_EQ(f.marker, 0xC0) << "not baseline";
    EXPECT_EQ(f.precision, 8);
    EXPECT_EQ(f.width, 800);
    EXPECT_EQ(f.height, 600);
    EXPECT_EQ(f.components, 3);
    EXPECT_TRUE(l.hasScan);
    EXPECT_TRUE(l.endsWithEoi);
    // A flat colour at this size and quality compresses to about 8 KB and a
    // bare two-colour gradient to about 22 KB; a drawn scene holds far more.
    EXPECT_GT(b.size(), 32u * 1024u) << "the picture looks empty";
}

INSTANTIATE_TEST_SUITE_P(Game, MadeJpeg, testing::ValuesIn(kJpegs), NameOf);

// Using the whole contents as the map key makes emplace refuse a second identical file and hand
// back the first one's name. Only byte-for-byte copies are caught.
TEST(MadeJpegs, NoTwoPicturesAreTheSame) {
    std::map<Bytes, std::string> seen;
    for (const char* name : kJpegs) {
        Bytes b = ReadFile(kGameDir + "/" + name);
        // Without this, two missing files would both read as empty and be reported as copies of
        // each other.
        ASSERT_FALSE(b.empty()) << name;
        auto [it, inserted] = seen.emplace(std::move(b), name);
        EXPECT_TRUE(inserted) << name << " is the same file as " << it->second;
    }
}

// SetUp runs afresh for each test, and a fatal failure in it keeps the test body from running.
// That is why the bodies can use 800 and 600 as plain numbers and call At() without checking the
// size again.
class MadeCharacter : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        const Bytes b = ReadFile(kGameDir + "/" + GetParam());
        ASSERT_FALSE(b.empty()) << "missing or empty: " << kGameDir << "/" << GetParam();
        fileSize_ = b.size();
        bmp_ = ReadBmp24(b);
        ASSERT_EQ(bmp_.error, "");
        ASSERT_EQ(bmp_.width, 800);
        // Rows() ignores the sign, so a top-down file gets past this point and is reported by the
        // header test instead.
        ASSERT_EQ(bmp_.Rows(), 600);
    }
    size_t fileSize_ = 0;
    Bmp bmp_;
};

TEST_P(MadeCharacter, HeaderDescribesABottomUpFileOfItsOwnSize) {
    EXPECT_GT(bmp_.height, 0) << "rows are stored top-down";
    EXPECT_EQ(bmp_.sizeField, fileSize_);
    // This comes to 1,440,054 bytes. Rows of 2400 bytes need no padding, and nothing may follow
    // the pixels, which the reader alone would let pass.
    EXPECT_EQ(fileSize_, 54u + 800u * 3u * 600u);
}

TEST_P(MadeCharacter, FigureStandsFromTheBottomToAboutAThirdFromTheTop) {
    int figure = 0, top = -1, bottomRow = 0;
    long long sumX = 0;
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            if (bmp_.At(x, y) == 0)
                continue;
            ++figure;
            sumX += x;
            if (top < 0)
                top = y;
            if (y == 599)
                ++bottomRow;
        }
    }
    // Also guards the division by figure further down.
    ASSERT_GT(figure, 0) << "no figure at all";
    // Out of 480,000 pixels, the limits stand for 24,000 and 144,000.
    const double share = figure / (800.0 * 600.0);
    EXPECT_GT(share, 0.05) << "too little of a figure";
    EXPECT_LT(share, 0.30) << "the scene would hardly show";
    // The boy is eight: his head comes lower than the grown-ups'.
    EXPECT_GE(top, IsChild(GetParam()) ? 300 : 120) << "the head is too near the top";
    EXPECT_LE(top, IsChild(GetParam()) ? 380 : 280) << "the figure is too short";
    EXPECT_GT(bottomRow, 60) << "the figure does not stand on the bottom edge";
    // The mean column of all figure pixels, not the middle of the outline, so an outstretched arm
    // shifts it only a little. The limits of 250 and 550 lie evenly about column 400.
    const double centre = static_cast<double>(sumX) / figure;
    if (StandsAside(GetParam())) {
        EXPECT_LT(centre, 250) << "a figure standing aside keeps to the left";
    } else {
        EXPECT_GT(centre, 250);
        EXPECT_LT(centre, 550);
    }
}

TEST_P(MadeCharacter, TopCornersShowTheScene) {
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            // ASSERT stops at the first bad pixel; EXPECT could print up to 20,000 failures for
            // one picture.
            ASSERT_EQ(bmp_.At(x, y), 0u) << "top left at " << x << "," << y;
            ASSERT_EQ(bmp_.At(799 - x, y), 0u) << "top right at " << 799 - x << "," << y;
        }
    }
}

TEST_P(MadeCharacter, NoHolesInsideTheFigure) {
    Enclosed e = EnclosedBlack(bmp_);
    EXPECT_EQ(e.count, 0) << "first at " << e.firstX << "," << e.firstY;
}

// An edge blended against black would leave near-black pixels around the
// figure, a murky halo over the scene; the drawn outline stays well above it.
TEST_P(MadeCharacter, EdgeHasNoNearBlackFringe) {
    int darkest = 255, atX = -1, atY = -1;
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            std::uint32_t c = bmp_.At(x, y);
            if (c == 0)
                continue;
            // A pixel is on the edge when a side neighbour is black. The bounds tests keep At()
            // inside the picture and mean that touching the picture's border does not by itself
            // make an edge.
            bool edge = (x > 0 && bmp_.At(x - 1, y) == 0) || (x < 799 && bmp_.At(x + 1, y) == 0) ||
                        (y > 0 && bmp_.At(x, y - 1) == 0) || (y < 599 && bmp_.At(x, y + 1) == 0);
            if (edge && MaxChannel(c) < darkest) {
                darkest = MaxChannel(c);
                atX = x;
                atY = y;
            }
        }
    }
    // The limit applies to the brightest channel: 0x0B0B0B scores 11 and fails, 0x0C0000 scores 12
    // and passes.
    EXPECT_GE(darkest, 12) << "at " << atX << "," << atY;
}

INSTANTIATE_TEST_SUITE_P(Game, MadeCharacter, testing::ValuesIn(kCharacters), NameOf);

// A mood is the same figure with another face: it differs from the figure as
// it stands, and only within the head.
TEST(MadeCharacters, AMoodChangesOnlyTheFace) {
    for (const auto& [calm, mood] : kMoods) {
        SCOPED_TRACE(std::string(mood) + " against " + calm);
        // A missing file needs no separate check here: its empty contents are too short for the
        // headers, so error is set.
        const Bmp a = ReadBmp24(ReadFile(kGameDir + "/" + calm));
        const Bmp b = ReadBmp24(ReadFile(kGameDir + "/" + mood));
        ASSERT_EQ(a.error, "");
        ASSERT_EQ(b.error, "");
        const int top = TopRow(a);
        ASSERT_GE(top, 0);
        int changed = 0, elsewhere = 0;
        for (int y = 0; y < a.Rows(); ++y) {
            for (int x = 0; x < a.width; ++x) {
                if (a.At(x, y) == b.At(x, y))
                    continue;
                ++changed;
                // Adds 1 for a change outside columns 300 to 520 or more than 130 rows below the
                // calm figure's top. With top at 150, changes down to row 280 are allowed.
                elsewhere += y > top + 130 || x < 300 || x > 520;
            }
        }
        EXPECT_GT(changed, 60) << "the face looks the same";
        EXPECT_EQ(elsewhere, 0) << "more than the face changed";
    }
}

// The boy stands at most four fifths of the shortest grown-up's height.
TEST(MadeCharacters, TheBoyIsSmallerThanTheGrownUps) {
    auto height = [](const char* name) {
        // Takes the figure to reach the bottom edge, so a top row of 150 means a height of 450.
        return 600 - TopRow(ReadBmp24(ReadFile(kGameDir + "/" + name)));
    };
    const int boy = height("RVSTD04.bmp");
    for (const char* grown : {"RVSTD01.bmp", "RVSTD02.bmp", "RVSTD03.bmp", "RVSTD05.bmp"}) {
        // Compares boy / grown with 4 / 5 in whole numbers, avoiding rounding. A boy of 300 rows
        // gives 1500, so each grown-up must be at least 375 tall.
        EXPECT_LE(boy * 5, height(grown) * 4) << grown;
    }
}

}  // namespace
