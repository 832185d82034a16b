#include "services/goods_utils/goods_queries.h"

#include <exception>
#include <stdexcept>

#include "app/common/dialogs.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/lookups.h"

namespace GoodsUtils {

const char kBarcodeLookupSql[] =
    "select gbar.SpecID,type,gs.GoodsID,gg.bNeedSNcode,gbar.GoodsCount from g_goods_barcode gbar  "
    "LEFT JOIN  g_goods_goodsspec gs ON gbar.SpecID=gs.SpecID  LEFT JOIN g_goods_goodslist gg ON "
    "gg.GoodsID = gs.GoodsID  where gbar.BarCode=:BarCode and gg.bBlockUp = 0 and gs.bBlockUp=0 ";


namespace {

// An integer cell that must not be null.
long long RequiredInt(const soci::row& r, std::size_t pos) {
  if (r.get_indicator(pos) == soci::i_null) throw std::runtime_error("null value");
  return db::CellInt(r, pos);
}

// Several hits: the user's choice in the selection window, which leaves only the
// chosen hit in the list; 0 when it closes otherwise.
json::value ChooseHit(win::HWND parent, std::vector<json::value>& hits) {
  if (hits.empty()) return json::value(0);
  if (hits.size() == 1) return hits.front();
  if (RunWindowModalByName("BarCodeSelectWindow", parent, &hits, nullptr) != 1 || hits.empty())
    return json::value(0);
  return hits.front();
}

}  // namespace

int GetSpecGoodsId(int specId) {
  soci::row r;
  soci::session& s = *CreateDbConnection();
  RunSql(s, "select GoodsID from g_goods_goodsspec where SpecID=:SpecID"), soci::into(r),
      soci::use(specId, "SpecID");
  if (!s.got_data() || r.size() == 0) return 0;
  return static_cast<int>(db::CellInt(r, 0));
}

int GetGoodsSpecId(int goodsId) {
  soci::row r;
  soci::session& s = *CreateDbConnection();
  RunSql(s, "SELECT SpecID FROM  g_goods_goodsspec WHERE GoodsID=:GoodsID"), soci::into(r),
      soci::use(goodsId, "GoodsID");
  if (!s.got_data() || r.size() == 0) return 0;
  return static_cast<int>(db::CellInt(r, 0));
}

json::value ResolveBarcode(win::HWND parent, const std::wstring& barcode, bool useGoodsCount) {
  std::vector<json::value> hits;
  try {
    soci::session& s = *CreateDbConnection();
    std::wstring code = barcode;
    soci::row r;
    soci::statement st =
        (PrepareSql(
             s,
             kBarcodeLookupSql),
         soci::into(r), soci::use(code, "BarCode"));
    st.execute();
    while (st.fetch()) {
      const int specId = static_cast<int>(RequiredInt(r, 0));
      const int type = static_cast<int>(RequiredInt(r, 1));
      const int goodsId = static_cast<int>(RequiredInt(r, 2));
      const int needSn = static_cast<int>(RequiredInt(r, 3));
      if (r.get_indicator(4) == soci::i_null) throw std::runtime_error("null value");
      // GoodsCount is a decimal column; a scan counts whole pieces.
      const int goodsCount = decimal::Parse(db::CellText(r, 4)).Round().ToInt();
      const bool fit = type == 2;
      json::value hit = json::value::make_map();
      hit.set_item("bFit", json::value(fit ? 1 : 0));
      hit.set_item("SpecID", json::value(fit ? goodsId : specId));
      hit.set_item("GoodsCount", json::value(useGoodsCount ? goodsCount : 1));
      hit.set_item("bSNCode", json::value(0));
      hit.set_item("bNeedSNcode", json::value(needSn));
      hits.push_back(hit);
    }
  } catch (const std::exception&) {
    return json::value(0);
  }
  return ChooseHit(parent, hits);
}

json::value ResolveSnCode(win::HWND parent, const std::wstring& snCode) {
  std::vector<json::value> hits;
  {
    soci::session& s = *CreateDbConnection();
    std::wstring code = snCode;
    soci::row r;
    soci::statement st =
        (PrepareSql(s,
                    "select gsn.SpecID,SNStatus,gs.GoodsID,gsn.SNcode from g_goods_sncode gsn  LEFT JOIN  "
                    "g_goods_goodsspec gs ON gsn.SpecID=gs.SpecID  LEFT JOIN g_goods_goodslist g ON "
                    "gs.GoodsID=g.GoodsID  where gsn.SNcode=:SNcode AND g.bBlockUp=0 AND gs.bBlockUp=0 and "
                    "SNStatus=0"),
         soci::into(r), soci::use(code, "SNcode"));
    st.execute();
    while (st.fetch()) {
      json::value hit = json::value::make_map();
      hit.set_item("SpecID", json::value(static_cast<int>(db::CellInt(r, 0))));
      hit.set_item("bFit", json::value(0));
      hit.set_item("bSNCode", json::value(1));
      hits.push_back(hit);
    }
  }
  if (hits.empty()) return ResolveBarcode(parent, snCode, false);
  return ChooseHit(parent, hits);
}

StockOpResult CheckSpecOfGoods(int goodsId, int specId) {
  try {
    soci::row r;
    soci::session& s = *CreateDbConnection();
    RunSql(s, "select SpecID from g_goods_goodsspec where GoodsID=:GoodsID and SpecID=:SpecID"),
        soci::into(r), soci::use(goodsId, "GoodsID"), soci::use(specId, "SpecID");
    if (s.got_data()) return MakeStockOpResult(0, L"success");
    // Goods name first, then the SKU's; grown to fit, so long names are never cut.
    const std::wstring goodsName = BasicTools::GetGoodsName(goodsId);
    const std::wstring specName = BasicTools::GetSpecName(specId);
    return MakeStockOpResult(-1,
                             L"货品对应的规格不存在 \n 货品名称: " + goodsName + L" \n 规格: " + specName);
  } catch (const std::exception&) {
    return MakeStockOpResult(-99, L"未知错误");
  }
}

void InsertGoodsEditLog(int goodsId, std::wstring summary) {
  ExecuteSql("goods_mgr__insert_editlog", {goodsId, BasicTools::GetCurrentUserId(), summary});
}

bool GoodsEditLogStored(long long recId, int goodsId) {
  if (recId <= 0) return false;
  bool found = false;
  ForEachServerRow("SELECT 1 FROM g_goods_editlog WHERE RecID=:RecID AND GoodsID=:GoodsID",
                   [&](const soci::row&) { return found = true, false; }, {recId, goodsId});
  return found;
}

void InsertGoodsEditLogBatch(const std::vector<int>& goodsIds, std::wstring summary) {
  if (goodsIds.empty()) {
    ShowMessage(false, L"日志生成错误，货品id传参为空", nullptr);
    return;
  }
  try {
    // Joined from integers only.
    std::string sql =
        "INSERT INTO g_goods_editlog(GoodsID, OperatorID, Summary) SELECT GoodsID,:OperatorID,:Summary FROM "
        "g_goods_goodslist WHERE GoodsID IN ($GoodIDs$)";
    ReplaceAllA("$GoodIDs$", JoinIntsA(",", goodsIds), sql);
    int uid = BasicTools::GetCurrentUserId();
    RunSql(*CreateDbConnection(), sql), soci::use(uid, "OperatorID"), soci::use(summary, "Summary");
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), nullptr);
  }
}

bool IsPositionUsed(int positionsId) {
  soci::row r;
  soci::session& s = *CreateDbConnection();
  RunSql(s, "SELECT  RecID FROM g_stock_positions WHERE PositionsID=:id limit 1"), soci::into(r),
      soci::use(positionsId, "id");
  return s.got_data();
}

bool IsShelfUsed(int shelfId) {
  // The positions are read in full first: the session carries one statement at a time.
  std::vector<int> positions;
  ForEachServerRow("SELECT PositionsID FROM g_cfg_positionslist WHERE ShelfID=:nGoodsID ",
                   [&](const soci::row& r) {
                     positions.push_back(static_cast<int>(db::CellInt(r, 0)));
                     return true;
                   },
                   {shelfId});
  for (int id : positions)
    if (IsPositionUsed(id)) return true;
  return false;
}

}  // namespace GoodsUtils
