/*
 * The page keeps one list of warehouse SN codes and binds it again with a fresh filter for a
 * search, a search cancel or a status choice, so these replace one another and do not add up. A
 * row click or a change of the lower tab ends in ShowBottom, which takes the code from the checked
 * row and loads just the tab named by tab_. A double click on a document row opens the window for
 * its type, with the kind of parameter that window gets here. The return/lost dialog starts either
 * empty or with the ticked codes, after their number and status are checked.
 */
#include "goods/goods_outer_sncode/goods_outer_sncode_window.h"

#include <map>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "widgets/pickers/picker_common.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/goods_utils/sncode_records.h"
#include "services/list_export/list_export.h"

using htmlayout::dom::element;

namespace goods_outer_sncode {

// The mode is first turned into a bill type, and a non-zero type wins over the other branches:
// modes 1 to 3 keep their number, while mode 6 gives ci.Type = 4. Modes 4 and 5 leave billType at
// 0 and select by SN code or barcode. The barcode text is escaped before the % is added, so that
// last % is the wildcard and the search matches by prefix.
db::SqlFilter SearchFilter(int mode, const std::wstring& text) {
  db::SqlFilter f;
  const std::string t = qv::WideToUtf8(text);
  const int billType = mode == 6 ? 4 : (mode >= 1 && mode <= 3 ? mode : 0);
  if (billType)
    f.Add(" AND ci.Type = " + std::to_string(billType) + " and ci.BillNO = :BillNO", {{"BillNO", t}});
  else if (mode == 4)
    f.Add(" AND cs.SnCode = :SnCode", {{"SnCode", t}});
  else if (mode == 5)
    f.Add(" AND gs.SpecBarcode like :SpecBarcode", {{"SpecBarcode", db::SqlFilter::EscapeLike(t) + "%"}});
  return f;
}

}  // namespace goods_outer_sncode

namespace {
constexpr const char* kAll = "goods_outersncode_all";
}  // namespace

const WindowClassRegistration& CGoodsOuterSnCodeWindow::Registration() {
  static const WindowClassRegistration r{"GoodsOuterSnCodeWindow",
                                         "CGoodsOuterSnCodeWindow",
                                         L"goods_mgr/goods_outersncode/goods_outersncode.html",
                                         L"仓储SN码管理",
                                         800,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

CGoodsOuterSnCodeWindow::~CGoodsOuterSnCodeWindow() = default;

void CGoodsOuterSnCodeWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#goodssncode_list");
  io_ = FindCtrl(this, "#goods_sncode_io");
  log_ = FindCtrl(this, "#goods_sncode_log");
  Bind({});
  // Set here so that a row click can fill the lower part before any tab event has arrived.
  tab_ = L"tab_sncode_io";
  if (io_) io_.xcall("attach", {json::value("goods_outersncode_io")});
}

bool CGoodsOuterSnCodeWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CGoodsOuterSnCodeWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#goodssncode_list", TABLE_ROW_CLICK, &W::OnRowClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#bottom_tabinfo", ACTIVATE_CHILD, &W::OnBottomTab),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnSearchCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sncode_status", SELECT_SELECTION_CHANGED, &W::OnStatus),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#goods_sncode_io", TABLE_ROW_DBL_CLICK, &W::OnOpenDocument),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_loseandback", BUTTON_CLICK, &W::OnBackLoseEmpty),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#li_sncode_bl", MENU_ITEM_CLICK, &W::OnBackLoseTicked),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CGoodsOuterSnCodeWindow::Bind(const db::SqlFilter& filter) {
  if (list_) list_.xcall("page_bind", {json::value(kAll), filter.ToValue()});
}

void CGoodsOuterSnCodeWindow::OnSearch() {
  const std::wstring text = Trim(GetCtrlText(this, "#search_item", L""));
  // Blank text leaves the list as it stands; going back to the unfiltered list is left to
  // OnSearchCancel.
  if (text.empty()) return;
  Bind(goods_outer_sncode::SearchFilter(GetCtrlInt(this, "#search_cause", 0), text));
}

void CGoodsOuterSnCodeWindow::OnSearchCancel() { Bind({}); }

bool CGoodsOuterSnCodeWindow::OnStatus(const element&, void* prm) {
  const element& option = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  // -1 stands for no status condition. A missing option or value reads as 0 and so filters on
  // status 0. The value is an integer, which is why it can be joined into the SQL as text.
  const int v = option ? option.get_attribute_int(L"value", 0) : 0;
  db::SqlFilter f;
  if (v != -1) f.Add(" AND cs.CurStatus = " + std::to_string(v));
  Bind(f);
  return true;
}

// Without a checked row nothing is loaded, so the lower tabs keep what they show. If several rows
// are checked, the first one supplies the code.
void CGoodsOuterSnCodeWindow::ShowBottom() {
  const element row = list_ ? list_.find_first(L":root > tr:checked") : element();
  if (!row) return;
  const json::value code(qv::WideToUtf8(row.get_attribute(L"data-SnCode", L"")));
  if (tab_ == L"tab_sncode_io" && io_) io_.xcall("bind", {json::value("goods_outersncode_io"), code});
  if (tab_ == L"tab_sncode_log" && log_) log_.xcall("bind", {json::value("goods_outersncode_log"), code});
}

void CGoodsOuterSnCodeWindow::OnRowClick() { ShowBottom(); }

bool CGoodsOuterSnCodeWindow::OnBottomTab(const element&, void* prm) {
  const element tab = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  if (!tab) return true;
  // tab_ has to change before ShowBottom runs, because ShowBottom compares it to decide which of
  // the two lists to load.
  tab_ = tab.get_attribute(L"panel", L"");
  ShowBottom();
  return true;
}

bool CGoodsOuterSnCodeWindow::OnOpenDocument(const element&, void* prm) {
  const element row = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  if (!row || row.tag() != L"tr") return false;
  // Type 1 passes a map of pointers, types 2 and 3 a bare pointer to the id. All of them point at
  // locals, which stay alive because the modal call returns before this method does. Another type
  // returns false, so the event is reported as not handled.
  const int type = row.get_attribute_int(L"data-Type", 0);
  int billId = row.get_attribute_int(L"rec_id", 0);
  if (type == 1) {
    std::string view = "view";
    std::map<std::string, void*> param{{"type", &view}, {"order_id", &billId}};
    RunWindowModalByName("PurchaseOrderWindow", hwnd(), &param, nullptr);
  } else if (type == 2) {
    RunWindowModalByName("TradeDetailWindow", hwnd(), &billId, nullptr);
  } else if (type == 3) {
    RunWindowModalByName("SellbackStockInDetailWindow", hwnd(), &billId, nullptr);
  } else {
    return false;
  }
  return true;
}

void CGoodsOuterSnCodeWindow::OnExport() {
  try {
    ListExport::ExportListData(list_, hwnd(), {}, nullptr);
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

void CGoodsOuterSnCodeWindow::OnBackLoseEmpty() {
  if (RunWindowModalByName("GoodsSncodeBackLoseWindow", hwnd(), nullptr, nullptr) == 1 && list_)
    list_.xcall("refresh", {});
}

void CGoodsOuterSnCodeWindow::OnBackLoseTicked() {
  std::vector<element> rows;
  if (list_)
    for (const element& r : list_.select_all(L":root > tr:checked")) rows.push_back(r);
  if (rows.empty()) return ShowMessage(false, L"请选择SN码", hwnd());
  // Exactly 100 rows still pass; 101 are refused.
  if (rows.size() > 100) return ShowMessage(false, L"一次选择过多，请使用导入", hwnd());
  std::vector<std::wstring> codes;
  for (const element& r : rows) {
    // One row in another status refuses the whole selection, so the dialog never gets a partial
    // list of codes.
    const int status = r.get_attribute_int(L"data-CurStatus", -1);
    if (status != sncode::kOuterReady && status != sncode::kOuterBroken)
      return ShowMessage(false, L"请选择待使用或已破损状态的SN码", hwnd());
    codes.push_back(r.get_attribute(L"data-SnCode", L""));
  }
  RunWindowModalByName("GoodsSncodeBackLoseWindow", hwnd(), &codes, nullptr);
}

QV_REGISTER_WINDOW(CGoodsOuterSnCodeWindow);
