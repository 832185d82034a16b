/*
 * Lists blocked goods or blocked SKUs and puts the ticked rows back into use. The base window does
 * the listing, searching and exporting for both, taking element ids and statement keys from a
 * BlockedKind table, while each derived window supplies its own OnRestore. A listing goes through
 * Bind, which hands a statement key and its values to the list element. A restore runs in a
 * transaction inside a guarded call, with BlockedFlag as the read-back, and sets restored_ so that
 * closing the window can answer 1.
 */
#include "goods/goods_block/goods_block_window.h"

#include <ctime>
#include <soci/soci.h>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/catalog/sql_catalog.h"
#include "db/soci/db_error.h"
#include "db/sql/guarded_run.h"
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
#include "services/basic_tools/current_user.h"
#include "services/list_export/list_export.h"

using htmlayout::dom::element;

namespace goods_block {

// Where the two windows differ; the blocked-goods values first.
struct BlockedKind {
  const char* list;          // list element
  const char* searchText;    // search text element
  const char* searchMode;    // search mode select
  const char* all;           // unfiltered statement
  const char* byClass;       // class subtree ($WHERE$ filter)
  // Used for class tree id -1; takes no filter value.
  const char* noClass;
  const char* byBrand;       // brand subtree ($WHERE$ filter)
  // Used for a negative brand tree id; takes no filter value.
  const char* noBrand;
  const char* byStock;       // stock above 0 in a warehouse
  // Takes one provider id, as byStock takes one warehouse id.
  const char* byProvider;
  const char* byText[9];     // text search statements by mode (0 unused; 6 and 7 none)
  const wchar_t* idCaption;  // the row id column offered to the export
  bool goods;                // the goods window (client dates, bMultiSpec as 是/否)
};

// Slots 6 and 7 of byText are null because OnSearchMode serves those modes from the warehouse and
// provider drop-downs. The windows keep a reference to their table, which holds because both
// tables live as long as the program.
const BlockedKind kGoods{
    "#goods_list", "#search_item", "#search_cause", "goods_block__all_goodslist",
    "goods_block__all_goodslist_byclass", "goods_block__all_goodslist3", "goods_block__all_goodslist_bybrand",
    "goods_block__all_goodslist_brandunknow", "goods_block_get_bywarehouse", "goods_block_get_byprovider",
    {nullptr, "goods_block_get_byname", "goods_block_get_byno", "goods_block_get_byspec",
     "goods_block_get_byspecbarcode", "goods_block_get_bybarcode", nullptr, nullptr, "goods_block_get_byshortname"},
    L"(GoodsID,系统ID)", true};

const BlockedKind kSpecs{
    "#spec_list", "#edt_keyword", "#sel_search_type", "goods_block__speclist_all", "goods_block__speclist_byclass",
    "goods_block__speclist_noclass", "goods_block__speclist_bybrand", "goods_block__speclist_nobrand",
    "goods_block__speclist_bystock", "goods_block__speclist_byprovider",
    {nullptr, "goods_block__speclist_bygoodsname", "goods_block__speclist_bygoodsno",
     "goods_block__speclist_byspecname", "goods_block__speclist_byspecbarcode", "goods_block__speclist_bybarcode",
     nullptr, nullptr, "goods_block__speclist_byshortname"},
    L"(SpecID,系统ID)", false};

namespace {

// Gives the first column of the first row, or `none` when there is no row. The caller thereby
// decides what a missing row means: 0 for a count, 1 for a goods that should then pass as blocked.
long long BlockedFirstInt(soci::session& s, const char* sql, int id, long long none) {
  long long v = none;
  ForEachRow(
      sql, s,
      [&](const soci::row& r) {
        v = db::CellInt(r, 0);
        return false;
      },
      {id});
  return v;
}

// Writes on the caller's session, so the log row belongs to whatever transaction the caller has
// open.
void BlockedLog(soci::session& s, int goodsId, int operatorId, const std::wstring& summary) {
  ExecuteWithValues(s, ResolveSql("goods_mgr__insert_editlog"), {goodsId, operatorId, summary});
}

}  // namespace

void RestoreGoods(soci::session& s, int goodsId, int operatorId) {
  // Commit is reached only when both the update and the log insert went through.
  CTransactionGuard guard(&s);
  ExecuteWithValues(s, ResolveSql("goods_block__resume_goods"), {goodsId});
  BlockedLog(s, goodsId, operatorId, L"恢复正常使用");
  guard.Commit();
}

// Two plain reads without a lock, enough to decide what to ask the user. RestoreSpec looks at the
// goods row again under a lock before it changes anything.
SpecRestoreCheck ReadSpecRestoreCheck(soci::session& s, int goodsId) {
  SpecRestoreCheck c;
  c.activeSpecs = static_cast<int>(
      BlockedFirstInt(s, "SELECT COUNT(SpecID) FROM g_goods_goodsspec WHERE bBlockUp=0 AND GoodsID=:GoodsID", goodsId, 0));
  c.goodsBlocked = BlockedFirstInt(s, "SELECT bBlockUp FROM g_goods_goodslist WHERE GoodsID=:GoodsID", goodsId, 1) != 0;
  return c;
}

bool RestoreSpec(soci::session& s, int specId, int goodsId, bool makeMulti, int operatorId) {
  // The guard has to be opened before the locking read, because a FOR UPDATE lock lasts only as
  // long as its transaction. The early return leaves before any change was made.
  CTransactionGuard guard(&s);
  // the goods row locked, so a block of the goods meanwhile is seen, not overwritten
  if (BlockedFirstInt(s, "SELECT bBlockUp FROM g_goods_goodslist WHERE GoodsID=:GoodsID FOR UPDATE", goodsId, 1) != 0)
    return false;
  // The multi-spec mark, the SKU's return and the log row are committed together, so the goods
  // cannot end up with a second active SKU while still marked as single.
  if (makeMulti) ExecuteWithValues(s, ResolveSql("goods_mgr__update_goods_bmultispec"), {1, goodsId});
  ExecuteWithValues(s, ResolveSql("goods_block__resume_spec"), {specId});
  BlockedLog(s, goodsId, operatorId, L"更新规格 SpecID=" + std::to_wstring(specId) + L"恢复正常使用");
  guard.Commit();
  return true;
}

// The read-backs in both OnRestore methods test for 0, so the fallback of 1 keeps a vanished row
// from passing as restored.
long long BlockedFlag(soci::session& s, int id, bool spec) {
  return BlockedFirstInt(s,
                         spec ? "SELECT bBlockUp FROM g_goods_goodsspec WHERE SpecID=:SpecID"
                              : "SELECT bBlockUp FROM g_goods_goodslist WHERE GoodsID=:GoodsID",
                         id, 1);
}

}  // namespace goods_block

namespace {

using goods_block::BlockedKind;

// For a selection change in a tree this is the chosen option, which BlockedTreeChoice reads.
const element& BlockedEventSource(void* prm) { return static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he; }
const element& BlockedEventTarget(void* prm) { return static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->heTarget; }

// A source that is not an option yields id 0, which both tree handlers take as a request for the
// unfiltered list.
std::vector<int> BlockedTreeChoice(const element& option) {
  if (!option || option.tag() != L"option") return {0};
  return goods_pick::TreeIds(option);
}

// Packs the whole id list into one value, so a subtree of any size still fills a single argument
// of Bind.
json::value BlockedIdFilter(const char* column, const std::vector<int>& ids) {
  db::SqlFilter f;
  f.AddIdList(column, ids);
  return f.ToValue();
}

json::value BlockedUtf8(const std::wstring& s) { return json::value(qv::WideToUtf8(s)); }

void BlockedShowError(const std::exception& e) {
  win::MessageBoxW(nullptr, db::ErrorMessageW(e).c_str(), L"ERROR", win::MB_ICONERROR);
}

}  // namespace

CBlockedListWindow::~CBlockedListWindow() { list_ = element(); }

void CBlockedListWindow::OnCreate(void*) {
  list_ = element();
  list_ = FindCtrl(this, kind_.list);
  // the drop-downs open with no choice, so 有库存 lists nothing until one is chosen
  for (const char* dd : {"#sel_warehouse", "#sel_provider"}) SetCtrlText(this, dd, L"");
  // A failed first load is reported, and the window still opens so that another listing can be
  // tried.
  try {
    Bind(kind_.all);
  } catch (const std::exception& e) {
    BlockedShowError(e);
  }
}

// Windows uses the low four bits of a WM_SYSCOMMAND wParam internally, so they are masked off
// before the comparison with SC_CLOSE. When nothing was restored, the message takes its normal way
// through the base class.
bool CBlockedListWindow::OnMessage(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) {
  // the frame's close: the opener refreshes its list only when something came back
  if (msg == win::WM_SYSCOMMAND && (wParam & 0xFFF0) == win::SC_CLOSE && restored_) {
    CloseWithResult(this, 1);
    return true;
  }
  return CBaseWindow::OnMessage(msg, wParam, lParam);
}

bool CBlockedListWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CBlockedListWindow;
  constexpr unsigned kClick = BUTTON_CLICK, kChanged = SELECT_SELECTION_CHANGED;
  // One map serves both windows, so it holds selectors that exist on only one of the two pages.
  // OnRestore is virtual: either resume button ends in the derived window's version. What the map
  // does not handle goes on to CBaseWindow.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#wigt_class", kChanged, &W::OnClassTree),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#wigt_brand", kChanged, &W::OnBrandTree),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", kClick, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export_goods", kClick, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_warehouse", kChanged, &W::OnWarehouse),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_provider", kChanged, &W::OnProvider),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", kClick, &W::OnSearchCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_resume", kClick, &W::OnRestore),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_resume_spec", kClick, &W::OnRestore),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#search_cause", kChanged, &W::OnSearchMode),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_search_type", kChanged, &W::OnSearchMode),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// Sends one flat argument list, the key first and then the values in the order given; a warehouse
// search for id 3 sends the byStock key followed by 3. A missing list or a null key makes the call
// do nothing.
void CBlockedListWindow::Bind(const char* key, std::vector<json::value> values) {
  if (!list_ || !key) return;
  std::vector<json::value> args{json::value(key)};
  for (auto& v : values) args.push_back(std::move(v));
  list_.xcall("page_bind", args);
}

void CBlockedListWindow::OnSearch() {
  const std::wstring text = Trim(GetCtrlText(this, kind_.searchText, L""));
  if (text.empty()) {
    // Focus returns to the window first and then to the search box, so the user can type straight
    // after the message.
    goods_pick::Say(hwnd(), L"请输入要搜索的内容");
    win::SetFocus(hwnd());
    if (element box = FindCtrl(this, kind_.searchText)) box.set_focus();
    return;
  }
  const int mode = GetCtrlInt(this, kind_.searchMode, 0);
  // The range check has to come before the index, as byText has nine slots. Modes 6 and 7 pass the
  // range but have no statement, so a text search does nothing there.
  if (mode < 1 || mode > 8 || !kind_.byText[mode]) return;
  // typed text is only ever a bound value: a pattern, or the barcode itself (once)
  const json::value value = mode == 5 ? BlockedUtf8(text) : json::value(goods_pick::TypedLikePattern(text));
  Bind(kind_.byText[mode], {value});
}

// Goes back to the unfiltered list; the search mode select keeps its choice.
void CBlockedListWindow::OnSearchCancel() {
  SetCtrlText(this, kind_.searchText, L"");
  Bind(kind_.all);
}

// Marks the page body with the control that serves the chosen mode. Modes 6 and 7 also list at
// once from the drop-down's current choice, while the other modes wait for the search button.
void CBlockedListWindow::OnSearchMode() {
  const int mode = GetCtrlInt(this, kind_.searchMode, 0);
  element body = FindCtrl(this, "body");
  auto show = [&](const wchar_t* what) {
    if (body) body.set_attribute(L"show_mode", what);
  };
  if (mode == 6) {
    show(L"sel_warehouse");
    OnWarehouse();
  } else if (mode == 7) {
    show(L"sel_provider");
    OnProvider();
  } else {
    show(L"search");
  }
}

// With nothing chosen the fallback 0 is bound like any other warehouse id, so the list is still
// replaced.
void CBlockedListWindow::OnWarehouse() { Bind(kind_.byStock, {json::value(GetCtrlInt(this, "#sel_warehouse", 0))}); }

void CBlockedListWindow::OnProvider() { Bind(kind_.byProvider, {json::value(GetCtrlInt(this, "#sel_provider", 0))}); }

// The first id decides the branch: 0 is everything, negative ids are fixed entries, and a positive
// id is a real class. With ids {12, 15} the default branch is taken and both ids go into the class
// filter.
bool CBlockedListWindow::OnClassTree(const element&, void* prm) {
  try {
    const std::vector<int> ids = BlockedTreeChoice(BlockedEventSource(prm));
    const int v = ids.empty() ? 0 : ids.front();
    // The time is taken once, so the two ends of a date range cannot fall on different sides of
    // midnight.
    const std::time_t now = std::time(nullptr);
    switch (v) {
      case 0: Bind(kind_.all); break;
      case -1: Bind(kind_.noClass); break;
      // The goods statement gets the day as a bound value from this machine's clock, whereas the
      // SKU statement takes no value. The next two cases follow the same split.
      case -2:
        if (kind_.goods)
          Bind("goods_block__all_goodslist8", {BlockedUtf8(GetTodayTextAt(now))});
        else
          Bind("goods_block__speclist_today");
        break;
      case -3:
        if (kind_.goods)
          Bind("goods_block__all_goodslist8", {BlockedUtf8(GetDateTextAt(-1, now))});
        else
          Bind("goods_block__speclist_yesterday");
        break;
      // The goods statement takes the first day of the month and then today, in that order; on 17
      // May that is 1 May and 17 May.
      case -4:
        if (kind_.goods)
          Bind("goods_block__all_goodslist9", {BlockedUtf8(GetMonthStartTextAt(now)), BlockedUtf8(GetTodayTextAt(now))});
        else
          Bind("goods_block__speclist_month");
        break;
      // Entry -5 has a statement only for SKUs and -6 only for goods; in the other window the list
      // is left as it is.
      case -5:
        if (!kind_.goods) Bind("goods_block__speclist_nobarcode");
        break;
      case -6:
        if (kind_.goods) Bind("goods_block__all_goodslist10");
        break;
      default:
        // Negative ids without a case of their own end here and change nothing.
        if (v > 0) Bind(kind_.byClass, {BlockedIdFilter("g.ClassID", ids)});
    }
  } catch (const std::exception& e) {
    // The goods window shows the failure and the SKU window stays silent; the event counts as
    // handled in both.
    if (kind_.goods) BlockedShowError(e);
  }
  return true;
}

// Works like OnClassTree without the fixed date entries: one test covers all negative ids, which
// list the goods or SKUs without a brand.
bool CBlockedListWindow::OnBrandTree(const element&, void* prm) {
  try {
    const std::vector<int> ids = BlockedTreeChoice(BlockedEventSource(prm));
    const int v = ids.empty() ? 0 : ids.front();
    if (v == 0)
      Bind(kind_.all);
    else if (v < 0)
      Bind(kind_.noBrand);
    else
      Bind(kind_.byBrand, {BlockedIdFilter("g.BrandID", ids)});
  } catch (const std::exception& e) {
    if (kind_.goods) BlockedShowError(e);
  }
  return true;
}

void CBlockedListWindow::OnExport() {
  ListExport::ExportListOptions options;
  options.extraColumns = kind_.idCaption;
  // Stays empty for the SKU window, so its cell values get no conversion from here.
  ListExport::CellConverter yesNo;
  if (kind_.goods)
    yesNo = [](const std::wstring& field, const std::wstring& value) {
      // Only 1 and 0 are translated; another value in this column is exported unchanged.
      if (field == L"bMultiSpec") return value == L"1" ? std::wstring(L"是") : value == L"0" ? std::wstring(L"否") : value;
      return value;
    };
  try {
    ListExport::ExportListData(list_, hwnd(), options, yesNo);
  } catch (const std::exception& e) {
    goods_pick::Say(hwnd(), db::ErrorMessageW(e));
  }
}

// ---- blocked goods ----

const WindowClassRegistration& CGoodsBlockWindow::Registration() {
  static const WindowClassRegistration r{"GoodsBlockWindow", "CGoodsBlockWindow",
                                         L"goods_mgr/goods_stock/goods_block.html", L"停用货品档案", 1100, 700,
                                         0x928C0000, 0x928C0000, 0};
  return r;
}

CGoodsBlockWindow::CGoodsBlockWindow() : CBlockedListWindow(goods_block::kGoods) {}

bool CGoodsBlockWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CGoodsBlockWindow;
  constexpr unsigned kItem = MENU_ITEM_CLICK;
  // These entries are tried before those of the base window, adding the context menu to what
  // CBlockedListWindow handles. The menu's restore item runs the same OnRestore as the button.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_selected", kItem, &W::OnMenuTick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_all", kItem, &W::OnMenuTick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_refresh", kItem, &W::OnMenuTick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_resume_goods", kItem, &W::OnRestore),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#goods_list > tr,#goods_list", CONTEXT_MENU_REQUEST, &W::OnMenuSetup),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBlockedListWindow::HandleEvent(he, group, prm);
}

// Runs before the context menu shows. It remembers the row under the pointer in menuRow_ for
// OnMenuTick, and lets the restore item be used only when there is such a row.
bool CGoodsBlockWindow::OnMenuSetup(const element&, void* prm) {
  const element target = BlockedEventTarget(prm) ? BlockedEventTarget(prm) : BlockedEventSource(prm);
  element row;
  // The climb stops at the list itself, so a table row that encloses the list is not mistaken for
  // one of its rows.
  for (element e = target; e && e != list_; e = e.parent())
    if (e.tag() == L"tr") {
      row = e;
      break;
    }
  if (row && std::wstring(row.get_attribute(L"class", L"")).find(L"header") != std::wstring::npos) return false;
  menuRow_ = row;
  if (element item = FindCtrl(this, "li#mnu_resume_goods")) {
    // set_state takes the bits to set and then the bits to clear: a row clears the disabled state,
    // empty space sets it.
    if (row)
      item.set_state(0, htmlayout::STATE_DISABLED);
    else
      item.set_state(htmlayout::STATE_DISABLED, 0);
  }
  return false;  // the menu still shows
}

bool CGoodsBlockWindow::OnMenuTick(const element& he, void* prm) {
  const element item = BlockedEventTarget(prm) ? BlockedEventTarget(prm) : he;
  const std::wstring id = item.get_attribute(L"id", L"");
  if (id == L"mnu_selected") {
    // The list may have been rebuilt since the menu opened, so the remembered row is ticked only
    // if it is still part of the page.
    if (menuRow_ && menuRow_.is_connected()) menuRow_.set_attribute(L"check", L"1");
  } else if (id == L"mnu_all") {
    if (list_) list_.xcall("select_all", {});
  } else if (list_) {
    // The map sends just three menu items here, so what remains is the refresh item.
    list_.xcall("refresh", {});
  }
  return true;
}

// Works on the ticked rows, not on menuRow_, even when started from the context menu.
void CGoodsBlockWindow::OnRestore() {
  const std::vector<element> rows = goods_pick::CheckedRows(list_);
  if (rows.empty()) {
    goods_pick::Say(hwnd(), L"请选择要恢复的货品");
    return;
  }
  const int user = BasicTools::GetCurrentUserId();
  // each goods with its log on its own: those done before a failure stay done
  for (const element& row : rows) {
    const int goodsId = goods_pick::RowId(row);
    // The second callback is the read-back for a lost reply: a stored flag of 0 proves the
    // restore. Both callbacks ask for the connection themselves, since the one used for the change
    // may be gone by the time of the read-back.
    const db::GuardedResult r = db::GuardedChange(
        "goods restore", [&] { goods_block::RestoreGoods(*CreateDbConnection(), goodsId, user); },
        [&] { return goods_block::BlockedFlag(*CreateDbConnection(), goodsId, false) == 0; });
    if (r.outcome == db::GuardedOutcome::kDone) {
      restored_ = true;
      // The reply was lost but the stored row confirms the restore, so the user is told and the
      // loop goes on.
      if (r.readBack) goods_pick::Say(hwnd(), std::wstring(kLostReplyStored) + L"货品已恢复");
      continue;
    }
    const SaveTold told = TellSaveOutcome(r, L"", L"网络中断，货品未恢复，已重新连接，请重试", L"网络错误，请重试",
                                          [this](const std::wstring& t) { goods_pick::Say(hwnd(), t); });
    // The restore may have been stored, so it counts as one for the opener and the list is read
    // again. After any failure the remaining rows are not tried.
    if (told == SaveTold::kUnknown) {
      restored_ = true;
      if (list_) list_.xcall("refresh", {});
    }
    return;
  }
  if (list_) list_.xcall("refresh", {});
}

// ---- blocked SKUs ----

const WindowClassRegistration& CGoodsSpecBlockWindow::Registration() {
  static const WindowClassRegistration r{"GoodsSpecBlockWindow", "CGoodsSpecBlockWindow",
                                         L"goods_mgr/goods_stock/goods_spec_block.html", L"停用单品", 1100, 700,
                                         0x928C0000, 0x928C0000, 0};
  return r;
}

CGoodsSpecBlockWindow::CGoodsSpecBlockWindow() : CBlockedListWindow(goods_block::kSpecs) {}

// Takes each ticked SKU through a check, a possible question and then the change. It stops at the
// first failure or blocked goods, but a refused question skips only that SKU.
void CGoodsSpecBlockWindow::OnRestore() {
  const std::vector<element> rows = goods_pick::CheckedRows(list_);
  if (rows.empty()) {
    goods_pick::Say(hwnd(), L"请选择要恢复的单品");
    return;
  }
  const int user = BasicTools::GetCurrentUserId();
  for (const element& row : rows) {
    const int specId = goods_pick::RowId(row);
    const int goodsId = row.get_attribute_int(L"data-GoodsID", 0);
    goods_block::SpecRestoreCheck check;
    // The state is read ahead of the change so that the question below is asked while no
    // transaction is open; otherwise the goods row would stay locked until the user answered.
    const db::GuardedResult read = db::GuardedRead(
        "spec restore check", [&] { check = goods_block::ReadSpecRestoreCheck(*CreateDbConnection(), goodsId); });
    if (read.outcome != db::GuardedOutcome::kDone) {
      if (!read.reconnectFailed)
        win::MessageBoxW(hwnd(), qv::Utf8ToWide(read.message).c_str(), L"雀洛管理系统", win::MB_OK);
      return;
    }
    bool makeMulti = false;
    // With exactly one active SKU, this restore makes two and turns the goods into a multi-spec
    // one, which the user must agree to. With none active it remains single, so nothing is asked.
    if (!check.goodsBlocked && check.activeSpecs == 1) {
      if (!goods_pick::Ask(hwnd(), L"货品目前是单规格的，增加此规格后，货品将变成多规格，你确定增加规格?")) continue;
      makeMulti = true;
    }
    // Carries RestoreSpec's answer out of the callback, because a guarded call can finish without
    // error although the goods was found blocked and nothing changed.
    bool restoredSpec = false;
    // For a blocked goods no change is attempted, and restoredSpec stays false.
    const db::GuardedResult r =
        check.goodsBlocked
            ? db::GuardedResult{}
            : db::GuardedChange(
                  "spec restore",
                  [&] { restoredSpec = goods_block::RestoreSpec(*CreateDbConnection(), specId, goodsId, makeMulti, user); },
                  [&] { return goods_block::BlockedFlag(*CreateDbConnection(), specId, true) == 0; });
    // Either proof is enough: after a lost reply restoredSpec may still be false although the
    // read-back found the SKU restored.
    if (r.outcome == db::GuardedOutcome::kDone && (r.readBack || restoredSpec)) {
      restored_ = true;
      if (r.readBack) goods_pick::Say(hwnd(), std::wstring(kLostReplyStored) + L"单品已恢复");
      continue;
    }
    // Finished without a restore means the goods is blocked, seen either by the first check or
    // under the lock in RestoreSpec.
    if (r.outcome == db::GuardedOutcome::kDone) {
      goods_pick::Say(hwnd(), L"当前单品对应货品为停用状态，请先取消对应货品的停用状态");
      return;
    }
    const SaveTold told =
        TellSaveOutcome(r, L"", L"网络中断，单品未恢复，已重新连接，请重试", L"", [this](const std::wstring& t) {
          win::MessageBoxW(hwnd(), t.c_str(), L"雀洛管理系统", win::MB_OK);
        });
    // As for goods, an unknown outcome is treated as a possible restore, so the list is reloaded
    // and the opener will refresh.
    if (told == SaveTold::kUnknown) {
      restored_ = true;
      if (list_) list_.xcall("refresh", {});
    }
    return;
  }
  if (list_) list_.xcall("refresh", {});
}

// Only the two concrete windows are registered; CBlockedListWindow is abstract and cannot be
// created.
QV_REGISTER_WINDOW(CGoodsBlockWindow);
QV_REGISTER_WINDOW(CGoodsSpecBlockWindow);
