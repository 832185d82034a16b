#include "settings/logistic_commonly_used/logistic_commonly_used_window.h"

#include <exception>
#include <string>

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/htmlayout/events.h"
#include "platform/win/dialogs.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/catalog_helpers.h"

using htmlayout::dom::element;

namespace {

// The mark of "not commonly used" in the note list.
constexpr int kNotCommonlyUsed = 12;

int IntAttr(const element& row, const wchar_t* name) {
  const wchar_t* text = row.get_attribute(name);
  if (!text || !*text) return 0;
  try {
    std::size_t used = 0;
    const int v = std::stoi(text, &used);
    return text[used] == 0 ? v : 0;
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace

const WindowClassRegistration& CLogisticCommonlyUsed::Registration() {
  static const WindowClassRegistration r{"LogisticCommonlyUsed",
                                         "CLogisticCommonlyUsed",
                                         L"setting/logistic_setting/logistic_commonly_used.html",
                                         L"常用设置",
                                         350,
                                         400,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

void CLogisticCommonlyUsed::OnCreate(void* param) {
  CBaseWindow::OnCreate(param);
  SetTitle(L"设置不常用物流");
  const element list = FindCtrl(this, "#commonly_used");
  settings::BindList(list, "common__get_logistic_used");
  if (!list) return;
  for (const element& row : list.select_all(L":root > tr:not(.header)")) {
    if (IntAttr(row, L"data-checked") != 1) continue;
    row.set_state(htmlayout::STATE_CHECKED, 0);
    row.set_attribute(L"check", L"1");
  }
}

bool CLogisticCommonlyUsed::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &CLogisticCommonlyUsed::OnSave),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CLogisticCommonlyUsed::OnSave() {
  const int user = BasicTools::GetCurrentUserId();
  // Both lists are built from integers only.
  std::string inserts, deletes;
  const element list = FindCtrl(this, "#commonly_used");
  if (list) {
    for (const element& row : list.select_all(L":root > tr:not(.header)")) {
      const int id = IntAttr(row, L"data-LogisticID");
      const int loaded = IntAttr(row, L"data-checked");
      const int now = IntAttr(row, L"check");
      if (id <= 0 || now == loaded) continue;
      if (now == 1) {
        if (!inserts.empty()) inserts += ',';
        inserts += "(" + std::to_string(user) + "," + std::to_string(id) + "," +
                   std::to_string(kNotCommonlyUsed) + ")";
      } else {
        if (!deletes.empty()) deletes += ',';
        deletes += std::to_string(id);
      }
    }
  }
  if (!inserts.empty() || !deletes.empty()) {
    try {
      CTransactionGuard guard(CreateDbConnection());
      if (!inserts.empty())
        ExecuteSql("INSERT INTO g_note_list (RegOperator,TargetID,NoteType) VALUES " + inserts);
      if (!deletes.empty())
        ExecuteSql(
            "DELETE FROM g_note_list WHERE NoteType=12 AND RegOperator=:RegOperator AND TargetID IN (" +
                deletes + ")",
            {user});
      guard.Commit();
    } catch (const std::exception&) {
      win::MessageBoxW(hwnd(), L"保存失败", settings::kBoxCaption, win::MB_OK);
      return;
    }
    win::MessageBoxW(hwnd(), L"保存成功，重启软件后生效", settings::kBoxCaption, win::MB_OK);
  }
  CloseWithResult(this, 1);
}

QV_REGISTER_WINDOW(CLogisticCommonlyUsed);
