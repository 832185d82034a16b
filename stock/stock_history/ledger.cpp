/*
 * Turns the user's period and filters into SQL conditions, runs the server's ledger calculation
 * and reads its totals. LedgerFilter builds one condition that ReadTotals and DrillDown both take
 * over, so its clauses need the aliases gg, gs and th in whichever statement receives them. Each
 * clause begins with AND and has to follow an existing WHERE term. Typed texts travel as bound
 * values, while integers are written into the text directly.
 */
#include "stock/stock_history/ledger.h"

#include <soci/soci.h>
#include <stdexcept>

#include "db/decimal.h"
#include "db/sql/list_sql.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "stock/stock_all/stock_totals.h"

namespace stock_history {
namespace {

// Accepts nothing but the characters 0 to 9, so signs and blanks fail. The flag is only ever
// cleared, which lets one flag collect the result of several calls. For 07 the value goes from 0
// to 0 and then to 7.
int Digits(const std::wstring& t, std::size_t at, std::size_t n, bool* ok) {
  int v = 0;
  for (std::size_t i = at; i < at + n; ++i) {
    if (i >= t.size() || t[i] < L'0' || t[i] > L'9') {
      *ok = false;
      return 0;
    }
    v = v * 10 + (t[i] - L'0');
  }
  return v;
}

// The id itself is part of the list. Column gg.ClassID with id 5 and below {7, 9} gives AND
// gg.ClassID IN (5,7,9); an empty below gives a plain equality.
std::string Tree(const char* column, int id, const std::vector<int>& below) {
  if (below.empty()) return std::string(" AND ") + column + "=" + std::to_string(id);
  std::string out = std::string(" AND ") + column + " IN (" + std::to_string(id);
  for (int b : below) out += "," + std::to_string(b);
  return out + ")";
}

std::string Utf8(const std::wstring& t) { return qv::WideToUtf8(t); }

}  // namespace

bool IsDateTimeText(const std::wstring& text) {
  // The length test comes first because the fixed positions read below depend on it.
  if (text.size() != 10 && text.size() != 19) return false;
  bool ok = true;
  const int y = Digits(text, 0, 4, &ok), m = Digits(text, 5, 2, &ok), d = Digits(text, 8, 2, &ok);
  if (!ok || text[4] != L'-' || text[7] != L'-' || y < 1000 || m < 1 || m > 12 || d < 1) return false;
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  // 2024-02-29 passes since 28 + 1 days are allowed, 2023-02-29 does not; 1900 is no leap year,
  // 2000 is.
  if (d > kDays[m - 1] + (m == 2 && leap ? 1 : 0)) return false;
  if (text.size() == 10) return true;
  const int h = Digits(text, 11, 2, &ok), mi = Digits(text, 14, 2, &ok), se = Digits(text, 17, 2, &ok);
  return ok && text[10] == L' ' && text[13] == L':' && text[16] == L':' && h < 24 && mi < 60 && se < 60;
}

const char* LedgerKey(int type) {
  switch (type) {
    case 1: return "stock_history_filter_spec";
    case 2: return "stock_history_filter_brand";
    case 3: return "stock_history_filter_class";
    case 4: return "stock_history_filter_warehouse";
    default: return nullptr;
  }
}

db::SqlFilter LedgerFilter(const LedgerInput& in) {
  db::SqlFilter f;
  const std::wstring no = Trim(in.goodsNo), name = Trim(in.goodsName), name2 = Trim(in.goodsName2);
  if (!no.empty()) f.Add(" AND gg.GoodsNO=:GoodsNO", {{"GoodsNO", db::SqlValue(Utf8(no))}});
  if (!name.empty())
    f.Add(" AND gg.GoodsName LIKE :GoodsName", {{"GoodsName", db::SqlValue(stock_all::KeywordPattern(name))}});
  if (!name2.empty())
    f.Add(" AND gg.GoodsName2 LIKE :GoodsName2", {{"GoodsName2", db::SqlValue(stock_all::KeywordPattern(name2))}});
  // -1 adds no condition, but 0 does: it selects goods whose class is stored as 0.
  if (in.classValue >= 0) f.Add(Tree("gg.ClassID", in.classValue, in.classBelow));
  if (in.brandValue >= 0) f.Add(Tree("gg.BrandID", in.brandValue, in.brandBelow));
  if (in.flag != -1) f.Add(" AND gg.FlagID=" + std::to_string(in.flag));
  if (in.warehouse != -1) f.Add(" AND th.WarehouseID=" + std::to_string(in.warehouse));
  if (in.excludeBlocked) f.Add(" AND gg.bBlockUp=0 AND gs.bBlockUp=0");
  return f;
}

void Calculate(soci::session& s, const LedgerInput& in, const std::wstring& queryParams) {
  if (in.start.empty() || in.end.empty()) throw std::invalid_argument("请选择起止日期!");
  if (!IsDateTimeText(in.start) || !IsDateTimeText(in.end))
    throw std::invalid_argument("起止日期无效：" + Utf8(in.start) + " 至 " + Utf8(in.end));
  if (!LedgerKey(in.type)) throw std::invalid_argument("统计类型无效!");
  // The procedure answers through session variables, so the SELECT that follows has to run on the
  // same session.
  ExecuteWithValues(s,
                    "CALL SP_STOCK_HISTORY(@STOCK_HISTORY_ResultCode, @STOCK_HISTORY_ErrorMsg, :StartTime, :EndTime, "
                    ":bShowAll,:tmp_query)",
                    {db::SqlValue(Utf8(in.start)), db::SqlValue(Utf8(in.end)), db::SqlValue(in.showAll),
                     db::SqlValue(Utf8(queryParams))});
  int code = 0;
  std::string message;
  soci::indicator ind = soci::i_ok;
  s << "SELECT IFNULL(@STOCK_HISTORY_ResultCode,0), IFNULL(@STOCK_HISTORY_ErrorMsg,'')", soci::into(code),
      soci::into(message, ind);
  if (code != 0) throw std::runtime_error("库存台账计算失败!" + message);
}

std::pair<std::string, std::string> ReadTotals(soci::session& s, const db::SqlFilter& condition) {
  // The left joins keep ledger rows whose goods have no class or brand. SUM over no rows is null,
  // which IFNULL turns into 0, so an empty ledger totals 0.
  const db::ListStatement ls = db::BuildStatementText(
      "SELECT CAST(IFNULL(SUM(th.BeginStock),0) AS DECIMAL(19,4)),CAST(IFNULL(SUM(th.EndStock),0) AS DECIMAL(19,4)) "
      "FROM tmp_stock_hislist th LEFT JOIN g_goods_goodsspec gs ON gs.SpecID=th.SpecID LEFT JOIN g_goods_goodslist gg "
      "ON gg.GoodsID=gs.GoodsID LEFT JOIN g_goods_goodsclass ggs ON ggs.ClassID=gg.ClassID LEFT JOIN "
      "g_goods_goodsbrand ggb ON ggb.BrandID=gg.BrandID LEFT JOIN g_cfg_warehouselist cw ON "
      "cw.WarehouseID=th.WarehouseID WHERE TRUE $WHERE$",
      {db::SqlValue(condition.ToValue())});
  if (!ls.error.empty()) throw std::runtime_error(ls.error);
  decimal begin, end;
  // The holders stand before the statement so that they are destroyed after it and outlive the
  // values bound from them.
  CAnyTypeHolderList holders;
  soci::statement st(s);
  db::BindListValues(st, holders, ls);
  st.exchange(soci::into(begin));
  st.exchange(soci::into(end));
  st.alloc();
  st.prepare(ls.sql);
  st.define_and_bind();
  st.execute(true);
  return {begin.ToString(4), end.ToString(4)};
}

db::SqlFilter DrillDown(int type, int id, const std::wstring& start, const std::wstring& end,
                        const db::SqlFilter& ledger) {
  static const char* const kColumns[] = {"th.SpecID", "gg.BrandID", "gg.ClassID", "th.WarehouseID"};
  if (type < 1 || type > 4) throw std::invalid_argument("统计类型无效!");
  db::SqlFilter f;
  f.Add(" AND th.CreateTime BETWEEN :Start AND :End", {{"Start", db::SqlValue(Utf8(start))}, {"End", db::SqlValue(Utf8(end))}});
  // Start and End do not clash with the names LedgerFilter binds, which are GoodsNO, GoodsName and
  // GoodsName2.
  f.Add(ledger.text(), ledger.values());
  const char* column = kColumns[type - 1];
  // A ledger group without brand, class or warehouse has id -1 and needs IS NULL, since an
  // equality never matches null. Type 3 with id 12 gives AND gg.ClassID=12, with id -1 AND
  // gg.ClassID IS NULL.
  if (type != 1 && id == -1)
    f.Add(std::string(" AND ") + column + " IS NULL");
  else
    f.Add(std::string(" AND ") + column + "=" + std::to_string(id));
  return f;
}

db::SqlFilter PeriodFilter(const PeriodQuery& q) {
  if (!IsDateTimeText(q.begin) || !IsDateTimeText(q.end)) throw std::invalid_argument("时间段无效");
  db::SqlFilter f;
  f.Add(" AND th.CreateTime BETWEEN :Begin AND :End",
        {{"Begin", db::SqlValue(Utf8(q.begin))}, {"End", db::SqlValue(Utf8(q.end))}});
  // The ids are not checked here; the period detail window refuses a specId below 1 before it
  // calls.
  f.Add(" AND th.SpecID=" + std::to_string(q.specId) + " AND th.WarehouseID=" + std::to_string(q.warehouseId));
  return f;
}

}  // namespace stock_history
