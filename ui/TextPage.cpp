// What the character-code and letter-case pages share: their boxes, the conversion on
// every change of the input, the shared text, Clear and Copy.
#include "ui/TextPage.h"

#include <initializer_list>
#include <new>
#include <optional>
#include <utility>

#include "engine/engine.h"
#include "framework/Edit.h"
#include "framework/WinApp.h"
#include "res/resource.h"
#include "ui/BoxInput.h"
#include "ui/CopyText.h"

namespace {

// The box's part [from, from + removed) replaced by `text`. Results stay below 1 GiB,
// so their offsets fit the edit's.
void ReplaceInBox(CEdit box, std::size_t from, std::size_t removed, const std::string& text) {
  box.ReplaceText(static_cast<int>(from), static_cast<int>(from + removed), text);
}

}  // namespace

CTextPage::CTextPage(unsigned templateId, int firstRadioId)
    : CDialog(templateId), m_firstRadioId(firstRadioId) {}

const MessageMapBase* CTextPage::GetMessageMap() const {
  static const MessageMap<CTextPage> map(
      {
          EnChange<CTextPage>(IDC_INPUT, &CTextPage::OnInputChange),
          EnChange<CTextPage>(IDC_OUTPUT, &CTextPage::OnOutputEdited),
          BnClicked<CTextPage>(IDC_CLEAR, &CTextPage::OnClear),
          BnClicked<CTextPage>(IDC_COPY, &CTextPage::OnCopy),
      },
      CDialog::GetMessageMap());
  return &map;
}

void CTextPage::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // The boxes' megabytes are not exchanged: the page reads the input box through its
  // view and hands the output box its conversions.
  DDX_Radio(pDX, m_firstRadioId, m_choice);
}

bool CTextPage::OnInitDialog() {
  CDialog::OnInitDialog();
  // The page opens with the button of the current setting checked.
  m_choice = CurrentChoice();
  UpdateData(false);
  return true;
}

std::string_view CTextPage::InputText() { return CEdit(GetDlgItem(IDC_INPUT)).TextView(m_input); }

std::size_t CTextPage::OutputSize() const { return CEdit(GetDlgItem(IDC_OUTPUT)).TextSize(); }

void CTextPage::OnInputChange() {
  UpdateData(true);
  ConvertAndShow();
}

void CTextPage::SetInputText(std::string text) {
  // A new whole text is converted whole rather than compared with the old.
  m_conversion.DropOutput();
  CEdit(GetDlgItem(IDC_INPUT)).AdoptText(std::move(text));
  ConvertAndShow();
}

void CTextPage::ConvertAndShow() {
  try {
    // The box's changes from here on are those the shared text has not taken.
    CEdit box(GetDlgItem(IDC_INPUT));
    const std::optional<TextChange> told = ChangeToldBy(box);
    ShowOutput(m_conversion.TakeInput(BoxInput(box), told, OutputSize()));
  } catch (const ResultTooLong&) {
    DropOutput();
    AfxMessageBox(LoadResourceString(IDS_RESULT_TOO_LONG), MB_ICONWARNING);
  } catch (const std::bad_alloc&) {
    // The command's dispatch reports it; the output must not stay half made.
    DropOutput();
    throw;
  }
}

void CTextPage::ShowOutput(const TextConversion::OutputEdit& edit) {
  // The boxes are multi-line edits: writing them raises no change notification, so
  // this never runs again from inside itself.
  CEdit output(GetDlgItem(IDC_OUTPUT));
  if (!edit.whole) {
    // The box lays out only the lines around the part.
    if (edit.removed != 0 || !m_conversion.Piece().empty()) {
      ReplaceInBox(output, edit.from, edit.removed, m_conversion.Piece());
    }
    return;
  }
  // The old output goes before the new one is made, which the box then keeps.
  output.AdoptText(std::string());
  m_conversion.ConvertWhole(m_output);
  output.AdoptText(std::move(m_output));
  m_output.clear();
}

void CTextPage::DropOutput() {
  m_conversion.DropOutput();
  std::string().swap(m_output);
  if (OutputSize() != 0) CEdit(GetDlgItem(IDC_OUTPUT)).AdoptText(std::string());
}

void CTextPage::ReloadFromSharedText() {
  UpdateData(false);
  const TextConversion::Reload reload = m_conversion.ReloadSharedText(InputText(), OutputSize());
  if (reload.kind == TextConversion::Reload::Kind::Nothing ||
      (reload.kind == TextConversion::Reload::Kind::Change && ShowReloadedChange(reload))) {
    // The box's changes so far are the shared text's own.
    CEdit(GetDlgItem(IDC_INPUT)).TakeChange();
    return;
  }
  // The box is written only when its text differs, as the data exchange writes.
  if (InputText() != g_sharedText) CWnd(GetDlgItem(IDC_INPUT)).SetWindowText(g_sharedText);
  m_conversion.DropOutput();
  ConvertAndShow();
}

bool CTextPage::ShowReloadedChange(const TextConversion::Reload& reload) {
  const TextChange& change = reload.input;
  try {
    ReplaceInBox(CEdit(GetDlgItem(IDC_INPUT)), change.at, change.removed,
                 g_sharedText.substr(change.at, change.inserted));
    // The box holds the shared text as the shared text holds it, unless it had a zero
    // byte or a broken character: then the box's text is converted whole.
    if (InputText() != g_sharedText) return false;
    ReplaceInBox(CEdit(GetDlgItem(IDC_OUTPUT)), reload.output.from, reload.output.removed,
                 m_conversion.Piece());
  } catch (const std::bad_alloc&) {
    DropOutput();
    throw;
  }
  return true;
}

void CTextPage::OnClear() {
  m_input.clear();
  m_output.clear();
  m_conversion.DropOutput();
  UpdateData(false);
  // Each box is written only when it holds a text, as the data exchange writes.
  for (int id : {IDC_INPUT, IDC_OUTPUT}) {
    CEdit box(GetDlgItem(id));
    if (box.TextSize() != 0) box.AdoptText(std::string());
  }
}

std::string_view CTextPage::ConvertedOutput(std::string& storage) const {
  // After Clear, or a conversion that was refused, there is none.
  if (!m_conversion.HasOutput()) return {};
  if (!m_conversion.IsOutputEdited()) return CEdit(GetDlgItem(IDC_OUTPUT)).TextView(storage);
  std::string input;
  m_conversion.Convert(CEdit(GetDlgItem(IDC_INPUT)).TextView(input), storage);
  return storage;
}

void CTextPage::CopyOutput(CWnd* owner) {
  if (m_conversion.IsOutputEdited()) {
    // Whatever the user typed into the output box gives way to the converted output.
    if (m_conversion.HasOutput()) {
      ConvertAndShow();
    } else {
      DropOutput();
    }
  }
  std::string storage;
  CopyTextToClipboard(owner, ConvertedOutput(storage));
}
