// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#pragma once

// The framework's vocabulary in the global namespace: the class layer's T...
// and E... classes, Application and WM_USER here, and through
// formats/framework.h the formats' bitmap types, colours, exceptions and Cp932.
// The game's own code (app/, game/, scenario/, windows/) is global and names
// them as a program names the classes of its framework; everything else of
// formats/ and platform/ is named with its namespace (formats::ReadBmp,
// platform::text_layout::Wrap).

#include "formats/framework.h"
#include "platform/application.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/filedialogs.h"
#include "platform/font.h"
#include "platform/jpegimage.h"
#include "platform/mediaplayer.h"
#include "platform/object.h"

// platform/: the application, forms and controls, dialogs, fonts, the JPEG
// control and the media player.
using platform::Application;
using platform::EMCIDeviceError;
using platform::TAccessibleRole;
using platform::TAlignment;
using platform::TApplication;
using platform::TBitBtn;
using platform::TBorderStyle;
using platform::TButton;
using platform::TButtonControl;
using platform::TCheckBox;
using platform::TControl;
using platform::TFileDialog;
using platform::TFont;
using platform::TFontMetrics;
using platform::TFontStyle;
using platform::TForm;
using platform::TFormStyle;
using platform::TImage;
using platform::TJPEGImage;
using platform::TLabel;
using platform::TMediaPlayer;
using platform::TMenuItem;
using platform::TMessage;
using platform::TModalResult;
using platform::TMPNotifyValues;
using platform::TMsgDlgButtons;
using platform::TMsgDlgIcon;
using platform::TNotifyEvent;
using platform::TObject;
using platform::TOpenDialog;
using platform::TPopupMenu;
using platform::TPosition;
using platform::TSaveDialog;
using platform::TTimer;
using platform::TWinControl;
using platform::WM_USER;
