// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#pragma once

// The option window: the game's one setting, music on or off, for this run.

#include <memory>

#include "platform/controls.h"
#include "platform/framework.h"

class TConfig : public TForm {
public:
    explicit TConfig(TApplication& app);
    const char* ClassName() const override { return "TConfig"; }

    std::unique_ptr<TCheckBox> CheckBox1;
    std::unique_ptr<TButton> Button1;

    void Button1Click(TObject* Sender);
    void CheckBox1Click(TObject* Sender);
};

extern TConfig* Config;
