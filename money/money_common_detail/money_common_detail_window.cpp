#include "money/money_common_detail/money_common_detail_window.h"

#include <cwchar>
#include <exception>
#include <string>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/catalog/sql_catalog.h"
#include "db/soci/db_error.h"
#include "db/sql/sql_filter.h"
#include "db/sql/sql_value.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "services/list_export/list_export.h"
#include "services/money_utils/money_lists.h"

using htmlayout::dom::element;

namespace {

const char kMoneyStockHistoryKey[] = "stock_history_filter_detail";

// A filter value that binds nothing: none given, or an empty text.
bool MoneyFilterIsEmpty(const json::value& v) {
  return v.is_undefined() || v.is_null() || (v.is_string() && v.to_string().empty());
}

}  // namespace

const WindowClassRegistration& CMoneyCommonDetailWindow::Registration() {
  // A resizable dialog whether run modal or not.
  static const WindowClassRegistration r{"MoneyCommonDetailWindow",
                                         "CMoneyCommonDetailWindow",
                                         L"money/money_due/money_common_detail.html",
                                         L"详细信息",
                                         1024,
                                         600,
                                         0x92CC0000,
                                         0x92CC0000,
                                         0};
  return r;
}

CMoneyCommonDetailWindow::~CMoneyCommonDetailWindow() = default;

void CMoneyCommonDetailWindow::OnCreate(void* param) {
  list_ = FindCtrl(this, "#tb_list");
  const auto* map = static_cast<const json::value*>(param);
  if (!map || !map->is_map()) return ShowMessage(false, L"无效的界面交互参数,请重新打开界面!", hwnd());
  try {
    SetTitle(map->get_item("title").to_string().c_str());
    statement_ = qv::WideToUtf8(map->get_item("sqlname").to_string());
    if (statement_.empty()) return ShowMessage(false, L"无效的传入参数!", hwnd());
    const json::value filter = map->get_item("sqlwhere");
    if (MoneyFilterIsEmpty(filter)) {
      list_.xcall("page_bind", {json::value(statement_)});
    } else {
      // Filter code stands at "$WHERE$" only in a SqlFilter value, whose code is
      // checked and whose typed values are bound; a bare text never becomes SQL.
      if (HasWhereMarker(ResolveSql(statement_)) && !db::SqlFilter::IsFilter(db::SqlValue(filter)))
        return ShowMessage(false, L"无效的传入参数!", hwnd());
      list_.xcall("page_bind", {json::value(statement_), filter});
    }
    const json::value cb = map->get_item("cb");
    callback_ = cb.is_int() ? cb.get(0LL) : 0;
  } catch (const std::exception&) {
    ShowMessage(false, L"界面交互失败!", hwnd());
  }
}

bool CMoneyCommonDetailWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CMoneyCommonDetailWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tb_list", TABLE_ROW_DBL_CLICK, &W::OnRowDblClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_cancel", BUTTON_CLICK, &W::OnClose),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

std::wstring CMoneyCommonDetailWindow::StockHistoryCellText(const std::wstring& field,
                                                            const std::wstring& value) {
  static const wchar_t* const kIn[] = {L"其它入库", L"采购入库",     L"调拨入库", L"退换入库", L"加工入库",
                                       L"盘点入库", L"外部接口推送", L"保修入库", L"错漏入库"};
  static const wchar_t* const kOut[] = {L"其它出库",     L"销售出库", L"调拨出库",     L"",
                                        L"采购退货出库", L"加工出库", L"外部接口推送", L"保修出库",
                                        L"返厂",         L"丢失",     L"错漏出库"};
  auto pick = [&](const wchar_t* const* names, int count) -> std::wstring {
    for (int i = 0; i < count; ++i)
      if (value == std::to_wstring(i)) return names[i];
    return value;
  };
  if (field == L"InType") return pick(kIn, 9);
  if (field == L"OutType") return pick(kOut, 11);
  return value;
}

void CMoneyCommonDetailWindow::OnClose() {
  htmlayout::CCoolWindow::CloseWithResult(this, 2);
}

void CMoneyCommonDetailWindow::OnExport() {
  try {
    ListExport::CellConverter converter;
    if (statement_ == kMoneyStockHistoryKey) converter = &CMoneyCommonDetailWindow::StockHistoryCellText;
    ListExport::ExportListData(list_, hwnd(), {}, converter);
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

bool CMoneyCommonDetailWindow::OnRowDblClick(const element&, void* prm) {
  if (callback_ == 0) return false;
  element row = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  if (row && !row.test(L"tr")) row = row.find_nearest_parent(L"tr");
  int recordId = 0;
  if (const wchar_t* text = row ? row.get_attribute(L"rec_id") : nullptr) {
    wchar_t* end = nullptr;
    const long v = std::wcstol(text, &end, 10);
    if (end != text && *end == L'\0') recordId = static_cast<int>(v);
  }
  int handled = 0;
  if (!MoneyUtils::CallDrillDownCallback(callback_, recordId, hwnd(), &handled)) return false;
  return handled != 0;
}

QV_REGISTER_WINDOW(CMoneyCommonDetailWindow);
