/*
 * Shows the stock push records in one list and changes what that list holds on request. A tree
 * choice or a keyword search is first turned into a ListBind, a record key with its values, and
 * Bind passes that to page_bind on the list element. OnCreate has to find the list before that,
 * because Bind does nothing without it. HandleEvent routes the page's events to the handlers, and
 * the export works from the same list element.
 */
#include "stock/stock_syn/stock_syn_window.h"

#include <exception>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/sql_filter.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/list_export/list_export.h"

using htmlayout::dom::element;

namespace {

const char kAllRecords[] = "stock_syn__recordlist_all";

// Control text is wide, while the values handed to the list are UTF-8 JSON strings.
json::value Text(const std::wstring& s) { return json::value(qv::WideToUtf8(s)); }

}  // namespace

const WindowClassRegistration& CStockSynWindow::Registration() {
  static const WindowClassRegistration r{"StockSynWindow", "CStockSynWindow", L"Stock/stock_syn/stock_syn.html",
                                         L"库存同步", 900, 600, 0x12000000, 0x52000000, 0};
  return r;
}

CStockSynWindow::~CStockSynWindow() { list_ = element(); }

void CStockSynWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#stock_syn_list");
  Bind({kAllRecords, {}});
}

// Values without a case of their own are taken as a shop id: 7 binds stock_syn__recordlist_by_shop
// with 7. An option without a value attribute arrives here as 0 and takes that same path.
CStockSynWindow::ListBind CStockSynWindow::TreeBind(int value) {
  switch (value) {
    case -1:
    case -2: return {kAllRecords, {}};
    case -11: return {"stock_syn__recordlist_succ", {}};
    case -12: return {"stock_syn__recordlist_fail", {}};
    default: return {"stock_syn__recordlist_by_shop", {json::value(value)}};
  }
}

// The result has three forms: a refusal to show, a key to bind, or neither for an unknown kind,
// which Bind then ignores.
CStockSynWindow::ListBind CStockSynWindow::BuildSearch(int type, const std::wstring& typed) {
  ListBind b;
  // The full-width space U+3000 is trimmed too, so a keyword made only of such blanks is refused
  // as empty.
  const std::wstring keyword = TrimChars(L" \t\r\n\u3000", typed);
  if (keyword.empty()) {
    b.refusal = L"请输入搜索关键词";
    return b;
  }
  const json::value exact = Text(keyword);
  switch (type) {
    case 1: b = {"stock_syn__recordlist_by_goodsno", {exact}}; break;
    case 2:
      // Escaping comes before the pattern is made; the other way round, the wildcards that the
      // pattern adds would be escaped as well. EscapeLike works on UTF-8, hence the conversion
      // there and back.
      b = {"stock_syn__recordlist_by_goodsname",
           {Text(MakeLikePattern(qv::Utf8ToWide(db::SqlFilter::EscapeLike(qv::WideToUtf8(keyword)))))}};
      break;
    case 3: b = {"stock_syn__recordlist_by_specbarcode", {exact}}; break;
    case 4: b = {"stock_syn__recordlist_by_numiid", {exact}}; break;
    case 5: b = {"stock_syn__recordlist_by_skuid", {exact}}; break;
    default: break;
  }
  return b;
}

void CStockSynWindow::Bind(const ListBind& bind) {
  // Without a key the list keeps the records it shows.
  if (!list_ || !bind.key) return;
  // The key goes first and the values follow in their order.
  std::vector<json::value> args{json::value(bind.key)};
  args.insert(args.end(), bind.values.begin(), bind.values.end());
  list_.xcall("page_bind", args);
}

bool CStockSynWindow::OnRecordTreeChanged(const element&, void* prm) {
  const element& node = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  // Only an option names a node; other sources of the event keep the list as it is.
  if (!node || node.tag() != L"option") return true;
  Bind(TreeBind(node.get_attribute_int(L"value", 0)));
  return true;
}

void CStockSynWindow::OnSearch() {
  // An unreadable search kind becomes 0, which has no key, so the list stays unchanged.
  const ListBind b = BuildSearch(GetCtrlInt(this, "#sel_search_type", 0), GetCtrlText(this, "#edt_keyword", L""));
  if (b.refusal) {
    ShowMessage(false, b.refusal, hwnd());
    return;
  }
  Bind(b);
}

void CStockSynWindow::OnSearchCancel() { Bind({kAllRecords, {}}); }

void CStockSynWindow::OnExport() {
  try {
    ListExport::ExportListData(list_, hwnd(), {}, nullptr);
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

void CStockSynWindow::OnShowSyncSettings() { RunWindowModalByName("StockSynSettingWindow", hwnd(), nullptr, nullptr); }

bool CStockSynWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CStockSynWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tree_syn_record", SELECT_SELECTION_CHANGED, &W::OnRecordTreeChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnSearchCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_show_synsetting", BUTTON_CLICK, &W::OnShowSyncSettings),
      {},
  };
  // The base class sees only events that no map entry handled; the empty entry ends the map.
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

QV_REGISTER_WINDOW(CStockSynWindow);
