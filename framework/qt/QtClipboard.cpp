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

bool CClipboard::SetText(const std::string& text) {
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
  return qtbackend::ToGbk(data->text());
}
