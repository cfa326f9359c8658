// CTextPage: what the two text pages share. Each has an input box (1009), an output
// box (1010) and a group of radio buttons that choose the conversion; both convert
// on every change of the input and keep it in the shared text.
#pragma once

#include <string>
#include <string_view>

#include "engine/engine.h"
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
  // Open and Paste: `text` becomes the whole input, as the input box holds it (up to a
  // zero byte, a broken character as "?"), and is converted, as after a change of the
  // input. Only the input box is written and read (not the output box and the radio
  // buttons), and the new text is converted whole rather than compared with the old.
  void SetInputText(std::string text);

  bool OnInitDialog() override;

 protected:
  CTextPage(unsigned templateId, int firstRadioId);
  void DoDataExchange(CDataExchange* pDX) override;

  // Clear (1008): empties both boxes; the shared text keeps its value.
  void OnClear();
  // Copy (1011): shows the converted output again and puts it on the clipboard.
  void OnCopy();
  // EN_CHANGE of the output box: the user typed into it, so it no longer shows m_output.
  void OnOutputEdited();

  // The page's conversion of `input` by the current setting, into `output`, whose
  // storage is reused from one conversion to the next. Throws ResultTooLong (engine.h)
  // for a result it refuses to make.
  virtual void Convert(std::string_view input, std::string& output) const = 0;
  // The same conversion after `change` turned `oldInput`, whose output is
  // `oldOutputSize` bytes long, into `newInput`: the new bytes of the output, in
  // `piece`, and the range of the old output they replace.
  virtual CodesChange ConvertChange(std::string_view oldInput, std::string_view newInput,
                                    const TextChange& change, std::size_t oldOutputSize,
                                    std::string& piece) const = 0;
  // The settings the conversion depends on, as bytes that differ when they differ.
  virtual std::string ConversionSettings() const = 0;
  // The setting byte that the radio buttons show (g_codeRadix or g_caseMode).
  virtual int CurrentChoice() const = 0;

 private:
  // What a conversion changed in m_output: nothing; the part m_replaced of the old
  // output, which m_piece now holds; or the whole of it.
  enum class OutputChange { None, Part, Whole };
  // The part of OnInputChange after the controls are read: stores the input as the
  // shared text, converts it and writes the output box.
  void ConvertAndShow();
  // m_output = the conversion of m_input: on a change of the input with the same
  // settings only around the change, else the whole text.
  OutputChange ConvertInput();
  // Empties the output, the box included, after a conversion that did not happen.
  void DropOutput();

  int m_firstRadioId;
  // What m_output is the conversion of, while m_outputCurrent: this input with these
  // settings. A keystroke then reconverts only the characters around the change.
  std::string m_converted;
  std::string m_convertedWith;
  bool m_outputCurrent = false;
  std::string m_piece;  // the reconverted bytes, its storage kept
  CodesChange m_replaced;  // the range of the old output that m_piece replaced
  // The user typed into the output box since the program last wrote it.
  bool m_outputBoxEdited = false;
};
