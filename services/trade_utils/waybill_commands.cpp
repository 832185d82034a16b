/*
 * Sorts logistics companies by their waybill kind, fills the pool table g_logistic_postlist with
 * waybill numbers, and sends commands to the print service. Both the kind and the way of fetching
 * hang on the company's ErpLogisticCode, read afresh for each request. FetchWaybillNumbers either
 * asks the waybill service or hands over to GenerateStoRmWaybillNumbers, which counts on from the
 * newest pooled number and inserts a batch. Errors there become refused results, while the print
 * commands swallow theirs.
 */
#include "services/trade_utils/waybill_commands.h"

#include <re2/re2.h>

#include <exception>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/run_sql.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/ext_command/ext_command.h"

namespace TradeUtils {

namespace {

constexpr int kNumbersPerCall = 100;

// The indicator starts as null, so a missing row and a NULL column both give an empty text, which
// matches no known code.
std::wstring ReadServiceCode(int logisticId) {
  std::wstring code;
  soci::indicator ind = soci::i_null;
  RunSql(*CreateDbConnection(),
         "select ErpLogisticCode from g_cfg_logisticlist where LogisticID=:LogisticID"),
      soci::into(code, ind), soci::use(logisticId, "LogisticID");
  return ind == soci::i_ok ? code : std::wstring();
}

// The granted number range as text. It is kept in the account columns: CustomerID holds the first
// number and CustomerPwd the last.
struct StoRmAccount {
  std::wstring first, last, pattern;
  int skipPattern = 0;
};

// The code is part of the WHERE clause, so the id of another company gives empty ends, which the
// generator refuses as not authorised. NULL columns keep the defaults.
StoRmAccount ReadStoRmAccount(int logisticId) {
  StoRmAccount a;
  std::wstring first, last, pattern;
  int skip = 0;
  soci::indicator i1 = soci::i_null, i2 = soci::i_null, i3 = soci::i_null, i4 = soci::i_null;
  RunSql(*CreateDbConnection(),
         "SELECT CustomerID,CustomerPwd,RegMailNO,bUnChkRegExp FROM g_cfg_logisticlist WHERE "
         "LogisticID=:LogisticID AND ErpLogisticCode='STO-RM'"),
      soci::into(first, i1), soci::into(last, i2), soci::into(pattern, i3), soci::into(skip, i4),
      soci::use(logisticId, "LogisticID");
  if (i1 == soci::i_ok) a.first = first;
  if (i2 == soci::i_ok) a.last = last;
  if (i3 == soci::i_ok) a.pattern = pattern;
  if (i4 == soci::i_ok) a.skipPattern = skip;
  return a;
}

// Newest means the highest RecID, the row inserted last, not the greatest number. Empty when the
// company has no pooled number.
std::wstring ReadNewestPooled(int logisticId) {
  std::wstring newest;
  soci::indicator ind = soci::i_null;
  RunSql(*CreateDbConnection(),
         "SELECT PostID FROM g_logistic_postlist WHERE LogisticID=:LogisticID ORDER BY RecID DESC LIMIT 1"),
      soci::into(newest, ind), soci::use(logisticId, "LogisticID");
  return ind == soci::i_ok ? newest : std::wstring();
}

// Duplicates (another workstation filled the same numbers) are skipped by the
// server. The numbers are bound as text: as bare numbers in the statement their
// leading zeros would be lost.
void InsertPooled(int logisticId, std::vector<std::wstring>& numbers) {
  // One statement carries the whole batch: two numbers give
  // "values(:LogisticID,:PostID1),(:LogisticID,:PostID2)". The list must not be empty, or nothing
  // would follow "values".
  std::string sql = "INSERT IGNORE INTO g_logistic_postlist(LogisticID,PostID) values";
  for (size_t i = 0; i < numbers.size(); ++i)
    sql += (i ? ",(:LogisticID,:PostID" : "(:LogisticID,:PostID") + std::to_string(i + 1) + ")";
  std::vector<std::string> names;
  names.reserve(numbers.size());
  for (size_t i = 0; i < numbers.size(); ++i) names.push_back("PostID" + std::to_string(i + 1));
  // SOCI runs the statement when q is destroyed at the end of the function, so every value has to
  // be bound before then and the bound numbers must stay alive and unmoved.
  soci::details::once_temp_type q = RunSql(*CreateDbConnection(), sql);
  q, soci::use(logisticId, "LogisticID");
  for (size_t i = 0; i < numbers.size(); ++i) q, soci::use(numbers[i], names[i]);
}

}  // namespace

bool IsPlatformWaybillCode(const std::wstring& code) {
  static const wchar_t* const kPlatform[] = {L"YUNDA-RM",  L"SF-RM",    L"TOP",    L"STO-RM-DJ", L"HTKY-RM",
                                             L"YTO-RM-TS", L"ZT-RM-TS", L"WX-RM",  L"JBD",       L"AN-RM",
                                             L"JY-RM",     L"JD",       L"JBD-RM", L"PDD"};
  for (const wchar_t* c : kPlatform)
    if (code == c) return true;
  return false;
}

// Codes are compared whole, so "STO-RM" is pooled while "STO-RM-DJ" falls to the platform list. A
// database error ends as kWaybillNone, the same as an unknown code.
int GetWaybillKind(int logisticId) {
  static const wchar_t* const kPooled[] = {L"EMS-RM", L"ZT-RM", L"STO-RM", L"YTO-RM"};
  try {
    const std::wstring code = ReadServiceCode(logisticId);
    for (const wchar_t* c : kPooled)
      if (code == c) return kWaybillPooled;
    if (IsPlatformWaybillCode(code)) return kWaybillOther;
  } catch (const std::exception&) {
  }
  return kWaybillNone;
}

OuterOpResult FetchWaybillNumbers(int logisticId) {
  try {
    const std::wstring code = ReadServiceCode(logisticId);
    if (code == L"EMS-RM" || code == L"ZT-RM" || code == L"YTO-RM") {
      int flag = 0;
      std::wstring text;
      // The answers are taken in the order they are declared: first the flag, where 0 is success,
      // then the text, which is passed on in both cases.
      ExtCommand("waybill", "get_waybill_list")
          .Arg(logisticId)
          .Arg(kNumbersPerCall)
          .Answer(flag)
          .Answer(text)
          .Run();
      if (flag == 0) return MakeOuterOpResult(true, text);
      return MakeOuterOpResult(false, L"获取物流单号失败:" + text);
    }
    if (code == L"STO-RM") return GenerateStoRmWaybillNumbers(logisticId);
    return MakeOuterOpResult(false, L"尚不支持获取该物流公司的物流单号");
  } catch (const std::exception& e) {
    return MakeOuterOpResult(false, ExtErrorText(e));
  }
}

OuterOpResult GenerateStoRmWaybillNumbers(int logisticId) {
  try {
    const StoRmAccount a = ReadStoRmAccount(logisticId);
    // The pattern is settings data: RE2 matches in linear time whatever it holds.
    RE2::Options options;
    // A broken pattern is reported through the result below, not in RE2's log. It refuses the
    // request even when skipPattern is set, as the compile check comes first.
    options.set_log_errors(false);
    const RE2 re(qv::WideToUtf8(a.pattern), options);
    if (!re.ok()) return MakeOuterOpResult(false, qv::Utf8ToWide(re.error()));
    if (a.first.empty() || a.last.empty()) return MakeOuterOpResult(false, L"该物流公司没授权");
    if (!a.pattern.empty() && a.skipPattern == 0 &&
        (!RE2::PartialMatch(qv::WideToUtf8(a.first), re) || !RE2::PartialMatch(qv::WideToUtf8(a.last), re)))
      return MakeOuterOpResult(false, L"物流单号不符合正则表达式规则");
    // Equal ends are refused too, since the range is counted from the number after its start.
    if (!(a.first < a.last)) return MakeOuterOpResult(false, L"授权信息填反");

    const std::wstring newest = ReadNewestPooled(logisticId);
    // Counting goes on from the newest number only while it lies inside the present range; after a
    // new range is granted it starts again at a.first. These are text comparisons, which follow
    // the numeric order only for numbers of equal length.
    const std::wstring base = !newest.empty() && a.first <= newest && newest <= a.last ? newest : a.first;
    if (base == a.last) return MakeOuterOpResult(false, L"授权的物流单号已用完");

    std::vector<std::wstring> numbers;
    for (int k = 1; k <= kNumbersPerCall; ++k) {
      std::wstring candidate = AddToNumberText(base, k);
      // The lower bound catches a number that grew a digit: "1000" after "999" sorts before "999"
      // as text, so the upper bound alone would let it through.
      if (candidate > a.last || candidate < a.first) break;
      numbers.push_back(std::move(candidate));
    }
    if (!numbers.empty()) InsertPooled(logisticId, numbers);
    return MakeOuterOpResult(true, L"");
  } catch (const std::exception& e) {
    return MakeOuterOpResult(false, ExtErrorText(e));
  }
}

void DealLogisticPrintTrades(const std::wstring& tradeIds) {
  try {
    int flag = 0;
    std::wstring text;
    ExtCommand("logisticprint", "deal_trade").Arg(tradeIds).Answer(flag).Answer(text).Run();
    if (flag != 0) ShowMessage(false, text, nullptr);
  } catch (...) {
    // Printing goes on whatever the print service says.
  }
}

// No answer is asked for, so unlike DealLogisticPrintTrades a refusal by the service is not shown.
void CancelLogisticPrintTrades(const std::wstring& tradeIds) {
  try {
    ExtCommand("logisticprint", "cancel_trade").Arg(tradeIds).Run();
  } catch (...) {
  }
}

// Takes one waybill number with its company, not a list of order ids; failures are dropped
// silently.
void RefreshLogisticTraces(const std::wstring& waybillNo, int logisticId) {
  try {
    ExtCommand("logisticprint", "logistic_trades").Arg(waybillNo).Arg(logisticId).Run();
  } catch (...) {
  }
}

}  // namespace TradeUtils
