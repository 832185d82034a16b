/*
 * Keeps a list of SN codes, prints a label for them and records on the server which ones were
 * printed. Codes arrive from the picker window or from an Excel sheet, and both ways end in
 * `FillRows`, which reads the rows from the server. The list rows themselves are the state:
 * printing takes its ids from them. A print run goes in a fixed order: check the server for
 * printed codes, print, mark what came out, and only then report the outcome.
 */
#include "goods/sncode_print/sncode_print_window.h"

#include <soci/soci.h>

#include <algorithm>
#include <exception>
#include <map>
#include <set>

#include "app/binding/record_binding.h"
#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "goods/common/label_print_run.h"
#include "widgets/pickers/picker_common.h"
#include "goods/sncode_print/sncode_print_marks.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "services/label_engine/label_engine.h"
#include "services/list_export/list_export.h"
#include "services/list_import/import_excel.h"
#include "app/common/list_io.h"

using htmlayout::dom::element;

namespace {

// Setting key of the printer choice; loading on opening and saving after a run must use the same
// one.
constexpr char kSnPrinterKey[] = "goods_SNcodePrinter";

}  // namespace

const WindowClassRegistration& CSNcodePrintWindow::Registration() {
  static const WindowClassRegistration r{"SNcodePrintWindow", "CSNcodePrintWindow",
                                         L"goods_mgr/barcode_print/sncode_print.html", L"SN码打印", 800, 600,
                                         0x12000000, 0x52000000, 0};
  return r;
}

CSNcodePrintWindow::~CSNcodePrintWindow() { goodsList_ = element(); }

void CSNcodePrintWindow::OnCreate(void*) {
  goodsList_ = FindCtrl(this, "#goods_list");
  // When the printers can't be loaded, the label formats are not filled either.
  if (!goods_labels::LoadPrinters(this, kSnPrinterKey)) return;
  goods_labels::FillFormatsQuietly(this);
}

std::vector<element> CSNcodePrintWindow::DataRows() const {
  // The `:root >` part limits the match to the list's own rows, leaving out rows of tables nested
  // inside them. A missing list gives no rows.
  return goodsList_ ? goodsList_.select_all(L":root > tr:not(.header)") : std::vector<element>();
}

// Adds only ids that are positive, not yet listed and not repeated: {5, 0, 7, 5} with 7 already
// listed leaves just 5. After the read, each new row is appended once more, which moves it to the
// end, so ids {9, 4} answered as 4, 9 end up as 9, 4 behind the older rows.
bool CSNcodePrintWindow::FillRows(const std::vector<int>& wanted) {
  std::vector<int> ids;
  for (int id : wanted)
    if (id > 0 && !goods_pick::HasRow(goodsList_, id) && std::find(ids.begin(), ids.end(), id) == ids.end())
      ids.push_back(id);
  // Nothing left to add counts as success, and it must end here because an empty id list can't
  // form a valid filter.
  if (ids.empty() || !goodsList_) return true;
  const element templ = FindCtrl(this, ".temp > tr");
  try {
    ForEachServerRow(sncode_print::WithIds(sncode_print::kRowsKey, ids), [&](const soci::row& r) {
      element row = goods_pick::AppendTemplateRow(goodsList_, templ);
      if (!row) return false;
      std::vector<std::string> fields;
      std::set<std::string> dataColumns;
      BindRowFields(fields, sncode_print::kRowsKey, r, row, dataColumns);
      // The first column of the rows query has to be the SN id, since the reordering below finds
      // rows by `rec_id`.
      row.set_attribute(L"rec_id", std::to_wstring(db::CellInt(r, 0)));
      std::size_t pos = 0;
      // The mark and colour show the state at loading time; `OnPrint` asks the server again and
      // does not rely on them.
      if (db::FindColumn(r, "bPrint", pos) && db::CellInt(r, pos) == 1) {
        row.set_attribute(L"bPrint", L"1");
        row.set_style_attribute(L"background-color", L"#FF9999");
      }
      return true;
    });
  } catch (const std::exception&) {
    // Rows added before the failure stay in the list, so it is redrawn before the message appears.
    goodsList_.update();
    ShowMessage(false, L"数据库错误", hwnd());
    return false;
  }
  // The server answers in its own order; the list keeps the order the codes came in.
  for (int id : ids)
    if (const element row = goodsList_.find_first(L":root > tr[rec_id=\"" + std::to_wstring(id) + L"\"]"))
      goodsList_.append(row);
  goodsList_.update();
  return true;
}

void CSNcodePrintWindow::OnAddCodes() {
  std::vector<int> picked;
  // The picker writes the chosen ids into `picked`; any result other than 1 leaves the list
  // untouched.
  if (RunWindowModalByName("SNcodePrintFindWindow", hwnd(), &picked, nullptr) != 1) return;
  win::SetFocus(hwnd());
  FillRows(picked);
}

void CSNcodePrintWindow::OnDeleteChecked() { goods_labels::DeleteCheckedRows(this, goodsList_); }

void CSNcodePrintWindow::OnClear() { goods_labels::ClearRows(this, goodsList_); }

bool CSNcodePrintWindow::OnRefreshTemplates() { return RefreshLabelFormatList(this); }

void CSNcodePrintWindow::OnPrint() {
  // The same set of rows serves the check and the run, so what is printed is what was checked.
  const std::vector<element> rows = DataRows();
  if (rows.empty()) return ShowMessage(false, L"请选择SN码！", hwnd());
  std::vector<int> ids;
  for (const element& row : rows) ids.push_back(goods_pick::RowId(row));
  try {
    // Another user may have printed a code since it was listed. A single printed code stops the
    // whole run, and so does a failed check.
    if (sncode_print::CountPrinted(*CreateDbConnection(), ids) > 0)
      return ShowMessage(false, L"存在状态为已打印的SN码！", hwnd());
  } catch (const std::exception&) {
    return ShowMessage(false, L"校验SN码打印状态出错！", hwnd());
  }
  const std::wstring printer = GetCtrlText(this, "#printer_list");
  if (printer.empty()) return ShowMessage(false, L"打印机未设置", hwnd());
  const int format = ChosenLabelFormat(this);
  if (format == 0) return;

  const goods_labels::RunReport report = goods_labels::PrintRows(
      this, goodsList_, rows, format, printer, L"确定打印SN码？", [](const element&) { return 1; });
  // A label on paper is a printed code, whether or not the run went on: the codes that
  // printed are marked even after a failure, or the next run would print them twice.
  std::vector<int> printed;
  for (const element& row : report.printed) printed.push_back(goods_pick::RowId(row));
  if (!printed.empty()) {
    long long marked = 0;
    try {
      // This takes the ids from the report, not from the list, so codes whose label did not print
      // stay unmarked.
      marked = sncode_print::MarkPrinted(*CreateDbConnection(), printed);
    } catch (const std::exception&) {
      return ShowMessage(false, L"保存SN码打印状态出错！", hwnd());
    }
    // The mark changes only codes still unprinted: 5 labels printed and 4 marked means one code
    // was marked elsewhere between the check and this point. It is a notice only, and the handler
    // goes on.
    if (marked < static_cast<long long>(printed.size()))
      ShowMessage(false, L"部分SN码已被其他用户打印", hwnd());
  }
  // An incomplete run reports its error only after its printed codes are marked, and it does not
  // store the printer choice.
  if (!report.complete) return goods_labels::ShowError(this, report);
  goods_labels::SavePrinter(this, kSnPrinterKey, printer);
  ShowMessage(false, L"处理完成！", hwnd());
}

void CSNcodePrintWindow::OnExport() { ListExport::ExportFixedRowsToHtml(goodsList_, L"", hwnd()); }

void CSNcodePrintWindow::OnImport() {
  std::vector<int> found;
  // The import answers false also when it listed refused rows; the sheet was read
  // whenever the rows reached the callback without a failure.
  bool read = false, reached = false, failed = false;
  try {
    read = ListImport::ImportExcelFile(hwnd(), L"(SpecBarcode,商家编码)(SNcode,SN码)", L"", L"商家编码***SN码***错误原因", L"",
                           [&](const std::map<std::wstring, std::wstring>& row) {
                             reached = true;
                             const auto cell = [&](const wchar_t* name) {
                               const auto it = row.find(name);
                               return it == row.end() ? std::wstring() : it->second;
                             };
                             const std::wstring barcode = cell(L"SpecBarcode"), code = cell(L"SNcode");
                             int snId = 0;
                             try {
                               // The lookup binds the code first and the barcode second, the
                               // reverse of the sheet's columns. Returning false ends the read at
                               // the first match; without one `snId` stays 0.
                               ForEachServerRow("goods_sncode_print__import_lookup", [&](const soci::row& r) {
                                 snId = static_cast<int>(db::CellInt(r, 0));
                                 return false;
                               }, {code, barcode});
                             } catch (...) {
                               // The flag outlives the exception, so a database failure is still
                               // known below if the import handles the exception itself and merely
                               // answers false.
                               failed = true;
                               throw;
                             }
                             // A refused row returns its text in the three `***` parts of the
                             // error list's headings: barcode, code, reason. An accepted row
                             // returns an empty string.
                             if (snId <= 0) return barcode + L"***" + code + L"***未找到该编码对应的SN码信息";
                             found.push_back(snId);
                             return std::wstring();
                           });
  } catch (const std::exception&) {
    ShowMessage(false, L"数据库错误", hwnd());
    return;
  }
  // With 10 rows of which 2 were refused, the import answers false but the callback ran without a
  // failure, so the 8 found codes go on. If no row reached the callback and the import answered
  // false, the current list is kept.
  if (!read && (!reached || failed)) return;
  // An import replaces the list instead of adding to it, and clearing waits until the sheet has
  // been read so that a failed import loses nothing.
  ClearListElement(goodsList_, true);
  FillRows(found);
}

bool CSNcodePrintWindow::HandleEvent(const element& he, unsigned group, void* params) {
  using namespace htmlayout;
  using W = CSNcodePrintWindow;
  // A double click in the list runs the same handler as the delete button.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_add_spec", BUTTON_CLICK, &W::OnAddCodes),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_del_item", BUTTON_CLICK, &W::OnDeleteChecked),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_del_all", BUTTON_CLICK, &W::OnClear),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_refresh_template", BUTTON_CLICK, &W::OnRefreshTemplates),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_print", BUTTON_CLICK, &W::OnPrint),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_import", BUTTON_CLICK, &W::OnImport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#goods_list", TABLE_ROW_DBL_CLICK, &W::OnDeleteChecked),
      {},
  };
  return DispatchEventMap(this, map, he, group, params) || CBaseWindow::HandleEvent(he, group, params);
}

QV_REGISTER_WINDOW(CSNcodePrintWindow);
