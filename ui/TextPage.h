// CTextPage: what the two text pages share. Each has an input box (1009), an output
// box (1010) and a group of radio buttons that choose the conversion; both convert
// on every change of the input and keep it in the shared text.
//
// Each text is held once beside the shared text: the input box holds the input, which
// the page reads through a view, and the output box holds the output, which the page
// makes and hands over. The shared text doubles as the input the output is the
// conversion of, so that a keystroke reconverts only around the change.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "framework/Dialog.h"

class CTextPage : public CDialog {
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
  void ReloadFromSharedText();
  // Open and Paste: `text` becomes the whole input, as the input box holds it (up to a
  // zero byte, a broken character as "?"), and is converted whole, as after a change
  // of the input. The radio buttons are neither read nor written.
  void SetInputText(std::string text);
  // The output as last converted, which Copy and Save take, whatever the user typed
  // into the output box since: the box's text while it shows it (valid until the box
  // changes), else the conversion of the input made again into `storage`.
  std::string_view ConvertedOutput(std::string& storage) const;
  // Copy: the output box shows the converted output again, which goes on the clipboard
  // with `owner` as the clipboard's owner.
  void CopyOutput(CWnd* owner);

  bool OnInitDialog() override;

 protected:
  CTextPage(unsigned templateId, int firstRadioId);
  void DoDataExchange(CDataExchange* pDX) override;

  // Clear (1008): empties both boxes; the shared text keeps its value.
  void OnClear();
  // Copy (1011).
  void OnCopy() { CopyOutput(this); }
  // EN_CHANGE of the output box: the user typed into it, so it no longer shows the
  // converted output.
  void OnOutputEdited() { m_outputBoxEdited = true; }

  // The page's conversion of `input` by the current setting, into `output`. Throws
  // ResultTooLong (engine.h) for a result it refuses to make.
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
  // The input box's text, without a copy (valid until the box changes; with an edit
  // other than the program's box, a copy in m_input).
  std::string_view InputText();
  // The length of the output box's text.
  std::size_t OutputSize() const;
  // Whether the output box shows the conversion of the shared text as it is, with the
  // settings as they are: then a change of the input reconverts only around it.
  bool OutputFollowsSharedText(const std::string& settings) const;
  // What changed from the shared text to `input`, the input box's text, while the
  // output follows the shared text.
  TextChange InputChange(std::string_view input);
  // Stores `input` (the input box's text) as the shared text and shows its conversion
  // in the output box: around the change where the output follows the shared text,
  // else whole.
  void ConvertAndShow(std::string_view input);
  // The reconversion of `change`, which turned the shared text into `input`: the
  // output box takes only the part of its text that changed.
  void ConvertChangeAndShow(std::string_view input, const TextChange& change);
  // `input` as the shared text, converted whole into a new output for the box, the
  // old one freed first.
  void ConvertWholeAndShow(std::string_view input, std::string settings);
  // Reload when the output box shows the conversion of the input box's text, which
  // differs from the shared text: both boxes take only the part that changed. False when the page must write and convert the shared text whole instead
  // (a change of all of it, a result too long, a text the box holds otherwise).
  bool ReloadChange();
  // The shared text from `input` after `change`, counted as a change of it.
  void StoreSharedText(std::string_view input, const TextChange& change);
  // Empties the output box after a conversion that did not happen.
  void DropOutput();

  int m_firstRadioId;
  // While m_outputCurrent, the output box shows the conversion, with the settings
  // m_convertedWith, of the shared text at its count m_sharedTextVersion
  // (g_sharedTextVersion), unless the user typed into the box since.
  bool m_outputCurrent = false;
  std::string m_convertedWith;
  std::uint64_t m_sharedTextVersion = 0;
  std::string m_piece;  // the reconverted bytes, its storage kept
  // The user typed into the output box since the program last wrote it.
  bool m_outputBoxEdited = false;
};
