// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#include "game/PictureCache.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "formats/files.h"
#include "game/ScenePicture.h"

namespace {

std::string_view View(const std::vector<std::uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

std::optional<PictureCache::Identity> PictureCache::IdentityOf(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        return std::nullopt;
    }
    auto ns = [](const timespec& t) {
        return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
    };
    return Identity{st.st_dev, st.st_ino, st.st_size, ns(st.st_mtim), ns(st.st_ctim)};
}

std::vector<std::uint8_t> PictureCache::Read(const std::string& name) {
    const std::string path = formats::ResolveAssetPath(name);
    const std::optional<Identity> identity = IdentityOf(path);
    if (identity) {
        if (const auto known = files_.find(path);
            known != files_.end() && known->second.identity == *identity) {
            return known->second.bytes;
        }
    }
    // A file that cannot be had is tried again each time, failing as the
    // game's reading fails.
    ++reads_;
    std::vector<std::uint8_t> bytes = formats::ReadPictureFile(name);
    if (identity && IdentityOf(path) == identity) {
        files_[path] = File{*identity, bytes};
    }
    return bytes;
}

void PictureCache::Prefetch(const std::vector<std::string>& names) {
    struct Made {
        std::string path;
        std::optional<Identity> identity;
        std::vector<std::uint8_t> bytes;
        std::optional<formats::DecodedJpeg> picture;
        std::exception_ptr failure;
        bool read = false;
    };
    std::vector<Made> made(names.size());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i; (i = next++) < names.size();) {
            Made& m = made[i];
            m.path = formats::ResolveAssetPath(names[i]);
            m.identity = IdentityOf(m.path);
            try {
                m.bytes = formats::ReadPictureFile(names[i]);
            } catch (...) {
                continue;
            }
            m.read = m.identity && IdentityOf(m.path) == m.identity;
            try {
                m.picture = formats::DecodeJpeg(m.bytes.data(), m.bytes.size());
            } catch (...) {
                m.failure = std::current_exception();
            }
        }
    };
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> workers;
    for (unsigned t = 1; t < threads; ++t) {
        workers.emplace_back(work);
    }
    work();
    for (std::thread& w : workers) {
        w.join();
    }
    for (Made& m : made) {
        if (!m.read || files_.count(m.path) != 0) {
            continue;
        }
        ++reads_;
        if (decoded_.find(View(m.bytes)) == decoded_.end()) {
            ++decodes_;
            auto entry = std::make_unique<Decoded>();
            entry->bytes = m.bytes;
            entry->picture = std::move(m.picture);
            entry->failure = m.failure;
            const std::string_view key = View(entry->bytes);
            decoded_.emplace(key, std::move(entry));
        }
        files_[m.path] = File{*m.identity, std::move(m.bytes)};
    }
}

PictureCache::Decoded& PictureCache::Entry(const std::vector<std::uint8_t>& bytes) {
    if (const auto known = decoded_.find(View(bytes)); known != decoded_.end()) {
        return *known->second;
    }
    auto entry = std::make_unique<Decoded>();
    entry->bytes = bytes;
    ++decodes_;
    try {
        entry->picture = formats::DecodeJpeg(bytes.data(), bytes.size());
    } catch (...) {
        entry->failure = std::current_exception();
    }
    Decoded& made = *entry;
    decoded_.emplace(View(made.bytes), std::move(entry));
    return made;
}

formats::DecodedJpeg PictureCache::Decode(const std::vector<std::uint8_t>& bytes) {
    const Decoded& entry = Entry(bytes);
    if (entry.failure) {
        std::rethrow_exception(entry.failure);
    }
    // Copied in one block: the indices' allocator would copy them one by one.
    const formats::DecodedJpeg& kept = *entry.picture;
    formats::DecodedJpeg copy;
    copy.Width = kept.Width;
    copy.Height = kept.Height;
    copy.ColorMap = kept.ColorMap;
    copy.Indices.resize(kept.Indices.size());
    std::copy_n(kept.Indices.data(), kept.Indices.size(), copy.Indices.data());
    return copy;
}

TBitmap PictureCache::Composite(const std::vector<std::uint8_t>& background,
                                const TIndexedPicture& shown, const std::string& character) {
    const std::vector<std::uint8_t> bytes = Read(character);
    const std::optional<Identity> identity = IdentityOf(formats::ResolveAssetPath(character));
    Decoded& over = Entry(background);
    if (!identity || !over.picture) {
        return LayCharacter(shown, bytes.data(), bytes.size());
    }
    auto& made = over.composites[*identity];
    if (!made.first && !made.second) {
        ++composites_;
        try {
            made.first = LayCharacter(shown, bytes.data(), bytes.size());
        } catch (...) {
            made.second = std::current_exception();
        }
    }
    if (made.second) {
        std::rethrow_exception(made.second);
    }
    return *made.first;
}
