// The cycle goods archive. Typed text reaches the server only as bound patterns;
// record ids written into a statement come from integers (the server's CycleIDs or the
// list's rec_ids), so no typed text can change what a statement does.
#include "goods/goods_cycle/goods_cycle_window.h"

#include <algorithm>
#include <exception>
#include <soci/soci.h>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/sql_filter.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "widgets/pickers/picker_common.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "platform/win/dialogs.h"
#include "services/list_export/list_export.h"

using goods_stock::ListBind;
using htmlayout::dom::element;

namespace goods_cycle {

namespace {

// Turns a search, a tree choice or a click into a ListBind, a statement key plus its bound value,
// which the window's Bind hands to the list through page_bind. The binders reach the server only
// through the lookup they are given, and the window passes LookupCycleIds. A row click or a tab
// change goes to ShowTabs, which fills the lists below and marks each with the CycleID it was
// loaded for. Actions work on the first checked row and refresh the list after success. Exceptions
// from the database are caught in the handlers and shown as messages.
json::value CycleUtf8Value(const std::wstring& s) { return json::value(qv::WideToUtf8(s)); }

// Records matched through their own SKU (first key) or any period's (second key).
ListBind CycleIdListBind(const char* listKey, const char* ownKey, const char* periodKey, const std::string& text,
                         const CycleIdLookup& lookup) {
  std::vector<int> ids = lookup(ownKey, text);
  // A record can match through both keys, so ids from the second lookup are added only when new:
  // {3, 5} and then {5, 9} give {3, 5, 9}.
  for (int id : lookup(periodKey, text))
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
  // No match returns a null key, which Bind answers by clearing the list; no id filter is ever
  // built from an empty set.
  if (ids.empty()) return {};
  db::SqlFilter f;
  f.AddIdList("gcl.CycleID", ids);
  // The list statement receives the filter over CycleIDs, not the text; the text has done its work
  // in the two lookups.
  return {listKey, f.ToValue()};
}

}  // namespace

ListBind SearchBind(int kind, const std::wstring& text, const CycleIdLookup& lookup, bool* ignored) {
  *ignored = false;
  const std::string pattern = goods_pick::TypedLikePattern(text);
  switch (kind) {
    case 1: return {"goods_mgr__goodslist_cycle_byname", json::value(pattern)};
    case 2: return {"goods_mgr__goodslist_cycle_byno", json::value(pattern)};
    case 3:
      // Kind 3 needs two steps: the pattern first finds CycleIDs, then the list is bound to those
      // ids. The other kinds bind the pattern directly.
      return CycleIdListBind("goods_mgr__cycle_byspecbarcode", "goods_mgr__cycle_bycycleid",
                             "goods_mgr__cycle_bycycleid1", pattern, lookup);
    case 4: return {"goods_mgr__cycle_byremark", json::value(pattern)};
    // A null key alone would be ambiguous. With `*ignored` set the caller leaves the list as it
    // is; without it, the null key means no match and the list is cleared.
    default: *ignored = true; return {};
  }
}

ListBind ClassBind(const std::vector<int>& ids, std::time_t now, const CycleIdLookup& lookup, bool* keep) {
  *keep = false;
  // Only the first id selects a fixed item, and an empty choice counts as 0, all records. The
  // count of ids is not looked at until the switch has found no fixed item.
  const int v = ids.empty() ? 0 : ids.front();
  switch (v) {
    case 0: return {kAllCycles, {}};
    case -1: return {"goods_mgr__all_goodslist_cycle_noclass", {}};
    case -2: return {"goods_mgr__all_goodslist_cycle_day", CycleUtf8Value(GetTodayTextAt(now))};
    case -3: return {"goods_mgr__all_goodslist_cycle_day", CycleUtf8Value(GetDateTextAt(-1, now))};
    // Two values travel as an array, month start first and today second. Bind spreads them into
    // separate arguments in this order, so swapping them would turn the range round.
    case -4: {
      json::value both = json::value::make_array();
      both.append(CycleUtf8Value(GetMonthStartTextAt(now)));
      both.append(CycleUtf8Value(GetTodayTextAt(now)));
      return {"goods_mgr__all_goodslist_month", both};
    }
    case -5: return {"goods_mgr__cycle_fit", {}};
    default: break;
  }
  // Reached for values other than 0 to -5. {12, 15} has more than one id and keeps the list, as
  // does a lone -6; {12} goes on and is looked up as the text "12".
  if (v < 0 || ids.size() > 1) {
    *keep = true;
    return {};
  }
  return CycleIdListBind("goods_mgr__cycle_byclass", "goods_mgr__cycle_byclassid", "goods_mgr__cycle_byclassid1",
                         std::to_string(v), lookup);
}

ListBind BrandBind(const std::vector<int>& ids, const CycleIdLookup& lookup, bool* keep) {
  *keep = false;
  const int v = ids.empty() ? 0 : ids.front();
  if (v == 0) return {kAllCycles, {}};
  // Unlike the class tree, each negative id means the same binding here, so the test for several
  // ids below sees positive first ids only: {7, 8} keeps the list, {7} is looked up.
  if (v < 0) return {"goods_mgr__cycle_brandunknow", {}};
  if (ids.size() > 1) {
    *keep = true;
    return {};
  }
  return CycleIdListBind("goods_mgr__cycle_bybrand", "goods_mgr__cycle_bybrandid", "goods_mgr__cycle_bybrandid1",
                         std::to_string(v), lookup);
}

void DeleteCycleRecord(soci::session& s, int cycleId) {
  // The guard opens before the first delete and Commit follows the last, so an exception in
  // between cannot leave a record with only part of its rows gone.
  CTransactionGuard guard(&s);
  ExecuteWithValues(s, "delete from g_goods_cyclelist where CycleID=:CycleID", {cycleId});
  ExecuteWithValues(s, "delete from g_goods_cycle_extend where CycleID=:CycleID", {cycleId});
  ExecuteWithValues(s, "delete from g_goods_cycle_log where CycleID=:CycleID", {cycleId});
  guard.Commit();
}

}  // namespace goods_cycle

namespace {

constexpr wchar_t kCycleListCaption[] = L"雀洛管理系统";

// The cast is valid only for events of the HANDLE_BEHAVIOR_EVENT group. The handlers using it are
// mapped under that group, and HandleEvent checks the group before it calls this.
htmlayout::BEHAVIOR_EVENT_PARAMS& CycleEvent(void* prm) { return *static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm); }

std::vector<int> CycleTreeChoice(const element& option) {
  // Anything but an option gives {0}, which ClassBind and BrandBind both read as all records.
  if (!option || option.tag() != L"option") return {0};
  return goods_pick::TreeIds(option);
}

// Climbs from the element to the first tr and lets that one decide. A header row, or a tr of a
// table nested inside a cell, gives an empty element rather than the row around it.
element CycleRowOf(const element& list, element e) {
  for (; e && e != list; e = e.parent())
    if (e.tag() == L"tr") return e.parent() == list && !e.test(L".header") ? e : element();
  return {};
}

// Errors of the tree filters go out without an owner, as the trees' own do.
void CycleTreeErrorBox(const std::exception& e) {
  win::MessageBoxW(nullptr, db::ErrorMessageW(e).c_str(), L"ERROR", win::MB_ICONERROR);
}

std::vector<int> LookupCycleIds(const char* key, const std::string& text) {
  std::vector<int> ids;
  ForEachServerRow(key, [&](const soci::row& r) {
    ids.push_back(static_cast<int>(db::CellInt(r, 0)));
    return true;
  }, {db::SqlValue(text)});
  return ids;
}

// Returns 0 when the record no longer exists. ShowTabs then binds no goods list, since it accepts
// only types 1 and 2.
int CycleGoodsType(int cycleId) {
  int type = 0;
  ForEachServerRow("select GoodsType from g_goods_cyclelist where CycleID=:CycleID", [&](const soci::row& r) {
    type = static_cast<int>(db::CellInt(r, 0));
    return false;
  }, {cycleId});
  return type;
}

// Ends at "IN ", so it is a statement only once OnExportList adds the bracketed ids. A non-zero
// FrequencyType is sent as an interval, Frequency 7 giving 每7天; zero uses the day of the month,
// SendDate 5 giving 每月5日.
constexpr const char* kCycleExportHead =
    " SELECT CycleID, CycleNO, CycleName, IF(GoodsType=1,'相同','不同') AS GoodsType, Remark,if(FrequencyType,"
    "'按指定周期发货','按指定日期发货') AS FrequencyType,  IF(FrequencyType,concat(concat('每',Frequency),'天'),"
    "concat(concat('每月',SendDate),'日')) AS SendFrequency  FROM g_goods_cyclelist WHERE CycleID IN ";
// The first name in each pair is a column alias of the statement above, so an alias renamed there
// has to be renamed here too. CycleID is selected but has no caption.
constexpr const wchar_t* kCycleExportCaptions =
    L"(CycleNO,周期货品编号)(CycleName,周期货品名称)(FrequencyType,发货类型)(SendFrequency,发货频率)"
    L"(GoodsType,货品是否相同)(Remark,备注)";

}  // namespace

const WindowClassRegistration& CGoodsCycleWindow::Registration() {
  static const WindowClassRegistration r{"GoodsCycleWindow", "CGoodsCycleWindow",
                                         L"goods_mgr/goods_cycle/goods_cycle.html", L"周期货品档案", 900, 600,
                                         0x12000000, 0x52000000, 0};
  return r;
}

CGoodsCycleWindow::~CGoodsCycleWindow() {
  list_ = element();
  specs_ = element();
  log_ = element();
}

void CGoodsCycleWindow::Say(const std::wstring& text) { ShowMessage(false, text, hwnd()); }

void CGoodsCycleWindow::OnCreate(void*) {
  // The lists are looked up before the first Bind, which returns silently while list_ is empty.
  list_ = FindCtrl(this, "#goods_list");
  specs_ = FindCtrl(this, "#goods_speclist");
  log_ = FindCtrl(this, "#goods_loglist");
  shownTab_ = L"tab_detail";
  try {
    Bind({goods_cycle::kAllCycles, {}});
  } catch (const std::exception& e) {
    Say(db::ErrorMessageW(e));
  }
}

bool CGoodsCycleWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CGoodsCycleWindow;
  constexpr unsigned kClick = BUTTON_CLICK, kItem = MENU_ITEM_CLICK, kChanged = SELECT_SELECTION_CHANGED;
  // Menu items and buttons share handlers, so both routes behave alike. The empty entry closes the
  // table, and an event that no handler takes goes on to CBaseWindow.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_new_goods", kItem, &W::OnNew),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_chg_goods", kItem, &W::OnEdit),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_del_goods", kItem, &W::OnDelete),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_selected", kItem, &W::OnMenuSelected),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_all", kItem, &W::OnSelectAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_refresh", kItem, &W::Refresh),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#wigt_brand", kChanged, &W::OnBrandTree),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#wigt_class", kChanged, &W::OnClassTree),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#goods_list", TABLE_ROW_DBL_CLICK, &W::OnRowDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#goods_list", TABLE_ROW_CLICK, &W::OnRowClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#bottom_tabinfo", ACTIVATE_CHILD, &W::OnTabShown),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new_goods", kClick, &W::OnNew),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_chg_goods", kClick, &W::OnEdit),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_del_goods", kClick, &W::OnDelete),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", kClick, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", kClick, &W::OnSearchCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export_goods", kClick, &W::OnExportList),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export_detail", kClick, &W::OnExportTab),
      {},
  };
  // The row under a context menu is the one "选择" ticks.
  element target;
  unsigned code = 0;
  // Recorded before dispatch and without consuming the event, so the request still travels on. A
  // menu opened away from a data row empties menuRow_, and OnMenuSelected then ticks nothing.
  if (group == HANDLE_BEHAVIOR_EVENT && EventTargetAndCode(group, prm, &target, &code) && code == CONTEXT_MENU_REQUEST)
    menuRow_ = CycleRowOf(list_, CycleEvent(prm).heTarget ? CycleEvent(prm).heTarget : CycleEvent(prm).he);
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CGoodsCycleWindow::Bind(const ListBind& bind) {
  if (!list_) return;
  if (!bind.key) {
    ClearListElement(list_, true);
    return;
  }
  std::vector<json::value> args{json::value(bind.key)};
  // The key is always the first argument. The month choice sends three arguments, key, start and
  // today; an undefined value adds none, so the list of all records is bound with its key alone.
  if (bind.value.is_array())
    for (int i = 0; i < bind.value.length(); ++i) args.push_back(bind.value.get_item(i));
  else if (!bind.value.is_undefined())
    args.push_back(bind.value);
  list_.xcall("page_bind", args);
}

void CGoodsCycleWindow::Refresh() {
  if (list_) list_.xcall("refresh", {});
}

// Returns 0 when no row is checked, which callers catch with "< 1". With several rows checked,
// edit and delete act on the first in page order only.
int CGoodsCycleWindow::FirstChecked() const {
  const element row = list_ ? list_.find_first(L":root > tr:checked") : element();
  return row ? goods_pick::RowId(row) : 0;
}

// Binds the tab lists for the record: both, or only the shown one when it was bound
// for another record (a tab once loaded for a record is not read again).
void CGoodsCycleWindow::ShowTabs(int cycleId, bool onlyShown) {
  // Read from the server at each call, because the type decides which statement fills the goods
  // list.
  const int type = CycleGoodsType(cycleId);
  const std::wstring id = std::to_wstring(cycleId);
  const bool detail = !onlyShown || shownTab_ == L"tab_detail";
  const bool log = !onlyShown || shownTab_ == L"tab_log";
  // "loaded" holds the CycleID as text. A row click passes onlyShown as false and reads both lists
  // again even for the same record; a tab change reads only if the mark differs. After a click on
  // 12, switching tabs reads nothing until another record, say 15, is checked.
  if (log && log_ && (!onlyShown || log_.get_attribute(L"loaded", L"") != id)) {
    log_.xcall("bind", {json::value("goods_mgr__goods_cycle_log"), json::value(cycleId)});
    log_.set_attribute(L"loaded", id.c_str());
  }
  // Type 1 and type 2 use different statements. For any other type both the list and its mark stay
  // as they were.
  if (detail && specs_ && (type == 1 || type == 2) && (!onlyShown || specs_.get_attribute(L"loaded", L"") != id)) {
    specs_.xcall("bind", {json::value(type == 1 ? "goods_mgr__goods_cycle_detail" : "goods_mgr__goods_cycle_detail1"),
                          json::value(cycleId)});
    specs_.set_attribute(L"loaded", id.c_str());
  }
}

bool CGoodsCycleWindow::OnRowClick(const element&, void* prm) {
  const element row = CycleRowOf(list_, CycleEvent(prm).he);
  // A click on the header or outside the rows is reported as not handled, so others may still take
  // it.
  if (!row) return false;
  try {
    ShowTabs(goods_pick::RowId(row), false);
  } catch (const std::exception& e) {
    Say(db::ErrorMessageW(e));
  }
  return true;
}

bool CGoodsCycleWindow::OnRowDoubleClick(const element&, void*) {
  OnEdit();
  return true;
}

bool CGoodsCycleWindow::OnTabShown(const element&, void* prm) {
  const element tab = CycleEvent(prm).he;
  const wchar_t* panel = tab ? tab.get_attribute(L"panel") : nullptr;
  if (!panel) return false;
  // Stored even when no record is checked, because OnExportTab chooses its list by this value.
  shownTab_ = panel;
  const int id = FirstChecked();
  if (id < 1) return true;
  try {
    ShowTabs(id, true);
  } catch (const std::exception& e) {
    Say(db::ErrorMessageW(e));
  }
  return true;
}

bool CGoodsCycleWindow::OnMenuSelected(const element&, void*) {
  // The row may have left the page since the menu was opened, for example through a refresh, while
  // the handle still exists; hence the test for connection.
  if (menuRow_ && menuRow_.is_connected()) menuRow_.set_attribute(L"check", L"1");
  return true;
}

void CGoodsCycleWindow::OnSelectAll() {
  if (list_) list_.xcall("select_all", {});
}

void CGoodsCycleWindow::OnNew() {
  if (RunWindowModalByName("GoodsCycleDetailWindow", hwnd(), nullptr, nullptr) == 1) Refresh();
}

void CGoodsCycleWindow::OnEdit() {
  int id = FirstChecked();
  if (id < 1) return Say(L"请选择要修改的周期货品");
  // The dialog gets the address of a local variable, which is good only because the modal call
  // returns before id goes out of scope.
  if (RunWindowModalByName("GoodsCycleDetailWindow", hwnd(), &id, nullptr) == 1) Refresh();
}

void CGoodsCycleWindow::OnDelete() {
  const int id = FirstChecked();
  if (id < 1) return Say(L"请选择要删除的货品");
  if (!AskYesNo(kCycleListCaption, hwnd(), L"确定要删除此周期货品?")) return;
  try {
    goods_cycle::DeleteCycleRecord(*CreateDbConnection(), id);
  } catch (const std::exception&) {
    // Returning here skips the refresh below, so the list is reloaded only after a committed
    // delete.
    return Say(L"网络错误，请重试");
  }
  Refresh();
}

void CGoodsCycleWindow::OnSearch() {
  const std::wstring text = Trim(GetCtrlText(this, "#search_item", L""));
  if (text.empty()) return Say(L"请输入要搜索的内容");
  try {
    bool ignored = false;
    const ListBind bind = goods_cycle::SearchBind(GetCtrlInt(this, "#search_cause", 0), text, LookupCycleIds, &ignored);
    // An unknown kind leaves the list alone, while a search without a match is still bound and
    // empties it.
    if (!ignored) Bind(bind);
  } catch (const std::exception& e) {
    Say(db::ErrorMessageW(e));
  }
}

void CGoodsCycleWindow::OnSearchCancel() {
  SetCtrlText(this, "#search_item", L"");
  try {
    Bind({goods_cycle::kAllCycles, {}});
  } catch (const std::exception& e) {
    Say(db::ErrorMessageW(e));
  }
}

bool CGoodsCycleWindow::OnClassTree(const element&, void* prm) {
  try {
    bool keep = false;
    // The time is taken at each choice, so the day and month items follow the calendar in a window
    // left open past midnight.
    const ListBind bind =
        goods_cycle::ClassBind(CycleTreeChoice(CycleEvent(prm).he), std::time(nullptr), LookupCycleIds, &keep);
    if (!keep) Bind(bind);
  } catch (const std::exception& e) {
    CycleTreeErrorBox(e);
  }
  return true;
}

bool CGoodsCycleWindow::OnBrandTree(const element&, void* prm) {
  try {
    bool keep = false;
    const ListBind bind = goods_cycle::BrandBind(CycleTreeChoice(CycleEvent(prm).he), LookupCycleIds, &keep);
    if (!keep) Bind(bind);
  } catch (const std::exception& e) {
    CycleTreeErrorBox(e);
  }
  return true;
}

void CGoodsCycleWindow::OnExportList() {
  std::vector<int> ids;
  // Takes the data rows now on the page, checked or not; rows without a positive id are left out.
  for (const element& r : goods_pick::DataRows(list_))
    if (const int id = goods_pick::RowId(r); id > 0) ids.push_back(id);
  // An empty page would give "IN ()", which the server refuses.
  if (ids.empty()) return Say(L"没有可导出的记录");
  try {
    ListExport::ExportQueryToExcel(hwnd(), std::string(kCycleExportHead) + "(" + JoinIntsA(",", ids) + ")",
                                   kCycleExportCaptions, nullptr);
  } catch (const std::exception& e) {
    Say(db::ErrorMessageW(e));
  }
}

void CGoodsCycleWindow::OnExportTab() {
  try {
    if (shownTab_ == L"tab_log") {
      ListExport::ExportListData(log_, hwnd(), {}, nullptr);
      return;
    }
    ListExport::ExportListData(specs_, hwnd(), {}, [](const std::wstring& field, const std::wstring& value) {
      // Only the values 1 and 0 of bFit are turned into words; anything else, such as an empty
      // cell, is exported as it stands.
      if (field == L"bFit") return value == L"1" ? std::wstring(L"是") : value == L"0" ? std::wstring(L"否") : value;
      return value;
    });
  } catch (const std::exception& e) {
    Say(db::ErrorMessageW(e));
  }
}

QV_REGISTER_WINDOW(CGoodsCycleWindow);
