// The character-code page: every character of the input becomes its code in the radix
// the radio buttons choose, followed by the separator.
#include "ui/CharCodePage.h"

#include <cstdint>
#include <string_view>

#include "engine/engine.h"
#include "framework/Edit.h"
#include "framework/text/Gbk.h"
#include "res/resource.h"
#include "ui/AsciiTableDlg.h"
#include "ui/CodesLink.h"

// Supplies CTextPage with the conversion to character codes, for a whole text or after one edit,
// through CharsToCodes and ReconvertCodes. Radix and separator are the globals g_codeRadix and
// g_separator, not members of the page. A radio button stores its choice through SetRadix, which
// then runs OnInputChange, so the radix must be set before that call.
CCharCodePage::CCharCodePage() : CTextPage(IDD_CHARCODE_PAGE, IDC_RADIO_BINARY) {}

const MessageMapBase* CCharCodePage::GetMessageMap() const {
  static const MessageMap<CCharCodePage> map(
      {
          BnClicked(IDC_ASCII_TABLE, &CCharCodePage::OnAsciiTable),
          BnClicked(IDC_RADIO_BINARY, &CCharCodePage::OnBinary),
          BnClicked(IDC_RADIO_OCTAL, &CCharCodePage::OnOctal),
          BnClicked(IDC_RADIO_DECIMAL, &CCharCodePage::OnDecimal),
          BnClicked(IDC_RADIO_HEX, &CCharCodePage::OnHex),
          EnSelChange(IDC_INPUT, &CCharCodePage::OnInputSelChange),
          EnSelChange(IDC_OUTPUT, &CCharCodePage::OnOutputSelChange),
      },
      CTextPage::GetMessageMap());
  return &map;
}

void CCharCodePage::Convert(std::string_view input, std::string& output) const {
  CharsToCodes(input, output);
}

void CCharCodePage::ConvertOutput(std::string_view input, std::string& output) {
  m_index.Convert(input, output);
}

CodesChange CCharCodePage::ConvertChange(std::string_view oldInput, const TextConversion::Input& newInput,
                                         const TextChange& change, std::size_t oldOutputSize,
                                         std::string& piece) {
  // The index answers for the text the output was made of, and reads of the new input
  // only the bytes that came in. Where it cannot (it was lost to a lack of memory), the
  // codes before the change are counted instead, in the whole new input.
  if (m_index.TextSize() == oldInput.size()) {
    std::string copy;
    return m_index.Reconvert(oldInput, change, newInput.Part(change.at, change.at + change.inserted, copy), piece);
  }
  return ReconvertCodes(oldInput, newInput.Whole(), change, oldOutputSize, piece);
}

// The radix takes exactly one byte, so two different pairs never give the same string: decimal
// with separator "," gives byte 2, then ",".
std::string CCharCodePage::ConversionSettings() const {
  // The radix byte, then the separator.
  return static_cast<char>(g_codeRadix) + g_separator;
}

int CCharCodePage::CurrentChoice() const { return g_codeRadix; }

void CCharCodePage::SetRadix(int radix) {
  g_codeRadix = static_cast<std::uint8_t>(radix);
  OnInputChange();
}

// These are choice numbers, not bases: hexadecimal stores 3, not 16.
void CCharCodePage::OnBinary() { SetRadix(0); }
void CCharCodePage::OnOctal() { SetRadix(1); }
void CCharCodePage::OnDecimal() { SetRadix(2); }
void CCharCodePage::OnHex() { SetRadix(3); }

void CCharCodePage::OnAsciiTable() {
  // No parent: the framework makes the main window its owner.
  CAsciiTableDlg dlg;
  dlg.DoModal();
}

void CCharCodePage::OnInputSelChange() { LinkFrom(IDC_INPUT); }
void CCharCodePage::OnOutputSelChange() { LinkFrom(IDC_OUTPUT); }

void CCharCodePage::LinkFrom(int box) {
  CEdit source(GetDlgItem(box));
  CEdit other(GetDlgItem(box == IDC_INPUT ? IDC_OUTPUT : IDC_INPUT));
  // The index answers for the shared text, which the input box holds while the output
  // shows its codes: neither box is read whole.
  const std::string_view text = g_sharedText;
  const std::size_t outputSize = CEdit(GetDlgItem(IDC_OUTPUT)).TextSize();
  if (!ShowsConvertedOutput() || m_index.TextSize() != text.size() || m_index.CodesSize() != outputSize) {
    ClearLink(source, other);
    return;
  }
  const LinkSource link = LinkSourceOf(source, box == IDC_INPUT ? text.size() : outputSize);
  std::size_t from = 0;
  std::size_t to = 0;
  if (box == IDC_INPUT) {
    // The box's characters at the caret (after it; at the end, before it) or in the
    // selection, then the page's, whose codes are written pair by pair (a four-byte
    // character has two codes): their codes, without the separator after the last.
    std::size_t first = link.from;
    std::size_t end = link.to;
    if (link.atCaret && first < text.size()) {
      first = link.to == text.size() ? gbk::CharStartBefore(text, text.size()) : first;
      end = gbk::CharEnd(text, first);
    }
    if (first >= end) {
      ClearLink(source, other);
      return;
    }
    from = m_index.CodesAt(text, m_index.CharStart(text, first));
    to = m_index.CodesAt(text, m_index.CharEnd(text, end - 1));
    if (to - from >= g_separator.size()) to -= g_separator.size();
  } else {
    // The characters whose codes hold the caret's place or reach into the selection,
    // as whole characters of the box.
    const std::size_t first = m_index.TextAt(text, link.from);
    const std::size_t end = m_index.CharEnd(text, link.to > link.from ? m_index.TextAt(text, link.to - 1) : first);
    from = first < text.size() ? gbk::CharStartBefore(text, first + 1) : text.size();
    to = gbk::SnapToBoundary(text, end);
  }
  ShowLink(source, other, link.atCaret, from, to);
}
