// What only the Qt backend does, or does its own way: it lays the dialogs out itself,
// from the templates' dialog units and the metrics of each dialog's font (on Windows
// the dialog manager does that); its edits report Ctrl+A and Undo as Windows' edit
// control does (on Windows that control decides); it draws the message boxes, whose
// buttons it labels from the string table (Windows labels its own); a fresh painting
// context has the window's font; a dialog has no system menu; and a long task keeps the
// event loop turning before its progress dialog shows.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <chrono>

#include "framework/Edit.h"
#include "framework/Menu.h"
#include "framework/ProgressDlg.h"
#include "framework/Text.h"
#include "framework/qt/Backend.h"
#include "framework/rc/DialogUnits.h"
#include "tests/framework/test_dialogs.h"

namespace {

// Every control of every template sits where its dialog units put it, in the base
// units of the dialog's own font; the client area is the template's size.
TEST(QtLayout, DialogsAreLaidOutFromTheirTemplates) {
  for (const auto& entry : qtbackend::Script().dialogs) {
    // Named copies, not structured bindings: the lambda below captures them.
    const unsigned id = entry.first;
    const auto& tmpl = entry.second;
    SCOPED_TRACE(id);
    const QFontMetrics metrics(qtbackend::DialogFont(tmpl));
    const rc::DialogBaseUnits units = rc::BaseUnitsOf(
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")),
        metrics.height());
    CDialog dialog(id);
    MainHost parent;
    RunModal(parent, [&] {
      if ((tmpl.style & rc::style::Child) != 0) {
        ASSERT_TRUE(dialog.Create(id, &parent));
      } else {
        ASSERT_TRUE(dialog.Create(id, nullptr));
      }
      const CRect client = dialog.GetClientRect();
      EXPECT_EQ(client.Width(), rc::MulDiv(tmpl.cx, units.x, 4));
      EXPECT_EQ(client.Height(), rc::MulDiv(tmpl.cy, units.y, 8));
      auto* window = dynamic_cast<qtbackend::DialogWindow*>(qtbackend::Window::From(dialog.GetSafeHwnd()));
      ASSERT_NE(window, nullptr);
      // The window keeps its controls in template order.
      ASSERT_EQ(window->controls().size(), tmpl.controls.size());
      for (std::size_t i = 0; i < tmpl.controls.size(); ++i) {
        const rc::ControlTemplate& c = tmpl.controls[i];
        SCOPED_TRACE(testing::Message() << "control at line " << c.line);
        const rc::PixelRect r = rc::ToPixels(units, c.x, c.y, c.cx, c.cy);
        QRect expected(window->clientOrigin() + QPoint(r.x, r.y), QSize(r.width, r.height));
        if (c.className == "Static" && (c.style & rc::style::SsTypeMask) == rc::style::SsIcon) {
          expected.setSize(QSize(32, 32));  // an icon takes the system's icon size
        }
        if ((c.exStyle & rc::style::ExClientEdge) != 0) expected.adjust(2, 2, -2, -2);
        const QWidget* control = window->controls()[i].data();
        ASSERT_NE(control, nullptr);
        // A drop-down combo box is as high as its font makes it: the template's height
        // is its list's.
        if (c.className == "ComboBox") expected.setHeight(control->sizeHint().height());
        EXPECT_EQ(qtbackend::Window::From(control)->m_id, c.id);
        EXPECT_EQ(control->geometry(), expected);
      }
    });
  }
}

// Each case starts from "ab-" that the program wrote, with the caret at its end.
TEST(QtEdit, SelectAllAndUndoReportedAsOnWindows) {
  struct Case {
    const char* what;
    std::function<void(Driver&, int id)> act;
    std::vector<std::string> seen;  // the edit's text at each report
  };
  const Case cases[] = {
      {"Ctrl+A selects and changes nothing", [](Driver& d, int id) { d.Press(id, Key::SelectAll); }, {}},
      {"Ctrl+A, then a paste over the whole text",
       [](Driver& d, int id) {
         Driver::SetClipboardText("xyz");
         d.Press(id, Key::SelectAll);
         d.Press(id, Key::Paste);
       },
       {"xyz"}},
      {"typing, then undo", [](Driver& d, int id) {
         d.Type(id, "c");
         d.Press(id, Key::Undo);
       }, {"ab-c", "ab-"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NumberPage single;
    OnPage(single, [&](MainHost&, Driver& driver) {
      single.m_input = "ab-";
      single.WriteBack();
      driver.MoveCaretToEnd(IDC_NUMBER);
      single.m_seen.clear();
      c.act(driver, IDC_NUMBER);
      std::vector<std::string> texts;
      for (const Seen& s : single.m_seen) texts.push_back(s.text);
      EXPECT_EQ(texts, c.seen) << "single-line";
    });
    CodesPage multi;
    OnPage(multi, [&](MainHost&, Driver& driver) {
      multi.m_input = "ab-";
      multi.WriteBack();
      driver.MoveCaretToEnd(IDC_INPUT);
      multi.m_seen.clear();
      c.act(driver, IDC_INPUT);
      std::vector<std::string> texts;
      for (const Seen& s : multi.m_seen) texts.push_back(s.text);
      EXPECT_EQ(texts, c.seen) << "multi-line";
    });
  }
}

// A fresh painting context has the window's font, the dialog's (Windows gives its
// System font, and the link label is drawn in it there).
TEST(QtPaint, AFreshContextHasTheDialogsFont) {
  MainHost host;
  Label label;
  RunModal(host, [&] {
    ASSERT_TRUE(label.SubclassDlgItem(IDC_LINK, &host));
    label.Invalidate();
    Driver::ProcessEvents();
    ASSERT_GE(label.m_paints, 1);
    EXPECT_EQ(label.m_font.faceName, GbkFromUtf8("宋体"));
    EXPECT_EQ(label.m_font.height, -13);
  });
}

// Each kind of box has the buttons Windows gives it, labelled as a Chinese Windows
// labels them, and each button gives its own result.
TEST(QtMessageBox, ButtonsLabelledAsOnWindowsAndAnswered) {
  using B = QMessageBox::StandardButton;
  struct Case {
    const char* what;
    unsigned type;
    std::vector<std::pair<B, const char*>> buttons;
    B pressed;
    int result;
  };
  const Case cases[] = {
      {"MB_OK", MB_OK, {{B::Ok, "确定"}}, B::Ok, IDOK},
      {"MB_OKCANCEL", MB_OKCANCEL, {{B::Ok, "确定"}, {B::Cancel, "取消"}}, B::Cancel, IDCANCEL},
      {"MB_ABORTRETRYIGNORE", MB_ABORTRETRYIGNORE, {{B::Abort, "中止(&A)"}, {B::Retry, "重试(&R)"}, {B::Ignore, "忽略(&I)"}},
       B::Ignore, IDIGNORE},
      {"MB_YESNOCANCEL", MB_YESNOCANCEL, {{B::Yes, "是(&Y)"}, {B::No, "否(&N)"}, {B::Cancel, "取消"}}, B::No, IDNO},
      {"MB_YESNO with an icon", MB_YESNO | MB_ICONWARNING, {{B::Yes, "是(&Y)"}, {B::No, "否(&N)"}}, B::Yes, IDYES},
      {"MB_RETRYCANCEL", MB_RETRYCANCEL, {{B::Retry, "重试(&R)"}, {B::Cancel, "取消"}}, B::Retry, IDRETRY},
  };
  hooks::SetMessageBoxHook({});  // the real box
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bool seen = false;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      seen = true;
      EXPECT_EQ(box->buttons().size(), static_cast<qsizetype>(c.buttons.size()));
      for (const auto& [button, label] : c.buttons) {
        ASSERT_NE(box->button(button), nullptr) << label;
        EXPECT_EQ(box->button(button)->text(), QString::fromUtf8(label));
      }
      box->button(c.pressed)->click();
    });
    EXPECT_EQ(CWnd().MessageBox(GbkFromUtf8("正文"), nullptr, c.type), c.result);
    EXPECT_TRUE(seen);
  }
}

// The program offers its About item in the system menu where the platform has one; a
// Qt window's title-bar menu is the window manager's, which the program cannot add to.
TEST(QtDialog, NoSystemMenu) {
  MainHost host;
  RunModal(host, [&] { EXPECT_FALSE(host.GetSystemMenu(false)); });
}

// A task that reports its progress lets the event loop handle what waits (here a
// timer) well before its dialog is due, and shows no dialog for that.
TEST(QtProgress, TheWindowsAnswerBeforeTheDialogShows) {
  MainHost host;
  RunModal(host, [&] {
    bool timerRan = false;
    QTimer::singleShot(0, [&timerRan] { timerRan = true; });
    CProgressDlg progress(&host, "task");
    const auto start = std::chrono::steady_clock::now();
    while (!timerRan && std::chrono::steady_clock::now() - start < CProgressDlg::kShowDelay / 2) {
      ASSERT_TRUE(progress.SetProgress(1, 2));
    }
    EXPECT_TRUE(timerRan);
    EXPECT_EQ(progress.GetSafeHwnd(), nullptr);
  });
}

}  // namespace
