// The character-code page: every character of the input becomes its code in the radix
// the radio buttons choose, followed by the separator.
#include "ui/CharCodePage.h"

#include <cstdint>

#include "engine/engine.h"
#include "res/resource.h"
#include "ui/AsciiTableDlg.h"

CCharCodePage::CCharCodePage() : CTextPage(IDD_CHARCODE_PAGE, IDC_RADIO_BINARY) {}

const MessageMapBase* CCharCodePage::GetMessageMap() const {
  static const MessageMap<CCharCodePage> map(
      {
          BnClicked(IDC_ASCII_TABLE, &CCharCodePage::OnAsciiTable),
          BnClicked(IDC_RADIO_BINARY, &CCharCodePage::OnBinary),
          BnClicked(IDC_RADIO_OCTAL, &CCharCodePage::OnOctal),
          BnClicked(IDC_RADIO_DECIMAL, &CCharCodePage::OnDecimal),
          BnClicked(IDC_RADIO_HEX, &CCharCodePage::OnHex),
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

std::string CCharCodePage::ConversionSettings() const {
  // The radix byte, then the separator.
  return static_cast<char>(g_codeRadix) + g_separator;
}

int CCharCodePage::CurrentChoice() const { return g_codeRadix; }

void CCharCodePage::SetRadix(int radix) {
  g_codeRadix = static_cast<std::uint8_t>(radix);
  OnInputChange();
}

void CCharCodePage::OnBinary() { SetRadix(0); }
void CCharCodePage::OnOctal() { SetRadix(1); }
void CCharCodePage::OnDecimal() { SetRadix(2); }
void CCharCodePage::OnHex() { SetRadix(3); }

void CCharCodePage::OnAsciiTable() {
  // No parent: the framework makes the main window its owner.
  CAsciiTableDlg dlg;
  dlg.DoModal();
}
