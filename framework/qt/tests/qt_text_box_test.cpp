// The Qt view of the multi-line text box: a limit (EM_LIMITTEXT) refuses a paste that
// would pass it whole and says so, and a key that would pass it is not taken; an input
// method's composition is not the box's text until it is committed, and the box tells
// the input method where the composition's caret shows.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QRectF>
#include <QWidget>

#include <string>
#include <vector>

#include "framework/Edit.h"
#include "framework/Text.h"
#include "framework/Hooks.h"
#include "framework/WinApp.h"
#include "res/resource.h"
#include "tests/framework/test_dialogs.h"

namespace {

TEST(QtTextBox, ALimitRefusesAPasteWholeWithAMessage) {
  CodesPage page;
  OnPage(page, [&](MainHost&, Driver& driver) {
    std::vector<std::string> asked;
    hooks::SetMessageBoxHook([&](const hooks::MessageBoxRequest& request) {
      asked.push_back(request.text);
      return IDOK;
    });
    CEdit(page.GetDlgItem(IDC_INPUT)).LimitText(6);
    driver.Type(IDC_INPUT, "abcd");
    page.m_seen.clear();

    Driver::SetClipboardText("xyz");
    driver.Press(IDC_INPUT, Key::Paste);
    EXPECT_EQ(driver.Text(IDC_INPUT), "abcd") << "not cut to what fits";
    EXPECT_EQ(asked, (std::vector<std::string>{LoadResourceString(IDS_TEXT_BOX_LIMIT)}));
    EXPECT_TRUE(page.m_seen.empty());

    asked.clear();
    driver.Type(IDC_INPUT, "efg");
    EXPECT_EQ(driver.Text(IDC_INPUT), "abcdef") << "the keys that fit are taken";
    EXPECT_TRUE(asked.empty()) << "a key past the limit only beeps";

    driver.Press(IDC_INPUT, Key::SelectAll);
    driver.Press(IDC_INPUT, Key::Paste);
    EXPECT_EQ(driver.Text(IDC_INPUT), "xyz") << "in place of a selection it fits";
  });
}

// What an input method sends: the text composed so far with its caret at `caret`,
// after committing `commit`.
void Compose(QWidget* box, const QString& preedit, int caret, const QString& commit = {}) {
  QInputMethodEvent event(preedit, {{QInputMethodEvent::Cursor, caret, 1, QVariant()}});
  if (!commit.isEmpty()) event.setCommitString(commit);
  QCoreApplication::sendEvent(box, &event);
}

QRectF CaretRectangle(QWidget* box) { return box->inputMethodQuery(Qt::ImCursorRectangle).toRectF(); }

TEST(QtTextBoxInputMethod, TheCompositionIsTypedOnlyWhenCommitted) {
  CodesPage page;
  OnPage(page, [&](MainHost&, Driver& driver) {
    driver.Type(IDC_INPUT, "abcd");
    CEdit(page.GetDlgItem(IDC_INPUT)).SetSel(2, 2);
    page.m_seen.clear();
    auto* box = reinterpret_cast<QWidget*>(page.GetDlgItem(IDC_INPUT));

    Compose(box, QStringLiteral("zhong"), 5);
    EXPECT_EQ(driver.Text(IDC_INPUT), "abcd");
    EXPECT_TRUE(page.m_seen.empty());

    Compose(box, QString(), 0, QStringLiteral("中文"));
    EXPECT_EQ(driver.Text(IDC_INPUT), GbkFromUtf8("ab中文cd"));
    EXPECT_EQ(page.m_seen, (std::vector<Seen>{{IDC_INPUT, GbkFromUtf8("ab中文cd"), false}}));
    EXPECT_EQ(driver.Selection(IDC_INPUT), std::make_pair(6, 6)) << "the caret after what was committed";
  });
}

// The candidate list of an input method shows under the rectangle the box reports:
// the composition's own caret, on the row it shows on.
TEST(QtTextBoxInputMethod, TheCaretRectangleIsTheCompositionsCaret) {
  struct Case {
    const char* what;
    QString preedit;
    int caret;
    bool right;  // to the right of the box's caret (else at it)
    bool lower;  // on a row below the box's caret (else on its row)
  };
  const QString longPinyin = QStringLiteral("zhongwen").repeated(20);
  const Case cases[] = {
      {"a composition's caret at its end", QStringLiteral("zhong"), 5, true, false},
      {"a composition's caret at its start", QStringLiteral("zhong"), 0, false, false},
      {"a composition longer than the line wraps under it", longPinyin, static_cast<int>(longPinyin.size()), true,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CodesPage page;
    OnPage(page, [&](MainHost&, Driver& driver) {
      driver.Type(IDC_INPUT, "abcd");
      auto* box = reinterpret_cast<QWidget*>(page.GetDlgItem(IDC_INPUT));
      const QRectF plain = CaretRectangle(box);

      Compose(box, c.preedit, c.caret);
      const QRectF composing = CaretRectangle(box);
      EXPECT_EQ(composing.x() > plain.x(), c.right) << composing.x() << " beside " << plain.x();
      EXPECT_EQ(composing.y() > plain.y(), c.lower) << composing.y() << " beside " << plain.y();
      EXPECT_EQ(composing.height(), plain.height());

      // A write of the program's ends the composition.
      CWnd(page.GetDlgItem(IDC_INPUT)).SetWindowText("abcd");
      CEdit(page.GetDlgItem(IDC_INPUT)).SetSel(4, 4);
      EXPECT_EQ(CaretRectangle(box), plain);
    });
  }
}

}  // namespace
