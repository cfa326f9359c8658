// The Qt view of the multi-line text box: a limit (EM_LIMITTEXT) refuses a paste that
// would pass it whole and says so, and a key that would pass it is not taken, and so
// does a single-line field's for an input method's text; a broken
// character is one character U+FFFD to the clipboard, screen readers and input methods,
// and comes back from the box's own clipboard data as its byte; an input
// method's composition is not the box's text until it is committed, and the box tells
// the input method where the composition's caret shows.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QRectF>
#include <QWidget>

#include <string>
#include <vector>

#include "framework/Edit.h"
#include "framework/Text.h"
#include "framework/testing/Hooks.h"
#include "framework/WinApp.h"
#include "framework/qt/Accessibility.h"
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

// A single-line field's limit holds for what an input method commits too: refused
// whole, with the message, as a paste is.
TEST(QtLineEdit, ItsLimitHoldsForTheCommittedText) {
  std::vector<std::string> asked;
  hooks::SetMessageBoxHook([&](const hooks::MessageBoxRequest& request) {
    asked.push_back(request.text);
    return IDOK;
  });
  NumberPage page;
  OnPage(page, [&](MainHost&, Driver& driver) {
    CEdit(page.GetDlgItem(IDC_NUMBER)).LimitText(3);
    driver.Type(IDC_NUMBER, "1");
    auto* field = reinterpret_cast<QWidget*>(page.GetDlgItem(IDC_NUMBER));
    QInputMethodEvent committed;
    committed.setCommitString(QStringLiteral(u"中文"));
    QCoreApplication::sendEvent(field, &committed);
    EXPECT_EQ(driver.Text(IDC_NUMBER), "1") << "four bytes do not fit in two";
    EXPECT_EQ(asked, (std::vector<std::string>{LoadResourceString(IDS_TEXT_BOX_LIMIT)}));
    committed.setCommitString(QStringLiteral(u"中"));
    QCoreApplication::sendEvent(field, &committed);
    EXPECT_EQ(driver.Text(IDC_NUMBER), GbkFromUtf8("1中")) << "two do";
  });
  hooks::SetMessageBoxHook({});
}

// What an input method commits reaches the box in the program's text: a character GBK
// lacks as its four-byte code, shown as itself.
TEST(QtTextBox, ACharacterGbkLacksCommittedByAnInputMethodIsItsFourByteCode) {
  CodesPage page;
  OnPage(page, [&](MainHost&, Driver& driver) {
    auto* box = reinterpret_cast<QWidget*>(page.GetDlgItem(IDC_INPUT));
    box->setFocus();
    QInputMethodEvent committed;
    committed.setCommitString(QStringLiteral(u"中\U0001F600\U00020000"));
    QCoreApplication::sendEvent(box, &committed);
    EXPECT_EQ(driver.Text(IDC_INPUT), GbkFromUtf8("中") + "\x94\x39\xFC\x36\x95\x32\x82\x36");
    EXPECT_EQ(box->inputMethodQuery(Qt::ImSurroundingText).toString(), QStringLiteral(u"中\U0001F600\U00020000"));
  });
}

// A broken character (a lead byte without its trail byte) is kept by the box as the
// byte it is; what the box hands to others shows it as U+FFFD, one character. Copy puts
// the text out for other programs as Unicode and, beside it, the exact bytes, which a
// paste into a box takes.
TEST(QtTextBox, ABrokenCharacterGoesOutAsUFFFDAndBackAsItsByte) {
  const std::string text = GbkFromUtf8("中") + "\xB0\nb";
  CodesPage page;
  OnPage(page, [&](MainHost&, Driver& driver) {
    CWnd(page.GetDlgItem(IDC_INPUT)).SetWindowText(text);
    auto* box = reinterpret_cast<QWidget*>(page.GetDlgItem(IDC_INPUT));

    driver.Press(IDC_INPUT, Key::SelectAll);
    driver.Press(IDC_INPUT, Key::Copy);
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->text(), QStringLiteral(u"中\uFFFD\nb"));
    const QStringList formats = copied->formats();
    ASSERT_EQ(formats.filter(QStringLiteral("tarvik")).size(), 1) << formats.join(u' ').toStdString();
    EXPECT_EQ(copied->data(formats.filter(QStringLiteral("tarvik")).front()).toStdString(), text);
    driver.MoveCaretToEnd(IDC_INPUT);
    driver.Press(IDC_INPUT, Key::Paste);
    EXPECT_EQ(driver.Text(IDC_INPUT), text + text);
    // Another program's U+FFFD is a character GBK lacks: its four-byte code.
    QGuiApplication::clipboard()->setText(QStringLiteral(u"\uFFFD"));
    driver.Press(IDC_INPUT, Key::Paste);
    EXPECT_EQ(driver.Text(IDC_INPUT), text + text + "\x84\x31\xA4\x37");

    // Screen readers count it as one character, and their offsets land on the bytes.
    CWnd(page.GetDlgItem(IDC_INPUT)).SetWindowText(text);
    qtbackend::InstallAccessibleInterfaces();
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
    ASSERT_NE(accessible, nullptr);
    QAccessibleTextInterface* readable = accessible->textInterface();
    ASSERT_NE(readable, nullptr);
    EXPECT_EQ(readable->text(0, -1), QStringLiteral(u"中\uFFFD\nb"));
    readable->setSelection(0, 1, 3);
    EXPECT_EQ(driver.Selection(IDC_INPUT), std::make_pair(2, 4));
    CEdit(page.GetDlgItem(IDC_INPUT)).SetSel(4, 4);
    EXPECT_EQ(readable->cursorPosition(), 3);

    // So does an input method, which reads the caret's line around the caret.
    CEdit(page.GetDlgItem(IDC_INPUT)).SetSel(3, 3);
    EXPECT_EQ(box->inputMethodQuery(Qt::ImSurroundingText).toString(), QStringLiteral(u"中\uFFFD"));
    EXPECT_EQ(box->inputMethodQuery(Qt::ImCursorPosition).toInt(), 2);
  });
}

// What a screen reader reads of a box: the text by range, in characters (a double-byte
// character one, a broken byte one), and the line, word or character at an offset,
// each read from the text around it. (What it hears of each change is the model's
// account, textbox::Model::TakeEdits, which scripts/test-a11y hears over AT-SPI.)
TEST(QtTextBox, AScreenReaderReadsByRange) {
  CodesPage page;
  OnPage(page, [&](MainHost&, Driver&) {
    qtbackend::InstallAccessibleInterfaces();
    auto* box = reinterpret_cast<QWidget*>(page.GetDlgItem(IDC_INPUT));
    QAccessibleTextInterface* readable = QAccessible::queryAccessibleInterface(box)->textInterface();
    ASSERT_NE(readable, nullptr);
    CWnd(page.GetDlgItem(IDC_INPUT)).SetWindowText(GbkFromUtf8("ab中\r\nx") + "\xB0" + " word two\r\n");
    EXPECT_EQ(readable->characterCount(), 18);
    EXPECT_EQ(readable->text(1, 3), QStringLiteral(u"b中"));
    EXPECT_EQ(readable->text(6, 8), QStringLiteral(u"\uFFFD "));
    CEdit(page.GetDlgItem(IDC_INPUT)).SetSel(2, 4);
    int start = 0;
    int end = 0;
    readable->selection(0, &start, &end);
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(2, 3)) << "the selected 中, in characters";
    EXPECT_EQ(readable->cursorPosition(), 3);

    struct Case {
      const char* name;
      int offset;
      QAccessible::TextBoundaryType type;
      QString at;
      int start, end;
    };
    const Case cases[] = {
        {"the line as the box shows it, with its line break", 1, QAccessible::LineBoundary, u"ab中\r\n"_qs, 0, 5},
        {"the second line", 9, QAccessible::LineBoundary, u"x\uFFFD word two\r\n"_qs, 5, 18},
        {"a character", 2, QAccessible::CharBoundary, u"中"_qs, 2, 3},
        {"a word", 10, QAccessible::WordBoundary, u"word"_qs, 8, 12},
        {"the paragraph, to its line break", 12, QAccessible::ParagraphBoundary, u"x\uFFFD word two\r\n"_qs, 5, 18},
    };
    for (const Case& c : cases) {
      EXPECT_EQ(readable->textAtOffset(c.offset, c.type, &start, &end), c.at) << c.name;
      EXPECT_EQ(std::make_pair(start, end), std::make_pair(c.start, c.end)) << c.name;
    }
    EXPECT_EQ(readable->textAfterOffset(1, QAccessible::LineBoundary, &start, &end).size(), 13);
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(5, 18));
    EXPECT_EQ(readable->textBeforeOffset(9, QAccessible::LineBoundary, &start, &end), QStringLiteral(u"ab中\r\n"));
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
