// The text boundary: the program's GBK bytes and Qt's Unicode, through Qt's own GBK
// codec (ICU). A character GBK cannot hold becomes "?"; the byte rules are the shared
// ones (framework/text/Gbk.h).
#include <QStringDecoder>
#include <QStringEncoder>

#include "framework/Text.h"
#include "framework/qt/QtBackend.h"
#include "framework/qt/QtControls.h"
#include "framework/text/Gbk.h"

namespace qtbackend {
namespace {

constexpr auto kStateless = QStringConverter::Flag::Stateless;

QStringDecoder& GbkDecoder() {
  static QStringDecoder decoder("GBK", kStateless);
  return decoder;
}

QStringEncoder& GbkEncoder() {
  static QStringEncoder encoder("GBK", kStateless);
  return encoder;
}

QString Decoded(std::string_view gbk) {
  return GbkDecoder().decode(QByteArrayView(gbk.data(), static_cast<qsizetype>(gbk.size())));
}

std::u16string_view UnitsOf(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

}  // namespace

QString FromGbk(std::string_view gbk) {
  gbk = gbk::UpToZero(gbk);
  // The codec would make a broken character "\uFFFD", or nothing at the very end;
  // the program reads it back as "?", so it shows as one.
  if (gbk::HasBrokenChars(gbk)) return Decoded(gbk::WithBrokenCharsMarked(gbk));
  return Decoded(gbk);
}

std::string ToGbk(const QString& text) {
  const QByteArray bytes = GbkEncoder().encode(text);
  return std::string(gbk::UpToZero(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
}

std::string_view UpToZero(std::string_view text) { return gbk::UpToZero(text); }

int CharIndexOfByte(const QString& text, int byteOffset) {
  if (byteOffset <= 0) return 0;
  const std::size_t chars = gbk::CharIndexOfByte(ToGbk(text), static_cast<std::size_t>(byteOffset));
  return static_cast<int>(gbk::UnitIndexOfChar(UnitsOf(text), chars));
}

int ByteOffsetOfChar(const QString& text, int charIndex) {
  if (charIndex <= 0) return 0;
  const std::size_t chars = gbk::CharIndexOfUnit(UnitsOf(text), static_cast<std::size_t>(charIndex));
  return static_cast<int>(gbk::ByteOffsetOfChar(ToGbk(text), chars));
}

}  // namespace qtbackend

std::string GbkFromUtf8(std::string_view utf8) {
  return qtbackend::ToGbk(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

std::string Utf8FromGbk(std::string_view gbk) {
  return qtbackend::FromGbk(gbk).toStdString();
}
