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
        int err = errno;
        close(fd);
        errno = err;
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        close(fd);
        errno = EISDIR;
        return false;
    }
    out.clear();
    if (st.st_size > 0) {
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

}  // namespace platform
