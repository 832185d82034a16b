#include "money/money_inout_detail/money_inout_detail_window.h"

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"

using htmlayout::dom::element;

const WindowClassRegistration& CMoneyInOutDetailWindow::Registration() {
  static const WindowClassRegistration r{"MoneyInOutDetailWindow",
                                         "CMoneyInOutDetailWindow",
                                         L"money/money_operation/money_inout_detail.html",
                                         L"收支单明细",
                                         750,
                                         400,
                                         0x92CC0000,
                                         0x92CC0000,
                                         0};
  return r;
}

CMoneyInOutDetailWindow::~CMoneyInOutDetailWindow() = default;

void CMoneyInOutDetailWindow::OnCreate(void* param) {
  const int* id = static_cast<const int*>(param);
  if (!id) {
    ShowMessage(false, L"无效的单号!", hwnd());
  } else {
    detail_ = FindCtrl(this, "#tb_inout_detail");
    if (detail_) detail_.xcall("bind", {json::value("money_inout_detail_inoutid"), json::value(*id)});
  }
  for (const element& edit : root().select_all(L"input, textarea"))
    edit.set_state(htmlayout::STATE_READONLY, 0);
}

QV_REGISTER_WINDOW(CMoneyInOutDetailWindow);
