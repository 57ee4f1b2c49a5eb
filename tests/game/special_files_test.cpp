// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// Special files in place of the game's files: every reader of the game refuses
// them at once, naming the file, and none waits or fills memory. Each read runs
// in a child process with a time and memory limit, so that a reader that hangs
// or grows fails the test instead of stopping it.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "formats/exceptions.h"
#include "formats/files.h"
#include "formats/jpeg.h"
#include "formats/text.h"
#include "game/SaveFile.h"
#include "game/ScenePicture.h"
#include "platform/framework.h"
#include "platform/mediaplayer.h"
#include "platform/recording_device.h"
#include "scenario/SceneTable.h"
#include "tests/support/TestApp.h"

namespace {

constexpr int kTimeoutMs = 10000;

// What a read in the child came to, or why it never came back.
std::string InChild(const std::function<std::string()>& read) {
    int fds[2];
    if (pipe(fds) != 0) {
        return "no pipe";
    }
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        // Half a gigabyte above what the child holds now: a reader that reads
        // /dev/zero runs out here rather than taking the machine's memory.
        long data_kb = 0;
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("VmData:", 0) == 0) {
                data_kb = std::stol(line.substr(7));
            }
        }
        const rlim_t limit = static_cast<rlim_t>(data_kb) * 1024 + (rlim_t{512} << 20);
        rlimit rl{limit, limit};
        setrlimit(RLIMIT_DATA, &rl);
        std::string result;
        try {
            result = read();
        } catch (const std::exception& e) {
            result = std::string("std::exception ") + e.what();
        }
        const char* p = result.data();
        for (size_t left = result.size(); left > 0;) {
            const ssize_t n = write(fds[1], p, left);
            if (n <= 0) {
                break;
            }
            p += n;
            left -= static_cast<size_t>(n);
        }
        _exit(0);
    }
    close(fds[1]);
    std::string out;
    bool timed_out = false;
    for (;;) {
        pollfd pfd{fds[0], POLLIN, 0};
        const int ready = poll(&pfd, 1, kTimeoutMs);
        if (ready == 0) {
            timed_out = true;
            break;
        }
        char buf[4096];
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n <= 0) {
            break;
        }
        out.append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
    if (timed_out) {
        kill(pid, SIGKILL);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (timed_out) {
        return "hung";
    }
    if (WIFSIGNALED(status)) {
        return "killed by signal " + std::to_string(WTERMSIG(status));
    }
    return out;
}

std::string Described(const Exception& e) {
    return std::string(e.ClassName()) + " " + formats::Utf8FromCp932(e.Message());
}

enum class Kind { Fifo, ZeroLink, Device, Folder, Socket, DanglingLink, Huge };

struct Special {
    const char* what;
    Kind kind;
};

const Special kSpecials[] = {
    {"a FIFO", Kind::Fifo},
    {"a link to /dev/zero", Kind::ZeroLink},
    {"a device", Kind::Device},
    {"a folder", Kind::Folder},
    {"a socket", Kind::Socket},
    {"a dangling link", Kind::DanglingLink},
    {"a sparse file of 300 MB", Kind::Huge},
};

// Makes path the special file; false when the system does not allow it here.
bool Make(Kind kind, const std::string& path) {
    switch (kind) {
        case Kind::Fifo:
            return mkfifo(path.c_str(), 0666) == 0;
        case Kind::ZeroLink:
            return symlink("/dev/zero", path.c_str()) == 0;
        case Kind::Device:
            // A node of its own where the system allows one (as root), else the
            // system's own /dev/null through a link.
            return mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0 ||
                   symlink("/dev/null", path.c_str()) == 0;
        case Kind::Folder:
            return mkdir(path.c_str(), 0777) == 0;
        case Kind::Socket: {
            const int s = socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un addr{};
            addr.sun_family = AF_UNIX;
            if (s < 0 || path.size() >= sizeof addr.sun_path) {
                return false;
            }
            std::strcpy(addr.sun_path, path.c_str());
            const bool made = bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
            close(s);
            return made;
        }
        case Kind::DanglingLink:
            return symlink("nowhere-at-all", path.c_str()) == 0;
        case Kind::Huge: {
            const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
            const bool made = fd >= 0 && ftruncate(fd, off_t{300} << 20) == 0;
            if (fd >= 0) {
                close(fd);
            }
            return made;
        }
    }
    return false;
}

// The message a reader gives for the special file named name.
std::string RefusalOf(Kind kind, const std::string& name) {
    switch (kind) {
        case Kind::DanglingLink:
            return formats::Utf8FromCp932(formats::NotFoundText(name));
        case Kind::Huge:
            return formats::Utf8FromCp932(formats::TooLargeText(name));
        default:
            return formats::Utf8FromCp932(formats::NotRegularText(name));
    }
}

struct Reader {
    const char* what;
    const char* name;  // the file the game reads
    std::function<std::string(const std::string& path)> read;
    // What the reader gives for a special file of this kind.
    std::function<std::string(Kind)> expected;
};

std::string Scenario(const std::string& path) {
    auto table = std::make_unique<SceneTable>();
    try {
        return "read " + std::to_string(LoadScenarioFile(*table, path, "RVScn01.txt"));
    } catch (const EInOutError& e) {
        return std::to_string(e.ErrorCode()) + " " + Described(e);
    }
}

std::string Picture(const std::string& name) {
    try {
        const std::vector<std::uint8_t> bytes = formats::ReadPictureFile(name);
        return "read " + std::to_string(bytes.size());
    } catch (const Exception& e) {
        return Described(e);
    }
}

std::string Character() {
    try {
        LayCharacter(TBitmap(800, 600, 0), "RVSTD01.bmp");
        return "laid";
    } catch (const Exception& e) {
        return Described(e);
    }
}

int MusicCode(Kind kind) {
    switch (kind) {
        case Kind::DanglingLink:
            return platform::mci::kFileNotFound;
        case Kind::Huge:
            return platform::mci::kFileTooLarge;
        default:
            return platform::mci::kNotRegularFile;
    }
}

std::string LoadSave(const std::string& path) {
    try {
        return "chapter " + std::to_string(ReadSaveFile(path));
    } catch (const EInOutError& e) {
        return std::to_string(e.ErrorCode()) + " " + Described(e);
    }
}

std::vector<Reader> Readers() {
    auto picture_refusal = [](const char* name) {
        return [name](Kind kind) {
            // A picture that cannot be opened keeps the game's own text.
            return kind == Kind::DanglingLink
                       ? "EFOpenError " +
                             formats::Utf8FromCp932(formats::PictureOpenErrorText(name))
                       : "EFOpenError " + RefusalOf(kind, name);
        };
    };
    return {
        {"scenario", "RVScn01.txt", Scenario,
         [](Kind kind) {
             const char* code = kind == Kind::DanglingLink ? "2" : kind == Kind::Huge ? "8" : "5";
             return std::string(code) + " EInOutError " + RefusalOf(kind, "RVScn01.txt");
         }},
        {"background", "RVBg001.jpg", [](const std::string&) { return Picture("RVBg001.jpg"); },
         picture_refusal("RVBg001.jpg")},
        {"title picture", "RVTitle.jpg", [](const std::string&) { return Picture("RVTitle.jpg"); },
         picture_refusal("RVTitle.jpg")},
        {"character", "RVSTD01.bmp", [](const std::string&) { return Character(); },
         picture_refusal("RVSTD01.bmp")},
        {"music, recording device", "RVMUS01.mid",
         [](const std::string& path) {
             std::ostringstream log;
             platform::RecordingDevice device(log);
             return "code " + std::to_string(device.Open(path));
         },
         [](Kind kind) { return "code " + std::to_string(MusicCode(kind)); }},
        {"music, FluidSynth device", "RVMUS02.mid",
         [](const std::string& path) {
             auto device = platform::CreateFluidSynthRenderer(platform::DefaultSoundfontPath());
             return "code " + std::to_string(device->Open(path));
         },
         [](Kind kind) { return "code " + std::to_string(MusicCode(kind)); }},
        {"save being loaded", "game.vls", LoadSave,
         [](Kind kind) {
             // Only the first 160 bytes of a save are read, so size is no matter.
             if (kind == Kind::Huge) {
                 return std::string(
                     "106 EInOutError このセーブデータの章番号 0 は読み込めません: @");
             }
             return std::string(kind == Kind::DanglingLink ? "2" : "5") + " EInOutError " +
                    RefusalOf(kind, "@");
         }},
    };
}

TEST(SpecialFiles, EveryReaderRefusesThemAtOnceNamingTheFile) {
    for (const Special& special : kSpecials) {
        for (const Reader& reader : Readers()) {
            SCOPED_TRACE(std::string(reader.what) + " is " + special.what);
            test::TempDir dir;
            const std::string path = dir.Path() + "/" + reader.name;
            ASSERT_TRUE(Make(special.kind, path));
            formats::SetAssetDirectory(dir.Path());
            std::string expected = reader.expected(special.kind);
            if (const size_t at = expected.find('@'); at != std::string::npos) {
                expected.replace(at, 1, path);  // a save is named by its path
            }
            EXPECT_EQ(InChild([&] { return reader.read(path); }), expected);
            formats::SetAssetDirectory(".");
        }
    }
}

// What a special file is, so that a save onto it can be seen to leave it be.
std::string Identity(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) {
        return "gone";
    }
    std::string id = std::to_string(st.st_mode & S_IFMT) + " " + std::to_string(st.st_rdev);
    if (S_ISLNK(st.st_mode)) {
        char target[256] = {};
        const ssize_t n = readlink(path.c_str(), target, sizeof target - 1);
        id += " -> " + std::string(target, n > 0 ? static_cast<size_t>(n) : 0);
    }
    return id;
}

TEST(SpecialFiles, ASaveOntoOneIsRefusedAndLeavesItAsItWas) {
    for (const Special& special : kSpecials) {
        SCOPED_TRACE(special.what);
        if (special.kind == Kind::Huge || special.kind == Kind::DanglingLink) {
            continue;  // a regular file, and a link to a file yet to be made
        }
        test::TempDir dir;
        const std::string path = dir.Path() + "/game.vls";
        ASSERT_TRUE(Make(special.kind, path));
        const std::string before = Identity(path);
        const std::string outcome = InChild([&] {
            try {
                WriteSaveFile(path, 2);
                return std::string("saved");
            } catch (const EInOutError& e) {
                return std::to_string(e.ErrorCode()) + " " + Described(e);
            }
        });
        EXPECT_EQ(outcome, "5 EInOutError " + RefusalOf(special.kind, path));
        EXPECT_EQ(Identity(path), before);
    }
}

TEST(SpecialFiles, ASaveThroughADanglingLinkMakesItsTargetAndKeepsTheLink) {
    test::TempDir dir;
    const std::string path = dir.Path() + "/game.vls";
    ASSERT_EQ(symlink("saves-elsewhere.vls", path.c_str()), 0);
    EXPECT_EQ(InChild([&] {
                  WriteSaveFile(path, 3);
                  return std::string("saved");
              }),
              "saved");
    EXPECT_EQ(Identity(path), std::to_string(S_IFLNK) + " 0 -> saves-elsewhere.vls");
    std::ifstream in(dir.Path() + "/saves-elsewhere.vls", std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    ASSERT_EQ(bytes.size(), 160u);
    EXPECT_EQ(bytes[0], 3);
}

}  // namespace
