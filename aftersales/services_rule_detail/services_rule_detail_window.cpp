/*
 * Edits a new template (id 0) or a stored one. OnCreate reads type and id from the caller's map,
 * shows the panel for the type and keeps the name and text as loaded. OnSave compares the fields
 * with these copies to find out whether anything was edited, and compares the locked row with them
 * to find out whether someone else changed it. Only then does it write. Result 1 makes the calling
 * list reload, 2 leaves it as it is.
 */
#include "aftersales/services_rule_detail/services_rule_detail_window.h"

#include <soci/soci.h>

#include <exception>

#include "app/common/change_outcome.h"
#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"

using htmlayout::dom::element;

namespace {

constexpr wchar_t kRuleNameExists[] = L"该模板名已存在!";

// A missing map, a missing key or a value that is no integer gives 0, so a caller without a map
// gets a new template of type 0.
int MapInt(const json::value* map, const char* key) {
  if (!map || !map->is_map()) return 0;
  const json::value v = map->get_item(key);
  return v.is_int() ? v.get(0) : 0;
}

// Types 0 and 1 share the trade panel. An unknown type gives null, and OnCreate then shows no
// panel.
const char* PanelOf(int ruleType) {
  switch (ruleType) {
    case 0:
    case 1: return "#tb_trade_info";
    case 2: return "#tb_purchase_info";
    case 3: return "#tb_servicecase_info";
    case 4: return "#tb_sellback_info";
    case 5: return "#tb_pd_info";
    default: return nullptr;
  }
}

// Looks across all types, as the query has no type condition. Template 7 may keep its own name
// because its id is left out; a new template passes 0.
bool NameTaken(const std::wstring& name, int exceptId) {
  bool taken = false;
  ForEachServerRow("SELECT RuleID FROM g_services_rule WHERE RuleID<>:RuleID AND RuleName=:RuleName",
                   [&](const soci::row&) {
                     taken = true;
                     return false;
                   },
                   {exceptId, name});
  return taken;
}

}  // namespace

const WindowClassRegistration& CServicesRuleDetailWindow::Registration() {
  static const WindowClassRegistration r{"ServicesRuleDetailWindow", "CServicesRuleDetailWindow",
                                         L"sales_service/servicescase/services_rule_detail.html", L"编辑短信模板",
                                         500, 350, 0x12CC0000, 0x52CC0000, 0};
  return r;
}

void CServicesRuleDetailWindow::Say(const std::wstring& text) { ShowMessage(false, text, hwnd()); }

void CServicesRuleDetailWindow::OnCreate(void* param) {
  const json::value* map = static_cast<const json::value*>(param);
  ruleType_ = MapInt(map, "Type");
  ruleId_ = MapInt(map, "RuleID");
  if (const char* panel = PanelOf(ruleType_))
    if (const element e = FindCtrl(this, panel)) e.set_style_attribute(L"display", L"block");
  if (ruleId_ <= 0) return SetTitle(L"新建模板");
  SetTitle(L"修改模板");
  try {
    // If the row no longer exists the callback doesn't run and both copies stay empty.
    ForEachServerRow("SELECT RuleName,RuleInfo FROM g_services_rule WHERE RuleID=:RuleID", [&](const soci::row& r) {
      loadedName_ = qv::Utf8ToWide(db::CellText(r, 0));
      loadedInfo_ = qv::Utf8ToWide(db::CellText(r, 1));
      return false;
    }, {ruleId_});
  } catch (const std::exception&) {
    // The copies stay empty here too, so a later save doesn't match the stored row and is refused
    // instead of overwriting it.
    return Say(L"网络错误，请重试");
  }
  SetCtrlText(this, "#edt_rulename", loadedName_);
  SetCtrlText(this, "#edt_ruleinfo", loadedInfo_);
  if (const element info = FindCtrl(this, "#edt_ruleinfo")) info.set_focus();
}

bool CServicesRuleDetailWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CServicesRuleDetailWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_cancel", BUTTON_CLICK, &W::OnCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".tp", BUTTON_CLICK, &W::OnPlaceholder),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CServicesRuleDetailWindow::OnCancel() { CloseWithResult(this, 2); }

bool CServicesRuleDetailWindow::OnPlaceholder(const element& he, void* prm) {
  const auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm);
  // The target is the button that was pressed; the element of the handler only stands in when
  // there is none.
  const element button = p && p->heTarget ? p->heTarget : he;
  // in place of the selection or at the caret; the focus goes back to the text, so
  // the user types on after the name
  const element info = FindCtrl(this, "#edt_ruleinfo");
  if (!info) return true;
  // A button reading ABC inserts {.ABC.} into the text.
  info.xcall("replaceBy", {json::value(L"{." + button.text() + L".}")});
  info.set_focus();
  return true;
}

// Runs the checks that need no server first, then the name query, then the guarded write. A
// refusal leaves the window open with the text as typed.
void CServicesRuleDetailWindow::OnSave() {
  const std::wstring name = GetCtrlText(this, "#edt_rulename");
  const std::wstring info = GetCtrlText(this, "#edt_ruleinfo");
  if (Trim(name).empty()) return Say(L"模板名为空!");
  if (info.empty() && !AskYesNo(L"雀洛管理系统", hwnd(), L"模板内容为空,确定继续保存该模板?")) return;
  // Nothing was edited, so nothing is written and the caller sees the same result as for a cancel.
  if (ruleId_ > 0 && name == loadedName_ && info == loadedInfo_) return CloseWithResult(this, 2);
  try {
    // Catches the common case before a transaction is opened. It can't rule out a name stored
    // right afterwards, which is why the write handles a duplicate too.
    if (NameTaken(name, ruleId_ > 0 ? ruleId_ : 0)) return Say(kRuleNameExists);
  } catch (const std::exception&) {
    return Say(L"网络错误，请重试");
  }
  // One statement: a lost reply is read back by the row holding what was sent (the
  // name is unique), so the template is never stored twice nor refused as its own name.
  int duplicate = 0;
  // Both flags carry the reason for an early return out of the change function, which otherwise
  // looks like a normal end to GuardedChange.
  bool changedMeanwhile = false;
  const db::GuardedResult r = db::GuardedChange(
      "rule save",
      [&] {
        // Only the Commit at the end makes the change last; the early returns and exceptions skip
        // it.
        CTransactionGuard guard(CreateDbConnection());
        try {
          if (ruleId_ > 0) {
            // What another user stored since this editor read the template is not overwritten.
            bool same = false;
            // FOR UPDATE holds the row until the transaction ends, so nobody can change it between
            // this comparison and the UPDATE. A deleted row leaves same false and is refused like
            // a changed one.
            ForEachServerRow("SELECT RuleName,RuleInfo FROM g_services_rule WHERE RuleID=:RuleID FOR UPDATE",
                             [&](const soci::row& row) {
                               same = qv::Utf8ToWide(db::CellText(row, 0)) == loadedName_ &&
                                      qv::Utf8ToWide(db::CellText(row, 1)) == loadedInfo_;
                               return false;
                             },
                             {ruleId_});
            if ((changedMeanwhile = !same)) return;
            ExecuteSql(
                "UPDATE g_services_rule SET RuleName=:RuleName, RuleInfo=:RuleInfo WHERE RuleID=:RuleID",
                {name, info, ruleId_});
          } else {
            ExecuteSql(
                "INSERT INTO g_services_rule(RuleName,RuleInfo,RuleType) "
                "VALUES(:RuleName,:RuleInfo,:RuleType) ",
                {name, info, ruleType_});
          }
        } catch (const std::exception& e) {
          // Two users saving the same new name at once: the server's unique key decides.
          if (db::ErrorCode(e) != 1062) throw;
          // 1062 is MySQL's duplicate key error. It is a clear answer from the server, so it ends
          // the change normally, while other errors go on to GuardedChange.
          duplicate = 1;
          return;
        }
        guard.Commit();
      },
      [&] {
        // A stored template is looked up by id and a new one by type, since its id isn't known
        // here. The first value has to follow the same choice: id 7 when editing template 7, type
        // 2 for a new template of type 2. Name and text must match in both cases.
        return change_outcome::HasRow(ruleId_ > 0 ? "SELECT 1 FROM g_services_rule WHERE RuleID=:RuleID AND "
                                                    "RuleName=:RuleName AND RuleInfo=:RuleInfo"
                                                  : "SELECT 1 FROM g_services_rule WHERE RuleType=:RuleType "
                                                    "AND RuleName=:RuleName AND RuleInfo=:RuleInfo",
                                      {ruleId_ > 0 ? ruleId_ : ruleType_, name, info});
      });
  // The flags count only if the change ran to its end. With readBack set, the row was found
  // holding what was sent, so neither refusal applies.
  if (duplicate && r.outcome == db::GuardedOutcome::kDone && !r.readBack) return Say(kRuleNameExists);
  if (changedMeanwhile && r.outcome == db::GuardedOutcome::kDone && !r.readBack)
    return Say(L"模板已经被系统或者其它人员修改，请重新打开后再修改！");
  switch (change_outcome::Tell(
      hwnd(), r,
      {L"保存成功!", L"网络中断，模板未保存，已重新连接，请重新保存", L"网络错误，请重试", false})) {
    case change_outcome::Told::kNotDone:
      // The window stays open, so the text isn't lost and can be saved again.
      return;
    default:
      // Every other outcome closes with 1, which makes the list show what the server holds.
      CloseWithResult(this, 1);
  }
}

QV_REGISTER_WINDOW(CServicesRuleDetailWindow);
