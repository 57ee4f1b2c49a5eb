// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: CC-BY-SA-4.0

#include "content/kit/noise.h"

#include <algorithm>
#include <cmath>

namespace kit {
namespace {

double Hash(int x, int y, std::uint32_t seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // Dividing by 2^32 keeps the result in [0, 1), with 1 itself out of reach.
    return h / 4294967296.0;
}

}  // namespace

double SmoothStep(double e0, double e1, double x) {
    double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

double ValueNoise(double x, double y, std::uint32_t seed) {
    // Floor, not a plain cast, puts -0.5 in cell -1; a cast would fold it into cell 0.
    int x0 = static_cast<int>(std::floor(x));
    int y0 = static_cast<int>(std::floor(y));
    double fx = SmoothStep(0, 1, x - x0);
    double fy = SmoothStep(0, 1, y - y0);
    double a = Hash(x0, y0, seed), b = Hash(x0 + 1, y0, seed);
    double c = Hash(x0, y0 + 1, seed), d = Hash(x0 + 1, y0 + 1, seed);
    return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
}

double Fbm(double x, double y, std::uint32_t seed, int octaves) {
    double sum = 0, weight = 0.5, total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += weight * ValueNoise(x, y, seed + 131u * static_cast<std::uint32_t>(i));
        total += weight;
        x *= 2.03;
        y *= 2.03;
        weight *= 0.5;
    }
    // Four octaves weigh 0.9375 together, and dividing by that restores the full range; octaves
    // must be at least 1.
    return sum / total;
}

}  // namespace kit
