/*
 * Fills a list of packs from a query that depends on the warehouse, fills a second list with the
 * members of the clicked pack, and exports either one. Opening, a change of warehouse, a search
 * and its cancelling each replace the pack list through `page_bind`; a click on a pack row then
 * binds the member list. The chosen warehouse is not kept in the class: the handlers that need it
 * read the drop-down again each time. The two element handles found in `OnCreate` are the state
 * the handlers share.
 */
#include "goods/goodsfit_understock/goodsfit_understock_window.h"

#include <climits>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "widgets/pickers/picker_common.h"
#include "platform/htmlayout/events.h"
#include "services/list_export/list_export.h"

using htmlayout::dom::element;

namespace goods_fit {

// Stops quietly at the first character that is not a digit, so text with no leading number gives 0
// instead of an error: "-12abc" gives -12, "abc" and "--5" give 0.
int LeadingInt(const std::wstring& text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == L' ' || text[i] == L'\t' || text[i] == L'\n' || text[i] == L'\r' ||
                             text[i] == L'\v' || text[i] == L'\f'))
    ++i;
  bool negative = false;
  // At most one sign is consumed; a second one ends the number before it starts.
  if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) negative = text[i++] == L'-';
  long long value = 0;
  for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
    value = value * 10 + (text[i] - L'0');
    // Holding the value at INT_MAX + 1 keeps the next multiplication far inside long long, however
    // many digits follow. The extra 1 is needed for the negative side: "-2147483648" reaches
    // 2147483648 here and is negated to exactly INT_MIN.
    if (value > INT_MAX) value = static_cast<long long>(INT_MAX) + 1;  // held at the edge
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

}  // namespace goods_fit

namespace {
// Query key for the list without a typed number, used on opening, on a change of warehouse and on
// cancelling a search.
constexpr const char* kUnderStock = "goods_mgr__goodsfit_understock";
}  // namespace

const WindowClassRegistration& CGoodsFitUnderStockWindow::Registration() {
  static const WindowClassRegistration r{"GoodsFitUnderStockWindow",
                                         "CGoodsFitUnderStockWindow",
                                         L"goods_mgr/goods_fit/goodsfit_understock.html",
                                         L"组合装库存",
                                         1000,
                                         700,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

CGoodsFitUnderStockWindow::~CGoodsFitUnderStockWindow() = default;

// Opening and "取消搜索" show warehouse 1 whatever the drop-down shows.
void CGoodsFitUnderStockWindow::OnCreate(void*) {
  // Both handles must be found before the first bind, because `BindUnderStock` does nothing while
  // `packs_` is empty.
  packs_ = FindCtrl(this, "#goodsfit_understock_list");
  members_ = FindCtrl(this, "#goodsfit_detail");
  BindUnderStock(1);
}

bool CGoodsFitUnderStockWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CGoodsFitUnderStockWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_warehouse", SELECT_SELECTION_CHANGED, &W::OnWarehouse),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#goodsfit_understock_list", TABLE_ROW_CLICK, &W::OnPackClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnSearchCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export_fitdetail", BUTTON_CLICK, &W::OnExportMembers),
      {},
  };
  // The base class gets an event only when the map dispatch answers false.
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// The warehouse id is passed twice because it fills two positional values after the key. The
// search passes the same pair and puts its number third, so the order must match the queries.
void CGoodsFitUnderStockWindow::BindUnderStock(int warehouseId) {
  if (packs_)
    packs_.xcall("page_bind", {json::value(kUnderStock), json::value(warehouseId), json::value(warehouseId)});
}

void CGoodsFitUnderStockWindow::OnWarehouse() {
  BindUnderStock(GetCtrlInt(this, "#sel_warehouse", 0));
}

void CGoodsFitUnderStockWindow::OnSearchCancel() {
  BindUnderStock(1);
}

bool CGoodsFitUnderStockWindow::OnPackClick(const element&, void* prm) {
  // The clicked row comes from the event parameters; the handler's unnamed element argument is the
  // list itself. A header row carries no pack, so it is turned away before its id is read.
  const element row = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  if (!row || row.test(L".header") || !members_) return false;
  members_.xcall("bind",
                 {json::value("goods_mgr__get_understock_goodsfitdetail_byid"),
                  json::value(GetCtrlInt(this, "#sel_warehouse", 0)), json::value(goods_pick::RowId(row))});
  return true;
}

void CGoodsFitUnderStockWindow::OnSearch() {
  const int warehouseId = GetCtrlInt(this, "#sel_warehouse", 0);
  const std::wstring text = GetCtrlText(this, "#search_item", L"");
  // Only empty text is refused here. Text such as "abc" passes and is searched as the number 0.
  if (text.empty()) {
    ShowMessage(false, L"请输入搜索内容！", hwnd());
    if (const element edit = FindCtrl(this, "#search_item")) edit.set_focus();
    return;
  }
  const char* key = nullptr;
  // The chosen relation selects the query and the typed number is its last value: choice 3 with
  // "10.5" in warehouse 2 binds the `low` query with 2, 2 and 10. Any other choice returns and
  // leaves the list as it is.
  switch (GetCtrlInt(this, "#search_cause", 1)) {
    case 1:
      key = "goods_mgr__goodsfit_understock_high";
      break;
    case 2:
      key = "goods_mgr__goodsfit_understock_equal";
      break;
    case 3:
      key = "goods_mgr__goodsfit_understock_low";
      break;
    default:
      return;
  }
  if (packs_)
    packs_.xcall("page_bind", {json::value(key), json::value(warehouseId), json::value(warehouseId),
                               json::value(goods_fit::LeadingInt(text))});
}

void CGoodsFitUnderStockWindow::OnExport() {
  // A failed export is shown as a message here, so the exception does not travel on into the event
  // dispatch.
  try {
    ListExport::ExportListData(packs_, hwnd(), {}, nullptr);
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

void CGoodsFitUnderStockWindow::OnExportMembers() {
  try {
    ListExport::ExportListData(members_, hwnd(), {}, nullptr);
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

QV_REGISTER_WINDOW(CGoodsFitUnderStockWindow);
