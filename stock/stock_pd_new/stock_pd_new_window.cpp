// The new stocktaking sheet window: selection modes, the list and the save.
#include "stock/stock_pd_new/stock_pd_new_window.h"

#include <exception>
#include <string>
#include <vector>

#include "app/common/error_list.h"
#include "app/common/list_io.h"
#include "app/common/progress_window.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/localconfig/local_config.h"
#include "db/soci/soci_adapter.h"
#include "db/soci/db_error.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/lookups.h"
#include "services/goods_utils/pickers.h"
#include "stock/common/document_saves.h"
#include "stock/common/stock_documents_list.h"
#include "stock/common/stock_lines.h"
#include "stock/common/stocktaking.h"

using htmlayout::dom::element;
using stock_lines::Ask;
using stock_lines::Tell;

namespace {

// These texts are shared by the save of the list and by the direct sheet for a large set.
constexpr wchar_t kSaved[] = L"盘点单已保存";
constexpr wchar_t kNotSaved[] = L"网络中断，盘点单未保存，已重新连接，请重新保存";
constexpr wchar_t kWorking[] = L"正在处理中...";

// The rows of one SKU in the warehouse, as the candidate statements read them.
constexpr char kSpecRows[] =
    "select sp.SpecID, g.GoodsNO, g.GoodsName, g.GoodsName2, gs.SpecCode, gs.SpecName, gs.SpecBarcode, gs.Barcode, "
    "pl.PositionsName, sp.PositionsID, sp.Stock, '' as StockPd from g_stock_positions sp left join g_goods_goodsspec gs "
    "on gs.SpecID=sp.SpecID left join g_goods_goodslist g on gs.GoodsID=g.GoodsID left join g_cfg_positionslist pl on "
    "sp.PositionsID=pl.PositionsID where sp.SpecID=:SpecID and sp.WarehouseID=:WarehouseID order by pl.PositionsName";
// The same columns in the same order as above, since OnAddSpecs() reads the position id by its
// index, 9, from either statement. The inner join with g_stock_spec keeps the row whose position
// is the one recorded there for the SKU in this warehouse.
constexpr char kSpecRowsDefaultPos[] =
    "select sp.SpecID, g.GoodsNO, g.GoodsName, g.GoodsName2, gs.SpecCode, gs.SpecName, gs.SpecBarcode, gs.Barcode, "
    "pl.PositionsName, sp.PositionsID, sp.Stock, '' as StockPd from g_stock_positions sp left join g_goods_goodsspec gs "
    "on gs.SpecID=sp.SpecID left join g_goods_goodslist g on gs.GoodsID=g.GoodsID left join g_cfg_positionslist pl on "
    "sp.PositionsID=pl.PositionsID join g_stock_spec ss on ss.WarehouseID=sp.WarehouseID and ss.SpecID=sp.SpecID and "
    "ss.PositionsID=sp.PositionsID where sp.SpecID=:SpecID and sp.WarehouseID=:WarehouseID";

// The data rows of the list as a separate vector, so callers can destroy rows while going through
// it; walking the children directly would shift the indexes.
std::vector<element> CandidateRows(const element& list) {
  std::vector<element> rows;
  if (!list) return rows;
  // Leading rows that belong to the header: with fixedrows at 1, child 0 is skipped and child 1 is
  // the first data row. Without the attribute 1 is assumed.
  const int fixed = list.get_attribute_int(L"fixedrows", 1);
  for (unsigned i = 0; i < list.children_count(); ++i) {
    const element row = list.child(i);
    if (static_cast<int>(i) < fixed || row.tag() != L"tr") continue;
    rows.push_back(row);
  }
  return rows;
}

}  // namespace

const WindowClassRegistration& CStockPdNewWindow::Registration() {
  // Created once at the first call; the reference remains valid afterwards.
  static const WindowClassRegistration r{"StockPdNewWindow", "CStockPdNewWindow", L"Stock/stock_pd/stock_pd_new.html",
                                         L"盘点开单", 800, 600, 0x12000000, 0x52000000, 0};
  return r;
}

CStockPdNewWindow::~CStockPdNewWindow() { list_ = element(); }

// Remembers the selected warehouse, which the candidate modes and both saves use instead of
// reading the control again, and ticks the default position box from the setting stored by
// OnSave().
void CStockPdNewWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#pd_list");
  warehouse_ = GetCtrlInt(this, "#sel_warehouselist", 0);
  try {
    std::string value;
    soci::indicator ind = soci::i_null;
    LocalConfigSession() << "select value from config where key='PDdefault';", soci::into(value, ind);
    // The setting is read as text: "1" ticks the box, while "0", null or text without a leading
    // number leaves it alone.
    if (ind == soci::i_ok && std::atoi(value.c_str()) != 0) SetCtrlBool(this, "#cb_pd_default", true);
  } catch (const std::exception&) {
    // Without the workstation's choice the box starts unticked.
  }
}

bool CStockPdNewWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CStockPdNewWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_warehouselist", SELECT_SELECTION_CHANGED, &W::OnWarehouseChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_pd_all", MENU_ITEM_CLICK, &W::OnWholeWarehouse),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_pd_inc", MENU_ITEM_CLICK, &W::OnIncrementalBySpec),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_pd_positions_inc", MENU_ITEM_CLICK, &W::OnIncrementalByPosition),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_pd_today", MENU_ITEM_CLICK, &W::OnToday),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_pd_userdef", MENU_ITEM_CLICK, &W::OnUserDefined),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_pd_add", BUTTON_CLICK, &W::OnAddSpecs),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_pd_delete", BUTTON_CLICK, &W::OnDelete),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#pd_list", TABLE_ROW_DBL_CLICK, &W::OnRowDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_pd_clear", BUTTON_CLICK, &W::OnClear),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_pd_ok", BUTTON_CLICK, &W::OnSave),
      {},
  };
  // Events without a handled entry go on to the base class.
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

// Read at the moment of use, so ticking the box affects the next selection and not the rows
// already listed.
bool CStockPdNewWindow::DefaultPositionOnly() const { return GetCtrlBool(this, "#cb_pd_default", false); }

void CStockPdNewWindow::ClearList() {
  // The rows were collected beforehand, so destroying them one by one is sound; the header rows
  // stay.
  for (element& row : CandidateRows(list_)) row.destroy();
  if (list_) list_.update();
}

// Listed rows carry positions and stock of the previous warehouse, so they are dropped without a
// question. warehouse_ must be renewed here, as nothing else updates it after OnCreate().
void CStockPdNewWindow::OnWarehouseChanged() {
  warehouse_ = GetCtrlInt(this, "#sel_warehouselist", 0);
  ClearList();
}

// Hands the statement key and its parameter to the list's own "bind" script function, which does
// the filling; nothing happens without a list.
void CStockPdNewWindow::FillList(const char* key, const json::value& value) {
  if (list_) list_.xcall("bind", {json::value(key), value});
}

// Counts the candidates first and then takes one of two ways: a small set is shown in the list for
// editing, a large one is written straight to a new sheet after a question. Filter and list key
// must describe the same set, because the count and the direct sheet use the filter while the list
// uses the key.
void CStockPdNewWindow::ListOrWriteCandidates(const db::SqlFilter& candidates, const char* listKey,
                                              const json::value& listValue) {
  long long count = 0;
  try {
    count = stocktaking::CountCandidates(candidates);
  } catch (const std::exception&) {
    Tell(hwnd(), stocktaking::kNetworkErrorText);
    return;
  }
  // A count equal to the limit already takes the direct way.
  if (count < stocktaking::kLargeSetRows) {
    FillList(listKey, listValue);
    return;
  }
  // Declining leaves both the list and the database as they were.
  if (!Ask(hwnd(), L"数据超过500条，将直接生成盘点单，确定生成吗？")) return;
  const std::wstring summary = GetCtrlText(this, "#edit_pd_summary", L"");
  int pdId = 0;
  std::wstring number;
  const db::GuardedResult r = db::GuardedChange(
      "stocktaking sheet of a large set",
      [&] {
        // Cleared on entry, so a repeated pass that gets no sheet number cannot be mistaken for
        // one that did.
        pdId = 0;
        CTransactionGuard guard(CreateDbConnection());
        pdId = stocktaking::CreateSheet(warehouse_, summary, &number);
        if (pdId <= 0) return;  // no number: told by the number service, rolled back here
        ShowProgress(kWorking, hwnd());
        // The lines are selected by the same filter that was counted; rows already in the window
        // play no part and are not cleared.
        stocktaking::InsertCandidateLines(pdId, candidates);
        UpdateProgress(100);
        guard.Commit();
      },
      [&] { return stocktaking::SheetStored(pdId, number); });
  CloseProgress();
  // The change ended without a sheet number and without needing a read-back, so the user has
  // already been told and no second message follows.
  if (r.outcome == db::GuardedOutcome::kDone && !r.readBack && pdId <= 0) return;
  // The summary is emptied after a confirmed save and otherwise kept for another attempt.
  if (stock_saves::TellSaveOutcome(hwnd(), r, kSaved, kNotSaved, stocktaking::kNetworkErrorText) ==
      stock_saves::SaveTold::kSaved)
    SetCtrlText(this, "#edit_pd_summary", L"");
}

// The whole warehouse is the user-defined selection with nothing set but the warehouse, which
// gives the filter for counting; the list itself is filled by the mode's own statement.
void CStockPdNewWindow::OnWholeWarehouse() {
  stocktaking::UserDefinedPdParams all;
  all.WarehouseID = warehouse_;
  const bool defaultPos = DefaultPositionOnly();
  ListOrWriteCandidates(stocktaking::CandidateFilter(all, defaultPos),
                        stocktaking::ModeStatement(stocktaking::PdMode::kWholeWarehouse, defaultPos),
                        json::value(warehouse_));
}

// Fills the list directly, without the count and the large-set way of ListOrWriteCandidates(), as
// do the position and today modes.
void CStockPdNewWindow::OnIncrementalBySpec() {
  if (!Ask(hwnd(), L"单品增量盘点是盘点在上次盘点之后库存有变化的单品,是否继续?")) return;
  FillList(stocktaking::ModeStatement(stocktaking::PdMode::kIncBySpec, DefaultPositionOnly()), json::value(warehouse_));
}

// Unlike the SKU mode, a position with a change brings in everything lying on it, as the question
// tells the user.
void CStockPdNewWindow::OnIncrementalByPosition() {
  if (!Ask(hwnd(), L"货位增量盘点是盘点在上次盘点之后库存有变化的货位上的所有,是否继续?")) return;
  FillList(stocktaking::ModeStatement(stocktaking::PdMode::kIncByPosition, DefaultPositionOnly()),
           json::value(warehouse_));
}

// Needs no confirmation and binds the warehouse as the statement's parameter.
void CStockPdNewWindow::OnToday() {
  FillList(stocktaking::ModeStatement(stocktaking::PdMode::kToday, DefaultPositionOnly()), json::value(warehouse_));
}

// The dialog receives params by address with the warehouse already filled in; a result other than
// 1 ends the choice with the list unchanged.
void CStockPdNewWindow::OnUserDefined() {
  stocktaking::UserDefinedPdParams params;
  params.WarehouseID = warehouse_;
  if (RunWindowModalByName("UserDefinedPDWindow", hwnd(), &params, nullptr) != 1) return;
  db::SqlFilter candidates;
  try {
    // Building the filter can throw on conditions it does not accept; that is told as a wrong
    // condition, before any count runs.
    candidates = stocktaking::CandidateFilter(params, DefaultPositionOnly());
  } catch (const std::exception&) {
    Tell(hwnd(), L"盘点条件有误，请重新选择");
    return;
  }
  // The counted filter and the list's parameter come from the same object, so both see the same
  // conditions.
  ListOrWriteCandidates(candidates, "stock_pd__speclist_condition", candidates.ToValue());
}

// Adds the stock positions of the picked SKUs to the list, one query per SKU. SKUs without a row
// in the warehouse are gathered and shown together at the end.
void CStockPdNewWindow::OnAddSpecs() {
  std::vector<int> specs;
  if (!GoodsUtils::SelectSpecs(&specs, true, hwnd()) || specs.empty()) return;
  const element templ = FindCtrl(this, ".pd_field > tr");
  if (!templ || !list_) return;
  CErrorList missing(L"仓库中不存在的单品列表");
  missing.SetHeader(L"货品名称", L"不存在的规格名称");
  const bool defaultPos = DefaultPositionOnly();
  for (int spec : specs) {
    const std::wstring selector = L":root > tr[data-SpecID=\"" + std::to_wstring(spec) + L"\"]";
    // A SKU is skipped as soon as one of its rows is listed, whatever the position. If SKU 12 is
    // shown for one of its three positions, picking it again does not add the other two.
    if (list_.find_first(selector.c_str())) continue;
    // The try block sits inside the loop, so a failure for one SKU is told and the remaining ones
    // are still added.
    try {
      int rows = 0;
      ForEachServerRow(
          defaultPos ? kSpecRowsDefaultPos : kSpecRows,
          [&](const soci::row& r) {
            const element line = stock_lines::AppendBoundLine(list_, templ, r);
            // OnSave() takes SKU and position from these attributes, and the duplicate test above
            // finds rows by the first.
            line.set_attribute(L"data-SpecID", std::to_wstring(spec));
            line.set_attribute(L"data-PositionsID", std::to_wstring(db::CellInt(r, 9)));
            ++rows;
            return true;
          },
          {spec, warehouse_});
      // With the default position box ticked, a SKU that has stock on other positions alone also
      // returns no row and is reported here.
      if (rows == 0) {
        std::wstring goods, specName;
        BasicTools::GetGoodsSpecName(spec, &goods, &specName);
        missing.AddRow(goods, specName);
      }
    } catch (const std::exception& e) {
      Tell(hwnd(), db::ErrorMessageW(e));
    }
  }
  // Redrawn once after all SKUs instead of after each row.
  list_.update();
  if (!missing.Rows.empty()) ShowErrorList(missing, hwnd());
}

// Removes the selected rows from the window alone; no statement is run.
void CStockPdNewWindow::OnDelete() {
  const std::vector<element> chosen = stock_documents_list::SelectedRows(list_);
  if (chosen.empty()) {
    Tell(hwnd(), L"请选择要删除的货品");
    return;
  }
  if (!Ask(hwnd(), L"确定从列表中删除?")) return;
  for (element row : chosen) row.destroy();
  list_.update();
}

// A double click on a data row acts like the delete button, so it works on the selection and asks
// first. Rows without a SKU attribute, such as the header, are ignored, and the event counts as
// handled either way.
bool CStockPdNewWindow::OnRowDoubleClick(const element&, void* prm) {
  const element row = stock_documents_list::EventRow(prm);
  if (!row || row.get_attribute(L"data-SpecID") == nullptr) return true;
  OnDelete();
  return true;
}

void CStockPdNewWindow::OnClear() {
  if (!Ask(hwnd(), L"是否真的要清空列表?")) return;
  ClearList();
}

void CStockPdNewWindow::OnExport() {
  if (!list_) return;
  // The list is emptied after an export that reports success; otherwise it stays.
  if (ExportFixedRowsByExcelApp(list_, hwnd(), L"", {})) ClearList();
}

// Creates the sheet and one line for each listed row in a single transaction. The default position
// choice is stored beforehand, in the local configuration and apart from that transaction.
void CStockPdNewWindow::OnSave() {
  // Collected before the change starts, so every pass of it writes the same rows.
  const std::vector<element> rows = CandidateRows(list_);
  if (rows.empty()) {
    Tell(hwnd(), L"请选择需要盘点的货品");
    return;
  }
  const std::wstring summary = GetCtrlText(this, "#edit_pd_summary", L"");
  try {
    soci::session& cfg = LocalConfigSession();
    int on = DefaultPositionOnly() ? 1 : 0;
    cfg << "insert or replace into config(key, value) values('PDdefault', ?)", soci::use(on);
  } catch (const std::exception&) {
    // Only the workstation's next default; the sheet is saved all the same.
  }
  int pdId = 0;
  std::wstring number;
  const db::GuardedResult r = db::GuardedChange(
      "stocktaking sheet save",
      [&] {
        pdId = 0;
        // Leaving the body without Commit(), by return or by exception, undoes the sheet and its
        // lines together.
        CTransactionGuard guard(CreateDbConnection());
        pdId = stocktaking::CreateSheet(warehouse_, summary, &number);
        if (pdId <= 0) return;  // no number: told by the number service, rolled back here
        ShowProgress(kWorking, hwnd());
        const int total = static_cast<int>(rows.size());
        int done = 0;
        for (const element& row : rows) {
          // The stock saved as the old one is what the list shows, not a fresh reading; a cell
          // without text counts as 0.
          const decimal stockOld(stock_lines::CellText(row, L"Stock", L"0"));
          stocktaking::InsertLine(pdId, row.get_attribute_int(L"data-SpecID", 0),
                                  row.get_attribute_int(L"data-PositionsID", 0), stockOld);
          // Multiplied before dividing, as whole numbers: three rows report 33, 66 and 100. The
          // total cannot be 0, because an empty list was turned away above.
          UpdateProgress(++done * 100 / total);
        }
        guard.Commit();
      },
      [&] { return stocktaking::SheetStored(pdId, number); });
  CloseProgress();
  if (r.outcome == db::GuardedOutcome::kDone && !r.readBack && pdId <= 0) return;
  const stock_saves::SaveTold told = stock_saves::TellSaveOutcome(hwnd(), r, kSaved, kNotSaved, L"");
  // A sheet that may be stored is not offered for a second save unseen.
  if (told != stock_saves::SaveTold::kSaved && told != stock_saves::SaveTold::kUnknown) return;
  ClearList();
  // With an unknown outcome the summary text remains, although the rows are gone.
  if (told == stock_saves::SaveTold::kSaved) SetCtrlText(this, "#edit_pd_summary", L"");
}

QV_REGISTER_WINDOW(CStockPdNewWindow);
