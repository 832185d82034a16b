/*
 * Records in g_sys_seetellog which user viewed or exported consumer data, stamped with the
 * server's time.
 */
#include "services/trade_hg_utils/consumer_views.h"

#include <string>

#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "services/basic_tools/current_user.h"

namespace TradeHgUtils {

namespace {

void WriteViewLog(const std::wstring& what, const std::wstring& subject) {
  ExecuteWithValues(*CreateDbConnection(),
                    "INSERT INTO g_sys_seetellog(CreateTime, modual, Tel, Uid) VALUES (NOW(), ?, ?, ?)",
                    {what, subject, BasicTools::GetCurrentUserId()});
}

}  // namespace

void LogConsumerView(int recId) {
  // The Tel column receives this text, such as "消费者42" for id 42.
  WriteViewLog(L"查看消费者信息", L"消费者" + std::to_wstring(recId));
}

void LogConsumerExport() {
  // An export concerns no single consumer, so the subject stays empty.
  WriteViewLog(L"导出消费者信息", L"");
}

}  // namespace TradeHgUtils
