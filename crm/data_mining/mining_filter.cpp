#include "crm/data_mining/mining_filter.h"

#include <cwchar>
#include <exception>

#include "db/decimal.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/basic_tools/text_tools.h"
#include "services/crm_utils/customer_condition.h"

namespace data_mining {
namespace {

// The customer statements' joins, the aliases every fragment names.
constexpr const char* kCustomerJoins =
    " FROM g_customer_customerlist cc LEFT JOIN g_trade_tradelist tt USING(CustomerID)"
    " LEFT JOIN g_trade_goodslist tg ON tt.TradeID=tg.TradeID LEFT JOIN g_goods_goodsspec gs ON tg.SpecID=gs.SpecID"
    " LEFT JOIN g_goods_goodslist gg ON gs.GoodsID=gg.GoodsID LEFT JOIN g_cfg_customerclass cccl ON "
    "cc.ClassID=cccl.ClassID WHERE TRUE";

struct NumberEdit {
  const std::wstring MiningForm::*text;
  const char* id;
  const wchar_t* message;
};
constexpr NumberEdit kNumberEdits[] = {
    {&MiningForm::recentConsume, "#recent_consume_edit", L"最近消费输入不正确！"},
    {&MiningForm::recentNotConsume, "#recent_not_consume_edit", L"最近未消费输入不正确！"},
    {&MiningForm::totalMoney, "#total_consume_money_edit", L"累计消费输入不正确！"},
    {&MiningForm::totalCount, "#total_trade_count_edit", L"累计交易输入不正确！"},
    {&MiningForm::total30Money, "#total30_consume_money_edit", L"30天累计消费输入不正确！"},
    {&MiningForm::total30Count, "#total30_trade_count_edit", L"30天累计消费交易输入不正确！"},
};

// -1 for an empty edit, as the form's default.
int WholeNumber(const std::wstring& text) {
  const std::wstring t = Trim(text);
  return t.empty() ? -1 : static_cast<int>(std::wcstol(t.c_str(), nullptr, 10));
}
// Four decimals; empty when the edit is empty.
std::string Amount(const std::wstring& text) {
  const std::wstring t = Trim(text);
  return t.empty() ? std::string() : qv::WideToUtf8(decimal::Parse(qv::WideToUtf8(t)).ToWString(4));
}

// "YYYY-MM-DD" of a date input's value; empty when it is none.
bool DateOf(const std::wstring& text, std::string& out) {
  const std::wstring t = Trim(text);
  out.clear();
  if (t.empty()) return true;
  if (t.size() < 10 || ParseDateTimeText(t.substr(0, 10), false) < 0) return false;
  out = qv::WideToUtf8(t.substr(0, 10));
  return true;
}

std::string TwoDigits(const std::wstring& text) {
  const int n = static_cast<int>(std::wcstol(Trim(text).c_str(), nullptr, 10));
  return (n < 10 ? "0" : "") + std::to_string(n);
}

void AddTree(db::SqlFilter& f, const TreeChoice& c, const char* column, bool bought) {
  if (c.ids.empty() || c.ids.front() == TreeChoice::kAll) return;
  const std::string col = std::string(" AND gg.") + column;
  if (c.ids.front() == TreeChoice::kNone) {
    f.Add(col + (bought ? "=0 " : ">0 "));
    return;
  }
  std::string list;
  for (int id : c.ids) list += (list.empty() ? "" : ", ") + std::to_string(id);
  f.Add(col + (bought ? " IN (" : " NOT IN (") + list + ")");
}

}  // namespace

MiningFilter BuildMiningFilter(const MiningForm& form) {
  MiningFilter out;
  auto refuse = [&](const wchar_t* message, const char* focus) {
    out.filter = db::SqlFilter();
    out.error = message;
    out.focus = focus;
    return out;
  };
  for (const NumberEdit& e : kNumberEdits) {
    const std::wstring t = Trim(form.*e.text);
    if (t.empty()) continue;
    bool sound = BasicTools::IsDecimalText(t);
    try {
      if (sound) decimal::Parse(qv::WideToUtf8(t));
    } catch (const std::exception&) {
      sound = false;  // "." alone passes the text check
    }
    if (!sound) return refuse(e.message, e.id);
  }
  std::string regBegin, regEnd, consumeBegin, consumeEnd, marketing;
  if (!DateOf(form.regBegin, regBegin)) return refuse(CrmUtils::kInvalidDateText, "#date_reg_begin");
  if (!DateOf(form.regEnd, regEnd)) return refuse(CrmUtils::kInvalidDateText, "#date_reg_end");
  if (!DateOf(form.consumeBegin, consumeBegin)) return refuse(CrmUtils::kInvalidDateText, "#consume_time_begin_list");
  if (!DateOf(form.consumeEnd, consumeEnd)) return refuse(CrmUtils::kInvalidDateText, "#consume_time_end_list");
  if (!DateOf(form.recentMarketing, marketing)) return refuse(CrmUtils::kInvalidDateText, "#recent_marketing_list");

  db::SqlFilter& f = out.filter;
  if (regBegin.empty() != regEnd.empty()) return refuse(L"登记时间输入不完整!", "#date_reg_begin");
  if (!regBegin.empty())
    f.Add(" AND cc.RegTime>=:reg_begin AND cc.RegTime <=:reg_end ",
          {{"reg_begin", regBegin}, {"reg_end", regEnd + " 23:59:59"}});
  if (form.salesman != -1) f.Add(" AND tt.RegOperatorID=:salesman ", {{"salesman", form.salesman}});
  if (form.shop != -1) f.Add(" AND tt.ShopID=:shop ", {{"shop", form.shop}});
  if (form.province != L"全部") f.Add(" AND tt.Province=:province ", {{"province", form.province}});
  if (form.city != L"全部") f.Add(" AND tt.City=:city ", {{"city", form.city}});
  if (const int d = WholeNumber(form.recentConsume); d != -1)
    f.Add(" AND DATEDIFF(NOW(), cc.LastTradeDate)<=:recent_days ", {{"recent_days", d}});
  if (const int d = WholeNumber(form.recentNotConsume); d != -1)
    f.Add(" AND DATEDIFF(NOW(), cc.LastTradeDate)>=:not_recent_days", {{"not_recent_days", d}});
  if (const std::string a = Amount(form.totalMoney); !a.empty())
    f.Add(" AND TradeTotal>=:trade_total ", {{"trade_total", a}});
  if (const int n = WholeNumber(form.totalCount); n != -1) f.Add(" AND TradeCount>=:trade_count", {{"trade_count", n}});
  if (!marketing.empty()) f.Add(" AND MarketingDate < :marketing_before ", {{"marketing_before", marketing}});
  if (form.customerFlag != -1) f.Add(" AND cc.ClassID=:customer_flag", {{"customer_flag", form.customerFlag}});
  if (form.notBoughtGoods > 0) f.Add(" AND tg.GoodsID<>:not_bought_goods ", {{"not_bought_goods", form.notBoughtGoods}});
  if (form.boughtGoods > 0) f.Add(" AND tg.GoodsID=:bought_goods ", {{"bought_goods", form.boughtGoods}});
  AddTree(f, form.notBoughtClass, "ClassID", false);
  AddTree(f, form.boughtClass, "ClassID", true);
  AddTree(f, form.notBoughtBrand, "BrandID", false);
  AddTree(f, form.boughtBrand, "BrandID", true);
  if (consumeBegin.empty() != consumeEnd.empty()) return refuse(L"消费时间填写不完整!", "#consume_time_begin_list");
  if (!consumeBegin.empty())
    f.Add(" AND DATEDIFF(tt.TradeTime, :consume_begin)>=0 AND DATEDIFF(:consume_end, tt.TradeTime)>=0",
          {{"consume_begin", consumeBegin}, {"consume_end", consumeEnd}});
  const std::string birthBegin = TwoDigits(form.monthBegin) + TwoDigits(form.dayBegin);
  const std::string birthEnd = TwoDigits(form.monthEnd) + TwoDigits(form.dayEnd);
  if (birthBegin != "0101" || birthEnd != "1231")
    f.Add(" AND FROM_UNIXTIME(UNIX_TIMESTAMP(BirthDay), :birth_format_begin)>=:birth_begin AND "
          "FROM_UNIXTIME(UNIX_TIMESTAMP(BirthDay), :birth_format_end)<=:birth_end ",
          {{"birth_format_begin", "%m%d"}, {"birth_format_end", "%m%d"}, {"birth_begin", birthBegin}, {"birth_end", birthEnd}});
  // Last: they end the WHERE part with the grouping.
  const std::string a30 = Amount(form.total30Money);
  const int n30 = WholeNumber(form.total30Count);
  if (!a30.empty() || n30 != -1) {
    f.Add(" AND DATEDIFF(NOW(), tt.TradeTime)<=30 GROUP BY tt.CustomerID HAVING");
    if (!a30.empty()) f.Add(" SUM(AllTotal)>=:total30_money ", {{"total30_money", a30}});
    if (!a30.empty() && n30 != -1) f.Add(" AND");
    if (n30 != -1) f.Add(" COUNT(tt.TradeID)>=:total30_count ", {{"total30_count", n30}});
  }
  return out;
}

std::string CustomerIdsOf(const db::SqlFilter& filter) {
  // The derived table keeps the server from reading the table an UPDATE changes.
  return "(SELECT CustomerID FROM (SELECT DISTINCT cc.CustomerID" + std::string(kCustomerJoins) + filter.text() +
         ") AS listed)";
}

}  // namespace data_mining
