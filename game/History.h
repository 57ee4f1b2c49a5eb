// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#pragma once

// The text history: the lines of every step since the game started, across
// chapters and loads, each step's lines one group and each chapter's title
// card a heading, the newest last; and its view, drawn over the whole window
// in the game's font and colours, above the advance button, so that nothing
// under it is clicked while it is open.

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/framework.h"

struct HistoryGroup {
    bool heading = false;            // a chapter's title card
    std::vector<std::string> lines;  // CP932, as the labels were given them
    bool operator==(const HistoryGroup&) const = default;
};

class History {
public:
    // The last this many steps.
    static constexpr std::size_t kMaxGroups = 1000;

    // A step's three lines; a step that shows none adds nothing (false).
    bool AddLines(const std::string& line1, const std::string& line2, const std::string& line3);
    // The newest group goes (a scene shown again takes its place).
    void DropNewest() {
        if (!groups_.empty()) {
            groups_.pop_back();
        }
    }
    void AddHeading(const std::string& title);

    const std::deque<HistoryGroup>& Groups() const { return groups_; }

private:
    void Add(HistoryGroup group);
    std::deque<HistoryGroup> groups_;
};

class HistoryItem;

class HistoryView : public TControl {
public:
    HistoryView(TForm* owner, const History& history);
    ~HistoryView() override;
    const char* ClassName() const override { return "HistoryView"; }

    // Shows the history with its newest group at the bottom.
    void Open();
    void Close();
    bool IsOpen() const { return Visible(); }

    // By groups: positive goes back to older ones. False when asked to go
    // past the newest (or the oldest), which leaves it where it is.
    bool Scroll(int groups);
    void Page(bool back);
    void ToOldest();
    void ToNewest();
    // The newest group shown, 0 the oldest kept.
    std::size_t Bottom() const { return bottom_; }
    bool AtNewest() const;

    // A press and release of any mouse button on the history, its items
    // included, runs this on the release.
    std::function<void(platform::MouseButton)> OnRelease;
    // Paints what the history is drawn over (the picture without its text);
    // unset, what lies under it shows.
    std::function<void(TBitmap&)> PaintBackdrop;

    // What a screen reader reads: one list item per group (UTF-8).
    std::vector<std::string> ItemNames() const;

    bool IsWindowed() const override { return true; }
    void Paint(TBitmap& surface) override;
    void MouseUp(platform::MouseButton button, int x, int y) override;

private:
    friend class HistoryItem;
    void LayOut();
    int GroupHeight(const HistoryGroup& group) const;
    void DrawGroup(TBitmap& surface, const HistoryGroup& group, const TRect& box);

    const History& history_;
    std::size_t bottom_ = 0;
    std::vector<std::unique_ptr<HistoryItem>> items_;
    // The first and last group shown, laid out from the bottom up.
    std::size_t first_shown_ = 0;
    // Held while the view lives, for work it leaves for later.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
