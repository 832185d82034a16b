/*
 * Asks the platform service for the print data of one order and copies the answer's fields into
 * the order's row. Each Load function goes through PpdGuarded, which fetches the answer and passes
 * it to the matching Apply function. That one first lets PpdAccepted check the status, then cuts
 * and writes the fields. Refusals and exceptions both end as false, with code and msg set in the
 * row.
 */
#include "services/waybill_print/platform_print_data.h"

#include <exception>
#include <stdexcept>

#include "app/binding/record_binding.h"
#include "platform/base/textconv.h"
#include "services/ext_command/ext_command.h"

namespace {

// A missing or non-integer ShopID is sent as -1.
int PpdRowShopId(const json::value& row) {
  json::value v = GetJsonRowField("ShopID", row);
  return v.is_int32() ? v.get(0) : -1;
}

// Without a text in TradeNO2 the request carries "1".
std::wstring PpdRowTradeNo2(const json::value& row) {
  json::value v = GetJsonRowField("TradeNO2", row);
  return v.is_string() ? v.get_chars() : std::wstring(L"1");
}

std::wstring PpdAnswerText(const json::value& a, const char* key) {
  json::value v = a.get_item(key);
  return v.is_string() ? v.get_chars() : std::wstring();
}

// -1 stands for a missing or non-integer value, so it cannot be mistaken for status 0.
int PpdAnswerInt(const json::value& a, const char* key) {
  json::value v = a.get_item(key);
  return v.is_int32() ? v.get(0) : -1;
}

// The answer's map, or false after marking the row refused.
bool PpdAccepted(const std::wstring& answer, json::value& row, json::value* map) {
  bool ok = false;
  *map = json::value::parse_json(qv::WideToUtf8(answer), &ok);
  // An unreadable answer becomes an empty map, so it is refused below like any other, with code -1
  // and an empty msg.
  if (!ok || !map->is_map()) *map = json::value::make_map();
  if (PpdAnswerInt(*map, "status") == 0 && map->get_item("status").is_int()) return true;
  row.set_item("code", json::value(-1));
  row.set_item("msg", json::value(PpdAnswerText(*map, "msg")));
  return false;
}

std::wstring PpdFetch(const json::value& row) {
  std::wstring answer;
  ExtCommand("trade", "get_print_data").Arg(PpdRowShopId(row)).Arg(PpdRowTradeNo2(row)).Answer(answer).Run();
  return answer;
}

// Fetching and applying share one try, so a failed call and an answer too short to cut both give
// code -99 with the prefixed text. Fields written before the exception stay in the row, so callers
// must go by the result.
bool PpdGuarded(json::value& row, const wchar_t* prefix, bool (*apply)(const std::wstring&, json::value&)) {
  try {
    return apply(PpdFetch(row), row);
  } catch (const std::exception& e) {
    row.set_item("code", json::value(-99));
    row.set_item("msg", json::value(std::wstring(prefix) + qv::Utf8ToWide(e.what())));
    return false;
  }
}

}  // namespace

bool ApplyYixunAnswer(const std::wstring& answer, json::value& row) {
  json::value a;
  if (!PpdAccepted(answer, row, &a)) return false;
  const std::wstring date = PpdAnswerText(a, "auditDeliveryDate");
  // The cut at position 10 needs at least ten characters. With exactly ten the span is empty;
  // "YYYY-MM-DD晚上" gives the date and "晚上", which then gets the star.
  if (date.size() < 10) throw std::runtime_error("auditDeliveryDate too short");
  SetJsonRowField("AuditDeliveryDate", row, json::value(date.substr(0, 10)));
  std::wstring span = date.substr(10, 2);
  if (span == L"晚上") span += L" ★ ";
  SetJsonRowField("AuditDeliverySpan", row, json::value(span));
  const std::wstring code = PpdAnswerText(a, "deliveryCode");
  // The code is cut 8 + 3 + 1: "ABCDEFGH0125" gives PackageCode "ABCDEFGH", Index "012" and Random
  // "5". With eleven characters Random is empty.
  if (code.size() < 11) throw std::runtime_error("deliveryCode too short");
  SetJsonRowField("PackageCode", row, json::value(code.substr(0, 8)));
  SetJsonRowField("Index", row, json::value(code.substr(8, 3)));
  SetJsonRowField("Random", row, json::value(code.substr(11, 1)));
  SetJsonRowField("PackageBarcode", row, json::value(code));
  SetJsonRowField("ReceiveSite", row, json::value(PpdAnswerText(a, "receiveSite")));
  SetJsonRowField("ReturnDelivery", row, json::value(PpdAnswerInt(a, "returnDelivery")));
  SetJsonRowField("ThirdPartyCode", row, json::value(PpdAnswerInt(a, "thirdPartyCode")));
  // Padded to three places: 7 becomes "007", while 1234 stays as it is.
  std::wstring count = std::to_wstring(PpdAnswerInt(a, "billCount"));
  while (count.size() < 3) count.insert(0, L"0");
  SetJsonRowField("PackageCount", row, json::value(count));
  SetJsonRowField("code", row, json::value(0));
  return true;
}

bool ApplyDangdangAnswer(const std::wstring& answer, json::value& row) {
  json::value a;
  if (!PpdAccepted(answer, row, &a)) return false;
  SetJsonRowField("ShopNO", row, json::value(PpdAnswerText(a, "shopID")));
  SetJsonRowField("ArrivalTime", row, json::value(PpdAnswerText(a, "sendGoodsTime")));
  const std::wstring express = PpdAnswerText(a, "expressNo");
  // An answer without a number must not wipe the PostID the row already has.
  if (!express.empty()) SetJsonRowField("PostID", row, json::value(express));
  return true;
}

bool LoadYixunPrintData(json::value& row) {
  return PpdGuarded(row, L"获取易迅面单数据失败:", &ApplyYixunAnswer);
}

bool LoadDangdangPrintData(json::value& row) {
  return PpdGuarded(row, L"获取当当面单数据失败:", &ApplyDangdangAnswer);
}
