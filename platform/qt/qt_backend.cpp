// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// The Qt backend: one QWidget per form that shows the form's finished picture and
// turns Qt's input into InputEvents; the event pump. What the driver and the
// tests send into the windows and read back of them is in qt_automation.cpp.

#include <QtGui/qguiapplication_platform.h>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QBackingStore>
#include <QCloseEvent>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>
#include <QTranslator>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include <xcb/xcb.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "formats/framework.h"
#include "formats/text.h"
#include "platform/application.h"
#include "platform/backend.h"
#include "platform/controls.h"
#include "platform/qt/qt_accessibility.h"
#include "platform/qt/qt_session.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_windows.h"

namespace platform {

// Under the sanitizers: fontconfig keeps its caches for the life of the
// process, which the leak checker would report at exit in every program that
// draws text; our own leaks are still reported. (Graphviz's layout, which
// keeps tables of its own too, is exempted where velmora-tool graph calls it.)
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

// ... and says nothing about the suppression at exit, so a tool's output under
// the sanitizers is the same as without them.
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}

namespace {

using namespace qt::windows;

InputSink* g_sink = nullptr;

MouseButton ToButton(Qt::MouseButton b) {
    switch (b) {
        case Qt::RightButton:
            return MouseButton::Right;
        case Qt::MiddleButton:
            return MouseButton::Middle;
        default:
            return MouseButton::Left;
    }
}

// The screen's scale, device pixels per Qt unit.
double ScreenScale() {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->devicePixelRatio() : 1.0;
}

// Device pixels per game pixel, the same for every window of the game: each
// game pixel is a square of whole device pixels. Set by the application (the
// player's zoom, fullscreen); until then the desktop's scale rounded, halves
// up.
int g_zoom = 0;

int DesktopFactor(double scale) {
    return std::max(1, static_cast<int>(std::floor(scale + 0.5 + 1e-9)));
}

int WholeScale(double scale) {
    return g_zoom > 0 ? g_zoom : DesktopFactor(scale);
}

// Qt units per game pixel.
double GameUnit() {
    const double scale = ScreenScale();
    return WholeScale(scale) / scale;
}

// Keys that have a name of their own; letters, digits and function keys
// follow in runs.
struct NamedQtKey {
    int qt;
    KeyCode key;
};
constexpr NamedQtKey kQtKeys[] = {
    {Qt::Key_Tab, KeyCode::Tab},
    {Qt::Key_Backtab, KeyCode::Tab},
    {Qt::Key_Space, KeyCode::Space},
    {Qt::Key_Return, KeyCode::Enter},
    {Qt::Key_Enter, KeyCode::Enter},
    {Qt::Key_Escape, KeyCode::Escape},
    {Qt::Key_Backspace, KeyCode::Backspace},
    {Qt::Key_Insert, KeyCode::Insert},
    {Qt::Key_Delete, KeyCode::Delete},
    {Qt::Key_Up, KeyCode::Up},
    {Qt::Key_Down, KeyCode::Down},
    {Qt::Key_Left, KeyCode::Left},
    {Qt::Key_Right, KeyCode::Right},
    {Qt::Key_PageUp, KeyCode::PageUp},
    {Qt::Key_PageDown, KeyCode::PageDown},
    {Qt::Key_Home, KeyCode::Home},
    {Qt::Key_End, KeyCode::End},
    {Qt::Key_Plus, KeyCode::Plus},
    {Qt::Key_Minus, KeyCode::Minus},
    {Qt::Key_Equal, KeyCode::Equal},
    {Qt::Key_BracketLeft, KeyCode::BracketLeft},
    {Qt::Key_BracketRight, KeyCode::BracketRight},
    {Qt::Key_Shift, KeyCode::Shift},
    {Qt::Key_Control, KeyCode::Control},
    {Qt::Key_Alt, KeyCode::Alt},
    {Qt::Key_AltGr, KeyCode::Alt},
    {Qt::Key_Meta, KeyCode::Meta},
    {Qt::Key_Super_L, KeyCode::Meta},
    {Qt::Key_Super_R, KeyCode::Meta},
};

}  // namespace

KeyCode qt::windows::KeyFromQt(int qt_key) {
    for (const NamedQtKey& k : kQtKeys) {
        if (k.qt == qt_key) {
            return k.key;
        }
    }
    if (qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z) {
        return LetterKey(static_cast<char>('A' + (qt_key - Qt::Key_A)));
    }
    if (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9) {
        return DigitKey(qt_key - Qt::Key_0);
    }
    if (qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F12) {
        return FunctionKey(qt_key - Qt::Key_F1 + 1);
    }
    return KeyCode::Other;
}

int qt::windows::QtKeyFrom(KeyCode key) {
    for (const NamedQtKey& k : kQtKeys) {
        if (k.key == key) {
            return k.qt;
        }
    }
    const int n = static_cast<int>(key);
    if (n >= static_cast<int>(KeyCode::A) && n <= static_cast<int>(KeyCode::Z)) {
        return Qt::Key_A + (n - static_cast<int>(KeyCode::A));
    }
    if (n >= static_cast<int>(KeyCode::Digit0) && n <= static_cast<int>(KeyCode::Digit9)) {
        return Qt::Key_0 + (n - static_cast<int>(KeyCode::Digit0));
    }
    if (n >= static_cast<int>(KeyCode::F1) && n <= static_cast<int>(KeyCode::F12)) {
        return Qt::Key_F1 + (n - static_cast<int>(KeyCode::F1));
    }
    return Qt::Key_unknown;
}

TShiftState qt::windows::ShiftFromQt(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
    TShiftState s;
    s.Shift = modifiers & Qt::ShiftModifier;
    s.Ctrl = modifiers & Qt::ControlModifier;
    s.Alt = modifiers & Qt::AltModifier;
    s.Meta = modifiers & Qt::MetaModifier;
    s.Left = buttons & Qt::LeftButton;
    s.Right = buttons & Qt::RightButton;
    s.Middle = buttons & Qt::MiddleButton;
    return s;
}

Qt::KeyboardModifiers qt::windows::QtModifiersFrom(TShiftState shift) {
    Qt::KeyboardModifiers m;
    if (shift.Shift) {
        m |= Qt::ShiftModifier;
    }
    if (shift.Ctrl) {
        m |= Qt::ControlModifier;
    }
    if (shift.Alt) {
        m |= Qt::AltModifier;
    }
    if (shift.Meta) {
        m |= Qt::MetaModifier;
    }
    return m;
}

// The raised frame and the caption bar around a window
// of the given size, in its own pixels; the inside is left as it is. The
// caption is slate blue while active: a dialog's default button is the one
// part of it drawn in a strong blue.
void qt::windows::PaintClassicFrame(QPainter& p, QSize size, const QString& caption, bool active) {
    const int w = size.width();
    const int h = size.height();
    p.setPen(QColor(0xE3, 0xE3, 0xE3));
    p.drawLine(0, 0, w - 2, 0);
    p.drawLine(0, 0, 0, h - 2);
    p.setPen(QColor(0x69, 0x69, 0x69));
    p.drawLine(0, h - 1, w - 1, h - 1);
    p.drawLine(w - 1, 0, w - 1, h - 1);
    p.setPen(Qt::white);
    p.drawLine(1, 1, w - 3, 1);
    p.drawLine(1, 1, 1, h - 3);
    p.setPen(QColor(0xA0, 0xA0, 0xA0));
    p.drawLine(1, h - 2, w - 2, h - 2);
    p.drawLine(w - 2, 1, w - 2, h - 2);
    const QRect bar(kFrameWidth, kFrameWidth, w - 2 * kFrameWidth, kCaptionHeight - 1);
    p.fillRect(bar, active ? QColor(0x33, 0x44, 0x77) : QColor(0x80, 0x80, 0x80));
    QFont f("IPAPGothic");
    f.setPixelSize(12);
    f.setBold(true);
    p.setFont(f);
    p.setPen(active ? Qt::white : QColor(0xC0, 0xC0, 0xC0));
    p.drawText(bar.adjusted(3, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, caption);
}

namespace {

class FormWindow : public QWidget {
public:
    explicit FormWindow(TForm* form) : form_(form) {
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::StrongFocus);
    }

    // The window's buffer as the form's picture, when game pixels are window
    // pixels and the buffer is a plain 32-bit image of the form's size: the
    // form paints there and nothing is copied to show it.
    TBitmap* PaintTarget(int width, int height, bool& fresh) {
        QImage* store = StoreImage(width, height);
        if (store == nullptr) {
            view_ = TBitmap();
            return nullptr;
        }
        // X may still be reading the last frame out of shared memory: Qt waits
        // for it when a paint begins, as it does before painting there itself.
        backingStore()->beginPaint(QRegion(0, 0, width, height));
        backingStore()->endPaint();
        auto* pixels = reinterpret_cast<std::uint32_t*>(store->bits());
        fresh = view_.Empty() || view_.ScanLine(0) != pixels;
        if (fresh) {
            view_ = TBitmap::Over(width, height, pixels);
        }
        image_ = QImage();
        return &view_;
    }
    const TBitmap* PaintedTarget() const { return InStore() ? &view_ : nullptr; }
    // The buffer is not to be trusted with the form's picture any more (the
    // window is about to be made anew): the form paints it all again.
    void LeaveStore() {
        if (!view_.Empty()) {
            view_ = TBitmap();
            Send({InputEvent::Kind::Exposed, form_});
        }
    }

    void SetImage(const TBitmap& picture, const TRect& changed) {
        QRect part(changed.Left, changed.Top, changed.Width(), changed.Height());
        if (!view_.Empty() && &picture == &view_) {
            // Already in the window's buffer: only shown.
            update(part & QRect(0, 0, view_.Width(), view_.Height()));
            return;
        }
        view_ = TBitmap();
        // The form's own pixels, read where they are rather than copied: the
        // form keeps its picture as it is until it presents the next one.
        const auto* pixels = reinterpret_cast<const uchar*>(picture.ScanLine(0));
        if (image_.constBits() != pixels || image_.width() != picture.Width() ||
            image_.height() != picture.Height()) {
            image_ = picture.Empty() ? QImage()
                                     : QImage(pixels, picture.Width(), picture.Height(),
                                              picture.Width() * 4, QImage::Format_RGB32);
            part = image_.rect();
        }
        part &= image_.rect();
        if (drawn_caption_ || devicePixelRatioF() != 1.0 || WholeScale(devicePixelRatioF()) != 1 ||
            fullscreen_) {
            // Framed or scaled, window pixels are not game pixels.
            update();
        } else {
            update(part);
        }
    }
    void SetFrame(bool drawn_caption, const QString& caption) {
        drawn_caption_ = drawn_caption;
        caption_ = caption;
        update();
    }
    // Where the client area starts inside the window, in game pixels.
    QPoint ClientOrigin() const {
        return drawn_caption_ ? QPoint(kFrameWidth, kFrameWidth + kCaptionHeight) : QPoint(0, 0);
    }
    QSize NonClientSize() const {
        return drawn_caption_ ? QSize(2 * kFrameWidth, 2 * kFrameWidth + kCaptionHeight)
                              : QSize(0, 0);
    }
    // Fullscreen, the window covers the screen and the client area stands in
    // it where the form's geometry puts it, the rest black.
    void SetFullscreen(bool on, const QRect& client) {
        fullscreen_ = on;
        client_ = client;
        update();
    }
    bool Fullscreen() const { return fullscreen_; }
    void SetClient(const QRect& client) {
        client_ = client;
        if (fullscreen_) {
            update();
        }
    }
    void MoveClientTo(int left, int top) {
        const double unit = UnitHere();
        const QPoint o = ClientOrigin();
        move(static_cast<int>(std::lround((left - o.x()) * unit)),
             static_cast<int>(std::lround((top - o.y()) * unit)));
    }
    // The corner of a client-area pixel, as a Qt position in the window.
    QPoint ClientCorner(int x, int y) const {
        const double scale = devicePixelRatioF();
        const int whole = WholeScale(scale);
        const QPoint o = ClientOrigin();
        const QPoint at = DeviceOffset();
        return {static_cast<int>(std::lround(((x + o.x()) * whole + at.x()) / scale)),
                static_cast<int>(std::lround(((y + o.y()) * whole + at.y()) / scale))};
    }
    // A point of the client area, in game pixels, as a Qt position in the window.
    QPointF ToLocal(int x, int y) const {
        const double scale = devicePixelRatioF();
        const int whole = WholeScale(scale);
        const QPoint o = ClientOrigin();
        const QPoint at = DeviceOffset();
        return {((x + o.x() + 0.5) * whole + at.x()) / scale,
                ((y + o.y() + 0.5) * whole + at.y()) / scale};
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        if (!view_.Empty()) {
            if (!InStore()) {
                // The buffer the form painted in is gone (made anew for a new
                // size or screen).
                LeaveStore();
                QPainter(this).fillRect(e->rect(), Qt::black);
                return;
            }
            if (redirected(nullptr) == backingStore()->paintDevice()) {
                // Painted into the buffer already.
                return;
            }
            // Drawn elsewhere (a grab of the window): from the buffer.
            const QImage shown(reinterpret_cast<const uchar*>(view_.ScanLine(0)), view_.Width(),
                               view_.Height(), view_.Width() * 4, QImage::Format_RGB32);
            QPainter(this).drawImage(e->rect().topLeft(), shown, e->rect());
            return;
        }
        QPainter p(this);
        const double scale = devicePixelRatioF();
        const int whole = WholeScale(scale);
        if (!drawn_caption_ && whole == 1 && scale == 1.0 && !fullscreen_) {
            // Game pixels are window pixels: only the part asked for.
            const QRect r = e->rect();
            if (AlphaShown()) {
                p.drawImage(r.topLeft(), Opaque(image_.copy(r)));
            } else {
                p.drawImage(r.topLeft(), image_, r);
            }
            return;
        }
        QImage picture = Opaque(drawn_caption_ ? WithFrame() : image_);
        if (whole > 1) {
            // Nearest pixel: each game pixel a square of whole device pixels.
            picture = picture.scaled(picture.size() * whole, Qt::IgnoreAspectRatio,
                                     Qt::FastTransformation);
        }
        const QPoint at = DeviceOffset();
        const QSize device(static_cast<int>(std::lround(width() * scale)),
                           static_cast<int>(std::lround(height() * scale)));
        // Painted in device pixels, so that nothing is scaled again.
        p.scale(1 / scale, 1 / scale);
        const QRect shown(at, picture.size());
        p.fillRect(QRect(QPoint(0, 0), device).adjusted(0, 0, 1, 1), Qt::black);
        p.drawImage(at, picture);
        if (!fullscreen_) {
            // A window whose size in device pixels the scale rounded up by a
            // pixel: the edge pixels carry on into it, so no black edge shows.
            const int extra_w = device.width() - shown.right() - 1;
            const int extra_h = device.height() - shown.bottom() - 1;
            if (extra_w > 0) {
                p.drawImage(QRect(shown.right() + 1, 0, extra_w, shown.height()), picture,
                            QRect(picture.width() - 1, 0, 1, picture.height()));
            }
            if (extra_h > 0) {
                p.drawImage(
                    QRect(0, shown.bottom() + 1, shown.width() + std::max(extra_w, 0), extra_h),
                    picture, QRect(0, picture.height() - 1, picture.width(), 1));
            }
        }
    }

    bool event(QEvent* e) override {
        switch (e->type()) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease: {
                // Caught before QWidget's own Tab handling.
                auto* k = static_cast<QKeyEvent*>(e);
                InputEvent ev;
                ev.kind = e->type() == QEvent::KeyPress ? InputEvent::Kind::KeyDown
                                                        : InputEvent::Kind::KeyUp;
                ev.form = form_;
                ev.shift = ShiftFromQt(k->modifiers(), Qt::NoButton);
                ev.key = KeyFromQt(k->key());
                if (k->key() == Qt::Key_Backtab) {
                    ev.shift.Shift = true;
                }
                // A modifier key on its own is told with the other modifiers
                // held, whether Qt counts its own in on the press or the release.
                ev.shift.Shift = ev.shift.Shift && ev.key != KeyCode::Shift;
                ev.shift.Ctrl = ev.shift.Ctrl && ev.key != KeyCode::Control;
                ev.shift.Alt = ev.shift.Alt && ev.key != KeyCode::Alt;
                ev.shift.Meta = ev.shift.Meta && ev.key != KeyCode::Meta;
                if (!k->isAutoRepeat() || ev.kind == InputEvent::Kind::KeyDown) {
                    Send(ev);
                }
                return true;
            }
            case QEvent::WindowActivate:
                active_ = true;
                update();
                Send({InputEvent::Kind::Activated, form_});
                return true;
            case QEvent::WindowDeactivate:
                active_ = false;
                update();
                Send({InputEvent::Kind::Deactivated, form_});
                return true;
            default:
                return QWidget::event(e);
        }
    }

    void mousePressEvent(QMouseEvent* e) override { SendMouse(InputEvent::Kind::MouseDown, e); }
    void mouseReleaseEvent(QMouseEvent* e) override { SendMouse(InputEvent::Kind::MouseUp, e); }
    void mouseMoveEvent(QMouseEvent* e) override { SendMouse(InputEvent::Kind::MouseMove, e); }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        // The second press of a double click is an ordinary press for the game.
        SendMouse(InputEvent::Kind::MouseDown, e);
    }
    void leaveEvent(QEvent*) override { Send({InputEvent::Kind::MouseLeave, form_}); }
    void wheelEvent(QWheelEvent* e) override {
        if (e->angleDelta().y() == 0) {
            return;
        }
        InputEvent ev;
        ev.kind = InputEvent::Kind::Wheel;
        const QPoint at = ToGame(e->position());
        ev.x = at.x();
        ev.y = at.y();
        ev.wheel_delta = e->angleDelta().y();
        ev.shift = ShiftFromQt(e->modifiers(), e->buttons());
        Send(ev);
    }
    void moveEvent(QMoveEvent*) override {
        // Where the window really is, whoever moved it: the window manager,
        // the player dragging it, or our own placing.
        if (!isWindow() || !isVisible() || fullscreen_) {
            return;
        }
        const double unit = UnitHere();
        const QPoint o = ClientOrigin();
        InputEvent ev;
        ev.kind = InputEvent::Kind::Moved;
        ev.x = static_cast<int>(std::lround(geometry().x() / unit)) + o.x();
        ev.y = static_cast<int>(std::lround(geometry().y() / unit)) + o.y();
        Send(ev);
    }
    void closeEvent(QCloseEvent* e) override {
        // The form decides; the window system's close is only a request.
        e->ignore();
        Send({InputEvent::Kind::CloseRequest, form_});
    }

private:
    void Send(InputEvent ev) {
        ev.form = form_;
        if (g_sink != nullptr) {
            g_sink->Enqueue(ev);
        }
    }
    void SendMouse(InputEvent::Kind kind, QMouseEvent* e) {
        InputEvent ev;
        ev.kind = kind;
        const QPoint at = ToGame(e->position());
        ev.x = at.x();
        ev.y = at.y();
        ev.button = ToButton(e->button());
        ev.shift = ShiftFromQt(e->modifiers(), e->buttons());
        if (drawn_caption_ && ev.y < 0) {
            // The caption bar moves the window; the frame does nothing.
            if (kind == InputEvent::Kind::MouseDown && e->button() == Qt::LeftButton &&
                ev.y >= -kCaptionHeight && windowHandle() != nullptr) {
                windowHandle()->startSystemMove();
            }
            if (kind != InputEvent::Kind::MouseMove) {
                return;
            }
        }
        Send(ev);
    }
    // The form's pixels leave their top byte unused, where Qt's 32-bit
    // format wants it full. X shows a window's pixels without it; a Wayland
    // compositor blends by it, and would show the game as nothing.
    static bool AlphaShown() {
        static const bool shown = QGuiApplication::platformName() != "xcb" &&
                                  QGuiApplication::platformName() != "offscreen";
        return shown;
    }
    static QImage Opaque(QImage image) {
        return AlphaShown() ? image.convertToFormat(QImage::Format_ARGB32) : image;
    }
    // Device pixels back to game pixels of the client area, so hit-testing
    // is the unscaled one.
    QPoint ToGame(QPointF local) const {
        const double scale = devicePixelRatioF();
        const int whole = WholeScale(scale);
        const QPoint o = ClientOrigin();
        const QPoint at = DeviceOffset();
        return {static_cast<int>(std::floor((local.x() * scale - at.x()) / whole)) - o.x(),
                static_cast<int>(std::floor((local.y() * scale - at.y()) / whole)) - o.y()};
    }
    // Where the client area's first device pixel is in the window.
    QPoint DeviceOffset() const {
        if (!fullscreen_ || screen() == nullptr) {
            return {0, 0};
        }
        const double scale = devicePixelRatioF();
        const int whole = WholeScale(scale);
        const QPoint screen_at = screen()->geometry().topLeft() * scale;
        return QPoint(client_.x() * whole, client_.y() * whole) - screen_at;
    }
    double UnitHere() const {
        const double scale = devicePixelRatioF();
        return WholeScale(scale) / scale;
    }
    // The window's buffer when the form may paint its picture in it as it is:
    // one image kept from frame to frame (X and the offscreen platform; others
    // may hand out a new buffer each frame), of the form's size, 32 bits a
    // pixel with the top byte unused. X keeps an opaque window's pixels in
    // the premultiplied format and shows them without that byte.
    QImage* StoreImage(int width, int height) const {
        static const bool kept_buffer = QGuiApplication::platformName() == "xcb" ||
                                        QGuiApplication::platformName() == "offscreen";
        QBackingStore* store = backingStore();
        if (!kept_buffer || drawn_caption_ || devicePixelRatioF() != 1.0 ||
            WholeScale(devicePixelRatioF()) != 1 || fullscreen_ || store == nullptr ||
            store->size() != QSize(width, height) || windowHandle() == nullptr ||
            windowHandle()->format().hasAlpha()) {
            return nullptr;
        }
        QPaintDevice* device = store->paintDevice();
        if (device == nullptr || device->devType() != QInternal::Image) {
            return nullptr;
        }
        auto* image = static_cast<QImage*>(device);
        const bool plain = (image->format() == QImage::Format_RGB32 ||
                            image->format() == QImage::Format_ARGB32_Premultiplied) &&
                           image->size() == QSize(width, height) &&
                           image->bytesPerLine() == width * 4 && image->devicePixelRatio() == 1.0;
        return plain ? image : nullptr;
    }
    // Whether the buffer still holds what the form painted in it.
    bool InStore() const {
        if (view_.Empty()) {
            return false;
        }
        const QImage* store = StoreImage(view_.Width(), view_.Height());
        return store != nullptr &&
               reinterpret_cast<const std::uint32_t*>(store->constBits()) == view_.ScanLine(0);
    }
    // The client picture inside a caption bar and a raised frame.
    QImage WithFrame() const {
        QImage whole(image_.size() + NonClientSize(), QImage::Format_RGB32);
        whole.fill(QColor(0xF0, 0xF0, 0xF0));
        QPainter p(&whole);
        PaintClassicFrame(p, whole.size(), caption_, active_);
        p.drawImage(ClientOrigin(), image_);
        return whole;
    }

    TForm* form_;
    QImage image_;
    // The window's buffer while the form paints in it; empty while the form
    // keeps a picture of its own.
    TBitmap view_;
    bool drawn_caption_ = false;
    bool active_ = false;
    bool fullscreen_ = false;
    // The client area in game pixels on the screen.
    QRect client_;
    QString caption_;
};

std::map<TForm*, FormWindow*>& Windows() {
    static std::map<TForm*, FormWindow*> windows;
    return windows;
}

// The offscreen platform has no stacking order and complains when asked.
bool CanRaise() {
    return QGuiApplication::platformName() != "offscreen";
}

// The X connection, on a desktop that runs X; null elsewhere (offscreen).
xcb_connection_t* X11Connection() {
    if (QGuiApplication::platformName() != "xcb") {
        return nullptr;
    }
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return a;
}

// Window-manager states that Qt has no words for (it says only "above" and,
// for its own modality, "modal"). Set on the withdrawn window just before it
// is mapped; Qt keeps states it finds there when it adds its own.
void SetExtraWindowStates(QWidget* window, bool skip_taskbar, bool modal, bool above) {
    xcb_connection_t* c = X11Connection();
    if (c == nullptr) {
        return;
    }
    std::vector<xcb_atom_t> states;
    if (skip_taskbar) {
        states.push_back(Atom(c, "_NET_WM_STATE_SKIP_TASKBAR"));
        states.push_back(Atom(c, "_NET_WM_STATE_SKIP_PAGER"));
    }
    if (modal) {
        states.push_back(Atom(c, "_NET_WM_STATE_MODAL"));
    }
    if (above) {
        // Qt asks for it only for some kinds of window.
        states.push_back(Atom(c, "_NET_WM_STATE_ABOVE"));
    }
    const auto id = static_cast<xcb_window_t>(window->winId());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, Atom(c, "_NET_WM_STATE"), XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(states.size()), states.data());
    xcb_flush(c);
}

// Makes the window transient for owner (WM_TRANSIENT_FOR), so the window
// manager keeps it in front of it; before the window is shown.
void SetOwnerWindow(QWidget* window, QWidget* owner) {
    window->winId();
    if (owner != nullptr) {
        owner->winId();
    }
    if (QWindow* handle = window->windowHandle()) {
        handle->setTransientParent(owner != nullptr ? owner->windowHandle() : nullptr);
    }
}

std::map<const QWidget*, qt::windows::RequestedStates>& Requested() {
    static std::map<const QWidget*, qt::windows::RequestedStates> states;
    return states;
}

// A window that draws its own caption bar with no border icons tells the
// window manager that moving is all it may do with it (Qt says nothing of the
// functions of a frameless window, which reads as all of them).
void SetMoveOnly(QWidget* window) {
    xcb_connection_t* c = X11Connection();
    if (c == nullptr) {
        return;
    }
    const xcb_atom_t hints_atom = Atom(c, "_MOTIF_WM_HINTS");
    // Flags: functions and decorations given; functions: move; no decorations.
    const std::uint32_t hints[5] = {3, 4, 0, 0, 0};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()),
                        hints_atom, hints_atom, 32, 5, hints);
    xcb_flush(c);
}

}  // namespace

void qt::windows::ShowWindow(QWidget* window, QWidget* owner, bool skip_taskbar, bool modal,
                             bool above, bool move_only) {
    SetOwnerWindow(window, owner);
    Requested()[window] = {skip_taskbar, modal, above};
    SetExtraWindowStates(window, skip_taskbar, modal, above);
    if (move_only) {
        SetMoveOnly(window);
    }
}

QWidget* qt::windows::FormWidget(TForm* form) {
    const auto it = Windows().find(form);
    return it != Windows().end() ? it->second : nullptr;
}

TForm* qt::windows::FormShownIn(const QWidget* window) {
    for (const auto& [form, w] : Windows()) {
        if (w == window) {
            return form;
        }
    }
    return nullptr;
}

TForm* qt::windows::FormShownIn(const QWindow* handle) {
    if (handle == nullptr) {
        return nullptr;
    }
    for (const auto& [form, w] : Windows()) {
        if (w->windowHandle() == handle) {
            return form;
        }
    }
    return nullptr;
}

QPointF qt::windows::ClientPoint(TForm* form, int x, int y) {
    const auto it = Windows().find(form);
    return it != Windows().end() ? it->second->ToLocal(x, y) : QPointF();
}

void qt::windows::MoveClientTo(TForm* form, int left, int top) {
    const auto it = Windows().find(form);
    if (it != Windows().end()) {
        it->second->MoveClientTo(left, top);
    }
}

bool qt::windows::DrawsCaption(TForm* form) {
    const auto it = Windows().find(form);
    return it != Windows().end() && it->second->NonClientSize().height() > 0;
}

qt::windows::RequestedStates qt::windows::RequestedStatesOf(const QWidget* window) {
    const auto it = Requested().find(window);
    return it != Requested().end() ? it->second : RequestedStates{};
}

namespace {

class QtWindowPeer : public WindowPeer {
public:
    explicit QtWindowPeer(TForm* form) : form_(form), window_(new FormWindow(form)) {
        Windows()[form] = window_;
        qt::accessibility::Attach(window_, form);
    }
    ~QtWindowPeer() override {
        qt::accessibility::Detach(window_);
        Windows().erase(form_);
        Requested().erase(window_);
        delete window_;
    }

    QWidget* Widget() const { return window_; }

    void SetGeometry(int left, int top, int width, int height) override {
        client_ = {left, top, width, height};
        window_->SetClient(client_);
        if (!window_->Fullscreen()) {
            PlaceWindow();
        }
    }
    void SetFullscreen(bool on) override {
        if (on == window_->Fullscreen()) {
            return;
        }
        window_->SetFullscreen(on, client_);
        if (on) {
            window_->setMinimumSize(0, 0);
            window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            window_->showFullScreen();
        } else {
            window_->showNormal();
            PlaceWindow();
        }
    }
    void SetStyle(const WindowStyle& s) override {
        style_ = s;
        Qt::WindowFlags flags;
        switch (s.role) {
            case WindowStyle::Role::Main:
                flags = Qt::Window;
                break;
            case WindowStyle::Role::Secondary:
                // A tool window: transient for its owner, left out of
                // taskbars, and given no minimise button even by window
                // managers that read no other hint.
                flags = Qt::Tool;
                break;
            case WindowStyle::Role::Menu:
                // Qt's own kind for menus: not managed, never activated, and
                // holding pointer and keyboard while it shows.
                flags = Qt::Popup;
                break;
        }
        // A single border is drawn by the window itself; the window manager
        // is asked for none.
        flags |= Qt::FramelessWindowHint;
        if (s.stay_on_top) {
            flags |= Qt::WindowStaysOnTopHint;
        }
        window_->setAttribute(Qt::WA_ShowWithoutActivating, s.role == WindowStyle::Role::Menu);
        const bool was_visible = window_->isVisible();
        QWidget* parent = InsideOwner() ? Owner()->Widget() : nullptr;
        if (parent != nullptr) {
            // A Wayland compositor places top-level windows where it likes:
            // a window that must stand at its place over its owner is drawn
            // inside the owner's surface instead.
            flags = Qt::Widget;
        }
        if (flags != window_->windowFlags() || parent != window_->parentWidget()) {
            // Qt makes the window, and its buffer, anew.
            window_->LeaveStore();
            window_->setParent(parent, flags);
            if (parent != nullptr && !was_visible) {
                // A child shows with its owner unless hidden in so many words.
                window_->hide();
            }
        }
        window_->SetFrame(s.border == WindowStyle::Border::Single, QString::fromUtf8(s.title_utf8));
        window_->setWindowTitle(QString::fromUtf8(s.title_utf8));
        PlaceWindow();
        if (was_visible && !window_->isVisible()) {
            Show();
        }
    }
    void Show() override {
        if (window_->parentWidget() != nullptr) {
            window_->show();
            window_->raise();
            return;
        }
        auto* owner = static_cast<QtWindowPeer*>(style_.owner);
        ShowWindow(window_, owner != nullptr ? owner->Widget() : nullptr,
                   style_.role != WindowStyle::Role::Main, style_.modal, style_.stay_on_top,
                   style_.border == WindowStyle::Border::Single);
        window_->show();
        if (CanRaise()) {
            window_->raise();
        }
    }
    void Hide() override { window_->hide(); }
    bool StartSystemMove() override {
        QWindow* handle = window_->windowHandle();
        return handle != nullptr && handle->startSystemMove();
    }
    void RequestActivate() override {
        if (style_.role == WindowStyle::Role::Menu) {
            return;
        }
        if (window_->parentWidget() != nullptr) {
            // Inside its owner: in front of the owner's picture, with the keys.
            window_->raise();
            window_->setFocus(Qt::ActiveWindowFocusReason);
            return;
        }
        if (window_->isMinimized()) {
            // A window brought forward comes back from the taskbar too.
            window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
        }
        if (CanRaise()) {
            window_->raise();
        }
        window_->activateWindow();
    }
    TBitmap* PaintTarget(int width, int height, bool& fresh) override {
        return window_->PaintTarget(width, height, fresh);
    }
    const TBitmap* PaintedTarget() const override { return window_->PaintedTarget(); }
    void Present(const TBitmap& picture) override {
        window_->SetImage(picture, {0, 0, picture.Width(), picture.Height()});
    }
    void PresentChanged(const TBitmap& picture, const TRect& changed) override {
        window_->SetImage(picture, changed);
    }
    void ControlChanged(const TControl& control, AccessibleChange change) override {
        qt::accessibility::ControlChanged(window_, control, change);
    }

private:
    // The client rectangle in game pixels, with the window's own frame
    // around it, in Qt units.
    void PlaceWindow() {
        const double unit = GameUnit();
        const QPoint o = window_->ClientOrigin();
        const QSize extra = window_->NonClientSize();
        QPoint at(static_cast<int>(std::lround((client_.x() - o.x()) * unit)),
                  static_cast<int>(std::lround((client_.y() - o.y()) * unit)));
        if (window_->parentWidget() != nullptr) {
            // Where the screen position falls in the owner's window.
            const QtWindowPeer* owner = Owner();
            at = owner->window_->ClientCorner(client_.x() - o.x() - owner->client_.x(),
                                              client_.y() - o.y() - owner->client_.y());
        }
        const QSize size(static_cast<int>(std::ceil((client_.width() + extra.width()) * unit)),
                         static_cast<int>(std::ceil((client_.height() + extra.height()) * unit)));
        window_->setGeometry(QRect(at, size));
        window_->setFixedSize(size);
    }
    QtWindowPeer* Owner() const { return static_cast<QtWindowPeer*>(style_.owner); }
    // On Wayland, windows other than the main one and menus live inside
    // their owner (Qt's own menus and dialogs are placed by the compositor
    // relative to their parent already).
    bool InsideOwner() const {
        static const bool wayland = QGuiApplication::platformName().startsWith("wayland");
        return wayland && style_.role == WindowStyle::Role::Secondary && Owner() != nullptr;
    }

    TForm* form_;
    FormWindow* window_;
    WindowStyle style_;
    QRect client_;
};

// Qt's own words (the buttons of message boxes, the file dialog's labels) in
// the player's language, from Qt's translations for the desktop's locale.
void LoadTranslations() {
    static QTranslator translator;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (translator.load(QLocale(), "qtbase", "_", folder)) {
        QCoreApplication::installTranslator(&translator);
    }
}

class QtBackend : public Backend {
public:
    explicit QtBackend(bool offscreen) {
        if (offscreen) {
            // Kept when it names the offscreen platform already, with options
            // of its own (a screen of another size).
            const char* platform = getenv("QT_QPA_PLATFORM");
            if (platform == nullptr || std::strncmp(platform, "offscreen", 9) != 0) {
                setenv("QT_QPA_PLATFORM", "offscreen", 1);
            }
        }
        // Qt follows the desktop's scale, so dialogs and boxes are drawn at
        // the player's size; the game's own windows draw each of their
        // pixels as a whole square of device pixels.
        SetUpRuntimeFolder();
        if (offscreen) {
            // The offscreen platform stacks and grabs nothing, and says so at
            // every raise and every menu; nothing is missing for our use.
            static QtMessageHandler previous = nullptr;
            previous = qInstallMessageHandler(
                [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
                    if (message.startsWith("This plugin does not support")) {
                        return;
                    }
                    if (previous != nullptr) {
                        previous(type, context, message);
                    } else {
                        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
                    }
                });
        }
        if (QApplication::instance() == nullptr) {
            static int argc = 1;
            static char name[] = "velmora";
            static char* argv[] = {name, nullptr};
            app_ = new QApplication(argc, argv);
            QApplication::setQuitOnLastWindowClosed(false);
            LoadTranslations();
            if (!offscreen) {
                qt::session::EndOnSignals();
            }
        }
        qt::accessibility::Install();
    }
    ~QtBackend() override { g_sink = nullptr; }

    void SetInputSink(InputSink* sink) override { g_sink = sink; }
    std::unique_ptr<WindowPeer> CreateWindowPeer(TForm* form) override {
        return std::make_unique<QtWindowPeer>(form);
    }
    TextRenderer& Text() override { return *text_; }
    int DesktopZoom() override { return DesktopFactor(ScreenScale()); }
    int LargestZoom(int width, int height, bool whole_screen) override {
        QScreen* s = QGuiApplication::primaryScreen();
        if (s == nullptr) {
            return 1;
        }
        const QRect area = whole_screen ? s->geometry() : s->availableGeometry();
        const double scale = s->devicePixelRatio();
        const int w = static_cast<int>(std::floor(area.width() * scale + 1e-6));
        const int h = static_cast<int>(std::floor(area.height() * scale + 1e-6));
        return std::max(1, std::min(w / std::max(width, 1), h / std::max(height, 1)));
    }
    void SetZoom(int factor) override { g_zoom = factor; }
    int Zoom() override { return WholeScale(ScreenScale()); }
    TRect ScreenRect() override {
        QScreen* s = QGuiApplication::primaryScreen();
        if (s == nullptr) {
            return {0, 0, 1024, 768};
        }
        // In game pixels, as the windows' geometry is.
        const QRect g = s->geometry();
        const double unit = GameUnit();
        auto game = [unit](int v) { return static_cast<int>(std::lround(v / unit)); };
        return {game(g.left()), game(g.top()), game(g.right() + 1), game(g.bottom() + 1)};
    }
    void Pump(bool wait, int timeout_ms) override {
        if (!wait) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            return;
        }
        QTimer timer;
        if (timeout_ms >= 0) {
            timer.setSingleShot(true);
            timer.start(timeout_ms);
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    void Wake() override {
        if (auto* d = QAbstractEventDispatcher::instance(QCoreApplication::instance()->thread())) {
            d->wakeUp();
        }
    }
    void WatchReadable(int fd, std::function<void()> ready) override {
        auto* notifier =
            new QSocketNotifier(fd, QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(notifier, &QSocketNotifier::activated, [ready] { ready(); });
    }
    void SetIcon(const std::uint8_t* bmp, std::size_t size) override {
        QImage img = QImage::fromData(bmp, static_cast<int>(size), "BMP");
        if (!img.isNull()) {
            QApplication::setWindowIcon(QIcon(QPixmap::fromImage(img)));
        }
    }
    bool SavePng(const TBitmap& picture, const std::string& path) override {
        QImage img(picture.Width(), picture.Height(), QImage::Format_RGB32);
        for (int y = 0; y < picture.Height(); ++y) {
            const std::uint32_t* src = picture.ScanLine(y);
            auto* dst = reinterpret_cast<std::uint32_t*>(img.scanLine(y));
            for (int x = 0; x < picture.Width(); ++x) {
                dst[x] = 0xFF000000u | src[x];
            }
        }
        return img.save(QString::fromStdString(path), "PNG");
    }

private:
    QApplication* app_ = nullptr;
    std::unique_ptr<TextRenderer> text_ = qt::text::CreateRenderer();
};

}  // namespace

std::unique_ptr<Backend> CreateQtBackend(bool offscreen) {
    return std::make_unique<QtBackend>(offscreen);
}

}  // namespace platform
