#include "goods/goods_spec/sku_list_actions.h"

#include <soci/soci.h>

#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/basic_tools/bound_insert.h"
#include "services/basic_tools/current_user.h"
#include "services/goods_utils/goods_imports.h"

namespace goods_spec {

using ListImport::Cell;
using ListImport::ImportMember;
using ListImport::ImportRow;
using ListImport::ImportRunContext;

namespace {

constexpr const wchar_t* kS = L"***";

// A set time as "YYYY-MM-DD hh:mm:ss"; empty when unset. A cell whose time widget
// is empty gives only the date: it means the start of that day.
std::string ScreenTime(const std::wstring& raw) {
  std::wstring text = Trim(raw);
  if (text.empty() || text.starts_with(L"0000-00-00")) return {};
  if (text.size() == 10) text += L" 00:00:00";
  // Read back, a date that does not exist ("02-30") or a stray letter shows up.
  const int64_t t = text.size() == 19 ? ParseDateTimeText(text, true) : -1;
  if (t < 0 || FormatLocalTime(t) != text)
    throw BadScreenTime(qv::WideToUtf8(L"创建时间不是有效的日期时间：" + Trim(raw)));
  return qv::WideToUtf8(text);
}

std::string IdList(const std::vector<int>& ids) { return JoinIntsA(",", ids); }

}  // namespace

db::SqlFilter BuildScreenFilter(const ScreenFields& f) {
  db::SqlFilter filter;
  const std::string start = ScreenTime(f.createStart), end = ScreenTime(f.createEnd);
  if (!start.empty() && !end.empty())
    filter.Add(" AND gs.CreateTime BETWEEN :CreateTimeStart AND :CreateTimeOver ",
               {{"CreateTimeStart", start}, {"CreateTimeOver", end}});
  else if (!start.empty())
    filter.Add(" AND gs.CreateTime >= :CreateTimeStart ", {{"CreateTimeStart", start}});
  else if (!end.empty())
    filter.Add(" AND gs.CreateTime <= :CreateTimeOver ", {{"CreateTimeOver", end}});
  if (f.shopId >= 0)
    filter.Add(" AND gs.SpecID NOT IN (SELECT SpecID FROM g_api_specmatch WHERE ShopID=" + std::to_string(f.shopId) +
               ") ");
  const std::wstring goodsNo = Trim(f.goodsNo);
  if (!goodsNo.empty())
    filter.Add(" AND g.GoodsNO LIKE :ScreenGoodsNO ", {{"ScreenGoodsNO", "%" + qv::WideToUtf8(goodsNo) + "%"}});
  if (f.flagId > 0) filter.Add(" AND g.FlagID=" + std::to_string(f.flagId) + " ");
  if (!f.classCondition.empty()) filter.Add(f.classCondition);
  if (!f.brandCondition.empty()) filter.Add(f.brandCondition);
  return filter;
}

std::string TreeCondition(const char* column, const std::vector<int>& ids) {
  if (ids.empty() || ids.front() < 0) return {};
  if (ids.size() == 1) return std::string(" AND ") + column + "=" + std::to_string(ids.front());
  return std::string(" AND ") + column + " IN( " + JoinIntsA(" , ", ids) + ") ";
}

// --- Imports ------------------------------------------------------------------------

int SpecImportFlag(const std::wstring& text) {
  if (text == L"是" || text == L"1" || text == L"√") return 1;
  if (text == L"否" || text == L"0" || text == L"×") return 0;
  return -1;
}

namespace {

void AppendSpecRow(ImportRunContext& c, const ImportRow& row, bool needGoodsNo) {
  db::SqlValues values;
  std::wstring goodsNo, goodsName, specName, specBarcode;
  for (const std::string& name : GoodsUtils::SpecImportColumns()) {
    std::wstring v = Cell(row, qv::Utf8ToWide(name).c_str());
    // A name typed over two lines in one cell is one line.
    if (name == "GoodsName" || name == "GoodsName2") std::erase(v, L'\n');
    if (name == "GoodsNO") goodsNo = v;
    if (name == "GoodsName") goodsName = v;
    if (name == "SpecName") specName = v;
    if (name == "SpecBarcode") specBarcode = v;
    if (name.front() == 'b')
      values.emplace_back(SpecImportFlag(v));
    else
      values.emplace_back(v);
  }
  const std::wstring prefix = specBarcode + kS + goodsName + kS + specName + kS;
  if (specBarcode.empty()) return c.Refuse(prefix, L"商家编码不能为空");
  if (needGoodsNo && goodsNo.empty()) return c.Refuse(prefix, L"货品编号不能为空");
  c.Accept(prefix, std::move(values));
}

ImportMember SpecMember(const wchar_t* required, const char* procedure, bool needGoodsNo) {
  ImportMember m;
  m.headings = GoodsUtils::SpecImportOwnHeadings();
  m.required = required;
  m.captions = {L"商家编码", L"货品名称", L"规格名称", L"错误信息"};
  m.table = "g_temp_import_goodsspec";
  m.columns = GoodsUtils::SpecImportColumns();
  m.appendRow = [needGoodsNo](ImportRunContext& c, const ImportRow& row) { AppendSpecRow(c, row, needGoodsNo); };
  m.procedure = std::string("call ") + procedure + "(:OperatorID)";
  m.procedureValues = {BasicTools::GetCurrentUserId()};
  m.resultColumns = {"SpecBarcode", "GoodsName", "SpecName", "ErrorMsg"};
  return m;
}

}  // namespace

ImportMember NewSpecImport() { return SpecMember(L"SpecBarcode,GoodsNO", "SP_IMPORT_NEWGOODSSPEC", true); }
ImportMember UpdateSpecImport() { return SpecMember(L"SpecBarcode", "SP_IMPORT_UPDATEGOODSSPEC", false); }

ImportMember PictureImport() {
  ImportMember m;
  m.headings =
      L"(GoodsNO,货品编号)(SpecBarcode,商家编码)(PicName,货品图片名)(PicUrl,货品图片链接)(SpecPicName,单品图片名)"
      L"(SpecPicUrl,单品图片链接)";
  m.required = L"SpecBarcode,GoodsNO";
  m.captions = {L"货品编号", L"商家编码", L"错误信息"};
  m.table = "g_temp_import_picture";
  m.columns = {"GoodsNO", "SpecBarcode", "PicName", "PicUrl", "SpecPicName", "SpecPicUrl"};
  m.appendRow = [](ImportRunContext& c, const ImportRow& row) {
    const std::wstring goodsNo = Cell(row, L"GoodsNO"), specBarcode = Cell(row, L"SpecBarcode");
    const std::wstring prefix = goodsNo + kS + specBarcode + kS;
    if (goodsNo.empty()) return c.Refuse(prefix, L"货品编号不能为空");
    if (specBarcode.empty()) return c.Refuse(prefix, L"商家编码不能为空");
    c.Accept(prefix, {goodsNo, specBarcode, Cell(row, L"PicName"), Cell(row, L"PicUrl"), Cell(row, L"SpecPicName"),
                      Cell(row, L"SpecPicUrl")});
  };
  m.procedure = "call SP_IMPORT_PICTURE()";
  m.resultColumns = {"GoodsNO", "SpecBarcode", "ErrorMsg"};
  return m;
}

const wchar_t* const kPictureExportCaptions =
    L"(GoodsNO,货品编号)(SpecBarcode,商家编码)(GoodsName,货品名称)(SpecName,规格名称)(PicName,货品图片名)"
    L"(PicUrl,货品图片链接)(SpecPicName,单品图片名)(SpecPicUrl,单品图片链接)";

std::string PictureExportSql(const std::vector<int>& specIds) {
  std::string sql =
      "SELECT g.GoodsNO, gs.SpecBarcode, g.GoodsName, gs.SpecName, g.PicName, g.PicUrl, gs.SpecPicName, "
      "gs.SpecPicUrl FROM g_goods_goodsspec gs LEFT JOIN g_goods_goodslist g ON gs.GoodsID=g.GoodsID "
      "WHERE g.bBlockUp=0 AND gs.bBlockUp=0 AND g.bFit=0";
  if (!specIds.empty()) sql += " AND gs.SpecID IN (" + IdList(specIds) + ")";
  return sql;
}

// --- Stopping -----------------------------------------------------------------------

int CountStockRows(soci::session& session, const std::vector<int>& specIds, int sign) {
  int n = 0;
  ForEachRow(std::string("SELECT COUNT(*) AS RecordCount FROM g_stock_spec WHERE SpecID IN (") + IdList(specIds) +
                 ") AND Stock" + (sign > 0 ? ">0" : "<0"),
             session, [&](const soci::row& r) {
               n = db::CellInt(r, 0);
               return false;
             });
  return n;
}

void StopSpecs(soci::session& session, const std::vector<int>& specIds, int operatorId) {
  const std::string ids = IdList(specIds);
  // Statements one by one would leave a half-stopped selection behind a failure.
  CTransactionGuard guard(&session);
  // Temporary tables only: a plain DROP TABLE would commit the transaction.
  ExecuteWithValues(session, "DROP TEMPORARY TABLE IF EXISTS tmp_table");
  ExecuteWithValues(session,
                    "CREATE TEMPORARY TABLE tmp_table AS SELECT gs.GoodsID, gs.SpecID, gs.SpecName, "
                    "IF(IFNULL(o.n, 0)=0, 1, 0) AS GoodsbBlockUp, IF(IFNULL(o.n, 0)>0, 1, 0) AS SpecbBlockUp "
                    "FROM g_goods_goodsspec gs LEFT JOIN (SELECT GoodsID, COUNT(*) AS n FROM g_goods_goodsspec "
                    "WHERE bBlockUp=0 AND SpecID NOT IN (" +
                        ids + ") GROUP BY GoodsID) o ON o.GoodsID=gs.GoodsID WHERE gs.SpecID IN (" + ids + ")");
  ExecuteWithValues(session,
                    "UPDATE g_goods_goodslist g JOIN tmp_table t ON g.GoodsID=t.GoodsID SET g.bBlockUp=t.GoodsbBlockUp");
  ExecuteWithValues(session,
                    "UPDATE g_goods_goodsspec gs JOIN tmp_table t ON gs.SpecID=t.SpecID SET gs.bBlockUp=t.SpecbBlockUp");
  ExecuteWithValues(session,
                    "INSERT INTO g_goods_editlog(GoodsID, OperatorID, OperatorTime, Summary) SELECT MAX(GoodsID), "
                    ":OperatorID, NOW(), IF(MAX(GoodsbBlockUp)=0, CONCAT(MAX(SpecName), ' ', :SpecSummary), "
                    ":GoodsSummary) FROM tmp_table GROUP BY SpecID",
                    {operatorId, L"更新规格 停用:“否”修改为 “是”", L"停用货品"});
  ExecuteWithValues(session,
                    "UPDATE g_goods_goodslist g JOIN (SELECT s.GoodsID FROM g_goods_goodsspec s WHERE s.GoodsID IN "
                    "(SELECT GoodsID FROM tmp_table) GROUP BY s.GoodsID HAVING COUNT(*)>1) m ON m.GoodsID=g.GoodsID "
                    "SET g.bMultiSpec=1");
  ExecuteWithValues(session, "DROP TEMPORARY TABLE IF EXISTS tmp_table");
  guard.Commit();
}

}  // namespace goods_spec
