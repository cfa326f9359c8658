// CCasePage (tab 1, template 106): the ASCII letters of the input change case.
#pragma once

#include "ui/TextPage.h"

class CCasePage : public CTextPage {
 public:
  CCasePage();

 protected:
  const MessageMapBase* GetMessageMap() const override;
  void Convert(std::string_view input, std::string& output) const override;
  // Output offsets equal input offsets: replacing 2 bytes at 5 by 3 returns {5, 2}, with the 3
  // converted bytes in `piece`.
  CodesChange ConvertChange(std::string_view oldInput, const TextConversion::Input& newInput,
                            const TextChange& change, std::size_t oldOutputSize,
                            std::string& piece) override;
  std::string ConversionSettings() const override;
  int CurrentChoice() const override;

 private:
  // Stores the mode in g_caseMode before calling OnInputChange, because the conversion reads it
  // from there.
  void SetMode(int mode);
  void OnLower();
  void OnUpper();
  void OnSwap();
};
