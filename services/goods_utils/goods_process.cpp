#include "services/goods_utils/goods_process.h"

#include <exception>
#include <set>
#include <string>

#include "db/catalog/sql_catalog.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"

namespace goods_process {

namespace {

long long FirstCount(soci::session& s, const char* sql, const db::SqlValues& values) {
  long long n = 0;
  ForEachRow(
      sql, s,
      [&](const soci::row& r) {
        n = db::CellInt(r, 0);
        return false;
      },
      values);
  return n;
}

// Words in order with anything between; "%" and "_" stay wildcards. A backslash is
// doubled, since the server's LIKE escapes with it.
std::string LikePattern(const std::wstring& text) {
  std::wstring out;
  for (wchar_t c : MakeLikePattern(Trim(text))) {
    if (c == L'\\') out += L'\\';
    out += c;
  }
  return qv::WideToUtf8(out);
}

// Typed count text as a number: empty, unparsable and non-finite text is 0.
decimal CountOf(const std::wstring& text) {
  if (!decimal::IsDecimal(text)) return decimal();
  const decimal d(text);
  return d.IsFinite() ? d : decimal();
}

}  // namespace

db::SqlFilter KeywordFilter(int kind, const std::wstring& keyword) {
  db::SqlFilter f;
  const char* condition = nullptr;
  switch (kind) {
    case 1: condition = " AND gp.ProcessName LIKE :kw"; break;
    case 2: condition = " AND gpd.bProduct=0 AND gs.SpecBarcode LIKE :kw"; break;
    case 3: condition = " AND gpd.bProduct=0 AND g.GoodsName LIKE :kw"; break;
    case 4: condition = " AND gpd.bProduct=1 AND gs.SpecBarcode LIKE :kw"; break;
    case 5: condition = " AND gpd.bProduct=1 AND g.GoodsName LIKE :kw"; break;
    default: return f;
  }
  f.Add(condition, {{"kw", db::SqlValue(LikePattern(keyword))}});
  return f;
}

ProcessRunResult RunGoodsProcess(soci::session& s, const ProcessRunArgs& a) {
  ExecuteWithValues(s,
                    "call SP_GOODS_PROCESS(@Code, @ErrorMsg, :Remark, :AccountID, :OperatorID, :ProcessID, "
                    ":ProcessNumber, :ProductsWarehouseID, :MaterialWarehouseID, :OtherFee)",
                    {a.remark, a.accountId, a.operatorId, a.processId, std::to_wstring(a.runs),
                     a.productsWarehouseId, a.materialWarehouseId, a.otherFee});
  ProcessRunResult out;
  ForEachRow(
      "SELECT @Code, @ErrorMsg", s,
      [&](const soci::row& r) {
        out.code = static_cast<int>(db::CellInt(r, 0));
        out.message = qv::Utf8ToWide(db::CellText(r, 1));
        return false;
      },
      {});
  return out;
}

ProcessRunResult RunGoodsProcessAtomically(soci::session& s, const ProcessRunArgs& args) {
  CTransactionGuard guard(&s);
  ProcessRunResult r = RunGoodsProcess(s, args);
  if (r.ok())
    guard.Commit();
  else
    guard.Rollback();
  return r;
}

BatchPlanOutcome RunBatchPlan(soci::session& s, const BatchPlan& plan, int accountId, int operatorId,
                              int productsWarehouseId, int materialWarehouseId) {
  BatchPlanOutcome out;
  const auto refuse = [&](const std::wstring& reason) {
    out.line = plan.name + reason;
    return out;
  };
  if (plan.processId == 0) return refuse(L"***数据加载异常");
  if (plan.runs <= 0) return refuse(L"***加工次数为0");
  try {
    if (FirstCount(s,
                   "SELECT COUNT(1) FROM g_goods_processdetail gp LEFT JOIN g_goods_goodsspec gs ON "
                   "gs.SpecID=gp.SpecID LEFT JOIN g_goods_goodslist g ON g.GoodsID=gs.GoodsID WHERE "
                   "ProcessID=:ProcessID AND (gs.bBlockUp=1 OR g.bBlockUp=1) ",
                   {plan.processId}) > 0)
      return refuse(L"***存在原料或成品已经停用的情况");
    if (FirstCount(s,
                   "SELECT COUNT(1) FROM g_goods_processdetail gp LEFT JOIN g_stock_spec ss ON "
                   "ss.SpecID=gp.SpecID AND ss.WarehouseID=:WarehouseID WHERE ProcessID=:ProcessID AND "
                   "bProduct=0 AND gp.Number*:ProcessNumber>IFNULL(ss.Stock,0)",
                   {materialWarehouseId, plan.processId, plan.runs}) > 0)
      return refuse(L"***原料库存不足，无法加工");
    ProcessRunArgs args;
    args.remark = plan.remark;
    args.accountId = accountId;
    args.operatorId = operatorId;
    args.processId = plan.processId;
    args.runs = plan.runs;
    args.productsWarehouseId = productsWarehouseId;
    args.materialWarehouseId = materialWarehouseId;
    args.otherFee = CountOf(plan.fee);
    const ProcessRunResult r = RunGoodsProcessAtomically(s, args);
    if (!r.ok()) return refuse(L"***" + r.message);
  } catch (const std::exception&) {
    return refuse(L"***处理过程中发生异常");
  }
  out.done = true;
  return out;
}

std::wstring CheckTemplate(const std::wstring& name, const std::vector<EditorLine>& materials,
                           const std::vector<EditorLine>& products) {
  if (products.empty()) return materials.empty() ? L"请输入加工的成品和原料" : L"请选择加工的成品";
  if (materials.empty()) return L"请输入加工的原料";
  if (name.empty()) return L"请输入加工名称";
  std::set<std::wstring> made;
  for (const EditorLine& p : products) made.insert(p.specBarcode);
  for (const EditorLine& m : materials)
    if (made.count(m.specBarcode)) return L"有货品既是原料又是成品，请从新设置加工规则！";
  for (const auto* lines : {&materials, &products})
    for (const EditorLine& l : *lines)
      if (!(CountOf(l.numberText) > decimal())) return L"货品数量设置不对，请从新设置！";
  return {};
}

int SaveTemplate(soci::session& s, const ProcessTemplateRecord& h, const std::vector<EditorLine>& materials,
                 const std::vector<EditorLine>& products) {
  CTransactionGuard guard(&s);
  int id = h.ProcessID;
  if (id > 0) {
    ExecuteWithValues(s, GetCatalogSql("goods_mgr__process_update"),
                      {h.ProcessName, h.OtherFee, h.bBlockUp, h.Remark, id});
    ExecuteWithValues(s, GetCatalogSql("goods_mgr__process_delete_lines"), {id});
  } else {
    ExecuteWithValues(s, GetCatalogSql("goods_mgr__process_insert"),
                      {h.ProcessName, h.OtherFee, h.bBlockUp, h.Remark});
    id = static_cast<int>(FirstCount(s, "SELECT LAST_INSERT_ID()", {}));
  }
  const auto write = [&](const std::vector<EditorLine>& lines, int product) {
    for (const EditorLine& l : lines) {
      // The merchant code may have changed since the line was added; its SpecID has not.
      if (l.specId <= 0 ||
          FirstCount(s, GetCatalogSql("goods_mgr__process_spec_exists"), {l.specId}) == 0) {
        guard.Rollback();
        throw TemplateSaveRefused{L"货品[" + l.specBarcode + L"]不存在，请删除后重新添加"};
      }
      ExecuteWithValues(s, GetCatalogSql("goods_mgr__process_insert_line"),
                        {id, l.specId, product, CountOf(l.numberText)});
    }
  };
  write(products, 1);
  write(materials, 0);
  guard.Commit();
  return id;
}

}  // namespace goods_process
