// CRadixPage (tab 2, template 137): a decimal number in binary, octal, hexadecimal
// and a radix the user types.
#pragma once

#include <string>

#include "framework/Dialog.h"

class CRadixPage : public CDialog {
 public:
  CRadixPage();

  std::string m_binary;
  std::string m_octal;
  std::string m_hex;
  std::string m_input;
  std::string m_radix;
  std::string m_custom;

  bool OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  const MessageMapBase* GetMessageMap() const override;

 private:
  void OnInputChange();
  bool CheckAndConvertInput();
  void OnRadixChange();
  void OnClear();
  void OnCopyBinary();
  void OnCopyOctal();
  void OnCopyHex();
  void OnCopyCustom();
  void CopyField(const std::string& field);

  bool m_handlingInput = false;
  bool m_inputChangedAgain = false;
};
