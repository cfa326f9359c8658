// Inside the null backend: a backend without a toolkit, headless and in memory. Each
// window is an object that holds its state (text, style, place, checks, tabs, rows)
// and answers the framework's interface (framework/backend/Backend.h); nothing is drawn and no
// person is asked. Input comes only from the test driver, through the framework's
// own input events (framework/DialogManager.h) and the edits' model. It proves what
// the framework needs of a backend; its size is the measure of that seam.
#pragma once

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/backend/Backend.h"
#include "framework/MessageMap.h"
#include "framework/rc/DialogUnits.h"
#include "framework/rc/ResourceScript.h"
#include "framework/text/TextBoxController.h"
#include "framework/text/TextBoxModel.h"

class CDialog;

namespace nullbackend {

using backend::WindowKind;

// The program's resources: res/tarvik.rc and the header it includes, built into the
// program, read once.
const rc::ResourceScript& Script();

// Dialog units in pixels: the base units of a font 8 pixels wide and 16 high.
inline constexpr rc::DialogBaseUnits kBaseUnits{8, 16};
// The screen the top-level windows are placed on.
inline constexpr CRect kScreen{0, 0, 1280, 1024};

class Window : public backend::Window {
 public:
  Window(WindowKind kind, Window* parent, const rc::ControlTemplate* control);
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // The live window of a handle, or null.
  static Window* From(WindowHandle handle);

  WindowHandle Handle() const override { return reinterpret_cast<WindowHandle>(const_cast<Window*>(this)); }
  WindowKind Kind() const override { return m_kind; }
  int Id() const override { return m_id; }
  std::uint32_t Style() const override { return m_style; }
  void SetTabStop(bool tabStop) override { SetStyle(WS_TABSTOP, tabStop); }
  backend::Window* Parent() const override { return m_parent; }
  std::vector<backend::Window*> Controls() const override;
  std::string Text() const override { return m_text; }
  void SetText(const std::string& text) override { m_text = text; }
  bool IsVisible() const override;
  void Show(int showCommand) override { SetStyle(WS_VISIBLE, showCommand != SW_HIDE); }
  void Enable(bool enable) override { SetStyle(WS_DISABLED, !enable); }
  void Focus() override;
  void TabInto() override;
  void BringToTop() override {}
  void Invalidate() override;
  bool IsIconic() const override { return false; }
  CRect ClientRect() const override { return CRect{0, 0, m_rect.Width(), m_rect.Height()}; }
  bool GetPlacement(backend::Window* alternateOwner, backend::Placement& placement) const override;
  void MoveTo(int x, int y) override;
  void SetIcon(IconHandle icon, bool) override { m_icon = icon; }
  MenuHandle MenuBar() const override { return nullptr; }
  MenuHandle SystemMenu(bool) const override { return nullptr; }
  bool OpenMenuBar() override { return false; }
  CWnd* Attached() const override { return m_attached; }
  bool Attach(CWnd* wnd) override;
  void Detach() override { m_attached = nullptr; }
  LResult Default() override;
  void EraseIconBackground(CPaintDC&) override {}
  void PostCommand(int commandId) override;
  void AcceptFiles(bool accept) override { m_acceptsFiles = accept; }

  void SetStyle(std::uint32_t bits, bool on) { m_style = on ? m_style | bits : m_style & ~bits; }
  // Where it is, in its parent's client coordinates (a top-level window's: the screen's).
  CRect m_rect;
  IconHandle m_icon = nullptr;
  bool m_acceptsFiles = false;
  // The cursor that shows over it, once a handler has set one (SetCursor).
  CursorHandle m_cursor = nullptr;

 protected:
  std::string m_text;

 private:
  WindowKind m_kind;
  Window* m_parent;
  int m_id = 0;
  std::uint32_t m_style = 0;
  CWnd* m_attached = nullptr;
};

// The keyboard focus, and the windows waiting to be painted.
Window*& FocusWindow();
// Paints what waits and runs the commands posted, in order, until none is left.
void ProcessEvents();

class Button final : public Window, public backend::Button {
 public:
  using Window::Window;
  backend::Button* AsButton() override { return this; }
  int Check() const override { return m_check; }
  void SetCheck(int check) override { m_check = check; }

 private:
  int m_check = 0;
};

// An edit, single-line or multi-line, on the text-box model.
class Edit final : public Window, public backend::Edit {
 public:
  Edit(Window* parent, const rc::ControlTemplate& control);
  backend::Edit* AsEdit() override { return this; }
  std::string Text() const override { return std::string(m_model.Text()); }
  void SetText(const std::string& text) override { m_model.SetText(text); }

  void SetSel(int start, int end, bool noScroll) override { m_model.SetSel(start, end, noScroll); }
  std::pair<int, int> Selection() const override { return m_model.Selection(); }
  void ScrollCaret() override { m_model.ScrollCaretIntoView(); }
  void LimitText(int maxBytes) override { m_model.SetLimit(maxBytes); }
  bool CanUndo() const override { return m_model.CanUndo(); }
  bool Undo() override;
  void ReplaceText(int from, int to, const std::string& text) override { m_model.ReplaceRange(from, to, text); }
  void AdoptText(std::string&& text) override { m_model.AdoptText(std::move(text)); }
  // A multi-line box's own bytes; a single-line edit's, copied, as CEdit has it.
  std::string_view TextView(std::string& copy) const override {
    if (IsMultiLine()) return m_model.Text();
    copy = std::string(m_model.Text());
    return copy;
  }
  std::size_t TextSize() const override { return static_cast<std::size_t>(m_model.Size()); }
  std::string_view TextPart(std::size_t from, std::size_t to, std::string& copy) const override {
    return m_model.TextPart(static_cast<int>(std::min<std::size_t>(from, INT_MAX)),
                            static_cast<int>(std::min<std::size_t>(to, INT_MAX)), copy);
  }
  std::optional<Change> TakeChange() override;
  void SetMarks(textbox::MarkKind kind, std::vector<std::pair<int, int>> ranges) override {
    if (IsMultiLine()) m_model.SetMarks(kind, std::move(ranges));
  }
  void ReplaceMarks(textbox::MarkKind kind, int from, int to, std::vector<std::pair<int, int>> ranges) override {
    if (IsMultiLine()) m_model.ReplaceMarks(kind, from, to, std::move(ranges));
  }
  void ScrollToShow(int pos) override { m_model.ScrollToShow(pos); }
  std::vector<std::pair<int, int>> Marks(textbox::MarkKind kind) const override { return m_model.Marks(kind); }

  // The user's input, as the driver hands it in: what it does is the controller's
  // (framework/text/TextBoxController.h), and Do does what that asks, as a view does:
  // each change of the text raises one EN_CHANGE.
  textbox::Model& Model() { return m_model; }
  textbox::Controller& Controller() { return m_controller; }
  void Do(const textbox::Response& response);
  bool IsMultiLine() const { return (Style() & ES_MULTILINE) != 0; }

 private:
  void Show(const textbox::Update& update);

  textbox::Model m_model;
  textbox::Controller m_controller{m_model};
};

class Tabs final : public Window, public backend::Tabs {
 public:
  using Window::Window;
  backend::Tabs* AsTabs() override { return this; }
  void SetImages(ImageListHandle) override {}
  int InsertItem(int item, const std::string& text, int image) override;
  int Count() const override { return static_cast<int>(m_items.size()); }
  int Selected() const override { return m_selected; }
  int Select(int item) override;
  std::string ItemText(int item) const override { return m_items[static_cast<std::size_t>(item)]; }

 private:
  std::vector<std::string> m_items;
  int m_selected = -1;
};

// A drop-down combo box: its items and the one chosen.
class ComboBox final : public Window, public backend::ComboBox {
 public:
  using Window::Window;
  backend::ComboBox* AsComboBox() override { return this; }
  std::string Text() const override { return m_selected >= 0 ? ItemText(m_selected) : std::string(); }
  void SetText(const std::string&) override {}
  int AddString(const std::string& text) override;
  int Count() const override { return static_cast<int>(m_items.size()); }
  int CurSel() const override { return m_selected; }
  bool SetCurSel(int item) override;
  std::string ItemText(int item) const override { return m_items[static_cast<std::size_t>(item)]; }

 private:
  std::vector<std::string> m_items;
  int m_selected = -1;
};

class List final : public Window, public backend::List {
 public:
  using Window::Window;
  backend::List* AsList() override { return this; }
  int InsertColumn(int column, const std::string& heading, int format, int width) override;
  int ColumnCount() const override { return static_cast<int>(m_columns.size()); }
  std::string ColumnHeading(int column) const override { return m_columns[Index(column)].heading; }
  int ColumnWidth(int column) const override { return m_columns[Index(column)].width; }
  int ColumnFormat(int column) const override { return m_columns[Index(column)].format; }
  void DeleteAllItems() override { m_rows.clear(); }
  int InsertItem(int item, const std::string& text) override;
  bool SetItemText(int item, int subItem, const std::string& text) override;
  int ItemCount() const override { return static_cast<int>(m_rows.size()); }
  std::string ItemText(int item, int subItem) const override;

 private:
  static std::size_t Index(int i) { return static_cast<std::size_t>(i); }
  struct Column {
    std::string heading;
    int format;
    int width;
  };
  std::vector<Column> m_columns;
  std::vector<std::vector<std::string>> m_rows;  // each as long as it has cells set
};

// A menu bar or pull-down menu.
class Menu final : public backend::Menu {
 public:
  struct Item {
    std::string text;  // code-page bytes
    unsigned id = 0;
    bool separator = false;
    bool enabled = true;
    std::unique_ptr<Menu> popup;
  };
  Menu();
  ~Menu();
  Menu(const Menu&) = delete;
  Menu& operator=(const Menu&) = delete;
  static Menu* From(MenuHandle handle);
  MenuHandle Handle() { return reinterpret_cast<MenuHandle>(this); }
  bool Append(unsigned flags, unsigned id, const std::string& text) override;
  int ItemCount() const override { return static_cast<int>(m_items.size()); }
  unsigned ItemId(int position) const override;
  MenuHandle SubMenu(int position) const override;
  std::string ItemText(int position) const override { return m_items[Index(position)].text; }
  bool IsItemEnabled(int position) const override { return m_items[Index(position)].enabled; }
  bool EnableItem(int position, bool enable) override;

  std::vector<Item> m_items;

 private:
  static std::size_t Index(int i) { return static_cast<std::size_t>(i); }
};

// A dialog built from its template: its controls in template order, the pages made in
// it, its menu bar. It owns its controls.
class DialogWindow final : public Window {
 public:
  DialogWindow(CDialog* owner, const rc::DialogTemplate& dialog, Window* parent);
  ~DialogWindow() override;

  std::vector<backend::Window*> Controls() const override;
  MenuHandle MenuBar() const override { return m_menuBar ? m_menuBar->Handle() : nullptr; }
  bool OpenMenuBar() override;
  CRect ClientRect() const override { return m_client; }

  Menu* menuBar() const { return m_menuBar.get(); }
  std::vector<DialogWindow*>& pages() { return m_pages; }
  // The menu bar taken by the keyboard (OpenMenuBar), until a command is chosen.
  bool m_menuBarOpen = false;
  // The modal run: the result EndDialog gave it.
  std::optional<int> m_modalResult;

 private:
  std::vector<std::unique_ptr<Window>> m_controls;
  std::vector<DialogWindow*> m_pages;
  std::unique_ptr<Menu> m_menuBar;
  CRect m_client;
};

// The clipboard: plain text in code-page bytes, or something else (a picture), or
// nothing.
struct Clipboard {
  std::optional<std::string> text;
  bool picture = false;
};
Clipboard& TheClipboard();
// The beeps given (backend::Beep), for a test to count.
int& Beeps();

// Modal dialogs running now, innermost last.
std::vector<DialogWindow*>& ModalStack();
// A command of the dialog's menu or a click of a button, to the dialog's map.
void RouteCommand(DialogWindow& dialog, int id);

}  // namespace nullbackend
