// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: CC-BY-SA-4.0

// Draws the demo game's pictures into the game folder: the title and the
// backgrounds (content/backgrounds) as JPEG, the standing figures
// (content/figures) as BMP, each under the name the game builds for its number
// (scenario/ScenarioFormat.h). Everything comes from code and seeded noise, so
// the game folder is rebuilt byte for byte the same.
//
// Usage: make_art OUTPUT_FOLDER

#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <functional>
#include <string>

#include "content/art/events.h"
#include "content/backgrounds/backgrounds.h"
#include "content/figures/figures.h"
#include "content/kit/fonts.h"
#include "content/kit/output.h"
#include "scenario/ScenarioFormat.h"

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

    // Each picture under the number the scenario files give it.
    struct Picture {
        int number;
        std::function<QImage()> draw;
    };
    // The boy stands at four fifths of a grown-up's height; a figure in a
    // choice scene stands to the left of the window.
    constexpr double kChild = 0.78, kBeside = -250;
    const Picture figures[] = {
        {1, [] { return FigureFriend(Mood::Calm); }},
        {2, [] { return FigureWoman(Mood::Calm); }},
        {3, [] { return FigureOwner(Mood::Calm); }},
        {4, [] { return Smaller(FigureBoy(Mood::Calm), kChild); }},
        {5, [] { return FigureAttendant(Mood::Calm); }},
        {6, [] { return FigureFriend(Mood::Tears); }},
        {7, [] { return FigureFriend(Mood::Smile); }},
        {8, [] { return FigureWoman(Mood::Tears); }},
        {9, [] { return FigureWoman(Mood::Smile); }},
        {10, [] { return FigureOwner(Mood::Tears); }},
        {11, [] { return Smaller(FigureBoy(Mood::Smile), kChild); }},
        {12, [] { return FigureAttendant(Mood::Smile); }},
        {13, [] { return Beside(FigureFriend(Mood::Calm), kBeside); }},
        {14, [] { return Beside(FigureWoman(Mood::Calm), kBeside - 50); }},
        {15, [] { return FigureFriend(Mood::Gentle); }},
        {16, [] { return FigureFriend(Mood::Surprised); }},
        {17, [] { return FigureWoman(Mood::Gentle); }},
        {18, [] { return FigureWoman(Mood::Surprised); }},
        {19, [] { return FigureOwner(Mood::Gentle); }},
        {20, [] { return Smaller(FigureBoy(Mood::Gentle), kChild); }},
        {21, [] { return FigureAttendant(Mood::Gentle); }},
        {22, [] { return FigureAttendant(Mood::Gentle, false); }},
        // The friend in the café, in her apron.
        {23, [] { return FigureFriend(Mood::Calm, Dress::Apron); }},
        {24, [] { return FigureFriend(Mood::Tears, Dress::Apron); }},
        {25, [] { return FigureFriend(Mood::Smile, Dress::Apron); }},
        {26, [] { return FigureFriend(Mood::Gentle, Dress::Apron); }},
        {27, [] { return FigureFriend(Mood::Surprised, Dress::Apron); }},
        {28, [] { return Beside(FigureFriend(Mood::Calm, Dress::Apron), kBeside); }},
        // The friend on the last morning, the star clip in her hair.
        {29, [] { return FigureFriend(Mood::Calm, Dress::Coat, true); }},
        {30, [] { return FigureFriend(Mood::Tears, Dress::Coat, true); }},
        {31, [] { return FigureFriend(Mood::Smile, Dress::Coat, true); }},
        {32, [] { return FigureFriend(Mood::Gentle, Dress::Coat, true); }},
        {33, [] { return Beside(FigureFriend(Mood::Calm, Dress::Coat, true), kBeside); }},
        // The attendant with both lanterns of the pair.
        {34, [] { return FigureAttendant(Mood::Calm, true, true); }},
        {35, [] { return FigureAttendant(Mood::Smile, true, true); }},
        {36, [] { return FigureAttendant(Mood::Gentle, true, true); }},
        {37, [] { return FigureAttendant(Mood::Gentle, false, true); }},
    };
    const Picture scenes[] = {
        {1, [] { return BackgroundArcade(false); }},
        {2, [] { return BackgroundRoom(RoomTime::Night); }},
        {3, [] { return BackgroundStation(StationLight::Held); }},
        {4, [] { return BackgroundShrine(false); }},
        {5, [] { return BackgroundRiver(false); }},
        {6, BackgroundBookshop},
        {7, BackgroundCafe},
        {8, [] { return BackgroundSquare(false); }},
        {9, [] { return BackgroundHill(false); }},
        {10, [] { return BackgroundHill(true); }},
        {11, [] { return BackgroundPath(false); }},
        {12, [] { return BackgroundPath(true); }},
        {13, [] { return BackgroundRiver(true); }},
        {14, [] { return BackgroundSquare(true); }},
        {15, [] { return BackgroundHill(false, true); }},
        {16, [] { return BackgroundStation(StationLight::FarLantern); }},
        {17, [] { return BackgroundStation(StationLight::Rain); }},
        {18, [] { return BackgroundArcade(true); }},
        {19, [] { return BackgroundRoom(RoomTime::Dusk); }},
        {20, [] { return BackgroundShrine(true); }},
        {21, [] { return BackgroundRoom(RoomTime::Storm); }},
        {22, [] { return BackgroundRoom(RoomTime::Lightning); }},
        // The moments the story turns on, each drawn for its scene.
        {23, events::Photograph},
        {24, events::Drawing},
        {25, events::Letter},
        {26, events::OpenTin},
        {27, events::Note},
        {28, events::BellAtSix},
        {29, [] { return BackgroundStation(StationLight::Dawn); }},
        {30, [] { return BackgroundHill(false, false, true); }},
        {31, events::HairClip},
    };
    bool ok = true;
    auto write_jpeg = [&](const std::string& name, const QImage& picture) {
        const std::string path = folder + "/" + name;
        std::string error;
        if (!kit::WriteJpeg(picture, path, error)) {
            std::fprintf(stderr, "make_art: %s: %s\n", path.c_str(), error.c_str());
            ok = false;
        }
    };
    for (const Picture& s : scenes) {
        write_jpeg(BackgroundFileName(s.number), s.draw());
    }
    write_jpeg(kTitlePictureName, Title());
    for (const Picture& f : figures) {
        const std::string name = CharacterFileName(f.number);
        if (!kit::WriteFile(folder + "/" + name, kit::EncodeBmp24(FinishFigure(f.draw())))) {
            std::fprintf(stderr, "make_art: cannot write %s/%s\n", folder.c_str(), name.c_str());
            ok = false;
        }
    }
    return ok ? 0 : 1;
}
