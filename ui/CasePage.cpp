// The letter-case page: the ASCII letters of the input to lower case, to upper case,
// or swapped, as the radio buttons choose.
#include "ui/CasePage.h"

#include <cstdint>

#include "engine/engine.h"
#include "res/resource.h"

CCasePage::CCasePage() : CTextPage(IDD_CASE_PAGE, IDC_RADIO_LOWER) {}

const MessageMapBase* CCasePage::GetMessageMap() const {
  static const MessageMap<CCasePage> map(
      {
          BnClicked(IDC_RADIO_LOWER, &CCasePage::OnLower),
          BnClicked(IDC_RADIO_UPPER, &CCasePage::OnUpper),
          BnClicked(IDC_RADIO_SWAP, &CCasePage::OnSwap),
      },
      CTextPage::GetMessageMap());
  return &map;
}

void CCasePage::Convert(std::string_view input, std::string& output) const {
  // LowerLetters, UpperLetters or SwapLetters by g_caseMode 0, 1 or 2.
  ChangeLetterCase(input, g_caseMode, output);
}

CodesChange CCasePage::ConvertChange(std::string_view oldInput, const TextConversion::Input& newInput,
                                     const TextChange& change, std::size_t oldOutputSize, std::string& piece) {
  // Each byte is converted by itself: the output changes where the input does, and
  // only the bytes that came in are read.
  (void)oldInput;
  (void)oldOutputSize;
  std::string copy;
  ChangeLetterCase(newInput.Part(change.at, change.at + change.inserted, copy), g_caseMode, piece);
  return CodesChange{change.at, change.removed};
}

std::string CCasePage::ConversionSettings() const {
  return std::string(1, static_cast<char>(g_caseMode));
}

int CCasePage::CurrentChoice() const { return g_caseMode; }

void CCasePage::SetMode(int mode) {
  g_caseMode = static_cast<std::uint8_t>(mode);
  OnInputChange();
}

void CCasePage::OnLower() { SetMode(0); }
void CCasePage::OnUpper() { SetMode(1); }
void CCasePage::OnSwap() { SetMode(2); }
