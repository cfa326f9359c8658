// CCharCodePage (tab 0, template 136): every character of the input becomes its code.
// Each character is linked to its code: selecting characters in the input marks their
// codes in the output and the other way round, and the caret marks the code of the
// character at it, while the output shows the codes of the input.
#pragma once

#include "ui/TextPage.h"

class CCharCodePage : public CTextPage {
 public:
  CCharCodePage();

 protected:
  const MessageMapBase* GetMessageMap() const override;
  void Convert(std::string_view input, std::string& output) const override;
  void ConvertOutput(std::string_view input, std::string& output) override;
  CodesChange ConvertChange(std::string_view oldInput, const TextConversion::Input& newInput,
                            const TextChange& change, std::size_t oldOutputSize,
                            std::string& piece) override;
  std::string ConversionSettings() const override;
  int CurrentChoice() const override;

 private:
  void SetRadix(int radix);
  void OnBinary();
  void OnOctal();
  void OnDecimal();
  void OnHex();
  // "ASCII码表" (1012): the ASCII table, modal.
  void OnAsciiTable();
  // The user moved the caret or the selection in the input (1009) or the output (1010)
  // box: the other marks what belongs to it, through the index (a block's walk).
  void OnInputSelChange();
  void OnOutputSelChange();
  void LinkFrom(int box);

  // Where the codes of each block of the input begin in the output, made with the
  // output and kept up to date by each change: a keystroke does not count the codes
  // before it.
  CodesIndex m_index;
};
