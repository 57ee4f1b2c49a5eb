// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: CC-BY-SA-4.0

#pragma once

// Seeded randomness and noise for painting: the same numbers on every platform,
// so that a generator writes the same bytes wherever it runs.

#include <cstdint>

namespace kit {

// splitmix64: small and the same on every platform, which the standard
// distributions are not.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    int Int(int lo, int hi) {
        return lo + static_cast<int>(Next() % static_cast<std::uint64_t>(hi - lo + 1));
    }
    bool Chance(double p) { return Uniform() < p; }

private:
    std::uint64_t state_;
};

double SmoothStep(double e0, double e1, double x);

double ValueNoise(double x, double y, std::uint32_t seed);

// Fractal noise in [0, 1), each octave half the size and weight of the last.
double Fbm(double x, double y, std::uint32_t seed, int octaves = 4);

}  // namespace kit
