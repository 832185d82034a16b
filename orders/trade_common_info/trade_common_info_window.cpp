/*
 * Writes the same chosen fields to a list of orders, one transaction per order. The dialog
 * remembers what its controls showed at the start, and the difference on saving becomes the log
 * text written with each change. An order can be refused without stopping the others, while an
 * exception ends the run and the orders not reached are reported. After a lost connection, the
 * order's change time decides whether its last commit arrived. Rows of the caller's list are
 * patched in place as the orders go through.
 */
#include "orders/trade_common_info/trade_common_info_window.h"

#include <exception>
#include <string>

#include <soci/soci.h>

#include "app/common/dialogs.h"
#include "app/common/progress_window.h"
#include "app/elements/element_helpers.h"
#include "app/forms/form_mode.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/stored_check.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "orders/common/trade_batch_frame.h"
#include "orders/trade_common_info/common_info_assignments.h"
#include "platform/base/textconv.h"
#include "services/basic_tools/lookups.h"
#include "services/basic_tools/sys_config.h"
#include "services/trade_utils/invalid_list.h"
#include "services/trade_utils/trade_log.h"
#include "services/trade_utils/trade_state.h"

using htmlayout::dom::element;
using namespace trade_common_info;

namespace {

// Walked once to remember the starting values and once to build the log: a field added to the
// dialog must be listed here too, or its change would go unlogged.
const char* const kCommonInfoControls[] = {"#sdp_logistic",  "#sdp_shop",      "#sdp_warehouse", "#sdp_accounttype",
                                           "#sdp_tradetype", "#sdp_tradeflag", "#sdp_staff",     "#sdp_binvoice"};

// Gives what the user sees and not the stored value, so the log reads "是" or a company's name
// instead of a number.
std::wstring CommonInfoShown(const element& e) {
  if (e.get_ctl_type() == htmlayout::CTL_CHECKBOX) return e.get_state(htmlayout::STATE_CHECKED) ? L"是" : L"否";
  if (e.get_ctl_type() == htmlayout::CTL_DD_SELECT) return GetElemText(e, ":root > caption");
  return ElementValueText(e, L"");
}

// The statement must return the id in its first column and the name in its second.
void AddOptionsFrom(const CtrlWindow& w, const char* dropdown, const char* key) {
  ForEachServerRow(key, [&](const soci::row& r) {
    const std::wstring text = qv::Utf8ToWide(db::CellText(r, 1));
    AddSelectOptionIfMissing(w, dropdown, static_cast<int>(db::CellInt(r, 0)), text.c_str(), false);
    return true;
  });
}

}  // namespace

int CodLogisticForShop(int shop) {
  // The shop's own setting wins, and 0 counts as not set: if shop 3 has none, the common entry
  // with suffix 0 is used. The result is 0 when neither is set, which OnSave refuses.
  const int own = BasicTools::GetSysConfigInt("logi_CodLogisticsId_" + std::to_string(shop));
  return own != 0 ? own : BasicTools::GetSysConfigInt("logi_CodLogisticsId_0");
}

const WindowClassRegistration& CTradeCommonInfoModifyWindow::Registration() {
  static const WindowClassRegistration r{"TradeCommonInfoModifyWindow", "CTradeCommonInfoModifyWindow",
                                         L"trade/trade_check/trade_common_info.html", L"修改订单公共信息", 600, 350,
                                         0x92C80000, 0x92C80000, 0};
  return r;
}

bool CTradeCommonInfoModifyWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &CTradeCommonInfoModifyWindow::OnSave),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CTradeCommonInfoModifyWindow::OnParams(TradeCommonInfoModifyParam& params) {
  // The ids are copied, so the run does not depend on the caller's list staying alive.
  if (params.TradeIDs) tradeIds_ = *params.TradeIDs;
  tradeList_ = params.TradeList;
  logisticSelect_ = params.LogisticSelect;
  try {
    FillOptions();
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
  }
  // Comes after the options are filled, so that what the filled dropdowns show counts as the
  // starting state and not as a change by the user. It also runs when filling failed.
  for (const char* sel : kCommonInfoControls)
    if (element e = FindCtrl(this, sel)) e.set_attribute(L"orig_value", CommonInfoShown(e).c_str());
}

void CTradeCommonInfoModifyWindow::FillOptions() {
  AddOptionsFrom(this, "#sdp_logistic", "common__get_logisticname");
  AddOptionsFrom(this, "#sdp_shop", "common__get_shopname");
  AddOptionsFrom(this, "#sdp_warehouse", "common__get_warehousename");
  AddOptionsFrom(this, "#sdp_tradeflag", "trade_chk__get_tradeflag");
  AddOptionsFrom(this, "#sdp_staff", "common__get_userlist_salesman");
}

std::wstring CTradeCommonInfoModifyWindow::ChangeLog() const {
  std::wstring log = L"批量修改订单界面  ";
  for (const char* sel : kCommonInfoControls) {
    const element e = FindCtrl(this, sel);
    if (!e) continue;
    const std::wstring now = CommonInfoShown(e);
    const wchar_t* orig = e.get_attribute(L"orig_value");
    // A control without a remembered value is compared with empty text.
    if (now == (orig ? orig : L"")) continue;
    const wchar_t* ct = e.get_attribute(L"ct");
    log += std::wstring(ct ? ct : L"") + L" 修改为\"" + now + L"\";  ";
  }
  return log;
}

void CTradeCommonInfoModifyWindow::PatchReviewRow(int tradeId, bool logisticApplied, int logistic, int shop,
                                                  int warehouse) {
  // Saves the caller a reload after each order. An order without a row in the list is simply not
  // patched.
  const element row = TradeBatch::FindOrderRow(tradeList_, tradeId);
  if (!row) return;
  // The company is patched only if it was really written: some orders in a run keep their own
  // company while their other fields change.
  if (logisticApplied) {
    SetElemText(row, "td[field=LogisticID]", GetElemText(FindCtrl(this, "#sdp_logistic"), ":root > caption"));
    element(row).set_attribute(L"data-LogisticID", std::to_wstring(logistic).c_str());
    if (logisticSelect_) element(logisticSelect_).set_value(json::value(logistic));
  }
  if (shop >= 1) SetElemText(row, "td[field=ShopID]", GetElemText(FindCtrl(this, "#sdp_shop"), ":root > caption"));
  if (warehouse >= 1) element(row).set_attribute(L"data-WarehouseID", std::to_wstring(warehouse).c_str());
}

void CTradeCommonInfoModifyWindow::OnSave() {
  // Keeps a second click from starting another run while questions and progress are shown. Each
  // early return below has to enable the button again.
  SetCtrlState(this, "#btn_save", htmlayout::STATE_DISABLED, 0);
  auto reenable = [&] { SetCtrlState(this, "#btn_save", 0, htmlayout::STATE_DISABLED); };
  CommonInfoChoice c;
  c.shop = GetCtrlInt(this, "#sdp_shop", -1);
  c.warehouse = GetCtrlInt(this, "#sdp_warehouse", -1);
  c.chargeType = GetCtrlInt(this, "#sdp_accounttype", -1);
  c.tradeType = GetCtrlInt(this, "#sdp_tradetype", -1);
  c.flag = GetCtrlInt(this, "#sdp_tradeflag", -1);
  c.salesman = GetCtrlInt(this, "#sdp_staff", -1);
  c.invoice = GetCtrlInt(this, "#sdp_binvoice", -1);
  // 4 is cash on delivery, as the question says. Such orders go by a dedicated company, which
  // replaces whatever was chosen in the dialog.
  if (c.chargeType == 4) {
    if (!AskYesNo(L"雀洛管理系统", hwnd(), L"你确定要把所选中订单全部改成货到付款？货到付款使用专用的物流方式")) {
      reenable();
      return;
    }
    int logistic = 0;
    try {
      logistic = CodLogisticForShop(c.shop);
    } catch (const std::exception&) {
      // A setting that cannot be read is handled like one that is not set: no order is touched.
      logistic = 0;
    }
    if (logistic == 0) {
      ShowMessage(false, L"请先设置货到付款专用物流方式", hwnd());
      reenable();
      return;
    }
    // Goes through the control and not straight into the choice, so the log and the patched rows
    // show this company too. That is why the company is read after this block, unlike the other
    // fields.
    SetCtrlInt(this, "#sdp_logistic", logistic);
  }
  c.logistic = GetCtrlInt(this, "#sdp_logistic", -1);
  const CommonInfoAssignments a = BuildCommonInfoAssignments(c);
  // The full list contains the base list, so this one test covers both.
  if (a.full.empty()) {
    ShowMessage(false, L"请选择需要修改的字段", hwnd());
    reenable();
    return;
  }
  // Built once before the run, since the controls stay the same for all the orders.
  const std::wstring log = ChangeLog();

  ShowProgress(L"正在修改订单信息...请等待...", hwnd());
  const int total = static_cast<int>(tradeIds_.size());
  int done = 0, changed = 0;
  TradeErrorRows refused;
  std::wstring failure;
  // Index of the order in work. It is declared outside the try because the catch and the report
  // need to know where the run stopped.
  std::size_t next = 0;
  // The order being changed and its last change time before: a lost reply of its
  // commit is told apart by that time.
  std::string lastChange;
  bool inOrder = false, logisticApplied = false, storedBeforeStop = false;
  try {
    const std::wstring logisticCode = c.logistic >= 1 ? BasicTools::GetErpLogisticCode(c.logistic) : std::wstring();
    for (; next < tradeIds_.size(); ++next) {
      const int id = tradeIds_[next];
      // Cleared before the order is read, so a connection lost during that read is known to have
      // changed nothing.
      inOrder = false;
      int chargeType = 0, split = 0;
      std::wstring tradeNo2, tradeNo;
      ForEachServerRow(
          "SELECT ChargeType, TradeNO2, bSplit, TradeNO, CAST(LastModifyTime AS CHAR) FROM g_trade_tradelist WHERE "
          "TradeID=:TradeID",
          [&](const soci::row& r) {
            chargeType = static_cast<int>(db::CellInt(r, 0));
            tradeNo2 = qv::Utf8ToWide(db::CellText(r, 1));
            split = static_cast<int>(db::CellInt(r, 2));
            tradeNo = qv::Utf8ToWide(db::CellText(r, 3));
            lastChange = db::CellText(r, 4);
            return false;
          },
          {id});
      // Decided before any transaction: a question must not wait with rows locked.
      const std::string* apply = &a.full;
      // With this company code, an order with several numbers in TradeNO2 or with the split mark
      // keeps its company and gets only the other fields.
      if ((tradeNo2.find(L',') != std::wstring::npos || split != 0) && logisticCode == L"JBD") {
        apply = &a.base;
      } else if (chargeType == 4 &&
                 !AskYesNo(L"雀洛管理系统", hwnd(), L"订单" + tradeNo + L"是货到付款订单，你确定要修改该订单的物流？")) {
        apply = &a.base;
      }
      // When the company was the only change and this order does not take it, nothing is left to
      // write and no transaction is opened.
      if (apply->empty()) continue;
      inOrder = true;
      // Kept outside the loop for the catch, which patches the row if this order's commit turns
      // out to have arrived.
      logisticApplied = apply == &a.full && c.logistic >= 1;
      CTransactionGuard guard(CreateDbConnection());
      if (c.warehouse >= 1) {
        const TradeOpResult r = TradeUtils::ChangeTradeWarehouse(id, c.warehouse);
        const json::value code = r.is_map() ? r.get_item("code") : json::value();
        // A negative code refuses this order alone: its transaction is rolled back, its number and
        // the reason go into the list, and the loop takes the next order.
        if ((code.is_int() ? code.get(0) : 0) < 0) {
          refused.push_back({BasicTools::GetTradeNo(id), r.get_item("msg").get(L"")});
          guard.Rollback();
          continue;
        }
      }
      // The statement's own first assignment changes nothing, so it prepares without a list.
      ExecuteSql("trade_chk__multiupdate", {"," + *apply, id});
      // The change and its log line together or not at all: a failure here leaves the
      // order as it was, and the report lists it with the orders not reached.
      TradeUtils::WriteTradeLog(id, log);
      guard.Commit();
      // From here this order is settled, and a later error must not question it again.
      inOrder = false;
      ++changed;
      PatchReviewRow(id, apply == &a.full && c.logistic >= 1, c.logistic, c.shop, c.warehouse);
      // The share is taken before the count goes up, so four changed orders show 0, 25, 50 and 75.
      // The divisor is never 0.
      UpdateProgress(done * 100 / (total > 0 ? total : 1));
      ++done;
    }
  } catch (const std::exception& e) {
    failure = db::ErrorMessageW(e);
    if (db::IsLostReply(e) && next < tradeIds_.size()) {
      const int id = tradeIds_[next];
      // Lost outside an order's transaction: nothing of that order was sent.
      const db::StoredCheck stored = db::CheckStoredAfterLoss([&] {
        if (!inOrder) return false;
        std::string now;
        ForEachServerRow("SELECT CAST(LastModifyTime AS CHAR) FROM g_trade_tradelist WHERE TradeID=:TradeID",
                         [&](const soci::row& r) { return now = db::CellText(r, 0), false; }, {id});
        // Works because the time was read before the transaction: a different value now is taken
        // as the sign that the change was stored.
        return now != lastChange;
      });
      if (stored == db::StoredCheck::kStored) {
        // Its commit arrived: changed, and the report starts after it.
        ++changed;
        PatchReviewRow(id, logisticApplied, c.logistic, c.shop, c.warehouse);
        // Steps past the stored order, so it is not listed among the failed ones.
        ++next;
        storedBeforeStop = true;
        // If the lost reply belonged to the last order, everything is done: the failure stays
        // empty and the method ends like a normal run.
        failure = next < tradeIds_.size() ? L"网络中断，已重新连接，其后的订单未修改" : L"";
      } else {
        failure = stored == db::StoredCheck::kNotStored ? L"网络中断，未修改"
                                                        : L"网络中断，无法确认是否已修改，请刷新后核对";
      }
    }
  }
  CloseProgress();
  // The second condition catches a stop whose error had no text.
  if (!failure.empty() || next < tradeIds_.size()) {
    // The run stopped: the orders not reached are listed with the refused ones, and
    // the review refreshes when any order was changed.
    for (std::size_t i = next; i < tradeIds_.size(); ++i) {
      std::wstring no;
      try {
        no = BasicTools::GetTradeNo(tradeIds_[i]);
      } catch (const std::exception&) {
        // The connection may still be down; the plain id then stands in for the order number, so
        // the report appears in any case.
        no = std::to_wstring(tradeIds_[i]);
      }
      refused.push_back(
          {no.empty() ? std::to_wstring(tradeIds_[i]) : no, i == next && !storedBeforeStop ? failure : L"未修改"});
    }
    ShowMessage(false, failure.empty() ? L"修改失败" : L"修改失败\n" + failure, hwnd());
    ShowInvalidList(L"修改出错订单列表", {L"订单编号", L"失败原因"}, refused);
    // 1 tells the caller that some order was changed, 2 that none was.
    CloseWithResult(this, changed > 0 ? 1 : 2);
    return;
  }
  if (refused.empty())
    ShowMessage(false, L"修改成功", hwnd());
  else
    ShowInvalidList(L"修改出错订单列表", {L"订单编号", L"失败原因"}, refused);
  CloseWithResult(this, 1);
}

QV_REGISTER_WINDOW(CTradeCommonInfoModifyWindow);
