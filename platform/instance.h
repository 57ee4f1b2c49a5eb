// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#pragma once

// One running game per game folder: the first start claims a name made from
// the folder; a second start for the same folder asks the first to come
// forward and ends. The name lives in the abstract socket namespace, so it
// goes with the process that holds it and leaves no file behind.

#include <memory>
#include <string>

namespace platform {

class InstanceLock {
public:
    // Claims the name for key (a game folder's path and the desktop) for this
    // user. Null when a running process of the same user holds it: that
    // process has been asked to come forward. With alone set nothing is
    // claimed: the process runs as if no other did.
    static std::unique_ptr<InstanceLock> Claim(const std::string& key, bool alone = false);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Readable when another start knocks; -1 when the name could not be held
    // (this process then runs as if alone).
    int Fd() const { return fd_; }
    // Takes the knocks waiting; true when one came from a process of this
    // user (others are turned away unread).
    bool TakeRequests();

private:
    explicit InstanceLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace platform
