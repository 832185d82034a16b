// The settlement list: the frame's list of received returns with its own searches and
// the settlement actions.
#include "aftersales/sellback_cleaning/sellback_cleaning_window.h"

#include <exception>
#include <vector>

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/sql/row_cells.h"
#include "db/sql/sql_filter.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/pickers.h"
#include "services/sales_service_utils/sellback_stockin.h"
#include "services/sales_service_utils/sellback_types.h"

using htmlayout::dom::element;
namespace sbl = sellback_list;

namespace sellback_cleaning {

// Escaping comes first, so that only typed wildcards are escaped and not the ones put in
// afterwards. "li ming" becomes "li%ming%", which also finds "li xiao ming". Each space is
// replaced on its own, and blank input leaves just "%", which matches any name.
std::wstring NicknamePattern(const std::wstring& typed) {
  std::wstring escaped = qv::Utf8ToWide(db::SqlFilter::EscapeLike(qv::WideToUtf8(Trim(typed))));
  for (wchar_t& c : escaped)
    if (c == L' ') c = L'%';
  return escaped + L"%";
}

}  // namespace sellback_cleaning

namespace {

constexpr int kAwaitingSettlement = 1;

// The kinds 3 and 13 are missing here because SearchOwnKind binds them itself. The vector is
// static since CleaningKeys hands its address to the frame, which may use it as long as the window
// lives.
const std::vector<sbl::SearchKind>& CleaningKinds() {
  static const std::vector<sbl::SearchKind> kinds = {
      {0, "sellback__all_cleaning_tradeno", true, false, false},
      {1, "sellback__all_cleaning_origtradeno", true, false, false},
      {2, "sellback__all_cleaning_rcvpostid", true, false, false},
      {4, "sellback__all_cleaning_area", true, true, false},
      {5, "sellback__all_cleaning_customertel", true, false, false},
      {6, "sellback__all_cleaning_backgoodsname", true, true, false},
      {7, "sellback__all_cleaning_sendbackgoodsname", true, true, false},
      {11, "sellback__all_backgoods_specbarcode", true, true, true},
      {12, "sellback__all_sendbackgoods_specbarcode", true, true, true},
      {8, "sellback__all_cleaning_thecause", true, false, false},
      {9, "sellback__all_cleaning_remark", true, false, false},
  };
  return kinds;
}

// Gathers what sets this list apart from others built on the same frame: its queries, the status
// it works on, its search kinds and its messages. The fields are filled by position, so their
// order must follow the Keys struct.
CSellbackWorklistFrame::Keys CleaningKeys() {
  return {"sellback__all_cleaning", "sellback__all_cleaning_filer", "sellback__detail_tradeid", kAwaitingSettlement,
          &CleaningKinds(), L"请选择要查看的退换单!", L"该退换单没换货,无法打开该明细界面!"};
}

}  // namespace

const WindowClassRegistration& CSellbackCleaningWindow::Registration() {
  static const WindowClassRegistration r{"SellbackCleaningWindow", "CSellbackCleaningWindow",
                                         L"sales_service/sellback/sellback_cleaning.html", L"退换结算", 800, 600,
                                         0x12000000, 0x52000000, 0};
  return r;
}

CSellbackCleaningWindow::CSellbackCleaningWindow() : CSellbackWorklistFrame(CleaningKeys()) {}

// The frame sets itself up first. Then, where stock-in goes by barcode, the menu item that rejects
// a return to stock-in is disabled.
void CSellbackCleaningWindow::OnCreate(void* param) {
  CSellbackWorklistFrame::OnCreate(param);
  if (sellback_list::StockInByBarcode())
    if (element item = FindCtrl(this, "#menu_stockin_writeoff")) item.set_state(htmlayout::STATE_DISABLED, 0);
}

bool CSellbackCleaningWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CSellbackCleaningWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_cleaning", BUTTON_CLICK, &W::OnSettle),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_cleaning", MENU_ITEM_CLICK, &W::OnSettle),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_stockin_writeoff", MENU_ITEM_CLICK, &W::OnRejectStockIn),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_stockindetail", MENU_ITEM_CLICK, &W::OnStockInDetail),
      {},
  };
  // The settlement actions are matched first; other events go on to the frame, which brings the
  // handling shared with its other lists.
  return DispatchEventMap(this, map, he, group, prm) || CSellbackWorklistFrame::HandleEvent(he, group, prm);
}

// Returns true for the kinds it takes on, even when there is no list to bind, and false for any
// other kind. A new kind belongs either here or in CleaningKinds.
bool CSellbackCleaningWindow::SearchOwnKind(int kind, const std::wstring& text) {
  if (kind == 3) {
    // Bound as typed: a quote in a name is just a character of it.
    if (list_)
      list_.xcall("page_bind", {json::value("sellback__all_cleaning_nickname"),
                                json::value(sellback_cleaning::NicknamePattern(text))});
    // The pattern is passed as a value of the query, so it needs escaping for LIKE alone and no
    // quoting for SQL.
    return true;
  }
  if (kind == 13) {
    if (list_) list_.xcall("page_bind", {json::value("sellback__all_cleaning_batchno"), json::value(text)});
    return true;
  }
  return false;
}

void CSellbackCleaningWindow::OnSettle() {
  // Not const, because its address is the parameter of the settlement window. The call is modal,
  // so the local lives until that window has closed.
  int id = CurrentId();
  if (id == -1) {
    sbl::Tell(hwnd(), L"请选中要结算的退换单!");
    return;
  }
  // The list is read again only on result 1; any other result leaves it and the selection
  // untouched.
  if (RunWindowModalByName("SellbackCleaningOPWindow", hwnd(), &id, nullptr) == 1) RefreshList();
}

// Asks before it acts, since the return leaves this list once it is sent back to stock-in. A
// refused call shows its message and keeps the list as it is; success reads the list again.
void CSellbackCleaningWindow::OnRejectStockIn() {
  const int id = CurrentId();
  if (id < 1) {
    sbl::Tell(hwnd(), L"请选择要驳回入库的退换单!");
    return;
  }
  if (!sbl::Ask(hwnd(), L"确定要将选中的退换单驳回入库吗?")) return;
  const ServiceOpResult r = SalesServiceUtils::RejectSettlementToStockIn(id);
  if (ServiceOpCode(r) != 0) {
    sbl::Tell(hwnd(), ServiceOpMsg(r));
    return;
  }
  sbl::Tell(hwnd(), L"驳回入库成功!");
  RefreshList();
}

void CSellbackCleaningWindow::OnStockInDetail() {
  const int id = CurrentId();
  if (id <= 0) {
    sbl::Tell(hwnd(), L"请选择要查询的退换单!");
    return;
  }
  // The stock-in id has to be looked up from the return's id, as the document is opened by its own
  // id. The cell is read as text, so an empty one gives 0. A failed query returns before anything
  // is opened.
  int stockinId = 0;
  try {
    ForEachServerRow(
        "sellback__cleaning_stockinid",
        [&](const soci::row& r) {
          stockinId = std::atoi(db::CellText(r, 0).c_str());
          return false;
        },
        {db::SqlValue(id)});
  } catch (const std::exception&) {
    sbl::Tell(hwnd(), sbl::kNetworkError);
    return;
  }
  BasicTools::OpenDocumentByType(4, hwnd(), stockinId);
}

QV_REGISTER_WINDOW(CSellbackCleaningWindow);
