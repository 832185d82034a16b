/*
 * Edits one SMS template, new or stored, and writes it in a guarded transaction. OnCreate decides
 * between the two cases by its parameter and, for a stored template, fills the form and remembers
 * the row as it was read. The form's "changed" attribute then records whether there is anything to
 * save. OnSave goes from local checks to the name lookup and then the write, and closes with 1 or
 * 2; each refusal leaves the window open with the typed text. The two window classes share all of
 * this and differ in their page and in the insert statement they use.
 */
#include "crm/sms_template_detail/sms_template_detail_window.h"

#include <soci/soci.h>

#include <exception>

#include "app/common/change_outcome.h"
#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "crm/common/sms_text.h"
#include "db/sql/guarded_run.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"

using htmlayout::dom::element;

namespace {

const char kSmsTemplateNameTaken[] = "SELECT TemplateID FROM g_sms_template WHERE TemplateName=:p1";
const char kSmsTemplateInsert[] = "INSERT INTO g_sms_template SET TemplateName=:p1, Msg=:p2, bGroupByTradeNO2=:p3 ";
// Differs from the plain insert only in setting bAfterSales. The update below leaves that column
// out, so editing a template never changes its kind.
const char kSmsTemplateInsertAfterSales[] =
    "INSERT INTO g_sms_template SET TemplateName=:p1, Msg=:p2, bGroupByTradeNO2=:p3, bAfterSales=1 ";
const char kSmsTemplateUpdate[] = "UPDATE g_sms_template SET TemplateName=:p1, Msg=:p2, bGroupByTradeNO2=:p3 WHERE TemplateID=:p4";

bool SmsTemplateNameTaken(const std::wstring& name) {
  bool taken = false;
  // The comma expression sets the flag and returns false from the callback, as one row is enough
  // to answer. Database errors are not caught here; OnSave turns them into its network message.
  ForEachServerRow(kSmsTemplateNameTaken, [&](const soci::row&) { return taken = true, false; }, {name});
  return taken;
}

}  // namespace

const WindowClassRegistration& CSmsTemplateDetailWindow::Registration() {
  // The caption given here is replaced in OnCreate, which sets one title for a new template and
  // another for a stored one.
  static const WindowClassRegistration r{"SmsTemplateDetailWindow",
                                         "CSmsTemplateDetailWindow",
                                         L"setting/config/sms_template_detail.html",
                                         L"编辑短信模板",
                                         500,
                                         350,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

const WindowClassRegistration& CSmsAfterSalesTemplateWindow::Registration() {
  static const WindowClassRegistration r{"SmsAfterSalesTemplateWindow",
                                         "CSmsAfterSalesTemplateWindow",
                                         L"setting/config/sms_aftersales_template.html",
                                         L"编辑售后短信模板",
                                         500,
                                         350,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

CSmsTemplateEditor::~CSmsTemplateEditor() { form_ = element(); }

void CSmsTemplateEditor::OnCreate(void* param) {
  form_ = FindCtrl(this, "#tb_template_info");
  // A new template needs no loading: the id stays 0, which OnSave reads as an insert, and loaded_
  // is given no statement.
  if (!param) {
    templateId_ = 0;
    SetTitle(L"新建短信模板");
    return;
  }
  // The id is copied, so the opener's variable is not needed after this call.
  templateId_ = *static_cast<const int*>(param);
  SetTitle(L"修改短信模板");
  // The form has to be filled before the name is read into origvalue and before "changed" is
  // cleared; in another order the old name would be missing or the filling would count as an edit.
  if (form_) form_.xcall("bind", {json::value("cfg_sms_template_info_id"), json::value(templateId_)});
  // Reads the same three columns that the update writes, so that OnSave can tell whether someone
  // else has altered them since.
  loaded_ = change_outcome::LoadedRecord(
      "SELECT TemplateName, Msg, bGroupByTradeNO2 FROM g_sms_template WHERE TemplateID=:p1", {templateId_});
  try {
    loaded_.Load();
  } catch (const std::exception&) {
    // A template never read refuses its save as changed rather than overwrite it.
  }
  // Keeps the name as loaded. OnSave compares against it to skip the lookup for an unchanged name,
  // which would otherwise find this very template and refuse it.
  SetCtrlAttr(this, "[field='TemplateName']", L"origvalue", GetCtrlText(this, "[field='TemplateName']", L""));
  // Filling the form is no edit of the user's.
  if (form_) form_.remove_attribute(L"changed");
  if (const element msg = FindCtrl(this, "[field='Msg']")) msg.set_state(htmlayout::STATE_FOCUS);
}

bool CSmsTemplateEditor::HandleEvent(const element& he, unsigned group, void* params) {
  using namespace htmlayout;
  using W = CSmsTemplateEditor;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".tp", BUTTON_CLICK, &W::OnMacro),
      {},
  };
  return DispatchEventMap(this, map, he, group, params) || CBaseWindow::HandleEvent(he, group, params);
}

bool CSmsTemplateEditor::OnMacro(const element& button) {
  // The button's label is the macro's name: a button labelled ABC puts {.ABC.} into the message. A
  // button without a label, or a page without the message field, counts as handled and changes
  // nothing.
  const std::wstring name = button.text();
  if (name.empty()) return true;
  const element msg = FindCtrl(this, "[field='Msg']");
  if (!msg) return true;
  msg.xcall("replaceBy", {json::value(L"{." + name + L".}")});
  // An inserted macro is an edit even where the control reports no change of its own.
  if (form_) form_.set_attribute(L"changed", L"true");
  return true;
}

void CSmsTemplateEditor::OnSave() {
  const std::wstring name = Trim(GetCtrlText(this, "[field='TemplateName']", L""));
  if (name.empty()) return ShowMessage(true, L"模板名为空!", hwnd());
  const std::wstring content = GetCtrlText(this, "[field='Msg']", L"");
  // An empty content can never pass the phrase rule, so it is refused without asking first.
  if (!crm_sms::HasUnsubscribePhrase(content))
    return ShowMessage(true, L"保存失败：模板内容必须包含'回T退订'或者'退订回T'", hwnd());
  const int group = GetCtrlBool(this, "#chk_bgroupby_tradeno2", false) ? 1 : 0;
  // The one test that separates insert from update; the name check, the statement and the
  // read-back all follow it.
  const bool adding = templateId_ <= 0;
  try {
    if (adding) {
      if (SmsTemplateNameTaken(name)) return ShowMessage(true, L"该模板名已存在!", hwnd());
    } else {
      // An untouched stored template closes with 2 before any database work, so the opener does
      // not reload its list or report a save.
      if (!form_ || !form_.has_attribute(L"changed")) return CloseWithResult(this, 2);
      const std::wstring orig = GetCtrlAttr(this, "[field='TemplateName']", L"origvalue").value_or(L"");
      if (name != orig && SmsTemplateNameTaken(name)) return ShowMessage(true, L"该模板名已存在!", hwnd());
    }
  } catch (const std::exception&) {
    return ShowMessage(true, L"网络错误，请重试", hwnd());
  }
  // One statement: a lost reply is read back by the row holding what was sent, so the
  // template is never stored twice nor refused afterwards as a name taken by itself.
  bool changedMeanwhile = false;
  const db::GuardedResult r = db::GuardedChange(
      "sms template save",
      [&] {
        // The comparison with the loaded row and the write share one transaction. When the row
        // differs, the body returns before any write statement and without a commit.
        CTransactionGuard guard(CreateDbConnection());
        // Assigned afresh on each run of the body, so a repeated run cannot keep an earlier
        // answer. For a new template the first operand already settles it and loaded_ is not
        // asked.
        changedMeanwhile = !adding && !loaded_.StillAsLoaded();
        if (changedMeanwhile) return;
        if (adding)
          ExecuteSql(afterSales_ ? kSmsTemplateInsertAfterSales : kSmsTemplateInsert, {name, content, group});
        else
          ExecuteSql(kSmsTemplateUpdate, {name, content, group, templateId_});
        guard.Commit();
      },
      [&] {
        // A new template's id is not known here, so it is looked up by name and text; a stored one
        // is looked up by its id together with both values sent.
        return adding
                   ? change_outcome::HasRow("SELECT 1 FROM g_sms_template WHERE TemplateName=:p1 AND Msg=:p2",
                                            {name, content})
                   : change_outcome::HasRow(
                         "SELECT 1 FROM g_sms_template WHERE TemplateID=:p1 AND TemplateName=:p2 AND Msg=:p3",
                         {templateId_, name, content});
      });
  // The conflict message applies only when the body finished by itself. A failed run goes on to
  // Tell, and a result settled by read-back means the row already holds what was sent.
  if (changedMeanwhile && r.outcome == db::GuardedOutcome::kDone && !r.readBack)
    return ShowMessage(true, L"短信模板已经被系统或者其它人员修改，请重新打开后再修改！", hwnd());
  // If the save was not done the window stays open, so the user can press save again without
  // retyping.
  if (change_outcome::Tell(hwnd(), r,
                           {L"保存成功", L"网络中断，短信模板未保存，已重新连接，请重新保存",
                            L"网络错误，请重试", false}) == change_outcome::Told::kNotDone)
    return;
  // The value 1 makes the template list bind again and announce the save.
  CloseWithResult(this, 1);
}

QV_REGISTER_WINDOW(CSmsTemplateDetailWindow);
QV_REGISTER_WINDOW(CSmsAfterSalesTemplateWindow);
