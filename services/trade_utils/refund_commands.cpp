/*
 * Sends a refund decision to the platform and then, for approval and its withdrawal, mirrors it in
 * bChecked of the local refund row. The three public functions differ only in a constant RefundOp;
 * RunRefundOp holds the sequence. The platform comes first, so a refused command leaves the row as
 * it was.
 */
#include "services/trade_utils/refund_commands.h"

#include <exception>

#include "db/soci/soci_adapter.h"
#include "db/sql/run_sql.h"
#include "db/sql/thread_session.h"
#include "services/basic_tools/current_user.h"
#include "services/ext_command/ext_command.h"
#include "services/ext_command/outer_results.h"

namespace TradeUtils {

namespace {

struct RefundOp {
  const char* method;
  const wchar_t* emptyMessage;
  const wchar_t* doneMessage;
  const char* rowUpdate;  // null: the row is not touched
  // Adds the current user's name as a third argument, after the refund id and the message.
  bool sendsUser;
};

TradeOpResult RunRefundOp(const RefundOp& op, int recId, const std::wstring& message) {
  if (recId < 1) return MakeTradeOpResult(-1, L"无效的退款单号!");
  if (message.empty()) return MakeTradeOpResult(-2, op.emptyMessage);
  // Divides the try block in two for the catch: an exception before it turns true is reported as a
  // plain failure, a later one as a failed local update.
  bool accepted = false;
  try {
    int flag = 0;
    std::wstring text;
    ExtCommand cmd("refund", op.method);
    cmd.Arg(recId).Arg(message);
    if (op.sendsUser) cmd.Arg(BasicTools::GetCurrentUser().UserName);
    cmd.Answer(flag).Answer(text).Run();
    if (flag != 0) return MakeTradeOpResult(-3, L"操作失败:" + text);
    accepted = true;
    // The statement text must name its parameter RecID, because the id is bound under that name.
    if (op.rowUpdate) RunSql(*CreateDbConnection(), op.rowUpdate), soci::use(recId, "RecID");
    return MakeTradeOpResult(0, op.doneMessage);
  } catch (const std::exception& e) {
    if (accepted)
      return MakeTradeOpResult(-99, L"操作异常:平台已处理成功,本地状态更新失败:" + ExtErrorText(e));
    return MakeTradeOpResult(-99, L"操作异常:" + ExtErrorText(e));
  }
}

}  // namespace

// With no row update, a refusal leaves bChecked alone, and the command carries no user name.
TradeOpResult RefuseRefund(int recId, const std::wstring& message) {
  static const RefundOp op{"sync_refund_refuse", L"拒绝退款留言不能为空!", L"拒绝退款操作成功!", nullptr,
                           false};
  return RunRefundOp(op, recId, message);
}

TradeOpResult ExamineRefund(int recId, const std::wstring& message) {
  static const RefundOp op{"sync_refund_examine", L"审核留言不能为空!", L"审核退款操作成功!",
                           "UPDATE g_api_refundlist SET bChecked=1 WHERE RecID=:RecID", true};
  return RunRefundOp(op, recId, message);
}

TradeOpResult CancelRefundExamine(int recId, const std::wstring& message) {
  static const RefundOp op{"sync_refund_examine_cancel", L"拒绝审核通过留言不能为空!",
                           L"退款取消审核操作成功!",
                           "UPDATE g_api_refundlist SET bChecked=0 WHERE RecID=:RecID", true};
  return RunRefundOp(op, recId, message);
}

}  // namespace TradeUtils
