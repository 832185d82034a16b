/*
 * Registers who packed and who inspected the orders found under a scanned number. The operator
 * first scans an employee number, which OnGetPacker or OnGetWatcher turns into packerId_ or
 * watcherId_, and then the order number, which OnRegister checks and StoreRegistration writes. The
 * two ids are the shared state: 0 means nobody, one of them is enough to register, and both stay
 * set after a registration so that the next number goes to the same people. Problems with input or
 * database go through Fail, while the verdict on a number is shown in the window by ShowResult.
 */
#include "orders/record_packer/record_packer_window.h"

#include <soci/soci.h>

#include <cstdlib>
#include <exception>
#include <string>

#include "app/common/dialogs.h"
#include "app/core/thread_timers.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/localconfig/local_config.h"
#include "db/soci/db_error.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "orders/common/scan_desk.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "platform/win/clock.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/sys_config.h"

using htmlayout::dom::element;

namespace {

// The flag is part of the condition, so an unknown number and an employee who is no packer both
// give no row and share one message.
const char kPackDeskPackerByNo[] = "SELECT Uid,Username FROM g_sys_userlist WHERE UserNO = :UserNO and bPackager=1 ";
const char kPackDeskWatcherByNo[] = "SELECT Uid,Username FROM g_sys_userlist WHERE UserNO = :UserNO and bWatcher=1";
// Having aggregates without GROUP BY, this gives one row even when nothing matches, with a count
// of 0. The number may be a PostID, a TradeNO or a PrintCollectNO, so a single scan can cover
// several orders. The last column counts those that already have a packer.
const char kPackDeskDesignated[] =
    "select COUNT(1), IFNULL(MIN(bStockout), 0), IFNULL(MAX(bStockout), 0), COUNT(IF(PackagerID>0, 1, NULL)) from "
    "g_trade_tradelist where PostID=:SearchNO or TradeNO=:SearchNO or PrintCollectNO=:SearchNO";
// The IFs keep the stored value for a person who was not scanned. With PackagerID 7 and WatcherID
// 0, the packer's id and name are replaced while the watcher's id, name and WatchTime stay as they
// were.
const char kPackDeskRegister[] =
    "UPDATE g_trade_tradelist SET PackagerID=IF(:PackagerID>0,:PackagerID,PackagerID),PackagerName=IF(:PackagerID>0,"
    ":PackagerName,PackagerName),WatcherID=IF(:WatcherID>0,:WatcherID,WatcherID),WatcherName=IF(:WatcherID>0,"
    ":WatcherName,WatcherName),WatchTime=IF(:WatcherID>0,:WatchTime,WatchTime) WHERE PostID=:SearchNO or "
    "TradeNO=:SearchNO or PrintCollectNO=:SearchNO ";
// Uses the same condition as the update, so every order matched gets its own log row.
const char kPackDeskRegisterLog[] =
    "INSERT INTO g_trade_log (TradeID, OperatorID, LogDetail) SELECT TradeID,:OperatorID,:OperateLog FROM "
    "g_trade_tradelist WHERE PostID=:SearchNO or TradeNO=:SearchNO or PrintCollectNO=:SearchNO ";
const char kPackDeskRegisterAgainKey[] = "trade_bre_register_operator";

// A missing key, a NULL value and a failed read all come back as an empty text. OnCreate compares
// with "1", so each of them leaves the box unchecked.
std::string PackDeskLocalText(const char* key) {
  std::string value;
  soci::indicator ind = soci::i_null;
  try {
    soci::session& s = LocalConfigSession();
    const std::string k = key;
    s << "select value from config where key=?", soci::use(k), soci::into(value, ind);
    if (!s.got_data() || ind != soci::i_ok) return {};
  } catch (const std::exception&) {
    return {};
  }
  return value;
}

}  // namespace

const WindowClassRegistration& CRecordPackerWindow::Registration() {
  static const WindowClassRegistration r{"RecordPackerWindow",
                                         "CRecordPackerWindow",
                                         L"trade/trade_recordpacker/trade_record_packer.html",
                                         L"登记打包员",
                                         800,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

void CRecordPackerWindow::OnCreate(void*) {
  FocusLater("#edit_packer_no");
  SetCtrlBool(this, "#chk_bre_regedit_operator", PackDeskLocalText(kPackDeskRegisterAgainKey) == "1");
  // With 0, OnRegister insists that the orders have left the stock. A setting that can't be read
  // falls back to this stricter case.
  try {
    allowBeforeStockout_ = BasicTools::GetSysConfigInt("trade_bRecordPacker");
  } catch (const std::exception&) {
    allowBeforeStockout_ = 0;
  }
}

void CRecordPackerWindow::FocusLater(const char* selector) { scan_desk::FocusLater(this, selector); }

bool CRecordPackerWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CRecordPackerWindow;
  // The save button and the number field's button both lead to OnRegister. The empty entry ends
  // the table, which is passed without a length.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnRegister),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_get_packer", BUTTON_CLICK, &W::OnGetPacker),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_get_watcher", BUTTON_CLICK, &W::OnGetWatcher),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_input_trade", BUTTON_CLICK, &W::OnRegister),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#chk_bre_regedit_operator", BUTTON_STATE_CHANGED, &W::OnRegisterAgainChanged),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

bool CRecordPackerWindow::RegisterAgain() {
  // Read from the box on each call, so a change takes effect with the next scan.
  return GetCtrlBool(this, "#chk_bre_regedit_operator");
}

// With a null selector the inputs and the focus are left alone, so the operator can repeat the
// step without scanning again. Otherwise the named field is emptied and focused for new input.
void CRecordPackerWindow::Fail(const std::wstring& text, const char* emptyAndFocus) {
  fail_.Play();
  ShowMessage(false, text, hwnd());
  if (!emptyAndFocus) return;
  SetCtrlText(this, emptyAndFocus, L"");
  if (const element e = FindCtrl(this, emptyAndFocus)) e.set_focus();
}

void CRecordPackerWindow::ShowResult(const std::wstring& text, bool ok) {
  SetCtrlText(this, "#txt_tradeerror", text);
  if (const element e = FindCtrl(this, "#txt_tradeerror")) e.set_style_attribute(L"color", ok ? L"blue" : L"red");
  (ok ? success_ : fail_).Play();
  // The number is emptied after success and failure alike, ready for the next scan. The focus then
  // goes to the packer if one is to be scanned for each order, else back to the number.
  SetCtrlText(this, "#edit_post", L"");
  if (const element e = FindCtrl(this, RegisterAgain() ? "#edit_packer_no" : "#edit_post")) e.set_focus();
}

void CRecordPackerWindow::OnGetPacker() {
  // Cleared before the lookup, so after any early return below no earlier packer can be registered
  // by mistake.
  packerId_ = 0;
  const std::wstring no = Trim(GetCtrlText(this, "#edit_packer_no"));
  if (no.empty()) return Fail(L"工号不能为空！", "#edit_packer_no");
  const scan_desk::Employee emp = scan_desk::FindEmployee(kPackDeskPackerByNo, no);
  // This separates a failed read from an empty one. If the reconnect failed too, only the sound is
  // played; otherwise a message asks for another try and the typed number stays.
  if (emp.read.outcome != db::GuardedOutcome::kDone) {
    if (emp.read.reconnectFailed) return fail_.Play();
    return Fail(L"数据库错误，请重试", nullptr);
  }
  // An empty name is the sign that no employee matched.
  if (emp.name.empty()) {
    SetCtrlText(this, "#edit_packer_name", L"");
    return Fail(L"该员工号在系统中不存在或者非打包员！", "#edit_packer_no");
  }
  packerId_ = emp.uid;
  SetCtrlText(this, "#edit_packer_name", emp.name);
  // the next packer's number typed over it replaces it
  if (const element e = FindCtrl(this, "#edit_packer_no")) e.xcall("selectAll", {});
  // With the box checked the watcher is passed over and the order number comes next.
  if (const element e = FindCtrl(this, RegisterAgain() ? "#edit_post" : "#edit_watcher_no")) e.set_focus();
}

void CRecordPackerWindow::OnGetWatcher() {
  // Works like the packer's lookup with its own statement and id. Scanning a watcher leaves
  // packerId_ untouched, so the two can be registered together.
  watcherId_ = 0;
  const std::wstring no = Trim(GetCtrlText(this, "#edit_watcher_no"));
  if (no.empty()) return Fail(L"工号不能为空！", "#edit_watcher_no");
  const scan_desk::Employee emp = scan_desk::FindEmployee(kPackDeskWatcherByNo, no);
  if (emp.read.outcome != db::GuardedOutcome::kDone) {
    if (emp.read.reconnectFailed) return fail_.Play();
    return Fail(L"数据库错误，请重试", nullptr);
  }
  if (emp.name.empty()) {
    SetCtrlText(this, "#edit_watcher_name", L"");
    return Fail(L"该员工号在系统中不存在或者非检视员！", "#edit_watcher_no");
  }
  watcherId_ = emp.uid;
  SetCtrlText(this, "#edit_watcher_name", emp.name);
  FocusLater("#edit_post");
}

// Writes the update and the log rows in one transaction and reports one of three results: stored,
// not stored, or perhaps stored. The loop allows a single repeat, and only after a deadlock.
int CRecordPackerWindow::StoreRegistration(const std::wstring& number, const std::wstring& packerName,
                                           const std::wstring& watcherName, const std::wstring& log) {
  const std::string no = qv::WideToUtf8(number);
  for (int attempt = 0;; ++attempt) {
    const db::GuardedResult g = db::GuardedChange(kPackDeskRegister, [&] {
      soci::session& s = *CreateDbConnection();
      CTransactionGuard guard(&s);
      // bound by name: the number and the ids stand in several places
      int packerId = packerId_, watcherId = watcherId_, operatorId = BasicTools::GetCurrentUserId();
      std::string packer = qv::WideToUtf8(packerName), watcher = qv::WideToUtf8(watcherName);
      std::string now = qv::WideToUtf8(GetNowText()), text = qv::WideToUtf8(log), searchNo = no;
      RunSql(s, kPackDeskRegister), soci::use(packerId, "PackagerID"), soci::use(packer, "PackagerName"),
          soci::use(watcherId, "WatcherID"), soci::use(watcher, "WatcherName"), soci::use(now, "WatchTime"),
          soci::use(searchNo, "SearchNO");
      RunSql(s, kPackDeskRegisterLog), soci::use(operatorId, "OperatorID"), soci::use(text, "OperateLog"),
          soci::use(searchNo, "SearchNO");
      // Commit comes last, so an exception from either statement skips it and no update is
      // committed without its log.
      guard.Commit();
    });
    switch (g.outcome) {
      case db::GuardedOutcome::kDone: return kStored;
      // The connection broke at a point where the commit may have gone through. Repeating could
      // write the log rows twice, so this is reported instead of retried.
      case db::GuardedOutcome::kUnknown:
      case db::GuardedOutcome::kUnknownDown: return kMayBeStored;
      case db::GuardedOutcome::kFailed: break;
    }
    // MySQL rolls the whole transaction back on a deadlock, so running it again duplicates
    // nothing. A second deadlock, or any other error, ends as kNotStored.
    if (attempt == 0 && g.message.find("Deadlock found") != std::string::npos) {
      win::SleepOnClock(scan_desk::DeadlockPauseMs());
      continue;
    }
    return kNotStored;
  }
}

void CRecordPackerWindow::OnRegister() {
  // One person is enough. With neither, both input fields are emptied and the scan starts over at
  // the packer.
  if (packerId_ <= 0 && watcherId_ <= 0) {
    fail_.Play();
    ShowMessage(false, L"未扫描打包员/检视员!", hwnd());
    SetCtrlText(this, "#edit_packer_no", L"");
    SetCtrlText(this, "#edit_post", L"");
    if (const element e = FindCtrl(this, "#edit_packer_no")) e.set_focus();
    return;
  }
  const std::wstring number = Trim(GetCtrlText(this, "#edit_post"));
  if (number.empty()) return Fail(L"单号不能为空！", "#edit_post");
  // The cut to 30 characters is for the messages only; the statements get the full number.
  const std::wstring shown = number.substr(0, 30);
  const std::wstring packerName = GetCtrlText(this, "#edit_packer_name");
  const std::wstring watcherName = GetCtrlText(this, "#edit_watcher_name");
  std::wstring log;
  // The watcher is named first, and the comma is added only when both are present. Testing the ids
  // rather than the names keeps out a name whose lookup was not completed.
  if (watcherId_ > 0) log = L"登记检视员：" + watcherName;
  if (packerId_ > 0) log += (log.empty() ? L"" : L",") + std::wstring(L"登记打包员：") + packerName;

  long long count = 0, lowest = 0, highest = 0, packed = 0;
  // The callback fills variables declared outside it, and they count only if the outcome is kDone.
  const db::GuardedResult read = db::GuardedRead(kPackDeskDesignated, [&] {
    soci::row r;
    std::string searchNo = qv::WideToUtf8(number);
    RunSql(*CreateDbConnection(), kPackDeskDesignated), soci::use(searchNo, "SearchNO"), soci::into(r);
    count = db::CellInt(r, 0);
    lowest = db::CellInt(r, 1);
    highest = db::CellInt(r, 2);
    packed = db::CellInt(r, 3);
  });
  if (read.outcome != db::GuardedOutcome::kDone) {
    if (read.reconnectFailed) return fail_.Play();
    return Fail(L"保存失败，请稍后重试", nullptr);
  }
  // an inspector alone is counted too: a number of no order is no success
  if (count == 0) return ShowResult(L"未找到匹配的订单,登记失败 " + shown, false);
  // The stock and packer checks apply to a packer only; a watcher alone goes straight to the
  // store.
  if (packerId_ > 0) {
    if (allowBeforeStockout_ == 0) {
      // Unequal bounds mean a mixed batch: bStockout values 1, 1 and 0 give lowest 0 and highest
      // 1. Once they are equal, highest 0 means that no order has left.
      if (lowest != highest) return ShowResult(L"部分订单出库, 部分订单未出库,登记失败 " + shown, false);
      if (highest == 0) return ShowResult(L"订单未出库,登记失败 " + shown, false);
    }
    // Replacing a packer takes both the checked box and a yes. With the box unchecked the question
    // is not asked and the number is refused.
    if (packed > 0 && !(GetCtrlBool(this, "#open_cover_packer") &&
                        AskYesNo(L"雀洛管理系统", hwnd(), L"该订单已存在打包员，确认需要修改？")))
      return ShowResult(L"登记失败 " + shown + L" 该批订单存在已登记打包员订单 ", false);
    SetCtrlText(this, "#txt_tradeerror", L"");
  }
  const int stored = StoreRegistration(number, packerName, watcherName, log);
  // The inputs are kept here, so the operator can look up the same number before deciding to
  // register it again.
  if (stored == kMayBeStored) return Fail(L"网络中断，登记结果未知，请查看订单后再登记", nullptr);
  if (stored != kStored) return Fail(L"保存失败，请稍后重试", nullptr);
  ShowResult(L"登记成功 " + shown, true);
}

void CRecordPackerWindow::OnReset() {
  for (const char* sel : {"#edit_packer_name", "#edit_watcher_name", "#edit_post", "#edit_packer_no",
                          "#txt_tradeerror", "#edit_watcher_no"})
    SetCtrlText(this, sel, L"");
  // The ids have to go together with the fields. Left set, they would let OnRegister accept the
  // next number for people whose names are no longer shown.
  packerId_ = 0;
  watcherId_ = 0;
  if (const element e = FindCtrl(this, "#edit_packer_no")) e.set_focus();
}

void CRecordPackerWindow::OnRegisterAgainChanged() {
  try {
    const std::string value = RegisterAgain() ? "1" : "0";
    soci::session& s = LocalConfigSession();
    const std::string key = kPackDeskRegisterAgainKey;
    // Deleting first leaves one row for the key, whether or not it was stored before. A failed
    // write is dropped quietly: the box itself still rules this window, and only the remembered
    // choice is affected.
    s << "delete from config where key=?", soci::use(key);
    s << "insert into config(key, value) values(?, ?)", soci::use(key), soci::use(value);
  } catch (const std::exception&) {
  }
}

QV_REGISTER_WINDOW(CRecordPackerWindow);
