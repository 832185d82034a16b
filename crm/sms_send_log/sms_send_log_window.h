#pragma once
// "SmsSendLogWindow" (客  户 > 短信发送详细): the SMS queue with its filters and totals,
// the account's remaining SMS, resending and cancelling batches or rows, recharge.
#include <functional>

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
  // Runs the send command once. After a lost reply `count` is what the rows say went out
  // since `sentBefore`, and `readBack` is set; false (after telling) when that stays unknown.
  bool SendOnce(const std::function<void()>& send, const char* countSql, const db::SqlValue& key,
                long long sentBefore, int& count, bool& readBack);

  htmlayout::dom::element list_;
};
