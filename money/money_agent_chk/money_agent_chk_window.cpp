/*
 * Runs the reconcile, force and cancel commands over the ticked escrow bills. Each command pairs a
 * set of texts with a function for one bill, and RunAction passes both to money_agent::RunBatch,
 * then reloads the list and the outstanding sum if bills may have changed. The list and its
 * searches belong to CMoneyAgentListFrame, which gets its query keys through the constructor and
 * is extended here by ReadOwnFilter and AfterBind. The sum comes from a query of its own, not from
 * the rows on screen.
 */
#include "money/money_agent_chk/money_agent_chk_window.h"

#include <soci/soci.h>

#include <exception>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/decimal.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "services/money_utils/settlement_bills.h"

using htmlayout::dom::element;

namespace {

// Filled by position: the plain query, the filtered one, then the five single-field searches. The
// order has to follow the declaration of Keys.
const CMoneyAgentListFrame::Keys kUnsettledKeys{
    "money_agent_all_unsettled",
    "money_agent_all_unsettled_filter",
    {"money_agent_all_unsettled_customer", "money_agent_all_unsettled_tradeno",
     "money_agent_all_unsettled_tradeno2", "money_agent_all_unsettled_rcvtotal",
     "money_agent_all_unsettled_agentid"}};

}  // namespace

// Also filled by position, so the three sets must keep the same order. The two nulls stand where
// the other sets have their questions, so this command brings no question text of its own.
const money_agent::BatchTexts CMoneyAgentChkWindow::kConfirmTexts{
    L"请选择要确认到账的担保交易对账单!",
    nullptr,
    nullptr,
    false,
    L"请在进行对账通过操作...",
    L"对账担保交易,单号:",
    L",对账失败!",
    L"对账担保交易成功!",
    L"对账担保交易全部未通过,请检查要对账单的状态或使用强制对账!",
    L"对账担保交易部分通过,请检查要对账单的状态或使用强制对账,未通过单号为:",
    1};
// The two questions, for one bill and for several, end open so that a bill number or a count can
// follow. A change of wording has to keep that shape.
const money_agent::BatchTexts CMoneyAgentChkWindow::kForceTexts{
    L"请选择要强制对账的担保交易对账单!",
    L"确定要强制对账该担保交易对账单,[单号:",
    L"确定要强制对账选中的 ",
    false,
    L"请在进行强制对账操作...",
    L"强制对账担保交易,单号:",
    L",对账失败!",
    L"强制对账担保交易成功!",
    L"强制对账担保交易全部未通过,请检查要对账单的状态!",
    L"强制对账担保交易部分通过,请检查要对账单的状态,未通过单号为:",
    1};
// The one set with true in the fourth place, and its command is the one whose function uses the
// reason text.
const money_agent::BatchTexts CMoneyAgentChkWindow::kCancelTexts{
    L"请选择要取消的担保交易对账单!",
    L"确定要取消担保交易对账单,[单号:",
    L"确定要取消选中的 ",
    true,
    L"请在进行取消对账操作...",
    L"取消担保交易对账单,单号:",
    L",取消失败!",
    L"取消担保交易对账单成功!",
    L"取消担保交易对账单全部未通过,请检查要取消单的状态!",
    L"取消担保交易对账单部分通过,请检查要取消单的状态,未通过单号为:",
    2};

const WindowClassRegistration& CMoneyAgentChkWindow::Registration() {
  static const WindowClassRegistration r{"MoneyAgentChkWindow",
                                         "CMoneyAgentChkWindow",
                                         L"money/money_alipay/money_agent_chk.html",
                                         L"担保交易对账",
                                         800,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

CMoneyAgentChkWindow::CMoneyAgentChkWindow() : CMoneyAgentListFrame(kUnsettledKeys) {}
CMoneyAgentChkWindow::~CMoneyAgentChkWindow() = default;

void CMoneyAgentChkWindow::OnCreate(void* param) {
  // The base goes first, as list_ is its member and the frame should be set up before the sum is
  // shown.
  CMoneyAgentListFrame::OnCreate(param);
  ShowUnsettledTotal();
}

bool CMoneyAgentChkWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CMoneyAgentChkWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_chk", BUTTON_CLICK, &W::OnConfirmReceipt),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_agent_force", MENU_ITEM_CLICK, &W::OnForceReconcile),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_agent_cancel", MENU_ITEM_CLICK, &W::OnCancelBills),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_excel_chk", BUTTON_CLICK, &W::OnExcelReconcile),
      {},
  };
  // Events not handled by this table go on to the frame, which has its own.
  return DispatchEventMap(this, map, he, group, prm) || CMoneyAgentListFrame::HandleEvent(he, group, prm);
}

// Adds the one filter field this window has beyond the frame's form.
void CMoneyAgentChkWindow::ReadOwnFilter(money_agent::FilterForm& form) {
  form.partlyReconciled = GetCtrlBool(this, "#chk_bpartchk");
}

void CMoneyAgentChkWindow::ShowUnsettledTotal() {
  // Starting from 0 means a query without a row shows a zero sum. A failed query returns before
  // the text is set, so the previous sum stays on screen beside the message.
  decimal total(0);
  try {
    ForEachServerRow("money_agent_money_alltotal", [&](const soci::row& r) {
      total = decimal(db::CellText(r, 0));
      return false;
    });
  } catch (const std::exception&) {
    return Say(L"网络错误，请重试");
  }
  SetCtrlText(this, "#unst_money_total", total.ToWString(4));
}

void CMoneyAgentChkWindow::RunAction(const money_agent::BatchTexts& texts,
                                     const money_agent::BillCall& call) {
  const money_agent::BatchOutcome o = money_agent::RunBatch(this, list_, texts, call);
  // kSomeFailed also goes on to the reload, because part of the bills may have been changed. With
  // any other outcome the list is not reloaded.
  if (o != money_agent::BatchOutcome::kAllDone && o != money_agent::BatchOutcome::kSomeFailed) return;
  if (list_) list_.xcall("refresh", {});
  ShowUnsettledTotal();
}

void CMoneyAgentChkWindow::OnConfirmReceipt() {
  // Shares its service call with the forced variant; the last argument, false here and true there,
  // is the difference. The reason is ignored in both.
  RunAction(kConfirmTexts,
            [](int id, int op, const std::wstring&) { return MoneyUtils::ChargeAgentTrade(id, op, false); });
}

void CMoneyAgentChkWindow::OnForceReconcile() {
  RunAction(kForceTexts,
            [](int id, int op, const std::wstring&) { return MoneyUtils::ChargeAgentTrade(id, op, true); });
}

void CMoneyAgentChkWindow::OnCancelBills() {
  RunAction(kCancelTexts, [](int id, int op, const std::wstring& reason) {
    return MoneyUtils::CancelAgentTrade(id, op, reason);
  });
}

void CMoneyAgentChkWindow::OnExcelReconcile() {
  RunWindowModalByName("MoneyAgentExcelChkWindow", hwnd(), nullptr, nullptr);
}

QV_REGISTER_WINDOW(CMoneyAgentChkWindow);
