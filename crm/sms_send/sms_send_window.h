#pragma once
// "SmsSendWindow" (发送短信): one text queued for many customers, phone numbers or
// orders under one batch number, macros filled per customer or order, invalid and
// repeated numbers left out; the server then sends the batch. Run modally with the
// address of a CrmUtils::SmsSendParams; 1 after a send, 2 without a block.
#include <map>
#include <string>
#include <vector>

#include "app/registry/window_classes.h"

namespace CrmUtils {
struct SmsSendParams;
}

class CSmsSendWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OpenCustomers(std::vector<std::wstring>& seen);
  void OpenTels(std::vector<std::wstring>& seen);
  void OpenTrades(std::vector<std::wstring>& seen);
  bool OnTextChanged(const htmlayout::dom::element&);
  bool OnTemplate(const htmlayout::dom::element&);
  void OnSend();
  void OnTest();
  void SendToCustomers(const std::wstring& text);
  void SendToCustomersWithMacros(const std::wstring& text, const std::vector<std::wstring>& macros);
  void SendToTels(const std::wstring& text);
  void SendToTrades(const std::wstring& text, bool withMacros);
  void TestTrades(const std::wstring& text, const std::wstring& number);
  // Queues one test row and tells the result; false when the row was refused.
  bool QueueAndSendTest(const std::wstring& number, const std::wstring& text);
  bool GroupingChosen();
  // Numbers of the distinct-number map in rows of 100 in a transaction, then the
  // result; the two refusal messages differ by row.
  void QueueDistinctNumbers(const std::wstring& text);
  // Sends the batch and tells its counts; `refused` numbers got no queue row.
  void FinishSend(const std::wstring& batchNo, int queued, const std::vector<std::wstring>& refused = {});
  int SmsType() const;
  int TargetId() const;

  CrmUtils::SmsSendParams* params_ = nullptr;
  std::map<std::wstring, std::wstring> textsByNumber_;
  std::map<std::wstring, int> countsByNumber_;
};
