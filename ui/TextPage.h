// CTextPage: what the two text pages share. Each has an input box (1009), an output
// box (1010), Clear (1008), Copy (1011) and a group of radio buttons that choose the
// conversion; both convert on every change of the input and keep it in the shared
// text.
//
// Each text is held once beside the shared text: the input box holds the input, which
// the page reads through a view, and the output box holds the output, which the page
// makes and hands over. The shared text doubles as the input the output is the
// conversion of, so that a keystroke reconverts only around the change: the page's
// TextConversion decides what is made again, and the page hands it to the boxes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "framework/Dialog.h"
#include "ui/TextConversion.h"
#include "ui/TextPageCommands.h"

class CTextPage : public CDialog, public TextPageCommands, protected TextConversion::Converter {
 public:
  // A new whole input on its way to the input box (Open, Paste) and a whole conversion
  // on its way to the output box; empty in between, as the boxes hold the texts (with
  // an edit other than the program's box, m_input holds a copy of its text).
  std::string m_input;
  std::string m_output;
  int m_choice = -1;

  // Reads the input box, stores it as the shared text, converts it and writes the
  // output box. A result too long to make is refused with a message: the input stays,
  // the output box is emptied.
  void OnInputChange();
  // Takes the shared text as input and converts it (the page is being shown, or New);
  // when the boxes already show it and its conversion, nothing is made again.
  void ReloadFromSharedText() override;
  // Open and Paste: `text` becomes the whole input, as the input box holds it (up to a
  // zero byte, a broken character as "?"), and is converted whole, as after a change
  // of the input. The radio buttons are neither read nor written.
  void SetInputText(std::string text) override;
  // The output as last converted, which Copy and Save take, whatever the user typed
  // into the output box since: the box's text while it shows it (valid until the box
  // changes), else the conversion of the input made again into `storage`.
  std::string_view ConvertedOutput(std::string& storage) const;
  // Copy: the output box shows the converted output again, which goes on the clipboard
  // with `owner` as the clipboard's owner.
  void CopyOutput(CWnd* owner) override;
  // Save writes the converted output.
  std::string_view SavedOutput(std::string& storage) const override { return ConvertedOutput(storage); }
  CDialog& Page() override { return *this; }

  bool OnInitDialog() override;

 protected:
  CTextPage(unsigned templateId, int firstRadioId);
  void DoDataExchange(CDataExchange* pDX) override;
  // The entries both pages have: the boxes' changes, Clear and Copy. A page's map
  // adds its radio buttons and takes this one as its base.
  const MessageMapBase* GetMessageMap() const override;

  // The setting byte that the radio buttons show (g_codeRadix or g_caseMode).
  virtual int CurrentChoice() const = 0;
  // The output box shows the conversion of the shared text, which the input box holds,
  // with the settings as they are, and the user has not typed into it.
  bool ShowsConvertedOutput() const { return m_conversion.ShowsConversionOfSharedText(); }

 private:
  // Clear: empties both boxes; the shared text keeps its value.
  void OnClear();
  void OnCopy() { CopyOutput(this); }
  // EN_CHANGE of the output box: the user typed into it, so it no longer shows the
  // converted output.
  void OnOutputEdited() { m_conversion.OutputEdited(); }

  // The input box's text, without a copy (valid until the box changes; with an edit
  // other than the program's box, a copy in m_input).
  std::string_view InputText();
  // The length of the output box's text.
  std::size_t OutputSize() const;
  // Stores the input box's text as the shared text and shows its conversion in the
  // output box: around the change where the output follows the shared text, else
  // whole.
  void ConvertAndShow();
  // The output box takes a part of the conversion, or all of it made again.
  void ShowOutput(const TextConversion::OutputEdit& edit);
  // Reload when the output box shows the conversion of the input box's text, which
  // differs from the shared text: both boxes take only the part that changed. False
  // when the page must write and convert the shared text whole instead (the box holds
  // the text otherwise than the shared text does).
  bool ShowReloadedChange(const TextConversion::Reload& reload);
  // Empties the output box after a conversion that did not happen.
  void DropOutput();

  int m_firstRadioId;
  TextConversion m_conversion{*this};
};
