/*
 * Turns the filter bar of the returns pages into bound SQL conditions and provides their shared
 * reset and status texts. Two builders serve the detail and the summary statement, whose table
 * aliases differ; both rest on small helpers that add nothing when their input is empty, so an
 * untouched field never narrows the result. Column names are joined into the SQL as text and have
 * to be fixed words, while typed text and dates are bound.
 */
#include "statistics/common/returns.h"

#include <cwchar>

#include "app/elements/element_helpers.h"
#include "widgets/fields/order_filter_text.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "statistics/common/performance.h"

using htmlayout::dom::element;

namespace sta_returns {

namespace {

// The whole value must be a positive number: "12" gives 12, while "12a", "-1" and an empty value
// give 0.
int OptionValue(const element& o) {
  const std::wstring v = o.get_attribute(L"value", L"");
  wchar_t* end = nullptr;
  const long id = std::wcstol(v.c_str(), &end, 10);
  return end && *end == 0 && !v.empty() && id > 0 && id <= 0x7fffffff ? static_cast<int>(id) : 0;
}

// Covers whole days, from 00:00:00 of the first to 23:59:59 of the last. The period is dropped
// entirely when either date or the time column is missing.
void AddDates(db::SqlFilter& f, const std::string& column, const ReturnsBar& bar) {
  if (column.empty() || !bar.beginDate || !bar.endDate) return;
  f.Add(" AND " + column + " BETWEEN :ret_begin AND :ret_end",
        {{"ret_begin", *bar.beginDate + " 00:00:00"}, {"ret_end", *bar.endDate + " 23:59:59"}});
}

void AddIds(db::SqlFilter& f, const char* column, const std::vector<int>& ids) {
  if (!ids.empty()) f.AddIdList(column, ids);
}

void AddName(db::SqlFilter& f, const char* column, const std::wstring& typed) {
  const std::string pattern = GoodsNamePattern(typed);
  if (!pattern.empty()) f.Add(std::string(" AND ") + column + " LIKE :ret_goods_name", {{"ret_goods_name", pattern}});
}

}  // namespace

std::vector<int> TreeNodeIds(const element& dropdown) {
  if (!dropdown) return {};
  const json::value v = dropdown.get_value();
  const int value = v.is_int() ? v.get(-1) : static_cast<int>(std::wcstol(v.is_string() ? v.get_chars().c_str() : L"-1", nullptr, 10));
  // A negative value means no choice, and the empty list then adds no condition.
  if (value < 0) return {};
  std::vector<int> sub;
  const element node = dropdown.find_first(L"option[value='" + std::to_wstring(value) + L"']");
  if (node)
    for (const element& o : node.select_all(L"option")) sub.push_back(OptionValue(o));
  // Here 0 is a choice of its own and must be answered before TreeChoice, which reads 0 as nothing
  // chosen.
  if (value == 0) return {0};
  return sta_perf::TreeChoice(value, sub);
}

std::string GoodsNamePattern(const std::wstring& typed) {
  const std::wstring name = Trim(typed);
  if (name.empty()) return "";
  // The LIKE pattern is built first and its backslashes are escaped afterwards.
  return EscapeLikeBackslash(qv::WideToUtf8(MakeLikePattern(name)));
}

// TimeColumn("gsl", 2) gives "gsl.RcvTime". Other time types give an empty name, which AddDates
// takes as no period.
std::string TimeColumn(const char* alias, int timeType) {
  switch (timeType) {
    case 1:
      return std::string(alias) + ".RegTime";
    case 2:
      return std::string(alias) + ".RcvTime";
    case 3:
      return std::string(alias) + ".ChargeTime";
    default:
      return "";
  }
}

// Status and flag conditions exist only here, the nickname only in SummaryFilter; the fields a
// builder doesn't use are ignored without notice.
db::SqlFilter DetailFilter(const ReturnsBar& bar) {
  db::SqlFilter f;
  AddIds(f, "gsl.TradeStatus", bar.statuses);
  AddIds(f, "gss.WarehouseID", bar.warehouses);
  AddIds(f, "gsl.ShopID", bar.shops);
  AddName(f, "ggl.GoodsName", bar.goodsName);
  AddDates(f, TimeColumn("gsl", bar.timeType), bar);
  AddIds(f, "gsl.FlagID", bar.flags);
  AddIds(f, "ggl.BrandID", bar.brands);
  AddIds(f, "ggl.ClassID", bar.classes);
  return f;
}

db::SqlFilter SummaryFilter(const ReturnsBar& bar) {
  db::SqlFilter f;
  AddIds(f, "si.WarehouseID", bar.warehouses);
  AddIds(f, "sl.ShopID", bar.shops);
  AddName(f, "gg.GoodsName", bar.goodsName);
  const std::wstring nick = Trim(bar.nickname);
  // The nickname has to match in full, unlike the goods name, which is matched by pattern.
  if (!nick.empty()) f.AddEquals("cl.NickName", "ret_nick", qv::WideToUtf8(nick));
  AddDates(f, TimeColumn("sl", bar.timeType), bar);
  AddIds(f, "gg.BrandID", bar.brands);
  AddIds(f, "gg.ClassID", bar.classes);
  return f;
}

// With -1 the listed states are left out: {2, 11} adds "<>2" and "<>11". A chosen status ignores
// that list, so an excluded state can still be shown by picking it.
void AddStatusChoice(db::SqlFilter& f, const char* column, int status, const std::vector<int>& excludedByAll) {
  if (status != -1) {
    f.AddEquals(column, "ret_status", status);
    return;
  }
  for (int s : excludedByAll) f.Add(std::string(" AND ") + column + "<>" + std::to_string(s));
}

// An empty reason selects the rows without one, stored as NULL or as empty text; it does not mean
// "any reason".
void AddReason(db::SqlFilter& f, const char* column, const std::wstring& reason) {
  if (reason.empty())
    f.Add(std::string(" AND (") + column + " IS NULL OR CHAR_LENGTH(" + column + ")=0)");
  else
    f.AddEquals(column, "ret_reason", qv::WideToUtf8(reason));
}

void ResetReturnsPanel(const CBaseWindow* w) {
  if (const element panel = FindCtrl(w, "#left_panel")) {
    for (const element& e : panel.select_all(L"input[type=text], input:not([type])")) e.set_value(json::value(L""));
    for (const element& e : panel.select_all(L"widget")) {
      const std::wstring type = e.get_attribute(L"type", L"");
      // Date and time widgets are skipped because -1, the "no choice" value of the others, is no
      // date or time. The two dates are set to today below.
      if (SameTextIgnoringCase(type, L"date") || SameTextIgnoringCase(type, L"time")) continue;
      e.set_value(json::value(-1));
    }
  }
  SetCtrlText(w, "#bussiness_date_begin", GetDateText(0));
  SetCtrlText(w, "#bussiness_date_end", GetDateText(0));
}

std::wstring SellbackStatusText(const std::wstring& code) {
  static const wchar_t* const kTexts[] = {L"待收货",       L"待结算",         L"被取消",   L"已完成",
                                          L"退换单待审核", L"退货入库待审核", L"递交失败", L"递交中",
                                          L"接单失败",     L"已接单",         L"部分入库", L"已中止"};
  const std::wstring t = Trim(code);
  // At most two digits get through, so stoi can't fail or overflow. Other text is returned
  // untouched, with its spaces.
  if (t.empty() || t.size() > 2 || t.find_first_not_of(L"0123456789") != std::wstring::npos) return code;
  const int n = std::stoi(t);
  // "3" and "03" both give 已完成; "12" lies past the table and comes back as the code itself.
  return n < 12 ? kTexts[n] : code;
}

}  // namespace sta_returns
