// CCasePage (tab 1, template 106): the ASCII letters of the input change case.
#pragma once

#include "ui/TextPage.h"

class CCasePage : public CTextPage {
 public:
  CCasePage();

 protected:
  const MessageMapBase* GetMessageMap() const override;
  std::string Convert(const std::string& input) const override;
  int CurrentChoice() const override;

 private:
  void SetMode(int mode);
  void OnLower();
  void OnUpper();
  void OnSwap();
};
