#pragma once
// "SmsSendLogWindow" (客  户 > 短信发送详细): the SMS queue with its filters and totals,
// the account's remaining SMS, resending and cancelling batches or rows, recharge.
#include "app/registry/window_classes.h"
#include "db/sql/sql_value.h"
#include "platform/htmlayout/value.h"

class CSmsSendLogWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CSmsSendLogWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnFilter();
  void OnReset();
  void OnAll();
  void OnExport();
  void OnResendBatch();
  void OnResendRecord();
  void OnCancelBatch();
  void OnCancelRecord();
  void OnRefreshBalance();
  void OnRecharge();

  void Bind(const json::value& filter);
  htmlayout::dom::element FirstChecked() const;
  // SUM(SmsCount), SUM(SendCount) of the rows the condition names.
  bool Counts(const char* sql, const db::SqlValue& key, long long& total, long long& sent);

  htmlayout::dom::element list_;
};
