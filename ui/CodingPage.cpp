// The coding page: a text and its codes in any encoding, both ways, each character
// linked to its codes.
#include "ui/CodingPage.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <new>
#include <optional>
#include <utility>

#include "engine/engine.h"
#include "framework/Button.h"
#include "framework/ComboBox.h"
#include "framework/Edit.h"
#include "framework/FormatString.h"
#include "framework/WinApp.h"
#include "res/resource.h"
#include "ui/BoxInput.h"
#include "ui/CodesLink.h"
#include "ui/CopyText.h"

namespace {

// The texts of the choices, in the order of kEncodings and kCodeStyles.
constexpr unsigned kEncodingNames[] = {IDS_ENCODING_GBK,    IDS_ENCODING_GB18030, IDS_ENCODING_BIG5,
                                       IDS_ENCODING_UTF8,   IDS_ENCODING_UTF16LE, IDS_ENCODING_UTF16BE,
                                       IDS_ENCODING_UNICODE};
constexpr unsigned kStyleNames[] = {IDS_STYLE_PLAIN, IDS_STYLE_C,    IDS_STYLE_ESCAPE, IDS_STYLE_URL,
                                    IDS_STYLE_UPLUS, IDS_STYLE_JAVA, IDS_STYLE_HTML};
// These check only that the counts match. The order has to be kept by hand, since one index picks
// both the shown name and the value in Settings.
static_assert(std::size(kEncodingNames) == std::size(kEncodings));
static_assert(std::size(kStyleNames) == std::size(kCodeStyles));

// In the order of the radio buttons from IDC_RADIO_BINARY on, because m_radixChoice is both the
// chosen button and the index here: choice 3 is radix 16.
constexpr int kRadices[] = {2, 8, 10, 16};

// `encoding` must be one of kEncodings: its position there is the index of its name, and a value
// not found would index past the last name.
std::string EncodingText(Encoding encoding) {
  const auto at = std::find(std::begin(kEncodings), std::end(kEncodings), encoding) - std::begin(kEncodings);
  return LoadResourceString(kEncodingNames[at]);
}

std::string Number(std::uint64_t n) {
  // The largest 64-bit number has 20 digits, so to_chars always has room and its error code need
  // not be looked at.
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  return std::string(digits, end);
}

// U+1F600: how the status line names a character beside itself.
std::string CodePointText(char32_t c) {
  // 32 bits are at most 8 hex digits, so this cannot run out.
  char digits[12];
  const auto end = std::to_chars(digits, digits + sizeof digits, static_cast<std::uint32_t>(c), 16).ptr;
  std::string text(digits, end);
  for (char& d : text) d = static_cast<char>(std::toupper(static_cast<unsigned char>(d)));
  // Pads to at least four digits: 41 becomes U+0041, while the five digits of 1F600 stay as they
  // are.
  return "U+" + std::string(text.size() < 4 ? 4 - text.size() : 0, '0') + text;
}

// Two digits a byte, high half first, with nothing between: bytes 0x81 0x20 give "8120". The loop
// reads unsigned bytes, as a negative char would index before kDigits.
std::string HexBytes(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char b : bytes) {
    hex += kDigits[b >> 4];
    hex += kDigits[b & 0xF];
  }
  return hex;
}

// Boxes hold less than 1 GiB, so their offsets fit the edit's.
int Offset(std::size_t offset) { return static_cast<int>(offset); }

}  // namespace

CCodingPage::CCodingPage() : CDialog(IDD_CODING_PAGE) {}

const MessageMapBase* CCodingPage::GetMessageMap() const {
  // Built on the first call and shared by all pages of this class; messages not listed here go on
  // to CDialog's map.
  static const MessageMap<CCodingPage> map(
      {
          EnChange(IDC_INPUT, &CCodingPage::OnTextChange),
          EnChange(IDC_OUTPUT, &CCodingPage::OnCodesChange),
          EnSelChange(IDC_INPUT, &CCodingPage::OnTextSelChange),
          EnSelChange(IDC_OUTPUT, &CCodingPage::OnCodesSelChange),
          CbnSelChange(IDC_ENCODING, &CCodingPage::OnEncoding),
          CbnSelChange(IDC_CODE_STYLE, &CCodingPage::OnStyle),
          BnClicked(IDC_PER_BYTE, &CCodingPage::OnPerByte),
          BnClicked(IDC_RADIO_BINARY, &CCodingPage::OnBinary),
          BnClicked(IDC_RADIO_OCTAL, &CCodingPage::OnOctal),
          BnClicked(IDC_RADIO_DECIMAL, &CCodingPage::OnDecimal),
          BnClicked(IDC_RADIO_HEX, &CCodingPage::OnHex),
          BnClicked(IDC_CLEAR, &CCodingPage::OnClear),
          BnClicked(IDC_COPY, &CCodingPage::OnCopy),
      },
      CDialog::GetMessageMap());
  return &map;
}

void CCodingPage::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Radio(pDX, IDC_RADIO_BINARY, m_radixChoice);
}

bool CCodingPage::OnInitDialog() {
  CDialog::OnInitDialog();
  CComboBox encodings(GetDlgItem(IDC_ENCODING));
  // The strings go in by table order, so the position the list later reports can be used as an
  // index into kEncodings.
  for (unsigned name : kEncodingNames) encodings.AddString(LoadResourceString(name));
  encodings.SetCurSel(m_encoding);
  CComboBox styles(GetDlgItem(IDC_CODE_STYLE));
  for (unsigned name : kStyleNames) styles.AddString(LoadResourceString(name));
  styles.SetCurSel(m_style);
  CButton(GetDlgItem(IDC_PER_BYTE)).SetCheck(m_perByte ? 1 : 0);
  // Sets the radio buttons from m_radixChoice. Like the selections and the check set above, this
  // sends no command back to the page, so nothing is converted yet.
  UpdateData(false);
  return true;
}

CodingSettings CCodingPage::Settings() const {
  CodingSettings settings;
  settings.encoding = kEncodings[m_encoding];
  settings.style = kCodeStyles[m_style];
  settings.radix = kRadices[m_radixChoice];
  settings.perByte = m_perByte;
  settings.separator = g_separator;
  return settings;
}

// ---- the conversion of 文字 into 代码 -----------------------------------------------

void CCodingPage::Convert(std::string_view input, std::string& output) const {
  // Const, yet it replaces what m_coding answers for: the links, the marks, the status line and
  // ConvertChange all rely on the blocks this call leaves there.
  m_coding.ConvertText(input, Settings(), output);
}

// Valid only while m_coding still answers for `oldInput`, since the returned range is counted in
// the codes made from it. m_coding answers for the new text afterwards.
CodesChange CCodingPage::ConvertChange(std::string_view oldInput, const TextConversion::Input& newInput,
                                       const TextChange& change, std::size_t /*oldOutputSize*/,
                                       std::string& piece) {
  // Only the part of the new text around the change is read.
  const CodingConversion::TextPart part = [&newInput](std::size_t from, std::size_t to, std::string& copy) {
    return newInput.Part(from, to, copy);
  };
  return m_coding.ReconvertText(oldInput, newInput.Size(), part, change, piece);
}

// The settings as one string to compare. The four single bytes come first and the separator, the
// only part of varying length, last, so its characters cannot be confused with another field. A
// new setting that alters the conversion has to be added here too, or ReloadFromSharedText would
// take codes read by the old one as current.
std::string CCodingPage::ConversionSettings() const {
  const CodingSettings s = Settings();
  std::string bytes;
  bytes += static_cast<char>(s.encoding);
  bytes += static_cast<char>(s.style);
  bytes += static_cast<char>(s.radix);
  bytes += static_cast<char>(s.perByte ? 1 : 0);
  return bytes + s.separator;
}

// The view may lie in `copy`, so the caller has to keep `copy` alive and unchanged as long as it
// uses the view.
std::string_view CCodingPage::BoxText(int box, std::string& copy) const {
  return CEdit(GetDlgItem(box)).TextView(copy);
}

std::size_t CCodingPage::BoxSize(int box) const { return CEdit(GetDlgItem(box)).TextSize(); }

std::pair<std::string_view, std::string_view> CCodingPage::ConvertedTexts(std::string& textCopy,
                                                                          std::string& codesCopy) const {
  // With codes made from the text, the shared text can stand for the box, which saves reading it.
  // The codes are then given as empty, since m_coding finds them by converting a block again. In
  // the other direction both boxes are read.
  if (m_coding.source() == CodingConversion::Source::kText && m_coding.TextSize() == g_sharedText.size() &&
      BoxSize(IDC_INPUT) == g_sharedText.size()) {
    return {g_sharedText, {}};
  }
  return {BoxText(IDC_INPUT, textCopy), BoxText(IDC_OUTPUT, codesCopy)};
}

void CCodingPage::OnTextChange() {
  if (m_source != CodingConversion::Source::kText) {
    // 代码 held the user's codes, not the codes of 文字: they are made whole.
    m_source = CodingConversion::Source::kText;
    m_conversion.DropOutput();
    // These marks came from reading the codes. MarkProblems will now write to the text's box only,
    // so they would otherwise stay.
    CEdit(GetDlgItem(IDC_OUTPUT)).SetMarks(textbox::MarkKind::Error, {});
  }
  ConvertText();
}

void CCodingPage::ConvertText() {
  try {
    CEdit box(GetDlgItem(IDC_INPUT));
    const std::optional<TextChange> told = ChangeToldBy(box);
    // The codes box's present size goes along because an edit of part of the codes is counted in
    // what that box holds now.
    ShowCodes(m_conversion.TakeInput(BoxInput(box), told, BoxSize(IDC_OUTPUT)));
    MarkProblems();
  } catch (const ResultTooLong&) {
    // Done before the message is shown, so that no codes of an earlier text stand beside the new
    // one while it is open. m_coding is empty too, so ShowStatus has no old problem to report.
    DropCodes();
    AfxMessageBox(LoadResourceString(IDS_RESULT_TOO_LONG), MB_ICONWARNING);
  } catch (const std::bad_alloc&) {
    DropCodes();
    // Only the codes are given up here; the failure itself goes on to the caller, and ShowStatus
    // is not reached.
    throw;
  }
  ShowStatus();
}

void CCodingPage::ShowCodes(const TextConversion::OutputEdit& edit) {
  // Both boxes are multi-line edits: writing them raises no change notification.
  CEdit codes(GetDlgItem(IDC_OUTPUT));
  if (!edit.whole) {
    // An edit that removes nothing and brings nothing leaves the box untouched. Otherwise the
    // range is in the old codes: from 10 with 3 removed replaces [10, 13) by the piece.
    if (edit.removed != 0 || !m_conversion.Piece().empty()) {
      codes.ReplaceText(Offset(edit.from), Offset(edit.from + edit.removed), m_conversion.Piece());
    }
    return;
  }
  // Emptied before converting, so the old codes need not be held beside the new ones, and a
  // conversion that throws leaves no outdated codes.
  codes.AdoptText(std::string());
  m_conversion.ConvertWhole(m_output);
  codes.AdoptText(std::move(m_output));
  // A moved-from string may hold anything, so it is emptied explicitly before its next use.
  m_output.clear();
}

void CCodingPage::DropCodes() {
  m_conversion.DropOutput();
  m_coding.Clear();
  // Swapping with a temporary gives the memory back, which clear() need not do; this matters after
  // running out of it.
  std::string().swap(m_output);
  if (BoxSize(IDC_OUTPUT) != 0) CEdit(GetDlgItem(IDC_OUTPUT)).AdoptText(std::string());
  CEdit(GetDlgItem(IDC_INPUT)).SetMarks(textbox::MarkKind::Error, {});
}

// ---- the reading of 代码 into 文字 ---------------------------------------------------

void CCodingPage::OnCodesChange() {
  // ConvertAgain and ReloadFromSharedText choose their direction by this, so from now on a new
  // setting reads the codes again and does not overwrite them.
  m_source = CodingConversion::Source::kCodes;
  // 代码 is the user's now, not the codes of 文字.
  m_conversion.DropOutput();
  ReadCodes();
}

// Reads all the codes on each call; only the writing of the text is limited to what changed.
void CCodingPage::ReadCodes() {
  std::string copy;
  const std::string_view codes = BoxText(IDC_OUTPUT, copy);
  std::string text;
  m_coding.ReadCodes(codes, Settings(), text);
  // 文字 takes only what differs, which it lays out again.
  CEdit box(GetDlgItem(IDC_INPUT));
  std::string shownCopy;
  const TextChange change = ChangeBetween(box.TextView(shownCopy), text);
  if (change.removed != 0 || change.inserted != 0) {
    // With at 2, removed 1 and inserted 3, bytes [2, 3) of the box give way to bytes [2, 5) of the
    // new text.
    box.ReplaceText(Offset(change.at), Offset(change.at + change.removed), text.substr(change.at, change.inserted));
  }
  box.TakeChange();
  // Marks left from a conversion of the text; the problems of a reading are marked in the codes
  // box.
  box.SetMarks(textbox::MarkKind::Error, {});
  m_conversion.TakeUnconvertedInput(text);
  // Noted after the text has been handed over, so that ReloadFromSharedText can tell by the number
  // alone that nobody has stored another text since.
  m_readVersion = g_sharedTextVersion;
  m_readSettings = ConversionSettings();
  MarkProblems();
  ShowStatus();
}

void CCodingPage::MarkProblems() {
  // Problems lie in the side that was converted, so m_coding's own source decides the box. Only
  // marks within the part converted again are replaced; those outside it remain.
  const int box = m_coding.source() == CodingConversion::Source::kText ? IDC_INPUT : IDC_OUTPUT;
  CEdit(GetDlgItem(box)).ReplaceMarks(textbox::MarkKind::Error, Offset(m_coding.MarksFrom()),
                                      Offset(m_coding.MarksTo()), m_coding.Marks());
}

void CCodingPage::ShowStatus() {
  std::string status;
  std::string textCopy;
  std::string codesCopy;
  const auto [text, codes] = ConvertedTexts(textCopy, codesCopy);
  if (const std::optional<CodingProblem> first = m_coding.FirstProblem(text, codes)) {
    const std::string count = Number(m_coding.ProblemCount());
    const std::string index = Number(first->index);
    // At most 16 bytes are quoted, so a long run of digits cannot fill the status line. For broken
    // bytes that means at most 32 hex digits.
    const std::string_view at = (m_coding.source() == CodingConversion::Source::kText ? text : codes)
                                    .substr(first->offset, std::min<std::uint64_t>(first->length, 16));
    // Taken from the settings m_coding converted by, not from the page's present choices, so it
    // fits the problem being told.
    const std::string encoding = EncodingText(m_coding.settings().Reading().encoding);
    switch (first->kind) {
      case CodingProblem::kCannotHold:
        status = AfxFormatString(IDS_STATUS_CANNOT_HOLD, {index, at, CodePointText(first->ch), encoding});
        break;
      case CodingProblem::kBrokenChar:
        status = AfxFormatString(IDS_STATUS_BROKEN_CHAR, {index, HexBytes(at)});
        break;
      case CodingProblem::kNotAChar:
        status = AfxFormatString(IDS_STATUS_NOT_A_CHAR, {index, at, encoding});
        break;
      case CodingProblem::kAboveAByte:
        status = AfxFormatString(IDS_STATUS_ABOVE_A_BYTE, {index, at});
        break;
      case CodingProblem::kOddDigits:
        status = AfxFormatString(IDS_STATUS_ODD_DIGITS, {index, at});
        break;
      case CodingProblem::kIncomplete:
        status = AfxFormatString(IDS_STATUS_INCOMPLETE, {index, at, encoding});
        break;
    }
    // Text to codes always tells the count, even for one character; codes to text adds it only
    // from the second problem on. The two strings take their arguments in opposite order.
    if (m_coding.source() == CodingConversion::Source::kText) {
      status = AfxFormatString(IDS_STATUS_CHARS_LEFT_OUT, {count, status});
    } else if (m_coding.ProblemCount() > 1) {
      status = AfxFormatString(IDS_STATUS_BAD_CODES, {status, count});
    }
  }
  CWnd statusLine(GetDlgItem(IDC_STATUS));
  // Writing only a different text spares the line a redraw at each keystroke.
  if (statusLine.GetWindowText() != status) statusLine.SetWindowText(status);
}

// ---- the page's commands ------------------------------------------------------------

void CCodingPage::ReloadFromSharedText() {
  UpdateData(false);
  // Codes the user typed stay while the shared text is what they gave (another page
  // that showed it may have stored it again, as it was).
  if (m_source == CodingConversion::Source::kCodes && m_readSettings == ConversionSettings()) {
    std::string copy;
    // The version is compared first because it is cheap; the texts are compared only when
    // something has been stored since.
    if (m_readVersion == g_sharedTextVersion || BoxText(IDC_INPUT, copy) == g_sharedText) {
      m_readVersion = g_sharedTextVersion;
      return;
    }
  }
  m_source = CodingConversion::Source::kText;
  std::string copy;
  const TextConversion::Reload reload = m_conversion.ReloadSharedText(BoxText(IDC_INPUT, copy), BoxSize(IDC_OUTPUT));
  CEdit text(GetDlgItem(IDC_INPUT));
  if (reload.kind == TextConversion::Reload::Kind::Nothing) {
    text.TakeChange();
    return;
  }
  if (reload.kind == TextConversion::Reload::Kind::Change) {
    const TextChange& change = reload.input;
    text.ReplaceText(Offset(change.at), Offset(change.at + change.removed),
                     g_sharedText.substr(change.at, change.inserted));
    std::string shown;
    // The codes are patched only if the box now holds exactly the shared text. If not, the piece
    // would not fit what is shown, and both sides are made whole below.
    if (text.TextView(shown) == g_sharedText) {
      CEdit(GetDlgItem(IDC_OUTPUT))
          .ReplaceText(Offset(reload.output.from), Offset(reload.output.from + reload.output.removed),
                       m_conversion.Piece());
      text.TakeChange();
      MarkProblems();
      ShowStatus();
      return;
    }
  }
  std::string shown;
  if (text.TextView(shown) != g_sharedText) text.SetWindowText(g_sharedText);
  // Without this, ConvertText could build on codes that belong to another text.
  m_conversion.DropOutput();
  ConvertText();
}

// Replaces the text whatever the source was. Writing the box raises no notification, so the
// conversion is started here.
void CCodingPage::SetInputText(std::string text) {
  m_source = CodingConversion::Source::kText;
  m_conversion.DropOutput();
  CEdit(GetDlgItem(IDC_OUTPUT)).SetMarks(textbox::MarkKind::Error, {});
  CEdit(GetDlgItem(IDC_INPUT)).AdoptText(std::move(text));
  ConvertText();
}

void CCodingPage::ConvertAgain() {
  if (m_source == CodingConversion::Source::kCodes) {
    ReadCodes();
  } else {
    ConvertText();
  }
}

void CCodingPage::OnEncoding() {
  const int chosen = CComboBox(GetDlgItem(IDC_ENCODING)).GetCurSel();
  // The list reports a negative index when nothing is chosen. Choosing the same entry again
  // converts nothing.
  if (chosen < 0 || chosen == m_encoding) return;
  m_encoding = chosen;
  ConvertAgain();
}

void CCodingPage::OnStyle() {
  const int chosen = CComboBox(GetDlgItem(IDC_CODE_STYLE)).GetCurSel();
  if (chosen < 0 || chosen == m_style) return;
  m_style = chosen;
  // A style that writes a code a byte says so in 按字节, which the user may change.
  m_perByte = StyleIsPerByte(kCodeStyles[m_style]);
  // Setting the check raises no click, so OnPerByte does not run and the text is converted once,
  // by the call below.
  CButton(GetDlgItem(IDC_PER_BYTE)).SetCheck(m_perByte ? 1 : 0);
  ConvertAgain();
}

void CCodingPage::OnPerByte() {
  m_perByte = CButton(GetDlgItem(IDC_PER_BYTE)).GetCheck() != 0;
  ConvertAgain();
}

// `radix` must be in kRadices: 10 gives choice 2, while a value not listed would give 4, past the
// end of what Settings can index.
void CCodingPage::SetRadix(int radix) {
  m_radixChoice = static_cast<int>(std::find(std::begin(kRadices), std::end(kRadices), radix) - std::begin(kRadices));
  ConvertAgain();
}

void CCodingPage::OnClear() {
  m_source = CodingConversion::Source::kText;
  m_conversion.DropOutput();
  m_coding.Clear();
  for (int id : {IDC_INPUT, IDC_OUTPUT}) {
    CEdit box(GetDlgItem(id));
    if (BoxSize(id) != 0) box.AdoptText(std::string());
    // All three kinds are offsets into texts that are gone, the links as well as the errors.
    for (auto kind : {textbox::MarkKind::Error, textbox::MarkKind::Linked, textbox::MarkKind::AtCaret}) {
      box.SetMarks(kind, {});
    }
  }
  ShowStatus();
}

std::string_view CCodingPage::ShownCodes(std::string& storage) const { return BoxText(IDC_OUTPUT, storage); }

void CCodingPage::CopyCodes(CWnd* owner) {
  // Must outlive the copying, as the view of the codes may point into it.
  std::string storage;
  CopyTextToClipboard(owner, ShownCodes(storage));
}

// ---- the link between characters and codes -----------------------------------------

void CCodingPage::OnTextSelChange() { LinkFrom(IDC_INPUT); }

void CCodingPage::OnCodesSelChange() { LinkFrom(IDC_OUTPUT); }

// The direction follows the box whose selection moved, not the source of the conversion, so both
// boxes can be linked from either way. The range found is in the other box, and is empty where the
// character has no codes.
void CCodingPage::LinkFrom(int box) {
  std::string textCopy;
  std::string codesCopy;
  const auto [text, codes] = ConvertedTexts(textCopy, codesCopy);
  CEdit source(GetDlgItem(box));
  const LinkSource link = LinkSourceOf(source, BoxSize(box));
  const auto [linkedFrom, linkedTo] = box == IDC_INPUT ? m_coding.CodesOfText(text, codes, link.from, link.to)
                                                       : m_coding.TextOfCodes(text, codes, link.from, link.to);
  ShowLink(source, CEdit(GetDlgItem(box == IDC_INPUT ? IDC_OUTPUT : IDC_INPUT)), link.atCaret, linkedFrom, linkedTo);
}
