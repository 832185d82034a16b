/*
 * Lists the goods of one outsourced warehouse with the system's stock beside the outer system's,
 * and brings the two figures into agreement in either direction. The warehouse selection is kept
 * in `warehouse_`, which the listings, searches and adjustments share, so it has to be read before
 * the list is bound. The row commands take their figures from the first checked row of the list.
 * Adjusting the system's stock is one guarded database transaction; adjusting the outer stock
 * creates a document, sends it through an external command and stores the outcome afterwards, so
 * its failures need separate handling.
 */
#include "stock/stock_outer/outsourced_stock_window.h"

#include <exception>
#include <string>

#include "app/common/list_io.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/guarded_run.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/lookups.h"
#include "services/ext_command/ext_command.h"
#include "services/stock_utils/stock_documents.h"
#include "services/stock_utils/stock_logs.h"
#include "stock/common/document_saves.h"
#include "stock/common/stock_lines.h"

using htmlayout::dom::element;
using stock_lines::Ask;
using stock_lines::Tell;

const WindowClassRegistration& CStockOuterWindow::Registration() {
  // Built once, at the first call; the reference returned stays valid for the rest of the run.
  static const WindowClassRegistration r{"StockOuterWindow", "CStockOuterWindow", L"stock/stock_outer/stock_outer.html",
                                         L"委外仓库库存", 800, 600, 0x928C0000, 0x928C0000, 0};
  return r;
}

namespace {

constexpr char kList[] = "stock_outer__get_goods_list";
constexpr wchar_t kNothingToAdjust[] = L"系统库存跟委外仓库库存相同，不需要调整";
// Written as the cause of every document created here, in both directions of adjustment.
constexpr wchar_t kCause[] = L"委外调整";
// Sent to the outer command with the document id, to tell a stock-in from a stock-out.
constexpr int kOuterStockinKind = 5;
constexpr int kOuterStockoutKind = 6;

// The typed name matches itself: the server's LIKE escape character and its wildcards
// are escaped before blanks become wildcards.
std::wstring GoodsNamePattern(const std::wstring& text) {
  // Typing 50%_a gives 50\%\_a, which then goes through MakeLikePattern. Escaping after that call
  // would also disable the wildcards it adds.
  std::wstring escaped;
  for (wchar_t c : text) {
    if (c == L'\\' || c == L'%' || c == L'_') escaped.push_back(L'\\');
    escaped.push_back(c);
  }
  return MakeLikePattern(escaped);
}

std::wstring DbText(const std::exception& e) { return db::ErrorMessageW(e); }

// A member of the outer system's answer as text, whatever JSON type it came as.
std::wstring AnswerText(const json::value& answer, const char* name) {
  return ValueToText(answer.get_item(name), L"", false);
}

}  // namespace

CStockOuterWindow::~CStockOuterWindow() = default;

void CStockOuterWindow::OnCreate(void*) {
  // The warehouse and the list element have to be set before ListAll, because Bind reads both.
  warehouse_ = GetCtrlInt(this, "#warehouse_list", 0);
  list_ = FindCtrl(this, "#goods_list");
  ListAll();
}

bool CStockOuterWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CStockOuterWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#warehouse_list", SELECT_SELECTION_CHANGED, &W::OnWarehouseChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_exception", BUTTON_CLICK, &W::ListExceptions),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::ListAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_refresh_outerstock", MENU_ITEM_CLICK, &W::OnQueryOuterStock),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_adjust_sysstock", MENU_ITEM_CLICK, &W::OnAdjustSystemStock),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_adjust_outerstock", MENU_ITEM_CLICK, &W::OnAdjustOuterStock),
      {},
  };
  // The base class sees an event only when no entry of the map has handled it.
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CStockOuterWindow::Bind(const char* key) {
  // Only the key of a listing is sent, with the warehouse as its parameter. Without a list element
  // the call does nothing.
  if (list_) list_.xcall("page_bind", {json::value(key), json::value(warehouse_)});
}

void CStockOuterWindow::ListAll() { Bind(kList); }

void CStockOuterWindow::ListExceptions() { Bind("stock_outer__get_goods_list_by_exception"); }

void CStockOuterWindow::Refresh() {
  // No key or warehouse goes along, so which listing is shown again is left to the list itself.
  if (list_) list_.xcall("refresh", {});
}

bool CStockOuterWindow::OnWarehouseChanged(const element&, void*) {
  // The new warehouse is stored before listing, since Bind sends the stored one. The full listing
  // is bound, so a search or exception listing does not carry over to the new warehouse.
  warehouse_ = GetCtrlInt(this, "#warehouse_list", 0);
  ListAll();
  return true;
}

void CStockOuterWindow::OnSearch() {
  const int cause = GetCtrlInt(this, "#search_cause", 0);
  const std::wstring keyword = Trim(GetCtrlText(this, "#search_item", L""));
  // Tested after trimming, so a keyword of blanks alone is refused too.
  if (keyword.empty()) return Tell(hwnd(), L"查询关键词不能为空");
  const char* key = nullptr;
  // Passed on as typed for goods number and barcode; only the search by name replaces it with a
  // LIKE pattern.
  json::value value(keyword);
  switch (cause) {
    case 1:
      key = "stock_outer__get_goods_list_by_goodsno";
      break;
    case 2:
      key = "stock_outer__get_goods_list_by_goodsname";
      value = json::value(GoodsNamePattern(keyword));
      break;
    case 3:
      key = "stock_outer__get_goods_list_by_specbarcode";
      break;
    // A cause outside 1 to 3, including the 0 read when none is available, ends the search without
    // a message and leaves the list as it is.
    default:
      return;
  }
  if (list_) list_.xcall("page_bind", {json::value(key), json::value(warehouse_), value});
}

void CStockOuterWindow::OnExport() { ExportFixedRowsByExcelApp(list_, hwnd(), L"", {}); }

CStockOuterWindow::CheckedRow CStockOuterWindow::FirstChecked() const {
  CheckedRow r;
  // A row counts as checked by its state or by its `check` attribute. Only the first match is
  // used, so further checked rows are ignored.
  r.row = list_ ? list_.find_first(L":root > tr:checked, :root > tr[check='1']") : element();
  if (r.row) {
    r.specId = r.row.get_attribute_int(L"rec_id", 0);
    r.specBarcode = r.row.get_attribute(L"data-SpecBarcode", L"");
  }
  // The figures are those shown in the list, not read again from the database. With no row checked
  // both are 0, so the adjusting commands see no difference and stop at the message that nothing
  // needs adjusting.
  r.systemStock = r.row ? stock_lines::CellDecimal(r.row, L"OldStock", L"0.0") : decimal(0);
  r.outerStock = r.row ? stock_lines::CellDecimal(r.row, L"OuterStock", L"0.0") : decimal(0);
  return r;
}

void CStockOuterWindow::OnQueryOuterStock() {
  const int warehouse = GetCtrlInt(this, "#warehouse_list", 0);
  if (warehouse < 1) return Tell(hwnd(), L"请选择仓库");
  const CheckedRow row = FirstChecked();
  if (!row.row) return Tell(hwnd(), L"请选择货品");
  try {
    // This type is queried through QueryWmsStock, and the list is refreshed to show the result.
    // The other types go through the outer command, whose answer is only displayed: nothing is
    // stored or refreshed.
    if (BasicTools::GetWarehouseType(warehouse) == 5) {
      const StockCmdResult result = StockUtils::QueryWmsStock(row.specId, warehouse);
      if (result.get_item("success").get(false)) {
        Refresh();
        return Tell(hwnd(), L"查询成功");
      }
      return Tell(hwnd(), result.get_item("msg").get(L""));
    }
    // `ok` starts at 0, so a command that leaves it unset counts as failed; `text` then serves as
    // the error message.
    int code = 0, ok = 0;
    std::wstring text;
    ExtCommand("outer", "query_stock")
        .Arg(warehouse_)
        .Arg(row.specBarcode)
        .Answer(code)
        .Answer(ok)
        .Answer(text)
        .Run();
    if (ok != 1) return Tell(hwnd(), L"错误：" + text);
    // The answer is the outer system's text: anything but a JSON object is told as it came.
    bool parsed = false;
    const json::value answer = json::value::from_string(text, json::CVT_JSON_LITERAL, &parsed);
    if (!parsed || !answer.is_map()) return Tell(hwnd(), L"错误：" + text);
    // The type decides which figures are shown: {"warehousetype":1,"stock":12,"sndcount":3} tells
    // stock 12 and pending 3, while type 3 tells the stock alone. Another type ends without a
    // message.
    switch (ValueToInt(answer.get_item("warehousetype"), 0)) {
      case 1:
        return Tell(hwnd(), L"外部库存:" + AnswerText(answer, "stock") + L"  \n外部待发货量:" +
                                AnswerText(answer, "sndcount"));
      case 3:
        return Tell(hwnd(), L"外部库存:" + AnswerText(answer, "stock"));
      default:
        return;
    }
  } catch (const std::exception&) {
    Tell(hwnd(), L"委外仓库系统异常");
  }
}

// The stock-in and its check are one transaction: a refused check leaves no
// unchecked document behind.
void CStockOuterWindow::OnAdjustSystemStock() {
  const CheckedRow row = FirstChecked();
  // Outer minus system: outer 12 against system 9 books 3, outer 7 against system 9 books -2. Both
  // signs go through a stock-in here, unlike the adjustment of the outer stock.
  const decimal difference = row.outerStock - row.systemStock;
  if (difference.IsZero()) return Tell(hwnd(), kNothingToAdjust);
  if (!Ask(hwnd(), L"确定要调整系统的库存吗？此操作将更新系统内的库存")) return;
  int stockinId = 0;
  std::wstring refused;
  bool noDocument = false;
  const db::GuardedResult r = db::GuardedChange(
      "outsourced stock adjustment",
      [&] {
        // These variables live outside the lambda because the read-back and the messages below
        // need them. Resetting them first keeps results of an earlier run of the body from
        // surviving into a new one.
        stockinId = 0;
        refused.clear();
        noDocument = false;
        soci::session& s = *CreateDbConnection();
        // Commit is reached only at the end, so each early return below, like an exception, undoes
        // the stock-in and its line.
        CTransactionGuard guard(&s);
        StockinHeader header;
        header.WarehouseID = warehouse_;
        header.OperationType = 0;
        header.Remark = L"根据委外库存调整系统库存";
        header.TheCause = kCause;
        stockinId = StockUtils::CreateStockin(header, decimal(0));
        if (stockinId == 0) {
          noDocument = true;
          return;
        }
        StockinLine line;
        line.StockinID = stockinId;
        line.SpecID = row.specId;
        line.GoodsCount = difference;
        StockUtils::AddStockinDetail(line, decimal(0));
        const int uid = BasicTools::GetCurrentUserId();
        // The procedure returns its result in @Code and @ErrorMsg. Such variables belong to the
        // connection, so they have to be read through the same session.
        RunSql(s, "call SP_STOCKIN_CHECK(@Code, @ErrorMsg, @StockinNO, :OperatorID, :StockinID)"), soci::use(uid),
            soci::use(stockinId);
        int code = 0;
        soci::indicator codeInd = soci::i_null;
        RunSql(s, " select @Code "), soci::into(code, codeInd);
        // A null code passes as success, like 0; only a code that is present and not 0 refuses the
        // check.
        if (codeInd == soci::i_ok && code != 0) {
          std::wstring msg;
          soci::indicator msgInd = soci::i_null;
          RunSql(s, " select @ErrorMsg "), soci::into(msg, msgInd);
          // A single blank stands for a refusal without text, so that an empty `refused` can keep
          // meaning "not refused". It is turned back into an empty message when told.
          refused = msgInd == soci::i_ok && !msg.empty() ? msg : L" ";
          return;
        }
        // The stock is set to the outer figure itself, not raised by the difference, and in the
        // transaction of the check, so neither is stored without the other.
        const decimal outer = row.outerStock;
        RunSql(s, "update g_stock_spec set OldStock=:OldStock where SpecID=:SpecID and WarehouseID=:WarehouseID"),
            soci::use(outer), soci::use(row.specId), soci::use(warehouse_);
        guard.Commit();
      },
      [&] {
        // The checked stock-in this adjustment made: there, all of it is.
        if (stockinId <= 0) return false;
        // Starts at 0, so a document that is missing or still unchecked reads as not saved.
        int status = 0;
        soci::indicator ind = soci::i_null;
        int id = stockinId;
        RunSql(*CreateDbConnection(), "SELECT Status FROM g_stock_stockin WHERE StockinID=:StockinID"),
            soci::into(status, ind), soci::use(id);
        return ind == soci::i_ok && status == 1;
      });
  // Done without a read-back means that the body ran to its end, which includes its early returns.
  // Both flags therefore have to be looked at before success is told.
  if (r.outcome == db::GuardedOutcome::kDone && !r.readBack) {
    // The guard has rolled the stock-in back with the rest.
    if (noDocument) return Tell(hwnd(), L"系统出错：入库单未能创建");
    if (!refused.empty()) return Tell(hwnd(), refused == L" " ? std::wstring() : refused);
  }
  const stock_saves::SaveTold told =
      stock_saves::TellSaveOutcome(hwnd(), r, L"调整成功", L"网络中断，库存未调整，已重新连接，请重试", L"");
  // An unknown outcome refreshes as well, since the change may have reached the database.
  if (told == stock_saves::SaveTold::kSaved || told == stock_saves::SaveTold::kUnknown) Refresh();
}

void CStockOuterWindow::OnAdjustOuterStock() {
  const CheckedRow row = FirstChecked();
  const decimal difference = row.systemStock - row.outerStock;
  if (difference.IsZero()) return Tell(hwnd(), kNothingToAdjust);
  if (!Ask(hwnd(), L"确定要调整委外的库存吗？此操作将更新委外仓库的库存")) return;
  // The sign picks the document and the count is always positive: system 12 against outer 9 gives
  // a stock-in of 3, system 9 against outer 12 a stock-out of 3.
  if (difference > decimal(0))
    AdjustOuter(row, difference, true);
  else
    AdjustOuter(row, decimal(0) - difference, false);
}

namespace {

// One pushed document: numbered for the outer system, sent, then marked by the answer;
// an accepted push and the outsourced stock it sets are stored together.
struct OuterPush {
  // `table` is what the document number is generated for. Both statements take the new value first
  // and the document id second, the order in which ExecuteSql is given them.
  const wchar_t* table;
  const char* setNumber;
  const char* setStatus;
  int kind;
};

constexpr OuterPush kStockinPush{L"g_stock_stockin",
                                 "update g_stock_stockin set OuterOrderNO=:OuterOrderNO WHERE StockinID=:StockinID",
                                 "update g_stock_stockin set Status=:Status where StockinID=:StockinID",
                                 kOuterStockinKind};
constexpr OuterPush kStockoutPush{L"g_stock_stockout",
                                  "update g_stock_stockout set OuterOrderNO=:OuterOrderNO WHERE StockoutID=:StockoutID",
                                  "update g_stock_stockout set Status=:Status where StockoutID=:StockoutID",
                                  kOuterStockoutKind};

// A missing number is kept apart from a refusal because the user has already been told of it: the
// caller cancels the document in both cases but adds a message only for the refusal.
enum class PushOutcome { kAccepted, kRefused, kNoNumber };

// `accepted` is set once the outer system took the document, before its state is stored.
PushOutcome Push(const OuterPush& p, int warehouseId, int documentId, int specId, const decimal& systemStock,
                 bool& accepted) {
  const std::wstring number = BasicTools::GenerateDocumentNo(p.table, L"OuterOrderNO");
  if (number.empty()) return PushOutcome::kNoNumber;  // already told
  // The command below receives no number among its arguments, so the number has to be on the
  // stored document before it runs.
  ExecuteSql(p.setNumber, {number, documentId});
  int code = 0, ok = 0;
  std::wstring text;
  ExtCommand("outer", "deliver_order")
      .Arg(warehouseId)
      .Arg(p.kind)
      .Arg(documentId)
      .Answer(code)
      .Answer(ok)
      .Answer(text)
      .Run();
  if (ok != 1) return PushOutcome::kRefused;
  // Set ahead of the transaction because a failure from here on must not cancel the document: the
  // caller's handler reads this flag to decide.
  accepted = true;
  soci::session& s = *CreateDbConnection();
  CTransactionGuard guard(&s);
  ExecuteSql(p.setStatus, {1, documentId});
  // The outer figure becomes the system's, the reverse of adjusting the system's stock. A failure
  // before Commit leaves both the status and this figure unchanged.
  RunSql(s, "update g_stock_spec set OuterStock=:OuterStock where SpecID=:SpecID and WarehouseID=:WarehouseID"),
      soci::use(systemStock), soci::use(specId), soci::use(warehouseId);
  guard.Commit();
  return PushOutcome::kAccepted;
}

// A document the outer system never took is cancelled; one it took keeps its state.
void MarkNotPushed(const OuterPush& p, int documentId) {
  // Id 0 means that no document was created, so there is nothing to cancel. Status -1 marks the
  // cancelled one, 1 an accepted push.
  if (documentId > 0) ExecuteSql(p.setStatus, {-1, documentId});
}

// The documents that move the outsourced stock by `count` of one SKU. `id` is set as
// soon as the document exists, so a failed line still finds it to cancel; a stock-in
// that could not be made leaves it 0.
void CreateAdjustingStockin(int warehouseId, int specId, const decimal& count, int& id) {
  StockinHeader header;
  header.WarehouseID = warehouseId;
  header.OperationType = 0;
  header.Remark = L"根据系统库存调整委外仓库库存";
  header.TheCause = kCause;
  // Stored straight into the caller's variable, before the line is added, because an exception
  // from the line would lose a returned id.
  id = StockUtils::CreateStockin(header, decimal(0));
  if (id == 0) return;
  StockinLine line;
  line.StockinID = id;
  line.SpecID = specId;
  line.GoodsCount = count;
  StockUtils::AddStockinDetail(line, decimal(0));
}

// `count` is a positive quantity; the kind of document alone says that the stock goes down.
void CreateAdjustingStockout(int warehouseId, int specId, const decimal& count, int& id) {
  StockoutHeader header;
  header.WarehouseID = warehouseId;
  header.OperationType = 0;
  header.TheCause = kCause;
  header.Remark = L"根据系统库存调整委外仓库库存";
  id = StockUtils::CreateStockout(header);
  StockoutLine line;
  line.StockoutID = id;
  line.SpecID = specId;
  line.GoodsCount = count;
  StockUtils::AddStockoutDetail(line, decimal(0));
}

}  // namespace

void CStockOuterWindow::AdjustOuter(const CheckedRow& row, const decimal& count, bool byStockin) {
  const OuterPush& push = byStockin ? kStockinPush : kStockoutPush;
  // Declared outside the try block, since the handler needs to know how far the work got: whether
  // a document exists and whether the outer system took it.
  int documentId = 0;
  bool accepted = false;
  try {
    if (byStockin) {
      CreateAdjustingStockin(warehouse_, row.specId, count, documentId);
      if (documentId == 0) return Tell(hwnd(), L"系统出错：入库单未能创建");
    } else {
      CreateAdjustingStockout(warehouse_, row.specId, count, documentId);
    }
    switch (Push(push, warehouse_, documentId, row.specId, row.systemStock, accepted)) {
      case PushOutcome::kNoNumber:
        MarkNotPushed(push, documentId);
        return;
      case PushOutcome::kRefused:
        MarkNotPushed(push, documentId);
        return Tell(hwnd(), L"调整失败，委外仓库系统异常");
      case PushOutcome::kAccepted:
        break;
    }
  } catch (const std::exception& e) {
    // Lost on the way: the outer system may hold the document, so it is neither sent
    // again nor cancelled here; the list shows what the database holds.
    if (stock_saves::TellLostOuterStep(hwnd(), e)) return Refresh();
    // Cancelling uses the database too and can fail in its turn. Catching that here keeps the
    // first error as the one told below.
    try {
      if (!accepted) MarkNotPushed(push, documentId);
    } catch (const std::exception&) {
      // The connection is gone: the document stays in status 0, never pushed.
    }
    return Tell(hwnd(), L"系统出错：" + DbText(e));
  }
  // Reached only after an accepted push whose state was committed, so the refreshed list can show
  // the new outer stock.
  Tell(hwnd(), L"库存调整成功");
  Refresh();
}

QV_REGISTER_WINDOW(CStockOuterWindow);
