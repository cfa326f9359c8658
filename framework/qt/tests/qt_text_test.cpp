// The text boundary of the Qt backend (FromGbk, ToGbk): for every character, and for
// the surrogates, zeros and broken characters that a table cannot hold, the same bytes
// and characters as Qt's own GBK codec gives for the whole text, with the copying of
// ASCII runs 8 or 16 at a time and without it.
#include <gtest/gtest.h>

#include <QStringDecoder>
#include <QStringEncoder>

#include <string>
#include <string_view>

#include "base/simd.h"
#include "framework/qt/Backend.h"
#include "framework/text/Gbk.h"

namespace {

constexpr auto kStateless = QStringConverter::Flag::Stateless;

// What the codec makes of the whole text, up to the first zero byte.
std::string CodecBytes(const QString& text) {
  QStringEncoder encoder("GBK", kStateless);
  const QByteArray bytes = encoder.encode(text);
  return std::string(gbk::UpToZero(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
}

// What the codec reads from the pieces of the text between its broken characters,
// each broken character U+FFFD.
QString CodecChars(std::string_view gbk) {
  QStringDecoder decoder("GBK", kStateless);
  QString chars;
  std::size_t at = 0;
  for (;;) {
    const std::size_t broken = gbk::FindBrokenChar(gbk, at);
    const std::string_view piece = gbk.substr(at, broken - at);
    chars += decoder.decode(QByteArrayView(piece.data(), static_cast<qsizetype>(piece.size())));
    if (broken == std::string_view::npos) return chars;
    chars += QChar(u'\uFFFD');
    at = broken + 1;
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
      {"a lone high surrogate at the end: nothing", u"ab\xD83D"},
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

}  // namespace
