// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#include "assets/assets.h"

#include "assets/asset_table.h"

namespace assets {

Blob Find(std::string_view name) {
    for (std::size_t i = 0; i < detail::kAssetCount; ++i) {
        if (detail::kAssetTable[i].name == name) {
            // Points at the table's own static bytes, so callers free nothing.
            return {detail::kAssetTable[i].data, detail::kAssetTable[i].size};
        }
    }
    return {};
}

}  // namespace assets
