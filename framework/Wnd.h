// CCmdTarget and CWnd: the base of everything that receives messages, and a window.
//
// A CWnd holds its window's handle and little else; nearly every method is one call
// into the backend. A CWnd made from a handle (CWnd(GetDlgItem(id)), CEdit(...)) is a
// view of that window: copying it copies the handle. A window whose messages should
// reach a CWnd's own message map is attached with SubclassDlgItem (DDX_Control does
// that), and such an object must stay where it is while the window lives.
#pragma once

#include <string>

#include "framework/MessageMap.h"
#include "framework/Types.h"

class CMenu;
class CPaintDC;

class CCmdTarget {
 public:
  CCmdTarget() = default;
  CCmdTarget(const CCmdTarget&) = default;
  CCmdTarget& operator=(const CCmdTarget&) = default;
  virtual ~CCmdTarget() = default;

  // Runs the handler that the class's message map binds to `message`. A file error
  // (CFileException) that escapes the handler is reported to the user in a message
  // box, as the framework's message handling does for every command. Returns
  // whether a handler ran.
  bool Dispatch(RoutedMessage& message);
  // Whether the class's message map has an entry for `message`.
  bool HasHandler(const RoutedMessage& message) const;

 protected:
  // The class's message map; none by default.
  virtual const MessageMapBase* GetMessageMap() const { return nullptr; }
};

class CWnd : public CCmdTarget {
 public:
  CWnd() = default;
  explicit CWnd(WindowHandle hWnd) : m_hWnd(hWnd) {}
  ~CWnd() override;

  WindowHandle GetSafeHwnd() const { return m_hWnd; }
  explicit operator bool() const { return m_hWnd != nullptr; }

  // The child control with this id, or null.
  WindowHandle GetDlgItem(int id) const;
  int GetDlgCtrlID() const;
  WindowHandle GetParent() const;

  // Window text in code-page (GBK) bytes. A character the code page cannot hold
  // becomes "?". Setting a single-line edit's text raises its EN_CHANGE at once,
  // inside the call; setting a multi-line edit's text raises none.
  std::string GetWindowText() const;
  void SetWindowText(const std::string& text);

  bool ShowWindow(int showCommand);  // SW_SHOW, SW_HIDE
  bool IsWindowVisible() const;
  bool IsIconic() const;
  void CenterWindow(CWnd* alternateOwner = nullptr);
  void BringWindowToTop();
  bool EnableWindow(bool enable = true);
  bool IsWindowEnabled() const;
  void SetFocus();
  // The window with the keyboard focus, or null.
  static WindowHandle GetFocus();
  void Invalidate();
  CRect GetClientRect() const;

  void SetIcon(IconHandle icon, bool bigIcon);

  // The window menu (system menu); an empty CMenu where the platform has none that
  // the program can extend.
  CMenu GetSystemMenu(bool revert) const;
  // The menu bar; an empty CMenu when the window has none.
  CMenu GetMenu() const;

  // A modal message box owned by this window. With no caption, the caption is the
  // application's name. Returns the button chosen (IDOK, ...).
  int MessageBox(const std::string& text, const char* caption = nullptr, unsigned type = MB_OK);

  // Binds this object to the dialog's control `id`: the control's messages go through
  // this object's message map from now on.
  bool SubclassDlgItem(int id, CWnd* parent);

  // Whether files dragged from the desktop may be dropped on the window; dropped, they
  // reach its message map as WM_DROPFILES (WmDropFiles), wherever over the window
  // they are let go.
  void DragAcceptFiles(bool accept = true);

  // Sends command `commandId` to this window's message map once the messages waiting
  // now are handled (PostMessage of WM_COMMAND), as a menu command arrives.
  void PostCommand(int commandId);

  // The default processing of the message being handled (for handlers that add to it).
  LResult Default();

  // WM_ICONERASEBKGND: has the window erase its background under a minimised icon.
  void SendIconEraseBackground(CPaintDC& dc);

  WindowHandle m_hWnd = nullptr;
};

// Sets the mouse cursor shape (SetCursor).
CursorHandle SetCursor(CursorHandle cursor);

enum class SystemMetric { IconWidth, IconHeight };
int GetSystemMetrics(SystemMetric metric);

// HotLight is the colour of a hyperlink (COLOR_HOTLIGHT; the palette's link colour).
enum class SysColor { ButtonFace, WindowText, HotLight };
ColorRef GetSysColor(SysColor color);

// The colour to draw link text in on `background`: the desktop's link colour where it
// stands out from the background as text must (a contrast of 4.5 to 1), otherwise the
// plain link blue, or a light blue on a dark background. Some themes give
// COLOR_HOTLIGHT a pale grey meant for hot-tracked menus (Wine's light theme does),
// which made the link all but invisible.
ColorRef ReadableLinkColor(ColorRef link, ColorRef background);

// A message box with the application's name as caption, owned by the main window.
int AfxMessageBox(const std::string& text, unsigned type = MB_OK);
