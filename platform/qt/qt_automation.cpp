// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// Input for the driver and the tests, and what they read back of the windows
// and dialogs: events sent into a form's window as the window system would
// send them, and the facts of the toolkit's windows (platform/automation.h).

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "formats/framework.h"
#include "platform/automation.h"
#include "platform/qt/qt_windows.h"

namespace platform {

namespace automation {

void SendMouse(TForm* form, InputEvent::Kind kind, MouseButton button, int x, int y,
               TShiftState shift) {
    QWidget* w = qt::windows::FormWidget(form);
    if (w == nullptr) {
        return;
    }
    const Qt::MouseButton b = button == MouseButton::Right    ? Qt::RightButton
                              : button == MouseButton::Middle ? Qt::MiddleButton
                                                              : Qt::LeftButton;
    const QPointF local = qt::windows::ClientPoint(form, x, y);
    const QPointF global = w->mapToGlobal(local);
    QEvent::Type type = QEvent::MouseMove;
    Qt::MouseButtons buttons = Qt::NoButton;
    Qt::MouseButton which = Qt::NoButton;
    if (kind == InputEvent::Kind::MouseDown) {
        type = QEvent::MouseButtonPress;
        buttons = b;
        which = b;
    } else if (kind == InputEvent::Kind::MouseUp) {
        type = QEvent::MouseButtonRelease;
        which = b;
    } else if (kind == InputEvent::Kind::MouseLeave) {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(w, &leave);
        return;
    }
    if (kind == InputEvent::Kind::MouseMove) {
        // A move with buttons held, as during a drag.
        buttons = (shift.Left ? Qt::LeftButton : Qt::NoButton) |
                  (shift.Right ? Qt::RightButton : Qt::NoButton) |
                  (shift.Middle ? Qt::MiddleButton : Qt::NoButton);
    }
    QMouseEvent ev(type, local, global, which, buttons, qt::windows::QtModifiersFrom(shift));
    QCoreApplication::sendEvent(w, &ev);
}

void SendKeyPress(TForm* form, KeyCode key, TShiftState shift, bool down) {
    QWidget* w = qt::windows::FormWidget(form);
    if (w == nullptr) {
        return;
    }
    int qk = qt::windows::QtKeyFrom(key);
    if (key == KeyCode::Tab && shift.Shift) {
        qk = Qt::Key_Backtab;
    } else if (key == KeyCode::Other) {
        // A key the game has no name for.
        qk = Qt::Key_Launch0;
    }
    QKeyEvent ev(down ? QEvent::KeyPress : QEvent::KeyRelease, qk,
                 qt::windows::QtModifiersFrom(shift));
    QCoreApplication::sendEvent(w, &ev);
}

void SendKey(TForm* form, KeyCode key, TShiftState shift) {
    SendKeyPress(form, key, shift, true);
    SendKeyPress(form, key, shift, false);
}

void SendWheel(TForm* form, int x, int y, int delta, TShiftState shift) {
    QWidget* w = qt::windows::FormWidget(form);
    if (w == nullptr) {
        return;
    }
    const QPointF local = qt::windows::ClientPoint(form, x, y);
    const QPointF global = w->mapToGlobal(local);
    QWheelEvent ev(local, global, QPoint(), QPoint(0, delta), Qt::NoButton,
                   qt::windows::QtModifiersFrom(shift), Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w, &ev);
}

// Tells the window that it is active without making it Qt's active window, so SystemActiveForm
// does not change.
void SendActivation(TForm* form) {
    if (QWidget* w = qt::windows::FormWidget(form)) {
        QEvent ev(QEvent::WindowActivate);
        QCoreApplication::sendEvent(w, &ev);
    }
}

void SendDeactivation(TForm* form) {
    if (QWidget* w = qt::windows::FormWidget(form)) {
        QEvent ev(QEvent::WindowDeactivate);
        QCoreApplication::sendEvent(w, &ev);
    }
}

void MoveNativeWindow(TForm* form, int left, int top) {
    qt::windows::MoveClientTo(form, left, top);
}

// The window stays open: FormWindow ignores the event and passes a CloseRequest on for the form to
// decide.
void SendCloseRequest(TForm* form) {
    if (QWidget* w = qt::windows::FormWidget(form)) {
        QCloseEvent ev;
        QCoreApplication::sendEvent(w, &ev);
    }
}

void WhenEventsAreRead(std::function<void()> fn) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(fn), Qt::QueuedConnection);
}

WindowFacts DescribeWindow(TForm* form) {
    WindowFacts facts;
    QWidget* w = qt::windows::FormWidget(form);
    if (w == nullptr) {
        return facts;
    }
    const Qt::WindowFlags flags = w->windowFlags();
    facts.title = w->windowTitle().toStdString();
    // The owner is set on the native window when the form is shown; before that there is none to
    // report.
    if (QWindow* handle = w->windowHandle(); handle != nullptr) {
        facts.owner = qt::windows::FormShownIn(handle->transientParent());
    }
    // Qt's window types share bits, so the whole type is compared: Tool (0xb) contains every bit
    // of Popup (0x9), and a plain flag test would take a secondary window for a menu.
    facts.menu = (flags & Qt::WindowType_Mask) == Qt::Popup;
    // SetStyle makes every form window frameless, after which this and the three buttons below are
    // false.
    facts.manager_frame = !(flags & Qt::FramelessWindowHint) && !facts.menu;
    facts.drawn_caption = qt::windows::DrawsCaption(form);
    // Without this hint a framed window counts as having all its buttons; with it, just those
    // whose own hints are set.
    const bool customized = flags & Qt::CustomizeWindowHint;
    facts.minimize_button =
        facts.manager_frame && (!customized || flags & Qt::WindowMinimizeButtonHint);
    facts.maximize_button =
        facts.manager_frame && (!customized || flags & Qt::WindowMaximizeButtonHint);
    facts.close_button = facts.manager_frame && (!customized || flags & Qt::WindowCloseButtonHint);
    facts.stays_on_top = flags & Qt::WindowStaysOnTopHint;
    // What ShowWindow was asked for, not what a window manager granted, so it can be read on the
    // offscreen platform too.
    const qt::windows::RequestedStates requested = qt::windows::RequestedStatesOf(w);
    facts.skip_taskbar = requested.skip_taskbar;
    facts.modal = requested.modal;
    facts.stays_on_top = facts.stays_on_top || requested.above;
    // Qt units to device pixels: at a scale of 2.5, a form 640 game pixels wide without a drawn
    // caption is 512 units, hence 1280.
    const double scale = w->devicePixelRatioF();
    facts.device_width = static_cast<int>(std::lround(w->width() * scale));
    facts.device_height = static_cast<int>(std::lround(w->height() * scale));
    return facts;
}

namespace {

// Takes the first visible dialog in Qt's list, whose order says nothing of stacking; callers count
// on one showing at a time.
QDialog* ShowingDialog() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* d = qobject_cast<QDialog*>(w); d != nullptr && d->isVisible()) {
            return d;
        }
    }
    return nullptr;
}

}  // namespace

DialogFacts DescribeDialog() {
    DialogFacts facts;
    QDialog* d = ShowingDialog();
    if (d == nullptr) {
        return facts;
    }
    facts.showing = true;
    facts.title = d->windowTitle().toStdString();
    for (QAbstractButton* b : d->findChildren<QAbstractButton*>()) {
        if (qobject_cast<QPushButton*>(b) != nullptr && b->isVisible()) {
            // The raw text, including any & that marks a shortcut letter; PressDialogButton
            // compares the same form, so an entry can be passed to it unchanged.
            facts.buttons.push_back(b->text().toStdString());
        }
    }
    if (QWindow* handle = d->windowHandle(); handle != nullptr) {
        facts.owner = qt::windows::FormShownIn(handle->transientParent());
    }
    const Qt::WindowFlags flags = d->windowFlags();
    const bool framed = !(flags & Qt::FramelessWindowHint);
    const bool customized = flags & Qt::CustomizeWindowHint;
    facts.minimize_button = framed && (!customized || flags & Qt::WindowMinimizeButtonHint);
    facts.maximize_button = framed && (!customized || flags & Qt::WindowMaximizeButtonHint);
    facts.close_button = framed && (!customized || flags & Qt::WindowCloseButtonHint);
    // DrawnFrame has no meta-object of its own, so findChild would take any
    // widget for one: look at the children's real types.
    const QObjectList& children = d->children();
    facts.drawn_caption = std::any_of(children.begin(), children.end(), [](const QObject* o) {
        return dynamic_cast<const qt::windows::DrawnFrame*>(o) != nullptr;
    });
    facts.stays_on_top = flags & Qt::WindowStaysOnTopHint;
    const qt::windows::RequestedStates requested = qt::windows::RequestedStatesOf(d);
    facts.skip_taskbar = requested.skip_taskbar;
    facts.stays_on_top = facts.stays_on_top || requested.above;
    return facts;
}

// Accepts any visible button with exactly this text, not just push buttons. True means that one
// was found; a disabled button ignores the click.
bool PressDialogButton(const std::string& text_utf8) {
    QDialog* d = ShowingDialog();
    if (d == nullptr) {
        return false;
    }
    for (QAbstractButton* b : d->findChildren<QAbstractButton*>()) {
        if (b->isVisible() && b->text().toStdString() == text_utf8) {
            // The click's handlers run inside this call and may close the dialog, so the list is
            // not touched afterwards.
            b->click();
            return true;
        }
    }
    return false;
}

// Null when no window is active or the active one is not a form's, such as a dialog.
TForm* SystemActiveForm() {
    return qt::windows::FormShownIn(QApplication::activeWindow());
}

TBitmap GrabWindow(TForm* form) {
    QWidget* w = qt::windows::FormWidget(form);
    if (w == nullptr) {
        return {};
    }
    // The grab has the window paint itself, drawn frame included, and is in device pixels. The
    // conversion guarantees the 32-bit pixels that the cast below relies on.
    const QImage shot = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    TBitmap out(shot.width(), shot.height());
    for (int y = 0; y < shot.height(); ++y) {
        const auto* src = reinterpret_cast<const std::uint32_t*>(shot.constScanLine(y));
        std::uint32_t* dst = out.ScanLine(y);
        for (int x = 0; x < shot.width(); ++x) {
            // RGB32 keeps 0xFF in the top byte, which is cleared here: 0xFF334477 becomes
            // 0x00334477. SavePng sets it again.
            dst[x] = src[x] & 0x00FFFFFF;
        }
    }
    return out;
}

}  // namespace automation

}  // namespace platform
