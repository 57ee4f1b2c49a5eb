#include "game/ScenePicture.h"

#include <cstdint>
#include <vector>

#include "platform/bmp.h"
#include "platform/exceptions.h"
#include "platform/files.h"
#include "platform/jpeg.h"

namespace {

constexpr int kSurfaceWidth = 800;
constexpr int kSurfaceHeight = 600;

TBitmap LoadCharacter(const std::string& name) {
    const std::vector<std::uint8_t> bytes = ReadPictureFile(name);
    return ReadBmp(bytes.data(), bytes.size());
}

}  // namespace

TBitmap LayCharacter(const TBitmap& picture, const std::string& name) {
    return LayCharacter(picture, LoadCharacter(name));
}

TBitmap LayCharacter(const TBitmap& picture, const TBitmap& chara) {
    const TRect whole{0, 0, kSurfaceWidth, kSurfaceHeight};
    TBitmap surface(kSurfaceWidth, kSurfaceHeight, 0xFFFFFF);
    TCanvas canvas = surface.Canvas();
    canvas.CopyMode = cmSrcCopy;
    canvas.CopyRect(whole, picture, whole);

    // Every object is a value here, so a failure from here on releases them all.
    TBitmap mask = chara;
    mask.MakeMonochrome(clBlack);

    // The mask blackens where the character is opaque; OR-ing the character in
    // then leaves exactly its colour there and the picture elsewhere.
    canvas.CopyMode = cmSrcAnd;
    canvas.Draw(0, 0, mask);
    canvas.CopyMode = cmSrcPaint;
    canvas.Draw(0, 0, chara);
    canvas.CopyMode = cmSrcCopy;
    return surface;
}
