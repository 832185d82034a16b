#include "services/crm_utils/crm_sms.h"

#include <soci/soci.h>

#include <exception>

#include "app/common/dialogs.h"
#include "app/registry/window_registry.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/sys_config.h"
#include "services/crm_utils/send_params.h"
#include "services/ext_command/ext_command.h"

namespace CrmUtils {

namespace {

bool ManualSendingOn(win::HWND owner) {
  if (BasicTools::GetSysConfigInt("sms_bSendByManual") == 1) return true;
  ShowMessage(true, L"手工发送短信功能未开启,可在系统设置-CRM设置中开启该功能!", owner);
  if (owner) win::SetFocus(owner);
  return false;
}

bool RunSmsCommand(int mode, const std::wstring* batchNo, int recId, int& status, int& sentCount,
                   std::wstring& message) {
  // Answers land here first so a failed command leaves the caller's presets.
  int s = status, n = sentCount;
  std::wstring m = message;
  try {
    ExtCommand c("sms", "send_msg");
    if (batchNo)
      c.Arg(*batchNo);
    else
      c.Arg(recId);
    c.Arg(mode).Answer(s).Answer(n).Answer(m).Run();
  } catch (const std::exception&) {
    return false;
  }
  status = s;
  sentCount = n;
  message = m;
  return true;
}

}  // namespace

std::wstring SmsStatusText(int status) {
  static const wchar_t* const kTexts[] = {L"待发送-实时", L"待发送", L"发送成功", L"发送失败", L"取消发送"};
  return status >= 1 && status <= 5 ? kTexts[status - 1] : L"";
}

std::wstring SmsTypeText(int type) {
  static const wchar_t* const kTexts[] = {
      L"新建订单",   L"订单审核",   L"订单发货出库", L"退货入库",   L"换货订单发货", L"营销任务",   L"联系客户",
      L"登录短信验证", L"订单通知", L"Excel导入",    L"催未付款",   L"保修单审核",   L"保修单入库", L"保修单发货",
      L"退换单审核", L"通知推送",   L"快递在途",     L"快递签收",   L"快递问题件"};
  return type >= 1 && type <= 19 ? kTexts[type - 1] : L"";
}

bool OpenSmsSendToPhones(int smsType, win::HWND owner, const std::vector<std::wstring>& phones) {
  if (!ManualSendingOn(owner)) return false;
  SmsSendParams p;
  p.type = L"tels";
  p.phones = phones;
  p.smsType = smsType;
  return RunWindowModalByName("SmsSendWindow", owner, &p, nullptr) == 1;
}

bool OpenSmsSendToTrades(win::HWND owner, const std::vector<json::value>& trades) {
  if (!ManualSendingOn(owner)) return false;
  SmsSendParams p;
  p.type = L"trades";
  p.trades = trades;
  p.smsType = kSmsTypeTradeNotice;
  return RunWindowModalByName("SmsSendWindow", owner, &p, nullptr) == 1;
}

bool OpenSmsSendMarketing(int marketingId, win::HWND owner) {
  if (!ManualSendingOn(owner)) return false;
  SmsSendMarketingParams p{marketingId};
  return RunWindowModalByName("SmsSendMarketingWindow", owner, &p, nullptr) == 1;
}

bool OpenSmsSendSimple(win::HWND owner, const std::wstring& tel, const std::wstring& content) {
  if (!ManualSendingOn(owner)) return false;
  SmsSendSimpleParams p{tel, content};
  return RunWindowModalByName("SmsSendSimpleWindow", owner, &p, nullptr) == 1;
}

std::wstring NewSmsBatchNo() {
  std::wstring no;
  ForEachServerRow("SELECT FN_GENERATE_SYS_NO('g_sms_send', 'BatchNO')", [&](const soci::row& r) {
    no = qv::Utf8ToWide(db::CellText(r, 0));
    return false;
  });
  return no;
}

bool InsertSmsSend(int targetId, int smsCount, const std::wstring& phones, const std::wstring& msg,
                   const std::wstring& batchNo, int smsType) {
  if (msg.find(L"回T退订") == std::wstring::npos && msg.find(L"退订回T") == std::wstring::npos) {
    ShowMessage(true, L"发送失败：短信内容没有包含'回T退订'或者'退订回T'", nullptr);
    return false;
  }
  try {
    ExecuteSql(
        "INSERT INTO g_sms_send(OperatorID, CreateTime, Phones, Msg, SmsType, TargetID, CurStatus, SmsCount, "
        "BatchNO)  VALUES (:OperatorID, NOW(), :Phones, :Msg, :SmsType, :TargetID, :CurStatus, :SmsCount, :BatchNO)",
        {BasicTools::GetCurrentUserId(), phones, msg, smsType, targetId, static_cast<int>(kSmsWaitingNow), smsCount,
         batchNo});
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

bool SendSmsBatch(const std::wstring& batchNo, int& status, int& sentCount, std::wstring& message) {
  return RunSmsCommand(1, &batchNo, 0, status, sentCount, message);
}

void SendSmsBatchOrRaise(const std::wstring& batchNo, int& status, int& sentCount, std::wstring& message) {
  int s = status, n = sentCount;
  std::wstring m = message;
  ExtCommand("sms", "send_msg").Arg(batchNo).Arg(1).Answer(s).Answer(n).Answer(m).Run();
  status = s;
  sentCount = n;
  message = m;
}

void SendSmsRecordsOrRaise(int recId, int& status, int& sentCount, std::wstring& message) {
  int s = status, n = sentCount;
  std::wstring m = message;
  ExtCommand("sms", "send_msg").Arg(recId).Arg(2).Answer(s).Answer(n).Answer(m).Run();
  status = s;
  sentCount = n;
  message = m;
}

bool SendSmsRecords(int recId, int& status, int& sentCount, std::wstring& message) {
  return RunSmsCommand(2, nullptr, recId, status, sentCount, message);
}

bool CancelSmsRecord(int recId) {
  return ExecuteCountingRows(*CreateDbConnection(),
                             "UPDATE g_sms_send SET CurStatus=5 WHERE (CurStatus=1 OR CurStatus=2) AND RecID=:p1",
                             {recId}) > 0;
}

bool CancelSmsBatch(const std::wstring& batchNo) {
  return ExecuteCountingRows(*CreateDbConnection(),
                             "UPDATE g_sms_send SET CurStatus=5 WHERE (CurStatus=1 OR CurStatus=2) AND BatchNO=:p1",
                             {batchNo}) > 0;
}

int QuerySmsBalance(decimal& balance, decimal& price) {
  decimal b, p;
  try {
    int kind = 2;
    soci::indicator bi = soci::i_ok, pi = soci::i_ok;
    RunSql(*CreateDbConnection(), "sys_query_sid_blance"), soci::use(kind), soci::into(b, bi), soci::into(p, pi);
    if (bi != soci::i_ok) b = decimal(0);
    if (pi != soci::i_ok) p = decimal(0);
  } catch (const std::exception&) {
    balance = decimal(0);
    price = decimal(0);
    return 0;
  }
  balance = b;
  price = p;
  if (price.IsZero()) return 0;
  return (balance / price).Floor().ToInt();
}

}  // namespace CrmUtils
