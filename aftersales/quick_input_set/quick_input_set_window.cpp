#include "aftersales/quick_input_set/quick_input_set_window.h"

#include <soci/soci.h>

#include <exception>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"

using htmlayout::dom::element;

namespace {

constexpr char kQuickPhrasesSql[] = "SELECT ListValue, ListNO FROM g_cfg_otherlist WHERE ListType=4";
constexpr char kQuickPhraseSlotSql[] = "SELECT RecID FROM g_cfg_otherlist WHERE ListType=4 AND ListNo=:ListNo ";
constexpr char kQuickPhraseUpdateSql[] = "UPDATE g_cfg_otherlist SET ListValue=:ListValue WHERE ListType=4 AND ListNo=:ListNo ";
constexpr char kQuickPhraseInsertSql[] = "INSERT INTO g_cfg_otherlist SET ListValue=:ListValue, ListType=4, ListNo=:ListNo ";

std::string PhraseBoxSelector(int slot) { return "[orderpos='" + std::to_string(slot) + "']"; }

}  // namespace

const WindowClassRegistration& CQuickInputSetWindow::Registration() {
  static const WindowClassRegistration r{"QuickInputSetWindow", "CQuickInputSetWindow",
                                         L"sales_service/servicescase/quick_input_set.html", L"追加处理", 550, 300,
                                         0x928C0000, 0x928C0000, 0};
  return r;
}

void CQuickInputSetWindow::OnCreate(void*) {
  try {
    ForEachServerRow(kQuickPhrasesSql, [&](const soci::row& r) {
      const long long slot = db::CellInt(r, 1, 0);
      if (slot >= 1 && slot <= 3)
        if (element box = FindCtrl(this, PhraseBoxSelector(static_cast<int>(slot)).c_str()))
          box.set_value(json::value(qv::Utf8ToWide(db::CellText(r, 0))));
      return true;
    });
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
  }
}

bool CQuickInputSetWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &CQuickInputSetWindow::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_cancel", BUTTON_CLICK, &CQuickInputSetWindow::OnCancel),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CQuickInputSetWindow::OnSave() {
  try {
    soci::session& s = *CreateDbConnection();
    // All three slots or none: a failure part-way must not leave a mix.
    CTransactionGuard guard(&s);
    for (int slot = 1; slot <= 3; ++slot) {
      const element box = FindCtrl(this, PhraseBoxSelector(slot).c_str());
      if (!box) continue;
      const std::wstring text = ElementValueText(box, L"");
      const std::wstring no = std::to_wstring(slot);
      bool stored = false;
      ForEachRow(kQuickPhraseSlotSql, s, [&](const soci::row&) { return stored = true, false; }, {no});
      ExecuteWithValues(s, stored ? kQuickPhraseUpdateSql : kQuickPhraseInsertSql, {text, no});
    }
    guard.Commit();
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
    return;
  }
  ShowMessage(false, L"保存成功!", hwnd());
  CloseWithResult(this, 1);
}

void CQuickInputSetWindow::OnCancel() { CloseWithResult(this, 2); }

QV_REGISTER_WINDOW(CQuickInputSetWindow);
