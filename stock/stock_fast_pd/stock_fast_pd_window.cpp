// The quick count of one SKU's positions.
#include "stock/stock_fast_pd/stock_fast_pd_window.h"

#include <exception>
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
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
#include "services/basic_tools/bound_insert.h"
#include "services/basic_tools/current_user.h"
#include "stock/common/document_saves.h"
#include "stock/common/stock_lines.h"
#include "stock/common/stocktaking.h"

using htmlayout::dom::element;
using stock_lines::Tell;

namespace {
constexpr char kListKey[] = "stock_fastpd__speclist";

// Yields 0 for a parameter that is no map, for a missing entry and for an entry that is not an
// integer. An absent type therefore selects the default warehouse, as type 0 does.
int FastMapInt(const json::value& map, const char* name) {
  if (!map.is_map()) return 0;
  const json::value v = map.get_item(name);
  return v.is_int() ? v.get(0) : 0;
}

// A row without the field and a row with an empty field both yield an empty text, so callers treat
// both as nothing entered.
std::wstring FastEditText(const element& row, const wchar_t* field) {
  const element e = row.find_first(std::wstring(L"[field='") + field + L"']");
  return e ? e.get_value().to_string() : std::wstring();
}
}  // namespace

const WindowClassRegistration& CStockFastPdWindow::Registration() {
  static const WindowClassRegistration r{"StockFastPdWindow", "CStockFastPdWindow",
                                         L"stock/stock_pd/stock_fast_pd.html", L"快速盘点", 800, 600,
                                         0x90CF0000, 0x90CF0000, 0};
  return r;
}

CStockFastPdWindow::~CStockFastPdWindow() { list_ = element(); }

bool CStockFastPdWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CStockFastPdWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_warehouselist", SELECT_SELECTION_CHANGED, &W::OnWarehouseChange),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_cancel", BUTTON_CLICK, &W::OnCancel),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CStockFastPdWindow::OnCreate(void* param) {
  CBaseWindow::OnCreate(param);
  const json::value none;
  // With a null parameter p refers to the empty local value, which therefore has to live as long
  // as p does; each FastMapInt then yields 0.
  const json::value& p = param ? *static_cast<const json::value*>(param) : none;
  const int type = FastMapInt(p, "type");
  goodsId_ = FastMapInt(p, "GoodsID");
  specId_ = FastMapInt(p, "SpecID");
  list_ = FindCtrl(this, "#spec_list");
  try {
    if (type == 1) {
      const int warehouse = FastMapInt(p, "WarehouseID");
      // Without a usable id the drop-down keeps the selection it already has.
      if (warehouse >= 1) SetCtrlInt(this, "#sel_warehouselist", warehouse);
    } else if (type == 0) {
      // The count-capable warehouse with the lowest id, whatever the drop-down's order.
      int warehouse = 0;
      ForEachServerRow(
          "SELECT WarehouseID FROM g_cfg_warehouselist WHERE bBlockUp=0 AND (WarehouseType<1 OR WarehouseType in "
          "(8,10) )  ORDER BY WarehouseID ASC LIMIT 1",
          [&](const soci::row& r) {
            warehouse = static_cast<int>(db::CellInt(r, 0));
            return false;
          });
      SetCtrlInt(this, "#sel_warehouselist", warehouse);
    }
    // Read back from the control, not taken from the branches above, so the member holds what the
    // drop-down really has selected, whatever the type. 0 means no warehouse, which OnSave
    // refuses.
    warehouseId_ = GetCtrlInt(this, "#sel_warehouselist", 0);
    std::wstring goodsNo, goodsName;
    ForEachServerRow(
        "select GoodsNO, GoodsName from g_goods_goodslist where GoodsID=:GoodsID",
        [&](const soci::row& r) {
          goodsNo = qv::Utf8ToWide(db::CellText(r, 0));
          goodsName = qv::Utf8ToWide(db::CellText(r, 1));
          return false;
        },
        {goodsId_});
    SetCtrlText(this, "[field='GoodsNO']", goodsNo);
    SetCtrlText(this, "[field='GoodsName']", goodsName);
  } catch (const std::exception&) {
    Tell(hwnd(), stocktaking::kNetworkErrorText);
  }
  int account = 0;
  try {
    // The indicator starts as null so that a missing row counts like a null value and the account
    // ends up 0, which leaves the drop-down alone below.
    soci::indicator ind = soci::i_null;
    stocktaking::QueryPdAccountSetting(LocalConfigSession()), soci::into(account, ind);
    if (ind != soci::i_ok) account = 0;
  } catch (const std::exception&) {
    account = 0;  // the drop-down starts on its first account
  }
  if (account != 0) SetCtrlInt(this, "#sel_account", account);
  BindList();
}

void CStockFastPdWindow::BindList() {
  if (!list_) return;
  try {
    list_.xcall("bind", {json::value(kListKey), json::value(specId_), json::value(warehouseId_)});
  } catch (const std::exception&) {
    Tell(hwnd(), stocktaking::kNetworkErrorText);
  }
}

void CStockFastPdWindow::OnWarehouseChange() {
  warehouseId_ = GetCtrlInt(this, "#sel_warehouselist", 0);
  BindList();
}

void CStockFastPdWindow::OnCancel() { CloseWithResult(this, 2); }

// Checks the rows, stages them as plain values, has the server book them in one guarded
// transaction and then acts on the outcome. Each check returns before anything is sent, and this
// method closes the window only when the count is reported as saved.
void CStockFastPdWindow::OnSave() {
  // Only direct children of the list count, so rows of a nested table are left out. An empty
  // StockPd means the position was not counted, whereas a typed 0 is a count of zero and is kept.
  std::vector<element> rows;
  if (list_)
    for (const element& r : list_.select_all(L"tr:not(.header)"))
      if (r.parent() == list_ && !FastEditText(r, L"StockPd").empty()) rows.push_back(r);
  if (rows.empty()) {
    Tell(hwnd(), L"请输入盘点数据");
    return;
  }
  if (warehouseId_ < 1) {
    Tell(hwnd(), L"请选择盘点的仓库");
    return;
  }
  // The edit takes digits only, but a pasted text must not reach the server as a count of 0.
  for (const element& r : rows) {
    const std::wstring count = Trim(FastEditText(r, L"StockPd"));
    if (!IsDecimalText(count)) {
      Tell(hwnd(), count + L" : 输入数量不合法");
      return;
    }
  }
  const std::wstring remark = GetCtrlText(this, "#edt_remark", L"");
  const int account = GetCtrlInt(this, "#sel_account", 0);
  const int operatorId = BasicTools::GetCurrentUserId();
  // The value order must match the column list given to InsertRowsBound, and SpecID is filled from
  // the row's rec_id. Reading the page here keeps the guarded body free of page access.
  std::vector<db::SqlValues> staged;
  for (const element& r : rows)
    staged.push_back({static_cast<int>(r.get_attribute_int(L"rec_id", 0)), r.get_attribute_int(L"data-PositionsID", 0),
                      decimal(Trim(FastEditText(r, L"StockPd"))), FastEditText(r, L"Remark")});
  int code = -1, pdId = 0;
  std::wstring message;
  const db::GuardedResult r = db::GuardedChange(
      "fast stocktaking",
      [&] {
        // Reset inside the body so that a repeated run cannot carry over the answer of an earlier
        // one.
        code = -1;
        pdId = 0;
        message.clear();
        // The temporary table and the @ variables belong to one MySQL session, so each statement
        // of the body has to go through s.
        soci::session& s = *CreateDbConnection();
        ExecuteWithValues(s,
                          "CREATE TEMPORARY TABLE IF NOT EXISTS tmp_fast_pd_entry_new(SpecID INT,PositionsID INT,Stock "
                          "DECIMAL(19,4),Remark VARCHAR(150))");
        // The table can still hold the rows of an earlier save on this connection. TRUNCATE
        // commits implicitly in MySQL, so it has to run before the transaction starts.
        ExecuteWithValues(s, "TRUNCATE TABLE tmp_fast_pd_entry_new");
        // The count and its stock movement stand or fall together.
        CTransactionGuard guard(&s);
        BasicTools::InsertRowsBound(s, "tmp_fast_pd_entry_new", {"SpecID", "PositionsID", "Stock", "Remark"}, staged);
        ExecuteWithValues(s,
                          "call SP_FAST_PD_ENTRY_NEW(@errcode, @errmsg, :OperatorID, :WarehouseID, :AccountID, :Remark)",
                          {operatorId, warehouseId_, account, remark});
        ForEachRow("Select @errcode,@errmsg", s, [&](const soci::row& row) {
          // A null code becomes -1 and so counts as a refusal, as does an answer without a row.
          code = row.get_indicator(0) == soci::i_null ? -1 : static_cast<int>(db::CellInt(row, 0));
          message = qv::Utf8ToWide(db::CellText(row, 1));
          return false;
        });
        if (code != 0) return;
        // The sheet the procedure made, seen in this transaction: what a lost commit is read back by.
        ForEachRow(
            "SELECT MAX(PdID) FROM g_stock_pd WHERE WarehouseID=:WarehouseID AND PdUid=:OperatorID AND Status=1", s,
            [&](const soci::row& row) {
              pdId = static_cast<int>(db::CellInt(row, 0));
              return false;
            },
            {warehouseId_, operatorId});
        // Commits only after pdId has been read, because the check passed below needs it when the
        // commit's answer is lost; with pdId 0 that check is false without a query.
        guard.Commit();
      },
      [&] { return pdId > 0 && stocktaking::SheetCounted(pdId); });
  // A refused call ends the body normally, so kDone alone does not prove a stored count. With
  // kDone, no read-back and code 5 the result is a refusal; with code 0 it goes on to the switch.
  const bool refused = r.outcome == db::GuardedOutcome::kDone && !r.readBack && code != 0;
  if (r.outcome == db::GuardedOutcome::kDone) {
    try {
      LocalConfigSession() << "insert or replace into config(key, value) values('PDAcountID', ?)", soci::use(account);
    } catch (const std::exception&) {
      // Only the workstation's next default: a stored count is not told as failed.
    }
  }
  if (refused) {
    Tell(hwnd(), message.empty() ? std::wstring(L"盘点失败") : message);
    return;
  }
  switch (stock_saves::TellSaveOutcome(hwnd(), r, L"盘点成功", L"网络中断，盘点未保存，已重新连接，请重新保存", L"")) {
    case stock_saves::SaveTold::kSaved:
      CloseWithResult(this, 1);
      return;
    case stock_saves::SaveTold::kUnknown:
      // A count that may be booked is not offered for a second one unseen.
      BindList();
      return;
    default:
      return;
  }
}

QV_REGISTER_WINDOW(CStockFastPdWindow);
