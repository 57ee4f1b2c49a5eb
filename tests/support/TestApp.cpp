// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#include "tests/support/TestApp.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace test {

platform::Backend& SharedBackend() {
    static std::unique_ptr<platform::Backend> backend = platform::CreateQtBackend(true);
    return *backend;
}

TempDir::TempDir() {
    std::string templ = (std::filesystem::temp_directory_path() / "velmora-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's, so it needs a writable buffer; on failure the
    // path stays empty.
    char* made = mkdtemp(templ.data());
    path_ = made != nullptr ? made : "";
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string TempDir::Write(const std::string& name, const std::string& bytes) const {
    const std::string path = path_ + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

}  // namespace test
