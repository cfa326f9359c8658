// The program's box as a page's conversion reads it: what changed in it since it was
// last asked (CEdit::TakeChange) as a conversion takes a change, and its text as
// TextConversion::Input, of which a keystroke reads only the part that changed.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "framework/Edit.h"
#include "ui/TextConversion.h"

// None from an edit that does not keep it.
inline std::optional<TextChange> ChangeToldBy(CEdit box) {
  const std::optional<CEdit::Change> told = box.TakeChange();
  if (!told) return std::nullopt;
  return TextChange{static_cast<std::size_t>(told->at), static_cast<std::size_t>(told->removed),
                    static_cast<std::size_t>(told->inserted)};
}

// The text is joined into one piece only when all of it is read.
class BoxInput final : public TextConversion::Input {
 public:
  explicit BoxInput(CEdit box) : m_box(box) {}
  std::size_t Size() const override { return m_box.TextSize(); }
  std::string_view Part(std::size_t from, std::size_t to, std::string& copy) const override {
    return m_box.TextPart(from, to, copy);
  }
  std::string_view Whole() const override { return m_box.TextView(m_copy); }

 private:
  CEdit m_box;
  mutable std::string m_copy;  // of an edit that is not the program's box
};
