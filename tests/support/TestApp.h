// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#pragma once

// A class-layer application on Qt's offscreen platform, a manual clock and
// recorded message boxes, for tests that exercise the layer itself.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/framework.h"

namespace test {

// Qt allows one application object per process: the backend is shared.
platform::Backend& SharedBackend();

class RecordingDialogs : public platform::Dialogs {
public:
    TModalResult MessageBox(const platform::MessageBoxRequest& request) override {
        boxes.push_back(request);
        return answer;
    }
    std::optional<std::string> FileDialog(const platform::FileDialogRequest& request) override {
        file_dialogs.push_back(request);
        return file_answer;
    }
    std::vector<platform::MessageBoxRequest> boxes;
    TModalResult answer = TModalResult::OK;
    std::vector<platform::FileDialogRequest> file_dialogs;
    std::optional<std::string> file_answer;
};

struct TestApp {
    TestApp() : app(SharedBackend(), clock, dialogs) { app.SetTitle("velmora"); }
    platform::ManualClock clock;
    RecordingDialogs dialogs;
    TApplication app;

    // Handles everything waiting, as the loop does before it would wait.
    void Settle() { app.ProcessMessages(); }
    void Advance(int ms) {
        clock.Advance(ms);
        Settle();
    }
};

// A scratch folder, removed with everything in it at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& Path() const { return path_; }
    std::string Write(const std::string& name, const std::string& bytes) const;

private:
    std::string path_;
};

}  // namespace test
