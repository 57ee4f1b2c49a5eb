// Build-time program: paints the pictures the program carries, reduces them to
// palette pictures, stores them as Windows BMP files and writes a C++ source that
// holds their bytes. It also writes PNG previews (the pictures enlarged, and the
// button and the choice window as they will look) so they can be looked at.
//
// Usage: make_assets OUTPUT_DIR

#include <QColor>
#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRadialGradient>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

using Palette = std::vector<Rgb>;

// A palette picture, top row first, one index a pixel.
struct Indexed {
    int width = 0;
    int height = 0;
    int bits = 8;
    Palette palette;
    std::vector<std::uint8_t> pixels;

    Rgb At(int x, int y) const { return palette[pixels[static_cast<size_t>(y) * width + x]]; }
};

// Colours are worked on in floats so that error diffusion can overshoot.
struct Colour {
    float r = 0, g = 0, b = 0;
};

// The button strip's transparent colour: the button face shows wherever it is.
constexpr Rgb kGlyphTransparent{30, 61, 130};

// ---------------------------------------------------------------------------
// BMP writing

void Put16(std::vector<std::uint8_t>& out, unsigned v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// A file header, a 40-byte info header, the palette as BGR0 and bottom-up rows
// padded to four bytes: the form every Windows BMP reader takes.
std::vector<std::uint8_t> EncodeBmp(const Indexed& picture) {
    const std::uint32_t stride = ((picture.width * picture.bits + 31) / 32) * 4;
    const std::uint32_t paletteBytes = 4 * static_cast<std::uint32_t>(picture.palette.size());
    const std::uint32_t offset = 14 + 40 + paletteBytes;
    const std::uint32_t imageBytes = stride * picture.height;

    std::vector<std::uint8_t> out;
    out.reserve(offset + imageBytes);
    out.push_back('B');
    out.push_back('M');
    Put32(out, offset + imageBytes);
    Put16(out, 0);
    Put16(out, 0);
    Put32(out, offset);

    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(picture.width));
    Put32(out, static_cast<std::uint32_t>(picture.height));  // positive: bottom-up
    Put16(out, 1);
    Put16(out, static_cast<unsigned>(picture.bits));
    Put32(out, 0);  // BI_RGB
    Put32(out, imageBytes);
    Put32(out, 2835);  // 72 dpi
    Put32(out, 2835);
    Put32(out, static_cast<std::uint32_t>(picture.palette.size()));
    Put32(out, 0);

    for (const Rgb& c : picture.palette) {
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
        out.push_back(0);
    }

    std::vector<std::uint8_t> row(stride);
    for (int y = picture.height - 1; y >= 0; --y) {
        std::fill(row.begin(), row.end(), 0);
        for (int x = 0; x < picture.width; ++x) {
            const std::uint8_t index = picture.pixels[static_cast<size_t>(y) * picture.width + x];
            if (picture.bits == 8) {
                row[x] = index;
            } else {
                // 4 bits: the left pixel of each pair is the high nibble.
                row[x / 2] |= static_cast<std::uint8_t>(x % 2 == 0 ? index << 4 : index);
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

// ---------------------------------------------------------------------------
// Colour reduction: median cut, refined by a few rounds of k-means, then a
// nearest-colour mapping with optional light error diffusion.

float Distance(const Colour& a, const Colour& b) {
    // Green weighs most and blue least, roughly as the eye judges differences.
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

struct Weighted {
    Colour c;
    double weight = 0;
};

std::vector<Weighted> Histogram(const std::vector<Colour>& pixels) {
    std::map<std::uint32_t, double> counts;
    for (const Colour& p : pixels) {
        const auto q = [](float v) {
            return static_cast<std::uint32_t>(std::clamp(std::lround(v), 0L, 255L));
        };
        counts[(q(p.r) << 16) | (q(p.g) << 8) | q(p.b)] += 1;
    }
    std::vector<Weighted> out;
    out.reserve(counts.size());
    for (const auto& [key, count] : counts) {
        out.push_back({{static_cast<float>(key >> 16), static_cast<float>((key >> 8) & 0xFF),
                        static_cast<float>(key & 0xFF)},
                       count});
    }
    return out;
}

float Channel(const Colour& c, int axis) {
    return axis == 0 ? c.r : axis == 1 ? c.g : c.b;
}

std::vector<Colour> MedianCut(std::vector<Weighted> items, size_t count) {
    struct Box {
        size_t begin, end;
    };
    const float axisWeight[3] = {3, 4, 2};
    // The weighted spread of a box along its widest axis; the box with the most
    // is split next.
    const auto spread = [&](const Box& box, int& axis) {
        double best = -1;
        for (int a = 0; a < 3; ++a) {
            double sum = 0, sumSq = 0, weight = 0;
            for (size_t i = box.begin; i < box.end; ++i) {
                const double v = Channel(items[i].c, a);
                sum += v * items[i].weight;
                sumSq += v * v * items[i].weight;
                weight += items[i].weight;
            }
            const double variance = sumSq - sum * sum / weight;
            if (variance * axisWeight[a] > best) {
                best = variance * axisWeight[a];
                axis = a;
            }
        }
        return best;
    };

    std::vector<Box> boxes{{0, items.size()}};
    while (boxes.size() < count) {
        int bestAxis = 0;
        size_t bestBox = boxes.size();
        double bestSpread = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].end - boxes[i].begin < 2) {
                continue;
            }
            int axis = 0;
            const double s = spread(boxes[i], axis);
            if (s > bestSpread) {
                bestSpread = s;
                bestBox = i;
                bestAxis = axis;
            }
        }
        if (bestBox == boxes.size()) {
            break;  // every box holds one colour
        }
        Box& box = boxes[bestBox];
        std::sort(items.begin() + static_cast<std::ptrdiff_t>(box.begin),
                  items.begin() + static_cast<std::ptrdiff_t>(box.end),
                  [&](const Weighted& a, const Weighted& b) {
                      return Channel(a.c, bestAxis) < Channel(b.c, bestAxis);
                  });
        double total = 0;
        for (size_t i = box.begin; i < box.end; ++i) {
            total += items[i].weight;
        }
        double running = 0;
        size_t split = box.begin + 1;
        for (size_t i = box.begin; i < box.end - 1; ++i) {
            running += items[i].weight;
            split = i + 1;
            if (running >= total / 2) {
                break;
            }
        }
        const Box upper{split, box.end};
        box.end = split;
        boxes.push_back(upper);
    }

    std::vector<Colour> palette;
    for (const Box& box : boxes) {
        double r = 0, g = 0, b = 0, w = 0;
        for (size_t i = box.begin; i < box.end; ++i) {
            r += items[i].c.r * items[i].weight;
            g += items[i].c.g * items[i].weight;
            b += items[i].c.b * items[i].weight;
            w += items[i].weight;
        }
        palette.push_back(
            {static_cast<float>(r / w), static_cast<float>(g / w), static_cast<float>(b / w)});
    }
    return palette;
}

size_t Nearest(const Colour& c, const std::vector<Colour>& palette, size_t first) {
    size_t best = first;
    float bestDistance = Distance(c, palette[first]);
    for (size_t i = first + 1; i < palette.size(); ++i) {
        const float d = Distance(c, palette[i]);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

void Refine(const std::vector<Weighted>& items, std::vector<Colour>& palette, int rounds) {
    for (int round = 0; round < rounds; ++round) {
        std::vector<double> r(palette.size()), g(palette.size()), b(palette.size()),
            w(palette.size());
        for (const Weighted& item : items) {
            const size_t j = Nearest(item.c, palette, 0);
            r[j] += item.c.r * item.weight;
            g[j] += item.c.g * item.weight;
            b[j] += item.c.b * item.weight;
            w[j] += item.weight;
        }
        for (size_t j = 0; j < palette.size(); ++j) {
            if (w[j] > 0) {
                palette[j] = {static_cast<float>(r[j] / w[j]), static_cast<float>(g[j] / w[j]),
                              static_cast<float>(b[j] / w[j])};
            }
        }
    }
}

Rgb ToRgb(const Colour& c) {
    const auto q = [](float v) {
        return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
    };
    return {q(c.r), q(c.g), q(c.b)};
}

Colour ToColour(const Rgb& c) {
    return {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b)};
}

// A palette of `count` colours for the given pixels, none of them equal to one of
// `avoid`, and all of them different from each other.
Palette AdaptivePalette(const std::vector<Colour>& pixels, size_t count, const Palette& avoid) {
    const std::vector<Weighted> items = Histogram(pixels);
    std::vector<Colour> colours = MedianCut(items, count);
    Refine(items, colours, 8);
    Palette out;
    for (const Colour& c : colours) {
        Rgb rgb = ToRgb(c);
        // Nudge a clash aside; one step of blue is invisible.
        while (std::find(out.begin(), out.end(), rgb) != out.end() ||
               std::find(avoid.begin(), avoid.end(), rgb) != avoid.end()) {
            rgb.b = static_cast<std::uint8_t>(rgb.b < 255 ? rgb.b + 1 : rgb.b - 7);
        }
        out.push_back(rgb);
    }
    // Too few distinct colours: fill up with greys nobody uses.
    for (int level = 0; out.size() < count; ++level) {
        const Rgb grey{static_cast<std::uint8_t>(level), static_cast<std::uint8_t>(level),
                       static_cast<std::uint8_t>(level)};
        if (std::find(out.begin(), out.end(), grey) == out.end() &&
            std::find(avoid.begin(), avoid.end(), grey) == avoid.end()) {
            out.push_back(grey);
        }
    }
    return out;
}

// Maps every pixel inside `inside` to the nearest palette entry from `first` on,
// spreading `dither` of the error to the neighbours that are also inside
// (Floyd-Steinberg weights). Pixels outside get `outsideIndex`.
std::vector<std::uint8_t> MapToPalette(const std::vector<Colour>& pixels, int width, int height,
                                       const std::vector<bool>& inside, const Palette& palette,
                                       size_t first, std::uint8_t outsideIndex, float dither) {
    std::vector<Colour> entries;
    for (const Rgb& c : palette) {
        entries.push_back(ToColour(c));
    }
    std::vector<Colour> work = pixels;
    std::vector<std::uint8_t> out(pixels.size(), outsideIndex);
    const auto spill = [&](int x, int y, const Colour& e, float share) {
        if (x < 0 || x >= width || y >= height) {
            return;
        }
        const size_t i = static_cast<size_t>(y) * width + x;
        if (!inside[i]) {
            return;
        }
        work[i].r += e.r * share;
        work[i].g += e.g * share;
        work[i].b += e.b * share;
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const size_t i = static_cast<size_t>(y) * width + x;
            if (!inside[i]) {
                continue;
            }
            const Colour want{std::clamp(work[i].r, 0.f, 255.f), std::clamp(work[i].g, 0.f, 255.f),
                              std::clamp(work[i].b, 0.f, 255.f)};
            const size_t index = Nearest(want, entries, first);
            out[i] = static_cast<std::uint8_t>(index);
            const Colour e{(want.r - entries[index].r) * dither,
                           (want.g - entries[index].g) * dither,
                           (want.b - entries[index].b) * dither};
            spill(x + 1, y, e, 7.f / 16);
            spill(x - 1, y + 1, e, 3.f / 16);
            spill(x, y + 1, e, 5.f / 16);
            spill(x + 1, y + 1, e, 1.f / 16);
        }
    }
    return out;
}

// ---------------------------------------------------------------------------
// Painting helpers

QColor C(int r, int g, int b, int a = 255) {
    return QColor(r, g, b, a);
}

// The un-premultiplied colour of every pixel, and which pixels are covered at
// least half: a palette picture has no partial coverage.
void Unpack(const QImage& image, std::vector<Colour>& colours, std::vector<bool>& covered) {
    const QImage straight = image.convertToFormat(QImage::Format_ARGB32);
    colours.assign(static_cast<size_t>(image.width()) * image.height(), {});
    covered.assign(colours.size(), false);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = straight.pixel(x, y);
            const size_t i = static_cast<size_t>(y) * image.width() + x;
            colours[i] = {static_cast<float>(qRed(p)), static_cast<float>(qGreen(p)),
                          static_cast<float>(qBlue(p))};
            covered[i] = qAlpha(p) >= 128;
        }
    }
}

// A font of the named family; stops the build when it is not installed, since a
// fallback face may lack the Japanese glyphs.
QFont RequireFont(const QString& family, int pixelSize) {
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setStyleStrategy(QFont::PreferAntialias);
    const QString found = QFontInfo(font).family();
    if (found != family) {
        std::fprintf(stderr, "make_assets: font %s is missing (got %s)\n", qPrintable(family),
                     qPrintable(found));
        std::exit(1);
    }
    return font;
}

QPainterPath TextPath(const QString& text, const QString& family, int pixelSize) {
    const QFont font = RequireFont(family, pixelSize);
    QPainterPath path;
    path.addText(0, 0, font, text);
    return path;
}

// A crescent: the disc at `centre` less a disc moved towards the upper right.
QPainterPath Crescent(QPointF centre, double radius, QPointF cutOffset, double cutRadius) {
    QPainterPath disc;
    disc.addEllipse(centre, radius, radius);
    QPainterPath cut;
    cut.addEllipse(centre + cutOffset, cutRadius, cutRadius);
    return disc.subtracted(cut);
}

// ---------------------------------------------------------------------------
// The advance button: a night scene on a small card, the word "next" at its lower
// right. Only about the left 77 x 96 pixels of a frame are seen on the button, so
// the card keeps inside columns 2..73 and rows 7..96.

const QRectF kCard(2, 7, 72, 90);

QImage PaintAdvanceCard() {
    QImage image(84, 105, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    QPainterPath card;
    card.addRoundedRect(kCard, 6, 6);
    p.setClipPath(card);

    // Sky: deep indigo above, a faint violet glow where the hills meet it.
    QLinearGradient sky(0, kCard.top(), 0, kCard.bottom());
    sky.setColorAt(0.00, C(18, 28, 80));
    sky.setColorAt(0.40, C(42, 60, 142));
    sky.setColorAt(0.66, C(88, 94, 178));
    sky.setColorAt(0.76, C(160, 122, 182));
    sky.setColorAt(1.00, C(40, 30, 66));
    p.fillPath(card, sky);

    const QPointF moon(24, 30);
    QRadialGradient halo(moon, 34);
    halo.setColorAt(0.0, C(255, 238, 190, 160));
    halo.setColorAt(0.35, C(196, 190, 236, 70));
    halo.setColorAt(1.0, C(120, 120, 200, 0));
    p.fillRect(kCard, halo);

    // Stars, a few bright and most faint; one glints.
    struct Star {
        double x, y, r;
        int alpha;
    };
    const Star stars[] = {{50, 15, 1.0, 235},  {64, 27, 0.8, 200}, {43, 39, 0.6, 150},
                          {68, 13, 0.6, 170},  {58, 46, 0.6, 130}, {10, 54, 0.55, 120},
                          {38, 19, 0.5, 140},  {70, 41, 0.5, 120}, {8, 14, 0.55, 150},
                          {31, 49, 0.45, 110}, {61, 59, 0.45, 90}};
    p.setPen(Qt::NoPen);
    for (const Star& s : stars) {
        p.setBrush(C(232, 236, 255, s.alpha));
        p.drawEllipse(QPointF(s.x, s.y), s.r, s.r);
    }
    p.setPen(QPen(C(220, 228, 255, 120), 0.6));
    p.drawLine(QPointF(50, 11.5), QPointF(50, 18.5));
    p.drawLine(QPointF(46.5, 15), QPointF(53.5, 15));
    p.setPen(Qt::NoPen);

    QRadialGradient moonFill(moon + QPointF(-4, 4), 15);
    moonFill.setColorAt(0.0, C(255, 251, 232));
    moonFill.setColorAt(1.0, C(236, 208, 140));
    p.fillPath(Crescent(moon, 11, QPointF(5.5, -4.5), 10), moonFill);

    // A thin veil of cloud across the moon's lower horn.
    QLinearGradient veil(6, 0, 62, 0);
    veil.setColorAt(0.0, C(150, 140, 200, 0));
    veil.setColorAt(0.4, C(150, 140, 200, 80));
    veil.setColorAt(1.0, C(150, 140, 200, 0));
    QPainterPath cloud;
    cloud.addEllipse(QRectF(6, 38, 56, 6));
    cloud.addEllipse(QRectF(20, 35.5, 26, 5));
    p.fillPath(cloud.simplified(), veil);

    // Far hills with a lone house whose window is still lit.
    QPainterPath hills;
    hills.moveTo(0, 78);
    hills.quadTo(20, 69, 40, 75);
    hills.quadTo(58, 80, 76, 71);
    hills.lineTo(76, 100);
    hills.lineTo(0, 100);
    p.fillPath(hills, C(26, 22, 52));

    const QPointF window(15.5, 71.5);
    QRadialGradient lamp(window, 9);
    lamp.setColorAt(0.0, C(255, 190, 96, 120));
    lamp.setColorAt(1.0, C(255, 170, 80, 0));
    p.fillRect(QRectF(4, 60, 24, 24), lamp);
    QPainterPath house;
    house.addRect(QRectF(9, 66, 13, 11));
    house.moveTo(6.5, 67);
    house.lineTo(15.5, 58.5);
    house.lineTo(24.5, 67);
    house.closeSubpath();
    house.addRect(QRectF(19, 59.5, 2.5, 5));
    p.fillPath(house.simplified(), C(13, 12, 30));
    p.fillRect(QRectF(14, 70, 3, 3), C(255, 204, 112));

    // Two firs on the far rise to the right.
    for (const QPointF top : {QPointF(57, 61), QPointF(64.5, 57.5)}) {
        QPainterPath fir;
        fir.moveTo(top);
        fir.lineTo(top + QPointF(4.5, 16));
        fir.lineTo(top + QPointF(-4.5, 16));
        fir.closeSubpath();
        p.fillPath(fir, C(20, 18, 44));
    }

    QPainterPath ground;
    ground.moveTo(0, 87);
    ground.quadTo(34, 79, 76, 86);
    ground.lineTo(76, 100);
    ground.lineTo(0, 100);
    QLinearGradient earth(0, 80, 0, 97);
    earth.setColorAt(0.0, C(16, 14, 34));
    earth.setColorAt(1.0, C(6, 6, 16));
    p.fillPath(ground, earth);

    // "Next", in a brush-like face, pale gold with a dark rim so it reads on the hills.
    QPainterPath word = TextPath(QString::fromUtf8("次へ"), "IPAMincho", 21);
    const QRectF bounds = word.boundingRect();
    word.translate(71 - bounds.right(), 94 - bounds.bottom());
    p.strokePath(word, QPen(C(255, 200, 120, 50), 5.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.strokePath(word, QPen(C(4, 4, 16, 235), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QLinearGradient ink(0, 74, 0, 95);
    ink.setColorAt(0.0, C(255, 248, 222));
    ink.setColorAt(1.0, C(244, 204, 118));
    p.fillPath(word, ink);
    p.strokePath(word, QPen(QBrush(ink), 0.5));  // a touch heavier than the bare face

    // Gilt edge, lit from above, with a dark inner line that sets the picture off.
    p.setClipping(false);
    QLinearGradient gilt(0, kCard.top(), 0, kCard.bottom());
    gilt.setColorAt(0.0, C(244, 216, 138));
    gilt.setColorAt(0.5, C(196, 150, 66));
    gilt.setColorAt(1.0, C(132, 92, 34));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QBrush(gilt), 1.4));
    p.drawRoundedRect(kCard.adjusted(0.7, 0.7, -0.7, -0.7), 5.5, 5.5);
    p.setPen(QPen(C(6, 6, 20, 170), 0.8));
    p.drawRoundedRect(kCard.adjusted(1.9, 1.9, -1.9, -1.9), 4.5, 4.5);
    return image;
}

// Four frames: the card, then dimmer and greyer copies (the right half of the
// strip is the disabled look).
Indexed MakeAdvanceStrip(QImage& preview) {
    const QImage card = PaintAdvanceCard();
    std::vector<Colour> cardColours;
    std::vector<bool> cardCovered;
    Unpack(card, cardColours, cardCovered);

    struct Shade {
        float brightness, grey;
    };
    const Shade shades[4] = {{1.0f, 0.0f}, {0.72f, 0.15f}, {0.52f, 0.35f}, {0.36f, 0.5f}};
    const int frameW = 84, frameH = 105, width = 4 * frameW;

    std::vector<Colour> colours(static_cast<size_t>(width) * frameH);
    std::vector<bool> inside(colours.size(), false);
    std::vector<Colour> covered;
    for (int f = 0; f < 4; ++f) {
        for (int y = 0; y < frameH; ++y) {
            for (int x = 0; x < frameW; ++x) {
                const size_t from = static_cast<size_t>(y) * frameW + x;
                const size_t to = static_cast<size_t>(y) * width + f * frameW + x;
                if (!cardCovered[from]) {
                    continue;
                }
                const Colour c = cardColours[from];
                const float luma = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
                const Shade s = shades[f];
                colours[to] = {(c.r + (luma - c.r) * s.grey) * s.brightness,
                               (c.g + (luma - c.g) * s.grey) * s.brightness,
                               (c.b + (luma - c.b) * s.grey) * s.brightness};
                inside[to] = true;
                covered.push_back(colours[to]);
            }
        }
    }

    // Entry 0 is the transparent colour; the picture itself never uses it.
    Indexed strip{width, frameH, 8, {kGlyphTransparent}, {}};
    const Palette rest = AdaptivePalette(covered, 235, {kGlyphTransparent});
    strip.palette.insert(strip.palette.end(), rest.begin(), rest.end());
    strip.pixels = MapToPalette(colours, width, frameH, inside, strip.palette, 1, 0, 0.5f);

    preview = QImage(card);
    return strip;
}

// ---------------------------------------------------------------------------
// The program icon: a crescent moon over a paper lantern, painted large and
// reduced so that the small picture keeps soft edges.

Indexed MakeIcon() {
    const int big = 128, small = 32, factor = big / small;
    QImage image(big, big, QImage::Format_ARGB32_Premultiplied);
    image.fill(C(6, 8, 24));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // Every step of 4 here is one pixel of the icon.
    const QRectF tile(0, 0, big, big);
    QRadialGradient night(QPointF(74, 44), 100);
    night.setColorAt(0.0, C(50, 68, 140));
    night.setColorAt(0.6, C(22, 30, 78));
    night.setColorAt(1.0, C(8, 10, 32));
    QPainterPath tilePath;
    tilePath.addRect(tile);
    p.fillPath(tilePath, night);

    p.setPen(Qt::NoPen);
    p.setBrush(C(235, 238, 255));
    p.drawEllipse(QPointF(22, 30), 2.2, 2.2);
    p.drawEllipse(QPointF(58, 18), 2, 2);
    p.drawEllipse(QPointF(110, 86), 2, 2);

    const QPointF moon(84, 40);
    QRadialGradient moonGlow(moon, 44);
    moonGlow.setColorAt(0.0, C(255, 236, 180, 110));
    moonGlow.setColorAt(1.0, C(255, 236, 180, 0));
    p.fillPath(tilePath, moonGlow);
    QRadialGradient moonFill(moon + QPointF(-10, 10), 34);
    moonFill.setColorAt(0.0, C(255, 250, 226));
    moonFill.setColorAt(1.0, C(236, 200, 120));
    p.fillPath(Crescent(moon, 26, QPointF(13, -10), 22), moonFill);

    // The lantern hangs from a cord; its light spills around it.
    const QPointF lantern(46, 86);
    QRadialGradient spill(lantern, 44);
    spill.setColorAt(0.0, C(255, 170, 70, 80));
    spill.setColorAt(1.0, C(255, 140, 40, 0));
    p.fillPath(tilePath, spill);
    p.setPen(QPen(C(60, 40, 30), 4));
    p.drawLine(QPointF(46, 8), QPointF(46, 58));
    p.setPen(Qt::NoPen);
    QRadialGradient paper(lantern + QPointF(-4, -6), 30);
    paper.setColorAt(0.0, C(255, 236, 150));
    paper.setColorAt(0.45, C(248, 150, 52));
    paper.setColorAt(1.0, C(168, 44, 24));
    p.setBrush(paper);
    p.drawEllipse(QRectF(22, 60, 48, 52));
    p.setPen(QPen(C(150, 50, 24, 200), 3));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(34, 60, 24, 52), 0, 360 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(C(44, 30, 26));
    p.drawRoundedRect(QRectF(34, 56, 24, 8), 2, 2);
    p.drawRoundedRect(QRectF(34, 108, 24, 8), 2, 2);
    p.setPen(QPen(C(200, 60, 30), 4));
    p.drawLine(QPointF(46, 116), QPointF(46, 124));

    // A gold rim one icon pixel wide, inside a dark edge.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(C(8, 8, 20), 4, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawRect(QRectF(2, 2, big - 4, big - 4));
    p.setPen(QPen(C(220, 178, 84), 4, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawRect(QRectF(6, 6, big - 12, big - 12));
    p.end();

    // Box filter down to 32 x 32.
    std::vector<Colour> colours(static_cast<size_t>(small) * small);
    for (int y = 0; y < small; ++y) {
        for (int x = 0; x < small; ++x) {
            float r = 0, g = 0, b = 0;
            for (int dy = 0; dy < factor; ++dy) {
                for (int dx = 0; dx < factor; ++dx) {
                    const QRgb px = image.pixel(x * factor + dx, y * factor + dy);
                    r += qRed(px);
                    g += qGreen(px);
                    b += qBlue(px);
                }
            }
            const float n = factor * factor;
            colours[static_cast<size_t>(y) * small + x] = {r / n, g / n, b / n};
        }
    }
    Indexed icon{small, small, 4, AdaptivePalette(colours, 16, {}), {}};
    icon.pixels = MapToPalette(colours, small, small, std::vector<bool>(colours.size(), true),
                               icon.palette, 0, 0, 0.0f);
    return icon;
}

// ---------------------------------------------------------------------------
// The choice window's background: a white panel in a gilt frame, a moon
// medallion at the middle of the lower edge. The option texts go over rows
// 8..104 between columns 8 and 305, so that area stays white.

constexpr int kChoiceW = 313, kChoiceH = 131, kRim = 7;

Indexed MakeChoiceBackground() {
    QImage image(kChoiceW, kChoiceH, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);

    // The frame, ring by ring from the outside: a dark edge, a bevelled gilt
    // band whose sheen runs diagonally, a dark groove and a bright fillet.
    QLinearGradient sheen(0, 0, kChoiceW, kChoiceH);
    const QColor sheenStops[] = {C(150, 104, 34),  C(246, 220, 140), C(186, 136, 52),
                                 C(236, 204, 118), C(160, 112, 38),  C(244, 214, 130)};
    for (int i = 0; i < 6; ++i) {
        sheen.setColorAt(i / 5.0, sheenStops[i]);
    }
    struct Ring {
        float lift;  // scales the sheen (above 1 brightens); 0 takes the flat colour
        QColor flat;
    };
    const Ring rings[kRim] = {{0, C(72, 46, 14)},  {1.22f, {}},        {0.9f, {}},
                              {0.7f, {}},          {0, C(96, 64, 20)}, {0, C(250, 226, 150)},
                              {0, C(198, 160, 84)}};
    for (int i = 0; i < kRim; ++i) {
        const QRectF r(i + 0.5, i + 0.5, kChoiceW - 2 * i - 1, kChoiceH - 2 * i - 1);
        if (rings[i].lift > 0) {
            QLinearGradient g = sheen;
            QGradientStops stops = g.stops();
            for (auto& stop : stops) {
                const QColor c = stop.second;
                const auto scale = [&](int v) {
                    return std::clamp(static_cast<int>(v * rings[i].lift), 0, 255);
                };
                stop.second = C(scale(c.red()), scale(c.green()), scale(c.blue()));
            }
            g.setStops(stops);
            p.setPen(QPen(QBrush(g), 1));
        } else {
            p.setPen(QPen(rings[i].flat, 1));
        }
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
    }

    // Light falls from the upper left: the top and left of the band are brighter.
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient light(0, 0, kChoiceW * 0.3, kChoiceH);
    light.setColorAt(0.0, C(255, 248, 220, 50));
    light.setColorAt(1.0, C(40, 20, 0, 50));
    QPainterPath band;
    band.addRect(QRectF(1, 1, kChoiceW - 2, kChoiceH - 2));
    band.addRect(QRectF(4, 4, kChoiceW - 8, kChoiceH - 8));
    p.fillPath(band, light);

    // A string of beads along the middle of the band, pixel by pixel (a bright
    // pearl, gilt shoulders, a dark gap), laid out from the middle of each side.
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor beadLight(255, 246, 204), beadShoulder(232, 200, 122), beadGap(146, 100, 34);
    const auto beadPixel = [&](int x, int y, int along) {
        const int phase = along % 5;
        p.setPen(phase == 0 ? beadLight : phase == 1 || phase == 4 ? beadShoulder : beadGap);
        p.drawPoint(x, y);
    };
    const int medallionGap = 24;  // the medallion covers the lower band here
    for (int x = 8; x <= kChoiceW - 9; ++x) {
        beadPixel(x, 2, std::abs(x - kChoiceW / 2));
        if (std::abs(x - kChoiceW / 2) > medallionGap) {
            beadPixel(x, kChoiceH - 3, std::abs(x - kChoiceW / 2));
        }
    }
    for (int y = 8; y <= kChoiceH - 9; ++y) {
        beadPixel(2, y, std::abs(y - kChoiceH / 2));
        beadPixel(kChoiceW - 3, y, std::abs(y - kChoiceH / 2));
    }
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);

    // Corner rosettes.
    const QPointF corners[] = {
        {3.5, 3.5}, {kChoiceW - 3.5, 3.5}, {3.5, kChoiceH - 3.5}, {kChoiceW - 3.5, kChoiceH - 3.5}};
    for (const QPointF& c : corners) {
        QPainterPath diamond;
        diamond.moveTo(c + QPointF(0, -4.5));
        diamond.lineTo(c + QPointF(4.5, 0));
        diamond.lineTo(c + QPointF(0, 4.5));
        diamond.lineTo(c + QPointF(-4.5, 0));
        diamond.closeSubpath();
        QRadialGradient g(c - QPointF(1, 1), 5);
        g.setColorAt(0.0, C(255, 244, 190));
        g.setColorAt(1.0, C(170, 118, 40));
        p.fillPath(diamond, g);
        p.strokePath(diamond, QPen(C(80, 50, 16), 0.8));
        p.setBrush(C(26, 30, 70));
        p.drawEllipse(c, 1.2, 1.2);
    }

    // A faint shadow inside the frame gives the panel depth without greying it.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
    p.setPen(C(242, 238, 228));
    p.drawRect(QRect(kRim, kRim, kChoiceW - 2 * kRim - 1, kChoiceH - 2 * kRim - 1));
    p.setPen(C(249, 247, 241));
    p.drawRect(QRect(kRim + 1, kRim + 1, kChoiceW - 2 * kRim - 3, kChoiceH - 2 * kRim - 3));
    p.setRenderHint(QPainter::Antialiasing);

    // The medallion: scrolls running out from a gilt lozenge that holds a night
    // sky and a crescent.
    const QPointF centre(kChoiceW / 2.0, 122.5);
    for (int side : {-1, 1}) {
        QPainterPath scroll;
        scroll.moveTo(centre + QPointF(side * 16, 0));
        scroll.cubicTo(centre + QPointF(side * 28, -8), centre + QPointF(side * 40, 4),
                       centre + QPointF(side * 52, -2));
        scroll.cubicTo(centre + QPointF(side * 58, -5), centre + QPointF(side * 57, -10),
                       centre + QPointF(side * 53, -9));
        scroll.cubicTo(centre + QPointF(side * 50, -8), centre + QPointF(side * 51, -5),
                       centre + QPointF(side * 54, -5.5));
        p.strokePath(scroll.translated(0.6, 0.8),
                     QPen(C(120, 90, 40, 90), 2.2, Qt::SolidLine, Qt::RoundCap));
        QLinearGradient gold(centre + QPointF(0, -10), centre + QPointF(0, 4));
        gold.setColorAt(0.0, C(236, 198, 100));
        gold.setColorAt(1.0, C(164, 114, 36));
        p.strokePath(scroll, QPen(QBrush(gold), 1.6, Qt::SolidLine, Qt::RoundCap));
        QPainterPath leaf;
        leaf.moveTo(centre + QPointF(side * 30, -3));
        leaf.quadTo(centre + QPointF(side * 34, -11), centre + QPointF(side * 40, -10));
        leaf.quadTo(centre + QPointF(side * 36, -4), centre + QPointF(side * 30, -3));
        p.fillPath(leaf, gold);
    }

    QPainterPath lozenge;
    lozenge.moveTo(centre + QPointF(0, -13));
    lozenge.lineTo(centre + QPointF(18, 0));
    lozenge.lineTo(centre + QPointF(0, 9));
    lozenge.lineTo(centre + QPointF(-18, 0));
    lozenge.closeSubpath();
    p.fillPath(lozenge.translated(0.8, 1.0), C(90, 60, 20, 90));
    QLinearGradient lozengeGold(centre + QPointF(-18, -13), centre + QPointF(18, 9));
    lozengeGold.setColorAt(0.0, C(255, 236, 160));
    lozengeGold.setColorAt(0.5, C(212, 164, 70));
    lozengeGold.setColorAt(1.0, C(150, 100, 32));
    p.fillPath(lozenge, lozengeGold);
    p.strokePath(lozenge, QPen(C(92, 60, 18), 0.9));

    QRadialGradient sky(centre + QPointF(-1, -4), 8);
    sky.setColorAt(0.0, C(44, 58, 124));
    sky.setColorAt(1.0, C(12, 16, 48));
    p.setPen(QPen(C(110, 74, 22), 0.8));
    p.setBrush(sky);
    p.drawEllipse(centre + QPointF(0, -2), 6.5, 6.5);
    QRadialGradient moonFill(centre + QPointF(-2, 0), 6);
    moonFill.setColorAt(0.0, C(255, 250, 226));
    moonFill.setColorAt(1.0, C(236, 206, 130));
    p.fillPath(Crescent(centre + QPointF(-0.5, -2), 4.6, QPointF(2.4, -1.8), 3.9), moonFill);
    p.end();

    std::vector<Colour> colours;
    std::vector<bool> covered;
    Unpack(image, colours, covered);
    // White is kept exactly so that the panel is clean under the option texts.
    const Rgb white{255, 255, 255};
    Indexed background{kChoiceW, kChoiceH, 8, {white}, {}};
    const Palette rest = AdaptivePalette(colours, 255, {white});
    background.palette.insert(background.palette.end(), rest.begin(), rest.end());
    background.pixels =
        MapToPalette(colours, kChoiceW, kChoiceH, std::vector<bool>(colours.size(), true),
                     background.palette, 0, 0, 0.0f);
    return background;
}

// ---------------------------------------------------------------------------
// The outline pictures: solid red in a general 256-colour palette (a 6 x 6 x 6
// cube and forty greys), so that they are ordinary palette bitmaps.

Indexed MakeRedFrame(int width, int height) {
    Palette palette;
    for (int r = 0; r < 6; ++r) {
        for (int g = 0; g < 6; ++g) {
            for (int b = 0; b < 6; ++b) {
                palette.push_back({static_cast<std::uint8_t>(r * 51),
                                   static_cast<std::uint8_t>(g * 51),
                                   static_cast<std::uint8_t>(b * 51)});
            }
        }
    }
    for (int i = 1; palette.size() < 256; ++i) {
        const auto v = static_cast<std::uint8_t>(i * 255 / 41);
        palette.push_back({v, v, v});
    }
    const auto red = static_cast<std::uint8_t>(
        std::find(palette.begin(), palette.end(), Rgb{255, 0, 0}) - palette.begin());
    return {width, height, 8, palette,
            std::vector<std::uint8_t>(static_cast<size_t>(width) * height, red)};
}

// ---------------------------------------------------------------------------
// Output

QImage ToQImage(const Indexed& picture) {
    QImage image(picture.width, picture.height, QImage::Format_RGB32);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const Rgb c = picture.At(x, y);
            image.setPixel(x, y, qRgb(c.r, c.g, c.b));
        }
    }
    return image;
}

bool SavePreview(const QImage& image, const fs::path& path, int scale) {
    return image
        .scaled(image.width() * scale, image.height() * scale, Qt::IgnoreAspectRatio,
                Qt::FastTransformation)
        .save(QString::fromStdString(path.string()), "PNG");
}

// The advance button as the player sees it: the glyph's left (or right) half at
// the left of the face inside a 2-pixel bevel, centred vertically, with the
// transparent colour shown as the face.
QImage MockButton(const Indexed& strip, bool enabled) {
    const QColor face(240, 240, 240);
    QImage button(81, 100, QImage::Format_RGB32);
    button.fill(face);
    QPainter p(&button);
    p.setPen(QColor(255, 255, 255));
    p.drawLine(0, 0, 79, 0);
    p.drawLine(0, 0, 0, 98);
    p.setPen(QColor(105, 105, 105));
    p.drawLine(0, 99, 80, 99);
    p.drawLine(80, 0, 80, 99);
    p.setPen(QColor(160, 160, 160));
    p.drawLine(1, 98, 79, 98);
    p.drawLine(79, 1, 79, 98);
    p.setClipRect(QRect(2, 2, 77, 96));
    const int originY = (100 - strip.height) / 2;
    const int firstColumn = enabled ? 0 : strip.width / 2;
    for (int y = 0; y < strip.height; ++y) {
        for (int x = 0; x < strip.width / 2; ++x) {
            const Rgb c = strip.At(firstColumn + x, y);
            p.setPen(c == kGlyphTransparent ? face : QColor(c.r, c.g, c.b));
            p.drawPoint(2 + x, originY + y);
        }
    }
    return button;
}

// The choice window as the title menu shows it, option 1 outlined.
QImage MockChoice(const Indexed& background) {
    QImage window = ToQImage(background);
    QPainter p(&window);
    p.setFont(RequireFont("IPAPGothic", 21));
    p.setPen(Qt::black);
    const char* captions[] = {"New Game", "Load Game", "Option", "Exit"};
    for (int n = 0; n < 4; ++n) {
        p.drawText(QRect(8, 8 + 24 * n, 297, 25), Qt::AlignHCenter | Qt::AlignTop, captions[n]);
    }
    p.setPen(QColor(255, 0, 0));
    p.drawRect(QRect(8, 8, 297, 24));
    return window;
}

bool WriteIfChanged(const fs::path& path, const std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (in) {
        const std::string old((std::istreambuf_iterator<char>(in)), {});
        if (old == bytes) {
            return true;
        }
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

struct Asset {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

std::string Source(const std::vector<Asset>& assets) {
    std::ostringstream s;
    s << "// Written by make_assets at build time.\n"
         "#include \"assets/asset_table.h\"\n\n"
         "namespace assets::detail {\nnamespace {\n\n";
    for (size_t i = 0; i < assets.size(); ++i) {
        s << "// " << assets[i].name << "\nconst std::uint8_t kAsset" << i << "[] = {";
        char hex[8];
        for (size_t j = 0; j < assets[i].bytes.size(); ++j) {
            std::snprintf(hex, sizeof hex, "0x%02x,", assets[i].bytes[j]);
            s << (j % 16 == 0 ? "\n    " : "") << hex;
        }
        s << "\n};\n\n";
    }
    s << "}  // namespace\n\nconst AssetEntry kAssetTable[] = {\n";
    for (size_t i = 0; i < assets.size(); ++i) {
        s << "    {\"" << assets[i].name << "\", kAsset" << i << ", sizeof kAsset" << i << "},\n";
    }
    s << "};\nconst std::size_t kAssetCount = sizeof kAssetTable / sizeof kAssetTable[0];\n\n"
         "}  // namespace assets::detail\n";
    return s.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_assets OUTPUT_DIR\n");
        return 2;
    }
    QGuiApplication app(argc, argv);  // the font database needs it
    const fs::path out = argv[1];
    const fs::path previews = out / "preview";
    std::error_code error;
    fs::create_directories(previews, error);
    if (error) {
        std::fprintf(stderr, "make_assets: cannot create %s: %s\n", previews.c_str(),
                     error.message().c_str());
        return 1;
    }

    QImage cardPreview;
    const Indexed strip = MakeAdvanceStrip(cardPreview);
    const Indexed icon = MakeIcon();
    const Indexed choice = MakeChoiceBackground();
    const Indexed horizontal = MakeRedFrame(300, 40);
    const Indexed vertical = MakeRedFrame(200, 40);

    const struct {
        const char* name;
        const Indexed* picture;
        int previewScale;
    } pictures[] = {{"BitBtn1.Glyph", &strip, 4},
                    {"MAINICON", &icon, 8},
                    {"Selction.Image1", &choice, 3},
                    {"Frame.Horizontal", &horizontal, 1},
                    {"Frame.Vertical", &vertical, 1}};

    bool ok = true;
    std::vector<Asset> assets;
    for (const auto& entry : pictures) {
        Asset asset{entry.name, EncodeBmp(*entry.picture)};
        const std::string bytes(asset.bytes.begin(), asset.bytes.end());
        ok = WriteIfChanged(out / (asset.name + ".bmp"), bytes) && ok;
        ok = SavePreview(ToQImage(*entry.picture), previews / (asset.name + ".png"),
                         entry.previewScale) &&
             ok;
        assets.push_back(std::move(asset));
    }
    ok = SavePreview(MockButton(strip, true), previews / "button-enabled.png", 4) && ok;
    ok = SavePreview(MockButton(strip, false), previews / "button-disabled.png", 4) && ok;
    ok = SavePreview(MockChoice(choice), previews / "choice-window.png", 3) && ok;
    ok = SavePreview(cardPreview, previews / "card-unreduced.png", 4) && ok;
    ok = WriteIfChanged(out / "assets_data.cpp", Source(assets)) && ok;
    if (!ok) {
        std::fprintf(stderr, "make_assets: could not write every file under %s\n", out.c_str());
        return 1;
    }
    return 0;
}
