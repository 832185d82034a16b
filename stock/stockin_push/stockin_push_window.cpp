// The stock-in push window: its list views, the lines of a stock-in, the detail window
// and the three push actions of the context menu.
#include "stock/stockin_push/stockin_push_window.h"

#include <exception>
#include <string>

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/stock_utils/stock_logs.h"
#include "stock/common/stock_documents_list.h"
#include "stock/common/stock_lines.h"

using htmlayout::dom::element;
using stock_lines::Tell;

namespace {
constexpr char kAllKey[] = "stock_push__stockinlist_all";

// The value of the option a selection event names (the control's own value when the
// event names the control).
int ChosenValue(const element& control, void* prm) {
  const auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm);
  const element option = p && p->he && p->he != control ? p->he : element();
  if (option) return option.get_attribute_int(L"value", 0);
  return ValueToInt(GetElementValue(control), 0);
}
}  // namespace

namespace stockin_push {
SearchBinding SearchFor(int kind, const std::wstring& keyword) {
  static const char* const kKeys[] = {
      nullptr,
      "stock_push__stockinlist_by_stockinno",
      "stock_push__stockinlist_by_goodsno",
      "stock_push__stockinlist_by_goodsname",
      "stock_push__stockinlist_by_specbarcode",
      "stock_push__stockinlist_by_barcode",
      "stock_push__stockinlist_by_remark",
  };
  if (kind < 1 || kind > 6) return {};
  SearchBinding b{kKeys[kind], keyword};
  // The server's LIKE escapes with a backslash: doubled, a typed one matches itself.
  if (kind == 3 || kind == 6) b.value = MakeLikePattern(stock_documents_list::DoubledBackslashes(keyword));
  return b;
}
}  // namespace stockin_push

const WindowClassRegistration& COuterSysStockinPushWindow::Registration() {
  static const WindowClassRegistration r{"OuterSysStockinPushWindow", "COuterSysStockinPushWindow",
                                         L"stock/stock_io/stockin_push.html", L"入库单推送", 900, 650,
                                         0x12000000, 0x52000000, 0};
  return r;
}

COuterSysStockinPushWindow::~COuterSysStockinPushWindow() {
  list_ = element();
  detail_ = element();
}

void COuterSysStockinPushWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#stockin_list");
  detail_ = FindCtrl(this, "#stockin_detail");
  currentWarehouse_ = GetCtrlInt(this, "#warehouse_list", 0);
  Bind(kAllKey);
}

bool COuterSysStockinPushWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = COuterSysStockinPushWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnSearchCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#warehouse_list", SELECT_SELECTION_CHANGED, &W::OnWarehouseChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_stockin_type", SELECT_SELECTION_CHANGED, &W::OnTypeChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#stockin_filter_status", SELECT_SELECTION_CHANGED, &W::OnStateChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#stockin_list", TABLE_ROW_CLICK, &W::OnRowClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#stockin_list", TABLE_ROW_DBL_CLICK, &W::OnRowDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_stockin_push", MENU_ITEM_CLICK, &W::OnPush),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_stockin_repush", MENU_ITEM_CLICK, &W::OnResetPush),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mun_stockin_setsucc_push", MENU_ITEM_CLICK, &W::OnMarkPushed),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

void COuterSysStockinPushWindow::Bind(const char* key, std::initializer_list<json::value> values) {
  if (!list_) return;
  std::vector<json::value> args{json::value(key)};
  args.insert(args.end(), values.begin(), values.end());
  list_.xcall("page_bind", args);
}

void COuterSysStockinPushWindow::BindByType(int type) {
  if (type == -1)
    Bind(kAllKey);
  else
    Bind("stock_push__stockinlist_bytype", {json::value(currentWarehouse_), json::value(type)});
}

void COuterSysStockinPushWindow::OnSearch() {
  const int kind = GetCtrlInt(this, "#sel_search_cause", 0);
  const std::wstring keyword = Trim(GetCtrlText(this, "#edit_keyword", L""));
  if (keyword.empty()) {
    Tell(hwnd(), L"查询关键词不能为空");
    return;
  }
  const stockin_push::SearchBinding b = stockin_push::SearchFor(kind, keyword);
  if (b.key) Bind(b.key, {json::value(currentWarehouse_), json::value(b.value)});
}

void COuterSysStockinPushWindow::OnSearchCancel() {
  currentWarehouse_ = GetCtrlInt(this, "#warehouse_list", 0);
  Bind(kAllKey);
}

bool COuterSysStockinPushWindow::OnWarehouseChanged(const element& select, void* prm) {
  currentWarehouse_ = ChosenValue(select, prm);
  BindByType(GetCtrlInt(this, "#sel_stockin_type", 0));
  return true;
}

bool COuterSysStockinPushWindow::OnTypeChanged(const element& select, void* prm) {
  currentWarehouse_ = GetCtrlInt(this, "#warehouse_list", 0);
  BindByType(ChosenValue(select, prm));
  return true;
}

bool COuterSysStockinPushWindow::OnStateChanged(const element& tree, void* prm) {
  const int state = ChosenValue(tree, prm);
  const int type = GetCtrlInt(this, "#sel_stockin_type", 0);
  if (state == -1) {
    BindByType(type);
  } else if (type == -1) {
    Bind("stock_push__stockinlist_by_status", {json::value(currentWarehouse_), json::value(state)});
  } else {
    Bind("stock_push__stockinlist_by_status_type",
         {json::value(currentWarehouse_), json::value(type), json::value(state)});
  }
  return true;
}

bool COuterSysStockinPushWindow::OnRowClick(const element&, void* prm) {
  const element row = stock_documents_list::EventRow(prm);
  if (!row) return true;
  if (detail_)
    detail_.xcall("bind", {json::value("stock_io__get_stockin_detail"), json::value(stock_documents_list::RowId(row))});
  return true;
}

bool COuterSysStockinPushWindow::OnRowDoubleClick(const element&, void* prm) {
  const element row = stock_documents_list::EventRow(prm);
  if (!row) return true;
  int id = stock_documents_list::RowId(row);
  RunWindowModalByName("StockinDetailWindow", hwnd(), &id, nullptr);
  return true;
}

int COuterSysStockinPushWindow::FirstChecked(const wchar_t* noneChosen) {
  element row;
  if (list_) {
    const int fixed = list_.get_attribute_int(L"fixedrows", 0);
    for (unsigned i = fixed; i < list_.children_count() && !row; ++i) {
      const element r = list_.child(i);
      if (r.tag() == L"tr" && r.get_state(htmlayout::STATE_CHECKED)) row = r;
    }
  }
  if (!row) {
    Tell(hwnd(), noneChosen);
    return 0;
  }
  return stock_documents_list::RowId(row);
}

void COuterSysStockinPushWindow::OnPush() {
  const int id = FirstChecked(L"请选择入库单");
  if (id < 1) return;
  const OuterOpResult r = StockUtils::PushStockinToInterface(id);
  if (!r.get_item("bSuccess").get(false)) Tell(hwnd(), r.get_item("ErrorMsg").to_string());
  if (list_) list_.xcall("refresh", {});
}

// Only a stock-in still waiting or refused changes: one pushed meanwhile by another
// session keeps its state, so it is never sent twice.
void COuterSysStockinPushWindow::SetPushState(const wchar_t* noneChosen, int state) {
  const int id = FirstChecked(noneChosen);
  if (id < 1) return;
  try {
    ExecuteWithValues(*CreateDbConnection(),
                      "Update g_stock_stockin set OuterOrderStatus=:OuterOrderStatus where StockinID=:StockinID AND "
                      "OuterOrderStatus IN (0,1)",
                      {state, id});
  } catch (const std::exception& e) {
    Tell(hwnd(), db::ErrorMessageW(e));
  }
}

void COuterSysStockinPushWindow::OnResetPush() { SetPushState(L"请选择入库单", 0); }
void COuterSysStockinPushWindow::OnMarkPushed() { SetPushState(L"请选择订单", 3); }

QV_REGISTER_WINDOW(COuterSysStockinPushWindow);
