// The Qt backend: one QWidget per form that shows the form's finished picture and
// turns Qt's input into InputEvents; text rasterising; the event pump.

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <string>

#include "platform/application.h"
#include "platform/automation.h"
#include "platform/backend.h"
#include "platform/controls.h"
#include "platform/qt/qt_text.h"
#include "platform/text.h"

// Under the sanitizers: fontconfig keeps its caches for the life of the
// process, which the leak checker would report at exit in every program that
// draws text; our own leaks are still reported.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace {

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

class FormWindow : public QWidget {
public:
    explicit FormWindow(TForm* form) : form_(form) {
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::StrongFocus);
    }

    void SetImage(const TBitmap& picture, const TRect& changed) {
        // The same buffer from one picture to the next, unless the size changes;
        // only what changed is copied and painted again.
        QRect part(changed.Left, changed.Top, changed.Width(), changed.Height());
        if (image_.width() != picture.Width() || image_.height() != picture.Height()) {
            image_ = QImage(picture.Width(), picture.Height(), QImage::Format_RGB32);
            part = image_.rect();
        }
        part &= image_.rect();
        for (int y = part.top(); y <= part.bottom(); ++y) {
            std::memcpy(reinterpret_cast<std::uint32_t*>(image_.scanLine(y)) + part.left(),
                        picture.ScanLine(y) + part.left(),
                        static_cast<std::size_t>(part.width()) * 4);
        }
        update(part);
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        const QRect r = e->rect();
        p.drawImage(r.topLeft(), image_, r);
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
                ev.shift = k->modifiers() & Qt::ShiftModifier;
                switch (k->key()) {
                    case Qt::Key_Tab:
                        ev.key = KeyCode::Tab;
                        break;
                    case Qt::Key_Backtab:
                        ev.key = KeyCode::Tab;
                        ev.shift = true;
                        break;
                    case Qt::Key_Space:
                        ev.key = KeyCode::Space;
                        break;
                    case Qt::Key_Return:
                    case Qt::Key_Enter:
                        ev.key = KeyCode::Enter;
                        break;
                    case Qt::Key_Escape:
                        ev.key = KeyCode::Escape;
                        break;
                    default:
                        ev.key = KeyCode::Other;
                }
                if (!k->isAutoRepeat() || ev.kind == InputEvent::Kind::KeyDown) {
                    Send(ev);
                }
                return true;
            }
            case QEvent::WindowActivate:
                Send({InputEvent::Kind::Activated, form_});
                return true;
            case QEvent::WindowDeactivate:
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
        ev.x = static_cast<int>(e->position().x());
        ev.y = static_cast<int>(e->position().y());
        ev.button = ToButton(e->button());
        Send(ev);
    }

    TForm* form_;
    QImage image_;
};

std::map<TForm*, FormWindow*>& Windows() {
    static std::map<TForm*, FormWindow*> windows;
    return windows;
}

// The offscreen platform has no stacking order and complains when asked.
bool CanRaise() {
    return QGuiApplication::platformName() != "offscreen";
}

class QtWindowPeer : public WindowPeer {
public:
    explicit QtWindowPeer(TForm* form) : form_(form), window_(new FormWindow(form)) {
        Windows()[form] = window_;
    }
    ~QtWindowPeer() override {
        Windows().erase(form_);
        delete window_;
    }

    void SetGeometry(int left, int top, int width, int height) override {
        window_->setGeometry(left, top, width, height);
        window_->setFixedSize(width, height);
    }
    void SetStyle(const WindowStyle& s) override {
        Qt::WindowFlags flags = Qt::Window;
        if (s.border == WindowStyle::Border::None) {
            flags |= Qt::FramelessWindowHint;
        } else {
            // A caption bar and a thin frame, with no border buttons.
            flags |=
                Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;
        }
        if (s.stay_on_top) {
            flags |= Qt::WindowStaysOnTopHint;
        }
        if (flags != window_->windowFlags()) {
            const bool was_visible = window_->isVisible();
            window_->setWindowFlags(flags);
            if (was_visible) {
                window_->show();
            }
        }
        window_->setWindowTitle(QString::fromUtf8(s.caption_utf8));
    }
    void Show() override {
        window_->show();
        if (CanRaise()) {
            window_->raise();
        }
    }
    void Hide() override { window_->hide(); }
    void RequestActivate() override {
        if (CanRaise()) {
            window_->raise();
        }
        window_->activateWindow();
    }
    void Present(const TBitmap& picture, const TRect& changed) override {
        window_->SetImage(picture, changed);
    }

private:
    TForm* form_;
    FormWindow* window_;
};

// The layouts name the fonts of the game's first platform; fontconfig does not
// map them to a Japanese face, so we do.
QString FamilyFor(const std::string& cp932_name) {
    const std::string name = Utf8FromCp932(cp932_name);
    if (name == "ＭＳ Ｐゴシック" || name == "MS PGothic")
        return "IPAPGothic";
    if (name == "ＭＳ ゴシック" || name == "MS Gothic")
        return "IPAGothic";
    if (name == "ＭＳ 明朝" || name == "MS Mincho")
        return "IPAMincho";
    if (name == "ＭＳ Ｐ明朝" || name == "MS PMincho")
        return "IPAPMincho";
    return QString::fromUtf8(name);
}

class QtTextRenderer : public TextRenderer {
public:
    TFontMetrics Metrics(const TFont& font) override {
        QFontMetrics fm(ToQFont(font));
        return {fm.ascent(), fm.descent()};
    }
    int TextWidth(const TFont& font, std::string_view utf8) override {
        QFontMetrics fm(ToQFont(font));
        return fm.horizontalAdvance(QString::fromUtf8(utf8.data(), static_cast<int>(utf8.size())));
    }
    void DrawText(TBitmap& dst, const TRect& clip, int x, int y, const TFont& font,
                  std::string_view utf8) override {
        qt_text::PaintClipped(dst, clip, [&](QPainter& p) {
            QFont qf = ToQFont(font);
            p.setFont(qf);
            const std::uint32_t px = PixelFromColor(font.Color);
            p.setPen(QColor((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF));
            QFontMetrics fm(qf);
            p.drawText(x, y + fm.ascent(),
                       QString::fromUtf8(utf8.data(), static_cast<int>(utf8.size())));
        });
    }
    std::unique_ptr<ShapedText> Shape(const TFont& font, std::string_view utf8,
                                      const std::vector<std::size_t>& piece_ends) override {
        const std::uint32_t px = PixelFromColor(font.Color);
        return qt_text::Shape(ToQFont(font), QColor((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF),
                              utf8, piece_ends);
    }
    void DrawShaped(TBitmap& dst, const TRect& clip, int x, int y,
                    const ShapedText& text) override {
        qt_text::Draw(dst, clip, x, y, text);
    }

private:
    QFont ToQFont(const TFont& font) {
        QFont f(FamilyFor(font.Name));
        f.setPixelSize(std::max(font.Height, 1));
        f.setBold(font.Style == TFontStyle::Bold);
        f.setStyleStrategy(QFont::PreferAntialias);
        return f;
    }
};

class QtBackend : public Backend {
public:
    explicit QtBackend(bool offscreen) {
        if (offscreen) {
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        }
        // The game draws at 1:1, whatever the screen's scale.
        setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
        unsetenv("QT_SCALE_FACTOR");
        if (getenv("XDG_RUNTIME_DIR") == nullptr) {
            // Qt wants a private runtime folder; headless runs may have none.
            static std::string dir = "/tmp/velmora-runtime-" + std::to_string(getuid());
            mkdir(dir.c_str(), 0700);
            setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
        }
        if (QApplication::instance() == nullptr) {
            static int argc = 1;
            static char name[] = "velmora";
            static char* argv[] = {name, nullptr};
            app_ = new QApplication(argc, argv);
            QApplication::setQuitOnLastWindowClosed(false);
        }
    }
    ~QtBackend() override { g_sink = nullptr; }

    void SetInputSink(InputSink* sink) override { g_sink = sink; }
    std::unique_ptr<WindowPeer> CreateWindowPeer(TForm* form) override {
        return std::make_unique<QtWindowPeer>(form);
    }
    TextRenderer& Text() override { return text_; }
    TRect ScreenRect() override {
        QScreen* s = QGuiApplication::primaryScreen();
        if (s == nullptr) {
            return {0, 0, 1024, 768};
        }
        QRect g = s->geometry();
        return {g.left(), g.top(), g.right() + 1, g.bottom() + 1};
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
    QtTextRenderer text_;
};

}  // namespace

std::unique_ptr<Backend> CreateQtBackend(bool offscreen) {
    return std::make_unique<QtBackend>(offscreen);
}

namespace automation {

namespace {

FormWindow* WindowOf(TForm* form) {
    auto it = Windows().find(form);
    return it == Windows().end() ? nullptr : it->second;
}

}  // namespace

void SendMouse(TForm* form, InputEvent::Kind kind, MouseButton button, int x, int y) {
    FormWindow* w = WindowOf(form);
    if (w == nullptr) {
        return;
    }
    const Qt::MouseButton b = button == MouseButton::Right    ? Qt::RightButton
                              : button == MouseButton::Middle ? Qt::MiddleButton
                                                              : Qt::LeftButton;
    const QPointF local(x, y);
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
    QMouseEvent ev(type, local, global, which, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &ev);
}

void SendKey(TForm* form, KeyCode key, bool shift) {
    FormWindow* w = WindowOf(form);
    if (w == nullptr) {
        return;
    }
    int qk = Qt::Key_unknown;
    switch (key) {
        case KeyCode::Tab:
            qk = shift ? Qt::Key_Backtab : Qt::Key_Tab;
            break;
        case KeyCode::Space:
            qk = Qt::Key_Space;
            break;
        case KeyCode::Enter:
            qk = Qt::Key_Return;
            break;
        case KeyCode::Escape:
            qk = Qt::Key_Escape;
            break;
        case KeyCode::Other:
            qk = Qt::Key_A;
            break;
    }
    const Qt::KeyboardModifiers mods = shift ? Qt::ShiftModifier : Qt::NoModifier;
    QKeyEvent down(QEvent::KeyPress, qk, mods);
    QCoreApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, qk, mods);
    QCoreApplication::sendEvent(w, &up);
}

void SendActivation(TForm* form) {
    if (FormWindow* w = WindowOf(form)) {
        QEvent ev(QEvent::WindowActivate);
        QCoreApplication::sendEvent(w, &ev);
    }
}

void SendDeactivation(TForm* form) {
    if (FormWindow* w = WindowOf(form)) {
        QEvent ev(QEvent::WindowDeactivate);
        QCoreApplication::sendEvent(w, &ev);
    }
}

void SendCloseRequest(TForm* form) {
    if (FormWindow* w = WindowOf(form)) {
        QCloseEvent ev;
        QCoreApplication::sendEvent(w, &ev);
    }
}

}  // namespace automation

namespace {

// Shows a dialog in our own modal loop, so posted messages, ticks and music go
// on. The dialog is a window of its own: our forms lose activation while it
// shows and the one active before gets it back afterwards.
void RunModally(QDialog& dialog) {
    TForm* previous = Application->ActiveForm();
    Application->DeactivateAll();
    bool done = false;
    QObject::connect(&dialog, &QDialog::finished, [&done](int) { done = true; });
    dialog.open();
    Application->RunModalLoop([&] { return done; });
    if (previous != nullptr && previous->Visible()) {
        Application->ActivateForm(previous);
    }
}

std::optional<std::string> QtDialogsFileDialog(const FileDialogRequest& r);

class QtDialogs : public Dialogs {
public:
    TModalResult MessageBox(const MessageBoxRequest& r) override {
        QMessageBox box;
        box.setWindowTitle(QString::fromUtf8(Utf8FromCp932(r.caption)));
        box.setText(QString::fromUtf8(Utf8FromCp932(r.text)));
        box.setIcon(r.icon == TMsgDlgIcon::Stop ? QMessageBox::Critical : QMessageBox::NoIcon);
        if (r.buttons == TMsgDlgButtons::YesNo) {
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setDefaultButton(QMessageBox::Yes);
        } else {
            box.setStandardButtons(QMessageBox::Ok);
        }
        if (r.system_modal) {
            box.setWindowFlag(Qt::WindowStaysOnTopHint);
        }
        box.setWindowModality(Qt::ApplicationModal);
        RunModally(box);
        QAbstractButton* clicked = box.clickedButton();
        if (r.buttons == TMsgDlgButtons::YesNo) {
            return clicked == box.button(QMessageBox::Yes) ? TModalResult::Yes : TModalResult::No;
        }
        return TModalResult::OK;
    }
    std::optional<std::string> FileDialog(const FileDialogRequest& r) override {
        return QtDialogsFileDialog(r);
    }
};

}  // namespace

namespace {

std::optional<std::string> QtDialogsFileDialog(const FileDialogRequest& r) {
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // The open dialog accepts names of files that do not exist; the load says so.
    dialog.setFileMode(QFileDialog::AnyFile);
    const QString pattern = QString::fromUtf8(r.filter_pattern);
    // Patterns are matched without regard to case, as on the game's first platform.
    dialog.setNameFilter(QString::fromUtf8(Utf8FromCp932(r.filter_description)) + " (" + pattern +
                         " " + pattern.toLower() + ")");
    if (!r.file_name.empty()) {
        dialog.selectFile(QString::fromLocal8Bit(r.file_name.c_str()));
    } else if (access(".", W_OK) != 0) {
        // An installed game's folder is read-only: start where a save can go.
        dialog.setDirectory(QDir::homePath());
    }
    RunModally(dialog);
    if (dialog.result() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().first().toLocal8Bit().toStdString();
}

}  // namespace

std::unique_ptr<Dialogs> CreateQtDialogs() {
    return std::make_unique<QtDialogs>();
}
