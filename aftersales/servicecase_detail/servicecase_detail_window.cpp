// The service-case detail: the case form, its change log text, the save guarded by
// the case's last change time, and the stamped handling notes.
#include "aftersales/servicecase_detail/servicecase_detail_window.h"

#include <soci/soci.h>

#include <exception>
#include <string>

#include "aftersales/casetype/casetype_window.h"
#include "app/binding/cell_format.h"
#include "app/common/change_outcome.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "platform/win/dialogs.h"
#include "services/basic_tools/current_user.h"
#include "services/sales_service_utils/sellback_types.h"

using htmlayout::dom::element;

namespace {

constexpr wchar_t kCaseCaption[] = L"雀洛管理系统";
constexpr wchar_t kCaseNetworkError[] = L"网络错误，请重试";
constexpr char kCaseTypeTreeKey[] = "services_casetype_all_tree";
// The fields that take part in the change log, in page order.
constexpr wchar_t kLoggedFields[] =
    L"#fd_caseinfo input, #fd_caseinfo widget, #fd_caseinfo plaintext, #fd_dispatch widget, #fd_dispatch input";

void CaseTell(win::HWND owner, const std::wstring& text) { win::MessageBoxW(owner, text.c_str(), kCaseCaption, win::MB_OK); }

// What a field shows: a text's value, a drop-down's caption; false for fields that take no part.
bool ShownValue(const element& e, std::wstring& out) {
  // Of the widgets only drop-downs count, by their visible caption, so the log shows names instead
  // of ids. An input without a type is treated as text; check boxes and other input types are left
  // out.
  const std::wstring tag = e.tag();
  if (tag == L"widget") {
    if (e.get_attribute(L"type", L"") != L"select-dropdown") return false;
    const element caption = e.find_first(L":root > caption");
    out = caption ? caption.text() : L"";
    return true;
  }
  if (tag == L"input" && e.get_attribute(L"type", L"text") != L"text") return false;
  out = ElementValueText(e, L"");
  return true;
}

// The locking form must run inside a transaction, or the row lock would not last until the save. A
// missing case or a null time gives an empty string. Both forms use the same format, because the
// results are compared as text.
std::wstring ReadLastModify(int caseId, bool lock) {
  std::wstring out;
  ForEachServerRow(
      lock ? "select LastModifyTime from g_services_caselist where CaseID=:CaseID FOR UPDATE"
           : "select LastModifyTime from g_services_caselist where CaseID=:CaseID",
      [&](const soci::row& r) {
        if (r.get_indicator(0) != soci::i_null) FormatCellText(r, 0, db::ColumnType(r, 0), kFormDataFormat, out);
        return false;
      },
      {caseId});
  return out;
}

// A form call's failure map becomes an exception with its text.
void CheckFormCall(const json::value& r, bool updating) {
  // The two calls signal success in opposite ways. An update must answer with a map whose code is
  // 0, while a bind fails precisely when it answers with a map. So {code: 0} passes for an update
  // and throws for a bind.
  if (updating ? (r.is_map() && ValueToInt(r.get_item("code"), -1) == 0) : !r.is_map()) return;
  const std::wstring text = r.is_map() ? ValueToText(r.get_item("error"), L"", false) : L"";
  throw std::runtime_error(qv::WideToUtf8(text));
}

}  // namespace

const WindowClassRegistration& CServicesCaseDetailWindow::Registration() {
  static const WindowClassRegistration r{"ServicesCaseDetailWindow", "CServicesCaseDetailWindow",
                                         L"sales_service/servicescase/servicecase_detail.html", L"事务处理", 800, 600,
                                         0x928C0000, 0x928C0000, 0};
  return r;
}

void CServicesCaseDetailWindow::OnCreate(void* param) {
  const json::value* map = static_cast<const json::value*>(param);
  // A null parameter, a value that is not a map or a missing CaseID all end as 0, which is refused
  // below by closing with -1.
  caseId_ = map && map->is_map() ? ValueToInt(map->get_item("CaseID"), 0) : 0;
  const bool view = map && map->is_map() && ValueToInt(map->get_item("bView"), 0) != 0;
  if (caseId_ < 1) {
    CaseTell(hwnd(), L"无效的界面交互,请重新打开窗口!");
    CloseWithResult(this, -1);
    return;
  }
  // The case types are loaded before the form is bound, because ShowCaseType can only show a type
  // whose option is already in the tree. The type id itself arrives with the form, in
  // #sp_casetype.
  try {
    LoadCaseTypes();
    if (element form = FindCtrl(this, "#main_div"))
      {
        json::value r;
        form.xcall("bind", {json::value("servicescase_detail_info"), json::value(caseId_)}, &r);
        CheckFormCall(r, false);
      }
    ReloadLog();
    ShowCaseType(GetCtrlInt(this, "#sp_casetype", 0));
    lastModify_ = ReadLastModify(caseId_, false);
  } catch (const std::exception& e) {
    const std::wstring text = db::ErrorMessageW(e);
    CaseTell(hwnd(), text.empty() ? kCaseNetworkError : text);
  }
  // View mode keeps the window open for reading: the form and the append button are disabled and
  // the save area is hidden.
  if (view) {
    SetCtrlState(this, "#main_div", htmlayout::STATE_DISABLED, 0);
    SetCtrlState(this, "#btn_append", htmlayout::STATE_DISABLED, 0);
    if (element save = FindCtrl(this, "#savearea")) save.set_style_attribute(L"display", L"none");
  }
  if (!Trim(GetCtrlText(this, "#edt_tradeno", L"")).empty())
    SetCtrlState(this, "#sel_shop", htmlayout::STATE_DISABLED, 0);
  // The starting texts are noted only now, when the form and the type caption are filled. Taken
  // earlier, the loading itself would appear in the change log as edits by the user.
  for (element e : root().select_all(kLoggedFields)) {
    std::wstring shown;
    if (ShownValue(e, shown)) e.set_attribute(L"orig_value", shown);
  }
}

bool CServicesCaseDetailWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CServicesCaseDetailWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_append", BUTTON_CLICK, &W::OnAppend),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_select_type", BUTTON_CLICK, &W::OnSelectType),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_thecause", SELECT_SELECTION_CHANGED, &W::OnTypeChosen),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_cancel", BUTTON_CLICK, &W::OnCancel),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CServicesCaseDetailWindow::LoadCaseTypes() {
  element sel = FindCtrl(this, "#sel_thecause");
  if (!sel) return;
  // Filling the tree again replaces the options, so the id on the caption is remembered and shown
  // once more afterwards. On the first load there may be none, and 0 skips that step.
  const int keep = GetCtrlAttrOr(this, "#sel_thecause > caption", L"value", 0);
  if (element group = sel.find_first(L":root > popup > optgroup")) group.clear_children();
  sel.xcall("bind_tree", {json::value(qv::Utf8ToWide(kCaseTypeTreeKey))});
  if (keep) ShowCaseType(keep);
}

// The caption shows the node's own name and carries its id, which the save stores.
void CServicesCaseDetailWindow::ShowCaseType(int typeId) {
  element sel = FindCtrl(this, "#sel_thecause");
  element caption = sel ? sel.find_first(L":root > caption") : element();
  // Type 0, or below an id that is not in the tree, leaves the caption as it is instead of
  // blanking it.
  if (!caption || typeId == 0) return;
  const element option = sel.find_first(L"option[value='" + std::to_wstring(typeId) + L"']");
  if (!option) return;
  sel.set_value(json::value(typeId));
  caption.set_text(casetype::NodeName(option));
  caption.set_attribute(L"value", std::to_wstring(typeId));
}

bool CServicesCaseDetailWindow::OnTypeChosen(const element&, void*) {
  const int id = GetCtrlInt(this, "#sel_thecause", 0);
  if (id != 0) {
    ShowCaseType(id);
  } else if (element caption = FindCtrl(this, "#sel_thecause > caption")) {
    // Without this, choosing the empty entry would leave the old id on the caption, and OnSave
    // would store the former type.
    caption.remove_attribute(L"value");
  }
  return true;
}

void CServicesCaseDetailWindow::OnSelectType() {
  int picked = 0;
  if (RunWindowModalByName("CaseTypeWindows", hwnd(), &picked, nullptr) != 1) return;
  // The tree is read again before the pick is shown, since a type added in that window has no
  // option here yet. If the reload fails the pick is still tried against what the list holds.
  try {
    LoadCaseTypes();
  } catch (const std::exception&) {
    CaseTell(hwnd(), kCaseNetworkError);
  }
  if (picked != 0) ShowCaseType(picked);
}

// Result 2 lets the caller tell a cancel from 1, which follows a save, and -1, which means an
// invalid case.
void CServicesCaseDetailWindow::OnCancel() { CloseWithResult(this, 2); }

void CServicesCaseDetailWindow::ReloadLog() {
  if (element log = FindCtrl(this, "#tb_loglist"))
  {
    json::value r;
    log.xcall("bind", {json::value("services_case_log_caseid"), json::value(caseId_)}, &r);
    CheckFormCall(r, false);
  }
}

// Compares each logged field with its orig_value. A field whose ct label is X, changed from A to
// B, adds X从"A"修改为"B"; to the text. With no changes only the opening words remain, and OnSave
// still writes that line.
std::wstring CServicesCaseDetailWindow::ServiceCaseChangeLog() {
  std::wstring text = L"修改事务:";
  for (element e : root().select_all(kLoggedFields)) {
    std::wstring now;
    if (!ShownValue(e, now)) continue;
    const std::wstring old = e.get_attribute(L"orig_value", L"");
    if (now == old) continue;
    text += e.get_attribute(L"ct", L"") + L"从\"" + old + L"\"修改为\"" + now + L"\"; ";
  }
  return text;
}

void CServicesCaseDetailWindow::OnSave() {
  // An empty subject only needs a confirmation, while empty case text is refused outright.
  if (Trim(GetCtrlText(this, "#edt_summary", L"")).empty() &&
      win::MessageBoxW(hwnd(), L"该事物主题为空，确定是否继续？", kCaseCaption, win::MB_YESNO | win::MB_ICONINFORMATION) !=
          win::IDYES)
    return;
  if (Trim(GetCtrlText(this, "#edt_caseinfo", L"")).empty()) return CaseTell(hwnd(), L"事务内容为空!");
  const int caseType = GetCtrlAttrOr(this, "#sel_thecause > caption", L"value", 0);
  // The chosen id is copied from the caption to the field that OnCreate reads the type from,
  // before the form is sent.
  SetCtrlText(this, "#sp_casetype", std::to_wstring(caseType));
  // Built once, outside the change, so a repeated run writes the same log text.
  const std::wstring log = ServiceCaseChangeLog();
  bool changedMeanwhile = false;
  std::wstring refused;
  // The form and its log line go together; a lost reply is read back from that line.
  const db::GuardedResult g = change_outcome::RunLogged("service case save", "g_services_caselog", [&]() -> std::wstring {
    changedMeanwhile = false;
    // Locked until the commit: a change another user saves meanwhile waits, and one
    // saved since the case was opened is refused.
    if (ReadLastModify(caseId_, true) != lastModify_) {
      changedMeanwhile = true;
      return L"事务已被修改，请重新加载！";
    }
    json::value args = json::value::make_map();
    args.set_item("CaseID", json::value(caseId_));
    json::value r;
    if (element form = FindCtrl(this, "#main_div")) form.xcall("update", {json::value("servicescase_detail_update"), args}, &r);
    CheckFormCall(r, true);
    // A failed log insert throws, so the form's change is not committed without its log line.
    if (!SalesServiceUtils::InsertServiceCaseLog(caseId_, log)) throw std::runtime_error("");
    change_outcome::NoteLogRow();
    return {};
  }, refused);
  if (g.outcome == db::GuardedOutcome::kFailed && !g.readBack && !g.reconnectFailed) {
    const std::wstring text = qv::Utf8ToWide(g.message);
    CaseTell(hwnd(), L"保存失败:" + (text.empty() ? std::wstring(kCaseNetworkError) : text));
    return;
  }
  switch (change_outcome::Tell(hwnd(), g, {L"保存成功", L"网络中断，事务未保存，已重新连接，请重新保存", L""})) {
    case change_outcome::Told::kDone:
      // A refused save left the change by a normal return, so it arrives here as done, and only
      // this flag tells it from a real save. The dialog closes with 1 after the message, and the
      // user has to open the case again to see the newer data.
      if (changedMeanwhile) {
        CaseTell(hwnd(), refused);
        CloseWithResult(this, 1);
        return;
      }
      break;
    case change_outcome::Told::kNotDone:
      return;
    case change_outcome::Told::kUnknown:
      // The caller's list shows what the server holds.
      break;
  }
  CloseWithResult(this, 1);
}

void CServicesCaseDetailWindow::OnAppend() {
  std::wstring note;
  if (RunWindowModalByName("AppendHandleWindow", hwnd(), &note, nullptr) != 1) return;
  // The note is stamped with user and time before the change starts, so a second run would append
  // the same text. The note "ok" becomes "ok(name time)" followed by a carriage return.
  const std::wstring stamped = note + L"(" + BasicTools::GetCurrentUser().UserName + L" " + GetNowText() + L")\r";
  bool unchangedBefore = false;
  std::wstring refused;
  const db::GuardedResult g = change_outcome::RunLogged(
      "service case append", "g_services_caselog",
      [&] {
        // A note is appended even when someone else has changed the case, because it adds to the
        // text and replaces nothing. The comparison is only remembered, and it must be made before
        // the append moves the time on.
        unchangedBefore = ReadLastModify(caseId_, true) == lastModify_;
        ExecuteSql("servicescase_append_handleinfo", {stamped, caseId_});
        if (!SalesServiceUtils::InsertServiceCaseLog(caseId_, L"追加处理:" + stamped)) throw std::runtime_error("");
        change_outcome::NoteLogRow();
        return std::wstring();
      },
      refused);
  const change_outcome::Told told =
      change_outcome::Tell(hwnd(), g, {L"追加处理成功!", L"网络中断，处理信息未追加，已重新连接，请重试", kCaseNetworkError});
  if (told == change_outcome::Told::kNotDone) return;
  if (told == change_outcome::Told::kUnknown) {
    // The note may be there: the log shows the server, and the next save decides by
    // the change time it reads then.
    try {
      ReloadLog();
    } catch (const std::exception&) {
    }
    return;
  }
  // Opened at 10:00 with a note added at 10:05, the known time becomes 10:05 and a later save
  // passes. Had another user saved at 10:03, it stays 10:00 and the save is refused. An error here
  // is swallowed because the note is already stored; the old time then stays as well, so the next
  // save is refused instead of overwriting.
  try {
    ReloadLog();
    // The note moved the change time on; another user's change made before it must
    // still refuse the save.
    if (unchangedBefore) lastModify_ = ReadLastModify(caseId_, false);
  } catch (const std::exception&) {
  }
  if (!g.readBack) CaseTell(hwnd(), L"追加处理成功!");
}

QV_REGISTER_WINDOW(CServicesCaseDetailWindow);
