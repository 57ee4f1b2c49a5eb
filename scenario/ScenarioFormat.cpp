// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#include "scenario/ScenarioFormat.h"

#include <cstdio>

std::string FileName(const NumberedFileName& rule, std::int32_t number) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s%.*d%s", rule.prefix, rule.digits, static_cast<int>(number),
                  rule.extension);
    return buf;
}
