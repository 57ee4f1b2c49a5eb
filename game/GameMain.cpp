// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#include "game/GameMain.h"

#include <initializer_list>

#include "formats/exceptions.h"
#include "formats/files.h"
#include "formats/text.h"
#include "game/AssetPicture.h"
#include "game/Comforts.h"
#include "game/MessageLine.h"
#include "platform/framework.h"

// Null until GameWindows sets it, between constructing the form and calling Create(): FormShow and
// the step handlers post their messages to this pointer.
TVelmora* Velmora = nullptr;

namespace {

// The callers' tops, 496, 520 and 544, differ by the height of 24, so the three lines stack
// without gap or overlap. The right edge is 168 + 417 = 585, clear of the button at 704.
std::unique_ptr<TLabel> MessageLabel(TForm* form, const char* name, int top) {
    auto label = std::make_unique<TLabel>(form, name);
    label->SetBounds(168, top, kMessageLabelWidth, 24);
    label->Font = MessageFont();
    label->Transparent = true;
    return label;
}

}  // namespace

TVelmora::TVelmora(TApplication& app, const PlayerFiles& files) : TForm(app) {
    Name = "Velmora";
    Caption = "Orvenne";
    BorderStyle = TBorderStyle::None;
    Position = TPosition::ScreenCenter;
    Color = TColor{11121150};
    Font = TFont{Cp932("ＭＳ Ｐゴシック"), 12, clBlack, TFontStyle::Regular};
    SetClientSize(792, 573);

    JPEGImage1 = std::make_unique<TJPEGImage>(this, "JPEGImage1");
    JPEGImage1->SetBounds(0, 0, 792, 573);
    JPEGImage1->Stretch = true;

    MainView = std::make_unique<TJPEGImage>(this, "MainView");
    MainView->SetBounds(0, 0, 792, 573);
    MainView->Stretch = true;

    Label1 = MessageLabel(this, "Label1", 496);
    Label2 = MessageLabel(this, "Label2", 520);
    Label3 = MessageLabel(this, "Label3", 544);

    Label6 = std::make_unique<TLabel>(this, "Label6");
    Label6->SetBounds(80, 168, 625, 169);
    Label6->Font = TFont{Cp932("ＭＳ 明朝"), 64, clBlack, TFontStyle::Regular};
    Label6->Alignment = TAlignment::Center;
    Label6->WordWrap = true;
    Label6->Transparent = true;
    Label6->SetVisible(false);

    BGM = std::make_unique<TMediaPlayer>(this, "BGM");
    BGM->SetBounds(8, 536, 253, 30);
    BGM->SetVisible(false);
    BGM->TabOrder = 0;
    BGM->OnNotify = [this](TObject* s) { BGMNotify(s); };

    BitBtn1 = std::make_unique<TBitBtn>(this, "BitBtn1");
    BitBtn1->SetBounds(704, 464, 81, 100);
    BitBtn1->NumGlyphs = 2;
    BitBtn1->Margin = 0;
    BitBtn1->TabOrder = 1;
    BitBtn1->SetGlyph(AssetPicture("BitBtn1.Glyph"));
    // The button has no caption; a screen reader says what its picture says.
    BitBtn1->AccessibleName = Cp932("次へ");
    BitBtn1->OnClick = [this](TObject* s) { BitBtn1Click(s); };
    BitBtn1->OnEnter = [this](TObject* s) { BitBtn1Click(s); };

    PopupMenu1 = std::make_unique<TPopupMenu>(app);
    Exit = PopupMenu1->Add("Exit", "Exit");
    Exit->OnClick = [this](TObject* s) { ExitClick(s); };
    MainView->PopupMenu = PopupMenu1.get();
    // The window has no caption bar: the picture and its lines are where the
    // player takes hold of it to move it. The button keeps its press.
    for (TControl* c :
         std::initializer_list<TControl*>{JPEGImage1.get(), MainView.get(), Label1.get(),
                                          Label2.get(), Label3.get(), Label6.get()}) {
        c->DragMovesWindow = true;
    }

    Timer1 = std::make_unique<TTimer>(app);
    Timer1->SetInterval(1000);
    Timer1->OnTimer = [this](TObject* s) { Timer1Timer(s); };
    // A tick only re-enables the button: while it is enabled, there is
    // nothing to wake for.
    Timer1->Needed = [this] { return !BitBtn1->Enabled(); };

    SaveDialog1 = std::make_unique<TSaveDialog>(app);
    OpenDialog1 = std::make_unique<TOpenDialog>(app);
    for (TFileDialog* d : {static_cast<TFileDialog*>(SaveDialog1.get()),
                           static_cast<TFileDialog*>(OpenDialog1.get())}) {
        d->Filter = Cp932("Velmoraセーブデータ|*.VLS");
        d->DefaultExt = "vls";
    }

    UsePictureCache(nullptr);
    ahead_.WhileWaiting = [&app] { app.KeepAnswering(); };
    app.OnIdle = [this](TObject*) { WorkAheadWhenIdle(); };

    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };

    // Last: its views lie over every control above.
    comforts_ = std::make_unique<ReadingComforts>(*this, files);
}

TVelmora::~TVelmora() {
    // The idle handler captures this; left in place, it would call into a destroyed form.
    App().OnIdle = nullptr;
    // Clears the global just when it still points here, so another window's pointer is left alone.
    if (Velmora == this) {
        Velmora = nullptr;
    }
}

void TVelmora::UsePictureCache(PictureCache* cache) {
    pictures_ = cache;
    for (TJPEGImage* view : {JPEGImage1.get(), MainView.get()}) {
        if (cache == nullptr) {
            view->ReadFile = nullptr;
            view->DecodedAhead = [this](const std::vector<std::uint8_t>& content) {
                return ahead_.TakeBackground(content);
            };
        } else {
            view->ReadFile = [cache](const std::string& name) { return cache->Read(name); };
            view->DecodedAhead = [cache](const std::vector<std::uint8_t>& content) {
                return std::optional<formats::DecodedJpeg>(cache->Decode(content));
            };
        }
    }
}

void TVelmora::FormCreate(TObject*) {
    Mode = gmTitle;
    CurChara = 0;
    CurBack = 0;
    CurMusic = 0;
    MusicOn = 1;
    // The title music waits for the soundfont to load; meanwhile the title
    // picture decodes on the worker and the windows' fonts are looked up.
    if (pictures_ == nullptr) {
        ahead_.Want({{formats::ResolveAssetPath(kTitlePictureName), ""}});
    }
    for (const TFont& font : {Font, Label1->Font, Label6->Font}) {
        App().GetBackend().Text().TextWidth(font, "あA");
    }
    // Without a Japanese font the story cannot be read: told once, and the
    // game plays on.
    if (const std::string missing = App().GetBackend().Text().MissingFonts(); !missing.empty()) {
        Application->ShowException(Exception(missing));
    }
    // The title picture does not depend on the sound: a title track that cannot
    // start is told, and the picture is shown all the same.
    try {
        StartTitleMusic();
    } catch (const Exception& e) {
        Application->ShowException(e);
    }
    JPEGImage1->SetVisible(true);
    JPEGImage1->SetFileName(kTitlePictureName);
}

void TVelmora::FormShow(TObject*) {
    Application->PostMessage(Velmora, start_ ? WM_START : WM_TITLE);
}

void TVelmora::ExitClick(TObject*) {
    Close();
}

void TVelmora::DispMessage(std::int32_t index) {
    if (index < 0 || index >= kSceneTableSize) {
        return;
    }
    const TScene& s = Scenes[static_cast<size_t>(index)];
    Label1->SetCaption(s.Line1);
    Label2->SetCaption(s.Line2);
    Label3->SetCaption(s.Line3);
    comforts_->LinesShown(index);
}

// Replaces the table but not SceneIndex, which the caller must point at a scene of the new chapter
// before the next step.
void TVelmora::LoadScn(std::int32_t chapter) {
    const std::string name = ScenarioFileName(chapter);
    LoadScenarioFile(Scenes, formats::ResolveAssetPath(name), name);
}

void TVelmora::HandleMessage(const TMessage& msg) {
    switch (msg.Msg) {
        case WM_TITLE:
            WMTitle();
            break;
        case WM_STEP:
            WMStep();
            break;
        case WM_BACKTOTITLE:
            WMBackToTitle();
            break;
        case WM_START:
            WMStart();
            break;
        default:
            break;
    }
}
