// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#include "formats/soundfont.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

#include "formats/little_endian.h"

namespace formats {

namespace {

// Record sizes of the nine tables.
constexpr std::size_t kPhdr = 38, kBag = 4, kMod = 10, kGen = 4, kInst = 22, kShdr = 46;

// Generator numbers the subset looks at.
constexpr int kGenInstrument = 41;
constexpr int kGenSampleId = 53;
// The sample-offset generators, fine and coarse (32 768 points a step).
constexpr int kFineOffsets[] = {0, 1, 2, 3};
// Kept apart from the fine ones because zone_reach scales these amounts: an amount of 2 here
// counts as 65 536 points.
constexpr int kCoarseOffsets[] = {4, 12, 45, 50};

// Sample types: the two sides and the link of a stereo pair, ROM, compressed.
constexpr unsigned kLinkedTypes = 0x2 | 0x4 | 0x8;
constexpr unsigned kRomSample = 0x8000;
// The span arithmetic below takes a header's positions as counts of 16-bit points, which
// compressed data would not bear out.
constexpr unsigned kCompressedSample = 0x10;

// Writes only the eight header bytes; the caller appends a body of exactly size bytes. No pad byte
// is ever added, which works because the bodies written here are even: the record sizes are even
// and so are the sample bytes.
void Append(std::vector<std::uint8_t>& out, const char* id, std::uint32_t size) {
    const std::size_t at = out.size();
    out.resize(at + 8);
    std::memcpy(out.data() + at, id, 4);
    PutLe32(out.data() + at + 4, size);
}

// The id has no terminating zero, so it is compared with Is, over four bytes. The size leaves out
// the header itself and any pad byte after the body.
struct ChunkHeader {
    char id[4];
    std::uint32_t size;
};

// Reads the header at at and checks that its body ends by end, the limit of the enclosing chunk.
// With at 12 and end 100, a size up to 80 passes. On false h may already be filled with a size
// that does not fit, so it must not be used.
bool ReadHeader(const ReadAt& read, std::uint64_t at, std::uint64_t end, ChunkHeader& h) {
    std::uint8_t b[8];
    // The order matters: end - at is unsigned and would wrap to a huge number if at were past end.
    if (end < at || end - at < 8 || !read(at, b, 8)) {
        return false;
    }
    std::memcpy(h.id, b, 4);
    h.size = Le32(b + 4);
    return h.size <= end - at - 8;
}

bool Is(const char* id, const char* want) {
    return std::memcmp(id, want, 4) == 0;
}

// The terminal record is counted too, so a file of three presets gives 4 for phdr, and callers
// take one off for the real ones.
std::size_t Count(const std::vector<std::uint8_t>& table, std::size_t record) {
    return table.size() / record;
}

// The index a record of a bag-like table holds, at byte field of record i.
std::uint32_t Field16(const std::vector<std::uint8_t>& table, std::size_t record, std::size_t i,
                      std::size_t field) {
    // There is no bounds check here: i must be below the table's Count.
    return Le16(table.data() + i * record + field);
}

// Each record's index into the next table rises, and the terminal record's
// equals that table's count less its own terminal record.
bool Ascends(const std::vector<std::uint8_t>& table, std::size_t record, std::size_t field,
             std::size_t next_count) {
    // The table must hold at least one record, or n - 1 below would wrap; ReadPdta refuses empty
    // tables before it calls this.
    const std::size_t n = Count(table, record);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // Equal neighbours are allowed: they describe a record with no entries in the next table,
        // an empty range.
        if (Field16(table, record, i, field) > Field16(table, record, i + 1, field)) {
            return false;
        }
    }
    // A next table of 11 records needs 10 here. Together with the rising order this bounds each
    // index in the table, so a loop from record i's index to record i + 1's stays inside the next
    // table. As the field has 16 bits, a next table of more than 65 536 records cannot pass.
    return Field16(table, record, n - 1, field) + 1 == next_count;
}

// Takes the body of the list without its type. The tables must come in the order below with
// nothing between or after them; no pad bytes are looked for, since each record size is even. The
// index is filled along the way, so after false it is half made and has to be dropped.
bool ReadPdta(const std::vector<std::uint8_t>& pdta, SoundfontIndex& index) {
    struct Table {
        const char* id;
        std::size_t record;
        std::vector<std::uint8_t>* bytes;
    };
    const Table tables[] = {
        {"phdr", kPhdr, &index.phdr}, {"pbag", kBag, &index.pbag},  {"pmod", kMod, &index.pmod},
        {"pgen", kGen, &index.pgen},  {"inst", kInst, &index.inst}, {"ibag", kBag, &index.ibag},
        {"imod", kMod, &index.imod},  {"igen", kGen, &index.igen},  {"shdr", kShdr, &index.shdr}};
    std::size_t at = 0;
    for (const Table& t : tables) {
        if (pdta.size() - at < 8 || std::memcmp(pdta.data() + at, t.id, 4) != 0) {
            return false;
        }
        const std::uint32_t size = Le32(pdta.data() + at + 4);
        at += 8;
        // A table smaller than one record is refused because the terminal record must be there:
        // later code subtracts one from the counts without checking for zero.
        if (size > pdta.size() - at || size % t.record != 0 || size < t.record) {
            return false;
        }
        t.bytes->assign(pdta.begin() + static_cast<std::ptrdiff_t>(at),
                        pdta.begin() + static_cast<std::ptrdiff_t>(at + size));
        at += size;
    }
    // Two records are the least for these three tables: one real one and the terminal.
    if (at != pdta.size() || Count(index.phdr, kPhdr) < 2 || Count(index.inst, kInst) < 2 ||
        Count(index.shdr, kShdr) < 2) {
        return false;
    }
    // A reference to an instrument or sample that does not exist, in any
    // preset, is the synthesiser's to judge (it may refuse the whole file).
    const auto refers_within = [](const std::vector<std::uint8_t>& gens, int oper,
                                  std::size_t count) {
        for (std::size_t g = 0; g < Count(gens, kGen); ++g) {
            if (static_cast<int>(Field16(gens, kGen, g, 0)) == oper &&
                Field16(gens, kGen, g, 2) >= count) {
                return false;
            }
        }
        return true;
    };
    // The terminal instrument and sample are no valid targets, hence the - 1: with five inst
    // records, amounts 0 to 3 pass and 4 is refused.
    if (!refers_within(index.pgen, kGenInstrument, Count(index.inst, kInst) - 1) ||
        !refers_within(index.igen, kGenSampleId, Count(index.shdr, kShdr) - 1)) {
        return false;
    }
    // A preset holds its first bag at byte 24 and an instrument at byte 20; a bag holds its first
    // generator at byte 0 and its first modulator at byte 2. All six links have to hold before a
    // range may be read as running from one record's index to the next one's.
    const std::size_t pbags = Count(index.pbag, kBag), ibags = Count(index.ibag, kBag);
    return Ascends(index.phdr, kPhdr, 24, pbags) &&
           Ascends(index.pbag, kBag, 0, Count(index.pgen, kGen)) &&
           Ascends(index.pbag, kBag, 2, Count(index.pmod, kMod)) &&
           Ascends(index.inst, kInst, 20, ibags) &&
           Ascends(index.ibag, kBag, 0, Count(index.igen, kGen)) &&
           Ascends(index.ibag, kBag, 2, Count(index.imod, kMod));
}

bool IsVersion2(const std::vector<std::uint8_t>& info) {
    // The chunk comes with its LIST header and type, so its first sub-chunk starts at byte 12.
    // Stepping over a pad byte can leave at one past the end, and the first test stops the loop
    // before the subtraction wraps.
    for (std::size_t at = 12; at <= info.size() && info.size() - at >= 8;) {
        const std::uint32_t size = Le32(info.data() + at + 4);
        if (size > info.size() - at - 8) {
            return false;
        }
        if (std::memcmp(info.data() + at, "ifil", 4) == 0) {
            // The first ifil chunk decides. Only the major version, its first 16-bit word, is
            // compared, so any minor version passes.
            return size == 4 && Le16(info.data() + at + 8) == 2;
        }
        at += 8 + size + (size & 1);
    }
    return false;
}

}  // namespace

std::optional<SoundfontIndex> ReadSoundfontIndex(const ReadAt& read, std::uint64_t file_size) {
    ChunkHeader riff{};
    std::uint8_t form[4];
    // The size is widened before eight is added, since near 4 GiB the sum would wrap in 32 bits.
    // Asking for equality also refuses a file with bytes after the RIFF chunk.
    if (!ReadHeader(read, 0, file_size, riff) || !Is(riff.id, "RIFF") ||
        riff.size + std::uint64_t{8} != file_size || !read(8, form, 4) ||
        std::memcmp(form, "sfbk", 4) != 0) {
        return std::nullopt;
    }
    SoundfontIndex index;
    index.file_size = file_size;
    // The three lists in the order the format fixes, filling the file.
    std::uint64_t at = 12;
    const char* const lists[] = {"INFO", "sdta", "pdta"};
    for (const char* list : lists) {
        ChunkHeader h{};
        std::uint8_t type[4];
        if (!ReadHeader(read, at, file_size, h) || !Is(h.id, "LIST") || h.size < 4 ||
            !read(at + 8, type, 4) || std::memcmp(type, list, 4) != 0) {
            return std::nullopt;
        }
        // The list's size counts its four type bytes, so the end is measured from at + 8 and the
        // body starts four bytes later: a list at 12 with size 100 has its body at 24 and ends at
        // 120.
        const std::uint64_t body = at + 12, end = at + 8 + h.size;
        if (Is(list, "sdta")) {
            ChunkHeader smpl{};
            if (!ReadHeader(read, body, end, smpl) || !Is(smpl.id, "smpl") || smpl.size % 2 != 0 ||
                body + 8 + smpl.size != end) {
                // No sample data, or more than the 16-bit points (24-bit samples).
                return std::nullopt;
            }
            index.sample_offset = body + 8;
            index.sample_points = smpl.size / 2;
        } else {
            // The range starts at the list's own header, so that INFO can be put into a subset's
            // head as it stands; for pdta those twelve bytes are taken off again below.
            std::vector<std::uint8_t> bytes(static_cast<std::size_t>(end - at));
            if (!read(at, bytes.data(), bytes.size())) {
                return std::nullopt;
            }
            if (Is(list, "INFO")) {
                if (!IsVersion2(bytes)) {
                    return std::nullopt;
                }
                index.info = std::move(bytes);
                if (index.info.size() % 2 != 0) {
                    index.info.push_back(0);  // the pad byte that follows an odd chunk
                }
            } else {
                bytes.erase(bytes.begin(), bytes.begin() + 12);
                if (!ReadPdta(bytes, index)) {
                    return std::nullopt;
                }
            }
        }
        // The size does not count the pad byte. Only INFO can be odd by this point, as the checks
        // on the other two lists let even sizes through alone.
        at = end + (h.size & 1);
    }
    if (at != file_size) {
        return std::nullopt;
    }
    return index;
}

std::vector<SoundfontPreset> SoundfontPresets(const SoundfontIndex& index) {
    std::vector<SoundfontPreset> presets;
    // Written as i + 1 < Count rather than i < Count - 1, so that an index with an empty phdr
    // gives no presets instead of wrapping.
    for (std::size_t i = 0; i + 1 < Count(index.phdr, kPhdr); ++i) {
        presets.push_back({static_cast<int>(Field16(index.phdr, kPhdr, i, 20)),
                           static_cast<int>(Field16(index.phdr, kPhdr, i, 22)),
                           static_cast<int>(Field16(index.phdr, kPhdr, i, 24))});
    }
    return presets;
}

// For a subset from MakeSoundfontSubset this is the size in its RIFF header plus eight.
std::uint64_t SoundfontSubset::Size() const {
    std::uint64_t size = head.size() + tail.size();
    for (const Range& r : samples) {
        size += r.size;
    }
    return size;
}

// Walks the parts in file order and lets each copy its share of what is still wanted. After false,
// out may already hold the bytes of the parts before the failure.
bool SoundfontSubset::Read(std::uint64_t offset, void* out, std::size_t size,
                           const ReadAt& original) const {
    auto* to = static_cast<std::uint8_t*>(out);
    // Each part in turn: where it starts in the described file, how long it is.
    std::uint64_t part_start = 0;
    // Copies the overlap of the request with one part, then moves the request forward. With a head
    // of 100 bytes, a read of 30 at offset 90 takes 10 from the head, and goes on with offset 100
    // and size 20 at the start of the next part. While size is above zero, offset cannot lie
    // before part_start, because earlier parts were used to their ends. Once it is zero the later
    // parts copy nothing.
    const auto take = [&](std::uint64_t part_size, const auto& copy) {
        if (size > 0 && offset < part_start + part_size) {
            const std::uint64_t from = offset - part_start;
            const std::uint64_t n = std::min<std::uint64_t>(size, part_size - from);
            if (!copy(from, to, static_cast<std::size_t>(n))) {
                return false;
            }
            to += n;
            offset += n;
            size -= static_cast<std::size_t>(n);
        }
        part_start += part_size;
        return true;
    };
    // The returned function holds a reference to the vector, which is a member and outlives the
    // call, so the buffer itself is not copied.
    const auto memory = [](const std::vector<std::uint8_t>& bytes) {
        return [&bytes](std::uint64_t from, std::uint8_t* dst, std::size_t n) {
            std::memcpy(dst, bytes.data() + from, n);
            return true;
        };
    };
    if (!take(head.size(), memory(head))) {
        return false;
    }
    for (const Range& r : samples) {
        if (!take(r.size, [&](std::uint64_t from, std::uint8_t* dst, std::size_t n) {
                return original(r.file_offset + from, dst, n);
            })) {
            return false;
        }
    }
    // Bytes still wanted after the tail mean that the request ran past the end, which counts as a
    // failure even though the part before it was copied.
    return take(tail.size(), memory(tail)) && size == 0;
}

std::optional<SoundfontSubset> MakeSoundfontSubset(const SoundfontIndex& index,
                                                   const std::bitset<128>& programs) {
    // The index must come from ReadSoundfontIndex: these subtractions and the unchecked bag
    // lookups below need a terminal record in each table and rising indexes.
    const std::size_t presets = Count(index.phdr, kPhdr) - 1;
    const std::size_t instruments = Count(index.inst, kInst) - 1;
    const std::size_t samples = Count(index.shdr, kShdr) - 1;
    const auto bag_of = [](const std::vector<std::uint8_t>& table, std::size_t record,
                           std::size_t field, std::size_t i) {
        return static_cast<std::size_t>(Field16(table, record, i, field));
    };
    const auto gen_oper = [](const std::vector<std::uint8_t>& gens, std::size_t g) {
        return static_cast<int>(Field16(gens, kGen, g, 0));
    };
    const auto gen_amount = [](const std::vector<std::uint8_t>& gens, std::size_t g) {
        return Field16(gens, kGen, g, 2);
    };

    std::vector<std::size_t> kept_presets;
    // A set, so an instrument shared by several presets is kept once, and in ascending order,
    // which later fixes its new number.
    std::set<std::size_t> used_instruments;
    for (std::size_t p = 0; p < presets; ++p) {
        const std::uint32_t program = Field16(index.phdr, kPhdr, p, 20);
        // The range test has to come first, because the bitset's operator[] does not check its
        // index.
        if (program >= 128 || !programs[program]) {
            continue;
        }
        kept_presets.push_back(p);
        // For the last preset p + 1 is the terminal record, whose bag index closes the range.
        for (std::size_t b = bag_of(index.phdr, kPhdr, 24, p);
             b < bag_of(index.phdr, kPhdr, 24, p + 1); ++b) {
            for (std::size_t g = bag_of(index.pbag, kBag, 0, b);
                 g < bag_of(index.pbag, kBag, 0, b + 1); ++g) {
                if (gen_oper(index.pgen, g) == kGenInstrument) {
                    if (gen_amount(index.pgen, g) >= instruments) {
                        return std::nullopt;
                    }
                    used_instruments.insert(gen_amount(index.pgen, g));
                }
            }
        }
    }
    if (kept_presets.empty()) {
        return std::nullopt;
    }

    // The samples the instruments use, each with the most its zones' offset
    // generators can move its points.
    std::map<std::size_t, std::uint64_t> reach;
    for (std::size_t i : used_instruments) {
        const std::size_t first = bag_of(index.inst, kInst, 20, i);
        const std::size_t last = bag_of(index.inst, kInst, 20, i + 1);
        // What a zone's offset generators can move its points by, and the
        // samples it names (a zone naming two keeps both).
        const auto zone_reach = [&](std::size_t b, std::vector<std::size_t>& zone_samples) {
            // Magnitudes are added whatever their sign, giving a bound in both directions: a fine
            // amount of -100 and a coarse one of 2 make 100 + 65 536 = 65 636.
            std::uint64_t r = 0;
            for (std::size_t g = bag_of(index.ibag, kBag, 0, b);
                 g < bag_of(index.ibag, kBag, 0, b + 1); ++g) {
                const int oper = gen_oper(index.igen, g);
                const auto amount = static_cast<std::int16_t>(gen_amount(index.igen, g));
                // The negation is done in int, so -32 768 becomes 32 768 without overflow.
                const std::uint64_t magnitude =
                    static_cast<std::uint64_t>(amount < 0 ? -amount : amount);
                if (std::find(std::begin(kFineOffsets), std::end(kFineOffsets), oper) !=
                    std::end(kFineOffsets)) {
                    r += magnitude;
                } else if (std::find(std::begin(kCoarseOffsets), std::end(kCoarseOffsets), oper) !=
                           std::end(kCoarseOffsets)) {
                    r += magnitude * 32768;
                } else if (oper == kGenSampleId) {
                    zone_samples.push_back(gen_amount(index.igen, g));
                }
            }
            return r;
        };
        // A first zone without a sample is the instrument's global zone, whose
        // generators apply to every other zone.
        std::uint64_t global = 0;
        for (std::size_t b = first; b < last; ++b) {
            std::vector<std::size_t> zone_samples;
            const std::uint64_t r = zone_reach(b, zone_samples);
            // Only the first zone can be global; a later zone without a sample adds nothing. The
            // first zone is read before the others, so its amount is known when they need it: a
            // global 200 and a zone's own 50 give 300 - 50 = 250 points.
            if (zone_samples.empty() && b == first) {
                global = r;
            }
            for (std::size_t sample : zone_samples) {
                if (sample >= samples) {
                    return std::nullopt;
                }
                // Looking the sample up enters it with 0 if it is new, so one without offset
                // generators is kept too. Across all zones and instruments the largest reach wins.
                std::uint64_t& most = reach[sample];
                most = std::max(most, global + r);
            }
        }
    }
    if (reach.empty()) {
        // Presets with nothing to play: the whole file is the synthesiser's to judge.
        return std::nullopt;
    }
    // The other side of a stereo pair comes along.
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [s, r] : reach) {
            const unsigned type = Field16(index.shdr, kShdr, s, 44);
            if ((type & (kRomSample | kCompressedSample)) != 0) {
                return std::nullopt;
            }
            if ((type & kLinkedTypes) != 0) {
                const std::size_t link = Field16(index.shdr, kShdr, s, 42);
                if (link >= samples) {
                    return std::nullopt;
                }
                // A sample that is already there keeps its own reach; emplace changes nothing
                // then, and the walk goes on.
                if (reach.emplace(link, 0).second) {
                    grew = true;
                    break;
                }
            }
        }
    }

    // The sample data each needs, in points of the original chunk, merged
    // where they meet.
    struct Span {
        // The end is exclusive. new_begin, the span's place in the smaller chunk, is set on the
        // merged spans only.
        std::uint64_t begin, end, new_begin = 0;
    };
    std::map<std::size_t, Span> span_of;
    std::vector<Span> spans;
    for (const auto& [s, r] : reach) {
        const std::uint8_t* h = index.shdr.data() + s * kShdr;
        const std::uint64_t start = Le32(h + 20), end = Le32(h + 24);
        const std::uint64_t loop_start = Le32(h + 28), loop_end = Le32(h + 32);
        const std::uint64_t points = index.sample_points;
        // Refuses samples shorter than four points and positions beyond the data. The values are
        // 64 bits wide, so start + 4 cannot wrap.
        if (start + 4 > end || end > points || loop_start > points || loop_end > points) {
            return std::nullopt;
        }
        // A loop may begin before its sample or end after it, so the outermost positions are
        // taken.
        const std::uint64_t low = std::min(start, loop_start), high = std::max(end, loop_end);
        const std::uint64_t margin = r + kSoundfontGuardPoints;
        // With start 1000, end 5000, a loop inside them and a reach of 250, the margin is 314 and
        // the span runs from 686 to 5314. It is cut off at 0 and at the end of the sample data.
        span_of[s] = {low > margin ? low - margin : 0, std::min(points, high + margin)};
        spans.push_back(span_of[s]);
    }
    // In order of begin, each span needs comparing with the last merged one alone.
    std::sort(spans.begin(), spans.end(),
              [](const Span& a, const Span& b) { return a.begin < b.begin; });
    std::vector<Span> merged;
    for (const Span& s : spans) {
        // Overlapping and touching spans become one, so shared data is stored once: 686 to 5314
        // and 5300 to 9000 give 686 to 9000.
        if (!merged.empty() && s.begin <= merged.back().end) {
            merged.back().end = std::max(merged.back().end, s.end);
        } else {
            merged.push_back(s);
        }
    }
    std::uint64_t total_points = 0;
    SoundfontSubset subset;
    // Lays the merged spans end to end. Spans 100 to 400 and 1000 to 1500 get new_begin 0 and 300,
    // and ranges of 600 and 1000 bytes, at two bytes a point.
    for (Span& m : merged) {
        m.new_begin = total_points;
        total_points += m.end - m.begin;
        subset.samples.push_back({index.sample_offset + 2 * m.begin, 2 * (m.end - m.begin)});
    }
    // Finds the merged span through the start of the sample's own span, which surely lies in one,
    // while point may be an end position just past the data. upper_bound gives the first span that
    // begins later, so the one before it is meant. With spans 100 to 400 and 1000 to 1500, point
    // 1200 becomes 1200 - 1000 + 300 = 500. All positions of one sample move by the same distance,
    // which keeps its loop in place.
    const auto rebase = [&](std::uint64_t point, const Span& own) {
        const auto it =
            std::upper_bound(merged.begin(), merged.end(), own.begin,
                             [](std::uint64_t v, const Span& m) { return v < m.begin; });
        const Span& m = *(it - 1);
        return static_cast<std::uint32_t>(point - m.begin + m.new_begin);
    };

    // New numbers of the instruments and samples kept, in the file's order.
    std::map<std::size_t, std::uint32_t> new_instrument, new_sample;
    // Instruments 3 and 8 become 0 and 1. The loops that write the records must go through the
    // same containers in the same order, or numbers and positions would part.
    for (std::size_t i : used_instruments) {
        new_instrument.emplace(i, static_cast<std::uint32_t>(new_instrument.size()));
    }
    for (const auto& [s, r] : reach) {
        new_sample.emplace(s, static_cast<std::uint32_t>(new_sample.size()));
    }

    std::vector<std::uint8_t> phdr, pbag, pmod, pgen, inst, ibag, imod, igen, shdr;
    const auto copy_record = [](std::vector<std::uint8_t>& to,
                                const std::vector<std::uint8_t>& from, std::size_t record,
                                std::size_t i) {
        to.insert(to.end(), from.begin() + static_cast<std::ptrdiff_t>(i * record),
                  from.begin() + static_cast<std::ptrdiff_t>((i + 1) * record));
        // The pointer is to the fresh copy, to be patched at once: the next insertion into the
        // same table may move it.
        return to.data() + to.size() - record;
    };
    // A header's zones: their bags, generators (one number renumbered) and
    // modulators, with the bag table's terminal record left for the caller.
    const auto copy_zones = [&](std::size_t first_bag, std::size_t end_bag,
                                const std::vector<std::uint8_t>& bags,
                                const std::vector<std::uint8_t>& gens,
                                const std::vector<std::uint8_t>& mods,
                                std::vector<std::uint8_t>& out_bags,
                                std::vector<std::uint8_t>& out_gens,
                                std::vector<std::uint8_t>& out_mods, int renumbered,
                                const std::map<std::size_t, std::uint32_t>& numbers) {
        for (std::size_t b = first_bag; b < end_bag; ++b) {
            std::uint8_t* bag = copy_record(out_bags, bags, kBag, b);
            // Both counts are taken before this zone's records are added, so they are the indexes
            // of its first ones. They fit 16 bits, as no record is copied twice and the original
            // indexes fitted.
            PutLe16(bag, static_cast<std::uint32_t>(Count(out_gens, kGen)));
            PutLe16(bag + 2, static_cast<std::uint32_t>(Count(out_mods, kMod)));
            for (std::size_t g = bag_of(bags, kBag, 0, b); g < bag_of(bags, kBag, 0, b + 1); ++g) {
                std::uint8_t* gen = copy_record(out_gens, gens, kGen, g);
                if (gen_oper(gens, g) == renumbered) {
                    // The old number is read from the original table. It is in the map, because
                    // the walk that gathered the kept records passed over these same generators.
                    PutLe16(gen + 2, numbers.at(gen_amount(gens, g)));
                }
            }
            for (std::size_t m = bag_of(bags, kBag, 2, b); m < bag_of(bags, kBag, 2, b + 1); ++m) {
                copy_record(out_mods, mods, kMod, m);
            }
        }
    };
    const auto terminate_zones =
        [&](const std::vector<std::uint8_t>& bags, std::vector<std::uint8_t>& out_bags,
            std::vector<std::uint8_t>& out_gens, std::vector<std::uint8_t>& out_mods) {
            std::uint8_t* bag = copy_record(out_bags, bags, kBag, Count(bags, kBag) - 1);
            PutLe16(bag, static_cast<std::uint32_t>(Count(out_gens, kGen)));
            PutLe16(bag + 2, static_cast<std::uint32_t>(Count(out_mods, kMod)));
            // The terminal generator and modulator are zeros, as the format has
            // them: the file's own may name an instrument or sample by its old number.
            out_gens.resize(out_gens.size() + kGen, 0);
            out_mods.resize(out_mods.size() + kMod, 0);
        };

    for (std::size_t p : kept_presets) {
        // The count of bags so far is this preset's first bag, so it has to be taken before
        // copy_zones adds to them.
        PutLe16(copy_record(phdr, index.phdr, kPhdr, p) + 24,
                static_cast<std::uint32_t>(Count(pbag, kBag)));
        copy_zones(bag_of(index.phdr, kPhdr, 24, p), bag_of(index.phdr, kPhdr, 24, p + 1),
                   index.pbag, index.pgen, index.pmod, pbag, pgen, pmod, kGenInstrument,
                   new_instrument);
    }
    // The terminal preset closes the last kept one's bag range. It must be written before
    // terminate_zones adds the terminal bag, whose index it has to hold.
    PutLe16(copy_record(phdr, index.phdr, kPhdr, presets) + 24,
            static_cast<std::uint32_t>(Count(pbag, kBag)));
    terminate_zones(index.pbag, pbag, pgen, pmod);

    for (std::size_t i : used_instruments) {
        PutLe16(copy_record(inst, index.inst, kInst, i) + 20,
                static_cast<std::uint32_t>(Count(ibag, kBag)));
        copy_zones(bag_of(index.inst, kInst, 20, i), bag_of(index.inst, kInst, 20, i + 1),
                   index.ibag, index.igen, index.imod, ibag, igen, imod, kGenSampleId, new_sample);
    }
    PutLe16(copy_record(inst, index.inst, kInst, instruments) + 20,
            static_cast<std::uint32_t>(Count(ibag, kBag)));
    terminate_zones(index.ibag, ibag, igen, imod);

    for (const auto& [s, r] : reach) {
        std::uint8_t* h = copy_record(shdr, index.shdr, kShdr, s);
        // Start, end, loop start and loop end, all counted from the beginning of the smpl data.
        for (std::size_t field : {20, 24, 28, 32}) {
            PutLe32(h + field, rebase(Le32(h + field), span_of[s]));
        }
        // The same test as the one that brought the linked samples in, so the number is found; in
        // other records the link field stays as it was.
        if ((Le16(h + 44) & kLinkedTypes) != 0) {
            PutLe16(h + 42, new_sample.at(Le16(h + 42)));
        }
    }
    copy_record(shdr, index.shdr, kShdr, samples);

    // The pdta list.
    std::uint32_t pdta_size = 4;
    for (const auto* t : {&phdr, &pbag, &pmod, &pgen, &inst, &ibag, &imod, &igen, &shdr}) {
        pdta_size += 8 + static_cast<std::uint32_t>(t->size());
    }
    Append(subset.tail, "LIST", pdta_size);
    subset.tail.insert(subset.tail.end(), {'p', 'd', 't', 'a'});
    // The order ReadPdta asks for; ids and tables must stay in step, as they are paired by
    // position.
    const char* const ids[] = {"phdr", "pbag", "pmod", "pgen", "inst",
                               "ibag", "imod", "igen", "shdr"};
    const std::vector<std::uint8_t>* const tables[] = {&phdr, &pbag, &pmod, &pgen, &inst,
                                                       &ibag, &imod, &igen, &shdr};
    for (std::size_t t = 0; t < 9; ++t) {
        Append(subset.tail, ids[t], static_cast<std::uint32_t>(tables[t]->size()));
        subset.tail.insert(subset.tail.end(), tables[t]->begin(), tables[t]->end());
    }

    // Everything before the sample data.
    const std::uint64_t smpl_size = 2 * total_points;
    // The form type, the INFO chunk with its pad byte, the sdta list's header and type, the smpl
    // header, the sample data and the pdta list. The RIFF header's own eight bytes are not
    // counted. The test on this sum covers the narrowing of smpl_size below as well, since that is
    // a part of it.
    const std::uint64_t riff_size = 4 + index.info.size() + 12 + 8 + smpl_size + subset.tail.size();
    if (riff_size > 0xFFFFFFFFu) {
        return std::nullopt;
    }
    Append(subset.head, "RIFF", static_cast<std::uint32_t>(riff_size));
    subset.head.insert(subset.head.end(), {'s', 'f', 'b', 'k'});
    subset.head.insert(subset.head.end(), index.info.begin(), index.info.end());
    Append(subset.head, "LIST", static_cast<std::uint32_t>(4 + 8 + smpl_size));
    subset.head.insert(subset.head.end(), {'s', 'd', 't', 'a'});
    // The head ends with this header, so the first sample range follows it directly when the parts
    // are read in turn.
    Append(subset.head, "smpl", static_cast<std::uint32_t>(smpl_size));
    return subset;
}

}  // namespace formats
