// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// The Qt form of the dialogs: message boxes and the file dialogs, each shown
// in our own modal loop.

#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QLocale>
#include <QMessageBox>
#include <QSettings>

#include <unistd.h>

#include <optional>
#include <string>

#include "formats/text.h"
#include "platform/application.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/qt/qt_windows.h"

namespace platform {

namespace {

// Shows a dialog in our own modal loop, so posted messages, ticks and music go
// on. The dialog is a window of its own: our forms lose activation while it
// shows and the one active before gets it back afterwards.
void RunModally(QDialog& dialog, bool owned = true, bool above = false, bool move_only = false) {
    // In front of the main window, and no taskbar entry of its own; a box
    // with no owner stands alone, as its own entry.
    QWidget* owner = nullptr;
    if (TForm* main = Application->MainForm(); owned && main != nullptr && main->Visible()) {
        owner = qt::windows::FormWidget(main);
    }
    qt::windows::ShowWindow(&dialog, owner, owner != nullptr, false, above, move_only);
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
        box.setWindowTitle(QString::fromUtf8(formats::Utf8FromCp932(r.caption)));
        box.setText(QString::fromUtf8(formats::Utf8FromCp932(r.text)));
        box.setIcon(r.icon == TMsgDlgIcon::Stop ? QMessageBox::Critical : QMessageBox::NoIcon);
        if (r.buttons == TMsgDlgButtons::YesNo) {
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setDefaultButton(QMessageBox::Yes);
        } else {
            box.setStandardButtons(QMessageBox::Ok);
        }
        // A caption bar and no border buttons, drawn by the box itself: some
        // window managers add a minimise button to every dialog they frame.
        Qt::WindowFlags flags = Qt::Dialog | Qt::FramelessWindowHint;
        qt::windows::DrawnFrame frame(&box);
        if (r.system_modal) {
            // Above every window, with no owner.
            flags |= Qt::WindowStaysOnTopHint;
        }
        // The modality first: a message box sets its flags anew with it.
        box.setWindowModality(Qt::ApplicationModal);
        box.setWindowFlags(flags);
        RunModally(box, !r.system_modal, r.system_modal, true);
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
    // The desktop's own chooser where its platform theme offers one, Qt's
    // otherwise. The open dialog stays Qt's own: the desktops' choosers
    // refuse the name of a file that does not exist, which the load must be
    // able to be given (and then says so).
    dialog.setOption(QFileDialog::DontUseNativeDialog, !r.save);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // The open dialog accepts names of files that do not exist; the load says so.
    dialog.setFileMode(QFileDialog::AnyFile);
    const QString pattern = QString::fromUtf8(r.filter_pattern);
    // Patterns are matched without regard to case, as on the game's first platform.
    dialog.setNameFilter(QString::fromUtf8(formats::Utf8FromCp932(r.filter_description)) + " (" +
                         pattern + " " + pattern.toLower() + ")");
    if (!r.file_name.empty()) {
        dialog.selectFile(QString::fromLocal8Bit(r.file_name.c_str()));
    } else if (access(".", W_OK) != 0) {
        // An installed game's folder is read-only: start where a save can go.
        dialog.setDirectory(QDir::homePath());
    } else {
        // The game's folder, said outright: a desktop's chooser would start
        // among its recent files.
        dialog.setDirectory(QDir::currentPath());
    }
    RunModally(dialog);
    if (dialog.result() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().first().toLocal8Bit().toStdString();
}

}  // namespace

bool DesktopSpeaksJapanese() {
    // As Qt's translations are looked up: the first of the desktop's languages.
    const QStringList languages = QLocale().uiLanguages();
    return !languages.isEmpty() && languages.front().startsWith("ja");
}

std::unique_ptr<Dialogs> CreateQtDialogs() {
    // Qt's file dialog keeps its history, last folder and view in the user's
    // QtProject.conf. The game writes nothing but the saves the player
    // chooses, so the toolkit's per-user settings lead nowhere: each dialog
    // starts afresh, where the game points it.
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::UserScope, "/dev/null");
    }
    return std::make_unique<QtDialogs>();
}

}  // namespace platform
