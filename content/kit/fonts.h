// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: CC-BY-SA-4.0

#pragma once

// The Japanese faces the pictures are lettered in. A fallback face may lack the
// glyphs, so a generator checks that each one is installed before it paints.

#include <QFont>
#include <QString>

#include <initializer_list>

namespace kit {

inline constexpr const char* kMincho = "IPAMincho";
inline constexpr const char* kPMincho = "IPAPMincho";  // proportional Latin letters
inline constexpr const char* kGothic = "IPAPGothic";

QFont Font(const char* family, double pixelSize, int weight = QFont::Normal);

// Whether every family is installed; each one that is not is told on the error
// output under the program's name.
bool FontsInstalled(const char* program, std::initializer_list<const char*> families);

QString U(const char* utf8);

}  // namespace kit
