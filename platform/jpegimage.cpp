// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#include "platform/jpegimage.h"

#include <cerrno>

#include "formats/exceptions.h"
#include "formats/files.h"
#include "formats/framework.h"
#include "formats/jpeg.h"
#include "formats/text.h"
#include "platform/application.h"

namespace platform {

void TJPEGImage::SetFileName(const std::string& name) {
    file_name_ = name;
    std::vector<std::uint8_t> content;
    if (!name.empty()) {
        content = ReadFile ? ReadFile(name) : formats::ReadPictureFile(name);
    }
    if (content.empty()) {
        SetPicture(TBitmap());
        return;
    }
    // Identical bytes decode to an identical picture, so the last result is
    // reused for them: a step that shows a background and then lays a character
    // over a fresh copy of it costs one decode. The file is still read each time,
    // so a changed file shows its new content.
    if (content != last_content_) {
        // Decoded in full before the view changes, so a failure leaves it as it was.
        formats::DecodedJpeg decoded;
        try {
            // What decodes ahead may fail as the decoder does, from a replay's
            // kept failure.
            std::optional<formats::DecodedJpeg> ready;
            if (DecodedAhead) {
                ready = DecodedAhead(content);
            }
            if (ready) {
                decoded = std::move(*ready);
            } else {
                // A large picture takes a while: the windows keep answering.
                TApplication& app = Owner()->App();
                decoded = formats::DecodeJpeg(content.data(), content.size(),
                                              [&app] { app.KeepAnswering(); });
            }
        } catch (const formats::EJPEGException& e) {
            throw formats::NamingFile(e, name);
        }
        last_content_ = std::move(content);
        last_decoded_ = TIndexedPicture();
        TImage::SetIndexedPicture(std::move(decoded));
    } else if (!shows_decoded_) {
        TImage::SetIndexedPicture(std::move(last_decoded_));
        last_decoded_ = TIndexedPicture();
    } else {
        Invalidate();
    }
    shows_decoded_ = true;
    from_file_ = true;
    shown_file_ = name;
}

void TJPEGImage::SetPicture(TBitmap picture) {
    if (shows_decoded_) {
        last_decoded_ = std::move(indexed_);
        shows_decoded_ = false;
    }
    TImage::SetPicture(std::move(picture));
    from_file_ = false;
}

std::string TJPEGImage::Shows() const {
    if (PictureEmpty()) {
        return "empty";
    }
    return from_file_ ? shown_file_ : "composite";
}

TBitmap& TJPEGImage::Canvas() {
    if (PictureEmpty()) {
        SetPicture(TBitmap(Width(), Height(), 0xFFFFFF));
    } else if (!indexed_.Empty()) {
        // Drawing needs 32-bit pixels; the decode is kept aside for the next
        // load of the same bytes, and the view still shows the file.
        TBitmap expanded = formats::ToBitmap(indexed_);
        const bool from_file = from_file_;
        SetPicture(std::move(expanded));
        from_file_ = from_file;
    }
    return picture_;
}

}  // namespace platform
