#pragma once
// Order lines of collect and sorting bills on the SQLite peer: V_TradeGoodsList over a
// plain table, the collapse procedure's table as a view of the order it was called
// for last (its code from the table `refuse`), and the current user function.
#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace qvtest {

// Order lines as V_TradeGoodsList shows them; the collapse table shows the lines of the
// order the stand-in procedure was called for last, and its code comes from `refuse`.
inline const char kCollectGoodsTables[] = R"(
drop table g_trade_tradelist;
create table g_trade_tradelist(TradeID INTEGER PRIMARY KEY, TradeNO TEXT, PrintOrder INT DEFAULT 0,
  PrintCollectNO TEXT DEFAULT '', PickerName TEXT DEFAULT '');
create table lines(TradeID INT, GoodsID INT, SpecID INT, WareHouseID INT DEFAULT 1, TradeGoodsNO TEXT DEFAULT '',
  TradeGoodsName TEXT DEFAULT '', Barcode TEXT DEFAULT '', SpecBarcode TEXT DEFAULT '', GoodsName2 TEXT DEFAULT '',
  TradeSpecCode TEXT DEFAULT '', TradeSpecName TEXT DEFAULT '', PlatGoodsName TEXT DEFAULT '',
  PlatSpecName TEXT DEFAULT '', PositionsName TEXT DEFAULT '', PositionsPriority INT DEFAULT 0,
  SellCount DECIMAL(19,4), SellPrice DECIMAL(19,4), DiscountMoney DECIMAL(19,4) DEFAULT 0);
create view V_TradeGoodsList as select l.*, t.PrintOrder from lines l join g_trade_tradelist t on t.TradeID=l.TradeID;
create table g_trade_log(RecID INTEGER PRIMARY KEY, TradeID INT, OperatorID INT, LogDetail TEXT, LogTime DATETIME);
create table collapse_cur(TradeID INT, Code INT);
insert into collapse_cur values (0, 0);
create table refuse(TradeID INT);
create trigger collapse_code after update of TradeID on collapse_cur begin
  update collapse_cur set Code=(select count(*) from refuse r where r.TradeID=new.TradeID);
end;
create view temp_trade_collapse_goods as select l.*, l.PositionsPriority as Priority, t.PrintOrder
  from lines l join g_trade_tradelist t on t.TradeID=l.TradeID where l.TradeID=(select TradeID from collapse_cur);
)";

// SQLite knows no ORDER BY inside GROUP_CONCAT: the sorting statements run as this,
// in the order of the lines, after the client's text was recorded.
inline std::string SortingStandIn(const char* from) {
  return std::string("SELECT vt.GoodsID, vt.SpecID, vt.SpecBarcode, vt.TradeGoodsNO, vt.Barcode, vt.TradeGoodsName, "
                     "vt.PositionsName, SUM(vt.SellCount) AS SumCount, "
                     "GROUP_CONCAT(CONCAT('[',vt.PrintOrder,']x',CAST(vt.SellCount AS INTEGER)), ',') AS Distribute "
                     "FROM ") +
         from + " GROUP BY vt.SpecID, vt.WareHouseID ORDER BY vt.SpecID, vt.WareHouseID";
}

// Request texts the stand-ins replace (see RewriteWhen).
inline std::vector<std::pair<std::string, std::string>> CollapseStandIns() {
  return {{"CALL SP_TRADE_COLLAPSE_GOODS", "UPDATE collapse_cur SET TradeID=?"},
          {"SELECT @ResultCode", "SELECT Code FROM collapse_cur"},
          {"FROM temp_trade_collapse_goods vt", SortingStandIn("temp_trade_collapse_goods vt WHERE 1")}};
}

inline void AddCurrentUserFunction(sqlite3* db, int uid) {
  sqlite3_create_function(
      db, "FN_CUR_USER_ID", 0, SQLITE_UTF8, reinterpret_cast<void*>(static_cast<intptr_t>(uid)),
      [](sqlite3_context* ctx, int, sqlite3_value**) {
        sqlite3_result_int(ctx, static_cast<int>(reinterpret_cast<intptr_t>(sqlite3_user_data(ctx))));
      },
      nullptr, nullptr);
}

}  // namespace qvtest
