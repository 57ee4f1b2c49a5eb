// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#include "formats/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <strings.h>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "formats/exceptions.h"
#include "formats/text.h"

namespace formats {

namespace {

std::string& AssetDir() {
    static std::string dir = ".";
    return dir;
}

std::string Join(const std::string& dir, const std::string& name) {
    if (dir.empty() || dir == ".") {
        return name;
    }
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

}  // namespace

void SetAssetDirectory(const std::string& dir) {
    AssetDir() = dir.empty() ? "." : dir;
}

const std::string& AssetDirectory() {
    return AssetDir();
}

std::string ResolveAssetPath(const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos) {
        return name;
    }
    const std::string exact = Join(AssetDir(), name);
    struct stat st;
    if (lstat(exact.c_str(), &st) == 0) {
        return exact;
    }
    DIR* d = opendir(AssetDir().c_str());
    if (d == nullptr) {
        return exact;
    }
    std::string best;
    while (dirent* e = readdir(d)) {
        if (strcasecmp(e->d_name, name.c_str()) == 0 && (best.empty() || e->d_name < best)) {
            best = e->d_name;
        }
    }
    closedir(d);
    return best.empty() ? exact : Join(AssetDir(), best);
}

int InOutCodeFromErrno(int errnum) {
    switch (errnum) {
        case ENOENT:
            return 2;
        case ENOTDIR:
        case ENAMETOOLONG:
        case EINVAL:
        case ELOOP:
            return 3;
        case EMFILE:
        case ENFILE:
            return 4;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
            return 5;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return 101;
        case EIO:
            return 1117;
        default:
            return errnum;
    }
}

namespace {

// Refuses what would wait or never end before it is opened, and checks the
// opened file again in case the name changed in between.
bool IsRegular(const struct stat& st) {
    return S_ISREG(st.st_mode);
}

// Closes fd and returns the failure with the errno it had.
FileRead Failed(int fd, FileRead::Status status) {
    const int err = errno;
    if (fd >= 0) {
        close(fd);
    }
    errno = err;
    return FileRead{status, err};
}

// Opens an existing regular file with flags (O_RDONLY or O_RDWR) without
// blocking; fd is -1 unless the result is Ok.
FileRead OpenRegular(const std::string& path, int flags, int& fd, struct stat& st) {
    fd = -1;
    if (stat(path.c_str(), &st) == 0 && !IsRegular(st)) {
        return FileRead{FileRead::NotRegular, 0};
    }
    fd = open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return Failed(-1, FileRead::OpenFailed);
    }
    if (fstat(fd, &st) != 0) {
        FileRead r = Failed(fd, FileRead::OpenFailed);
        fd = -1;
        return r;
    }
    if (!IsRegular(st)) {
        close(fd);
        fd = -1;
        return FileRead{FileRead::NotRegular, 0};
    }
    return FileRead{};
}

}  // namespace

FileRead TryReadFileBytes(const std::string& path, std::vector<std::uint8_t>& out,
                          std::uint64_t limit) {
    int fd = -1;
    struct stat st;
    if (FileRead r = OpenRegular(path, O_RDONLY, fd, st); !r) {
        return r;
    }
    if (st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) > limit) {
        close(fd);
        return FileRead{FileRead::TooLarge, 0};
    }
    // Read in place, in one call for a file that keeps the size it had when
    // opened; the chunks below are for one that grows, or reports no size.
    out.assign(static_cast<size_t>(st.st_size), 0);
    size_t got = 0;
    std::uint8_t buf[65536];
    for (;;) {
        const bool in_place = got < out.size();
        ssize_t n =
            in_place ? read(fd, out.data() + got, out.size() - got) : read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Failed(fd, FileRead::ReadFailed);
        }
        if (n == 0) {
            break;
        }
        // A file that grows while it is read is held to the same limit.
        if (got + static_cast<size_t>(n) > limit) {
            close(fd);
            out.clear();
            return FileRead{FileRead::TooLarge, 0};
        }
        if (!in_place) {
            out.insert(out.end(), buf, buf + n);
        }
        got += static_cast<size_t>(n);
    }
    // A file that shrank while it was read ends where the reads ended.
    out.resize(got);
    close(fd);
    return FileRead{};
}

namespace {

std::string ParentOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// ENOENT means a missing folder, not a missing file, when the parent is gone.
int CodeForPath(int errnum, const std::string& path) {
    if (errnum == ENOENT) {
        struct stat st;
        if (stat(ParentOf(path).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            return 3;
        }
    }
    return InOutCodeFromErrno(errnum);
}

// What keeps path's folder from holding it: the first folder of the path that
// is not there, or a file where a folder should be; empty when its folder is
// there (or cannot be looked at).
std::string FolderFault(const std::string& path) {
    std::string missing;
    for (std::string dir = ParentOf(path);; dir = ParentOf(dir)) {
        struct stat st;
        if (stat(dir.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) {
                return ShownPath(dir) + Cp932(" はﾌｫﾙﾀﾞではありません");
            }
            return missing.empty()
                       ? std::string()
                       : Cp932("ﾌｫﾙﾀﾞ ") + ShownPath(missing) + Cp932(" が見つかりません");
        }
        if ((errno != ENOENT && errno != ENOTDIR) || ParentOf(dir) == dir) {
            return {};
        }
        missing = dir;
    }
}

// What an open or a write asked of a file, for telling why it was refused.
enum class Use {
    Read,     // reading it
    Update,   // reading and writing it in place
    Replace,  // a new file in its folder, renamed over it
};

// The first folder of path's, from the outside in, that may not be entered;
// empty when every one may.
std::string ClosedFolder(const std::string& path) {
    std::vector<std::string> folders;
    for (std::string dir = ParentOf(path);; dir = ParentOf(dir)) {
        folders.push_back(dir);
        if (ParentOf(dir) == dir) {
            break;
        }
    }
    for (auto dir = folders.rbegin(); dir != folders.rend(); ++dir) {
        if (faccessat(AT_FDCWD, dir->c_str(), X_OK, AT_EACCESS) != 0 && errno == EACCES) {
            return *dir;
        }
    }
    return {};
}

bool Refused(const std::string& path, int mode) {
    return faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS) != 0 &&
           (errno == EACCES || errno == EPERM);
}

// Why the permissions refused path for use: a folder on the way that may not
// be entered, the file's own permissions, or a folder that may not be written;
// empty when they do not tell it.
std::string RefusalReason(const std::string& path, Use use) {
    if (const std::string closed = ClosedFolder(path); !closed.empty()) {
        return Cp932("ﾌｫﾙﾀﾞ ") + ShownPath(closed) + Cp932(" を開けません");
    }
    if (use != Use::Replace && Refused(path, R_OK)) {
        return Cp932("読む権限がありません");
    }
    if (use != Use::Read && Refused(path, W_OK)) {
        return Cp932("読み取り専用のﾌｧｲﾙです");
    }
    if (use == Use::Replace && Refused(ParentOf(path), W_OK)) {
        return Cp932("ﾌｫﾙﾀﾞ ") + ShownPath(ParentOf(path)) + Cp932(" に書き込めません");
    }
    return {};
}

// What happened to path, where the table's text for errnum's code does not say
// it; empty where errnum tells no more than the code.
std::string FailureReason(int errnum, const std::string& path, Use use) {
    switch (errnum) {
        case ENOENT:
        case ENOTDIR:
            return FolderFault(path);
        case EACCES:
        case EPERM:
            return RefusalReason(path, use);
        case EROFS:
            return Cp932("読み取り専用のﾌｧｲﾙｼｽﾃﾑです");
        case EDQUOT:
            return Cp932("ﾃﾞｨｽｸ使用量の上限に達しました");
        case EFBIG:
            return Cp932("ﾌｧｲﾙの大きさの上限を超えました");
        default:
            return OpenFailureReason(errnum);
    }
}

// The table's text, then the file as shown and what happened, as far as it is
// known: the table's texts name no file.
[[noreturn]] void ThrowNamed(int code, const std::string& shown, const std::string& why = {}) {
    throw EInOutError(code, EInOutError::MessageFor(code) + ": " + ShownPath(shown) +
                                (why.empty() ? "" : ": " + why));
}

// A missing file has a text of its own; every other code names the file after
// the table's text.
[[noreturn]] void ThrowForPath(int errnum, const std::string& path, const std::string& shown,
                               Use use) {
    const int code = CodeForPath(errnum, path);
    if (code == 2) {
        throw EInOutError(2, NotFoundText(shown));
    }
    ThrowNamed(code, shown, FailureReason(errnum, path, use));
}

// A failure once the file was open keeps the code of its errnum; the file is
// named all the same.
[[noreturn]] void ThrowAfterOpen(int errnum, const std::string& path, const std::string& shown,
                                 Use use) {
    ThrowNamed(InOutCodeFromErrno(errnum), shown, FailureReason(errnum, path, use));
}

[[noreturn]] void ThrowFailedRead(const FileRead& failure, const std::string& path,
                                  const std::string& shown, Use use) {
    switch (failure.status) {
        case FileRead::NotRegular:
            throw EInOutError(5, NotRegularText(shown));
        case FileRead::TooLarge:
            throw EInOutError(8, TooLargeText(shown));
        case FileRead::OpenFailed:
            ThrowForPath(failure.errnum, path, shown, use);
        default:
            ThrowAfterOpen(failure.errnum, path, shown, use);
    }
}

}  // namespace

std::string OpenFailureReason(int errnum) {
    switch (errnum) {
        case ELOOP:
            return Cp932("ｼﾝﾎﾞﾘｯｸﾘﾝｸがﾙｰﾌﾟしています");
        case ENAMETOOLONG:
            return Cp932("名前が長すぎます");
        default:
            return {};
    }
}

std::string NotFoundText(const std::string& name) {
    return Cp932("ﾌｧｲﾙ ") + ShownPath(name) + Cp932(" が見つかりません");
}

std::string NotRegularText(const std::string& name) {
    return Cp932("ﾌｧｲﾙ ") + ShownPath(name) + Cp932(" は通常のﾌｧｲﾙではありません");
}

std::string TooLargeText(const std::string& name) {
    return Cp932("ﾌｧｲﾙ ") + ShownPath(name) + Cp932(" は大きすぎます (") +
           std::to_string(kMaxFileBytes >> 20) + " MB " + Cp932("まで)");
}

void ThrowReadFailure(const FileRead& failure, const std::string& path, const std::string& name) {
    ThrowFailedRead(failure, path, name.empty() ? path : name, Use::Read);
}

bool FileHolds(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    int fd = -1;
    struct stat st;
    if (!OpenRegular(path, O_RDONLY, fd, st)) {
        return false;
    }
    if (st.st_size != static_cast<off_t>(bytes.size())) {
        close(fd);
        return false;
    }
    std::uint8_t buf[65536];
    size_t got = 0;
    for (;;) {
        // One byte past the expected end, so that a file that grew is seen.
        const size_t want = std::min(sizeof buf, bytes.size() - got + 1);
        const ssize_t n = read(fd, buf, want);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            close(fd);
            return false;
        }
        if (n == 0) {
            break;
        }
        if (got + static_cast<size_t>(n) > bytes.size() ||
            std::memcmp(buf, bytes.data() + got, static_cast<size_t>(n)) != 0) {
            close(fd);
            return false;
        }
        got += static_cast<size_t>(n);
    }
    close(fd);
    return got == bytes.size();
}

std::vector<std::uint8_t> ReadFileBytes(const std::string& path, const std::string& name) {
    std::vector<std::uint8_t> bytes;
    if (FileRead r = TryReadFileBytes(path, bytes); !r) {
        ThrowReadFailure(r, path, name);
    }
    return bytes;
}

void WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& data) {
    ReplaceFileContents(path, data.data(), data.size());
}

namespace {

// Scratch files of a save: the prefix and six random characters, short enough
// beside any name the system accepts, and a name nobody else picks.
constexpr char kTempPrefix[] = ".velmora-save-";
constexpr std::size_t kTempRandom = 6;

std::string RandomTempName() {
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::uint8_t bytes[kTempRandom];
    if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        for (std::size_t i = 0; i < kTempRandom; ++i) {
            bytes[i] = static_cast<std::uint8_t>(std::rand());
        }
    }
    std::string name = kTempPrefix;
    for (std::uint8_t b : bytes) {
        name += kChars[b % (sizeof kChars - 1)];
    }
    return name;
}

bool IsTempName(const char* name) {
    const std::size_t prefix = sizeof kTempPrefix - 1;
    return std::strncmp(name, kTempPrefix, prefix) == 0 &&
           std::strlen(name) == prefix + kTempRandom;
}

// The file a chain of symbolic links ends at (path itself when it is none),
// so that saving through a link replaces its target and keeps the link.
std::string FollowLinks(const std::string& path) {
    std::string p = path;
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st;
        if (lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            return p;
        }
        std::string target(PATH_MAX, '\0');
        const ssize_t n = readlink(p.c_str(), target.data(), target.size());
        if (n < 0 || static_cast<std::size_t>(n) >= target.size()) {
            return p;
        }
        target.resize(static_cast<std::size_t>(n));
        p = target.front() == '/' ? target : ParentOf(p) + "/" + target;
    }
    ThrowNamed(3, path, OpenFailureReason(ELOOP));
}

// Removes the scratch files of saves that were interrupted in dir. A save in
// progress holds a lock on its scratch file, so another game's save is left be.
void RemoveLeftovers(const std::string& dir) {
    DIR* d = opendir(dir.c_str());
    if (d == nullptr) {
        return;
    }
    const int dfd = dirfd(d);
    while (dirent* e = readdir(d)) {
        if (!IsTempName(e->d_name)) {
            continue;
        }
        const int fd =
            openat(dfd, e->d_name, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        struct stat st;
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0) {
            unlinkat(dfd, e->d_name, 0);
        }
        close(fd);
    }
    closedir(d);
}

// The scratch file a save writes, locked while the save lasts. Unnamed (opened
// with O_TMPFILE) where the file system allows it, so an interrupted write
// leaves nothing; it is given a name only once it is whole, to be renamed over
// the save.
struct ScratchFile {
    int fd = -1;
    std::string dir;
    std::string name;  // empty while unnamed

    ~ScratchFile() {
        if (fd >= 0) {
            close(fd);
        }
        if (!name.empty()) {
            unlink(Path().c_str());
        }
    }
    std::string Path() const { return dir == "/" ? "/" + name : dir + "/" + name; }

    // Returns 0 or an errno.
    int Create() {
        fd = open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (fd >= 0) {
            flock(fd, LOCK_EX);
            return 0;
        }
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            return errno;
        }
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::string candidate = RandomTempName();
            fd = open((dir == "/" ? "/" + candidate : dir + "/" + candidate).c_str(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (fd >= 0) {
                name = candidate;
                flock(fd, LOCK_EX);
                return 0;
            }
            if (errno != EEXIST) {
                return errno;
            }
        }
        return EEXIST;
    }

    // Gives an unnamed file its name; 0 or an errno.
    int Name() {
        if (!name.empty()) {
            return 0;
        }
        const std::string proc = "/proc/self/fd/" + std::to_string(fd);
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::string candidate = RandomTempName();
            const std::string to = dir == "/" ? "/" + candidate : dir + "/" + candidate;
            int rc = linkat(fd, "", AT_FDCWD, to.c_str(), AT_EMPTY_PATH);
            if (rc != 0 && errno != EEXIST) {
                rc = linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, to.c_str(), AT_SYMLINK_FOLLOW);
            }
            if (rc == 0) {
                name = candidate;
                return 0;
            }
            if (errno != EEXIST) {
                return errno;
            }
        }
        return EEXIST;
    }
};

}  // namespace

void ReplaceFileContents(const std::string& path, const std::uint8_t* data, std::size_t size) {
    const std::string target = FollowLinks(path);
    struct stat st;
    if (stat(target.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            throw EInOutError(5, NotRegularText(path));
        }
        // Replacing by rename would pass over a read-only file; refuse it as an
        // open for writing would.
        int probe = open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (probe < 0) {
            ThrowForPath(errno, target, path, Use::Replace);
        }
        close(probe);
    }
    ScratchFile scratch;
    scratch.dir = ParentOf(target);
    RemoveLeftovers(scratch.dir);
    if (int err = scratch.Create()) {
        ThrowForPath(err, target, path, Use::Replace);
    }
    const mode_t mask = umask(0);
    umask(mask);
    if (fchmod(scratch.fd, 0666 & ~mask) != 0) {
        ThrowAfterOpen(errno, target, path, Use::Replace);
    }
    size_t done = 0;
    while (done < size) {
        ssize_t n = write(scratch.fd, data + done, size - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            ThrowAfterOpen(errno, target, path, Use::Replace);
        }
        if (n == 0) {
            ThrowNamed(101, path);
        }
        done += static_cast<size_t>(n);
    }
    if (fsync(scratch.fd) != 0) {
        ThrowAfterOpen(errno, target, path, Use::Replace);
    }
    if (int err = scratch.Name()) {
        ThrowAfterOpen(err, target, path, Use::Replace);
    }
    if (rename(scratch.Path().c_str(), target.c_str()) != 0) {
        ThrowForPath(errno, target, path, Use::Replace);
    }
    scratch.name.clear();  // it is the save now
    int dir = open(scratch.dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
}

std::vector<std::uint8_t> ReadBlockForUpdate(const std::string& path, std::size_t size) {
    int fd = -1;
    struct stat st;
    if (FileRead r = OpenRegular(path, O_RDWR, fd, st); !r) {
        ThrowFailedRead(r, path, path, Use::Update);
    }
    std::vector<std::uint8_t> block(size);
    size_t got = 0;
    while (got < size) {
        ssize_t n = read(fd, block.data() + got, size - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            const int err = errno;
            close(fd);
            ThrowAfterOpen(err, path, path, Use::Update);
        }
        if (n == 0) {
            close(fd);
            ThrowNamed(100, path,
                       std::to_string(got) + Cp932(" ﾊﾞｲﾄしかありません (") + std::to_string(size) +
                           Cp932(" ﾊﾞｲﾄ必要です)"));
        }
        got += static_cast<size_t>(n);
    }
    close(fd);
    return block;
}

}  // namespace formats
