// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#include "game/Comforts.h"

#include <algorithm>
#include <sstream>

#include "formats/files.h"
#include "game/GameMain.h"
#include "platform/textlayout.h"
#include "scenario/ScenarioFormat.h"

namespace {

// Ctrl must stay alone this long before skipping starts, so that a chord
// (Ctrl+Plus) stops it before any step.
constexpr int kSkipArmMs = 250;
// At most 20 steps a second; pictures take what they take.
constexpr int kSkipIntervalMs = 50;
constexpr int kAutoPollMs = 50;

// The characters a line shows, less the padding at its ends.
int ShownCharacters(const std::string& cp932) {
    const auto chars = platform::text_layout::ApplyPrefix(cp932);
    auto blank = [](const platform::text_layout::Char& c) {
        return c.bytes == " " || c.bytes == "\x81\x40";  // a full-width space
    };
    auto b = std::find_if_not(chars.begin(), chars.end(), blank);
    auto e = std::find_if_not(chars.rbegin(), chars.rend(), blank).base();
    return b < e ? static_cast<int>(e - b) : 0;
}

// The picture with nothing over it: the window's colour, the title picture
// and the scene picture as they stand.
void PaintPicture(TVelmora& main, TBitmap& surface) {
    surface.FillRect({0, 0, main.ClientWidth(), main.ClientHeight()}, PixelFromColor(main.Color));
    for (TImage* view :
         {static_cast<TImage*>(main.JPEGImage1.get()), static_cast<TImage*>(main.MainView.get())}) {
        if (view->Visible()) {
            view->Paint(surface);
        }
    }
}

}  // namespace

// The picture alone, above every other control, so that the next click
// lands here and nothing under it moves.
class PictureAlone : public TControl {
public:
    explicit PictureAlone(TVelmora& main) : TControl(&main, "PictureAlone"), main_(main) {
        SetBounds(0, 0, main.ClientWidth(), main.ClientHeight());
        SetVisible(false);
    }
    bool IsWindowed() const override { return true; }
    void Paint(TBitmap& surface) override { PaintPicture(main_, surface); }
    void MouseUp(platform::MouseButton, int, int) override {
        Owner()->App().Dispatch([this] { main_.Comforts().ShowText(); });
    }

private:
    TVelmora& main_;
};

// The mark in the picture's upper right corner while skip or auto runs: two
// arrows for skipping, one for reading on its own. It takes no click.
class ReadingMark : public TControl {
public:
    explicit ReadingMark(TForm& main) : TControl(&main, "ReadingMark") {
        SetBounds(main.ClientWidth() - 44, 12, 32, 20);
        SetEnabled(false);
        SetVisible(false);
    }
    bool fast = false;
    void Paint(TBitmap& surface) override {
        const TRect r = BoundsRect();
        surface.FillRect(r, 0x302020);
        const std::uint32_t pink = PixelFromColor(TColor{11121150});
        const int arrows = fast ? 2 : 1;
        const int w = 9;
        int x0 = r.Left + (r.Width() - arrows * w) / 2;
        for (int a = 0; a < arrows; ++a, x0 += w) {
            for (int i = 0; i < w; ++i) {
                // A triangle pointing right: half its height shrinks per column.
                const int half = (w - i) * 6 / w;
                const int cy = r.Top + r.Height() / 2;
                surface.FillRect({x0 + i, cy - half, x0 + i + 1, cy + half + 1}, pink);
            }
        }
    }
};

ReadingComforts::ReadingComforts(TVelmora& main, const PlayerFiles& files)
    : main_(main), seen_(files.seen, formats::AssetDirectory()), settings_(files.settings) {
    BindInput();
    mark_ = std::make_unique<ReadingMark>(main);
    history_view_ = std::make_unique<HistoryView>(&main, history_);
    history_view_->OnRelease = [this](platform::MouseButton) { CloseHistory(); };
    history_view_->PaintBackdrop = [this](TBitmap& surface) { PaintPicture(main_, surface); };
    picture_alone_ = std::make_unique<PictureAlone>(main);

    auto_percent_ = settings_.Int(setting::kAutoPausePercent, 100, kPausePercents[0],
                                  kPausePercents[std::size(kPausePercents) - 1]);

    skip_timer_ = std::make_unique<TTimer>(main.App());
    skip_timer_->SetInterval(kSkipIntervalMs);
    skip_timer_->OnTimer = [this](TObject*) { SkipTick(); };
    skip_timer_->Needed = [this] { return Skipping(); };
    auto_timer_ = std::make_unique<TTimer>(main.App());
    auto_timer_->SetInterval(kAutoPollMs);
    auto_timer_->OnTimer = [this](TObject*) { AutoTick(); };
    auto_timer_->Needed = [this] { return auto_on_; };

    // The seen scenes are written once the step is on the screen, while the
    // player reads, not in the step itself.
    main.App().OnIdle = [previous = main.App().OnIdle, this](TObject* sender) {
        if (previous) {
            previous(sender);
        }
        seen_.Flush();
    };
}

ReadingComforts::~ReadingComforts() = default;

std::int64_t ReadingComforts::Now() const {
    return main_.App().GetClock().NowMs();
}

bool ReadingComforts::NothingElseOpen() const {
    return main_.App().LoopDepth() <= 1 && main_.Enabled();
}

void ReadingComforts::LinesShown(std::int32_t index) {
    const TScene& s = main_.Scenes[static_cast<std::size_t>(index)];
    if (again_ && last_lines_kept_) {
        history_.DropNewest();
    }
    again_ = false;
    last_lines_kept_ = history_.AddLines(s.Line1, s.Line2, s.Line3);
    seen_.Mark(SeenScenes::Key(ScenarioFileName(main_.Chapter), index, s));
    shown_characters_ =
        ShownCharacters(s.Line1) + ShownCharacters(s.Line2) + ShownCharacters(s.Line3);
    rest_from_ = Now();
    auto_waiting_ = false;
}

void ReadingComforts::CardShown(const std::string& title) {
    history_.AddHeading(title);
    last_lines_kept_ = false;
    shown_characters_ = ShownCharacters(title);
    rest_from_ = Now();
    auto_waiting_ = false;
}

bool ReadingComforts::HoldsAdvance() const {
    return HistoryOpen() || TextHidden();
}

bool ReadingComforts::HistoryOpen() const {
    return history_view_->IsOpen();
}

bool ReadingComforts::TextHidden() const {
    return picture_alone_->Visible();
}

bool ReadingComforts::MarkShown() const {
    return mark_->Visible();
}

// ---- The history

void ReadingComforts::OpenHistory() {
    const bool playing = main_.Mode == gmText || main_.Mode == gmChapterCard;
    if (!playing || HistoryOpen() || TextHidden() || !NothingElseOpen() ||
        history_.Groups().empty()) {
        return;
    }
    StopSkip();
    history_view_->Open();
}

void ReadingComforts::CloseHistory() {
    if (HistoryOpen()) {
        history_view_->Close();
        // Auto reads on from here, after a whole pause.
        rest_from_ = Now();
    }
}

// ---- The picture alone

void ReadingComforts::HideText() {
    // Only over the story itself: a choice's window would still stand in front.
    const bool playing = main_.Mode == gmText || main_.Mode == gmChapterCard;
    if (!playing || HistoryOpen() || TextHidden() || !NothingElseOpen()) {
        return;
    }
    StopSkip();
    picture_alone_->SetVisible(true);
}

void ReadingComforts::ShowText() {
    if (TextHidden()) {
        picture_alone_->SetVisible(false);
        rest_from_ = Now();
    }
}

// ---- Skipping what was read

void ReadingComforts::StartSkip() {
    if (Skipping() || HistoryOpen() || TextHidden()) {
        return;
    }
    skip_ = Skip::Armed;
    skip_since_ = Now();
    skip_steps_ = 0;
    skip_errors_ = main_.App().ExceptionsShown();
    skip_display_keys_ = main_.App().DisplayKeysTaken();
}

void ReadingComforts::ChapterStartedFromTitle() {
    const platform::TShiftState held = main_.App().HeldModifiers();
    if (held.Ctrl && !held.Shift && !held.Alt && !held.Meta) {
        StartSkip();
    }
}

void ReadingComforts::StopSkip() {
    if (skip_ != Skip::Off) {
        skip_ = Skip::Off;
        UpdateMark();
    }
}

void ReadingComforts::SkipTick() {
    if (skip_ == Skip::Off) {
        return;
    }
    if (main_.App().DisplayKeysTaken() != skip_display_keys_) {
        // Ctrl went with a zoom key or the wheel, which the window took.
        StopSkip();
        return;
    }
    if (skip_ == Skip::Armed) {
        if (Now() - skip_since_ < kSkipArmMs) {
            return;
        }
        skip_ = Skip::Running;
        UpdateMark();
    }
    TVelmora& m = main_;
    const bool card_reached = m.Mode == gmChapterCard && skip_steps_ > 0;
    const bool stop = !NothingElseOpen() || m.App().ExceptionsShown() != skip_errors_ ||
                      m.App().ActiveForm() != &m || HistoryOpen() || TextHidden() ||
                      (m.Mode != gmText && m.Mode != gmChapterCard) || card_reached;
    if (stop) {
        StopSkip();
        return;
    }
    if (m.Busy != 0) {
        return;
    }
    const std::int32_t next = m.Mode == gmChapterCard ? 0 : m.SceneIndex;
    if (next < 0 || next >= kSceneTableSize ||
        !seen_.Seen(SeenScenes::Key(ScenarioFileName(m.Chapter), next,
                                    m.Scenes[static_cast<std::size_t>(next)]))) {
        StopSkip();
        return;
    }
    ++skip_steps_;
    m.BitBtn1Click(nullptr);
}

// ---- Reading on its own

int ReadingComforts::AutoPauseMs(int characters) const {
    return (2000 + 80 * characters) * auto_percent_ / 100;
}

void ReadingComforts::ToggleAuto() {
    auto_on_ = !auto_on_;
    rest_from_ = Now();
    auto_waiting_ = false;
    UpdateMark();
}

void ReadingComforts::ChangeAutoPause(int steps) {
    const int* begin = std::begin(kPausePercents);
    const int* end = std::end(kPausePercents);
    int percent = auto_percent_;
    if (steps < 0) {
        // The next step below the one now set, which may lie between two.
        const int* below = std::lower_bound(begin, end, percent);
        percent = below == begin ? *begin : *(below - 1);
    } else if (steps > 0) {
        const int* above = std::upper_bound(begin, end, percent);
        percent = above == end ? *(end - 1) : *above;
    }
    auto_percent_ = percent;
    settings_.SetInt(setting::kAutoPausePercent, percent);
}

void ReadingComforts::AutoTick() {
    if (!auto_on_) {
        return;
    }
    TVelmora& m = main_;
    if (m.Mode == gmTitle) {
        // The game is over or never began: a new one starts unhurried.
        ToggleAuto();
        return;
    }
    if (auto_waiting_ && m.App().ExceptionsShown() != auto_errors_) {
        // Its step failed: trying again by itself would only fail again.
        ToggleAuto();
        return;
    }
    const bool paused = !NothingElseOpen() || HistoryOpen() || TextHidden() || Skipping() ||
                        m.Busy != 0 || (m.Mode != gmText && m.Mode != gmChapterCard);
    if (paused) {
        rest_from_ = Now();
        return;
    }
    if (auto_waiting_ || Now() - rest_from_ < AutoPauseMs(shown_characters_)) {
        return;
    }
    auto_errors_ = m.App().ExceptionsShown();
    auto_waiting_ = true;
    m.BitBtn1Click(nullptr);
}

void ReadingComforts::UpdateMark() {
    const bool skipping = skip_ == Skip::Running;
    mark_->fast = skipping;
    mark_->Invalidate();
    mark_->SetVisible(skipping || auto_on_);
}

std::string ReadingComforts::Describe() const {
    std::ostringstream s;
    auto b = [](bool v) { return v ? "true" : "false"; };
    s << "{\"history\":" << b(HistoryOpen()) << ",\"skip\":" << b(skip_ == Skip::Running)
      << ",\"auto\":" << b(auto_on_) << ",\"hidden\":" << b(TextHidden())
      << ",\"mark\":" << b(MarkShown()) << ",\"groups\":" << history_.Groups().size()
      << ",\"seen\":" << seen_.Count() << ",\"pause\":" << auto_percent_ << "}";
    return s.str();
}
