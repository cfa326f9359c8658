// The multi-line boxes and the link as a screen reader reads them under Windows: the
// objects their WM_GETOBJECT answers, reached as a client reaches them
// (AccessibleObjectFromWindow), and the events the boxes raise.
#include "framework/win32/Win32.h"

#include <oleacc.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "framework/Accessibility.h"
#include "framework/Dialog.h"
#include "framework/MessageMap.h"
#include "framework/Text.h"
#include "framework/WinApp.h"
#include "framework/testing/Driver.h"
#include "res/resource.h"

namespace {

// Each test passes its body to RunModal on this dialog, so the controls are read while a real
// window and its modal loop exist. The body is a lambda returning void, and a failed ASSERT leaves
// only that lambda, not the test function.
class MainWindow : public CDialog {
 public:
  MainWindow() : CDialog(IDD_MAIN_DIALOG) {}
};

class CodesPage : public CDialog {
 public:
  CodesPage() : CDialog(IDD_CHARCODE_PAGE) {}
};

// The child argument that means the object itself, not one of its numbered children. A VT_I4
// variant owns nothing, so callers need not clear it.
VARIANT Self() {
  VARIANT self;
  ::VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  return self;
}

// Takes ownership: the BSTR is copied by its stored length, then freed, so the caller must not use
// it again. Null gives an empty string.
std::wstring Take(BSTR text) {
  std::wstring taken = text != nullptr ? std::wstring(text, ::SysStringLen(text)) : std::wstring();
  ::SysFreeString(text);
  return taken;
}

// What a client reads of a window's client object.
struct Read {
  // While this is false the other fields hold only their defaults, so tests assert it first.
  bool found = false;
  LONG role = 0;
  LONG state = 0;
  std::wstring name;
  std::wstring value;
  std::wstring description;
  std::wstring action;
};

// Reads the window's object; with `act`, does its default action too.
Read ReadObject(HWND hwnd, bool act = false) {
  Read read;
  IAccessible* object = nullptr;
  if (FAILED(::AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                          reinterpret_cast<void**>(&object))) ||
      object == nullptr) {
    return read;
  }
  read.found = true;
  VARIANT self = Self();
  VARIANT answer;
  ::VariantInit(&answer);
  // A role may also come as a string; only a numeric one is taken, and otherwise the field stays
  // 0.
  if (SUCCEEDED(object->get_accRole(self, &answer)) && answer.vt == VT_I4) read.role = answer.lVal;
  ::VariantInit(&answer);
  if (SUCCEEDED(object->get_accState(self, &answer)) && answer.vt == VT_I4) read.state = answer.lVal;
  BSTR text = nullptr;
  if (SUCCEEDED(object->get_accName(self, &text))) read.name = Take(text);
  // Take has freed the previous string, so the pointer is reset; a getter that succeeds without
  // setting it then yields an empty string, not a second free.
  text = nullptr;
  if (SUCCEEDED(object->get_accValue(self, &text))) read.value = Take(text);
  text = nullptr;
  if (SUCCEEDED(object->get_accDescription(self, &text))) read.description = Take(text);
  text = nullptr;
  if (SUCCEEDED(object->get_accDefaultAction(self, &text))) read.action = Take(text);
  // Comes after the getters, so the fields describe the object before its action ran.
  if (act) object->accDoDefaultAction(self);
  object->Release();
  return read;
}

// Expected text takes the program's own route through GBK: "转换后" is 9 bytes in UTF-8, 6 in GBK and
// 3 UTF-16 units here.
std::wstring Wide(const char* utf8) { return win32::WideFromGbk(GbkFromUtf8(utf8)); }

TEST(TextBoxAccessibility, ClientsReadRoleNameValueAndStates) {
  MainWindow main;
  CodesPage codes;
  RunModal(main, [&] {
    ASSERT_TRUE(codes.Create(IDD_CHARCODE_PAGE, &main));
    codes.ShowWindow(SW_SHOW);
    HWND page = win32::Hwnd(codes.m_hWnd);
    HWND output = ::GetDlgItem(page, IDC_OUTPUT);
    ::SendMessageW(output, EM_SETREADONLY, TRUE, 0);
    ::SetWindowTextW(output, L"41,62,");
    // Typed last, so that the input box has the focus when the cases are read.
    Driver(codes).Type(IDC_INPUT, "Ab");

    struct Case {
      const char* name;
      int id;
      const char* accessibleName;
      const wchar_t* value;
      bool focused;
      bool readOnly;
    };
    const Case cases[] = {
        {"input box, typed into", IDC_INPUT, "输入转换的字符", L"Ab", true, false},
        {"output box, made read-only", IDC_OUTPUT, "转换后", L"41,62,", false, true},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      const Read read = ReadObject(::GetDlgItem(page, c.id));
      ASSERT_TRUE(read.found);
      EXPECT_EQ(read.role, ROLE_SYSTEM_TEXT);
      EXPECT_EQ(read.name, Wide(c.accessibleName));
      EXPECT_EQ(read.value, c.value);
      EXPECT_NE(read.state & STATE_SYSTEM_FOCUSABLE, 0);
      EXPECT_EQ((read.state & STATE_SYSTEM_FOCUSED) != 0, c.focused);
      EXPECT_EQ((read.state & STATE_SYSTEM_READONLY) != 0, c.readOnly);
    }
  });
}

// Events reach a client's hook as (event, window, object).
std::vector<std::pair<DWORD, HWND>> g_events;

// Hooked out of context, this runs on the thread that set the hook while it handles messages, so
// g_events needs no lock.
void CALLBACK OnEvent(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG, DWORD, DWORD) {
  if (object == OBJID_CLIENT) g_events.emplace_back(event, hwnd);
}

TEST(TextBoxAccessibility, FocusAndValueChangesAreTold) {
  MainWindow main;
  CodesPage codes;
  RunModal(main, [&] {
    ASSERT_TRUE(codes.Create(IDD_CHARCODE_PAGE, &main));
    codes.ShowWindow(SW_SHOW);
    HWND input = ::GetDlgItem(win32::Hwnd(codes.m_hWnd), IDC_INPUT);
    // The range also takes in the event kinds numbered between these two; count() sorts them out
    // afterwards.
    HWINEVENTHOOK hook = ::SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_VALUECHANGE, nullptr, &OnEvent,
                                           ::GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(hook, nullptr);
    g_events.clear();
    Driver(codes).Type(IDC_INPUT, "x");
    ::SetWindowTextW(input, L"program's text");
    // Queued events are delivered only while messages are handled, so this must come before the
    // unhook.
    Driver::ProcessEvents();
    ::UnhookWinEvent(hook);
    auto count = [&](DWORD event) {
      int n = 0;
      for (const auto& [e, hwnd] : g_events) n += e == event && hwnd == input ? 1 : 0;
      return n;
    };
    EXPECT_GE(count(EVENT_OBJECT_FOCUS), 1);
    // One for the typed character, one for the program's text at least.
    EXPECT_GE(count(EVENT_OBJECT_VALUECHANGE), 2);
  });
}

// The link label's window, counting the clicks that reach it.
class ClickCounter : public CWnd {
 public:
  int m_clicks = 0;

 protected:
  const MessageMapBase* GetMessageMap() const override {
    // Static, because the caller keeps using the returned pointer after this function ends.
    static const MessageMap<ClickCounter> map{WmLButtonDown(&ClickCounter::OnLButtonDown)};
    return &map;
  }

 private:
  void OnLButtonDown(unsigned, CPoint) { ++m_clicks; }
};

TEST(LinkAccessibility, ReadAsALinkToItsAddressWhoseActionIsAClick) {
  MainWindow main;
  ClickCounter link;
  RunModal(main, [&] {
    ASSERT_TRUE(link.SubclassDlgItem(IDC_LINK, &main));
    HWND label = win32::Hwnd(link.m_hWnd);
    // Before it is told, a static text as Windows makes it.
    EXPECT_NE(ReadObject(label).role, ROLE_SYSTEM_LINK);
    SetAccessibleLink(link, GbkFromUtf8("Tarvik 主页"), "https://tarvik.example.org/");
    const Read read = ReadObject(label, true);
    ASSERT_TRUE(read.found);
    EXPECT_EQ(read.role, ROLE_SYSTEM_LINK);
    EXPECT_EQ(read.name, Wide("Tarvik 主页"));
    EXPECT_EQ(read.description, L"https://tarvik.example.org/");
    EXPECT_EQ(read.action, win32::WideFromGbk(LoadResourceString(IDS_LINK_ACTION)));
    EXPECT_NE(read.state & STATE_SYSTEM_LINKED, 0);
    // Nothing here pumps messages after the action, so the click must have arrived before
    // ReadObject returned. Exactly one is expected, since only the second read acts.
    EXPECT_EQ(link.m_clicks, 1);
  });
}

}  // namespace
