// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#pragma once

// Writes scenario files in the regular layout the game reads: the last index
// N on the first line, then each scene's five numbers on one line and its
// three message lines, every line ending in CR LF.

#include <span>
#include <string>

#include "scenario/SceneTable.h"

// The text of a file holding scenes[0] to scenes[N], N = scenes.size() - 1.
// Lines are written byte for byte: a line must hold no CR, which would end it
// early, and no 0x1A, which would end the text.
std::string ScenarioText(std::span<const TScene> scenes);
