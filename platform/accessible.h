// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#pragma once

// What a screen reader is told about a form's controls. The form draws its
// controls into its one window, so the window system sees none of them; the
// backend describes them from what is worked out here, and is told of changes
// through WindowPeer::ControlChanged.

#include <string>
#include <vector>

#include "platform/controls.h"

namespace platform {

namespace accessible {

// The control's role: as set, or from its kind (labels are text, buttons and
// bitmap buttons buttons, check boxes check boxes; anything else, None).
TAccessibleRole RoleOf(const TControl& control);

// The control's name, UTF-8: AccessibleName if set, else the text it shows
// (a label's caption under its prefix rule, a button's caption). Padding
// spaces at either end are left out: they say nothing.
std::string NameOf(const TControl& control);

// The controls a screen reader sees, in creation order; hidden ones are kept
// so that their places stay the same while they come and go.
std::vector<TControl*> ControlsOf(const TForm& form);

// Where a click on the control lands, in client coordinates of its form: the
// centre of the part of it that no control above covers. False when nothing
// of it can be clicked (hidden, disabled, covered, or its form hidden).
bool ClickPoint(const TControl& control, int& x, int& y);

// Activates the control as a left click on it does, through the window
// system's input path, so the game sees exactly a click. False when no
// click could reach it.
bool Activate(TControl& control);

}  // namespace accessible

}  // namespace platform
