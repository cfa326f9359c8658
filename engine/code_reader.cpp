// Codes to text: the scalar reader that the tests hold every faster path to
// (tests/engine/codes_test.cpp).
//
// The reader walks the codes text once, byte by byte. A run of digits is a code; it is
// kept across blocks, so a block may end inside one. A code becomes the bytes it stands
// for, and those become characters: at once for one code a character, through a small
// queue of pending bytes for one code a byte or unit, where a character's bytes come
// from several codes.

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "engine/codes.h"
#include "engine/encoding_chars.h"
#include "engine/fast_codes.h"

namespace {

// The value of a digit in any radix up to 16 (either case), 0xFF for anything else.
constexpr std::array<std::uint8_t, 256> kDigitValues = [] {
  std::array<std::uint8_t, 256> values{};
  values.fill(0xFF);
  for (unsigned c = '0'; c <= '9'; ++c) values[c] = static_cast<std::uint8_t>(c - '0');
  for (unsigned c = 'a'; c <= 'f'; ++c) values[c] = static_cast<std::uint8_t>(c - 'a' + 10);
  for (unsigned c = 'A'; c <= 'F'; ++c) values[c] = static_cast<std::uint8_t>(c - 'A' + 10);
  return values;
}();

// The largest value a code can stand for: four bytes.
constexpr std::uint64_t kLargestCode = 0xFFFFFFFF;

bool IsUtf16(Encoding e) { return e == Encoding::kUtf16Le || e == Encoding::kUtf16Be; }

}  // namespace

bool codes_paths::g_fastPathsAllowed = true;

CodesToText::CodesToText(CodeReading reading, Encoding to, OnBadCode onBad)
    : reading_(std::move(reading)), to_(to), onBad_(onBad) {
  separatorHasDigits_ = std::any_of(reading_.separator.begin(), reading_.separator.end(), [&](char c) {
    return kDigitValues[static_cast<unsigned char>(c)] < reading_.radix;
  });
}

std::size_t CodesToText::Append(std::string_view block, bool last, std::string& text, std::vector<BadCode>& bad,
                                std::vector<CodeStart>* starts) {
  starts_ = starts;
  textBase_ = text.size();
  const std::size_t taken = AppendBlock(block, last, text, bad);
  textWritten_ += text.size() - textBase_;
  starts_ = nullptr;
  return taken;
}

void CodesToText::NoteStart(std::uint64_t codesOffset, const std::string& text) {
  if (starts_ != nullptr) starts_->push_back({textWritten_ + (text.size() - textBase_), codesOffset});
}

std::size_t CodesToText::AppendBlock(std::string_view block, bool last, std::string& text, std::vector<BadCode>& bad) {
  // One code a byte in radix 16 into the same encoding or into UTF-8, as hexadecimal
  // dumps are read: the fast loop takes the block up to a place where the reader is
  // between codes (or in a long run) and the bytes are whole characters, which UTF-8
  // holds every one of; the scalar loop takes the rest of the last block, and any
  // block the fast loop does not take.
  // (Where each character's codes start is known to the scalar loop only.)
  if (codes_paths::g_fastPathsAllowed && starts_ == nullptr && reading_.radix == 16 && reading_.unit == CodeUnit::kByte && !separatorHasDigits_ &&
      (to_ == reading_.encoding || to_ == Encoding::kUtf8) && pending_.empty() && !stopped_ &&
      (!inRun_ || (runDigits_ >= 4 && runDigits_ % 2 == 0))) {
    const std::size_t taken = encoding_chars::WithEncoding(
        reading_.encoding, [&](auto e) { return AppendHexBytes<e.value>(block, text); });
    offset_ += taken;
    if (taken == block.size() || (taken != 0 && !last)) return taken;
    return taken + AppendScalar(block.substr(taken), last, text, bad);
  }
  // One code a character in radix 16 (the character-code page's form), with separators
  // that hold no digit: the fast loop takes codes up to one it leaves (a bad code, a 0x
  // prefix, ...), which the scalar loop reads up to the next separator, and so on, the
  // scalar loop reading the block's last bytes and the end of a run the last block
  // ended in.
  if (codes_paths::g_fastPathsAllowed && reading_.radix == 16 && reading_.unit == CodeUnit::kChar &&
      !separatorHasDigits_) {
    std::size_t at = 0;
    while (at < block.size() && !stopped_) {
      std::size_t left = at;  // where the code the scalar loop reads begins
      if (!inRun_ && !highSurrogate_ && pending_.empty()) {
        const fast_codes::HexCharsRead read =
            fast_codes::ReadHexChars(block.substr(at), reading_.encoding, to_, offset_, text, starts_,
                                     textWritten_ + (text.size() - textBase_));
        if (read.problem == fast_codes::kNoProblem && read.taken == 0) break;
        left = at + read.problem;
        at += read.taken;
        offset_ += read.taken;
        codes_ += read.codes;
        if (read.problem == fast_codes::kNoProblem) break;
      }
      // Up to the first byte after it that is neither a digit nor an x, where the reader
      // is between codes again.
      std::size_t resume = left;
      while (resume < block.size() && (kDigitValues[static_cast<unsigned char>(block[resume])] < 16 ||
                                       block[resume] == 'x' || block[resume] == 'X')) {
        ++resume;
      }
      if (resume == block.size()) break;
      const std::size_t scalar = AppendScalar(block.substr(at, resume + 1 - at), false, text, bad);
      at += scalar;
      if (scalar == 0) break;
    }
    if (stopped_) return at;
    return at + AppendScalar(block.substr(at), last, text, bad);
  }
  return AppendScalar(block, last, text, bad);
}

template <Encoding E>
std::size_t CodesToText::AppendHexBytes(std::string_view block, std::string& text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(block.data());
  const std::size_t size = block.size();
  scratch_.resize(size);
  auto* const start = reinterpret_cast<unsigned char*>(scratch_.data());
  unsigned char* out = start;
  const unsigned char* valid = start;  // the bytes before it are whole characters
  // Where the block can be cut, the last found: its state is the reader's there.
  struct Cut {
    std::size_t at = 0;
    std::size_t bytes = 0;
    std::uint64_t codes = 0;
    bool inRun = false;
    std::uint64_t runDigits = 0;
    std::uint64_t runStart = 0;
  } cut;
  bool inRun = inRun_;
  std::uint64_t runDigits = runDigits_;
  std::uint64_t runStart = runStart_;
  std::uint64_t codes = 0;
  unsigned high = 0;
  unsigned firstPair = 0;
  // Whole characters up to `out`: false when a byte sequence is none.
  const auto validate = [&] {
    while (valid < out) {
      const CharRead r = encoding_chars::Read<E>(valid, static_cast<std::size_t>(out - valid));
      if (r.status == ReadStatus::kIncomplete) return true;
      if (r.status == ReadStatus::kNotAChar) return false;
      valid += r.length;
    }
    return true;
  };
  const auto cutHere = [&](std::size_t at) {
    if (valid == out) cut = {at, static_cast<std::size_t>(out - start), codes, inRun, runDigits, runStart};
  };
  std::size_t i = 0;
  while (i < size) {
    const unsigned c = bytes[i];
    unsigned d = kDigitValues[c];
    if (d < 16) {
      if (!inRun) {
        // A 0x prefix before a digit is dropped, as the scalar loop drops it (unless the
        // separator starts at its x); near the block's end, where what follows decides,
        // the scalar loop reads it.
        if (c == '0' && (i + 1 == size || bytes[i + 1] == 'x' || bytes[i + 1] == 'X')) {
          const std::string_view separator = reading_.separator;
          if (size - i < std::max<std::size_t>(3, 1 + separator.size())) break;
          if (kDigitValues[bytes[i + 2]] < 16 &&
              (separator.empty() || block.substr(i + 1, separator.size()) != separator)) {
            i += 2;
            continue;
          }
        }
        inRun = true;
        runDigits = 0;
        runStart = offset_ + i;
      }
      if (runDigits % 2 == 0) {
        if (runDigits == 2) {
          // The run is longer than one pair: its first pair goes out.
          *out++ = static_cast<unsigned char>(firstPair);
          ++codes;
        }
        if (runDigits >= 2) {
          // Inside a long run: the pairs in turn, as many as follow.
          while (i + 1 < size) {
            const unsigned e = kDigitValues[bytes[i + 1]];
            if (e >= 16) break;
            *out++ = static_cast<unsigned char>(d << 4 | e);
            ++codes;
            i += 2;
            runDigits += 2;
            if (i == size) break;
            d = kDigitValues[bytes[i]];
            if (d >= 16) break;
          }
          if (runDigits >= 64) {
            if (!validate()) return 0;
            // Before the bytes of a character not yet whole, which this run's last
            // pairs began.
            const auto unfinished = static_cast<std::size_t>(out - valid);
            if (runDigits - 2 * unfinished >= 4) {
              cut = {i - 2 * unfinished, static_cast<std::size_t>(valid - start), codes - unfinished, true,
                     runDigits - 2 * unfinished, runStart};
            }
          }
          if (i == size || d >= 16) continue;
        }
        // The first digit of a pair.
        high = d;
        ++runDigits;
        ++i;
        continue;
      }
      // The second digit of a pair.
      const unsigned byte = high << 4 | d;
      ++i;
      if (++runDigits == 2) {
        firstPair = byte;
        continue;
      }
      *out++ = static_cast<unsigned char>(byte);
      ++codes;
      continue;
    }
    if (inRun) {
      inRun = false;
      if (runDigits <= 2) {
        *out++ = static_cast<unsigned char>(runDigits == 2 ? firstPair : high);
        ++codes;
      } else if (runDigits % 2 != 0) {
        return 0;  // an odd run: the scalar loop reports it
      }
      if (!validate()) return 0;
    }
    ++i;
    cutHere(i);
  }
  if (cut.at == 0) return 0;
  // The bytes are whole characters: into the codes' own encoding as they are, else made
  // UTF-8 straight from the scratch buffer.
  const std::string_view made(scratch_.data(), cut.bytes);
  if (to_ == reading_.encoding) {
    text.append(made);
  } else {
    TextConverter(reading_.encoding, to_).Append(made, true, text);
  }
  codes_ += cut.codes;
  inRun_ = cut.inRun;
  runDigits_ = cut.runDigits;
  runStart_ = cut.runStart;
  runValue_ = 0;
  runTooLarge_ = false;
  return cut.at;
}

std::size_t CodesToText::AppendScalar(std::string_view block, bool last, std::string& text,
                                      std::vector<BadCode>& bad) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(block.data());
  const std::size_t size = block.size();
  const auto radix = static_cast<unsigned>(reading_.radix);
  const std::string_view separator = reading_.separator;
  // Hexadecimal digits read two a byte: runs of more than two digits.
  const bool pairs = radix == 16 && reading_.unit == CodeUnit::kByte;
  std::size_t i = 0;

  const auto endRun = [&](std::uint64_t end) {
    inRun_ = false;
    if (pairs && runDigits_ > 2) {
      // The pairs went out as they were complete; an odd digit is left.
      // The digit left over is the bad code.
      if (runDigits_ % 2 != 0) {
        const std::uint64_t index = ++codes_;
        BreakPending(text, bad);
        if (!stopped_) Bad({BadCode::kOddDigits, index, end - 1, 1, 0}, text, bad);
      }
      return;
    }
    Code(pairs && runDigits_ == 2 ? pairValue_ : runValue_, runTooLarge_, runStart_, end - runStart_, text, bad);
  };

  while (i < size && !stopped_) {
    const unsigned c = bytes[i];
    if (separatorHasDigits_ && c == static_cast<unsigned char>(separator[0])) {
      const std::size_t room = size - i;
      if (room < separator.size() && !last && block.substr(i) == separator.substr(0, room)) break;
      if (block.substr(i, separator.size()) == separator) {
        if (inRun_) endRun(offset_ + i);
        i += separator.size();
        continue;
      }
    }
    const unsigned d = kDigitValues[c];
    if (d >= radix) {
      if (inRun_) endRun(offset_ + i);
      ++i;
      continue;
    }
    if (!inRun_) {
      // A 0x before a digit is a prefix, unless the separator starts at its x.
      if (c == '0') {
        // Held for the next block while what follows may still make it a prefix.
        const std::size_t need = std::max<std::size_t>(3, 1 + separator.size());
        if (size - i < need && !last && (i + 1 == size || bytes[i + 1] == 'x' || bytes[i + 1] == 'X')) break;
        if (i + 2 < size && (bytes[i + 1] == 'x' || bytes[i + 1] == 'X') && kDigitValues[bytes[i + 2]] < radix &&
            (separator.empty() || block.substr(i + 1, separator.size()) != separator)) {
          i += 2;
          continue;
        }
      }
      inRun_ = true;
      runValue_ = 0;
      runTooLarge_ = false;
      runDigits_ = 0;
      runStart_ = offset_ + i;
    }
    ++runDigits_;
    if (pairs) {
      runValue_ = runValue_ << 4 | d;
      if (runDigits_ % 2 == 0) {
        // A pair: one byte, a code of its own, the run's first two digits included.
        const std::uint64_t start = offset_ + i - 1;
        if (runDigits_ > 2) {
          Byte(static_cast<unsigned>(runValue_), ++codes_, start, offset_ + i + 1, text, bad);
        } else {
          pairValue_ = static_cast<unsigned>(runValue_);
        }
        runValue_ = 0;
      } else if (runDigits_ == 3) {
        // The run is longer than one code: its first pair goes out.
        Byte(pairValue_, ++codes_, runStart_, runStart_ + 2, text, bad);
      }
    } else if (!runTooLarge_) {
      runValue_ = runValue_ * radix + d;
      if (runValue_ > kLargestCode) runTooLarge_ = true;
    }
    ++i;
  }
  if (stopped_) {
    offset_ += i;
    return i;
  }
  if (last && i == size) {
    if (inRun_) endRun(offset_ + size);
    if (!stopped_) {
      if (highSurrogate_) {
        const Pending high = *highSurrogate_;
        highSurrogate_.reset();
        Bad({BadCode::kNotAChar, high.index, high.offset, highSurrogateLength_, 0}, text, bad);
      }
      DecodePending(true, text, bad);
    }
  }
  offset_ += i;
  return i;
}

void CodesToText::Code(std::uint64_t value, bool tooLarge, std::uint64_t offset, std::uint64_t length,
                       std::string& text, std::vector<BadCode>& bad) {
  const std::uint64_t index = ++codes_;
  const Encoding e = reading_.encoding;
  // A bad code ends the character that codes before it began.
  const auto fail = [&](const BadCode& code) {
    BreakPending(text, bad);
    if (!stopped_) Bad(code, text, bad);
  };
  const BadCode place{BadCode::kNotAChar, index, offset, length, 0};
  // In a pair read two digits a byte, a run of one or two digits is one byte.
  if (reading_.unit == CodeUnit::kByte || (reading_.unit == CodeUnit::kUnit && !IsUtf16(e) && e != Encoding::kUnicode)) {
    if (tooLarge || value > 0xFF) {
      fail({BadCode::kAboveAByte, index, offset, length, 0});
      return;
    }
    Byte(static_cast<unsigned>(value), index, offset, offset + length, text, bad);
    return;
  }
  if (tooLarge) {
    fail(place);
    return;
  }
  if (e == Encoding::kUnicode) {
    const auto ch = static_cast<char32_t>(value);
    if (!IsScalarValue(ch)) {
      fail(place);
      return;
    }
    unsigned char four[4];
    encoding_chars::Write<Encoding::kUnicode>(ch, four);
    Put(ch, four, 4, place, text, bad);
    return;
  }
  if (reading_.unit == CodeUnit::kUnit && value > 0xFFFF) {
    fail({BadCode::kAboveAByte, index, offset, length, 0});
    return;
  }
  // The code's bytes: as few as hold the value, but as many as the encoding's
  // characters have (utf-16: 2 or 4, gb18030: 1, 2 or 4).
  unsigned count = value > 0xFFFFFF ? 4 : value > 0xFFFF ? 3 : value > 0xFF ? 2 : 1;
  if (IsUtf16(e) && count != 4) count = count == 3 ? 4 : 2;
  if (e == Encoding::kGb18030 && count == 3) count = 4;
  unsigned char code[4];
  for (unsigned k = 0; k < count; ++k) code[k] = static_cast<unsigned char>(value >> (8 * (count - 1 - k)));

  if (IsUtf16(e) && count == 2) {
    const std::uint16_t unit = e == Encoding::kUtf16Be ? static_cast<std::uint16_t>(code[0] << 8 | code[1])
                                                        : static_cast<std::uint16_t>(code[1] << 8 | code[0]);
    if (highSurrogate_) {
      const Pending high = *highSurrogate_;
      highSurrogate_.reset();
      if (unit >= 0xDC00 && unit < 0xE000) {
        // The two codes are one character.
        unsigned char four[4];
        const unsigned char highBytes[2] = {
            static_cast<unsigned char>(e == Encoding::kUtf16Be ? highSurrogateUnit_ >> 8 : highSurrogateUnit_),
            static_cast<unsigned char>(e == Encoding::kUtf16Be ? highSurrogateUnit_ : highSurrogateUnit_ >> 8)};
        std::memcpy(four, highBytes, 2);
        std::memcpy(four + 2, code, 2);
        const CharRead r = ReadChar(e, four, 4);
        Put(r.ch, four, 4, {BadCode::kNotAChar, high.index, high.offset, offset + length - high.offset, 0}, text,
            bad);
        return;
      }
      Bad({BadCode::kNotAChar, high.index, high.offset, highSurrogateLength_, 0}, text, bad);
      if (stopped_) return;
    }
    if (unit >= 0xD800 && unit < 0xDC00) {
      highSurrogate_ = Pending{0, index, offset, offset + length};
      highSurrogateLength_ = length;
      highSurrogateUnit_ = unit;
      return;
    }
  } else if (highSurrogate_) {
    const Pending high = *highSurrogate_;
    highSurrogate_.reset();
    Bad({BadCode::kNotAChar, high.index, high.offset, highSurrogateLength_, 0}, text, bad);
    if (stopped_) return;
  }
  if (reading_.unit == CodeUnit::kUnit) {
    // utf-16 units: their bytes in turn, as one code a byte reads them.
    pending_.push_back({code[0], index, offset, offset + length});
    Byte(code[1], index, offset, offset + length, text, bad);
    return;
  }
  const CharRead r = ReadChar(e, code, count);
  if (r.status != ReadStatus::kChar || r.length != count) {
    fail(place);
    return;
  }
  Put(r.ch, code, count, place, text, bad);
}

void CodesToText::Byte(unsigned value, std::uint64_t index, std::uint64_t offset, std::uint64_t end,
                       std::string& text, std::vector<BadCode>& bad) {
  pending_.push_back({static_cast<unsigned char>(value), index, offset, end});
  DecodePending(false, text, bad);
}

void CodesToText::BreakPending(std::string& text, std::vector<BadCode>& bad) {
  // A code that is no byte between the bytes of a character ends them: what they began
  // is no character.
  if (highSurrogate_) {
    const Pending high = *highSurrogate_;
    highSurrogate_.reset();
    Bad({BadCode::kNotAChar, high.index, high.offset, highSurrogateLength_, 0}, text, bad);
    if (stopped_) return;
  }
  DecodePending(true, text, bad, BadCode::kNotAChar);
}

void CodesToText::DecodePending(bool last, std::string& text, std::vector<BadCode>& bad,
                                BadCode::Kind unfinished) {
  const Encoding e = reading_.encoding;
  std::size_t done = 0;
  while (done < pending_.size() && !stopped_) {
    unsigned char bytes[kMaxCharBytes];
    const std::size_t n = std::min(pending_.size() - done, kMaxCharBytes);
    for (std::size_t k = 0; k < n; ++k) bytes[k] = pending_[done + k].byte;
    const CharRead r = ReadChar(e, bytes, n);
    if (r.status == ReadStatus::kIncomplete && !last) break;
    const Pending& first = pending_[done];
    // The bytes' codes, from the first's first digit to the end of the last's.
    const std::size_t taken = r.status == ReadStatus::kIncomplete ? pending_.size() - done : r.length;
    const std::uint64_t end = pending_[done + taken - 1].end;
    BadCode place{BadCode::kNotAChar, first.index, first.offset, end - first.offset, 0};
    if (r.status == ReadStatus::kChar) {
      Put(r.ch, bytes, r.length, place, text, bad);
    } else {
      if (r.status == ReadStatus::kIncomplete) place.kind = unfinished;
      Bad(place, text, bad);
    }
    done += taken;
  }
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(done));
}

void CodesToText::Put(char32_t ch, const unsigned char* bytes, std::size_t size, const BadCode& place,
                      std::string& text, std::vector<BadCode>& bad) {
  if (to_ == reading_.encoding) {
    NoteStart(place.offset, text);
    text.append(reinterpret_cast<const char*>(bytes), size);
    return;
  }
  unsigned char out[kMaxCharBytes];
  const std::size_t n = WriteChar(to_, ch, out);
  if (n == 0) {
    BadCode cannot = place;
    cannot.kind = BadCode::kCannotHold;
    cannot.ch = ch;
    Bad(cannot, text, bad);
    return;
  }
  NoteStart(place.offset, text);
  text.append(reinterpret_cast<const char*>(out), n);
}

void CodesToText::Bad(BadCode code, std::string& text, std::vector<BadCode>& bad) {
  bad.push_back(code);
  switch (onBad_) {
    case OnBadCode::kStop: stopped_ = true; break;
    case OnBadCode::kSkip: break;
    case OnBadCode::kReplace: {
      // The replacement stands where the bad code's character would.
      NoteStart(code.offset, text);
      unsigned char out[kMaxCharBytes];
      text.append(reinterpret_cast<const char*>(out), WriteChar(to_, ReplacementChar(to_), out));
      break;
    }
  }
}
