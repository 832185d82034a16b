#include "aftersales/quick_input_set/quick_input_set_window.h"

#include <soci/soci.h>

#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "app/common/change_outcome.h"
#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/sql/guarded_run.h"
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
constexpr char kQuickPhraseHeldSql[] =
    "SELECT RecID FROM g_cfg_otherlist WHERE ListType=4 AND ListNo=:ListNo AND ListValue=:ListValue";
constexpr char kQuickPhraseInsertSql[] = "INSERT INTO g_cfg_otherlist SET ListValue=:ListValue, ListType=4, ListNo=:ListNo ";

std::string PhraseBoxSelector(int slot) { return "[orderpos='" + std::to_string(slot) + "']"; }

}  // namespace

const WindowClassRegistration& CQuickInputSetWindow::Registration() {
  static const WindowClassRegistration r{"QuickInputSetWindow", "CQuickInputSetWindow",
                                         L"sales_service/servicescase/quick_input_set.html", L"追加处理", 550, 300,
                                         0x928C0000, 0x928C0000, 0};
  return r;
}

void CQuickInputSetWindow::OnCreate(void*) { LoadPhrases(); }

void CQuickInputSetWindow::LoadPhrases() {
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
  std::vector<std::pair<std::wstring, std::wstring>> sent;  // (text, slot)
  for (int slot = 1; slot <= 3; ++slot)
    if (const element box = FindCtrl(this, PhraseBoxSelector(slot).c_str()))
      sent.emplace_back(ElementValueText(box, L""), std::to_wstring(slot));
  const db::GuardedResult r = db::GuardedChange(
      "quick phrases",
      [&] {
        soci::session& s = *CreateDbConnection();
        // All three slots or none: a failure part-way must not leave a mix.
        CTransactionGuard guard(&s);
        for (const auto& [text, no] : sent) {
          bool stored = false;
          ForEachRow(kQuickPhraseSlotSql, s, [&](const soci::row&) { return stored = true, false; }, {no});
          ExecuteWithValues(s, stored ? kQuickPhraseUpdateSql : kQuickPhraseInsertSql, {text, no});
        }
        guard.Commit();
      },
      // Stored, every slot holds the text sent.
      [&] {
        for (const auto& [text, no] : sent)
          if (!change_outcome::HasRow(kQuickPhraseHeldSql, {no, text})) return false;
        return true;
      });
  switch (change_outcome::Tell(hwnd(), r,
                               {L"保存成功!", L"网络中断，快捷短语未保存，已重新连接，请重新保存", L"网络错误，请重试"})) {
    case change_outcome::Told::kDone:
      break;
    case change_outcome::Told::kNotDone:
      return;
    case change_outcome::Told::kUnknown:
      // The boxes show what the server holds now.
      LoadPhrases();
      return;
  }
  if (!r.readBack) ShowMessage(false, L"保存成功!", hwnd());
  CloseWithResult(this, 1);
}

void CQuickInputSetWindow::OnCancel() { CloseWithResult(this, 2); }

QV_REGISTER_WINDOW(CQuickInputSetWindow);
