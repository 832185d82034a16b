/*
 * Fills one table with label lines and prints labels from it. SKU lines from the picker, an
 * imported sheet or the document window go through AddSpecLines, while OnAddPack binds pack lines
 * itself. A line carries rec_id and bFit: with bFit 0 the id is a SKU, with bFit 1 a pack, so
 * equal numbers of the two kinds stay apart. No list is kept beside the table: duplicate checks,
 * stock refresh, counts and printing read the rows back. OnCreate must therefore set goodsList_
 * before lines can be added.
 */
#include "goods/barcode_print/barcode_print_window.h"

#include <soci/soci.h>

#include <cwchar>
#include <exception>
#include <set>
#include <utility>

#include "app/binding/record_binding.h"
#include "app/common/dialogs.h"
#include "app/common/list_io.h"
#include "app/common/progress_window.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/decimal.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/id_parts.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/catalog/sql_catalog.h"
#include "goods/common/label_print_run.h"
#include "widgets/pickers/picker_common.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "services/goods_utils/picker_params.h"
#include "services/goods_utils/pickers.h"
#include "services/label_engine/label_engine.h"
#include "services/list_export/list_export.h"
#include "services/list_import/import_excel.h"
#include "services/pictures/goods_pictures.h"

using htmlayout::dom::element;

namespace {

constexpr char kBarcodePrinterKey[] = "goods_BarcodePrinter";
// Both SKU statements must give the SpecID in column 0 and know the alias gbar, because
// AddSpecLines reads that column and adds a condition on gbar.SpecID.
constexpr char kBarcodeSpecLines[] = "goods_barcode_print__spec_lines";
constexpr char kBarcodeSpecLinesStock[] = "goods_barcode_print__spec_lines_stock";

// Gives an empty element when the row has no PrintCount field, so callers test the result before
// setting a value.
element BarcodeCountEdit(const element& row) { return row.find_first(L"[field='PrintCount']"); }

// Reads the edit's value, which is what the user typed; a row without the edit gives empty text.
std::wstring BarcodeEditText(const element& edit) { return edit ? ValueToText(edit.get_value(), L"", false) : L""; }

// A row whose template lacks the field is skipped silently, so a column can be left out of the
// page.
void SetBarcodeCell(const element& row, const wchar_t* field, const std::wstring& text) {
  if (const element cell = row.find_first(std::wstring(L"[field='") + field + L"']")) cell.set_text(text);
}

}  // namespace

const WindowClassRegistration& CBarcodePrintWindow::Registration() {
  static const WindowClassRegistration r{"BarcodePrintWindow", "CBarcodePrintWindow",
                                         L"goods_mgr/barcode_print/barcode_print.html", L"条码打印", 800, 600,
                                         0x12000000, 0x52000000, 0};
  return r;
}

CBarcodePrintWindow::~CBarcodePrintWindow() { goodsList_ = element(); }

void CBarcodePrintWindow::OnCreate(void*) {
  goodsList_ = FindCtrl(this, "#goods_list");
  // goodsList_ is already set here, so the handlers have their table even when the printers fail
  // to load and the formats are not filled.
  if (!goods_labels::LoadPrinters(this, kBarcodePrinterKey)) return;
  goods_labels::FillFormatsQuietly(this);
}

// Gives SKU and pack lines alike, without the header; an absent table gives an empty vector.
std::vector<element> CBarcodePrintWindow::DataRows() const {
  return goodsList_ ? goodsList_.select_all(L":root > tr:not(.header)") : std::vector<element>();
}

// Finds the first line of a SKU, which may have several, one per barcode row. The bFit test keeps
// SKU 12 from being taken for pack 12.
element CBarcodePrintWindow::SpecLine(int specId) const {
  return goodsList_ ? goodsList_.find_first(L":root > tr[rec_id=\"" + std::to_wstring(specId) + L"\"][bFit=\"0\"]")
                    : element();
}

// Reads the barcode rows of the SKUs in parts and appends a table row for each. It does not look
// for lines already present: callers filter with SpecLine first. Callers also catch what the read
// throws.
void CBarcodePrintWindow::AddSpecLines(const std::vector<int>& specIds, int warehouseId,
                                       const std::map<int, int>& counts) {
  if (specIds.empty() || !goodsList_) return;
  // The key picks the statement and is handed to BindRowFields too, so both must use the same one.
  const char* key = warehouseId > 0 ? kBarcodeSpecLinesStock : kBarcodeSpecLines;
  // Resolved once, since the same text serves each part with a different id list.
  const std::string text = ResolveSql(key);
  const element templ = FindCtrl(this, ".temp > tr");
  // an imported sheet may name more SKUs than one reply takes: read in parts
  IdPartsRead read;
  // The stock statement takes the warehouse as a bound value; the plain one takes none.
  if (warehouseId > 0) read.values.emplace_back(warehouseId);
  read.statement = [&](soci::session&, const std::string& ids) {
    // The ids come from ints, so they can stand in the text unquoted: SKUs 3 and 5 give a
    // condition on gbar.SpecID IN (3,5).
    return ReplaceWhereMarker(text, " AND gbar.SpecID IN (" + ids + ")");
  };
  // onRow returns nothing and so cannot stop the read. Once a row cannot be appended, this flag
  // makes the remaining rows of this and later parts pass without effect.
  bool full = false;
  read.onRow = [&](const soci::row& r) {
    if (full) return;
    element row = goods_pick::AppendTemplateRow(goodsList_, templ);
    if (!row) {
      full = true;
      return;
    }
    std::vector<std::string> fields;
    std::set<std::string> dataColumns;
    BindRowFields(fields, key, r, row, dataColumns);
    const int specId = static_cast<int>(db::CellInt(r, 0));
    // rec_id and bFit are what SpecLine, RefreshStock and the duplicate checks search by; a row
    // without them would be printed but never found again.
    row.set_attribute(L"rec_id", std::to_wstring(specId));
    row.set_attribute(L"bFit", L"0");
    std::size_t pos = 0;
    // The picture column is optional: without it, or with an empty name, the template's image
    // stays as it is.
    if (db::FindColumn(r, "PicName", pos))
      if (const std::wstring pic = qv::Utf8ToWide(db::CellText(r, pos)); !pic.empty())
        if (const element img = row.find_first(L"img"))
          img.set_attribute(L"src", GetLocalPicturePath(pic, img, false, true, true));
    // A SKU missing from counts keeps the count the row was bound with. A negative count becomes
    // 0, and a SKU with three barcode rows gets the same count in all three.
    const auto it = counts.find(specId);
    if (it != counts.end())
      if (const element edit = BarcodeCountEdit(row)) edit.set_value(json::value(std::to_wstring(std::max(it->second, 0))));
  };
  ReadInIdParts(*CreateDbConnection(), specIds, read);
  goodsList_.update();
}

void CBarcodePrintWindow::OnAddSpecs() {
  std::vector<int> picked;
  if (!GoodsUtils::SelectSpecs(&picked, true, hwnd())) return;
  win::SetFocus(hwnd());
  std::vector<int> fresh;
  // Drops ids below 1, SKUs already listed and repeats: with SKU 8 in the list, a pick of 5, 5, 0,
  // 8 leaves just 5.
  for (int id : picked)
    if (id > 0 && !SpecLine(id) && std::find(fresh.begin(), fresh.end(), id) == fresh.end()) fresh.push_back(id);
  if (fresh.empty()) return;
  try {
    AddSpecLines(fresh, GetCtrlInt(this, "#warehouse_list", 0), {});
  } catch (const std::exception&) {
    ShowMessage(false, L"数据库错误", hwnd());
  }
}

// Appends the lines of the picked packs, with the chosen warehouse passed to the statement. Any
// result other than 1 from the picker counts as no choice.
void CBarcodePrintWindow::OnAddPack() {
  std::vector<int> packs;
  GoodsFitPickParams params{false, &packs};
  if (RunWindowModalByName("GoodsFitSelectWindow", hwnd(), &params, nullptr) != 1) return;
  win::SetFocus(hwnd());
  const int warehouseId = GetCtrlInt(this, "#warehouse_list", 0);
  const element templ = FindCtrl(this, ".temp > tr");
  try {
    for (int goodsId : packs) {
      // The table is searched anew for each pack, so a pack picked twice is also caught once its
      // first pass has added a line.
      if (goodsList_.find_first(L":root > tr[rec_id=\"" + std::to_wstring(goodsId) + L"\"][bFit=\"1\"]")) continue;
      json::value args = json::value::make_map();
      args.set_item("GoodsID", json::value(goodsId));
      args.set_item("WarehouseID", json::value(warehouseId));
      ForEachServerRow("goods_barcode_print__fit_lines", [&](const soci::row& r) {
        element row = goods_pick::AppendTemplateRow(goodsList_, templ);
        // False ends the read of this pack when no row could be appended; the loop then goes on to
        // the next pack.
        if (!row) return false;
        std::vector<std::string> fields;
        std::set<std::string> dataColumns;
        BindRowFields(fields, "goods_barcode_print__fit_lines", r, row, dataColumns);
        row.set_attribute(L"rec_id", std::to_wstring(goodsId));
        row.set_attribute(L"bFit", L"1");
        return true;
      }, {db::SqlValue(args)});
    }
  } catch (const std::exception&) {
    ShowMessage(false, L"数据库错误", hwnd());
  }
  // Runs after a failure as well, since lines of packs read before it stay in the list.
  goodsList_.update();
}

// A double click on the list runs this too, so it also acts on the checked rows.
void CBarcodePrintWindow::OnDeleteChecked() { goods_labels::DeleteCheckedRows(this, goodsList_); }

void CBarcodePrintWindow::OnClear() { goods_labels::ClearRows(this, goodsList_); }

bool CBarcodePrintWindow::OnRefreshTemplates() { return RefreshLabelFormatList(this); }

void CBarcodePrintWindow::OnApplyCount() {
  const int n = goods_labels::LabelCountOf(GetCtrlText(this, "#print_num", L""));
  // A count that is not positive is refused before any row is touched.
  if (n <= 0) return ShowMessage(false, L"请输入有效数量", hwnd());
  for (const element& row : DataRows())
    if (const element edit = BarcodeCountEdit(row)) edit.set_value(json::value(std::to_wstring(n)));
}

// Works in two passes: SKU lines are first blanked, then filled from the chosen warehouse. Pack
// lines are left alone. Database errors go to the caller.
void CBarcodePrintWindow::RefreshStock() {
  const int warehouseId = GetCtrlInt(this, "#warehouse_list", 0);
  std::vector<int> specIds;
  for (const element& row : goodsList_ ? goodsList_.select_all(L":root > tr[bFit=\"0\"]") : std::vector<element>()) {
    // Without this reset, a SKU the new warehouse returns no row for would still show the previous
    // warehouse's position and stock.
    SetBarcodeCell(row, L"PositionsName", L"");
    SetBarcodeCell(row, L"Stock", L"0");
    const int id = goods_pick::RowId(row);
    // A SKU with several barcode lines is asked for once.
    if (std::find(specIds.begin(), specIds.end(), id) == specIds.end()) specIds.push_back(id);
  }
  // With no warehouse chosen the blanked cells are the final result.
  if (warehouseId <= 0 || specIds.empty()) return;
  const std::string text = ResolveSql("goods_barcode_print__stock");
  IdPartsRead read;
  read.values = {warehouseId};
  read.statement = [&](soci::session&, const std::string& ids) {
    return ReplaceWhereMarker(text, " AND ss.SpecID IN (" + ids + ")");
  };
  read.onRow = [&](const soci::row& r) {
    const int specId = static_cast<int>(db::CellInt(r, 0));
    if (specId <= 0) return;
    const std::wstring position = qv::Utf8ToWide(db::CellText(r, 1));
    const std::wstring stock = qv::Utf8ToWide(decimal(db::CellText(r, 2)).ToString(2));
    // The stock row belongs to the SKU, so it is written to each of its barcode lines. goodsList_
    // needs no test here: specIds could not have been filled without it.
    for (const element& row : goodsList_.select_all(L":root > tr[rec_id=\"" + std::to_wstring(specId) + L"\"][bFit=\"0\"]")) {
      SetBarcodeCell(row, L"PositionsName", position);
      SetBarcodeCell(row, L"Stock", stock);
    }
  };
  ReadInIdParts(*CreateDbConnection(), specIds, read);
}

bool CBarcodePrintWindow::OnWarehouseChanged(const element&, void*) {
  try {
    RefreshStock();
  } catch (const std::exception&) {
    ShowMessage(false, L"数据库错误", hwnd());
  }
  return true;
}

// Replaces the list with the SKUs of a sheet. The whole sheet is resolved into counts first, and
// the table is cleared only afterwards, so a sheet that cannot be read leaves the list untouched.
void CBarcodePrintWindow::OnImport() {
  std::map<int, int> counts;
  // The import answers false also when it listed refused rows; the sheet was read
  // whenever the rows reached the callback without a failure.
  bool read = false, reached = false, failed = false;
  try {
    // The callback answers for one sheet row: empty text accepts it, otherwise it returns the code
    // and the reason joined by ***, the same shape as the heading passed here.
    read = ListImport::ImportExcelFile(hwnd(), L"(SpecBarcode,商家编码)(PrintCount,打印个数)", L"", L"商家编码***错误原因", L"",
                           [&](const std::map<std::wstring, std::wstring>& row) {
                             reached = true;
                             const auto cell = [&](const wchar_t* name) {
                               const auto it = row.find(name);
                               return it == row.end() ? std::wstring() : it->second;
                             };
                             const std::wstring barcode = cell(L"SpecBarcode");
                             int specId = 0;
                             try {
                               ForEachServerRow("goods_barcode_print__spec_by_barcode", [&](const soci::row& r) {
                                 specId = static_cast<int>(db::CellInt(r, 0));
                                 // The first matching row is enough; with no match specId stays 0
                                 // and the row is refused below.
                                 return false;
                               }, {barcode});
                             } catch (...) {
                               // Recorded before rethrowing, so a database error is still known if
                               // the import turns the exception into a plain false.
                               failed = true;
                               throw;
                             }
                             if (specId <= 0) return barcode + L"***未找到该商家编码对应的单品";
                             // Assigned, not added: if two rows lead to the same SKU with 3 and
                             // then 5, the count is 5. The map also puts the new lines in order of
                             // SKU id.
                             counts[specId] = goods_labels::LabelCountOf(cell(L"PrintCount"));
                             return std::wstring();
                           });
  } catch (const std::exception&) {
    ShowMessage(false, L"数据库错误", hwnd());
    return;
  }
  // Ten rows with two refused give read false but reached true and failed false, so the other
  // eight go on. No row reached, or a failed lookup, stops here.
  if (!read && (!reached || failed)) return;
  ClearListElement(goodsList_, true);
  ShowProgress(L"正在读取货品信息...", hwnd());
  try {
    int index = 0;
    for (const auto& [specId, count] : counts) {
      if (!SpecLine(specId)) {
        // One SKU per call lets the progress move. Warehouse 0 picks the plain statement;
        // RefreshStock fills position and stock for the whole list afterwards.
        AddSpecLines({specId}, 0, {{specId, count}});
        UpdateProgress(goods_labels::SheetReadPercent(index, counts.size()));
      }
      ++index;
    }
    CloseProgress();
    RefreshStock();
  } catch (const std::exception&) {
    // The progress window disables this one: it goes before the message, or the
    // window stays locked.
    CloseProgress();
    ShowMessage(false, L"数据库错误", hwnd());
  }
  win::SetFocus(hwnd());
}

bool CBarcodePrintWindow::OnFromOrder(const element& he, void* prm) {
  element item = prm ? static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he : element();
  // The clicked menu item carries the document kind in fromorder; when the event's own element
  // lacks it, the element matched by the event map is used.
  if (!item || !item.has_attribute(L"fromorder")) item = he;
  std::vector<std::pair<int, decimal>> pairs;
  // The leading true lets the window confirm without lines, and a missing attribute gives kind 0,
  // which the window refuses with a message.
  OrderGoodsPickParams params{true, item.get_attribute_int(L"fromorder", 0), &pairs};
  RunWindowModalByName("BarcodePrintFromOrderWindow", hwnd(), &params, nullptr);
  // The modal result is not looked at: pairs stays empty when the window closes without a confirm,
  // so emptiness alone tells that nothing was chosen.
  if (pairs.empty()) return true;
  std::vector<int> fresh;
  std::map<int, int> counts;
  for (const auto& [specId, count] : pairs) {
    // For a SKU already listed, the document's count replaces the one in its line, and no second
    // line is added.
    if (const element line = SpecLine(specId)) {
      if (const element edit = BarcodeCountEdit(line)) edit.set_value(json::value(std::to_wstring(count.ToInt())));
      continue;
    }
    if (std::find(fresh.begin(), fresh.end(), specId) == fresh.end()) fresh.push_back(specId);
    // A SKU that occurs twice in the document is read once and keeps the later count: 4 and then 6
    // give 6.
    counts[specId] = count.ToInt();
  }
  try {
    AddSpecLines(fresh, GetCtrlInt(this, "#warehouse_list", 0), counts);
  } catch (const std::exception&) {
    ShowMessage(false, L"数据库错误", hwnd());
  }
  return true;
}

// Checks printer, format and rows in that order, and prints nothing unless all three are there.
void CBarcodePrintWindow::OnPrint() {
  const std::wstring printer = GetCtrlText(this, "#printer_list");
  if (printer.empty()) return ShowMessage(false, L"打印机未设置", hwnd());
  const int format = ChosenLabelFormat(this, true);
  // No format was chosen; this method adds no message of its own.
  if (format == 0) return;
  const std::vector<element> rows = DataRows();
  if (rows.empty()) return ShowMessage(false, L"请选择货品", hwnd());
  const goods_labels::RunReport report =
      goods_labels::PrintRows(this, goodsList_, rows, format, printer, L"确定打印条码？",
                              [](const element& row) { return goods_labels::LabelCountOf(BarcodeEditText(BarcodeCountEdit(row))); });
  if (!report.complete) return goods_labels::ShowError(this, report);
  // Reached only after a complete run, so a printer that failed does not become the remembered
  // one.
  goods_labels::SavePrinter(this, kBarcodePrinterKey, printer);
}

void CBarcodePrintWindow::OnExport() { ListExport::ExportFixedRowsToHtml(goodsList_, L"", hwnd()); }

bool CBarcodePrintWindow::HandleEvent(const element& he, unsigned group, void* params) {
  using namespace htmlayout;
  using W = CBarcodePrintWindow;
  // Ties page elements to handlers by selector; the empty entry ends the table and must stay last.
  // Events the table does not handle go on to CBaseWindow.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_add_spec", BUTTON_CLICK, &W::OnAddSpecs),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_add_suite", BUTTON_CLICK, &W::OnAddPack),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_del_item", BUTTON_CLICK, &W::OnDeleteChecked),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_del_all", BUTTON_CLICK, &W::OnClear),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_refresh_template", BUTTON_CLICK, &W::OnRefreshTemplates),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_print", BUTTON_CLICK, &W::OnPrint),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_apply", BUTTON_CLICK, &W::OnApplyCount),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_import", BUTTON_CLICK, &W::OnImport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#goods_list", TABLE_ROW_DBL_CLICK, &W::OnDeleteChecked),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#warehouse_list", SELECT_SELECTION_CHANGED, &W::OnWarehouseChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "[fromorder]", MENU_ITEM_CLICK, &W::OnFromOrder),
      {},
  };
  return DispatchEventMap(this, map, he, group, params) || CBaseWindow::HandleEvent(he, group, params);
}

QV_REGISTER_WINDOW(CBarcodePrintWindow);
