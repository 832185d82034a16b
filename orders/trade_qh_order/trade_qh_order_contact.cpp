// The futures order desk's exports and customer contact.
#include <exception>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "db/soci/db_error.h"
#include "orders/common/trade_batch_frame.h"
#include "orders/common/trade_contact.h"
#include "orders/trade_qh_order/trade_qh_order_window.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/crm_utils/crm_openers.h"
#include "services/crm_utils/crm_sms.h"
#include "services/field_transform/map_value.h"
#include "services/field_transform/transforms.h"
#include "services/list_export/list_export.h"

using htmlayout::dom::element;

namespace {

int QhoLeadingInt(const std::wstring& text) {
  int v = 0;
  std::size_t i = 0;
  const bool negative = !text.empty() && text[0] == L'-';
  if (negative) i = 1;
  for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) v = v * 10 + (text[i] - L'0');
  return negative ? -v : v;
}

}  // namespace

namespace trade_qh_order {

std::wstring ExportTransform::operator()(const std::wstring& field, const std::wstring& value) {
  if (field == L"LogisticID") {
    if (!logisticName_) {
      // Loaded at the first company cell and kept for the rest of this export.
      auto map = FieldTransform::GetMapValue("transform_common__get_logisticname", "common__get_logisticname");
      logisticName_ = [map](int id) { return map ? map->GetValue(id) : std::wstring(); };
    }
    return logisticName_(QhoLeadingInt(value));
  }
  if (field == L"TradeFrom") {
    static const std::map<std::wstring, std::wstring> kFrom = {
        {L"1", L"API抓单"}, {L"2", L"手工新建"}, {L"3", L"现款销售"}, {L"4", L"Excel导入"}, {L"5", L"售后建单"}};
    const auto it = kFrom.find(value);
    return it == kFrom.end() ? value : it->second;
  }
  // The list shows the phone through its transform; the file carries no more than that.
  if (field == L"Tel") return FieldTransform::ShownTel(value);
  if (field == L"OuterTradeStatus") {
    static const wchar_t* const kStates[] = {L"待验货", L"待打印", L"待发货", L"已发货"};
    const int s = QhoLeadingInt(value);
    return s >= 0 && s <= 3 ? kStates[s] : L"";
  }
  return value;
}

json::value SmsRecordFor(const element& row, const std::wstring& tel) {
  const auto cell = [&row](const wchar_t* field) {
    const element c = row.find_first((std::wstring(L"[field='") + field + L"']").c_str());
    return c ? c.text() : std::wstring();
  };
  json::value m = json::value::make_map();
  const std::pair<const char*, std::wstring> kItems[] = {
      {"Tel", tel},
      {"NickName", cell(L"NickName")},
      {"TradeNO", cell(L"TradeNO")},
      {"TradeNO2", cell(L"TradeNO2")},
      {"CustomerName", cell(L"SndTo")},
      {"ShopName", cell(L"ShopName")},
      {"LogisticName", cell(L"LogisticID")},
      {"PostID", cell(L"PostID")},
      {"SndTime", L"0000-00-00"},
      {"TradeTime", cell(L"TradeTime")},
      {"PostageTotal", cell(L"PostageTotal")},
      {"AllTotal", cell(L"RcvTotal")},
      {"RcvTotal", cell(L"RcvTotal")},
      {"PayTime", cell(L"PayTime")},
      {"EstimateWeight", L"0.00"},
      {"Weight", L"0.00"},
  };
  for (const auto& [key, value] : kItems) m.set_item(key, json::value(value));
  return m;
}

}  // namespace trade_qh_order

void CTradeQhOrderWindow::AddContactEvents(EventList& m) {
  using namespace htmlayout;
  using W = CTradeQhOrderWindow;
  m.insert(m.end(), {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export_detail", BUTTON_CLICK, &W::OnExportDetail),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#li_relate_wangwang", MENU_ITEM_CLICK, &W::OnContactWangwang),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#li_relate_qq", MENU_ITEM_CLICK, &W::OnContactQq),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#li_relate_sms", MENU_ITEM_CLICK, &W::OnSendSms),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#li_relate_group_sms", MENU_ITEM_CLICK, &W::OnSendGroupSms),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#li_relate_email", MENU_ITEM_CLICK, &W::OnSendMail),
  });
}

void CTradeQhOrderWindow::OnExport() {
  if (!tradeList_) return;
  try {
    trade_qh_order::ExportTransform transform;
    ListExport::ExportListData(tradeList_, hwnd(), {},
                               [&](const std::wstring& f, const std::wstring& v) { return transform(f, v); });
  } catch (const std::exception& e) {
    ShowError(e);
  }
}

void CTradeQhOrderWindow::OnExportDetail() {
  const char* key = nullptr;
  const element list = DetailList(currentTab_, &key);
  if (!list) return;
  try {
    ListExport::ExportListData(list, hwnd(), {}, nullptr);
  } catch (const std::exception& e) {
    ShowError(e);
  }
}

void CTradeQhOrderWindow::OnContactWangwang() { TradeContact::Wangwang(hwnd(), SelectedRow()); }

// No messenger handler may be installed here: a failed open is said, not swallowed.
void CTradeQhOrderWindow::OnContactQq() {
  const element row = SelectedRow();
  if (!row) return;
  const std::wstring qq = row.get_attribute(L"data-QQ", L"");
  if (qq.empty()) {
    ShowMessage(false, L"QQ号为空!", hwnd());
    return;
  }
  json::value result;
  if (!CrmUtils::OpenQqChat(qq, &result)) {
    const std::wstring msg = result.is_map() ? result.get_item("msg").get(L"") : L"";
    ShowMessage(false, msg.empty() ? L"QQ打开失败!" : msg, hwnd());
  }
}

void CTradeQhOrderWindow::OnSendSms() {
  const element row = SelectedRow();
  if (row) TradeContact::Sms(hwnd(), row, TradeContact::OrderTable::Live);
}

void CTradeQhOrderWindow::OnSendGroupSms() {
  if (!tradeList_) return;
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    ShowMessage(false, L"请选择要发短信的用户", hwnd());
    return;
  }
  // The list shows phones masked: the records carry the stored numbers.
  std::map<int, std::wstring> phones;
  try {
    phones = TradeContact::StoredPhones(TradeContact::OrderTable::Live, TradeBatch::RowIds(rows));
  } catch (const std::exception& e) {
    ShowError(e);
    return;
  }
  std::vector<json::value> records;
  for (const element& row : rows)
    records.push_back(trade_qh_order::SmsRecordFor(row, phones[TradeBatch::LeadingIntAttr(row, L"rec_id")]));
  CrmUtils::OpenSmsSendToTrades(hwnd(), records);
}

void CTradeQhOrderWindow::OnSendMail() { TradeContact::Email(hwnd(), SelectedRow()); }
