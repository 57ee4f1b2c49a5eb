// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: CC-BY-SA-4.0

#include "content/kit/palette.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace kit {
namespace {

float Distance(const Colour& a, const Colour& b) {
    // Green weighs most and blue least, roughly as the eye judges differences.
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    // The squared distance is enough, as it is only compared with others. The weights 3, 4, 2 must
    // match those in MedianCut, so that splitting and matching judge by the same measure.
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

struct Weighted {
    Colour c;
    double weight = 0;
};

// Merges pixels that round to the same 8-bit colour into one entry weighted by their number. The
// map is ordered by the packed 0xRRGGBB key, so the result does not depend on the order of the
// pixels.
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

// Starts with one box around all colours and keeps splitting the box with the largest error until
// there are `count` boxes or none can be split; each box then gives its weighted mean. Boxes are
// index ranges into `items`, which is taken by value because every split reorders part of it. The
// result can be shorter than `count`.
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
            // This is the summed squared deviation from the mean, not divided by the weight, so
            // boxes with many pixels count for more. Reds 0 and 10, one pixel each, give 100 - 10
            // * 10 / 2 = 50, and 150 after the axis weight.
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
        // The comparison with this zero is strict, so a box without spread is never chosen.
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
        // Sorting only this box's range leaves the ranges of the other boxes intact.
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
        // Cuts where half the pixels are reached, not half the colours. Weights 5, 1, 1 split
        // after the first entry, since 5 is at least 3.5; weights 1, 1, 5 never reach half within
        // the loop and split before the last. Stopping one short of the end keeps both parts from
        // being empty.
        for (size_t i = box.begin; i < box.end - 1; ++i) {
            running += items[i].weight;
            split = i + 1;
            if (running >= total / 2) {
                break;
            }
        }
        const Box upper{split, box.end};
        // The box is shortened before the new one is appended, because push_back may move the
        // vector's storage and leave the `box` reference dangling.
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

// Searches from `first` to the end and returns an index into the whole palette. `first` must be a
// valid index, and on a tie the lower index wins.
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

// Each round assigns every colour to its nearest entry, then moves each entry to the weighted mean
// of what it received. This repairs the hard box borders of the median cut, where a colour may lie
// closer to a neighbouring box's mean than to its own.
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
            // An entry that attracted nothing has no mean and keeps its colour; dividing by its
            // zero weight would spoil it.
            if (w[j] > 0) {
                palette[j] = {static_cast<float>(r[j] / w[j]), static_cast<float>(g[j] / w[j]),
                              static_cast<float>(b[j] / w[j])};
            }
        }
    }
}

Rgb8 ToRgb(const Colour& c) {
    const auto q = [](float v) {
        return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
    };
    return {q(c.r), q(c.g), q(c.b)};
}

Colour ToColour(const Rgb8& c) {
    return {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b)};
}

}  // namespace

Palette AdaptivePalette(const std::vector<Colour>& pixels, size_t count, const Palette& avoid) {
    const std::vector<Weighted> items = Histogram(pixels);
    std::vector<Colour> colours = MedianCut(items, count);
    Refine(items, colours, 8);
    Palette out;
    for (const Colour& c : colours) {
        // Entries that differ as floats can round to the same bytes, so uniqueness is checked only
        // after the rounding.
        Rgb8 rgb = ToRgb(c);
        // Nudge a clash aside; one step of blue is invisible.
        while (std::find(out.begin(), out.end(), rgb) != out.end() ||
               std::find(avoid.begin(), avoid.end(), rgb) != avoid.end()) {
            // A blue of 255 falls back to 248 and climbs from there, since adding one would wrap
            // to 0 and change the colour visibly.
            rgb.b = static_cast<std::uint8_t>(rgb.b < 255 ? rgb.b + 1 : rgb.b - 7);
        }
        out.push_back(rgb);
    }
    // Too few distinct colours: fill up with greys nobody uses.
    for (int level = 0; out.size() < count; ++level) {
        const Rgb8 grey{static_cast<std::uint8_t>(level), static_cast<std::uint8_t>(level),
                        static_cast<std::uint8_t>(level)};
        if (std::find(out.begin(), out.end(), grey) == out.end() &&
            std::find(avoid.begin(), avoid.end(), grey) == avoid.end()) {
            out.push_back(grey);
        }
    }
    return out;
}

// Walks the picture row by row from the left and passes each pixel's error only to pixels not yet
// visited. Entries before `first` are never picked for an inside pixel, so they can be kept for
// other uses such as `outsideIndex`. `pixels` and `inside` must both hold width * height elements,
// and indices must fit a byte, which limits the palette to 256 entries.
std::vector<std::uint8_t> MapToPalette(const std::vector<Colour>& pixels, int width, int height,
                                       const std::vector<bool>& inside, const Palette& palette,
                                       size_t first, std::uint8_t outsideIndex, float dither) {
    std::vector<Colour> entries;
    for (const Rgb8& c : palette) {
        entries.push_back(ToColour(c));
    }
    // Errors pile up in this copy, so the caller's pixels stay as they were.
    std::vector<Colour> work = pixels;
    std::vector<std::uint8_t> out(pixels.size(), outsideIndex);
    const auto spill = [&](int x, int y, const Colour& e, float share) {
        // No test for a negative y is needed, as errors only go to the same row or the one below.
        if (x < 0 || x >= width || y >= height) {
            return;
        }
        const size_t i = static_cast<size_t>(y) * width + x;
        if (!inside[i]) {
            // A share aimed outside the mask is dropped, not handed to the other neighbours.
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
            // Clamping before the match bounds the error: without it, a region brighter than any
            // palette entry would pass on an ever larger excess.
            const Colour want{std::clamp(work[i].r, 0.f, 255.f), std::clamp(work[i].g, 0.f, 255.f),
                              std::clamp(work[i].b, 0.f, 255.f)};
            const size_t index = Nearest(want, entries, first);
            out[i] = static_cast<std::uint8_t>(index);
            // With want 100, entry 84 and dither 0.5 the error is 8: 3.5 goes right, 1.5 below
            // left, 2.5 below and 0.5 below right. A dither of 0 gives plain nearest-colour
            // mapping.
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

void Unpack(const QImage& image, std::vector<Colour>& colours, std::vector<bool>& covered) {
    // In a premultiplied image, white at alpha 128 is stored as 128 grey; straight alpha gives
    // back 255, so soft edges do not darken.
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

// Looks each index up without a range check, so every pixel must name an existing palette entry.
QImage ToQImage(const Indexed& picture) {
    QImage image(picture.width, picture.height, QImage::Format_RGB32);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const Rgb8 c = picture.At(x, y);
            image.setPixel(x, y, qRgb(c.r, c.g, c.b));
        }
    }
    return image;
}

}  // namespace kit
