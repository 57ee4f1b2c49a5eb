// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#include "game/History.h"

#include <algorithm>

#include "formats/text.h"
#include "game/MessageLine.h"
#include "platform/textlayout.h"

namespace {

// The history's page: the window less a margin, the lines where the message
// lines stand, the headings where the title card stands.
constexpr int kTop = 16;
constexpr int kBottom = 573 - 16;
constexpr int kLineHeight = 24;
constexpr int kHeadingHeight = 40;
constexpr int kGap = 12;
constexpr int kLinesLeft = 168;
constexpr int kHeadingLeft = 80;
constexpr int kHeadingWidth = 625;
constexpr int kRight = 776;

// The window's own colour, for the headings and the position bar.
constexpr TColor kPink = TColor{11121150};

TFont HeadingFont() {
    return TFont{Cp932("ＭＳ 明朝"), 28, kPink, TFontStyle::Regular};
}

}  // namespace

bool History::AddLines(const std::string& line1, const std::string& line2,
                       const std::string& line3) {
    HistoryGroup g;
    g.lines = {line1, line2, line3};
    while (!g.lines.empty() && g.lines.back().empty()) {
        g.lines.pop_back();
    }
    if (g.lines.empty()) {
        return false;
    }
    Add(std::move(g));
    return true;
}

void History::AddHeading(const std::string& title) {
    HistoryGroup g;
    g.heading = true;
    g.lines = {title};
    Add(std::move(g));
}

void History::Add(HistoryGroup group) {
    groups_.push_back(std::move(group));
    if (groups_.size() > kMaxGroups) {
        groups_.pop_front();
    }
}

// One group as a screen reader sees it, and where the view draws it.
class HistoryItem : public TControl {
public:
    HistoryItem(HistoryView& view, const HistoryGroup& group, std::size_t index)
        : TControl(view.Owner(), "HistoryItem" + std::to_string(index)),
          view_(view),
          group_(group) {
        AccessibleRole = TAccessibleRole::ListItem;
        // The lines as their labels read them: the "&" rule applied and the
        // padding at their ends left out, one space between them.
        std::string name;
        for (const std::string& line : group.lines) {
            const auto shown = platform::text_layout::ApplyPrefix(line);
            auto blank = [](const platform::text_layout::Char& c) {
                return c.bytes == " " || c.bytes == "\x81\x40";  // a full-width space
            };
            std::size_t b = 0, e = shown.size();
            while (b < e && blank(shown[b])) {
                ++b;
            }
            while (e > b && blank(shown[e - 1])) {
                --e;
            }
            if (b < e) {
                name += (name.empty() ? "" : " ") + platform::text_layout::Join(shown, b, e);
            }
        }
        AccessibleName = name;
        SetVisible(false);
    }
    const char* ClassName() const override { return "HistoryItem"; }
    bool IsWindowed() const override { return true; }
    void Paint(TBitmap& surface) override { view_.DrawGroup(surface, group_, BoundsRect()); }
    void MouseUp(platform::MouseButton button, int x, int y) override {
        view_.MouseUp(button, x, y);
    }

private:
    HistoryView& view_;
    const HistoryGroup& group_;
};

HistoryView::HistoryView(TForm* owner, const History& history)
    : TControl(owner, "History"), history_(history) {
    AccessibleRole = TAccessibleRole::None;
    SetBounds(0, 0, owner->ClientWidth(), owner->ClientHeight());
    SetVisible(false);
}

HistoryView::~HistoryView() = default;

void HistoryView::Open() {
    const auto& groups = history_.Groups();
    items_.clear();
    items_.reserve(groups.size());
    for (std::size_t i = 0; i < groups.size(); ++i) {
        items_.push_back(std::make_unique<HistoryItem>(*this, groups[i], i));
    }
    bottom_ = groups.empty() ? 0 : groups.size() - 1;
    SetVisible(true);
    LayOut();
}

void HistoryView::Close() {
    SetVisible(false);
    for (auto& item : items_) {
        item->SetVisible(false);
    }
    // The items go once the press that closed the history is over: the
    // release may be running on one of them.
    Owner()->App().PostCallback([this, alive = std::weak_ptr<int>(alive_)] {
        if (!alive.expired() && !IsOpen()) {
            items_.clear();
        }
    });
}

bool HistoryView::AtNewest() const {
    return bottom_ + 1 >= history_.Groups().size();
}

bool HistoryView::Scroll(int groups) {
    const auto count = static_cast<long>(history_.Groups().size());
    const long wanted = static_cast<long>(bottom_) - groups;
    const long now = std::clamp(wanted, 0L, std::max(0L, count - 1));
    const bool moved_as_asked = now == wanted;
    if (static_cast<std::size_t>(now) != bottom_) {
        bottom_ = static_cast<std::size_t>(now);
        LayOut();
    }
    return moved_as_asked;
}

void HistoryView::Page(bool back) {
    const int shown = static_cast<int>(bottom_ - first_shown_);
    Scroll(back ? std::max(shown, 1) : -std::max(shown, 1));
}

void HistoryView::ToOldest() {
    const auto& groups = history_.Groups();
    // The last group that still shows with the oldest one at the top.
    int room = kBottom - kTop;
    std::size_t b = 0;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        room -= GroupHeight(groups[i]) + (i > 0 ? kGap : 0);
        if (room < 0 && i > 0) {
            break;
        }
        b = i;
    }
    Scroll(static_cast<int>(bottom_) - static_cast<int>(b));
}

void HistoryView::ToNewest() {
    Scroll(-static_cast<int>(history_.Groups().size()));
}

int HistoryView::GroupHeight(const HistoryGroup& group) const {
    return group.heading ? kHeadingHeight : kLineHeight * static_cast<int>(group.lines.size());
}

void HistoryView::LayOut() {
    Invalidate();
    const auto& groups = history_.Groups();
    for (auto& item : items_) {
        item->SetVisible(false);
    }
    int y = kBottom;
    first_shown_ = bottom_;
    for (std::size_t i = bottom_ + 1; i-- > 0 && i < items_.size();) {
        const int h = GroupHeight(groups[i]);
        if (y - h < kTop && i != bottom_) {
            break;
        }
        items_[i]->SetBounds(kHeadingLeft, y - h, kRight - kHeadingLeft, h);
        items_[i]->SetVisible(true);
        first_shown_ = i;
        y -= h + kGap;
    }
}

void HistoryView::DrawGroup(TBitmap& surface, const HistoryGroup& group, const TRect& box) {
    platform::TextRenderer& text = Owner()->App().GetBackend().Text();
    if (group.heading) {
        const TFont font = HeadingFont();
        const std::string utf8 = platform::text_layout::ShownUtf8(group.lines[0]);
        const int w = text.TextWidth(font, utf8);
        const int x = kHeadingLeft + std::max(0, (kHeadingWidth - w) / 2);
        const int y = box.Top + (kHeadingHeight - text.Metrics(font).Height()) / 2;
        text.DrawText(surface, box, x, y, font, utf8);
        return;
    }
    const TFont font = MessageFont();
    int y = box.Top;
    for (const std::string& line : group.lines) {
        text.DrawText(surface, box, kLinesLeft, y, font, platform::text_layout::ShownUtf8(line));
        y += kLineHeight;
    }
}

void HistoryView::Paint(TBitmap& surface) {
    // The picture shows through, dimmed to a quarter so the lines stand out.
    if (PaintBackdrop) {
        PaintBackdrop(surface);
    }
    const TRect r = formats::IntersectRects(surface.Clip(), BoundsRect());
    for (int y = r.Top; y < r.Bottom; ++y) {
        std::uint32_t* row = surface.ScanLine(y);
        for (int x = r.Left; x < r.Right; ++x) {
            row[x] = (row[x] & 0xFCFCFC) >> 2;
        }
    }
    // Where the page stands in the whole history: a thin bar at the right.
    const auto count = static_cast<int>(history_.Groups().size());
    if (count > 0 && (first_shown_ > 0 || !AtNewest())) {
        const int track = kBottom - kTop;
        const int top = kTop + track * static_cast<int>(first_shown_) / count;
        const int bottom = kTop + track * (static_cast<int>(bottom_) + 1) / count;
        surface.FillRect({kRight + 6, top, kRight + 9, std::max(bottom, top + 4)},
                         PixelFromColor(kPink));
    }
}

void HistoryView::MouseUp(platform::MouseButton button, int, int) {
    if (OnRelease) {
        const auto handler = OnRelease;
        Owner()->App().Dispatch([&] { handler(button); });
    }
}

std::vector<std::string> HistoryView::ItemNames() const {
    std::vector<std::string> names;
    for (const auto& item : items_) {
        names.push_back(formats::Utf8FromCp932(item->AccessibleName));
    }
    return names;
}
