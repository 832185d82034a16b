/*
 * Turns a list of typed codes into as few lookups as the batch size allows and hands each matched
 * row to the callback as it is read, without collecting the rows.
 */
#include "services/goods_utils/sku_codes.h"

#include <set>

#include "db/sql/row_cells.h"
#include "db/sql/row_cursor.h"
#include "platform/base/textconv.h"

namespace GoodsUtils {

void ForEachSpecByCodes(soci::session& session, const std::vector<std::wstring>& codes,
                        const std::function<void(const SpecCodeRow&)>& each) {
  // Keeps the first-seen order. The comparison is exact, so "ab1" and "AB1" both count as distinct
  // here.
  std::vector<std::string> distinct;
  std::set<std::wstring> seen;
  for (const std::wstring& c : codes)
    if (!c.empty() && seen.insert(c).second) distinct.push_back(qv::WideToUtf8(c));
  // 250 distinct codes give three statements of 100, 100 and 50; with no usable code none is sent.
  for (std::size_t at = 0; at < distinct.size(); at += kSpecCodesPerLookup) {
    std::string sql =
        "SELECT gs.SpecBarCode, gs.SpecID, gs.bBlockUp AS gsbBlockUp, gl.bBlockUp AS glbBlockUp, gl.bfit, gl.GoodsNO, "
        "gl.GoodsName, gs.SpecCode, gs.SpecName FROM g_goods_goodsspec gs LEFT JOIN g_goods_goodslist gl ON "
        "gs.GoodsID = gl.GoodsID WHERE SpecBarCode IN (";
    db::SqlValues values;
    for (std::size_t i = at; i < distinct.size() && i < at + kSpecCodesPerLookup; ++i) {
      // Placeholder numbers restart at :c0 in each batch, and the values are pushed in the same
      // order, so name and value stay paired.
      sql += (i == at ? ":c" : ",:c") + std::to_string(i - at);
      values.push_back(distinct[i]);
    }
    sql += ")";
    ForEachCursorRow(
        sql, session,
        [&](const db::RowCursor& r) {
          SpecCodeRow row;
          row.code = db::CellWideText(r, 0);
          row.specId = static_cast<int>(db::CellInt(r, 1));
          row.blocked = db::CellInt(r, 2) == 1 || db::CellInt(r, 3) == 1;
          row.fit = db::CellInt(r, 4) == 1;
          row.goodsNo = db::CellWideText(r, 5);
          row.goodsName = db::CellWideText(r, 6);
          row.specCode = db::CellWideText(r, 7);
          row.specName = db::CellWideText(r, 8);
          each(row);
          return true;
        },
        values);
  }
}

}  // namespace GoodsUtils
