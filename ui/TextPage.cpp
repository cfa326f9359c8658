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
#include "ui/CopyText.h"

namespace {

// Whether `change` replaces all of `oldText` (a paste over all of it, New): such a
// change is converted whole, straight into a new output.
bool ReplacesAll(const TextChange& change, std::string_view oldText) {
  return change.at == 0 && change.removed == oldText.size();
}

}  // namespace

CTextPage::CTextPage(unsigned templateId, int firstRadioId)
    : CDialog(templateId), m_firstRadioId(firstRadioId) {}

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

std::size_t CTextPage::OutputSize() const {
  std::string copy;
  return CEdit(GetDlgItem(IDC_OUTPUT)).TextView(copy).size();
}

bool CTextPage::OutputFollowsSharedText(const std::string& settings) const {
  return m_outputCurrent && !m_outputBoxEdited && m_sharedTextVersion == g_sharedTextVersion &&
         settings == m_convertedWith;
}

void CTextPage::OnInputChange() {
  UpdateData(true);
  ConvertAndShow(InputText());
}

void CTextPage::SetInputText(std::string text) {
  // A new whole text is converted whole rather than compared with the old.
  m_outputCurrent = false;
  CEdit(GetDlgItem(IDC_INPUT)).AdoptText(std::move(text));
  ConvertAndShow(InputText());
}

void CTextPage::ConvertAndShow(std::string_view input) {
  std::string settings = ConversionSettings();
  try {
    const TextChange change = OutputFollowsSharedText(settings)
                                  ? InputChange(input)
                                  : TextChange{0, g_sharedText.size(), input.size()};
    if (ReplacesAll(change, g_sharedText)) {
      ConvertWholeAndShow(input, std::move(settings));
    } else {
      ConvertChangeAndShow(input, change);
    }
  } catch (const ResultTooLong&) {
    DropOutput();
    AfxMessageBox(LoadResourceString(IDS_RESULT_TOO_LONG), MB_ICONWARNING);
  } catch (const std::bad_alloc&) {
    // The command's dispatch reports it; the output must not stay half made.
    DropOutput();
    throw;
  }
}

TextChange CTextPage::InputChange(std::string_view input) {
  // The box tells what changed since the shared text was last made its text; the
  // texts are compared only with an edit that does not keep that.
  if (const std::optional<CEdit::Change> told = CEdit(GetDlgItem(IDC_INPUT)).TakeChange()) {
    const TextChange change{static_cast<std::size_t>(told->at), static_cast<std::size_t>(told->removed),
                            static_cast<std::size_t>(told->inserted)};
    if (change.at + change.removed <= g_sharedText.size() &&
        g_sharedText.size() - change.removed + change.inserted == input.size()) {
      return change;
    }
  }
  return ChangeBetween(g_sharedText, input);
}

void CTextPage::ConvertChangeAndShow(std::string_view input, const TextChange& change) {
  // The boxes are multi-line edits: writing them raises no change notification, so
  // this never runs again from inside itself.
  CEdit output(GetDlgItem(IDC_OUTPUT));
  CodesChange replaced;
  try {
    replaced = ConvertChange(g_sharedText, input, change, OutputSize(), m_piece);
  } catch (...) {
    // The shared text is the input whether or not it could be converted.
    StoreSharedText(input, change);
    throw;
  }
  StoreSharedText(input, change);
  m_sharedTextVersion = g_sharedTextVersion;
  if (replaced.removed == 0 && m_piece.empty()) return;
  // The box lays out only the lines around the part. Results stay below 1 GiB, so
  // their offsets fit the edit's.
  const auto from = static_cast<int>(replaced.from);
  output.ReplaceText(from, from + static_cast<int>(replaced.removed), m_piece);
}

void CTextPage::ConvertWholeAndShow(std::string_view input, std::string settings) {
  m_outputCurrent = false;
  StoreSharedText(input, TextChange{0, g_sharedText.size(), input.size()});
  CEdit output(GetDlgItem(IDC_OUTPUT));
  // The old output goes before the new one is made, which the box then keeps.
  output.AdoptText(std::string());
  Convert(input, m_output);
  output.AdoptText(std::move(m_output));
  m_output.clear();
  m_outputBoxEdited = false;
  m_convertedWith = std::move(settings);
  m_sharedTextVersion = g_sharedTextVersion;
  m_outputCurrent = true;
}

void CTextPage::StoreSharedText(std::string_view input, const TextChange& change) {
  g_sharedText.replace(change.at, change.removed, input.substr(change.at, change.inserted));
  ++g_sharedTextVersion;
  // The box's changes from here on are those the shared text has not taken.
  CEdit(GetDlgItem(IDC_INPUT)).TakeChange();
}

void CTextPage::DropOutput() {
  m_outputCurrent = false;
  m_outputBoxEdited = false;
  std::string().swap(m_output);
  if (OutputSize() != 0) CEdit(GetDlgItem(IDC_OUTPUT)).AdoptText(std::string());
}

void CTextPage::ReloadFromSharedText() {
  UpdateData(false);
  // The output box shows the conversion of what the input box shows.
  const bool outputFollowsInput =
      m_outputCurrent && !m_outputBoxEdited && ConversionSettings() == m_convertedWith;
  if (outputFollowsInput && InputText() == g_sharedText) {
    // Nothing to make again: the shared text is what this page last converted.
    m_sharedTextVersion = g_sharedTextVersion;
    CEdit(GetDlgItem(IDC_INPUT)).TakeChange();
    return;
  }
  if (outputFollowsInput && ReloadChange()) return;
  // The box is written only when its text differs, as the data exchange writes.
  if (InputText() != g_sharedText) CWnd(GetDlgItem(IDC_INPUT)).SetWindowText(g_sharedText);
  m_outputCurrent = false;
  ConvertAndShow(InputText());
}

bool CTextPage::ReloadChange() {
  const std::string_view shown = InputText();
  const TextChange change = ChangeBetween(shown, g_sharedText);
  if (ReplacesAll(change, shown)) return false;
  CodesChange replaced;
  try {
    replaced = ConvertChange(shown, g_sharedText, change, OutputSize(), m_piece);
  } catch (const ResultTooLong&) {
    return false;  // converted whole, which refuses it with the message
  }
  try {
    CEdit(GetDlgItem(IDC_INPUT))
        .ReplaceText(static_cast<int>(change.at), static_cast<int>(change.at + change.removed),
                     g_sharedText.substr(change.at, change.inserted));
    // The box holds the shared text as the shared text holds it, unless it had a zero
    // byte or a broken character: then the box's text is converted whole.
    if (InputText() != g_sharedText) return false;
    const auto from = static_cast<int>(replaced.from);
    CEdit(GetDlgItem(IDC_OUTPUT)).ReplaceText(from, from + static_cast<int>(replaced.removed), m_piece);
  } catch (const std::bad_alloc&) {
    DropOutput();
    throw;
  }
  m_sharedTextVersion = g_sharedTextVersion;
  CEdit(GetDlgItem(IDC_INPUT)).TakeChange();
  return true;
}

void CTextPage::OnClear() {
  m_input.clear();
  m_output.clear();
  m_outputCurrent = false;
  m_outputBoxEdited = false;
  UpdateData(false);
  // Each box is written only when it holds a text, as the data exchange writes.
  for (int id : {IDC_INPUT, IDC_OUTPUT}) {
    CEdit box(GetDlgItem(id));
    std::string copy;
    if (!box.TextView(copy).empty()) box.AdoptText(std::string());
  }
}

std::string_view CTextPage::ConvertedOutput(std::string& storage) const {
  // After Clear, or a conversion that was refused, there is none.
  if (!m_outputCurrent) return {};
  if (!m_outputBoxEdited) return CEdit(GetDlgItem(IDC_OUTPUT)).TextView(storage);
  std::string input;
  Convert(CEdit(GetDlgItem(IDC_INPUT)).TextView(input), storage);
  return storage;
}

void CTextPage::CopyOutput(CWnd* owner) {
  if (m_outputBoxEdited) {
    // Whatever the user typed into the output box gives way to the converted output.
    if (m_outputCurrent) {
      ConvertAndShow(InputText());
    } else {
      DropOutput();
    }
  }
  std::string storage;
  CopyTextToClipboard(owner, ConvertedOutput(storage));
}
