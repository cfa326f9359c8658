// The engine's codes in every encoding on 16 MiB of Chinese prose (Google Benchmark):
// text to codes from UTF-8 into the character-code page's form (the transcoding and
// the page's writer) and into other encodings and styles (the scalar loop), and codes
// back to text, one code a byte and one a character in hexadecimal (the fast loops and
// the scalar one) and in the other forms. The figures a faster path is measured against.

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "engine/codes.h"
#include "engine/encoding.h"

namespace {

constexpr std::size_t kSize = 16 << 20;

// Words of common Chinese characters with marks between them, in UTF-8.
const std::string& ProseUtf8() {
  static const std::string text = [] {
    std::mt19937 random(23);
    std::string t;
    const char* marks[] = {"，", "。", "、", " ", "\n"};
    unsigned char bytes[kMaxCharBytes];
    while (t.size() < kSize) {
      const unsigned length = 5 + random() % 26;
      for (unsigned k = 0; k < length; ++k) {
        const char32_t ch = 0x4E00 + random() % 0x4000;
        t.append(reinterpret_cast<const char*>(bytes), WriteChar(Encoding::kUtf8, ch, bytes));
      }
      t += marks[random() % 5];
    }
    return t;
  }();
  return text;
}

std::string Converted(const std::string& text, Encoding to) {
  std::string out;
  TextConverter(Encoding::kUtf8, to).Append(text, true, out);
  return out;
}

std::string CodesOf(const std::string& utf8, const CodeFormat& format) {
  std::string codes;
  TextToCodes(Encoding::kUtf8, format).Append(utf8, true, codes);
  return codes;
}

// Chinese prose with a character of four bytes in GB18030 (Hangul, emoji, CJK extension
// A) after every few characters, in UTF-8.
const std::string& FourByteMixUtf8() {
  static const std::string text = [] {
    std::mt19937 random(26);
    std::string t;
    unsigned char bytes[kMaxCharBytes];
    const char32_t fourByte[] = {0xAC00, 0x1F600, 0x3400};
    while (t.size() < kSize) {
      const char32_t ch = random() % 4 == 0 ? fourByte[random() % 3] + random() % 64 : 0x4E00 + random() % 0x4000;
      t.append(reinterpret_cast<const char*>(bytes), WriteChar(Encoding::kUtf8, ch, bytes));
    }
    return t;
  }();
  return text;
}

// `fast` false: the scalar loops alone (codes_paths::g_fastPathsAllowed), as before the
// faster paths.
void TextToCodesBench(benchmark::State& state, Encoding from, CodeFormat format, bool fast,
                      const std::string& (*utf8)()) {
  const std::string text = Converted(utf8(), from);
  std::string codes;
  codes_paths::g_fastPathsAllowed = fast;
  for (auto _ : state) {
    codes.clear();
    TextToCodes convert(from, format);
    // In the command line's blocks of 1 MiB.
    for (std::size_t at = 0; at < text.size();) {
      const std::string_view block = std::string_view(text).substr(at, 1 << 20);
      at += convert.Append(block, at + block.size() == text.size(), codes).read;
      benchmark::DoNotOptimize(codes.data());
      codes.clear();
    }
  }
  codes_paths::g_fastPathsAllowed = true;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// The codes of the prose as `format` writes them, read back into a text in `to`.
void CodesToTextBench(benchmark::State& state, const CodeFormat& format, Encoding to, bool fast) {
  const std::string codes = CodesOf(ProseUtf8(), format);
  std::string text;
  std::vector<BadCode> bad;
  codes_paths::g_fastPathsAllowed = fast;
  for (auto _ : state) {
    CodesToText reader({format.encoding, format.radix, "", format.unit}, to, OnBadCode::kStop);
    for (std::size_t at = 0; at < codes.size();) {
      const std::string_view block = std::string_view(codes).substr(at, 256 << 10);
      at += reader.Append(block, at + block.size() == codes.size(), text, bad);
      benchmark::DoNotOptimize(text.data());
      text.clear();
    }
  }
  codes_paths::g_fastPathsAllowed = true;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * codes.size()));
}

CodeFormat Plain(Encoding e, CodeUnit unit = CodeUnit::kChar, std::string separator = ",") {
  CodeFormat f;
  f.encoding = e;
  f.unit = unit;
  f.separator = std::move(separator);
  return f;
}

CodeFormat XxdForm() {
  CodeFormat f = Plain(Encoding::kGbk, CodeUnit::kByte, "");
  f.pad = true;
  return f;
}

BENCHMARK_CAPTURE(TextToCodesBench, gbk_to_gbk_page_form, Encoding::kGbk, Plain(Encoding::kGbk), true, ProseUtf8)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TextToCodesBench, utf8_to_gbk_page_form, Encoding::kUtf8, Plain(Encoding::kGbk), true, ProseUtf8)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TextToCodesBench, utf8_to_utf8, Encoding::kUtf8, Plain(Encoding::kUtf8), true, ProseUtf8)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TextToCodesBench, utf8_to_utf8_scalar, Encoding::kUtf8, Plain(Encoding::kUtf8), false, ProseUtf8)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TextToCodesBench, utf8_to_gb18030, Encoding::kUtf8, Plain(Encoding::kGb18030), true, ProseUtf8)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TextToCodesBench, utf8_to_gb18030_scalar, Encoding::kUtf8, Plain(Encoding::kGb18030), false,
                  ProseUtf8)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TextToCodesBench, gb18030_to_gb18030, Encoding::kGb18030, Plain(Encoding::kGb18030), true,
                  ProseUtf8)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TextToCodesBench, gb18030_to_gb18030_scalar, Encoding::kGb18030, Plain(Encoding::kGb18030), false,
                  ProseUtf8)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TextToCodesBench, utf8_to_gb18030_four_byte_mix, Encoding::kUtf8, Plain(Encoding::kGb18030), true,
                  FourByteMixUtf8)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TextToCodesBench, utf8_to_gb18030_four_byte_mix_scalar, Encoding::kUtf8, Plain(Encoding::kGb18030),
                  false, FourByteMixUtf8)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TextToCodesBench, utf8_style_c, Encoding::kUtf8, StyleFormat(CodeStyle::kC, Encoding::kUtf8), true,
                  ProseUtf8)
    ->Unit(benchmark::kMillisecond);
// Codes to text in the forms users paste, each with the fast paths and with the scalar
// loop alone: one code a character as the character-code page writes them ("d6d0,"),
// into gbk and into UTF-8 (the command line's default under a UTF-8 locale); one a byte
// as xxd -p writes them, and as a serial log does ("d6 d0 "), and in the style c.
#define TARVIK_CODES_TO_TEXT(name, format, to)                                                        \
  BENCHMARK_CAPTURE(CodesToTextBench, name, format, to, true)->Unit(benchmark::kMillisecond); \
  BENCHMARK_CAPTURE(CodesToTextBench, name##_scalar, format, to, false)->Unit(benchmark::kMillisecond)
TARVIK_CODES_TO_TEXT(gbk_page_form, Plain(Encoding::kGbk), Encoding::kGbk);
TARVIK_CODES_TO_TEXT(gbk_page_form_to_utf8, Plain(Encoding::kGbk), Encoding::kUtf8);
TARVIK_CODES_TO_TEXT(utf8_page_form, Plain(Encoding::kUtf8), Encoding::kUtf8);
TARVIK_CODES_TO_TEXT(gb18030_page_form_to_utf8, Plain(Encoding::kGb18030), Encoding::kUtf8);
TARVIK_CODES_TO_TEXT(gbk_xxd_form, XxdForm(), Encoding::kGbk);
TARVIK_CODES_TO_TEXT(gbk_xxd_form_to_utf8, XxdForm(), Encoding::kUtf8);
TARVIK_CODES_TO_TEXT(gbk_serial_log_to_utf8, Plain(Encoding::kGbk, CodeUnit::kByte, " "), Encoding::kUtf8);
TARVIK_CODES_TO_TEXT(gbk_style_c_to_utf8, StyleFormat(CodeStyle::kC, Encoding::kGbk), Encoding::kUtf8);
#undef TARVIK_CODES_TO_TEXT

}  // namespace
