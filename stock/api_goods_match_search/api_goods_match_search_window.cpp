/*
 * Manages the matches between platform goods and system items in a paged list that is searched,
 * filtered, edited, deleted and exported. Searches and shop changes are turned into a ListBind,
 * which Bind passes to the list element as a record key followed by its values; the filter tree
 * passes its key directly. Deletes and rule updates run through RunMatchChange, which reports
 * failures itself, so callers continue only on true. OnCreate has to set list_ before the first
 * binding, since Bind skips an empty list.
 */
#include "stock/api_goods_match_search/api_goods_match_search_window.h"

#include <soci/soci.h>

#include <exception>
#include <functional>
#include <set>

#include "app/base/push_hook.h"
#include "app/binding/record_binding.h"
#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/guarded_run.h"
#include "db/sql/sql_filter.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/api_utils/match_detail_params.h"
#include "services/api_utils/stock_sync.h"
#include "services/list_export/list_export.h"

using htmlayout::dom::element;

namespace {

const char kMatchAllKey[] = "api_goods__matchlist_all";
const char kMatchShopKey[] = "api_goods__matchlist_all_shopid";
// Used twice for an edited row: as the key of the query that reads it back, and as the record by
// which its cells are written into the table.
const char kMatchByRecIdKey[] = "api_goods__matchlist_by_recid";

json::value MatchText(const std::wstring& s) { return json::value(qv::WideToUtf8(s)); }

// The reference points into the event's own parameters, so it must not be kept after the handler
// returns.
const element& MatchEventSource(void* prm) { return static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he; }

// A row's match id; false when its rec_id is missing or no decimal integer.
bool MatchRowId(const element& row, int& id) {
  const std::vector<int> ids = ApiUtils::ParseIdList(row.get_attribute(L"rec_id", L""));
  // On failure id is left untouched, so callers see the value they initialised it with.
  if (ids.size() != 1) return false;
  id = ids[0];
  return true;
}

// The value attribute of the chosen option as an integer; 0 when missing.
int OptionValue(const element& option) {
  const std::vector<int> v = ApiUtils::ParseIdList(option ? option.get_attribute(L"value", L"") : std::wstring());
  return v.size() == 1 ? v[0] : 0;
}

// A change on the window's session; false when it was refused or its outcome is
// unknown (both told). An unknown outcome reads the list again.
bool RunMatchChange(CApiGoodsMatchSearchWindow* w, const element& list, const std::function<void()>& change) {
  // Runs the change under the guard and turns its outcome into a simple go or stop. Only kDone
  // returns true; in the other cases the caller must not announce success.
  const db::GuardedResult r = db::GuardedChange("platform goods matches", change);
  switch (r.outcome) {
    case db::GuardedOutcome::kDone: return true;
    case db::GuardedOutcome::kFailed:
      // When the reconnect failed as well, no message is added here.
      if (!r.reconnectFailed) ShowMessage(false, qv::Utf8ToWide(r.message), w->hwnd());
      return false;
    case db::GuardedOutcome::kUnknown:
      ShowMessage(false, L"操作结果未知，已重新读取，请核对", w->hwnd());
      // The change may or may not have reached the server, so the rows on screen can be stale and
      // are read again for the user to check.
      if (list) list.xcall("refresh", {});
      return false;
    // The connection is down here, so no new read is attempted; the user is told to check once it
    // is back.
    case db::GuardedOutcome::kUnknownDown:
      ShowMessage(false, L"操作结果未知，请在连接恢复后核对", w->hwnd());
      return false;
  }
  return false;
}

}  // namespace

const WindowClassRegistration& CApiGoodsMatchSearchWindow::Registration() {
  static const WindowClassRegistration r{"ApiGoodsMatchSearchWindow", "CApiGoodsMatchSearchWindow",
                                         L"Stock/stock_syn/api_goods_match_search.html", L"平台货品管理", 800, 600,
                                         0x12000000, 0x52000000, 0};
  return r;
}

CApiGoodsMatchSearchWindow::~CApiGoodsMatchSearchWindow() { list_ = element(); }

void CApiGoodsMatchSearchWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#spec_match_list");
  BindByShop(GetCtrlInt(this, "#sel_shoplist_search", 0));
  // The hook goes with the window (the push client forgets it at destruction).
  HookJsonPush(this, [this](const json::value& message) { OnPushMessage(message); });
}

// Works from its arguments alone and touches no window. Either key and values are filled in or
// refusal is set; the caller tests refusal first.
CApiGoodsMatchSearchWindow::ListBind CApiGoodsMatchSearchWindow::BuildSearch(int type, int shopId,
                                                                           const std::wstring& typed) {
  ListBind b;
  // Ideographic spaces count as blanks, as they do inside the pattern.
  const std::wstring keyword = TrimChars(L" \t\r\n\u3000", typed);
  if (keyword.empty()) {
    b.refusal = L"请输入搜索关键词";
    return b;
  }
  const bool useShop = shopId > 0;
  const json::value exact = MatchText(keyword);
  // Typed wildcard characters match themselves; blanks between words match anything.
  const json::value pattern =
      MatchText(MakeLikePattern(qv::Utf8ToWide(db::SqlFilter::EscapeLike(qv::WideToUtf8(keyword)))));
  const json::value shop(shopId), use(useShop ? 1 : 0);
  // These searches have two record keys, and the shop value is sent only to the one that expects
  // it. Type 2 with "A1" in shop 7 gives the _shopid key with {7, "A1"}; for all shops it gives
  // the plain key with {"A1"}.
  auto shopFirst = [&](const char* all, const char* inShop, std::vector<json::value> values) {
    b.key = useShop ? inShop : all;
    if (useShop) values.insert(values.begin(), shop);
    b.values = std::move(values);
  };
  // These searches have a single record key that takes the shop as a switch and an id. A value X
  // in shop 7 gives {X, 1, 7}, and for all shops {X, 0, 0}; the count and order stay the same
  // either way.
  auto shopInside = [&](const char* key, const json::value& value) {
    b.key = key;
    b.values = {value, use, useShop ? shop : json::value(0)};
  };
  switch (type) {
    case 1: shopFirst("api_goods__matchlist_by_title", "api_goods__matchlist_by_title_shopid", {pattern}); break;
    case 2: shopFirst("api_goods__matchlist_by_outerid", "api_goods__matchlist_by_outerid_shopid", {exact}); break;
    case 3:
      // The barcode is passed twice because this record takes two keyword values. With a shop
      // chosen, the list becomes shop, barcode, barcode.
      shopFirst("api_goods__matchlist_by_specbarcode", "api_goods__matchlist_by_specbarcode_shopid", {exact, exact});
      break;
    case 4: shopInside("api_goods__matchlist_by_numiid", exact); break;
    case 5: shopInside("api_goods__matchlist_by_skuid", exact); break;
    case 6: shopInside("api_goods__matchlist_by_sys_specbarcode", exact); break;
    case 7: shopInside("api_goods__matchlist_by_sys_goodsno", exact); break;
    case 8: shopInside("api_goods__matchlist_by_skuname", pattern); break;
    // The key stays null here, so even a Bind of this result would do nothing.
    default: b.refusal = L"请选择查询类型"; break;
  }
  return b;
}

// Maps the tree's numbers to record keys that take no further values. Values outside the listed
// ones, including the 0 of an unreadable option, fall back to the complete list.
const char* CApiGoodsMatchSearchWindow::FilterKey(int value) {
  switch (value) {
    case 11: return "api_goods__matchlist_by_customerbind";
    case 12: return "api_goods__matchlist_by_customerrule";
    case 13: return "api_goods__matchlist_by_autosyn";
    case 14: return "api_goods__matchlist_by_noautosyn";
    case 15: return "api_goods__matchlist_unavaliable";
    case 16: return "api_goods__matchlist_forceupdate";
    case 21: return "api_goods__matchlist_today";
    case 22: return "api_goods__matchlist_yesterday";
    case 23: return "api_goods__matchlist_inmonth";
    default: return kMatchAllKey;
  }
}

// Expects at least one id, because an empty IN list is not valid SQL in MySQL; OnDelete refuses an
// empty selection before it gets here.
std::string CApiGoodsMatchSearchWindow::DeleteSql(const std::vector<int>& ids) {
  return " delete from g_api_specmatch where RecID IN( " + ApiUtils::JoinIdList(ids) + " )";
}

std::vector<int> CApiGoodsMatchSearchWindow::SelectedIds() const {
  std::vector<int> ids;
  if (!list_) return ids;
  // A row counts if it is in the checked state or carries check="1"; the selector tests both at
  // once, so a row with both marks is taken once. Returning false lets the walk go on to the next
  // row.
  list_.select(L":root > tr:checked, :root > tr[check=\"1\"]", [&](const element& row) {
    int id = 0;
    if (MatchRowId(row, id)) ids.push_back(id);
    return false;
  });
  return ids;
}

// Looks at the checked state only, not at the check attribute that SelectedIds also accepts.
// Without a list or a checked row the result is an empty element, which callers must test.
element CApiGoodsMatchSearchWindow::CurrentRow() const {
  return list_ ? list_.find_first(L":root > tr:checked") : element();
}

void CApiGoodsMatchSearchWindow::Bind(const ListBind& bind) {
  if (!list_ || !bind.key) return;
  std::vector<json::value> args{json::value(bind.key)};
  // The record key must be the first argument, with the values behind it in the order BuildSearch
  // laid them out.
  args.insert(args.end(), bind.values.begin(), bind.values.end());
  list_.xcall("page_bind", args);
}

void CApiGoodsMatchSearchWindow::BindByShop(int shopId) {
  // An id below 1 stands for all shops and selects a record that takes no shop value.
  if (shopId < 1)
    Bind({kMatchAllKey, {}});
  else
    Bind({kMatchShopKey, {json::value(shopId)}});
}

void CApiGoodsMatchSearchWindow::Refresh() {
  if (list_) list_.xcall("refresh", {});
}

bool CApiGoodsMatchSearchWindow::OnShopFilterChanged(const element&, void* prm) {
  const element& source = MatchEventSource(prm);
  // If the event came from an option, its own value is used; otherwise the selector's current
  // value is read.
  BindByShop(source && source.tag() == L"option" ? OptionValue(source)
                                                 : GetCtrlInt(this, "#sel_shoplist_search", 0));
  return true;
}

void CApiGoodsMatchSearchWindow::OnSearch() {
  const ListBind b = BuildSearch(GetCtrlInt(this, "#sel_search_type", 0), GetCtrlInt(this, "#sel_shoplist_search", 0),
                                 GetCtrlText(this, "#edt_keyword", L""));
  // On a refusal the list keeps its present rows and binding.
  if (b.refusal) {
    ShowMessage(false, b.refusal, hwnd());
    return;
  }
  Bind(b);
}

// Only the keyword search is dropped; the list goes back to all matches of the shop still
// selected.
void CApiGoodsMatchSearchWindow::OnSearchCancel() { BindByShop(GetCtrlInt(this, "#sel_shoplist_search", 0)); }

bool CApiGoodsMatchSearchWindow::OnMatchClassChanged(const element&, void* prm) {
  const element& source = MatchEventSource(prm);
  const int value = source && source.tag() == L"option" ? OptionValue(source) : GetCtrlInt(this, "#match_class", 0);
  try {
    // Only the filter's key is sent, so the shop selector and keyword do not narrow the filtered
    // list.
    if (list_) list_.xcall("page_bind", {json::value(FilterKey(value))});
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), nullptr);
  }
  return true;
}

void CApiGoodsMatchSearchWindow::OnDelete() {
  // Rows without a readable id are left out: the statement holds integers only.
  const std::vector<int> ids = SelectedIds();
  if (ids.empty()) {
    ShowMessage(false, L"请选择要删除的记录", hwnd());
    return;
  }
  if (!AskYesNo(nullptr, hwnd(), L"是否删除所选的匹配信息记录？")) return;
  // The statement is built after the confirmation but from the ids collected before it, so what is
  // deleted is the selection the user was asked about.
  const std::string sql = DeleteSql(ids);
  // On false the user has already been told, and for an unknown outcome the list has been read
  // again, so nothing is left to do here.
  if (!RunMatchChange(this, list_, [&] { ExecuteWithValues(*CreateDbConnection(), sql); })) return;
  Refresh();
  ShowMessage(false, L"删除成功", hwnd());
}

void CApiGoodsMatchSearchWindow::OnRefreshMatch() {
  if (!AskYesNo(nullptr, hwnd(), L"本操作会把库存同步规则计算到各个单品（强制绑定的除外），是否继续？")) return;
  // The rules are applied to all matches, regardless of which rows are selected.
  if (!RunMatchChange(this, list_, [] { ApiUtils::ApplyStockSyncRules(*CreateDbConnection()); })) return;
  Refresh();
  ShowMessage(false, L"刷新成功", hwnd());
}

bool CApiGoodsMatchSearchWindow::OnEditMatch(const element&, void*) {
  // The row element is kept until the end because the refreshed cells are written back into it
  // after the detail window closes.
  const element row = CurrentRow();
  if (!row) {
    ShowMessage(false, L"请选择要修改的记录!", hwnd());
    return true;
  }
  int id = 0;
  MatchRowId(row, id);
  if (id < 0) {
    ShowMessage(false, L"无效的记录！", hwnd());
    return true;
  }
  ApiMatchDetailParams params{{id}};
  // Only result 1 leads to reading the row again; any other result leaves it as displayed.
  if (RunWindowModalByName("ApiMatchDetailWindow", hwnd(), &params, nullptr) != 1) return true;
  // Only the edited row changes; the rest of the page stays as it is.
  const db::GuardedResult r = db::GuardedRead("platform goods match row", [&] {
    ForEachServerRow(
        kMatchByRecIdKey,
        [&](const soci::row& cells) {
          std::vector<std::string> fields;
          std::set<std::string> dataColumns;
          BindRowFields(fields, kMatchByRecIdKey, cells, row, dataColumns);
          // The query goes by one match id, so the first row is all that is needed.
          return false;
        },
        {id});
  });
  // The edit is already saved at this point. The message therefore says that only reading the row
  // back failed and asks for a refresh of the list.
  if (r.outcome != db::GuardedOutcome::kDone && !r.reconnectFailed)
    ShowMessage(false, L"已保存，但读取修改后的记录失败，请刷新列表：" + qv::Utf8ToWide(r.message), hwnd());
  return true;
}

// Opens one detail window for all checked rows together. A single row without a usable id refuses
// the whole batch, whereas SelectedIds silently leaves such rows out.
void CApiGoodsMatchSearchWindow::OnModifySyncSettings() {
  ApiMatchDetailParams params;
  bool invalid = false;
  if (list_) {
    list_.select(L":root > tr:checked", [&](const element& row) {
      int id = 0;
      if (!MatchRowId(row, id) || id < 1) {
        invalid = true;
        // Returning true ends the walk at the first bad row; the false below moves on to the next
        // one.
        return true;
      }
      params.RecIDs.push_back(id);
      return false;
    });
  }
  if (invalid) {
    ShowMessage(false, L"存在无效平台货品id", hwnd());
    return;
  }
  RunWindowModalByName("ApiMatchDetailWindow", hwnd(), &params, nullptr);
  // The window's result is not looked at, and several rows may have changed, so the whole list is
  // refreshed instead of patching rows as OnEditMatch does.
  Refresh();
}

void CApiGoodsMatchSearchWindow::OnExport() {
  try {
    // Exports from the list element itself, not from a statement built here. Whatever it throws is
    // shown as a message and does not leave the handler.
    ListExport::ExportListData(list_, hwnd(), {}, nullptr);
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

bool CApiGoodsMatchSearchWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CApiGoodsMatchSearchWindow;
  // Buttons, menu items and selectors raise different event codes, so an entry with the wrong one
  // would not fire for its control.
  constexpr unsigned kClick = BUTTON_CLICK, kItem = MENU_ITEM_CLICK, kChanged = SELECT_SELECTION_CHANGED;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_shoplist_search", kChanged, &W::OnShopFilterChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", kClick, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", kClick, &W::OnSearchCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_delete", kClick, &W::OnDelete),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_refresh_match", kClick, &W::OnRefreshMatch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#spec_match_list", TABLE_ROW_DBL_CLICK, &W::OnEditMatch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#match_class", kChanged, &W::OnMatchClassChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", kClick, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_syn_forceupdate", kItem, &W::OnModifySyncSettings),
      // The goods download.
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_download", kClick, &W::OnDownload),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_show_result", kClick, &W::OnShowDownloadResult),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_syn_all", kClick, &W::OnSyncAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_syn", kClick, &W::OnManualSync),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_syn_goodsbarcode", kItem, &W::OnSyncGoodsBarcode),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_clear_forceupdate", kItem, &W::OnClearForceUpdate),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_check_stock", kItem, &W::OnCheckStock),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_syn_showsynrecord", kItem, &W::OnShowSyncRecords),
      {},
  };
  // Events that no entry handles go on to CEmbeddedWindow, the base for windows shown as tabs.
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

QV_REGISTER_WINDOW(CApiGoodsMatchSearchWindow);
