#pragma once
// What the goods label windows (SN labels, barcode labels) share around the label
// engine: the printer drop-down with the printer kept per workstation, the template
// check before a run, and the run itself: one label set per list row, each cell
// handed to the format under the caption of its column.
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/htmlayout/dom.h"
#include "platform/win/win.h"

namespace htmlayout {
class CCoolWindow;
}

namespace goods_labels {

inline constexpr wchar_t kCaption[] = L"雀洛管理系统";

// Fills `#printer_list` with the workstation's printers, the one saved under the local
// key chosen (the first printer without one). False when the saved name could not be
// read; the drop-down is then left alone.
bool LoadPrinters(htmlayout::CCoolWindow* window, const char* key);
// Saves the printer under the local key; a failure is told, owned by the window.
void SavePrinter(htmlayout::CCoolWindow* window, const char* key, const std::wstring& printer);
// Attaches and fills `#print_template`; silent when the program is not running.
void FillFormatsQuietly(htmlayout::CCoolWindow* window);

// Removes the print list's checked rows ("确定删除选中信息？") or all its rows
// ("确定清空列表信息？") after the question; only the page changes.
void DeleteCheckedRows(htmlayout::CCoolWindow* window, const htmlayout::dom::element& list);
void ClearRows(htmlayout::CCoolWindow* window, const htmlayout::dom::element& list);

// The sub-string names: the texts of the header row's cells, in column order.
std::vector<std::wstring> HeaderNames(const htmlayout::dom::element& list);
// A row's cells under the names, left to right; a cell holding an input gives the
// input's value as typed, a picture cell nothing.
std::vector<std::pair<std::wstring, std::wstring>> RowValues(const std::vector<std::wstring>& names,
                                                             const htmlayout::dom::element& row);

struct RunReport {
  // The user confirmed and at least the first row was offered.
  bool started = false;
  // Every row was offered without a failure.
  bool complete = false;
  // The rows whose label set printed, in list order.
  std::vector<htmlayout::dom::element> printed;
  // The failure's message (not shown yet); null when nothing failed.
  const wchar_t* error = nullptr;
  // The list row (from 1) whose label set failed; 0 when the run failed before a row.
  int failedRow = 0;
};

// One run over the rows on the chosen format and printer: takes the format, sets the
// printer and the values-only mode, asks `question`, then prints each row with the
// copies `copiesOf` gives it (0 or less: the row is passed over). A failure ends the
// run; what printed before it is in the report, so the caller records it before
// showing the message (ShowError), which names the row where the run stopped.
RunReport PrintRows(htmlayout::CCoolWindow* window, const htmlayout::dom::element& list,
                    const std::vector<htmlayout::dom::element>& rows, int format, const std::wstring& printer,
                    const std::wstring& question, const std::function<int(const htmlayout::dom::element&)>& copiesOf);
void ShowError(htmlayout::CCoolWindow* window, const RunReport& report);

// The number of labels a typed or imported count asks for: the integer the text starts
// with (blanks before it skipped), 0 when it has no digits, held to the int range.
int LabelCountOf(const std::wstring& text);

// The bar while a sheet's SKUs are read, after entry `index` (from 0) of `entries`: the
// last entry reaches 100; a single entry stays at 0.
int SheetReadPercent(int index, std::size_t entries);

}  // namespace goods_labels
