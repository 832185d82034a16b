#pragma once
// Parameter blocks of the SMS and mail windows: what the openers hand them and what
// the windows read. The recipients travel as values in the block, owned by it for
// the length of the modal run.
#include <string>
#include <vector>

#include "platform/htmlayout/value.h"

namespace CrmUtils {

// "SmsSendWindow": bulk SMS to customers, phone numbers or orders.
struct SmsSendParams {
  std::wstring type;                 // "customers", "tels" or "trades"
  std::vector<int> customerIds;      // type "customers"
  std::vector<std::wstring> phones;  // type "tels"
  std::vector<json::value> trades;   // type "trades": order rows keyed by column name
  int templateId = 0;
  int smsType = 0;  // SmsType
  int targetId = 0;
};

// "SmsSendSimpleWindow": one number, a preset text.
struct SmsSendSimpleParams {
  std::wstring tel, content;
};

// "SmsSendMarketingWindow": the SMS of one marketing task.
struct SmsSendMarketingParams {
  int marketingId = 0;
};

// "CrmMailSendWindow".
struct MailSendParams {
  enum RecipientType { kAddress = 1, kCustomer = 2, kAddresses = 3, kCustomers = 4 };
  int recverType = kAddress;
  std::wstring address;                 // kAddress
  int customerId = 0;                   // kCustomer
  std::vector<std::wstring> addresses;  // kAddresses
  std::vector<int> customerIds;         // kCustomers
  int bodyTemplateId = 0;
  std::wstring body, subject;
  bool html = false;
};

// "CrmCustomerInfoModify": a customer label or the six self-defined properties to
// write to many customers. The dialog fills `values` on 1 and empties it on opening.
struct CustomerInfoModifyRequest {
  enum Mode { kLabel = 1, kProperties = 2 };
  int mode = kLabel;
  // kLabel: the label's ClassID in decimal ("0" for none); kProperties: the text shown
  // in each property field, 1 to 6 ("无" where none was chosen).
  std::vector<std::wstring> values;
};

}  // namespace CrmUtils
