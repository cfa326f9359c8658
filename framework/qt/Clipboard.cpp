// CClipboard on QClipboard. The text goes out twice: as Unicode for every program
// (a four-byte character as the character it is; a broken character, a byte that is
// no character, as U+FFFD), and beside it as the exact GBK bytes under a type
// of the program's own. Coming in, those bytes are taken when they are there, so that
// Copy and Paste between Tarvik's boxes (of one run or of two) keep every byte; any
// other program's text comes as Unicode, converted at the boundary.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "framework/Clipboard.h"
#include "framework/qt/Backend.h"

namespace {

constexpr char kGbkBytesType[] = "application/x-tarvik-gbk";

QClipboard* Board() { return QGuiApplication::instance() != nullptr ? QGuiApplication::clipboard() : nullptr; }

}  // namespace

// Qt's clipboard needs no opening; it is there whenever the application is.
CClipboard::CClipboard(CWnd*) : m_open(Board() != nullptr) {}

CClipboard::~CClipboard() { m_open = false; }

bool CClipboard::Empty() {
  if (!m_open) return false;
  Board()->clear();
  return true;
}

// Qt hands the clipboard one set of data at once; there is nothing to empty first.
bool CClipboard::ReplaceWithText(CWnd* owner, std::string_view text) {
  CClipboard clipboard(owner);
  return clipboard.SetText(text);
}

bool CClipboard::SetText(std::string_view text) {
  if (!m_open) return false;
  auto* data = new QMimeData;
  data->setText(qtbackend::FromGbk(text));
  data->setData(QString::fromLatin1(kGbkBytesType),
                QByteArray(text.data(), static_cast<qsizetype>(qtbackend::UpToZero(text).size())));
  Board()->setMimeData(data);
  return true;
}

std::optional<std::string> CClipboard::GetText() const {
  if (!m_open) return std::nullopt;
  const QMimeData* data = Board()->mimeData();
  if (data == nullptr || !data->hasText()) return std::nullopt;
  // A zero would end the text at the boundary; it is dropped instead.
  if (data->hasFormat(QString::fromLatin1(kGbkBytesType))) {
    const QByteArray bytes = data->data(QString::fromLatin1(kGbkBytesType));
    std::string text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    std::erase(text, '\0');
    return text;
  }
  QString text = data->text();
  text.remove(QChar(u'\0'));
  return qtbackend::ToGbk(text);
}
