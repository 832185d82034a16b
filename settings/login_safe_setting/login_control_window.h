#pragma once
// "LoginControlWindow" (设  置 > 登录安全控制, a dialog): the switch of the server's login
// control, the allowed addresses and operators, the server's login address log and the
// change log. Only the operator "admin" may change the switch and the allowed
// operators. Every change commits together with its change-log row.
#include <string>

#include "app/registry/window_classes.h"
#include "db/sql/sql_value.h"

class CLoginControlWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  bool IsAdmin() const;
  bool OnTab(const htmlayout::dom::element& he);
  bool OnSwitch(const htmlayout::dom::element& he);
  void OnNewIp();
  void OnModifyIp();
  void OnDeleteIp();
  void OnNewUser();
  void OnModifyUser();
  void OnDeleteUser();
  void OnAddFromLog();
  bool OnRowClick(const htmlayout::dom::element& row);
  // The statement and its change-log row in one transaction; false after the message.
  bool ChangeWithLog(const char* sql, const db::SqlValues& values, const std::wstring& log);

  htmlayout::dom::element ipList_, userList_, ipLog_, adminLog_;
  bool switching_ = false;
};
