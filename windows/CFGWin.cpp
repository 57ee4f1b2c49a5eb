// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#include "windows/CFGWin.h"

#include "formats/text.h"
#include "game/GameMain.h"
#include "platform/framework.h"

TConfig* Config = nullptr;

TConfig::TConfig(TApplication& app) : TForm(app) {
    Name = "Config";
    Caption = "Config";
    BorderStyle = TBorderStyle::Single;
    Position = TPosition::ScreenCenter;
    Font = TFont{Cp932("ＭＳ Ｐゴシック"), 12, clBlack, TFontStyle::Regular};
    SetClientSize(127, 71);

    CheckBox1 = std::make_unique<TCheckBox>(this, "CheckBox1");
    CheckBox1->SetBounds(16, 8, 97, 17);
    CheckBox1->Caption = "MUSIC";
    CheckBox1->Font = Font;
    CheckBox1->TabOrder = 0;
    // Set before OnClick is attached, so this first tick cannot run CheckBox1Click, which needs
    // the main window and its player.
    CheckBox1->Checked = true;
    CheckBox1->OnClick = [this](TObject* s) { CheckBox1Click(s); };

    Button1 = std::make_unique<TButton>(this, "Button1");
    Button1->SetBounds(48, 40, 27, 25);
    Button1->Caption = Cp932("了");
    Button1->Font = Font;
    Button1->TabOrder = 1;
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
}

void TConfig::Button1Click(TObject*) {
    Close();
}

void TConfig::CheckBox1Click(TObject*) {
    TMediaPlayer& player = *Velmora->BGM;
    if (CheckBox1->Checked) {
        // The current track starts again from its beginning, even if it plays.
        Velmora->MusicOn = 1;
        player.FileName = TrackFileName(Velmora->CurMusic);
        // Notify is off for Open and on for Play, so that of the two calls only Play is made with
        // notification wanted. Keep the order: file name, Open, then Play.
        player.Notify = false;
        player.Open();
        player.Notify = true;
        player.Play();
    } else {
        Velmora->MusicOn = 0;
        player.Close();
    }
}
