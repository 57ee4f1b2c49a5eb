// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#include "platform/qt/qt_text.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <string>

#include "formats/framework.h"
#include "formats/text.h"

namespace platform {

namespace qt::text {

namespace {

// UTF-16 length of the UTF-8 bytes [begin, end).
int Utf16Length(std::string_view utf8, std::size_t begin, std::size_t end) {
    int n = 0;
    for (std::size_t i = begin; i < end && i < utf8.size(); ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if ((b & 0xC0) != 0x80) {
            n += b >= 0xF0 ? 2 : 1;
        }
    }
    return n;
}

class QtShapedText : public ShapedText {
public:
    QtShapedText(const QFont& font, QColor pen, std::string_view utf8,
                 const std::vector<std::size_t>& piece_ends)
        : font_(font),
          pen_(pen),
          text_(QString::fromUtf8(utf8.data(), static_cast<int>(utf8.size()))),
          layout_(text_, font) {
        ends_.reserve(piece_ends.size());
        std::size_t from = 0;
        int at = 0;
        for (std::size_t end : piece_ends) {
            at += Utf16Length(utf8, from, end);
            ends_.push_back(at);
            from = end;
        }
        layout_.setCacheEnabled(true);
        layout_.beginLayout();
        line_ = layout_.createLine();
        if (line_.isValid()) {
            line_.setLineWidth(1e9);
        }
        layout_.endLayout();
        runs_ = layout_.glyphRuns();
        qsizetype glyphs = 0;
        for (const QGlyphRun& r : runs_) {
            glyphs += r.glyphIndexes().size();
        }
        // One glyph to each character: no ligature joins characters, so a
        // prefix measured alone differs from its place in the line by no more
        // than its last character's kerning with the next one.
        one_glyph_each_ = glyphs == text_.size();
        // The line's own advance, as the font's metrics would measure the
        // text again, rounded the same way.
        width_ = line_.isValid() ? qRound(line_.horizontalAdvance()) : 0;
    }

    int Width() const override { return width_; }

    int PrefixWidth(std::size_t pieces) const override {
        if (pieces == 0 || ends_.empty()) {
            return 0;
        }
        pieces = std::min(pieces, ends_.size());
        const int end = ends_[pieces - 1];
        if (pieces == ends_.size() && end == text_.size()) {
            return width_;
        }
        if (!one_glyph_each_ || !line_.isValid()) {
            return QFontMetrics(font_).horizontalAdvance(text_.left(end));
        }
        // The last piece alone keeps its own advance, without the kerning
        // with what follows it in the line.
        const int begin = pieces >= 2 ? ends_[pieces - 2] : 0;
        const QString piece = text_.mid(begin, end - begin);
        auto known = alone_.find(piece);
        if (known == alone_.end()) {
            known = alone_.insert(piece, metrics_.horizontalAdvance(piece));
        }
        const double x = line_.cursorToX(begin) + known.value();
        return static_cast<int>(std::floor(x + 0.5));
    }

    void Draw(QPainter& p, int x, int y) const {
        if (!line_.isValid()) {
            return;
        }
        p.setPen(pen_);
        // Glyph positions are relative to the line's top; DrawText puts the
        // baseline at the font's rounded ascent below y.
        const QPointF origin(x, y + QFontMetrics(font_).ascent() - line_.ascent());
        for (const QGlyphRun& r : runs_) {
            p.drawGlyphRun(origin, r);
        }
    }

private:
    QFont font_;
    QFontMetricsF metrics_{font_};
    // Each character's advance on its own, measured once.
    mutable QHash<QString, qreal> alone_;
    QColor pen_;
    QString text_;
    QTextLayout layout_;
    QTextLine line_;
    QList<QGlyphRun> runs_;
    std::vector<int> ends_;
    bool one_glyph_each_ = true;
    int width_ = 0;
};

}  // namespace

std::unique_ptr<ShapedText> Shape(const QFont& font, QColor pen, std::string_view utf8,
                                  const std::vector<std::size_t>& piece_ends) {
    return std::make_unique<QtShapedText>(font, pen, utf8, piece_ends);
}

void Draw(TBitmap& dst, const TRect& clip, int x, int y, const ShapedText& text) {
    PaintClipped(dst, clip,
                 [&](QPainter& p) { static_cast<const QtShapedText&>(text).Draw(p, x, y); });
}

void PaintClipped(TBitmap& dst, const TRect& asked, const std::function<void(QPainter&)>& paint) {
    const TRect clip = formats::IntersectRects(asked, dst.Clip());
    if (dst.Empty() || clip.IsEmpty()) {
        return;
    }
    QImage img(reinterpret_cast<uchar*>(dst.ScanLine(0)), dst.Width(), dst.Height(),
               dst.Width() * 4, QImage::Format_RGB32);
    QPainter p(&img);
    p.setClipRect(QRect(clip.Left, clip.Top, clip.Width(), clip.Height()));
    paint(p);
    p.end();
    // Qt paints with an alpha byte; our pixels carry none.
    for (int row = std::max(clip.Top, 0); row < std::min(clip.Bottom, dst.Height()); ++row) {
        std::uint32_t* line = dst.ScanLine(row);
        for (int col = std::max(clip.Left, 0); col < std::min(clip.Right, dst.Width()); ++col) {
            line[col] &= 0x00FFFFFF;
        }
    }
}

namespace {

// The layouts name the fonts of the game's first platform; fontconfig does not
// map them to a Japanese face, so we do.
QString FamilyFor(const std::string& cp932_name) {
    const std::string name = formats::Utf8FromCp932(cp932_name);
    if (name == "ＭＳ Ｐゴシック" || name == "MS PGothic")
        return "IPAPGothic";
    if (name == "ＭＳ ゴシック" || name == "MS Gothic")
        return "IPAGothic";
    if (name == "ＭＳ 明朝" || name == "MS Mincho")
        return "IPAMincho";
    if (name == "ＭＳ Ｐ明朝" || name == "MS PMincho")
        return "IPAPMincho";
    return QString::fromUtf8(name);
}

class QtTextRenderer : public TextRenderer {
public:
    TFontMetrics Metrics(const TFont& font) override {
        QFontMetrics fm(ToQFont(font));
        return {fm.ascent(), fm.descent()};
    }
    int TextWidth(const TFont& font, std::string_view utf8) override {
        QFontMetrics fm(ToQFont(font));
        return fm.horizontalAdvance(QString::fromUtf8(utf8.data(), static_cast<int>(utf8.size())));
    }
    void DrawText(TBitmap& dst, const TRect& clip, int x, int y, const TFont& font,
                  std::string_view utf8) override {
        PaintClipped(dst, clip, [&](QPainter& p) {
            const QFont& qf = ToQFont(font);
            p.setFont(qf);
            const std::uint32_t px = PixelFromColor(font.Color);
            p.setPen(QColor((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF));
            QFontMetrics fm(qf);
            p.drawText(x, y + fm.ascent(),
                       QString::fromUtf8(utf8.data(), static_cast<int>(utf8.size())));
        });
    }
    std::unique_ptr<ShapedText> Shape(const TFont& font, std::string_view utf8,
                                      const std::vector<std::size_t>& piece_ends) override {
        const std::uint32_t px = PixelFromColor(font.Color);
        return qt::text::Shape(ToQFont(font),
                               QColor((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF), utf8,
                               piece_ends);
    }
    void DrawShaped(TBitmap& dst, const TRect& clip, int x, int y,
                    const ShapedText& text) override {
        qt::text::Draw(dst, clip, x, y, text);
    }
    std::string MissingFonts() override {
        // Any Japanese face will do: Qt falls back to it for the families
        // above when they are not there.
        if (!QFontDatabase::families(QFontDatabase::Japanese).isEmpty()) {
            return {};
        }
        return "No Japanese font is installed, so the game's text shows as empty boxes: "
               "install the Debian packages fonts-ipafont-gothic and fonts-ipafont-mincho "
               "(sudo apt install fonts-ipafont-gothic fonts-ipafont-mincho)";
    }

private:
    // A font is built once from its name, size and style and then copied:
    // a QFont built afresh converts its name and looks its face up again at
    // every measure and every shaping. The colour is not part of it.
    const QFont& ToQFont(const TFont& font) {
        for (const Known& k : fonts_) {
            if (k.height == font.Height && k.style == font.Style && k.name == font.Name) {
                return k.font;
            }
        }
        if (fonts_.size() == kKnownFonts) {
            fonts_.erase(fonts_.begin());
        }
        fonts_.push_back({font.Name, font.Height, font.Style, Build(font)});
        return fonts_.back().font;
    }
    static QFont Build(const TFont& font) {
        QFont f(FamilyFor(font.Name));
        f.setPixelSize(std::max(font.Height, 1));
        f.setBold(font.Style == TFontStyle::Bold);
        f.setStyleStrategy(QFont::PreferAntialias);
        // Debian's own hinting (slight), said outright: on a scaled screen Qt
        // would drop hinting, and the game's text, drawn at its own size,
        // would come out with other pixels and widths than unscaled.
        f.setHintingPreference(QFont::PreferVerticalHinting);
        return f;
    }

    struct Known {
        std::string name;
        int height;
        TFontStyle style;
        QFont font;
    };
    // More than the game's forms use at once.
    static constexpr std::size_t kKnownFonts = 16;
    std::vector<Known> fonts_;
};

}  // namespace

std::unique_ptr<TextRenderer> CreateRenderer() {
    return std::make_unique<QtTextRenderer>();
}

}  // namespace qt::text

}  // namespace platform
