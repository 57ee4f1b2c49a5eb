// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#pragma once

// The choice window: the title menu (shown modally) and the story's choices
// (shown on top, without modality). It only records the option picked, closes
// itself and, during a story, asks the main window for the next step.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/controls.h"
#include "platform/framework.h"

class TSelction : public TForm {
public:
    explicit TSelction(TApplication& app);
    ~TSelction() override;
    const char* ClassName() const override { return "TSelction"; }

    // Controls, created bottom to top: the background picture, then for each
    // option its label and its four outline images (upper, left, lower, right).
    // option (named S1U, S1L, S1D, S1R ... S4R).
    std::unique_ptr<TImage> Image1;
    std::unique_ptr<TLabel> Select1, Select2, Select3, Select4;
    std::array<std::array<std::unique_ptr<TImage>, 4>, 4> FrameImages;

    // Option n's label, n from 1 to 4.
    TLabel* Select(int n) const;

    // Frames[option - 1][edge]: the outline images, edges in the order upper,
    // left, lower, right.
    std::array<std::array<TImage*, 4>, 4> Frames{};

    // The number of the option picked: 0 for none, 1 to 4.
    std::int32_t Selected = 0;

    void FormCreate(TObject* Sender);
    void DispHint(TObject* Sender);
    void Select1Click(TObject* Sender);
    void Select2Click(TObject* Sender);
    void Select3Click(TObject* Sender);
    void Select4Click(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);

    // The option whose outline shows, 1 to 4 (0 if none).
    int OutlinedOption() const;

private:
    void Pick(int n);
    void Outline(int n);
};

extern TSelction* Selction;

// An option label's font and width. Its first and last columns carry the
// outline's left line and the one beside it, so a wording (an option text
// without its full-width padding) fits in the columns between them.
TFont OptionFont();
constexpr int kOptionLabelWidth = 297;
constexpr int kOptionRoom = kOptionLabelWidth - 1;

// The width an option label draws the wording of option_cp932 at.
int OptionWordingWidth(platform::TextRenderer& text, const std::string& option_cp932);
