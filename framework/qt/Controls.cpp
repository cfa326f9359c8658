// The controls of a dialog template as Qt widgets.
#include "framework/qt/Controls.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QEvent>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QValidator>

#include <algorithm>
#include <functional>
#include <limits>
#include <utility>

#include "framework/Dialog.h"
#include "framework/DialogManager.h"
#include "framework/WinApp.h"
#include "framework/Wnd.h"
#include "framework/text/TextBoxModel.h"
#include "res/resource.h"

namespace qtbackend {
namespace {

namespace st = rc::style;

// Mouse-message key flags (MK_*).
unsigned KeyFlags(const QMouseEvent* event) {
  unsigned flags = 0;
  if (event->buttons() & Qt::LeftButton) flags |= MK_LBUTTON;
  if (event->buttons() & Qt::RightButton) flags |= MK_RBUTTON;
  if (event->modifiers() & Qt::ShiftModifier) flags |= MK_SHIFT;
  if (event->modifiers() & Qt::ControlModifier) flags |= MK_CONTROL;
  if (event->buttons() & Qt::MiddleButton) flags |= MK_MBUTTON;
  return flags;
}

void TakeTemplate(Window& window, const rc::ControlTemplate& t) {
  window.m_id = t.id;
  window.m_style = t.style;
  window.m_exStyle = t.exStyle;
}

Qt::FocusPolicy FocusFor(const rc::ControlTemplate& t) {
  // A control without WS_TABSTOP is left out of Tab's round but takes a click.
  return (t.style & st::TabStop) != 0 ? Qt::StrongFocus : Qt::ClickFocus;
}

QString Utf8(const std::string& text) { return QString::fromStdString(text); }


// EM_LIMITTEXT: the user may make the text no longer than this many bytes. A change
// that would is refused whole, and `refused` is told, so that the edit can say so once
// the event that brought the change is done with.
class ByteLimit final : public QValidator {
 public:
  ByteLimit(int limit, std::function<void()> refused, QObject* parent)
      : QValidator(parent), m_limit(limit), m_refused(std::move(refused)) {}
  State validate(QString& input, int&) const override {
    if (textbox::CheckLimit(m_limit, ToGbk(input).size()) == textbox::Refusal::None) return Acceptable;
    m_refused();
    return Invalid;
  }

 private:
  int m_limit;
  std::function<void()> m_refused;
};

// Whether a key event types its text, as a key the user typed (not a shortcut).
bool TypesText(const QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<const QKeyEvent*>(event);
  return (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0 && !key->text().isEmpty() &&
         key->text()[0].isPrint();
}

// The user's click: what it does is the dialog manager's.
void RouteClick(Window& control) { dialogmanager::AddClickEvent(control); }

}  // namespace

// ---- edits ---------------------------------------------------------------------

textbox::Command RunEditMenu(QWidget* owner, const QPoint& globalPos, const std::vector<textbox::MenuItem>& items) {
  QMenu menu(owner);
  for (const textbox::MenuItem& item : items) {
    if (item.command == textbox::Command::None) {
      menu.addSeparator();
      continue;
    }
    QAction* action = menu.addAction(FromGbk(LoadResourceString(item.textId)));
    action->setEnabled(item.enabled);
    action->setData(static_cast<int>(item.command));
  }
  const QAction* chosen = menu.exec(globalPos);
  return chosen != nullptr ? static_cast<textbox::Command>(chosen->data().toInt()) : textbox::Command::None;
}

bool ClipboardHasText() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  return data != nullptr && data->hasText();
}

void EditControl::ReplaceText(int from, int to, const std::string& gbk) {
  SetText(textbox::WithRangeReplaced(Text(), from, to, gbk));
}

// ---- single-line edit -------------------------------------------------------------

LineEdit::LineEdit(const rc::ControlTemplate& t, QWidget* parent) : QLineEdit(parent), EditControl(this) {
  TakeTemplate(*this, t);
  // Any length unless the program limits it: Qt's default of 32,767 characters would
  // cut a long paste short without a word.
  setMaxLength(std::numeric_limits<int>::max());
  setFrame((t.style & st::Border) != 0);
  if ((t.style & st::EsRight) != 0) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  } else if ((t.style & st::EsCenter) != 0) {
    setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  }
  if ((t.style & st::EsReadOnly) != 0) {
    setReadOnly(true);
    // A read-only edit shows the dialog's face, as Windows draws it.
    QPalette p = palette();
    p.setColor(QPalette::Base, p.color(QPalette::Window));
    setPalette(p);
  }
  if ((t.style & st::EsPassword) != 0) setEchoMode(QLineEdit::Password);
  setFocusPolicy(FocusFor(t));
  connect(this, &QLineEdit::textChanged, this, [this] {
    if (!m_settingText) NotifyParent(Notification::EditChange);
  });
}

std::string LineEdit::Text() const { return ToGbk(text()); }

void LineEdit::SetText(const std::string& gbk) {
  m_settingText = true;
  setText(FromGbk(gbk));
  // Windows leaves the caret at the start of a text set by the program.
  setCursorPosition(0);
  m_settingText = false;
}

void LineEdit::SetSel(int start, int end, bool) {
  const QString t = text();
  if (start < 0) {
    deselect();
    return;
  }
  const int from = CharIndexOfByte(t, start);
  const int to = end < 0 ? static_cast<int>(t.size()) : CharIndexOfByte(t, end);
  setSelection(from, to - from);
}

std::pair<int, int> LineEdit::Selection() const {
  const QString t = text();
  int from = cursorPosition();
  int to = from;
  if (hasSelectedText()) {
    from = selectionStart();
    to = from + static_cast<int>(selectedText().size());
  }
  return {ByteOffsetOfChar(t, from), ByteOffsetOfChar(t, to)};
}

void LineEdit::LimitText(int maxBytes) {
  delete m_limit;
  m_limit = nullptr;
  if (maxBytes <= 0) return;  // 0: the largest text the control holds
  m_limit = new ByteLimit(maxBytes, [this] { Refused(); }, this);
  setValidator(m_limit);
}

void LineEdit::Refused() {
  if (m_settingText) return;
  m_refused = true;
  // A change that came from no event of the edit's (a screen reader's, say) is told
  // once the loop is back, never from inside the edit's own change.
  if (m_eventDepth == 0) {
    QMetaObject::invokeMethod(
        this,
        [this] {
          if (!m_refused || m_eventDepth != 0) return;
          m_refused = false;
          TellRefusal(*this, textbox::NoticeOf(textbox::Refusal::Limit, textbox::Source::Other));
        },
        Qt::QueuedConnection);
  }
}

// A change past the limit is told once the event that brought it is done with, by the
// outermost of the edit's events: a key press sends the edit other events while it is
// handled (the input method asks where the caret is), and the key decides. A typed
// key only beeps; anything else (Ctrl+V, Shift+Insert, the menu, a drop, the middle
// button, an input method's text) gets the message.
bool LineEdit::event(QEvent* event) {
  ++m_eventDepth;
  const bool handled = QLineEdit::event(event);
  --m_eventDepth;
  if (m_eventDepth == 0 && m_refused) {
    m_refused = false;
    const textbox::Source source = TypesText(event) ? textbox::Source::Key : textbox::Source::Other;
    TellRefusal(*this, textbox::NoticeOf(textbox::Refusal::Limit, source));
  }
  return handled;
}

// The framework's menu, in place of Qt's own (which has Redo and shortcut texts).
void LineEdit::contextMenuEvent(QContextMenuEvent* event) {
  textbox::EditState state;
  state.readOnly = isReadOnly();
  state.canUndo = isUndoAvailable();
  state.selected = hasSelectedText();
  state.empty = text().isEmpty();
  state.clipboardHasText = ClipboardHasText();
  switch (RunEditMenu(this, event->globalPos(), textbox::EditMenu(state))) {
    case textbox::Command::Undo: undo(); break;
    case textbox::Command::Cut: cut(); break;
    case textbox::Command::Copy: copy(); break;
    case textbox::Command::Paste: paste(); break;
    case textbox::Command::Delete: del(); break;
    case textbox::Command::SelectAll: selectAll(); break;
    case textbox::Command::None: break;
  }
}

bool LineEdit::Undo() {
  undo();
  return true;
}

// ---- buttons ----------------------------------------------------------------------

PushButton::PushButton(const rc::ControlTemplate& t, QWidget* parent)
    : QPushButton(Utf8(t.text), parent), Window(this, WindowKind::PushButton), ButtonCheck(this) {
  TakeTemplate(*this, t);
  // Enter is the dialog manager's, not Qt's default-button logic.
  setAutoDefault(false);
  setDefault((t.style & st::BsTypeMask) == st::BsDefPushButton);
  setFocusPolicy(FocusFor(t));
  connect(this, &QPushButton::clicked, this, [this] { RouteClick(*this); });
}

std::string PushButton::Text() const { return ToGbk(text()); }
void PushButton::SetText(const std::string& gbk) { setText(FromGbk(gbk)); }

RadioButton::RadioButton(const rc::ControlTemplate& t, QWidget* parent)
    : QRadioButton(Utf8(t.text), parent), Window(this, WindowKind::RadioButton), ButtonCheck(this) {
  TakeTemplate(*this, t);
  // The group is the template's, not the parent's: what a click checks and clears,
  // and the arrows, are the dialog manager's.
  setAutoExclusive(false);
  setFocusPolicy(FocusFor(t));
  connect(this, &QRadioButton::clicked, this, [this] { RouteClick(*this); });
}

std::string RadioButton::Text() const { return ToGbk(text()); }
void RadioButton::SetText(const std::string& gbk) { setText(FromGbk(gbk)); }

CheckBox::CheckBox(const rc::ControlTemplate& t, QWidget* parent)
    : QCheckBox(Utf8(t.text), parent), Window(this, WindowKind::CheckBox), ButtonCheck(this) {
  TakeTemplate(*this, t);
  setFocusPolicy(FocusFor(t));
  connect(this, &QCheckBox::clicked, this, [this] { RouteClick(*this); });
}

std::string CheckBox::Text() const { return ToGbk(text()); }
void CheckBox::SetText(const std::string& gbk) { setText(FromGbk(gbk)); }


GroupBox::GroupBox(const rc::ControlTemplate& t, QWidget* parent)
    : QGroupBox(Utf8(t.text), parent), Window(this, WindowKind::GroupBox) {
  TakeTemplate(*this, t);
  const std::uint32_t horizontal = t.style & st::BsCenter;
  if (horizontal == st::BsCenter) {
    setAlignment(Qt::AlignHCenter);
  } else if (horizontal == st::BsRight) {
    setAlignment(Qt::AlignRight);
  } else {
    setAlignment(Qt::AlignLeft);
  }
  setFocusPolicy(Qt::NoFocus);
  // The mouse goes through a group box to what lies beneath, as on Windows.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

std::string GroupBox::Text() const { return ToGbk(title()); }
void GroupBox::SetText(const std::string& gbk) { setTitle(FromGbk(gbk)); }

void GroupBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QFontMetrics metrics(font());
  const QString text = ReadOut(title());
  const QRect frame = rect().adjusted(0, metrics.height() / 2, -2, -2);
  painter.setPen(palette().color(QPalette::Light));
  painter.drawRect(frame.translated(1, 1));
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawRect(frame);
  if (text.isEmpty()) return;
  // The title sits a character's width in from the edge (or centred, or at the
  // right), on the dialog's face.
  const int width = metrics.horizontalAdvance(text);
  const int margin = metrics.averageCharWidth();
  int x = margin;
  if ((alignment() & Qt::AlignHCenter) != 0) x = (this->width() - width) / 2;
  if ((alignment() & Qt::AlignRight) != 0) x = this->width() - width - margin;
  const QRect textRect(x - 2, 0, width + 4, metrics.height());
  painter.fillRect(textRect, palette().window());
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  painter.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, text);
}

// ---- statics ----------------------------------------------------------------------

StaticText::StaticText(const rc::ControlTemplate& t, QWidget* parent)
    : QLabel(parent), Window(this, WindowKind::Static), m_raw(Utf8(t.text)) {
  TakeTemplate(*this, t);
  setTextFormat(Qt::PlainText);
  setText((t.style & st::SsNoPrefix) != 0 ? m_raw : ReadOut(m_raw));
  const std::uint32_t type = t.style & st::SsTypeMask;
  Qt::Alignment alignment = Qt::AlignLeft;
  if (type == st::SsCenter) alignment = Qt::AlignHCenter;
  if (type == st::SsRight) alignment = Qt::AlignRight;
  alignment |= (t.style & st::SsCenterImage) != 0 ? Qt::AlignVCenter : Qt::AlignTop;
  setAlignment(alignment);
  setWordWrap(type == st::SsLeft || type == st::SsCenter || type == st::SsRight);
  const bool notify = (t.style & st::SsNotify) != 0;
  setFocusPolicy(notify && (t.style & st::TabStop) != 0 ? Qt::StrongFocus : Qt::NoFocus);
  if (notify) {
    setMouseTracking(true);
  } else {
    // Without SS_NOTIFY a static is transparent to the mouse.
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }
}

std::string StaticText::Text() const { return ToGbk(m_raw); }

void StaticText::SetText(const std::string& gbk) {
  m_raw = FromGbk(gbk);
  setText((m_style & st::SsNoPrefix) != 0 ? m_raw : ReadOut(m_raw));
}

void StaticText::paintEvent(QPaintEvent* event) {
  RoutedMessage message;
  message.kind = RouteKind::Message;
  message.code = WindowMessage::Paint;
  RouteOwnMessage(*this, message, [&] { QLabel::paintEvent(event); });
}

void StaticText::mouseMoveEvent(QMouseEvent* event) {
  RoutedMessage message;
  message.kind = RouteKind::Message;
  message.code = WindowMessage::MouseMove;
  message.flags = KeyFlags(event);
  const QPoint at = event->position().toPoint();
  message.point = CPoint{at.x(), at.y()};
  RouteOwnMessage(*this, message, [&] { QLabel::mouseMoveEvent(event); });
}

void StaticText::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QLabel::mousePressEvent(event);
    return;
  }
  RoutedMessage message;
  message.kind = RouteKind::Message;
  message.code = WindowMessage::LButtonDown;
  message.flags = KeyFlags(event);
  const QPoint at = event->position().toPoint();
  message.point = CPoint{at.x(), at.y()};
  RouteOwnMessage(*this, message, [&] {
    QLabel::mousePressEvent(event);
    // The default processing of a notifying static tells its dialog (STN_CLICKED,
    // which reaches the dialog as a button's click does).
    RouteClick(*this);
  });
}

// The virtual-key code of a Qt key, for the keys a static's handler may take.
unsigned VirtualKeyOf(int key) {
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Space: return VK_SPACE;
    default: return 0;
  }
}

void StaticText::keyPressEvent(QKeyEvent* event) {
  const unsigned key = VirtualKeyOf(event->key());
  const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if (key == 0 || !plain || m_attached == nullptr) {
    QLabel::keyPressEvent(event);
    return;
  }
  RoutedMessage message;
  message.kind = RouteKind::Message;
  message.code = WindowMessage::KeyDown;
  message.key = key;
  // A key the handler takes goes no further (not to the dialog's Enter).
  if (!RouteOwnMessage(*this, message, [&] { QLabel::keyPressEvent(event); })) return;
  event->accept();
}

bool StaticText::RouteFocusChange(unsigned code) {
  RoutedMessage message;
  message.kind = RouteKind::Message;
  message.code = code;
  return RouteOwnMessage(*this, message, [] {});
}

void StaticText::focusInEvent(QFocusEvent* event) {
  QLabel::focusInEvent(event);
  RouteFocusChange(WindowMessage::SetFocus);
}

void StaticText::focusOutEvent(QFocusEvent* event) {
  QLabel::focusOutEvent(event);
  RouteFocusChange(WindowMessage::KillFocus);
}

IconStatic::IconStatic(const rc::ControlTemplate& t, QWidget* parent) : QLabel(parent), Window(this, WindowKind::Icon) {
  TakeTemplate(*this, t);
  if (t.textId) {
    if (QIcon* icon = ResourceIcon(static_cast<unsigned>(*t.textId))) setPixmap(icon->pixmap(32, 32));
  }
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

// ---- tab control ------------------------------------------------------------------

TabControl::TabControl(const rc::ControlTemplate& t, QWidget* parent)
    : QTabWidget(parent), Window(this, WindowKind::Tab), m_text(ToGbk(Utf8(t.text))) {
  TakeTemplate(*this, t);
  setIconSize(QSize(16, 16));
  // With WS_TABSTOP the row of tabs is a tab stop, and its arrow keys turn the tabs.
  setFocusPolicy(FocusFor(t));
  tabBar()->setFocusPolicy(FocusFor(t));
  // The user's choice of a tab is the dialog manager's, which asks the dialog first;
  // a change that comes another way (an accessibility action) is still told.
  tabBar()->installEventFilter(this);
  connect(this, &QTabWidget::currentChanged, this, [this] {
    if (!m_programmatic) NotifyParent(Notification::TabSelChange);
  });
}

bool TabControl::eventFilter(QObject* watched, QEvent* event) {
  if (watched != tabBar()) return QTabWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton) return false;
      const int index = tabBar()->tabAt(mouse->position().toPoint());
      if (index < 0) return false;
      if (tabBar()->focusPolicy() & Qt::ClickFocus) tabBar()->setFocus(Qt::MouseFocusReason);
      dialogmanager::AddTabChoiceEvent(*this, index);
      return true;
    }
    case QEvent::Wheel:
      // The wheel turns no tabs, as on Windows.
      return true;
    default:
      return false;
  }
}

TabControl::~TabControl() { disconnect(this, nullptr, nullptr, nullptr); }

int TabControl::InsertItem(int item, const std::string& gbk, int image) {
  const int at = std::clamp(item, 0, count());
  m_programmatic = true;
  const QIcon icon = image >= 0 && image < static_cast<int>(m_images.size())
                         ? m_images[static_cast<std::size_t>(image)]
                         : QIcon();
  const int index = insertTab(at, new QWidget, icon, FromGbk(gbk));
  m_programmatic = false;
  m_imageIndex.insert(m_imageIndex.begin() + index, image);
  return index;
}

int TabControl::Select(int item) {
  const int previous = currentIndex();
  m_programmatic = true;
  setCurrentIndex(item);
  m_programmatic = false;
  return previous;
}

void TabControl::SetImages(ImageListHandle images) {
  const std::vector<QIcon>* icons = IconsOf(images);
  m_images = icons != nullptr ? *icons : std::vector<QIcon>{};
  for (int i = 0; i < count(); ++i) {
    const int image = m_imageIndex[static_cast<std::size_t>(i)];
    setTabIcon(i, image >= 0 && image < static_cast<int>(m_images.size())
                      ? m_images[static_cast<std::size_t>(image)]
                      : QIcon());
  }
}

QRect TabControl::TabRect(int index) const {
  const QRect r = tabBar()->tabRect(index);
  return QRect(tabBar()->mapTo(this, r.topLeft()), r.size());
}

// ---- list view --------------------------------------------------------------------

namespace {

// Shows a cell's control codes as the font shows one it has no glyph for, as a list
// view on Windows does. Qt lays out four of them as space or a line break (the tab, the
// line feed, the form feed and the carriage return): a line feed ended the one-line
// cell with "…". They are drawn as the first control code, which Qt lays out as any
// other; the item's text stays the program's own.
class ControlCodesShownAlike final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QString displayText(const QVariant& value, const QLocale& locale) const override {
    QString text = value.toString();
    for (QChar& c : text) {
      if (c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r') c = QChar(0x01);
    }
    return QStyledItemDelegate::displayText(text, locale);
  }
};

}  // namespace

// ---- combo box -----------------------------------------------------------------

ComboBox::ComboBox(const rc::ControlTemplate& t, QWidget* parent) : QComboBox(parent), Window(this, WindowKind::ComboBox) {
  TakeTemplate(*this, t);
  setEditable(false);
  setFocusPolicy(FocusFor(t));
  // Every choice the user makes, by the list or by the keys; the program's none.
  connect(this, &QComboBox::currentIndexChanged, this, [this] {
    if (!m_programmatic) NotifyParent(Notification::ComboSelChange);
  });
}

int ComboBox::AddString(const std::string& gbk) {
  m_programmatic = true;
  addItem(FromGbk(gbk));
  // Windows' list starts with nothing chosen; Qt's chooses its first item.
  if (count() == 1) setCurrentIndex(-1);
  m_programmatic = false;
  return count() - 1;
}

bool ComboBox::SetCurSel(int item) {
  if (item < -1 || item >= count()) return false;
  m_programmatic = true;
  setCurrentIndex(item);
  m_programmatic = false;
  return true;
}

ListView::ListView(const rc::ControlTemplate& t, QWidget* parent)
    : QTreeWidget(parent), Window(this, WindowKind::List), m_text(ToGbk(Utf8(t.text))) {
  TakeTemplate(*this, t);
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setUniformRowHeights(true);
  setAllColumnsShowFocus(true);
  setSortingEnabled(false);
  setItemDelegate(new ControlCodesShownAlike(this));
  setColumnCount(0);
  setSelectionMode((t.style & st::LvsSingleSel) != 0 ? QAbstractItemView::SingleSelection
                                                      : QAbstractItemView::ExtendedSelection);
  header()->setStretchLastSection(false);
  header()->setSectionsMovable(false);
  header()->setSectionResizeMode(QHeaderView::Interactive);
  if ((t.style & st::LvsNoColumnHeader) != 0) setHeaderHidden(true);
  if ((t.style & st::Border) == 0) setFrameShape(QFrame::NoFrame);
  setFocusPolicy(FocusFor(t));
}

Qt::Alignment ListView::AlignmentOf(int column) const {
  // The first column of a list view is always left-aligned.
  const int format = column > 0 ? m_formats[static_cast<std::size_t>(column)] & LVCFMT_JUSTIFYMASK : LVCFMT_LEFT;
  const Qt::Alignment horizontal = format == LVCFMT_CENTER  ? Qt::AlignHCenter
                                   : format == LVCFMT_RIGHT ? Qt::AlignRight
                                                            : Qt::AlignLeft;
  return horizontal | Qt::AlignVCenter;
}

int ListView::InsertColumn(int column, const std::string& heading, int format, int width) {
  const int count = ColumnCount();
  const int at = std::clamp(column, 0, count);
  m_formats.insert(m_formats.begin() + at, format);
  setColumnCount(count + 1);
  // The columns from `at` on move one to the right, with their texts.
  QTreeWidgetItem* head = headerItem();
  for (int c = count; c > at; --c) {
    head->setText(c, head->text(c - 1));
    head->setTextAlignment(c, static_cast<Qt::Alignment>(head->textAlignment(c - 1)));
    header()->resizeSection(c, header()->sectionSize(c - 1));
    for (int r = 0; r < topLevelItemCount(); ++r) {
      QTreeWidgetItem* row = topLevelItem(r);
      row->setText(c, row->text(c - 1));
      row->setTextAlignment(c, AlignmentOf(c));
    }
  }
  head->setText(at, FromGbk(heading));
  head->setTextAlignment(at, AlignmentOf(at));
  header()->resizeSection(at, width);
  for (int r = 0; r < topLevelItemCount(); ++r) {
    topLevelItem(r)->setText(at, QString());
    topLevelItem(r)->setTextAlignment(at, AlignmentOf(at));
  }
  return at;
}

int ListView::InsertItem(int item, const std::string& text) {
  const int at = std::clamp(item, 0, topLevelItemCount());
  auto* row = new QTreeWidgetItem;
  row->setText(0, FromGbk(text));
  for (int c = 0; c < ColumnCount(); ++c) row->setTextAlignment(c, AlignmentOf(c));
  insertTopLevelItem(at, row);
  return at;
}

bool ListView::SetItemText(int item, int subItem, const std::string& text) {
  topLevelItem(item)->setText(subItem, FromGbk(text));
  return true;
}

// ---- client edge ------------------------------------------------------------------

ClientEdge::ClientEdge(QWidget* control, const QRect& outer) : QFrame(control->parentWidget()), m_control(control) {
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setLineWidth(2);
  setGeometry(outer);
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  stackUnder(control);
  control->installEventFilter(this);
}

bool ClientEdge::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_control) {
    switch (event->type()) {
      case QEvent::ShowToParent: show(); break;
      case QEvent::HideToParent: hide(); break;
      case QEvent::Move:
      case QEvent::Resize: setGeometry(m_control->geometry().adjusted(-2, -2, 2, 2)); break;
      case QEvent::ZOrderChange: stackUnder(m_control); break;
      default: break;
    }
  }
  return false;
}

// ---- the factory ------------------------------------------------------------------

QWidget* CreateControl(const rc::ControlTemplate& t, QWidget* parent) {
  switch (KindOfControl(t.className, t.style)) {
    case WindowKind::Edit:
      if ((t.style & st::EsMultiLine) != 0) return CreateMultiLineEdit(t, parent);
      return new LineEdit(t, parent);
    case WindowKind::PushButton: return new PushButton(t, parent);
    case WindowKind::RadioButton: return new RadioButton(t, parent);
    case WindowKind::CheckBox: return new CheckBox(t, parent);
    case WindowKind::GroupBox: return new GroupBox(t, parent);
    case WindowKind::Icon: return new IconStatic(t, parent);
    case WindowKind::Static: return new StaticText(t, parent);
    case WindowKind::Tab: return new TabControl(t, parent);
    case WindowKind::List: return new ListView(t, parent);
    case WindowKind::ComboBox: return new ComboBox(t, parent);
    default: break;
  }
  qFatal("tarvik.rc:%d: the Qt backend has no control of class \"%s\" with style 0x%08X", t.line, t.className.c_str(),
         static_cast<unsigned>(t.style));
}

}  // namespace qtbackend
