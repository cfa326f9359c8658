// CFont and CPaintDC on QFont and QPainter. A CPaintDC paints only inside the paint
// message of its window (the paint event of the widget), as BeginPaint allows.
#include <QFontMetrics>
#include <QIcon>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include <cstdlib>
#include <vector>

#include "framework/Gdi.h"
#include "framework/ImageList.h"
#include "framework/Wnd.h"
#include "framework/qt/Backend.h"
#include "framework/qt/Controls.h"

namespace {

// What a CFont's handle points to. The description is kept as the caller gave it, because the
// QFont beside it holds a clamped weight and extra fallback families and could not give the
// request back.
struct Font {
  QFont font;
  FontDescription description;
};

Font* FontOf(FontHandle handle) { return reinterpret_cast<Font*>(handle); }

// A ColorRef keeps red in its lowest byte, so 0x0000FF is pure red and 0xFF0000 pure blue.
QColor ToQColor(ColorRef c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

struct PaintState {
  // The painter begins on the widget here and ends when the state is deleted, so a state must live
  // within one paint event.
  explicit PaintState(QWidget* w) : widget(w), painter(w) {}
  QWidget* widget;
  QPainter painter;
  ColorRef textColor = MakeRgb(0, 0, 0);
  ColorRef backgroundColor = MakeRgb(255, 255, 255);
  // Borrowed, not owned: the CFont must live as long as it stays selected, since its description
  // is read through this pointer. Null stands for the window's own font.
  CFont* selected = nullptr;
};

PaintState* StateOf(const CPaintDC& dc) { return static_cast<PaintState*>(dc.m_native); }

FontDescription Describe(const QFont& font) {
  FontDescription d;
  d.faceName = qtbackend::ToGbk(font.family());
  // A font sized in points has a pixelSize() of -1; its size is converted at 96 dots per inch,
  // with 36 added to round to nearest: 10 points give (960 + 36) / 72 = 13 pixels.
  const int pixels = font.pixelSize() > 0 ? font.pixelSize() : (font.pointSize() * 96 + 36) / 72;
  d.height = -pixels;  // the character height, as Windows gives a font's size
  d.weight = font.weight();
  d.italic = font.italic();
  d.underline = font.underline();
  d.strikeOut = font.strikeOut();
  d.charSet = 1;
  return d;
}

}  // namespace

CFont::~CFont() { delete FontOf(m_hFont); }

bool CFont::CreateFontIndirect(const FontDescription& description) {
  auto* made = new Font;
  made->description = description;
  QStringList families;
  if (!description.faceName.empty()) families << qtbackend::FromGbk(description.faceName);
  families << QStringLiteral("SimSun") << QStringLiteral("Noto Serif CJK SC") << QStringLiteral("Noto Sans CJK SC");
  made->font.setFamilies(families);
  // The sign is dropped, so -12 and 12 both give 12 pixels; 0 leaves Qt's default size.
  if (description.height != 0) made->font.setPixelSize(std::abs(description.height));
  // A weight of 0 leaves the default; others are held to 100 to 900, so 1000 becomes 900.
  if (description.weight > 0) made->font.setWeight(static_cast<QFont::Weight>(std::clamp(description.weight, 100, 900)));
  made->font.setItalic(description.italic);
  made->font.setUnderline(description.underline);
  made->font.setStrikeOut(description.strikeOut);
  // Calling this again replaces the font. A painter that already selected the old one keeps its
  // own copy of the QFont.
  delete FontOf(m_hFont);
  m_hFont = reinterpret_cast<FontHandle>(made);
  return true;
}

FontDescription CFont::GetDescription() const {
  const Font* font = FontOf(m_hFont);
  return font != nullptr ? font->description : FontDescription{};
}

// The state is made only while the paint message being handled is this very window's. Without one,
// the drawing methods do nothing and answer 0, false, null or an empty value.
CPaintDC::CPaintDC(CWnd* window) {
  qtbackend::Window* w = window != nullptr ? qtbackend::Window::From(window->m_hWnd) : nullptr;
  if (w != nullptr && qtbackend::CurrentMessageWidget() == w->widget() &&
      CurrentMessageCode() == WindowMessage::Paint) {
    m_native = new PaintState(w->widget());
  }
}

CPaintDC::~CPaintDC() { delete StateOf(*this); }

// Takes effect at the next TextOut, which sets the pen from the state. The colour returned lets
// the caller put the old one back.
ColorRef CPaintDC::SetTextColor(ColorRef color) {
  PaintState* state = StateOf(*this);
  if (state == nullptr) return 0;
  const ColorRef previous = state->textColor;
  state->textColor = color;
  return previous;
}

ColorRef CPaintDC::SetBkColor(ColorRef color) {
  PaintState* state = StateOf(*this);
  if (state == nullptr) return 0;
  const ColorRef previous = state->backgroundColor;
  state->backgroundColor = color;
  return previous;
}

FontDescription CPaintDC::GetCurrentFontDescription() const {
  PaintState* state = StateOf(*this);
  if (state == nullptr) return {};
  if (state->selected != nullptr && state->selected->m_hFont != nullptr) return state->selected->GetDescription();
  // A fresh context draws in its window's font.
  return Describe(state->widget->font());
}

// The first call returns null, and selecting null brings back the window's font, so handing the
// result back later restores either case. A CFont not yet created also draws in the window's font.
CFont* CPaintDC::SelectObject(CFont* font) {
  PaintState* state = StateOf(*this);
  if (state == nullptr) return nullptr;
  CFont* previous = state->selected;
  state->selected = font;
  const Font* made = font != nullptr ? FontOf(font->m_hFont) : nullptr;
  state->painter.setFont(made != nullptr ? made->font : state->widget->font());
  return previous;
}

bool CPaintDC::TextOut(int x, int y, const std::string& text) {
  PaintState* state = StateOf(*this);
  if (state == nullptr) return false;
  const QString shown = qtbackend::FromGbk(text);
  const QFontMetrics metrics(state->painter.font());
  // Opaque: the text's cell is filled with the background colour first.
  state->painter.fillRect(QRect(x, y, metrics.horizontalAdvance(shown), metrics.height()),
                          ToQColor(state->backgroundColor));
  state->painter.setPen(ToQColor(state->textColor));
  // The caller's y is the top of the text, while drawText wants the baseline: with y 10 and an
  // ascent of 12 the baseline is at 22.
  state->painter.drawText(QPoint(x, y + metrics.ascent()), shown);
  return true;
}

// Measures with the same font and metrics as TextOut, so the result is the size of the cell that
// TextOut fills.
CSize CPaintDC::GetTextExtent(const std::string& text) const {
  PaintState* state = StateOf(*this);
  if (state == nullptr) return {};
  const QFontMetrics metrics(state->painter.font());
  return CSize{metrics.horizontalAdvance(qtbackend::FromGbk(text)), metrics.height()};
}

void CPaintDC::FillSolidRect(const CRect& rect, ColorRef color) {
  if (PaintState* state = StateOf(*this)) {
    state->painter.fillRect(QRect(rect.left, rect.top, rect.Width(), rect.Height()), ToQColor(color));
  }
}

bool CPaintDC::DrawIcon(int x, int y, IconHandle icon) {
  PaintState* state = StateOf(*this);
  if (state == nullptr || icon == nullptr) return false;
  // An icon handle is a pointer to a QIcon, which stays the caller's.
  state->painter.drawPixmap(x, y, reinterpret_cast<QIcon*>(icon)->pixmap(32, 32));
  return true;
}

bool CPaintDC::DrawFocusRect(const CRect& rect) {
  PaintState* state = StateOf(*this);
  if (state == nullptr) return false;
  QStyleOptionFocusRect option;
  option.initFrom(state->widget);
  option.rect = QRect(rect.left, rect.top, rect.Width(), rect.Height());
  option.backgroundColor = ToQColor(state->backgroundColor);
  state->widget->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &state->painter, state->widget);
  return true;
}

// ---- CImageList -------------------------------------------------------------------

namespace {

// What a CImageList's handle points to.
struct ImageList {
  int width = 16;
  int height = 16;
  std::vector<QIcon> icons;
};

ImageList* ListOf(ImageListHandle handle) { return reinterpret_cast<ImageList*>(handle); }

}  // namespace

// The pointer leads into the list itself, so later additions show through it; it dangles once the
// list is destroyed or created anew.
std::vector<QIcon>* qtbackend::IconsOf(ImageListHandle images) {
  ImageList* list = ListOf(images);
  return list != nullptr ? &list->icons : nullptr;
}

CImageList::~CImageList() { delete ListOf(m_hImageList); }

// Starts an empty list in place of any earlier one, whose icons go with it. The last three
// arguments are ignored, as the vector grows on demand.
bool CImageList::Create(int cx, int cy, unsigned, int, int) {
  delete ListOf(m_hImageList);
  auto* list = new ImageList;
  list->width = cx;
  list->height = cy;
  m_hImageList = reinterpret_cast<ImageListHandle>(list);
  return true;
}

// Stores a copy of the QIcon, so the list does not depend on the handle afterwards. Returns the
// icon's index, 0 for the first, or -1 without a list or an icon.
int CImageList::Add(IconHandle icon) {
  ImageList* list = ListOf(m_hImageList);
  if (list == nullptr || icon == nullptr) return -1;
  list->icons.push_back(*reinterpret_cast<QIcon*>(icon));
  return static_cast<int>(list->icons.size()) - 1;
}

int CImageList::GetImageCount() const {
  const ImageList* list = ListOf(m_hImageList);
  return list != nullptr ? static_cast<int>(list->icons.size()) : 0;
}

