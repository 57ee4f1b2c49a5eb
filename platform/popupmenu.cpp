// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#include <algorithm>

#include "formats/framework.h"
#include "formats/text.h"
#include "platform/controls_internal.h"
#include "platform/textlayout.h"

namespace platform {

// ---- TPopupMenu

namespace {

constexpr int kMenuItemHeight = 22;
constexpr int kMenuPadding = 3;

// The shortcut menu that is open, and its window; at most one at a time.
struct OpenMenu {
    TPopupMenu* menu;
    TForm* form;
};
OpenMenu g_open{nullptr, nullptr};

// The open menu: a small borderless window listing the items.
class TPopupMenuForm : public TForm {
public:
    TPopupMenuForm(TApplication& app, TPopupMenu& menu) : TForm(app), menu_(menu) {
        shortcut_menu_ = true;
        Name = "PopupMenu";
        Position = TPosition::Designed;
        Color = RGBColor(0xF0, 0xF0, 0xF0);
        Font = TFont{Cp932("ＭＳ Ｐゴシック"), 12, clBlack, TFontStyle::Regular};
    }
    const char* ClassName() const override { return "TPopupMenu"; }

    TMenuItem* chosen = nullptr;
    int highlighted = -1;

    // The test against the padding is needed because integer division rounds towards zero: y = 1
    // would give -2 / 22 = 0, the first item. With two items, y = 25 gives 1 and y = 47 gives 2,
    // which is past the end and so -1.
    int ItemAt(int y) const {
        int i = (y - kMenuPadding) / kMenuItemHeight;
        return y >= kMenuPadding && i < static_cast<int>(menu_.Items.size()) ? i : -1;
    }
    TRect ItemRect(int i) const {
        return {kMenuPadding, kMenuPadding + i * kMenuItemHeight, ClientWidth() - kMenuPadding,
                kMenuPadding + (i + 1) * kMenuItemHeight};
    }
    // An index of -1 closes the menu with nothing chosen. Hiding the window is what ends the modal
    // loop in Popup.
    void Pick(int i) {
        if (i >= 0 && i < static_cast<int>(menu_.Items.size())) {
            chosen = menu_.Items[i].get();
        }
        Hide();
    }

    void PaintItems(TBitmap& s) {
        DrawBevel(s, {0, 0, ClientWidth(), ClientHeight()}, false);
        TextRenderer& tr = App().GetBackend().Text();
        for (int i = 0; i < static_cast<int>(menu_.Items.size()); ++i) {
            TRect r = ItemRect(i);
            TFont f = Font;
            if (i == highlighted) {
                s.FillRect(r, 0x0078D7);
                f.Color = clWhite;
            }
            const int y = r.Top + (kMenuItemHeight - tr.Metrics(f).Height()) / 2;
            tr.DrawText(s, r, r.Left + 18, y, f, text_layout::ShownUtf8(menu_.Items[i]->Caption));
        }
    }

private:
    TPopupMenu& menu_;
};

// Items are painted by the menu form itself, after its (absent) controls.
class MenuItemsPainter : public TControl {
public:
    MenuItemsPainter(TPopupMenuForm* form) : TControl(form, "Items"), form_(form) {}
    void Paint(TBitmap& s) override { form_->PaintItems(s); }
    void MouseMove(int, int y) override {
        int i = form_->ItemAt(y);
        if (i != form_->highlighted) {
            form_->highlighted = i;
            Invalidate();
        }
    }
    void MouseLeave() override {
        form_->highlighted = -1;
        Invalidate();
    }
    void MouseDown(MouseButton, int, int) override {}
    void MouseUp(MouseButton, int, int y) override { form_->Pick(form_->ItemAt(y)); }

private:
    TPopupMenuForm* form_;
};

}  // namespace

// Compares the form, so that the end of any other form leaves an open menu's record alone.
void ForgetOpenMenu(const TForm* form) {
    if (g_open.form == form) {
        g_open = {nullptr, nullptr};
    }
}

TMenuItem* TPopupMenu::Add(std::string name, std::string caption) {
    Items.push_back(std::make_unique<TMenuItem>(std::move(name), std::move(caption)));
    return Items.back().get();
}

TPopupMenu* TPopupMenu::Current() {
    return g_open.menu;
}

TForm* TPopupMenu::OpenMenuForm() const {
    return g_open.menu == this ? g_open.form : nullptr;
}

bool TPopupMenu::PickItem(const std::string& caption_or_name) {
    if (g_open.menu != this) {
        return false;
    }
    for (size_t i = 0; i < Items.size(); ++i) {
        if (Items[i]->Name == caption_or_name ||
            text_layout::ShownUtf8(Items[i]->Caption) == caption_or_name) {
            static_cast<TPopupMenuForm*>(g_open.form)->Pick(static_cast<int>(i));
            return true;
        }
    }
    return false;
}

void TPopupMenu::Popup(int screen_x, int screen_y) {
    if (g_open.menu != nullptr || Items.empty()) {
        return;
    }
    TPopupMenuForm form(app_, *this);
    MenuItemsPainter painter(&form);
    TextRenderer& tr = app_.GetBackend().Text();
    // At least 120 wide; the 40 added to the widest caption covers the 18 that PaintItems indents
    // the text by and leaves 22 on the right.
    int width = 120;
    for (const auto& item : Items) {
        width =
            std::max(width, tr.TextWidth(form.Font, text_layout::ShownUtf8(item->Caption)) + 40);
    }
    // Three items give 3 * 22 + 2 * 3 = 72.
    const int height = static_cast<int>(Items.size()) * kMenuItemHeight + 2 * kMenuPadding;
    form.SetClientSize(width, height);
    painter.SetBounds(0, 0, width, height);
    form.Create();
    form.SetFormStyle(TFormStyle::StayOnTop);
    form.SetPosition(screen_x, screen_y);
    g_open = {this, &form};
    form.ShowWithoutActivation();
    app_.RunModalLoop([&] { return !form.Visible(); });
    // Cleared before the handler runs, since Popup returns at once while a menu is recorded and a
    // handler could then open none.
    g_open = {nullptr, nullptr};
    form.Hide();
    if (form.chosen != nullptr && form.chosen->OnClick) {
        TMenuItem* item = form.chosen;
        app_.Dispatch([&] { item->OnClick(item); });
    }
}

}  // namespace platform
