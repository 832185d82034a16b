#include "orders/trade_logisticpush/trade_logisticpush_window.h"

#include <exception>
#include <memory>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/guarded_run.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/field_transform/map_value.h"
#include "services/list_export/list_export.h"

using htmlayout::dom::element;

namespace {

const char kPushAllKey[] = "trade_logisticpush__tradelist_all";
const char kPushGoodsKey[] = "trade_logistic__trade_goodslist";
const char kPushInfoKey[] = "trade_logistic__trade_info";

int PushIdOf(const element& row) {
  int id = 0;
  return LogisticRowInt(row, L"rec_id", id) && id > 0 ? id : 0;
}

}  // namespace

const WindowClassRegistration& CTradeLogisticPush::Registration() {
  static const WindowClassRegistration r{"TradeLogisticPush", "CTradeLogisticPush",
                                         L"trade/trade_logistic/trade_logisticpush.html", L"物流推送", 900, 600,
                                         0x12000000, 0x52000000, 0};
  return r;
}

CTradeLogisticPush::~CTradeLogisticPush() { frame_.Release(); }

void CTradeLogisticPush::OnCreate(void*) {
  frame_.Attach(this);
  // Both states, although the tree shows 推送失败: only a tree change binds a node.
  frame_.Page(kPushAllKey);
  frame_.AttachGoods(kPushGoodsKey);
}

bool CTradeLogisticPush::OnTradeClick(const element&, void* params) {
  const int id = PushIdOf(LogisticEventRow(params));
  if (id < 1) return false;
  frame_.ShowDetail(kPushInfoKey, kPushGoodsKey, json::value(id));
  return false;
}

bool CTradeLogisticPush::OnTreeChanged(const element&, void*) {
  switch (GetCtrlInt(this, "#tree_synstatus", 0)) {
    case -1: frame_.Page(kPushAllKey); break;
    case 0: frame_.Page("trade_logisticpush__tradelist_logisticstatus_succ"); break;
    case 1: frame_.Page("trade_logisticpush__tradelist_logisticstatus_fal"); break;
    default: break;
  }
  return true;
}

void CTradeLogisticPush::OnSearchType() { frame_.SwitchToolbar(GetCtrlInt(this, "#sel_search_type", 0)); }

void CTradeLogisticPush::OnLogistic() {
  frame_.Page("trade_logisticpush__tradelist_logisticid", {json::value(GetCtrlInt(this, "#sel_logistic", 0))});
}

void CTradeLogisticPush::OnShop() {
  frame_.Page("trade_logisticpush__tradelist_shopid", {json::value(GetCtrlInt(this, "#sel_shop", 0))});
}

void CTradeLogisticPush::OnSearch() {
  const std::wstring keyword = frame_.Keyword();
  if (keyword.empty()) return;
  switch (GetCtrlInt(this, "#sel_search_type", 0)) {
    case 1: frame_.Page("trade_logisticpush__tradelist_tradeno", {json::value(keyword)}); break;
    case 5: frame_.Page("trade_logisticpush__tradelist_postid", {json::value(keyword)}); break;
    default: frame_.Page(kPushAllKey); break;
  }
}

void CTradeLogisticPush::OnSearchCancel() { frame_.Page(kPushAllKey); }

void CTradeLogisticPush::OnMarkPushed() {
  const std::vector<element> rows = frame_.Rows(L"tr[check='1'], tr:checked");
  if (rows.empty()) {
    ShowMessage(false, L"请选择订单!", hwnd());
    return;
  }
  if (!AskYesNo(nullptr, hwnd(), LogisticFormat(L"确定把选中的 %d 条订单设置为已推送?", static_cast<int>(rows.size()))))
    return;
  std::vector<int> ids;
  for (const element& row : rows) ids.push_back(PushIdOf(row));
  const std::string in = JoinIntsA(",", ids);
  // The pushed state and the platform orders' shipped status go together, so an order
  // never leaves this list without reaching the sync list.
  const db::GuardedResult result = db::GuardedChange("logistic push mark", [&] {
    soci::session& s = *CreateDbConnection();
    CTransactionGuard guard(&s);
    ExecuteWithValues(s, "INSERT INTO g_trade_extend(TradeID,LogisticStatus) Select TradeID,3 from g_trade_tradelist "
                         "where TradeID IN (" + in + ") on duplicate key update LogisticStatus=3 ");
    ExecuteWithValues(s, "UPDATE g_api_tradelist SET CurStatus=5 WHERE TradeID IN (" + in + ")");
    guard.Commit();
  });
  if (result.outcome == db::GuardedOutcome::kFailed) {
    if (!result.reconnectFailed) ShowMessage(false, L"网络错误，请重试", hwnd());
    return;
  }
  if (result.outcome != db::GuardedOutcome::kDone) {
    ShowMessage(false, L"操作结果未知，已重新读取，请核对", hwnd());
    frame_.Refresh();
    return;
  }
  ShowMessage(false, L"操作完成", hwnd());
  frame_.Refresh();
}

void CTradeLogisticPush::OnPushAgain() {
  const std::vector<element> rows = frame_.Rows(L"tr:checked");
  if (rows.empty()) {
    ShowMessage(false, L"请选择订单", hwnd());
    return;
  }
  std::vector<int> ids;
  for (const element& row : rows)
    if (const int id = PushIdOf(row)) ids.push_back(id);
  if (ids.empty()) return;
  try {
    ExecuteWithValues(*CreateDbConnection(), "update g_trade_extend set LogisticStatus=0,LogisticError='' where TradeID in(" +
                                                 JoinIntsA(",", ids) + ")");
  } catch (const std::exception& e) {
    ShowMessage(false, qv::Utf8ToWide(e.what()), hwnd());
    return;
  }
  frame_.Refresh();
}

void CTradeLogisticPush::OnOrderDetail() {
  const std::vector<element> rows = frame_.Rows(L"tr[check='1'], tr:checked");
  if (rows.empty()) {
    ShowMessage(false, L"请选中要修改的订单!", hwnd());
    return;
  }
  int id = PushIdOf(rows.front());
  if (id <= 0) return;
  if (RunWindowModalByName("TradeDetailWindow", hwnd(), &id, nullptr) == 1) frame_.Refresh();
}

void CTradeLogisticPush::OnExport() {
  try {
    std::shared_ptr<const FieldTransform::CMapValue> shops, companies;
    ListExport::ExportListData(frame_.list, hwnd(), {}, [&](const std::wstring& field, const std::wstring& value) {
      const bool shop = field == L"ShopID";
      if (shop || field == L"LogisticID") {
        auto& map = shop ? shops : companies;
        if (!map)
          map = shop ? FieldTransform::GetMapValue("transform_common__get_shopname", "common__get_shopname")
                     : FieldTransform::GetMapValue("transform_common__get_logisticname", "common__get_logisticname");
        int id = 0;
        if (!value.empty() && value.size() < 10 && value.find_first_not_of(L"0123456789") == std::wstring::npos)
          id = std::stoi(value);
        return map->Has(id) ? map->GetValue(id) : value;
      }
      if (field == L"LogisticStatus" && value == L"0") return std::wstring(L"等待推送");
      if (field == L"LogisticStatus" && value == L"1") return std::wstring(L"推送失败");
      return value;
    });
  } catch (const std::exception&) {
    ShowMessage(false, L"导出失败！", hwnd());
  }
}

bool CTradeLogisticPush::HandleEvent(const element& he, unsigned group, void* params) {
  using namespace htmlayout;
  using W = CTradeLogisticPush;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_list", TABLE_ROW_CLICK, &W::OnTradeClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnSearchCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tree_synstatus", SELECT_SELECTION_CHANGED, &W::OnTreeChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_list", TABLE_ROW_DBL_CLICK, &W::OnOrderDetail),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_search_type", SELECT_SELECTION_CHANGED, &W::OnSearchType),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_logistic", SELECT_SELECTION_CHANGED, &W::OnLogistic),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_shop", SELECT_SELECTION_CHANGED, &W::OnShop),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_syn_succ", MENU_ITEM_CLICK, &W::OnMarkPushed),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_push_again", MENU_ITEM_CLICK, &W::OnPushAgain),
      {},
  };
  return DispatchEventMap(this, map, he, group, params) || CBaseWindow::HandleEvent(he, group, params);
}

QV_REGISTER_WINDOW(CTradeLogisticPush);
