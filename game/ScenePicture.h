// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#pragma once

// The scene picture's character overlay: a character bitmap laid over the
// picture the main view shows, exactly black pixels letting the picture show
// through.

#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/bitmap.h"
#include "platform/framework.h"

// The 800 x 600 composite of picture (its top-left 800 x 600, unscaled; white
// where it is smaller) and the character BMP file name (resolved as an asset
// name; the name as given appears in error texts). Raises EFOpenError when the
// file cannot be opened and EInvalidGraphic when it is not a BMP we read.
TBitmap LayCharacter(const TBitmap& picture, const std::string& name);

// The same composite with a character picture already read, over a 32-bit
// or a paletted picture.
TBitmap LayCharacter(const TBitmap& picture, const TBitmap& character);
TBitmap LayCharacter(const TIndexedPicture& picture, const TBitmap& character);
// The same over a paletted picture, straight from the character file's bytes
// without a picture of the character; refused as ReadBmp refuses the file.
TBitmap LayCharacter(const TIndexedPicture& picture, const std::uint8_t* bmp, std::size_t size);
