#include "settings/email_template/email_template_window.h"

#include <soci/soci.h>

#include <exception>

#include "app/common/dialogs.h"
#include "app/common/prompt.h"
#include "app/elements/element_helpers.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "settings/common/loaded_save.h"
#include "widgets/db_info/named_record.h"

using htmlayout::dom::element;

namespace {

constexpr wchar_t kNetworkError[] = L"网络错误，请重试";

long long FirstInt(const char* sql, const db::SqlValues& values) {
  long long n = 0;
  ForEachServerRow(
      sql, [&](const soci::row& r) { return n = db::CellInt(r, 0), false; }, values);
  return n;
}

// The server refuses a second template of a name (a save racing another client's).
bool DuplicateName(const std::exception& e) {
  return db::ErrorCode(e) == settings::kServerDuplicateKey;
}

}  // namespace

const WindowClassRegistration& CEmailTemplateWindow::Registration() {
  static const WindowClassRegistration r{"EmailTemplateWindow",
                                         "CEmailTemplateWindow",
                                         L"setting/config/email_template.html",
                                         L"邮件模板",
                                         800,
                                         600,
                                         0x90CF0000,
                                         0x52000000,
                                         0};
  return r;
}

CEmailTemplateWindow::~CEmailTemplateWindow() = default;

void CEmailTemplateWindow::OnCreate(void*) {
  content_ = FindCtrl(this, "#rt_content");
  tree_ = FindCtrl(this, "#tr_director");
  if (content_) content_.set_focus();
  TitleHadFocus = false;
}

bool CEmailTemplateWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CEmailTemplateWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new", BUTTON_CLICK, &W::OnNew),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_modify", BUTTON_CLICK, &W::OnModify),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_delete", BUTTON_CLICK, &W::OnDelete),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".tp", BUTTON_CLICK, &W::OnMacro),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tr_director", SELECT_SELECTION_CHANGED, &W::OnChosen),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_FOCUS, "#edt_mailtitle, #rt_content", FOCUS_GOT | SINKING, &W::OnFocus),
      QV_EVENT(HANDLE_FOCUS, "#edt_mailtitle, #rt_content", FOCUS_GOT, &W::OnFocus),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

int CEmailTemplateWindow::ChosenTemplate() {
  return tree_ ? ValueToInt(GetElementValue(tree_), 0) : 0;
}

bool CEmailTemplateWindow::OnFocus(const element& target) {
  TitleHadFocus = target.get_attribute(L"id", L"") == L"edt_mailtitle";
  return true;
}

bool CEmailTemplateWindow::AskName(const wchar_t* defaultText, std::wstring& name) {
  std::wstring answer;
  if (!PromptText(answer, L"请输入邮件模板名称", hwnd(), L"邮件模板名称", defaultText, kPromptLine, nullptr))
    return false;
  name = Trim(answer);
  if (!name.empty()) return true;
  ShowMessage(false, L"模板名称不能为空!", hwnd());
  return false;
}

// False after a failed count (told); `taken` then stays false.
bool CEmailTemplateWindow::NameTaken(const std::wstring& name, const std::wstring* currentName, bool& taken) {
  taken = false;
  long long n = 0;
  try {
    n = FirstInt("SELECT COUNT(*) FROM g_cfg_mailtemplate WHERE TemplateName = :p1 ", {name});
  } catch (const std::exception&) {
    ShowMessage(false, kNetworkError, hwnd());
    return false;
  }
  // A rename onto its own name finds the template itself.
  taken = currentName && name == *currentName ? n > 1 : n >= 1;
  if (taken) ShowMessage(false, L"该模板名称已存在!", hwnd());
  return true;
}

bool CEmailTemplateWindow::CreateTemplate(const std::wstring& name, int* newId) {
  try {
    ExecuteSql("INSERT INTO g_cfg_mailtemplate SET TemplateName=:p1", {name});
    if (newId) *newId = static_cast<int>(FirstInt("SELECT LAST_INSERT_ID() ", {}));
  } catch (const std::exception& e) {
    ShowMessage(false, DuplicateName(e) ? L"该模板名称已存在!" : kNetworkError, hwnd());
    return false;
  }
  return true;
}

void CEmailTemplateWindow::OnNew() {
  std::wstring name;
  bool taken = false;
  if (!AskName(L"", name) || !NameTaken(name, nullptr, taken) || taken) return;
  if (!CreateTemplate(name, nullptr)) return;
  ShowMessage(false, L"新建模板成功!", hwnd());
  tree_.xcall("refresh", {});
}

void CEmailTemplateWindow::OnModify() {
  const int id = ChosenTemplate();
  if (id < 1) return ShowMessage(false, L"请选择要修改的模板!", hwnd());
  std::wstring current;
  try {
    ForEachServerRow("SELECT TemplateName FROM g_cfg_mailtemplate WHERE TemplateID=:p1 ",
                     [&](const soci::row& r) { return current = qv::Utf8ToWide(db::CellText(r, 0)), false; },
                     {id});
  } catch (const std::exception&) {
    return ShowMessage(false, kNetworkError, hwnd());
  }
  std::wstring name;
  bool taken = false;
  if (!AskName(current.c_str(), name) || !NameTaken(name, &current, taken) || taken) return;
  try {
    ExecuteSql("UPDATE g_cfg_mailtemplate SET TemplateName=:p1 WHERE TemplateID=:p2", {name, id});
  } catch (const std::exception& e) {
    return ShowMessage(false, DuplicateName(e) ? L"该模板名称已存在!" : kNetworkError, hwnd());
  }
  ShowMessage(false, L"修改模板成功!", hwnd());
  tree_.xcall("refresh", {});
}

void CEmailTemplateWindow::OnDelete() {
  const int id = ChosenTemplate();
  if (id < 1) return ShowMessage(false, L"请选择要删除的模板!", hwnd());
  if (!AskYesNo(L"雀洛管理系统", hwnd(), L"确定要删除该模板?")) return;
  try {
    ExecuteSql("DELETE FROM g_cfg_mailtemplate WHERE TemplateID=:p1", {id});
  } catch (const std::exception&) {
    return ShowMessage(false, kNetworkError, hwnd());
  }
  tree_.xcall("refresh", {});
}

void CEmailTemplateWindow::LoadTemplate(int id) {
  loaded_ = change_outcome::LoadedRecord();
  if (id < 1) return;
  loaded_ = change_outcome::LoadedRecord(
      "SELECT MailTitle, bHtml, MailBody FROM g_cfg_mailtemplate WHERE TemplateID=:p1", {id});
  try {
    loaded_.Load();
  } catch (const std::exception&) {
    // A template never read refuses its save as changed rather than overwrite it.
  }
}

void CEmailTemplateWindow::OnChosen() {
  const int id = ChosenTemplate();
  std::wstring title, body;
  bool html = false;
  if (id >= 1) {
    try {
      ForEachServerRow(
          "SELECT TemplateName, IFNULL(MailBody, '')AS MailBody, MailTitle, bHtml FROM g_cfg_mailtemplate "
          "WHERE "
          "TemplateID=:p1 ",
          [&](const soci::row& r) {
            body = qv::Utf8ToWide(db::CellText(r, 1));
            title = qv::Utf8ToWide(db::CellText(r, 2));
            html = db::CellInt(r, 3) == 1;
            return false;
          },
          {id});
    } catch (const std::exception&) {
      return ShowMessage(false, kNetworkError, hwnd());
    }
  }
  LoadTemplate(id);
  SetCtrlText(this, "#edt_mailtitle", title);
  SetCtrlBool(this, "#chk_bhtml", html);
  content_.xcall("doSelectAll", {});
  content_.xcall("replaceBy", {json::value(body)});
}

bool CEmailTemplateWindow::OnMacro(const element& button) {
  const std::wstring macro = L"{." + button.text() + L".}";
  if (TitleHadFocus) {
    element title = FindCtrl(this, "#edt_mailtitle");
    title.xcall("insertText", {json::value(macro)});
    title.set_focus();
  } else {
    content_.set_focus();
    content_.xcall("replaceBy", {json::value(macro)});
  }
  return true;
}

void CEmailTemplateWindow::OnSave() {
  int id = ChosenTemplate();
  if (id < 1) {
    if (!AskYesNo(L"雀洛管理系统", hwnd(), L"当前未选中要保存的模板,是否创建新模板?")) return;
    std::wstring name;
    bool taken = false;
    if (!AskName(L"", name) || !NameTaken(name, nullptr, taken) || taken) return;
    if (!CreateTemplate(name, &id)) return;
    tree_.xcall("refresh", {});
    tree_.set_value(json::value(id));
    LoadTemplate(id);
  }
  const std::wstring title = Trim(GetCtrlText(this, "#edt_mailtitle", L""));
  if (title.empty()) return ShowMessage(false, L"邮件标题不能为空!", hwnd());
  json::value plain;
  content_.xcall("savePlainText", {}, &plain);
  const std::wstring body = plain.is_string() ? plain.get_chars() : std::wstring();
  const int html = GetCtrlBool(this, "#chk_bhtml", true) ? 1 : 0;
  const db::SqlValues values{title, html, body, id};
  settings::LoadedSave save;
  save.what = "mail template save";
  save.loaded = &loaded_;
  save.changedText = L"邮件模板已经被系统或者其它人员修改，请重新打开后再修改！";
  save.write = [&] {
    ExecuteSql("UPDATE g_cfg_mailtemplate SET MailTitle=:p1, bHtml=:p2, MailBody=:p3 WHERE TemplateID=:p4",
               values);
    return std::wstring();
  };
  save.stored = [&] {
    return change_outcome::HasRow(
        "SELECT 1 FROM g_cfg_mailtemplate WHERE MailTitle=:p1 AND bHtml=:p2 AND MailBody=:p3 AND "
        "TemplateID=:p4",
        values);
  };
  save.texts = {L"保存成功!", L"网络中断，邮件模板未保存，已重新连接，请重新保存", kNetworkError, true};
  // The window stays open: the next save compares with what this one stored.
  if (settings::SaveLoaded(hwnd(), save) != change_outcome::Told::kNotDone) LoadTemplate(id);
}

QV_REGISTER_WINDOW(CEmailTemplateWindow);
