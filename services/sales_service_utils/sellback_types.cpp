/*
 * Builds and reads the code-and-message map that the after-sales operations return, and gives
 * statuses their display text. The two log writers swallow database errors and report them as
 * false, while the case number generator lets them through.
 */
#include "services/sales_service_utils/sellback_types.h"

#include <exception>

#include "db/soci/soci_adapter.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "services/basic_tools/current_user.h"

const wchar_t* SellbackStatusText(int status) {
  // Indexed directly by SellbackStatus, so the order must follow the enum: 4 gives 退换单待审核. A new
  // status needs its text here and a higher bound in the test below, since 12 now gives empty
  // text.
  static const wchar_t* const kTexts[] = {L"待收货",  L"待结算", L"被取消",   L"已完成",   L"退换单待审核", L"退货入库待审核",
                                          L"递交失败", L"递交中", L"接单失败", L"已接单", L"部分入库",     L"已中止"};
  return status >= 0 && status < 12 ? kTexts[status] : L"";
}

ServiceOpResult MakeServiceOpResult(int code, const std::wstring& msg) {
  ServiceOpResult r = json::value::make_map();
  r.set_item("code", json::value(code));
  r.set_item("msg", json::value(msg));
  return r;
}

int ServiceOpCode(const ServiceOpResult& r) {
  const json::value code = r.get_item("code");
  // The same fallback covers a code that is present but cannot be read as a number.
  return code.is_undefined() ? -1000 : code.get(-1000);
}

std::wstring ServiceOpMsg(const ServiceOpResult& r) {
  const json::value msg = r.get_item("msg");
  return msg.is_undefined() ? std::wstring() : msg.to_string();
}

namespace SalesServiceUtils {

bool InsertSellbackLog(int sellbackId, const std::wstring& text) {
  try {
    int uid = BasicTools::GetCurrentUserId();
    std::wstring detail = text;
    RunSql(*CreateDbConnection(),
           "insert into g_sellback_log set SellbackID=:p1, operator=:p2, LogTime=now(), LogDetail=:p3 "),
        soci::use(sellbackId, "p1"), soci::use(uid, "p2"), soci::use(detail, "p3");
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool InsertServiceCaseLog(int caseId, const std::wstring& text) {
  try {
    ExecuteSql("services_insert_log", {caseId, BasicTools::GetCurrentUserId(), text});
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

std::wstring GenerateCaseNo() {
  std::wstring no;
  // Starts as null, so a query without a row ends like a null number: the caller gets an empty
  // string and no exception.
  soci::indicator ind = soci::i_null;
  RunSql(*CreateDbConnection(), "SELECT FN_GENERATE_SYS_NO('g_services_caselist', 'CaseNO')"),
      soci::into(no, ind);
  return ind == soci::i_ok ? no : std::wstring();
}

}  // namespace SalesServiceUtils
