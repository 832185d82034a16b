/*
 * Asks the platform service for print data through one shared command and stores what comes back,
 * either on an order's extension row or on the shop's row. Both loaders accept an answer only when
 * its "status" is 0 and write nothing before that check. They report through a small JSON map,
 * keyed "code" for order data and "status" for package codes. Members missing from an accepted
 * answer become empty texts and are not treated as errors.
 */
#include "services/trade_utils/print_data.h"

#include <exception>

#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "services/basic_tools/sys_config.h"
#include "services/ext_command/ext_command.h"
#include "services/ext_command/outer_results.h"

namespace TradeUtils {

namespace {

// The platform's answer: one JSON object; anything else has no "status".
json::value FetchPrintData(int shopId, const std::wstring& platformTradeNo) {
  std::wstring answer;
  ExtCommand("trade", "get_print_data").Arg(shopId).Arg(platformTradeNo).Answer(answer).Run();
  return json::value::from_string(answer, json::CVT_JSON_LITERAL);
}

// "status" 0 is success; a missing or non-integer status counts as -1.
int AnswerStatus(const json::value& answer) {
  const json::value status = answer.get_item("status");
  // Checking the type first keeps an answer such as "status": "0", which is text, from passing as
  // success: it gives -1.
  return status.is_int32() ? status.get(0) : -1;
}

// A missing member and one that is not a string both give an empty text, so callers cannot tell
// them apart.
std::wstring AnswerText(const json::value& answer, const char* member) {
  const json::value v = answer.get_item(member);
  return v.is_string() ? v.get_chars() : std::wstring();
}

json::value Result(const char* key, int value, const std::wstring& msg) {
  json::value r = json::value::make_map();
  r.set_item(key, json::value(value));
  r.set_item("msg", json::value(msg));
  return r;
}

}  // namespace

json::value LoadLbpPrintData(const std::wstring& platformTradeNo, int tradeId, int shopId) {
  try {
    const json::value answer = FetchPrintData(shopId, platformTradeNo);
    if (AnswerStatus(answer) != 0) return Result("code", -1, AnswerText(answer, "msg"));
    // The member name must keep this exact spelling. AnswerText gives an empty text for a name it
    // does not find, so a changed name would raise no error.
    std::wstring alarm = AnswerText(answer, "bf_deli_good_glag");
    std::wstring cky2 = AnswerText(answer, "cky2_name");
    std::wstring partner = AnswerText(answer, "partner");
    std::wstring sndTime = AnswerText(answer, "cod_time_name");
    int id = tradeId;
    // Loading an order again replaces all four texts, also with empty ones when the new answer
    // lacks them.
    RunSql(*CreateDbConnection(),
           "INSERT INTO g_trade_extend(TradeID, LbpDataLoaded, LbpSendAlarmFlag, LbpCky2Name, LbpPartner, "
           "LbpSndTime)VALUES(:TradeID, 1,:LbpSendAlarmFlag, :LbpCky2Name, :LbpPartner, :LbpSndTime) ON "
           "DUPLICATE "
           "KEY UPDATE LbpDataLoaded=1, LbpSendAlarmFlag=VALUES(LbpSendAlarmFlag), "
           "LbpCky2Name=VALUES(LbpCky2Name), LbpPartner=VALUES(LbpPartner), LbpSndTime=VALUES(LbpSndTime)"),
        soci::use(id, "TradeID"), soci::use(alarm, "LbpSendAlarmFlag"), soci::use(cky2, "LbpCky2Name"),
        soci::use(partner, "LbpPartner"), soci::use(sndTime, "LbpSndTime");
    // These are the values just stored, so the caller need not read the row again.
    json::value r = json::value::make_map();
    r.set_item("LbpSendAlarmFlag", json::value(alarm));
    r.set_item("LbpCky2Name", json::value(cky2));
    r.set_item("LbpPartner", json::value(partner));
    r.set_item("LbpSndTime", json::value(sndTime));
    r.set_item("code", json::value(0));
    return r;
  } catch (const std::exception& e) {
    // Covers the database write as well as the command, so -99 can also follow an answer the
    // platform gave successfully.
    return Result("code", -99, L"获取LBP或SOPL打印数据失败:" + ExtErrorText(e));
  }
}

json::value LoadTopPackageCodes(const std::vector<int>& shopIds) {
  // The empty list must be caught before the query, since "IN()" with nothing inside is not valid
  // MySQL.
  if (shopIds.empty() || BasicTools::GetSysConfigInt("trade_bPrintPackageCode") == 0)
    return Result("status", 0, L"");
  // Joined from integers only: digits, "-" and "," are all that reach the text.
  std::vector<int> shops;
  // The ids are gathered first and used after the reading has ended, so the updates below do not
  // run in the middle of it.
  ForEachServerRow(
      "SELECT ShopID FROM g_cfg_shoplist WHERE ShopID IN(" + JoinIntsA(",", shopIds) +
          ") AND (ShopType = 1 OR ShopType = 2) AND TopPackageCode = ''",
      [&](const soci::row& r) { return shops.push_back(static_cast<int>(db::CellInt(r, 0))), true; });
  for (int shopId : shops) {
    try {
      const json::value answer = FetchPrintData(shopId, std::wstring());
      // Each shop is updated before the next is asked. With shops 3, 5 and 8 and a refusal at 5,
      // shop 3 has had its update, 8 is not asked, and the result is status 1.
      if (AnswerStatus(answer) != 0)
        return Result("status", 1, L"获取包裹码失败:" + AnswerText(answer, "msg"));
      std::wstring code = AnswerText(answer, "qrcodeurl");
      int id = shopId;
      RunSql(*CreateDbConnection(),
             "update g_cfg_shoplist SET TopPackageCode = :TopPackageCode WHERE ShopID = :ShopID"),
          soci::use(code, "TopPackageCode"), soci::use(id, "ShopID");
    } catch (const std::exception& e) {
      return Result("status", 1, ExtErrorText(e));
    }
  }
  return Result("status", 0, L"");
}

}  // namespace TradeUtils
