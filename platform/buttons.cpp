// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#include <algorithm>

#include "formats/framework.h"
#include "platform/controls_internal.h"
#include "platform/textlayout.h"

namespace platform {

// ---- TButtonControl

void TButtonControl::MouseDown(MouseButton button, int x, int y) {
    if (button != MouseButton::Left || !Enabled() || !Visible()) {
        return;
    }
    if (!Focused()) {
        // Focus comes before the press; the enter handler may disable us.
        Owner()->FocusControl(this);
        if (!Enabled() || !Visible()) {
            return;
        }
    }
    // Set only after the second check, so a control that its enter handler disabled or hid is not
    // left pressed.
    pressed_ = true;
    pointer_inside_ = BoundsRect().Contains(x, y);
    Invalidate();
}

void TButtonControl::MouseUp(MouseButton button, int x, int y) {
    if (button != MouseButton::Left || !pressed_) {
        return;
    }
    // The press is cleared before Clicked(), so a handler that repaints or runs for long finds the
    // button up. The test below uses the release point, since pointer_inside_ is already reset.
    pressed_ = false;
    pointer_inside_ = false;
    Invalidate();
    if (BoundsRect().Contains(x, y) && Enabled() && Visible()) {
        Clicked();
    }
}

void TButtonControl::MouseMove(int x, int y) {
    if (pressed_) {
        const bool inside = BoundsRect().Contains(x, y);
        // Repaints only when the pointer crosses the edge. Dragging out lifts the button but keeps
        // pressed_, so dragging back pushes it down again.
        if (inside != pointer_inside_) {
            pointer_inside_ = inside;
            Invalidate();
        }
    }
}

void TButtonControl::KeyDown(KeyCode key, TShiftState) {
    if ((key == KeyCode::Space || key == KeyCode::Enter) && Enabled() && Visible()) {
        Clicked();
    }
}

void TButtonControl::SetEnabled(bool enabled) {
    if (!enabled) {
        // Drops a press in progress, so the release that follows does not click. Clearing pressed_
        // is enough, because Down() needs both flags.
        pressed_ = false;
    }
    TWinControl::SetEnabled(enabled);
}

void TButtonControl::SetVisible(bool visible) {
    if (!visible) {
        pressed_ = false;
    }
    TWinControl::SetVisible(visible);
}

void TButtonControl::PaintFace(TBitmap& surface, bool flat_when_down) {
    const TRect box = BoundsRect();
    surface.FillRect(box, kBtnFace);
    TRect outer = box;
    if (Focused()) {
        // The focused button wears a black frame, as a default button does.
        HLine(surface, box.Left, box.Right, box.Top, kFocusBlack);
        HLine(surface, box.Left, box.Right, box.Bottom - 1, kFocusBlack);
        VLine(surface, box.Left, box.Top, box.Bottom, kFocusBlack);
        VLine(surface, box.Right - 1, box.Top, box.Bottom, kFocusBlack);
        // The bevel moves in by one pixel to make room for the frame: a box of 0, 0, 75, 25 leaves
        // 1, 1, 74, 24.
        outer = {box.Left + 1, box.Top + 1, box.Right - 1, box.Bottom - 1};
    }
    if (Down() && flat_when_down) {
        HLine(surface, outer.Left, outer.Right, outer.Top, kBtnShadow);
        VLine(surface, outer.Left, outer.Top, outer.Bottom, kBtnShadow);
        HLine(surface, outer.Left, outer.Right, outer.Bottom - 1, kBtnShadow);
        VLine(surface, outer.Right - 1, outer.Top, outer.Bottom, kBtnShadow);
    } else {
        DrawBevel(surface, outer, false);
    }
}

// ---- TBitBtn

void TBitBtn::SetGlyph(TBitmap glyph) {
    // NumGlyphs is read here and not when painting, so it has to be set before the glyph. A strip
    // 40 pixels wide with two parts gives w = 20, and part 1 starts at column 20.
    const int parts = std::clamp(NumGlyphs, 1, 2);
    const int w = glyph.Width() / parts;
    for (int i = 0; i < 2; ++i) {
        // Both parts are cleared first, so a new one-part strip does not keep the old disabled
        // look, and an empty strip removes the glyph.
        glyph_[i] = TBitmap();
    }
    if (glyph.Empty() || w == 0) {
        Invalidate();
        return;
    }
    // Pixels of the strip's bottom-left colour are drawn in the face colour.
    const std::uint32_t transparent = glyph.Pixel(0, glyph.Height() - 1);
    for (int i = 0; i < parts; ++i) {
        TBitmap part(w, glyph.Height());
        for (int y = 0; y < glyph.Height(); ++y) {
            for (int x = 0; x < w; ++x) {
                const std::uint32_t p = glyph.Pixel(i * w + x, y);
                // The face colour is baked in here, so Paint can copy every pixel without a
                // transparency test.
                part.SetPixel(x, y, p == transparent ? kBtnFace : p);
            }
        }
        glyph_[i] = std::move(part);
    }
    Invalidate();
}

void TBitBtn::Paint(TBitmap& surface) {
    PaintFace(surface, true);
    const TRect box = BoundsRect();
    const TRect face{box.Left + 2, box.Top + 2, box.Right - 2, box.Bottom - 2};
    // A disabled button without a second part falls back to the normal look.
    const TBitmap& glyph = Enabled() || glyph_[1].Empty() ? glyph_[0] : glyph_[1];
    if (!glyph.Empty()) {
        // With box.Left = 0, a box 75 wide and a glyph 20 wide, the face is 71 wide and the glyph
        // starts at 2 + 25 = 27.
        int gx = Margin >= 0 ? face.Left + Margin : face.Left + (face.Width() - glyph.Width()) / 2;
        int gy = face.Top + (face.Height() - glyph.Height()) / 2;
        if (Down()) {
            ++gx;
            ++gy;
        }
        // Limits the copy to the face as well as the surface's clip, so a glyph that is too large,
        // or shifted by a press, does not run over the button's edge.
        const TRect clip = formats::IntersectRects(face, surface.Clip());
        for (int y = std::max(gy, clip.Top); y < std::min(gy + glyph.Height(), clip.Bottom); ++y) {
            for (int x = std::max(gx, clip.Left); x < std::min(gx + glyph.Width(), clip.Right);
                 ++x) {
                surface.SetPixel(x, y, glyph.Pixel(x - gx, y - gy));
            }
        }
    }
    if (Focused()) {
        DrawFocusRect(surface, {face.Left + 2, face.Top + 2, face.Right - 2, face.Bottom - 2});
    }
}

// ---- TButton

void TButton::Paint(TBitmap& surface) {
    PaintFace(surface, true);
    const TRect box = BoundsRect();
    TextRenderer& tr = Owner()->App().GetBackend().Text();
    const std::string utf8 = text_layout::ShownUtf8(Caption);
    const int w = tr.TextWidth(Font, utf8);
    const int h = tr.Metrics(Font).Height();
    const int shift = Down() ? 1 : 0;
    // A copy, so that the grey of a disabled button does not stay in Font once it is enabled
    // again.
    TFont f = Font;
    if (!Enabled()) {
        f.Color = RGBColor(0x6D, 0x6D, 0x6D);
    }
    // A text 41 wide in a box 75 wide starts 17 pixels in, or 18 while the button is down.
    tr.DrawText(surface, box, box.Left + (box.Width() - w) / 2 + shift,
                box.Top + (box.Height() - h) / 2 + shift, f, utf8);
    if (Focused()) {
        DrawFocusRect(surface, {box.Left + 4, box.Top + 4, box.Right - 4, box.Bottom - 4});
    }
}

// ---- TCheckBox

void TCheckBox::Clicked() {
    // Toggled before anything else, so the repaint, the accessibility notice and the OnClick
    // handler all see the new value. Assigning Checked directly does none of these.
    Checked = !Checked;
    Invalidate();
    AccessibleChanged(AccessibleChange::State);
    Fire(OnClick);
}

void TCheckBox::Paint(TBitmap& surface) {
    const TRect box = BoundsRect();
    surface.FillRect(box, PixelFromColor(Owner()->Color));
    const int size = 13;
    const int bx = box.Left, by = box.Top + (box.Height() - size) / 2;
    const TRect square{bx, by, bx + size, by + size};
    surface.FillRect(square, Enabled() ? 0xFFFFFF : kBtnFace);
    // Sunken two-pixel frame.
    HLine(surface, square.Left, square.Right - 1, square.Top, kBtnShadow);
    VLine(surface, square.Left, square.Top, square.Bottom - 1, kBtnShadow);
    // DrawBevel's sunken look has kBtnDarkShadow outside and kBtnShadow inside; here the two are
    // swapped, so it cannot stand in for these lines.
    HLine(surface, square.Left + 1, square.Right - 2, square.Top + 1, kBtnDarkShadow);
    VLine(surface, square.Left + 1, square.Top + 1, square.Bottom - 2, kBtnDarkShadow);
    HLine(surface, square.Left, square.Right, square.Bottom - 1, kBtnHighlight);
    VLine(surface, square.Right - 1, square.Top, square.Bottom, kBtnHighlight);
    HLine(surface, square.Left + 1, square.Right - 1, square.Bottom - 2, kBtnLight);
    VLine(surface, square.Right - 2, square.Top + 1, square.Bottom - 1, kBtnLight);
    if (Checked) {
        // The classic tick: seven columns, three pixels high.
        const int cx = square.Left + 3, cy = square.Top + 5;
        // Each entry is how far below cy a column starts: the 4 at i = 2 is the tick's low point,
        // the 0 at i = 6 its upper right end.
        const int rise[7] = {2, 3, 4, 3, 2, 1, 0};
        for (int i = 0; i < 7; ++i) {
            surface.FillRect({cx + i, cy + rise[i], cx + i + 1, cy + rise[i] + 3}, 0x000000);
        }
    }
    TextRenderer& tr = Owner()->App().GetBackend().Text();
    const std::string utf8 = text_layout::ShownUtf8(Caption);
    const int th = tr.Metrics(Font).Height();
    const int tx = square.Right + 4, ty = box.Top + (box.Height() - th) / 2;
    tr.DrawText(surface, box, tx, ty, Font, utf8);
    if (Focused()) {
        // The frame surrounds the caption only, and stops at the box: with square.Right = 13 and a
        // text 60 wide it runs from 16 to 79, or to box.Right if that is less.
        DrawFocusRect(
            surface, {tx - 1, ty, std::min(box.Right, tx + tr.TextWidth(Font, utf8) + 2), ty + th});
    }
}

}  // namespace platform
