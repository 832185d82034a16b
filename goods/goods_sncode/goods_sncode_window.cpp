/*
 * Runs the page that lists goods SN codes and starts the actions on them. Searches and the filter
 * panel each pick a named query and load it through Bind; the filter SQL is built by the
 * goods_sncode functions. Choosing a class or brand only stores a ready condition in
 * classCondition_ or brandCondition_, which OnFilter later puts together with the other fields.
 * Adding and editing open modal windows and refresh the list on result 1. Deleting and clearing
 * print marks go through db::GuardedChange, each with a second function that reads the table to
 * see whether the change took effect.
 */
#include "goods/goods_sncode/goods_sncode_window.h"

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/guarded_run.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "widgets/db_list/page_bind.h"
#include "widgets/pickers/picker_common.h"
#include "widgets/fields/tree_dropdown.h"
#include "goods/goods_sncode/sncode_list_actions.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/goods_utils/goods_imports.h"
#include "services/list_export/list_export.h"

using htmlayout::dom::element;

namespace {

constexpr const char* kAll = "goods_sncode__all_goodslist";
// Shared by the filter panel and the barcode search, since both pass an SqlFilter as the value.
constexpr const char* kByFilter = "goods_sncode_get_byFilter";

// Reads the value of the element that raised the event, or gives def when there is none. The
// callers here pass -1, which TreeCondition turns into an empty condition, so no narrowing
// follows.
int SourceValue(void* prm, int def) {
  const element& e = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  return e ? ElementValueInt(e, def) : def;
}

}  // namespace

const WindowClassRegistration& CGoodsSNCodeWindow::Registration() {
  static const WindowClassRegistration r{"GoodsSNCodeWindow",
                                         "CGoodsSNCodeWindow",
                                         L"goods_mgr/goods_sncode/goods_sncode.html",
                                         L"货品SN码",
                                         900,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

CGoodsSNCodeWindow::~CGoodsSNCodeWindow() = default;

void CGoodsSNCodeWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#goods_list");
  try {
    // A failure here is shown and then left behind, so the list below is still loaded. Both
    // dropdowns share the try: if the classes fail, the brands are not attempted.
    goods_common::FillTreeDropdown(FindCtrl(this, "#sel_class"), "goods_mgr__all_goodsclass");
    goods_common::FillTreeDropdown(FindCtrl(this, "#sel_brand"), "goods_mgr__all_goodsbrand");
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
  Bind(kAll);
}

bool CGoodsSNCodeWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CGoodsSNCodeWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#goods_list", TABLE_ROW_DBL_CLICK, &W::OnEdit),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new_goods", BUTTON_CLICK, &W::OnNew),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new_goods_batch", BUTTON_CLICK, &W::OnNewBatch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_chg_goods", BUTTON_CLICK, &W::OnEdit),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_del_goods", BUTTON_CLICK, &W::OnDelete),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export_goods", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_import_goods", BUTTON_CLICK, &W::OnImport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnSearchCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_trade", MENU_ITEM_CLICK, &W::OnRelatedOrder),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_sortlog", MENU_ITEM_CLICK, &W::OnLog),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_filter", BUTTON_CLICK, &W::OnFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_class", SELECT_SELECTION_CHANGED, &W::OnClassChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_brand", SELECT_SELECTION_CHANGED, &W::OnBrandChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_cleanprint", MENU_ITEM_CLICK, &W::OnClearPrint),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CGoodsSNCodeWindow::Bind(const char* key, const json::value& value) {
  if (!list_) return;
  PageBind(list_, key, value);
}

void CGoodsSNCodeWindow::Refresh() {
  if (list_) list_.xcall("refresh", {});
}

void CGoodsSNCodeWindow::Say(const std::wstring& text) {
  ShowMessage(false, text, hwnd());
}

// The selector takes only rows directly under the list, not those of a nested table. 0 stands for
// no list, no ticked row or no rec_id, so callers must treat it as "nothing selected".
int CGoodsSNCodeWindow::FirstTickedId() const {
  const element row = list_ ? list_.find_first(L":root > tr:checked") : element();
  return row ? row.get_attribute_int(L"rec_id", 0) : 0;
}

// --- Search and filter ----------------------------------------------------------------

void CGoodsSNCodeWindow::OnSearch() {
  const std::wstring text = Trim(GetCtrlText(this, "#search_item", L""));
  const int mode = GetCtrlInt(this, "#search_cause", 0);
  if (text.empty()) {
    Say(L"请输入要搜索的内容");
    // The window takes the keyboard focus back after the message first; then the focus state is
    // put on the search box inside it.
    win::SetFocus(hwnd());
    SetCtrlState(this, "#search_item", htmlayout::STATE_FOCUS, 0);
    return;
  }
  // Every search binds the text as a value; only the name searches make a pattern.
  const json::value plain(qv::WideToUtf8(text));
  const json::value pattern(goods_pick::TypedLikePattern(text));
  // The numbers must match the option values of #search_cause on the page. A value without a case
  // here does nothing and the list stays. Modes 1, 3 and 5 take the pattern. Mode 6 passes the
  // wide text, because BarcodeFilter does its own conversion to UTF-8.
  switch (mode) {
    case 1: return Bind("goods_sncode__get_byname", pattern);
    case 2: return Bind("goods_sncode__get_byno", plain);
    case 15: return Bind("goods_sncode_get_byTradeNO", plain);
    case 3: return Bind("goods_sncode_get_byspec", pattern);
    case 4: return Bind("goods_sncode_get_byspecsncode", plain);
    case 5: return Bind("goods_sncode_get_byshortname", pattern);
    case 6: return Bind(kByFilter, goods_sncode::BarcodeFilter(text).ToValue());
    case 7: return Bind("goods_sncode_get_bysncode", plain);
    case 8: return Bind("goods_sncode_get_byStockinBatchNO", plain);
    default: return;
  }
}

void CGoodsSNCodeWindow::OnSearchCancel() {
  SetCtrlText(this, "#search_item", L"");
  Bind(kAll);
}

// Collects the panel into one FilterFields. -1 is the fallback for the three number fields and
// adds no condition in BuildFilter.
void CGoodsSNCodeWindow::OnFilter() {
  goods_sncode::FilterFields f;
  f.regBegin = GetCtrlText(this, "#date_reg_begin", L"");
  f.regEnd = GetCtrlText(this, "#date_reg_end", L"");
  f.outBegin = GetCtrlText(this, "#date_out_begin", L"");
  f.outEnd = GetCtrlText(this, "#date_out_end", L"");
  f.useStatus = GetCtrlInt(this, "#sel_use_status", -1);
  f.shopId = GetCtrlInt(this, "#sel_use_shopid", -1);
  f.goodsStatus = GetCtrlInt(this, "#sel_goods_status", -1);
  f.goodsNo = GetCtrlText(this, "#edt_goodsno", L"");
  f.specBarcode = GetCtrlText(this, "#edt_specbarcode", L"");
  f.classCondition = classCondition_;
  f.brandCondition = brandCondition_;
  try {
    // BuildFilter runs before Bind, so a bad or half-filled date range throws first and the list
    // keeps its present rows. The exception text is UTF-8 and is widened for the message.
    Bind(kByFilter, goods_sncode::BuildFilter(f).ToValue());
  } catch (const goods_sncode::BadFilterInput& e) {
    Say(qv::Utf8ToWide(e.what()));
  }
}

// Resets the fields only and loads nothing; the list changes at the next filter or search.
void CGoodsSNCodeWindow::OnReset() {
  for (const char* d : {"#date_reg_begin", "#date_reg_end", "#date_out_begin", "#date_out_end"})
    SetCtrlText(this, d, L"");
  if (element panel = FindCtrl(this, "#tb_filter"))
    for (const element& dd : panel.select_all(L"widget[type=select-dropdown]")) dd.set_value(json::value(-1));
  // Has to follow the loop above, which sets the panel's dropdowns to -1. With 0 the next filter
  // adds " AND g.bBlockUP=0 AND gs.bBlockUP=0 ", so blocked goods and specs are left out by
  // default.
  SetCtrlInt(this, "#sel_goods_status", 0);
  SetCtrlText(this, "#edt_specbarcode", L"");
  SetCtrlText(this, "#edt_goodsno", L"");
  // These strings live apart from the dropdowns. If they were kept, the next filter would still
  // narrow by the old class and brand.
  classCondition_.clear();
  brandCondition_.clear();
}

// The condition is built now, with a read of the class tree, and waits in the field until OnFilter
// runs.
bool CGoodsSNCodeWindow::OnClassChanged(const element&, void* prm) {
  try {
    classCondition_ = goods_sncode::TreeCondition("goods_mgr__all_goodsclass", "g.ClassID", SourceValue(prm, -1));
  } catch (const std::exception& e) {
    // After a failed read the previous class must not stay in force while the dropdown shows
    // another one.
    classCondition_.clear();
    Say(db::ErrorMessageW(e));
  }
  return true;
}

bool CGoodsSNCodeWindow::OnBrandChanged(const element&, void* prm) {
  try {
    brandCondition_ = goods_sncode::TreeCondition("goods_mgr__all_goodsbrand", "g.BrandID", SourceValue(prm, -1));
  } catch (const std::exception& e) {
    brandCondition_.clear();
    Say(db::ErrorMessageW(e));
  }
  return true;
}

// --- Add, edit, delete ----------------------------------------------------------------

void CGoodsSNCodeWindow::OnNew() {
  if (RunWindowModalByName("GoodsSNCodeNewWindow", hwnd(), nullptr, nullptr) == 1) Refresh();
}

void CGoodsSNCodeWindow::OnNewBatch() {
  if (RunWindowModalByName("GoodsSNCodeNewBatchWindow", hwnd(), nullptr, nullptr) == 1) Refresh();
}

void CGoodsSNCodeWindow::OnEdit() {
  int snId = FirstTickedId();
  if (snId <= 0) return Say(L"请选择要修改的货品SN码");
  // The address of a local is enough, as the modal call returns only after the window has closed.
  // The same window opened with a null pointer, as in OnNew, adds a code instead.
  if (RunWindowModalByName("GoodsSNCodeNewWindow", hwnd(), &snId, nullptr) == 1) Refresh();
}

void CGoodsSNCodeWindow::OnDelete() {
  // The row element itself is kept, not just its id, because it is removed from the page once the
  // delete is confirmed.
  const element row = list_ ? list_.find_first(L":root > tr:checked") : element();
  if (!row) return Say(L"请选择要删除的货品SN码");
  if (!AskYesNo(L"雀洛管理系统", hwnd(), L"你确定删除此货品SN码?")) return;
  const int snId = row.get_attribute_int(L"rec_id", 0);
  const db::GuardedResult r = db::GuardedChange(
      "SN code delete", [&] { ExecuteSql("goods_sncode__delete", {snId}); },
      [&] {
        bool left = false;
        // The comma expression sets left and then returns false, which ends the reading after the
        // first row. The check answers true only when no row with this SNID remains.
        ForEachServerRow("SELECT 1 FROM g_goods_sncode WHERE SNID=:SNID", [&](const soci::row&) { return left = true, false; },
                         {snId});
        return !left;
      });
  // The row stays unless the code is gone, or may be: then the list is read again.
  switch (TellSaveOutcome(r, L"", L"网络中断，SN码未删除，已重新连接，请重试", L"网络错误，请重试",
                          [this](const std::wstring& t) { Say(t); })) {
    case SaveTold::kSaved:
      // Takes the single row off the page without loading the list again.
      row.destroy();
      if (list_) list_.update(true);
      return;
    case SaveTold::kUnknown:
      return Refresh();
    default:
      return;
  }
}

void CGoodsSNCodeWindow::OnImport() {
  try {
    // Empties the import table first, so rows left by an earlier import cannot mix with the new
    // ones. If this throws, the import is not started.
    ExecuteSql("TRUNCATE TABLE g_temp_import_sncode;");
    if (GoodsUtils::ImportSnCodes(hwnd()) == ListImport::ImportEnd::kNotKnown) Refresh();
  } catch (const std::exception&) {
    Say(L"网络错误，请重试");
  }
}

void CGoodsSNCodeWindow::OnExport() {
  try {
    ListExport::ExportListData(list_, hwnd(), {}, nullptr);
  } catch (const std::exception& e) {
    Say(db::ErrorMessageW(e));
  }
}

// --- Context menu ---------------------------------------------------------------------

void CGoodsSNCodeWindow::OnRelatedOrder() {
  const element row = list_ ? list_.find_first(L":root > tr:checked") : element();
  int tradeId = row ? row.get_attribute_int(L"data-TradeID", 0) : 0;
  // The order id comes from the row's data-TradeID attribute. With no ticked row it is 0 too, so
  // both cases end in this message.
  if (tradeId <= 0) return Say(L"该sn码没有订单");
  RunWindowModalByName("TradeDetailWindow", hwnd(), &tradeId, nullptr);
}

void CGoodsSNCodeWindow::OnLog() {
  json::value param = json::value::make_map();
  param.set_item("ID", json::value(FirstTickedId()));
  param.set_item("TYPE", json::value(1));
  RunWindowModalByName("SortLog", hwnd(), &param, nullptr);
}

void CGoodsSNCodeWindow::OnClearPrint() {
  std::vector<int> ids;
  for (const element& row : goods_pick::CheckedRows(list_)) {
    const int id = row.get_attribute_int(L"rec_id", 0);
    // Rows without a positive rec_id are skipped, so ids may be shorter than the list of checked
    // rows.
    if (id > 0) ids.push_back(id);
  }
  // Needed before the check below is built: an empty list would give "IN ()", which is not valid
  // SQL.
  if (ids.empty()) return Say(L"请选择要批量清除打印标记的SN码!");
  if (!AskYesNo(L"雀洛管理系统", hwnd(), L"你确定清除所选SN码的打印标记码?")) return;
  const db::GuardedResult r = db::GuardedChange(
      "SN print marks", [&] { goods_sncode::ClearPrintMarks(*CreateDbConnection(), ids); },
      [&] {
        bool marked = false;
        // The ids are integers, so joining them puts only numbers and commas in the statement. One
        // code that still has its mark is enough to report the change as not done.
        ForEachServerRow("SELECT 1 FROM g_goods_sncode WHERE bPrint<>0 AND SNID IN (" + JoinIntsA(",", ids) + ")",
                         [&](const soci::row&) { return marked = true, false; });
        return !marked;
      });
  TellSaveOutcome(r, L"", L"网络中断，打印标记未清除，已重新连接，请重试", L"", [this](const std::wstring& t) { Say(t); });
  // Runs whatever the outcome was, so the page shows what the table now holds.
  Refresh();
}

QV_REGISTER_WINDOW(CGoodsSNCodeWindow);
