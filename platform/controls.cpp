#include "platform/controls.h"

#include <algorithm>

#include "formats/text.h"
#include "platform/textlayout.h"

namespace {

// The classic three-dimensional look of buttons and frames.
constexpr std::uint32_t kBtnFace = 0xF0F0F0;
constexpr std::uint32_t kBtnHighlight = 0xFFFFFF;
constexpr std::uint32_t kBtnLight = 0xE3E3E3;
constexpr std::uint32_t kBtnShadow = 0xA0A0A0;
constexpr std::uint32_t kBtnDarkShadow = 0x696969;
constexpr std::uint32_t kFocusBlack = 0x000000;

void HLine(TBitmap& s, int x0, int x1, int y, std::uint32_t c) {
    s.FillRect({x0, y, x1, y + 1}, c);
}
void VLine(TBitmap& s, int x, int y0, int y1, std::uint32_t c) {
    s.FillRect({x, y0, x + 1, y1}, c);
}

// Raised (or, when sunken, pressed) two-pixel bevel around r.
void DrawBevel(TBitmap& s, const TRect& r, bool sunken) {
    const std::uint32_t outer_tl = sunken ? kBtnDarkShadow : kBtnHighlight;
    const std::uint32_t outer_br = sunken ? kBtnHighlight : kBtnDarkShadow;
    const std::uint32_t inner_tl = sunken ? kBtnShadow : kBtnLight;
    const std::uint32_t inner_br = sunken ? kBtnLight : kBtnShadow;
    HLine(s, r.Left, r.Right - 1, r.Top, outer_tl);
    VLine(s, r.Left, r.Top, r.Bottom - 1, outer_tl);
    HLine(s, r.Left, r.Right, r.Bottom - 1, outer_br);
    VLine(s, r.Right - 1, r.Top, r.Bottom, outer_br);
    HLine(s, r.Left + 1, r.Right - 2, r.Top + 1, inner_tl);
    VLine(s, r.Left + 1, r.Top + 1, r.Bottom - 2, inner_tl);
    HLine(s, r.Left + 1, r.Right - 1, r.Bottom - 2, inner_br);
    VLine(s, r.Right - 2, r.Top + 1, r.Bottom - 1, inner_br);
}

void DrawFocusRect(TBitmap& s, const TRect& r) {
    for (int x = r.Left; x < r.Right; x += 2) {
        if (r.Contains(x, r.Top)) {
            s.FillRect({x, r.Top, x + 1, r.Top + 1}, kFocusBlack);
            s.FillRect({x, r.Bottom - 1, x + 1, r.Bottom}, kFocusBlack);
        }
    }
    for (int y = r.Top; y < r.Bottom; y += 2) {
        s.FillRect({r.Left, y, r.Left + 1, y + 1}, kFocusBlack);
        s.FillRect({r.Right - 1, y, r.Right, y + 1}, kFocusBlack);
    }
}

// The shortcut menu that is open, and its window; at most one at a time.
struct OpenMenu {
    TPopupMenu* menu;
    TForm* form;
};
OpenMenu g_open{nullptr, nullptr};

}  // namespace

// ---- TControl

TControl::TControl(TForm* owner, std::string name) : owner_(owner), name_(std::move(name)) {
    owner_->AddControl(this);
}

TControl::~TControl() {
    owner_->RemoveControl(this);
}

void TControl::SetBounds(int left, int top, int width, int height) {
    // Where it was, and where it comes.
    Invalidate();
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    Invalidate();
}

void TControl::SetVisible(bool visible) {
    if (visible_ == visible) {
        return;
    }
    visible_ = visible;
    Invalidate();
    AccessibleChanged(AccessibleChange::Visibility);
}

void TControl::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    Invalidate();
    AccessibleChanged(AccessibleChange::State);
}

void TControl::Invalidate() {
    owner_->InvalidateRect(BoundsRect());
}

void TControl::AccessibleChanged(AccessibleChange change) {
    owner_->ControlChanged(*this, change);
}

void TControl::Fire(const TNotifyEvent& event) {
    if (event) {
        owner_->App().Dispatch([&] { event(this); });
    }
}

void TControl::MouseDown(MouseButton, int, int) {}

void TControl::MouseUp(MouseButton button, int x, int y) {
    // Graphic controls click on release over themselves.
    if (button == MouseButton::Left && BoundsRect().Contains(x, y) && Enabled() && Visible()) {
        Fire(OnClick);
    }
}

void TControl::MouseMove(int, int) {}

// ---- TWinControl

bool TWinControl::CanFocus() const {
    return Visible() && Enabled();
}

bool TWinControl::Focused() const {
    return Owner()->FocusedControl() == this;
}

void TWinControl::SetVisible(bool visible) {
    TControl::SetVisible(visible);
    if (!visible) {
        Owner()->ControlLostFocusability(this);
    }
}

void TWinControl::SetEnabled(bool enabled) {
    TControl::SetEnabled(enabled);
    if (!enabled) {
        Owner()->ControlLostFocusability(this);
    }
}

// ---- TLabel

void TLabel::SetCaption(std::string caption) {
    if (caption_ == caption) {
        return;
    }
    caption_ = std::move(caption);
    laid_out_ = false;
    Invalidate();
    AccessibleChanged(AccessibleChange::Text);
}

TLabel::LaidOutFor TLabel::Settings() const {
    return {Font, BoundsRect(), Alignment, WordWrap, ShowAccelChar, OverflowIndent};
}

namespace {

std::unique_ptr<ShapedText> ShapeChars(TextRenderer& tr, const TFont& font,
                                       const std::vector<text_layout::Char>& chars, size_t begin,
                                       size_t end) {
    std::vector<std::string_view> pieces;
    pieces.reserve(end - begin);
    for (size_t i = begin; i < end; ++i) {
        pieces.push_back(chars[i].bytes);
    }
    std::vector<size_t> ends;
    const std::string utf8 = Utf8FromCp932Pieces(pieces, ends);
    return tr.Shape(font, utf8, ends);
}

}  // namespace

void TLabel::LayOut() {
    shown_.clear();
    laid_out_ = true;
    laid_out_for_ = Settings();
    if (caption_.empty()) {
        return;
    }
    TextRenderer& tr = Owner()->App().GetBackend().Text();
    using namespace text_layout;
    const TRect box = BoundsRect();
    std::vector<Char> chars;
    std::vector<Line> lines;
    std::unique_ptr<ShapedText> first;
    if (WordWrap) {
        chars = ShowAccelChar ? ApplyPrefix(caption_) : SplitCp932(caption_);
        auto width_of = [&](size_t b, size_t e) {
            return tr.TextWidth(Font, Utf8FromCp932(Join(chars, b, e)));
        };
        lines = Wrap(chars, Width(), width_of);
    } else if (Alignment == TAlignment::Center) {
        chars = ShowAccelChar ? ApplyPrefix(caption_) : SplitCp932(caption_);
        lines.push_back({0, chars.size()});
    } else {
        // Only the start of a long line can show: shape more of it until it
        // passes the right edge by a margin wider than any glyph reaches back,
        // so nothing after the cut could have drawn inside the box.
        const int room = Width() + 2 * std::max(Font.Height, 1);
        for (size_t take = 64;; take *= 2) {
            bool more = false;
            chars = ShownStart(caption_, ShowAccelChar, take, more);
            first = ShapeChars(tr, Font, chars, 0, chars.size());
            if (!more || first->Width() > room) {
                break;
            }
        }
        lines.push_back({0, chars.size()});
    }
    const TFontMetrics m = tr.Metrics(Font);
    const int thickness = std::max(1, Font.Height / 14);
    int y = Top();
    for (const Line& line : lines) {
        if (y >= box.Bottom) {
            break;
        }
        ShownLine shown;
        shown.text = first ? std::move(first) : ShapeChars(tr, Font, chars, line.begin, line.end);
        const int w = shown.text->Width();
        // Centring a line wider than the label would cut its first character;
        // padded captions (the choice window's options) are meant to start
        // together in a column anyway.
        shown.x = Left();
        if (Alignment == TAlignment::Center) {
            shown.x = w <= Width() ? Left() + (Width() - w) / 2 : Left() + OverflowIndent;
        }
        shown.y = y;
        const int uy = y + m.Ascent + 1;
        for (size_t i = line.begin; i < line.end; ++i) {
            if (chars[i].underlined) {
                const int x0 = shown.x + shown.text->PrefixWidth(i - line.begin);
                const int x1 = shown.x + shown.text->PrefixWidth(i - line.begin + 1);
                shown.underlines.push_back(IntersectRects({x0, uy, x1, uy + thickness}, box));
            }
        }
        shown_.push_back(std::move(shown));
        y += m.Height();
    }
}

void TLabel::Paint(TBitmap& surface) {
    const TRect box = BoundsRect();
    if (!Transparent) {
        surface.FillRect(box, PixelFromColor(Color));
    }
    if (!laid_out_ || !(laid_out_for_ == Settings())) {
        LayOut();
    }
    TextRenderer& tr = Owner()->App().GetBackend().Text();
    for (const ShownLine& line : shown_) {
        tr.DrawShaped(surface, box, line.x, line.y, *line.text);
        for (const TRect& r : line.underlines) {
            surface.FillRect(r, PixelFromColor(Font.Color));
        }
    }
}

// ---- TImage

void TImage::SetPicture(TBitmap picture) {
    picture_ = std::move(picture);
    indexed_ = TIndexedPicture();
    PictureChanged();
}

void TImage::SetIndexedPicture(TIndexedPicture picture) {
    indexed_ = std::move(picture);
    picture_ = TBitmap();
    PictureChanged();
}

void TImage::PictureChanged() {
    expanded_valid_ = false;
    expanded_ = TBitmap();
    Invalidate();
}

const TBitmap& TImage::Picture() const {
    if (indexed_.Empty()) {
        return picture_;
    }
    if (!expanded_valid_) {
        expanded_ = ToBitmap(indexed_);
        expanded_valid_ = true;
    }
    return expanded_;
}

bool TImage::PaintsOpaque(const TRect& r) const {
    const TRect box = BoundsRect();
    return Visible() && Stretch && !PictureEmpty() && box.Left <= r.Left && box.Top <= r.Top &&
           box.Right >= r.Right && box.Bottom >= r.Bottom;
}

void TImage::Paint(TBitmap& surface) {
    if (PictureEmpty()) {
        return;
    }
    const TRect box = BoundsRect();
    const bool indexed = !indexed_.Empty();
    const int pw = indexed ? indexed_.Width : picture_.Width();
    const int ph = indexed ? indexed_.Height : picture_.Height();
    if (Stretch || (pw <= Width() && ph <= Height())) {
        // Scaled (or drawn as it is) straight onto the surface, only where the
        // surface is being painted: no scaled copy is kept.
        const TRect to = Stretch ? box : TRect{box.Left, box.Top, box.Left + pw, box.Top + ph};
        if (indexed) {
            StretchDrawNearest(surface, to, indexed_);
        } else {
            StretchDrawNearest(surface, to, picture_);
        }
        return;
    }
    // Unscaled pictures are clipped to the control's box.
    const TBitmap& whole = Picture();
    TBitmap clipped(std::min(whole.Width(), Width()), std::min(whole.Height(), Height()));
    DrawUnscaled(clipped, 0, 0, whole);
    DrawUnscaled(surface, Left(), Top(), clipped);
}

// ---- TButtonControl

void TButtonControl::MouseDown(MouseButton button, int x, int y) {
    if (button != MouseButton::Left || !Enabled() || !Visible()) {
        return;
    }
    if (!Focused()) {
        // Focus comes before the press; the enter handler may disable us.
        Owner()->FocusControl(this);
        if (!Enabled() || !Visible()) {
            return;
        }
    }
    pressed_ = true;
    pointer_inside_ = BoundsRect().Contains(x, y);
    Invalidate();
}

void TButtonControl::MouseUp(MouseButton button, int x, int y) {
    if (button != MouseButton::Left || !pressed_) {
        return;
    }
    pressed_ = false;
    pointer_inside_ = false;
    Invalidate();
    if (BoundsRect().Contains(x, y) && Enabled() && Visible()) {
        Clicked();
    }
}

void TButtonControl::MouseMove(int x, int y) {
    if (pressed_) {
        const bool inside = BoundsRect().Contains(x, y);
        if (inside != pointer_inside_) {
            pointer_inside_ = inside;
            Invalidate();
        }
    }
}

void TButtonControl::KeyDown(KeyCode key) {
    if ((key == KeyCode::Space || key == KeyCode::Enter) && Enabled() && Visible()) {
        Clicked();
    }
}

void TButtonControl::SetEnabled(bool enabled) {
    if (!enabled) {
        pressed_ = false;
    }
    TWinControl::SetEnabled(enabled);
}

void TButtonControl::SetVisible(bool visible) {
    if (!visible) {
        pressed_ = false;
    }
    TWinControl::SetVisible(visible);
}

void TButtonControl::PaintFace(TBitmap& surface, bool flat_when_down) {
    const TRect box = BoundsRect();
    surface.FillRect(box, kBtnFace);
    TRect outer = box;
    if (Focused()) {
        // The focused button wears a black frame, as a default button does.
        HLine(surface, box.Left, box.Right, box.Top, kFocusBlack);
        HLine(surface, box.Left, box.Right, box.Bottom - 1, kFocusBlack);
        VLine(surface, box.Left, box.Top, box.Bottom, kFocusBlack);
        VLine(surface, box.Right - 1, box.Top, box.Bottom, kFocusBlack);
        outer = {box.Left + 1, box.Top + 1, box.Right - 1, box.Bottom - 1};
    }
    if (Down() && flat_when_down) {
        HLine(surface, outer.Left, outer.Right, outer.Top, kBtnShadow);
        VLine(surface, outer.Left, outer.Top, outer.Bottom, kBtnShadow);
        HLine(surface, outer.Left, outer.Right, outer.Bottom - 1, kBtnShadow);
        VLine(surface, outer.Right - 1, outer.Top, outer.Bottom, kBtnShadow);
    } else {
        DrawBevel(surface, outer, false);
    }
}

// ---- TBitBtn

void TBitBtn::SetGlyph(TBitmap glyph) {
    const int parts = std::clamp(NumGlyphs, 1, 2);
    const int w = glyph.Width() / parts;
    for (int i = 0; i < 2; ++i) {
        glyph_[i] = TBitmap();
    }
    if (glyph.Empty() || w == 0) {
        Invalidate();
        return;
    }
    // Pixels of the strip's bottom-left colour are drawn in the face colour.
    const std::uint32_t transparent = glyph.Pixel(0, glyph.Height() - 1);
    for (int i = 0; i < parts; ++i) {
        TBitmap part(w, glyph.Height());
        for (int y = 0; y < glyph.Height(); ++y) {
            for (int x = 0; x < w; ++x) {
                const std::uint32_t p = glyph.Pixel(i * w + x, y);
                part.SetPixel(x, y, p == transparent ? kBtnFace : p);
            }
        }
        glyph_[i] = std::move(part);
    }
    Invalidate();
}

void TBitBtn::Paint(TBitmap& surface) {
    PaintFace(surface, true);
    const TRect box = BoundsRect();
    const TRect face{box.Left + 2, box.Top + 2, box.Right - 2, box.Bottom - 2};
    const TBitmap& glyph = Enabled() || glyph_[1].Empty() ? glyph_[0] : glyph_[1];
    if (!glyph.Empty()) {
        int gx = Margin >= 0 ? face.Left + Margin : face.Left + (face.Width() - glyph.Width()) / 2;
        int gy = face.Top + (face.Height() - glyph.Height()) / 2;
        if (Down()) {
            ++gx;
            ++gy;
        }
        const TRect clip = IntersectRects(face, surface.Clip());
        for (int y = std::max(gy, clip.Top); y < std::min(gy + glyph.Height(), clip.Bottom); ++y) {
            for (int x = std::max(gx, clip.Left); x < std::min(gx + glyph.Width(), clip.Right);
                 ++x) {
                surface.SetPixel(x, y, glyph.Pixel(x - gx, y - gy));
            }
        }
    }
    if (Focused()) {
        DrawFocusRect(surface, {face.Left + 2, face.Top + 2, face.Right - 2, face.Bottom - 2});
    }
}

// ---- TButton

void TButton::Paint(TBitmap& surface) {
    PaintFace(surface, true);
    const TRect box = BoundsRect();
    TextRenderer& tr = Owner()->App().GetBackend().Text();
    const std::string utf8 = text_layout::ShownUtf8(Caption);
    const int w = tr.TextWidth(Font, utf8);
    const int h = tr.Metrics(Font).Height();
    const int shift = Down() ? 1 : 0;
    TFont f = Font;
    if (!Enabled()) {
        f.Color = RGBColor(0x6D, 0x6D, 0x6D);
    }
    tr.DrawText(surface, box, box.Left + (box.Width() - w) / 2 + shift,
                box.Top + (box.Height() - h) / 2 + shift, f, utf8);
    if (Focused()) {
        DrawFocusRect(surface, {box.Left + 4, box.Top + 4, box.Right - 4, box.Bottom - 4});
    }
}

// ---- TCheckBox

void TCheckBox::Clicked() {
    Checked = !Checked;
    Invalidate();
    AccessibleChanged(AccessibleChange::State);
    Fire(OnClick);
}

void TCheckBox::Paint(TBitmap& surface) {
    const TRect box = BoundsRect();
    surface.FillRect(box, PixelFromColor(Owner()->Color));
    const int size = 13;
    const int bx = box.Left, by = box.Top + (box.Height() - size) / 2;
    const TRect square{bx, by, bx + size, by + size};
    surface.FillRect(square, Enabled() ? 0xFFFFFF : kBtnFace);
    // Sunken two-pixel frame.
    HLine(surface, square.Left, square.Right - 1, square.Top, kBtnShadow);
    VLine(surface, square.Left, square.Top, square.Bottom - 1, kBtnShadow);
    HLine(surface, square.Left + 1, square.Right - 2, square.Top + 1, kBtnDarkShadow);
    VLine(surface, square.Left + 1, square.Top + 1, square.Bottom - 2, kBtnDarkShadow);
    HLine(surface, square.Left, square.Right, square.Bottom - 1, kBtnHighlight);
    VLine(surface, square.Right - 1, square.Top, square.Bottom, kBtnHighlight);
    HLine(surface, square.Left + 1, square.Right - 1, square.Bottom - 2, kBtnLight);
    VLine(surface, square.Right - 2, square.Top + 1, square.Bottom - 1, kBtnLight);
    if (Checked) {
        // The classic tick: seven columns, three pixels high.
        const int cx = square.Left + 3, cy = square.Top + 5;
        const int rise[7] = {2, 3, 4, 3, 2, 1, 0};
        for (int i = 0; i < 7; ++i) {
            surface.FillRect({cx + i, cy + rise[i], cx + i + 1, cy + rise[i] + 3}, 0x000000);
        }
    }
    TextRenderer& tr = Owner()->App().GetBackend().Text();
    const std::string utf8 = text_layout::ShownUtf8(Caption);
    const int th = tr.Metrics(Font).Height();
    const int tx = square.Right + 4, ty = box.Top + (box.Height() - th) / 2;
    tr.DrawText(surface, box, tx, ty, Font, utf8);
    if (Focused()) {
        DrawFocusRect(
            surface, {tx - 1, ty, std::min(box.Right, tx + tr.TextWidth(Font, utf8) + 2), ty + th});
    }
}

// ---- TTimer

TTimer::TTimer(TApplication& app) : app_(app) {
    Restart();
    app_.AddTimer(this);
}

TTimer::~TTimer() {
    app_.RemoveTimer(this);
}

void TTimer::SetEnabled(bool enabled) {
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    if (enabled_) {
        Restart();
    }
}

void TTimer::SetInterval(int ms) {
    interval_ = std::max(ms, 1);
    Restart();
}

void TTimer::Restart() {
    next_due_ = app_.GetClock().NowMs() + interval_;
}

void TTimer::SkipTo(std::int64_t now) {
    if (next_due_ <= now) {
        next_due_ += (now - next_due_) / interval_ * interval_ + interval_;
    }
}

void TTimer::Tick() {
    // Ticks do not pile up: a late tick is one tick.
    Restart();
    if (OnTimer) {
        app_.Dispatch([&] { OnTimer(this); });
    }
}

// ---- TForm

TForm::TForm(TApplication& app) : app_(app) {
    app_.AddForm(this);
}

TForm::~TForm() {
    if (g_open.form == this) {
        g_open = {nullptr, nullptr};
    }
    app_.RemoveForm(this);
}

void TForm::SetClientSize(int width, int height) {
    client_width_ = width;
    client_height_ = height;
    if (peer_) {
        peer_->SetGeometry(left_, top_, client_width_, client_height_);
    }
    Invalidate();
}

void TForm::SetFormStyle(TFormStyle style) {
    form_style_ = style;
    if (peer_) {
        ApplyStyle();
    }
}

void TForm::ApplyStyle() {
    WindowStyle s;
    s.border =
        BorderStyle == TBorderStyle::None ? WindowStyle::Border::None : WindowStyle::Border::Single;
    TForm* main = app_.MainForm();
    if (shortcut_menu_) {
        s.role = WindowStyle::Role::Menu;
    } else if (main == this || main == nullptr) {
        s.role = WindowStyle::Role::Main;
    } else {
        s.role = WindowStyle::Role::Secondary;
    }
    if (s.role != WindowStyle::Role::Main && main->peer_) {
        s.owner = main->peer_.get();
    }
    s.stay_on_top = form_style_ == TFormStyle::StayOnTop;
    s.modal = modal_;
    // The main window has no caption bar: what the window system shows for it
    // is its taskbar entry, which carries the program's title.
    s.title_utf8 = Utf8FromCp932(s.role == WindowStyle::Role::Main ? app_.Title() : Caption);
    peer_->SetStyle(s);
}

void TForm::Create() {
    peer_ = app_.GetBackend().CreateWindowPeer(this);
    ApplyStyle();
    peer_->SetGeometry(left_, top_, client_width_, client_height_);
    if (OnCreate) {
        app_.Dispatch([&] { OnCreate(this); });
    }
}

void TForm::PlaceOnScreen() {
    if (placed_) {
        return;
    }
    placed_ = true;
    if (Position == TPosition::ScreenCenter) {
        const TRect screen = app_.GetBackend().ScreenRect();
        left_ = screen.Left + (screen.Width() - client_width_) / 2;
        top_ = screen.Top + (screen.Height() - client_height_) / 2;
    }
    peer_->SetGeometry(left_, top_, client_width_, client_height_);
}

void TForm::Show() {
    if (!peer_) {
        Create();
    }
    if (visible_) {
        app_.ActivateForm(this);
        peer_->RequestActivate();
        return;
    }
    PlaceOnScreen();
    ApplyStyle();
    visible_ = true;
    Invalidate();
    // The show event runs before the window appears.
    if (OnShow) {
        app_.Dispatch([&] { OnShow(this); });
    }
    if (!visible_) {
        return;
    }
    Repaint();
    peer_->Show();
    app_.ActivateForm(this);
    peer_->RequestActivate();
}

void TForm::SetPosition(int left, int top) {
    placed_ = true;
    left_ = left;
    top_ = top;
    if (peer_) {
        peer_->SetGeometry(left_, top_, client_width_, client_height_);
    }
}

void TForm::BringToFront() {
    if (visible_ && peer_) {
        peer_->RequestActivate();
    }
}

void TForm::ShowWithoutActivation() {
    if (!peer_) {
        Create();
    }
    PlaceOnScreen();
    visible_ = true;
    Repaint();
    peer_->Show();
}

void TForm::Hide() {
    if (!visible_) {
        return;
    }
    visible_ = false;
    capture_ = nullptr;
    hover_ = nullptr;
    if (peer_) {
        peer_->Hide();
    }
    app_.FormHidden(this);
}

TModalResult TForm::ShowModal() {
    modal_ = true;
    app_.PushModal(this);
    Show();
    app_.RunModalLoop([this] { return !modal_; });
    if (modal_) {
        // The application ended while we were showing.
        modal_ = false;
        app_.PopModal(this);
        Hide();
    }
    return TModalResult::None;
}

void TForm::Close() {
    if (this == app_.MainForm()) {
        // Closing the main form ends the program; nothing else runs.
        app_.Terminate();
        return;
    }
    if (modal_) {
        modal_ = false;
        // Re-enable the other forms before activation moves on to them.
        app_.PopModal(this);
    }
    Hide();
}

bool TForm::Enabled() const {
    return app_.FormAcceptsInput(this);
}

void TForm::AddControl(TControl* control) {
    controls_.push_back(control);
}

void TForm::RemoveControl(TControl* control) {
    ControlChanged(*control, AccessibleChange::Removed);
    std::erase(controls_, control);
    if (focused_ == control)
        focused_ = nullptr;
    if (capture_ == control)
        capture_ = nullptr;
    if (hover_ == control)
        hover_ = nullptr;
}

void TForm::ControlChanged(const TControl& control, AccessibleChange change) {
    if (peer_) {
        peer_->ControlChanged(control, change);
    }
}

TControl* TForm::FindControl(const std::string& name) const {
    for (TControl* c : controls_) {
        if (c->Name() == name) {
            return c;
        }
    }
    return nullptr;
}

TControl* TForm::ControlAt(int x, int y, bool allow_disabled) const {
    // Windowed controls lie above graphic ones; among each kind, later is higher.
    for (bool windowed : {true, false}) {
        for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
            TControl* c = *it;
            if (c->IsWindowed() == windowed && c->Visible() && (allow_disabled || c->Enabled()) &&
                c->BoundsRect().Contains(x, y)) {
                return c;
            }
        }
    }
    return nullptr;
}

void TForm::FocusControl(TWinControl* control) {
    if (focused_ == control) {
        return;
    }
    // The focus frame moves from one control to the other.
    TWinControl* previous = focused_;
    focused_ = control;
    if (previous != nullptr) {
        previous->Invalidate();
        ControlChanged(*previous, AccessibleChange::State);
    }
    if (control != nullptr) {
        control->Invalidate();
        ControlChanged(*control, AccessibleChange::Focus);
    }
    if (control != nullptr && control->OnEnter) {
        TNotifyEvent handler = control->OnEnter;
        app_.Dispatch([&] { handler(control); });
    }
}

void TForm::ControlLostFocusability(TWinControl* control) {
    if (capture_ == control) {
        capture_ = nullptr;
    }
    if (focused_ == control) {
        focused_ = nullptr;
        control->Invalidate();
        ControlChanged(*control, AccessibleChange::State);
    }
}

namespace {

std::vector<TWinControl*> TabOrderOf(const std::vector<TControl*>& controls) {
    std::vector<TWinControl*> out;
    for (TControl* c : controls) {
        if (auto* w = dynamic_cast<TWinControl*>(c); w != nullptr && w->TabStop && w->CanFocus()) {
            out.push_back(w);
        }
    }
    std::stable_sort(out.begin(), out.end(),
                     [](TWinControl* a, TWinControl* b) { return a->TabOrder < b->TabOrder; });
    return out;
}

}  // namespace

void TForm::SelectNext(bool forward) {
    std::vector<TWinControl*> order = TabOrderOf(controls_);
    if (order.empty()) {
        return;
    }
    auto it = std::find(order.begin(), order.end(), focused_);
    if (it == order.end()) {
        FocusControl(forward ? order.front() : order.back());
        return;
    }
    size_t i = static_cast<size_t>(it - order.begin());
    size_t next = forward ? (i + 1) % order.size() : (i + order.size() - 1) % order.size();
    FocusControl(order[next]);
}

void TForm::Activated() {
    if (focused_ != nullptr && focused_->CanFocus()) {
        return;
    }
    std::vector<TWinControl*> order = TabOrderOf(controls_);
    if (!order.empty()) {
        FocusControl(order.front());
    }
}

void TForm::Invalidate() {
    dirty_all_ = true;
    InvalidateRect({0, 0, client_width_, client_height_});
}

void TForm::InvalidateRect(const TRect& r) {
    dirty_rect_ = UnionRects(dirty_rect_, r);
    if (!dirty_) {
        dirty_ = true;
        app_.Invalidate();
    }
}

void TForm::Repaint() {
    const TRect client{0, 0, client_width_, client_height_};
    TRect region = IntersectRects(dirty_rect_, client);
    if (surface_.Width() != client_width_ || surface_.Height() != client_height_) {
        surface_ = TBitmap(client_width_, client_height_);
        region = client;
    }
    if (dirty_all_) {
        region = client;
    }
    dirty_ = false;
    dirty_all_ = false;
    dirty_rect_ = TRect();
    // Only what changed is painted again; everything outside it is as the
    // last repaint left it.
    surface_.SetClip(region);
    // Painting starts at the topmost graphic control that hides everything
    // under it, such as a picture filling the window.
    size_t first = 0;
    bool covered = false;
    for (size_t i = controls_.size(); i-- > 0;) {
        if (!controls_[i]->IsWindowed() && controls_[i]->Visible() &&
            controls_[i]->PaintsOpaque(region)) {
            first = i;
            covered = true;
            break;
        }
    }
    if (!covered) {
        surface_.FillRect(region, PixelFromColor(Color));
    }
    for (bool windowed : {false, true}) {
        for (size_t i = windowed ? 0 : first; i < controls_.size(); ++i) {
            TControl* c = controls_[i];
            if (c->IsWindowed() == windowed && c->Visible() &&
                !IntersectRects(c->BoundsRect(), region).IsEmpty()) {
                c->Paint(surface_);
            }
        }
    }
    surface_.ClearClip();
    if (peer_) {
        peer_->PresentChanged(surface_, region);
    }
}

void TForm::HandleMouseDown(MouseButton button, int x, int y) {
    TControl* target = ControlAt(x, y, false);
    if (button == MouseButton::Left) {
        capture_ = target;
    }
    if (target != nullptr) {
        target->MouseDown(button, x, y);
    }
}

void TForm::HandleMouseUp(MouseButton button, int x, int y) {
    if (button == MouseButton::Left) {
        TControl* target = capture_;
        capture_ = nullptr;
        if (target != nullptr) {
            target->MouseUp(button, x, y);
        }
        return;
    }
    if (button == MouseButton::Right) {
        // The shortcut menu of the topmost control under the pointer, if it has one.
        TControl* target = ControlAt(x, y, false);
        if (target != nullptr) {
            target->MouseUp(button, x, y);
            if (target->PopupMenu != nullptr) {
                target->PopupMenu->Popup(left_ + x, top_ + y);
            }
        }
    }
}

void TForm::HandleMouseMove(int x, int y) {
    if (capture_ != nullptr) {
        capture_->MouseMove(x, y);
    }
    TControl* under = ControlAt(x, y, true);
    if (under != hover_) {
        if (hover_ != nullptr) {
            hover_->MouseLeave();
        }
        hover_ = under;
    }
    if (under != nullptr && under != capture_) {
        under->MouseMove(x, y);
    }
}

void TForm::HandleMouseLeave() {
    if (hover_ != nullptr) {
        hover_->MouseLeave();
        hover_ = nullptr;
    }
}

void TForm::HandleKey(KeyCode key, bool shift, bool down) {
    if (key == KeyCode::Tab) {
        if (down) {
            SelectNext(!shift);
        }
        return;
    }
    if (focused_ == nullptr) {
        return;
    }
    if (down) {
        focused_->KeyDown(key);
    } else {
        focused_->KeyUp(key);
    }
}

// ---- TPopupMenu

namespace {

constexpr int kMenuItemHeight = 22;
constexpr int kMenuPadding = 3;

// The open menu: a small borderless window listing the items.
class TPopupMenuForm : public TForm {
public:
    TPopupMenuForm(TApplication& app, TPopupMenu& menu) : TForm(app), menu_(menu) {
        shortcut_menu_ = true;
        Name = "PopupMenu";
        Position = TPosition::Designed;
        Color = RGBColor(0xF0, 0xF0, 0xF0);
        Font = TFont{Cp932("ＭＳ Ｐゴシック"), 12, clBlack, TFontStyle::Regular};
    }
    const char* ClassName() const override { return "TPopupMenu"; }

    TMenuItem* chosen = nullptr;
    int highlighted = -1;

    int ItemAt(int y) const {
        int i = (y - kMenuPadding) / kMenuItemHeight;
        return y >= kMenuPadding && i < static_cast<int>(menu_.Items.size()) ? i : -1;
    }
    TRect ItemRect(int i) const {
        return {kMenuPadding, kMenuPadding + i * kMenuItemHeight, ClientWidth() - kMenuPadding,
                kMenuPadding + (i + 1) * kMenuItemHeight};
    }
    void Pick(int i) {
        if (i >= 0 && i < static_cast<int>(menu_.Items.size())) {
            chosen = menu_.Items[i].get();
        }
        Hide();
    }

    void PaintItems(TBitmap& s) {
        DrawBevel(s, {0, 0, ClientWidth(), ClientHeight()}, false);
        TextRenderer& tr = App().GetBackend().Text();
        for (int i = 0; i < static_cast<int>(menu_.Items.size()); ++i) {
            TRect r = ItemRect(i);
            TFont f = Font;
            if (i == highlighted) {
                s.FillRect(r, 0x0078D7);
                f.Color = clWhite;
            }
            const int y = r.Top + (kMenuItemHeight - tr.Metrics(f).Height()) / 2;
            tr.DrawText(s, r, r.Left + 18, y, f, text_layout::ShownUtf8(menu_.Items[i]->Caption));
        }
    }

private:
    TPopupMenu& menu_;
};

// Items are painted by the menu form itself, after its (absent) controls.
class MenuItemsPainter : public TControl {
public:
    MenuItemsPainter(TPopupMenuForm* form) : TControl(form, "Items"), form_(form) {}
    void Paint(TBitmap& s) override { form_->PaintItems(s); }
    void MouseMove(int, int y) override {
        int i = form_->ItemAt(y);
        if (i != form_->highlighted) {
            form_->highlighted = i;
            Invalidate();
        }
    }
    void MouseLeave() override {
        form_->highlighted = -1;
        Invalidate();
    }
    void MouseDown(MouseButton, int, int) override {}
    void MouseUp(MouseButton, int, int y) override { form_->Pick(form_->ItemAt(y)); }

private:
    TPopupMenuForm* form_;
};

}  // namespace

TMenuItem* TPopupMenu::Add(std::string name, std::string caption) {
    Items.push_back(std::make_unique<TMenuItem>(std::move(name), std::move(caption)));
    return Items.back().get();
}

TPopupMenu* TPopupMenu::Current() {
    return g_open.menu;
}

TForm* TPopupMenu::OpenMenuForm() const {
    return g_open.menu == this ? g_open.form : nullptr;
}

bool TPopupMenu::PickItem(const std::string& caption_or_name) {
    if (g_open.menu != this) {
        return false;
    }
    for (size_t i = 0; i < Items.size(); ++i) {
        if (Items[i]->Name == caption_or_name ||
            text_layout::ShownUtf8(Items[i]->Caption) == caption_or_name) {
            static_cast<TPopupMenuForm*>(g_open.form)->Pick(static_cast<int>(i));
            return true;
        }
    }
    return false;
}

void TPopupMenu::Popup(int screen_x, int screen_y) {
    if (g_open.menu != nullptr || Items.empty()) {
        return;
    }
    TPopupMenuForm form(app_, *this);
    MenuItemsPainter painter(&form);
    TextRenderer& tr = app_.GetBackend().Text();
    int width = 120;
    for (const auto& item : Items) {
        width =
            std::max(width, tr.TextWidth(form.Font, text_layout::ShownUtf8(item->Caption)) + 40);
    }
    const int height = static_cast<int>(Items.size()) * kMenuItemHeight + 2 * kMenuPadding;
    form.SetClientSize(width, height);
    painter.SetBounds(0, 0, width, height);
    form.Create();
    form.SetFormStyle(TFormStyle::StayOnTop);
    form.SetPosition(screen_x, screen_y);
    g_open = {this, &form};
    form.ShowWithoutActivation();
    app_.RunModalLoop([&] { return !form.Visible(); });
    g_open = {nullptr, nullptr};
    form.Hide();
    if (form.chosen != nullptr && form.chosen->OnClick) {
        TMenuItem* item = form.chosen;
        app_.Dispatch([&] { item->OnClick(item); });
    }
}
