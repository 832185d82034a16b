// The receiving dialog: opening, the warehouse's last batch, the waybill hint, deleting a
// line and the receipt itself.
#include "aftersales/sellback_stockin_op/sellback_stockin_op_window.h"

#include "aftersales/common/sellback_list.h"

#include <exception>
#include <vector>

#include "app/common/change_outcome.h"
#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/framework/cool_window.h"
#include "app/registry/window_registry.h"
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
#include "services/basic_tools/text_tools.h"
#include "services/goods_utils/goods_queries.h"
#include "services/sales_service_utils/sellback_stockin.h"
#include "services/sales_service_utils/sellback_types.h"
#include "services/stock_utils/stock_documents.h"

using htmlayout::dom::element;
namespace sc = sellback_scan;

namespace {
constexpr wchar_t kRcvNetwork[] = L"网络错误，请重试";
constexpr wchar_t kRcvStatusChanged[] = L"退换单状态已发送改变!";
constexpr unsigned kRcvDisabled = htmlayout::STATE_DISABLED;
// HandleEvent compares this id with the one in the timer event, so ticks of other timers pass on
// to the normal dispatch.
constexpr uintptr_t kWaybillHintTimer = 0x5B01;
constexpr unsigned kWaybillHintDelayMs = 300;

// An index past the last column gives an empty string instead of a read outside the row. The
// cell's UTF-8 text is widened here, so callers can put it straight into controls and messages.
std::wstring RcvText(const soci::row& r, std::size_t i) {
  return i < r.size() ? qv::Utf8ToWide(db::CellText(r, i)) : std::wstring();
}
// The warehouse id follows the prefix directly, so warehouse 3 gives
// sellback_laststockin_batchno3. OnWarehouseChanged reads this key and Receive writes it; both
// must build it here or the stored batch would not be found again.
std::wstring RcvBatchKey(int warehouseId) { return L"sellback_laststockin_batchno" + std::to_wstring(warehouseId); }
}  // namespace

const WindowClassRegistration& CSellbackStockInOPWindow::Registration() {
  static const WindowClassRegistration r{"SellbackStockInOPWindow", "CSellbackStockInOPWindow",
                                         L"sales_service/sellback/sellback_stockin_op.html", L"收货入库", 1024, 600,
                                         0x12000000, 0x12000000, 0};
  return r;
}

CSellbackStockInOPWindow::CSellbackStockInOPWindow() = default;

// The kept rows are detached from the list first, while the element handles are still held; only
// then are the handles emptied.
CSellbackStockInOPWindow::~CSellbackStockInOPWindow() {
  kept_.Attach(element());
  list_ = element();
  barcodes_ = element();
}

void CSellbackStockInOPWindow::Tell(const std::wstring& text) {
  sellback_list::Tell(hwnd(), text);
}
bool CSellbackStockInOPWindow::Ask(const std::wstring& text) {
  return sellback_list::Ask(hwnd(), text);
}
void CSellbackStockInOPWindow::EnableSave() { SetCtrlState(this, "#btn_save", 0, kRcvDisabled); }
void CSellbackStockInOPWindow::FocusScan() {
  if (const element e = FindCtrl(this, "#goods_barcode")) e.set_focus();
}

// The parameter points to the return's id, which is copied at once, so the caller's int is not
// needed afterwards. A null pointer becomes -1 and is stopped by the check below, before anything
// is bound for the return.
void CSellbackStockInOPWindow::OnCreate(void* param) {
  sellbackId_ = param ? *static_cast<const int*>(param) : -1;
  list_ = FindCtrl(this, "#backgoodslist");
  kept_.Attach(list_);
  if (sellbackId_ < 0) {
    Tell(L"退换单ID异常!");
    return;
  }
  // The goods list is bound first because the count fields and the expected total are worked out
  // from its rows. An exception from either bind is shown to the user, and the rest of the setup
  // still runs.
  try {
    if (list_) list_.xcall("bind", {json::value("sellback__stockin_goods_sellbackid"), json::value(sellbackId_)});
    sc::FillCountEdits(list_, 0);
    if (list_) SetCtrlText(this, "#goods_count", sc::ExpectedTotal(list_));
    if (const element form = FindCtrl(this, "#stockin"))
      form.xcall("bind", {json::value("sellback__logistic_tradeid"), json::value(sellbackId_)});
  } catch (const std::exception& e) {
    Tell(db::ErrorMessageW(e));
  }
  packFlag_ = GetCtrlBool(this, "widget[name='bfittip']", true);
  // Called directly so that the batch of the warehouse already selected is shown without waiting
  // for a selection change.
  OnWarehouseChanged();
  barcodeMode_ = sc::Setting("other_bSellbackStockinShowBarcode") != 0;
  missingSound_ = sc::Setting("sellback_scan_barcode_not_exist_order") != 0;
  excessSound_ = sc::Setting("sellback_chkcount_larger_sellcount_playsound") != 0;
  // In barcode mode the counts come from scanning, so typing them is locked and the buttons that
  // add, delete, copy or import goods are disabled. In the other mode the page is marked with the
  // nobarcode attribute instead.
  if (barcodeMode_) {
    RemoveCtrlAttr(this, "body", L"nobarcode");
    barcodes_ = FindCtrl(this, "#tab_goodsbarcode_list");
    SetCountsEditable(false);
    for (const char* b : {"#btn_add_goods", "#btn_del_goods", "#btn_default_number", "#btn_import_history",
                          "#btn_import_cancel"})
      SetCtrlState(this, b, kRcvDisabled, 0);
  } else {
    SetCtrlAttr(this, "body", L"nobarcode", L"true");
  }
  // Comes last because it needs the filled rows, and because it can also play the excess sound,
  // whose switch has just been read.
  UpdateRowColours();
}

bool CSellbackStockInOPWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CSellbackStockInOPWindow;
  // The table is built once and ends with the empty entry. The key entries carry SINKING, so the
  // window sees those keys on their way down to the edit field.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_barcode", BUTTON_CLICK, &W::OnScan),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_default_number", BUTTON_CLICK, &W::OnCopyExpected),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_import_history", BUTTON_CLICK, &W::OnImportParcel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "[name='bfittip']", BUTTON_STATE_CHANGED, &W::OnPackFlag),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#stockin_warehouse", SELECT_SELECTION_CHANGED, &W::OnWarehouseChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_import_cancel", BUTTON_CLICK, &W::OnReleaseParcel),
      QV_EVENT(HANDLE_KEY, "#stockin_rcvpostid", KEY_UP | SINKING, &W::OnWaybillKey),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_add_goods", BUTTON_CLICK, &W::OnAddGoods),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_del_goods", BUTTON_CLICK, &W::OnDeleteGoods),
      QV_EVENT(HANDLE_KEY, "[field=ChkCount]", KEY_UP | SINKING, &W::OnCountKey),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_barcodecountclear", MENU_ITEM_CLICK, &W::OnClearBarcodeCount),
      {},
  };
  // The timer is stopped at its first tick and before the look-up. Otherwise it could tick again
  // while the hint's message is still open and repeat the query.
  if (group == HANDLE_TIMER && prm && static_cast<const TIMER_PARAMS*>(prm)->timer_id == kWaybillHintTimer) {
    root().stop_timer(kWaybillHintTimer);
    ShowWaybillHint();
    return true;
  }
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CSellbackStockInOPWindow::OnPackFlag() { packFlag_ = GetCtrlBool(this, "widget[name='bfittip']", false); }

// The batch starts empty and is written even when no row is found, so the batch of the previously
// selected warehouse does not stay on the page. If the query throws, the field is left as it was.
void CSellbackStockInOPWindow::OnWarehouseChanged() {
  const int warehouseId = GetCtrlInt(this, "#stockin_warehouse", 0);
  try {
    std::wstring batch;
    ForEachServerRow(
        "select CfgValue from g_cfg_sys where  CfgKey=:CfgKey",
        [&](const soci::row& r) {
          batch = RcvText(r, 0);
          return false;
        },
        {RcvBatchKey(warehouseId)});
    SetCtrlText(this, "#goods_batchno", batch);
  } catch (const std::exception&) {
    Tell(kRcvNetwork);
  }
}

// The look-up waits for 300 ms without a key, so typing a number runs it once.
void CSellbackStockInOPWindow::OnWaybillKey() { root().start_timer(kWaybillHintDelayMs, kWaybillHintTimer); }

// This look-up only informs. Receive searches the same table again before saving and there lets
// the user stop. Nothing is searched once the list carries bprestockin=1, since a registered
// parcel has then already been taken over.
void CSellbackStockInOPWindow::ShowWaybillHint() {
  if (list_ && list_.get_attribute(L"bprestockin", L"0") == std::wstring(L"1")) return;
  const std::wstring text = GetCtrlText(this, "#stockin_rcvpostid", L"");
  if (::Trim(text).empty()) return;
  try {
    std::wstring id, time;
    bool found = false;
    ForEachServerRow(
        "SELECT RegisteID, CONCAT(StockInTime, '')AS StockInTime FROM g_sellback_preback WHERE PostID=:PostID ",
        [&](const soci::row& r) {
          found = true;
          id = RcvText(r, 0);
          time = RcvText(r, 1);
          return false;
        },
        {text});
    if (found)
      Tell(L"该物流单号在退货预入库中有记录,\n预入库号:" + id + L" 物流单号:" + text + L" 预入库时间:" + time +
           L",\n若为同一批货品,请引用该预入库单,防止货品重复入库!");
  } catch (const std::exception&) {
    Tell(kRcvNetwork);
  }
}

// At most one row goes per click: the first checked one ends the loop, whichever way the question
// is answered. Only the row on the page is removed; nothing is written to the database here.
void CSellbackStockInOPWindow::OnDeleteGoods() {
  for (const element& row : sc::DataRows(list_))
    if (row.get_state(htmlayout::STATE_CHECKED)) {
      if (Ask(L"确定删除选中货品!")) row.destroy();
      return;
    }
}

// The button is disabled before the checks begin, so a second click cannot start another receipt
// while a question or query is pending. It comes back only when Receive returns false; after true
// the dialog is closing.
void CSellbackStockInOPWindow::OnSave() {
  SetCtrlState(this, "#btn_save", kRcvDisabled, 0);
  if (!Receive()) EnableSave();
}

// Works in stages: checks of the page and questions to the user, then look-ups without locks, then
// one guarded transaction, and last the optional automatic check and the close. Everything that
// waits for the user comes before the transaction, so no row lock is held while a question is
// open.
bool CSellbackStockInOPWindow::Receive() {
  if (list_) list_.xcall("unselect_all", {});
  const std::vector<element> rows = sc::DataRows(list_);
  const auto refuse = [this](const std::wstring& text) {
    if (!text.empty()) Tell(text);
    return false;
  };
  if (rows.empty()) return refuse(L"货品列表为空,无法进行入库操作!");

  const std::wstring batch = ::Trim(GetCtrlText(this, "#goods_batchno", L""));
  const int warehouseId = GetCtrlInt(this, "#stockin_warehouse", 0);
  std::vector<int> specIds;
  try {
    // A batch belongs to one warehouse. If the batch is already recorded for warehouse 3 and 5 is
    // selected, the receipt is refused. No matching row, or a recorded warehouse of 0, leaves
    // batchWarehouse at 0 and passes.
    if (!batch.empty()) {
      int batchWarehouse = 0;
      ForEachServerRow(
          "select WareHouseID from g_sellback_list  where  BatchNo=:BatchNo",
          [&](const soci::row& r) {
            batchWarehouse = static_cast<int>(db::CellInt(r, 0));
            return false;
          },
          {batch});
      if (batchWarehouse > 0 && batchWarehouse != warehouseId) return refuse(L"同一批次应对应同一仓库!");
    }
    for (const element& row : rows) {
      // The first row with a bad count stops the check; that row alone is chosen and its field
      // gets the focus, so the user lands on the value to correct.
      if (!BasicTools::IsDecimalText(sc::CellText(row, L"ChkCount", L"0.0"))) {
        Tell(L"校验量输入不正确,请重新输入");
        sc::ChooseOnly(row);
        if (const element e = row.find_first(L"[field='ChkCount']")) e.set_focus();
        return false;
      }
      // The empty list was refused above, so at least one id is collected and the IN list below is
      // never empty.
      specIds.push_back(row.get_attribute_int(L"data-SpecID", 0));
    }
    long long stocked = 0;
    // The ids are integers read from the rows; only they reach the statement text.
    ForEachServerRow("SELECT COUNT(1) FROM g_stock_spec WHERE WarehouseID=:WarehouseID AND SpecID IN (" +
                         JoinIntsA(",", specIds) + ")",
                     [&](const soci::row& r) {
                       stocked = db::CellInt(r, 0);
                       return false;
                     },
                     {warehouseId});
    // With three rows and two matching stock records, 2 < 3 raises the question. Answering yes
    // goes on, so goods new to the warehouse can still be received.
    if (stocked < static_cast<long long>(rows.size()) && !Ask(L"存在收货仓库没有的货品,是否继续入库?")) return false;
  } catch (const std::exception&) {
    return refuse(kRcvNetwork);
  }

  const std::wstring postageText = ::Trim(GetCtrlText(this, "#stockin_postage", L""));
  if (!BasicTools::IsDecimalText(postageText, true)) {
    Tell(L"邮资格式不正确,请重新输入");
    if (const element e = FindCtrl(this, "#stockin_postage")) e.set_focus();
    return false;
  }
  // This flag picks the path for the rest of the method. A taken-over parcel already has its
  // stock-in, so the waybill question, the new stock-in and its detail lines are all skipped.
  const bool parcel = list_ && list_.get_attribute(L"bprestockin", L"0") == std::wstring(L"1");
  const std::wstring rcvPostId = GetCtrlText(this, "#stockin_rcvpostid", L"");
  // Empty postage counts as 0; any other text has passed the decimal check by the time it is
  // parsed.
  const decimal postage = postageText.empty() ? decimal(0) : decimal::Parse(qv::WideToUtf8(postageText));
  // The two remark fields are trimmed and joined without a separator behind one leading space, so
  // "a" and "b" are stored as " ab".
  const std::wstring remark = L" " + ::Trim(GetCtrlText(this, "#stockin_remark", L"")) +
                              ::Trim(GetCtrlText(this, "#stockin_add_remark", L""));

  // Asked only when no parcel was taken over. Yes carries on with a stock-in of its own; no
  // returns to the open dialog, where the registered parcel can be imported instead, so the same
  // goods are not booked twice.
  if (!parcel && !::Trim(rcvPostId).empty()) {
    try {
      std::wstring id, time;
      bool found = false;
      ForEachServerRow(
          "SELECT RegisteID, CONCAT(CreateTime, '')AS CreateTime FROM g_sellback_preback WHERE PostID=:PostID ",
          [&](const soci::row& r) {
            found = true;
            id = RcvText(r, 0);
            time = RcvText(r, 1);
            return false;
          },
          {rcvPostId});
      if (found && !Ask(L"该物流单号在退货预入库中有记录,\n预入库号:" + id + L" 物流单号:" + rcvPostId + L" 创建时间:" +
                        time + L",\n若为同一批货品,请点击\"否\"进行引用该预入库单,防止货品重复入库,点击\"是\"继续!"))
        return false;
    } catch (const std::exception&) {
      return refuse(kRcvNetwork);
    }
  }

  std::wstring forced;
  for (const element& row : rows) {
    // Both fallbacks are negative, so a count that cannot be read is never positive and cannot
    // pass as a match.
    const decimal sell = sc::CellCount(row, L"SellCount", decimal(-1));
    const decimal chk = sc::CellCount(row, L"ChkCount", decimal(-2));
    // With 5 expected, a count of 5 passes without a question. A count of 3 asks whether to force
    // the receipt, and so does any positive count on a row that expects 0. A count of 0 asks its
    // own question, once for each such row.
    if (sell > decimal(0) && chk > decimal(0) && chk == sell) continue;
    if (chk > decimal(0)) {
      if (!Ask(L"货品[" + sc::CellText(row, L"GoodsNO", L"") + L"]数量校验失败,是否按照填写的校验量强制入库?")) {
        if (const element e = row.find_first(L"[field='ChkCount']")) e.set_focus();
        return false;
      }
      // Remembered for the remark of a newly made stock-in; one mismatching row is enough to mark
      // the whole receipt as forced.
      forced = L"校验量与待入库量不符,强制入库";
    } else if (chk == decimal(0)) {
      if (!Ask(L"存在货品校验量为0,是否继续入库?")) return false;
    }
  }
  if (warehouseId < 1) return refuse(L"请选择入库的仓库");
  int logisticId = GetCtrlInt(this, "#stockin_logisticname", 0);
  // A negative courier id needs the user's consent and is then stored as 0.
  if (logisticId < 0) {
    if (!Ask(L"物流异常,继续?")) return false;
    logisticId = 0;
  }
  // Every row is checked before the transaction opens, including rows counted as 0. The first
  // negative code refuses the receipt with the service's own message.
  for (const element& row : rows) {
    const StockOpResult r =
        GoodsUtils::CheckSpecOfGoods(row.get_attribute_int(L"data-GoodsID", 0), row.get_attribute_int(L"data-SpecID", 0));
    if (ServiceOpCode(r) < 0) return refuse(ServiceOpMsg(r));
  }
  // An early check without a lock, which spares the user a transaction that would be refused; the
  // same test is repeated under the lock. The status starts at -1, so a return that no longer
  // exists is also reported as changed. The number read here goes into the stock-in's remark.
  std::wstring sellbackNo;
  try {
    int status = -1;
    ForEachServerRow(
        "SELECT SellBackNO, TradeStatus FROM g_sellback_list WHERE SellBackID=:SellBackID",
        [&](const soci::row& r) {
          sellbackNo = RcvText(r, 0);
          status = static_cast<int>(db::CellInt(r, 1, -1));
          return false;
        },
        {sellbackId_});
    if (status != 0) return refuse(kRcvStatusChanged);
  } catch (const std::exception&) {
    return refuse(kRcvNetwork);
  }

  // The tallies go in with the receipt; one left out would leave a stored receipt
  // behind an open dialog.
  std::vector<db::SqlValues> tallies;
  // Outside barcode mode an empty element is passed, so no scanned codes are gathered.
  for (const element& t : sc::DataRows(barcodeMode_ ? barcodes_ : element())) {
    const std::wstring n = sc::CellText(t, L"CheckCount", L"-1");
    // Only the exact text 0 is left out. Empty text or text that is not a decimal is stored as 0
    // instead of reaching the parser.
    if (n == L"0") continue;
    tallies.push_back({t.get_attribute_int(L"data-SpecID", 0), sc::CellText(t, L"BarCode", L""),
                       decimal::Parse(qv::WideToUtf8(BasicTools::IsDecimalText(n) && !n.empty() ? n : L"0"))});
  }
  // Stored, the return is received (5) onto the stock-in made for it; the log line goes
  // with it.
  std::wstring refusal;
  int stockinId = 0;
  // The first function makes the change; the second asks the server whether it was stored, for the
  // case where the reply was lost. Variables set inside the first are read after the call, so they
  // live outside it.
  const db::GuardedResult g = db::GuardedChange(
      "sellback receipt",
      [&] {
        // Cleared at the start because the change may run a second time, and a refusal or id from
        // the first run must not be taken for a result of the second.
        refusal.clear();
        stockinId = 0;
        soci::session& s = *CreateDbConnection();
        // Every refusal below returns before Commit, so none of the statements run up to that
        // point are committed.
        CTransactionGuard guard(&s);
        int status = -1;
        // The lock makes two receipts of the same return wait for each other. The second one then
        // reads status 5 instead of 0 and is refused, so only one stock-in is booked.
        ForEachRow("SELECT TradeStatus FROM g_sellback_list WHERE SellBackID=:SellBackID FOR UPDATE", s,
                   [&](const soci::row& r) {
                     status = static_cast<int>(db::CellInt(r, 0, -1));
                     return false;
                   },
                   {sellbackId_});
        if (status != 0) {
          refusal = kRcvStatusChanged;
          return;
        }
        // The parcel's stock-in is locked as well, so two returns cannot claim it at once. For
        // return 12, a type 3 stock-in with target 15 is refused, while target 12 or 0 goes on.
        if (parcel) {
          stockinId = list_.get_attribute_int(L"prestockinid", 0);
          int type = 0, target = 0;
          ForEachRow(
              "SELECT OperationType, TargetID FROM g_stock_stockin WHERE StockInID=:StockInID FOR UPDATE", s,
              [&](const soci::row& r) {
                type = static_cast<int>(db::CellInt(r, 0));
                target = static_cast<int>(db::CellInt(r, 1));
                return false;
              },
              {stockinId});
          if (type == 3 && target > 0 && target != sellbackId_) {
            refusal = L"该预入库单已被其他退换单引用";
            return;
          }
        } else {
          // The new stock-in points back to the return through its type 3 and target, the same
          // pair that is written to a taken-over parcel further down.
          StockinHeader h;
          h.WarehouseID = warehouseId;
          h.OperationType = 3;
          h.Remark = L"退换单号：" + sellbackNo + L"  " + forced;
          h.TargetID = sellbackId_;
          h.TheCause = L"售后退货入库";
          h.OtherCost = decimal(0);
          h.ProviderID = 0;
          stockinId = StockUtils::CreateStockin(h, decimal(0));
          if (stockinId < 1) {
            refusal = L"收货入库开入库单失败!";
            return;
          }
        }
        for (const element& row : rows) {
          const decimal chk = sc::CellCount(row, L"ChkCount", decimal(0));
          // Rows counted as 0 get neither a goods line nor a stock-in detail, even though the user
          // agreed to go on with them.
          if (!(chk > decimal(0))) continue;
          const int specId = row.get_attribute_int(L"data-SpecID", 0);
          // Goods that were not on the return are added with a SellCount of 0, since none were
          // expected. Where the line already exists only its remark changes, so its expected count
          // is kept.
          ExecuteWithValues(
              s,
              "INSERT INTO g_sellback_goodslist(SellbackID, GoodsID, SpecID, SellCount, Remark)VALUES(?, ?, "
              "?, 0, ?) ON DUPLICATE KEY UPDATE Remark = VALUES(Remark)",
              {sellbackId_, row.get_attribute_int(L"data-GoodsID", 0), specId,
               sc::CellText(row, L"Remark", L"")});
          // Detail lines are written only for a stock-in made here; adding them to a taken-over
          // parcel would count its goods again.
          if (!parcel) {
            StockinLine line;
            line.StockinID = stockinId;
            line.SpecID = specId;
            line.GoodsCount = chk;
            StockUtils::AddStockinDetail(line, decimal(0));
          }
        }
        // Stored in the same transaction as the receipt, so the batch offered next time for this
        // warehouse is one that was really received. An empty batch replaces the earlier one too.
        ExecuteWithValues(s, "REPLACE  INTO g_cfg_sys(CfgKey, CfgValue)VALUES(?, ?)",
                          {RcvBatchKey(warehouseId), batch});
        // Status and stock-in id are written together because the read-back below recognises the
        // receipt by exactly this pair.
        ExecuteWithValues(
            s,
            "update g_sellback_list set TradeStatus=5, Remark=?, postage=?, RcvOperator=?, RcvTime=now(), "
            "RcvPostID=?,LogisticID=?, StockinID=?, BatchNO=? where SellBackID=? ",
            {remark, postage, BasicTools::GetCurrentUserId(), rcvPostId, logisticId, stockinId, batch,
             sellbackId_});
        // Claims the parcel for this return; from then on the target check above refuses it to any
        // other return.
        if (parcel)
          ExecuteWithValues(s, "UPDATE g_stock_stockin SET OperationType=?, TargetID=? WHERE StockInID=?",
                            {3, sellbackId_, stockinId});
        if (!tallies.empty()) {
          // A copy: the change may run once more.
          std::vector<db::SqlValues> withStockin = tallies;
          // The stock-in id is known only inside the transaction, so it is put in front of each
          // tally here. The values then follow the column order of the insert: stock-in, SKU,
          // code, count.
          for (auto& t : withStockin) t.insert(t.begin(), db::SqlValue(stockinId));
          BasicTools::InsertForm form;
          form.ignore = true;
          BasicTools::InsertRowsBound(s, "g_sellback_stockin_goodsbarcode",
                                      {"StockinID", "SpecID", "Barcode", "BarcodeCount"}, withStockin, 100,
                                      form);
        }
        SalesServiceUtils::InsertSellbackLog(sellbackId_, L"收货入库");
        guard.Commit();
      },
      [&] {
        // Looks for this very stock-in id, so a receipt that another user stored for the same
        // return is not taken for this one. An id of 0 means no stock-in was made or taken over,
        // and the answer is no without a query.
        return stockinId > 0 && change_outcome::HasRow(
                                    "SELECT 1 FROM g_sellback_list WHERE SellBackID=:SellBackID AND "
                                    "TradeStatus=5 AND StockinID=:StockinID",
                                    {sellbackId_, stockinId});
      });
  // Tested before the outcome, because a refusal leaves the change by a normal return and not as
  // an error. If the receipt was read back from the server as stored, that result counts for more
  // than the refusal text.
  if (!refusal.empty() && !g.readBack) return refuse(refusal);
  if (g.outcome == db::GuardedOutcome::kFailed && !g.readBack) {
    if (g.reconnectFailed) return false;
    const std::wstring text = qv::Utf8ToWide(g.message);
    return refuse(text.empty() ? std::wstring(kRcvNetwork) : text);
  }
  switch (change_outcome::Tell(hwnd(), g,
                               {L"操作成功", L"网络中断，收货入库未保存，已重新连接，请重新保存", L""})) {
    case change_outcome::Told::kDone:
      break;
    case change_outcome::Told::kNotDone:
      return false;
    case change_outcome::Told::kUnknown:
      // Perhaps received: the caller's list is read again, never a second receipt.
      CloseWithResult(this, 1);
      return true;
  }

  // Runs after the commit, so a failed automatic check does not undo the receipt. The failure is
  // logged and shown, and the dialog still closes with result 1.
  if (sc::Setting("stock_bStockinSellbackAutoCheck") == 1) {
    const ServiceOpResult r = SalesServiceUtils::CheckSellbackStockin(sellbackId_);
    if (ServiceOpCode(r) != 0) {
      const std::wstring head = L"收获入库成功，";
      SalesServiceUtils::InsertSellbackLog(sellbackId_, L"退货入库自动审核失败:" + ServiceOpMsg(r));
      Tell(head + L"退货入库自动审核失败:" + ServiceOpMsg(r));
    }
  }
  if (!g.readBack) Tell(L"操作成功");
  if (list_) ClearListElement(list_, true);
  if (barcodeMode_ && barcodes_) ClearListElement(barcodes_, true);
  CloseWithResult(this, 1);
  return true;
}

QV_REGISTER_WINDOW(CSellbackStockInOPWindow);
