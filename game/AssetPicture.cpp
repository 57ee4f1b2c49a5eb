// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#include "game/AssetPicture.h"

#include "assets/assets.h"
#include "formats/bmp.h"
#include "platform/framework.h"

TBitmap AssetPicture(const char* name) {
    const assets::Blob blob = assets::Find(name);
    return blob.size == 0 ? TBitmap() : formats::ReadBmp(blob.data, blob.size);
}
