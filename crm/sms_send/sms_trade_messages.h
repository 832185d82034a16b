#pragma once
// The messages of a bulk SMS to orders: one per order with its order macros filled,
// or, when the template groups by number, one per mobile number whose shipment
// macros list the shipments of all its orders joined by ",".
#include <string>
#include <utility>
#include <vector>

#include "platform/htmlayout/value.h"

namespace crm_sms {

struct TradeMessages {
  int invalidNumbers = 0;  // orders without a mobile number, left out
  std::vector<std::pair<std::wstring, std::wstring>> messages;  // number, filled text
};

// Works on its own copy of the rows, so the opener's orders read the same on every
// press of Send or Test whatever the template.
TradeMessages PrepareTradeMessages(std::vector<json::value> rows, const std::wstring& text, bool groupByNumber);

}  // namespace crm_sms
