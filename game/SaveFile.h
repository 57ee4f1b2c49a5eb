// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#pragma once

// The save file: 160 bytes, the chapter to resume at as a little-endian 32-bit
// integer at offset 0, the rest zeros that no reader gives a meaning.

#include <cstdint>
#include <string>

// Writes a save for chapter at path, replacing any file there in one step.
// Raises EInOutError.
void WriteSaveFile(const std::string& path, std::int32_t chapter);

// Reads the save at path: its first 160 bytes (a shorter file is code 100),
// opened for reading and writing (a read-only file is code 5). A chapter with
// no title card (outside 1 to 6) is refused. Raises EInOutError; every message
// names path.
std::int32_t ReadSaveFile(const std::string& path);
