// The scene picture: a background, and a character laid over it.

#include <cstdio>

#include "game/GameMain.h"
#include "game/ScenePicture.h"

namespace {

std::string NumberedName(const char* prefix, const char* format, std::int32_t n, const char* ext) {
    char digits[16];
    std::snprintf(digits, sizeof digits, format, n);
    return std::string(prefix) + digits + ext;
}

}  // namespace

void TVelmora::SetBack(std::int32_t number) {
    MainView->SetFileName(NumberedName("RVBg", "%.3d", number, ".jpg"));
}

void TVelmora::StandChara(std::int32_t number) {
    // Composed on whatever the view shows; an empty view counts as white.
    TBitmap composite =
        LayCharacter(MainView->Canvas(), NumberedName("RVSTD", "%.2d", number, ".bmp"));
    MainView->SetPicture(std::move(composite));
}
