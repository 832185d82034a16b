// The stocktaking import: the list, counting sheets and the save as a new sheet.
#include "stock/stock_pd_import/stock_pd_import_window.h"

#include <cwchar>
#include <exception>
#include <string>
#include <vector>

#include "app/common/progress_window.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/decimal.h"
#include "db/localconfig/local_config.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/lookups.h"
#include "services/basic_tools/sys_config.h"
#include "stock/common/document_saves.h"
#include "stock/common/stock_lines.h"
#include "stock/common/stocktaking.h"

using htmlayout::dom::element;
using stock_lines::Ask;
using stock_lines::Tell;

namespace {
// Asked both before an import empties the list and when the warehouse changes.
constexpr wchar_t kClearQuestion[] = L"该操作将会清除已有的数据,是否继续?";
// Pairs read per query when counting sheets are taken over.
constexpr long long kSheetPage = 3000;

std::wstring SheetRowText(const soci::row& r, std::size_t i) {
  return qv::Utf8ToWide(db::CellText(r, i));
}
// Reads what the user sees now, including corrections typed into the list. A missing field reads
// as empty text, which OnSave() treats as not counted.
std::wstring ImportEditText(const element& row, const wchar_t* field) {
  const element e = row.find_first(std::wstring(L"[field='") + field + L"']");
  return e ? e.get_value().to_string() : std::wstring();
}
}  // namespace

namespace stock_pd_import {
// Reads leading digits and stops at the first other character: "12.7500" goes 1, 12 and ends at
// the point. Text that starts with a sign or a letter gives 0.
long long WholePart(const std::wstring& count) {
  const std::wstring t = Trim(count);
  long long n = 0;
  for (wchar_t c : t) {
    if (c < L'0' || c > L'9') break;
    n = n * 10 + (c - L'0');
    // The value can pass the limit by one digit at most, so Merge() can add two results without
    // overflow.
    if (n > 1000000000000LL) break;  // far beyond any count; keeps the sum finite
  }
  return n;
}
}  // namespace stock_pd_import

const WindowClassRegistration& CStockPdImportWindow::Registration() {
  // Built at the first call and kept, so the returned reference stays valid.
  static const WindowClassRegistration r{"StockPdImportWindow",
                                         "CStockPdImportWindow",
                                         L"Stock/stock_pd/stock_pd_import.html",
                                         L"盘点导入",
                                         800,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

CStockPdImportWindow::~CStockPdImportWindow() { list_ = element(); }

// Restores the keep-list option of this workstation, which OnKeepListChanged() stores, and looks
// up the list that the other methods work on.
void CStockPdImportWindow::OnCreate(void*) {
  int keep = 0;
  try {
    soci::indicator ind = soci::i_null;
    LocalConfigSession() << "select value from config where key='stock_pd_import_not_clear_goods'",
        soci::into(keep, ind);
    // A missing or null setting counts as off, as does a failed read below.
    if (ind != soci::i_ok) keep = 0;
  } catch (const std::exception&) {
    keep = 0;
  }
  SetCtrlBool(this, "#goods_not_clear_before_import", keep != 0);
  list_ = FindCtrl(this, "#pd_list");
  fileStock_ = false;
}

bool CStockPdImportWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CStockPdImportWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_warehouse", SELECT_SELECTION_CHANGED, &W::OnWarehouseChange),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_import", BUTTON_CLICK, &W::OnImport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_get_stockcheckorder", BUTTON_CLICK, &W::OnReferCountSheets),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#goods_not_clear_before_import", BUTTON_STATE_CHANGED, &W::OnKeepListChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_ok", BUTTON_CLICK, &W::OnSave),
      {},
  };
  // The base class gets the event when no entry of the map has handled it.
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

// The data rows in display order, without the header. The list is empty when the page has no list
// element, so callers need no check of their own.
std::vector<element> CStockPdImportWindow::Rows() const {
  std::vector<element> out;
  if (!list_) return out;
  // select_all also finds rows of tables nested inside cells; the parent test below keeps the
  // list's own rows.
  for (const element& r : list_.select_all(L"tr:not(.header)"))
    if (r.parent() == list_) out.push_back(r);
  return out;
}

bool CStockPdImportWindow::KeepList() const { return GetCtrlBool(this, "#goods_not_clear_before_import"); }

// Asks nothing when the list is already empty; false means the user refused and the rows are
// untouched.
bool CStockPdImportWindow::AskAndClear() {
  if (!Rows().empty() && !Ask(hwnd(), kClearQuestion)) return false;
  if (list_) ClearListElement(list_, true);
  return true;
}

bool CStockPdImportWindow::MakeRoom() { return KeepList() || AskAndClear(); }

// Used by both file imports and by the counting sheets. The option is read from the page on each
// call. With it off there is no search for a listed pair, so the same pair given twice makes two
// rows.
element CStockPdImportWindow::Merge(const Record& r, bool showStock) {
  if (!list_) return element();
  if (KeepList()) {
    const element row = list_.find_first(L"tr[data-SpecID='" + std::to_wstring(r.SpecID) + L"'][data-PositionsID='" +
                                         std::to_wstring(r.PositionsID) + L"']");
    if (row) {
      const element count = row.find_first(L"td >[field='StockPd']");
      if (count) {
        // Both sides lose their fraction: a listed "3.5" and a new "2.0000" give 3 + 2 = 5. Remark
        // and old stock of the listed row stay as they were.
        const long long sum =
            stock_pd_import::WholePart(count.get_value().to_string()) + stock_pd_import::WholePart(r.StockPd);
        count.set_value(json::value(std::to_wstring(sum)));
      }
      // The listed row is returned even when it has no count field, so the caller can scroll to it
      // in either case.
      return row;
    }
  }
  const element templ = root().find_first(L".pddetail_field > tr");
  if (!templ) return element();
  const element row = templ.clone();
  list_.append(row);
  // OnSave() reads the SKU from rec_id and the position from data-PositionsID, while the search
  // above uses the two data attributes. All three have to be set on every new row.
  row.set_attribute(L"rec_id", std::to_wstring(r.SpecID));
  row.set_attribute(L"data-SpecID", std::to_wstring(r.SpecID));
  row.set_attribute(L"data-PositionsID", std::to_wstring(r.PositionsID));
  using stock_lines::SetCell;
  SetCell(row, L"SpecBarcode", r.SpecBarcode);
  SetCell(row, L"Barcode", r.Barcode);
  SetCell(row, L"GoodsNO", r.GoodsNO);
  SetCell(row, L"GoodsName", r.GoodsName);
  SetCell(row, L"SpecCode", r.SpecCode);
  SetCell(row, L"SpecName", r.SpecName);
  SetCell(row, L"PositionsName", r.PositionsName);
  SetCell(row, L"StockPd", r.StockPd);
  // When the stock is not to be shown, the cell keeps what the template holds.
  if (showStock) SetCell(row, L"StockOld", r.StockOld);
  SetCell(row, L"Remark", r.Remark);
  return row;
}

void CStockPdImportWindow::OnWarehouseChange() {
  // No: the rows stay under the newly chosen warehouse.
  if (!Rows().empty() && !Ask(hwnd(), kClearQuestion)) return;
  if (list_) ClearListElement(list_, true);
}

void CStockPdImportWindow::OnKeepListChanged() {
  // A named value: the statement runs when the expression ends and reads it then.
  const int keep = KeepList() ? 1 : 0;
  try {
    // Replaces the stored value under the same key, the one OnCreate() reads at the next opening.
    LocalConfigSession() << "insert or replace into config(key, value) values('stock_pd_import_not_clear_goods',?)",
        soci::use(keep);
  } catch (const std::exception& e) {
    Tell(hwnd(), db::ErrorMessageW(e));
  }
}

void CStockPdImportWindow::OnImport() {
  const bool byBarcode = BasicTools::GetSysConfigInt("stock_bStockPd_ImportDepandBarcode") != 0;
  // The list is emptied, or kept by the option, before either import begins; a refused question
  // ends here with nothing read.
  if (!MakeRoom()) return;
  const int warehouse = GetCtrlInt(this, "#sel_warehouse", 0);
  if (byBarcode)
    ImportByBarcode(warehouse);
  else
    ImportByCode(warehouse);
}

// Takes the counts of the chosen sheets into the list, summed per SKU and position. The sheets are
// first checked against the selected warehouse and counted, then read page by page.
void CStockPdImportWindow::OnReferCountSheets() {
  std::vector<int> sheets;
  // A result other than 1 or an empty choice leaves the list alone, since MakeRoom() comes after
  // the picker.
  if (RunWindowModalByName("StockCheckSpecSelcetWindow", hwnd(), &sheets, nullptr) != 1 || sheets.empty()) return;
  if (!MakeRoom()) return;
  // The ids come from the picker's own list of integers.
  const std::string ids = stocktaking::CountSheetIdList(sheets);
  const int warehouse = GetCtrlInt(this, "#sel_warehouse", 0);
  try {
    if (!stocktaking::CountSheetsOfWarehouse(ids, warehouse)) {
      Tell(hwnd(), L"所选的计数单不全是当前仓库的货位计数单，请重新选择");
      return;
    }
    // Counts distinct SKU and position pairs, the same grouping as the query below, so the total
    // equals the number of rows the pages deliver.
    const long long total = stocktaking::CountOf(
        "select count(1) from (select distinct SpecID, PositionsID from g_stock_checkspec_detail where StockCheckID in (" +
            ids + ")) t",
        {});
    if (total == 0) {
      Tell(hwnd(), L"所选的计数单没有货品!");
      return;
    }
    int appended = 0;
    // 7000 pairs are read at offsets 0, 3000 and 6000, the last page bringing 1000.
    for (long long offset = 0; offset < total; offset += kSheetPage) {
      // Ordering by the two grouping columns gives a fixed sequence, without which pages could
      // repeat or lose pairs. The old stock is 0 when the position has no stock record. A pair
      // from one line keeps its remark as written; several lines give the non-empty remarks in
      // brackets, such as "[a],[b]".
      ForEachServerRow(
          "select d.SpecID, d.PositionsID, MAX(gs.SpecBarcode), MAX(gs.Barcode), MAX(gs.SpecCode), MAX(gs.SpecName), "
          "MAX(g.GoodsNO), MAX(g.GoodsName), MAX(pl.PositionsName), IFNULL((select sp.Stock from g_stock_positions sp "
          "where sp.SpecID=d.SpecID and sp.PositionsID=d.PositionsID and sp.WarehouseID=:WarehouseID limit 1), 0) AS "
          "StockOld, SUM(d.GoodsCount) AS StockPd, IF(COUNT(*)=1, MAX(IFNULL(d.Remark, '')), "
          "IFNULL(GROUP_CONCAT(IF(IFNULL(d.Remark, '')='', NULL, CONCAT('[', d.Remark, ']')) SEPARATOR ','), '')) AS "
          "Remark from g_stock_checkspec_detail d left join g_goods_goodsspec gs on gs.SpecID=d.SpecID left join "
          "g_goods_goodslist g on g.GoodsID=gs.GoodsID left join g_cfg_positionslist pl on pl.PositionsID=d.PositionsID "
          "where d.StockCheckID in (" +
              ids + ") group by d.SpecID, d.PositionsID order by d.SpecID, d.PositionsID limit " +
              std::to_string(offset) + "," + std::to_string(kSheetPage),
          [&](const soci::row& r) {
            Record rec;
            rec.SpecID = static_cast<int>(db::CellInt(r, 0));
            rec.PositionsID = static_cast<int>(db::CellInt(r, 1));
            rec.SpecBarcode = SheetRowText(r, 2);
            rec.Barcode = SheetRowText(r, 3);
            rec.SpecCode = SheetRowText(r, 4);
            rec.SpecName = SheetRowText(r, 5);
            rec.GoodsNO = SheetRowText(r, 6);
            rec.GoodsName = SheetRowText(r, 7);
            rec.PositionsName = SheetRowText(r, 8);
            rec.StockOld = decimal(db::CellText(r, 9)).ToWString(4);
            rec.StockPd = decimal(db::CellText(r, 10)).ToWString(4);
            rec.Remark = SheetRowText(r, 11);
            // With the keep-list option on, pairs already listed take the sheet's whole part on
            // top of their own count.
            const element row = Merge(rec, true);
            if (row && ++appended % 100 == 0) row.scroll_to_view();
            return true;
          },
          {warehouse});
    }
    Tell(hwnd(), L"引用计数单完成");
  } catch (const std::exception&) {
    // Rows merged before the failure stay in the list.
    Tell(hwnd(), L"发生未知错误");
  }
}

// Checks warehouse, rows and counts first, then writes sheet, detail lines and counts in one
// transaction. Afterwards the list is cleared or kept, depending on how certain the result is.
void CStockPdImportWindow::OnSave() {
  const int warehouse = GetCtrlInt(this, "#sel_warehouse", 0);
  if (warehouse <= 0) {
    Tell(hwnd(), L"请选择盘点的仓库");
    return;
  }
  const std::wstring summary = GetCtrlText(this, "#edit_remark", L"");
  const int account = GetCtrlInt(this, "#sel_account", 0);
  const std::vector<element> rows = Rows();
  if (rows.empty()) {
    Tell(hwnd(), L"请导入需要盘点的货品");
    return;
  }
  // The whole list is checked before the database is touched, so one bad number stops the save
  // with nothing written. An empty count is allowed.
  for (const element& r : rows) {
    const std::wstring count = Trim(ImportEditText(r, L"StockPd"));
    if (!count.empty() && !IsDecimalText(count)) {
      Tell(hwnd(), count + L" : 输入数量不合法");
      return;
    }
  }
  bool shown = false;
  int pdId = 0;
  std::wstring number, refusal;
  const db::GuardedResult r = db::GuardedChange(
      "stocktaking import save",
      [&] {
        // Number and refusal are set back at the start, so that if the change is run again it does
        // not carry over results of an earlier pass.
        pdId = 0;
        refusal.clear();
        soci::session& s = *CreateDbConnection();
        // Sheet, lines and counts in one: a refusal or failure anywhere leaves nothing.
        CTransactionGuard guard(&s);
        pdId = stocktaking::CreateSheet(warehouse, summary, &number);
        if (pdId <= 0) return;  // no number: told by the number service, rolled back
        if (!shown) ShowProgress(L"正在录入盘点数据...", hwnd());
        shown = true;
        stocktaking::PdEntryChunks chunks(s, pdId, account, static_cast<int>(rows.size()), UpdateProgress);
        for (const element& row : rows) {
          const int specId = static_cast<int>(row.get_attribute_int(L"rec_id", 0));
          const int positionsId = row.get_attribute_int(L"data-PositionsID", 0);
          const std::wstring count = Trim(ImportEditText(row, L"StockPd"));
          // Commas become spaces, so "[a],[b]" from merged counting sheets is saved as "[a] [b]";
          // an empty remark is stored as a single space.
          std::wstring remark = ImportEditText(row, L"Remark");
          for (wchar_t& c : remark)
            if (c == L',') c = L' ';
          if (remark.empty()) remark = L" ";
          // An uncounted row is written as -1, which keeps it distinct from a counted 0. The
          // chunks below receive the unchanged, possibly empty text.
          ExecuteWithValues(s,
                            "insert into g_stock_pddetail(PdID, SpecID, StockPd, PositionsID,Remark) values (:BillID, "
                            ":SpecID, :StockPd, :PositionsID,:Remark)",
                            {pdId, specId, count.empty() ? std::wstring(L"-1") : count, positionsId, remark});
          // The insert id must be fetched right after the insert, before another statement changes
          // it. Leaving the loop early does not settle the result; Finish() below does.
          if (!chunks.Add(BasicTools::GetLastInsertId(), positionsId, count, remark)) break;
        }
        // The refusal text is saved for the message after the transaction has been rolled back.
        if (!chunks.Finish()) {
          refusal = chunks.Refusal();
          guard.Rollback();
          return;
        }
        guard.Commit();
      },
      [&] { return stocktaking::SheetStored(pdId, number); });
  if (shown) CloseProgress();
  // The variables set inside the change are relied on for messages when it ran to its end and the
  // result did not have to be read back.
  const bool done = r.outcome == db::GuardedOutcome::kDone && !r.readBack;
  if (done && pdId <= 0) return;
  if (done && !refusal.empty()) {
    Tell(hwnd(), refusal);
    return;
  }
  const stock_saves::SaveTold told = stock_saves::TellSaveOutcome(
      hwnd(), r, L"操作成功", L"网络中断，盘点单未保存，已重新连接，请重新保存", L"盘点发生未知错误");
  // The list and the remark survive a failed save, so the user can try again without importing
  // anew.
  if (told == stock_saves::SaveTold::kNotSaved || told == stock_saves::SaveTold::kFailed) return;
  // A sheet that may be stored is not offered for a second save unseen.
  if (list_) ClearListElement(list_, true);
  SetCtrlText(this, "#edit_remark", L"");
}

QV_REGISTER_WINDOW(CStockPdImportWindow);
