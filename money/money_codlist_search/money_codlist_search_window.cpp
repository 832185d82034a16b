#include "money/money_codlist_search/money_codlist_search_window.h"

#include "app/registry/window_registry.h"
#include "platform/htmlayout/events.h"
#include "services/money_utils/settlement_bills.h"

using htmlayout::dom::element;

namespace {

const settle_query::QueryConfig kConfig{"#tb_codlist_list",
                                        "money_codlist_all",
                                        "money_codlist_all_filter",
                                        "money_codlist_all_postid",
                                        "money_codlist_all_summary",
                                        "money_codlist_all_area",
                                        nullptr,
                                        "mc.LogisticID",
                                        "mc.CurStatus",
                                        nullptr,
                                        "mc.SndTime",
                                        L"发货时间",
                                        L"货到付款详细信息",
                                        "money_codlist_detail"};

const settle_query::BatchTexts kCancel{L"请选择要取消的货到付款结算单!",
                                       L"确定要取消该结算单,[单号:",
                                       L"确定要取消选中的 ",
                                       L" 个结算单!",
                                       L"请在进行取消操作...",
                                       L"取消结算单,单号:",
                                       L",取消失败!",
                                       MoneyUtils::kBillCod,
                                       L"取消结算单成功!",
                                       L"取消结算单未通过,请检查要取消单的状态!",
                                       L"取消结算单部分通过,请检查要取消单的状态,未通过单号为:"};

}  // namespace

const WindowClassRegistration& CMoneyCodlistSearchWindow::Registration() {
  static const WindowClassRegistration r{"MoneyCodlistSearchWindow",
                                         "CMoneyCodlistSearchWindow",
                                         L"money/money_settle/money_codlist_search.html",
                                         L"货到付款结算查询",
                                         800,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

CMoneyCodlistSearchWindow::CMoneyCodlistSearchWindow() : CSettleQueryWindow(kConfig) {}

bool CMoneyCodlistSearchWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CMoneyCodlistSearchWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_codlist_detail", MENU_ITEM_CLICK, &W::OnShowDetail),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_codlist_tradedetail", MENU_ITEM_CLICK, &W::OnLinkedOperation),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_codlist_cancel", MENU_ITEM_CLICK, &W::OnCancelBills),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tb_codlist_list", TABLE_ROW_DBL_CLICK, &W::OnRowDoubleClick),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CSettleQueryWindow::HandleEvent(he, group, prm);
}

void CMoneyCodlistSearchWindow::OnCancelBills() {
  RunBatch(kCancel, MoneyUtils::CancelCodCharge);
}

QV_REGISTER_WINDOW(CMoneyCodlistSearchWindow);
