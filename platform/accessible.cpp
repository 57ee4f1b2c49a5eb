// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#include "platform/accessible.h"

#include <string_view>

#include "formats/framework.h"
#include "formats/text.h"
#include "platform/automation.h"
#include "platform/textlayout.h"

namespace platform {

namespace accessible {

namespace {

// Loops because the two kinds of space can alternate, and each pass strips at most one from each
// end. The result is a view into the argument, so NameOf copies it before its own string goes
// away.
std::string_view Trimmed(std::string_view utf8) {
    // ASCII and full-width (U+3000) spaces.
    constexpr std::string_view kWide = "\xE3\x80\x80";
    for (bool changed = true; changed;) {
        changed = false;
        if (utf8.starts_with(' ') || utf8.starts_with(kWide)) {
            utf8.remove_prefix(utf8.starts_with(' ') ? 1 : kWide.size());
            changed = true;
        }
        if (utf8.ends_with(' ') || utf8.ends_with(kWide)) {
            utf8.remove_suffix(utf8.ends_with(' ') ? 1 : kWide.size());
            changed = true;
        }
    }
    return utf8;
}

}  // namespace

TAccessibleRole RoleOf(const TControl& control) {
    if (control.AccessibleRole != TAccessibleRole::Default) {
        return control.AccessibleRole;
    }
    if (dynamic_cast<const TLabel*>(&control) != nullptr) {
        return TAccessibleRole::Text;
    }
    // Tested before the button, so a check box that is also a TButtonControl is not reported as a
    // plain button.
    if (dynamic_cast<const TCheckBox*>(&control) != nullptr) {
        return TAccessibleRole::CheckBox;
    }
    if (dynamic_cast<const TButtonControl*>(&control) != nullptr) {
        return TAccessibleRole::Button;
    }
    return TAccessibleRole::None;
}

std::string NameOf(const TControl& control) {
    std::string utf8;
    // An explicit name wins and is taken literally; the "&" rule applies to captions alone, and to
    // a label's just when ShowAccelChar is set.
    if (!control.AccessibleName.empty()) {
        utf8 = formats::Utf8FromCp932(control.AccessibleName);
    } else if (const auto* label = dynamic_cast<const TLabel*>(&control)) {
        utf8 = label->ShowAccelChar ? text_layout::ShownUtf8(label->Caption())
                                    : formats::Utf8FromCp932(label->Caption());
    } else if (const auto* button = dynamic_cast<const TButtonControl*>(&control)) {
        utf8 = text_layout::ShownUtf8(button->Caption);
    }
    return std::string(Trimmed(utf8));
}

std::vector<TControl*> ControlsOf(const TForm& form) {
    std::vector<TControl*> out;
    for (TControl* c : form.Controls()) {
        if (RoleOf(*c) != TAccessibleRole::None) {
            out.push_back(c);
        }
    }
    return out;
}

bool ClickPoint(const TControl& control, int& x, int& y) {
    const TForm& form = *control.Owner();
    if (!form.Visible() || !control.Visible() || !control.Enabled()) {
        return false;
    }
    const TRect r = control.BoundsRect();
    // The centre first, then the centres of the rows and columns around it,
    // for a control partly under another.
    const int cx = (r.Left + r.Right) / 2;
    const int cy = (r.Top + r.Bottom) / 2;
    // Tries up to nine points. For bounds 704, 464, 785, 564 the centre is 744, 514, then come
    // columns 705 and 783 and rows 465 and 562. Contains drops points that fall outside a very
    // small control.
    for (int py : {cy, r.Top + 1, r.Bottom - 2}) {
        for (int px : {cx, r.Left + 1, r.Right - 2}) {
            if (r.Contains(px, py) && form.ControlAt(px, py, false) == &control) {
                x = px;
                y = py;
                return true;
            }
        }
    }
    return false;
}

bool Activate(TControl& control) {
    int x = 0;
    int y = 0;
    // A hidden, disabled or fully covered control gets no events, just as a player could not click
    // it.
    if (!ClickPoint(control, x, y)) {
        return false;
    }
    TForm* form = control.Owner();
    automation::SendMouse(form, InputEvent::Kind::MouseDown, MouseButton::Left, x, y);
    automation::SendMouse(form, InputEvent::Kind::MouseUp, MouseButton::Left, x, y);
    return true;
}

}  // namespace accessible

}  // namespace platform
