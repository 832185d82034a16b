/*
 * Turns a request for one SKU's stock movements into SQL conditions, and stored document status
 * codes into export text. FromMap builds the block and Refusal checks its dates; the filter
 * builders do not check them again. Both builders take the warehouse and period from AddCommon, so
 * a change there reaches both kinds of list. Integers are written into the statement text, while
 * dates travel as bound values.
 */
#include "stock/common/stock_movement.h"

#include <cwchar>

#include "platform/base/textconv.h"

namespace stock_movement {

namespace {

bool Digits(const std::wstring& t, std::size_t at, std::size_t n, int& out) {
  out = 0;
  for (std::size_t i = at; i < at + n; ++i) {
    if (i >= t.size() || t[i] < L'0' || t[i] > L'9') return false;
    out = out * 10 + (t[i] - L'0');
  }
  return true;
}

void AddCommon(db::SqlFilter& f, const StockMovementParams& p, const char* alias) {
  const std::string a = alias;
  // Only a negative id drops this condition; 0 is still compared as a warehouse id.
  if (p.WarehouseID >= 0) f.Add(" and " + a + ".WarehouseID=" + std::to_string(p.WarehouseID));
  if (!p.BeginDate.empty() && !p.EndDate.empty())
    f.Add(" and " + a + ".CreateTime between :BeginDate and :EndDate",
          {{"BeginDate", db::SqlValue(qv::WideToUtf8(p.BeginDate))},
           {"EndDate", db::SqlValue(qv::WideToUtf8(p.EndDate))}});
}

}  // namespace

bool IsDateText(const std::wstring& t) {
  // Checked first, because the separator tests below index fixed places up to t[16].
  if (t.size() != 10 && t.size() != 19) return false;
  int y, m, d;
  if (!Digits(t, 0, 4, y) || t[4] != L'-' || !Digits(t, 5, 2, m) || t[7] != L'-' || !Digits(t, 8, 2, d)) return false;
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m < 1 || m > 12 || d < 1) return false;
  // Century years need the 400 rule: 2000-02-29 passes, 1900-02-29 is refused.
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  if (d > kDays[m - 1] + (m == 2 && leap ? 1 : 0)) return false;
  if (t.size() == 10) return true;
  int hh, mm, ss;
  return t[10] == L' ' && Digits(t, 11, 2, hh) && t[13] == L':' && Digits(t, 14, 2, mm) && t[16] == L':' &&
         Digits(t, 17, 2, ss) && hh < 24 && mm < 60 && ss < 60;
}

StockMovementParams FromMap(const json::value& map) {
  StockMovementParams p;
  p.SpecID = map.get_item("specid").get(0);
  p.WarehouseID = map.get_item("warehouseid").get(-1);
  p.BeginDate = map.get_item("begin_date").get(L"");
  p.EndDate = map.get_item("end_date").get(L"");
  return p;
}

std::wstring Refusal(const StockMovementParams& p) {
  for (const std::wstring* d : {&p.BeginDate, &p.EndDate})
    if (!d->empty() && !IsDateText(*d)) return L"日期格式不正确:" + *d;
  return {};
}

db::SqlFilter MovementFilter(const StockMovementParams& p, const char* alias) {
  db::SqlFilter f;
  f.Add("where gs.SpecID=" + std::to_string(p.SpecID));
  AddCommon(f, p, alias);
  return f;
}

db::SqlFilter SpecDetailFilter(const StockMovementParams& p, const char* alias, const char* lineAlias) {
  db::SqlFilter f;
  f.Add(std::string(" AND ") + alias + ".Status>=0 AND " + lineAlias + ".SpecID=" + std::to_string(p.SpecID));
  AddCommon(f, p, alias);
  // The scope's text and its bound values are added together, last, so the text must bring its own
  // leading "and".
  if (p.Scope) f.Add(p.Scope->text(), p.Scope->values());
  return f;
}

std::wstring StatusText(const std::wstring& stored, bool stockout) {
  wchar_t* end = nullptr;
  const long code = std::wcstol(stored.c_str(), &end, 10);
  // When wcstol reads no number it leaves end at the start, so an empty text becomes 0 and exports
  // as 未审核.
  const long status = end == stored.c_str() ? 0 : code;
  switch (status) {
    case -1: return L"已取消";
    case 0: return L"未审核";
    case 1: return L"已审核";
    case 2: return L"已推送";
    case 3: return L"已接单";
    case 4: return L"推送失败";
    case 5: return L"接单失败";
    // Codes 6 and 7 have a text for stock-out only; a stock-in document with 6 leaves the switch
    // and exports "6".
    case 6: if (stockout) return L"待推送"; break;
    case 7: if (stockout) return L"已中止"; break;
    default: break;
  }
  return std::to_wstring(status);
}

}  // namespace stock_movement
