// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#pragma once

// The boundary between the portable class layer and the window system. The Qt
// backend (platform/qt) is the only implementation; it runs on a real display or
// on Qt's offscreen platform. Everything the game sees is decided on this side:
// the backend reports raw input and draws what it is given.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "formats/bitmap.h"
#include "formats/framework.h"
#include "platform/font.h"
#include "platform/keys.h"

namespace platform {

class TControl;
class TForm;

enum class MouseButton { Left, Right, Middle };

// One event as the window system reported it, queued by the application and
// delivered in its own order (posted messages always first).
struct InputEvent {
    enum class Kind {
        MouseDown,
        MouseUp,
        MouseMove,
        MouseLeave,
        KeyDown,
        KeyUp,
        // The wheel turned over the window: wheel_delta in eighths of a
        // degree, positive away from the player (up), one notch 120.
        Wheel,
        Activated,    // the window system made this window the active one
        Deactivated,  // this window lost activation (to another program or window)
        CloseRequest,
        // The window lost the picture it showed (its buffer was made anew):
        // the form paints all of it again.
        Exposed,
        // The window system moved the window: x, y is the client area's new
        // top-left corner on the screen, in game pixels.
        Moved,
    };
    Kind kind = Kind::MouseMove;
    TForm* form = nullptr;
    int x = 0;
    int y = 0;
    MouseButton button = MouseButton::Left;
    KeyCode key = KeyCode::Other;
    // The modifiers held, and for the mouse the buttons held.
    TShiftState shift = {};
    int wheel_delta = 0;
};

class InputSink {
public:
    virtual ~InputSink() = default;
    virtual void Enqueue(const InputEvent& e) = 0;
};

class WindowPeer;

// What a window asks of the window system. On a desktop the window manager
// decides stacking, focus and decorations; these are the rules that keep the
// layer's own model of activation and modality true there.
struct WindowStyle {
    enum class Border { None, Single };
    enum class Role {
        // The program's window: the program's one taskbar entry.
        Main,
        // Another window of the program: kept in front of its owner (transient
        // for it), no taskbar entry of its own.
        Secondary,
        // A shortcut menu: no frame, above everything, never activated, so
        // opening or closing it changes no window's activation. While it is
        // open every press and key comes to it, also those outside it, and the
        // layer decides what closes it.
        Menu,
    };
    Border border = Border::None;
    Role role = Role::Main;
    // The window a Secondary or Menu window belongs to.
    WindowPeer* owner = nullptr;
    bool stay_on_top = false;
    // The window disables the program's others while it shows. The layer
    // enforces that; the window manager is told, so it keeps the window in
    // front of them.
    bool modal = false;
    // What the window system shows as the window's name: its caption bar, or
    // for the main window (which has none) its taskbar entry.
    std::string title_utf8;
};

// What changed about a control that assistive technology reports: its text,
// whether it shows, its other states (enabled, checked), that it took the
// focus, or that it is about to be destroyed.
enum class AccessibleChange { Text, Visibility, State, Focus, Removed };

// One native window, owned by its form. Geometry is in the game's pixels; on a
// scaled screen the backend draws each of them as a square of whole device
// pixels and maps the mouse back, so the layer never sees the scale.
class WindowPeer {
public:
    virtual ~WindowPeer() = default;
    // Client-area geometry in screen coordinates.
    virtual void SetGeometry(int left, int top, int width, int height) = 0;
    virtual void SetStyle(const WindowStyle& style) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Asks the window system to raise and activate the window; its answer comes
    // back later as an Activated event, which the application reconciles with
    // its own model.
    virtual void RequestActivate() = 0;
    // The window covers the whole screen, the client area standing where its
    // geometry puts it and the rest black; off, it is a window of its own
    // size again.
    virtual void SetFullscreen(bool on) { (void)on; }
    // Asks the window system to move the window with the pointer while the
    // left button stays down (a drag of a caption bar). False when it cannot:
    // the form then moves the window itself as the pointer goes.
    virtual bool StartSystemMove() { return false; }
    // The window's own buffer for the form to paint its picture in, when the
    // window shows the form's pixels as they are: the picture is then neither
    // kept twice nor copied to be shown. Null when the form keeps a picture of
    // its own (the window is not up yet, draws its own frame, or is on a
    // scaled screen). fresh is set when the buffer does not hold the picture
    // last presented in it, so all of it is to be painted. What is painted
    // there is handed over with PresentChanged, as a picture of the form's own.
    virtual TBitmap* PaintTarget(int width, int height, bool& fresh) {
        (void)width;
        (void)height;
        (void)fresh;
        return nullptr;
    }
    // The picture last painted in that buffer, while the buffer still holds it;
    // else null.
    virtual const TBitmap* PaintedTarget() const { return nullptr; }
    // Hands over the form's finished picture; the window shows it when it next
    // paints, reading it where it is: the picture must stay, unchanged, until
    // the next one is handed over or the peer is gone.
    virtual void Present(const TBitmap& picture) = 0;
    // The same when only changed differs from the last picture handed over,
    // so that only that part need be copied and shown again.
    virtual void PresentChanged(const TBitmap& picture, const TRect& changed) {
        (void)changed;
        Present(picture);
    }
    // The form's controls live only in its picture, so the window system knows
    // nothing of them: the peer describes them to assistive technology (see
    // platform/accessible.h) and is told here when one changes.
    virtual void ControlChanged(const TControl& control, AccessibleChange change) {
        (void)control;
        (void)change;
    }
};

// A line of text shaped once, drawn as often as it is shown.
class ShapedText {
public:
    virtual ~ShapedText() = default;
    // The drawn width of the whole text, as TextWidth measures it.
    virtual int Width() const = 0;
    // The width of the text's first `pieces` pieces (as given to Shape), as
    // TextWidth measures that prefix on its own.
    virtual int PrefixWidth(std::size_t pieces) const = 0;
};

class TextRenderer {
public:
    virtual ~TextRenderer() = default;
    virtual TFontMetrics Metrics(const TFont& font) = 0;
    virtual int TextWidth(const TFont& font, std::string_view utf8) = 0;
    // Draws utf8 with its top-left cell corner at (x, y), clipped to clip.
    virtual void DrawText(TBitmap& dst, const TRect& clip, int x, int y, const TFont& font,
                          std::string_view utf8) = 0;
    // Shapes utf8 once for measuring and drawing; piece_ends are the byte
    // offsets in utf8 where each piece (one character of the caption) ends.
    virtual std::unique_ptr<ShapedText> Shape(const TFont& font, std::string_view utf8,
                                              const std::vector<std::size_t>& piece_ends) = 0;
    // Draws shaped text exactly as DrawText draws the same text.
    virtual void DrawShaped(TBitmap& dst, const TRect& clip, int x, int y,
                            const ShapedText& text) = 0;
    // When no installed font has Japanese characters, so that every character
    // of the game's text would be drawn as an empty box: what to install, in
    // words any font can draw (CP932, ASCII only). Empty otherwise.
    virtual std::string MissingFonts() = 0;
};

class Backend {
public:
    virtual ~Backend() = default;
    virtual void SetInputSink(InputSink* sink) = 0;
    virtual std::unique_ptr<WindowPeer> CreateWindowPeer(TForm* form) = 0;
    virtual TextRenderer& Text() = 0;
    // Screen area that windows are centred in.
    virtual TRect ScreenRect() = 0;
    // Every window of the game draws each game pixel as a square of whole
    // device pixels, the zoom: at first the desktop's scale rounded, halves
    // up. The largest zoom at which a client area of width x height fits
    // the screen's available area (or the whole screen).
    virtual int DesktopZoom() { return 1; }
    virtual int LargestZoom(int width, int height, bool whole_screen) {
        (void)width;
        (void)height;
        (void)whole_screen;
        return 1;
    }
    virtual void SetZoom(int factor) { (void)factor; }
    virtual int Zoom() { return 1; }
    // Lets the window system deliver its events (turned into InputEvents for the
    // sink); waits up to timeout_ms for one when wait is set (-1: no limit).
    virtual void Pump(bool wait, int timeout_ms) = 0;
    // Ends a Pump wait early; may be called from any thread.
    virtual void Wake() = 0;
    // Calls ready from Pump whenever fd has something to read, until the
    // backend is gone.
    virtual void WatchReadable(int fd, std::function<void()> ready) = 0;
    // Sets the application's icon from BMP bytes.
    virtual void SetIcon(const std::uint8_t* bmp, std::size_t size) = 0;
    virtual bool SavePng(const TBitmap& picture, const std::string& path) = 0;
};

// The Qt backend: on Qt's offscreen platform when offscreen is set, else on the
// display. Created once per process.
std::unique_ptr<Backend> CreateQtBackend(bool offscreen);

// Where the session gives no runtime folder (XDG_RUNTIME_DIR), makes a private
// one for the toolkit and removes it when the program ends. It sets the
// environment, so the program calls it before it starts a thread; the backend
// calls it too, for programs that do not.
void SetUpRuntimeFolder();

}  // namespace platform
