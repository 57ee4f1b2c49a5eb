// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#pragma once

// What the Qt backend's windows offer its dialogs and its automation: the
// classic frame and caption bar, showing a top-level window with its owner and
// states, the window of a form and what the tests read back of it.

#include <QEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointF>
#include <QString>
#include <QWidget>
#include <QWindow>

#include "platform/keys.h"

namespace platform {

class TForm;

namespace qt::windows {

// The game's key for a Qt key code, and back (Other for keys the game has no
// name for; Qt::Key_unknown for None and Other).
KeyCode KeyFromQt(int qt_key);
// Moves the form's window so that its client area's corner is at left, top
// (game pixels), as the window system would.
void MoveClientTo(TForm* form, int left, int top);
int QtKeyFrom(KeyCode key);
TShiftState ShiftFromQt(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
Qt::KeyboardModifiers QtModifiersFrom(TShiftState shift);

// A window with a single border draws its own caption bar and frame, in the
// classic look of the game's first platform, so that it has exactly the
// border icons its layout gives it (none) whatever the window manager adds.
constexpr int kFrameWidth = 3;
constexpr int kCaptionHeight = 18;

// The raised frame and the caption bar around a window of the given size, in
// its own pixels; the inside is left as it is.
void PaintClassicFrame(QPainter& p, QSize size, const QString& caption, bool active);

// The same frame and caption bar drawn over a dialog of Qt's own (a message
// box), whose contents it moves inside; a press on the caption moves it.
class DrawnFrame : public QWidget {
public:
    explicit DrawnFrame(QWidget* window) : QWidget(window) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        window->setContentsMargins(kFrameWidth, kFrameWidth + kCaptionHeight, kFrameWidth,
                                   kFrameWidth);
        window->installEventFilter(this);
        setGeometry(window->rect());
    }

protected:
    bool eventFilter(QObject* object, QEvent* e) override {
        auto* window = static_cast<QWidget*>(object);
        switch (e->type()) {
            case QEvent::Resize:
            case QEvent::Show:
                setGeometry(window->rect());
                raise();
                break;
            case QEvent::WindowActivate:
            case QEvent::WindowDeactivate:
            case QEvent::WindowTitleChange:
                update();
                break;
            case QEvent::MouseButtonPress: {
                auto* m = static_cast<QMouseEvent*>(e);
                if (m->button() == Qt::LeftButton &&
                    m->position().y() < kFrameWidth + kCaptionHeight &&
                    window->windowHandle() != nullptr) {
                    window->windowHandle()->startSystemMove();
                    return true;
                }
                break;
            }
            default:
                break;
        }
        return false;
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        PaintClassicFrame(p, size(), parentWidget()->windowTitle(),
                          parentWidget()->isActiveWindow());
    }
};

// Shows a top-level window with its owner and states in place.
void ShowWindow(QWidget* window, QWidget* owner, bool skip_taskbar, bool modal, bool above,
                bool move_only = false);

// The window a form is shown in, or nullptr when it has none yet.
QWidget* FormWidget(TForm* form);
// The form shown in a window (its widget, or its window system handle), or
// nullptr.
TForm* FormShownIn(const QWidget* window);
TForm* FormShownIn(const QWindow* handle);
// A point of a form's client area, in game pixels, as a Qt position in its
// window.
QPointF ClientPoint(TForm* form, int x, int y);
// Whether the form's window draws its own caption bar and frame.
bool DrawsCaption(TForm* form);

// What ShowWindow asked the window system for a window, kept for the tests to
// read back; all false for a window it never showed.
struct RequestedStates {
    bool skip_taskbar = false;
    bool modal = false;
    bool above = false;
};
RequestedStates RequestedStatesOf(const QWidget* window);

}  // namespace qt::windows

}  // namespace platform
