// The order query's search bar: one of 26 keys, its statement and its values, and the
// way back to all orders. Every value is bound; equality keys bind the keyword as
// typed, LIKE keys take the user's own wildcard characters literally.
#include <soci/soci.h>

#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "orders/common/keyword_search.h"
#include "widgets/fields/order_filter_text.h"
#include "orders/trade_query/trade_query_window.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/goods_count.h"

using htmlayout::dom::element;
using order_search::KeywordSearchRow;
using order_search::KeywordShape;

namespace {

constexpr const char* kQueryAllTrades = "trade_query__select_all_trades";

// Types 2, 11 and 13 find their values on the server first; 6, 12, 20 and 22 bind the
// trade-date range before the pattern.
constexpr KeywordSearchRow kQuerySearches[] = {
    {1, "trade_query__trade_search_by_tradno", KeywordShape::Equal},
    {2, "trade_query__trade_search_by_oritradno", KeywordShape::Custom},
    {3, "trade_query__trade_search_by_postid", KeywordShape::Equal},
    {4, "trade_query__trade_search_by_nickname", KeywordShape::NickName, 2, L"按客户网名查询不得少于两字"},
    {5, "trade_query__trade_search_by_sndto", KeywordShape::Prefix, 2, L"按收货人查询不得少于两字"},
    {6, "trade_query__trade_search_by_adr", KeywordShape::Contains},
    {7, "trade_query__trade_search_by_tel", KeywordShape::Prefix, 4, L"按电话查询需至少输入前四位数"},
    {8, "trade_query__trade_search_by_customerremark", KeywordShape::Contains},
    {9, "trade_query__trade_search_by_remark", KeywordShape::Contains},
    {10, "trade_query__trade_search_by_appendremark", KeywordShape::Contains},
    {11, "trade_query__trade_search_by_goodsno", KeywordShape::Custom},
    {12, "trade_query__trade_search_by_goodsname", KeywordShape::Contains, 2, L"按货品名称查询不得少于两字"},
    {13, "trade_query__trade_search_by_specbarcode", KeywordShape::Custom},
    {14, "trade_query__trade_search_by_barcode", KeywordShape::Equal},
    {15, "trade_query__trade_search_by_printbatchno", KeywordShape::Equal},
    {16, "trade_query__trade_search_by_printcollectno", KeywordShape::Equal},
    {17, "trade_query__trade_search_by_platgoodsname", KeywordShape::Contains},
    {18, "trade_query__trade_search_by_platspecname", KeywordShape::Contains},
    {19, "trade_query__trade_search_by_shortname", KeywordShape::Contains},
    {20, "trade_query__trade_search_by_invoicetitle", KeywordShape::Contains},
    {21, "trade_query__trade_search_by_note", KeywordShape::Contains},
    {22, "trade_query__trade_search_by_reserved3", KeywordShape::Contains},
    {23, "trade_query__trade_search_by_sf_masterpostid", KeywordShape::Contains},
    {24, "trade_query__trade_search_by_outertradeno", KeywordShape::Equal},
    {25, "trade_query__trade_search_by_moreorder", KeywordShape::Equal},
    {26, "trade_query__trade_search_by_outertradeno2", KeywordShape::Equal},
};

// The keys that scan goods lines, logs or texts of every order wait for the evening.
bool IsHeavy(int type) {
  switch (type) {
    case 6: case 8: case 9: case 10: case 11: case 12: case 13: case 14:
    case 17: case 18: case 19: case 20: case 21: case 22:
      return true;
    default:
      return false;
  }
}

bool IsCheckedRange(int type) { return type == 6 || type == 20 || type == 22; }

// A date of the range as the statement compares it; the end takes the whole day.
std::wstring RangeBound(const std::wstring& text, bool end) {
  // The first ten characters of the parsed value are its date, so a typed time of day is dropped
  // from both bounds. Text that cannot be parsed is used as it stands; only type 12 can bring it
  // here, because OnSearch has already tested the dates of types 6, 20 and 22.
  const std::optional<std::string> parsed = ParseFilterDateTime(text);
  const std::wstring date = parsed ? qv::Utf8ToWide(parsed->substr(0, 10)) : text;
  return end ? date + L" 23:59:59" : date;
}

// Thrown by Tell to leave OnSearch from any depth. It does not derive from std::exception, so
// handlers for that type let it pass and the user sees no second message.
struct SearchStop {};

// Does not return. Code behind a call may rely on the tested condition, as OnSearch does when it
// reads *id.
void Tell(win::HWND owner, const wchar_t* text) {
  ShowMessage(false, text, owner);
  throw SearchStop{};
}

// The first integer cell of the statement's first row; nullopt without a row.
std::optional<long long> FirstInt(const char* sql, const std::vector<db::SqlValue>& values) {
  std::optional<long long> out;
  // The comma expression stores the cell and then yields false, which ends the reading after one
  // row.
  ForEachServerRow(sql, [&](const soci::row& r) { return out = db::CellInt(r, 0), false; }, values);
  return out;
}

}  // namespace

void CTradeQueryWindow::AddSearchEvents(EventList& m) {
  using namespace htmlayout;
  using W = CTradeQueryWindow;
  m.insert(m.end(), {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel, #btn_all_trades", BUTTON_CLICK, &W::OnSearchCancel),
  });
}

// The list's script gets the statement key first and the values behind it in the given order. Its
// answer counts as success unless it is a map or the boolean false, so true, a number or no answer
// at all pass. A missing list gives false, which both callers report as a failed search.
bool CTradeQueryWindow::PageBind(const char* key, const std::vector<json::value>& values) {
  if (!tradeList_) return false;
  std::vector<json::value> args{json::value(key)};
  args.insert(args.end(), values.begin(), values.end());
  json::value ret;
  tradeList_.xcall(associated_ ? "bind" : "page_bind", args, &ret);
  return !ret.is_map() && !(ret.is_bool() && !ret.get(true));
}

// Shapes the trimmed keyword, gathers the values the chosen statement needs and hands both to
// PageBind. A refusal or failure leaves early, so the detail tabs are reset only once the search
// has gone through.
void CTradeQueryWindow::OnSearch() {
  const std::wstring raw = Trim(GetCtrlText(this, "#search_content", L""));
  if (raw.empty()) {
    ShowMessage(false, L"请输入查询关键字!", hwnd());
    return;
  }
  const int type = GetCtrlInt(this, "#select_type", 0);
  try {
    const order_search::KeywordSearch s = order_search::BuildKeywordSearch(kQuerySearches, type, raw);
    if (s.refusal) Tell(hwnd(), s.refusal);
    // With neither a refusal nor a key no statement runs, yet the keyword is selected and the tabs
    // are reset all the same.
    if (s.key) {
      // Stands before the lookups, so a heavy key that is turned away in business hours has not
      // queried for its goods either.
      if (IsHeavy(type) && BasicTools::RefuseHeavyQueryInBusinessHours(hwnd())) return;
      std::vector<json::value> values;
      const char* key = s.key;
      if (type == 6 || type == 12 || type == 20 || type == 22) {
        const std::wstring from = GetCtrlText(this, "#time_limit", L""), to = GetCtrlText(this, "#time_limit_end", L"");
        if (IsCheckedRange(type)) {
          if (from.empty() || to.empty()) Tell(nullptr, L"请选择起始时间和截止时间！");
          if (!ParseFilterDateTime(from) || !ParseFilterDateTime(to)) Tell(nullptr, L"时间格式不正确!");
          const int days = DaysBetween(from, to);
          // A span of 90 days passes and 91 is refused. A span of 0 is valid, because the upper
          // bound reaches to the end of the same day.
          if (days > 90) Tell(nullptr, L"筛选时间不得超过三个月！");
          if (days < 0) Tell(nullptr, L"开始时间不能晚于截止时间！");
        }
        values = {json::value(RangeBound(from, false)), json::value(RangeBound(to, true))};
      }
      if (type == 11 || type == 13) {
        std::optional<long long> id;
        // The lookup has its own handler so that a failed query is told apart from a code that
        // does not exist. An id below 1 is treated like a missing row.
        try {
          id = type == 11 ? FirstInt("SELECT GoodsID FROM g_goods_goodslist WHERE GoodsNO=:GoodsNO", {qv::WideToUtf8(raw)})
                          : FirstInt("SELECT SpecID FROM g_goods_goodsspec WHERE SpecBarCode=:SpecBarCode",
                                     {qv::WideToUtf8(raw)});
        } catch (const std::exception&) {
          Tell(hwnd(), L"查询异常!");
        }
        if (!id || *id < 1)
          Tell(hwnd(), type == 11 ? L"未找到该货品编号对应的货品!" : L"未找到该商家编码对应的商品!");
        values.emplace_back(static_cast<int>(*id));
      } else if (type == 2) {
        // These defaults remain when the platform list does not know the number. Customer 0 then
        // leads to the prefix search below.
        long long customerId = 0;
        std::string created = "0000-00-00 00:00:00";
        std::optional<long long> changed;
        try {
          ForEachServerRow(
              "SELECT IFNULL(CustomerID,0),IFNULL(at.CreateTime,'0000-00-00 00:00:00') FROM g_api_tradelist at "
              "left join g_customer_customerlist cl on at.NickName=cl.NickName where at.TradeNO=:TradeNO",
              [&](const soci::row& r) {
                customerId = db::CellInt(r, 0);
                created = db::CellText(r, 1);
                return false;
              },
              {qv::WideToUtf8(raw)});
          // For customer 0 nothing is counted and changed stays empty. The count covers the
          // customer's orders modified since the platform order was created, as the orders that
          // can hold its number.
          if (customerId != 0)
            changed = FirstInt("SELECT COUNT(1) FROM g_trade_tradelist WHERE CustomerID=:CustomerID AND "
                               "LastModifyTime>=:LastModifyTime",
                               {static_cast<int>(customerId), created});
        } catch (const std::exception& e) {
          Tell(hwnd(), db::ErrorMessageW(e).c_str());
        }
        // A merged order lists its platform numbers in TradeNO2: up to 200 of the
        // customer's orders are matched number by number, more by prefix.
        if (customerId != 0 && changed && *changed <= 200) {
          // A count of 200 still takes this branch, 201 the other. The two statements need
          // different values, three with the customer and two without, so key and values have to
          // change together.
          values = {json::value(static_cast<int>(customerId)), json::value(qv::Utf8ToWide(created)),
                    json::value(raw)};
        } else {
          key = "trade_query__trade_search_by_oritradno2";
          values = {json::value(qv::Utf8ToWide(created)),
                    json::value(order_search::ShapeKeyword(KeywordShape::Prefix, raw))};
        }
      } else {
        // The remaining keys bind the keyword as BuildKeywordSearch shaped it. For types 6, 12, 20
        // and 22 it becomes the third value behind the two dates, for the others the only one.
        values.emplace_back(s.values.front());
      }
      if (!PageBind(key, values)) Tell(hwnd(), L"搜索失败！");
    }
  } catch (const SearchStop&) {
    return;
  } catch (const std::exception&) {
    ShowMessage(false, L"搜索失败！", hwnd());
    return;
  }
  // With the old keyword selected, typing the next one replaces it.
  if (const element edit = FindCtrl(this, "#search_content")) edit.xcall("selectAll", {json::value(true)});
  ResetDetailTabs();
}

// Unlike OnSearch, this resets the detail tabs even when the binding has failed.
void CTradeQueryWindow::OnSearchCancel() {
  try {
    if (!PageBind(kQueryAllTrades, {})) ShowMessage(false, L"搜索失败！", hwnd());
  } catch (const std::exception&) {
    ShowMessage(false, L"搜索失败！", hwnd());
  }
  ResetDetailTabs();
}
