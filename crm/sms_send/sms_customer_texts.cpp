#include "crm/sms_send/sms_customer_texts.h"

#include "services/crm_utils/crm_sms.h"

namespace crm_sms {

CustomerTexts FillCustomerTexts(const std::vector<int>& customerIds, const std::wstring& text,
                                const CrmUtils::TemplateMacroNames& macros, const std::function<void(int)>& progress) {
  CustomerTexts out;
  const CrmUtils::TemplateMacroMap table = CrmUtils::GetSmsMacroTable();
  for (std::size_t i = 0; i < customerIds.size(); ++i) {
    CrmUtils::TemplateMacroMap values = table;
    if (!CrmUtils::LoadCustomerSmsMacros(values, customerIds[i], macros)) {
      ++out.invalidCustomers;
      continue;
    }
    const std::wstring& number = values[L"客户电话"];
    if (number.empty()) {
      ++out.emptyNumbers;
    } else if (out.byNumber.count(number)) {
      ++out.repeatedNumbers;
    } else {
      std::wstring filled = text;
      CrmUtils::FillTemplateMacros(values, filled, macros);
      out.byNumber.emplace(number, std::move(filled));
      if (progress) progress(static_cast<int>((i + 1) * 100 / customerIds.size()));
    }
  }
  return out;
}

int QueueCustomerTexts(const std::map<std::wstring, std::wstring>& byNumber, const std::wstring& batchNo,
                       int smsType, int targetId, std::vector<std::wstring>* refused) {
  int queued = 0;
  for (const auto& [number, filled] : byNumber)
    if (CrmUtils::InsertSmsSend(targetId, 1, number, filled, batchNo, smsType))
      ++queued;
    else if (refused)
      refused->push_back(number);
  return queued;
}

}  // namespace crm_sms
