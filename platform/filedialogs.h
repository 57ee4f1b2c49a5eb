// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#pragma once

// The save and open dialogs as the game's forms hold them: a filter, a default
// extension added to a name typed without one, and the name last chosen, which
// the next use of the same dialog starts with.

#include <string>

#include "platform/object.h"

namespace platform {

class TApplication;

class TFileDialog : public TObject {
public:
    TFileDialog(TApplication& app, bool save) : app_(app), save_(save) {}

    // "Description|Pattern", one filter (CP932).
    std::string Filter;
    // Added, after a dot, to a chosen name that has no extension.
    std::string DefaultExt;
    std::string FileName;

    // True when the player confirmed a name, which is then in FileName.
    bool Execute();

private:
    TApplication& app_;
    bool save_;
};

class TSaveDialog : public TFileDialog {
public:
    explicit TSaveDialog(TApplication& app) : TFileDialog(app, true) {}
    const char* ClassName() const override { return "TSaveDialog"; }
};

class TOpenDialog : public TFileDialog {
public:
    explicit TOpenDialog(TApplication& app) : TFileDialog(app, false) {}
    const char* ClassName() const override { return "TOpenDialog"; }
};

// Appends "." + ext to path when its last component has no extension.
std::string WithDefaultExtension(const std::string& path, const std::string& ext);

}  // namespace platform
