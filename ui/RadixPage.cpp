#include "ui/RadixPage.h"

#include <string>
#include <utility>

#include "engine/engine.h"
#include "framework/Edit.h"
#include "framework/WinApp.h"
#include "res/resource.h"
#include "ui/CopyText.h"

CRadixPage::CRadixPage() : CDialog(IDD_RADIX_PAGE) {}

void CRadixPage::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_BINARY, m_binary);
  DDX_Text(pDX, IDC_OCTAL, m_octal);
  DDX_Text(pDX, IDC_HEX, m_hex);
  DDX_Text(pDX, IDC_NUMBER, m_input);
  DDX_Text(pDX, IDC_RADIX, m_radix);
  DDX_Text(pDX, IDC_CUSTOM, m_custom);
}

const MessageMapBase* CRadixPage::GetMessageMap() const {
  static const MessageMap<CRadixPage> map{
      EnChange(IDC_NUMBER, &CRadixPage::OnInputChange),
      EnChange(IDC_RADIX, &CRadixPage::OnRadixChange),
      BnClicked(IDC_CLEAR, &CRadixPage::OnClear),
      BnClicked(IDC_COPY_BINARY, &CRadixPage::OnCopyBinary),
      BnClicked(IDC_COPY_OCTAL, &CRadixPage::OnCopyOctal),
      BnClicked(IDC_COPY_HEX, &CRadixPage::OnCopyHex),
      BnClicked(IDC_COPY_CUSTOM, &CRadixPage::OnCopyCustom),
  };
  return &map;
}

bool CRadixPage::OnInitDialog() {
  CDialog::OnInitDialog();
  m_radix = kDefaultRadixText;
  UpdateData(false);
  return true;
}

// Runs on every change of the input, the program's own write-backs included: removing
// refused bytes writes the shorter input, which raises this change again from inside
// the write. Taking each such change one call deeper would grow the stack with every
// nested write-back; so a change that arrives while this runs is only noted, and the
// running call checks the input again until it is clean. Then the input is selected,
// as after each refusal.
void CRadixPage::OnInputChange() {
  if (m_handlingInput) {
    m_inputChangedAgain = true;
    return;
  }
  m_handlingInput = true;
  bool refused = false;
  do {
    m_inputChangedAgain = false;
    refused = CheckAndConvertInput() || refused;
  } while (m_inputChangedAgain);
  m_handlingInput = false;

  if (refused) {
    CEdit input(GetDlgItem(IDC_NUMBER));
    input.SetSel(0, -1);
    input.ScrollCaret();
  }
}

// One look at the input: refuses the bytes that are not digits (one message, all of
// them removed, the shorter input written back) or shows the number in the four
// radices. Returns whether it refused anything. One message per change, not per byte:
// a pasted text of thousands of refused bytes would otherwise hold the user in a
// message box per byte; a typed key still brings its one message.
bool CRadixPage::CheckAndConvertInput() {
  UpdateData(true);
  const int bad = FirstNonDigit(m_input);
  if (bad != -1) {
    MessageBox(LoadResourceString(IDS_NOT_A_NUMBER));
    std::erase_if(m_input, [](char byte) { return byte < '0' || byte > '9'; });
    UpdateData(false);
    return true;
  }
  const std::uint32_t value = InputValue(m_input);
  // Nothing to show for 0 or an empty input: the outputs keep what they show.
  if (value == 0) return false;
  BaseTexts outputs = BaseOutputs(value, CustomRadix(m_radix));
  m_binary = std::move(outputs.binary);
  m_octal = std::move(outputs.octal);
  m_hex = std::move(outputs.hexadecimal);
  m_custom = std::move(outputs.custom);
  UpdateData(false);
  return false;
}

// Only the digits 2 to 9 may be typed into the radix field. Resetting it to the
// default writes "6", which comes back here and recomputes the outputs in radix 6.
void CRadixPage::OnRadixChange() {
  UpdateData(true);
  if (FirstBadRadixByte(m_radix) != -1) {
    MessageBox(LoadResourceString(IDS_NOT_A_RADIX));
    m_radix = kDefaultRadixText;
    UpdateData(false);
    return;
  }
  if (!m_radix.empty()) OnInputChange();
}

// The input is emptied first and on its own: its write-back runs OnInputChange, which
// reads every box into the members, the custom output included, since that one comes
// after the input in the exchange. Emptying the outputs afterwards keeps that read
// from bringing the old custom output back; the radix keeps its value.
void CRadixPage::OnClear() {
  m_input.clear();
  UpdateData(false);
  m_binary.clear();
  m_octal.clear();
  m_hex.clear();
  m_custom.clear();
  UpdateData(false);
}

void CRadixPage::OnCopyBinary() { CopyField(m_binary); }
void CRadixPage::OnCopyOctal() { CopyField(m_octal); }
void CRadixPage::OnCopyHex() { CopyField(m_hex); }
void CRadixPage::OnCopyCustom() { CopyField(m_custom); }

// The boxes show the members again first, so what is copied is what the box shows.
void CRadixPage::CopyField(const std::string& field) {
  UpdateData(false);
  CopyTextToClipboard(this, field);
}
