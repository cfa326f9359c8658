// The text boundary of the Qt backend (FromGbk, ToGbk): for every character, and for
// the surrogates, zeros and broken characters that a table cannot hold, the same bytes
// and characters as Qt's own GBK codec gives for the whole text, but for the
// characters GBK lacks, which are their four-byte codes (engine/program_text.h) both
// ways; with the copying of ASCII runs 8 or 16 at a time and without it.
#include <gtest/gtest.h>

#include <QStringDecoder>
#include <QStringEncoder>

#include <string>
#include <string_view>

#include "base/simd.h"
#include "engine/program_text.h"
#include "framework/qt/Backend.h"
#include "framework/text/Gbk.h"

namespace {

constexpr auto kStateless = QStringConverter::Flag::Stateless;

std::string FourByteCode(char32_t ch) {
  unsigned char out[kMaxCharBytes];
  return std::string(reinterpret_cast<const char*>(out), WriteProgramChar(ch, out));
}

// What the codec makes of each character of the text, up to the first zero byte: a
// character for which it puts "?" or nothing (one it cannot hold) is its four-byte
// code, and a surrogate alone is "?".
std::string CodecBytes(const QString& text) {
  QStringEncoder encoder("GBK", kStateless);
  std::string bytes;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i].unicode();
    if (unit == 0) break;
    if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
      bytes += FourByteCode(QChar::surrogateToUcs4(unit, text[i + 1].unicode()));
      ++i;
      continue;
    }
    if (QChar::isSurrogate(unit)) {
      bytes += '?';
      continue;
    }
    const QByteArray one = encoder.encode(QStringView(&text.constData()[i], 1));
    if ((one == "?" && unit != u'?') || one.isEmpty()) {
      bytes += FourByteCode(unit);
    } else {
      bytes.append(one.constData(), static_cast<std::size_t>(one.size()));
    }
  }
  return bytes;
}

// What the codec reads from the pieces of the text between its lead bytes without
// their trail bytes; each four-byte character its character, each broken character
// U+FFFD.
QString CodecChars(std::string_view gbk) {
  QStringDecoder decoder("GBK", kStateless);
  QString chars;
  std::size_t at = 0;
  for (;;) {
    const std::size_t unpaired = gbk::FindUnpairedLead(gbk, at);
    const std::string_view piece = gbk.substr(at, unpaired - at);
    chars += decoder.decode(QByteArrayView(piece.data(), static_cast<qsizetype>(piece.size())));
    if (unpaired == std::string_view::npos) return chars;
    if (gbk::IsFourByteChar(gbk, unpaired)) {
      const char32_t ch = ReadProgramChar(reinterpret_cast<const unsigned char*>(gbk.data()) + unpaired, 4).ch;
      chars += QString::fromUcs4(&ch, 1);
      at = unpaired + 4;
    } else {
      chars += QChar(u'\uFFFD');
      at = unpaired + 1;
    }
  }
}

QString Units(std::u16string_view units) {
  return QString(reinterpret_cast<const QChar*>(units.data()), static_cast<qsizetype>(units.size()));
}

// Runs a check with the SSE2 copies of ASCII runs and without them.
template <class Check>
void WithAndWithoutSse2(Check check) {
  for (const bool sse2 : {true, false}) {
    SCOPED_TRACE(sse2 ? "SSE2" : "without SSE2");
    simd::g_sse2PathsAllowed = sse2;
    check();
  }
  simd::g_sse2PathsAllowed = true;
}

// ASCII runs of 0 to 18 units put a character at each place of a 16-unit block.
std::u16string AsciiRun(std::size_t i) { return std::u16string(i % 19, u'x'); }

TEST(QtText, EveryCharacterToGbkAsTheCodecMakesIt) {
  WithAndWithoutSse2([] {
    std::u16string all;
    for (char32_t c = 1; c <= 0xFFFF; ++c) {
      if (c >= 0xD800 && c <= 0xDFFF) continue;
      const QString one = Units(std::u16string(1, static_cast<char16_t>(c)));
      ASSERT_EQ(qtbackend::ToGbk(one), CodecBytes(one)) << "U+" << std::hex << static_cast<unsigned>(c);
      all += static_cast<char16_t>(c);
      all += AsciiRun(c);
    }
    const QString text = Units(all);
    EXPECT_EQ(qtbackend::ToGbk(text), CodecBytes(text));
  });
}

TEST(QtText, SurrogatesAndZerosToGbkAsTheCodecMakesThem) {
  struct Case {
    const char* name;
    std::u16string units;
  };
  const Case cases[] = {
      {"a surrogate pair", u"a\U0001F600b"},
      {"a lone high surrogate at the end", u"ab\xD83D"},
      {"a lone high surrogate before ASCII", u"\xD83D" u"ab"},
      {"a lone high surrogate before a Chinese character", u"\xD83D\u4E2D"},
      {"a lone high surrogate before a character the codec leaves out", u"\xD83D\u200B" u"a"},
      {"a lone low surrogate", u"a\xDE00" u"b"},
      {"two high surrogates and a low one", u"\xD83D\xD83D\xDE00" u"a"},
      {"a low surrogate and a high one", u"\xDE00\xD83D"},
      {"pairs one after another", u"\U0001F600\U0001F601\U00020000"},
      {"a zero in ASCII ends the text", std::u16string(u"abc\0def", 7)},
      {"a zero after a Chinese character", std::u16string(u"\u4E2D\0\u6587", 3)},
      {"a zero after a lone high surrogate", std::u16string(u"\xD83D\0" u"a", 3)},
      {"the euro sign, the middle dot, a character GBK lacks", u"\u20AC\u00B7\uAC00\u0080"},
      {"private use, the byte order mark, U+FFFF", u"\uE000\uFEFF\uFFFF"},
      {"the question mark itself, the replacement character", u"?\uFFFD?"},
      {"characters GB 18030 moved into GBK's private-use codes", u"\uFE10\u9FB4\u1E3F\uE78D"},
  };
  WithAndWithoutSse2([&] {
    for (const Case& c : cases) {
      for (std::size_t before = 0; before <= 18; ++before) {
        for (const std::size_t after : {0, 5}) {
          const QString text = Units(AsciiRun(before) + c.units + AsciiRun(after));
          ASSERT_EQ(qtbackend::ToGbk(text), CodecBytes(text)) << c.name << ", after " << before << ", before " << after;
        }
      }
    }
  });
}

TEST(QtText, EveryGbkCharacterReadAsTheCodecReadsIt) {
  WithAndWithoutSse2([] {
    std::string all;
    std::size_t place = 0;
    const auto add = [&](std::string character) {
      ASSERT_EQ(qtbackend::FromGbk(character), CodecChars(character))
          << std::hex << static_cast<unsigned>(static_cast<unsigned char>(character[0]));
      all += character;
      all += std::string(++place % 35, 'x');
    };
    add("\x80");
    add("\xFF");
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
      for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
        if (trail != 0x7F) add({static_cast<char>(lead), static_cast<char>(trail)});
      }
    }
    EXPECT_EQ(qtbackend::FromGbk(all), CodecChars(all));
  });
}

TEST(QtText, BrokenCharactersAndZerosReadAsTheCodecReadsThem) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"a lead byte at the end", "ab\xD6"},
      {"a lead byte before 0x7F", "\xD6\x7F" "a"},
      {"a lead byte before a line break", "\xD6\r\n"},
      {"a lead byte before 0xFF", "\x81\xFF"},
      {"a lead byte before a trail byte below 0x40", "\xD6\x3F"},
      {"an odd run of lead bytes", "\xB0\xA1\xB0" "0"},
      {"an odd run of lead bytes before a trail byte", "\xB0\xA1\xB0\x41"},
      {"a zero ends the text", std::string("ab\0\xD6\xD0", 5)},
      {"a zero after a lead byte", std::string("\xD6\0\xD0", 3)},
      {"a four-byte character", "\x94\x39\xFC\x36"},
      {"a four-byte character of the BMP after a pair", "\xD6\xD0\x81\x30\x84\x36"},
      {"a four-byte shape that is no character", "\xFE\x39\xFE\x39"},
      {"a four-byte character cut short", "\x94\x39\xFC"},
  };
  WithAndWithoutSse2([&] {
    for (const Case& c : cases) {
      for (std::size_t before = 0; before <= 33; ++before) {
        const std::string text = std::string(before, 'x') + c.bytes + std::string(before % 7, 'y');
        ASSERT_EQ(qtbackend::FromGbk(text), CodecChars(gbk::UpToZero(text))) << c.name << ", after " << before;
      }
    }
  });
}

// Every character, typed, pasted or loaded, shows again as itself: ToGbk then FromGbk
// gives it back, whether GBK has it or not.
TEST(QtText, EveryCharacterComesBackAsItself) {
  WithAndWithoutSse2([] {
    QString all;
    for (char32_t c = 1; c <= 0x10FFFF; c += c < 0x10000 ? 1 : 97) {
      if (c >= 0xD800 && c <= 0xDFFF) continue;
      const QString one = QString::fromUcs4(&c, 1);
      ASSERT_EQ(qtbackend::FromGbk(qtbackend::ToGbk(one)), one) << "U+" << std::hex << static_cast<unsigned>(c);
      all += one;
    }
    EXPECT_EQ(qtbackend::FromGbk(qtbackend::ToGbk(all)), all);
  });
}

}  // namespace
