/*
 * Edits a distributor's record and books recharges, two paths that share only the distributor's
 * id, the form and its "changed" mark. OnCreate fills the form and keeps a text of the saved
 * fields in loaded_. SaveDistributor checks the input, then in one transaction compares that text
 * with the server's, checks name and ownership, writes the record and claims the ticked shops,
 * users and accounts. RechargeDistributor needs an already saved distributor and books under a key
 * held in recharge_, so that a repeat after an unknown outcome can be recognised.
 */
#include "money/distributor_detail/distributor_detail_window.h"

#include <soci/soci.h>

#include <exception>
#include <string>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/decimal.h"
#include "db/soci/db_error.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/sql_filter.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "money/common/money_entry_form.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/basic_tools/current_user.h"
#include "services/money_utils/money_bills.h"
#include "widgets/checklists/check_lists.h"

using htmlayout::dom::element;

namespace {

constexpr wchar_t kCaption[] = L"雀洛管理系统";
constexpr wchar_t kSameName[] = L"已存在同名的分销商，请重新输入!";
constexpr wchar_t kChangedMeanwhile[] = L"该分销商已被他人修改，请关闭后重新打开再保存!";
constexpr int kServerDuplicateKey = 1062;

// The text fields the record is saved from, in the statements' order.
const char* const kTextFields[] = {"DistributorName", "DistributorNO", "RankID", "LinkMan", "Tel", "Zip",
                                   "Province",        "City",          "Town",   "Adr",     "Fax", "QQ",
                                   "Email",           "Remark"};

// A table whose rows can belong to a distributor through bDistribute and DistributorID, with its
// id column for the lists and the text shown when a ticked row is already another's.
struct Owned {
  const char* table;
  const char* idColumn;
  const wchar_t* refusal;
};
const Owned kShops{"g_cfg_shoplist", "ShopID",
                   L"分销店铺设置有误，店铺列表中包含其他分销商的店铺，请确认后重试！"};
const Owned kUsers{"g_sys_userlist", "Uid",
                   L"登录账号设置有误，账号列表中包含其他分销商的登录账号，请确认后重试！"};
const Owned kAccounts{"g_cfg_inoutaccountlist", "AccountID",
                      L"分销新建订单收款账号设置有误，账户列表中包含其他分销商的收款账号，请确认后重试！"};

// The form in which the record keeps its id lists: ids 3, 5 and 9 give "3,5,9", no ids an empty
// text.
std::wstring IdText(const std::vector<int>& ids) {
  return qv::Utf8ToWide(JoinIntsA(",", ids));
}

// The callback returns false to stop at the first row, since one is enough for the answer.
bool AnyRow(const std::string& sql, const db::SqlValues& values) {
  bool any = false;
  ForEachServerRow(
      sql, [&](const soci::row&) { return any = true, false; }, values);
  return any;
}

// Rows of another distributor among the ids, locked so that a save at the same moment
// waits for this one instead of claiming them too.
bool OwnedByOther(const Owned& o, int owner, const std::vector<int>& ids) {
  // No ids means no conflict, so no statement is run. For a new distributor the owner is 0, and
  // then a row claimed by any existing distributor counts as another's.
  if (ids.empty()) return false;
  db::SqlFilter f;
  f.AddIdList(o.idColumn, ids);
  return AnyRow(std::string("SELECT 1 FROM ") + o.table + " WHERE bDistribute=1 AND DistributorID<>:p1" +
                    f.text() + " FOR UPDATE",
                {owner});
}

// Makes the rows follow the ticked ids. If 3, 5 and 7 were claimed and 5 and 9 are ticked, the
// release clears 3, 5 and 7, then 5 and 9 are set, which leaves 3 and 7 free. It must run in the
// caller's transaction after OwnedByOther: the second update does not look at the present owner,
// and a stop between the two would leave the rows released.
void Claim(const Owned& o, int distributorId, const std::vector<int>& ids, bool releaseFirst) {
  soci::session& s = *CreateDbConnection();
  if (releaseFirst)
    ExecuteWithValues(s,
                      std::string("UPDATE ") + o.table +
                          " SET bDistribute=0,DistributorID=0 WHERE bDistribute=1 AND DistributorID=:p1",
                      {distributorId});
  // Placed after the release, so clearing all users or accounts of an existing distributor still
  // frees the old ones.
  if (ids.empty()) return;
  db::SqlFilter f;
  f.AddIdList(o.idColumn, ids);
  ExecuteWithValues(
      s, std::string("UPDATE ") + o.table + " SET bDistribute=1,DistributorID=:p1 WHERE TRUE" + f.text(),
      {distributorId});
}

// The fields a save writes, as one text: what the editor loaded is compared with what
// the server holds when it saves, so a second editor's change is never overwritten.
// Balances are not among them: a recharge meanwhile is no conflict.
const char kSavedFieldsSql[] =
    "SELECT DistributorName, DistributorNO, RankID, LinkMan, Tel, Zip, Province, City, Town, Adr, Fax, QQ, Email, "
    "Remark, bBlockUp, ShopIDList, bDisablelackfee, UIDList, AccountIDList FROM g_cfg_distributorlist WHERE "
    "DistributorID=:p1";

// False when the distributor does not exist.
bool ReadSavedFields(int id, bool lock, std::wstring& fields) {
  // With lock set the row stays locked until the transaction ends, so the fields compared cannot
  // change before they are written. Loading the editor reads without it, so an open window blocks
  // nobody.
  bool found = false;
  ForEachServerRow(std::string(kSavedFieldsSql) + (lock ? " FOR UPDATE" : ""),
                   [&](const soci::row& r) {
                     found = true;
                     fields.clear();
                     // The separator keeps field borders apart: "ab" and "c" would otherwise give
                     // the same text as "a" and "bc".
                     for (std::size_t i = 0; i < r.size(); ++i)
                       fields += (i ? L"\x1" : L"") + qv::Utf8ToWide(db::CellText(r, i));
                     return false;
                   },
                   {id});
  return found;
}

// The distributor holding just what a save wrote (the values in the statements'
// order), for reading a save back after a lost reply; 0 when none.
int StoredAs(int id, const db::SqlValues& record) {
  // Placeholders are numbered in the order of the record's values: the 14 text fields take :v1 to
  // :v14, the other five :v15 to :v19. A field added to the save must be added here at the same
  // position, or values are compared with the wrong columns.
  std::string sql = "SELECT DistributorID FROM g_cfg_distributorlist WHERE ";
  db::SqlValues values = record;
  const char* const kOtherFields[] = {"bBlockUp", "ShopIDList", "bDisablelackfee", "UIDList", "AccountIDList"};
  int n = 0;
  for (const char* field : kTextFields) {
    sql += (n ? " AND " : "") + std::string(field) + "=:v" + std::to_string(n + 1);
    ++n;
  }
  for (const char* field : kOtherFields) sql += " AND " + std::string(field) + "=:v" + std::to_string(++n);
  // An edit must match its own row. A new distributor has no id yet, so it is found by its content
  // alone, and the id found is the one handed back.
  if (id > 0) {
    sql += " AND DistributorID=:id";
    values.emplace_back(id);
  }
  long long found = 0;
  ForEachServerRow(sql, [&](const soci::row& r) { return found = db::CellInt(r, 0), false; }, values);
  return static_cast<int>(found);
}

// The amount as booked: two decimals, half up; zero for a text that is no number.
decimal RechargeAmount(const std::wstring& typed) {
  // An empty text counts as 0.0. Rounding comes before the caller's check for a positive amount,
  // so "0.004" becomes 0.00 and is refused instead of being booked as nothing.
  try {
    const decimal d(typed.empty() ? std::wstring(L"0.0") : typed);
    const std::string two = d.ToString(2);
    return two.empty() ? decimal(0) : decimal(two);
  } catch (const std::exception&) {
    return decimal(0);
  }
}

// Reads a balance cell for adding a recharge to it. Blank or unreadable text counts as zero, and
// unlike RechargeAmount nothing is rounded here; the caller rounds the sum when showing it.
decimal CellAmount(const std::wstring& shown) {
  try {
    return Trim(shown).empty() ? decimal(0) : decimal(Trim(shown));
  } catch (const std::exception&) {
    return decimal(0);
  }
}

}  // namespace

const WindowClassRegistration& CDistributorDetailWindow::Registration() {
  static const WindowClassRegistration r{"DistributorDetailWindow",
                                         "CDistributorDetailWindow",
                                         L"money/distributor/distributor_detail.html",
                                         L"编辑分销商目录",
                                         600,
                                         400,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

CDistributorDetailWindow::~CDistributorDetailWindow() = default;

void CDistributorDetailWindow::OnCreate(void* param) {
  // A null pointer, zero or a negative id all open the window for a new distributor.
  const int* id = static_cast<const int*>(param);
  distributorId_ = id && *id > 0 ? *id : 0;
  form_ = FindCtrl(this, "#distributor_info");
  if (!form_) return;
  if (distributorId_ > 0) {
    json::value answer;
    // Has to come before the loop below, which reads the id lists from the attributes of the bound
    // form.
    form_.xcall("bind", {json::value("sta_distri_get_distributor_info"), json::value(distributorId_)},
                &answer);
    const struct {
      const wchar_t* attr;
      const char* list;
    } lists[] = {{L"data-ShopIDList", "#sel_shop"},
                 {L"data-UIDList", "#sel_user"},
                 {L"data-AccountIDList", "#sel_distri_acc"}};
    // Ticks each check list from its id text. The caption is rebuilt explicitly after the value is
    // set; an empty id text leaves the list as it is.
    for (const auto& l : lists) {
      const std::wstring ids = form_.get_attribute(l.attr, L"");
      if (const element checks = FindCtrl(this, l.list); checks && !ids.empty()) {
        htmlayout::dd_checks_behavior::SetValue(checks, json::value(ids));
        htmlayout::dd_checks_behavior::RebuildCaption(checks);
      }
    }
  }
  // The state a later save is compared with. If this read fails, loaded_ stays empty; an existing
  // record's text has at least its 18 separators, so a changed edit is then refused rather than
  // written unchecked.
  if (distributorId_ > 0)
    db::GuardedRead("distributor fields", [&] { ReadSavedFields(distributorId_, false, loaded_); });
  // Last, so that changes caused by filling the form do not count as the user's edits.
  form_.remove_attribute(L"changed");
}

bool CDistributorDetailWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CDistributorDetailWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::SaveDistributor),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_rechange", BUTTON_CLICK, &W::RechargeDistributor),
      {},
  };
  // Runs before dispatch, so a change is noted whether or not a handler takes the event.
  if (group == HANDLE_BEHAVIOR_EVENT) MarkChanged(*static_cast<BEHAVIOR_EVENT_PARAMS*>(prm));
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CDistributorDetailWindow::MarkChanged(const htmlayout::BEHAVIOR_EVENT_PARAMS& p) {
  // Skips the sinking phase of an event on its way down to its target.
  if (!form_ || (p.cmd & htmlayout::SINKING)) return;
  // Drops the phase and flag bits above the low twelve, leaving the bare event code for the
  // comparison.
  const unsigned cmd = p.cmd & 0xFFF;
  if (cmd != htmlayout::EDIT_VALUE_CHANGED && cmd != htmlayout::SELECT_SELECTION_CHANGED &&
      cmd != htmlayout::BUTTON_STATE_CHANGED)
    return;
  // Walks up from the changed element; only a change inside the form, or on the form itself, sets
  // the mark.
  for (element e = p.heTarget; e; e = e.parent())
    if (e == form_) return form_.set_attribute(L"changed", L"true");
}

// A missing control or a value that is no array gives an empty list, which SaveDistributor refuses
// for shops but accepts for users and accounts.
std::vector<int> CDistributorDetailWindow::Ticked(const char* selector) {
  std::vector<int> ids;
  const element checks = FindCtrl(this, selector);
  if (!checks) return ids;
  const json::value v = htmlayout::dd_checks_behavior::GetValue(checks);
  for (int i = 0; v.is_array() && i < v.length(); ++i) {
    const json::value item = v.get_item(i);
    // Items may be numbers or texts; what cannot be read as a number becomes 0.
    ids.push_back(item.is_int() ? item.get(0) : ValueToInt(item, 0));
  }
  return ids;
}

void CDistributorDetailWindow::SaveDistributor() {
  const std::wstring name = Trim(GetCtrlText(this, "[field='DistributorName']", L""));
  if (name.empty()) return ShowMessage(false, L"请输入分销商名称!", hwnd());
  const std::wstring rank = Trim(GetCtrlText(this, "[field='RankID']", L""));
  if (rank.empty() || rank == L"0") return ShowMessage(false, L"请选择分销商级别!", hwnd());
  const std::vector<int> shops = Ticked("#sel_shop");
  if (shops.empty()) return ShowMessage(false, L"请选择分销店铺", hwnd());
  const std::vector<int> users = Ticked("#sel_user");
  if (users.size() > 10) return ShowMessage(false, L"分销商登录账号不能超过10个！", hwnd());
  const std::vector<int> accounts = Ticked("#sel_distri_acc");
  // An existing distributor without edits closes as a success and writes nothing. It stands after
  // the input checks, so an unchanged record that fails one of them is still refused.
  if (distributorId_ > 0 && form_ && !form_.get_attribute(L"changed")) return CloseWithResult(this, 1);

  // In the order of the save statements' placeholders.
  db::SqlValues record;
  // The order is shared by both save statements and by StoredAs: the 14 text fields, then the
  // blocked flag, shop ids, the bDisablelackfee flag, user ids and account ids. Moving one here
  // alone would put values into other columns.
  for (const char* field : kTextFields)
    record.emplace_back(GetCtrlText(this, std::string("[field='") + field + "']", L""));
  record.emplace_back(GetCtrlBool(this, "[field='bBlockUp']") ? 1 : 0);
  record.emplace_back(IdText(shops));
  record.emplace_back(GetCtrlBool(this, "[field='bDisablelackfee']") ? 1 : 0);
  record.emplace_back(IdText(users));
  record.emplace_back(IdText(accounts));

  const wchar_t* refusal = nullptr;
  int storedId = 0;
  // The second function is the read-back: it looks for a record holding just these values, so a
  // commit whose reply was lost can be told from one that never happened.
  const db::GuardedResult r = db::GuardedChange("distributor save", [&] {
    // Cleared at the start of the body, so a refusal from an earlier run could not outlive it.
    refusal = nullptr;
    CTransactionGuard guard(CreateDbConnection());
    if (distributorId_ > 0) {
      std::wstring now;
      // Locks the record, then compares it with what was loaded. A distributor deleted meanwhile
      // is refused with the same text as a changed one.
      if (!ReadSavedFields(distributorId_, true, now) || now != loaded_) {
        refusal = kChangedMeanwhile;
        return;
      }
    }
    long long sameName = 0;
    // The trimmed name is looked up with a lock. Finding this distributor's own row is no
    // conflict, which lets an edit keep its name.
    ForEachServerRow("select DistributorID from g_cfg_distributorlist where DistributorName=:p1 FOR UPDATE",
                     [&](const soci::row& row) { return sameName = db::CellInt(row, 0), false; },
                     {db::SqlValue(name)});
    if (sameName != 0 && sameName != distributorId_) {
      refusal = kSameName;
      return;
    }
    // All three ownership checks come before the first write. Each refusal returns ahead of
    // guard.Commit(), so nothing is committed.
    for (const Owned* o : {&kShops, &kUsers, &kAccounts}) {
      const std::vector<int>& ids = o == &kShops ? shops : o == &kUsers ? users : accounts;
      if (OwnedByOther(*o, distributorId_, ids)) {
        refusal = o->refusal;
        return;
      }
    }
    int id = distributorId_;
    try {
      if (id > 0) {
        db::SqlValues withId = record;
        // The update takes the insert's values plus the id as its last placeholder.
        withId.emplace_back(id);
        ExecuteSql("sta_distri_update_distributor_info", withId);
      } else {
        ExecuteSql("sta_distri_insert_distributor_info", record);
        long long newId = 0;
        // MySQL keeps this value per connection, so it must be read on the same session and before
        // another insert.
        ForEachServerRow("SELECT LAST_INSERT_ID()",
                         [&](const soci::row& row) { return newId = db::CellInt(row, 0), false; });
        id = static_cast<int>(newId);
      }
    } catch (const std::exception& e) {
      // The unique name key: another save took the name since the check above.
      if (db::ErrorCode(e) != kServerDuplicateKey) throw;
      refusal = kSameName;
      return;
    }
    // Only an edit can hold earlier claims; for a new distributor there is nothing to release.
    const bool edit = distributorId_ > 0;
    Claim(kShops, id, shops, edit);
    Claim(kUsers, id, users, edit);
    Claim(kAccounts, id, accounts, edit);
    guard.Commit();
  }, [&] { return (storedId = StoredAs(distributorId_, record)) > 0; });
  // kDone only means that the body ran through or its result was read back; a refusal by the
  // checks arrives here as kDone too and is handled further down.
  switch (r.outcome) {
    case db::GuardedOutcome::kDone:
      break;
    case db::GuardedOutcome::kFailed:
      if (r.reconnectFailed) return;
      // When the read-back ran and found nothing, the user is told to save again; otherwise the
      // server's own error text is shown.
      ShowMessage(false, r.readBack ? L"网络中断，分销商未保存，已重新连接，请重新保存" : qv::Utf8ToWide(r.message),
                  hwnd());
      return;
    default:
      if (!r.reconnectFailed) ShowMessage(false, kOutcomeNotKnown, hwnd());
      return;
  }
  if (r.readBack) {
    // Read back as stored: what this editor holds is the record now.
    distributorId_ = storedId;
    ShowMessage(false, kOutcomeNotKnown, hwnd());
    return CloseWithResult(this, 1);
  }
  if (refusal) {
    ShowMessage(false, refusal, hwnd());
    // Compares pointers, not texts, which works because the body assigned this very constant.
    if (refusal == kSameName)
      if (const element e = FindCtrl(this, "[field='DistributorName']")) e.set_state(htmlayout::STATE_FOCUS);
    return;
  }
  CloseWithResult(this, 1);
}

void CDistributorDetailWindow::RechargeDistributor() {
  // Parsed once and used for the question, the booking and the shown sums alike, so the amount
  // confirmed is the amount booked.
  const decimal amount = RechargeAmount(GetCtrlText(this, "#changefee", L""));
  const std::wstring amountText = amount.ToWString(2);
  // Without a stored record there is no row whose balances could be raised.
  if (distributorId_ < 1) return ShowMessage(false, L"新建分销商，请先保存信息再充值！", hwnd());
  if (amount <= decimal(0)) return ShowMessage(false, L"请输入充值金额", hwnd());
  const int account = GetCtrlInt(this, "#sel_account", 0);
  if (account < 1) return ShowMessage(false, L"请选择收款账户", hwnd());
  const element accountList = FindCtrl(this, "#sel_account");
  const element accountCaption = accountList ? accountList.find_first(L"caption") : element();
  const std::wstring accountName = accountCaption ? accountCaption.text() : std::wstring();
  if (!AskYesNo(kCaption, hwnd(),
                L"确定给该分销商充值？充值金额：" + amountText + L",收款账户：" + accountName))
    return;

  const int itemId = MoneyUtils::GetMoneyItemId(L"分销商充值", 0);
  const int operatorId = BasicTools::GetCurrentUserId();
  // The receipt, both balances and their log line are one booking: after a lost reply
  // it is found by its key, and a press after an unknown outcome sends the same key.
  const MoneyUtils::BookingOutcome b = MoneyUtils::BookOnce(
      recharge_.empty() ? (recharge_ = MoneyUtils::NewBookingKey()) : recharge_, [&] {
        const MoneyUtils::MoneyResult receipt =
            MoneyUtils::WriteInOut(account, 0, itemId, MoneyUtils::kCustomerDistributor, distributorId_,
                                   operatorId, MoneyUtils::kOpDistributorRecharge, 0,
                                   MoneyUtils::kInOutOtherIncome, amount, decimal(0), 0, L"分销商充值");
        // A refused receipt ends the booking before either balance is touched.
        if (MoneyUtils::ResultCode(receipt) != 0) return receipt;
        const std::string amountValue = amount.ToString(2);
        // Adds to the server's own values rather than writing the sums on the page, so a change by
        // someone else since loading is kept.
        ExecuteSql(
            " UPDATE g_cfg_distributorlist SET Balance =Balance + :Amount,ValidBalance =ValidBalance + :Amount2 "
            "WHERE DistributorID =:DistributorID ",
            {amountValue, amountValue, distributorId_});
        // Must follow the update, as it copies the balances already raised. With Balance 100 and
        // ValidBalance 80, a recharge of 50 logs 150, 130 and an unpaid fee of 20: both rise
        // alike, so the difference stays.
        ExecuteSql(
            " INSERT INTO g_distri_validbalance_chglog "
            "(DistributorID,OperatorID,Balance,ValidBalance,UnPayTradeFee,Eachfee,IOType,Remark,OperationType) "
            " SELECT :Distributor,:OperatorID,Balance,ValidBalance,Balance-ValidBalance,:Amount,1,:Remark,1 "
            "FROM g_cfg_distributorlist WHERE  DistributorID = :DistributorID",
            {distributorId_, operatorId, amountValue, std::wstring(L"充值"), distributorId_});
        return receipt;
      });
  // Every other outcome is settled, and the next press is a new recharge with its own key.
  if (b.kind != MoneyUtils::BookingOutcome::kUnknown) recharge_.clear();
  // The next press sends the kept key and finds the recharge of the amount sent.
  money_entry::HoldWhileUnknown(root(), !recharge_.empty(), {"#changefee", "#sel_account"});
  switch (b.kind) {
    case MoneyUtils::BookingOutcome::kBooked:
      break;
    case MoneyUtils::BookingOutcome::kRefused:
      // For this code a plain failure text is shown, without the result's message.
      if (MoneyUtils::ResultCode(b.result) == -99) return ShowMessage(false, L"充值失败", hwnd());
      return ShowMessage(false, L"分销商充值失败:" + Trim(MoneyUtils::ResultMsg(b.result)), hwnd());
    default:
      // Not stored, or not known: the amount stays for the user to check against what
      // the server now shows.
      if (b.reconnectFailed) return;
      ShowStoredBalances();
      return ShowMessage(false,
                         b.kind == MoneyUtils::BookingOutcome::kNotStored
                             ? L"网络中断，充值未保存，已重新连接，请重新充值"
                             : kOutcomeNotKnown,
                         hwnd());
  }
  // Booked, but learned only after the reply was lost. The balances are read from the server
  // instead of being added up on the page, and the amount is cleared so that it is not sent again.
  if (b.lostReply) {
    ShowStoredBalances();
    SetCtrlText(this, "#changefee", L"");
    return ShowMessage(false, kOutcomeNotKnown, hwnd());
  }

  // Showing the new sums is no edit of the record.
  const bool wasChanged = form_ && form_.get_attribute(L"changed");
  // Adds the amount to what the page shows, without asking the server. A cell showing 100.00
  // becomes 150.00 after 50; changes made by others since loading appear only on a fresh read.
  for (const char* cell : {"[field='Balance']", "[field='ValidBalance']"})
    SetCtrlText(this, cell, (CellAmount(GetCtrlText(this, cell, L"")) + amount).ToWString(2));
  SetCtrlText(this, "#changefee", L"");
  if (form_ && !wasChanged) form_.remove_attribute(L"changed");
  ShowMessage(false, L"充值成功", hwnd());
}

// Reads both balances under a guarded read and shows them. If the read fails or the row is gone,
// the cells keep their old values and no message is shown here.
void CDistributorDetailWindow::ShowStoredBalances() {
  std::wstring balance, valid;
  bool found = false;
  const db::GuardedResult read = db::GuardedRead("distributor balances", [&] {
    ForEachServerRow("SELECT Balance, ValidBalance FROM g_cfg_distributorlist WHERE DistributorID=:p1",
                     [&](const soci::row& r) {
                       found = true;
                       balance = decimal(db::CellText(r, 0)).ToWString(2);
                       valid = decimal(db::CellText(r, 1)).ToWString(2);
                       return false;
                     },
                     {distributorId_});
  });
  if (read.outcome != db::GuardedOutcome::kDone || !found) return;
  // Setting the cells can raise change events that MarkChanged would take for edits. The mark is
  // removed only if it was not there before, so real unsaved edits keep theirs.
  const bool wasChanged = form_ && form_.get_attribute(L"changed");
  SetCtrlText(this, "[field='Balance']", balance);
  SetCtrlText(this, "[field='ValidBalance']", valid);
  if (form_ && !wasChanged) form_.remove_attribute(L"changed");
}

QV_REGISTER_WINDOW(CDistributorDetailWindow);
