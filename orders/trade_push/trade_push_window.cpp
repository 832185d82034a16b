#include "orders/trade_push/trade_push_window.h"

#include <exception>
#include <string>
#include <utility>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/sql/guarded_run.h"
#include "db/sql/sql_filter.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/pickers.h"
#include "services/list_export/list_export.h"
#include "services/trade_utils/outsourced_commands.h"

using htmlayout::dom::element;

namespace {

constexpr const char* kPushStartList = "trade_push__tradelist2";

const element& PushEventSource(void* prm) { return static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he; }

// The `value` of the newly selected tree option; a missing one counts as 0.
int PushTreeValue(void* prm) {
  const element option = PushEventSource(prm);
  return option ? option.get_attribute_int(L"value", 0) : 0;
}

// A list method answers a map {code, error} when its statement failed.
bool PushListCallOk(const json::value& ret) { return ret.is_bool() ? ret.get(false) : !ret.is_map(); }

// The keyword with LIKE's own characters taken literally.
std::wstring PushEscapeLike(const std::wstring& text) {
  return qv::Utf8ToWide(db::SqlFilter::EscapeLike(qv::WideToUtf8(text)));
}

}  // namespace

const WindowClassRegistration& COuterSysTradePushWindow::Registration() {
  static const WindowClassRegistration r{"OuterSysTradePushWindow", "COuterSysTradePushWindow",
                                         L"trade/trade_push/trade_push.html", L"订单推送", 900, 650,
                                         0x12000000, 0x52000000, 0};
  return r;
}

COuterSysTradePushWindow::~COuterSysTradePushWindow() = default;

void COuterSysTradePushWindow::OnCreate(void*) {
  tradeList_ = FindCtrl(this, "#trade_list");
  goodsList_ = FindCtrl(this, "#goods_list");
  BindList(kPushStartList);
  // The goods lines are read only when an order is clicked.
  if (goodsList_) goodsList_.xcall("attach", {json::value("trade_push__trade_goodslist2")});
}

bool COuterSysTradePushWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = COuterSysTradePushWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnSearchCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_filter_time", SELECT_SELECTION_CHANGED, &W::OnTimeFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_filter_type", SELECT_SELECTION_CHANGED, &W::OnTypeFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_filter_shop", SELECT_SELECTION_CHANGED, &W::OnShopFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_filter_status", SELECT_SELECTION_CHANGED, &W::OnStatusFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_list", TABLE_ROW_CLICK, &W::OnTradeRowClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_list", TABLE_ROW_DBL_CLICK, &W::OnTradeRowDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_sort", BUTTON_CLICK, &W::OnConditionFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_sort_reset", BUTTON_CLICK, &W::OnConditionReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_remark", SELECT_SELECTION_CHANGED, &W::OnRemarkChoiceChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_trade_push", MENU_ITEM_CLICK, &W::OnPushTrade),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mun_trade_setsucc_push", MENU_ITEM_CLICK, &W::OnSetPushSucceeded),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

bool COuterSysTradePushWindow::BindList(const char* key, const json::value& value) {
  if (!tradeList_) return false;
  json::value ret;
  const bool called = value.is_undefined() ? tradeList_.xcall("page_bind", {json::value(key)}, &ret)
                                           : tradeList_.xcall("page_bind", {json::value(key), value}, &ret);
  return called && PushListCallOk(ret);
}

// --- Keyword search --------------------------------------------------------------------

// Equality searches bind the keyword as typed; LIKE searches take its own "%", "_" and
// "\" literally before adding their wildcards.
void COuterSysTradePushWindow::OnSearch() {
  const std::wstring keyword = Trim(GetCtrlText(this, "#search_keyword", L""));
  if (keyword.empty()) {
    ShowMessage(false, L"输入查询关键字!", hwnd());
    return;
  }
  const std::wstring escaped = PushEscapeLike(keyword);
  const std::wstring spread = MakeLikePattern(escaped);
  std::wstring prefix;
  for (wchar_t c : escaped) prefix += (c == L' ' || c == L'\x3000') ? L'%' : c;
  prefix += L'%';
  const std::wstring contains = L"%" + escaped + L"%";
  static const char* const kKeys[] = {
      nullptr,
      "trade_push__search_trade_by_tradeno",
      "trade_push__search_trade_by_nickname",
      "trade_push__search_trade_by_originaltradeno",
      "trade_push__search_trade_by_adr",
      "trade_push__search_trade_by_tel",
      "trade_push__search_trade_by_customerremark",
      "trade_push__search_trade_by_serverremark",
      "trade_push__search_trade_by_appendremark",
      "trade_push__search_trade_by_goodsno",
      "trade_push__search_trade_by_goodsname",
      "trade_push__search_trade_by_specbarcode",
      "trade_push__search_trade_by_barcode",
  };
  const int type = GetCtrlInt(this, "#sel_search_type", 0);
  if (type < 1 || type > 12) return;
  std::wstring value;
  switch (type) {
    case 2: value = prefix; break;
    case 3:
    case 5: value = contains; break;
    case 4:
    case 6:
    case 7:
    case 8:
    case 10: value = spread; break;
    default: value = keyword; break;  // 1, 9, 11, 12: equality
  }
  bool ok = false;
  try {
    ok = BindList(kKeys[type], json::value(value));
  } catch (const std::exception&) {
  }
  if (!ok) ShowMessage(false, L"搜索出错！", hwnd());
}

void COuterSysTradePushWindow::OnSearchCancel() { BindList(kPushStartList); }

void COuterSysTradePushWindow::OnExport() {
  try {
    ListExport::ExportListData(tradeList_, hwnd(), {}, nullptr);
  } catch (const std::exception&) {
    ShowMessage(false, L"导出失败！", hwnd());
  }
}

// --- Quick filters ---------------------------------------------------------------------

bool COuterSysTradePushWindow::OnTimeFilter(const element&, void* prm) {
  static const char* const kKeys[] = {
      kPushStartList,
      "trade_push__trade_filter_trade_by_1day",
      "trade_push__trade_filter_trade_by_yesterday",
      "trade_push__trade_filter_trade_by_before_yesterday",
      "trade_push__trade_filter_trade_by_2days",
      "trade_push__trade_filter_trade_by_more3days",
      "trade_push__trade_filter_trade_by_7days",
      "trade_push__trade_filter_trade_by_30days",
      "trade_push__trade_filter_trade_by_moredays",
  };
  const int v = PushTreeValue(prm);
  if (v >= 0 && v <= 8) BindList(kKeys[v]);
  return true;
}

bool COuterSysTradePushWindow::OnTypeFilter(const element&, void* prm) {
  static const std::pair<int, const char*> kKeys[] = {
      {0, kPushStartList},
      {21, "trade_push__trade_filter_by_remark_empty"},
      {22, "trade_push__trade_filter_by_remark"},
      {221, "trade_push__trade_filter_by_remark_unempty"},
      {222, "trade_push__trade_filter_by_customerremark_unempty"},
      {223, "trade_push__trade_filter_by_remark_allunempty"},
      {26, "trade_push__trade_filter_by_favourable"},
      {27, "trade_push__trade_filter_by_COD"},
      {29, "trade_push__trade_filter_by_invoice"},
  };
  const int v = PushTreeValue(prm);
  for (const auto& [value, key] : kKeys)
    if (value == v) BindList(key);
  return true;
}

bool COuterSysTradePushWindow::OnShopFilter(const element&, void* prm) {
  const int v = PushTreeValue(prm);
  if (v == 0)
    BindList(kPushStartList);
  else
    BindList("trade_push__trade_filter_by_shop", json::value(v));
  return true;
}

bool COuterSysTradePushWindow::OnStatusFilter(const element&, void* prm) {
  const int v = PushTreeValue(prm);
  if (v == -1)
    BindList(kPushStartList);
  else
    BindList("trade_push__trade_filter_by_outertradestatus", json::value(v));
  return true;
}

// --- Rows ------------------------------------------------------------------------------

bool COuterSysTradePushWindow::OnTradeRowClick(const element&, void* prm) {
  const element row = PushEventSource(prm);
  const int tradeId = row ? row.get_attribute_int(L"rec_id", 0) : 0;
  if (tradeId < 1 || !goodsList_) return false;
  goodsList_.xcall("bind", {json::value("trade_push__trade_goodslist2"), json::value(tradeId)});
  return true;
}

bool COuterSysTradePushWindow::OnTradeRowDoubleClick(const element&, void* prm) {
  const element row = PushEventSource(prm);
  const int tradeId = row ? row.get_attribute_int(L"rec_id", 0) : 0;
  if (tradeId < 1) {
    ShowMessage(false, L"无效的订单!", hwnd());
    return false;
  }
  BasicTools::OpenDocumentByType(1, hwnd(), tradeId);
  return true;
}

int COuterSysTradePushWindow::FirstCheckedTradeId() {
  const element row = tradeList_ ? tradeList_.find_first(L"tr:checked") : element();
  if (!row) {
    ShowMessage(false, L"请选择订单", hwnd());
    return 0;
  }
  return row.get_attribute_int(L"rec_id", 0);
}

// One command pushes one order, however many rows are checked.
void COuterSysTradePushWindow::OnPushTrade() {
  const int tradeId = FirstCheckedTradeId();
  if (tradeId < 1) return;
  const json::value result = TradeUtils::PushTradeToInterface(tradeId);
  const json::value success = result.get_item("bSuccess");
  const bool ok = success.is_bool() ? success.get(false) : ValueToInt(success, 0) != 0;
  if (!ok) ShowMessage(false, result.get_item("ErrorMsg").get(L""), hwnd());
  // The server recorded the outcome on the order; the list shows it.
  if (tradeList_) tradeList_.xcall("refresh", {});
}

// The row keeps its old state until the list is read again.
void COuterSysTradePushWindow::OnSetPushSucceeded() {
  const int tradeId = FirstCheckedTradeId();
  if (tradeId < 1) return;
  const db::GuardedResult r = db::GuardedChange("trade push mark", [&] {
    ExecuteSql("Update g_trade_tradelist set OuterTradeStatus=3,CheckMsg='' where TradeID=:TradeID", {tradeId});
  });
  switch (r.outcome) {
    case db::GuardedOutcome::kDone: break;
    case db::GuardedOutcome::kFailed:
      if (!r.reconnectFailed) ShowMessage(false, qv::Utf8ToWide(r.message), hwnd());
      break;
    // Never sent twice: the list read again shows whether it was kept.
    case db::GuardedOutcome::kUnknown:
      ShowMessage(false, L"操作结果未知，已重新读取，请核对", hwnd());
      if (tradeList_) tradeList_.xcall("refresh", {});
      break;
    case db::GuardedOutcome::kUnknownDown: ShowMessage(false, L"操作结果未知，请在连接恢复后核对", hwnd()); break;
  }
}

QV_REGISTER_WINDOW(COuterSysTradePushWindow);
