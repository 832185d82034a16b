/*
 * Turns the keyword, print state and use state into a filter, binds it to a found list and
 * collects the user's marked rows as clones in a picked list. The filter's conditions are written
 * against the aliases g, gs and gsn, so the statement behind the filter key must offer them. Both
 * lists identify a row by its rec_id, which keeps a code from being picked twice. The opener's
 * vector is borrowed, must outlive the window and is filled on confirming.
 */
#include "goods/sncode_print_find/sncode_print_find_window.h"

#include <exception>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "widgets/pickers/picker_common.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"

using htmlayout::dom::element;

namespace {

constexpr char kSnFindAllKey[] = "goods_sncode__all_goodslist";
constexpr char kSnFindFilterKey[] = "goods_sncode_get_byFilter";

// The server's LIKE escapes with a backslash: a typed one is doubled so that it
// stands for itself, while "%" and "_" keep their meaning.
std::string SnFindLikeText(const std::wstring& text) {
  std::string out;
  // Going byte by byte is enough: in UTF-8 the bytes of a multi-byte character are all 0x80 or
  // above, so none can be mistaken for a backslash. A typed a\b comes out as a\\b.
  for (char c : qv::WideToUtf8(text)) {
    if (c == '\\') out += '\\';
    out += c;
  }
  return out;
}

}  // namespace

namespace sncode_print {

// One case runs per call, so all kinds can share the parameter name kw. Kind 1 with "A1", print
// state 0 and use state -1 gives " AND gsn.SNcode like :kw AND gsn.bPrint=0" with kw bound to
// "A1%".
db::SqlFilter FindFilter(int kind, const std::wstring& keyword, int printState, int useState, bool* badKind) {
  db::SqlFilter f;
  const std::string k = SnFindLikeText(keyword);
  switch (kind) {
    // Binds the keyword itself and not k: an equality has no LIKE escape, so a doubled backslash
    // would no longer match the stored barcode.
    case 0: f.AddEquals("gs.SpecBarcode", "kw", db::SqlValue(qv::WideToUtf8(keyword))); break;
    case 1: f.Add(" AND gsn.SNcode like :kw", {{"kw", db::SqlValue(k + "%")}}); break;
    case 2: f.Add(" AND g.GoodsNO like :kw", {{"kw", db::SqlValue(k + "%")}}); break;
    case 3: f.Add(" AND g.GoodsName like :kw", {{"kw", db::SqlValue("%" + k + "%")}}); break;
    case 4: f.Add(" AND gs.SpecName like :kw", {{"kw", db::SqlValue("%" + k + "%")}}); break;
    default:
      if (badKind) *badKind = true;
  }
  if (printState != -1) f.Add(" AND gsn.bPrint=" + std::to_string(printState));
  if (useState != -1) f.Add(" AND gsn.SNStatus=" + std::to_string(useState));
  return f;
}

}  // namespace sncode_print

const WindowClassRegistration& CSNcodePrintFindWindow::Registration() {
  static const WindowClassRegistration r{"SNcodePrintFindWindow", "CSNcodePrintFindWindow",
                                         L"goods_mgr/barcode_print/sncode_print_find.html", L"SN码选择", 1000, 650,
                                         0x12000000, 0x52000000, 0};
  return r;
}

CSNcodePrintFindWindow::~CSNcodePrintFindWindow() {
  found_ = element();
  picked_ = element();
}

void CSNcodePrintFindWindow::OnCreate(void* param) {
  result_ = static_cast<std::vector<int>*>(param);
  found_ = FindCtrl(this, "#order_list");
  picked_ = FindCtrl(this, "#spec_list");
  if (!result_) {
    goods_pick::Say(hwnd(), L"无效的参数传递!");
    // Posted rather than sent, so OnCreate returns before the close is handled; the 2 is the same
    // result that an empty confirmation gives.
    win::PostMessageW(hwnd(), win::WM_CLOSE, 2, 0);
    return;
  }
  if (found_) found_.xcall("page_bind", {json::value(kSnFindAllKey)});
  if (picked_) picked_.xcall("attach", {json::value(kSnFindAllKey)});
}

void CSNcodePrintFindWindow::BindFound(const db::SqlFilter& filter) {
  if (found_) found_.xcall("page_bind", {json::value(kSnFindFilterKey), filter.ToValue()});
}

void CSNcodePrintFindWindow::OnSearch() {
  const std::wstring keyword = Trim(GetCtrlText(this, "#edt_keyword", L""));
  if (keyword.empty()) return goods_pick::Say(hwnd(), L"请输入查询关键词");
  bool badKind = false;
  const db::SqlFilter filter =
      sncode_print::FindFilter(GetCtrlInt(this, "#sel_type", 0), keyword, GetCtrlInt(this, "#sel_bprint", 0),
                               GetCtrlInt(this, "#sel_bused", 0), &badKind);
  if (badKind) goods_pick::Say(hwnd(), L"页面参数错误");
  BindFound(filter);
}

// Leaves the keyword out: changing either state select, or cancelling the search, lists all codes
// of the chosen states until the next search adds the keyword again.
void CSNcodePrintFindWindow::OnStatusFilter() {
  db::SqlFilter filter;
  const int printState = GetCtrlInt(this, "#sel_bprint", 0), useState = GetCtrlInt(this, "#sel_bused", 0);
  if (printState != -1) filter.Add(" AND gsn.bPrint=" + std::to_string(printState));
  if (useState != -1) filter.Add(" AND gsn.SNStatus=" + std::to_string(useState));
  BindFound(filter);
}

bool CSNcodePrintFindWindow::OnStatusChanged(const element&, void*) {
  OnStatusFilter();
  return true;
}

void CSNcodePrintFindWindow::OnPick() {
  if (!found_ || !picked_) return;
  const std::vector<element> rows = found_.select_all(L":root > tr:checked:not(.header),:root > tr[check=1]:not(.header)");
  if (rows.empty()) return;
  for (const element& row : rows) {
    const int id = goods_pick::RowId(row);
    // Looks in the live picked list, so it also catches a row appended earlier in this same loop.
    if (picked_.find_first(L":root > tr[rec_id=\"" + std::to_wstring(id) + L"\"]")) continue;
    // The found list keeps its own row. The copy loses the drag marks on the row and on its cells,
    // so it does not arrive looking selected.
    const element copy = row.clone();
    copy.remove_attribute(L"rowdragchecked");
    for (const element& cell : copy.select_all(L"[dragchecked]")) cell.remove_attribute(L"dragchecked");
    picked_.append(copy);
  }
  found_.xcall("unselect_all", {});
  picked_.update();
}

// Takes the rows that are marked at that moment, as the menu command does; the element handed in
// is not looked at.
bool CSNcodePrintFindWindow::OnFoundDoubleClick(const element&, void*) {
  OnPick();
  return true;
}

void CSNcodePrintFindWindow::OnRemovePicked() {
  if (!picked_) return;
  for (const element& row : picked_.select_all(L":root > tr:checked:not(.header),:root > tr[check=1]:not(.header)"))
    row.destroy();
  picked_.update();
}

void CSNcodePrintFindWindow::OnConfirm() {
  const std::vector<element> rows = picked_ ? goods_pick::DataRows(picked_) : std::vector<element>();
  if (rows.empty()) {
    CloseWithResult(this, 2);
    return;
  }
  // Appends without clearing, so ids the opener already had in the vector stay in front.
  for (const element& row : rows) result_->push_back(goods_pick::RowId(row));
  CloseWithResult(this, 1);
}

bool CSNcodePrintFindWindow::HandleEvent(const element& he, unsigned group, void* params) {
  using namespace htmlayout;
  using W = CSNcodePrintFindWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_bprint", SELECT_SELECTION_CHANGED, &W::OnStatusChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_bused", SELECT_SELECTION_CHANGED, &W::OnStatusChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnStatusFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#order_list", TABLE_ROW_DBL_CLICK, &W::OnFoundDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_selsn", MENU_ITEM_CLICK, &W::OnPick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_del", MENU_ITEM_CLICK, &W::OnRemovePicked),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnConfirm),
      {},
  };
  return DispatchEventMap(this, map, he, group, params) || CBaseWindow::HandleEvent(he, group, params);
}

QV_REGISTER_WINDOW(CSNcodePrintFindWindow);
