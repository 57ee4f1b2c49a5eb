// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#pragma once

// Text shaped once per change: the glyphs of a line, laid out by Qt, kept to
// be measured and drawn again without shaping at every repaint.

#include <QColor>
#include <QFont>
#include <QPainter>

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "formats/framework.h"
#include "platform/backend.h"

namespace platform {

namespace qt::text {

// The text drawing of the backend: metrics, widths and drawing, in the fonts
// the layouts name.
std::unique_ptr<TextRenderer> CreateRenderer();

std::unique_ptr<ShapedText> Shape(const QFont& font, QColor pen, std::string_view utf8,
                                  const std::vector<std::size_t>& piece_ends);

void Draw(TBitmap& dst, const TRect& clip, int x, int y, const ShapedText& text);

// Runs paint with a painter on dst, clipped to clip.
void PaintClipped(TBitmap& dst, const TRect& clip, const std::function<void(QPainter&)>& paint);

}  // namespace qt::text

}  // namespace platform
