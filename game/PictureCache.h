// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#pragma once

// The scene pictures kept for a whole replay of the story (velmora-tool play),
// where the same few files are shown hundreds of times over many runs: each
// file is read once while its identity holds (device, inode, size and times),
// each distinct content decoded once, each background and character laid
// together once. A result, or a failure, is the one the game's own reading
// gives, so the replay shows and reports exactly what the game would; the
// game itself reads and decodes at every step and keeps none of this.

#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "formats/bitmap.h"
#include "formats/jpeg.h"
#include "platform/framework.h"

class PictureCache {
public:
    // The bytes of the picture file named as the game names it, read as
    // formats::ReadPictureFile reads them and failing as it fails.
    std::vector<std::uint8_t> Read(const std::string& name);
    // The decode of exactly these bytes, or the very failure of decoding them.
    formats::DecodedJpeg Decode(const std::vector<std::uint8_t>& bytes);
    // The character file laid over shown, the decode of background (bytes as
    // Decode took them), as the step lays it; its failure as the step's.
    TBitmap Composite(const std::vector<std::uint8_t>& background, const TIndexedPicture& shown,
                      const std::string& character);

    // Reads and decodes the named pictures on several threads at once, ahead
    // of the steps that show them, as Read and Decode would one by one; a
    // file that cannot be read is left for its step to fail on.
    void Prefetch(const std::vector<std::string>& names);

    // How often each was done rather than found, for the tests.
    int Reads() const { return reads_; }
    int Decodes() const { return decodes_; }
    int Composites() const { return composites_; }

private:
    struct Identity {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        std::int64_t modified_ns = 0, changed_ns = 0;
        auto operator<=>(const Identity&) const = default;
    };
    struct File {
        Identity identity;
        std::vector<std::uint8_t> bytes;
    };
    struct Decoded {
        std::vector<std::uint8_t> bytes;
        std::optional<formats::DecodedJpeg> picture;
        std::exception_ptr failure;
        // Composites over it, by the character file's identity.
        std::map<Identity, std::pair<std::optional<TBitmap>, std::exception_ptr>> composites;
    };
    static std::optional<Identity> IdentityOf(const std::string& path);
    Decoded& Entry(const std::vector<std::uint8_t>& bytes);

    std::map<std::string, File> files_;  // by path
    std::unordered_map<std::string_view, std::unique_ptr<Decoded>> decoded_;
    int reads_ = 0, decodes_ = 0, composites_ = 0;
};
