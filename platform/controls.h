// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#pragma once

// Forms and their controls. A form is one native window; its controls are not:
// the form paints them in z-order into its own picture and hit-tests the mouse
// itself (later controls on top, windowed controls above graphic ones). Focus is
// kept per form here, by the rules of the game's first platform: disabling or
// hiding the focused control leaves the form with no focused control, enabling
// or showing a control never focuses it, and an enter event fires only when a
// form's focused control changes.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "formats/bitmap.h"
#include "formats/framework.h"
#include "platform/application.h"
#include "platform/font.h"
#include "platform/object.h"

namespace platform {

class TForm;
class TPopupMenu;
class TTimer;

enum class TAlignment { LeftJustify, Center };

// A key handler may set Key to KeyCode::None to take the key, so that nothing
// after it acts on it.
using TKeyEvent = std::function<void(TObject* Sender, KeyCode& Key, TShiftState Shift)>;
using TMouseEvent =
    std::function<void(TObject* Sender, MouseButton Button, TShiftState Shift, int X, int Y)>;
// Handled set stops the wheel from reaching the form.
using TMouseWheelEvent = std::function<void(TObject* Sender, TShiftState Shift, int WheelDelta,
                                            int X, int Y, bool& Handled)>;

// What a control is to assistive technology. Default works it out from the
// kind of control (platform/accessible.h); None leaves it out.
enum class TAccessibleRole { Default, None, Text, Button, CheckBox, ListItem };

class TControl : public TObject {
public:
    TControl(TForm* owner, std::string name);
    ~TControl() override;
    const char* ClassName() const override { return "TControl"; }

    TForm* Owner() const { return owner_; }
    const std::string& Name() const { return name_; }

    void SetBounds(int left, int top, int width, int height);
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    TRect BoundsRect() const { return {left_, top_, left_ + width_, top_ + height_}; }

    bool Visible() const { return visible_; }
    virtual void SetVisible(bool visible);
    bool Enabled() const { return enabled_; }
    virtual void SetEnabled(bool enabled);

    std::string Hint;  // CP932; only the option labels carry one
    // What a screen reader is told; an empty name means the text the control
    // shows (CP932).
    TAccessibleRole AccessibleRole = TAccessibleRole::Default;
    std::string AccessibleName;
    TPopupMenu* PopupMenu = nullptr;
    TNotifyEvent OnClick;
    // Presses and releases of any button over the control, after the
    // control's own handling of them.
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseWheelEvent OnMouseWheel;
    // A press of the left button on the control that then drags moves the
    // control's window, as its caption bar would; a press and release
    // without movement stays an ordinary press and release.
    bool DragMovesWindow = false;

    // Windowed controls sit above every graphic control and may take the focus.
    virtual bool IsWindowed() const { return false; }
    virtual bool CanFocus() const { return false; }

    virtual void Paint(TBitmap& surface) = 0;
    // True when painting covers every pixel of r with opaque colour, so that
    // nothing under the control needs painting there.
    virtual bool PaintsOpaque(const TRect& r) const {
        (void)r;
        return false;
    }
    void Invalidate();

    // Mouse in client coordinates of the form.
    virtual void MouseDown(MouseButton button, int x, int y);
    virtual void MouseUp(MouseButton button, int x, int y);
    virtual void MouseMove(int x, int y);
    virtual void MouseLeave() {}
    virtual void KeyDown(KeyCode key, TShiftState shift) {
        (void)key;
        (void)shift;
    }
    virtual void KeyUp(KeyCode key, TShiftState shift) {
        (void)key;
        (void)shift;
    }
    // The wheel over the control; true when the control used it. The default
    // runs OnMouseWheel.
    virtual bool MouseWheel(int delta, TShiftState shift, int x, int y);

protected:
    // Runs a handler through the application's dispatch point.
    void Fire(const TNotifyEvent& event);
    // Tells assistive technology, through the form's window.
    void AccessibleChanged(AccessibleChange change);

private:
    TForm* owner_;
    std::string name_;
    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
};

// Controls that may take the keyboard focus.
class TWinControl : public TControl {
public:
    using TControl::TControl;
    const char* ClassName() const override { return "TWinControl"; }

    bool IsWindowed() const override { return true; }
    bool CanFocus() const override;
    bool Focused() const;

    bool TabStop = true;
    int TabOrder = 0;
    TNotifyEvent OnEnter;

    void SetVisible(bool visible) override;
    void SetEnabled(bool enabled) override;
};

class TLabel : public TControl {
public:
    using TControl::TControl;
    const char* ClassName() const override { return "TLabel"; }

    void SetCaption(std::string caption);  // CP932 bytes, kept as they are
    const std::string& Caption() const { return caption_; }

    TFont Font;
    TAlignment Alignment = TAlignment::LeftJustify;
    // A centred line wider than the label starts this many pixels from its left
    // edge instead of being cut on both sides.
    int OverflowIndent = 0;
    bool Transparent = true;
    bool WordWrap = false;
    bool ShowAccelChar = true;
    TColor Color = clWhite;  // background when not transparent

    void Paint(TBitmap& surface) override;

    // Lays out a caption the label is about to be given, while the program
    // waits for the player, so that setting it costs only the drawing. It is
    // used only if the label then gets that caption with the same settings.
    void LayOutAhead(const std::string& caption);

private:
    // The caption laid out for its font, box and settings: each line shaped
    // once, with its underlines, so that a repaint only draws.
    struct ShownLine {
        int x = 0;
        int y = 0;
        std::unique_ptr<ShapedText> text;
        std::vector<TRect> underlines;
    };
    struct LaidOutFor {
        TFont font;
        TRect box;
        TAlignment alignment = TAlignment::LeftJustify;
        bool word_wrap = false;
        bool show_accel_char = true;
        int overflow_indent = 0;
        bool operator==(const LaidOutFor&) const = default;
    };
    LaidOutFor Settings() const;
    void LayOut();
    std::vector<ShownLine> LayOutCaption(const std::string& caption) const;

    std::string caption_;
    std::vector<ShownLine> shown_;
    bool laid_out_ = false;
    LaidOutFor laid_out_for_;
    struct Ahead {
        bool laid_out = false;
        std::string caption;
        LaidOutFor settings;
        std::vector<ShownLine> shown;
    };
    Ahead ahead_;
};

class TImage : public TControl {
public:
    using TControl::TControl;
    const char* ClassName() const override { return "TImage"; }

    // An empty picture draws nothing, so what lies under the image shows.
    virtual void SetPicture(TBitmap picture);
    // A paletted picture, kept as its indices and drawn through its colours.
    void SetIndexedPicture(TIndexedPicture picture);
    // A picture that several images show, held once for all of them.
    void SetSharedPicture(std::shared_ptr<const TBitmap> picture);
    bool PictureEmpty() const {
        return picture_.Empty() && indexed_.Empty() && (!shared_ || shared_->Empty());
    }
    // The picture in 32 bits; a paletted one is expanded when asked for.
    const TBitmap& Picture() const;
    // The paletted picture shown, empty when the picture is 32-bit or none.
    const TIndexedPicture& IndexedPicture() const { return indexed_; }
    bool Stretch = false;

    void Paint(TBitmap& surface) override;
    bool PaintsOpaque(const TRect& r) const override;

protected:
    // At most one of the two (or the shared picture) holds a picture.
    TBitmap picture_;
    TIndexedPicture indexed_;

private:
    void PictureChanged();
    // The 32-bit picture shown: the shared one, else picture_.
    const TBitmap& Whole() const { return shared_ ? *shared_ : picture_; }
    std::shared_ptr<const TBitmap> shared_;
    mutable TBitmap expanded_;
    mutable bool expanded_valid_ = false;
};

// Controls that click: pressed with the left button (taking the focus first,
// whose enter handler may disable them, so the press does nothing more) and
// clicked on release over themselves, or clicked with Space or Enter while
// focused.
class TButtonControl : public TWinControl {
public:
    using TWinControl::TWinControl;

    std::string Caption;  // CP932
    TFont Font;

    void MouseDown(MouseButton button, int x, int y) override;
    void MouseUp(MouseButton button, int x, int y) override;
    void MouseMove(int x, int y) override;
    void KeyDown(KeyCode key, TShiftState shift) override;
    void SetEnabled(bool enabled) override;
    void SetVisible(bool visible) override;

    bool Down() const { return pressed_ && pointer_inside_; }

protected:
    // What a click does; the default runs OnClick.
    virtual void Clicked() { Fire(OnClick); }
    void PaintFace(TBitmap& surface, bool flat_when_down);

private:
    bool pressed_ = false;
    bool pointer_inside_ = false;
};

// The push button with a glyph strip: the strip is cut into NumGlyphs equal
// parts: the first is the normal look (shifted one pixel while held down), the
// second the disabled look. Pixels of the strip's bottom-left colour take the
// button-face colour.
class TBitBtn : public TButtonControl {
public:
    using TButtonControl::TButtonControl;
    const char* ClassName() const override { return "TBitBtn"; }

    void SetGlyph(TBitmap glyph);
    int NumGlyphs = 1;
    int Margin = -1;  // -1: glyph centred; otherwise pixels from the face's left edge

    void Paint(TBitmap& surface) override;

private:
    TBitmap glyph_[2];
};

class TButton : public TButtonControl {
public:
    using TButtonControl::TButtonControl;
    const char* ClassName() const override { return "TButton"; }
    void Paint(TBitmap& surface) override;
};

// A check box: a click toggles Checked, then runs OnClick.
class TCheckBox : public TButtonControl {
public:
    using TButtonControl::TButtonControl;
    const char* ClassName() const override { return "TCheckBox"; }

    bool Checked = false;
    void Paint(TBitmap& surface) override;

protected:
    void Clicked() override;
};

class TTimer : public TObject {
public:
    explicit TTimer(TApplication& app);
    ~TTimer() override;
    const char* ClassName() const override { return "TTimer"; }

    void SetEnabled(bool enabled);
    bool Enabled() const { return enabled_; }
    void SetInterval(int ms);
    int Interval() const { return interval_; }
    TNotifyEvent OnTimer;
    // Whether a tick would change anything now. When it says no, the loop
    // sleeps through the tick instead of waking for it; the ticks keep their
    // rhythm, so the next one that matters comes when it always would.
    std::function<bool()> Needed;

    std::int64_t NextDue() const { return next_due_; }
    // The application calls this when the tick is due.
    void Tick();
    // A due tick that is not needed: the next one is due a whole number of
    // intervals later, after now.
    void SkipTo(std::int64_t now);
    bool Wanted() const { return !Needed || Needed(); }

private:
    void Restart();
    TApplication& app_;
    bool enabled_ = true;
    int interval_ = 1000;
    std::int64_t next_due_ = 0;
};

class TMenuItem : public TObject {
public:
    TMenuItem(std::string name, std::string caption)
        : Name(std::move(name)), Caption(std::move(caption)) {}
    const char* ClassName() const override { return "TMenuItem"; }
    std::string Name;
    std::string Caption;  // CP932
    TNotifyEvent OnClick;
};

enum class TBorderStyle { None, Single };
enum class TFormStyle { Normal, StayOnTop };
enum class TPosition { Designed, ScreenCenter };

class TForm : public TObject {
public:
    explicit TForm(TApplication& app);
    ~TForm() override;
    const char* ClassName() const override { return "TForm"; }

    TApplication& App() { return app_; }
    std::string Name;
    std::string Caption;  // CP932
    TBorderStyle BorderStyle = TBorderStyle::None;
    TPosition Position = TPosition::ScreenCenter;
    TColor Color = RGBColor(0xF0, 0xF0, 0xF0);
    TFont Font;

    void SetClientSize(int width, int height);
    int ClientWidth() const { return client_width_; }
    int ClientHeight() const { return client_height_; }
    int Left() const { return left_; }
    int Top() const { return top_; }

    void SetFormStyle(TFormStyle style);
    TFormStyle FormStyle() const { return form_style_; }

    // Creates the native window and runs OnCreate (through the dispatch point,
    // so a failure there is shown and the form is still created).
    void Create();
    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    // Asked before the form closes; CanClose cleared keeps it open.
    std::function<void(TObject* Sender, bool& CanClose)> OnCloseQuery;

    bool Visible() const { return visible_; }
    void Show();
    // For pop-ups that must not take activation from the window they belong to.
    void ShowWithoutActivation();
    // Raises the shown form and asks the window system to activate it: a
    // click on a window that a modal form disables comes here instead.
    void BringToFront();
    // A shortcut menu's window takes no activation, not even from a press.
    bool IsShortcutMenu() const { return shortcut_menu_; }
    void SetPosition(int left, int top);
    // The zoom changed: placed anew as at the first showing, painted again.
    void PlaceAnew();
    // Only the main form goes fullscreen (see TApplication::SetFullscreen).
    void SetFullscreen(bool on);
    void Hide();
    // Shows the form modally: every other form is disabled and a nested loop
    // runs until the form closes.
    TModalResult ShowModal();
    void Close();
    bool Modal() const { return modal_; }
    bool Enabled() const;

    // The control that holds the keyboard focus, or none.
    TWinControl* FocusedControl() const { return focused_; }
    // Gives a control the focus; its enter event runs when the focus changed.
    void FocusControl(TWinControl* control);
    void SelectNext(bool forward);
    void ControlLostFocusability(TWinControl* control);
    // The activation rule: a form with no focused control that becomes active
    // focuses its first focusable control.
    void Activated();

    // Controls in creation order, which is also their z-order among their kind.
    const std::vector<TControl*>& Controls() const { return controls_; }
    TControl* FindControl(const std::string& name) const;
    TControl* ControlAt(int x, int y, bool allow_disabled) const;

    // With KeyPreview set the form's key handlers see every key before its
    // focused control does (Tab included); a key they set to None goes no
    // further.
    bool KeyPreview = false;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    // The wheel when the control under the pointer did not use it.
    TMouseWheelEvent OnMouseWheel;

    // Posted messages addressed to this form arrive here, decoded in one place.
    virtual void HandleMessage(const TMessage& msg) { (void)msg; }

    void Invalidate();
    // Only r needs painting again (with whatever else was asked for).
    void InvalidateRect(const TRect& r);
    bool NeedsRepaint() const { return dirty_; }
    // Paints the form and its controls into its picture and presents it.
    void Repaint();
    // The form's picture as last painted.
    const TBitmap& Surface() const;

    // Input as the application delivers it.
    void HandleMouseDown(MouseButton button, int x, int y, TShiftState shift = {});
    void HandleMouseUp(MouseButton button, int x, int y, TShiftState shift = {});
    void HandleMouseMove(int x, int y, TShiftState shift = {});
    void HandleMouseLeave();
    void HandleKey(KeyCode key, TShiftState shift, bool down);
    void HandleWheel(int delta, TShiftState shift, int x, int y);
    // The window system moved the window; left and top are the client area's.
    void HandleMoved(int left, int top);

    // The control holding the mouse between a press and its release.
    TControl* MouseCapture() const { return capture_; }

protected:
    // A shortcut menu's window: never activated, above everything.
    bool shortcut_menu_ = false;

private:
    friend class TControl;
    void AddControl(TControl* control);
    void RemoveControl(TControl* control);
    void ControlChanged(const TControl& control, AccessibleChange change);
    void ApplyStyle();
    void PlaceOnScreen();

    TApplication& app_;
    std::unique_ptr<WindowPeer> peer_;
    std::vector<TControl*> controls_;
    TWinControl* focused_ = nullptr;
    TControl* capture_ = nullptr;
    TControl* hover_ = nullptr;
    // A press on a control that drags its window, until the pointer has moved
    // far enough to be a drag (then the window moves) or the button is let go.
    struct DragStart {
        TControl* control = nullptr;
        int x = 0;
        int y = 0;
        bool moving = false;
    };
    DragStart drag_;
    TFormStyle form_style_ = TFormStyle::Normal;
    int client_width_ = 0;
    int client_height_ = 0;
    int left_ = 0;
    int top_ = 0;
    bool placed_ = false;
    bool visible_ = false;
    bool modal_ = false;
    bool dirty_ = true;
    bool dirty_all_ = true;
    TRect dirty_rect_;
    TBitmap surface_;
};

// The shortcut menu: shown at a screen position, it runs a nested loop until an
// item is picked or the menu is dismissed, then runs the item's handler.
class TPopupMenu : public TObject {
public:
    explicit TPopupMenu(TApplication& app) : app_(app) {}
    const char* ClassName() const override { return "TPopupMenu"; }

    std::vector<std::unique_ptr<TMenuItem>> Items;
    TMenuItem* Add(std::string name, std::string caption);
    void Popup(int screen_x, int screen_y);

    // The menu form while the menu is open (for the driver), else null.
    TForm* OpenMenuForm() const;
    static TPopupMenu* Current();
    // Picks an item of the open menu, as a click on it would.
    bool PickItem(const std::string& caption_or_name);

private:
    TApplication& app_;
};

}  // namespace platform
