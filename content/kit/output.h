// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: CC-BY-SA-4.0

#pragma once

// Writing what a generator made: BMP files through the game's own writer, JPEG,
// PNG previews and plain bytes.

#include <QImage>

#include <cstdint>
#include <string>
#include <vector>

#include "content/kit/palette.h"

namespace kit {

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

// Leaves a file that already holds the bytes untouched, so that what is built
// from it is not built again.
bool WriteFileIfChanged(const std::string& path, const std::vector<std::uint8_t>& bytes);

// A 24-bit BMP of an opaque picture, stating its density (72 dpi) and its size.
std::vector<std::uint8_t> EncodeBmp24(const QImage& picture);

// A palette BMP of the picture's depth, its table as long as its palette.
std::vector<std::uint8_t> EncodeBmp(const Indexed& picture);

// Baseline JPEG at quality 90: the game decodes either kind, but baseline is
// what every decoder reads. On failure `error` says why.
bool WriteJpeg(const QImage& picture, const std::string& path, std::string& error);

// A PNG of the picture enlarged `scale` times, pixels kept square and sharp.
bool SavePreview(const QImage& picture, const std::string& path, int scale);

}  // namespace kit
