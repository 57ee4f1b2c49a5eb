// Draws the demo game's pictures into the game folder: the title and the
// backgrounds (content/backgrounds) as JPEG, the standing figures
// (content/figures) as BMP. Everything comes from code and seeded noise, so the
// game folder is rebuilt byte for byte the same.
//
// Usage: make_art OUTPUT_FOLDER

#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <functional>
#include <string>

#include "content/backgrounds/backgrounds.h"
#include "content/figures/figures.h"
#include "content/kit/fonts.h"
#include "content/kit/output.h"

using namespace backgrounds;
using namespace figures;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_art OUTPUT_FOLDER\n");
        return 2;
    }
    // Nothing is shown: a screen is not needed.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (!kit::FontsInstalled("make_art", {kit::kMincho, kit::kPMincho, kit::kGothic}))
        return 1;
    const std::string folder = argv[1];

    struct Figure {
        const char* name;
        std::function<QImage()> draw;
    };
    // The boy stands at four fifths of a grown-up's height; a figure in a
    // choice scene stands to the left of the window.
    constexpr double kChild = 0.78, kBeside = -250;
    const Figure figures[] = {
        {"RVSTD01.bmp", [] { return FigureFriend(Mood::Calm); }},
        {"RVSTD02.bmp", [] { return FigureWoman(Mood::Calm); }},
        {"RVSTD03.bmp", [] { return FigureOwner(Mood::Calm); }},
        {"RVSTD04.bmp", [] { return Smaller(FigureBoy(Mood::Calm), kChild); }},
        {"RVSTD05.bmp", [] { return FigureAttendant(Mood::Calm); }},
        {"RVSTD06.bmp", [] { return FigureFriend(Mood::Tears); }},
        {"RVSTD07.bmp", [] { return FigureFriend(Mood::Smile); }},
        {"RVSTD08.bmp", [] { return FigureWoman(Mood::Tears); }},
        {"RVSTD09.bmp", [] { return FigureWoman(Mood::Smile); }},
        {"RVSTD10.bmp", [] { return FigureOwner(Mood::Tears); }},
        {"RVSTD11.bmp", [] { return Smaller(FigureBoy(Mood::Smile), kChild); }},
        {"RVSTD12.bmp", [] { return FigureAttendant(Mood::Smile); }},
        {"RVSTD13.bmp", [] { return Beside(FigureFriend(Mood::Calm), kBeside); }},
        {"RVSTD14.bmp", [] { return Beside(FigureWoman(Mood::Calm), kBeside - 50); }},
    };
    struct Scene {
        const char* name;
        std::function<QImage()> draw;
    };
    const Scene scenes[] = {
        {"RVBg001.jpg", BackgroundArcade},
        {"RVBg002.jpg", BackgroundRoom},
        {"RVBg003.jpg", BackgroundStation},
        {"RVBg004.jpg", BackgroundShrine},
        {"RVBg005.jpg", [] { return BackgroundRiver(false); }},
        {"RVBg006.jpg", BackgroundBookshop},
        {"RVBg007.jpg", BackgroundCafe},
        {"RVBg008.jpg", [] { return BackgroundSquare(false); }},
        {"RVBg009.jpg", [] { return BackgroundHill(false); }},
        {"RVBg010.jpg", [] { return BackgroundHill(true); }},
        {"RVBg011.jpg", [] { return BackgroundPath(false); }},
        {"RVBg012.jpg", [] { return BackgroundPath(true); }},
        {"RVBg013.jpg", [] { return BackgroundRiver(true); }},
        {"RVBg014.jpg", [] { return BackgroundSquare(true); }},
        {"RVBg015.jpg", [] { return BackgroundHill(false, true); }},
        {"RVTitle.jpg", Title},
    };
    bool ok = true;
    for (const Scene& s : scenes) {
        const std::string path = folder + "/" + s.name;
        std::string error;
        if (!kit::WriteJpeg(s.draw(), path, error)) {
            std::fprintf(stderr, "make_art: %s: %s\n", path.c_str(), error.c_str());
            ok = false;
        }
    }
    for (const Figure& f : figures) {
        if (!kit::WriteFile(folder + "/" + f.name, kit::EncodeBmp24(FinishFigure(f.draw())))) {
            std::fprintf(stderr, "make_art: cannot write %s/%s\n", folder.c_str(), f.name);
            ok = false;
        }
    }
    return ok ? 0 : 1;
}
