// The text boundary: the program's GBK bytes and Qt's Unicode, through Qt's own GBK
// codec (ICU). A character GBK cannot hold becomes "?".
#include <QStringDecoder>
#include <QStringEncoder>

#include "framework/Text.h"
#include "framework/qt/QtBackend.h"
#include "framework/qt/QtControls.h"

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

// How many GBK bytes one character takes: 1 for ASCII and for what becomes "?", 2
// for the rest.
int GbkLengthOf(QStringView character) {
  if (character.size() == 1 && character[0].unicode() < 0x80) return 1;
  return static_cast<int>(QByteArray(GbkEncoder().encode(character)).size());
}

// The length of the character starting at `i` in UTF-16 units.
qsizetype CharLength(const QString& text, qsizetype i) {
  return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
}

// Whether the text ends in a lead byte whose trail byte is missing.
bool EndsInHalfACharacter(std::string_view gbk) {
  if (gbk.empty() || static_cast<unsigned char>(gbk.back()) < 0x81) return false;
  std::size_t i = 0;
  while (i < gbk.size()) {
    const auto byte = static_cast<unsigned char>(gbk[i]);
    i += byte >= 0x81 && byte <= 0xFE ? 2 : 1;
  }
  return i > gbk.size();
}

}  // namespace

QString FromGbk(std::string_view gbk) {
  gbk = UpToZero(gbk);
  QString text = GbkDecoder().decode(QByteArrayView(gbk.data(), static_cast<qsizetype>(gbk.size())));
  // The codec drops a lead byte left without its trail byte at the very end; like any
  // other byte that is no character, it stands for one character that is not there.
  if (EndsInHalfACharacter(gbk)) text += QChar::ReplacementCharacter;
  return text;
}

std::string ToGbk(const QString& text) {
  const QByteArray bytes = GbkEncoder().encode(text);
  return std::string(UpToZero(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
}

std::string_view UpToZero(std::string_view text) {
  const std::size_t zero = text.find('\0');
  return zero == std::string_view::npos ? text : text.substr(0, zero);
}

int CharIndexOfByte(const QString& text, int byteOffset) {
  int bytes = 0;
  qsizetype i = 0;
  while (i < text.size() && bytes < byteOffset) {
    const qsizetype length = CharLength(text, i);
    bytes += GbkLengthOf(QStringView(text).mid(i, length));
    i += length;
  }
  return static_cast<int>(i);
}

int ByteOffsetOfChar(const QString& text, int charIndex) {
  int bytes = 0;
  qsizetype i = 0;
  while (i < text.size() && i < charIndex) {
    const qsizetype length = CharLength(text, i);
    bytes += GbkLengthOf(QStringView(text).mid(i, length));
    i += length;
  }
  return bytes;
}

}  // namespace qtbackend

std::string GbkFromUtf8(std::string_view utf8) {
  return qtbackend::ToGbk(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

std::string Utf8FromGbk(std::string_view gbk) {
  return qtbackend::FromGbk(gbk).toStdString();
}
