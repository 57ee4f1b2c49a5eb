#pragma once

// The pictures built into the program, read as bitmaps.

#include "formats/bitmap.h"

// One of the pictures built into the program (see assets/assets.h), or an
// empty bitmap when the program holds none of that name.
TBitmap AssetPicture(const char* name);
