// The modifier keys held with a key or a click, as the framework's input events take
// them: the dialog manager's (framework/DialogManager.h) and a text box controller's
// (TextBoxController.h) alike, so that a backend turns its toolkit's modifiers into
// these bits in one place.
#pragma once

namespace input {

enum Modifier : unsigned {
  kShift = 1,
  kCtrl = 2,
  kAlt = 4,
};

}  // namespace input
