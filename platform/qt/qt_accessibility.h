// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#pragma once

// What assistive technology (AT-SPI on Linux) sees of our forms: each form's
// window lists its controls, which Qt knows nothing of, as accessible children
// worked out by platform/accessible.h. Labels are text, buttons press, and a
// form's list items (the choice window's options) form one list. Activating
// one clicks it through the window system's input path.

class QWidget;

namespace platform {

class TControl;
class TForm;
enum class AccessibleChange;

namespace qt::accessibility {

// Makes the form windows describe their controls; once, after the
// application object exists.
void Install();

// The form's window, from its creation to its destruction.
void Attach(QWidget* window, TForm* form);
void Detach(QWidget* window);

// A control of the form changed: tells the listeners, if any.
void ControlChanged(QWidget* window, const TControl& control, AccessibleChange change);

}  // namespace qt::accessibility

}  // namespace platform
