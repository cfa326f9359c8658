// Message maps: each dialog or window class binds (notification, control id),
// menu commands and window messages to its member functions in one table.
//
//   const MessageMapBase* CCharCodePage::GetMessageMap() const {
//     static const MessageMap<CCharCodePage> map{
//         EnChange(IDC_INPUT, &CCharCodePage::OnInputChange),
//         BnClicked(IDC_CLEAR, &CCharCodePage::OnClear),
//     };
//     return &map;
//   }
//
// A backend describes each message it delivers as a RoutedMessage and hands it to
// CCmdTarget::Dispatch, which runs the first matching entry. A message with no entry
// does nothing (the backend then does its default processing).
#pragma once

#include <filesystem>
#include <initializer_list>
#include <variant>
#include <vector>

#include "framework/Types.h"

class CCmdTarget;
class CMenu;

enum class RouteKind : std::uint8_t {
  Command,  // a menu command; `id` is the command id
  Notify,   // a control's notification; `code` is the notification, `id` the control
  Message,  // a window message to the window itself; `code` is the message number
};

// Notification codes, with the values the Windows controls send.
namespace Notification {
inline constexpr unsigned ButtonClicked = BN_CLICKED;
inline constexpr unsigned EditChange = EN_CHANGE;
inline constexpr unsigned EditSelChange = EN_SELCHANGE;
inline constexpr unsigned ComboSelChange = CBN_SELCHANGE;
inline constexpr unsigned TabSelChange = TCN_SELCHANGE;
// Sent before the tab turns; a handler's nonzero result refuses the turn.
inline constexpr unsigned TabSelChanging = TCN_SELCHANGING;
}  // namespace Notification

// Window messages the framework routes to handlers, with their Windows numbers.
namespace WindowMessage {
inline constexpr unsigned SetFocus = WM_SETFOCUS;
inline constexpr unsigned KillFocus = WM_KILLFOCUS;
inline constexpr unsigned Paint = WM_PAINT;
inline constexpr unsigned QueryDragIcon = WM_QUERYDRAGICON;
inline constexpr unsigned SysCommand = WM_SYSCOMMAND;
inline constexpr unsigned GetDlgCode = WM_GETDLGCODE;
inline constexpr unsigned KeyDown = WM_KEYDOWN;
inline constexpr unsigned InitMenuPopup = WM_INITMENUPOPUP;
inline constexpr unsigned MouseMove = WM_MOUSEMOVE;
inline constexpr unsigned LButtonDown = WM_LBUTTONDOWN;
inline constexpr unsigned DropFiles = WM_DROPFILES;
}  // namespace WindowMessage

// One message on its way to a handler. The backend fills the fields that the
// message carries; the handler's result goes back in `result`.
struct RoutedMessage {
  RouteKind kind = RouteKind::Command;
  unsigned code = 0;
  int id = 0;
  unsigned flags = 0;          // MouseMove, LButtonDown: key state
  CPoint point{};              // MouseMove, LButtonDown: client coordinates
  unsigned command = 0;        // SysCommand: the command id
  std::intptr_t param = 0;     // SysCommand: the command's parameter
  CMenu* popup = nullptr;      // InitMenuPopup: the menu about to open
  unsigned index = 0;          // InitMenuPopup: its position in its parent
  bool systemMenu = false;     // InitMenuPopup: whether it is the system menu
  unsigned key = 0;            // KeyDown: the virtual-key code; GetDlgCode: the key the
                               // dialog manager asks about (0 when it asks about none)
  const std::vector<std::filesystem::path>* files = nullptr;  // DropFiles: the files, in order
  LResult result = 0;
};

class MessageMapBase {
 public:
  virtual ~MessageMapBase() = default;
  // Runs the handler bound to `message`, if any; returns whether one ran.
  virtual bool Dispatch(CCmdTarget& target, RoutedMessage& message) const = 0;
  // Whether an entry is bound to `message`, without running it.
  virtual bool Handles(const RoutedMessage& message) const = 0;
};

// The handler kinds, each with its typed signature.
template <class T>
using PlainHandler = void (T::*)();
template <class T>
using NotifyHandler = void (T::*)(LResult* result);
template <class T>
using MouseHandler = void (T::*)(unsigned flags, CPoint point);
template <class T>
using SysCommandHandler = void (T::*)(unsigned id, std::intptr_t param);
template <class T>
using QueryIconHandler = IconHandle (T::*)();
template <class T>
using InitMenuPopupHandler = void (T::*)(CMenu* popup, unsigned index, bool systemMenu);
template <class T>
using DropFilesHandler = void (T::*)(const std::vector<std::filesystem::path>& files);
template <class T>
using KeyHandler = void (T::*)(unsigned key);
// Returns the DLGC_* bits: which keys the window takes before its dialog does.
template <class T>
using DlgCodeHandler = unsigned (T::*)(unsigned key);

template <class T>
struct MessageEntry {
  RouteKind kind;
  unsigned code;
  int id;
  std::variant<PlainHandler<T>, NotifyHandler<T>, MouseHandler<T>, SysCommandHandler<T>,
               QueryIconHandler<T>, InitMenuPopupHandler<T>, KeyHandler<T>, DlgCodeHandler<T>,
               DropFilesHandler<T>>
      handler;

  bool Matches(const RoutedMessage& m) const {
    if (kind != m.kind) return false;
    switch (kind) {
      case RouteKind::Command: return id == m.id;
      case RouteKind::Notify: return code == m.code && id == m.id;
      case RouteKind::Message: return code == m.code;
    }
    return false;
  }

  void Invoke(T& target, RoutedMessage& m) const {
    struct Call {
      T& t;
      RoutedMessage& m;
      void operator()(PlainHandler<T> f) const { (t.*f)(); }
      void operator()(NotifyHandler<T> f) const { (t.*f)(&m.result); }
      void operator()(MouseHandler<T> f) const { (t.*f)(m.flags, m.point); }
      void operator()(SysCommandHandler<T> f) const { (t.*f)(m.command, m.param); }
      void operator()(QueryIconHandler<T> f) const {
        m.result = reinterpret_cast<LResult>((t.*f)());
      }
      void operator()(InitMenuPopupHandler<T> f) const { (t.*f)(m.popup, m.index, m.systemMenu); }
      void operator()(KeyHandler<T> f) const { (t.*f)(m.key); }
      void operator()(DlgCodeHandler<T> f) const { m.result = static_cast<LResult>((t.*f)(m.key)); }
      void operator()(DropFilesHandler<T> f) const {
        static const std::vector<std::filesystem::path> none;
        (t.*f)(m.files != nullptr ? *m.files : none);
      }
    };
    std::visit(Call{target, m}, handler);
  }
};

template <class T>
class MessageMap final : public MessageMapBase {
 public:
  MessageMap(std::initializer_list<MessageEntry<T>> entries, const MessageMapBase* base = nullptr)
      : entries_(entries), base_(base) {}

  bool Dispatch(CCmdTarget& target, RoutedMessage& message) const override {
    for (const auto& entry : entries_) {
      if (entry.Matches(message)) {
        entry.Invoke(static_cast<T&>(target), message);
        return true;
      }
    }
    return base_ != nullptr && base_->Dispatch(target, message);
  }

  bool Handles(const RoutedMessage& message) const override {
    for (const auto& entry : entries_) {
      if (entry.Matches(message)) return true;
    }
    return base_ != nullptr && base_->Handles(message);
  }

 private:
  std::vector<MessageEntry<T>> entries_;
  const MessageMapBase* base_;
};

// Entry makers, one per handler kind; T is deduced from the member function.
template <class T>
MessageEntry<T> OnCommand(int commandId, PlainHandler<T> f) {
  return {RouteKind::Command, 0, commandId, f};
}
template <class T>
MessageEntry<T> BnClicked(int controlId, PlainHandler<T> f) {
  return {RouteKind::Notify, Notification::ButtonClicked, controlId, f};
}
template <class T>
MessageEntry<T> EnChange(int controlId, PlainHandler<T> f) {
  return {RouteKind::Notify, Notification::EditChange, controlId, f};
}
template <class T>
MessageEntry<T> EnSelChange(int controlId, PlainHandler<T> f) {
  return {RouteKind::Notify, Notification::EditSelChange, controlId, f};
}
template <class T>
MessageEntry<T> CbnSelChange(int controlId, PlainHandler<T> f) {
  return {RouteKind::Notify, Notification::ComboSelChange, controlId, f};
}
template <class T>
MessageEntry<T> TcnSelChange(int controlId, NotifyHandler<T> f) {
  return {RouteKind::Notify, Notification::TabSelChange, controlId, f};
}
template <class T>
MessageEntry<T> TcnSelChanging(int controlId, NotifyHandler<T> f) {
  return {RouteKind::Notify, Notification::TabSelChanging, controlId, f};
}
template <class T>
MessageEntry<T> WmPaint(PlainHandler<T> f) {
  return {RouteKind::Message, WindowMessage::Paint, 0, f};
}
template <class T>
MessageEntry<T> WmQueryDragIcon(QueryIconHandler<T> f) {
  return {RouteKind::Message, WindowMessage::QueryDragIcon, 0, f};
}
template <class T>
MessageEntry<T> WmSysCommand(SysCommandHandler<T> f) {
  return {RouteKind::Message, WindowMessage::SysCommand, 0, f};
}
template <class T>
MessageEntry<T> WmInitMenuPopup(InitMenuPopupHandler<T> f) {
  return {RouteKind::Message, WindowMessage::InitMenuPopup, 0, f};
}
template <class T>
MessageEntry<T> WmMouseMove(MouseHandler<T> f) {
  return {RouteKind::Message, WindowMessage::MouseMove, 0, f};
}
template <class T>
MessageEntry<T> WmLButtonDown(MouseHandler<T> f) {
  return {RouteKind::Message, WindowMessage::LButtonDown, 0, f};
}
template <class T>
MessageEntry<T> WmKeyDown(KeyHandler<T> f) {
  return {RouteKind::Message, WindowMessage::KeyDown, 0, f};
}
template <class T>
MessageEntry<T> WmGetDlgCode(DlgCodeHandler<T> f) {
  return {RouteKind::Message, WindowMessage::GetDlgCode, 0, f};
}
template <class T>
MessageEntry<T> WmSetFocus(PlainHandler<T> f) {
  return {RouteKind::Message, WindowMessage::SetFocus, 0, f};
}
template <class T>
MessageEntry<T> WmKillFocus(PlainHandler<T> f) {
  return {RouteKind::Message, WindowMessage::KillFocus, 0, f};
}
template <class T>
MessageEntry<T> WmDropFiles(DropFilesHandler<T> f) {
  return {RouteKind::Message, WindowMessage::DropFiles, 0, f};
}
