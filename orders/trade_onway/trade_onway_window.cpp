#include "orders/trade_onway/trade_onway_window.h"

#include <exception>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/sql_filter.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "orders/common/order_list_events.h"
#include "orders/common/trade_batch_frame.h"
#include "orders/common/trade_freeze_batch.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/list_export/list_export.h"
#include "services/trade_utils/trade_log.h"
#include "services/trade_utils/trade_state.h"

using htmlayout::dom::element;

namespace {

constexpr const char* kOnwayAll = "trade_onway__trade_info";
constexpr const char* kOnwayGoods = "trade_onway__trade_goods_info";
constexpr unsigned kOnwayDisabled = htmlayout::STATE_DISABLED;

element OnwayEventSource(void* prm) {
  auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm);
  return p ? p->he : element();
}

// A list method answers a map {code, error} when its statement failed.
bool OnwayListCallOk(const json::value& ret) { return ret.is_bool() ? ret.get(false) : !ret.is_map(); }

int OnwayResultCode(const TradeOpResult& r) {
  const json::value code = r.is_map() ? r.get_item("code") : json::value();
  return code.is_int() ? code.get(0) : 0;
}

}  // namespace

const WindowClassRegistration& CTradeInTransitWindow::Registration() {
  static const WindowClassRegistration r{"TradeInTransitWindow", "CTradeInTransitWindow",
                                         L"trade/trade_onway/trade_onway.html", L"发货在途", 800, 600,
                                         0x12000000, 0x52000000, 0};
  return r;
}

CTradeInTransitWindow::~CTradeInTransitWindow() { tradeList_ = goodsList_ = element(); }

void CTradeInTransitWindow::OnCreate(void*) {
  tradeList_ = FindCtrl(this, "#trade_list");
  goodsList_ = FindCtrl(this, "#tradegoods_list");
  bool ok = false;
  try {
    ok = BindList(kOnwayAll);
  } catch (const std::exception&) {
  }
  if (!ok) ShowMessage(false, L"订单信息加载失败！", hwnd());
  // The goods list knows its statement before any order is clicked.
  if (goodsList_) goodsList_.xcall("attach", {json::value(kOnwayGoods)});
}

bool CTradeInTransitWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CTradeInTransitWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_list", TABLE_ROW_DBL_CLICK, &W::OnTradeDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_list", TABLE_ROW_CLICK, &W::OnTradeClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnSearchCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_receive_confirm", BUTTON_CLICK, &W::OnReceiveConfirm),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_filter_time", SELECT_SELECTION_CHANGED, &W::OnTimeFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_filter_logistic, #trade_filter_shop, #trade_filter_flag",
               SELECT_SELECTION_CHANGED, &W::OnIdFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_append_remark", BUTTON_CLICK, &W::OnAppendRemark),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#add_flag", BUTTON_CLICK, &W::OnAddFlag),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_flag", SELECT_SELECTION_CHANGED, &W::OnFlagChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_trade_detail", MENU_ITEM_CLICK, &W::OnDetailMenu),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_receive_confirm", MENU_ITEM_CLICK, &W::OnReceiveConfirm),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_modpostid", MENU_ITEM_CLICK, &W::OnModifyPostId),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_freeze", MENU_ITEM_CLICK, &W::OnFreeze),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_unfreeze", MENU_ITEM_CLICK, &W::OnUnfreeze),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_list > tr", POPUP_REQUEST, &W::OnContextMenuRequest),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

bool CTradeInTransitWindow::BindList(const char* key, const json::value& value) {
  if (!tradeList_) return false;
  json::value ret;
  const bool called = value.is_undefined() ? tradeList_.xcall("page_bind", {json::value(key)}, &ret)
                                           : tradeList_.xcall("page_bind", {json::value(key), value}, &ret);
  return called && OnwayListCallOk(ret);
}

void CTradeInTransitWindow::RefreshList() {
  if (tradeList_) tradeList_.xcall("refresh", {});
}

// --- Rows ------------------------------------------------------------------------------

bool CTradeInTransitWindow::OnTradeClick(const element&, void* prm) {
  const element row = OnwayEventSource(prm);
  if (!row || row.tag() != L"tr") return false;
  const int tradeId = TradeBatch::LeadingIntAttr(row, L"rec_id");
  if (tradeId < 1) {
    ShowMessage(false, L"订单无效!", hwnd());
    return true;
  }
  try {
    const int notes = TradeUtils::CountTradeNotes(tradeId);
    SetCtrlInt(this, "#note_count", notes);
    if (element count = FindCtrl(this, "#note_count")) {
      count.set_style_attribute(L"color", notes >= 1 ? L"red" : nullptr);
      count.set_style_attribute(L"font-size", notes >= 1 ? L"1.5em" : nullptr);
    }
    SetCtrlText(this, "#customer_remark", GetElemText(row, "[field=CustomerRemark]"));
    SetCtrlText(this, "#remark", GetElemText(row, "[field=Remark]"));
    SetCtrlText(this, "#append_remark", row.get_attribute(L"data-AppendRemark", L""));
    SetCtrlInt(this, "#sel_flag", row.get_attribute_int(L"data-TradeFlagID", 0));
    if (goodsList_) {
      json::value ret;
      goodsList_.xcall("bind", {json::value(kOnwayGoods), json::value(tradeId)}, &ret);
      if (ret.is_map() && ret.get_item("code").get(0) != 0)
        ShowMessage(false, ret.get_item("error").to_string(), hwnd());
    }
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
  return true;
}

bool CTradeInTransitWindow::OnTradeDoubleClick(const element&, void* prm) {
  return OrderListEvents::OnOrderRowDoubleClick(hwnd(), OnwayEventSource(prm));
}

void CTradeInTransitWindow::OnDetailMenu() {
  const element row = TradeBatch::FirstCheckedRow(tradeList_);
  if (row) OrderListEvents::OnOrderRowDoubleClick(hwnd(), row);
}

// --- Search and quick filters ----------------------------------------------------------

CTradeInTransitWindow::Search CTradeInTransitWindow::BuildSearch(int type, const std::wstring& typed) {
  Search s;
  const std::wstring text = Trim(typed);
  if (text.empty()) {
    s.refusal = L"输入查询关键字!";
    return s;
  }
  switch (type) {
    case 1: s = {"trade_onway__search_trade_by_tradeno", text}; break;
    case 2: {
      // A prefix: the nickname's own wildcards count literally, blanks match anything.
      std::wstring prefix = qv::Utf8ToWide(db::SqlFilter::EscapeLike(qv::WideToUtf8(text)));
      for (wchar_t& c : prefix)
        if (c == L' ') c = L'%';
      s = {"trade_onway__search_trade_by_nickname", prefix + L"%"};
      break;
    }
    case 3: s = {"trade_onway__search_trade_by_originaltradeno", L"%" + text + L"%"}; break;
    case 4: s = {"trade_onway__search_trade_by_adr", MakeLikePattern(text)}; break;
    case 5: s = {"trade_onway__search_trade_by_tel", L"%" + text + L"%"}; break;
    case 6: s = {"trade_onway__search_trade_by_customerremark", MakeLikePattern(text)}; break;
    case 7: s = {"trade_onway__search_trade_by_serverremark", MakeLikePattern(text)}; break;
    case 8: s = {"trade_onway__search_trade_by_appendremark", MakeLikePattern(text)}; break;
    case 9: s = {"trade_onway__search_trade_by_goodsno", text}; break;
    case 10: s = {"trade_onway__search_trade_by_goodsname", MakeLikePattern(text)}; break;
    case 11: s = {"trade_onway__search_trade_by_specbarcode", text}; break;
    case 12: s = {"trade_onway__search_trade_by_barcode", text}; break;
    default: break;
  }
  return s;
}

void CTradeInTransitWindow::OnSearch() {
  const Search s = BuildSearch(GetCtrlInt(this, "#select_type", 0), GetCtrlText(this, "#search_content", L""));
  if (s.refusal) {
    ShowMessage(false, s.refusal, hwnd());
    return;
  }
  if (!s.key) return;
  bool ok = false;
  try {
    ok = BindList(s.key, json::value(s.value));
  } catch (const std::exception&) {
  }
  if (!ok) ShowMessage(false, L"搜索出错!", hwnd());
}

void CTradeInTransitWindow::OnSearchCancel() { BindList(kOnwayAll); }

bool CTradeInTransitWindow::OnTimeFilter(const element&, void* prm) {
  static const char* const kKeys[] = {
      kOnwayAll,
      "trade_onway__trade_filter_by_1days",
      "trade_onway__trade_filter_by_2days",
      "trade_onway__trade_filter_by_7days",
      "trade_onway__trade_filter_by_30days",
      "trade_onway__trade_filter_by_moredays",
  };
  const element option = OnwayEventSource(prm);
  const wchar_t* text = option ? option.get_attribute(L"value") : nullptr;
  if (!text) return true;
  const int v = option.get_attribute_int(L"value", -1);
  if (v < 0 || v > 5) return true;
  bool ok = false;
  try {
    ok = BindList(kKeys[v]);
  } catch (const std::exception&) {
  }
  if (!ok) ShowMessage(false, L"过滤失败！", hwnd());
  return true;
}

bool CTradeInTransitWindow::OnIdFilter(const element& tree, void* prm) {
  const std::wstring id = tree.get_attribute(L"id", L"");
  const char* key = id == L"trade_filter_logistic" ? "trade_onway__trade_filter_by_logistic"
                    : id == L"trade_filter_shop"   ? "trade_onway__trade_filter_by_shop"
                                                   : "trade_onway__trade_filter_by_flag";
  const element option = OnwayEventSource(prm);
  const int v = option ? option.get_attribute_int(L"value", 0) : 0;
  bool ok = false;
  try {
    ok = v == 0 ? BindList(kOnwayAll) : BindList(key, json::value(v));
  } catch (const std::exception&) {
  }
  if (!ok) ShowMessage(false, L"过滤失败！", hwnd());
  return true;
}

// --- Arrival ---------------------------------------------------------------------------

// One transaction for all checked orders. Each order's status is read under a row lock
// first, so an order another session moved on is refused rather than completed.
void CTradeInTransitWindow::OnReceiveConfirm() {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    ShowMessage(false, L"请选择订单", hwnd());
    return;
  }
  std::wstring refusals;
  const db::GuardedResult r = db::GuardedChange("trade onway arrival", [&] {
    refusals.clear();
    CTransactionGuard guard(CreateDbConnection());
    for (const element& row : rows) {
      const int tradeId = TradeBatch::LeadingIntAttr(row, L"rec_id");
      const std::wstring number = GetElemText(row, "[field=TradeNO]");
      int status = -1;
      ForEachServerRow(
          "SELECT TradeStatus FROM g_trade_tradelist WHERE TradeID=:TradeID FOR UPDATE",
          [&](const soci::row& sr) {
            status = static_cast<int>(db::CellInt(sr, 0));
            return false;
          },
          {tradeId});
      if (status != 8) {
        refusals += L"【" + number + L"】订单状态已发生变更!";
        continue;
      }
      const TradeOpResult frozen = TradeUtils::CheckTradeNotFrozen(tradeId);
      if (OnwayResultCode(frozen) < 0) {
        refusals += L"【" + number + L"】" + frozen.get_item("msg").get(L"");
        continue;
      }
      TradeUtils::SetTradeCompleted(tradeId);
      TradeUtils::WriteTradeLog(tradeId, L"确认到货");
    }
    guard.Commit();
  });
  switch (r.outcome) {
    case db::GuardedOutcome::kDone: break;
    case db::GuardedOutcome::kFailed:
      if (!r.reconnectFailed) ShowMessage(false, qv::Utf8ToWide(r.message), hwnd());
      return;
    case db::GuardedOutcome::kUnknown:
      ShowMessage(false, L"操作结果未知，已重新读取，请核对", hwnd());
      RefreshList();
      return;
    case db::GuardedOutcome::kUnknownDown: ShowMessage(false, L"操作结果未知，请在连接恢复后核对", hwnd()); return;
  }
  if (!refusals.empty()) {
    ShowMessage(false, refusals, hwnd());
    return;
  }
  RefreshList();
}

// --- Print remark, flags, waybill number ------------------------------------------------

void CTradeInTransitWindow::OnAppendRemark() {
  const element row = TradeBatch::FirstCheckedRow(tradeList_);
  if (!row) {
    ShowMessage(false, L"请选择订单!", hwnd());
    return;
  }
  json::value input = json::value::make_map();
  input.set_item("rec_id", json::value(TradeBatch::LeadingIntAttr(row, L"rec_id")));
  input.set_item("type", json::value(0));
  if (RunWindowModalByName("TradeInputWindow", hwnd(), &input, nullptr) != 1) return;
  const std::wstring remark = input.get_item("AppendRemark").get(L"");
  try {
    TradeUtils::UpdateAppendRemark(TradeBatch::LeadingIntAttr(row, L"rec_id"), remark);
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
    return;
  }
  SetCtrlText(this, "#append_remark", remark);
}

void CTradeInTransitWindow::OnAddFlag() {
  int flagType = 2;
  if (RunWindowModalByName("FlagWindow", hwnd(), &flagType, nullptr) != 1) return;
  if (element flags = FindCtrl(this, "#sel_flag")) flags.xcall("refresh", {});
}

// Each order is written by itself; after a failure the list is read again, so the
// orders already written show their new flag.
bool CTradeInTransitWindow::OnFlagChanged(const element&, void*) {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    ShowMessage(false, L"请选择要标记的记录", hwnd());
    return true;
  }
  const int flagId = GetCtrlInt(this, "#sel_flag", 0);
  const std::wstring caption = GetCtrlText(this, "#sel_flag>caption", L"");
  try {
    for (const element& row : rows) {
      const int tradeId = TradeBatch::LeadingIntAttr(row, L"rec_id");
      ExecuteSql("trade_chk__update_flag", {flagId, tradeId});
      TradeUtils::WriteTradeLog(tradeId, L"添加标记：" + caption);
    }
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
  }
  RefreshList();
  return true;
}

void CTradeInTransitWindow::OnModifyPostId() {
  const element row = TradeBatch::FirstCheckedRow(tradeList_);
  if (!row) return;
  const int tradeId = TradeBatch::LeadingIntAttr(row, L"rec_id");
  json::value input = json::value::make_map();
  input.set_item("rec_id", json::value(tradeId));
  input.set_item("type", json::value(5));
  if (RunWindowModalByName("TradeInputWindow", hwnd(), &input, nullptr) != 1) return;
  const std::wstring postId = input.get_item("PostID").get(L"");
  try {
    ExecuteSql("trade_onway__modify_postid", {qv::WideToUtf8(postId), tradeId});
  } catch (const std::exception&) {
    ShowMessage(false, L"修改失败！", hwnd());
    return;
  }
  RefreshList();
}

// --- Freeze ----------------------------------------------------------------------------

void CTradeInTransitWindow::OnFreeze() {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    ShowMessage(false, L"请选择订单!", hwnd());
    return;
  }
  std::wstring reason;
  if (!TradeBatch::AskFreezeReason(rows.front(), hwnd(), reason)) return;
  if (TradeBatch::FreezeRows(rows, reason, &TradeBatch::FreezeCheckStrict, hwnd()) < rows.size()) RefreshList();
}

void CTradeInTransitWindow::OnUnfreeze() {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    ShowMessage(false, L"请选择订单!", hwnd());
    return;
  }
  if (TradeBatch::UnfreezeRows(rows, hwnd()) < rows.size()) RefreshList();
}

void CTradeInTransitWindow::OnExport() {
  try {
    ListExport::ExportListData(tradeList_, hwnd(), {}, nullptr);
  } catch (const std::exception&) {
    ShowMessage(false, L"导出失败！", hwnd());
  }
}

// The freeze items follow the first checked row, not the row the menu opened on.
bool CTradeInTransitWindow::OnContextMenuRequest(const element&, void* prm) {
  const element menu = OnwayEventSource(prm);
  if (!menu || menu.get_attribute(L"id", L"") != L"trade_ctx_menu") return false;
  for (const char* id : {"#mnu_freeze", "#mnu_unfreeze"}) {
    RemoveCtrlAttr(this, id, L"disabled");
    SetCtrlState(this, id, 0, kOnwayDisabled);
  }
  const element first = tradeList_ ? tradeList_.find_first(L"tr:checked,tr[check=1]") : element();
  const char* off = first && first.get_attribute_int(L"data-bFreezed", 0) != 0 ? "#mnu_freeze" : "#mnu_unfreeze";
  SetCtrlAttr(this, off, L"disabled", L"1");
  SetCtrlState(this, off, kOnwayDisabled, 0);
  return true;
}

QV_REGISTER_WINDOW(CTradeInTransitWindow);
