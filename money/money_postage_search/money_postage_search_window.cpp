/*
 * Sets up the shared settlement query window for freight bills and adds two batch operations to
 * it. The constructor hands kConfig to CSettleQueryWindow, which supplies the list, the detail and
 * the linked-operation handlers named in the event map. Cancel and undo both go through RunBatch
 * and differ only in their texts and in the function passed along.
 */
#include "money/money_postage_search/money_postage_search_window.h"

#include "app/registry/window_registry.h"
#include "platform/htmlayout/events.h"
#include "services/money_utils/settlement_bills.h"

using htmlayout::dom::element;

namespace {

// Filled by position, and nearly all entries are plain strings, so two swapped neighbours still
// compile. The first entry must stay the id used for the double-click event in HandleEvent.
const settle_query::QueryConfig kConfig{"#tb_postage_list",
                                        "money_postage_all_logistic",
                                        "money_postage_all_logistic_filter",
                                        "money_postage_all_logistic_postid",
                                        "money_postage_all_logistic_summary",
                                        "money_postage_all_logistic_area",
                                        "money_postage_all_logistic_chargeid",
                                        "mp.LogisticID",
                                        "mp.CurStatus",
                                        "OperationType",
                                        "mp.CreateTime",
                                        L"开单时间",
                                        L"物流单详细信息",
                                        "money_postage_detail"};

// Several entries are fragments meant to stand around a number, hence their open ends and inner
// spaces: with 3 bills the count question reads "确定要取消选中的 3 个物流单!". Trimming a fragment runs the
// words and the number together.
const settle_query::BatchTexts kCancel{L"请选择要取消的物流单!",
                                       L"确定要取消该物流单,[单号:",
                                       L"确定要取消选中的 ",
                                       L" 个物流单!",
                                       L"请在进行取消操作...",
                                       L"取消物流单,单号:",
                                       L",取消失败!",
                                       MoneyUtils::kBillPostage,
                                       L"取消物流单成功!",
                                       L"取消物流单未通过,请检查要取消单的状态!",
                                       L"取消物流单部分通过,请检查要取消单的状态,未通过单号为:"};

// Same order of entries as kCancel, and the same bill kind; only the wording tells the user that a
// settled state is being taken back.
const settle_query::BatchTexts kUndo{L"请选择要撤销已结算状态的物流单!",
                                     L"确定要撤销已结算状态的物流单,[单号:",
                                     L"确定要撤销已结算状态的 ",
                                     L" 个物流单!",
                                     L"请在进行撤销操作...",
                                     L"撤销物流单已结算状态,单号:",
                                     L",撤销失败!",
                                     MoneyUtils::kBillPostage,
                                     L"撤销物流单已结算状态成功!",
                                     L"撤销物流单已结算状态失败,请检查要取消单的状态!",
                                     L"撤销物流单结算状态部分通过,请检查要撤销单的状态,未通过单号为:"};

}  // namespace

const WindowClassRegistration& CMoneyPostageSearchWindow::Registration() {
  static const WindowClassRegistration r{"MoneyPostageSearchWindow",
                                         "CMoneyPostageSearchWindow",
                                         L"money/money_settle/money_postage_search.html",
                                         L"物流单结算查询",
                                         800,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

CMoneyPostageSearchWindow::CMoneyPostageSearchWindow() : CSettleQueryWindow(kConfig) {}

// The map is tried first, and the base class sees an event only when DispatchEventMap returns
// false. OnShowDetail, OnLinkedOperation and OnRowDoubleClick are inherited, bound here to this
// page's own menu ids.
bool CMoneyPostageSearchWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CMoneyPostageSearchWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_postage_detail", MENU_ITEM_CLICK, &W::OnShowDetail),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_postage_tradedetail", MENU_ITEM_CLICK, &W::OnLinkedOperation),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_postage_cancel", MENU_ITEM_CLICK, &W::OnCancelBills),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tb_postage_list", TABLE_ROW_DBL_CLICK, &W::OnRowDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_postage_refcheck", MENU_ITEM_CLICK, &W::OnUndoSettlement),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CSettleQueryWindow::HandleEvent(he, group, prm);
}

// The texts and the function must stay a pair: with kUndo here the user would confirm an undo and
// get a cancel.
void CMoneyPostageSearchWindow::OnCancelBills() {
  RunBatch(kCancel, MoneyUtils::CancelPostageCharge);
}

void CMoneyPostageSearchWindow::OnUndoSettlement() {
  RunBatch(kUndo, MoneyUtils::UndoPostageSettlement);
}

QV_REGISTER_WINDOW(CMoneyPostageSearchWindow);
