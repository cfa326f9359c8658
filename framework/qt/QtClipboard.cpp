// CClipboard on QClipboard: the same plain text, as Unicode there and GBK here.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "framework/Clipboard.h"
#include "framework/qt/QtBackend.h"

namespace {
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
  Board()->setMimeData(data);
  return true;
}

std::optional<std::string> CClipboard::GetText() const {
  if (!m_open) return std::nullopt;
  const QMimeData* data = Board()->mimeData();
  if (data == nullptr || !data->hasText()) return std::nullopt;
  // A zero character would end the text at the boundary; it is dropped instead.
  QString text = data->text();
  text.remove(QChar(u'\0'));
  return qtbackend::ToGbk(text);
}
