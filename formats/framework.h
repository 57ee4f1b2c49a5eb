// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#pragma once

// The formats' part of the framework's vocabulary in the global namespace: the
// bitmap types, the colours, the exceptions and Cp932, which the class layer
// and the game name unqualified. platform/framework.h includes it and brings
// the rest; everything else of formats/ is named formats::...

#include "formats/bitmap.h"
#include "formats/exceptions.h"
#include "formats/text.h"

using formats::TColor;
using enum formats::TColor;
using formats::cmSrcAnd;
using formats::cmSrcCopy;
using formats::cmSrcPaint;
using formats::Cp932;
using formats::EFOpenError;
using formats::EInOutError;
using formats::EInvalidGraphic;
using formats::EJPEGException;
using formats::Exception;
using formats::PixelFromColor;
using formats::RGBColor;
using formats::TBitmap;
using formats::TCanvas;
using formats::TCopyMode;
using formats::TIndexedPicture;
using formats::TRect;
