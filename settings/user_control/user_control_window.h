#pragma once
// "UserControlWindow" (设  置 > 用户管理, a tab): the operators; 新建 and 修改 run the
// operator editor, 修改密码 the administrator's password dialog, and the list is read
// again when either answers 1.
#include "app/registry/window_classes.h"

class CUserControl : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void Reload();
  bool OnRowClick(const htmlayout::dom::element& row);
  void OnNew();
  void OnModify();
  void OnModifyPassword();
  int ChosenUid();

  htmlayout::dom::element list_;
};
