#include "orders/trade_down_log/trade_down_log_window.h"

#include <cstdio>
#include <cwchar>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "orders/api_trade_history/api_trade_history_window.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "widgets/db_list/page_bind.h"

using htmlayout::dom::element;

namespace {

const char kDownLogAllKey[] = "trade_new__tradedown_log";

json::value DownLogText(const std::string& s) { return json::value(s); }

// "HH:MM[:SS]" as "HH:MM:SS"; empty when it names no time of day.
std::string DownLogClock(const std::wstring& text) {
  const std::wstring t = Trim(text);
  int h = -1, m = -1, s = 0;
  wchar_t rest = 0;
  const int n = std::swscanf(t.c_str(), L"%d:%d:%d%lc", &h, &m, &s, &rest);
  if ((n != 2 && n != 3) || h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59) return {};
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", h, m, s);
  return buf;
}

}  // namespace

const WindowClassRegistration& CTradeDownLogWindow::Registration() {
  static const WindowClassRegistration r{"TradeDownLogWindow", "CTradeDownLogWindow",
                                         L"trade/trade_new/trade_down_log.html", L"抓取订单日志", 1200, 600,
                                         0x10CF0000, 0x50CF0000, 0};
  return r;
}

CTradeDownLogWindow::~CTradeDownLogWindow() { DownLogList = element(); }

void CTradeDownLogWindow::OnCreate(void*) {
  DownLogList = FindCtrl(this, "#tradelog_list");
  SetCtrlText(this, "#date_reg_begin", GetTodayText());
  SetCtrlText(this, "#date_reg_end", GetTodayText());
  SetCtrlText(this, "#time_reg_end", GetNowText().substr(11));
  PlatformOrderList::Page(DownLogList, kDownLogAllKey, {});
}

PlatformOrderList::Search CTradeDownLogWindow::BuildSearch(int type, const std::wstring& keyword) {
  PlatformOrderList::Search s;
  if (keyword.empty()) {
    s.refusal = L"请输入查询内容";
    return s;
  }
  const std::string typed = qv::WideToUtf8(keyword);
  // The name's own wildcard characters are taken literally.
  const json::value contains = DownLogText("%" + db::SqlFilter::EscapeLike(typed) + "%");
  switch (type) {
    case 1: s = {"trade_new__tradedown_log_byno", {DownLogText(typed)}}; break;
    case 2: s = {"trade_new__tradedown_log_bynname", {contains}}; break;
    case 3: s = {"trade_new__tradedown_log_byoperator", {contains}}; break;
    default: break;
  }
  return s;
}

CTradeDownLogWindow::Filter CTradeDownLogWindow::BuildFilter(const FilterInput& in) {
  Filter out;
  db::SqlFilter f;
  const bool noBegin = Trim(in.beginDate).empty(), noEnd = Trim(in.endDate).empty();
  if (noBegin != noEnd) {
    out.refusal = L"日志时间填写不完整!";
    return out;
  }
  if (!noBegin) {
    const std::string from = CApiTradeHistoryWindow::DayText(in.beginDate);
    const std::string to = CApiTradeHistoryWindow::DayText(in.endDate);
    // An empty time is the day's start or end; a time that is no time is refused.
    const std::string fromClock = Trim(in.beginTime).empty() ? "00:00:00" : DownLogClock(in.beginTime);
    const std::string toClock = Trim(in.endTime).empty() ? "23:59:59" : DownLogClock(in.endTime);
    if (from.empty() || to.empty() || fromClock.empty() || toClock.empty()) {
      out.refusal = L"日志时间格式不正确!";
      return out;
    }
    f.Add(" AND ga.TradedownTime>=:log_begin AND ga.TradedownTime<=:log_end",
          {{"log_begin", db::SqlValue(from + " " + fromClock)}, {"log_end", db::SqlValue(to + " " + toClock)}});
  }
  if (in.shop != -1) f.Add(" AND ga.ShopID=" + std::to_string(in.shop));
  if (in.way != 0) f.Add(" AND ga.TradedownWay=" + std::to_string(in.way));
  out.filter = f;
  return out;
}

void CTradeDownLogWindow::OnSearch() {
  PlatformOrderList::RunSearch(this, DownLogList,
                               BuildSearch(GetCtrlInt(this, "#sel_search_type", 0), GetCtrlText(this, "#edt_keyword", L"")));
}

void CTradeDownLogWindow::OnFilter() {
  FilterInput in;
  in.way = GetCtrlInt(this, "#sel_src", 0);
  in.shop = GetCtrlInt(this, "#shopname_list", 0);
  in.beginDate = GetCtrlText(this, "#date_reg_begin", L"");
  in.beginTime = GetCtrlText(this, "#time_reg_begin", L"");
  in.endDate = GetCtrlText(this, "#date_reg_end", L"");
  in.endTime = GetCtrlText(this, "#time_reg_end", L"");
  const Filter f = BuildFilter(in);
  if (!f.filter) {
    ShowMessage(false, f.refusal, hwnd());
    return;
  }
  const json::value result = PlatformOrderList::Page(DownLogList, "trade_new__tradedown_log_filter", {f.filter->ToValue()});
  if (const std::wstring failed = BindFailureText(result); !failed.empty()) ShowMessage(false, failed, hwnd());
}

void CTradeDownLogWindow::OnReset() {
  SetCtrlInt(this, "#shopname_list", -1);
  for (const char* id : {"#date_reg_begin", "#time_reg_begin", "#date_reg_end", "#time_reg_end"}) SetCtrlText(this, id, L"");
  SetCtrlInt(this, "#sel_src", 0);
  PlatformOrderList::Page(DownLogList, kDownLogAllKey, {});
}

bool CTradeDownLogWindow::HandleEvent(const element& he, unsigned group, void* params) {
  using namespace htmlayout;
  using W = CTradeDownLogWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_filter", BUTTON_CLICK, &W::OnFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      {},
  };
  return DispatchEventMap(this, map, he, group, params) || CBaseWindow::HandleEvent(he, group, params);
}

QV_REGISTER_WINDOW(CTradeDownLogWindow);
