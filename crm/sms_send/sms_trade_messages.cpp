#include "crm/sms_send/sms_trade_messages.h"

#include <map>

#include "app/elements/element_helpers.h"
#include "services/crm_utils/crm_macros.h"

namespace crm_sms {

namespace {

std::wstring TradeField(const json::value& row, const char* name) { return ValueToText(row.get_item(name), L"", false); }

}  // namespace

TradeMessages PrepareTradeMessages(std::vector<json::value> rows, const std::wstring& text, bool groupByNumber) {
  TradeMessages out;
  // The two macros written side by side read as one shipment: company and number.
  const bool joined = text.find(L"{.货运方式.}{.物流单号.}") != std::wstring::npos;
  std::vector<json::value*> kept;
  std::map<std::wstring, json::value*> byNumber;
  for (json::value& row : rows) {
    const std::wstring number = CrmUtils::ExtractMobileNumber(TradeField(row, "Tel"));
    if (number.empty()) {
      ++out.invalidNumbers;
      continue;
    }
    row.set_item("Tel", json::value(number));
    if (!groupByNumber) {
      kept.push_back(&row);
      continue;
    }
    const auto first = byNumber.find(number);
    if (first == byNumber.end()) {
      if (joined) {
        row.set_item("LogisticName", json::value(TradeField(row, "LogisticName") + TradeField(row, "PostID")));
        row.set_item("PostID", json::value(L""));
      }
      byNumber.emplace(number, &row);
      kept.push_back(&row);
      continue;
    }
    json::value& e = *first->second;
    if (joined) {
      e.set_item("LogisticName",
                 json::value(TradeField(e, "LogisticName") + L"," + TradeField(row, "LogisticName") + TradeField(row, "PostID")));
      e.set_item("PostID", json::value(L""));
    } else {
      e.set_item("LogisticName", json::value(TradeField(e, "LogisticName") + L"," + TradeField(row, "LogisticName")));
      e.set_item("PostID", json::value(TradeField(e, "PostID") + L"," + TradeField(row, "PostID")));
    }
  }
  for (const json::value* row : kept)
    out.messages.emplace_back(TradeField(*row, "Tel"), CrmUtils::FillTradeSmsMacros(text, *row));
  return out;
}

}  // namespace crm_sms
