/*
 * Creates or edits one member level through a bound form. OnCreate takes the level's id, fills the
 * form and keeps a snapshot of the record along with the original name. OnSave checks the fields,
 * then the name's uniqueness, and writes inside a guarded transaction that first compares the
 * snapshot with the database. The window closes with 1 once the level is stored and stays open
 * after a refusal, so the user can correct the entries and save again.
 */
#include "crm/member_level/member_level_window.h"

#include <soci/soci.h>

#include <exception>

#include "app/common/change_outcome.h"
#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/decimal.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "widgets/db_info/named_record.h"
#include "widgets/fields/input_filter.h"

using htmlayout::dom::element;

namespace {

// Shared by OnCreate and OnSave, which must address the same fields.
constexpr char kLevelName[] = "[field='LevelName']";
constexpr char kLevelPoints[] = "[field='PoitsMin']";

}  // namespace

const WindowClassRegistration& CMemberLevelWindows::Registration() {
  static const WindowClassRegistration r{"MemberLevelWindows",
                                         "CMemberLevelWindows",
                                         L"setting/config/member_level.html",
                                         L"会员等级",
                                         500,
                                         400,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

CMemberLevelWindows::~CMemberLevelWindows() { form_ = element(); }

void CMemberLevelWindows::OnCreate(void* param) {
  form_ = FindCtrl(this, "#t_unitinfo");
  // No parameter and an id of 0 both mean a new level; levelId_ later decides between insert and
  // update.
  levelId_ = param ? *static_cast<const int*>(param) : 0;
  if (levelId_ == 0) {
    SetTitle(L"新建会员等级");
  } else {
    SetTitle(L"编辑会员等级");
    json::value answer;
    if (form_) form_.xcall("bind", {json::value("cfg_member_level"), json::value(levelId_)}, &answer);
    // The window stays open after a failed bind; the message is all that tells the user the fields
    // may not hold the level's values.
    if (answer.is_map() && answer.get_item("code").get(0) != 0) ShowMessage(true, L"网络错误，请重试", hwnd());
    // The snapshot holds the stored values as they were at opening, and OnSave asks it whether
    // they still stand.
    loaded_ = change_outcome::LoadedRecord(
        "SELECT LevelName, PoitsMin, PriceDis, Remark, bBlockUp FROM g_customer_memberlevel WHERE "
        "LevelID=:LevelID",
        {levelId_});
    try {
      loaded_.Load();
    } catch (const std::exception&) {
      // A level never read refuses its save as changed rather than overwrite it.
    }
  }
  // Taken after the bind, so an edited level keeps the name it was loaded with while the user
  // types over the field.
  if (const element name = FindCtrl(this, kLevelName)) name.set_attribute(L"orig_value", ElementValueText(name, L""));
}

bool CMemberLevelWindows::HandleEvent(const element& he, unsigned group, void* params) {
  using namespace htmlayout;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &CMemberLevelWindows::OnSave),
      {},
  };
  return DispatchEventMap(this, map, he, group, params) || CBaseWindow::HandleEvent(he, group, params);
}

void CMemberLevelWindows::OnSave() {
  const element nameEdit = FindCtrl(this, kLevelName);
  const std::wstring name = Trim(GetCtrlText(this, kLevelName, L""));
  if (name.empty()) return ShowMessage(true, L"级别名称不能为空!", hwnd());
  // The fields' filters are not enforced while typing: letters are refused here, by name,
  // rather than by the server's answer to the write.
  const std::wstring points = Trim(GetCtrlText(this, kLevelPoints, L""));
  // The filter accepts a minus at any position, so the rest limits it to a leading sign with
  // digits after it: -5 passes, while 5-3, --5 and a lone minus are refused.
  const bool wholePoints = field_filter::PassesInputFilter(L"-0~9", points) &&
                           points.find(L'-', 1) == std::wstring::npos && points != L"-";
  if (!wholePoints) return ShowMessage(true, L"“满足积分”只能输入数字", hwnd());
  if (!field_filter::PassesInputFilter(L".0~9", Trim(GetCtrlText(this, "[field='PriceDis']", L""))))
    return ShowMessage(true, L"“级别折扣”只能输入数字和小数点", hwnd());
  // Compared as a number, so 0 and 0.00 are refused alike.
  if (decimal(Trim(GetCtrlText(this, "[field='PriceDis']", L""))).IsZero())
    return ShowMessage(true, L"级别折扣不能为0!", hwnd());
  long long count = 0;
  try {
    // Counts every level of that name, including the one being edited.
    ForEachServerRow("SELECT COUNT(*) FROM g_customer_memberlevel WHERE LevelName=:LevelName ;",
                     [&](const soci::row& r) { return count = db::CellInt(r, 0), false; }, {db::SqlValue(name)});
  } catch (const std::exception&) {
    return ShowMessage(true, L"网络错误，请重试", hwnd());
  }
  std::wstring original;
  // Saving level Gold under its own name finds a count of 1, which is itself, and passes. A new
  // level called Gold, or another level renamed to it, is refused.
  const bool keepsOwnName = levelId_ != 0 && settings::OriginalName(nameEdit, original) && Trim(original) == name;
  if (count >= 1 && !keepsOwnName) return ShowMessage(true, L"该单位名已存在!", hwnd());
  // The form writes its fields as they stand: the trimmed name, and 0 for empty points.
  SetCtrlText(this, kLevelName, name);
  if (Trim(GetCtrlText(this, kLevelPoints, L"")).empty()) SetCtrlText(this, kLevelPoints, L"0");
  // A lost reply is read back by the level's name (unique, and checked above), so the
  // level is never stored twice nor refused afterwards as a name taken by itself.
  int code = 0;
  // Set inside the guarded change together with code, and read after it to choose the message.
  bool changedMeanwhile = false;
  // The first function makes the change; the second looks up whether it was stored when the reply
  // was lost.
  const db::GuardedResult r = db::GuardedChange(
      "member level save",
      [&] {
        // Opened before the comparison, so the check and the write belong to one transaction.
        CTransactionGuard guard(CreateDbConnection());
        changedMeanwhile = levelId_ != 0 && !loaded_.StillAsLoaded();
        // Leaves without a commit and before the form is asked to write anything.
        if (changedMeanwhile) return;
        json::value result;
        if (levelId_ != 0)
          form_.xcall("update", {json::value("cfg_member_level_update"), json::value(levelId_)}, &result);
        else
          form_.xcall("insert", {json::value("cfg_member_level_insert")}, &result);
        code = settings::FormResultCode(result);
        // The form reports a lost connection as a plain code. Raising it lets the guarded change
        // treat it as a lost reply, not as an ordinary refusal.
        if (db::IsConnectionLost(code)) change_outcome::RaiseOnFormFailure(result);
        // With any other code the guard goes out of scope uncommitted, so a refused write leaves
        // nothing behind.
        if (code == 0) guard.Commit();
      },
      [&] {
        // An edit is looked up by id and name together, since the name alone could belong to
        // another level. A new level has no id known here, so its name has to do.
        return levelId_ != 0 ? change_outcome::HasRow(
                                   "SELECT 1 FROM g_customer_memberlevel WHERE LevelID=:LevelID AND "
                                   "LevelName=:LevelName",
                                   {levelId_, name})
                             : change_outcome::HasRow(
                                   "SELECT 1 FROM g_customer_memberlevel WHERE LevelName=:LevelName", {name});
      });
  // After a read-back the lookup has decided the outcome, and code may stem from the attempt whose
  // reply was lost. It is therefore judged only when the change finished without one.
  if (r.outcome == db::GuardedOutcome::kDone && !r.readBack) {
    if (changedMeanwhile)
      return ShowMessage(true, L"会员等级已经被系统或者其它人员修改，请重新打开后再修改！", hwnd());
    // A name taken by someone else between the count above and the write gets the same message as
    // the earlier check.
    if (code == -2) return ShowMessage(true, L"该单位名已存在!", hwnd());
    if (code != 0) return ShowMessage(true, L"保存失败!", hwnd());
  }
  // Reached with a stored level or with a failure that the guarded change itself reports. Only
  // kNotDone keeps the window and its entries open for another attempt.
  switch (change_outcome::Tell(
      hwnd(), r, {L"保存成功!", L"网络中断，会员等级未保存，已重新连接，请重新保存", L"保存失败!", true})) {
    case change_outcome::Told::kNotDone:
      return;
    default:
      CloseWithResult(this, 1);
  }
}

QV_REGISTER_WINDOW(CMemberLevelWindows);
