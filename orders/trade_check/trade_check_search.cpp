// Keyword search, show all, exports, goods summary and flag editor of the review desk.
#include "orders/trade_check/trade_check_search.h"

#include <exception>
#include <utility>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/sql_filter.h"
#include "db/sql/statement_helpers.h"
#include "orders/trade_check/trade_check_window.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/list_export/list_export.h"

using htmlayout::dom::element;

namespace trade_check {

namespace {

std::wstring LikeEscaped(const std::wstring& k) {
  return qv::Utf8ToWide(db::SqlFilter::EscapeLike(qv::WideToUtf8(k)));
}

}  // namespace

KeywordSearch BuildKeywordSearch(int type, const std::wstring& keyword, int customerId) {
  const std::wstring k = Trim(keyword);
  const std::wstring e = LikeEscaped(k);
  const std::wstring spread = MakeLikePattern(e);
  KeywordSearch s;
  const auto bind = [&s](const char* key, std::wstring v) {
    s.key = key;
    s.values.push_back(std::move(v));
  };
  switch (type) {
    case 1: bind("trade_chk__search_trade_by_tradeno", k); break;
    case 2: {
      std::wstring p;
      for (wchar_t c : e) p += (c == L' ' || c == L'\x3000') ? L'%' : c;
      bind("trade_chk__search_trade_by_nickname", p + L"%");
      break;
    }
    case 3:
      if (customerId != 0) {
        s.key = "trade_chk__search_trade_by_originaltradeno";
        s.values = {std::to_wstring(customerId), k};
      } else {
        bind("trade_chk__search_trade_by_originaltradeno2", L"%" + e + L"%");
      }
      break;
    case 4: bind("trade_chk__search_trade_by_adr", spread); break;
    case 5:
      if (k.size() < 4) {
        s.refusal = L"按电话查询需至少输入前四位数";
        return s;
      }
      bind("trade_chk__search_trade_by_tel", e + L"%");
      break;
    case 6: bind("trade_chk__search_trade_by_customerremark", spread); break;
    case 7: bind("trade_chk__search_trade_by_serverremark", spread); break;
    case 8: bind("trade_chk__search_trade_by_appendremark", spread); break;
    case 9: bind("trade_chk__search_trade_by_goodsno", k); break;
    case 10: bind("trade_chk__search_trade_by_goodsname", spread); break;
    case 11: bind("trade_chk__search_trade_by_specbarcode", k); break;
    case 12: bind("trade_chk__search_trade_by_barcode", k); break;
    case 13: bind("trade_chk__search_trade_by_platgoodsname", spread); break;
    case 14: bind("trade_chk__search_trade_by_platspecname", spread); break;
    case 15: bind("trade_chk__search_trade_by_sndto", spread); break;
    case 16: bind("trade_chk__search_trade_by_shortname", spread); break;
    default: break;
  }
  return s;
}

}  // namespace trade_check

void CTradeCheckWindow::AddSearchEvents(EventList& m) {
  using namespace htmlayout;
  using W = CTradeCheckWindow;
  m.insert(m.end(), {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel, #btn_show_all", BUTTON_CLICK, &W::OnShowAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export_detail", BUTTON_CLICK, &W::OnExportDetail),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_trade_gather", BUTTON_CLICK, &W::OnTradeGather),
  });
}

void CTradeCheckWindow::OnSearch() {
  const std::wstring k = Trim(GetCtrlText(this, "#search_keyword", L""));
  if (k.empty()) {
    ShowMessage(false, L"输入查询关键字!", hwnd());
    return;
  }
  const int type = GetCtrlInt(this, "#sel_search_type", 0);
  int customerId = 0;
  if (type == 3) {
    try {
      ForEachServerRow(
          "SELECT IFNULL(CustomerID,0) FROM g_api_tradelist at left join g_customer_customerlist cl on "
          "at.NickName=cl.NickName where at.TradeNO=:TradeNO",
          [&](const soci::row& r) {
            customerId = static_cast<int>(db::CellInt(r, 0));
            return false;
          },
          {qv::WideToUtf8(k)});
    } catch (const std::exception& e) {
      ShowMessage(false, qv::Utf8ToWide(db::ErrorMessage(e)), hwnd());
      return;
    }
  }
  const trade_check::KeywordSearch s = trade_check::BuildKeywordSearch(type, k, customerId);
  if (s.refusal) {
    ShowMessage(false, s.refusal, hwnd());
    return;
  }
  try {
    if (s.key && tradeList_) {
      std::vector<json::value> args{json::value(s.key)};
      for (std::size_t i = 0; i < s.values.size(); ++i) {
        // The customer id of the source-number search is an integer.
        if (type == 3 && customerId != 0 && i == 0)
          args.emplace_back(customerId);
        else
          args.emplace_back(s.values[i]);
      }
      tradeList_.xcall("page_bind", args);
    }
  } catch (const std::exception&) {
    ShowMessage(false, L"搜索出错！", hwnd());
    return;
  }
  if (const element edit = FindCtrl(this, "#search_keyword")) edit.xcall("selectAll", {json::value(true)});
  ResetDetailViews();
}

void CTradeCheckWindow::OnShowAll() {
  if (tradeList_) tradeList_.xcall("page_bind", {json::value("trade_chk__tradelist")});
  ResetDetailViews();
}

void CTradeCheckWindow::OnExport() {
  try {
    ListExport::ExportListData(tradeList_, hwnd(), {}, nullptr);
  } catch (const std::exception&) {
    ShowMessage(false, L"导出excel失败！", hwnd());
  }
}

void CTradeCheckWindow::OnExportDetail() {
  const std::pair<const wchar_t*, const element*> kViews[] = {
      {L"tab_goods", &goodsList_}, {L"tab_stock", &stockList_}, {L"tab_pay", &payList_},
      {L"tab_note", &noteList_},   {L"tab_log", &logList_},
  };
  for (const auto& [name, view] : kViews)
    if (currentTab_ == name && *view) {
      ListExport::ExportListData(*view, hwnd(), {}, nullptr);
      return;
    }
}

void CTradeCheckWindow::OnTradeGather() {
  int status = 2;
  RunWindowModalByName("TradeGatherWindow", hwnd(), &status, nullptr);
}

