/*
 * Shows the character codes in a list and narrows it to one row while a code is typed. Opening the
 * dialog sets up the field and the columns and lists the whole table. From then on each change of
 * the field is read into m_code, checked by CheckCodeFilter and, if accepted, passed to FillTable,
 * which rebuilds the list.
 */
#include "ui/AsciiTableDlg.h"

#include "engine/engine.h"
#include "framework/Edit.h"
#include "framework/WinApp.h"
#include "res/resource.h"

namespace {

struct Column {
  unsigned heading;  // string id
  int width;         // pixels
};

// The order must match the texts of a TableRowTexts, since FillTable puts text n into column n.
constexpr Column kColumns[] = {
    {IDS_COLUMN_CHAR, 80},    {IDS_COLUMN_BINARY, 90}, {IDS_COLUMN_OCTAL, 90},
    {IDS_COLUMN_DECIMAL, 90}, {IDS_COLUMN_HEX, 100},
};

// A code can have at most three digits (127).
constexpr int kCodeLimit = 3;

}  // namespace

CAsciiTableDlg::CAsciiTableDlg(CWnd* parent) : CDialog(IDD_ASCII_TABLE, parent) {}

void CAsciiTableDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_TABLE_LIST, m_list);
  DDX_Text(pDX, IDC_CODE, m_code);
}

const MessageMapBase* CAsciiTableDlg::GetMessageMap() const {
  static const MessageMap<CAsciiTableDlg> map{
      EnChange(IDC_CODE, &CAsciiTableDlg::OnFilterChange),
  };
  return &map;
}

bool CAsciiTableDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CEdit(GetDlgItem(IDC_CODE)).LimitText(kCodeLimit);
  int index = 0;
  for (const Column& column : kColumns) {
    m_list.InsertColumn(index++, LoadResourceString(column.heading), LVCFMT_CENTER, column.width);
  }
  FillTable(0);
  return true;
}

void CAsciiTableDlg::FillTable(int filter) {
  m_list.DeleteAllItems();
  const std::vector<TableRowTexts> rows = TableRows(filter);
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    const TableRowTexts& row = rows[static_cast<std::size_t>(r)];
    // The row has to be inserted with its first text before the other columns can be set on it.
    m_list.InsertItem(r, row[0]);
    for (int sub = 1; sub < static_cast<int>(row.size()); ++sub) {
      m_list.SetItemText(r, sub, row[static_cast<std::size_t>(sub)]);
    }
  }
}

// Emptying a refused field writes the empty text into the single-line edit, which
// comes back here at once and lists the whole table again.
void CAsciiTableDlg::OnFilterChange() {
  UpdateData(true);
  const std::optional<int> filter = CheckCodeFilter(m_code);
  // Only a missing value is a refusal; 0 is a valid filter and lists the whole table.
  if (!filter) {
    const std::string caption = AfxGetAppName() + LoadResourceString(IDS_TABLE_CAPTION_SUFFIX);
    MessageBox(LoadResourceString(IDS_NOT_A_CODE), caption.c_str());
    // m_code is cleared first because UpdateData(false) writes it to the field.
    m_code.clear();
    UpdateData(false);
    // The refused filter holds no value, so it must not reach the dereference below.
    return;
  }
  FillTable(*filter);
}
