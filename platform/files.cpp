/*
 * Resolves asset names against one process-wide folder and reads or writes whole files through
 * POSIX calls. TryReadFileBytes reports failure by its result and errno; the other readers and the
 * writers throw EInOutError with a code derived from errno. Reading and writing open the path
 * exactly as given, so an asset name has to pass through ResolveAssetPath first.
 */
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <strings.h>
#include <algorithm>
#include <cerrno>

#include "platform/exceptions.h"

namespace platform {

namespace {

std::string& AssetDir() {
    static std::string dir = ".";
    return dir;
}

std::string Join(const std::string& dir, const std::string& name) {
    // The current folder adds no prefix, so the default setting yields bare names.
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
    // lstat does not follow links, so a dangling link with the exact name still wins over an entry
    // in other letter case.
    if (lstat(exact.c_str(), &st) == 0) {
        return exact;
    }
    DIR* d = opendir(AssetDir().c_str());
    if (d == nullptr) {
        return exact;
    }
    std::string best;
    while (dirent* e = readdir(d)) {
        // readdir gives no fixed order; keeping the smallest name makes the choice repeatable. For
        // a.txt, with A.txt and a.TXT present, A.txt is taken.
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

// Looks at the errno value alone, so ENOENT gives 2 here even when the folder is missing;
// ThrowForPath makes that distinction.
void ThrowInOutError(int errnum) {
    throw EInOutError(InOutCodeFromErrno(errnum));
}

bool TryReadFileBytes(const std::string& path, std::vector<std::uint8_t>& out) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat st;
    if (fstat(fd, &st) != 0) {
        // close may overwrite errno, which the caller reads as the reason for the failure.
        int err = errno;
        close(fd);
        errno = err;
        return false;
    }
    // Opening a folder read-only succeeds, so it has to be refused here; EISDIR maps to code 5.
    if (S_ISDIR(st.st_mode)) {
        close(fd);
        errno = EISDIR;
        return false;
    }
    // Failures before this point leave out untouched; a read error later leaves the bytes read so
    // far in it.
    out.clear();
    if (st.st_size > 0) {
        // The size is only a hint for the allocation: the loop reads until end of file, so a file
        // that grows or reports size 0 is still read whole.
        out.reserve(static_cast<size_t>(st.st_size));
    }
    std::uint8_t buf[65536];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            int err = errno;
            close(fd);
            errno = err;
            return false;
        }
        if (n == 0) {
            break;
        }
        out.insert(out.end(), buf, buf + n);
    }
    close(fd);
    return true;
}

std::vector<std::uint8_t> ReadFileBytes(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (!TryReadFileBytes(path, bytes)) {
        ThrowInOutError(errno);
    }
    return bytes;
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
        // For a/b.txt this checks a; for a bare name, the current folder.
        if (stat(ParentOf(path).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            return 3;
        }
    }
    return InOutCodeFromErrno(errnum);
}

[[noreturn]] void ThrowForPath(int errnum, const std::string& path) {
    throw EInOutError(CodeForPath(errnum, path));
}

}  // namespace

void WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& data) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        ThrowForPath(errno, path);
    }
    // The open has already emptied the file, so a failure from here on leaves it short. write may
    // also take fewer bytes than asked, hence the loop.
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // A write that takes nothing sets no errno; it is treated as a full disk, code 101.
            const int err = n < 0 ? errno : ENOSPC;
            close(fd);
            ThrowInOutError(err);
        }
        done += static_cast<size_t>(n);
    }
    // Some file systems report a failed write only at close.
    if (close(fd) != 0) {
        ThrowInOutError(errno);
    }
}

void ReplaceFileContents(const std::string& path, const std::uint8_t* data, std::size_t size) {
    struct stat st;
    if (stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            throw EInOutError(5);
        }
        // Replacing by rename would pass over a read-only file; refuse it as an
        // open for writing would.
        int probe = open(path.c_str(), O_WRONLY | O_CLOEXEC);
        if (probe < 0) {
            ThrowForPath(errno, path);
        }
        close(probe);
    }
    // The temporary file sits beside the target because rename cannot cross file systems.
    std::string temp = path + ".saving-XXXXXX";
    int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        int err = errno;
        ThrowForPath(err == ENOENT ? ENOENT : err, path);
    }
    // Only for use while fd is open; the steps after close do their own clean-up. The code is
    // worked out before the call, so close and unlink cannot disturb the errno it came from.
    auto fail = [&](int code) {
        close(fd);
        unlink(temp.c_str());
        throw EInOutError(code);
    };
    // umask can only be read by setting it, so it is put back at once. mkostemp creates the file
    // with mode 0600; with a mask of 022 the result becomes 0644, as for an ordinary new file.
    const mode_t mask = umask(0);
    umask(mask);
    if (fchmod(fd, 0666 & ~mask) != 0) {
        fail(InOutCodeFromErrno(errno));
    }
    size_t done = 0;
    while (done < size) {
        ssize_t n = write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            fail(n < 0 && errno != ENOSPC && errno != EDQUOT ? InOutCodeFromErrno(errno) : 101);
        }
        done += static_cast<size_t>(n);
    }
    // The data must reach the disk before the rename, or a crash could leave the new name on
    // incomplete contents.
    if (fsync(fd) != 0) {
        fail(errno == ENOSPC || errno == EDQUOT ? 101 : InOutCodeFromErrno(errno));
    }
    if (close(fd) != 0) {
        int err = errno;
        unlink(temp.c_str());
        throw EInOutError(InOutCodeFromErrno(err));
    }
    if (rename(temp.c_str(), path.c_str()) != 0) {
        int err = errno;
        unlink(temp.c_str());
        ThrowForPath(err, path);
    }
    // Flushing the folder makes the rename itself durable. The new contents are already in place,
    // so a failure here is not reported.
    int dir = open(ParentOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
}

// Write access is only tested by the open mode: the descriptor is closed before returning, and the
// caller gets a copy of the bytes.
std::vector<std::uint8_t> ReadBlockForUpdate(const std::string& path, std::size_t size) {
    int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        ThrowForPath(errno, path);
    }
    std::vector<std::uint8_t> block(size);
    size_t got = 0;
    while (got < size) {
        ssize_t n = read(fd, block.data() + got, size - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            int err = errno;
            close(fd);
            throw EInOutError(InOutCodeFromErrno(err));
        }
        // End of file came before size bytes: asking for 100 bytes of a 60-byte file ends here on
        // the second read.
        if (n == 0) {
            close(fd);
            throw EInOutError(100);
        }
        got += static_cast<size_t>(n);
    }
    close(fd);
    return block;
}

}  // namespace platform
