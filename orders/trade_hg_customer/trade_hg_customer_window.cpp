#include "orders/trade_hg_customer/trade_hg_customer_window.h"

#include <soci/soci.h>
#include <set>

#include "app/binding/record_binding.h"
#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cursor.h"
#include "db/sql/run_sql.h"
#include "db/sql/thread_session.h"
#include "orders/common/hg_filters.h"
#include "widgets/fields/order_filter_text.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/list_export/list_export.h"
#include "services/trade_hg_utils/consumer_views.h"
#include "services/trade_hg_utils/hg_imports.h"

using htmlayout::dom::element;

namespace {

constexpr const char* kConsumerListKey = "trade_hg_customer_query";
constexpr const char* kConsumerRowKey = "trade_hg_customer_query_row";
constexpr const char* kConsumerFullKey = "trade_hg_customer_query_full";

}  // namespace

const WindowClassRegistration& CTradeHgCustomerWindow::Registration() {
  static const WindowClassRegistration r{"TradeHgCustomerWindow",
                                         "CTradeHgCustomerWindow",
                                         L"trade/trade_hg/trade_hg_customer.html",
                                         L"消费者认证查询",
                                         800,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0x80000};
  return r;
}

CTradeHgCustomerWindow::~CTradeHgCustomerWindow() {
  list_ = element();
}

void CTradeHgCustomerWindow::OnCreate(void*) {
  trade_hg::KeepKnownOption(FindCtrl(this, "#search_style"));
  list_ = FindCtrl(this, "#tb_list");
  Bind(db::SqlFilter().ToValue());
}

bool CTradeHgCustomerWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CTradeHgCustomerWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnSearchCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_filter", BUTTON_CLICK, &W::OnFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#cmd_customer_detail", MENU_ITEM_CLICK, &W::OnOpen),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tb_list", TABLE_ROW_DBL_CLICK, &W::OnOpen),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new", BUTTON_CLICK, &W::OnNew),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_import", BUTTON_CLICK, &W::OnImport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_remark", BUTTON_CLICK, &W::OnRules),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CTradeHgCustomerWindow::Bind(const json::value& filter) {
  if (list_) list_.xcall("page_bind", {json::value(kConsumerListKey), filter});
}

void CTradeHgCustomerWindow::Say(const std::wstring& text) {
  ShowMessage(false, text, hwnd());
  win::SetFocus(hwnd());
}

void CTradeHgCustomerWindow::OnSearch() {
  const std::wstring text = Trim(GetCtrlText(this, "#search_text", L""));
  if (text.empty()) return Say(L"请输入要搜索的关键字!");
  Bind(trade_hg::CustomerSearch(GetCtrlInt(this, "#search_style", 0), text).ToValue());
}

void CTradeHgCustomerWindow::OnSearchCancel() {
  Bind(db::SqlFilter().ToValue());
}

void CTradeHgCustomerWindow::OnFilter() {
  const auto f = trade_hg::CustomerPanelFilter(
      Trim(OrderFilterControlText(FindCtrl(this, "#date_reg_begin"))),
      Trim(OrderFilterControlText(FindCtrl(this, "#date_reg_end"))), GetCtrlInt(this, "#sel_orderfrom", -1),
      GetCtrlInt(this, "#sel_regstatus", -1));
  if (!f) return Say(L"选择的时间段不完整");
  Bind(f->ToValue());
}

void CTradeHgCustomerWindow::OnReset() {
  ResetOrderFilterPanel(FindCtrl(this, "#tb_filter_list"));
}

// The row is read again by its key, masked by the server as the list is.
void CTradeHgCustomerWindow::OnOpen() {
  const element row = list_ ? list_.find_first(L":root > tr:checked") : element();
  int recId = row ? row.get_attribute_int(L"data-RecID", 0) : 0;
  if (RunWindowModalByName("TradeHgCustomerDetailWindow", hwnd(), &recId, nullptr) != 1 || !row) return;
  try {
    soci::session& s = *CreateDbConnection();
    soci::row r;
    RunSql(s, kConsumerRowKey), soci::into(r), soci::use(recId, "RecID");
    if (!s.got_data()) return;
    std::vector<std::string> fields;
    std::set<std::string> dataColumns;
    BindRowFields(fields, kConsumerListKey, r, row, dataColumns);
  } catch (const std::exception& e) {
    Say(db::ErrorMessageW(e));
  }
}

void CTradeHgCustomerWindow::OnNew() {
  if (RunWindowModalByName("TradeHgCustomerDetailWindow", hwnd(), nullptr, nullptr) == 1 && list_)
    list_.xcall("refresh", {});
}

void CTradeHgCustomerWindow::OnImport() {
  TradeHgUtils::ImportHgCustomers(hwnd());
}

// The list holds ID numbers and phones masked by the server; the export logs first and
// only then reads the whole values, by each row's key.
void CTradeHgCustomerWindow::OnExport() {
  try {
    TradeHgUtils::LogConsumerExport();
  } catch (const std::exception& e) {
    return Say(db::ErrorMessageW(e));
  }
  struct Whole {
    std::string recId;
    std::wstring idNum, phone;
  } whole;
  ListExport::ExportListOptions options;
  options.rowConverter = [&whole](const db::RowCursor& r, const std::wstring& field, const std::wstring& value) {
    if (field != L"IDNum" && field != L"Phone") return trade_hg::TransformHgCustomerExportField(field, value);
    const std::string recId = db::CellDecimal(r, db::ColumnIndex(r, "RecID")).ToString(0);
    if (recId != whole.recId) {
      soci::session& s = *CreateDbConnection();
      soci::row full;
      RunSql(s, kConsumerFullKey), soci::into(full), soci::use(recId, "RecID");
      whole = {recId, {}, {}};
      if (s.got_data()) {
        whole.idNum = qv::Utf8ToWide(db::RowGet<std::string>(full, "IDNum", ""));
        whole.phone = qv::Utf8ToWide(db::RowGet<std::string>(full, "Phone", ""));
      }
    }
    return field == L"IDNum" ? whole.idNum : whole.phone;
  };
  try {
    ListExport::ExportListData(list_, hwnd(), options, {});
  } catch (const std::exception& e) {
    Say(db::ErrorMessageW(e));
  }
}

void CTradeHgCustomerWindow::OnRules() {
  RunWindowModalByName("TradeHgRemarkCustomerkWindow", hwnd(), nullptr, nullptr);
}

QV_REGISTER_WINDOW(CTradeHgCustomerWindow);
