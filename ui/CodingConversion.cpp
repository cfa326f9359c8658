// The coding page's conversions in blocks, both ways, and the link between a character
// and its codes.
#include "ui/CodingConversion.h"

#include <algorithm>
#include <stdexcept>

#include "engine/program_text.h"

namespace {

// A block ends at the first character boundary after this many bytes of what was
// converted.
constexpr std::size_t kBlockBytes = 4096;

// The length of the program's character at `pos`: 1, 2 or 4 bytes, and whether it is
// one (a byte that is no character, or that begins no whole character, is one of its
// own).
CharRead ProgramCharAt(std::string_view text, std::size_t pos) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data()) + pos;
  CharRead read = ReadProgramChar(bytes, text.size() - pos);
  if (read.status == ReadStatus::kIncomplete || read.length == 0) read = {ReadStatus::kNotAChar, 1, 0};
  return read;
}

void AppendUtf8(char32_t c, std::string& out) {
  unsigned char bytes[kMaxCharBytes];
  const std::size_t n = WriteChar(Encoding::kUtf8, c, bytes);
  out.append(reinterpret_cast<const char*>(bytes), n);
}

CodingProblem::Kind KindOf(BadCode::Kind kind) {
  switch (kind) {
    case BadCode::kNotAChar: return CodingProblem::kNotAChar;
    case BadCode::kAboveAByte: return CodingProblem::kAboveAByte;
    case BadCode::kOddDigits: return CodingProblem::kOddDigits;
    case BadCode::kIncomplete: return CodingProblem::kIncomplete;
    case BadCode::kCannotHold: break;
  }
  // The program's text holds every character: nothing read into it is one it cannot.
  return CodingProblem::kNotAChar;
}

void CheckSize(const std::string& codes) {
  if (codes.size() > kMaxResultSize) throw ResultTooLong();
}

}  // namespace

// ---- settings ------------------------------------------------------------------------

bool StyleIsPerByte(CodeStyle style) {
  return style == CodeStyle::kC || style == CodeStyle::kEscape || style == CodeStyle::kUrl;
}

CodeFormat CodingSettings::Format() const {
  CodeFormat format = StyleFormat(style, encoding, radix);
  // The program's separator follows every code of the plain style; a named style
  // writes its own.
  if (style == CodeStyle::kPlain) format.separator = separator;
  if (perByte) {
    format.unit = CodeUnit::kByte;
  } else if (format.unit == CodeUnit::kByte) {
    format.unit = CodeUnit::kChar;
  }
  return format;
}

CodeReading CodingSettings::Reading() const {
  const CodeFormat format = Format();
  return CodeReading{format.encoding, format.radix, format.separator, format.unit};
}

// ---- what a converted part gives ----------------------------------------------------

struct CodingConversion::Converted {
  std::vector<Block> blocks;
  std::vector<Place> places;  // when asked for, with the part's end last
  std::vector<CodingProblem> problems;  // when asked for; indexes from 0 in the part
  std::vector<std::pair<int, int>> marks;  // where the problems are, in the source
  std::string codes;  // of one block converted again from the text
};

namespace {

// Text to codes: text[from, to) (character boundaries) into `codes`, cut into blocks;
// the places and problems are absolute in the text and relative to `codesBase` in the
// codes when asked for.
class TextCodesWriter {
 public:
  TextCodesWriter(std::string_view text, const CodeFormat& format, std::string& codes, bool places, bool problems)
      : m_text(text), m_format(format), m_codes(codes), m_wantPlaces(places), m_wantProblems(problems) {}

  template <class Converted, class Block>
  void Write(std::size_t from, std::size_t to, Converted& out) {
    std::size_t blockStart = from;
    std::size_t blockCodes = m_codes.size();
    std::uint64_t items = 0;
    std::uint64_t problems = 0;
    for (std::size_t pos = from; pos < to;) {
      const CharRead read = ProgramCharAt(m_text, pos);
      ++items;
      if (read.status == ReadStatus::kChar) {
        if (m_chars.empty()) m_runFirstItem = items - 1;
        m_chars.push_back(pos);
        m_charAt.push_back(m_utf8.size());
        AppendUtf8(read.ch, m_utf8);
      } else {
        Flush(out, problems);
        ++problems;
        Note(out, pos, read.length, CodingProblem::kBrokenChar, items - 1, 0);
      }
      pos += read.length;
      if (pos - blockStart >= kBlockBytes || pos >= to) {
        Flush(out, problems);
        CheckSize(m_codes);
        out.blocks.push_back(Block{pos - blockStart, m_codes.size() - blockCodes, items, problems});
        blockStart = pos;
        blockCodes = m_codes.size();
        items = problems = 0;
      }
    }
    if (m_wantPlaces) out.places.push_back({to, m_codes.size()});
  }

 private:
  // The run of characters gathered (as UTF-8) goes into codes; the ones the encoding
  // cannot hold are left out, each a problem.
  template <class Converted>
  void Flush(Converted& out, std::uint64_t& problems) {
    std::size_t done = 0;
    std::size_t next = 0;  // the first character of the run not yet placed
    while (done < m_utf8.size()) {
      TextToCodes writer(Encoding::kUtf8, m_format);
      const std::size_t codesBefore = m_codes.size();
      m_starts.clear();
      const CodesProgress progress =
          writer.Append(std::string_view(m_utf8).substr(done), true, m_codes, m_wantPlaces ? &m_starts : nullptr);
      for (const CodeStart& start : m_starts) {
        while (next < m_charAt.size() && m_charAt[next] < done + start.text) ++next;
        out.places.push_back({m_chars[next], codesBefore + static_cast<std::size_t>(start.codes)});
        ++next;
      }
      done += progress.read;
      if (!progress.bad) break;
      // A character the encoding cannot hold: left out.
      while (next < m_charAt.size() && m_charAt[next] < done) ++next;
      const std::size_t at = m_chars[next];
      const std::size_t end = next + 1 < m_chars.size() ? m_chars[next + 1] : at + ProgramCharAt(m_text, at).length;
      ++problems;
      Note(out, at, end - at, CodingProblem::kCannotHold, m_runFirstItem + next, progress.bad->ch);
      ++next;
      done += progress.bad->length;
    }
    m_utf8.clear();
    m_chars.clear();
    m_charAt.clear();
  }

  template <class Converted>
  void Note(Converted& out, std::size_t at, std::size_t length, CodingProblem::Kind kind, std::uint64_t item,
            char32_t ch) {
    if (m_wantPlaces) out.places.push_back({at, m_codes.size()});
    out.marks.emplace_back(static_cast<int>(at), static_cast<int>(at + length));
    if (m_wantProblems) out.problems.push_back(CodingProblem{kind, item, at, length, ch});
  }

  std::string_view m_text;
  const CodeFormat m_format;  // a copy: callers pass the settings' Format() made on the spot
  std::string& m_codes;
  bool m_wantPlaces;
  bool m_wantProblems;
  std::string m_utf8;                // the run's characters
  std::vector<std::size_t> m_chars;  // where each starts in the text
  std::vector<std::size_t> m_charAt; // and in m_utf8
  std::uint64_t m_runFirstItem = 0;  // the first one's index in the part
  std::vector<CodeStart> m_starts;
};

// The program's text of UTF-8 (as the code reader writes it) appended to `text`, with
// the place of each character: its offset in the UTF-8 and in the program's text.
void AppendProgramText(std::string_view utf8, std::string& text, std::vector<std::pair<std::size_t, std::size_t>>* at,
                       std::size_t utf8Base) {
  for (std::size_t pos = 0; pos < utf8.size();) {
    const CharRead read = ReadChar(Encoding::kUtf8, reinterpret_cast<const unsigned char*>(utf8.data()) + pos,
                                   utf8.size() - pos);
    const std::size_t length = read.length > 0 ? read.length : 1;
    if (at != nullptr) at->emplace_back(utf8Base + pos, text.size());
    unsigned char bytes[kMaxCharBytes];
    const std::size_t n = read.status == ReadStatus::kChar ? WriteProgramChar(read.ch, bytes) : 0;
    text.append(reinterpret_cast<const char*>(bytes), n);
    pos += length;
  }
}

// Codes to text: codes[from, to) read into `text`, cut into blocks where the reading
// begins afresh; the places are absolute in the codes and relative to `textBase` in
// the text.
template <class Converted, class Block>
void ReadCodesInto(std::string_view codes, std::size_t from, std::size_t to, const CodeReading& reading,
                   std::string& text, bool wantPlaces, std::vector<BadCode>& bad, Converted& out) {
  CodesToText reader(reading, Encoding::kUtf8, OnBadCode::kSkip);
  std::string utf8;
  std::vector<CodeStart> starts;
  std::vector<std::pair<std::size_t, std::size_t>> at;
  std::size_t utf8Written = 0;
  std::size_t chunk = kBlockBytes;
  for (std::size_t pos = from; pos < to;) {
    const std::size_t size = std::min(chunk, to - pos);
    const bool last = pos + size >= to;
    utf8.clear();
    starts.clear();
    const std::size_t badBefore = bad.size();
    const std::size_t textBefore = text.size();
    const std::size_t taken =
        reader.Append(codes.substr(pos, size), last, utf8, bad, wantPlaces ? &starts : nullptr);
    if (taken == 0 && !last) {
      // A run of digits longer than the block: the block grows until it ends.
      chunk *= 2;
      continue;
    }
    chunk = kBlockBytes;
    at.clear();
    AppendProgramText(utf8, text, wantPlaces ? &at : nullptr, utf8Written);
    for (const CodeStart& start : starts) {
      const auto found = std::lower_bound(at.begin(), at.end(), std::pair<std::size_t, std::size_t>(start.text, 0));
      const std::size_t textAt = found != at.end() ? found->second : text.size();
      out.places.push_back({textAt, from + static_cast<std::size_t>(start.codes)});
    }
    utf8Written += utf8.size();
    if (wantPlaces) {
      // A bad code gives no character: a place of its own, where the text goes on, so
      // that the codes of the character before it end there.
      const std::size_t chunkPlaces = out.places.size() - starts.size();
      for (std::size_t i = badBefore; i < bad.size(); ++i) {
        const auto after = std::upper_bound(out.places.begin() + static_cast<std::ptrdiff_t>(chunkPlaces),
                                            out.places.end(), static_cast<std::size_t>(bad[i].offset),
                                            [](std::size_t o, const auto& p) { return o < p.codes; });
        const std::size_t textAt = after != out.places.end() ? after->text : text.size();
        out.places.insert(after, {textAt, static_cast<std::size_t>(bad[i].offset)});
      }
    }
    out.blocks.push_back(Block{text.size() - textBefore, taken, 0, bad.size() - badBefore});
    for (std::size_t i = badBefore; i < bad.size(); ++i) {
      out.marks.emplace_back(static_cast<int>(bad[i].offset), static_cast<int>(bad[i].offset + bad[i].length));
    }
    pos += taken;
  }
  if (wantPlaces) out.places.push_back({text.size(), to});
}

}  // namespace

// ---- whole conversions -------------------------------------------------------------

void CodingConversion::ConvertText(std::string_view text, const CodingSettings& settings, std::string& codes) {
  Clear();
  m_settings = settings;
  codes.clear();
  Converted out;
  try {
    TextCodesWriter writer(text, settings.Format(), codes, false, false);
    writer.Write<Converted, Block>(0, text.size(), out);
  } catch (...) {
    codes.clear();
    Clear();
    throw;
  }
  m_source = Source::kText;
  SetBlocks(std::move(out.blocks));
  m_marks = std::move(out.marks);
  m_marksFrom = 0;
  m_marksTo = text.size();
}

void CodingConversion::ReadCodes(std::string_view codes, const CodingSettings& settings, std::string& text) {
  Clear();
  m_settings = settings;
  text.clear();
  Converted out;
  std::vector<BadCode> bad;
  ReadCodesInto<Converted, Block>(codes, 0, codes.size(), settings.Reading(), text, false, bad, out);
  m_source = Source::kCodes;
  m_codeProblems.reserve(bad.size());
  for (const BadCode& b : bad) {
    m_codeProblems.push_back(CodingProblem{KindOf(b.kind), b.index, b.offset, b.length, 0});
  }
  SetBlocks(std::move(out.blocks));
  m_marks = std::move(out.marks);
  m_marksFrom = 0;
  m_marksTo = codes.size();
}

void CodingConversion::Clear() {
  m_source = Source::kText;
  SetBlocks({});
  m_codeProblems.clear();
  m_marks.clear();
  m_marksFrom = m_marksTo = 0;
}

// ---- a change of the text -----------------------------------------------------------

CodesChange CodingConversion::ReconvertText(std::string_view oldText, std::string_view newText,
                                            const TextChange& change, std::string& piece) {
  const TextPart part = [newText](std::size_t from, std::size_t to, std::string&) {
    return newText.substr(from, to - from);
  };
  return ReconvertText(oldText, newText.size(), part, change, piece);
}

CodesChange CodingConversion::ReconvertText(std::string_view oldText, std::size_t newSize, const TextPart& part,
                                            const TextChange& change, std::string& piece) {
  piece.clear();
  if (m_source != Source::kText || oldText.size() != TextSize()) {
    // Not the text this conversion answers for: all of the codes are made again.
    const std::size_t oldCodes = CodesSize();
    const CodingSettings settings = m_settings;
    std::string copy;
    ConvertText(part(0, newSize, copy), settings, piece);
    return CodesChange{0, oldCodes};
  }
  const std::size_t blocks = m_blocks.size();
  // A character that the change joins bytes into may start up to three bytes before it,
  // and its length is decided by the bytes after its start: the block that holds the
  // byte three before the change starts at a boundary of the new text as of the old.
  const std::size_t start = change.at >= 3 ? change.at - 3 : 0;
  const std::size_t first = BlockOfText(start);
  std::size_t end = static_cast<std::size_t>(
      std::upper_bound(m_textStarts.begin(), m_textStarts.end(), change.at + change.removed) - m_textStarts.begin());
  end = std::min(std::max(end, first + 1), blocks);
  const std::ptrdiff_t delta =
      static_cast<std::ptrdiff_t>(change.inserted) - static_cast<std::ptrdiff_t>(change.removed);
  const std::size_t from = blocks == 0 ? 0 : m_textStarts[first];
  // The characters of the new text from `from` line up again with the old ones at the
  // end of a block after the change: from there on the blocks stand. The new text is
  // read from `from`, with the few bytes after the part that decide its last
  // character's length.
  auto newEndOf = [&](std::size_t block) {
    return block >= blocks ? newSize : static_cast<std::size_t>(static_cast<std::ptrdiff_t>(m_textStarts[block]) + delta);
  };
  std::size_t to = newEndOf(end);
  std::string copy;
  std::string_view text;
  std::size_t pos = from;
  for (;;) {
    text = part(from, std::min(newSize, to + kMaxCharBytes), copy);
    while (pos < to) pos += ProgramCharAt(text, pos - from).length;
    if (pos == to || end >= blocks) break;
    ++end;
    to = newEndOf(end);
  }
  to = std::min(std::max(pos, to), newSize);

  Converted out;
  TextCodesWriter writer(text, m_settings.Format(), piece, false, false);
  writer.Write<Converted, Block>(0, to - from, out);
  for (auto& [markFrom, markTo] : out.marks) {
    markFrom += static_cast<int>(from);
    markTo += static_cast<int>(from);
  }
  const std::size_t codesFrom = blocks == 0 ? 0 : m_codesStarts[first];
  const std::size_t codesTo = m_codesStarts[std::min(end, blocks)];
  if (CodesSize() - (codesTo - codesFrom) + piece.size() > kMaxResultSize) throw ResultTooLong();
  ReplaceBlocks(blocks == 0 ? 0 : first, std::min(end, blocks), out.blocks);
  m_marks = std::move(out.marks);
  m_marksFrom = from;
  m_marksTo = to;
  return CodesChange{codesFrom, codesTo - codesFrom};
}

// ---- blocks -----------------------------------------------------------------------

void CodingConversion::SetBlocks(std::vector<Block> blocks) {
  m_blocks = std::move(blocks);
  SumFrom(0);
}

void CodingConversion::ReplaceBlocks(std::size_t first, std::size_t end, const std::vector<Block>& blocks) {
  m_blocks.erase(m_blocks.begin() + static_cast<std::ptrdiff_t>(first),
                 m_blocks.begin() + static_cast<std::ptrdiff_t>(end));
  m_blocks.insert(m_blocks.begin() + static_cast<std::ptrdiff_t>(first), blocks.begin(), blocks.end());
  SumFrom(first);
}

void CodingConversion::SumFrom(std::size_t first) {
  const std::size_t n = m_blocks.size();
  m_textStarts.resize(n + 1);
  m_codesStarts.resize(n + 1);
  m_itemsBefore.resize(n + 1);
  m_problemsBefore.resize(n + 1);
  m_textStarts[0] = m_codesStarts[0] = 0;
  m_itemsBefore[0] = m_problemsBefore[0] = 0;
  for (std::size_t k = std::min(first, n); k < n; ++k) {
    m_textStarts[k + 1] = m_textStarts[k] + m_blocks[k].text;
    m_codesStarts[k + 1] = m_codesStarts[k] + m_blocks[k].codes;
    m_itemsBefore[k + 1] = m_itemsBefore[k] + m_blocks[k].items;
    m_problemsBefore[k + 1] = m_problemsBefore[k] + m_blocks[k].problems;
  }
  m_problems = m_source == Source::kCodes ? m_codeProblems.size() : m_problemsBefore[n];
}

std::size_t CodingConversion::BlockOfText(std::size_t offset) const {
  if (m_blocks.empty()) return 0;
  const auto after = std::upper_bound(m_textStarts.begin(), m_textStarts.end() - 1, offset);
  return std::min(static_cast<std::size_t>(after - m_textStarts.begin()) - 1, m_blocks.size() - 1);
}

std::size_t CodingConversion::BlockOfCodes(std::size_t offset) const {
  if (m_blocks.empty()) return 0;
  const auto after = std::upper_bound(m_codesStarts.begin(), m_codesStarts.end() - 1, offset);
  return std::min(static_cast<std::size_t>(after - m_codesStarts.begin()) - 1, m_blocks.size() - 1);
}

CodingConversion::Converted CodingConversion::ConvertBlock(std::string_view text, std::string_view codes,
                                                           std::size_t block) const {
  Converted out;
  if (block >= m_blocks.size()) return out;
  if (m_source == Source::kText) {
    TextCodesWriter writer(text, m_settings.Format(), out.codes, true, true);
    writer.Write<Converted, Block>(m_textStarts[block], m_textStarts[block + 1], out);
    for (Place& place : out.places) place.codes += m_codesStarts[block];
  } else {
    std::string scratch;
    std::vector<BadCode> bad;
    ReadCodesInto<Converted, Block>(codes, m_codesStarts[block], m_codesStarts[block + 1], m_settings.Reading(),
                                    scratch, true, bad, out);
    for (Place& place : out.places) place.text += m_textStarts[block];
  }
  return out;
}

// ---- problems -----------------------------------------------------------------------

std::optional<CodingProblem> CodingConversion::FirstProblem(std::string_view text, std::string_view codes) const {
  if (m_problems == 0) return std::nullopt;
  if (m_source == Source::kCodes) return m_codeProblems.front();
  // The first block with a problem, converted again.
  const auto after = std::upper_bound(m_problemsBefore.begin(), m_problemsBefore.end(), std::uint64_t{0});
  const std::size_t block = static_cast<std::size_t>(after - m_problemsBefore.begin()) - 1;
  Converted out = ConvertBlock(text, codes, block);
  if (out.problems.empty()) return std::nullopt;
  CodingProblem first = out.problems.front();
  first.index += m_itemsBefore[block] + 1;
  return first;
}

// ---- the link ---------------------------------------------------------------------

namespace {

// The place of the character that holds the byte `offset` of the text: the last that
// starts at or before it.
template <class Places>
std::size_t CharHoldingText(const Places& places, std::size_t offset) {
  const auto after = std::upper_bound(places.begin(), places.end() - 1, offset,
                                      [](std::size_t o, const auto& p) { return o < p.text; });
  return after == places.begin() ? 0 : static_cast<std::size_t>(after - places.begin()) - 1;
}

// The place of the character whose codes hold the byte `offset` of the codes.
template <class Places>
std::size_t CharHoldingCodes(const Places& places, std::size_t offset) {
  const auto after = std::upper_bound(places.begin(), places.end() - 1, offset,
                                      [](std::size_t o, const auto& p) { return o < p.codes; });
  return after == places.begin() ? 0 : static_cast<std::size_t>(after - places.begin()) - 1;
}

bool IsDigitOrLetter(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

CodingConversion::Span CodingConversion::LinkedSpan(std::string_view text, std::string_view codes, std::size_t from,
                                                    std::size_t to, bool byText) const {
  const std::size_t last = to > from ? to - 1 : from;
  const auto blockOf = [&](std::size_t offset) { return byText ? BlockOfText(offset) : BlockOfCodes(offset); };
  const auto holding = [&](const std::vector<Place>& places, std::size_t offset) {
    return byText ? CharHoldingText(places, offset) : CharHoldingCodes(places, offset);
  };
  // One block converted for both ends where they are in one.
  Converted first = ConvertBlock(text, codes, blockOf(from));
  const bool one = blockOf(last) == blockOf(from);
  Converted second = one ? Converted{} : ConvertBlock(text, codes, blockOf(last));
  const std::vector<Place>& lastPlaces = one ? first.places : second.places;
  Span span{first.places[holding(first.places, from)], lastPlaces[holding(lastPlaces, last) + 1], {}, 0};
  span.lastCodesStart = m_codesStarts[std::min(blockOf(last), m_blocks.size() - 1)];
  span.lastCodes = std::move(one ? first.codes : second.codes);
  return span;
}

std::pair<std::size_t, std::size_t> CodingConversion::CodesOfText(std::string_view text, std::string_view codes,
                                                                  std::size_t from, std::size_t to) const {
  if (m_blocks.empty() || from >= TextSize()) return {CodesSize(), CodesSize()};
  const Span span = LinkedSpan(text, codes, from, to, true);
  const std::size_t begin = span.first.codes;
  std::size_t end = std::max(begin, span.after.codes);
  // Without what separates the last code from the next: the codes a person reads.
  if (m_source == Source::kText) {
    // Read in the codes of the last one's block, made again.
    const std::string separator = m_settings.Format().separator;
    if (!separator.empty() && end - begin > separator.size() && end >= span.lastCodesStart + separator.size() &&
        end - span.lastCodesStart <= span.lastCodes.size() &&
        std::string_view(span.lastCodes).substr(end - span.lastCodesStart - separator.size(), separator.size()) ==
            separator) {
      end -= separator.size();
    }
  } else {
    while (end > begin + 1 && end <= codes.size() && !IsDigitOrLetter(codes[end - 1])) --end;
  }
  return {begin, end};
}

std::pair<std::size_t, std::size_t> CodingConversion::TextOfCodes(std::string_view text, std::string_view codes,
                                                                  std::size_t from, std::size_t to) const {
  if (m_blocks.empty() || from >= CodesSize()) return {TextSize(), TextSize()};
  const Span span = LinkedSpan(text, codes, from, to, false);
  return {span.first.text, std::max(span.first.text, span.after.text)};
}
