// CTextPage: what the two text pages share. Each has an input box (1009), an output
// box (1010) and a group of radio buttons that choose the conversion; both convert
// on every change of the input and keep it in the shared text.
#pragma once

#include <string>
#include <string_view>

#include "framework/Dialog.h"

class CTextPage : public CDialog {
 public:
  std::string m_input;
  std::string m_output;
  int m_choice = -1;

  // Reads the controls, stores the input as the shared text, converts it and writes
  // the members back. A result too long to make is refused with a message: the input
  // stays, the output box is emptied.
  void OnInputChange();
  // Takes the shared text as input and converts it (the page is being shown, or New).
  void ReloadFromSharedText();

  bool OnInitDialog() override;

 protected:
  CTextPage(unsigned templateId, int firstRadioId);
  void DoDataExchange(CDataExchange* pDX) override;

  // Clear (1008): empties both boxes; the shared text keeps its value.
  void OnClear();
  // Copy (1011): shows the converted output again and puts it on the clipboard.
  void OnCopy();

  // The page's conversion of `input` by the current setting, into `output`, whose
  // storage is reused from one conversion to the next. Throws ResultTooLong (engine.h)
  // for a result it refuses to make.
  virtual void Convert(std::string_view input, std::string& output) const = 0;
  // The setting byte that the radio buttons show (g_codeRadix or g_caseMode).
  virtual int CurrentChoice() const = 0;

 private:
  // Empties the output, the box included, after a conversion that did not happen.
  void DropOutput();

  int m_firstRadioId;
};
