// CCharCodePage (tab 0, template 136): every character of the input becomes its code.
#pragma once

#include "ui/TextPage.h"

class CCharCodePage : public CTextPage {
 public:
  CCharCodePage();

 protected:
  const MessageMapBase* GetMessageMap() const override;
  void Convert(std::string_view input, std::string& output) const override;
  CodesChange ConvertChange(std::string_view oldInput, std::string_view newInput,
                            const TextChange& change, std::size_t oldOutputSize,
                            std::string& piece) const override;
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
};
