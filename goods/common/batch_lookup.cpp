#include "goods/common/batch_lookup.h"

#include <soci/soci.h>

#include "app/common/dialogs.h"
#include "app/common/prompt.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/sql_filter.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/value.h"
#include "services/basic_tools/bound_insert.h"
#include "services/trade_utils/invalid_list.h"

namespace goods_common {

const BatchKind kBatchGoodsNo{
    "tmp_goods_select_goodsno",
    "GoodsNO",
    "SELECT GoodsNO FROM tmp_goods_select_goodsno tmp WHERE NOT EXISTS"
    "(SELECT 1 FROM g_goods_goodslist g WHERE g.GoodsNO=tmp.GoodsNO)",
    L"无有效的货品编号!",
    L"未匹配货品编号",
    L"货品编号"};
const BatchKind kBatchSpecBarcode{
    "tmp_goods_select_specbarcode",
    "SpecBarcode",
    "SELECT SpecBarcode FROM tmp_goods_select_specbarcode tmp WHERE NOT EXISTS"
    "(SELECT 1 FROM g_goods_goodsspec gs WHERE gs.SpecBarcode=tmp.SpecBarcode)",
    L"无有效的商家编码!",
    L"未匹配商家编码",
    L"商家编码"};

namespace {
bool IsBatchSeparator(wchar_t c) {
  return c == L',' || c == L'\r' || c == L'\n' || c == L' ' || c == L'\t' || c == 0x3000 || c == 0xFF0C;
}
}  // namespace

std::vector<std::wstring> BatchPieces(const std::wstring& typed) {
  std::vector<std::wstring> pieces;
  std::wstring piece;
  for (wchar_t c : typed) {
    if (!IsBatchSeparator(c)) {
      piece += c;
      continue;
    }
    if (!piece.empty()) pieces.push_back(std::move(piece));
    piece.clear();
  }
  if (!piece.empty()) pieces.push_back(std::move(piece));
  return pieces;
}

void StageBatchPieces(soci::session& session, const BatchKind& kind, const std::vector<std::wstring>& pieces) {
  const std::string table = kind.table, column = kind.column;
  // Two statements: the server takes one per request.
  ExecuteWithValues(session, "CREATE TEMPORARY TABLE IF NOT EXISTS " + table + "(" + column +
                                 " VARCHAR(100), UNIQUE IDX_UNIQUE(" + column + "))");
  ExecuteWithValues(session, "TRUNCATE TABLE " + table);
  InsertBatchPieces(session, kind, pieces);
}

void InsertBatchPieces(soci::session& session, const BatchKind& kind, const std::vector<std::wstring>& pieces) {
  std::vector<db::SqlValues> rows;
  rows.reserve(pieces.size());
  for (const std::wstring& p : pieces) rows.push_back({p});
  BasicTools::InsertForm ignore;
  ignore.ignore = true;
  BasicTools::InsertRowsBound(session, kind.table, {kind.column}, rows, kBatchInsertRows, ignore);
}

std::vector<std::wstring> UnmatchedPieces(soci::session& session, const BatchKind& kind) {
  std::vector<std::wstring> out;
  ForEachRow(kind.unmatchedSql, session, [&](const soci::row& r) {
    out.push_back(qv::Utf8ToWide(db::CellText(r, 0)));
    return true;
  });
  return out;
}

void RunBatchLookup(win::HWND owner, std::wstring& remembered, const BatchKind& kind, const char* condition,
                    const BindList& bind) {
  if (!ShowExpandEdit(remembered, owner, false)) return;
  const std::vector<std::wstring> pieces = BatchPieces(remembered);
  if (pieces.empty()) {
    remembered.clear();
    ShowMessage(false, kind.nothingUsable, owner);
    return;
  }
  try {
    soci::session& s = *CreateDbConnection();
    StageBatchPieces(s, kind, pieces);
    db::SqlFilter f;
    f.Add(condition);
    bind(f.ToValue());
    const std::vector<std::wstring> unmatched = UnmatchedPieces(s, kind);
    if (!unmatched.empty()) {
      TradeErrorRows rows;
      for (const std::wstring& u : unmatched) rows.push_back({u});
      ShowInvalidList(kind.unmatchedTitle, {kind.unmatchedCaption}, rows);
    }
  } catch (const std::exception& e) {
    ShowMessage(false, L"筛选出现异常!" + db::ErrorMessageW(e), owner);
  }
}

}  // namespace goods_common
