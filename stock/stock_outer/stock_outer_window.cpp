/*
 * Binds one warehouse's rows into a list by naming a server statement and passing its values. A
 * shared base reads the warehouse from the dropdown at creation and at each change of selection,
 * and keeps it in `warehouse_` for the binds and queries that follow. A search uses the window's
 * key prefix plus a suffix for the kind of search, so the two windows differ mainly in prefix and
 * value order. The interface stock window also runs an external command for fresh figures and
 * binds the full list again once that command reports no error.
 */
#include "stock/stock_outer/stock_outer_window.h"

#include <exception>
#include <string>

#include "app/common/list_io.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/ext_command/ext_command.h"
#include "stock/common/stock_lines.h"

using htmlayout::dom::element;
using stock_lines::Tell;

const WindowClassRegistration& COtherStockWindow::Registration() {
  static const WindowClassRegistration r{"OtherStockWindow", "COtherStockWindow", L"Stock/stock_outer/stock_other.html",
                                         L"外部库存", 900, 600, 0x928C0000, 0x928C0000, 0};
  return r;
}

const WindowClassRegistration& COtherStockSysWindow::Registration() {
  static const WindowClassRegistration r{"OtherStockSysWindow", "COtherStockSysWindow",
                                         L"Stock/stock_outer/stock_other_sys.html", L"外部同步记录",
                                         900, 600, 0x928C0000, 0x928C0000, 0};
  return r;
}

namespace {
// The server's LIKE takes a backslash as its escape character: a typed one is doubled
// so it matches itself; typed "%" and "_" stay wildcards.
std::wstring NamePattern(const std::wstring& text) {
  std::wstring doubled;
  for (wchar_t c : text) {
    // A typed `a\b` leaves this loop as `a\\b`; the doubling has to come before MakeLikePattern
    // builds the pattern from the text.
    doubled.push_back(c);
    if (c == L'\\') doubled.push_back(c);
  }
  return MakeLikePattern(doubled);
}
}  // namespace

COtherStockWindowBase::~COtherStockWindowBase() = default;

void COtherStockWindowBase::OnCreate(void*) {
  // The warehouse is read before ListAll, which sends `warehouse_` as a value of the bind.
  warehouse_ = GetCtrlInt(this, "#warehouse_list", 0);
  list_ = FindCtrl(this, "#goods_list");
  ListAll();
}

bool COtherStockWindowBase::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = COtherStockWindowBase;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#warehouse_list", SELECT_SELECTION_CHANGED, &W::OnWarehouseChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::Search),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::ListAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// The search text stays in its edit.
void COtherStockWindowBase::ListAll() {
  if (list_) list_.xcall("page_bind", {json::value(prefix_), json::value(warehouse_)});
}

bool COtherStockWindowBase::OnWarehouseChanged(const element&, void*) {
  warehouse_ = GetCtrlInt(this, "#warehouse_list", 0);
  ListAll();
  return true;
}

void COtherStockWindowBase::Search() {
  const int kind = GetCtrlInt(this, "#search_cause", 0);
  const std::wstring text = Trim(GetCtrlText(this, "#search_item", L""));
  if (text.empty()) {
    Tell(hwnd(), L"查询关键词不能为空");
    return;
  }
  static const char* const kSuffix[] = {nullptr, "_by_goodsno", "_by_goodsname", "_by_specbarcode"};
  // `kind` indexes kSuffix, whose entry 0 is null. Values outside 1 to 3 must leave here, before
  // the suffix is appended to a std::string. Kind 2 in COtherStockWindow gives
  // `stock_other__get_goods_list_by_goodsname`.
  if (kind < 1 || kind > 3 || !list_) return;
  const std::string key = std::string(prefix_) + kSuffix[kind];
  // Just the goods name is matched as a pattern; goods number and barcode are passed as typed.
  const json::value value(kind == 2 ? NamePattern(text) : text);
  if (warehouseFirst_)
    list_.xcall("page_bind", {json::value(key), json::value(warehouse_), value});
  else
    list_.xcall("page_bind", {json::value(key), value, json::value(warehouse_)});
}

void COtherStockWindowBase::OnExport() { ExportFixedRowsByExcelApp(list_, hwnd(), L"", {}); }

bool COtherStockWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = COtherStockWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_exception", BUTTON_CLICK, &W::RefreshOuterStock),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_refresh_otherstock", MENU_ITEM_CLICK, &W::QueryOuterStockOfRow),
      {},
  };
  // The window's own two commands are tried first; the base then handles the dropdown, search and
  // export.
  return DispatchEventMap(this, map, he, group, prm) || COtherStockWindowBase::HandleEvent(he, group, prm);
}

void COtherStockWindow::RefreshOuterStock() { Query(nullptr); }

void COtherStockWindow::QueryOuterStockOfRow() {
  const element row = list_ ? list_.find_first(L"tr:checked") : element();
  if (!row) {
    Tell(hwnd(), L"请选择货品");
    return;
  }
  // Query takes a pointer, so even an empty attribute is sent as a text code and does not turn
  // into a request for the whole warehouse.
  const std::wstring code = row.get_attribute(L"data-SpecBarcode", L"");
  Query(&code);
}

// The whole warehouse (0) or one merchant code; a refusal keeps the list as it is.
void COtherStockWindow::Query(const std::wstring* specBarcode) {
  try {
    int flag = 0;
    std::wstring text;
    ExtCommand cmd("interface", "query_stock");
    cmd.Arg(warehouse_);
    if (specBarcode)
      cmd.Arg(*specBarcode);
    else
      cmd.Arg(0);
    cmd.Answer(flag).Answer(text).Run();
    // A non-zero flag is a refusal explained by `text`. Returning here skips the bind below, which
    // would replace the rows of a search with the full list.
    if (flag != 0) {
      Tell(hwnd(), L"错误：" + text);
      return;
    }
    ListAll();
  } catch (const std::exception&) {
    Tell(hwnd(), L"委外仓库系统异常");
  }
}

QV_REGISTER_WINDOW(COtherStockWindow);
QV_REGISTER_WINDOW(COtherStockSysWindow);
