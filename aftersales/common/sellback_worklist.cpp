// The return worklists' shared operations.
#include "aftersales/common/sellback_worklist.h"

#include <exception>

#include "app/common/change_outcome.h"
#include "app/common/prompt.h"
#include "app/registry/window_registry.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/basic_tools/bound_insert.h"
#include "services/basic_tools/current_user.h"
#include "services/ext_command/ext_command.h"
#include "services/sales_service_utils/sellback_imports.h"

using htmlayout::dom::element;
namespace sbl = sellback_list;

namespace sellback_worklist {

namespace {

constexpr int kOuterWithdrawKind = 4;

// One return as read before anything is changed. SendBackNow gets pointers to these rows, so the
// vector that owns them must stay alive and unchanged while they are in use.
struct WorklistRow {
  int id = 0, newTradeId = 0, status = 0, outerWarehouse = 0, warehouseType = 0;
  std::wstring number, outerNo;
};

// The list goes into the SQL as text, so it must be comma-joined integers as JoinIntsA builds
// them, and not empty, since "in ()" is no valid MySQL. The left join keeps returns without an
// outer warehouse, whose type then reads as 0.
std::vector<WorklistRow> ReadWorklistRows(const std::string& list) {
  std::vector<WorklistRow> rows;
  ForEachServerRow(
      "select SellbackID,SellbackNO,NewTradeID,TradeStatus,OuterOrderNO,OuterWarehouseID, IFNULL(WarehouseType, 0) AS "
      "WarehouseType from g_sellback_list sl left join g_cfg_warehouselist cw on cw.WarehouseID = sl.OuterWarehouseID "
      "where SellBackID in (" + list + ") order by SellbackID",
      [&](const soci::row& r) {
        WorklistRow x;
        x.id = std::atoi(db::CellText(r, 0).c_str());
        x.number = qv::Utf8ToWide(db::CellText(r, 1));
        x.newTradeId = std::atoi(db::CellText(r, 2).c_str());
        x.status = std::atoi(db::CellText(r, 3).c_str());
        x.outerNo = qv::Utf8ToWide(db::CellText(r, 4));
        x.outerWarehouse = std::atoi(db::CellText(r, 5).c_str());
        x.warehouseType = std::atoi(db::CellText(r, 6).c_str());
        rows.push_back(x);
        return true;
      });
  return rows;
}

// True for a return that still has to be withdrawn at its outer warehouse, not for one already
// withdrawn. A status-9 return of another warehouse type gives false and goes back with the rest.
bool WithdrawnOutside(const WorklistRow& r) { return r.status == 9 && r.warehouseType == 1; }

std::wstring JoinedNumbers(const std::vector<std::wstring>& numbers) {
  std::wstring out;
  for (const std::wstring& n : numbers) out += (out.empty() ? L"" : L",") + n;
  return out;
}

// Status 4 for the rows still in 0 or 9, with their log rows, through GuardedChange: a
// lost reply is read back from those log rows. kStatusChanged (rolled back) when any row
// left those states meanwhile; another text when it was not stored or cannot be told;
// empty when sent back. The outer withdrawal before it is never repeated.
std::wstring SendBackNow(const std::vector<const WorklistRow*>& rows, const std::wstring& logText,
                         bool& readBack) {
  std::vector<int> ids;
  for (const WorklistRow* r : rows) ids.push_back(r->id);
  const sbl::OpResult r = sbl::RunLoggedOp("sellback send back", [&]() -> sbl::OpResult {
    soci::session& s = *CreateDbConnection();
    CTransactionGuard guard(&s);
    // The new status differs from both accepted ones, so each matched row is a changed row and the
    // count can be compared with the ids. If one of three returns has moved on, the count is 2 and
    // the function leaves without a commit.
    const long long changed = ExecuteCountingRows(
        s, "update g_sellback_list set TradeStatus=4, NewTradeID=0 where SellBackID in (" + JoinIntsA(",", ids) +
               ") and TradeStatus in (0,9)");
    if (changed != static_cast<long long>(ids.size())) return {-1, sbl::kStatusChanged};
    std::string now;
    // The time is taken once from the database server, so the log rows of one operation carry the
    // same time whatever the client's clock says.
    ForEachRow("SELECT DATE_FORMAT(NOW(), '%Y-%m-%d %H:%i:%s')", s, [&](const soci::row& row) {
      now = db::CellText(row, 0);
      return false;
    });
    const int uid = BasicTools::GetCurrentUserId();
    std::vector<db::SqlValues> logs;
    for (const WorklistRow* w : rows)
      logs.push_back({db::SqlValue(w->id), db::SqlValue(uid), db::SqlValue(logText + w->number), db::SqlValue(now)});
    BasicTools::InsertRowsBound(s, "g_sellback_log", {"SellbackID", "operator", "LogDetail", "LogTime"}, logs);
    // Has to come after the insert and before the commit, so that the log row is already noted if
    // the commit's reply is lost.
    change_outcome::NoteLogRow();
    guard.Commit();
    return {};
  }, L"网络中断，退换单未驳回审核，已重新连接，请重试");
  // Code 0 with a text means stored, but confirmed only by reading back. The flag is set and not
  // cleared here, so one such case among several calls is kept for the caller.
  if (r.code == 0 && !r.msg.empty()) readBack = true;
  return r.code == 0 ? std::wstring() : r.msg;
}

}  // namespace

std::vector<int> CheckedIds(const element& list) {
  std::vector<int> ids;
  for (const element& row : sbl::CheckedRows(list, true)) {
    const int id = row.get_attribute_int(L"rec_id", 0);
    if (id > 0) ids.push_back(id);
  }
  return ids;
}

// Result codes: -1 a status changed or the final update failed, -2 a live exchange order blocks a
// return, -3 an exception, -4 the operation stopped at an outer-warehouse return. After -1, -3 or
// -4 some returns may already be sent back; sentBack names them.
SendBackResult SendBackSellbacks(const std::vector<int>& ids, bool batch) {
  SendBackResult out;
  if (ids.empty()) return out;
  const std::wstring logText = batch ? L"退换单批量驳回审核:" : L"退换单驳回审核:";
  bool readBack = false;
  try {
    const std::vector<WorklistRow> rows = ReadWorklistRows(JoinIntsA(",", ids));
    // A missing return makes the counts differ, and so does a repeated id: {7, 7} reads one row
    // for two ids and is refused.
    if (rows.size() != ids.size()) return {-1, sbl::kStatusChanged, {}};
    for (const WorklistRow& r : rows) {
      if (r.status != 0 && r.status != 9) return {-1, sbl::kStatusChanged, {}};
      const std::wstring order = sbl::LiveExchangeOrderNo(r.newTradeId);
      if (!order.empty()) return {-2, kSendBackExchange + order, {}};
    }
    std::vector<const WorklistRow*> rest;
    // Outer returns are handled during this pass while the others are only collected, so a stop
    // here leaves the whole of rest unwritten. With outer returns A, B and C and a refusal at B, A
    // stays sent back and C is not tried.
    for (const WorklistRow& r : rows) {
      if (!WithdrawnOutside(r)) {
        rest.push_back(&r);
        continue;
      }
      int code = 0, flag = 0;
      std::wstring text;
      ExtCommand("outer", "cancel_order")
          .Arg(r.outerWarehouse)
          .Arg(r.outerNo)
          .Arg(kOuterWithdrawKind)
          .Answer(code)
          .Answer(flag)
          .Answer(text)
          .Run();
      // The local status is written only once the warehouse has answered with flag 1. Written
      // earlier, a refusal would leave a return in review whose outer order is still alive.
      const std::wstring failed = flag != 1 ? text : SendBackNow({&r}, logText, readBack);
      if (flag != 1 || !failed.empty()) {
        out.code = -4;
        out.msg = failed + L"\n未驳回审核:" + r.number;
        if (!out.sentBack.empty()) out.msg += L"\n已驳回审核:" + JoinedNumbers(out.sentBack);
        return out;
      }
      // Recorded only after the status is stored, because the later failure texts list these
      // numbers as done.
      out.sentBack.push_back(r.number);
    }
    // An empty rest skips the update, which would otherwise be built with an empty id list.
    if (const std::wstring failed = rest.empty() ? std::wstring() : SendBackNow(rest, logText, readBack);
        !failed.empty()) {
      out.code = -1;
      out.msg = failed;
      if (!out.sentBack.empty()) out.msg += L"\n已驳回审核:" + JoinedNumbers(out.sentBack);
    }
  } catch (const std::exception&) {
    // out is declared outside the try, so the returns finished before the exception are still
    // reported.
    out.code = -3;
    out.msg = sbl::kNetworkError;
    if (!out.sentBack.empty()) out.msg += L"\n已驳回审核:" + JoinedNumbers(out.sentBack);
  }
  // Sent back, the text leads the caller's success after a lost reply read back.
  if (out.code == 0 && readBack) out.msg = change_outcome::kStoredPrefix;
  return out;
}

// Accepts status 0 only, unlike the send-back, which also takes 9; StepSellbacks does the checking
// and writing described by this step.
sbl::OpResult CancelReviewedSellbacks(const std::vector<int>& ids, bool batch) {
  sbl::StateStep step;
  step.fromStatuses = {0};
  step.toStatus = 2;
  step.withdrawSms = true;
  step.exchangeRefusal = kCancelExchange;
  step.logText = batch ? L"批量取消退换单:" : L"取消退换单:";
  return sbl::StepSellbacks(ids, step);
}

void NewNote(win::HWND owner, const element& list, const element& notes, const element& log) {
  const int id = sbl::GetCheckedSellbackId(list);
  if (id <= 0) {
    sbl::Tell(owner, L"请选择退换单!");
    return;
  }
  std::wstring text;
  // Closing the prompt ends quietly, while a text of blanks only is refused with a message after
  // trimming.
  if (!PromptText(text, L"便签内容:", owner, L"内部便签", L"", kPromptArea, nullptr)) return;
  text = Trim(text);
  if (text.empty()) {
    sbl::Tell(owner, L"便签不能为空！");
    return;
  }
  if (!sbl::TellOpResult(owner, sbl::AddSellbackNote(id, text), L"操作失败!", L"便签已添加")) return;
  if (notes) notes.xcall("refresh", {});
  if (log) log.xcall("refresh", {});
}

void ChangeNote(win::HWND owner, const element& list, const element& notes, const element& log) {
  const std::vector<element> rows = sbl::CheckedRows(notes, true);
  if (rows.empty()) {
    sbl::Tell(owner, L"请选择要修改的便签!");
    return;
  }
  // With several notes checked, only the first is changed.
  const element note = rows.front();
  // Only a hint: the statement checks the writer again.
  if (note.get_attribute_int(L"data-RegOperator", -1) != BasicTools::GetCurrentUserId()) {
    sbl::Tell(owner, L"你不是此条便签的创建者，不能修改此便签!");
    return;
  }
  const int id = sbl::GetCheckedSellbackId(list);
  const int noteId = note.get_attribute_int(L"rec_id", 0);
  const std::wstring old = note.get_attribute(L"data-NoteInfo", L"");
  std::wstring text;
  if (!PromptText(text, L"便签内容:", owner, L"修改内部便签", old.c_str(), kPromptArea, nullptr)) return;
  text = Trim(text);
  if (text.empty()) {
    sbl::Tell(owner, L"便签不能为空！");
    return;
  }
  // Only the new text is trimmed, so an old note with blanks at its ends differs from the same
  // words confirmed unchanged and is written again.
  if (text == old) return;
  if (!sbl::TellOpResult(owner, sbl::ChangeSellbackNote(id, noteId, old, text), L"操作失败!", L"便签已修改"))
    return;
  if (notes) notes.xcall("refresh", {});
  if (log) log.xcall("refresh", {});
}

void SetFlag(win::HWND owner, const element& list, int flagId) {
  try {
    SalesServiceUtils::SetSellbackFlag(flagId, owner, list);
  } catch (const std::exception&) {
    sbl::Tell(owner, sbl::kNetworkError);
  }
}

void NewFlag(win::HWND owner, const element& list, const element& flagSelector) {
  int kind = 9;
  // The window gets the address of a local, which is valid because the call is modal and returns
  // before kind goes out of scope.
  if (RunWindowModalByName("FlagWindow", owner, &kind, nullptr) != 1) return;
  try {
    if (flagSelector) flagSelector.xcall("refresh", {});
    if (list) list.xcall("refresh", {});
  } catch (const std::exception&) {
    sbl::Tell(owner, sbl::kNetworkError);
  }
}

}  // namespace sellback_worklist
