// What the character-code and letter-case pages share: their boxes, the conversion on
// every change of the input, the shared text, Clear and Copy.
#include "ui/TextPage.h"

#include "engine/engine.h"
#include "res/resource.h"
#include "ui/CopyText.h"

CTextPage::CTextPage(unsigned templateId, int firstRadioId)
    : CDialog(templateId), m_firstRadioId(firstRadioId) {}

void CTextPage::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_INPUT, m_input);
  DDX_Text(pDX, IDC_OUTPUT, m_output);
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
  g_sharedText = m_input;
  m_output = Convert(m_input);
  // The boxes are multi-line edits: writing them raises no change notification, so
  // this never runs again from inside itself.
  UpdateData(false);
}

void CTextPage::ReloadFromSharedText() {
  m_input = g_sharedText;
  UpdateData(false);
  OnInputChange();
}

void CTextPage::OnClear() {
  m_input.clear();
  m_output.clear();
  UpdateData(false);
}

void CTextPage::OnCopy() {
  // Whatever the user typed into the output box gives way to the converted output.
  UpdateData(false);
  CopyTextToClipboard(this, m_output);
}
