// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#include <algorithm>

#include "formats/framework.h"
#include "platform/controls.h"

namespace platform {

// ---- TImage

void TImage::SetPicture(TBitmap picture) {
    picture_ = std::move(picture);
    indexed_ = TIndexedPicture();
    shared_.reset();
    PictureChanged();
}

void TImage::SetIndexedPicture(TIndexedPicture picture) {
    indexed_ = std::move(picture);
    picture_ = TBitmap();
    shared_.reset();
    PictureChanged();
}

void TImage::SetSharedPicture(std::shared_ptr<const TBitmap> picture) {
    shared_ = std::move(picture);
    picture_ = TBitmap();
    indexed_ = TIndexedPicture();
    PictureChanged();
}

void TImage::PictureChanged() {
    expanded_valid_ = false;
    expanded_ = TBitmap();
    Invalidate();
}

const TBitmap& TImage::Picture() const {
    if (indexed_.Empty()) {
        return Whole();
    }
    // Expanded on first request and kept until PictureChanged clears the flag, so repeated calls
    // convert once.
    if (!expanded_valid_) {
        expanded_ = formats::ToBitmap(indexed_);
        expanded_valid_ = true;
    }
    return expanded_;
}

// TForm::Repaint skips the background and everything beneath a control that answers true, so r
// must lie wholly inside the box; shared edges count as inside.
bool TImage::PaintsOpaque(const TRect& r) const {
    const TRect box = BoundsRect();
    return Visible() && Stretch && !PictureEmpty() && box.Left <= r.Left && box.Top <= r.Top &&
           box.Right >= r.Right && box.Bottom >= r.Bottom;
}

void TImage::Paint(TBitmap& surface) {
    if (PictureEmpty()) {
        return;
    }
    const TRect box = BoundsRect();
    const bool indexed = !indexed_.Empty();
    const TBitmap& whole = Whole();
    const int pw = indexed ? indexed_.Width : whole.Width();
    const int ph = indexed ? indexed_.Height : whole.Height();
    if (Stretch || (pw <= Width() && ph <= Height())) {
        // Scaled (or drawn as it is) straight onto the surface, only where the
        // surface is being painted: no scaled copy is kept.
        const TRect to = Stretch ? box : TRect{box.Left, box.Top, box.Left + pw, box.Top + ph};
        if (indexed) {
            formats::StretchDrawNearest(surface, to, indexed_);
        } else {
            formats::StretchDrawNearest(surface, to, whole);
        }
        return;
    }
    // Unscaled pictures are clipped to the control's box.
    const TBitmap& picture = Picture();
    // Reached when an unstretched picture is too large in some direction: 200x50 in a 100x80
    // control is cut to 100x50.
    TBitmap clipped(std::min(picture.Width(), Width()), std::min(picture.Height(), Height()));
    formats::DrawUnscaled(clipped, 0, 0, picture);
    formats::DrawUnscaled(surface, Left(), Top(), clipped);
}

}  // namespace platform
