// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#pragma once

// What a reader of the genre reaches for, on keys and gestures the game
// leaves unused: the text history, skipping scenes read before, reading on
// its own, the picture without its text, a mark while skip or auto runs,
// and the keys on one page. With none of them used the game is as it was:
// every one acts only on a key, the wheel or a middle click, and the
// advance request stays the button's.

#include <cstdint>
#include <memory>
#include <string>

#include "game/History.h"
#include "game/PlayerFiles.h"
#include "game/SeenScenes.h"
#include "game/Settings.h"
#include "platform/framework.h"
#include "platform/keys.h"

class TVelmora;
class PictureAlone;
class ReadingMark;

class ReadingComforts {
public:
    // Made once the window's own controls exist: its views lie above them.
    ReadingComforts(TVelmora& main, const PlayerFiles& files);
    ~ReadingComforts();

    // What the window tells: a step's lines were written (DispMessage), a
    // chapter's title card was shown.
    void LinesShown(std::int32_t index);
    // The scene on screen is about to be shown again (its scenario read
    // anew): its lines take the place of the ones it showed in the history.
    void SceneShownAgain() { again_ = true; }
    void CardShown(const std::string& title);
    // While the history or the picture alone shows, advance requests (the
    // window coming back to the front, a click there) do nothing.
    bool HoldsAdvance() const;

    // The player's actions, bound to keys in Keys.cpp.
    void OpenHistory();
    void CloseHistory();
    void ToggleAuto();
    // steps < 0 shortens the auto-advance pause, > 0 lengthens it.
    void ChangeAutoPause(int steps);
    void HideText();
    void ShowText();
    void ShowKeys();
    void StartSkip();
    // A chapter started from the title menu: with Ctrl held since the menu
    // (the press went to the menu's window), skipping is armed as if Ctrl
    // had been pressed here.
    void ChapterStartedFromTitle();
    void StopSkip();

    bool HistoryOpen() const;
    // Skipping: armed on Ctrl, stepping once the key has stayed alone a moment.
    bool Skipping() const { return skip_ != Skip::Off; }
    bool AutoOn() const { return auto_on_; }
    bool TextHidden() const;
    bool MarkShown() const;
    const History& GetHistory() const { return history_; }
    HistoryView& GetHistoryView() { return *history_view_; }
    const SeenScenes& Seen() const { return seen_; }
    int AutoPausePercent() const { return auto_percent_; }
    // The player's settings file, which the window's own settings share.
    Settings& PlayerSettings() { return settings_; }
    // The pause after lines of this many characters.
    int AutoPauseMs(int characters) const;
    // A line for the driver: {"history":…,"skip":…,"auto":…,"hidden":…,…}.
    std::string Describe() const;

    // The pause's steps, in percent of 2 s plus 80 ms a character.
    static constexpr int kPausePercents[] = {25, 35, 50, 70, 100, 140, 200, 280, 400};

private:
    // Keys.cpp: the window's keys, wheel and middle click.
    void BindInput();
    void KeyDown(platform::KeyCode& key, platform::TShiftState shift);
    void KeyUp(platform::KeyCode& key, platform::TShiftState shift);
    void Wheel(platform::TShiftState shift, int delta, bool& handled);
    void MouseUp(platform::MouseButton button);
    void HistoryKey(platform::KeyCode key);

    void SkipTick();
    void AutoTick();
    void UpdateMark();
    // Nothing of the game's own is waiting on the player elsewhere: no box,
    // dialog, menu or modal window runs its loop.
    bool NothingElseOpen() const;
    std::int64_t Now() const;

    TVelmora& main_;
    History history_;
    SeenScenes seen_;
    Settings settings_;
    std::unique_ptr<HistoryView> history_view_;
    std::unique_ptr<PictureAlone> picture_alone_;
    std::unique_ptr<ReadingMark> mark_;
    std::unique_ptr<TTimer> skip_timer_;
    std::unique_ptr<TTimer> auto_timer_;
    int wheel_rest_ = 0;
    bool again_ = false;
    // Whether the last lines shown made a group of the history.
    bool last_lines_kept_ = false;

    enum class Skip { Off, Armed, Running };
    Skip skip_ = Skip::Off;
    std::int64_t skip_since_ = 0;
    int skip_steps_ = 0;
    int skip_errors_ = 0;
    int skip_display_keys_ = 0;

    bool auto_on_ = false;
    int auto_percent_ = 100;
    std::int64_t rest_from_ = 0;
    int shown_characters_ = 0;
    // Error boxes counted when auto made its last request, and whether that
    // request's step has shown its lines.
    int auto_errors_ = 0;
    bool auto_waiting_ = false;
};
