// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#include "tools/velmora-tool/command.h"

int main(int argc, char** argv) {
    return tool::Main(argc, argv);
}
