// 平台货品管理 > 计算应同步库存: why a match pushes the quantity it does, repeated step
// by step in decimal arithmetic from its settings and the system's stock. Reads only.
#include <soci/soci.h>

#include <exception>

#include "app/base/validation.h"
#include "app/common/dialogs.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/win/dialogs.h"
#include "platform/win/win.h"
#include "stock/api_goods_match_search/api_goods_match_search_window.h"

using htmlayout::dom::element;

namespace {

// Rounds only the text shown to the user; the calculation goes on with the unformatted decimal.
std::wstring Two(const decimal& d) { return d.ToWString(2); }

// A mode outside these five gives an empty string, so the text then runs straight on to the
// quantity line.
const wchar_t* ModeLine(int mode) {
  switch (mode) {
    case ApiUtils::kSyncStock: return L"实际库存\n";
    case ApiUtils::kSyncStockLessOrders: return L"实际库存-订购量-待发货量\n";
    case ApiUtils::kSyncStockLessOrdersPlusOnway: return L"实际库存-订购量-待发货量+采购在途\n";
    case ApiUtils::kSyncStockLessUnpaid: return L"实际库存-订购量-待发货量-未付款\n";
    case ApiUtils::kSyncStockLessUnpaidPlusOnway: return L"实际库存-订购量-待发货量-未付款+采购在途\n";
    default: return L"";
  }
}

}  // namespace

// Works on its arguments alone: each database figure comes through the callbacks in reads. The
// steps are mode quantity, less SaveStock, times SynPercent, raised to MinSynStock, rounded down.
// With 25 in stock, SaveStock 5, SynPercent 50 and MinSynStock 3 the quantity goes 25, 20, 10 and
// 10 is the answer; with MinSynStock 12 the answer is 12.
std::wstring CApiGoodsMatchSearchWindow::StockSyncCheckText(const CheckSettings& s, const CheckReads& reads) {
  std::wstring text = L"系统商家编码：" + s.SpecBarcode + L"\n平台规格编码：" + s.SkuOuterID + L"\n";
  if (s.SpecID == 0) return text + L"未匹配系统内货品!系统不会进行同步\n";
  // Must come before any call into reads: the callbacks paste this list into IN(...), which is not
  // valid SQL when empty.
  if (s.WarehouseIDList.empty()) return text + L"未选择任何仓库!系统不会进行同步\n";
  // A notice only. The list is passed on unchanged, and the sums query leaves these warehouses out
  // by its own WarehouseType>=0 condition.
  if (const int n = reads.defectiveCount(s.WarehouseIDList); n > 0)
    text += L"存在 " + std::to_wstring(n) + L" 个残次品仓库被选中，不会纳入计算\n";
  // Stopped warehouses do count: the sums query does not test bBlockUp.
  if (const int n = reads.blockedCount(s.WarehouseIDList); n > 0)
    text += L"存在 " + std::to_wstring(n) + L" 个已停用仓库被选中，停用仓库会被纳入计算\n";
  decimal q;
  // For single goods the mode is applied here to five separate sums. For a pack the database
  // function receives the mode and returns one quantity, so there are no separate figures to list.
  if (s.bFit == 0) {
    const ApiUtils::StockFigures f = reads.sums(s.SpecID, s.WarehouseIDList);
    text += L"统计库存信息：\n实际库存 " + Two(f.Stock) + L" 订购量 " + Two(f.OrderCount) + L" 待发货量 " +
            Two(f.SndCount) + L" 未付款 " + Two(f.UnpayCount) + L" 采购在途 " + Two(f.OnwayCount) + L"\n计算方式为：";
    q = ApiUtils::ModeQuantity(s.SynModeID, f);
  } else {
    text += L"所选平台货品对应系统内货品为组合装\n计算方式为：";
    q = reads.packQuantity(s.GoodsID, s.WarehouseIDList, s.SynModeID);
  }
  text += ModeLine(s.SynModeID);
  text += L"计算库存量：" + Two(q) + L"\n";
  if (s.SaveStock != 0) {
    text += L"库存锁定量：" + std::to_wstring(s.SaveStock) + L"\n";
    // The locked amount comes off before the percentage. 100 less 10 at 50% gives 45; the other
    // order would give 40.
    q = q - s.SaveStock;
    text += L"扣减锁定量后库存：" + Two(q) + L"\n";
  }
  text += L"同步比例为：" + std::to_wstring(s.SynPercent) + L"%\n";
  if (s.SynPercent != 100) {
    // The fraction is kept until the last step: 7 at 30% is 210, then 2.1.
    q = q * s.SynPercent;
    q = q / 100;
    text += L"乘以百分比后库存：" + Two(q) + L"\n";
  }
  text += L"最小同步库存：" + std::to_wstring(s.MinSynStock);
  // Compares the quantity before rounding down, so 2.5 against a minimum of 3 yields 3, while
  // exactly 3 goes on below. A minimum of 0 or less is ignored. The zero-stock note is not needed
  // on this return, as the result is at least 1.
  if (s.MinSynStock > 0 && q - s.MinSynStock < decimal(0))
    return text + L" 大于当前库存计算量，按照最小库存量计算\n计算应同步库存：" + std::to_wstring(s.MinSynStock);
  text += L" 不大于计算量\n";
  if (q <= decimal(0)) {
    text += L"计算结果小于等于0\n计算应同步库存：0\n";
  } else {
    // The integer part in decimal: a large quantity must not wrap through an int.
    text += L"计算应同步库存：" + q.Floor().ToWString(0, true) + L" (向下取整)\n";
  }
  // Tests for below 1 rather than for 0 or less: 0.5 is positive but rounds down to 0, so it needs
  // the note as well.
  if (q < decimal(1)) text += s.bSynEmpty > 0 ? L"已勾选同步零库存，会同步货品下架" : L"未勾选同步零库存，系统不会进行同步";
  return text;
}

void CApiGoodsMatchSearchWindow::OnCheckStock() {
  const element row = list_ ? list_.find_first(L":root > tr:checked") : element();
  const std::vector<int> parsed = ApiUtils::ParseIdList(row ? row.get_attribute(L"rec_id", L"") : std::wstring());
  // Anything but exactly one number in rec_id becomes 0 and is refused below.
  const int id = parsed.size() == 1 ? parsed[0] : 0;
  if (id <= 0) {
    ShowMessage(false, L"无效的记录！", hwnd());
    return;
  }
  std::wstring text;
  try {
    soci::session& session = *CreateDbConnection();
    CheckSettings s;
    // The LEFT JOINs keep the row of a match that has no system goods, so that it can still be
    // explained as unmatched.
    ForEachRow(
        "SELECT gs.SpecBarcode,psm.SkuOuterID,psm.SynModeID,psm.SynPercent,psm.MinSynStock,psm.bSynEmpty,"
        "psm.WarehouseIDList,psm.SpecID,g.GoodsID,g.bFit,psm.SaveStock FROM g_api_specmatch psm LEFT JOIN "
        "g_goods_goodslist g ON psm.GoodsID=g.GoodsID LEFT JOIN g_goods_goodsspec gs ON psm.SpecID=gs.SpecID "
        "WHERE psm.RecID=:RecID",
        session,
        [&](const soci::row& r) {
          // Cells are read by position: the indexes below follow the SELECT list, so a column
          // added in its middle shifts them.
          auto num = [&](std::size_t i) { return static_cast<int>(db::CellInt(r, i)); };
          s.SpecBarcode = qv::Utf8ToWide(db::CellText(r, 0));
          s.SkuOuterID = qv::Utf8ToWide(db::CellText(r, 1));
          s.SynModeID = num(2);
          s.SynPercent = num(3);
          s.MinSynStock = num(4);
          s.bSynEmpty = num(5);
          // The stored list is server data: only its integers reach a statement.
          s.WarehouseIDList = ApiUtils::JoinIdList(ApiUtils::ParseIdList(db::CellText(r, 6)));
          s.SpecID = num(7);
          s.GoodsID = num(8);
          s.bFit = num(9);
          s.SaveStock = num(10);
          return false;
        },
        {id});
    auto count = [&](const std::string& sql) {
      int n = 0;
      ForEachRow(sql, session, [&](const soci::row& r) { return n = static_cast<int>(db::CellInt(r, 0)), false; });
      return n;
    };
    CheckReads reads;
    reads.defectiveCount = [&](const std::string& houses) {
      return count("SELECT COUNT(1) FROM g_cfg_warehouselist WHERE WarehouseID IN(" + houses + ") AND WarehouseType<0");
    };
    reads.blockedCount = [&](const std::string& houses) {
      return count("SELECT COUNT(1) FROM g_cfg_warehouselist WHERE WarehouseID IN(" + houses +
                   ") AND WarehouseType>=0 AND bBlockUp=1");
    };
    // IFNULL is needed because a sum over no rows is NULL. The condition on w.WarehouseType also
    // drops stock rows whose warehouse has no entry in the warehouse list.
    reads.sums = [&](int spec, const std::string& houses) {
      ApiUtils::StockFigures f;
      ForEachRow("SELECT IFNULL(sum(Stock),0),IFNULL(sum(OrderCount),0),IFNULL(sum(SndCount),0),"
                 "IFNULL(sum(UnpayCount),0),IFNULL(sum(OnwayCount),0) FROM g_stock_spec ss  LEFT JOIN "
                 "g_cfg_warehouselist w on ss.WarehouseID=w.WarehouseID  where w.WarehouseType>=0 and SpecID=" +
                     std::to_string(spec) + " and w.WarehouseID in (" + houses + ")",
                 session, [&](const soci::row& r) {
                   f.Stock = db::CellDecimal(r, 0);
                   f.OrderCount = db::CellDecimal(r, 1);
                   f.SndCount = db::CellDecimal(r, 2);
                   f.UnpayCount = db::CellDecimal(r, 3);
                   f.OnwayCount = db::CellDecimal(r, 4);
                   return false;
                 });
      return f;
    };
    // Here the warehouse list is bound as one text value, not pasted into the statement as in the
    // other reads.
    reads.packQuantity = [&](int goods, const std::string& houses, int mode) {
      decimal q;
      ForEachRow("SELECT IFNULL(FN_GET_FITGOODS_STOCK(:GoodsID,:WarehouseIDList,:SynModeID), 0) ", session,
                 [&](const soci::row& r) { return q = db::CellDecimal(r, 0), false; }, {goods, houses, mode});
      return q;
    };
    // Runs the queries through the callbacks, so it has to stay inside the try; a failure in any
    // of them shows the error instead of a half-built explanation.
    text = StockSyncCheckText(s, reads);
  } catch (const std::exception&) {
    ShowMessage(false, L"进行库存计算时发生异常！", hwnd());
    return;
  }
  win::MessageBoxW(hwnd(), text.c_str(), kProductCaption, win::MB_OK);
  win::SetFocus(hwnd());
}
