#include "framework/win32/Accessibility.h"

#include <oleacc.h>

#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "framework/Accessibility.h"
#include "framework/AccessibleName.h"
#include "framework/WinApp.h"
#include "framework/Wnd.h"
#include "framework/win32/Window.h"
#include "res/resource.h"

namespace win32 {
namespace {

bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

BSTR ToBstr(const std::wstring& text) {
  return ::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

// The label before the box in its dialog's (template) order, or the group box that
// frames it.
std::wstring NameOf(HWND box) {
  Window* window = WindowOf(box);
  return window != nullptr ? WideFromGbk(AccessibleNameOf(*window)) : std::wstring();
}

// A window's own object (OBJID_CLIENT): one element, no children. What it is (role,
// name, value, states, action) is the derived class's.
class WindowAccessible : public IAccessible {
 public:
  explicit WindowAccessible(HWND window) : m_box(window) {}
  WindowAccessible(const WindowAccessible&) = delete;
  WindowAccessible& operator=(const WindowAccessible&) = delete;

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, IID_IAccessible)) {
      *object = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(::InterlockedIncrement(&m_references)); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = ::InterlockedDecrement(&m_references);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  // IDispatch: clients call IAccessible directly; there is no type library.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (count == nullptr) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }

  // IAccessible
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    if (parent == nullptr) return E_POINTER;
    *parent = nullptr;
    if (!Alive()) return E_FAIL;
    return ::AccessibleObjectFromWindow(m_box, static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch,
                                        reinterpret_cast<void**>(parent));
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
    if (count == nullptr) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT, IDispatch** child) override {
    if (child == nullptr) return E_POINTER;
    *child = nullptr;
    return E_INVALIDARG;
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    return Answer(child, name, [this] { return Name(); });
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    return Answer(child, value, [this] { return Value(); });
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
    return Answer(child, text, [this] { return Description(); });
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    if (role == nullptr) return E_POINTER;
    ::VariantInit(role);
    if (!IsSelf(child)) return E_INVALIDARG;
    role->vt = VT_I4;
    role->lVal = Role();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    if (state == nullptr) return E_POINTER;
    ::VariantInit(state);
    if (!IsSelf(child)) return E_INVALIDARG;
    if (!Alive()) return E_FAIL;
    LONG bits = STATE_SYSTEM_FOCUSABLE | States();
    if (::GetFocus() == m_box) bits |= STATE_SYSTEM_FOCUSED;
    if (!::IsWindowVisible(m_box)) bits |= STATE_SYSTEM_INVISIBLE;
    if (!::IsWindowEnabled(m_box)) bits |= STATE_SYSTEM_UNAVAILABLE;
    state->vt = VT_I4;
    state->lVal = bits;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* text) override { return Nothing(child, text); }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, LONG* topic) override {
    if (file != nullptr) *file = nullptr;
    if (topic != nullptr) *topic = 0;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* text) override {
    return Nothing(child, text);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
    if (focus == nullptr) return E_POINTER;
    ::VariantInit(focus);
    if (::GetFocus() != m_box) return S_FALSE;
    focus->vt = VT_I4;
    focus->lVal = CHILDID_SELF;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
    if (selection == nullptr) return E_POINTER;
    ::VariantInit(selection);
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    return Answer(child, action, [this] { return DefaultAction(); });
  }
  HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
    if (!IsSelf(child)) return E_INVALIDARG;
    if ((flags & SELFLAG_TAKEFOCUS) == 0) return S_FALSE;
    if (!Alive()) return E_FAIL;
    ::SetFocus(m_box);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override {
    if (left == nullptr || top == nullptr || width == nullptr || height == nullptr) return E_POINTER;
    if (!IsSelf(child)) return E_INVALIDARG;
    RECT r{};
    if (!Alive() || !::GetWindowRect(m_box, &r)) return E_FAIL;
    *left = r.left;
    *top = r.top;
    *width = r.right - r.left;
    *height = r.bottom - r.top;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accNavigate(LONG, VARIANT, VARIANT* end) override {
    if (end != nullptr) ::VariantInit(end);
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override {
    if (child == nullptr) return E_POINTER;
    ::VariantInit(child);
    RECT r{};
    if (!Alive() || !::GetWindowRect(m_box, &r)) return E_FAIL;
    if (x < r.left || x >= r.right || y < r.top || y >= r.bottom) return S_FALSE;
    child->vt = VT_I4;
    child->lVal = CHILDID_SELF;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    if (!IsSelf(child)) return E_INVALIDARG;
    if (!Alive()) return E_FAIL;
    return DoDefaultAction() ? S_OK : DISP_E_MEMBERNOTFOUND;
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

 protected:
  virtual ~WindowAccessible() = default;

  virtual LONG Role() const = 0;
  virtual std::wstring Name() const = 0;
  // Empty texts are answered as none.
  virtual std::wstring Value() const { return {}; }
  virtual std::wstring Description() const { return {}; }
  virtual std::wstring DefaultAction() const { return {}; }
  // Beyond focusable and focused.
  virtual LONG States() const { return 0; }
  virtual bool DoDefaultAction() { return false; }

  HWND Window() const { return m_box; }

 private:
  // A client may hold the object after the window is gone.
  bool Alive() const { return ::IsWindow(m_box) != FALSE; }

  template <class Text>
  HRESULT Answer(const VARIANT& child, BSTR* out, Text text) const {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (!IsSelf(child)) return E_INVALIDARG;
    if (!Alive()) return E_FAIL;
    const std::wstring answer = text();
    if (answer.empty()) return S_FALSE;
    *out = ToBstr(answer);
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
  }

  static HRESULT Nothing(const VARIANT& child, BSTR* out) {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    return IsSelf(child) ? S_FALSE : E_INVALIDARG;
  }

  LONG m_references = 1;
  HWND m_box;
};

// A multi-line box: editable text, named by its label or group box, its text the value.
class TextBoxAccessible final : public WindowAccessible {
 public:
  using WindowAccessible::WindowAccessible;

 private:
  LONG Role() const override { return ROLE_SYSTEM_TEXT; }
  std::wstring Name() const override { return NameOf(Window()); }
  std::wstring Value() const override { return WindowTextW(Window()); }
  LONG States() const override {
    return (::GetWindowLongW(Window(), GWL_STYLE) & ES_READONLY) != 0 ? STATE_SYSTEM_READONLY : 0;
  }
};

// What SetAccessibleLink said of a link.
struct LinkInfo {
  std::wstring text;
  std::wstring url;
};

std::map<HWND, LinkInfo>& Links() {
  static std::map<HWND, LinkInfo> links;
  return links;
}

// The link label: a link to its address, whose action is the click that opens it.
class LinkAccessible final : public WindowAccessible {
 public:
  LinkAccessible(HWND label, LinkInfo info) : WindowAccessible(label), m_info(std::move(info)) {}

 private:
  LONG Role() const override { return ROLE_SYSTEM_LINK; }
  std::wstring Name() const override { return m_info.text; }
  std::wstring Value() const override { return m_info.url; }
  std::wstring Description() const override { return m_info.url; }
  std::wstring DefaultAction() const override { return WideFromGbk(LoadResourceString(IDS_LINK_ACTION)); }
  LONG States() const override { return STATE_SYSTEM_LINKED; }
  bool DoDefaultAction() override {
    // The press and release of a click in the label's top-left corner.
    ::SendMessageW(Window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
    ::SendMessageW(Window(), WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
    return true;
  }

  LinkInfo m_info;
};

// The messages after which the box's text may differ.
bool MayChangeText(UINT message, WPARAM wParam) {
  switch (message) {
    case WM_SETTEXT:
    case WM_CHAR:
    case WM_IME_CHAR:
    case WM_PASTE:
    case WM_CUT:
    case WM_CLEAR:
    case WM_UNDO:
    case EM_UNDO:
    case EM_REPLACESEL:
      return true;
    case WM_KEYDOWN:
      return wParam == VK_DELETE;
    default:
      return false;
  }
}

// Hands `object` to the client that sent WM_GETOBJECT for the window's own object.
bool Answer(WindowAccessible* object, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  // Handing the object to another program goes through COM, which the window's
  // thread joins once (as a single-threaded apartment, as a window's thread is).
  thread_local const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  const bool answered = static_cast<LONG>(lParam) == OBJID_CLIENT && (SUCCEEDED(com) || com == RPC_E_CHANGED_MODE);
  if (answered) result = ::LresultFromObject(IID_IAccessible, wParam, object);
  object->Release();
  return answered;
}

}  // namespace

bool AnswerTextBoxObject(HWND box, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  return Answer(new TextBoxAccessible(box), wParam, lParam, result);
}

bool AnswerLinkObject(HWND label, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  const auto link = Links().find(label);
  if (link == Links().end()) return false;
  return Answer(new LinkAccessible(label, link->second), wParam, lParam, result);
}

void NotifyTextBoxEvents(HWND box, UINT message, WPARAM wParam) {
  if (MayChangeText(message, wParam)) {
    ::NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, box, OBJID_CLIENT, CHILDID_SELF);
  } else if (message == WM_SETFOCUS) {
    ::NotifyWinEvent(EVENT_OBJECT_FOCUS, box, OBJID_CLIENT, CHILDID_SELF);
  }
}

}  // namespace win32

void SetAccessibleLink(CWnd& wnd, const std::string& text, const std::string& url) {
  HWND label = win32::Hwnd(wnd.m_hWnd);
  if (label == nullptr) return;
  auto& links = win32::Links();
  // The labels of windows that are gone.
  for (auto it = links.begin(); it != links.end();) it = ::IsWindow(it->first) ? std::next(it) : links.erase(it);
  links[label] = win32::LinkInfo{win32::WideFromGbk(text), win32::WideFromGbk(url)};
  ::NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, label, OBJID_CLIENT, CHILDID_SELF);
}
