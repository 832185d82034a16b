/*
 * Carries out a label print run from a list on a page and provides the list and printer handling
 * around it. PrintRows opens the run, asks the user, then pairs each row's cells with the header
 * names and prints them, recording in a RunReport how far it got. ShowError turns that report into
 * a message. The chosen printer is kept in the local config under a key the caller supplies. Cells
 * and names are matched by position, so the header must have the same column order as the rows.
 */
#include "goods/common/label_print_run.h"

#include <soci/soci.h>

#include <algorithm>
#include <cwchar>
#include <exception>
#include <limits>
#include <memory>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/framework/cool_window.h"
#include "app/print/printers.h"
#include "db/localconfig/local_config.h"
#include "platform/base/textconv.h"
#include "services/bill_printer/bill_printer.h"
#include "services/label_engine/label_engine.h"

using htmlayout::dom::element;

namespace goods_labels {

namespace {

win::HWND LabelOwner(htmlayout::CCoolWindow* window) { return window ? window->hwnd() : nullptr; }

}  // namespace

// False means that the config could not be read; the message has then been shown and the printer
// list is left unfilled.
bool LoadPrinters(htmlayout::CCoolWindow* window, const char* key) {
  std::wstring saved;
  try {
    std::string k = key, v;
    // Starts as null so that a key without a stored value leaves saved empty.
    soci::indicator ind = soci::i_null;
    LocalConfigSession() << "select value from config where key=?", soci::use(k), soci::into(v, ind);
    if (ind == soci::i_ok) saved = qv::Utf8ToWide(v);
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", LabelOwner(window));
    return false;
  }
  std::vector<std::wstring> printers;
  EnumPrinterNames(&printers);
  // Without a saved one the first printer is chosen: the printer that shows must be
  // the one that prints.
  AppendPrinterOptions(printers, FindCtrl(window, "#printer_list"), saved);
  if (!saved.empty()) SetCtrlText(window, "#printer_list", saved);
  return true;
}

// A failed write is shown but not raised, so the caller carries on. The replace works on the key
// only if config holds it as unique.
void SavePrinter(htmlayout::CCoolWindow* window, const char* key, const std::wstring& printer) {
  try {
    std::string k = key, v = qv::WideToUtf8(printer);
    LocalConfigSession() << "insert or replace into config(key, value) values(?, ?)", soci::use(k), soci::use(v);
  } catch (const std::exception& e) {
    ShowMessage(false, LocalWriteFailureText(e), LabelOwner(window));
  }
}

// When no engine can be attached, the format list stays as it is and no message is shown here. The
// engine is released on return.
void FillFormatsQuietly(htmlayout::CCoolWindow* window) {
  std::unique_ptr<LabelEngine> engine;
  if (AttachLabelEngine(&engine)) FillLabelFormatList(*engine, window);
}

void DeleteCheckedRows(htmlayout::CCoolWindow* window, const element& list) {
  if (!list) return;
  // Matches rows by their checked state or by a check attribute, and never the header row. The
  // rows are collected before the question, so an empty selection asks nothing, and destroying
  // them doesn't disturb the loop.
  const std::vector<element> rows = list.select_all(L":root > tr:checked:not(.header),:root > tr[check]:not(.header)");
  if (rows.empty() || !AskYesNo(kCaption, LabelOwner(window), L"确定删除选中信息？")) return;
  for (const element& row : rows) row.destroy();
  list.update();
}

void ClearRows(htmlayout::CCoolWindow* window, const element& list) {
  if (!list) return;
  const std::vector<element> rows = list.select_all(L":root > tr:not(.header)");
  if (rows.empty() || !AskYesNo(kCaption, LabelOwner(window), L"确定清空列表信息？")) return;
  for (const element& row : rows) row.destroy();
  list.update();
}

// The first child row serves as header when none carries the header class. Without a list or
// header the result is empty, and RowValues then yields no values.
std::vector<std::wstring> HeaderNames(const element& list) {
  std::vector<std::wstring> names;
  if (const element header = list ? list.find_first(L":root > tr.header,:root > tr:first-child") : element())
    for (unsigned j = 0; j < header.children_count(); ++j) names.push_back(header.child(j).text());
  return names;
}

// Cells beyond the last header name are dropped.
std::vector<std::pair<std::wstring, std::wstring>> RowValues(const std::vector<std::wstring>& names,
                                                             const element& row) {
  std::vector<std::pair<std::wstring, std::wstring>> values;
  for (unsigned j = 0; j < row.children_count() && j < names.size(); ++j) {
    const element cell = row.child(j);
    std::wstring text;
    // A cell with an input gives what is typed in it, not its text.
    if (const element input = cell.find_first(L"input,textarea,widget")) {
      text = ValueToText(input.get_value(), L"", false);
    } else if (!cell.find_first(L"img,picture")) {
      text = cell.text();
    }
    // Picture cells are added with an empty text, so their column name is still present in the
    // set.
    values.emplace_back(names[j], std::move(text));
  }
  return values;
}

// The outcome is read from several fields: an error without started means the run could not be
// opened, neither of them means the user declined, and an error with started means a row failed.
RunReport PrintRows(htmlayout::CCoolWindow* window, const element& list, const std::vector<element>& rows,
                    int format, const std::wstring& printer, const std::wstring& question,
                    const std::function<int(const element&)>& copiesOf) {
  RunReport report;
  LabelPrintRun run(LabelOwner(window));
  // Opened before the question, so the user isn't asked to confirm a run that can't start.
  if (!run.Begin(format, printer)) {
    report.error = run.error();
    return report;
  }
  if (!AskYesNo(kCaption, LabelOwner(window), question)) return report;
  report.started = true;
  const std::vector<std::wstring> names = HeaderNames(list);
  const std::vector<element> listRows = list.select_all(L":root > tr:not(.header)");
  for (const element& row : rows) {
    const int copies = copiesOf(row);
    // Skipped rows don't appear in printed, yet the run can still end as complete.
    if (copies <= 0) continue;
    if (!run.PrintSet(RowValues(names, row), copies)) {
      report.error = run.error();
      // The row number refers to the whole list, counted from 1 without the header, not to the
      // rows passed in. If only the third list row is ticked and it fails, 3 is reported; 0 means
      // it is no longer found in the list.
      const auto at = std::find(listRows.begin(), listRows.end(), row);
      report.failedRow = at == listRows.end() ? 0 : static_cast<int>(at - listRows.begin()) + 1;
      // The first failure ends the run; printed then holds just the rows that went through before
      // it.
      return report;
    }
    report.printed.push_back(row);
  }
  report.complete = true;
  return report;
}

void ShowError(htmlayout::CCoolWindow* window, const RunReport& report) {
  if (!report.error) return;
  // Failures without a row, such as a run that could not be opened, show the bare error text.
  ShowMessage(false, report.failedRow > 0 ? LabelRowFailureText(report.failedRow, report.error) : report.error,
              LabelOwner(window));
}

// Text without leading digits gives 0, and "12x" gives 12. "30000000000" ends at 2147483647,
// whether wcstol itself stops there or the clamp does, which depends on the width of long.
int LabelCountOf(const std::wstring& text) {
  // A sheet cell of eleven digits must not wrap to some other number of labels.
  const long v = std::wcstol(text.c_str(), nullptr, 10);
  return static_cast<int>(std::clamp<long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Divides by entries - 1 so that the last zero-based index reaches 100: with 5 entries, index 1
// gives 25 and index 4 gives 100. A single entry uses 2, which avoids a division by zero and gives
// 0 and 50 for indexes 0 and 1. No entries make d negative, and the result is 100.
int SheetReadPercent(int index, std::size_t entries) {
  const int d = entries == 1 ? 2 : static_cast<int>(entries) - 1;
  return d > 0 ? index * 100 / d : 100;
}

}  // namespace goods_labels
