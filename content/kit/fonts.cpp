// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: CC-BY-SA-4.0

#include "content/kit/fonts.h"

#include <QFontInfo>

#include <cmath>
#include <cstdio>

namespace kit {

// The size is rounded to whole pixels, so 12.5 becomes 13.
QFont Font(const char* family, double pixelSize, int weight) {
    QFont f(QString::fromLatin1(family));
    f.setPixelSize(static_cast<int>(std::lround(pixelSize)));
    f.setWeight(static_cast<QFont::Weight>(weight));
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

bool FontsInstalled(const char* program, std::initializer_list<const char*> families) {
    bool ok = true;
    for (const char* family : families) {
        QFontInfo info(Font(family, 20));
        // QFontInfo tells which font was really matched. The loop continues after a mismatch so
        // that every missing family is reported.
        if (info.family() != QString::fromLatin1(family)) {
            std::fprintf(stderr, "%s: font %s is not installed (got %s)\n", program, family,
                         info.family().toLocal8Bit().constData());
            ok = false;
        }
    }
    return ok;
}

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

}  // namespace kit
