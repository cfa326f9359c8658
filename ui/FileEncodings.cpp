/*
 * Supplies the encoding lists of the Open and Save dialogs, the names shown for them, and the way
 * back from a picked item to an encoding. EncodingChoices puts one extra item ahead of a list, so
 * ChosenEncoding must be given that same list to undo the shift of one. The order of a list is the
 * order the user sees.
 */
#include "ui/FileEncodings.h"

#include "framework/FormatString.h"
#include "framework/Text.h"
#include "framework/WinApp.h"
#include "res/resource.h"

namespace {

constexpr TextFileEncoding kGbk{Encoding::kGbk, false};
constexpr TextFileEncoding kGb18030{Encoding::kGb18030, false};
constexpr TextFileEncoding kBig5{Encoding::kBig5, false};
constexpr TextFileEncoding kUtf8{Encoding::kUtf8, false};
constexpr TextFileEncoding kUtf8WithMark{Encoding::kUtf8, true};
constexpr TextFileEncoding kUtf16Le{Encoding::kUtf16Le, true};
constexpr TextFileEncoding kUtf16Be{Encoding::kUtf16Be, true};

}  // namespace

const std::vector<TextFileEncoding>& OpenEncodings() {
  static const std::vector<TextFileEncoding> encodings = {kGbk, kGb18030, kBig5, kUtf8, kUtf16Le, kUtf16Be};
  return encodings;
}

const std::vector<TextFileEncoding>& SaveEncodings() {
  static const std::vector<TextFileEncoding> encodings = {kGbk,          kGb18030, kBig5,   kUtf8,
                                                          kUtf8WithMark, kUtf16Le, kUtf16Be};
  return encodings;
}

std::string FileEncodingName(TextFileEncoding encoding) {
  std::string name;
  switch (encoding.encoding) {
    case Encoding::kGbk: name = "GBK"; break;
    case Encoding::kGb18030: name = "GB18030"; break;
    case Encoding::kBig5: name = "Big5"; break;
    case Encoding::kUtf8: name = "UTF-8"; break;
    case Encoding::kUtf16Le: name = "UTF-16LE"; break;
    case Encoding::kUtf16Be: name = "UTF-16BE"; break;
    case Encoding::kUnicode: name = "UTF-32BE"; break;
  }
  // UTF-16 goes with its mark as a rule; UTF-8 as a rule without.
  if (encoding.encoding == Encoding::kUtf8 && encoding.byteOrderMark) {
    return AfxFormatString1(IDS_ENCODING_WITH_MARK, name);
  }
  return name;
}

std::vector<std::string> EncodingChoices(const std::vector<TextFileEncoding>& encodings, std::string automatic) {
  std::vector<std::string> items{std::move(automatic)};
  for (const TextFileEncoding& encoding : encodings) items.push_back(FileEncodingName(encoding));
  return items;
}

std::optional<TextFileEncoding> ChosenEncoding(const std::vector<TextFileEncoding>& encodings, int choice) {
  // Item 0 is the automatic one; a negative or too large choice gives nothing as well. With
  // SaveEncodings, choice 5 becomes index 4, UTF-8 with its mark, while 8 is past the seven
  // entries.
  if (choice <= 0 || choice > static_cast<int>(encodings.size())) return std::nullopt;
  return encodings[static_cast<std::size_t>(choice - 1)];
}

TextFileEncoding SystemTextEncoding() { return SystemTextIsUtf8() ? kUtf8 : kGbk; }
