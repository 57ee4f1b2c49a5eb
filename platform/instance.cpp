// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#include "platform/instance.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

// The abstract name for key: the user and a hash of the folder, so each
// user's each folder has its own.
sockaddr_un AddressFor(const std::string& key, socklen_t& length) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : key) {
        hash = (hash ^ c) * 1099511628211ull;
    }
    char name[80];
    const int n =
        std::snprintf(name, sizeof name, "velmora-%u-%016llx", static_cast<unsigned>(getuid()),
                      static_cast<unsigned long long>(hash));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A leading zero byte puts the name in the abstract namespace.
    std::memcpy(address.sun_path + 1, name, static_cast<size_t>(n));
    length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + n);
    return address;
}

}  // namespace

std::unique_ptr<InstanceLock> InstanceLock::Claim(const std::string& key, bool alone) {
    if (alone) {
        return std::unique_ptr<InstanceLock>(new InstanceLock(-1));
    }
    socklen_t length = 0;
    const sockaddr_un address = AddressFor(key, length);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return std::unique_ptr<InstanceLock>(new InstanceLock(-1));
    }
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 && listen(fd, 8) == 0) {
        return std::unique_ptr<InstanceLock>(new InstanceLock(fd));
    }
    const int bind_error = errno;
    close(fd);
    if (bind_error == EADDRINUSE) {
        const int knock = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (knock >= 0 &&
            connect(knock, reinterpret_cast<const sockaddr*>(&address), length) == 0) {
            // The holder comes forward when it sees the connection; nothing
            // needs saying.
            close(knock);
            return nullptr;
        }
        if (knock >= 0) {
            close(knock);
        }
    }
    // Held by something that does not answer: play on, alone.
    return std::unique_ptr<InstanceLock>(new InstanceLock(-1));
}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) {
        close(fd_);
    }
}

bool InstanceLock::TakeRequests() {
    bool ours = false;
    while (fd_ >= 0) {
        const int client = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            break;
        }
        // Anyone on the machine may connect to an abstract name: only this
        // user's own starts may bring the game forward.
        ucred peer{};
        socklen_t size = sizeof peer;
        if (getsockopt(client, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
            peer.uid == getuid()) {
            ours = true;
        }
        close(client);
    }
    return ours;
}

}  // namespace platform
