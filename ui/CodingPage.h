// CCodingPage (tab 3, template 138, "编码转换"): a text (文字, box 1009) and its codes
// (代码, box 1010) in an encoding, a style and a radix the user chooses, made one from
// the other both ways as the user types: typing or pasting into 文字 writes its codes,
// typing or pasting codes into 代码 writes the text they stand for. What cannot be
// converted (a character the encoding cannot hold, a code that is no character) is
// left out, marked where it is, and the first is named in the status line.
//
// Each character is linked to its codes: selecting characters in one box marks their
// codes in the other, and the other way round; moving the caret marks the codes of the
// character at the caret (ui/CodingConversion.h finds them by one block).
//
// 文字 is the shared text of the text pages (g_sharedText): the page shows it when
// turned to, and stores it as the user changes it, either way. The File and Edit menus
// act on the page as on the text pages: Open and Paste give 文字, Save and Copy take
// what 代码 shows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "framework/Dialog.h"
#include "framework/text/TextBoxModel.h"
#include "ui/CodingConversion.h"
#include "ui/TextConversion.h"
#include "ui/TextPageCommands.h"

class CCodingPage : public CDialog, public TextPageCommands, private TextConversion::Converter {
 public:
  CCodingPage();

  // The page is shown (or New emptied the shared text): 文字 shows the shared text and
  // 代码 its codes. Codes the user typed stay, with their text, while the shared text is
  // what they gave.
  void ReloadFromSharedText() override;
  // Open and Paste: `text` becomes 文字 (the shared text) and is converted whole.
  void SetInputText(std::string text) override;
  // What 代码 shows, which Copy and Save take: valid until the box changes, or a copy
  // in `storage`.
  std::string_view ShownCodes(std::string& storage) const;
  // Copy: 代码 on the clipboard, with `owner` as the clipboard's owner.
  void CopyCodes(CWnd* owner);
  std::string_view SavedOutput(std::string& storage) const override { return ShownCodes(storage); }
  void CopyOutput(CWnd* owner) override { CopyCodes(owner); }
  CDialog& Page() override { return *this; }
  // The program's separator changed: the codes are made again with it.
  void OnSeparatorChanged() { ConvertAgain(); }

  bool OnInitDialog() override;

  // The choices as the page has them (for tests: the engine's encodings and styles in
  // the order of the lists).
  CodingSettings Settings() const;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  const MessageMapBase* GetMessageMap() const override;

 private:
  // TextConversion::Converter: text to codes, by the page's choices.
  void Convert(std::string_view input, std::string& output) const override;
  CodesChange ConvertChange(std::string_view oldInput, const TextConversion::Input& newInput,
                            const TextChange& change, std::size_t oldOutputSize, std::string& piece) override;
  std::string ConversionSettings() const override;

  // ---- the user's changes
  void OnTextChange();
  void OnCodesChange();
  void OnTextSelChange();
  void OnCodesSelChange();
  void OnEncoding();
  void OnStyle();
  void OnPerByte();
  void OnBinary() { SetRadix(2); }
  void OnOctal() { SetRadix(8); }
  void OnDecimal() { SetRadix(10); }
  void OnHex() { SetRadix(16); }
  void SetRadix(int radix);
  void OnClear();
  void OnCopy() { CopyCodes(this); }

  // ---- converting
  // A choice changed: what the user last wrote is converted again, whichever box.
  void ConvertAgain();
  // 文字 -> 代码: stores 文字 as the shared text and shows its codes, around the change
  // where 代码 shows the codes of the shared text as it was, else whole.
  void ConvertText();
  // 代码 -> 文字: reads the codes, and 文字 (and the shared text) takes what they give.
  void ReadCodes();
  void ShowCodes(const TextConversion::OutputEdit& edit);
  // The problems of the part converted last, marked in the box it was converted from.
  void MarkProblems();
  void ShowStatus();
  // 代码 emptied after a conversion that did not happen.
  void DropCodes();

  // ---- the link: the other box marks what belongs to the caret or selection of `box`
  // (1009 文字, 1010 代码)
  void LinkFrom(int box);

  std::string_view BoxText(int box, std::string& copy) const;
  std::size_t BoxSize(int box) const;
  // The texts the conversion reads, 文字 and 代码: where 代码 was made from 文字, the
  // shared text (which 文字 holds) and nothing of 代码, so that a keystroke reads no box
  // whole; else both boxes, valid until they change or copied into the strings.
  std::pair<std::string_view, std::string_view> ConvertedTexts(std::string& textCopy, std::string& codesCopy) const;

  // The choices.
  int m_encoding = 0;  // index of kEncodings
  int m_style = 0;     // index of kCodeStyles
  int m_radixChoice = 3;  // the radio buttons: 0 binary, 1 octal, 2 decimal, 3 hexadecimal
  bool m_perByte = false;

  // Which box the user wrote last: the other is made from it.
  CodingConversion::Source m_source = CodingConversion::Source::kText;
  // Codes to text: the shared text's count when 文字 took what the codes gave.
  std::uint64_t m_readVersion = 0;
  std::string m_readSettings;

  mutable CodingConversion m_coding;
  TextConversion m_conversion{*this};
  std::string m_output;  // a whole conversion on its way to 代码
};
