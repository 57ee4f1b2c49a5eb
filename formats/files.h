// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#pragma once

// Files as the game sees them: asset names resolved against the folder the
// program started in (matched without regard to letter case, as on the game's
// first platform), and operating-system failures turned into EInOutError codes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace formats {

// The folder asset names are relative to. Set once at start-up from the working
// directory; nothing in the program changes the working directory afterwards.
void SetAssetDirectory(const std::string& dir);
const std::string& AssetDirectory();

// The path to open for an asset name such as "RVScn01.txt". A name with a folder
// part is used as it stands. Otherwise the exact name in the asset folder is
// used when it exists, else the one entry whose name equals it case-insensitively
// (the first in byte order, should there be several), else the exact name, so
// that opening it fails as a missing file.
std::string ResolveAssetPath(const std::string& name);

// The game's I/O code for an errno value: 2, 3, 4, 5 and 101 where the table has
// a meaning for it; other errors pass through as their errno number, except EIO,
// which would read as code 5, and so is given Windows' number for a device error.
int InOutCodeFromErrno(int errnum);

// The most the game reads of any one file. Far above any real scenario,
// picture, track or save, and low enough that a link to /dev/zero or a huge
// sparse file is refused before memory is spent on it.
constexpr std::uint64_t kMaxFileBytes = std::uint64_t{256} << 20;

// How a read went. Only regular files are read: a FIFO, device, socket or
// folder in place of a game file is refused without waiting on it.
struct FileRead {
    enum Status { Ok, OpenFailed, NotRegular, TooLarge, ReadFailed };
    Status status = Ok;
    int errnum = 0;  // for OpenFailed and ReadFailed
    explicit operator bool() const { return status == Ok; }
};

// Reads a whole regular file of at most limit bytes; for callers that raise
// their own error class (the picture loaders raise EFOpenError, the music
// devices return error codes).
FileRead TryReadFileBytes(const std::string& path, std::vector<std::uint8_t>& out,
                          std::uint64_t limit = kMaxFileBytes);

// Whether path is a regular file holding exactly bytes. It is compared piece
// by piece, so a large file is never held a second time beside bytes; any
// failure to read it counts as a difference, for the caller to meet again when
// it reads the file the ordinary way.
bool FileHolds(const std::string& path, const std::vector<std::uint8_t>& bytes);

// Reads a whole file. Failures raise EInOutError naming the file as name (the
// path when empty): a missing file is code 2, a file that is not a regular one
// code 5, one larger than the limit code 8, as the game's first platform
// numbered running out of memory. Every other code's message is the table's
// text, ": " and the name, then ": " and what happened where the table's text
// does not say it (a file that may not be read, a folder that may not be
// entered).
std::vector<std::uint8_t> ReadFileBytes(const std::string& path, const std::string& name = {});

// The EInOutError for a failed read of the file shown as name.
[[noreturn]] void ThrowReadFailure(const FileRead& failure, const std::string& path,
                                   const std::string& name);

// Texts naming a file for the failures the code table has no room for a name
// in. name is the file as the system spells it (a path, or a name the game
// built), shown through ShownPath, as every name and path in these messages is.
std::string NotFoundText(const std::string& name);
std::string NotRegularText(const std::string& name);
std::string TooLargeText(const std::string& name);
// What an open that failed with errnum met, where the code table's text does
// not say it: a symbolic-link loop, a name too long. Empty for the others.
std::string OpenFailureReason(int errnum);

// Writes data to path in one step, as ReplaceFileContents does, so that a
// failure never leaves an empty or partial file behind. EInOutError on failure.
void WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& data);

// Replaces the file at path with data, or creates it: written to a new file in
// the same folder, flushed, then renamed over the old one, so that a failure
// never leaves an earlier file damaged or empty. A symbolic link is followed
// and its target replaced, so the link stays. The new file has no name until it
// is whole where the system allows it; otherwise a short one, so any name the
// system accepts can be saved, and whatever an interrupted save left in that
// folder is removed by the next. An existing file that may not be written is
// refused (code 5), as is a folder that may not be written and anything but a
// regular file; a missing folder is code 3; fewer bytes written than asked,
// code 101. A file with several hard links is replaced by a file of its own.
// Messages name path as ReadFileBytes's do, with what happened where that is
// known (a read-only file, a folder that may not be written, a quota or file
// size limit reached).
void ReplaceFileContents(const std::string& path, const std::uint8_t* data, std::size_t size);

// Opens an existing file for reading and writing (so a read-only file is
// refused with code 5) and reads its first size bytes in one block; a shorter
// file is code 100, a missing file 2, a missing folder 3, anything but a
// regular file 5. Messages name path as ReadFileBytes's do.
std::vector<std::uint8_t> ReadBlockForUpdate(const std::string& path, std::size_t size);

}  // namespace formats
