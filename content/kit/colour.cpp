// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: CC-BY-SA-4.0

#include "content/kit/colour.h"

#include <algorithm>
#include <cmath>

namespace kit {

// Nothing is clamped here. Channels must already lie in 0 to 255, or Qt yields an invalid colour.
QColor Rgb(int r, int g, int b, int a) {
    return QColor(r, g, b, a);
}

// Alpha is mixed too. At t = 0.5, red 100 and red 26 give 63.
QColor Mix(const QColor& a, const QColor& b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t),
                            static_cast<float>(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

// Alpha is kept. Channels stop at 255, so 230 scaled by 1.4 gives 255, not 322.
QColor Scaled(const QColor& c, double k) {
    auto ch = [k](int v) { return std::clamp(static_cast<int>(std::lround(v * k)), 0, 255); };
    return QColor(ch(c.red()), ch(c.green()), ch(c.blue()), c.alpha());
}

QColor WithAlpha(QColor c, double a) {
    c.setAlphaF(static_cast<float>(std::clamp(a, 0.0, 1.0)));
    return c;
}

int Clamp8(double v) {
    return std::clamp(static_cast<int>(std::lround(v)), 0, 255);
}

}  // namespace kit
