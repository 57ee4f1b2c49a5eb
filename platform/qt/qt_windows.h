#pragma once

// What the Qt backend's windows offer its dialogs: the classic frame and
// caption bar, showing a top-level window with its owner and states, and the
// window of a form.

#include <QEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QString>
#include <QWidget>
#include <QWindow>

class TForm;

namespace qt_windows {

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

}  // namespace qt_windows
