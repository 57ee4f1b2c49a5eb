#pragma once

// Files as the game sees them: asset names resolved against the folder the
// program started in (matched without regard to letter case, as on the game's
// first platform), and operating-system failures turned into EInOutError codes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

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

[[noreturn]] void ThrowInOutError(int errnum);

// Reads a whole file. Failures raise EInOutError with the mapped code.
std::vector<std::uint8_t> ReadFileBytes(const std::string& path);

// Reads a whole file, or returns false with errno set; for callers that raise
// their own error class (the picture loaders raise EFOpenError).
bool TryReadFileBytes(const std::string& path, std::vector<std::uint8_t>& out);

// Writes data to path, creating or emptying the file. EInOutError on failure.
void WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& data);

// Replaces the file at path with data, or creates it: written to a new file in
// the same folder, flushed, then renamed over the old one, so that a failure
// never leaves an earlier file damaged or empty. An existing file that may not
// be written is refused (code 5), as is a folder that may not be written; a
// missing folder is code 3; fewer bytes written than asked, code 101.
void ReplaceFileContents(const std::string& path, const std::uint8_t* data, std::size_t size);

// Opens an existing file for reading and writing (so a read-only file is
// refused with code 5) and reads its first size bytes in one block; a shorter
// file is code 100, a missing file 2, a missing folder 3.
std::vector<std::uint8_t> ReadBlockForUpdate(const std::string& path, std::size_t size);

}  // namespace platform
