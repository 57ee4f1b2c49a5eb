// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// The session around the program: a private runtime folder for the toolkit
// when the session gives none, removed at exit, and an orderly end on the
// signals that ask a program to end.

#include "platform/qt/qt_session.h"

#include <QCoreApplication>
#include <QObject>
#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/application.h"
#include "platform/backend.h"

namespace platform {

namespace {

// Removed with whatever was put in it when the program ends.
struct RuntimeFolder {
    std::string path;
    ~RuntimeFolder() {
        if (!path.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    }
};

RuntimeFolder& Folder() {
    static RuntimeFolder folder;
    return folder;
}

// The folder and the one a sound client may make in it, for a program that
// ends without its destructors: Qt aborts when it finds no display. Only the
// calls a signal handler may make: the names are made beforehand.
char g_folder[4096];
char g_folder_pulse[4096 + 8];

void RemoveFolderNow() {
    if (g_folder[0] != '\0') {
        rmdir(g_folder_pulse);
        rmdir(g_folder);
    }
}

extern "C" void OnAbort(int signal) {
    RemoveFolderNow();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

int g_end_pipe[2] = {-1, -1};
volatile sig_atomic_t g_end_asked = 0;

extern "C" void OnEndSignal(int signal) {
    if (g_end_asked != 0) {
        RemoveFolderNow();
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    g_end_asked = 1;
    const int saved = errno;
    const char byte = 1;
    if (write(g_end_pipe[1], &byte, 1) < 0) {
        // The pipe is full: an end is asked already.
    }
    errno = saved;
}

}  // namespace

void SetUpRuntimeFolder() {
    if (getenv("XDG_RUNTIME_DIR") != nullptr) {
        return;
    }
    // Qt wants a runtime folder that only this user may enter; a headless run
    // may have none. A name nobody can guess, made by mkdtemp with mode 0700.
    std::error_code ec;
    const std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
    std::string name =
        (ec ? std::filesystem::path("/tmp") : tmp).string() + "/velmora-runtime-XXXXXX";
    if (mkdtemp(name.data()) == nullptr) {
        return;  // Qt makes do without one, and says so
    }
    Folder().path = name;
    setenv("XDG_RUNTIME_DIR", name.c_str(), 1);
    if (name.size() < sizeof g_folder) {
        std::snprintf(g_folder, sizeof g_folder, "%s", name.c_str());
        std::snprintf(g_folder_pulse, sizeof g_folder_pulse, "%s/pulse", name.c_str());
        struct sigaction action {};
        action.sa_handler = OnAbort;
        sigemptyset(&action.sa_mask);
        sigaction(SIGABRT, &action, nullptr);
    }
}

void qt::session::EndOnSignals() {
    if (g_end_pipe[0] >= 0 || pipe2(g_end_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    auto* notifier =
        new QSocketNotifier(g_end_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        char byte;
        while (read(g_end_pipe[0], &byte, 1) > 0) {
        }
        if (Application != nullptr) {
            Application->Terminate();
        }
    });
    struct sigaction action {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        sigaction(signal, &action, nullptr);
    }
}

}  // namespace platform
