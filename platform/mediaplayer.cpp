// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#include "platform/mediaplayer.h"

#include <sys/stat.h>

#include <cerrno>
#include <vector>

#include "formats/exceptions.h"
#include "formats/files.h"
#include "formats/framework.h"
#include "formats/midi.h"
#include "formats/text.h"

namespace platform {

std::string MciErrorText(int code) {
    const char* text = nullptr;
    switch (code) {
        case mci::kNotOpen:
            text = "MIDI ﾌｧｲﾙが開かれていません";
            break;
        case mci::kFileNotFound:
            text = "指定されたﾌｧｲﾙが見つかりません";
            break;
        case mci::kNotMidiFile:
            text = "指定されたﾌｧｲﾙは MIDI ﾌｧｲﾙではありません";
            break;
        case mci::kTimeFormat:
            text = "この MIDI ﾌｧｲﾙの時間単位 (SMPTE) には対応していません";
            break;
        case mci::kNoOutputDevice:
            text = "MIDI を再生するｻｳﾝﾄﾞ出力ﾃﾞﾊﾞｲｽがありません";
            break;
        case mci::kFileRead:
            text = "指定されたﾌｧｲﾙを読み込めません";
            break;
        case mci::kBrokenHeader:
            text = "MIDI ﾌｧｲﾙのﾍｯﾀﾞｰが壊れています";
            break;
        case mci::kTruncated:
            text = "MIDI ﾌｧｲﾙが途中で切れています";
            break;
        case mci::kBadEvent:
            text = "MIDI ﾌｧｲﾙのﾄﾗｯｸに不正なﾃﾞｰﾀがあります";
            break;
        case mci::kNoEndOfTrack:
            text = "MIDI ﾌｧｲﾙのﾄﾗｯｸに終わりの印がありません";
            break;
        case mci::kZeroLength:
            text = "MIDI ﾌｧｲﾙの演奏時間が 0 です";
            break;
        case mci::kTooLong:
            text = "MIDI ﾌｧｲﾙの演奏時間が長すぎます";
            break;
        case mci::kSoundfontMissing:
            text = "音色ﾌｧｲﾙが見つかりません";
            break;
        case mci::kSoundfontBroken:
            text = "音色ﾌｧｲﾙを読み込めません";
            break;
        case mci::kSynthesiser:
            text = "ｼﾝｾｻｲｻﾞｰを初期化できません";
            break;
        case mci::kNotRegularFile:
            text = "指定されたﾌｧｲﾙは通常のﾌｧｲﾙではありません";
            break;
        case mci::kFileTooLarge:
            text = "指定されたﾌｧｲﾙは大きすぎます";
            break;
        case mci::kUnsupportedEvent:
            text = "MIDI ﾌｧｲﾙに再生できないｲﾍﾞﾝﾄがあります";
            break;
        default:
            // A code without a message gives an empty string, which lets the caller choose its own
            // wording.
            return {};
    }
    return Cp932(text);
}

int MciCodeForRead(const formats::FileRead& failure) {
    switch (failure.status) {
        case formats::FileRead::NotRegular:
            return mci::kNotRegularFile;
        case formats::FileRead::TooLarge:
            return mci::kFileTooLarge;
        default:
            // A missing file and a path that runs through something that is not a directory both
            // count as not found; other errors, such as a denied permission, count as unreadable.
            return failure.errnum == ENOENT || failure.errnum == ENOTDIR ? mci::kFileNotFound
                                                                         : mci::kFileRead;
    }
}

// None gives 0, the value Open takes as success. With no default label, a compiler can warn when a
// new MidiError lacks a case; a value outside the enumeration falls through to kBadEvent.
int MciCodeForMidi(formats::MidiError error) {
    switch (error) {
        case formats::MidiError::None:
            return 0;
        case formats::MidiError::NotMidiFile:
            return mci::kNotMidiFile;
        case formats::MidiError::TimeFormat:
            return mci::kTimeFormat;
        case formats::MidiError::BrokenHeader:
            return mci::kBrokenHeader;
        case formats::MidiError::Truncated:
            return mci::kTruncated;
        case formats::MidiError::BadEvent:
            return mci::kBadEvent;
        case formats::MidiError::NoEndOfTrack:
            return mci::kNoEndOfTrack;
        case formats::MidiError::ZeroLength:
            return mci::kZeroLength;
        case formats::MidiError::TooLong:
            return mci::kTooLong;
        case formats::MidiError::UnsupportedEvent:
            return mci::kUnsupportedEvent;
    }
    return mci::kBadEvent;
}

std::string DefaultSoundfontPath() {
    static const char kTimGM6mb[] = "/usr/share/sounds/sf2/TimGM6mb.sf2";
    struct stat st {};
    // Tests just that the path exists. The fallback is returned unchecked, so its absence shows up
    // when something tries to load it.
    if (stat(kTimGM6mb, &st) == 0) {
        return kTimGM6mb;
    }
    return "/usr/share/sounds/sf2/default-GM.sf2";
}

// ---- TMediaPlayer

TMediaPlayer::TMediaPlayer(TForm* owner, std::string name)
    : TWinControl(owner, std::move(name)), link_(std::make_shared<Link>()) {
    link_->player = this;
    link_->app = &owner->App();
    SetVisible(false);
    output_check_ = std::make_unique<TTimer>(owner->App());
    output_check_->SetEnabled(false);
    output_check_->SetInterval(500);
    output_check_->OnTimer = [this](TObject*) {
        if (device_ != nullptr && device_->IsOpen()) {
            device_->CheckOutput();
        } else {
            output_check_->SetEnabled(false);
        }
    };
}

TMediaPlayer::~TMediaPlayer() {
    // The device may already be gone at the end of the run, so it is not
    // touched here; whatever it still reports finds the link dead.
    link_->alive = false;
}

void TMediaPlayer::SetDevice(MciDevice* device) {
    if (device == device_) {
        return;
    }
    if (device_ != nullptr) {
        // The callback is removed before closing, so a report caused by the close is not passed
        // on. Raising the generation also marks end reports already queued for the old track as
        // out of date.
        device_->SetCompletion(nullptr);
        if (device_->IsOpen()) {
            device_->Close();
            ++link_->generation;
        }
    }
    device_ = device;
    if (device_ != nullptr) {
        // The callback captures the link rather than this, as the device may keep it longer than
        // the player lives.
        std::shared_ptr<Link> link = link_;
        device_->SetCompletion([link](TMPNotifyValues v) {
            if (link->alive) {
                PostNotification(link, v, link->generation);
            }
        });
    }
}

void TMediaPlayer::PostNotification(const std::shared_ptr<Link>& link, TMPNotifyValues v,
                                    std::uint64_t generation) {
    // The generation is fixed when posting and compared when the callback runs. If a track ends at
    // generation 4 and Close raises it to 5 first, nvSuccessful arrives as nvAborted; other values
    // pass unchanged.
    link->app->PostCallback([link, v, generation] {
        if (!link->alive) {
            return;
        }
        TMPNotifyValues value = v;
        if (value == TMPNotifyValues::nvSuccessful && generation != link->generation) {
            // The track ended, but was closed before its end could be handled:
            // a closed track must not be restarted.
            value = TMPNotifyValues::nvAborted;
        }
        link->player->Notified(value);
    });
}

void TMediaPlayer::Notified(TMPNotifyValues v) {
    // Stored before the event fires, so the handler can read the new value.
    notify_value_ = v;
    Fire(OnNotify);
}

// Notify applies to one command. Open, Play and Close take it before anything else, so it is used
// up even when the command fails or returns early.
bool TMediaPlayer::TakeNotify() {
    const bool notify = Notify;
    Notify = false;
    return notify;
}

void TMediaPlayer::Open() {
    const bool notify = TakeNotify();
    if (device_ != nullptr && device_->IsOpen()) {
        device_->Close();
        ++link_->generation;
    }
    if (device_ == nullptr) {
        throw EMCIDeviceError(MciErrorText(mci::kNoOutputDevice));
    }
    const int code = device_->Open(formats::ResolveAssetPath(FileName));
    if (code != 0) {
        if (device_->IsOpen()) {
            device_->Close();
        }
        const bool output_failure = code == mci::kNoOutputDevice ||
                                    code == mci::kSoundfontMissing ||
                                    code == mci::kSoundfontBroken || code == mci::kSynthesiser;
        if (output_failure) {
            if (output_unavailable_) {
                return;
            }
            output_unavailable_ = true;
        }
        std::string text = device_->ErrorText(code);
        if (text.empty()) {
            text = Cp932("原因不明のｴﾗｰ");
        }
        // Failures of the track file itself say which file it is.
        if (!output_failure && code != mci::kNotOpen) {
            text += " (" + FileName + ")";
        }
        throw EMCIDeviceError(text);
    }
    output_check_->SetEnabled(true);
    if (notify) {
        PostNotification(link_, TMPNotifyValues::nvSuccessful, link_->generation);
    }
}

void TMediaPlayer::Play() {
    const bool notify = TakeNotify();
    if (device_ == nullptr || !device_->IsOpen()) {
        if (output_unavailable_) {
            return;  // already told: there is no sound output
        }
        throw EMCIDeviceError(Cp932("MCI ﾃﾞﾊﾞｲｽがありません"));
    }
    // A track that has played to its end is rewound, so that Play starts it again from the
    // beginning.
    if (device_->Position() == device_->Length()) {
        device_->SeekToStart();
    }
    // A device that refuses to play leaves the track silent; that is not reported.
    device_->Play(notify);
}

void TMediaPlayer::Close() {
    const bool notify = TakeNotify();
    // With nothing open there is no notification, though Notify has been cleared.
    if (device_ == nullptr || !device_->IsOpen()) {
        return;
    }
    device_->Close();
    // Raised before posting: a close taking the generation from 7 to 8 posts its own success with
    // 8. Posted with 7, it would be delivered as aborted.
    ++link_->generation;
    if (notify) {
        PostNotification(link_, TMPNotifyValues::nvSuccessful, link_->generation);
    }
}

}  // namespace platform
