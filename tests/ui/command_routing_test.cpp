// How a command reaches its handler on every backend: a menu command and a button's
// click are one message to a dialog's map, which either kind of entry takes; what the
// dialog's map has no entry for goes on to the application's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/Dialog.h"
#include "framework/MessageMap.h"
#include "framework/WinApp.h"
#include "framework/testing/Driver.h"
#include "res/resource.h"

namespace {

std::vector<std::string>* g_reached = nullptr;

void Reached(const char* handler) {
  if (g_reached != nullptr) g_reached->push_back(handler);
}

class RoutingApp : public CWinApp {
 protected:
  const MessageMapBase* GetMessageMap() const override {
    static const MessageMap<RoutingApp> map{OnCommand(ID_HELP_ABOUT, &RoutingApp::OnAbout)};
    return &map;
  }

 private:
  void OnAbout() { Reached("app: about"); }
};

// The main window's template, with entries of the other kind than the message has.
class RoutingDialog : public CDialog {
 public:
  RoutingDialog() : CDialog(IDD_MAIN_DIALOG) {}

 protected:
  const MessageMapBase* GetMessageMap() const override {
    static const MessageMap<RoutingDialog> map{
        BnClicked(ID_FILE_NEW, &RoutingDialog::OnNew),
        OnCommand(IDC_SET_SEPARATOR, &RoutingDialog::OnSeparator),
    };
    return &map;
  }

 private:
  void OnNew() { Reached("dialog: new"); }
  void OnSeparator() { Reached("dialog: separator"); }
};

TEST(CommandRouting, DialogEntryOfEitherKindThenTheApplication) {
  struct Case {
    const char* what;
    void (*act)(Driver& dialog);
    std::vector<std::string> reached;
  };
  const Case cases[] = {
      {"a menu command reaches a click's entry", [](Driver& d) { d.ChooseMenu(ID_FILE_NEW); }, {"dialog: new"}},
      {"a click reaches a command's entry", [](Driver& d) { d.Click(IDC_SET_SEPARATOR); }, {"dialog: separator"}},
      {"a command the dialog has no entry for goes to the application",
       [](Driver& d) { d.ChooseMenu(ID_HELP_ABOUT); }, {"app: about"}},
      {"a command that no map has does nothing", [](Driver& d) { d.ChooseMenu(ID_FILE_OPEN); }, {}},
  };
  RoutingApp app;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> reached;
    g_reached = &reached;
    RoutingDialog dialog;
    RunModal(dialog, [&] {
      Driver driver(dialog);
      c.act(driver);
      EXPECT_TRUE(dialog.IsWindowVisible());
    });
    g_reached = nullptr;
    EXPECT_EQ(reached, c.reached);
  }
}

}  // namespace
