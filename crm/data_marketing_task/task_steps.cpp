#include "crm/data_marketing_task/task_steps.h"

#include <soci/soci.h>

#include "crm/common/customer_search.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/crm_utils/crm_openers.h"

namespace marketing_task {

TaskSearch BuildTaskSearch(int cause, const std::wstring& text) {
  TaskSearch s;
  switch (cause) {
    case 1:
      s.key = "data_mining__task_customer_nickname";
      s.pattern = customer_search::NetNamePattern(text);
      break;
    case 2:
      s.key = "data_mining__task_customer_customername";
      s.pattern = MakeLikePattern(text);
      break;
    case 3:
      s.key = "data_mining__task_customer_tel";
      s.pattern = MakeLikePattern(text);
      break;
    default:
      break;
  }
  return s;
}

std::wstring LoadSummary(int task) {
  std::wstring text;
  ForEachServerRow(
      "SELECT MarketingName, Summary, CONCAT(CreateTime, '') AS CreateTime, CONCAT(DeadLine, '')AS DeadLine "
      "FROM "
      "g_customer_marketing WHERE MarketingID=:p1",
      [&](const soci::row& r) {
        const auto cell = [&](int i) { return qv::Utf8ToWide(db::CellText(r, i)); };
        text = L"任务名称:" + cell(0) + L"\r\r创建时间:" + cell(2) + L"\r\r失效时间:" + cell(3) +
               L"\r\r摘要:\r" + cell(1) + L"\r\r";
        return false;
      },
      {task});
  return text;
}

std::vector<int> TaskCustomerIds(int task) {
  std::vector<int> ids;
  ForEachServerRow(
      "SELECT CustomerID FROM g_customer_marketingdetail WHERE MarketingID=:p1",
      [&](const soci::row& r) { return ids.push_back(static_cast<int>(db::CellInt(r, 0))), true; }, {task});
  return ids;
}

void RemoveCustomers(int task, const std::vector<int>& customerIds) {
  CTransactionGuard guard(CreateDbConnection());
  for (int id : customerIds)
    ExecuteSql("DELETE FROM g_customer_marketingdetail WHERE MarketingID=:p1 AND CustomerID=:p2 ",
               {task, id});
  guard.Commit();
}

void RecordStart(int task, int actionType, const std::wstring& remark) {
  CTransactionGuard guard(CreateDbConnection());
  ExecuteSql(
      "UPDATE g_customer_customerlist cc LEFT JOIN g_customer_marketingdetail cm USING(CustomerID) SET "
      "cc.MarketingDate=NOW() WHERE cm.MarketingID=:p1 ",
      {task});
  CrmUtils::InsertMarketingAction(task, actionType, remark);
  guard.Commit();
}

void CloseTask(int task) {
  ExecuteSql("UPDATE g_customer_marketing SET CurStatus=1 WHERE MarketingID=:MarketingID ", {task});
}

}  // namespace marketing_task
