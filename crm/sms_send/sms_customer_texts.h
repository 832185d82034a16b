#pragma once
// The texts of a bulk SMS to customers with macros: each customer's values filled in,
// one text per mobile number (the first customer of a shared number keeps it).
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "services/crm_utils/crm_macros.h"

namespace crm_sms {

struct CustomerTexts {
  int invalidCustomers = 0, emptyNumbers = 0, repeatedNumbers = 0;
  std::map<std::wstring, std::wstring> byNumber;
};

// One look-up per customer, in order; `progress` gets the percentage after each text.
// Database errors raise.
CustomerTexts FillCustomerTexts(const std::vector<int>& customerIds, const std::wstring& text,
                                const CrmUtils::TemplateMacroNames& macros, const std::function<void(int)>& progress);

// One queue row per number with its own text, outside a transaction; a refused row is
// left out and its number added to `refused`, so the user is told which numbers have
// no row in the SMS log. Returns the rows queued.
int QueueCustomerTexts(const std::map<std::wstring, std::wstring>& byNumber, const std::wstring& batchNo,
                       int smsType, int targetId, std::vector<std::wstring>* refused = nullptr);

}  // namespace crm_sms
