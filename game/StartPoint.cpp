// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#include "game/StartPoint.h"

#include <memory>

#include "formats/exceptions.h"
#include "formats/files.h"
#include "formats/text.h"
#include "platform/framework.h"
#include "scenario/SceneTable.h"

namespace {

bool ParseNumber(const std::string& text, std::int32_t& out) {
    try {
        std::size_t used = 0;
        const long long n = std::stoll(text, &used);
        if (used != text.size() || n < INT32_MIN || n > INT32_MAX) {
            return false;
        }
        out = static_cast<std::int32_t>(n);
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

const char kStartOptionsHelp[] =
    "  --chapter N   start chapter N (1 to 4) at its title card, skipping the title menu\n"
    "  --scene K     with --chapter: start at scene K (0 to 800) of that chapter\n";

bool IsStartOption(const std::string& arg) {
    return arg == "--chapter" || arg == "--scene" || arg.rfind("--chapter=", 0) == 0 ||
           arg.rfind("--scene=", 0) == 0;
}

std::string ParseStartOptions(const std::vector<std::string>& args,
                              std::optional<StartPoint>& start) {
    start.reset();
    bool any = false;
    for (const std::string& a : args) {
        any = any || IsStartOption(a);
    }
    if (!any) {
        return "";
    }
    std::optional<std::int32_t> chapter, scene;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (!IsStartOption(a)) {
            return "unknown argument " + a;
        }
        const bool is_chapter = a.rfind("--chapter", 0) == 0;
        const std::string option = is_chapter ? "--chapter" : "--scene";
        std::string value;
        if (const std::size_t eq = a.find('='); eq != std::string::npos) {
            value = a.substr(eq + 1);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            return option + " needs a number";
        }
        std::optional<std::int32_t>& into = is_chapter ? chapter : scene;
        if (into) {
            return option + " is given twice";
        }
        std::int32_t n = 0;
        if (!ParseNumber(value, n)) {
            return option + " needs a number, not \"" + value + "\"";
        }
        if (is_chapter && (n < 1 || n > kChapterCount)) {
            return "--chapter " + value + ": the story's chapters are 1 to " +
                   std::to_string(kChapterCount);
        }
        if (!is_chapter && (n < 0 || n >= kSceneTableSize)) {
            return "--scene " + value + ": scenes are numbered 0 to " +
                   std::to_string(kSceneTableSize - 1);
        }
        into = n;
    }
    if (!chapter) {
        return "--scene needs --chapter";
    }
    start = StartPoint{*chapter, scene};
    return "";
}

std::string StartProblem(const StartPoint& start) {
    const std::string name = ScenarioFileName(start.chapter);
    auto table = std::make_unique<SceneTable>();
    std::int32_t last = -1;
    try {
        last = LoadScenarioFile(*table, formats::ResolveAssetPath(name), name);
    } catch (const Exception& e) {
        return "--chapter " + std::to_string(start.chapter) + ": " +
               formats::Utf8FromCp932(e.Message());
    }
    if (start.scene && *start.scene > last) {
        return "--scene " + std::to_string(*start.scene) + ": " + name +
               (last < 0 ? " holds no scenes" : " holds scenes 0 to " + std::to_string(last));
    }
    return "";
}
