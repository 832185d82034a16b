/*
 * Fills the database once, in the constructor, after the base class has set up the server with its
 * orders. One batch generates the return headers from a recursive counter, and the later inserts
 * read those headers back to derive lines, log rows and notes, so the headers must come first.
 * Those inserts find the generated returns by an id at or above kFirstSellbackId. Benchmarks
 * derive from the struct and pick a known return by its offset from that id.
 */
#pragma once
// The order benchmarks' private server with 10,000 generated returns on its orders,
// in every status (half of them awaiting review, so a review page of 1,000 fills),
// each with a returned line, an exchange line on every third, two log rows and a note
// on every fifth; for the return lists' benchmarks.
#include <string>

#include "bench/order_bench_server.h"

namespace qvbench {

inline constexpr int kSellbacks = 10000;
// The generated ids run from 400001 to 410000; return i has id 400001 + i.
inline constexpr int kFirstSellbackId = 400001;

struct SellbackBenchServer : OrderBenchServer {
  SellbackBenchServer(const std::string& folder, const std::string& pagePath)
      : OrderBenchServer(folder, 11, pagePath) {
    const std::string first = std::to_string(kFirstSellbackId);
    // The counter needs about 10,000 iterations, so the session limit is raised in the same batch;
    // a lower limit would cut it short. Even i gets status 4, and odd i gets MOD(i, 12), which is
    // odd and so never 4: exactly 5,000 returns hold status 4. Exchange lines go by the offset,
    // notes by the id itself: offset 4 is id 400005 and gets a note, offset 5 does not. The joins
    // yield a line only where the chosen SpecID exists, 1 to 60 for returned goods and 2 to 61 for
    // exchanges.
    Sql(folder,
        "SET SESSION max_recursive_iterations = 100000; "
        "INSERT INTO g_sellback_list (SellbackID, SellBackNO, TradeStatus, SellbackType, OuterWarehouseID, OrigTradeID, "
        " CustomerID, ShopID, WarehouseID, SndTo, Tel, Province, City, Town, Adr, Zip, TheCause, LogisticID, RcvPostID, "
        " GoodsTotalPay, GoodsTotalRcv, PostageTotal, AllTotalPay, GoodsList, FlagID, bSFManual, RegOperator, RegTime, "
        " Remark) "
        "WITH RECURSIVE n AS (SELECT 0 AS i UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(kSellbacks - 1) +
        ") SELECT " + first + " + i, CONCAT('RBBM', i), IF(MOD(i, 2) = 0, 4, MOD(i, 12)), 0, 0, " +
        std::to_string(kFirstId) + " + i, 1 + MOD(i, 20), 1 + MOD(i, 3), 1 + MOD(i, 2), CONCAT('收货人', i), "
        " CONCAT('138', LPAD(i, 8, '0')), '浙江省', '杭州市', '西湖区', CONCAT('文三路', i, '号'), '310012', "
        " '尺码不合适', 1 + MOD(i, 3), CONCAT('SFBM', i), 59.9, IF(MOD(i, 3) = 0, 59.9, 0), 0, "
        " IF(MOD(i, 3) = 0, 0, 59.9), '压测货品/', 0, IF(MOD(i, 50) = 0, 1, 0), 1 + MOD(i, 3), "
        " NOW() - INTERVAL MOD(i, 40) DAY, IF(MOD(i, 7) = 0, '客户来电', '') FROM n; "
        "INSERT INTO g_sellback_goodslist (SellbackID, GoodsID, SpecID, SellCount, SellPrice, SellDis, Remark) "
        " SELECT s.SellbackID, gs.GoodsID, gs.SpecID, 1, 59.9, 1, '' FROM g_sellback_list s "
        " JOIN g_goods_goodsspec gs ON gs.SpecID = 1 + MOD(s.SellbackID, 60) WHERE s.SellbackID >= " + first + "; "
        "INSERT INTO g_sellback_goodslist_out (SellbackID, GoodsID, SpecID, SellCount, SellPrice, SellDis, Remark) "
        " SELECT s.SellbackID, gs.GoodsID, gs.SpecID, 1, 59.9, 1, '' FROM g_sellback_list s "
        " JOIN g_goods_goodsspec gs ON gs.SpecID = 2 + MOD(s.SellbackID, 60) WHERE s.SellbackID >= " + first +
        " AND MOD(s.SellbackID - " + first + ", 3) = 0; "
        "INSERT INTO g_sellback_log (SellbackID, operator, LogTime, LogDetail) SELECT SellbackID, 1, RegTime, '新建退换单' "
        " FROM g_sellback_list WHERE SellbackID >= " + first + "; "
        "INSERT INTO g_sellback_log (SellbackID, operator, LogTime, LogDetail) SELECT SellbackID, 2, RegTime, '修改标记为：无' "
        " FROM g_sellback_list WHERE SellbackID >= " + first + "; "
        "INSERT INTO g_note_list (NoteType, TargetID, RegOperator, NoteInfo, CreateTime) SELECT 3, SellbackID, 1, "
        " '已联系客户', RegTime FROM g_sellback_list WHERE SellbackID >= " + first + " AND MOD(SellbackID, 5) = 0;");
  }
};

}  // namespace qvbench
