// The search bar: eight kinds of keyword over the distributor's own orders. Every
// value is bound: equality kinds take the trimmed keyword as typed, LIKE kinds take
// the user's "\", "%" and "_" literally and add only their own wildcards.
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
#include "money/distri_trade_query/distri_trade_query_window.h"
#include "orders/common/keyword_search.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/basic_tools/goods_count.h"

using htmlayout::dom::element;
using order_search::KeywordSearchRow;
using order_search::KeywordShape;

namespace {

// One row per search kind: its number in the select box, the query key, how the keyword is shaped
// and, for some, the shortest length with the refusal for less. Kind 5 thus refuses one character
// and takes two. Custom kinds get their arguments in OnSearch.
constexpr KeywordSearchRow kSearches[] = {
    {1, "distri_trade_query__search_by_nickname", KeywordShape::NickName, 2, L"按客户网名查询不得少于两字"},
    {2, "distri_trade_query__search_by_tradno", KeywordShape::Equal},
    {3, "distri_trade_query__search_by_oritradno", KeywordShape::Custom},
    {4, "distri_trade_query__search_by_postid", KeywordShape::Equal},
    {5, "distri_trade_query__search_by_sndto", KeywordShape::Prefix, 2, L"按收货人查询不得少于两字"},
    {6, "distri_trade_query__search_by_tel", KeywordShape::Prefix, 4, L"按电话查询需至少输入前四位数"},
    {7, "distri_trade_query__search_by_goodsno", KeywordShape::Custom},
    {8, "distri_trade_query__search_by_specbarcode", KeywordShape::Custom},
};

// A customer with more orders changed since the platform order was made is searched
// by prefix instead of number by number.
constexpr long long kExactPlatformSearchLimit = 200;

// Ends a search whose message is already on screen. It does not derive from std::exception, so the
// general handler in OnSearch can't catch it and show a second message.
struct SearchStop {};

void Tell(win::HWND owner, const std::wstring& text) {
  ShowMessage(false, text, owner);
  throw SearchStop{};
}

// The callback returns false to stop after the first row. With no row the result stays empty,
// which callers can tell from a found 0.
std::optional<long long> FirstInt(const char* sql, const std::vector<db::SqlValue>& values) {
  std::optional<long long> out;
  ForEachServerRow(sql, [&](const soci::row& r) { return out = db::CellInt(r, 0), false; }, values);
  return out;
}

}  // namespace

void CDistributorTradeQueryWindow::OnSearch() {
  if (!enabled_) return;
  const std::wstring raw = Trim(GetCtrlText(this, "#search_content", L""));
  if (raw.empty()) {
    ShowMessage(false, L"请输入查询关键字!", hwnd());
    return;
  }
  const int kind = GetCtrlInt(this, "#select_type", 0);
  try {
    distri_trade_query::RebuildDistributorShopList();
    const order_search::KeywordSearch s = order_search::BuildKeywordSearch(kSearches, kind, raw);
    if (s.refusal) Tell(hwnd(), s.refusal);
    if (!s.key) return;
    const char* key = s.key;
    std::vector<json::value> values;
    // The goods number or barcode is first resolved to its id, and the list query is bound with
    // that number instead of the text.
    if (kind == 7 || kind == 8) {
      if (BasicTools::RefuseHeavyQueryInBusinessHours(hwnd())) return;
      std::optional<long long> id;
      try {
        id = kind == 7 ? FirstInt("SELECT GoodsID FROM g_goods_goodslist WHERE GoodsNO=:GoodsNO", {qv::WideToUtf8(raw)})
                       : FirstInt("SELECT SpecID FROM g_goods_goodsspec WHERE SpecBarCode=:SpecBarCode",
                                  {qv::WideToUtf8(raw)});
      } catch (const std::exception&) {
        Tell(hwnd(), L"查询异常!");
      }
      // No row and an id below 1 are both treated as not found.
      if (!id || *id < 1) Tell(hwnd(), kind == 7 ? L"未找到该货品编号对应的货品!" : L"未找到该商家编码对应的商品!");
      values.emplace_back(static_cast<int>(*id));
    } else if (kind == 3) {
      long long customerId = 0;
      // These starting values stay when the platform order is unknown: customer 0 leads to the
      // prefix search below, with the zero date as its lower bound.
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
        if (customerId != 0)
          changed = FirstInt(
              "SELECT COUNT(1) FROM g_trade_tradelist WHERE CustomerID=:CustomerID AND LastModifyTime>=:LastModifyTime",
              {static_cast<int>(customerId), created});
      } catch (const std::exception& e) {
        Tell(hwnd(), db::ErrorMessageW(e));
      }
      // With a known customer, 200 changed orders still go to the exact query and 201 go to the
      // prefix query. An unknown customer always takes the prefix query, since there is nobody to
      // narrow the orders by.
      if (customerId != 0 && changed && *changed <= kExactPlatformSearchLimit) {
        values = {json::value(static_cast<int>(customerId)), json::value(qv::Utf8ToWide(created)), json::value(raw)};
      } else {
        // Replaces the key chosen from the table, because this query takes the date and the
        // keyword with its wildcard but no customer.
        key = "distri_trade_query__search_by_oritradno2";
        values = {json::value(qv::Utf8ToWide(created)),
                  json::value(order_search::ShapeKeyword(KeywordShape::Prefix, raw))};
      }
    } else {
      // The remaining kinds have one argument, already shaped by BuildKeywordSearch according to
      // their table row.
      values.emplace_back(s.values.front());
    }
    if (!PageBind(key, values)) Tell(hwnd(), L"搜索失败！");
  } catch (const SearchStop&) {
    return;
  } catch (const std::exception&) {
    ShowMessage(false, L"搜索失败！", hwnd());
    return;
  }
  // Selects the keyword so that the next one typed replaces it; a refused or failed search returns
  // earlier and leaves the text alone.
  if (const element edit = FindCtrl(this, "#search_content")) edit.xcall("selectAll", {json::value(true)});
  MarkTabsStale();
}
