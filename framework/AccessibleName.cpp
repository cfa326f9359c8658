/*
 * Works out a spoken name for a control from its neighbours. The overload taking a window turns
 * the parent dialog's controls into plain NamingControl records and passes them, with the
 * control's position, to the overload that applies the naming rule. That one needs no window, just
 * kinds, texts and rectangles in a single coordinate system.
 */
#include "framework/AccessibleName.h"

#include "framework/backend/Backend.h"

namespace {

// Shared edges count as inside, so a rectangle frames itself.
bool Frames(const CRect& outer, const CRect& inner) {
  return outer.left <= inner.left && outer.top <= inner.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

}  // namespace

std::string WithoutMnemonics(const std::string& text) {
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Skips the "&" and copies what follows unexamined, so "A&&B" gives "A&B"; a lone "&" at the
    // end is kept.
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    shown += text[i];
  }
  return shown;
}

std::string AccessibleNameOf(const std::vector<NamingControl>& controls, std::size_t index) {
  if (index >= controls.size()) return {};
  using Kind = NamingControl::Kind;
  // Testing before decrementing keeps the unsigned index from wrapping: index 0 makes no pass,
  // index 2 visits 1, then 0.
  for (std::size_t i = index; i-- > 0;) {
    const NamingControl& before = controls[i];
    if (before.kind == Kind::Edit) continue;
    if (before.kind == Kind::Label) return WithoutMnemonics(before.text);
    // Any other kind, such as a button, cuts the control off from labels further back.
    break;
  }
  // The innermost titled group box around the control.
  const NamingControl* frame = nullptr;
  for (const NamingControl& c : controls) {
    if (c.kind != Kind::GroupBox || c.text.empty() || !Frames(c.rect, controls[index].rect)) continue;
    // A later box replaces the current one only if it lies within it, so nested boxes give the
    // inner one in either order.
    if (frame == nullptr || Frames(frame->rect, c.rect)) frame = &c;
  }
  return frame != nullptr ? WithoutMnemonics(frame->text) : std::string();
}

namespace {

NamingControl::Kind NamingKindOf(const backend::Window& window) {
  switch (window.Kind()) {
    case backend::WindowKind::Static: return NamingControl::Kind::Label;
    case backend::WindowKind::GroupBox: return NamingControl::Kind::GroupBox;
    // A choice of a list is named as an edit is, by its label.
    case backend::WindowKind::Edit:
    case backend::WindowKind::ComboBox: return NamingControl::Kind::Edit;
    default: return NamingControl::Kind::Other;
  }
}

}  // namespace

std::string AccessibleNameOf(backend::Window& control) {
  backend::Window* dialog = control.Parent();
  if (dialog == nullptr) return {};
  std::vector<NamingControl> controls;
  std::size_t index = 0;
  for (backend::Window* c : dialog->Controls()) {
    if (c == &control) index = controls.size();
    NamingControl naming;
    naming.kind = NamingKindOf(*c);
    // An edit's own text names nothing.
    if (naming.kind != NamingControl::Kind::Edit) naming.text = c->Text();
    backend::Placement placement;
    if (c->GetPlacement(nullptr, placement)) naming.rect = placement.frame;
    controls.push_back(std::move(naming));
  }
  return AccessibleNameOf(controls, index);
}
