// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#include "windows/SelWin.h"

#include <memory>
#include <string>
#include <vector>

#include "formats/text.h"
#include "game/AssetPicture.h"
#include "game/GameMain.h"
#include "game/MessageLine.h"
#include "platform/backend.h"
#include "platform/framework.h"
#include "platform/textlayout.h"

TSelction* Selction = nullptr;

namespace {

// Indexed by edge number for the image names, so its order must match the edges array in the
// constructor and the second index of Frames.
constexpr const char* kEdgeNames = "ULDR";

}  // namespace

TFont OptionFont() {
    return TFont{Cp932("ＭＳ Ｐゴシック"), 21, clBlack, TFontStyle::Regular};
}

// Measures with the same font the labels use, so the result can be compared with kOptionRoom. Text
// that is all padding is measured as an empty string.
int OptionWordingWidth(platform::TextRenderer& text, const std::string& option_cp932) {
    const std::string padding = Cp932("\u3000");
    std::vector<platform::text_layout::Char> chars =
        platform::text_layout::SplitCp932(option_cp932);
    // Compares whole characters, not bytes, because the second byte of a CP932 character can equal
    // a byte of the padding.
    while (!chars.empty() && chars.back().bytes == padding) {
        chars.pop_back();
    }
    const std::string wording = platform::text_layout::Join(chars, 0, chars.size());
    return CaptionWidth(text, OptionFont(), wording);
}

TSelction::TSelction(TApplication& app) : TForm(app) {
    Name = "Selction";
    Caption = "Selction";
    BorderStyle = TBorderStyle::None;
    Position = TPosition::ScreenCenter;
    Font = TFont{Cp932("ＭＳ Ｐゴシック"), 12, clBlack, TFontStyle::Regular};
    SetClientSize(313, 131);

    Image1 = std::make_unique<TImage>(this, "Image1");
    Image1->SetBounds(0, 0, 313, 131);
    Image1->SetPicture(AssetPicture("Selction.Image1"));

    // Sixteen edges show the same two pictures: held once.
    const auto horizontal = std::make_shared<const TBitmap>(AssetPicture("Frame.Horizontal"));
    const auto vertical = std::make_shared<const TBitmap>(AssetPicture("Frame.Vertical"));
    std::unique_ptr<TLabel>* labels[] = {&Select1, &Select2, &Select3, &Select4};
    for (int n = 1; n <= 4; ++n) {
        const int y = 8 + 24 * (n - 1);
        auto& label = *labels[n - 1];
        label = std::make_unique<TLabel>(this, "Select" + std::to_string(n));
        label->SetBounds(8, y, kOptionLabelWidth, 25);
        label->Hint = std::to_string(n);
        // A screen reader moves through the options as one list.
        label->AccessibleRole = TAccessibleRole::ListItem;
        label->Alignment = TAlignment::Center;
        // A padded option wider than the label starts clear of the left line.
        label->OverflowIndent = 1;
        label->Transparent = true;
        label->Font = OptionFont();
        label->SetCaption("Select1");

        // Edges upper, left, lower, right; each picture is drawn unscaled and
        // clipped to its one-pixel-wide image.
        const TRect edges[4] = {
            {8, y, 305, y + 1}, {8, y, 9, y + 25}, {8, y + 24, 305, y + 25}, {305, y, 306, y + 25}};
        for (int e = 0; e < 4; ++e) {
            auto& image = FrameImages[n - 1][e];
            image = std::make_unique<TImage>(
                this, "S" + std::to_string(n) + std::string(1, kEdgeNames[e]));
            image->SetBounds(edges[e].Left, edges[e].Top, edges[e].Width(), edges[e].Height());
            image->SetSharedPicture(e == 0 || e == 2 ? horizontal : vertical);
        }
    }
    Select1->OnClick = [this](TObject* s) { Select1Click(s); };
    Select2->OnClick = [this](TObject* s) { Select2Click(s); };
    Select3->OnClick = [this](TObject* s) { Select3Click(s); };
    Select4->OnClick = [this](TObject* s) { Select4Click(s); };
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnCloseQuery = [this](TObject* s, bool& can_close) { FormCloseQuery(s, can_close); };
}

// The hint handler holds a pointer to this window, so it has to go before the window does. The
// test on Selction leaves the handler alone when another window is the current one.
TSelction::~TSelction() {
    if (Application != nullptr && Selction == this) {
        Application->OnHint = nullptr;
    }
}

TLabel* TSelction::Select(int n) const {
    const TLabel* labels[] = {Select1.get(), Select2.get(), Select3.get(), Select4.get()};
    return const_cast<TLabel*>(labels[n - 1]);
}

// Must run before Outline or DispHint is used, as Frames holds null pointers until this loop has
// filled it.
void TSelction::FormCreate(TObject*) {
    for (int n = 0; n < 4; ++n) {
        for (int e = 0; e < 4; ++e) {
            Frames[n][e] = FrameImages[n][e].get();
        }
    }
    Outline(1);
    // The application has one hint event; the choice window is its only user.
    App().OnHint = [this](TObject* s) { DispHint(s); };
}

// Shows the four edges of option n and hides those of the others, so at most one option is
// outlined. It goes edge by edge across the options, not option by option.
void TSelction::Outline(int n) {
    for (int e = 0; e < 4; ++e) {
        for (int k = 1; k <= 4; ++k) {
            Frames[k - 1][e]->SetVisible(k == n);
        }
    }
}

void TSelction::DispHint(TObject*) {
    const std::string& hint = App().Hint();
    int value = 0;
    if (!hint.empty()) {
        try {
            // Hints of other controls may not be numbers, and stoi throws on those; they end up as
            // 0 and change nothing.
            value = std::stoi(hint);
        } catch (...) {
            value = 0;
        }
    }
    // Off the options the last outline stays.
    if (value >= 1 && value <= 4) {
        Outline(value);
    }
}

int TSelction::OutlinedOption() const {
    for (int n = 1; n <= 4; ++n) {
        // The upper edge stands for all four, since Outline switches them together. The null test
        // lets this be asked before FormCreate has run, and the answer is then 0.
        if (Frames[n - 1][0] != nullptr && Frames[n - 1][0]->Visible()) {
            return n;
        }
    }
    return 0;
}

// Selected is stored first, so that code run by the message or by the close already finds the
// number. During a story, option 2 stores 2, posts WM_STEP and closes. Option 4, or any pick in
// title mode, posts nothing, so there the caller has to read Selected itself.
void TSelction::Pick(int n) {
    Selected = n;
    if (n <= 3 && Velmora->Mode != gmTitle) {
        App().PostMessage(Velmora, WM_STEP);
    }
    Close();
}

void TSelction::Select1Click(TObject*) {
    Pick(1);
}
void TSelction::Select2Click(TObject*) {
    Pick(2);
}
void TSelction::Select3Click(TObject*) {
    Pick(3);
}
void TSelction::Select4Click(TObject*) {
    Pick(4);
}

void TSelction::FormCloseQuery(TObject*, bool& CanClose) {
    // A story choice closed other than by a pick (the window system's close,
    // Alt+F4) would leave the story waiting for a window that is gone: it
    // stays, with its options and outline as they are. The title menu closes
    // and shows itself again.
    CanClose = Selected != 0 || Velmora->Mode != gmChoice;
}

// Clears the pick of the last showing, so closing without a click reads as 0. The outline is left
// where it was.
void TSelction::FormShow(TObject*) {
    Selected = 0;
}
