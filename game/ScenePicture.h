#pragma once

// The scene picture's character overlay: a character bitmap laid over the
// picture the main view shows, exactly black pixels letting the picture show
// through.

#include <string>

#include "formats/bitmap.h"

// The 800 x 600 composite of picture (its top-left 800 x 600, unscaled; white
// where it is smaller) and the character BMP file name (resolved as an asset
// name; the name as given appears in error texts). Raises EFOpenError when the
// file cannot be opened and EInvalidGraphic when it is not a BMP we read.
TBitmap LayCharacter(const TBitmap& picture, const std::string& name);

// The same composite with a character picture already read, over a 32-bit
// or a paletted picture.
TBitmap LayCharacter(const TBitmap& picture, const TBitmap& character);
TBitmap LayCharacter(const TIndexedPicture& picture, const TBitmap& character);
