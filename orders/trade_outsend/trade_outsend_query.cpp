// Queries of the outer systems: the state of one order through its order service, and
// the two 物流宝 queries that ask for the outer numbers or waybill numbers of many
// orders in one command.
#include <exception>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/common/error_list.h"
#include "app/elements/element_helpers.h"
#include "orders/common/trade_batch_frame.h"
#include "orders/trade_outsend/trade_outsend_window.h"
#include "platform/htmlayout/events.h"
#include "services/ext_command/ext_command.h"
#include "services/trade_utils/outsourced_commands.h"

using htmlayout::dom::element;

namespace trade_outsend {

WlbQueryPlan PlanWlbQuery(bool waybill, const std::vector<WlbQueryRow>& rows) {
  WlbQueryPlan plan;
  for (const WlbQueryRow& r : rows) {
    if (r.number.empty())
      plan.refused.push_back({r.tradeNo, waybill ? L"订单外部单号为空" : L"订单非平台订单"});
    else if (r.kind != kKindWlb)
      plan.refused.push_back({r.tradeNo, L"订单类型不正确"});
    else if (r.state != (waybill ? 6 : 10))
      plan.refused.push_back({r.tradeNo, L"订单状态不正确"});
    else
      plan.numbers += (plan.numbers.empty() ? L"" : L",") + r.number;
  }
  return plan;
}

}  // namespace trade_outsend

void CTradeOutSendWindow::AddQueryEvents(EventList& m) {
  using namespace htmlayout;
  using W = CTradeOutSendWindow;
  m.insert(m.end(), {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_trade_sort", MENU_ITEM_CLICK, &W::OnQueryOuterStatus),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_trade_sortwlbno", MENU_ITEM_CLICK, &W::OnQueryWlbTradeStatus),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_trade_sortpostid", MENU_ITEM_CLICK, &W::OnQueryWlbWaybill),
  });
}

void CTradeOutSendWindow::OnQueryOuterStatus() {
  const element row = tradeList_ ? TradeBatch::FirstCheckedRow(tradeList_) : element();
  const int tradeId = row ? TradeBatch::LeadingIntAttr(row, L"rec_id") : 0;
  const json::value r = TradeUtils::QueryOutsourcedTradeStatus(tradeId);
  const json::value flag = r.get_item("bSuccess");
  const bool ok = flag.is_bool() ? flag.get(false) : ValueToInt(flag, 0) != 0;
  if (ok)
    ShowMessage(false, L"查询成功", hwnd());
  else
    ShowMessage(false, L"查询失败，原因:" + r.get_item("ErrorMsg").get(L""), hwnd());
  RefreshAfterOuterOp();
}

void CTradeOutSendWindow::OnQueryWlbTradeStatus() { QueryWlb(false); }
void CTradeOutSendWindow::OnQueryWlbWaybill() { QueryWlb(true); }

void CTradeOutSendWindow::QueryWlb(bool waybill) {
  const std::vector<element> chosen = TradeBatch::CheckedRows(tradeList_);
  if (chosen.empty()) {
    ShowMessage(false, L"请选择要查询的订单!", hwnd());
    return;
  }
  std::vector<trade_outsend::WlbQueryRow> rows;
  for (const element& e : chosen) {
    const trade_outsend::OuterRow o = trade_outsend::ReadOuterRow(e);
    rows.push_back({o.tradeNo, e.get_attribute(waybill ? L"data-OuterTradeNO2" : L"data-TradeNO2", L""), o.kind,
                    o.state});
  }
  const trade_outsend::WlbQueryPlan plan = trade_outsend::PlanWlbQuery(waybill, rows);
  CErrorList report(L"查询订单物流宝单号错误列表");
  report.SetHeader(L"订单编号", L"错误原因");
  for (const auto& refused : plan.refused) report.AddRow(refused.first, refused.second);
  if (plan.numbers.empty()) {
    ShowErrorList(report, hwnd());
    return;
  }
  try {
    int code = 0;
    std::wstring text;
    ExtCommand("wms", waybill ? "get_wlb_way_bill" : "get_wlb_trade_status")
        .Arg(plan.numbers)
        .Answer(code)
        .Answer(text)
        .Run();
    if (code != 0) {
      ShowMessage(false, text, hwnd());
      return;
    }
    RefreshAfterOuterOp();
    if (report.Rows.empty())
      ShowMessage(false, L"查询成功", hwnd());
    else
      ShowErrorList(report, hwnd());
  } catch (const std::exception&) {
    ShowMessage(false, L"接口调用失败", hwnd());
  }
}
