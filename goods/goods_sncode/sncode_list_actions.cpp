/*
 * Builds the SQL conditions that narrow the SN code list and clears print marks. Text the user
 * typed goes in as named values, while integers and finished conditions are joined into the SQL.
 * BuildFilter adds classCondition and brandCondition unchanged, so they should come from
 * TreeCondition. Bad dates throw BadFilterInput before a filter is returned.
 */
#include "goods/goods_sncode/sncode_list_actions.h"

#include "db/sql/statement_helpers.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/goods_utils/sncode_records.h"

namespace goods_sncode {

namespace {

// A set date as "YYYY-MM-DD"; empty when unset. Read back through the calendar, so
// "2026-02-30" or a stray letter is refused rather than sent.
std::string DateOf(const std::wstring& raw) {
  std::wstring text = Trim(raw);
  if (text.empty() || text.starts_with(L"0000-00-00")) return {};
  const std::wstring day = text.substr(0, 10);
  // Accepts a bare day or a day with a time: "2026-03-05 08:00:00" has 19 characters with a blank
  // at index 10 and gives "2026-03-05". The time itself is dropped unread.
  const bool timeOk = text.size() == 10 || (text.size() == 19 && text[10] == L' ');
  const int64_t t = timeOk && day.size() == 10 ? ParseDateTimeText(day, false) : -1;
  if (t < 0 || FormatLocalTime(t).substr(0, 10) != day)
    throw BadFilterInput(qv::WideToUtf8(L"日期填写错误：" + text));
  return qv::WideToUtf8(day);
}

void AddRange(db::SqlFilter& f, const char* column, const char* name, const std::wstring& from,
              const std::wstring& to) {
  const std::string a = DateOf(from), b = DateOf(to);
  if (a.empty() && b.empty()) return;
  if (a.empty() || b.empty()) throw BadFilterInput("时间段填写不完整!");
  const std::string n(name);
  // Both days count in full, from 00:00:00 to 23:59:59. The name goes into the parameters, as in
  // :RegBegin and :OutBegin, so the two ranges can stand in one statement without sharing values.
  f.Add(std::string(" AND ") + column + " BETWEEN :" + n + "Begin AND :" + n + "End ",
        {{n + "Begin", a + " 00:00:00"}, {n + "End", b + " 23:59:59"}});
}

}  // namespace

db::SqlFilter BuildFilter(const FilterFields& f) {
  db::SqlFilter filter;
  AddRange(filter, "gsn.StockinTime", "Reg", f.regBegin, f.regEnd);
  AddRange(filter, "gsn.StockoutTime", "Out", f.outBegin, f.outEnd);
  if (f.useStatus != -1) filter.Add(" AND gsn.SNStatus=" + std::to_string(f.useStatus) + " ");
  if (f.shopId != -1) filter.Add(" AND tt.ShopID=" + std::to_string(f.shopId) + " ");
  // 0 wants goods and spec both unblocked, 1 wants at least one of them blocked, and other values
  // add nothing.
  if (f.goodsStatus == 0) filter.Add(" AND g.bBlockUP=0 AND gs.bBlockUP=0 ");
  if (f.goodsStatus == 1) filter.Add(" AND (g.bBlockUP=1 OR gs.bBlockUP=1) ");
  const std::wstring goodsNo = Trim(f.goodsNo), barcode = Trim(f.specBarcode);
  if (!goodsNo.empty()) filter.AddEquals("g.GoodsNO", "GoodsNO", qv::WideToUtf8(goodsNo));
  if (!barcode.empty()) filter.AddEquals("gs.SpecBarcode", "SpecBarcode", qv::WideToUtf8(barcode));
  if (!f.classCondition.empty()) filter.Add(f.classCondition);
  if (!f.brandCondition.empty()) filter.Add(f.brandCondition);
  return filter;
}

db::SqlFilter BarcodeFilter(const std::wstring& text) {
  db::SqlFilter f;
  // Matches the spec's own barcode or one in g_goods_barcode. The name stands twice in the SQL but
  // is given one value.
  f.Add(" AND (gs.Barcode = :Barcode OR gsn.SpecID IN (SELECT gb.SpecID FROM g_goods_barcode gb "
        "WHERE gb.Barcode = :Barcode)) ",
        {{"Barcode", qv::WideToUtf8(text)}});
  return f;
}

void ClearPrintMarks(soci::session& session, const std::vector<int>& snIds) {
  if (snIds.empty()) return;
  const std::string ids = JoinIntsA(",", snIds);
  CTransactionGuard guard(&session);
  ExecuteWithValues(session, "UPDATE g_goods_sncode SET bPrint=0 WHERE SNID IN (" + ids + ")");
  // Shares the transaction with the update, so marks and log change together. Selecting from the
  // code table gives one log row per code that still exists, including those whose mark was
  // already 0.
  ExecuteWithValues(session,
                    "INSERT INTO g_goods_snlog(SNID,OperatorID,LogDetail) SELECT SNID,FN_CUR_USER_ID(),:LogDetail "
                    "FROM g_goods_sncode WHERE SNID IN (" +
                        ids + ")",
                    {std::wstring(sncode::kLogPrintCleared)});
  guard.Commit();
}

}  // namespace goods_sncode

#include <algorithm>
#include <functional>

#include <soci/soci.h>

#include "db/sql/row_cells.h"

namespace goods_sncode {

// Gives the condition for a node and all nodes below it; a negative value gives none. With nodes
// (5,0), (7,5) and (9,7), value 5 yields " AND g.ClassID IN( 5 , 7 , 9) " and the leaf 9 yields "
// AND g.ClassID=9".
std::string TreeCondition(const char* key, const char* column, int value) {
  if (value < 0) return {};
  std::vector<std::pair<int, int>> nodes;  // id, father
  ForEachServerRow(key, [&](const soci::row& r) {
    nodes.emplace_back(static_cast<int>(db::CellInt(r, 0)), static_cast<int>(db::CellInt(r, 1)));
    return true;
  });
  std::vector<int> ids;
  std::function<void(int)> below = [&](int father) {
    // An id is followed only the first time it is met, so fathers that form a loop cannot make the
    // recursion endless.
    for (const auto& [id, f] : nodes)
      if (f == father && id != father && std::find(ids.begin(), ids.end(), id) == ids.end()) {
        ids.push_back(id);
        below(id);
      }
  };
  // 0 is not expanded and matches only rows whose column is 0.
  if (value > 0) below(value);
  if (ids.empty()) return std::string(" AND ") + column + "=" + std::to_string(value);
  std::string out = std::string(" AND ") + column + " IN( " + std::to_string(value);
  for (int id : ids) out += " , " + std::to_string(id);
  return out + ") ";
}

}  // namespace goods_sncode
