#include "crm/common/sms_text.h"

#include <soci/soci.h>

#include <algorithm>
#include <exception>

#include "app/common/change_outcome.h"
#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "services/basic_tools/bound_insert.h"
#include "services/basic_tools/current_user.h"
#include "services/crm_utils/crm_sms.h"

using htmlayout::dom::element;

namespace crm_sms {

bool HasUnsubscribePhrase(const std::wstring& text) {
  return text.find(L"回T退订") != std::wstring::npos || text.find(L"退订回T") != std::wstring::npos;
}

int SmsTextLength(const std::wstring& text) { return static_cast<int>(qv::Utf16Length(text)); }

int SmsPieces(const std::wstring& text) { return (SmsTextLength(text) + kCharsPerSms - 1) / kCharsPerSms; }

CrmUtils::TemplateMacroNames KnownSmsMacros(const std::wstring& text) {
  CrmUtils::GetSmsMacroTable();  // the known names are entered on first use
  CrmUtils::TemplateMacroNames names;
  CrmUtils::ParseTemplateMacros(text, names);
  names.erase(std::remove_if(names.begin(), names.end(), [](const std::wstring& n) { return !CrmUtils::IsSmsMacro(n); }),
              names.end());
  return names;
}

std::wstring CutText(const std::wstring& text, std::size_t length, const wchar_t* tail) {
  return text.size() > length ? text.substr(0, length) + tail : text;
}

void UpdateSmsTextStats(CBaseWindow* window) {
  const std::wstring text = GetCtrlText(window, "#pt_msg", L"");
  SetCtrlInt(window, "#sp_totalwords", SmsTextLength(text));
  std::wstring joined;
  for (const std::wstring& name : KnownSmsMacros(text)) {
    if (!joined.empty()) joined += L',';
    joined += name;
  }
  SetCtrlText(window, "#sp_defined", CutText(joined, 100, L"......"));
}

bool ConfirmSmsPieces(win::HWND owner, const std::wstring& text) {
  const int pieces = SmsPieces(text);
  if (pieces < 2) return true;
  return AskYesNo(kBoxCaption, owner,
                  L"短信长度超过1条的限制,该短信将分" + std::to_wstring(pieces) + L"条进行发送,确定继续?");
}

void LoadChosenTemplate(CBaseWindow* window, bool markGrouping) {
  const int id = GetCtrlInt(window, "#sel_template", 0);
  if (id <= 0) return SetCtrlText(window, "#pt_msg", L"");
  try {
    std::wstring msg;
    bool group = false;
    ForEachServerRow(
        "SELECT Msg, bGroupByTradeNO2 FROM g_sms_template WHERE TemplateID=:p1",
        [&](const soci::row& r) {
          msg = qv::Utf8ToWide(db::CellText(r, 0));
          group = db::CellInt(r, 1) == 1;
          return false;
        },
        {id});
    if (markGrouping) {
      const std::wstring sel = L"#sel_template>popup>option[value='" + std::to_wstring(id) + L"']";
      if (const element option = FindCtrl(window, sel.c_str())) option.set_attribute(L"bGroupByTradeNO2", group ? L"1" : L"0");
    }
    SetCtrlText(window, "#pt_msg", msg);
    UpdateSmsTextStats(window);
  } catch (const std::exception&) {
    ShowMessage(true, kNetworkError, window->hwnd());
  }
}

std::wstring SendResultText(const std::wstring& batchNo, int queued, int sent) {
  return L"发送批号 " + batchNo + L" \n共发出 " + std::to_wstring(queued) + L" 条\n发送成功 " + std::to_wstring(sent) +
         L"条 \n发送失败: " + std::to_wstring(std::max(queued - sent, 0)) +
         L" 条 \n(若发送短信较多，请在短信发送详细中查看具体发送结果，请勿短时间内重复发送以免重发)";
}

std::wstring TestResultText(const std::wstring& batchNo, int sent) {
  return L"发送批号 " + batchNo + L" \n共发出 1 条\n发送成功 " + std::to_wstring(sent) + L"条 \n发送失败: " +
         std::to_wstring(std::max(1 - sent, 0)) + L" 条 \n(可在短信记录中查看详细)";
}

BatchSend SendQueuedBatch(const std::wstring& batchNo) {
  BatchSend out;
  int status = 0;
  long long sent = 0, waiting = 0;
  // After a lost reply the rows tell what the command did; it is sent once only.
  const auto readRows = [&] {
    ForEachServerRow(
        "SELECT IFNULL(SUM(IF(CurStatus=3, SendCount, 0)), 0), IFNULL(SUM(IF(CurStatus IN (1, 2), SmsCount, "
        "0)), 0) "
        "FROM g_sms_send WHERE BatchNO=:BatchNO",
        [&](const soci::row& row) {
          sent = db::CellInt(row, 0);
          waiting = db::CellInt(row, 1);
          return false;
        },
        {batchNo});
    return true;
  };
  const db::GuardedResult r = db::GuardedChange(
      "sms batch send", [&] { CrmUtils::SendSmsBatchOrRaise(batchNo, status, out.sent, out.message); },
      readRows);
  if (!r.readBack) {
    // Answered, or refused as before: nothing went out.
    if (r.outcome != db::GuardedOutcome::kDone) out.sent = 0;
    out.kind = r.outcome == db::GuardedOutcome::kUnknown || r.outcome == db::GuardedOutcome::kUnknownDown
                   ? BatchSend::kUnknown
                   : BatchSend::kAnswered;
    return out;
  }
  out.kind = BatchSend::kReadBack;
  out.sent = static_cast<int>(sent);
  out.waiting = static_cast<int>(waiting);
  return out;
}

std::wstring BatchSendText(const std::wstring& batchNo, int queued, const BatchSend& send, bool test) {
  if (send.kind == BatchSend::kUnknown)
    return std::wstring(change_outcome::kUnknown) + L"\n发送批号 " + batchNo;
  std::wstring text = test ? TestResultText(batchNo, send.sent) : SendResultText(batchNo, queued, send.sent);
  if (send.kind == BatchSend::kAnswered) return text;
  text = change_outcome::kStoredPrefix + text;
  if (send.waiting > 0)
    text += L"\n待发送 " + std::to_wstring(send.waiting) + L" 条，未重复发送，可在短信记录中查看";
  return text;
}

QueueEnd QueueNumbersInRows(const std::vector<std::wstring>& numbers, const std::wstring& text,
                            const std::wstring& batchNo, int smsType, int targetId) {
  constexpr std::size_t kPerRow = 100;
  std::wstring joined;
  std::size_t inRow = 0;
  for (const std::wstring& number : numbers) {
    if (inRow) joined += L',';
    joined += number;
    if (++inRow < kPerRow) continue;
    if (!CrmUtils::InsertSmsSend(targetId, static_cast<int>(inRow), joined, text, batchNo, smsType))
      return QueueEnd::kFullRowRefused;
    joined.clear();
    inRow = 0;
  }
  if (inRow && !CrmUtils::InsertSmsSend(targetId, static_cast<int>(inRow), joined, text, batchNo, smsType))
    return QueueEnd::kLastRowRefused;
  return QueueEnd::kQueued;
}

void WriteViewingLog(const std::vector<std::wstring>& numbers) {
  if (numbers.empty()) return;
  const int uid = BasicTools::GetCurrentUserId();
  std::vector<db::SqlValues> rows;
  rows.reserve(numbers.size());
  for (const std::wstring& number : numbers) rows.push_back({L"发送短信查看", number, uid});
  BasicTools::InsertForm form;
  form.codeColumns = {{"CreateTime", "NOW()"}};
  BasicTools::InsertRowsBound(*CreateDbConnection(), "g_sys_seetellog", {"modual", "Tel", "Uid"}, rows, 100, form);
}

BatchQueue QueueBatch(win::HWND owner, const std::wstring& batchNo,
                      const std::function<std::wstring()>& queue, const std::wstring& failedPrefix) {
  std::wstring refused;
  const db::GuardedResult r = db::GuardedChange(
      "sms batch",
      [&] {
        refused.clear();
        CTransactionGuard guard(CreateDbConnection());
        refused = queue();
        if (refused.empty()) guard.Commit();
      },
      [&] {
        return change_outcome::HasRow("SELECT 1 FROM g_sms_send WHERE BatchNO=:BatchNO LIMIT 1",
                                      {db::SqlValue(batchNo)});
      });
  switch (r.outcome) {
    case db::GuardedOutcome::kDone:
      if (!r.readBack && !refused.empty()) {
        ShowMessage(true, refused, owner);
        return BatchQueue::kNotQueued;
      }
      return BatchQueue::kQueued;
    case db::GuardedOutcome::kFailed:
      if (r.reconnectFailed) return BatchQueue::kNotQueued;
      if (r.readBack)
        ShowMessage(true, L"网络中断，短信未发送，已重新连接，请重新发送", owner);
      else
        ShowMessage(
            true,
            failedPrefix.empty() ? std::wstring(kNetworkError) : failedPrefix + qv::Utf8ToWide(r.message),
            owner);
      return BatchQueue::kNotQueued;
    case db::GuardedOutcome::kUnknown:
    case db::GuardedOutcome::kUnknownDown:
      if (!r.reconnectFailed) ShowMessage(true, change_outcome::kUnknown, owner);
      return BatchQueue::kUnknown;
  }
  return BatchQueue::kUnknown;
}

}  // namespace crm_sms
