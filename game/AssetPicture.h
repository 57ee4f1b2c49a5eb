// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#pragma once

// The pictures built into the game (the button strip, the choice window's
// background and frames, the icon), read as bitmaps.

#include "formats/bitmap.h"
#include "platform/framework.h"

// One of the pictures built into the program (see assets/assets.h), or an
// empty bitmap when the program holds none of that name.
TBitmap AssetPicture(const char* name);
