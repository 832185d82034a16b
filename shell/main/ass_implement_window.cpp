#include "shell/main/ass_implement_window.h"

#include <exception>
#include <string_view>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "db/soci/db_error.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "services/basic_tools/system_log.h"
#include "shell/login/user_rights.h"

namespace {

bool IsAdministrator() {
  const std::wstring groups = BasicTools::GetUserGroupIds();
  std::size_t pos = 0;
  while (pos <= groups.size()) {
    std::size_t end = groups.find(L',', pos);
    if (end == std::wstring::npos) end = groups.size();
    if (std::wstring_view(groups).substr(pos, end - pos) == L"0") return true;
    pos = end + 1;
  }
  return false;
}

// Which order tables belong to the test data is not settled, so only the unique
// codes made while trying things out are emptied.
constexpr const char* kClearStatements[] = {
    "TRUNCATE TABLE g_goods_ucode;",
    "TRUNCATE TABLE g_goods_ucode_log;",
};

}  // namespace

const WindowClassRegistration& CAssImplementWindow::Registration() {
  static const WindowClassRegistration r{"AssImplementWindow", "CAssImplementWindow", L"main/ass_implement.html",
                                         L"实施助手", 520, 320, 0x928C0000, 0x928C0000, 0};
  return r;
}

bool CAssImplementWindow::HandleEvent(const htmlayout::dom::element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_clear_test_data", BUTTON_CLICK, &CAssImplementWindow::OnClearTestData),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_cancel", BUTTON_CLICK, &CAssImplementWindow::OnCancel),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CAssImplementWindow::OnClearTestData() {
  // The page may hide the button, but only the administrator may empty tables: the
  // check is made here, whatever the page shows.
  if (!IsAdministrator()) {
    ShowMessage(true, L"只有系统管理员才能清空测试数据!", hwnd());
    return;
  }
  if (GetCtrlText(this, "#txt_confirm") != kClearTestDataConfirmation) {
    ShowMessage(true, std::wstring(L"请在输入框中输入\"") + kClearTestDataConfirmation + L"\"以确认清空测试数据!",
                hwnd());
    return;
  }
  try {
    for (const char* sql : kClearStatements) ExecuteSql(sql);
  } catch (const std::exception& e) {
    ShowMessage(true, L"清空测试数据失败:" + db::ErrorMessageW(e), hwnd());
    return;
  }
  BasicTools::WriteSystemLog(L"实施助手", L"清空测试数据");
  SetCtrlText(this, "#txt_confirm", L"");
  ShowMessage(false, L"测试数据已清空!", hwnd());
}

void CAssImplementWindow::OnCancel() {
  CloseWithResult(this, 2);
}

QV_REGISTER_WINDOW(CAssImplementWindow);
