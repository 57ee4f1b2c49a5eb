// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// The soundfont's tables and the subsets made of them, on a soundfont of a few
// records written here: which presets, instruments and samples a subset keeps,
// how their numbers and sample offsets change, that the tables end with their
// terminal records, and the files of which no subset is made.

#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "formats/soundfont.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void U16(Bytes& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void U32(Bytes& b, std::uint32_t v) {
    U16(b, v & 0xFFFF);
    U16(b, v >> 16);
}
void Name(Bytes& b, const std::string& name) {
    std::string padded = name;
    padded.resize(20, '\0');
    b.insert(b.end(), padded.begin(), padded.end());
}
Bytes Chunk(const char* id, const Bytes& body) {
    Bytes b(id, id + 4);
    U32(b, static_cast<std::uint32_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    if (body.size() % 2 != 0) {
        b.push_back(0);
    }
    return b;
}
Bytes List(const char* type, const std::vector<Bytes>& chunks) {
    Bytes body(type, type + 4);
    for (const Bytes& c : chunks) {
        body.insert(body.end(), c.begin(), c.end());
    }
    return Chunk("LIST", body);
}

struct Gen {
    int oper;
    int amount;
};
struct Zone {
    std::vector<Gen> gens;
    int mods = 0;  // modulators, each ten bytes of its zone's number
};
struct Header {
    std::string name;
    int program = 0, bank = 0;  // presets only
    std::vector<Zone> zones;
};
struct Sample {
    std::string name;
    std::uint32_t start, end, loop_start, loop_end;
    int link = 0, type = 1;
};

// The three tables of a header kind: headers, bags, generators and modulators.
struct Tables {
    Bytes headers, bags, mods, gens;
};
// terminal: what the generator table's terminal record holds, zeros in a file
// written to the letter.
Tables Write(const std::vector<Header>& headers, bool presets, Gen terminal = {0, 0}) {
    Tables t;
    int bag = 0, gen = 0, mod = 0;
    const auto header = [&](const Header& h) {
        Name(t.headers, h.name);
        if (presets) {
            U16(t.headers, static_cast<std::uint32_t>(h.program));
            U16(t.headers, static_cast<std::uint32_t>(h.bank));
            U16(t.headers, static_cast<std::uint32_t>(bag));
            U32(t.headers, 0);
            U32(t.headers, 0);
            U32(t.headers, 0);
        } else {
            U16(t.headers, static_cast<std::uint32_t>(bag));
        }
    };
    for (const Header& h : headers) {
        header(h);
        for (const Zone& z : h.zones) {
            U16(t.bags, static_cast<std::uint32_t>(gen));
            U16(t.bags, static_cast<std::uint32_t>(mod));
            ++bag;
            for (const Gen& g : z.gens) {
                U16(t.gens, static_cast<std::uint32_t>(g.oper));
                U16(t.gens, static_cast<std::uint32_t>(g.amount & 0xFFFF));
                ++gen;
            }
            for (int m = 0; m < z.mods; ++m) {
                for (int i = 0; i < 5; ++i) {
                    U16(t.mods, static_cast<std::uint32_t>(bag * 16 + i));
                }
                ++mod;
            }
        }
    }
    header({presets ? "EOP" : "EOI", 0, 0, {}});
    U16(t.bags, static_cast<std::uint32_t>(gen));
    U16(t.bags, static_cast<std::uint32_t>(mod));
    U16(t.gens, static_cast<std::uint32_t>(terminal.oper));
    U16(t.gens, static_cast<std::uint32_t>(terminal.amount));
    t.mods.resize(t.mods.size() + 10);
    return t;
}

constexpr std::uint32_t kPoints = 600;

struct Fixture {
    std::vector<Header> presets, instruments;
    std::vector<Sample> samples;
    bool sm24 = false;
    int version = 2;
    Gen preset_terminal{0, 0}, instrument_terminal{0, 0};

    Bytes File() const {
        Bytes points;
        for (std::uint32_t i = 0; i < kPoints; ++i) {
            U16(points, i);  // each point its own number, to see where it went
        }
        Bytes shdr;
        for (const Sample& s : samples) {
            Name(shdr, s.name);
            for (std::uint32_t v : {s.start, s.end, s.loop_start, s.loop_end, 44100u}) {
                U32(shdr, v);
            }
            shdr.push_back(60);
            shdr.push_back(0);
            U16(shdr, static_cast<std::uint32_t>(s.link));
            U16(shdr, static_cast<std::uint32_t>(s.type));
        }
        Name(shdr, "EOS");
        shdr.resize(shdr.size() + 26);
        const Tables p = Write(presets, true, preset_terminal),
                     i = Write(instruments, false, instrument_terminal);
        Bytes ifil;
        U16(ifil, static_cast<std::uint32_t>(version));
        U16(ifil, 1);
        std::vector<Bytes> sdta{Chunk("smpl", points)};
        if (sm24) {
            sdta.push_back(Chunk("sm24", Bytes(kPoints, 0)));
        }
        Bytes body{'s', 'f', 'b', 'k'};
        for (const Bytes& list :
             {List("INFO", {Chunk("ifil", ifil), Chunk("INAM", {'k', 'i', 't', 0, 0})}),
              List("sdta", sdta),
              List("pdta", {Chunk("phdr", p.headers), Chunk("pbag", p.bags), Chunk("pmod", p.mods),
                            Chunk("pgen", p.gens), Chunk("inst", i.headers), Chunk("ibag", i.bags),
                            Chunk("imod", i.mods), Chunk("igen", i.gens), Chunk("shdr", shdr)})}) {
            body.insert(body.end(), list.begin(), list.end());
        }
        return Chunk("RIFF", body);
    }
};

constexpr int kInstrument = 41, kSampleId = 53, kStartOffset = 0, kLoopStartOffset = 2,
              kAttenuation = 48;

// Presets 0, 7 and 5 (twice, a melodic and a percussion bank); instruments
// with a global zone, a stereo pair, sample offsets; samples the subset of
// program 5 needs and one it does not.
Fixture Sf() {
    Fixture f;
    f.presets = {
        {"piano", 0, 0, {{{{kInstrument, 0}}}}},
        {"organ", 7, 0, {{{{kInstrument, 2}}}}},
        {"strings", 5, 0, {{{{kAttenuation, 10}, {kInstrument, 1}}, 1}}},
        {"kit", 5, 128, {{{{kInstrument, 3}}}, {{{kInstrument, 1}}, 2}}},
    };
    f.instruments = {
        {"piano", 0, 0, {{{{kAttenuation, 5}}}, {{{kSampleId, 0}}}}},
        {"strings", 0, 0, {{{{kSampleId, 1}}, 1}}},
        {"organ", 0, 0, {{{{kSampleId, 3}}}}},
        {"snare", 0, 0, {{{{kLoopStartOffset, 8}}}, {{{kStartOffset, -30}, {kSampleId, 4}}}}},
    };
    f.samples = {
        {"a", 10, 60, 20, 50},
        {"left", 100, 160, 110, 150, 2, 4},
        {"right", 200, 260, 210, 250, 1, 2},
        {"x", 400, 460, 410, 450},
        {"far", 500, 560, 510, 550},
    };
    return f;
}

formats::ReadAt From(const Bytes& bytes) {
    return [&bytes](std::uint64_t offset, void* out, std::size_t size) {
        if (offset > bytes.size() || size > bytes.size() - offset) {
            return false;
        }
        std::memcpy(out, bytes.data() + offset, size);
        return true;
    };
}

std::uint32_t Le(const Bytes& b, std::size_t at, int size) {
    std::uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) {
        v = v << 8 | b[at + static_cast<std::size_t>(i)];
    }
    return v;
}

std::bitset<128> Programs(std::initializer_list<int> programs) {
    std::bitset<128> set;
    for (int p : programs) {
        set.set(static_cast<std::size_t>(p));
    }
    return set;
}

// The index of the subset of program 5 of f's file, as the file it describes
// reads back; nothing when that file has no index (or no subset was made).
std::optional<formats::SoundfontIndex> SubsetOfProgram5ReadBack(const Fixture& f) {
    const Bytes original = f.File();
    const std::optional<formats::SoundfontIndex> index =
        formats::ReadSoundfontIndex(From(original), original.size());
    const std::optional<formats::SoundfontSubset> subset =
        index ? formats::MakeSoundfontSubset(*index, Programs({5})) : std::nullopt;
    if (!subset) {
        ADD_FAILURE() << (index ? "no subset" : "the fixture's index does not read");
        return std::nullopt;
    }
    Bytes file(static_cast<std::size_t>(subset->Size()));
    if (!subset->Read(0, file.data(), file.size(), From(original))) {
        ADD_FAILURE() << "the subset does not read";
        return std::nullopt;
    }
    return formats::ReadSoundfontIndex(From(file), file.size());
}

TEST(Soundfont, ASubsetKeepsThePresetsOfItsProgramsInEveryBankRenumbered) {
    const Bytes original = Sf().File();
    const std::optional<formats::SoundfontIndex> index =
        formats::ReadSoundfontIndex(From(original), original.size());
    ASSERT_TRUE(index);
    ASSERT_EQ(formats::SoundfontPresets(*index).size(), 4u);

    const std::optional<formats::SoundfontSubset> subset =
        formats::MakeSoundfontSubset(*index, Programs({5}));
    ASSERT_TRUE(subset);
    // The subset as a file, read back as the synthesiser would read it.
    Bytes file(static_cast<std::size_t>(subset->Size()));
    ASSERT_TRUE(subset->Read(0, file.data(), file.size(), From(original)));
    std::uint8_t past[2];
    EXPECT_FALSE(subset->Read(file.size() - 1, past, 2, From(original)));
    const std::optional<formats::SoundfontIndex> back =
        formats::ReadSoundfontIndex(From(file), file.size());
    ASSERT_TRUE(back) << "the subset must be a whole soundfont, terminal records and all";
    EXPECT_EQ(back->info, index->info);

    const std::vector<formats::SoundfontPreset> presets = formats::SoundfontPresets(*back);
    ASSERT_EQ(presets.size(), 2u);
    EXPECT_EQ(presets[0].program, 5);
    EXPECT_EQ(presets[0].bank, 0);
    EXPECT_EQ(presets[1].program, 5);
    EXPECT_EQ(presets[1].bank, 128);
    // Bags 0 (strings), 1-2 (kit), 3 the terminal; the generators and
    // modulators of each, instruments 1 and 3 now 0 and 1.
    EXPECT_EQ(Le(back->phdr, 2 * 38 + 24, 2), 3u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(back->phdr.data() + 2 * 38)), "EOP");
    const std::vector<std::uint32_t> pgen = {kAttenuation, 10, kInstrument, 0,
                                             kInstrument,  1,  kInstrument, 0};
    ASSERT_EQ(back->pgen.size(), (pgen.size() / 2 + 1) * 4);
    for (std::size_t g = 0; g < pgen.size() / 2; ++g) {
        EXPECT_EQ(Le(back->pgen, g * 4, 2), pgen[2 * g]) << g;
        EXPECT_EQ(Le(back->pgen, g * 4 + 2, 2), pgen[2 * g + 1]) << g;
    }
    const std::vector<std::uint32_t> pbag = {0, 0, 2, 1, 3, 1, 4, 3};
    ASSERT_EQ(back->pbag.size(), pbag.size() * 2);
    for (std::size_t i = 0; i < pbag.size(); ++i) {
        EXPECT_EQ(Le(back->pbag, i * 2, 2), pbag[i]) << i;
    }
    // The modulators come along as they were: those of bags 3 and 4 of the file.
    ASSERT_EQ(back->pmod.size(), 4u * 10);
    EXPECT_EQ(Le(back->pmod, 0, 2), 3u * 16);
    EXPECT_EQ(Le(back->pmod, 10, 2), 5u * 16);

    // Instruments strings and snare; samples left, right (the other side of
    // the pair) and far, now 0, 1 and 2.
    ASSERT_EQ(back->inst.size(), 3u * 22);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(back->inst.data())), "strings");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(back->inst.data() + 22)), "snare");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(back->inst.data() + 44)), "EOI");
    EXPECT_EQ(Le(back->inst, 44 + 20, 2), 3u);
    EXPECT_EQ(Le(back->igen, 2, 2), 0u);
    EXPECT_EQ(Le(back->igen, 4 * 3 + 2, 2), 2u);
    EXPECT_EQ(Le(back->igen, 4 * 2 + 2, 2), static_cast<std::uint32_t>(-30 & 0xFFFF));

    struct Kept {
        const char* name;
        std::uint32_t old_start;
        int link;
    };
    const Kept kept[] = {{"left", 100, 1}, {"right", 200, 0}, {"far", 500, 0}, {"EOS", 0, 0}};
    ASSERT_EQ(back->shdr.size(), std::size(kept) * 46);
    for (std::size_t s = 0; s + 1 < std::size(kept); ++s) {
        const std::size_t h = s * 46;
        SCOPED_TRACE(kept[s].name);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(back->shdr.data() + h)), kept[s].name);
        EXPECT_EQ(Le(back->shdr, h + 42, 2), static_cast<std::uint32_t>(kept[s].link));
        const std::uint32_t start = Le(back->shdr, h + 20, 4), end = Le(back->shdr, h + 24, 4);
        const std::uint32_t loop_start = Le(back->shdr, h + 28, 4);
        EXPECT_EQ(end - start, 60u);
        EXPECT_EQ(loop_start - start, 10u);
        // Every point from the guard before the sample (or the offsets'
        // reach, for far) to the guard after it is the original's.
        const std::uint32_t before = s == 2 ? 30 + 8 + 64 : 64;
        const std::uint32_t after = std::min(end + 64, start + (kPoints - kept[s].old_start));
        for (std::uint32_t p = start - before; p < after; ++p) {
            ASSERT_EQ(Le(file, back->sample_offset + 2 * p, 2), kept[s].old_start + p - start) << p;
        }
    }
    // Left and right meet in one range; far's runs to the end of the data.
    ASSERT_EQ(subset->samples.size(), 2u);
    EXPECT_EQ(back->sample_points, (260u + 64 - (100 - 64)) + (600 - (500 - 30 - 8 - 64)));
}

// The synthesiser reads a zone's first sample only; both come along all the same.
TEST(Soundfont, AZoneNamingTwoSamplesKeepsBoth) {
    Fixture f = Sf();
    f.instruments[1].zones[0].gens.push_back({kSampleId, 3});
    const std::optional<formats::SoundfontIndex> back = SubsetOfProgram5ReadBack(f);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->shdr.size(), 5u * 46);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(back->shdr.data() + 2 * 46)), "x");
    EXPECT_EQ(Le(back->igen, 2, 2), 0u);
    EXPECT_EQ(Le(back->igen, 6, 2), 2u);
}

// A terminal generator record belongs to no zone. One that names an
// instrument or sample of the file must not carry that number, wrong after
// renumbering, into the subset.
TEST(Soundfont, ASubsetsTerminalGeneratorsNameNothing) {
    Fixture f = Sf();
    f.preset_terminal = {kInstrument, 3};
    f.instrument_terminal = {kSampleId, 4};
    const std::optional<formats::SoundfontIndex> back = SubsetOfProgram5ReadBack(f);
    ASSERT_TRUE(back) << "instrument 3 and sample 4 are past the subset's two and three";
    for (const Bytes* gens : {&back->pgen, &back->igen}) {
        EXPECT_EQ(Le(*gens, gens->size() - 4, 4), 0u);
    }
}

TEST(Soundfont, NoSubsetIsMadeOfAnUnusualFile) {
    struct Case {
        const char* name;
        std::function<void(Fixture&)> change;
        bool index;  // whether the index is still read
    };
    const std::vector<Case> cases = {
        {"a ROM sample", [](Fixture& f) { f.samples[1].type = 0x8004; }, true},
        {"a compressed sample", [](Fixture& f) { f.samples[4].type = 0x11; }, true},
        {"a sample ending past the data", [](Fixture& f) { f.samples[4].end = kPoints + 1; }, true},
        {"a loop past the data", [](Fixture& f) { f.samples[4].loop_end = kPoints + 1; }, true},
        {"a sample of three points", [](Fixture& f) { f.samples[4].end = 503; }, true},
        {"a stereo link to no sample", [](Fixture& f) { f.samples[1].link = 9; }, true},
        {"presets of the programs with no sample",
         [](Fixture& f) {
             f.presets[2].zones[0].gens.pop_back();
             f.presets[3].zones = {{{{kAttenuation, 1}}}};
         },
         true},
        {"no preset of the programs",
         [](Fixture& f) { f.presets.erase(f.presets.begin() + 2, f.presets.end()); }, true},
        {"an instrument that does not exist",
         [](Fixture& f) { f.presets[1].zones[0].gens[0].amount = 4; }, false},
        {"a sample that does not exist",
         [](Fixture& f) { f.instruments[2].zones[0].gens[0].amount = 5; }, false},
        {"24-bit samples", [](Fixture& f) { f.sm24 = true; }, false},
        {"version 3, compressed", [](Fixture& f) { f.version = 3; }, false},
    };
    for (const Case& c : cases) {
        Fixture f = Sf();
        c.change(f);
        const Bytes file = f.File();
        const std::optional<formats::SoundfontIndex> index =
            formats::ReadSoundfontIndex(From(file), file.size());
        ASSERT_EQ(index.has_value(), c.index) << c.name;
        if (index) {
            EXPECT_FALSE(formats::MakeSoundfontSubset(*index, Programs({5})).has_value()) << c.name;
            // Presets the change does not touch still make a subset.
            EXPECT_TRUE(formats::MakeSoundfontSubset(*index, Programs({0})).has_value()) << c.name;
        }
    }
    // Broken structures: cut short, a size that is not the file's, a table
    // whose records do not add up.
    const Bytes good = Sf().File();
    for (std::size_t cut : {std::size_t{0}, std::size_t{11}, good.size() / 2, good.size() - 1}) {
        EXPECT_FALSE(formats::ReadSoundfontIndex(From(good), cut)) << cut;
    }
    Bytes odd = good;
    odd[4] ^= 2;
    EXPECT_FALSE(formats::ReadSoundfontIndex(From(odd), odd.size()));
}

}  // namespace
