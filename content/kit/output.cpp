// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: CC-BY-SA-4.0

#include "content/kit/output.h"

#include <QImageWriter>
#include <QString>

#include <fstream>
#include <iterator>

#include "formats/bmp_writer.h"

namespace kit {
namespace {

// The generators' files state what the class library's writer leaves unsaid.
constexpr formats::BmpOptions kStated{2835, true};

}  // namespace

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

bool WriteFileIfChanged(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened, such as one not yet made, falls through to a plain write.
    if (in) {
        const std::vector<std::uint8_t> old((std::istreambuf_iterator<char>(in)), {});
        if (old == bytes) {
            return true;
        }
    }
    return WriteFile(path, bytes);
}

std::vector<std::uint8_t> EncodeBmp24(const QImage& picture) {
    // The converted copy has to outlive the call below, which reads its pixels through a bare
    // pointer.
    const QImage opaque = picture.convertToFormat(QImage::Format_RGB32);
    return formats::WriteBmp24(opaque.width(), opaque.height(),
                               reinterpret_cast<const std::uint32_t*>(opaque.constBits()),
                               static_cast<std::size_t>(opaque.bytesPerLine()) / 4, kStated);
}

std::vector<std::uint8_t> EncodeBmp(const Indexed& picture) {
    std::vector<std::uint32_t> palette;
    for (const Rgb8& c : picture.palette) {
        // Red 1, green 2, blue 3 becomes 0x010203.
        palette.push_back((std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b);
    }
    return formats::WriteBmpIndexed(picture.width, picture.height, picture.bits, picture.pixels,
                                    palette, palette.size(), kStated);
}

bool WriteJpeg(const QImage& picture, const std::string& path, std::string& error) {
    QImageWriter writer(QString::fromStdString(path), "jpeg");
    writer.setQuality(90);
    writer.setProgressiveScanWrite(false);
    writer.setOptimizedWrite(false);
    if (!writer.write(picture.convertToFormat(QImage::Format_RGB888))) {
        // The error text is written only here, so after a success it still holds whatever the
        // caller had in it.
        error = writer.errorString().toStdString();
        return false;
    }
    return true;
}

bool SavePreview(const QImage& picture, const std::string& path, int scale) {
    return picture
        .scaled(picture.width() * scale, picture.height() * scale, Qt::IgnoreAspectRatio,
                Qt::FastTransformation)
        .save(QString::fromStdString(path), "PNG");
}

}  // namespace kit
