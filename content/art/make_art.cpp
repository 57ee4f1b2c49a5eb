// Draws the demo game's pictures: the title, ten night backgrounds and five
// standing figures. Everything comes from code and seeded noise, so the game
// folder is rebuilt byte for byte the same.
//
// Usage: make_art OUTPUT_FOLDER

#include <QColor>
#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QString>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr double kPi = 3.14159265358979323846;

// splitmix64: small and the same on every platform, which the standard
// distributions are not.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    int Int(int lo, int hi) {
        return lo + static_cast<int>(Next() % static_cast<std::uint64_t>(hi - lo + 1));
    }
    bool Chance(double p) { return Uniform() < p; }

private:
    std::uint64_t state_;
};

// ---------------------------------------------------------------------------
// Noise

double Hash(int x, int y, std::uint32_t seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return h / 4294967296.0;
}

double SmoothStep(double e0, double e1, double x) {
    double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

double ValueNoise(double x, double y, std::uint32_t seed) {
    int x0 = static_cast<int>(std::floor(x));
    int y0 = static_cast<int>(std::floor(y));
    double fx = SmoothStep(0, 1, x - x0);
    double fy = SmoothStep(0, 1, y - y0);
    double a = Hash(x0, y0, seed), b = Hash(x0 + 1, y0, seed);
    double c = Hash(x0, y0 + 1, seed), d = Hash(x0 + 1, y0 + 1, seed);
    return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
}

// Fractal noise in [0, 1), each octave half the size and weight of the last.
double Fbm(double x, double y, std::uint32_t seed, int octaves = 4) {
    double sum = 0, weight = 0.5, total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += weight * ValueNoise(x, y, seed + 131u * static_cast<std::uint32_t>(i));
        total += weight;
        x *= 2.03;
        y *= 2.03;
        weight *= 0.5;
    }
    return sum / total;
}

// ---------------------------------------------------------------------------
// Colours

QColor Rgb(int r, int g, int b, int a = 255) {
    return QColor(r, g, b, a);
}

QColor Mix(const QColor& a, const QColor& b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t),
                            static_cast<float>(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

QColor Scaled(const QColor& c, double k) {
    auto ch = [k](int v) { return std::clamp(static_cast<int>(std::lround(v * k)), 0, 255); };
    return QColor(ch(c.red()), ch(c.green()), ch(c.blue()), c.alpha());
}

QColor WithAlpha(QColor c, double a) {
    c.setAlphaF(static_cast<float>(std::clamp(a, 0.0, 1.0)));
    return c;
}

// ---------------------------------------------------------------------------
// Canvas and painting helpers

QImage NewCanvas(const QColor& fill = Qt::black) {
    QImage img(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    img.fill(fill);
    return img;
}

void Prepare(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setPen(Qt::NoPen);
}

using Stops = std::initializer_list<std::pair<double, QColor>>;

QLinearGradient Linear(QPointF a, QPointF b, Stops stops) {
    QLinearGradient g(a, b);
    for (const auto& [t, c] : stops)
        g.setColorAt(t, c);
    return g;
}

void FillRectGradient(QPainter& p, const QRectF& r, Stops stops) {
    p.fillRect(r, Linear(r.topLeft(), r.bottomLeft(), stops));
}

// Light that adds to what is below it, falling off smoothly; sy squashes it
// vertically (a pool of light on the ground).
void Glow(QPainter& p, QPointF c, double radius, const QColor& colour, double strength,
          double sy = 1.0, double sx = 1.0) {
    if (radius <= 0)
        return;
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_Plus);
    p.translate(c);
    p.scale(sx, sy);
    QRadialGradient g(QPointF(0, 0), radius);
    for (int i = 0; i <= 10; ++i) {
        double t = i / 10.0;
        double a = strength * std::pow(1.0 - t, 2.4);
        g.setColorAt(t, WithAlpha(colour, a));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QPointF(0, 0), radius, radius);
    p.restore();
}

QPainterPath Polygon(std::initializer_list<QPointF> pts) {
    QPainterPath path;
    bool first = true;
    for (const QPointF& pt : pts) {
        if (first) {
            path.moveTo(pt);
            first = false;
        } else {
            path.lineTo(pt);
        }
    }
    path.closeSubpath();
    return path;
}

QPainterPath Ellipse(QPointF c, double rx, double ry) {
    QPainterPath path;
    path.addEllipse(c, rx, ry);
    return path;
}

// A skyline or hill line from the left edge to the right, closed down to `bottom`.
QPainterPath Ridge(double baseY, double amplitude, double scale, std::uint32_t seed,
                   double bottom = kHeight, int octaves = 5) {
    QPainterPath path;
    path.moveTo(-10, bottom);
    for (int x = -10; x <= kWidth + 10; x += 3) {
        double n = Fbm(x / scale, 0.37, seed, octaves);
        path.lineTo(x, baseY - amplitude * n);
    }
    path.lineTo(kWidth + 10, bottom);
    path.closeSubpath();
    return path;
}

// ---------------------------------------------------------------------------
// Pixel operations on a finished canvas

template <typename Fn>
void ForEachPixel(QImage& img, Fn fn) {
    for (int y = 0; y < img.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            fn(x, y, row[x]);
    }
}

int Clamp8(double v) {
    return std::clamp(static_cast<int>(std::lround(v)), 0, 255);
}

// Film grain: breaks up the banding that the 256-colour reduction would make
// of long, slow gradients.
void Grain(QImage& img, std::uint64_t seed, double amount) {
    Rng rng(seed);
    ForEachPixel(img, [&](int, int, QRgb& px) {
        double n = (rng.Uniform() + rng.Uniform() - 1.0) * amount;
        px = qRgba(Clamp8(qRed(px) + n), Clamp8(qGreen(px) + n), Clamp8(qBlue(px) + n), qAlpha(px));
    });
}

// The three message lines are white text with no box: the lower part of every
// scene is kept dark so that they stay readable.
void DarkenBottom(QImage& img, int fromY, double bottomFactor) {
    ForEachPixel(img, [&](int, int y, QRgb& px) {
        if (y < fromY)
            return;
        double t = SmoothStep(fromY, img.height(), y);
        double k = 1.0 - (1.0 - bottomFactor) * t;
        px = qRgba(Clamp8(qRed(px) * k), Clamp8(qGreen(px) * k), Clamp8(qBlue(px) * k), qAlpha(px));
    });
}

// Drifting mist in a horizontal band, thickest at its middle.
void Mist(QImage& img, double y0, double y1, const QColor& colour, double strength,
          std::uint32_t seed, double scaleX = 160, double scaleY = 30) {
    double mid = (y0 + y1) / 2, half = (y1 - y0) / 2;
    ForEachPixel(img, [&](int x, int y, QRgb& px) {
        if (y < y0 || y > y1)
            return;
        double band = 1.0 - std::pow(std::abs(y - mid) / half, 2.0);
        double n = Fbm(x / scaleX, y / scaleY, seed, 4);
        double a = strength * band * SmoothStep(0.35, 0.8, n);
        px = qRgba(Clamp8(qRed(px) + (colour.red() - qRed(px)) * a),
                   Clamp8(qGreen(px) + (colour.green() - qGreen(px)) * a),
                   Clamp8(qBlue(px) + (colour.blue() - qBlue(px)) * a), qAlpha(px));
    });
}

// Three box blurs approximate a Gaussian; used for glows around text and
// for out-of-focus lights.
void BoxBlur(QImage& img, int radius) {
    if (radius < 1)
        return;
    const int w = img.width(), h = img.height();
    std::vector<std::array<int, 4>> line(static_cast<size_t>(std::max(w, h)));
    auto pass = [&](bool horizontal) {
        int n = horizontal ? w : h, lines = horizontal ? h : w;
        for (int l = 0; l < lines; ++l) {
            auto at = [&](int i) -> QRgb& {
                return horizontal ? reinterpret_cast<QRgb*>(img.scanLine(l))[i]
                                  : reinterpret_cast<QRgb*>(img.scanLine(i))[l];
            };
            for (int i = 0; i < n; ++i) {
                QRgb px = at(i);
                line[static_cast<size_t>(i)] = {qRed(px), qGreen(px), qBlue(px), qAlpha(px)};
            }
            std::array<int, 4> sum{0, 0, 0, 0};
            auto sample = [&](int i) -> const std::array<int, 4>& {
                return line[static_cast<size_t>(std::clamp(i, 0, n - 1))];
            };
            for (int i = -radius; i <= radius; ++i)
                for (int c = 0; c < 4; ++c)
                    sum[static_cast<size_t>(c)] += sample(i)[static_cast<size_t>(c)];
            const int div = 2 * radius + 1;
            for (int i = 0; i < n; ++i) {
                at(i) = qRgba(sum[0] / div, sum[1] / div, sum[2] / div, sum[3] / div);
                const auto& add = sample(i + radius + 1);
                const auto& sub = sample(i - radius);
                for (size_t c = 0; c < 4; ++c)
                    sum[c] += add[c] - sub[c];
            }
        }
    };
    for (int k = 0; k < 3; ++k) {
        pass(true);
        pass(false);
    }
}

// ---------------------------------------------------------------------------
// Sky

// Most stars are faint; a few bright ones get a halo. Fewer show near the
// horizon, where the air is thicker.
void Stars(QPainter& p, Rng& rng, int count, const QRectF& area, double brightness) {
    p.save();
    p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        double x = area.left() + rng.Uniform() * area.width();
        double v = std::pow(rng.Uniform(), 1.4);
        double y = area.top() + v * area.height();
        double fade = 1.0 - 0.75 * v;
        double mag = std::pow(rng.Uniform(), 3.0);
        QColor tint = Mix(Rgb(255, 224, 196), Rgb(196, 214, 255), rng.Uniform());
        double a = (0.18 + 0.82 * mag) * fade * brightness;
        p.setBrush(WithAlpha(tint, a));
        double r = 0.55 + 0.9 * mag;
        p.drawEllipse(QPointF(x, y), r, r);
        if (mag > 0.7 && brightness > 0.3) {
            Glow(p, QPointF(x, y), 5 + 7 * mag, tint, 0.35 * a);
        }
    }
    p.restore();
}

void Moon(QPainter& p, QPointF c, double r, std::uint32_t seed, double halo = 1.0) {
    Glow(p, c, r * 7, Rgb(70, 88, 150), 0.30 * halo);
    Glow(p, c, r * 2.6, Rgb(170, 182, 226), 0.45 * halo);
    QRadialGradient body(c - QPointF(r * 0.3, r * 0.3), r * 1.45);
    body.setColorAt(0, Rgb(255, 253, 242));
    body.setColorAt(0.6, Rgb(236, 236, 240));
    body.setColorAt(1, Rgb(196, 200, 220));
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawEllipse(c, r, r);
    // The darker "seas": low-frequency noise inside the disc.
    const int size = static_cast<int>(std::ceil(r * 2));
    QImage seas(size, size, QImage::Format_ARGB32_Premultiplied);
    seas.fill(Qt::transparent);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            double dx = (x + 0.5 - r) / r, dy = (y + 0.5 - r) / r;
            double d = dx * dx + dy * dy;
            if (d >= 1.0)
                continue;
            double n = Fbm(dx * 1.8 + 3.1, dy * 1.8 + 1.7, seed, 5);
            double a = SmoothStep(0.48, 0.66, n) * 0.32 * (1.0 - d * d);
            QColor s = WithAlpha(Rgb(140, 146, 170), a);
            seas.setPixelColor(x, y, s);
        }
    }
    p.drawImage(QPointF(c.x() - r, c.y() - r), seas);
    p.restore();
}

// ---------------------------------------------------------------------------
// A pinhole camera for scenes built in three dimensions: x to the right, y up,
// z away from the viewer; units are roughly metres.

struct V3 {
    double x, y, z;
};

struct Camera {
    double cx = kWidth / 2.0;
    double cy = 300;
    double focal = 420;
    double height = 1.6;
    double x = 0;

    QPointF operator()(double X, double Y, double Z) const {
        return {cx + focal * (X - x) / Z, cy - focal * (Y - height) / Z};
    }
    QPointF operator()(const V3& v) const { return (*this)(v.x, v.y, v.z); }
    QPolygonF Quad(const V3& a, const V3& b, const V3& c, const V3& d) const {
        return QPolygonF({(*this)(a), (*this)(b), (*this)(c), (*this)(d)});
    }
    double Scale(double Z) const { return focal / Z; }
};

void FillPolygon(QPainter& p, const QPolygonF& poly, const QBrush& brush) {
    p.setPen(Qt::NoPen);
    p.setBrush(brush);
    p.drawPolygon(poly);
}

QFont Font(const char* family, double pixelSize, int weight = QFont::Normal) {
    QFont f(QString::fromLatin1(family));
    f.setPixelSize(static_cast<int>(std::lround(pixelSize)));
    f.setWeight(static_cast<QFont::Weight>(weight));
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

const char* kMincho = "IPAMincho";
const char* kPMincho = "IPAPMincho";  // proportional Latin letters, for the name
const char* kGothic = "IPAPGothic";

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// ---------------------------------------------------------------------------
// Shared scenery pieces

// A Japanese street lamp: a pole with a bell-shaped lamp, seen from the front.
void StreetLamp(QPainter& p, QPointF foot, double height, double s, const QColor& light,
                double glowScale = 1.0) {
    QPointF top(foot.x(), foot.y() - height);
    p.setPen(Qt::NoPen);
    p.setBrush(Rgb(22, 24, 34));
    p.drawRect(QRectF(foot.x() - 2.2 * s, top.y(), 4.4 * s, height));
    // The arm and the lamp head.
    p.drawRect(QRectF(foot.x() - 2.2 * s, top.y() - 2 * s, 22 * s, 3.5 * s));
    QPointF lamp(foot.x() + 18 * s, top.y() + 6 * s);
    QPainterPath shade;
    shade.moveTo(lamp.x() - 9 * s, lamp.y());
    shade.cubicTo(lamp.x() - 7 * s, lamp.y() - 8 * s, lamp.x() + 7 * s, lamp.y() - 8 * s,
                  lamp.x() + 9 * s, lamp.y());
    shade.closeSubpath();
    p.setBrush(Rgb(30, 32, 42));
    p.drawPath(shade);
    p.setBrush(glowScale > 0 ? Mix(light, Qt::white, 0.6) : Rgb(90, 86, 96));
    p.drawEllipse(QPointF(lamp.x(), lamp.y() + 1.5 * s), 5.5 * s, 3 * s);
    Glow(p, lamp, 26 * s * glowScale, light, 0.9);
    Glow(p, lamp, 90 * s * glowScale, light, 0.25);
}

// Morning over a picture painted for the night: the shadows lifted and warmed,
// as the sun comes up behind the viewer.
void MorningLight(QImage& img, const QColor& warm, double lift) {
    ForEachPixel(img, [&](int, int, QRgb& px) {
        auto channel = [&](int v, int w) {
            const double t = v / 255.0;
            return Clamp8(255 * (t + (1 - t) * lift * (w / 255.0)));
        };
        px = qRgb(channel(qRed(px), warm.red()), channel(qGreen(px), warm.green()),
                  channel(qBlue(px), warm.blue()));
    });
}

// ---------------------------------------------------------------------------
// Standing figures. Each is painted with antialiasing onto a transparent
// canvas, then made into the game's form: every pixel is either opaque or
// pure black, because the game takes exactly black as "background shows".

QImage NewFigureCanvas() {
    QImage img(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

// A part of a figure lit from the upper left: lighter on its left, in shade on
// its right.
void Part(QPainter& p, const QPainterPath& path, const QColor& base, double contrast = 0.3) {
    QRectF b = path.boundingRect();
    QLinearGradient g(b.left(), b.top(), b.right(), b.top() + 0.3 * b.width());
    g.setColorAt(0, Scaled(base, 1 + contrast));
    g.setColorAt(0.45, base);
    g.setColorAt(1, Scaled(base, 1 - contrast));
    p.setPen(Qt::NoPen);
    p.fillPath(path, g);
}

void Stroke(QPainter& p, const QPainterPath& path, const QColor& colour, double width) {
    QPen pen(colour, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.strokePath(path, pen);
}

void Line(QPainter& p, QPointF a, QPointF b, const QColor& colour, double width) {
    QPainterPath path;
    path.moveTo(a);
    path.lineTo(b);
    Stroke(p, path, colour, width);
}

QPainterPath Curve(QPointF a, QPointF c1, QPointF c2, QPointF b) {
    QPainterPath path;
    path.moveTo(a);
    path.cubicTo(c1, c2, b);
    return path;
}

// Paints `shade` only where `within` is: shadows and light that stay on a part.
void ShadeWithin(QPainter& p, const QPainterPath& within, const QPainterPath& shade,
                 const QBrush& brush) {
    p.save();
    p.setClipPath(within);
    p.setPen(Qt::NoPen);
    p.setBrush(brush);
    p.drawPath(shade);
    p.restore();
}

// The same shape seen in a mirror about the figure's middle line x = axis.
QPainterPath Mirrored(const QPainterPath& path, double axis) {
    QTransform t(-1, 0, 0, 1, 2 * axis, 0);
    return t.map(path);
}

QPainterPath Mirrored(const QPainterPath& path) {
    return Mirrored(path, kWidth / 2.0);
}

// Eyes seen at this size: an iris, a lash line and a catch light.
void Eye(QPainter& p, QPointF c, double size, const QColor& iris, const QColor& lash,
         double lidTilt) {
    p.setPen(Qt::NoPen);
    p.setBrush(Rgb(236, 232, 236));
    p.drawEllipse(c, 5.6 * size, 3.6 * size);
    p.setBrush(iris);
    p.drawEllipse(c + QPointF(0, 0.4 * size), 3.4 * size, 4.0 * size);
    p.setBrush(Scaled(iris, 0.45));
    p.drawEllipse(c + QPointF(0, 0.6 * size), 1.6 * size, 2.0 * size);
    p.setBrush(Rgb(255, 255, 255, 230));
    p.drawEllipse(c + QPointF(-1.4 * size, -1.4 * size), 1.1 * size, 1.1 * size);
    Stroke(
        p,
        Curve(c + QPointF(-6.4 * size, 0.6 * size + lidTilt), c + QPointF(-3 * size, -4.2 * size),
              c + QPointF(3 * size, -4.4 * size), c + QPointF(6.6 * size, -0.4 * size - lidTilt)),
        lash, 1.8 * size);
}

// A figure made smaller about the middle of the bottom edge, where it stands:
// the boy is eight years old among grown-ups.
QImage Smaller(const QImage& art, double k) {
    QImage out = NewFigureCanvas();
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.translate(kWidth / 2.0, kHeight);
    p.scale(k, k);
    p.translate(-kWidth / 2.0, -kHeight);
    p.drawImage(0, 0, art);
    return out;
}

// A figure moved sideways, for the scenes that open the choice window over
// the middle of the picture: the face stays in sight beside it.
QImage Beside(const QImage& art, double dx) {
    QImage out = NewFigureCanvas();
    QPainter p(&out);
    p.drawImage(QPointF(dx, 0), art);
    return out;
}

// The finished character picture, 24-bit: black where the scene shows.
QImage FinishFigure(const QImage& art) {
    const int w = art.width(), h = art.height();
    auto inside = [&](int x, int y) {
        // The figure is cut by the bottom edge of the picture: below the
        // picture counts as more of the figure, so no outline runs along it.
        if (y >= h)
            return x >= 0 && x < w && qAlpha(art.pixel(x, h - 1)) >= 128;
        if (x < 0 || y < 0 || x >= w)
            return false;
        return qAlpha(art.pixel(x, y)) >= 128;
    };
    const QColor outline = Rgb(26, 22, 40);
    const QColor rim = Rgb(168, 184, 230);
    QImage out(w, h, QImage::Format_RGB32);
    out.fill(Qt::black);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!inside(x, y))
                continue;
            // Distance to the nearest pixel of the scene, up to 3.
            double dist = 4;
            for (int dy = -3; dy <= 3; ++dy) {
                for (int dx = -3; dx <= 3; ++dx) {
                    if ((dx || dy) && !inside(x + dx, y + dy)) {
                        dist = std::min(dist, std::sqrt(double(dx * dx + dy * dy)));
                    }
                }
            }
            // The figure's own colour, not its blend with transparency, so the
            // edge has no dark fringe of its own.
            QColor c = QColor::fromRgba(qUnpremultiply(art.pixel(x, y)));
            c.setAlpha(255);
            // Moonlight catches the edges that face the upper left.
            if (dist > 1.5 && (!inside(x - 4, y - 3) || !inside(x - 2, y - 2))) {
                c = Mix(c, rim, 0.22);
            }
            // A thin deliberate line around the figure, as in cel drawing.
            if (dist <= 1.0) {
                c = Mix(c, outline, 0.85);
            } else if (dist <= 1.5) {
                c = Mix(c, outline, 0.5);
            } else if (dist <= 2.3) {
                c = Mix(c, outline, 0.2);
            }
            // The message lines cross the lower part of the figure; and the
            // whole figure takes a little of the night's blue, to sit in
            // the scenes rather than on them.
            double k = 1.0 - 0.42 * SmoothStep(470, 600, y);
            int r = Clamp8(c.red() * k * 0.88), g = Clamp8(c.green() * k * 0.9),
                b = Clamp8(c.blue() * k * 0.97);
            if (r == 0 && g == 0 && b == 0)
                b = 1;  // pure black would be a hole
            out.setPixel(x, y, qRgb(r, g, b));
        }
    }
    return out;
}

// How a figure's face looks: as drawn, in tears (or afraid), or laughing.
enum class Mood { Calm, Tears, Smile };

// Paints a mood over a face drawn calm: eyes at `left` and `right`, the mouth
// at `mouth`, `size` the eyes' scale. Drawn before the hair that falls over
// the face.
void Expression(QPainter& p, Mood mood, QPointF left, QPointF right, QPointF mouth,
                const QColor& skin, const QColor& lash, double size) {
    if (mood == Mood::Calm)
        return;
    p.setPen(Qt::NoPen);
    // The calm mouth is painted out first.
    p.setBrush(skin);
    p.drawEllipse(mouth, 8 * size, 3.6 * size);
    if (mood == Mood::Smile) {
        // Eyes closed in laughter: arcs bowed upwards, and an open smile.
        for (QPointF c : {left, right}) {
            p.setBrush(skin);
            p.drawEllipse(c, 7 * size, 5 * size);
            Stroke(p,
                   Curve(c + QPointF(-5.6 * size, 1.2 * size), c + QPointF(-2.6 * size, -3 * size),
                         c + QPointF(2.6 * size, -3 * size), c + QPointF(5.6 * size, 1.2 * size)),
                   lash, 1.9 * size);
        }
        QPainterPath smile;
        smile.moveTo(mouth + QPointF(-6 * size, -1.5 * size));
        smile.cubicTo(mouth + QPointF(-3 * size, -0.5 * size),
                      mouth + QPointF(3 * size, -0.5 * size),
                      mouth + QPointF(6 * size, -1.5 * size));
        smile.cubicTo(mouth + QPointF(4 * size, 4.5 * size), mouth + QPointF(-4 * size, 4.5 * size),
                      mouth + QPointF(-6 * size, -1.5 * size));
        p.setBrush(Rgb(150, 60, 70));
        p.drawPath(smile);
        p.setBrush(Rgb(226, 120, 126));
        p.drawEllipse(mouth + QPointF(0, 2.2 * size), 2.6 * size, 1.1 * size);
        return;
    }
    // Tears: lids lowered over the eyes, drops running down the cheeks, the
    // mouth pulled down.
    for (QPointF c : {left, right}) {
        QPainterPath lid;
        lid.moveTo(c + QPointF(-7 * size, -5 * size));
        lid.lineTo(c + QPointF(7 * size, -5 * size));
        lid.lineTo(c + QPointF(7 * size, -0.6 * size));
        lid.cubicTo(c + QPointF(3 * size, 0.4 * size), c + QPointF(-3 * size, 0.4 * size),
                    c + QPointF(-7 * size, -0.6 * size));
        lid.closeSubpath();
        p.setBrush(skin);
        p.drawPath(lid);
        Stroke(p,
               Curve(c + QPointF(-6 * size, -0.4 * size), c + QPointF(-3 * size, 0.8 * size),
                     c + QPointF(3 * size, 0.8 * size), c + QPointF(6 * size, -0.4 * size)),
               lash, 1.8 * size);
        const QPointF from = c + QPointF((c.x() < mouth.x() ? -2 : 2) * size, 3.6 * size);
        Stroke(p,
               Curve(from, from + QPointF(-0.8 * size, 6 * size),
                     from + QPointF(0.6 * size, 12 * size), from + QPointF(0, 17 * size)),
               Rgb(170, 200, 240, 190), 2.2 * size);
        p.setBrush(Rgb(220, 236, 255, 230));
        p.drawEllipse(from + QPointF(0, 18 * size), 1.8 * size, 2.4 * size);
    }
    Stroke(p,
           Curve(mouth + QPointF(-4.5 * size, 1.6 * size), mouth + QPointF(-2 * size, -1 * size),
                 mouth + QPointF(2 * size, -1 * size), mouth + QPointF(4.5 * size, 1.6 * size)),
           Rgb(170, 96, 100), 1.6 * size);
}

// A fringe of hair: a dome over the head whose lower edge is a row of soft
// locks. `edge` runs from right to left as lock tip, then the notch after it.
QPainterPath Fringe(QPointF left, QPointF right, double top, const std::vector<QPointF>& edge) {
    QPainterPath path;
    path.moveTo(left);
    double mid = (left.x() + right.x()) / 2, half = (right.x() - left.x()) / 2;
    path.cubicTo(left.x() - 2, top + 0.3 * (left.y() - top), mid - 0.6 * half, top, mid, top);
    path.cubicTo(mid + 0.6 * half, top, right.x() + 2, top + 0.3 * (right.y() - top), right.x(),
                 right.y());
    for (size_t i = 0; i + 1 < edge.size(); i += 2)
        path.quadTo(edge[i], edge[i + 1]);
    path.closeSubpath();
    return path;
}

// Figure 1: the childhood friend. Shoulder-length hair, a duffle coat, a
// striped scarf, hands in her pockets.
QImage FigureFriend(Mood mood) {
    QImage img = NewFigureCanvas();
    QPainter p(&img);
    Prepare(p);
    const QColor hair = Rgb(80, 52, 46);
    const QColor coat = Rgb(122, 46, 58);
    const QColor skin = Rgb(246, 220, 204);
    const QColor scarf = Rgb(230, 222, 204);
    const QColor stripe = Rgb(178, 54, 56);

    QPainterPath backHair;
    backHair.moveTo(400, 182);
    backHair.cubicTo(371, 182, 354, 201, 353, 233);
    backHair.cubicTo(352, 264, 350, 292, 342, 318);
    backHair.quadTo(350, 324, 358, 318);
    backHair.quadTo(366, 326, 376, 318);
    backHair.lineTo(424, 318);
    backHair.quadTo(434, 326, 442, 318);
    backHair.quadTo(450, 324, 458, 318);
    backHair.cubicTo(450, 292, 448, 264, 447, 233);
    backHair.cubicTo(446, 201, 429, 182, 400, 182);
    Part(p, backHair, Scaled(hair, 0.78));

    // The coat: narrower at the waist, flaring to the hem.
    QPainterPath body;
    body.moveTo(374, 296);
    body.cubicTo(352, 300, 332, 308, 322, 322);
    body.cubicTo(310, 340, 305, 372, 306, 410);
    body.cubicTo(307, 450, 306, 500, 298, 640);
    body.lineTo(502, 640);
    body.cubicTo(494, 500, 493, 450, 494, 410);
    body.cubicTo(495, 372, 490, 340, 478, 322);
    body.cubicTo(468, 308, 448, 300, 426, 296);
    body.closeSubpath();
    Part(p, body, coat, 0.22);
    // Folds and the front opening.
    Stroke(p, Curve({376, 420}, {372, 480}, {366, 560}, {362, 640}), Scaled(coat, 0.78), 2.2);
    Stroke(p, Curve({424, 420}, {430, 480}, {436, 560}, {440, 640}), Scaled(coat, 0.74), 2.2);
    Stroke(p, Curve({401, 310}, {402, 420}, {401, 520}, {402, 640}), Scaled(coat, 0.55), 1.8);

    // Sleeves: the arms come down the sides, the hands into the pockets.
    QPainterPath sleeve;
    sleeve.moveTo(323, 322);
    sleeve.cubicTo(311, 342, 305, 376, 306, 412);
    sleeve.cubicTo(307, 440, 310, 466, 322, 492);
    sleeve.lineTo(356, 484);
    sleeve.cubicTo(350, 456, 348, 420, 350, 384);
    sleeve.cubicTo(351, 360, 346, 336, 323, 322);
    sleeve.closeSubpath();
    Part(p, sleeve, Scaled(coat, 1.08), 0.28);
    Part(p, Mirrored(sleeve), Scaled(coat, 0.9), 0.28);
    Stroke(p, Curve({318, 430}, {326, 436}, {336, 438}, {346, 436}), Scaled(coat, 0.75), 1.6);
    Stroke(p, Curve({482, 430}, {474, 436}, {464, 438}, {454, 436}), Scaled(coat, 0.6), 1.6);
    QPainterPath cuff = Polygon({{319, 484}, {355, 476}, {358, 488}, {323, 496}});
    Part(p, cuff, Scaled(coat, 0.85));
    Part(p, Mirrored(cuff), Scaled(coat, 0.7));
    QPainterPath flap = Polygon({{316, 490}, {362, 480}, {364, 492}, {320, 502}});
    Part(p, flap, Scaled(coat, 0.72));
    Part(p, Mirrored(flap), Scaled(coat, 0.6));

    // Toggles with their cord loops.
    for (int i = 0; i < 4; ++i) {
        double y = 350 + i * 42;
        const QColor cord = Rgb(64, 42, 38);
        Stroke(p, Curve({390, y - 2}, {384, y - 4}, {384, y + 4}, {392, y + 3}), cord, 1.6);
        Stroke(p, Curve({410, y - 2}, {416, y - 4}, {416, y + 4}, {408, y + 3}), cord, 1.6);
        p.setBrush(Rgb(216, 192, 152));
        p.drawRoundedRect(QRectF(389, y - 3, 22, 6), 3, 3);
        p.setBrush(Rgb(160, 132, 96));
        p.drawRoundedRect(QRectF(389, y + 1, 22, 2), 1, 1);
    }
    // The hood gathered behind the neck.
    QPainterPath hood;
    hood.moveTo(354, 312);
    hood.cubicTo(364, 292, 436, 292, 446, 312);
    hood.cubicTo(430, 324, 370, 324, 354, 312);
    Part(p, hood, Scaled(coat, 0.7));

    // Neck with the shadow of the chin.
    QPainterPath neck = Polygon({{389, 258}, {411, 258}, {412, 292}, {388, 292}});
    Part(p, neck, Scaled(skin, 0.92));
    ShadeWithin(p, neck, Ellipse({400, 266}, 16, 9), Rgb(206, 160, 150, 210));

    // Scarf: a thick wrap and one end hanging down the front.
    QPainterPath end = Polygon({{372, 300}, {404, 304}, {400, 408}, {366, 404}});
    Part(p, end, Scaled(scarf, 0.92), 0.2);
    for (double y : {360.0, 372.0}) {
        ShadeWithin(p, end, Polygon({{360, y}, {410, y + 1}, {410, y + 6}, {360, y + 5}}), stripe);
    }
    for (int i = 0; i < 7; ++i) {
        double x = 368 + i * 4.8;
        Line(p, {x, 403 + i * 0.6}, {x - 0.5, 415 + i * 0.6}, Scaled(scarf, 0.82), 2);
    }
    QPainterPath wrap;
    wrap.moveTo(362, 286);
    wrap.cubicTo(378, 276, 422, 276, 438, 286);
    wrap.cubicTo(442, 294, 442, 302, 438, 310);
    wrap.cubicTo(420, 320, 380, 320, 362, 310);
    wrap.cubicTo(358, 302, 358, 294, 362, 286);
    wrap.closeSubpath();
    Part(p, wrap, scarf, 0.22);
    for (double y : {291.0, 299.0}) {
        QPainterPath band;
        band.moveTo(350, y);
        band.cubicTo(380, y - 8, 420, y - 8, 450, y);
        band.lineTo(450, y + 3);
        band.cubicTo(420, y - 5, 380, y - 5, 350, y + 3);
        band.closeSubpath();
        ShadeWithin(p, wrap, band, stripe);
    }
    Stroke(p, Curve({366, 310}, {384, 318}, {416, 318}, {436, 310}), Scaled(scarf, 0.7), 1.5);

    // Face.
    QPainterPath face;
    face.moveTo(400, 271);
    face.cubicTo(385, 270, 372, 258, 371, 236);
    face.cubicTo(370, 212, 383, 198, 400, 198);
    face.cubicTo(417, 198, 430, 212, 429, 236);
    face.cubicTo(428, 258, 415, 270, 400, 271);
    Part(p, face, skin, 0.07);
    ShadeWithin(p, face, Ellipse({436, 240}, 16, 40), Rgb(220, 176, 166, 110));
    p.setBrush(Rgb(240, 150, 150, 70));
    p.drawEllipse(QPointF(382, 252), 7, 3.2);
    p.drawEllipse(QPointF(418, 252), 7, 3.2);
    Eye(p, {386, 240}, 1.0, Rgb(110, 68, 50), Rgb(52, 32, 36), 0);
    Eye(p, {414, 240}, 1.0, Rgb(110, 68, 50), Rgb(52, 32, 36), 0);
    Stroke(p, Curve({380, 229}, {384, 227}, {389, 227}, {393, 228}), Scaled(hair, 0.9), 1.4);
    Stroke(p, Curve({407, 228}, {411, 227}, {416, 227}, {420, 229}), Scaled(hair, 0.9), 1.4);
    Line(p, {401, 248}, {399.5, 252}, Rgb(212, 164, 150), 1.4);
    Stroke(p, Curve({394, 259.5}, {397, 261.5}, {403, 261.5}, {406, 259.5}), Rgb(186, 104, 104),
           1.6);
    Expression(p, mood, {386, 240}, {414, 240}, {400, 260.5}, skin, Rgb(52, 32, 36), 1.0);

    // Side locks framing the face, then the fringe.
    QPainterPath lock;
    lock.moveTo(360, 214);
    lock.cubicTo(355, 242, 358, 268, 371, 290);
    lock.cubicTo(371, 266, 371, 244, 378, 222);
    lock.closeSubpath();
    Part(p, lock, hair);
    Part(p, Mirrored(lock), Scaled(hair, 0.85));
    QPainterPath bangs = Fringe({360, 232}, {440, 232}, 186,
                                {{436, 229},
                                 {430, 220},
                                 {427, 229},
                                 {420, 214},
                                 {415, 227},
                                 {407, 213},
                                 {399, 226},
                                 {391, 213},
                                 {385, 226},
                                 {377, 215},
                                 {370, 230},
                                 {366, 220},
                                 {363, 231},
                                 {360, 232}});
    Part(p, bangs, hair, 0.25);
    // Shine on the crown and a few strands.
    const QColor shine = Rgb(160, 116, 100, 150);
    Stroke(p, Curve({378, 199}, {384, 195}, {392, 193}, {398, 193}), shine, 2.2);
    Stroke(p, Curve({406, 193}, {412, 193}, {418, 195}, {422, 198}), shine, 1.6);
    Stroke(p, Curve({383, 204}, {382, 210}, {380, 215}, {378, 219}), Scaled(hair, 0.6), 1.2);
    Stroke(p, Curve({412, 202}, {414, 208}, {416, 214}, {418, 220}), Scaled(hair, 0.6), 1.2);
    Stroke(p, Curve({352, 262}, {350, 284}, {348, 300}, {345, 314}), Scaled(hair, 1.4), 1.4);
    Stroke(p, Curve({448, 262}, {450, 284}, {452, 300}, {455, 314}), Scaled(hair, 1.2), 1.2);
    p.end();
    return img;
}

// Figure 2: the woman in the black coat. Long dark hair, a long dark navy
// coat with a high collar and a belt; she stands a little to the right.
QImage FigureWoman(Mood mood) {
    QImage img = NewFigureCanvas();
    QPainter p(&img);
    Prepare(p);
    p.translate(70, -14);
    const QColor hair = Rgb(30, 30, 52);
    const QColor coat = Rgb(34, 40, 74);
    const QColor skin = Rgb(238, 226, 228);
    const QColor sheen = Rgb(92, 98, 150, 170);

    QPainterPath backHair;
    backHair.moveTo(400, 176);
    backHair.cubicTo(368, 176, 350, 198, 350, 232);
    backHair.cubicTo(350, 290, 340, 360, 334, 440);
    backHair.quadTo(344, 452, 350, 444);
    backHair.quadTo(358, 458, 366, 446);
    backHair.lineTo(434, 446);
    backHair.quadTo(442, 458, 450, 444);
    backHair.quadTo(456, 452, 466, 440);
    backHair.cubicTo(460, 360, 450, 290, 450, 232);
    backHair.cubicTo(450, 198, 432, 176, 400, 176);
    Part(p, backHair, Scaled(hair, 0.8), 0.2);

    QPainterPath body;
    body.moveTo(380, 300);
    body.cubicTo(360, 304, 342, 310, 334, 322);
    body.cubicTo(324, 338, 322, 370, 324, 400);
    body.cubicTo(326, 420, 336, 436, 338, 450);
    body.cubicTo(336, 520, 326, 580, 316, 640);
    body.lineTo(484, 640);
    body.cubicTo(474, 580, 464, 520, 462, 450);
    body.cubicTo(464, 436, 474, 420, 476, 400);
    body.cubicTo(478, 370, 476, 338, 466, 322);
    body.cubicTo(458, 310, 440, 304, 420, 300);
    body.closeSubpath();
    Part(p, body, coat, 0.3);
    // Long folds of the skirt of the coat, the belt and its buckle.
    for (double x : {360.0, 384.0, 420.0, 444.0}) {
        Stroke(p,
               Curve({x + (x - 400) * 0.05, 452}, {x, 520}, {x + (x - 400) * 0.2, 580},
                     {x + (x - 400) * 0.3, 640}),
               Scaled(coat, 0.62), 2);
    }
    Stroke(p, Curve({404, 318}, {414, 380}, {412, 450}, {414, 640}), Scaled(coat, 0.5), 1.8);
    QPainterPath belt;
    belt.moveTo(334, 432);
    belt.cubicTo(370, 440, 430, 440, 466, 432);
    belt.lineTo(464, 446);
    belt.cubicTo(430, 454, 370, 454, 336, 446);
    belt.closeSubpath();
    Part(p, belt, Scaled(coat, 0.72));
    p.setBrush(Rgb(124, 128, 156));
    p.drawRoundedRect(QRectF(398, 436, 18, 14), 2, 2);
    p.setBrush(Scaled(coat, 0.72));
    p.drawRect(QRectF(402, 440, 10, 6));
    // Two rows of buttons.
    for (int i = 0; i < 3; ++i) {
        for (double x : {388.0, 426.0}) {
            p.setBrush(Rgb(96, 100, 132));
            p.drawEllipse(QPointF(x, 348 + i * 30), 3.4, 3.4);
            p.setBrush(Rgb(150, 156, 186));
            p.drawEllipse(QPointF(x - 0.8, 347 + i * 30), 1.3, 1.3);
        }
    }
    // Sleeves, and the pale hands below them.
    QPainterPath sleeve;
    sleeve.moveTo(336, 322);
    sleeve.cubicTo(324, 340, 320, 380, 322, 420);
    sleeve.cubicTo(324, 450, 326, 480, 330, 506);
    sleeve.lineTo(354, 504);
    sleeve.cubicTo(354, 470, 354, 420, 356, 380);
    sleeve.cubicTo(356, 352, 352, 332, 336, 322);
    sleeve.closeSubpath();
    for (bool left : {true, false}) {
        QPainterPath hand = Ellipse({342, 514}, 10, 14);
        if (!left)
            hand = Mirrored(hand);
        Part(p, hand, Scaled(skin, 0.9), 0.15);
        Part(p, left ? sleeve : Mirrored(sleeve), Scaled(coat, left ? 1.05 : 0.88), 0.3);
        QPainterPath cuff = Polygon({{328, 494}, {355, 492}, {355, 506}, {330, 508}});
        Part(p, left ? cuff : Mirrored(cuff), Scaled(coat, 0.7));
    }
    // The high collar, open at the throat.
    QPainterPath neck = Polygon({{390, 262}, {410, 262}, {411, 300}, {389, 300}});
    Part(p, neck, Scaled(skin, 0.9));
    ShadeWithin(p, neck, Ellipse({400, 268}, 14, 10), Rgb(190, 170, 186, 220));
    QPainterPath collar;
    collar.moveTo(370, 282);
    collar.cubicTo(376, 290, 390, 306, 400, 318);
    collar.cubicTo(410, 306, 424, 290, 430, 282);
    collar.cubicTo(446, 290, 454, 306, 458, 320);
    collar.cubicTo(440, 332, 420, 330, 400, 340);
    collar.cubicTo(380, 330, 360, 332, 342, 320);
    collar.cubicTo(346, 306, 354, 290, 370, 282);
    collar.closeSubpath();
    Part(p, collar, Scaled(coat, 1.12), 0.35);
    Stroke(p, Curve({372, 286}, {384, 300}, {394, 312}, {400, 318}), Scaled(coat, 0.55), 1.4);
    Stroke(p, Curve({428, 286}, {416, 300}, {406, 312}, {400, 318}), Scaled(coat, 0.55), 1.4);

    // Face: narrower and paler, eyes half-lowered.
    QPainterPath face;
    face.moveTo(400, 272);
    face.cubicTo(386, 271, 374, 258, 373, 234);
    face.cubicTo(372, 210, 384, 196, 400, 196);
    face.cubicTo(416, 196, 428, 210, 427, 234);
    face.cubicTo(426, 258, 414, 271, 400, 272);
    Part(p, face, skin, 0.07);
    ShadeWithin(p, face, Ellipse({434, 236}, 16, 40), Rgb(196, 180, 200, 120));
    Eye(p, {387, 238}, 0.95, Rgb(92, 78, 122), Rgb(26, 22, 40), 1.2);
    Eye(p, {413, 238}, 0.95, Rgb(92, 78, 122), Rgb(26, 22, 40), 1.2);
    // Heavy lids: the upper part of each eye in shadow.
    for (double x : {387.0, 413.0}) {
        QPainterPath lid = Ellipse({x, 232.5}, 6.5, 3.2);
        p.setBrush(Rgb(206, 190, 206, 200));
        p.drawPath(lid);
        Stroke(p, Curve({x - 6.5, 234}, {x - 3, 232}, {x + 3, 232}, {x + 6.8, 233.5}),
               Rgb(26, 22, 40), 1.8);
    }
    Stroke(p, Curve({379, 226}, {383, 223.5}, {389, 223}, {394, 224}), Rgb(40, 36, 60), 1.3);
    Stroke(p, Curve({406, 224}, {411, 223}, {417, 223.5}, {421, 226}), Rgb(40, 36, 60), 1.3);
    Line(p, {401, 246}, {400, 251}, Rgb(196, 176, 184), 1.3);
    QPainterPath lips;
    lips.moveTo(394, 259);
    lips.cubicTo(397, 257.5, 403, 257.5, 406, 259);
    lips.cubicTo(403, 262, 397, 262, 394, 259);
    p.setBrush(Rgb(164, 82, 100));
    p.drawPath(lips);
    Expression(p, mood, {387, 238}, {413, 238}, {400, 259.5}, skin, Rgb(26, 22, 40), 0.95);

    // Hair in front: locks over the shoulders onto the coat, and a long
    // fringe swept to one side.
    QPainterPath lockL;
    lockL.moveTo(358, 214);
    lockL.cubicTo(350, 270, 352, 330, 362, 420);
    lockL.quadTo(368, 428, 372, 418);
    lockL.cubicTo(372, 340, 370, 280, 378, 232);
    lockL.closeSubpath();
    QPainterPath lockR;
    lockR.moveTo(442, 214);
    lockR.cubicTo(450, 260, 452, 300, 448, 344);
    lockR.quadTo(440, 352, 436, 340);
    lockR.cubicTo(434, 300, 428, 260, 422, 230);
    lockR.closeSubpath();
    Part(p, lockL, hair, 0.3);
    Part(p, lockR, Scaled(hair, 0.85), 0.3);
    QPainterPath fringe;
    fringe.moveTo(358, 236);
    fringe.cubicTo(354, 200, 376, 184, 402, 184);
    fringe.cubicTo(428, 184, 446, 200, 444, 240);
    fringe.cubicTo(438, 228, 430, 220, 422, 216);
    fringe.quadTo(418, 232, 424, 246);
    fringe.cubicTo(412, 234, 402, 222, 396, 214);
    fringe.cubicTo(386, 218, 374, 224, 366, 236);
    fringe.quadTo(364, 226, 358, 236);
    fringe.closeSubpath();
    Part(p, fringe, hair, 0.3);
    Stroke(p, Curve({376, 196}, {386, 189}, {404, 188}, {418, 192}), sheen, 2.2);
    Stroke(p, Curve({356, 280}, {354, 320}, {356, 360}, {362, 400}), sheen, 1.4);
    Stroke(p, Curve({444, 270}, {446, 300}, {446, 320}, {444, 338}), WithAlpha(sheen, 0.4), 1.2);
    Stroke(p, Curve({398, 200}, {408, 206}, {416, 216}, {420, 230}), Scaled(hair, 1.5), 1.1);
    p.end();
    return img;
}

// Figure 3: the old bookshop owner. Slightly bent, round glasses, a knitted
// cardigan, an old book held in both hands.
QImage FigureOwner(Mood mood) {
    QImage img = NewFigureCanvas();
    QPainter p(&img);
    Prepare(p);
    p.translate(-6, 0);
    const QColor cardigan = Rgb(104, 96, 64);
    const QColor shirt = Rgb(222, 214, 192);
    const QColor skin = Rgb(226, 190, 164);
    const QColor grey = Rgb(196, 194, 188);

    // Rounded shoulders and a back that bends forward: the head sits low.
    QPainterPath body;
    body.moveTo(376, 296);
    body.cubicTo(350, 300, 326, 316, 318, 340);
    body.cubicTo(310, 362, 310, 400, 312, 440);
    body.cubicTo(314, 500, 312, 560, 310, 640);
    body.lineTo(490, 640);
    body.cubicTo(488, 560, 486, 500, 488, 440);
    body.cubicTo(490, 400, 490, 362, 482, 340);
    body.cubicTo(474, 316, 450, 300, 424, 296);
    body.closeSubpath();
    Part(p, body, cardigan, 0.25);
    // Knitted ribs.
    p.save();
    p.setClipPath(body);
    for (int x = 312; x < 490; x += 6) {
        Line(p, {double(x), 300}, {double(x) + 2, 640}, WithAlpha(Scaled(cardigan, 0.7), 0.35),
             1.2);
    }
    p.restore();
    // The shirt and tie in the V of the cardigan.
    QPainterPath vee = Polygon({{378, 298}, {422, 298}, {406, 400}, {394, 400}});
    Part(p, vee, shirt, 0.15);
    QPainterPath tie = Polygon({{396, 304}, {404, 304}, {407, 360}, {400, 392}, {393, 360}});
    Part(p, tie, Rgb(96, 40, 40), 0.2);
    QPainterPath collarL = Polygon({{378, 296}, {398, 302}, {390, 318}});
    Part(p, collarL, shirt, 0.1);
    Part(p, Mirrored(collarL), Scaled(shirt, 0.9), 0.1);
    // Cardigan edges with buttons.
    Stroke(p, Curve({376, 300}, {384, 340}, {392, 380}, {396, 404}), Scaled(cardigan, 1.25), 4);
    Stroke(p, Curve({424, 300}, {416, 340}, {408, 380}, {404, 404}), Scaled(cardigan, 0.85), 4);
    Stroke(p, Curve({398, 404}, {399, 480}, {400, 560}, {400, 640}), Scaled(cardigan, 0.6), 3);
    for (int i = 0; i < 4; ++i) {
        double y = 412 + i * 36;
        p.setBrush(Rgb(66, 50, 36));
        p.drawEllipse(QPointF(404, y), 4.2, 4.2);
        p.setBrush(Rgb(120, 96, 70));
        p.drawEllipse(QPointF(403, y - 1), 1.5, 1.5);
    }

    // The book, held at the waist.
    QPainterPath book = Polygon({{352, 420}, {446, 414}, {450, 474}, {356, 480}});
    Part(p, book, Rgb(112, 42, 38), 0.25);
    QPainterPath pages = Polygon({{356, 480}, {450, 474}, {451, 480}, {358, 486}});
    Part(p, pages, Rgb(214, 200, 168), 0.1);
    Stroke(p, Curve({364, 428}, {390, 426}, {420, 424}, {440, 422}), Rgb(190, 156, 90), 1.4);
    Stroke(p, Curve({366, 470}, {392, 468}, {420, 466}, {442, 464}), Rgb(190, 156, 90), 1.4);
    p.setBrush(Rgb(180, 146, 82));
    p.drawRect(QRectF(388, 440, 24, 12));

    // Arms bent to hold it: sleeves over the sides of the body.
    QPainterPath sleeve;
    sleeve.moveTo(320, 336);
    sleeve.cubicTo(310, 360, 308, 400, 312, 440);
    sleeve.cubicTo(316, 464, 332, 472, 354, 468);
    sleeve.lineTo(366, 440);
    sleeve.cubicTo(350, 440, 344, 430, 344, 410);
    sleeve.cubicTo(346, 380, 346, 350, 320, 336);
    sleeve.closeSubpath();
    Part(p, sleeve, Scaled(cardigan, 1.05), 0.3);
    Part(p, Mirrored(sleeve), Scaled(cardigan, 0.85), 0.3);
    for (bool left : {true, false}) {
        QPainterPath hand;
        hand.moveTo(350, 440);
        hand.cubicTo(358, 434, 368, 436, 369, 446);
        hand.cubicTo(370, 458, 364, 466, 354, 466);
        hand.closeSubpath();
        Part(p, left ? hand : Mirrored(hand), left ? skin : Scaled(skin, 0.9), 0.15);
        QPainterPath knuckles = Curve({360, 442}, {362, 448}, {363, 454}, {361, 460});
        Stroke(p, left ? knuckles : Mirrored(knuckles), Scaled(skin, 0.75), 1.2);
        QPainterPath cuff = Polygon({{340, 444}, {356, 436}, {360, 468}, {344, 474}});
        Part(p, left ? cuff : Mirrored(cuff), Scaled(cardigan, 0.78));
    }

    // Head bowed forward, low between the shoulders.
    QPainterPath neck = Polygon({{386, 270}, {414, 270}, {416, 300}, {384, 300}});
    Part(p, neck, Scaled(skin, 0.88));
    QPainterPath ears = Ellipse({366, 252}, 6, 10).united(Ellipse({434, 252}, 6, 10));
    Part(p, ears, Scaled(skin, 0.92));
    QPainterPath head;
    head.moveTo(400, 292);
    head.cubicTo(382, 292, 370, 276, 369, 252);
    head.cubicTo(368, 228, 380, 212, 400, 212);
    head.cubicTo(420, 212, 432, 228, 431, 252);
    head.cubicTo(430, 276, 418, 292, 400, 292);
    Part(p, head, skin, 0.1);
    ShadeWithin(p, head, Ellipse({438, 260}, 18, 44), Rgb(190, 150, 128, 120));
    // A shine on the bald crown; white hair at the sides and back.
    ShadeWithin(p, head, Ellipse({392, 220}, 14, 6), Rgb(250, 226, 206, 160));
    for (double s : {1.0, -1.0}) {
        QPainterPath side;
        side.moveTo(400 - s * 30, 226);
        side.cubicTo(400 - s * 36, 236, 400 - s * 36, 256, 400 - s * 31, 270);
        side.cubicTo(400 - s * 28, 258, 400 - s * 28, 244, 400 - s * 25, 232);
        side.closeSubpath();
        Part(p, side, s > 0 ? grey : Scaled(grey, 0.85), 0.15);
    }
    // Wrinkles, bushy brows, a moustache.
    Stroke(p, Curve({384, 226}, {392, 224}, {408, 224}, {416, 226}), Scaled(skin, 0.8), 1);
    Stroke(p, Curve({387, 231}, {394, 229}, {406, 229}, {413, 231}), Scaled(skin, 0.82), 1);
    Stroke(p, Curve({378, 240}, {383, 236}, {390, 236}, {394, 239}), grey, 3);
    Stroke(p, Curve({406, 239}, {410, 236}, {417, 236}, {422, 240}), Scaled(grey, 0.9), 3);
    for (double x : {387.0, 413.0}) {
        Stroke(p, Curve({x - 5, 248}, {x - 2, 246}, {x + 2, 246}, {x + 5, 248}), Rgb(60, 44, 40),
               1.8);
        Stroke(p, Curve({x - 5, 253}, {x - 2, 254.5}, {x + 2, 254.5}, {x + 5, 253}),
               Scaled(skin, 0.78), 1);
    }
    Stroke(p, Curve({402, 248}, {404, 256}, {404, 262}, {400, 264}), Scaled(skin, 0.78), 1.4);
    QPainterPath moustache;
    moustache.moveTo(400, 268);
    moustache.cubicTo(392, 264, 384, 266, 380, 274);
    moustache.cubicTo(388, 272, 394, 274, 400, 273);
    moustache.cubicTo(406, 274, 412, 272, 420, 274);
    moustache.cubicTo(416, 266, 408, 264, 400, 268);
    Part(p, moustache, grey, 0.2);
    Stroke(p, Curve({392, 280}, {396, 281}, {404, 281}, {408, 280}), Rgb(160, 110, 100), 1.4);
    Expression(p, mood, {387, 249}, {413, 249}, {400, 280.5}, skin, Rgb(60, 44, 40), 0.9);
    // Round glasses with a glint of light on the lenses.
    const QColor frame = Rgb(176, 146, 88);
    for (double x : {386.0, 414.0}) {
        p.setBrush(Rgb(230, 236, 246, 50));
        p.drawEllipse(QPointF(x, 250), 11, 10);
        Stroke(p, Ellipse({x, 250}, 11, 10), frame, 1.6);
        Stroke(p, Curve({x - 6, 244}, {x - 4, 242}, {x - 1, 241}, {x + 2, 241}),
               Rgb(255, 255, 255, 200), 1.4);
    }
    Stroke(p, Curve({397, 249}, {399, 247}, {401, 247}, {403, 249}), frame, 1.4);
    Line(p, {375, 248}, {367, 246}, frame, 1.4);
    Line(p, {425, 248}, {433, 246}, frame, 1.4);
    p.end();
    return img;
}

// Figure 4: the boy in a yukata who appears at the shrine. A child's size,
// a fox mask pushed to the side of his head, a water balloon on a string.
QImage FigureBoy(Mood mood) {
    QImage img = NewFigureCanvas();
    QPainter p(&img);
    Prepare(p);
    const QColor yukata = Rgb(40, 56, 104);
    const QColor skin = Rgb(242, 210, 186);
    const QColor hair = Rgb(44, 36, 38);

    // The wide sleeves hang below the arms.
    QPainterPath sleeve;
    sleeve.moveTo(344, 366);
    sleeve.cubicTo(328, 380, 314, 410, 308, 440);
    sleeve.lineTo(306, 498);
    sleeve.quadTo(308, 508, 320, 508);
    sleeve.lineTo(362, 506);
    sleeve.lineTo(366, 400);
    sleeve.closeSubpath();
    QPainterPath body;
    body.moveTo(378, 346);
    body.cubicTo(360, 350, 346, 356, 340, 370);
    body.cubicTo(336, 400, 338, 440, 340, 480);
    body.cubicTo(340, 540, 338, 590, 336, 640);
    body.lineTo(464, 640);
    body.cubicTo(462, 590, 460, 540, 460, 480);
    body.cubicTo(462, 440, 464, 400, 460, 370);
    body.cubicTo(454, 356, 440, 350, 422, 346);
    body.closeSubpath();
    // The pattern: white cross-hatched wells and dots, as on summer cloth.
    auto pattern = [&](const QPainterPath& clip) {
        p.save();
        p.setClipPath(clip);
        for (int row = 0; row < 12; ++row) {
            for (int col = 0; col < 8; ++col) {
                double x = 300 + col * 30 + (row % 2) * 15, y = 350 + row * 26;
                const QColor white = Rgb(214, 222, 236, 200);
                if ((row + col) % 3 == 0) {
                    Line(p, {x - 6, y - 3}, {x + 6, y - 3}, white, 1.6);
                    Line(p, {x - 6, y + 3}, {x + 6, y + 3}, white, 1.6);
                    Line(p, {x - 3, y - 6}, {x - 3, y + 6}, white, 1.6);
                    Line(p, {x + 3, y - 6}, {x + 3, y + 6}, white, 1.6);
                } else {
                    p.setBrush(WithAlpha(white, 0.5));
                    p.drawEllipse(QPointF(x, y), 1.6, 1.6);
                }
            }
        }
        p.restore();
    };
    Part(p, body, yukata, 0.25);
    pattern(body);
    for (bool left : {true, false}) {
        QPainterPath s = left ? sleeve : Mirrored(sleeve);
        Part(p, s, Scaled(yukata, left ? 1.1 : 0.85), 0.25);
        pattern(s);
        Stroke(p,
               left ? Curve({362, 410}, {356, 440}, {352, 470}, {350, 504})
                    : Mirrored(Curve({362, 410}, {356, 440}, {352, 470}, {350, 504})),
               Scaled(yukata, 0.55), 1.6);
    }
    // Hands at the ends of the sleeves; the right one holds the string.
    QPainterPath handL = Ellipse({346, 512}, 9, 11);
    Part(p, handL, skin, 0.15);
    QPainterPath handR = Mirrored(handL);
    Part(p, handR, Scaled(skin, 0.9), 0.15);
    Line(p, {454, 520}, {458, 548}, Rgb(230, 226, 220), 1.4);
    QPainterPath balloon = Ellipse({459, 562}, 15, 14);
    Part(p, balloon, Rgb(226, 82, 96), 0.2);
    ShadeWithin(p, balloon, Polygon({{440, 556}, {480, 552}, {480, 558}, {440, 562}}),
                Rgb(250, 220, 120));
    ShadeWithin(p, balloon, Polygon({{440, 568}, {480, 564}, {480, 567}, {440, 571}}),
                Rgb(90, 170, 220));
    p.setBrush(Rgb(255, 255, 255, 170));
    p.drawEllipse(QPointF(453, 556), 3.5, 2.5);
    // The sash, and the crossed collar, left over right.
    QPainterPath obi = Polygon({{339, 448}, {461, 448}, {461, 478}, {339, 478}});
    Part(p, obi, Rgb(188, 146, 64), 0.25);
    Line(p, {339, 455}, {461, 455}, Rgb(150, 112, 46), 1.2);
    Line(p, {339, 471}, {461, 471}, Rgb(150, 112, 46), 1.2);
    QPainterPath neck = Polygon({{388, 326}, {412, 326}, {414, 360}, {386, 360}});
    Part(p, neck, Scaled(skin, 0.9));
    ShadeWithin(p, neck, Ellipse({400, 332}, 16, 9), Rgb(214, 170, 150, 220));
    QPainterPath collarL;
    collarL.moveTo(380, 346);
    collarL.lineTo(392, 346);
    collarL.lineTo(432, 448);
    collarL.lineTo(416, 448);
    collarL.closeSubpath();
    QPainterPath collarR;
    collarR.moveTo(420, 346);
    collarR.lineTo(408, 346);
    collarR.lineTo(400, 380);
    collarR.lineTo(406, 388);
    collarR.closeSubpath();
    Part(p, collarR, Rgb(30, 40, 76), 0.2);
    Part(p, collarL, Rgb(30, 40, 76), 0.2);
    Line(p, {384, 346}, {424, 448}, Rgb(70, 90, 140), 1.2);

    // Head: rounder, with short hair.
    QPainterPath backHair = Ellipse({400, 294}, 36, 40);
    Part(p, backHair, Scaled(hair, 0.8));
    QPainterPath face;
    face.moveTo(400, 336);
    face.cubicTo(383, 335, 369, 320, 368, 298);
    face.cubicTo(367, 274, 381, 262, 400, 262);
    face.cubicTo(419, 262, 433, 274, 432, 298);
    face.cubicTo(431, 320, 417, 335, 400, 336);
    Part(p, face, skin, 0.07);
    ShadeWithin(p, face, Ellipse({438, 300}, 16, 40), Rgb(220, 172, 150, 110));
    Eye(p, {386, 304}, 1.08, Rgb(70, 50, 44), Rgb(40, 28, 30), -0.5);
    Eye(p, {414, 304}, 1.08, Rgb(70, 50, 44), Rgb(40, 28, 30), -0.5);
    Stroke(p, Curve({379, 293}, {383, 291}, {389, 291}, {393, 292}), hair, 1.6);
    Stroke(p, Curve({407, 292}, {411, 291}, {417, 291}, {421, 293}), hair, 1.6);
    Line(p, {401, 312}, {400, 316}, Rgb(212, 164, 146), 1.3);
    Stroke(p, Curve({396, 324}, {398, 325}, {402, 325}, {404, 324}), Rgb(176, 104, 100), 1.5);
    Expression(p, mood, {386, 304}, {414, 304}, {400, 324.5}, skin, Rgb(40, 28, 30), 1.08);
    QPainterPath fringe = Fringe({364, 302}, {436, 302}, 250,
                                 {{434, 298},
                                  {428, 282},
                                  {423, 298},
                                  {417, 280},
                                  {411, 298},
                                  {404, 279},
                                  {397, 297},
                                  {391, 279},
                                  {385, 296},
                                  {378, 281},
                                  {372, 298},
                                  {368, 288},
                                  {366, 302},
                                  {364, 302}});
    Part(p, fringe, hair, 0.25);
    Stroke(p, Curve({380, 262}, {388, 257}, {402, 256}, {414, 259}), Rgb(100, 90, 100, 150), 2);

    // The fox mask, pushed up onto the side of his head.
    p.save();
    p.translate(438, 270);
    p.rotate(28);
    QPainterPath mask;
    mask.moveTo(0, 30);
    mask.cubicTo(-14, 28, -22, 12, -22, -4);
    mask.lineTo(-20, -30);
    mask.lineTo(-8, -16);
    mask.cubicTo(-4, -18, 4, -18, 8, -16);
    mask.lineTo(20, -30);
    mask.lineTo(22, -4);
    mask.cubicTo(22, 12, 14, 28, 0, 30);
    mask.closeSubpath();
    Part(p, mask, Rgb(240, 236, 228), 0.12);
    const QColor red = Rgb(200, 52, 44);
    p.setBrush(red);
    p.drawPath(Polygon({{-17, -24}, {-10, -16}, {-16, -12}}));
    p.drawPath(Polygon({{17, -24}, {10, -16}, {16, -12}}));
    Stroke(p, Curve({-15, 0}, {-11, -5}, {-6, -5}, {-3, -2}), red, 2.4);
    Stroke(p, Curve({15, 0}, {11, -5}, {6, -5}, {3, -2}), red, 2.4);
    Stroke(p, Curve({-8, 4}, {-5, 1}, {-2, 1}, {-1, 3}), Rgb(30, 26, 30), 1.6);
    Stroke(p, Curve({8, 4}, {5, 1}, {2, 1}, {1, 3}), Rgb(30, 26, 30), 1.6);
    p.setBrush(Rgb(30, 26, 30));
    p.drawEllipse(QPointF(0, 22), 2.6, 2);
    Stroke(p, Curve({-6, 26}, {-2, 28}, {2, 28}, {6, 26}), red, 1.4);
    p.restore();
    Stroke(p, Curve({368, 286}, {380, 278}, {410, 272}, {420, 276}), Rgb(196, 60, 50), 1.4);
    p.end();
    return img;
}

// Figure 5: the station attendant. Cap with a badge, a uniform with brass
// buttons, a hand lantern held at his side.
QImage FigureAttendant(Mood mood) {
    QImage img = NewFigureCanvas();
    QPainter p(&img);
    Prepare(p);
    const QColor uniform = Rgb(46, 56, 84);
    const QColor skin = Rgb(232, 196, 170);
    const QColor brass = Rgb(214, 176, 86);
    const QColor lampLight = Rgb(255, 214, 130);

    QPainterPath body;
    body.moveTo(376, 296);
    body.cubicTo(352, 300, 330, 308, 320, 324);
    body.cubicTo(310, 346, 306, 380, 308, 420);
    body.cubicTo(310, 500, 308, 560, 304, 640);
    body.lineTo(496, 640);
    body.cubicTo(492, 560, 490, 500, 492, 420);
    body.cubicTo(494, 380, 490, 346, 480, 324);
    body.cubicTo(470, 308, 448, 300, 424, 296);
    body.closeSubpath();
    Part(p, body, uniform, 0.25);
    // The lantern's warm light on the near side of the coat.
    p.save();
    p.setClipPath(body);
    Glow(p, {284, 520}, 120, Rgb(200, 120, 50), 0.5);
    p.restore();
    // Lapels, shirt and tie.
    QPainterPath shirt = Polygon({{380, 296}, {420, 296}, {404, 372}, {396, 372}});
    Part(p, shirt, Rgb(224, 228, 232), 0.1);
    Part(p, Polygon({{396, 300}, {404, 300}, {406, 352}, {400, 370}, {394, 352}}), Rgb(30, 34, 54),
         0.2);
    QPainterPath lapel = Polygon({{374, 298}, {398, 376}, {388, 380}, {360, 330}, {372, 318}});
    Part(p, lapel, Scaled(uniform, 1.15), 0.2);
    Part(p, Mirrored(lapel), Scaled(uniform, 0.85), 0.2);
    Stroke(p, Curve({400, 376}, {401, 460}, {400, 540}, {401, 640}), Scaled(uniform, 0.55), 2);
    for (int i = 0; i < 4; ++i) {
        double y = 394 + i * 38;
        p.setBrush(Scaled(brass, 0.7));
        p.drawEllipse(QPointF(410, y), 4.4, 4.4);
        p.setBrush(brass);
        p.drawEllipse(QPointF(409.4, y - 0.6), 3.2, 3.2);
        p.setBrush(Rgb(255, 240, 190));
        p.drawEllipse(QPointF(408.4, y - 1.6), 1.1, 1.1);
    }
    // Breast pocket and a name badge.
    Part(p, Polygon({{428, 392}, {466, 390}, {466, 398}, {428, 400}}), Scaled(uniform, 0.75));
    p.setBrush(Rgb(210, 212, 206));
    p.drawRect(QRectF(432, 376, 24, 8));
    // Shoulder straps.
    for (bool left : {true, false}) {
        QPainterPath strap = Polygon({{334, 314}, {366, 304}, {368, 312}, {338, 322}});
        Part(p, left ? strap : Mirrored(strap), Scaled(uniform, 0.8));
        p.setBrush(brass);
        p.drawEllipse(left ? QPointF(360, 309) : QPointF(440, 309), 2.4, 2.4);
    }

    // The lantern hangs from his right hand, beside the body; it is drawn
    // before the arm so that the hand covers the top of its handle.
    QPainterPath lantern;
    lantern.moveTo(266, 486);
    lantern.lineTo(302, 486);
    lantern.lineTo(306, 496);
    lantern.lineTo(306, 548);
    lantern.lineTo(298, 556);
    lantern.lineTo(270, 556);
    lantern.lineTo(262, 548);
    lantern.lineTo(262, 496);
    lantern.closeSubpath();
    Part(p, lantern, Rgb(62, 70, 66), 0.3);
    QPainterPath glass = Polygon({{268, 500}, {300, 500}, {300, 540}, {268, 540}});
    QRadialGradient flame(QPointF(282, 522), 24);
    flame.setColorAt(0, Rgb(255, 250, 220));
    flame.setColorAt(0.4, lampLight);
    flame.setColorAt(1, Rgb(226, 140, 60));
    p.fillPath(glass, flame);
    Line(p, {284, 500}, {284, 540}, Rgb(62, 70, 66), 2);
    Line(p, {268, 520}, {300, 520}, Rgb(62, 70, 66, 120), 1.4);
    Part(p, Polygon({{272, 486}, {296, 486}, {292, 470}, {276, 470}}), Rgb(74, 82, 76), 0.3);
    Stroke(p, Curve({276, 472}, {276, 456}, {292, 456}, {292, 472}), Rgb(40, 44, 44), 3);
    Part(p, Polygon({{274, 470}, {294, 470}, {294, 474}, {274, 474}}), Rgb(74, 82, 76), 0.3);

    QPainterPath armR;
    armR.moveTo(322, 322);
    armR.cubicTo(308, 346, 300, 390, 294, 430);
    armR.lineTo(282, 458);
    armR.lineTo(304, 466);
    armR.lineTo(318, 436);
    armR.cubicTo(330, 400, 344, 360, 344, 336);
    armR.closeSubpath();
    Part(p, armR, Scaled(uniform, 1.1), 0.3);
    Part(p, Polygon({{282, 452}, {304, 460}, {300, 468}, {278, 460}}), Scaled(uniform, 0.7));
    QPainterPath fist = Ellipse({286, 468}, 11, 10);
    Part(p, fist, skin, 0.2);
    Stroke(p, Curve({280, 466}, {284, 470}, {290, 470}, {294, 466}), Scaled(skin, 0.75), 1.2);
    QPainterPath armL;
    armL.moveTo(478, 322);
    armL.cubicTo(492, 346, 494, 390, 494, 430);
    armL.lineTo(492, 500);
    armL.lineTo(466, 500);
    armL.cubicTo(464, 440, 460, 380, 456, 340);
    armL.closeSubpath();
    Part(p, armL, Scaled(uniform, 0.88), 0.3);
    Part(p, Polygon({{466, 490}, {492, 490}, {492, 502}, {466, 502}}), Scaled(uniform, 0.65));
    Part(p, Ellipse({479, 512}, 11, 12), Scaled(skin, 0.88), 0.15);

    // Head under the cap; short hair behind it fills out to the cap's rim.
    Part(p, Ellipse({400, 232}, 33, 28), Rgb(46, 38, 38), 0.1);
    QPainterPath neck = Polygon({{388, 262}, {412, 262}, {413, 298}, {387, 298}});
    Part(p, neck, Scaled(skin, 0.9));
    ShadeWithin(p, neck, Ellipse({400, 270}, 16, 10), Rgb(190, 150, 130, 220));
    QPainterPath ears = Ellipse({368, 246}, 5, 9).united(Ellipse({432, 246}, 5, 9));
    Part(p, ears, Scaled(skin, 0.92));
    QPainterPath face;
    face.moveTo(400, 280);
    face.cubicTo(384, 280, 371, 266, 370, 244);
    face.cubicTo(369, 222, 382, 208, 400, 208);
    face.cubicTo(418, 208, 431, 222, 430, 244);
    face.cubicTo(429, 266, 416, 280, 400, 280);
    Part(p, face, skin, 0.1);
    ShadeWithin(p, face, Ellipse({436, 250}, 16, 40), Rgb(196, 150, 126, 110));
    ShadeWithin(p, face, Ellipse({400, 214}, 40, 12), Rgb(150, 110, 96, 140));
    for (double s : {1.0, -1.0}) {
        QPainterPath side = Polygon(
            {{400 - s * 31, 222}, {400 - s * 25, 222}, {400 - s * 27, 246}, {400 - s * 31, 238}});
        Part(p, side, Rgb(206, 204, 200), 0.1);
    }
    // An old man's face: white brows, lines at the eyes and down the cheeks.
    for (double x : {387.0, 413.0}) {
        p.setBrush(Rgb(56, 40, 38));
        p.drawEllipse(QPointF(x, 244), 3.2, 2.6);
        Stroke(p, Curve({x - 5.5, 243}, {x - 2, 240}, {x + 2, 240}, {x + 5.5, 243}),
               Rgb(56, 40, 38), 1.6);
        Stroke(p, Curve({x - 6, 234}, {x - 2, 231.5}, {x + 2, 231.5}, {x + 6, 233}),
               Rgb(222, 220, 216), 2.6);
        Stroke(p, Curve({x - 5, 249}, {x - 2, 250.5}, {x + 2, 250.5}, {x + 5, 249}),
               Scaled(skin, 0.8), 1);
        const double out = x < 400 ? -1 : 1;
        for (double dy : {-2.0, 1.0, 4.0})
            Line(p, {x + out * 7, 243 + dy * 0.6}, {x + out * 11, 242 + dy}, Scaled(skin, 0.8),
                 0.9);
    }
    Stroke(p, Curve({401, 248}, {403, 256}, {403, 259}, {399, 261}), Scaled(skin, 0.76), 1.4);
    for (double s : {1.0, -1.0})
        Stroke(p,
               Curve({400 - s * 9, 258}, {400 - s * 12, 263}, {400 - s * 12, 268},
                     {400 - s * 10, 273}),
               Scaled(skin, 0.8), 1.1);
    Stroke(p, Curve({393, 270}, {397, 272}, {403, 272}, {407, 270}), Rgb(160, 100, 92), 1.6);
    Expression(p, mood, {387, 244}, {413, 244}, {400, 271}, skin, Rgb(56, 40, 38), 0.9);
    QPainterPath moustache;
    moustache.moveTo(400, 264);
    moustache.cubicTo(393, 261, 386, 263, 383, 270);
    moustache.cubicTo(390, 268, 395, 269, 400, 268);
    moustache.cubicTo(405, 269, 410, 268, 417, 270);
    moustache.cubicTo(414, 263, 407, 261, 400, 264);
    Part(p, moustache, Rgb(218, 216, 212), 0.15);
    // The cap: crown, band, badge, and a glossy peak.
    QPainterPath crown;
    crown.moveTo(368, 218);
    crown.cubicTo(362, 206, 364, 196, 372, 190);
    crown.cubicTo(390, 182, 410, 182, 428, 190);
    crown.cubicTo(436, 196, 438, 206, 432, 218);
    crown.closeSubpath();
    Part(p, crown, Rgb(38, 44, 70), 0.25);
    Part(p, Polygon({{368, 210}, {432, 210}, {432, 220}, {368, 220}}), Rgb(26, 30, 48), 0.2);
    Line(p, {368, 214}, {432, 214}, Scaled(brass, 0.8), 1.6);
    QPainterPath badge;
    badge.moveTo(400, 192);
    badge.lineTo(408, 199);
    badge.lineTo(400, 208);
    badge.lineTo(392, 199);
    badge.closeSubpath();
    Part(p, badge, brass, 0.3);
    QPainterPath peak;
    peak.moveTo(366, 218);
    peak.cubicTo(380, 228, 420, 228, 434, 218);
    peak.lineTo(432, 222);
    peak.cubicTo(418, 234, 382, 234, 368, 222);
    peak.closeSubpath();
    Part(p, peak, Rgb(30, 30, 38), 0.3);
    Stroke(p, Curve({376, 223}, {388, 227}, {404, 227}, {414, 225}), Rgb(120, 126, 150, 160), 1.2);
    p.end();
    return img;
}

// ---------------------------------------------------------------------------
// Backgrounds

// Light from a set of lamps at a point, for shading scenery built in 3D:
// a dim ambient part and a soft fall-off around each lamp.
struct Lamp {
    V3 at;
    double reach;
    double power;
};

double LightAt(const V3& v, const std::vector<Lamp>& lamps, double ambient) {
    double sum = ambient;
    for (const Lamp& l : lamps) {
        double dx = v.x - l.at.x, dy = v.y - l.at.y, dz = v.z - l.at.z;
        double d2 = dx * dx + dy * dy + dz * dz;
        sum += l.power / (1.0 + d2 / (l.reach * l.reach));
    }
    return sum;
}

// Night air: far things fade into the sky colour near the horizon.
QColor Fog(const QColor& c, const QColor& air, double z, double distance) {
    return Mix(c, air, 1.0 - std::exp(-z / distance));
}

// A lit colour: the base scaled by the light, warmed where the lamps reach.
QColor Lit(const QColor& base, double light, double ambient = 0.45,
           const QColor& warm = Rgb(255, 186, 110)) {
    double extra = std::max(0.0, light - ambient);
    double k = ambient + 0.4 * extra;
    double w = 0.13 * std::min(extra, 1.5);
    return QColor(Clamp8(base.red() * k + warm.red() * w),
                  Clamp8(base.green() * k + warm.green() * w),
                  Clamp8(base.blue() * k + warm.blue() * w));
}

void DrawTextIn(QPainter& p, const QRectF& r, const QString& text, const QFont& font,
                const QColor& colour, int flags = Qt::AlignCenter) {
    p.save();
    p.setFont(font);
    p.setPen(colour);
    p.drawText(r, flags, text);
    p.restore();
}

// Text written down a narrow board, one character under the other.
void VerticalText(QPainter& p, const QRectF& r, const QString& text, const QFont& font,
                  const QColor& colour) {
    const int n = static_cast<int>(text.size());
    const double step = r.height() / n;
    for (int i = 0; i < n; ++i) {
        DrawTextIn(p, QRectF(r.left(), r.top() + i * step, r.width(), step), text.mid(i, 1), font,
                   colour);
    }
}

// 1: the old shopping street at night. Shutters down, a few signs still lit,
// lamps down the middle of the street, the paving wet.
void ClockTower(QPainter& p, double cx, double baseY, double s, const QColor& stone, bool clockLit,
                bool detail, double hours);
constexpr double kStoppedAt = 9 + 40 / 60.0;

QImage BackgroundArcade() {
    QImage img = NewCanvas();
    QPainter p(&img);
    Prepare(p);
    Rng rng(101);
    Camera cam;
    cam.cy = 318;
    cam.focal = 430;
    const double wall = 5.2;
    const QColor air = Rgb(46, 42, 76);

    FillRectGradient(p, QRectF(0, 0, kWidth, kHeight),
                     {{0.0, Rgb(6, 8, 24)},
                      {0.35, Rgb(18, 20, 48)},
                      {0.53, Rgb(58, 46, 82)},
                      {0.56, Rgb(30, 28, 46)},
                      {1.0, Rgb(10, 10, 18)}});
    Stars(p, rng, 120, QRectF(250, 0, 300, 260), 0.6);
    // Beyond the end of the street, the clock tower, its lit face stopped.
    ClockTower(p, 430, 300, 0.4, Rgb(34, 32, 52), true, true, kStoppedAt);

    std::vector<Lamp> lamps;
    const std::vector<double> lampZ = {7, 15, 25, 38, 56};
    for (double z : lampZ) {
        lamps.push_back({{-4.3, 4.4, z}, 2.6, 0.8});
        lamps.push_back({{4.3, 4.4, z + 3}, 2.6, 0.8});
    }

    // The far end of the street: a dark row of houses across it.
    {
        const double z = 75;
        QPolygonF far = cam.Quad({-wall, 0, z}, {-wall, 9, z}, {wall, 9, z}, {wall, 0, z});
        FillPolygon(p, far, Fog(Rgb(30, 30, 44), air, z, 60));
        for (int i = 0; i < 6; ++i) {
            double x = -wall + 0.8 + i * 1.7;
            if (!rng.Chance(0.5))
                continue;
            QPolygonF win =
                cam.Quad({x, 3.5, z}, {x, 4.5, z}, {x + 0.8, 4.5, z}, {x + 0.8, 3.5, z});
            FillPolygon(p, win, Rgb(200, 150, 90));
        }
    }

    // Paving: wet stone, a grid of joints.
    {
        QPolygonF road = cam.Quad({-wall, 0, 2}, {-wall, 0, 75}, {wall, 0, 75}, {wall, 0, 2});
        FillPolygon(p, road,
                    Linear({0, cam.cy}, {0, kHeight},
                           {{0, Rgb(40, 36, 56)}, {0.3, Rgb(30, 30, 44)}, {1, Rgb(20, 20, 30)}}));
        p.setPen(QPen(Rgb(14, 14, 22, 160), 1));
        for (double x = -wall; x <= wall; x += 1.3)
            p.drawLine(cam(x, 0, 2), cam(x, 0, 75));
        for (double z = 2; z < 75; z *= 1.12)
            p.drawLine(cam(-wall, 0, z), cam(wall, 0, z));
        p.setPen(Qt::NoPen);
        // A gutter along each side.
        for (double s : {-1.0, 1.0}) {
            FillPolygon(p,
                        cam.Quad({s * (wall - 0.5), 0, 2}, {s * (wall - 0.5), 0, 75},
                                 {s * (wall - 0.35), 0, 75}, {s * (wall - 0.35), 0, 2}),
                        Rgb(14, 14, 22));
        }
    }

    const char* signs[] = {"書店", "喫茶", "薬局", "青果", "理容", "時計", "酒店",
                           "豆腐", "写真", "呉服", "金物", "菓子", "精肉", "文具"};
    const QColor walls[] = {Rgb(50, 46, 58), Rgb(58, 48, 48), Rgb(42, 50, 58), Rgb(54, 52, 46),
                            Rgb(46, 42, 52)};
    // The shops, far ones first so the near ones cover them.
    for (double side : {-1.0, 1.0}) {
        std::vector<std::pair<double, double>> shops;
        for (double z = 2.5; z < 75;) {
            double depth = rng.Range(4.0, 6.5);
            shops.push_back({z, z + depth});
            z += depth;
        }
        for (auto it = shops.rbegin(); it != shops.rend(); ++it) {
            const double z0 = it->first, z1 = it->second, zm = (z0 + z1) / 2;
            const double x = side * wall;
            const double h = rng.Range(6.2, 9.0);
            const QColor base = walls[rng.Int(0, 4)];
            auto face = [&](double y0, double y1, double a, double b) {
                return cam.Quad({x, y0, z0 + a}, {x, y1, z0 + a}, {x, y1, z1 - b}, {x, y0, z1 - b});
            };
            auto lit = [&](const QColor& c, double y) {
                return Fog(Lit(c, LightAt({x, y, zm}, lamps, 0.45)), air, zm, 55);
            };
            // The wall, and the roof edge above it.
            FillPolygon(p, face(0, h, 0, 0), lit(base, 5));
            FillPolygon(p, face(h - 0.3, h, -0.1, -0.1), lit(Scaled(base, 0.6), h));
            // Upper windows: a few still lit.
            for (int w = 0; w < 2; ++w) {
                double a = 0.5 + w * (z1 - z0) / 2, b = (z1 - z0) - a - (z1 - z0) / 2 + 0.9;
                QPolygonF win = face(3.9, 5.6, a, b);
                if (rng.Chance(0.3)) {
                    FillPolygon(
                        p, win,
                        Linear(win.boundingRect().topLeft(), win.boundingRect().bottomLeft(),
                               {{0, Fog(Rgb(255, 206, 140), air, zm, 90)},
                                {1, Fog(Rgb(200, 120, 70), air, zm, 90)}}));
                } else {
                    FillPolygon(p, win, lit(Rgb(26, 30, 52), 4.5));
                }
                p.setPen(QPen(lit(Scaled(base, 0.5), 4.5), std::max(1.0, cam.Scale(zm) * 0.06)));
                p.drawLine((win[0] + win[1]) / 2, (win[2] + win[3]) / 2);
                p.setPen(Qt::NoPen);
            }
            // The sign band over the shop front.
            const bool bright = rng.Chance(0.2);
            QPolygonF band = face(2.7, 3.5, 0.2, 0.2);
            QColor boardColour = bright ? Rgb(236, 226, 200) : lit(Rgb(70, 60, 52), 3);
            FillPolygon(p, band, boardColour);
            if (bright) {
                QPointF c = band.boundingRect().center();
                Glow(p, c, cam.Scale(zm) * 2.2, Rgb(255, 220, 170), 0.35);
            }
            // Shop front: most shutters are down; one or two shops are open.
            QPolygonF front = face(0, 2.7, 0.2, 0.2);
            if (rng.Chance(0.12) && zm > 8) {
                FillPolygon(
                    p, front,
                    Linear(front.boundingRect().topLeft(), front.boundingRect().bottomLeft(),
                           {{0, Rgb(255, 214, 150)}, {1, Rgb(170, 110, 60)}}));
                for (int k = 1; k < 4; ++k) {
                    QPolygonF shelf = face(k * 0.6, k * 0.6 + 0.12, 0.3, 0.3);
                    FillPolygon(p, shelf, Rgb(120, 80, 50));
                }
                Glow(p, front.boundingRect().center(), cam.Scale(zm) * 3.0, Rgb(255, 190, 110),
                     0.4);
            } else {
                QColor metal = lit(Rgb(74, 80, 96), 1.4);
                FillPolygon(p, front, metal);
                p.setPen(QPen(Scaled(metal, 0.72), 1));
                for (double y = 0.1; y < 2.7; y += std::max(0.12, 2.0 / cam.Scale(zm))) {
                    p.drawLine(cam(x, y, z0 + 0.2), cam(x, y, z1 - 0.2));
                }
                p.setPen(Qt::NoPen);
                FillPolygon(p, face(0, 0.12, 0.2, 0.2), Scaled(metal, 0.6));
            }
            // A board standing out from the wall, lit from inside.
            if (rng.Chance(0.4) && zm > 6) {
                const double zb = z0 + 0.4, xin = side * (wall - 0.8);
                QPolygonF board =
                    cam.Quad({xin, 3.8, zb}, {xin, 6.6, zb}, {x, 6.6, zb}, {x, 3.8, zb});
                const QColor colours[] = {Rgb(214, 64, 52), Rgb(236, 232, 214), Rgb(232, 190, 70),
                                          Rgb(70, 130, 190)};
                QColor bc = colours[rng.Int(0, 3)];
                FillPolygon(p, board, Fog(bc, air, zb, 120));
                QRectF br = board.boundingRect();
                VerticalText(p,
                             br.adjusted(br.width() * 0.1, br.height() * 0.06, -br.width() * 0.1,
                                         -br.height() * 0.06),
                             U(signs[static_cast<size_t>(rng.Int(0, 13))]),
                             Font(kMincho, br.width() * 0.7),
                             bc.lightness() > 160 ? Rgb(60, 30, 30) : Rgb(255, 246, 230));
                Glow(p, br.center(), br.height() * 1.2, bc, 0.45);
            }
        }
    }

    // A vending machine glowing by the right-hand wall.
    {
        const double z0 = 9.2, z1 = 10.1, xf = wall - 0.8;
        QPolygonF front = cam.Quad({xf, 0, z0}, {xf, 1.85, z0}, {xf, 1.85, z1}, {xf, 0, z1});
        QPolygonF side = cam.Quad({xf, 0, z0}, {xf, 1.85, z0}, {wall, 1.85, z0}, {wall, 0, z0});
        FillPolygon(p, side, Rgb(44, 48, 64));
        FillPolygon(p, front, Rgb(226, 236, 246));
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 4; ++c) {
                double y = 1.25 + 0.17 * r, z = z0 + 0.1 + 0.18 * c;
                const QColor cans[] = {Rgb(200, 50, 50), Rgb(60, 110, 190), Rgb(230, 180, 60),
                                       Rgb(80, 160, 90)};
                FillPolygon(p,
                            cam.Quad({xf, y, z}, {xf, y + 0.12, z}, {xf, y + 0.12, z + 0.1},
                                     {xf, y, z + 0.1}),
                            cans[(r + c) % 4]);
            }
        }
        FillPolygon(p,
                    cam.Quad({xf, 0.3, z0 + 0.1}, {xf, 0.55, z0 + 0.1}, {xf, 0.55, z1 - 0.1},
                             {xf, 0.3, z1 - 0.1}),
                    Rgb(40, 44, 56));
        QPointF c = front.boundingRect().center();
        Glow(p, c, 120, Rgb(160, 200, 255), 0.5);
        Glow(p, cam(xf - 1.0, 0, (z0 + z1) / 2), 110, Rgb(140, 180, 240), 0.35, 0.35);
    }

    // The street's name on an arch over the road.
    {
        const double z = 19;
        for (double s : {-1.0, 1.0}) {
            FillPolygon(
                p, cam.Quad({s * 4.9, 0, z}, {s * 4.9, 6.4, z}, {s * 4.7, 6.4, z}, {s * 4.7, 0, z}),
                Rgb(24, 24, 34));
        }
        QPolygonF arch = cam.Quad({-4.9, 5.6, z}, {-4.9, 6.5, z}, {4.9, 6.5, z}, {4.9, 5.6, z});
        FillPolygon(p, arch, Rgb(34, 32, 46));
        QRectF r = arch.boundingRect();
        DrawTextIn(p, r.adjusted(0, 2, 0, -2), U("月見通り商店街"),
                   Font(kMincho, r.height() * 0.72), Rgb(250, 222, 160));
        for (int i = 0; i < 14; ++i) {
            QPointF b = cam(-4.6 + i * 9.2 / 13, 5.5, z);
            p.setBrush(Rgb(255, 230, 180));
            p.drawEllipse(b, 1.6, 1.6);
            Glow(p, b, 10, Rgb(255, 200, 130), 0.5);
        }
    }

    // Lamps, far ones first, with their pools of light on the wet paving and
    // long reflections.
    std::vector<Lamp> order = lamps;
    std::sort(order.begin(), order.end(),
              [](const Lamp& a, const Lamp& b) { return a.at.z > b.at.z; });
    for (const Lamp& l : order) {
        const double s = cam.Scale(l.at.z);
        const double poleX = l.at.x > 0 ? l.at.x + 0.4 : l.at.x - 0.4;
        QPointF foot = cam(poleX, 0, l.at.z), top = cam(poleX, 4.7, l.at.z);
        p.setBrush(Rgb(20, 20, 30));
        p.drawRect(QRectF(foot.x() - 0.07 * s, top.y(), 0.14 * s, foot.y() - top.y()));
        QPointF head = cam(l.at);
        p.drawRect(
            QRectF(std::min(head.x(), top.x()), top.y(), std::abs(head.x() - top.x()), 0.07 * s));
        p.setBrush(Rgb(255, 236, 200));
        p.drawEllipse(head + QPointF(0, 0.12 * s), 0.18 * s, 0.13 * s);
        Glow(p, head, 0.9 * s, Rgb(255, 210, 150), 0.9);
        Glow(p, head, 3.0 * s, Rgb(255, 170, 90), 0.28);
        QPointF pool = cam(l.at.x, 0, l.at.z);
        Glow(p, pool, 2.6 * s, Rgb(255, 180, 110), 0.4, 0.25);
        // Reflection: a soft streak running towards the viewer.
        Glow(p, pool + QPointF(0, 0.6 * s), 1.2 * s, Rgb(255, 170, 100), 0.35, 1.6, 0.2);
    }

    // Wires over the street.
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 3; ++i) {
        QPointF a = cam(-wall, 7.4 + i * 0.35, 14 + i * 9),
                b = cam(wall, 7.2 + i * 0.4, 22 + i * 7);
        QPainterPath wire;
        wire.moveTo(a);
        wire.quadTo((a + b) / 2 + QPointF(0, 30), b);
        p.strokePath(wire, QPen(Rgb(10, 10, 18), 1.4));
    }
    p.end();
    Grain(img, 1001, 5);
    DarkenBottom(img, 470, 0.45);
    return img;
}

// Houses seen from afar: roofs against the sky, a few windows lit.
void Rooftops(QPainter& p, Rng& rng, double x0, double x1, double base, double minH, double maxH,
              const QColor& colour, double litShare, double scale = 1.0) {
    for (double x = x0; x < x1;) {
        double w = rng.Range(34, 70) * scale;
        double h = rng.Range(minH, maxH);
        double top = base - h;
        QPainterPath house;
        house.addRect(QRectF(x, top, w, base - top + 2));
        // A pitched roof with eaves.
        house.addPolygon(
            QPolygonF({QPointF(x - 4 * scale, top + 2), QPointF(x + w * 0.5, top - 12 * scale),
                       QPointF(x + w + 4 * scale, top + 2)}));
        p.setBrush(colour);
        p.fillPath(house.simplified(), colour);
        for (int i = 0; i < 2; ++i) {
            if (!rng.Chance(litShare))
                continue;
            double wx = x + w * (0.2 + 0.45 * i), wy = top + h * rng.Range(0.25, 0.55);
            QRectF win(wx, wy, 8 * scale, 6 * scale);
            p.fillRect(win, Rgb(255, 196, 120));
            Glow(p, win.center(), 14 * scale, Rgb(255, 170, 90), 0.25);
        }
        x += w + rng.Range(-4, 6) * scale;
    }
}

// 2: the narrator's small room at night: a desk lamp, a window with the moon.
QImage BackgroundRoom() {
    QImage img = NewCanvas();
    QPainter p(&img);
    Prepare(p);
    Rng rng(202);
    const QRectF window(96, 64, 330, 300);

    // The night outside.
    FillRectGradient(p, window,
                     {{0, Rgb(8, 12, 34)}, {0.7, Rgb(30, 36, 78)}, {1, Rgb(56, 52, 92)}});
    p.save();
    p.setClipRect(window);
    Stars(p, rng, 90, window, 0.8);
    Moon(p, {330, 140}, 30, 7, 0.9);
    // The clock tower the narrator watches, its face lit, over the roofs.
    ClockTower(p, 236, window.bottom() + 6, 0.36, Rgb(24, 24, 42), true, true, kStoppedAt);
    Rooftops(p, rng, window.left() - 10, window.right() + 10, window.bottom() + 2, 26, 70,
             Rgb(14, 16, 30), 0.3, 0.8);
    // A telegraph pole and its wires.
    p.fillRect(QRectF(170, 150, 6, 220), Rgb(12, 12, 24));
    p.fillRect(QRectF(156, 164, 34, 4), Rgb(12, 12, 24));
    for (int i = 0; i < 3; ++i) {
        QPainterPath wire;
        wire.moveTo(90, 158 + i * 5);
        wire.quadTo(130, 175 + i * 6, 172, 166 + i * 2);
        wire.quadTo(300, 196 + i * 8, 440, 170 + i * 6);
        p.strokePath(wire, QPen(Rgb(12, 12, 24), 1.2));
    }
    p.restore();

    // The wall, warmed on the right by the lamp.
    QPainterPath wall;
    wall.addRect(QRectF(0, 0, kWidth, kHeight));
    QPainterPath hole;
    hole.addRect(window);
    wall = wall.subtracted(hole);
    p.fillPath(wall, Linear({0, 0}, {kWidth, 0}, {{0, Rgb(22, 24, 42)}, {1, Rgb(34, 32, 50)}}));
    p.save();
    p.setClipPath(wall);
    Glow(p, {610, 330}, 420, Rgb(150, 96, 50), 0.55);
    // Moonlight from the window on the wall beside it.
    Glow(p, window.center(), 300, Rgb(60, 70, 120), 0.3);
    p.restore();

    // Window frame, sash bars and a faint reflection on the glass.
    const QColor wood = Rgb(58, 44, 40);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(wood, 12));
    p.drawRect(window);
    p.setPen(QPen(wood, 7));
    p.drawLine(QPointF(window.center().x(), window.top()),
               QPointF(window.center().x(), window.bottom()));
    p.drawLine(QPointF(window.left(), 214), QPointF(window.right(), 214));
    p.setPen(Qt::NoPen);
    p.save();
    p.setClipRect(window);
    p.setCompositionMode(QPainter::CompositionMode_Plus);
    p.fillPath(Polygon({{120, 364}, {210, 64}, {240, 64}, {150, 364}}), Rgb(18, 20, 30));
    p.restore();
    // The sill, a small cactus and an alarm clock on it.
    p.fillRect(QRectF(80, 366, 362, 14), Rgb(66, 52, 46));
    p.fillRect(QRectF(80, 378, 362, 4), Rgb(30, 24, 26));
    p.setBrush(Rgb(90, 60, 50));
    p.drawPath(Polygon({{130, 366}, {152, 366}, {148, 348}, {134, 348}}));
    p.setBrush(Rgb(30, 54, 44));
    p.drawRoundedRect(QRectF(134, 322, 14, 28), 7, 7);
    p.drawRoundedRect(QRectF(126, 330, 8, 14), 4, 4);
    p.setBrush(Rgb(40, 44, 60));
    p.drawEllipse(QPointF(390, 352), 12, 12);
    p.setBrush(Rgb(150, 156, 176));
    p.drawEllipse(QPointF(390, 352), 9, 9);
    Line(p, {390, 352}, {390, 346}, Rgb(30, 30, 40), 1.4);
    Line(p, {390, 352}, {395, 354}, Rgb(30, 30, 40), 1.4);

    // Curtains, gathered at the sides, their folds catching a little light.
    for (double side : {0.0, 1.0}) {
        QRectF r = side == 0 ? QRectF(50, 40, 82, 360) : QRectF(392, 40, 84, 360);
        QLinearGradient g(r.topLeft(), r.topRight());
        for (int i = 0; i <= 12; ++i) {
            double t = i / 12.0;
            double fold = 0.5 + 0.5 * std::sin(t * kPi * 5 + side);
            g.setColorAt(t, Mix(Rgb(30, 36, 62), Rgb(70, 82, 120), fold * 0.8));
        }
        QPainterPath curtain;
        curtain.moveTo(r.left(), r.top());
        curtain.lineTo(r.right(), r.top());
        curtain.cubicTo(r.right() - 10, r.center().y(), r.right() + 6, r.bottom() - 40, r.right(),
                        r.bottom());
        curtain.lineTo(r.left(), r.bottom());
        curtain.closeSubpath();
        p.fillPath(curtain, g);
    }
    p.fillRect(QRectF(40, 32, 450, 10), Rgb(40, 34, 36));

    // A wall clock and a calendar in the lamp light.
    p.setBrush(Rgb(56, 46, 44));
    p.drawEllipse(QPointF(560, 120), 30, 30);
    p.setBrush(Rgb(196, 180, 160));
    p.drawEllipse(QPointF(560, 120), 25, 25);
    for (int i = 0; i < 12; ++i) {
        double a = i * kPi / 6;
        Line(p, {560 + 20 * std::cos(a), 120 + 20 * std::sin(a)},
             {560 + 23 * std::cos(a), 120 + 23 * std::sin(a)}, Rgb(60, 50, 46), 1.4);
    }
    Line(p, {560, 120}, {560 + 10 * std::cos(-1.9), 120 + 10 * std::sin(-1.9)}, Rgb(40, 30, 30),
         2.2);
    Line(p, {560, 120}, {560 + 17 * std::cos(-1.3), 120 + 17 * std::sin(-1.3)}, Rgb(40, 30, 30),
         1.6);
    p.fillRect(QRectF(640, 150, 84, 110), Rgb(176, 164, 146));
    p.fillRect(QRectF(640, 150, 84, 26), Rgb(150, 56, 50));
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 6; ++c)
            p.fillRect(QRectF(646 + c * 13, 184 + r * 18, 8, 10), Rgb(120, 110, 100));
    }

    // The desk: top, front and a drawer.
    QPainterPath top = Polygon({{300, 430}, {800, 430}, {800, 476}, {270, 476}});
    p.fillPath(top, Linear({300, 430}, {800, 430},
                           {{0, Rgb(54, 40, 34)}, {0.6, Rgb(110, 76, 50)}, {1, Rgb(80, 56, 40)}}));
    p.fillRect(QRectF(270, 476, 530, 124), Rgb(36, 28, 28));
    p.fillRect(QRectF(270, 476, 530, 6), Rgb(70, 52, 40));
    p.fillRect(QRectF(420, 500, 240, 50), Rgb(44, 34, 32));
    p.fillRect(QRectF(520, 518, 40, 6), Rgb(120, 100, 70));

    // On the desk: an open notebook, a pencil, books, a mug.
    QPainterPath book = Polygon({{440, 452}, {530, 446}, {552, 468}, {452, 474}});
    p.fillPath(book, Rgb(232, 224, 206));
    Line(p, {496, 449}, {502, 471}, Rgb(170, 160, 150), 1.2);
    for (int i = 1; i < 5; ++i) {
        Line(p, {446 + i * 1.5, 452 + i * 4.4}, {494 + i * 1.2, 449 + i * 4.4}, Rgb(150, 160, 190),
             0.8);
    }
    Line(p, {540, 470}, {580, 456}, Rgb(210, 170, 60), 2.6);
    const QColor spines[] = {Rgb(120, 50, 44), Rgb(50, 80, 110), Rgb(170, 140, 80),
                             Rgb(60, 90, 60)};
    for (int i = 0; i < 4; ++i) {
        p.fillRect(QRectF(700 + i * 22, 350 + (i % 2) * 8, 20, 82 - (i % 2) * 8), spines[i]);
        p.fillRect(QRectF(700 + i * 22, 366, 20, 3), Scaled(spines[i], 1.5));
    }
    p.setBrush(Rgb(190, 200, 210));
    p.drawRoundedRect(QRectF(640, 416, 26, 30), 3, 3);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Rgb(190, 200, 210), 3));
    p.drawArc(QRectF(660, 422, 14, 14), -90 * 16, 180 * 16);
    p.setPen(Qt::NoPen);

    // The desk lamp: base, two arms, a shade pointing down at the notebook.
    const QColor metal = Rgb(40, 44, 56);
    p.setBrush(metal);
    p.drawEllipse(QPointF(610, 446), 30, 7);
    Line(p, {610, 442}, {640, 330}, metal, 5);
    Line(p, {640, 330}, {560, 276}, metal, 5);
    QPainterPath shade = Polygon({{540, 262}, {574, 270}, {556, 318}, {500, 300}});
    p.fillPath(shade, Linear({540, 262}, {530, 310}, {{0, Rgb(70, 76, 92)}, {1, Rgb(40, 44, 56)}}));
    p.setBrush(Rgb(255, 246, 220));
    p.drawPath(Polygon({{502, 300}, {556, 318}, {551, 322}, {505, 305}}));
    // Its cone of light and the pool it makes on the desk.
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_Plus);
    p.fillPath(Polygon({{504, 304}, {554, 320}, {600, 470}, {400, 470}}),
               Linear({530, 310}, {520, 470}, {{0, Rgb(90, 70, 40)}, {1, Rgb(10, 6, 2)}}));
    p.restore();
    Glow(p, {505, 460}, 160, Rgb(255, 190, 110), 0.55, 0.3);
    Glow(p, {528, 312}, 40, Rgb(255, 220, 160), 0.8);

    // A bookshelf at the left edge, in the dark.
    p.fillRect(QRectF(0, 120, 44, 480), Rgb(20, 16, 20));
    for (int shelf = 0; shelf < 5; ++shelf) {
        double y = 130 + shelf * 90;
        for (double x = 2; x < 40; x += rng.Range(5, 8)) {
            double h = rng.Range(54, 78);
            p.fillRect(QRectF(x, y + 80 - h, 5, h), Scaled(spines[rng.Int(0, 3)], 0.35));
        }
        p.fillRect(QRectF(0, y + 80, 44, 6), Rgb(34, 26, 26));
    }
    p.end();
    Grain(img, 2002, 4);
    DarkenBottom(img, 470, 0.5);
    return img;
}

// 3: an unmanned rural station: one lamp, a bench, the rails, dark hills.
QImage BackgroundStation() {
    QImage img = NewCanvas();
    QPainter p(&img);
    Prepare(p);
    Rng rng(303);
    Camera cam;
    cam.cy = 290;
    cam.focal = 440;
    cam.height = 1.6;
    const Lamp lamp{{1.2, 3.9, 10}, 4.0, 1.3};

    FillRectGradient(p, QRectF(0, 0, kWidth, cam.cy + 20),
                     {{0, Rgb(6, 8, 26)}, {0.6, Rgb(20, 28, 62)}, {1, Rgb(48, 52, 90)}});
    Stars(p, rng, 420, QRectF(0, 0, kWidth, cam.cy), 1.0);
    // The same full moon as every other picture of these four nights.
    Moon(p, {640, 90}, 22, 13, 0.8);
    // Hills, far ones lighter.
    p.fillPath(Ridge(cam.cy - 10, 70, 260, 31), Rgb(26, 30, 54));
    p.fillPath(Ridge(cam.cy + 6, 46, 150, 32), Rgb(16, 18, 34));
    // A house light on the hillside.
    p.setBrush(Rgb(255, 200, 130));
    p.drawRect(QRectF(150, 270, 3, 2));
    Glow(p, {151, 271}, 8, Rgb(255, 170, 90), 0.5);

    // Ground on the far side of the line: grass and a fence.
    FillPolygon(p, cam.Quad({-40, -1.1, 3}, {-40, -1.1, 300}, {-1.5, -1.1, 300}, {-1.5, -1.1, 3}),
                Linear({0, cam.cy}, {0, kHeight}, {{0, Rgb(22, 26, 38)}, {1, Rgb(14, 18, 22)}}));
    for (double z = 4; z < 120; z *= 1.18) {
        QPointF a = cam(-7.5, -1.1, z), b = cam(-7.5, 0.1, z);
        p.fillRect(QRectF(a.x() - 0.05 * cam.Scale(z), b.y(), 0.1 * cam.Scale(z), a.y() - b.y()),
                   Rgb(12, 14, 20));
    }
    p.setPen(QPen(Rgb(14, 16, 24), 1));
    for (double y : {-0.3, 0.0})
        p.drawLine(cam(-7.5, y, 4), cam(-7.5, y, 200));
    p.setPen(Qt::NoPen);
    // Telegraph poles along the line, and their wires.
    std::vector<QPointF> tops;
    for (double z = 6; z < 260; z += 24) {
        QPointF a = cam(-5, -1.1, z), b = cam(-5, 6.5, z);
        double s = cam.Scale(z);
        p.fillRect(QRectF(a.x() - 0.1 * s, b.y(), 0.2 * s, a.y() - b.y()), Rgb(10, 12, 20));
        p.fillRect(QRectF(a.x() - 0.7 * s, b.y() + 0.3 * s, 1.4 * s, 0.1 * s), Rgb(10, 12, 20));
        tops.push_back(b + QPointF(0, 0.35 * s));
    }
    for (size_t i = 0; i + 1 < tops.size(); ++i) {
        QPainterPath wire;
        wire.moveTo(tops[i]);
        wire.quadTo(
            (tops[i] + tops[i + 1]) / 2 + QPointF(0, (tops[i].y() - tops[i + 1].y()) * 0.2 + 4),
            tops[i + 1]);
        p.strokePath(wire, QPen(Rgb(10, 12, 20), 1));
    }

    // The track bed: ballast, sleepers, and two rails glinting near the lamp.
    FillPolygon(
        p, cam.Quad({-4.8, -1.1, 2.5}, {-4.8, -1.1, 300}, {-1.5, -1.1, 300}, {-1.5, -1.1, 2.5}),
        Linear({0, cam.cy}, {0, kHeight}, {{0, Rgb(40, 40, 52)}, {1, Rgb(30, 30, 38)}}));
    for (double z = 2.6; z < 200; z += 0.62) {
        double l = LightAt({-3.2, -1.1, z}, {lamp}, 0.35);
        FillPolygon(p,
                    cam.Quad({-4.4, -1.05, z}, {-4.4, -1.05, z + 0.22}, {-2.0, -1.05, z + 0.22},
                             {-2.0, -1.05, z}),
                    Lit(Rgb(62, 52, 48), l, 0.35));
    }
    for (double x : {-3.75, -2.65}) {
        for (double z = 2.6; z < 240; z *= 1.08) {
            double z2 = z * 1.08;
            double l = LightAt({x, -1.0, z}, {lamp}, 0.3);
            FillPolygon(p,
                        cam.Quad({x, -0.95, z}, {x, -0.95, z2}, {x + 0.07, -0.95, z2},
                                 {x + 0.07, -0.95, z}),
                        Lit(Rgb(120, 124, 140), l * 1.4, 0.4, Rgb(255, 220, 170)));
        }
    }
    // A signal far down the line.
    QPointF signal = cam(-4.6, 2.5, 160);
    p.setBrush(Rgb(255, 70, 60));
    p.drawEllipse(signal, 1.4, 1.4);
    Glow(p, signal, 10, Rgb(255, 60, 50), 0.6);

    // The platform: concrete, the white edge and the yellow guide blocks.
    QPolygonF deck = cam.Quad({-1.5, 0, 1.5}, {-1.5, 0, 70}, {7, 0, 70}, {7, 0, 1.5});
    FillPolygon(p, deck,
                Linear({0, cam.cy}, {0, kHeight}, {{0, Rgb(40, 40, 50)}, {1, Rgb(48, 48, 56)}}));
    FillPolygon(p, cam.Quad({-1.5, 0, 70}, {-1.5, -0.9, 70}, {-1.5, -0.9, 1.5}, {-1.5, 0, 1.5}),
                Rgb(30, 30, 38));
    FillPolygon(p, cam.Quad({-1.5, 0, 1.5}, {-1.5, 0, 70}, {-1.35, 0, 70}, {-1.35, 0, 1.5}),
                Rgb(150, 150, 150));
    FillPolygon(p, cam.Quad({-0.9, 0, 1.5}, {-0.9, 0, 70}, {-0.6, 0, 70}, {-0.6, 0, 1.5}),
                Rgb(150, 126, 40));
    p.setPen(QPen(Rgb(110, 92, 30), 1));
    for (double z = 1.5; z < 40; z += 0.3)
        p.drawLine(cam(-0.9, 0, z), cam(-0.6, 0, z));
    p.setPen(Qt::NoPen);
    // Joints between the concrete slabs.
    p.setPen(QPen(Rgb(30, 30, 38), 1));
    for (double z = 2; z < 70; z += 3)
        p.drawLine(cam(-0.6, 0, z), cam(6.5, 0, z));
    p.setPen(Qt::NoPen);
    // A fence at the back of the platform.
    for (double z = 2; z < 70; z += 2.0) {
        QPointF a = cam(6.5, 0, z), b = cam(6.5, 1.1, z);
        double s = cam.Scale(z);
        p.fillRect(QRectF(a.x() - 0.04 * s, b.y(), 0.08 * s, a.y() - b.y()), Rgb(24, 24, 32));
    }
    for (double y : {0.5, 1.05}) {
        FillPolygon(p, cam.Quad({6.5, y, 2}, {6.5, y + 0.06, 2}, {6.5, y + 0.06, 70}, {6.5, y, 70}),
                    Rgb(24, 24, 32));
    }

    // The lamp's pool of light on the platform.
    Glow(p, cam(1.2, 0, 10), 4.5 * cam.Scale(10), Rgb(255, 200, 130), 0.55, 0.32);
    // The station's name board.
    {
        const double z = 17, x0 = 2.6, x1 = 5.2;
        QPolygonF board = cam.Quad({x0, 1.0, z}, {x0, 2.1, z}, {x1, 2.1, z}, {x1, 1.0, z});
        for (double x : {x0 + 0.2, x1 - 0.2}) {
            QPointF a = cam(x, 0, z), b = cam(x, 1.0, z);
            p.fillRect(QRectF(a.x() - 1.5, b.y(), 3, a.y() - b.y()), Rgb(40, 40, 50));
        }
        double l = LightAt({(x0 + x1) / 2, 1.5, z}, {lamp}, 0.5);
        FillPolygon(p, board, Lit(Rgb(220, 224, 226), l, 0.5, Rgb(255, 220, 170)));
        QRectF r = board.boundingRect();
        DrawTextIn(p, r.adjusted(0, 0, 0, -r.height() * 0.45), U("かわせ"),
                   Font(kGothic, r.height() * 0.42), Rgb(30, 34, 60));
        p.fillRect(QRectF(r.left(), r.top() + r.height() * 0.6, r.width(), r.height() * 0.08),
                   Rgb(40, 90, 150));
        DrawTextIn(p, QRectF(r.left(), r.top() + r.height() * 0.7, r.width(), r.height() * 0.28),
                   U("川瀬   Kawase"), Font(kGothic, r.height() * 0.2), Rgb(40, 44, 70));
    }
    // The bench under the lamp.
    {
        const double x = 2.3;
        auto slab = [&](double y0, double y1, double xa, double xb, double z0, double z1,
                        const QColor& c) {
            FillPolygon(p, cam.Quad({xa, y1, z0}, {xa, y1, z1}, {xb, y1, z1}, {xb, y1, z0}), c);
            FillPolygon(p, cam.Quad({xa, y0, z0}, {xa, y1, z0}, {xb, y1, z0}, {xb, y0, z0}),
                        Scaled(c, 0.7));
            FillPolygon(p, cam.Quad({xa, y0, z0}, {xa, y1, z0}, {xa, y1, z1}, {xa, y0, z1}),
                        Scaled(c, 0.85));
        };
        for (double z : {8.2, 10.6})
            slab(0, 0.42, x, x + 0.45, z, z + 0.08, Rgb(50, 50, 58));
        for (int i = 0; i < 3; ++i) {
            double l = LightAt({x, 0.45, 9.5}, {lamp}, 0.4);
            slab(0.40 + 0.02 * i, 0.44 + 0.02 * i, x + i * 0.15, x + i * 0.15 + 0.12, 8.0, 10.9,
                 Lit(Rgb(120, 86, 60), l, 0.4));
        }
        for (int i = 0; i < 2; ++i) {
            double l = LightAt({x + 0.5, 0.8, 9.5}, {lamp}, 0.4);
            FillPolygon(p,
                        cam.Quad({x + 0.5, 0.62 + i * 0.2, 8.0}, {x + 0.5, 0.74 + i * 0.2, 8.0},
                                 {x + 0.5, 0.74 + i * 0.2, 10.9}, {x + 0.5, 0.62 + i * 0.2, 10.9}),
                        Lit(Rgb(110, 78, 54), l, 0.4));
        }
    }
    // The lamp itself: a post and a shade over a bare bulb.
    {
        QPointF foot = cam(lamp.at.x + 0.4, 0, lamp.at.z),
                top = cam(lamp.at.x + 0.4, 4.2, lamp.at.z);
        double s = cam.Scale(lamp.at.z);
        p.fillRect(QRectF(foot.x() - 0.06 * s, top.y(), 0.12 * s, foot.y() - top.y()),
                   Rgb(26, 28, 36));
        QPointF head = cam(lamp.at);
        p.fillRect(QRectF(head.x(), top.y(), top.x() - head.x(), 0.06 * s), Rgb(26, 28, 36));
        p.setBrush(Rgb(40, 44, 50));
        p.drawPath(
            Polygon({head + QPointF(-0.35 * s, 0.05 * s), head + QPointF(0.35 * s, 0.05 * s),
                     head + QPointF(0.12 * s, -0.15 * s), head + QPointF(-0.12 * s, -0.15 * s)}));
        p.setBrush(Rgb(255, 244, 210));
        p.drawEllipse(head + QPointF(0, 0.1 * s), 0.1 * s, 0.08 * s);
        Glow(p, head, 1.2 * s, Rgb(255, 214, 150), 0.9);
        Glow(p, head, 5 * s, Rgb(255, 170, 90), 0.25);
        // Moths around the light.
        for (int i = 0; i < 6; ++i) {
            QPointF m = head + QPointF(rng.Range(-0.8, 0.8) * s, rng.Range(-0.3, 0.9) * s);
            p.setBrush(Rgb(255, 230, 190, 200));
            p.drawEllipse(m, 1.2, 0.8);
        }
    }
    p.end();
    Grain(img, 3003, 5);
    DarkenBottom(img, 470, 0.5);
    return img;
}

// A stone lantern of a shrine, its fire box lit; `s` is pixels per metre.
void StoneLantern(QPainter& p, QPointF foot, double s, const QColor& stone) {
    auto box = [&](double y0, double y1, double w) {
        p.fillRect(QRectF(foot.x() - w / 2 * s, foot.y() - y1 * s, w * s, (y1 - y0) * s), stone);
    };
    box(0, 0.18, 0.62);
    box(0.18, 0.9, 0.2);
    box(0.9, 1.05, 0.55);
    // The fire box, lit from within.
    QRectF fire(foot.x() - 0.2 * s, foot.y() - 1.45 * s, 0.4 * s, 0.4 * s);
    p.fillRect(fire, Scaled(stone, 0.7));
    p.fillRect(fire.adjusted(0.06 * s, 0.08 * s, -0.06 * s, -0.05 * s), Rgb(255, 206, 120));
    p.fillRect(QRectF(fire.center().x() - 0.015 * s, fire.top(), 0.03 * s, fire.height()),
               Scaled(stone, 0.7));
    // The roof with upturned corners, and the jewel on top.
    QPainterPath roof;
    roof.moveTo(foot.x() - 0.52 * s, foot.y() - 1.45 * s);
    roof.quadTo(foot.x() - 0.2 * s, foot.y() - 1.55 * s, foot.x() - 0.1 * s, foot.y() - 1.78 * s);
    roof.lineTo(foot.x() + 0.1 * s, foot.y() - 1.78 * s);
    roof.quadTo(foot.x() + 0.2 * s, foot.y() - 1.55 * s, foot.x() + 0.52 * s, foot.y() - 1.45 * s);
    roof.closeSubpath();
    p.fillPath(roof, Scaled(stone, 1.1));
    p.setBrush(stone);
    p.drawEllipse(QPointF(foot.x(), foot.y() - 1.86 * s), 0.08 * s, 0.1 * s);
    QPointF light = fire.center();
    Glow(p, light, 0.6 * s, Rgb(255, 190, 100), 0.8);
    Glow(p, light, 2.4 * s, Rgb(255, 150, 70), 0.3);
}

// A tall cedar: a straight trunk and a narrow cone of ragged branches.
void Cedar(QPainter& p, double x, double groundY, double s, double height, std::uint32_t seed,
           const QColor& leaf, const QColor& bark) {
    p.fillRect(QRectF(x - 0.22 * s, groundY - height * s, 0.44 * s, height * s), bark);
    Rng rng(seed);
    const double top = groundY - height * s, bottom = groundY - height * 0.3 * s;
    const double width = height * 0.13 * s;
    const int n = 44;
    QPainterPath crown;
    crown.moveTo(x, top);
    for (int side : {-1, 1}) {
        for (int k = 0; k <= n; ++k) {
            int i = side < 0 ? k : n - k;
            double v = i / double(n);
            double y = top + (bottom - top) * v;
            double w =
                width * std::pow(v, 0.85) * ((i % 2) ? rng.Range(0.95, 1.15) : rng.Range(0.5, 0.7));
            crown.lineTo(x + side * w, y + ((i % 2) ? 0.012 * height * s : 0));
        }
        if (side < 0)
            crown.lineTo(x, bottom + 0.02 * height * s);
    }
    crown.closeSubpath();
    p.fillPath(crown, leaf);
}

// 4: the shrine precinct at night: a torii, lit stone lanterns, tall cedars.
QImage BackgroundShrine() {
    QImage img = NewCanvas();
    QPainter p(&img);
    Prepare(p);
    Rng rng(404);
    Camera cam;
    cam.cy = 330;
    cam.focal = 430;

    FillRectGradient(p, QRectF(0, 0, kWidth, cam.cy + 10),
                     {{0, Rgb(6, 8, 24)}, {0.7, Rgb(22, 26, 60)}, {1, Rgb(44, 44, 80)}});
    Stars(p, rng, 260, QRectF(150, 0, 500, cam.cy), 0.9);
    Moon(p, {376, 58}, 20, 11, 0.8);
    // The forest closing in behind the precinct.
    {
        QPainterPath line;
        line.moveTo(-10, cam.cy + 2);
        Rng tips(41);
        for (double x = -10; x < kWidth + 10; x += tips.Range(5, 11)) {
            double h = 34 + 30 * Fbm(x / 90, 0.5, 42, 3);
            line.lineTo(x, cam.cy - h * 0.6);
            line.lineTo(x + 3, cam.cy - h - tips.Range(0, 10));
        }
        line.lineTo(kWidth + 10, cam.cy + 2);
        line.closeSubpath();
        p.fillPath(line, Rgb(22, 28, 50));
    }

    // Gravel on both sides of the stone path.
    FillPolygon(p, cam.Quad({-30, 0, 2}, {-30, 0, 80}, {30, 0, 80}, {30, 0, 2}),
                Linear({0, cam.cy}, {0, kHeight}, {{0, Rgb(40, 40, 56)}, {1, Rgb(46, 46, 56)}}));
    for (int i = 0; i < 2200; ++i) {
        double z = 2 + std::pow(rng.Uniform(), 2.0) * 40, x = rng.Range(-12, 12);
        p.setBrush(Rgb(70, 70, 86, 110));
        double s = cam.Scale(z);
        p.drawEllipse(cam(x, 0, z), 0.03 * s + 0.3, 0.015 * s + 0.3);
    }
    // The stone path: slabs of slightly different greys.
    for (double z = 2; z < 60; z += 0.9) {
        for (int k = 0; k < 3; ++k) {
            double x0 = -1.5 + k * 1.0;
            FillPolygon(p,
                        cam.Quad({x0 + 0.03, 0, z + 0.03}, {x0 + 0.03, 0, z + 0.87},
                                 {x0 + 0.97, 0, z + 0.87}, {x0 + 0.97, 0, z + 0.03}),
                        [&] {
                            int v = rng.Int(-5, 5);
                            return Rgb(64 + v, 64 + v, 76 + v);
                        }());
        }
    }

    // The hall at the end of the path, with two paper lanterns at its eaves.
    {
        const double z = 44;
        double s = cam.Scale(z);
        QPointF base = cam(0, 0, z);
        const QColor dark = Rgb(20, 20, 34);
        p.fillRect(QRectF(base.x() - 5 * s, base.y() - 4 * s, 10 * s, 4 * s), dark);
        p.fillRect(QRectF(base.x() - 3.5 * s, base.y() - 3.6 * s, 7 * s, 3.0 * s), Rgb(90, 54, 34));
        QPainterPath roof;
        roof.moveTo(base.x() - 8 * s, base.y() - 3.8 * s);
        roof.quadTo(base.x() - 5 * s, base.y() - 4.3 * s, base.x() - 3.5 * s, base.y() - 7.2 * s);
        roof.lineTo(base.x() + 3.5 * s, base.y() - 7.2 * s);
        roof.quadTo(base.x() + 5 * s, base.y() - 4.3 * s, base.x() + 8 * s, base.y() - 3.8 * s);
        roof.closeSubpath();
        p.fillPath(roof, Rgb(16, 16, 28));
        for (double x : {-2.2, 2.2}) {
            QPointF c = cam(x, 3.0, z);
            p.setBrush(Rgb(250, 220, 180));
            p.drawEllipse(c, 0.32 * s, 0.45 * s);
            p.fillRect(QRectF(c.x() - 0.32 * s, c.y() - 0.1 * s, 0.64 * s, 0.18 * s),
                       Rgb(190, 50, 40));
            Glow(p, c, 2.5 * s, Rgb(255, 180, 100), 0.45);
        }
        // Steps and the offering box in the light.
        p.fillRect(QRectF(base.x() - 1.5 * s, base.y() - 0.6 * s, 3 * s, 0.6 * s), Rgb(60, 56, 66));
        p.fillRect(QRectF(base.x() - 1.0 * s, base.y() - 1.3 * s, 2 * s, 0.7 * s), Rgb(70, 46, 34));
    }

    // Cedars: the ones at the back first.
    struct Tree {
        double x, z, h;
    };
    std::vector<Tree> trees;
    for (int i = 0; i < 26; ++i) {
        double side = (i % 2) ? 1.0 : -1.0;
        double z = rng.Range(8, 70);
        trees.push_back({side * rng.Range(4.5, 6 + z * 0.25), z, rng.Range(20, 30)});
    }
    trees.push_back({-4.4, 5.5, 32});
    trees.push_back({4.8, 6.5, 32});
    std::sort(trees.begin(), trees.end(), [](const Tree& a, const Tree& b) { return a.z > b.z; });
    for (const Tree& t : trees) {
        QPointF foot = cam(t.x, 0, t.z);
        double fog = std::exp(-t.z / 40);
        Cedar(p, foot.x(), foot.y(), cam.Scale(t.z), t.h, static_cast<std::uint32_t>(t.z * 100),
              Mix(Rgb(28, 34, 58), Rgb(12, 20, 24), fog),
              Mix(Rgb(30, 30, 50), Rgb(22, 16, 18), fog));
    }

    // Lanterns along the path, and the light they throw on it.
    for (double z : {26.0, 18.0, 11.5, 7.0}) {
        for (double x : {-2.4, 2.4}) {
            double s = cam.Scale(z);
            Glow(p, cam(x * 0.8, 0, z), 3.0 * s, Rgb(255, 170, 90), 0.35, 0.3);
            StoneLantern(p, cam(x, 0, z), s, Rgb(86, 84, 92));
        }
    }

    // The torii, lit from below.
    {
        const double z = 15;
        double s = cam.Scale(z);
        const QColor red = Rgb(170, 44, 34), darkRed = Rgb(96, 24, 22);
        for (double x : {-2.2, 2.2}) {
            QPointF a = cam(x, 0, z), b = cam(x, 4.7, z);
            QRectF pillar(a.x() - 0.27 * s, b.y(), 0.54 * s, a.y() - b.y());
            p.fillRect(pillar,
                       Linear(pillar.bottomLeft(), pillar.topLeft(), {{0, red}, {1, darkRed}}));
            p.fillRect(QRectF(a.x() - 0.34 * s, a.y() - 0.5 * s, 0.68 * s, 0.5 * s),
                       Rgb(24, 20, 24));
        }
        QPointF n0 = cam(-2.9, 4.0, z), n1 = cam(2.9, 3.65, z);
        p.fillRect(QRectF(n0, n1), darkRed);
        QPointF c0 = cam(-0.16, 4.7, z), c1 = cam(0.16, 3.95, z);
        p.fillRect(QRectF(c0, c1), darkRed);
        QRectF plaque(cam(-0.35, 4.55, z), cam(0.35, 4.05, z));
        p.fillRect(plaque, Rgb(30, 26, 30));
        p.fillRect(plaque.adjusted(2, 2, -2, -2), Rgb(120, 100, 60));
        QPainterPath beam;
        QPointF l = cam(-3.3, 5.25, z), r = cam(3.3, 5.25, z);
        beam.moveTo(l);
        beam.quadTo(cam(0, 4.95, z), r);
        beam.lineTo(cam(3.1, 4.95, z));
        beam.quadTo(cam(0, 4.65, z), cam(-3.1, 4.95, z));
        beam.closeSubpath();
        p.fillPath(beam, darkRed);
        QPainterPath top;
        top.moveTo(cam(-3.5, 5.45, z));
        top.quadTo(cam(0, 5.1, z), cam(3.5, 5.45, z));
        top.lineTo(cam(3.3, 5.22, z));
        top.quadTo(cam(0, 4.92, z), cam(-3.3, 5.22, z));
        top.closeSubpath();
        p.fillPath(top, Rgb(26, 20, 24));
    }
    p.end();
    Mist(img, cam.cy - 40, cam.cy + 60, Rgb(70, 74, 104), 0.45, 41, 140, 20);
    Grain(img, 4004, 5);
    DarkenBottom(img, 470, 0.5);
    return img;
}

QRgb Sample(const QImage& img, double x, double y) {
    int xi = std::clamp(static_cast<int>(x), 0, img.width() - 1);
    int yi = std::clamp(static_cast<int>(y), 0, img.height() - 1);
    return img.pixel(xi, yi);
}

// A layer over another, both premultiplied.
QRgb Over(QRgb top, QRgb below) {
    int a = qAlpha(top);
    auto ch = [&](int t, int b) { return std::min(255, t + b * (255 - a) / 255); };
    return qRgba(ch(qRed(top), qRed(below)), ch(qGreen(top), qGreen(below)),
                 ch(qBlue(top), qBlue(below)), ch(a, qAlpha(below)));
}

// 5: the riverside path and the old bridge, the moon broken up in the water.
QImage BackgroundRiver(bool dawn) {
    Rng rng(505);
    const double horizon = 292, farLine = 318, bridgeLine = 350;
    const QColor water = dawn ? Rgb(60, 56, 84) : Rgb(12, 18, 38);

    // What lies far off: sky, moon, hills and the houses on the far bank.
    QImage far = NewCanvas();
    {
        QPainter p(&far);
        Prepare(p);
        if (dawn) {
            // The full moon is setting in the west as the sun rises.
            FillRectGradient(
                p, QRectF(0, 0, kWidth, farLine),
                {{0, Rgb(70, 84, 150)}, {0.55, Rgb(200, 150, 160)}, {1, Rgb(252, 200, 150)}});
            Moon(p, {120, 200}, 22, 5, 0.3);
        } else {
            FillRectGradient(p, QRectF(0, 0, kWidth, farLine),
                             {{0, Rgb(6, 8, 26)}, {0.7, Rgb(24, 30, 68)}, {1, Rgb(52, 50, 88)}});
            Stars(p, rng, 300, QRectF(0, 0, kWidth, horizon), 0.9);
            Moon(p, {236, 150}, 30, 5, 1.0);
        }
        p.fillPath(Ridge(horizon - 4, 60, 240, 51, farLine),
                   dawn ? Rgb(96, 80, 110) : Rgb(26, 30, 56));
        Rooftops(p, rng, -10, kWidth + 10, farLine - 10, 10, 34, Rgb(18, 20, 36), 0.35, 0.6);
        p.fillRect(QRectF(0, farLine - 10, kWidth, 10), Rgb(24, 24, 38));
        p.fillRect(QRectF(0, farLine, kWidth, kHeight - farLine), water);
    }
    // The bridge, nearer: its own layer, so that it mirrors about its own
    // waterline.
    QImage bridge(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    bridge.fill(Qt::transparent);
    const QPointF bridgeLamp(330, 262);
    {
        QPainter p(&bridge);
        Prepare(p);
        auto deckY = [](double x) {
            return 292 - 14 * std::sin(std::clamp((x + 40) / 700.0, 0.0, 1.0) * kPi);
        };
        const QColor wood = Rgb(42, 36, 44);
        // Piers standing in the water.
        for (double x : {60.0, 240.0, 420.0, 580.0}) {
            p.fillRect(QRectF(x - 7, deckY(x), 14, bridgeLine - deckY(x)), Rgb(34, 30, 38));
            p.fillRect(QRectF(x - 7, deckY(x), 4, bridgeLine - deckY(x)), Rgb(50, 44, 52));
        }
        // Cross bracing between them.
        p.setPen(QPen(Rgb(30, 28, 36), 2.2));
        for (double x : {60.0, 240.0, 420.0}) {
            double x2 = x == 420 ? 580 : x + 180;
            p.drawLine(QPointF(x, deckY(x) + 10), QPointF(x2, bridgeLine - 8));
            p.drawLine(QPointF(x2, deckY(x2) + 10), QPointF(x, bridgeLine - 8));
        }
        p.setPen(Qt::NoPen);
        // The deck, gently arched, and its railing.
        QPainterPath deck;
        deck.moveTo(-40, deckY(-40));
        for (double x = -40; x <= 640; x += 10)
            deck.lineTo(x, deckY(x));
        for (double x = 640; x >= -40; x -= 10)
            deck.lineTo(x, deckY(x) + 11);
        deck.closeSubpath();
        p.fillPath(deck, wood);
        p.save();
        p.setClipPath(deck);
        Glow(p, bridgeLamp + QPointF(0, 30), 150, Rgb(160, 100, 60), 0.5, 0.3);
        p.restore();
        for (double x = -30; x <= 630; x += 22) {
            double y = deckY(x);
            double l = std::exp(-std::abs(x - bridgeLamp.x()) / 120);
            p.fillRect(QRectF(x - 1.5, y - 16, 3, 16), Mix(wood, Rgb(150, 110, 80), l));
        }
        QPainterPath rail;
        rail.moveTo(-40, deckY(-40) - 16);
        for (double x = -40; x <= 640; x += 10)
            rail.lineTo(x, deckY(x) - 16);
        p.strokePath(rail, QPen(Rgb(56, 46, 52), 3));
        // A lamp at the middle of the bridge.
        p.fillRect(
            QRectF(bridgeLamp.x() - 1.5, bridgeLamp.y(), 3, deckY(bridgeLamp.x()) - bridgeLamp.y()),
            Rgb(30, 28, 36));
        p.setBrush(dawn ? Rgb(120, 110, 110) : Rgb(255, 230, 180));
        p.drawEllipse(bridgeLamp, 4, 5);
        if (!dawn) {
            Glow(p, bridgeLamp, 30, Rgb(255, 200, 130), 0.8);
            Glow(p, bridgeLamp, 110, Rgb(255, 160, 80), 0.25);
        }
    }

    // The water mirrors both layers, rippled more the nearer it is.
    QImage img = far.copy();
    ForEachPixel(img, [&](int x, int y, QRgb& px) {
        QRgb b = bridge.pixel(x, y);
        if (y < farLine) {
            px = Over(b, px);
            return;
        }
        double depth = (y - farLine) / (kHeight - farLine);
        double ripple = (1.5 + 9 * depth) * std::sin(y * 0.75 + 4 * Fbm(x / 40.0, y / 6.0, 52, 2)) +
                        (2 + 6 * depth) * (Fbm(x / 30.0, y / 3.0, 53, 2) - 0.5);
        double sx = x + ripple;
        QRgb fr = Sample(far, sx, 2 * farLine - y + 2);
        QRgb br = y >= bridgeLine - 20 ? Sample(bridge, sx, 2 * bridgeLine - y) : qRgba(0, 0, 0, 0);
        if (y < bridgeLine)
            br = b;
        QRgb r = Over(br, fr);
        double keep = 0.62 - 0.25 * depth;
        double streak = 0.8 + 0.4 * Fbm(x / 80.0, y / 2.0, 54, 3);
        px = qRgb(Clamp8(qRed(r) * keep * streak + water.red() * (1 - keep)),
                  Clamp8(qGreen(r) * keep * streak + water.green() * (1 - keep)),
                  Clamp8(qBlue(r) * keep * streak + water.blue() * (1 - keep)));
        if (y < bridgeLine)
            px = Over(b, px);
    });

    QPainter p(&img);
    Prepare(p);
    // Glitter where the moon and the lamp lie on the water.
    const auto glitter = dawn ? std::vector{std::tuple{420.0, 360.0, 580.0, Rgb(255, 226, 170)}}
                              : std::vector{std::tuple{236.0, 420.0, 560.0, Rgb(220, 226, 255)},
                                            std::tuple{330.0, 360.0, 460.0, Rgb(255, 200, 130)}};
    for (const auto& [cx, y0, y1, colour] : glitter) {
        for (int i = 0; i < 70; ++i) {
            double y = rng.Range(y0, y1);
            double w = rng.Range(3, 14) * (0.6 + (y - y0) / (y1 - y0));
            double x = cx + rng.Range(-1, 1) * (14 + (y - y0) * 0.25);
            p.setBrush(WithAlpha(colour, rng.Range(0.2, 0.7)));
            p.drawRoundedRect(QRectF(x - w / 2, y, w, 1.4), 0.7, 0.7);
        }
    }

    // The near bank: a stone edge, the path, a low fence and a lamp.
    QPainterPath bank =
        Polygon({{600, 330}, {kWidth + 10, 330}, {kWidth + 10, kHeight + 10}, {300, kHeight + 10}});
    p.fillPath(bank, Linear({0, 330}, {0, kHeight}, {{0, Rgb(30, 30, 42)}, {1, Rgb(26, 24, 32)}}));
    QPainterPath edge = Polygon({{600, 330}, {612, 330}, {330, kHeight + 10}, {300, kHeight + 10}});
    p.fillPath(edge, Rgb(52, 52, 64));
    // Paving stones on the path, in perspective towards the bridge.
    p.save();
    p.setClipPath(bank.subtracted(edge));
    p.setPen(QPen(Rgb(20, 20, 28), 1.2));
    for (int i = 1; i < 24; ++i) {
        double t = std::pow(i / 24.0, 1.7);
        double y = 330 + t * 280;
        p.drawLine(QPointF(606 - t * 290, y), QPointF(kWidth + 10, y));
    }
    for (double f : {0.25, 0.5, 0.75, 1.0, 1.3}) {
        p.drawLine(QPointF(610 + f * 30, 330), QPointF(330 + f * 480, kHeight + 10));
    }
    p.restore();
    for (int i = 0; i < 12; ++i) {
        double t = std::pow(i / 11.0, 1.6);
        QPointF foot(606 - t * 290, 330 + t * 270);
        double s = 0.15 + 1.1 * t;
        p.fillRect(QRectF(foot.x() + 8 * s, foot.y() - 26 * s, 4 * s, 26 * s), Rgb(40, 34, 36));
    }
    {
        QPainterPath rope;
        for (int i = 0; i <= 40; ++i) {
            double t = std::pow(i / 40.0, 1.6);
            QPointF pt(606 - t * 290 + 10 * (0.15 + 1.1 * t),
                       330 + t * 270 - 22 * (0.15 + 1.1 * t));
            if (i == 0)
                rope.moveTo(pt);
            else
                rope.lineTo(pt);
        }
        p.strokePath(rope, QPen(Rgb(50, 42, 44), 2));
    }
    StreetLamp(p, {690, 520}, 270, 1.3, Rgb(255, 196, 120), dawn ? 0.0 : 1.4);
    if (!dawn)
        Glow(p, {700, 520}, 150, Rgb(255, 170, 100), 0.35, 0.3);

    // A willow leaning over from the right, its strands hanging.
    p.fillPath(Polygon({{kWidth + 10, 0}, {760, 0}, {770, 80}, {790, 200}, {kWidth + 10, 260}}),
               Rgb(14, 16, 22));
    Rng willow(506);
    for (int i = 0; i < 70; ++i) {
        double x0 = willow.Range(470, 800), y0 = willow.Range(-20, 40);
        double len = willow.Range(120, 300);
        QPainterPath strand;
        strand.moveTo(x0, y0);
        strand.cubicTo(x0 - 10, y0 + len * 0.3, x0 - 14, y0 + len * 0.7,
                       x0 - 8 + willow.Range(-6, 6), y0 + len);
        QColor c = Mix(Rgb(14, 22, 26), Rgb(34, 46, 50), willow.Uniform() * 0.6);
        p.strokePath(strand, QPen(c, willow.Range(1.2, 2.6)));
        for (double t = 0.1; t < 1.0; t += 0.08) {
            QPointF pt = strand.pointAtPercent(t);
            p.setBrush(c);
            p.drawEllipse(pt + QPointF(willow.Range(-3, 3), 0), 1.6, 3.4);
        }
    }
    p.end();
    if (dawn) {
        Mist(img, horizon - 20, farLine + 40, Rgb(250, 210, 190), 0.45, 55, 200, 16);
        MorningLight(img, Rgb(250, 190, 150), 0.22);
    } else {
        Mist(img, horizon - 20, farLine + 30, Rgb(60, 62, 96), 0.35, 55, 200, 16);
    }
    Grain(img, 5005, 5);
    DarkenBottom(img, 470, 0.5);
    return img;
}

// 6: inside the old bookshop: shelves to the ceiling, one warm lamp, dust
// turning in its light.
QImage BackgroundBookshop() {
    QImage img = NewCanvas();
    QPainter p(&img);
    Prepare(p);
    Rng rng(606);
    Camera cam;
    cam.cy = 290;
    cam.focal = 360;
    cam.height = 1.5;
    const double wall = 1.3, back = 8.5, ceiling = 2.9;
    const std::vector<Lamp> lamps = {{{0, 2.25, 3.4}, 1.3, 1.6}, {{0.5, 1.2, 7.9}, 0.8, 0.8}};
    const QColor dusk = Rgb(26, 20, 18);
    auto lit = [&](const QColor& c, const V3& v) {
        return Fog(Lit(c, LightAt(v, lamps, 0.24), 0.24, Rgb(255, 180, 100)), dusk, v.z, 14);
    };

    // Back wall, ceiling with beams, wooden floor.
    FillPolygon(
        p,
        cam.Quad({-wall, 0, back}, {-wall, ceiling, back}, {wall, ceiling, back}, {wall, 0, back}),
        lit(Rgb(70, 56, 44), {0, 1.4, back}));
    for (double z = 1.0; z < back; z += 0.25) {
        double z2 = std::min(back, z + 0.25);
        FillPolygon(p,
                    cam.Quad({-wall, ceiling, z}, {-wall, ceiling, z2}, {wall, ceiling, z2},
                             {wall, ceiling, z}),
                    lit(Rgb(44, 32, 26), {0, ceiling, z}));
        FillPolygon(p, cam.Quad({-wall, 0, z}, {-wall, 0, z2}, {wall, 0, z2}, {wall, 0, z}),
                    lit(Rgb(86, 60, 42), {0, 0, z}));
    }
    for (double z = 1.5; z < back; z += 1.6) {
        FillPolygon(p,
                    cam.Quad({-wall, ceiling, z}, {-wall, ceiling - 0.14, z},
                             {wall, ceiling - 0.14, z}, {wall, ceiling, z}),
                    lit(Rgb(30, 22, 18), {0, ceiling, z}));
    }
    p.setPen(QPen(Rgb(40, 28, 22, 160), 1));
    for (double x = -wall; x <= wall; x += 0.18)
        p.drawLine(cam(x, 0, 1.0), cam(x, 0, back));
    p.setPen(Qt::NoPen);

    // The counter at the back, with the green-shaded reading lamp, a till
    // and piles of books.
    {
        const double z0 = 7.5, z1 = 8.1;
        FillPolygon(p, cam.Quad({-1.0, 0.9, z0}, {-1.0, 0.9, z1}, {1.0, 0.9, z1}, {1.0, 0.9, z0}),
                    lit(Rgb(96, 64, 44), {0, 0.9, z0}));
        FillPolygon(p, cam.Quad({-1.0, 0, z0}, {-1.0, 0.9, z0}, {1.0, 0.9, z0}, {1.0, 0, z0}),
                    lit(Rgb(62, 40, 30), {0, 0.5, z0}));
        QPointF base = cam(0.5, 0.9, 7.8);
        double s = cam.Scale(7.8);
        p.fillRect(QRectF(base.x() - 0.02 * s, base.y() - 0.3 * s, 0.04 * s, 0.3 * s),
                   Rgb(150, 120, 60));
        QPainterPath shade =
            Polygon({base + QPointF(-0.16 * s, -0.3 * s), base + QPointF(0.16 * s, -0.3 * s),
                     base + QPointF(0.1 * s, -0.4 * s), base + QPointF(-0.1 * s, -0.4 * s)});
        p.fillPath(shade, Rgb(40, 110, 70));
        Glow(p, base + QPointF(0, -0.28 * s), 0.6 * s, Rgb(255, 220, 150), 0.8, 0.5);
        QPointF till = cam(-0.5, 0.9, 7.8);
        p.fillRect(QRectF(till.x() - 0.15 * s, till.y() - 0.22 * s, 0.3 * s, 0.22 * s),
                   lit(Rgb(60, 50, 44), {-0.5, 1, 7.8}));
        for (int i = 0; i < 6; ++i) {
            QPointF b = cam(-0.1 + i * 0.04, 0.9 + i * 0.05, 7.8);
            p.fillRect(QRectF(b.x() - 0.14 * s, b.y() - 0.05 * s, 0.28 * s, 0.05 * s),
                       lit(Rgb(100 + 20 * (i % 3), 60 + 10 * (i % 2), 40), {0, 1, 7.8}));
        }
    }

    // The shelves along both sides, packed with spines.
    const QColor spines[] = {Rgb(120, 40, 36),  Rgb(50, 70, 100),   Rgb(150, 120, 70),
                             Rgb(60, 84, 56),   Rgb(170, 150, 120), Rgb(90, 60, 40),
                             Rgb(110, 90, 110), Rgb(40, 40, 50)};
    for (double side : {-1.0, 1.0}) {
        const double x = side * wall;
        for (double y0 = 0.12; y0 < ceiling - 0.3; y0 += 0.42) {
            double z = 0.6;
            while (z < back - 0.9) {
                double w = rng.Range(0.025, 0.065), h = rng.Range(0.26, 0.38);
                if (rng.Chance(0.03)) {
                    z += rng.Range(0.05, 0.2);  // a gap where a book was sold
                    continue;
                }
                QColor c = spines[rng.Int(0, 7)];
                c = Scaled(c, rng.Range(0.8, 1.1));
                FillPolygon(
                    p, cam.Quad({x, y0, z}, {x, y0 + h, z}, {x, y0 + h, z + w}, {x, y0, z + w}),
                    lit(c, {x, y0 + h / 2, z}));
                if (rng.Chance(0.5) && z < 5) {
                    // A band of gilt lettering on some spines.
                    FillPolygon(
                        p,
                        cam.Quad({x, y0 + h * 0.7, z + w * 0.2}, {x, y0 + h * 0.76, z + w * 0.2},
                                 {x, y0 + h * 0.76, z + w * 0.8}, {x, y0 + h * 0.7, z + w * 0.8}),
                        lit(Rgb(200, 170, 100), {x, y0 + h, z}));
                }
                z += w;
            }
            // The shelf board's front edge.
            FillPolygon(p,
                        cam.Quad({x, y0 - 0.04, 0.6}, {x, y0, 0.6}, {x, y0, back - 0.9},
                                 {x, y0 - 0.04, back - 0.9}),
                        lit(Rgb(100, 70, 48), {x, y0, 3}));
        }
        for (double z = 0.6; z < back - 0.8; z += 1.6) {
            FillPolygon(p,
                        cam.Quad({x, 0, z}, {x, ceiling, z}, {x - side * 0.3, ceiling, z},
                                 {x - side * 0.3, 0, z}),
                        lit(Rgb(80, 56, 40), {x, 1.5, z}));
        }
    }
    // Piles of books on the floor.
    for (const auto& [x, z] : {std::pair{-0.9, 2.4}, std::pair{0.85, 4.2}, std::pair{-0.8, 5.6}}) {
        double y = 0;
        for (int i = 0; i < 5; ++i) {
            double h = rng.Range(0.03, 0.06), w = rng.Range(0.22, 0.3);
            QColor c = spines[rng.Int(0, 7)];
            double dx = rng.Range(-0.03, 0.03);
            FillPolygon(p,
                        cam.Quad({x - w / 2 + dx, y, z}, {x - w / 2 + dx, y + h, z},
                                 {x + w / 2 + dx, y + h, z}, {x + w / 2 + dx, y, z}),
                        lit(c, {x, y, z}));
            FillPolygon(p,
                        cam.Quad({x - w / 2 + dx, y + h, z}, {x - w / 2 + dx, y + h, z + 0.2},
                                 {x + w / 2 + dx, y + h, z + 0.2}, {x + w / 2 + dx, y + h, z}),
                        lit(Scaled(c, 1.2), {x, y + h, z}));
            y += h;
        }
    }

    // The hanging lamp, its cone of light and the dust turning in it.
    {
        const V3 at = lamps[0].at;
        QPointF top = cam(0, ceiling, at.z), bulb = cam(at);
        double s = cam.Scale(at.z);
        Line(p, top, bulb, Rgb(20, 16, 14), 1.4);
        QPainterPath shade =
            Polygon({bulb + QPointF(-0.06 * s, -0.12 * s), bulb + QPointF(0.06 * s, -0.12 * s),
                     bulb + QPointF(0.2 * s, 0.02 * s), bulb + QPointF(-0.2 * s, 0.02 * s)});
        p.fillPath(shade, Rgb(60, 44, 30));
        p.setBrush(Rgb(255, 236, 190));
        p.drawEllipse(bulb + QPointF(0, 0.03 * s), 0.06 * s, 0.04 * s);
        p.save();
        p.setCompositionMode(QPainter::CompositionMode_Plus);
        QPointF floorL = cam(-0.9, 0, at.z), floorR = cam(0.9, 0, at.z);
        p.fillPath(Polygon({bulb + QPointF(-0.18 * s, 0.02 * s), bulb + QPointF(0.18 * s, 0.02 * s),
                            floorR, floorL}),
                   Linear(bulb, floorL, {{0, Rgb(70, 50, 26)}, {1, Rgb(10, 6, 2)}}));
        p.restore();
        Glow(p, bulb, 0.5 * s, Rgb(255, 220, 160), 0.8);
        Glow(p, bulb, 2.2 * s, Rgb(255, 170, 90), 0.3);
        Glow(p, cam(0, 0, at.z), 1.2 * s, Rgb(255, 180, 100), 0.3, 0.3);
        for (int i = 0; i < 160; ++i) {
            double t = std::pow(rng.Uniform(), 0.8);
            QPointF a = bulb + QPointF(0, 0.02 * s), l = floorL + (floorR - floorL) * rng.Uniform();
            QPointF d = a + (l - a) * t;
            d += QPointF(rng.Range(-4, 4), 0);
            p.setBrush(Rgb(255, 230, 190, static_cast<int>(40 + 120 * rng.Uniform() * (1 - t))));
            double r = rng.Range(0.4, 1.2);
            p.drawEllipse(d, r, r);
        }
    }
    p.end();
    Grain(img, 6006, 5);
    DarkenBottom(img, 470, 0.5);
    return img;
}

// 7: the café こもれび at night after the rain has stopped: a dry window, the
// street lights blurred behind it, the shop's name on the glass.
QImage BackgroundCafe() {
    QImage img = NewCanvas();
    Rng rng(707);
    const QRectF window(40, 40, 500, 380);

    // The street outside, out of focus: painted on its own and blurred.
    QImage outside = NewCanvas();
    {
        QPainter p(&outside);
        Prepare(p);
        FillRectGradient(p, QRectF(0, 0, kWidth, kHeight),
                         {{0, Rgb(10, 14, 30)},
                          {0.45, Rgb(28, 34, 58)},
                          {0.6, Rgb(34, 34, 50)},
                          {1, Rgb(18, 18, 26)}});
        // The houses across the street and their windows.
        p.fillRect(QRectF(0, 120, 210, 190), Rgb(26, 26, 40));
        p.fillRect(QRectF(230, 150, 260, 160), Rgb(30, 28, 40));
        p.fillRect(QRectF(500, 100, 120, 210), Rgb(24, 26, 38));
        for (int i = 0; i < 14; ++i) {
            QRectF w(rng.Range(20, 580), rng.Range(140, 260), rng.Range(18, 30), rng.Range(14, 22));
            if (rng.Chance(0.55))
                p.fillRect(w, Rgb(230, 170, 100));
        }
        // A lit sign and street lamps, and their smear on the wet road.
        p.fillRect(QRectF(260, 170, 90, 28), Rgb(220, 70, 80));
        for (double x : {130.0, 430.0}) {
            Glow(p, {x, 110}, 40, Rgb(255, 210, 150), 1.0);
            p.fillRect(QRectF(x - 2, 110, 4, 200), Rgb(16, 16, 24));
            Glow(p, {x, 360}, 60, Rgb(255, 180, 110), 0.35, 2.0, 0.4);
        }
        Glow(p, {305, 370}, 60, Rgb(220, 70, 80), 0.3, 2.0, 0.5);
        // Out-of-focus lights: discs of different colours.
        for (int i = 0; i < 40; ++i) {
            QPointF c(rng.Range(30, 560), rng.Range(80, 400));
            const QColor colours[] = {Rgb(255, 200, 120), Rgb(255, 160, 90), Rgb(150, 190, 255),
                                      Rgb(255, 110, 110)};
            QColor col = colours[rng.Int(0, 3)];
            double r = rng.Range(6, 16);
            p.setBrush(WithAlpha(col, rng.Range(0.15, 0.45)));
            p.drawEllipse(c, r, r);
        }
        // A passer-by, hands in pockets.
        p.setBrush(Rgb(14, 14, 22));
        p.drawRect(QRectF(372, 250, 16, 70));
        p.drawEllipse(QPointF(380, 242), 8, 9);
        p.end();
        BoxBlur(outside, 4);
    }

    QPainter p(&img);
    Prepare(p);
    // The café's wall: wood panelling warmed by the lamps.
    p.fillRect(QRectF(0, 0, kWidth, kHeight), Rgb(48, 32, 26));
    for (int x = 0; x < kWidth; x += 26)
        p.fillRect(QRectF(x, 0, 2, kHeight), Rgb(36, 24, 20));
    p.fillRect(QRectF(0, 430, kWidth, 10), Rgb(70, 48, 34));

    p.drawImage(window.topLeft(), outside.copy(window.toRect()));
    p.save();
    p.setClipRect(window);
    // Warm breath of the room on the lower part of the pane; the lamp mirrored
    // in the glass.
    p.fillRect(window, Linear(window.topLeft(), window.bottomLeft(),
                              {{0, Rgb(120, 110, 110, 0)},
                               {0.7, Rgb(120, 110, 110, 0)},
                               {1, Rgb(120, 110, 110, 70)}}));
    Glow(p, {380, 140}, 60, Rgb(150, 110, 70), 0.35);
    // Gold letters on the glass, seen from inside.
    p.save();
    p.translate(window.left() + window.width() * 0.5, 0);
    p.scale(-1, 1);
    DrawTextIn(p, QRectF(-150, 250, 300, 60), U("こもれび"), Font(kMincho, 40),
               Rgb(210, 170, 90, 200));
    p.restore();
    p.restore();
    // The name board hung inside the window, facing the tables.
    Line(p, {96, 40}, {106, 66}, Rgb(30, 20, 16), 1.4);
    Line(p, {244, 40}, {234, 66}, Rgb(30, 20, 16), 1.4);
    p.setBrush(Rgb(96, 66, 44));
    p.drawRoundedRect(QRectF(90, 64, 160, 46), 5, 5);
    p.setBrush(Rgb(120, 84, 56));
    p.drawRoundedRect(QRectF(94, 68, 152, 38), 4, 4);
    DrawTextIn(p, QRectF(94, 68, 152, 38), U("喫茶 こもれび"), Font(kMincho, 24),
               Rgb(244, 226, 186));
    // Window frame and bars.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Rgb(40, 26, 20), 16));
    p.drawRect(window);
    p.setPen(QPen(Rgb(40, 26, 20), 8));
    p.drawLine(QPointF(290, window.top()), QPointF(290, window.bottom()));
    p.drawLine(QPointF(window.left(), 180), QPointF(window.right(), 180));
    p.setPen(Qt::NoPen);
    p.fillRect(QRectF(24, 420, 532, 16), Rgb(76, 52, 38));

    // Shelves behind the counter: jars, bottles, cups.
    for (int shelf = 0; shelf < 3; ++shelf) {
        double y = 130 + shelf * 100;
        p.fillRect(QRectF(580, y, 220, 8), Rgb(86, 60, 42));
        for (double x = 590; x < 790; x += rng.Range(22, 34)) {
            double h = rng.Range(30, 60), w = rng.Range(12, 20);
            const QColor glass[] = {Rgb(60, 90, 70), Rgb(110, 70, 40), Rgb(140, 120, 90),
                                    Rgb(70, 60, 90)};
            QColor c = glass[rng.Int(0, 3)];
            p.setBrush(c);
            p.drawRoundedRect(QRectF(x, y - h, w, h), 3, 3);
            p.setBrush(Scaled(c, 1.6));
            p.drawRect(QRectF(x + 2, y - h + 4, 2, h - 8));
        }
    }
    // The pendant lamps.
    for (double x : {640.0, 760.0}) {
        Line(p, {x, 0}, {x, 70}, Rgb(20, 14, 12), 1.4);
        QPainterPath shade = Polygon({{x - 10, 70}, {x + 10, 70}, {x + 28, 96}, {x - 28, 96}});
        p.fillPath(shade, Rgb(150, 100, 50));
        p.setBrush(Rgb(255, 236, 190));
        p.drawEllipse(QPointF(x, 96), 12, 4);
        Glow(p, {x, 96}, 50, Rgb(255, 210, 150), 0.8);
        Glow(p, {x, 140}, 260, Rgb(255, 160, 80), 0.25);
    }

    // The table in front, a cup of coffee steaming on it.
    QPainterPath table = Polygon({{0, 480}, {kWidth, 470}, {kWidth, kHeight}, {0, kHeight}});
    p.fillPath(table,
               Linear({0, 470}, {0, kHeight}, {{0, Rgb(100, 66, 44)}, {1, Rgb(50, 32, 24)}}));
    p.fillRect(QRectF(0, 470, kWidth, 3), Rgb(140, 100, 70));
    Glow(p, {420, 500}, 260, Rgb(255, 170, 90), 0.25, 0.3);
    p.setBrush(Rgb(210, 206, 200));
    p.drawEllipse(QPointF(420, 506), 64, 14);
    p.setBrush(Rgb(170, 166, 160));
    p.drawEllipse(QPointF(420, 506), 40, 8);
    QPainterPath cup;
    cup.moveTo(386, 452);
    cup.lineTo(454, 452);
    cup.cubicTo(452, 486, 440, 504, 420, 504);
    cup.cubicTo(400, 504, 388, 486, 386, 452);
    p.fillPath(cup, Linear({386, 0}, {454, 0}, {{0, Rgb(240, 236, 230)}, {1, Rgb(170, 164, 160)}}));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Rgb(200, 196, 190), 5));
    p.drawArc(QRectF(444, 460, 24, 24), -80 * 16, 170 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(Rgb(70, 40, 24));
    p.drawEllipse(QPointF(420, 453), 33, 6);
    for (int i = 0; i < 3; ++i) {
        double x = 408 + i * 12;
        QPainterPath steam = Curve({x, 444}, {x - 10, 420}, {x + 10, 400}, {x - 2, 370});
        p.strokePath(steam, QPen(Rgb(230, 220, 210, 50), 4, Qt::SolidLine, Qt::RoundCap));
    }
    p.end();
    Grain(img, 7007, 4);
    DarkenBottom(img, 470, 0.55);
    return img;
}

// A band of faint light across the sky, thick with small stars.
void MilkyWay(QImage& img, Rng& rng, QPointF from, QPointF to, double width, double bottom) {
    QPointF d = to - from;
    double len = std::hypot(d.x(), d.y());
    QPointF n(-d.y() / len, d.x() / len);
    ForEachPixel(img, [&](int x, int y, QRgb& px) {
        if (y > bottom)
            return;
        QPointF v(x - from.x(), y - from.y());
        double across = (v.x() * n.x() + v.y() * n.y()) / width;
        double band = std::exp(-across * across * 2.5);
        double cloud = Fbm(x / 60.0, y / 60.0, 81, 5);
        double a =
            band * SmoothStep(0.35, 0.75, cloud) * 0.22 * SmoothStep(bottom, bottom - 120, y);
        px = qRgb(Clamp8(qRed(px) + 120 * a), Clamp8(qGreen(px) + 120 * a),
                  Clamp8(qBlue(px) + 160 * a));
    });
    QPainter p(&img);
    Prepare(p);
    for (int i = 0; i < 900; ++i) {
        double t = rng.Uniform(), o = (rng.Uniform() + rng.Uniform() - 1.0) * width * 0.8;
        QPointF c = from + d * t + n * o;
        if (c.y() > bottom)
            continue;
        p.setBrush(Rgb(230, 234, 255, rng.Int(40, 170)));
        double r = rng.Range(0.4, 0.9);
        p.drawEllipse(c, r, r);
    }
}

// The clock tower of the town square; `s` scales it, `clockLit` lights its face.
// The clock shows `hours`: kStoppedAt, twenty to ten, where the lightning
// stopped it ten years ago, until the morning it is repaired.
void ClockTower(QPainter& p, double cx, double baseY, double s, const QColor& stone, bool clockLit,
                bool detail, double hours) {
    auto rect = [&](double x0, double y0, double x1, double y1, const QColor& c) {
        p.fillRect(QRectF(cx + x0 * s, baseY - y1 * s, (x1 - x0) * s, (y1 - y0) * s), c);
    };
    p.fillRect(QRectF(cx - 50 * s, baseY - 300 * s, 100 * s, 300 * s),
               Linear({0, baseY - 300 * s}, {0, baseY},
                      {{0, Scaled(stone, 0.8)}, {1, Scaled(stone, 1.15)}}));
    rect(-56, 296, 56, 310, Scaled(stone, 1.2));
    rect(-44, 310, 44, 400, stone);
    rect(-50, 396, 50, 408, Scaled(stone, 1.2));
    // The belfry with its arched openings.
    rect(-36, 408, 36, 460, stone);
    if (detail) {
        for (double x : {-22.0, 0.0, 22.0}) {
            QPainterPath arch;
            arch.addRoundedRect(QRectF(cx + (x - 6) * s, baseY - 454 * s, 12 * s, 38 * s), 6 * s,
                                6 * s);
            p.fillPath(arch, Rgb(10, 10, 20));
        }
    }
    QPainterPath spire = Polygon(
        {{cx - 42 * s, baseY - 458 * s}, {cx, baseY - 540 * s}, {cx + 42 * s, baseY - 458 * s}});
    p.fillPath(spire, Scaled(stone, 0.8));
    Line(p, {cx, baseY - 540 * s}, {cx, baseY - 566 * s}, Scaled(stone, 0.8), 2 * s);
    // The weathervane: an arrow turning in the wind.
    Line(p, {cx - 12 * s, baseY - 558 * s}, {cx + 12 * s, baseY - 558 * s}, Scaled(stone, 0.8),
         1.6 * s);
    p.fillPath(Polygon({{cx + 16 * s, baseY - 558 * s},
                        {cx + 9 * s, baseY - 562 * s},
                        {cx + 9 * s, baseY - 554 * s}}),
               Scaled(stone, 0.8));
    p.fillPath(Polygon({{cx - 12 * s, baseY - 558 * s},
                        {cx - 17 * s, baseY - 564 * s},
                        {cx - 15 * s, baseY - 558 * s},
                        {cx - 17 * s, baseY - 552 * s}}),
               Scaled(stone, 0.8));
    QPointF c(cx, baseY - 355 * s);
    const double r = 32 * s;
    p.setBrush(Scaled(stone, 0.7));
    p.drawEllipse(c, r + 4 * s, r + 4 * s);
    p.setBrush(clockLit ? Rgb(250, 232, 190) : Scaled(stone, 1.4));
    p.drawEllipse(c, r, r);
    if (detail) {
        for (int i = 0; i < 12; ++i) {
            double a = i * kPi / 6;
            Line(p, c + QPointF(std::cos(a), std::sin(a)) * r * 0.78,
                 c + QPointF(std::cos(a), std::sin(a)) * r * 0.92, Rgb(60, 46, 40), 1.4 * s);
        }
        // Angles run clockwise from twelve; the picture's y axis points down.
        const double hour = -kPi / 2 + std::fmod(hours, 12.0) / 12 * 2 * kPi;
        const double minute = -kPi / 2 + std::fmod(hours, 1.0) * 2 * kPi;
        Line(p, c, c + QPointF(std::cos(hour), std::sin(hour)) * r * 0.55, Rgb(40, 30, 30), 3 * s);
        Line(p, c, c + QPointF(std::cos(minute), std::sin(minute)) * r * 0.8, Rgb(40, 30, 30),
             2 * s);
        // Tall windows lower down, one lit.
        for (int i = 0; i < 3; ++i) {
            QRectF w(cx - 8 * s, baseY - (250 - i * 70) * s, 16 * s, 34 * s);
            p.fillRect(w, i == 1 ? Rgb(240, 180, 100) : Rgb(16, 16, 28));
        }
    }
    if (clockLit) {
        Glow(p, c, r * 2.2, Rgb(255, 210, 150), 0.5);
        Glow(p, c, r * 6, Rgb(255, 170, 90), 0.15);
    }
}

// 8 and 14: the little town square under the stars, the old clock tower in
// it; and the same square in the morning, the clock going again.
QImage BackgroundSquare(bool dawn) {
    QImage img = NewCanvas();
    Rng rng(808);
    {
        QPainter p(&img);
        Prepare(p);
        if (dawn) {
            FillRectGradient(p, QRectF(0, 0, kWidth, kHeight),
                             {{0, Rgb(80, 110, 170)},
                              {0.45, Rgb(200, 170, 180)},
                              {0.62, Rgb(250, 206, 160)},
                              {1, Rgb(90, 80, 90)}});
        } else {
            FillRectGradient(p, QRectF(0, 0, kWidth, kHeight),
                             {{0, Rgb(4, 6, 22)},
                              {0.45, Rgb(16, 22, 56)},
                              {0.62, Rgb(40, 40, 78)},
                              {1, Rgb(30, 28, 40)}});
            Stars(p, rng, 500, QRectF(0, 0, kWidth, 380), 1.0);
        }
    }
    if (!dawn)
        MilkyWay(img, rng, {80, 0}, {720, 380}, 70, 380);
    QPainter p(&img);
    Prepare(p);
    const double ground = 470;
    // Buildings round the square, older western-style fronts.
    auto building = [&](double x0, double x1, double top, const QColor& c, std::uint64_t seed) {
        Rng r(seed);
        // Darker higher up, away from the lamps.
        p.fillRect(QRectF(x0, top, x1 - x0, ground - top),
                   Linear({0, top}, {0, ground}, {{0, Scaled(c, 0.7)}, {1, Scaled(c, 1.25)}}));
        p.fillRect(QRectF(x0 - 4, top - 6, x1 - x0 + 8, 8), Scaled(c, 1.3));
        p.fillRect(QRectF(x0, top + 40, x1 - x0, 4), Scaled(c, 1.2));
        for (double y = top + 14; y < ground - 50; y += 52) {
            for (double x = x0 + 12; x + 16 < x1; x += 34) {
                QRectF w(x, y, 16, 26);
                bool lit = r.Chance(0.25) && !dawn;
                p.fillRect(w, lit ? Rgb(246, 190, 110) : Scaled(c, 0.55));
                if (lit)
                    Glow(p, w.center(), 26, Rgb(255, 170, 90), 0.3);
                p.fillRect(QRectF(x - 2, y + 26, 20, 3), Scaled(c, 1.25));
            }
        }
        p.fillRect(QRectF(x0 + (x1 - x0) / 2 - 14, ground - 46, 28, 46), Scaled(c, 0.5));
    };
    building(-10, 150, 250, Rgb(30, 28, 42), 1);
    building(150, 300, 300, Rgb(38, 32, 42), 2);
    building(500, 650, 290, Rgb(34, 32, 46), 3);
    building(650, 810, 230, Rgb(28, 28, 40), 4);

    if (dawn)
        ClockTower(p, 400, ground + 20, 0.78, Rgb(96, 86, 96), false, true, 6 + 20 / 60.0);
    else
        ClockTower(p, 400, ground + 20, 0.78, Rgb(64, 58, 68), true, true, kStoppedAt);

    // The paving: rings round the tower and lines running out from it.
    p.fillRect(QRectF(0, ground, kWidth, kHeight - ground),
               Linear({0, ground}, {0, kHeight}, {{0, Rgb(46, 42, 54)}, {1, Rgb(34, 30, 38)}}));
    p.save();
    p.setClipRect(QRectF(0, ground, kWidth, kHeight - ground));
    p.setBrush(Qt::NoBrush);
    for (int i = 1; i < 9; ++i) {
        double rx = 90 + i * i * 14.0, ry = 10 + i * i * 2.2;
        p.setPen(QPen(Rgb(28, 26, 34), 1.2));
        p.drawEllipse(QPointF(400, ground + 10), rx, ry);
    }
    for (int i = -8; i <= 8; ++i) {
        p.setPen(QPen(Rgb(30, 28, 36), 1));
        p.drawLine(QPointF(400 + i * 20, ground + 6), QPointF(400 + i * 140, kHeight));
    }
    p.restore();
    p.setPen(Qt::NoPen);
    if (!dawn)
        Glow(p, {400, ground + 12}, 200, Rgb(255, 180, 110), 0.25, 0.2);
    // Lamps and benches.
    for (const auto& [x, h, sc] : {std::tuple{120.0, 200.0, 1.2}, std::tuple{630.0, 210.0, 1.3},
                                   std::tuple{300.0, 110.0, 0.7}}) {
        StreetLamp(p, {x, ground + 10 + sc * 40}, h, sc, Rgb(255, 200, 130), dawn ? 0.0 : 1.0);
        if (!dawn)
            Glow(p, {x + 18 * sc, ground + 10 + sc * 40}, 120 * sc, Rgb(255, 170, 100), 0.3, 0.25);
    }
    for (double x : {180.0, 560.0}) {
        p.fillRect(QRectF(x, ground + 44, 80, 6), Rgb(70, 50, 40));
        p.fillRect(QRectF(x, ground + 30, 80, 5), Rgb(60, 44, 36));
        p.fillRect(QRectF(x + 6, ground + 50, 4, 14), Rgb(20, 20, 26));
        p.fillRect(QRectF(x + 70, ground + 50, 4, 14), Rgb(20, 20, 26));
    }
    p.end();
    if (dawn)
        MorningLight(img, Rgb(250, 196, 150), 0.25);
    Grain(img, 8008, 5);
    DarkenBottom(img, 470, 0.5);
    return img;
}

// 9, 10 and 15: the lookout on the hill over the town, at night, at dawn, and
// at night when the rain comes.
QImage BackgroundHill(bool dawn, bool rain = false) {
    QImage img = NewCanvas();
    Rng rng(dawn ? 1010 : 909);
    const double horizon = 300;
    {
        QPainter p(&img);
        Prepare(p);
        if (dawn) {
            FillRectGradient(p, QRectF(0, 0, kWidth, kHeight),
                             {{0, Rgb(30, 40, 92)},
                              {0.25, Rgb(78, 76, 140)},
                              {0.4, Rgb(178, 120, 150)},
                              {0.5, Rgb(246, 170, 120)},
                              {0.56, Rgb(255, 214, 150)},
                              {1, Rgb(60, 50, 70)}});
            Stars(p, rng, 40, QRectF(0, 0, kWidth, 120), 0.4);
            // The full moon of these nights, pale, going down in the west.
            Moon(p, {130, 90}, 20, 3, 0.25);
            Glow(p, {560, horizon + 8}, 420, Rgb(255, 170, 100), 0.45);
            Glow(p, {560, horizon + 8}, 110, Rgb(255, 230, 170), 0.8);
        } else {
            FillRectGradient(p, QRectF(0, 0, kWidth, kHeight),
                             {{0, Rgb(4, 6, 22)},
                              {0.35, Rgb(14, 20, 52)},
                              {0.5, Rgb(40, 40, 82)},
                              {0.55, Rgb(70, 54, 86)},
                              {1, Rgb(20, 18, 30)}});
            if (!rain)
                Stars(p, rng, 700, QRectF(0, 0, kWidth, horizon), 1.0);
        }
    }
    if (rain) {
        // Low cloud over the whole sky, lit faintly from the town below.
        ForEachPixel(img, [&](int x, int y, QRgb& px) {
            if (y > horizon + 10)
                return;
            const double cloud = Fbm(x / 140.0, y / 60.0, 915, 5);
            const QColor c = Mix(Rgb(20, 20, 30), Rgb(58, 54, 66), cloud);
            px = qRgb(c.red(), c.green(), c.blue());
        });
    } else if (!dawn) {
        MilkyWay(img, rng, {560, 0}, {180, 300}, 60, horizon);
    }
    QPainter p(&img);
    Prepare(p);
    // Mountains in layers, paler with distance.
    const QColor far = dawn ? Rgb(150, 110, 150) : Rgb(30, 34, 66);
    const QColor mid = dawn ? Rgb(100, 76, 120) : Rgb(22, 24, 48);
    p.fillPath(Ridge(horizon + 4, 60, 300, 91), far);
    p.fillPath(Ridge(horizon + 26, 44, 180, 92), mid);
    // The valley floor with the town, the river through it.
    const double valleyTop = horizon + 40, valleyBottom = 440;
    p.fillRect(QRectF(0, valleyTop, kWidth, kHeight - valleyTop),
               Linear({0, valleyTop}, {0, valleyBottom},
                      {{0, dawn ? Rgb(90, 70, 100) : Rgb(18, 18, 34)},
                       {1, dawn ? Rgb(60, 48, 70) : Rgb(14, 14, 26)}}));
    QPainterPath river;
    river.moveTo(-10, valleyTop + 30);
    river.cubicTo(200, valleyTop + 10, 300, valleyTop + 60, 420, valleyTop + 40);
    river.cubicTo(540, valleyTop + 20, 650, valleyTop + 70, 810, valleyTop + 50);
    p.strokePath(river, QPen(dawn ? Rgb(200, 150, 140, 150) : Rgb(34, 38, 70), 3));
    // The town's lights, thicker towards its middle.
    for (int i = 0; i < (dawn ? 160 : 650); ++i) {
        double x = 400 + (rng.Uniform() + rng.Uniform() + rng.Uniform() - 1.5) * 420;
        double y = valleyTop + 4 +
                   rng.Uniform() * (valleyBottom - valleyTop - 30) * (0.5 + 0.5 * rng.Uniform());
        const QColor colours[] = {Rgb(255, 190, 110), Rgb(255, 220, 170), Rgb(255, 160, 80),
                                  Rgb(190, 220, 255)};
        QColor c = colours[rng.Int(0, 3)];
        double a = dawn ? rng.Range(0.2, 0.5) : rng.Range(0.4, 1.0);
        p.setBrush(WithAlpha(c, a));
        double r = rng.Range(0.6, 1.5);
        p.drawEllipse(QPointF(x, y), r, r);
        if (!dawn && rng.Chance(0.15))
            Glow(p, {x, y}, 6, c, 0.4 * a);
    }
    if (!dawn)
        Glow(p, {400, valleyTop + 40}, 320, Rgb(255, 150, 80), 0.18, 0.3);
    ClockTower(p, 436, valleyTop + 34, 0.11, dawn ? Rgb(60, 46, 70) : Rgb(18, 18, 32), !dawn, false,
               dawn ? 6 + 5 / 60.0 : kStoppedAt);
    p.end();
    if (dawn)
        Mist(img, valleyTop - 10, valleyBottom, Rgb(250, 200, 180), 0.55, 93, 220, 24);
    else
        Mist(img, valleyTop - 6, valleyBottom - 40, Rgb(50, 46, 84), 0.3, 93, 220, 24);

    p.begin(&img);
    Prepare(p);
    // The hilltop in front: grass, the lookout's railing, a lamp, a tree.
    QPainterPath hill;
    hill.moveTo(-10, 420);
    hill.cubicTo(200, 400, 500, 404, 810, 424);
    hill.lineTo(810, kHeight + 10);
    hill.lineTo(-10, kHeight + 10);
    hill.closeSubpath();
    p.fillPath(hill, Linear({0, 400}, {0, kHeight},
                            {{0, dawn ? Rgb(50, 40, 56) : Rgb(16, 18, 28)},
                             {1, dawn ? Rgb(30, 24, 34) : Rgb(8, 10, 16)}}));
    const QColor rail = dawn ? Rgb(40, 30, 40) : Rgb(24, 22, 30);
    const QColor railLit = dawn ? Rgb(150, 100, 90) : Rgb(120, 90, 70);
    for (double x = 10; x < kWidth; x += 98) {
        p.fillRect(QRectF(x, 396, 8, 80), rail);
        p.fillRect(QRectF(x, 396, 2, 80), railLit);
    }
    p.fillRect(QRectF(0, 396, kWidth, 7), rail);
    p.fillRect(QRectF(0, 396, kWidth, 2), railLit);
    p.fillRect(QRectF(0, 432, kWidth, 5), rail);
    // Grass blades against the sky line of the hill.
    for (int i = 0; i < 500; ++i) {
        double x = rng.Range(0, kWidth), y = rng.Range(468, 520);
        p.setPen(QPen(dawn ? Rgb(60, 50, 60) : Rgb(20, 24, 30), 1.2));
        p.drawLine(QPointF(x, y), QPointF(x + rng.Range(-3, 3), y - rng.Range(6, 16)));
    }
    p.setPen(Qt::NoPen);
    StreetLamp(p, {90, 480}, 300, 1.2, Rgb(255, 200, 130), dawn ? 0.0 : 1.2);
    if (!dawn)
        Glow(p, {112, 480}, 160, Rgb(255, 170, 100), 0.35, 0.3);
    // The tree: a trunk and a crown of leaves in clumps.
    p.fillPath(Polygon({{700, 600}, {730, 600}, {724, 300}, {706, 300}}),
               dawn ? Rgb(30, 22, 30) : Rgb(10, 10, 16));
    Rng leaves(99);
    for (int i = 0; i < 1400; ++i) {
        double a = leaves.Range(0, 2 * kPi), r = std::sqrt(leaves.Uniform()) * 150;
        QPointF c(740 + std::cos(a) * r * 1.1, 180 + std::sin(a) * r * 0.9);
        double size = leaves.Range(4, 11);
        QColor leaf = dawn ? Mix(Rgb(40, 30, 44), Rgb(90, 60, 70),
                                 leaves.Uniform() * (c.x() < 720 ? 1.0 : 0.4))
                           : Mix(Rgb(6, 8, 14), Rgb(16, 20, 30), leaves.Uniform());
        p.setBrush(leaf);
        p.drawEllipse(c, size, size * 0.8);
    }
    if (dawn) {
        // Birds crossing the dawn.
        for (const auto& [x, y, s] : {std::tuple{300.0, 140.0, 1.0}, std::tuple{330.0, 128.0, 0.8},
                                      std::tuple{352.0, 150.0, 0.7}}) {
            QPainterPath bird;
            bird.moveTo(x - 8 * s, y - 2 * s);
            bird.quadTo(x - 4 * s, y - 5 * s, x, y);
            bird.quadTo(x + 4 * s, y - 5 * s, x + 8 * s, y - 2 * s);
            p.strokePath(bird, QPen(Rgb(50, 40, 60), 1.6 * s));
        }
    }
    if (rain) {
        // Streaks of rain slanting down across everything.
        Rng drops(916);
        for (int i = 0; i < 900; ++i) {
            const QPointF a(drops.Range(-40, kWidth), drops.Range(-20, kHeight));
            const double len = drops.Range(14, 34);
            Line(p, a, a + QPointF(len * 0.25, len), Rgb(170, 180, 205, drops.Int(40, 110)),
                 drops.Range(0.8, 1.5));
        }
    }
    p.end();
    Grain(img, dawn ? 10010 : rain ? 15015 : 9009, 5);
    DarkenBottom(img, 470, 0.5);
    return img;
}

// 11 and 12: the narrow path from behind the station up through the cedars to
// the lookout, at night and at dawn.
QImage BackgroundPath(bool dawn) {
    QImage img = NewCanvas();
    Rng rng(dawn ? 1212 : 1111);
    QPainter p(&img);
    Prepare(p);
    const double crest = 290;  // where the path tops the slope
    if (dawn) {
        FillRectGradient(p, QRectF(0, 0, kWidth, kHeight),
                         {{0, Rgb(70, 80, 140)},
                          {0.3, Rgb(190, 140, 160)},
                          {0.48, Rgb(250, 196, 140)},
                          {1, Rgb(70, 56, 70)}});
        Glow(p, {422, crest}, 260, Rgb(255, 210, 150), 0.6);
    } else {
        FillRectGradient(p, QRectF(0, 0, kWidth, kHeight),
                         {{0, Rgb(4, 6, 22)}, {0.4, Rgb(16, 22, 56)}, {1, Rgb(20, 18, 28)}});
        Stars(p, rng, 260, QRectF(160, 0, 480, crest), 0.9);
        Moon(p, {500, 96}, 26, 17, 0.9);
    }
    p.fillPath(Ridge(crest + 6, 30, 160, 1113), dawn ? Rgb(96, 76, 100) : Rgb(18, 20, 36));
    // The wooded slope either side of the path, darker towards the viewer.
    p.fillRect(QRectF(0, crest + 4, kWidth, kHeight - crest),
               Linear({0, crest}, {0, kHeight},
                      {{0, dawn ? Rgb(80, 64, 80) : Rgb(14, 16, 28)},
                       {1, dawn ? Rgb(36, 28, 34) : Rgb(6, 6, 12)}}));
    // The path itself, earth with sunken log steps, narrowing up the slope.
    const QColor earth = dawn ? Rgb(122, 96, 90) : Rgb(36, 32, 38);
    QPainterPath path =
        Polygon({{220, kHeight + 10}, {640, kHeight + 10}, {438, crest}, {408, crest}});
    p.fillPath(
        path, Linear({0, crest}, {0, kHeight}, {{0, Scaled(earth, 1.2)}, {1, Scaled(earth, 0.7)}}));
    for (int i = 1; i < 16; ++i) {
        const double t = std::pow(i / 16.0, 2.0);
        const double y = crest + (kHeight - crest) * t;
        const double left = 408 + (220 - 408) * t, right = 438 + (640 - 438) * t;
        p.fillRect(QRectF(left, y, right - left, 1.5 + 7 * t), Scaled(earth, 0.55));
        p.fillRect(QRectF(left, y - 1 - 2 * t, right - left, 1 + 2 * t), Scaled(earth, 1.35));
    }
    // Cedars on both sides, the nearer taller and darker; roots and ferns at
    // their feet.
    const QColor leafFar = dawn ? Rgb(70, 60, 76) : Rgb(14, 18, 28);
    const QColor leafNear = dawn ? Rgb(34, 28, 36) : Rgb(6, 8, 14);
    for (int i = 7; i >= 0; --i) {
        const double t = i / 7.0;
        const double ground = crest + 20 + (1 - t) * 300;
        const double scale = 6 + (1 - t) * 34;
        const QColor leaf = Mix(leafNear, leafFar, t);
        const QColor bark = Scaled(leaf, 1.3);
        const double spread = 60 + (1 - t) * 300;
        Cedar(p, 408 - spread + rng.Range(-10, 10), ground, scale, rng.Range(20, 30), 1120 + i,
              leaf, bark);
        Cedar(p, 438 + spread + rng.Range(-10, 10), ground, scale, rng.Range(20, 30), 1140 + i,
              leaf, bark);
    }
    for (int i = 0; i < 300; ++i) {
        const double y = rng.Range(crest + 40, kHeight);
        const double t = (y - crest) / (kHeight - crest);
        const double edge = rng.Chance(0.5) ? 408 + (220 - 408) * t : 438 + (640 - 438) * t;
        const double x = edge + rng.Range(-40, 40) * (0.3 + t);
        p.setPen(QPen(dawn ? Rgb(60, 56, 50) : Rgb(14, 18, 20), 1 + t));
        p.drawLine(QPointF(x, y), QPointF(x + rng.Range(-6, 6), y - rng.Range(6, 22) * (0.4 + t)));
    }
    p.setPen(Qt::NoPen);
    if (!dawn) {
        // The attendant's lantern ahead on the path lights the steps around it.
        Glow(p, {430, 430}, 180, Rgb(255, 170, 100), 0.35, 0.3);
        Glow(p, {430, 410}, 24, Rgb(255, 220, 160), 0.7);
    }
    p.end();
    if (dawn)
        Mist(img, crest - 30, crest + 120, Rgb(250, 210, 190), 0.4, 1114, 200, 16);
    Grain(img, dawn ? 12012 : 11011, 5);
    DarkenBottom(img, 470, 0.5);
    return img;
}

// The title: the town under a large moon, the clock tower's silhouette
// against it, the game's name and a subtitle.
QImage Title() {
    QImage img = NewCanvas();
    Rng rng(1111);
    {
        QPainter p(&img);
        Prepare(p);
        FillRectGradient(p, QRectF(0, 0, kWidth, kHeight),
                         {{0, Rgb(4, 6, 22)},
                          {0.5, Rgb(18, 24, 60)},
                          {0.75, Rgb(46, 44, 86)},
                          {1, Rgb(20, 18, 32)}});
        Stars(p, rng, 600, QRectF(0, 0, kWidth, 460), 1.0);
        Moon(p, {590, 230}, 150, 3, 1.2);
    }
    QPainter p(&img);
    Prepare(p);
    p.fillPath(Ridge(470, 80, 260, 111), Rgb(20, 22, 44));
    ClockTower(p, 560, 560, 0.9, Rgb(12, 12, 24), false, false, kStoppedAt);
    Rooftops(p, rng, -10, kWidth + 10, 620, 90, 170, Rgb(10, 10, 20), 0.3, 1.1);
    p.end();
    Mist(img, 400, 560, Rgb(50, 50, 90), 0.35, 1112, 220, 30);

    // The name, with a soft glow behind it.
    QImage glow(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    glow.fill(Qt::transparent);
    const QRectF nameBox(40, 60, 420, 120);
    const QFont nameFont = [] {
        QFont f = Font(kPMincho, 100);
        f.setLetterSpacing(QFont::AbsoluteSpacing, 3);
        return f;
    }();
    {
        QPainter g(&glow);
        Prepare(g);
        DrawTextIn(g, nameBox, U("Velmora"), nameFont, Rgb(255, 220, 160),
                   Qt::AlignLeft | Qt::AlignVCenter);
    }
    BoxBlur(glow, 6);
    p.begin(&img);
    Prepare(p);
    p.setCompositionMode(QPainter::CompositionMode_Plus);
    p.drawImage(0, 0, glow);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    DrawTextIn(p, nameBox, U("Velmora"), nameFont, Rgb(246, 236, 212),
               Qt::AlignLeft | Qt::AlignVCenter);
    p.fillRect(QRectF(48, 184, 330, 1.5), Rgb(200, 180, 140, 180));
    DrawTextIn(p, QRectF(48, 192, 330, 34), U("― 四つの夜の物語 ―"), Font(kMincho, 24),
               Rgb(220, 210, 190), Qt::AlignLeft | Qt::AlignVCenter);
    p.end();
    Grain(img, 1113, 4);
    return img;
}

// ---------------------------------------------------------------------------
// Output

void PutLe(std::vector<unsigned char>& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<unsigned char>((v >> (8 * i)) & 0xFF));
}

// A plain Windows bitmap: 40-byte information header, 24 bits per pixel,
// rows stored bottom-up and padded to four bytes.
bool WriteBmp24(const QImage& img, const std::string& path) {
    const int w = img.width(), h = img.height();
    const std::uint32_t stride = (static_cast<std::uint32_t>(w) * 3 + 3) & ~3u;
    const std::uint32_t pixelBytes = stride * static_cast<std::uint32_t>(h);
    std::vector<unsigned char> out;
    out.reserve(54 + pixelBytes);
    out.push_back('B');
    out.push_back('M');
    PutLe(out, 54 + pixelBytes, 4);  // file size
    PutLe(out, 0, 4);                // reserved
    PutLe(out, 54, 4);               // offset of the pixels
    PutLe(out, 40, 4);               // information header size
    PutLe(out, static_cast<std::uint32_t>(w), 4);
    PutLe(out, static_cast<std::uint32_t>(h), 4);  // positive: bottom-up
    PutLe(out, 1, 2);                              // planes
    PutLe(out, 24, 2);                             // bits per pixel
    PutLe(out, 0, 4);                              // no compression
    PutLe(out, pixelBytes, 4);
    PutLe(out, 2835, 4);  // 72 dots per inch
    PutLe(out, 2835, 4);
    PutLe(out, 0, 4);  // no colour table
    PutLe(out, 0, 4);
    for (int y = h - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            out.push_back(static_cast<unsigned char>(qBlue(row[x])));
            out.push_back(static_cast<unsigned char>(qGreen(row[x])));
            out.push_back(static_cast<unsigned char>(qRed(row[x])));
        }
        for (std::uint32_t pad = static_cast<std::uint32_t>(w) * 3; pad < stride; ++pad)
            out.push_back(0);
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(file);
}

// Baseline JPEG at quality 90: the game decodes either kind, but baseline is
// what every decoder reads.
bool WriteJpeg(const QImage& img, const std::string& path) {
    QImageWriter writer(QString::fromStdString(path), "jpeg");
    writer.setQuality(90);
    writer.setProgressiveScanWrite(false);
    writer.setOptimizedWrite(false);
    if (!writer.write(img.convertToFormat(QImage::Format_RGB888))) {
        std::fprintf(stderr, "make_art: %s: %s\n", path.c_str(),
                     writer.errorString().toLocal8Bit().constData());
        return false;
    }
    return true;
}

bool FontsPresent() {
    bool ok = true;
    for (const char* family : {kMincho, kPMincho, kGothic}) {
        QFontInfo info(Font(family, 20));
        if (info.family() != QString::fromLatin1(family)) {
            std::fprintf(stderr, "make_art: font %s is not installed (got %s)\n", family,
                         info.family().toLocal8Bit().constData());
            ok = false;
        }
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_art OUTPUT_FOLDER\n");
        return 2;
    }
    // Nothing is shown: a screen is not needed.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (!FontsPresent())
        return 1;
    const std::string folder = argv[1];

    struct Figure {
        const char* name;
        std::function<QImage()> draw;
    };
    // The boy stands at four fifths of a grown-up's height; a figure in a
    // choice scene stands to the left of the window.
    constexpr double kChild = 0.78, kBeside = -250;
    const Figure figures[] = {
        {"RVSTD01.bmp", [] { return FigureFriend(Mood::Calm); }},
        {"RVSTD02.bmp", [] { return FigureWoman(Mood::Calm); }},
        {"RVSTD03.bmp", [] { return FigureOwner(Mood::Calm); }},
        {"RVSTD04.bmp", [] { return Smaller(FigureBoy(Mood::Calm), kChild); }},
        {"RVSTD05.bmp", [] { return FigureAttendant(Mood::Calm); }},
        {"RVSTD06.bmp", [] { return FigureFriend(Mood::Tears); }},
        {"RVSTD07.bmp", [] { return FigureFriend(Mood::Smile); }},
        {"RVSTD08.bmp", [] { return FigureWoman(Mood::Tears); }},
        {"RVSTD09.bmp", [] { return FigureWoman(Mood::Smile); }},
        {"RVSTD10.bmp", [] { return FigureOwner(Mood::Tears); }},
        {"RVSTD11.bmp", [] { return Smaller(FigureBoy(Mood::Smile), kChild); }},
        {"RVSTD12.bmp", [] { return FigureAttendant(Mood::Smile); }},
        {"RVSTD13.bmp", [] { return Beside(FigureFriend(Mood::Calm), kBeside); }},
        {"RVSTD14.bmp", [] { return Beside(FigureWoman(Mood::Calm), kBeside - 50); }},
    };
    struct Scene {
        const char* name;
        std::function<QImage()> draw;
    };
    const Scene scenes[] = {
        {"RVBg001.jpg", BackgroundArcade},
        {"RVBg002.jpg", BackgroundRoom},
        {"RVBg003.jpg", BackgroundStation},
        {"RVBg004.jpg", BackgroundShrine},
        {"RVBg005.jpg", [] { return BackgroundRiver(false); }},
        {"RVBg006.jpg", BackgroundBookshop},
        {"RVBg007.jpg", BackgroundCafe},
        {"RVBg008.jpg", [] { return BackgroundSquare(false); }},
        {"RVBg009.jpg", [] { return BackgroundHill(false); }},
        {"RVBg010.jpg", [] { return BackgroundHill(true); }},
        {"RVBg011.jpg", [] { return BackgroundPath(false); }},
        {"RVBg012.jpg", [] { return BackgroundPath(true); }},
        {"RVBg013.jpg", [] { return BackgroundRiver(true); }},
        {"RVBg014.jpg", [] { return BackgroundSquare(true); }},
        {"RVBg015.jpg", [] { return BackgroundHill(false, true); }},
        {"RVTitle.jpg", Title},
    };
    bool ok = true;
    for (const Scene& s : scenes)
        ok = WriteJpeg(s.draw(), folder + "/" + s.name) && ok;
    for (const Figure& f : figures) {
        if (!WriteBmp24(FinishFigure(f.draw()), folder + "/" + f.name)) {
            std::fprintf(stderr, "make_art: cannot write %s/%s\n", folder.c_str(), f.name);
            ok = false;
        }
    }
    return ok ? 0 : 1;
}
