// The name a screen reader gives a control that has no text of its own (an edit, a
// combo box's list), found
// as Windows finds it: the static text just before the control in the template order
// (its label), passing over other edits, which a label beside a row of fields also
// names; and where no label comes first, the title of the group box that frames it.
// The rule is the same on both platforms; each backend describes its dialog's
// controls in template order and asks.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "framework/Types.h"

struct NamingControl {
  enum class Kind { Label, GroupBox, Edit, Other };
  Kind kind = Kind::Other;
  std::string text;  // as the template has it, with its "&" mnemonics
  CRect rect;        // in one unit for all controls of the dialog
};

// The name of control `index` of `controls` (in template order), without mnemonics;
// empty when nothing names it.
std::string AccessibleNameOf(const std::vector<NamingControl>& controls, std::size_t index);

namespace backend {
class Window;
}
// The name of a dialog's control, by its dialog's controls as the backend has them
// (framework/backend/Backend.h), in code-page bytes.
std::string AccessibleNameOf(backend::Window& control);

// A control's text as it is read out: "&x" is x, "&&" is "&". The bytes of "&" never
// occur inside a GBK or UTF-8 character, so this works on either.
std::string WithoutMnemonics(const std::string& text);
