// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// Background music: one track at a time, looped by restarting it whenever it
// has played to its end.

#include "game/GameMain.h"
#include "platform/framework.h"

void TVelmora::StartTitleMusic() {
    // No track was open before, so nothing is closed first.
    BGM->FileName = kStartupTrackName;
    BGM->Notify = false;
    BGM->Open();
    BGM->Notify = true;
    BGM->Play();
}

void TVelmora::music(std::int32_t track) {
    const bool needed = MusicOn == 1 && track != CurMusic;
    CurMusic = track;
    if (!needed) {
        return;
    }
    BGM->Close();
    BGM->FileName = TrackFileName(track);
    BGM->Notify = false;
    BGM->Open();
    BGM->Notify = true;
    BGM->Play();
}

void TVelmora::BGMNotify(TObject*) {
    // Superseded and aborted plays were switched or stopped on purpose.
    if (BGM->NotifyValue() == TMPNotifyValues::nvSuccessful) {
        BGM->Notify = true;
        BGM->Play();
    }
}
