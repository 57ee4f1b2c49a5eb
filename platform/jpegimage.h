// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#pragma once

// The JPEG picture control: assigning FileName reads the whole file and decodes
// it at once (256 colours, two-pass quantiser, Floyd-Steinberg, accurate integer
// DCT); every failure keeps the picture shown before.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "formats/framework.h"
#include "formats/jpeg.h"
#include "platform/controls.h"

namespace platform {

class TJPEGImage : public TImage {
public:
    using TImage::TImage;
    const char* ClassName() const override { return "TJPEGImage"; }

    // Stores the name first (it stays even when the load fails), then loads.
    // An empty name or a 0-byte file empties the view without error.
    // Raises EFOpenError when the file cannot be opened, EJPEGException when it
    // does not decode.
    void SetFileName(const std::string& name);
    const std::string& FileName() const { return file_name_; }

    // Reads the named file in place of formats::ReadPictureFile when set; it
    // reads and fails as that does (a replay that keeps what it has read).
    std::function<std::vector<std::uint8_t>(const std::string& name)> ReadFile;
    // Asked, when set, for a picture already decoded from exactly the bytes
    // just read, before decoding them here; it may raise what the decoder
    // raises for them.
    std::function<std::optional<formats::DecodedJpeg>(const std::vector<std::uint8_t>& content)>
        DecodedAhead;
    // The bytes of the file whose decode the view shows unchanged, or null.
    const std::vector<std::uint8_t>* ShownFileBytes() const {
        return shows_decoded_ ? &last_content_ : nullptr;
    }

    // Assigning a picture copies it into the view; assigning nothing empties it.
    void SetPicture(TBitmap picture) override;
    void ClearPicture() { SetPicture(TBitmap()); }

    // What the view shows, for the driver: "empty", the file name of the
    // decoded file, or "composite" for a picture assigned by the program.
    std::string Shows() const;

    // The drawing surface of the picture; an empty view first gets a white
    // bitmap of its own size.
    TBitmap& Canvas();

private:
    std::string file_name_;
    // The name of the file whose picture is shown, when it came from a file.
    std::string shown_file_;
    bool from_file_ = false;
    // The bytes last decoded, and their picture: shown (in picture_) while
    // shows_decoded_, else kept aside in last_decoded_ for the next load of the
    // same bytes. Moved back and forth, never copied.
    std::vector<std::uint8_t> last_content_;
    TIndexedPicture last_decoded_;
    bool shows_decoded_ = false;
};

}  // namespace platform
