// Filters of the review desk by pasted lists: the values go into a session table the
// list statement joins (platform numbers by prefix, nicknames exactly), and the values
// that match no order under review are listed.
#include "orders/trade_check/trade_check_lists.h"

#include <algorithm>
#include <exception>
#include <functional>

#include "app/common/dialogs.h"
#include "app/common/prompt.h"
#include "app/elements/element_helpers.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "orders/trade_check/trade_check_window.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/bound_insert.h"
#include "services/trade_utils/invalid_list.h"

namespace trade_check {

std::vector<std::wstring> TypedListValues(const std::wstring& text) {
  std::wstring joined = text;
  ReplaceAll(L"\n", L"", joined);
  ReplaceAll(L"\r", L"", joined);
  std::vector<std::wstring> pieces, out;
  Split(L",", joined, pieces, true);
  for (const std::wstring& p : pieces)
    if (!p.empty() && std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
  return out;
}

}  // namespace trade_check

namespace {

struct TypedListFilter {
  const wchar_t* noValues;
  const char* table;
  const char* column;
  const char* create;
  const char* truncate;
  const char* listKey;
  const char* unmatchedCreate;
  const char* unmatchedTruncate;
  const char* unmatchedInsert;
  const char* unmatchedSelect;
  const wchar_t* unmatchedTitle;
  const wchar_t* unmatchedCaption;
};

const TypedListFilter kTradeNO2List = {
    L"无有效的原始单号!",
    "tmp_trade_query_tradeno2s",
    "TradeNO2",
    "CREATE TEMPORARY TABLE IF NOT EXISTS tmp_trade_query_tradeno2s(TradeNO2 VARCHAR(100), UNIQUE "
    "IDX_UNIQUE(TradeNO2));",
    "TRUNCATE TABLE tmp_trade_query_tradeno2s;",
    "trade_check__filter_by_import_tradeno2",
    "CREATE TEMPORARY TABLE IF NOT EXISTS tmp_trade_query_tradeno2(TradeNO2 VARCHAR(100),Count "
    "VARCHAR(4),PRIMARY KEY(TradeNO2));",
    "TRUNCATE TABLE tmp_trade_query_tradeno2",
    "INSERT INTO tmp_trade_query_tradeno2(TradeNO2,Count) SELECT TradeNO2,'1' FROM tmp_trade_query_tradeno2s tt "
    "WHERE tt.TradeNO2 NOT IN(SELECT TradeNO2 FROM g_trade_tradelist tl WHERE tl.TradeStatus=2) ON DUPLICATE KEY "
    "UPDATE Count = '1'",
    "SELECT TradeNO2 FROM tmp_trade_query_tradeno2 WHERE Count = 1",
    L"未匹配原始单号",
    L"原始单号",
};

const TypedListFilter kNickNameList = {
    L"无有效的客户网名!",
    "tmp_trade_query_nicknames",
    "NickName",
    "CREATE TEMPORARY TABLE IF NOT EXISTS tmp_trade_query_nicknames(NickName varchar(50), UNIQUE "
    "IDX_UNIQUE(NickName));",
    "TRUNCATE TABLE tmp_trade_query_nicknames;",
    "trade_check__filter_by_import_nickname",
    "CREATE TEMPORARY TABLE IF NOT EXISTS tmp_trade_query_nickname(NickName VARCHAR(50),Count VARCHAR(4),PRIMARY "
    "KEY(NickName));",
    "TRUNCATE TABLE tmp_trade_query_nickname",
    "INSERT INTO tmp_trade_query_nickname(NickName,Count) SELECT NickName,'1' FROM tmp_trade_query_nicknames tt "
    "WHERE tt.NickName NOT IN(SELECT cc.NickName FROM g_trade_tradelist tl LEFT JOIN g_customer_customerlist cc ON  "
    "cc.CustomerID = tl.CustomerID WHERE tl.TradeStatus=2 AND cc.NickName<>'') ON DUPLICATE KEY UPDATE Count = "
    "'1'",
    "SELECT NickName FROM tmp_trade_query_nickname WHERE Count = 1",
    L"未匹配客户网名",
    L"客户网名",
};

// One run of a list filter; what ran before an error stays done.
void RunTypedListFilter(const TypedListFilter& f, std::wstring& remembered, win::HWND owner,
                        const htmlayout::dom::element& list, const std::function<void()>& resetViews) {
  std::wstring text = remembered;
  if (!ShowExpandEdit(text, owner, false)) return;
  ReplaceAll(L"\n", L"", text);
  ReplaceAll(L"\r", L"", text);
  remembered = text;
  const std::vector<std::wstring> values = trade_check::TypedListValues(text);
  if (values.empty()) {
    remembered.clear();
    ShowMessage(false, f.noValues, owner);
    return;
  }
  try {
    ExecuteSql(f.create);
    ExecuteSql(f.truncate);
    std::vector<db::SqlValues> rows;
    for (const std::wstring& v : values) rows.push_back({db::SqlValue(qv::WideToUtf8(v))});
    soci::session* session = CreateDbConnection();
    BasicTools::InsertForm form;
    form.ignore = true;
    BasicTools::InsertRowsBound(*session, f.table, {f.column}, rows, 100, form);
    if (list) list.xcall("page_bind", {json::value(f.listKey)});
    resetViews();
    ExecuteSql(f.unmatchedCreate);
    ExecuteSql(f.unmatchedTruncate);
    ExecuteSql(f.unmatchedInsert);
    TradeErrorRows unmatched;
    ForEachServerRow(f.unmatchedSelect, [&](const soci::row& r) {
      unmatched.push_back({qv::Utf8ToWide(db::CellText(r, 0))});
      return true;
    });
    if (!unmatched.empty()) ShowInvalidList(f.unmatchedTitle, {f.unmatchedCaption}, unmatched);
  } catch (const std::exception& e) {
    ShowMessage(false, L"筛选出现异常!" + db::ErrorMessageW(e), owner);
  }
}

}  // namespace

void CTradeCheckWindow::AddTypedListEvents(EventList& m) {
  using namespace htmlayout;
  using W = CTradeCheckWindow;
  m.insert(m.end(), {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_filter_by_tradeno2", MENU_ITEM_CLICK, &W::OnFilterByTradeNO2List),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_filter_by_nickname", MENU_ITEM_CLICK, &W::OnFilterByNickNameList),
  });
}

void CTradeCheckWindow::OnFilterByTradeNO2List() {
  RunTypedListFilter(kTradeNO2List, tradeNo2List_, hwnd(), tradeList_, [this] { ResetDetailViews(); });
}

void CTradeCheckWindow::OnFilterByNickNameList() {
  RunTypedListFilter(kNickNameList, nicknameList_, hwnd(), tradeList_, [this] { ResetDetailViews(); });
}
