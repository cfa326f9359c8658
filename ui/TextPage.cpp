// What the character-code and letter-case pages share: their boxes, the conversion on
// every change of the input, the shared text, Clear and Copy.
#include "ui/TextPage.h"

#include <new>

#include "engine/engine.h"
#include "framework/Edit.h"
#include "framework/WinApp.h"
#include "res/resource.h"
#include "ui/CopyText.h"

CTextPage::CTextPage(unsigned templateId, int firstRadioId)
    : CDialog(templateId), m_firstRadioId(firstRadioId) {}

void CTextPage::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_INPUT, m_input);
  // The output box is only written: what the user types into it gives way to the next
  // conversion, Copy and Clear, so reading its megabytes back would only copy them.
  if (!pDX->m_bSaveAndValidate) DDX_Text(pDX, IDC_OUTPUT, m_output);
  DDX_Radio(pDX, m_firstRadioId, m_choice);
}

bool CTextPage::OnInitDialog() {
  CDialog::OnInitDialog();
  // The page opens with the button of the current setting checked.
  m_choice = CurrentChoice();
  UpdateData(false);
  return true;
}

void CTextPage::OnInputChange() {
  UpdateData(true);
  ConvertAndShow();
}

void CTextPage::SetInputText(std::string text) {
  m_input = std::move(text);
  if (WindowHandle input = GetDlgItem(IDC_INPUT)) {
    // The box keeps the text as it can hold it (up to a zero byte, a broken character
    // as "?"); reading it back costs a copy, less than looking for what it changed.
    CWnd box(input);
    box.SetWindowText(m_input);
    m_input = box.GetWindowText();
  }
  m_outputCurrent = false;
  ConvertAndShow();
}

void CTextPage::ConvertAndShow() {
  g_sharedText = m_input;
  OutputChange change = OutputChange::None;
  try {
    change = ConvertInput();
  } catch (const ResultTooLong&) {
    DropOutput();
    AfxMessageBox(LoadResourceString(IDS_RESULT_TOO_LONG), MB_ICONWARNING);
    return;
  } catch (const std::bad_alloc&) {
    // The command's dispatch reports it; the output must not stay half made.
    DropOutput();
    throw;
  }
  // Writing the members back (UpdateData(false)) would compare both boxes with them,
  // a copy of megabytes each: the input box holds m_input, just read or written, and
  // the radio buttons show the setting they were read as, so only the output box is
  // written, when its text changed, and where the box still shows the old output only
  // the part that changed, so that it lays out only the lines around it. The boxes
  // are multi-line edits: writing them raises no change notification, so this never
  // runs again from inside itself.
  WindowHandle output = GetDlgItem(IDC_OUTPUT);
  if (output == nullptr) return;
  if (m_outputBoxEdited || change == OutputChange::Whole) {
    CWnd(output).SetWindowText(m_output);
  } else if (change == OutputChange::Part) {
    // Results stay below 1 GiB, so their offsets fit the edit's.
    const auto from = static_cast<int>(m_replaced.from);
    CEdit(output).ReplaceText(from, from + static_cast<int>(m_replaced.removed), m_piece);
  }
  m_outputBoxEdited = false;
}

CTextPage::OutputChange CTextPage::ConvertInput() {
  std::string settings = ConversionSettings();
  const TextChange change = m_outputCurrent && settings == m_convertedWith
                                ? ChangeBetween(m_converted, m_input)
                                : TextChange{0, m_converted.size(), m_input.size()};
  // A change of the whole text (a paste over all of it) is converted whole, straight
  // into the output.
  if (change.at != 0 || change.removed != m_converted.size()) {
    m_replaced = ConvertChange(m_converted, m_input, change, m_output.size(), m_piece);
    m_output.replace(m_replaced.from, m_replaced.removed, m_piece);
    m_converted.replace(change.at, change.removed, m_input, change.at, change.inserted);
    const bool changed = m_replaced.removed != 0 || !m_piece.empty();
    return changed ? OutputChange::Part : OutputChange::None;
  }
  m_outputCurrent = false;
  Convert(m_input, m_output);
  m_converted = m_input;
  m_convertedWith = std::move(settings);
  m_outputCurrent = true;
  return OutputChange::Whole;
}

void CTextPage::DropOutput() {
  m_outputCurrent = false;
  m_outputBoxEdited = false;
  std::string().swap(m_output);
  if (WindowHandle output = GetDlgItem(IDC_OUTPUT)) CWnd(output).SetWindowText(m_output);
}

void CTextPage::ReloadFromSharedText() {
  m_input = g_sharedText;
  UpdateData(false);
  OnInputChange();
}

void CTextPage::OnClear() {
  m_input.clear();
  m_output.clear();
  m_outputCurrent = false;
  UpdateData(false);
}

void CTextPage::OnOutputEdited() { m_outputBoxEdited = true; }

void CTextPage::OnCopy() {
  // Whatever the user typed into the output box gives way to the converted output.
  UpdateData(false);
  CopyTextToClipboard(this, m_output);
}
