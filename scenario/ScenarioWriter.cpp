// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#include "scenario/ScenarioWriter.h"

std::string ScenarioText(std::span<const TScene> scenes) {
    std::string text = std::to_string(static_cast<long long>(scenes.size()) - 1) + "\r\n";
    for (const TScene& s : scenes) {
        for (std::int32_t n : {s.Number, s.Next, s.ChoiceNo, s.Back}) {
            text += std::to_string(n) + ' ';
        }
        text += std::to_string(s.Chara) + "\r\n";
        for (const std::string* line : {&s.Line1, &s.Line2, &s.Line3}) {
            text += *line + "\r\n";
        }
    }
    return text;
}
