// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: CC-BY-SA-4.0

// Build-time program: paints the pictures the program carries, reduces them to
// palette pictures, stores them as Windows BMP files and writes a C++ source that
// holds their bytes. It also writes PNG previews (the pictures enlarged, and the
// button and the choice window as they will look) so they can be looked at.
//
// Usage: make_assets OUTPUT_DIR

#include <QGuiApplication>
#include <QImage>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "content/kit/fonts.h"
#include "content/kit/output.h"
#include "content/kit/palette.h"
#include "content/pictures/pictures.h"

namespace {

namespace fs = std::filesystem;

// One picture ready to be stored: the same bytes go to the .bmp file and into the generated
// source.
struct Asset {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

// Builds the generated source in two passes over the list: first one array per asset, then a table
// that refers to the arrays by the same position number. The arrays have to come first because the
// table takes their sizeof.
std::vector<std::uint8_t> Source(const std::vector<Asset>& assets) {
    std::ostringstream s;
    s << "// Written by make_assets at build time.\n"
         "#include \"assets/asset_table.h\"\n\n"
         "namespace assets::detail {\nnamespace {\n\n";
    for (size_t i = 0; i < assets.size(); ++i) {
        s << "// " << assets[i].name << "\nconst std::uint8_t kAsset" << i << "[] = {";
        // One byte prints as five characters, such as "0x0a,", plus the terminating zero, so eight
        // are enough.
        char hex[8];
        for (size_t j = 0; j < assets[i].bytes.size(); ++j) {
            std::snprintf(hex, sizeof hex, "0x%02x,", assets[i].bytes[j]);
            // The break falls before bytes 0, 16, 32 and so on, giving rows of sixteen.
            s << (j % 16 == 0 ? "\n    " : "") << hex;
        }
        s << "\n};\n\n";
    }
    s << "}  // namespace\n\nconst AssetEntry kAssetTable[] = {\n";
    for (size_t i = 0; i < assets.size(); ++i) {
        s << "    {\"" << assets[i].name << "\", kAsset" << i << ", sizeof kAsset" << i << "},\n";
    }
    s << "};\nconst std::size_t kAssetCount = sizeof kAssetTable / sizeof kAssetTable[0];\n\n"
         "}  // namespace assets::detail\n";
    const std::string text = s.str();
    return {text.begin(), text.end()};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_assets OUTPUT_DIR\n");
        return 2;
    }
    QGuiApplication app(argc, argv);  // the font database needs it
    // Tested before anything is painted or created, so an absent face ends the run with no output
    // touched.
    if (!kit::FontsInstalled("make_assets", {kit::kMincho, kit::kGothic})) {
        return 1;
    }
    const fs::path out = argv[1];
    const fs::path previews = out / "preview";
    std::error_code error;
    // Creates the output directory too, as the parent of the preview one. A directory that already
    // exists is no error.
    fs::create_directories(previews, error);
    if (error) {
        std::fprintf(stderr, "make_assets: cannot create %s: %s\n", previews.c_str(),
                     error.message().c_str());
        return 1;
    }

    QImage cardPreview;
    const kit::Indexed strip = pictures::MakeAdvanceStrip(cardPreview);
    const kit::Indexed icon = pictures::MakeIcon();
    const kit::Indexed choice = pictures::MakeChoiceBackground();
    const kit::Indexed horizontal = pictures::MakeRedFrame(300, 40);
    const kit::Indexed vertical = pictures::MakeRedFrame(200, 40);

    // The rows point at the locals above, and their order decides the array numbers in the
    // generated source. The array shares its name with the namespace, but a lookup before "::"
    // ignores variables, so pictures::MockButton below still finds the function.
    const struct {
        const char* name;
        const kit::Indexed* picture;
        int previewScale;
    } pictures[] = {{"BitBtn1.Glyph", &strip, 4},
                    {"MAINICON", &icon, 8},
                    {"Selction.Image1", &choice, 3},
                    {"Frame.Horizontal", &horizontal, 1},
                    {"Frame.Vertical", &vertical, 1}};

    bool ok = true;
    std::vector<Asset> assets;
    for (const auto& entry : pictures) {
        Asset asset{entry.name, kit::EncodeBmp(*entry.picture)};
        // The call stands to the left of "&& ok" so that it runs even after an earlier failure;
        // reversed, the first failure would skip the remaining files.
        ok = kit::WriteFileIfChanged(out / (asset.name + ".bmp"), asset.bytes) && ok;
        ok = kit::SavePreview(kit::ToQImage(*entry.picture), previews / (asset.name + ".png"),
                              entry.previewScale) &&
             ok;
        // Moved last, since both paths above still need the name.
        assets.push_back(std::move(asset));
    }
    ok = kit::SavePreview(pictures::MockButton(strip, true), previews / "button-enabled.png", 4) &&
         ok;
    ok =
        kit::SavePreview(pictures::MockButton(strip, false), previews / "button-disabled.png", 4) &&
        ok;
    ok = kit::SavePreview(pictures::MockChoice(choice), previews / "choice-window.png", 3) && ok;
    ok = kit::SavePreview(cardPreview, previews / "card-unreduced.png", 4) && ok;
    // Needs the complete list, so it follows the loop.
    ok = kit::WriteFileIfChanged(out / "assets_data.cpp", Source(assets)) && ok;
    if (!ok) {
        std::fprintf(stderr, "make_assets: could not write every file under %s\n", out.c_str());
        return 1;
    }
    return 0;
}
