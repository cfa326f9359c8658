// A text page's conversion of the shared text: when a change of the input is made
// again only around the change, and when the whole output is made again.
#include "ui/TextConversion.h"

#include <algorithm>
#include <utility>

namespace {

// Whether `change` replaces all of `oldText` (a paste over all of it, New): such a
// change is converted whole, straight into a new output.
bool ReplacesAll(const TextChange& change, std::string_view oldText) {
  return change.at == 0 && change.removed == oldText.size();
}

TextChange WholeChange(std::size_t inputSize) { return TextChange{0, g_sharedText.size(), inputSize}; }

}  // namespace

std::string_view TextConversion::StringInput::Part(std::size_t from, std::size_t to, std::string&) const {
  to = std::min(to, m_text.size());
  from = std::min(from, to);
  return m_text.substr(from, to - from);
}

bool TextConversion::FollowsSharedText(const std::string& settings) const {
  return m_current && !m_outputEdited && m_version == g_sharedTextVersion && settings == m_settings;
}

TextChange TextConversion::InputChange(const Input& input, const std::optional<TextChange>& told) {
  // The box's account is taken where it fits the two texts; the texts are compared
  // only with an edit that does not keep one.
  if (told && told->at + told->removed <= g_sharedText.size() &&
      g_sharedText.size() - told->removed + told->inserted == input.Size()) {
    return *told;
  }
  return ChangeBetween(g_sharedText, input.Whole());
}

void TextConversion::StoreSharedText(const Input& input, const TextChange& change) {
  std::string copy;
  g_sharedText.replace(change.at, change.removed, input.Part(change.at, change.at + change.inserted, copy));
  ++g_sharedTextVersion;
}

TextConversion::OutputEdit TextConversion::TakeInput(const Input& input, const std::optional<TextChange>& told,
                                                     std::size_t outputSize) {
  std::string settings = m_converter.ConversionSettings();
  const TextChange change = FollowsSharedText(settings) ? InputChange(input, told) : WholeChange(input.Size());
  if (ReplacesAll(change, g_sharedText)) {
    m_current = false;
    StoreSharedText(input, WholeChange(input.Size()));
    m_wholeSettings = std::move(settings);
    return OutputEdit{true, 0, 0};
  }
  CodesChange replaced;
  try {
    replaced = m_converter.ConvertChange(g_sharedText, input, change, outputSize, m_piece);
  } catch (...) {
    // The shared text is the input whether or not it could be converted.
    m_current = false;
    StoreSharedText(input, change);
    throw;
  }
  StoreSharedText(input, change);
  m_version = g_sharedTextVersion;
  return OutputEdit{false, replaced.from, replaced.removed};
}

void TextConversion::ConvertWhole(std::string& output) {
  m_current = false;
  m_converter.ConvertOutput(g_sharedText, output);
  m_outputEdited = false;
  m_settings = std::move(m_wholeSettings);
  m_wholeSettings.clear();
  m_version = g_sharedTextVersion;
  m_current = true;
}

TextConversion::Reload TextConversion::ReloadSharedText(std::string_view shown, std::size_t outputSize) {
  // The output box shows the conversion of what the input box shows.
  if (!m_current || m_outputEdited || m_converter.ConversionSettings() != m_settings) return Reload{};
  if (shown == g_sharedText) {
    // Nothing to make again: the shared text is what this page last converted.
    m_version = g_sharedTextVersion;
    return Reload{Reload::Kind::Nothing, {}, {}};
  }
  const TextChange change = ChangeBetween(shown, g_sharedText);
  if (ReplacesAll(change, shown)) return Reload{};
  CodesChange replaced;
  try {
    replaced = m_converter.ConvertChange(shown, StringInput(g_sharedText), change, outputSize, m_piece);
  } catch (const ResultTooLong&) {
    return Reload{};  // converted whole, which refuses it with the message
  }
  m_version = g_sharedTextVersion;
  return Reload{Reload::Kind::Change, change, OutputEdit{false, replaced.from, replaced.removed}};
}

void TextConversion::DropOutput() {
  m_current = false;
  m_outputEdited = false;
}

void TextConversion::TakeUnconvertedInput(std::string_view input) {
  DropOutput();
  StoreSharedText(StringInput(input), WholeChange(input.size()));
}

void TextConversion::ClearSharedText() {
  g_sharedText.clear();
  ++g_sharedTextVersion;
}
