/*
 * Holds the rules for faults that need no window: what each source kind is called and how it is
 * opened, how an amount is read, how codes become export text, and when a form may be saved. The
 * source facts sit in one table that the lookups and the export share. CheckFaultForm brings the
 * party lookup, the trimming and the amount check together and hands a filled record back to the
 * window.
 */
#include "aftersales/fault/fault_record.h"

#include <exception>

#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/money_utils/counterparts.h"

namespace fault {

namespace {

struct SourceKind {
  int type;
  const char* numberSql;
  int documentType;
  const wchar_t* text;
};
// One row per source kind. A sellback, for example, reads its number from g_sellback_list, opens
// as document type 3 and is exported as 售后退换. Each statement must return the number as its first
// column and bind the one value SourceID.
constexpr SourceKind kSources[] = {
    {kFaultFromTrade, "SELECT TradeNO FROM g_trade_tradelist WHERE TradeID=:SourceID", 1, L"销售订单"},
    {kFaultFromPurchase, "SELECT OrderNO FROM g_purchase_order WHERE OrderID=:SourceID", 2, L"采购订单"},
    {kFaultFromServiceCase, "SELECT CaseNO FROM g_services_caselist WHERE CaseID=:SourceID", 19, L"售后事务"},
    {kFaultFromSellback, "SELECT SellbackNO FROM g_sellback_list WHERE SellbackID=:SourceID", 3, L"售后退换"},
    {kFaultFromStockCount, "SELECT PdNO FROM g_stock_pd WHERE PdID=:SourceID", 12, L"盘点单"},
};

// The pointer refers to the constant table and stays valid; null means an unknown kind.
const SourceKind* FindSource(int type) {
  for (const SourceKind& s : kSources)
    if (s.type == type) return &s;
  return nullptr;
}

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; }

// Cuts blanks at both ends and keeps those inside: for " ab\n", b stops at 1 and e at 3, giving
// "ab". Text of blanks alone ends with b equal to e and gives an empty string.
std::wstring TrimBlanks(const std::wstring& text) {
  std::size_t b = 0, e = text.size();
  while (b < e && IsBlank(text[b])) ++b;
  while (e > b && IsBlank(text[e - 1])) --e;
  return text.substr(b, e - b);
}

}  // namespace

const char* SourceNumberSql(int sourceType) {
  const SourceKind* s = FindSource(sourceType);
  return s ? s->numberSql : nullptr;
}

int SourceDocumentType(int sourceType) {
  const SourceKind* s = FindSource(sourceType);
  return s ? s->documentType : 0;
}

// "12.5" passes; "-3", "1,000" and "1.2.3" are refused by the scan. On false, out is left as it
// was.
bool ParseFaultMoney(const std::wstring& typed, decimal& out) {
  const std::wstring text = Trim(typed);
  if (text.empty()) {
    out = decimal();
    return true;
  }
  // Only what the field lets a user type: digits and one point.
  bool point = false, digit = false;
  for (wchar_t c : text) {
    if (c == L'.') {
      if (point) return false;
      point = true;
    } else if (c >= L'0' && c <= L'9') {
      digit = true;
    } else {
      return false;
    }
  }
  // Catches a lone ".", which the scan lets through.
  if (!digit) return false;
  try {
    out = decimal::Parse(qv::WideToUtf8(text));
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

std::wstring TransformFaultField(const std::wstring& field, const std::wstring& value) {
  // Codes are single digits, so longer values are returned as they are. "3" in FaultManType
  // becomes 物流, while "7" has no text and stays "7".
  if (value.size() == 1 && value[0] >= L'0' && value[0] <= L'9') {
    const int code = value[0] - L'0';
    if (field == L"FaultManType") {
      static const wchar_t* const kMan[] = {L"无", L"供货商", L"客户", L"物流", L"内部员工", L"其它单位"};
      if (code <= 5) return kMan[code];
    } else if (field == L"SourceType") {
      if (const SourceKind* s = FindSource(code)) return s->text;
    } else if (field == L"bCanceled") {
      if (code <= 1) return code ? L"是" : L"否";
    }
  }
  return value;
}

// The record is written after the last check, so a refusal leaves it untouched. The lookup's own
// message comes before the general one.
std::wstring CheckFaultForm(const FaultForm& form, FaultRecord& record) {
  const MoneyUtils::MoneyResult who = MoneyUtils::ResolveCounterpart(form.manName, form.manType);
  if (MoneyUtils::ResultCode(who) != 0) return MoneyUtils::ResultMsg(who);
  const int manId = MoneyUtils::GetCounterpartId(form.manType, form.manName);
  // -1 is a list without a choice; id 0 means no party was found for the name.
  if (form.faultType == -1 || form.manType == -1 || manId == 0) return L"追责信息填写有误，请核对后重试！";
  // Stored as typed (bound, not escaped), only trimmed.
  const std::wstring info = TrimBlanks(form.info);
  if (info.empty()) return L"请输入追责内容！";
  decimal money;
  if (!ParseFaultMoney(form.money, money)) return L"涉及金额格式不正确";
  record.FaultType = form.faultType;
  record.FaultManType = form.manType;
  record.FaultManID = manId;
  record.FaultManName = form.manName;
  record.FaultInfo = info;
  record.FaultMoney = money;
  return L"";
}

}  // namespace fault
