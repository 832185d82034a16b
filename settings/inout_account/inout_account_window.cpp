/*
 * Creates or edits one row of g_cfg_inoutaccountlist. OnCreate keeps the id, lets the form bind
 * the row and stores the saved fields as one text in loaded_. OnSave tests the name and then
 * splits: a new account goes through the form's own insert, an edit through SaveEdit, which
 * compares loaded_ with the row under a lock before it writes. An accountId_ of 0 stands for a new
 * account and picks the path.
 */
#include "settings/inout_account/inout_account_window.h"

#include <soci/soci.h>

#include <exception>
#include <string>

#include "app/common/change_outcome.h"
#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "db/soci/db_error.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "widgets/db_info/named_record.h"

using htmlayout::dom::element;

namespace {

constexpr wchar_t kAccountChanged[] = L"该账户已被他人修改，请关闭后重新打开再保存!";

// The fields the editor saves, in the update's order; the id comes last.
const char* const kAccountFields[] = {"AccountName", "AccountType", "bBlockUp", "bCHK", "OrderPos"};

// The saved fields as one text, to tell whether another editor changed the account
// since this one loaded it; false when it does not exist.
bool ReadAccountFields(int id, bool lock, std::wstring& fields) {
  bool found = false;
  // FOR UPDATE holds the row until the transaction ends, so a locked read makes sense only inside
  // one, as in SaveEdit. OnCreate reads without it.
  ForEachServerRow(std::string("SELECT AccountName, AccountType, bBlockUp, bCHK, OrderPos FROM "
                               "g_cfg_inoutaccountlist WHERE AccountID=:AccountID") +
                       (lock ? " FOR UPDATE" : ""),
                   [&](const soci::row& r) {
                     found = true;
                     fields.clear();
                     // The \x1 between cells keeps neighbouring values apart: "ab","c" and
                     // "a","bc" would otherwise give the same text and hide a change.
                     for (std::size_t i = 0; i < r.size(); ++i)
                       fields += (i ? L"\x1" : L"") + qv::Utf8ToWide(db::CellText(r, i));
                     return false;
                   },
                   {id});
  return found;
}

}  // namespace

const WindowClassRegistration& CInOutAccountWindow::Registration() {
  static const WindowClassRegistration r{"InOutAccountWindow",
                                         "CInOutAccountWindow",
                                         L"setting/config/inout_account.html",
                                         L"收支账户",
                                         500,
                                         400,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

void CInOutAccountWindow::OnCreate(void* param) {
  name_ = FindCtrl(this, "#edt_accountname");
  // The id is copied out of the caller's int here; the pointer itself is not kept.
  accountId_ = param ? *static_cast<const int*>(param) : 0;
  if (!param) return SetTitle(L"新建收支账户");
  SetTitle(L"编辑收支账户");
  FindCtrl(this, "#account_info")
      .xcall("bind", {json::value("cfg_single_account_info"), json::value(accountId_)});
  // Must follow the bind, which fills the field: the attribute is to hold the stored name, not the
  // text from before loading.
  name_.set_attribute(L"orig_value", ElementValueText(name_, L""));
  // A failed read leaves loaded_ empty. Five cells always carry four separators, so an empty text
  // equals no row and SaveEdit then refuses to write.
  db::GuardedRead("g_cfg_inoutaccountlist fields", [&] { ReadAccountFields(accountId_, false, loaded_); });
}

bool CInOutAccountWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &CInOutAccountWindow::OnSave),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CInOutAccountWindow::OnSave() {
  // As entered: a name of blanks is a name here.
  const std::wstring name = ElementValueText(name_, L"");
  if (name.empty()) return ShowMessage(false, L"账户名不能为空!", hwnd());
  long long count = 0;
  const db::GuardedResult counted = db::GuardedRead("g_cfg_inoutaccountlist by AccountName", [&] {
    // Reset inside the body, so a second run after a reconnect does not start from an old count.
    count = 0;
    ForEachServerRow("SELECT COUNT(*) FROM g_cfg_inoutaccountlist WHERE AccountName=:AccountName;",
                     [&](const soci::row& r) { return count = db::CellInt(r, 0), false; }, {name});
  });
  if (counted.outcome != db::GuardedOutcome::kDone) {
    // With reconnectFailed set, the save ends without a message from here.
    if (!counted.reconnectFailed) ShowMessage(false, L"网络错误，请重试", hwnd());
    return;
  }
  std::wstring original;
  const bool edit = accountId_ != 0;
  // An edit that keeps its name finds its own row, a count of 1. The name as loaded goes along so
  // that this is not taken for a duplicate.
  const bool hasOriginal = edit && settings::OriginalName(name_, original);
  if (settings::NameTakenByOther(name, hasOriginal ? &original : nullptr, count))
    return ShowMessage(false, L"该账户名已存在!", hwnd());
  if (edit) return SaveEdit();
  json::value result;
  element form = FindCtrl(this, "#account_info");
  form.xcall("insert", {json::value("cfg_insert_account")}, &result);
  const int code = settings::FormResultCode(result);
  // The insert can still meet a name stored since the count above; code -2 is told as that case,
  // other non-zero codes as a plain failure.
  if (code == -2) return ShowMessage(false, L"该账户名已存在!", hwnd());
  if (code != 0) return ShowMessage(false, L"保存账户信息失败!", hwnd());
  ShowMessage(false, L"保存账户信息成功!", hwnd());
  CloseWithResult(this, 1);
}

void CInOutAccountWindow::SaveEdit() {
  // Bound as the form binds them: each field's text.
  db::SqlValues values;
  // The order of kAccountFields is binding: values[i] belongs to field i here and again in the
  // check below, and the id must stay behind them.
  for (const char* field : kAccountFields)
    values.emplace_back(qv::WideToUtf8(ElementValueText(FindCtrl(this, std::string("[field='") + field + "']"), L"")));
  values.emplace_back(accountId_);
  std::wstring refusal;
  const db::GuardedResult r = db::GuardedChange(
      "g_cfg_inoutaccountlist update",
      [&] {
        refusal.clear();
        CTransactionGuard guard(CreateDbConnection());
        std::wstring now;
        // Compared under the row lock, so no other editor can change the account between this test
        // and the update.
        if (!ReadAccountFields(accountId_, true, now) || now != loaded_) {
          refusal = kAccountChanged;
          // Leaving this way still ends the body normally, so the outcome can be kDone with
          // nothing written; refusal tells the two apart.
          return;
        }
        try {
          ExecuteSql("cfg_update_account", values);
        } catch (const std::exception& e) {
          // The unique name: another editor took it since the check.
          if (db::ErrorCode(e) != 1062) throw;
          refusal = L"该账户名已存在!";
          return;
        }
        guard.Commit();
      },
      [&] {
        std::string sql = "SELECT 1 FROM g_cfg_inoutaccountlist WHERE AccountID=:AccountID";
        db::SqlValues where{accountId_};
        // Tells whether the row already holds the sent values. The text grows to
        // "AccountID=:AccountID AND AccountName=:v0 AND AccountType=:v1" and so on to :v4; the
        // loop stops before the id at the end of values, which is already bound first.
        for (size_t i = 0; i < std::size(kAccountFields); ++i) {
          sql += std::string(" AND ") + kAccountFields[i] + "=:v" + std::to_string(i);
          where.push_back(values[i]);
        }
        return change_outcome::HasRow(sql, where);
      });
  // Tested before Tell, which would otherwise report a refused edit as saved.
  if (r.outcome == db::GuardedOutcome::kDone && !refusal.empty()) return ShowMessage(false, refusal, hwnd());
  const change_outcome::Told told = change_outcome::Tell(
      hwnd(), r,
      {L"保存账户信息成功!", L"网络中断，账户信息未保存，已重新连接，请重新保存", L"保存账户信息失败!", true});
  // Any answer but kDone keeps the window open with the user's entries.
  if (told == change_outcome::Told::kDone) CloseWithResult(this, 1);
}

QV_REGISTER_WINDOW(CInOutAccountWindow);
