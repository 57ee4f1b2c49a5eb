// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#include "platform/filedialogs.h"

#include "platform/application.h"

namespace platform {

std::string WithDefaultExtension(const std::string& path, const std::string& ext) {
    const size_t slash = path.find_last_of('/');
    const std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
    // A dot counts only in the last component: with VLS, a.b/save becomes a.b/save.VLS, while
    // save.1 stays.
    if (ext.empty() || last.empty() || last.find('.') != std::string::npos) {
        return path;
    }
    return path + "." + ext;
}

bool TFileDialog::Execute() {
    FileDialogRequest r;
    r.save = save_;
    const size_t bar = Filter.find('|');
    r.filter_description = Filter.substr(0, bar);
    // Without a bar the whole filter is the description and the pattern matches everything.
    r.filter_pattern = bar == std::string::npos ? "*" : Filter.substr(bar + 1);
    r.file_name = FileName;
    std::optional<std::string> chosen = app_.GetDialogs().FileDialog(r);
    if (!chosen || chosen->empty()) {
        return false;
    }
    FileName = WithDefaultExtension(*chosen, DefaultExt);
    return true;
}

}  // namespace platform
