// The order query's exports, order import and row copies.
#include <exception>
#include <string>
#include <utility>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "orders/common/order_list_events.h"
#include "orders/trade_query/trade_query_window.h"
#include "platform/htmlayout/events.h"
#include "services/list_export/list_export.h"
#include "services/trade_utils/trade_imports.h"

using htmlayout::dom::element;

namespace trade_query {

namespace {

// Looks a code up by exact text in a short list and hands an unknown one back unchanged, so a code
// outside the list still shows in the export. With the TradeFrom list, "2" becomes 手工新建 while "9"
// stays "9".
std::wstring CodeText(const std::wstring& value, std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> texts) {
  for (const auto& [code, text] : texts)
    if (value == code) return text;
  return value;
}

// A decimal id; a text that is none maps to no name.
bool ParseId(const std::wstring& text, int* id) {
  // Empty text has to be refused here: wcstol would stop at the terminator at once, and the end
  // check below would accept it as id 0.
  if (text.empty()) return false;
  wchar_t* end = nullptr;
  const long v = std::wcstol(text.c_str(), &end, 10);
  // The whole text must be used up: "12" passes, "12a" stops at the a and is refused. On refusal
  // *id is left as the caller set it.
  if (*end != 0) return false;
  *id = static_cast<int>(v);
  return true;
}

}  // namespace

std::wstring TradeExportCellText::operator()(const std::wstring& field, const std::wstring& value) {
  struct Named {
    const wchar_t* field;
    // A pointer to member lets one static table serve every exporter object, while the loaded maps
    // stay in the object itself.
    std::shared_ptr<const FieldTransform::CMapValue> TradeExportCellText::*map;
    const char* mapName;
    const char* key;
  };
  static const Named kNamed[] = {
      {L"ShopID", &TradeExportCellText::shops_, "transform_common__get_shopname", "common__get_shopname"},
      {L"WarehouseID", &TradeExportCellText::warehouses_, "transform_common__get_warehousename",
       "common__get_warehousename_normal_all"},
      {L"LogisticID", &TradeExportCellText::logistics_, "transform_common__get_logisticname",
       "common__get_logisticname"},
  };
  for (const Named& n : kNamed) {
    if (field != n.field) continue;
    auto& map = this->*n.map;
    // The map is fetched at the first cell of its field and kept for the cells that follow. If the
    // fetch gives null, the next cell of that field tries again.
    if (!map) map = FieldTransform::GetMapValue(n.mapName, n.key);
    int id = 0;
    // A missing map or a value that is no number exports as empty text, unlike the code columns
    // below, which fall back to the raw value.
    return map && ParseId(value, &id) ? map->GetValue(id) : std::wstring();
  }
  if (field == L"TradeType")
    return CodeText(value, {{L"0", L"无"}, {L"1", L"零售业务"}, {L"2", L"批发业务"}, {L"3", L"现款销售"}, {L"4", L"售后换货"}});
  if (field == L"TradeFrom")
    return CodeText(value,
                    {{L"1", L"API抓单"}, {L"2", L"手工新建"}, {L"3", L"现款销售"}, {L"4", L"Excel导入"}, {L"5", L"售后建单"}});
  if (field == L"ConfirmStatus") return CodeText(value, {{L"0", L"未到账"}, {L"1", L"部分到账"}, {L"2", L"全部到账"}});
  return value;
}

}  // namespace trade_query

void CTradeQueryWindow::AddExportEvents(EventList& m) {
  using namespace htmlayout;
  using W = CTradeQueryWindow;
  m.insert(m.end(), {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export_detail", BUTTON_CLICK, &W::OnExportDetail),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_import", BUTTON_CLICK, &W::OnImport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "[copy_rows]", MENU_ITEM_CLICK, &W::OnCopyRows),
  });
}

void CTradeQueryWindow::OnExport() {
  try {
    // Each export starts from a newly made cell-text object, so it does not carry over the maps
    // held by an earlier one.
    ListExport::ExportListData(tradeList_, hwnd(), {}, trade_query::TradeExportCellText());
  } catch (const std::exception&) {
    ShowMessage(false, L"导出失败！", hwnd());
  }
}

void CTradeQueryWindow::OnExportDetail() {
  // Pairs each detail tab's name with the address of its list member, so the loop sees the list as
  // it is at the time of the click.
  const std::pair<const wchar_t*, const element*> kLists[] = {
      {L"tab_goods", &goodsList_},         {L"tab_stock", &stockList_},
      {L"tab_sellback", &sellbackList_},   {L"tab_servicescase", &serviceCaseList_},
      {L"tab_pay", &payList_},             {L"tab_note", &noteList_},
      {L"tab_log", &logList_},             {L"tab_drawback_history", &drawbackList_},
  };
  for (const auto& [tab, list] : kLists) {
    // A tab whose list element is empty is skipped. When no pair fits, the click ends without an
    // export or a message.
    if (currentDetailTab_ != tab || !*list) continue;
    try {
      // No cell converter is passed here, whereas the order list's export passes one.
      ListExport::ExportListData(*list, hwnd(), {}, nullptr);
    } catch (const std::exception&) {
      ShowMessage(false, L"导出失败！", hwnd());
    }
    return;
  }
}

// The import stages its rows in the session's own copy of the import table, so
// nothing here empties the table other workstations share.
void CTradeQueryWindow::OnImport() { TradeUtils::ImportTrades(hwnd()); }

bool CTradeQueryWindow::OnCopyRows(const element&, void* prm) {
  const element item = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  return OrderListEvents::OnCopyRows(this, item);
}
