/*
 * Builds the SQL script that gives a test the call desk's tables; it runs nothing itself, so the
 * caller has to execute the whole text as several statements. The customer, trade, note,
 * user-defined field and call tables are dropped and made anew, so they start empty. The sellback,
 * repair and service case tables are created only when absent, and keep the columns and rows they
 * already have. No foreign keys are declared, so a test may insert its rows in any order.
 */
#pragma once
// The call desk's tables in the SQLite stand-in, with the reference schema's columns.
#include <string>

namespace qvtest {

// Inline, so that several test sources can include this header without clashing at link time.
inline std::string CallDeskTables() {
  std::string reserves;
  // Each piece begins with a comma because it continues the column list of g_callcenter_list,
  // which the literal below leaves open after LastHandleTime. The text grows from ", Reserve1 TEXT
  // DEFAULT ''" to Reserve20, and the closing bracket is added after it.
  for (int n = 1; n <= 20; ++n) reserves += ", Reserve" + std::to_string(n) + " TEXT DEFAULT ''";
  // An insert may name just the columns a test cares about: most others fall back to 0 or an empty
  // text, but those without a default, such as RegTime or the call table's Tel, become NULL. An
  // INTEGER PRIMARY KEY left out is numbered by SQLite. DATETIME and DECIMAL only give a column
  // numeric affinity there, so a date text stays text while '12.50' is stored as 12.5.
  return std::string(R"(

      drop table if exists g_customer_customerlist;
      drop table if exists g_trade_tradelist;
      drop table if exists g_note_list;
      drop table if exists g_cfg_user_defined_field;
      drop table if exists g_cfg_udf_option_value;
      create table g_customer_customerlist(CustomerID INTEGER PRIMARY KEY, bBlack INT DEFAULT 0, NickName TEXT DEFAULT '',
        CustomerName TEXT DEFAULT '', sex TEXT DEFAULT '', BirthDay INT DEFAULT 0, EMail TEXT DEFAULT '', QQ TEXT DEFAULT '',
        age TEXT DEFAULT '', Remark TEXT DEFAULT '', RegTime DATETIME, BackCount INT DEFAULT 0, LastTradeDate DATETIME,
        TradeTotal DECIMAL DEFAULT 0, GoodsTotal DECIMAL DEFAULT 0, MarketingDate DATETIME, Tel TEXT DEFAULT '',
        Province TEXT DEFAULT '', city TEXT DEFAULT '', Town TEXT DEFAULT '', UserDefineField1 TEXT DEFAULT '',
        UserDefineField2 TEXT DEFAULT '', UserDefineField3 TEXT DEFAULT '', UserDefineField4 TEXT DEFAULT '',
        UserDefineField5 TEXT DEFAULT '', UserDefineField6 TEXT DEFAULT '');
      create table g_trade_tradelist(TradeID INTEGER PRIMARY KEY, TradeNO TEXT DEFAULT '', TradeNO2 TEXT DEFAULT '',
        TradeTime DATETIME, TradeStatus INT DEFAULT 0, SndTo TEXT DEFAULT '', ShopID INT DEFAULT 0, WarehouseID INT DEFAULT 0,
        ChargeType INT DEFAULT 0, TradeFrom INT DEFAULT 0, SalesManName TEXT DEFAULT '', SellSkuCount INT DEFAULT 0,
        Tel TEXT DEFAULT '', ChkTime DATETIME, SndTime DATETIME, LogisticID INT DEFAULT 0, PostID TEXT DEFAULT '',
        RcvTotal DECIMAL DEFAULT 0, Remark TEXT DEFAULT '', CustomerRemark TEXT DEFAULT '', Adr TEXT DEFAULT '',
        TradeType INT DEFAULT 0, CustomerID INT DEFAULT 0);
      create table if not exists g_sellback_list(SellbackID INTEGER PRIMARY KEY, SellBackNO TEXT, SellbackType INT,
        TradeStatus INT, RegTime DATETIME, TheCause TEXT, GoodsList TEXT, PayTotal DECIMAL, Remark TEXT, CustomerID INT);
      create table if not exists g_repair_list(RepairID INTEGER PRIMARY KEY, RepairNO TEXT, RepairStatus INT,
        CreateTime DATETIME, ErrorDescription TEXT, FromLogisticID INT, FromPostID TEXT, ToLogisticID INT, ToPostID TEXT,
        CustomerID INT);
      create table if not exists g_services_caselist(CaseID INTEGER PRIMARY KEY, CaseNO TEXT, RegTime DATETIME,
        CurStatus INT, Summary TEXT, CaseInfo TEXT, HandleInfo TEXT, RegOperator INT, CustomerID INT);
      create table g_note_list(RecID INTEGER PRIMARY KEY, NoteID INT DEFAULT 0, TargetID INT, CreateTime DATETIME,
        NoteInfo TEXT, NoteType INT, RegOperator TEXT);
      create table g_cfg_user_defined_field(UdfID INT, bUsed INT, UdfClass INT, UdfName TEXT);
      create table g_cfg_udf_option_value(OptionValueID INTEGER PRIMARY KEY, UdfID INT, OptionValue TEXT);
      drop table if exists g_callcenter_list;
      create table g_callcenter_list(RecID INTEGER PRIMARY KEY, CreateTime DATETIME, CurStatus INT DEFAULT 0,
        TradeID INT DEFAULT 0, Tel TEXT, TelTypeID INT DEFAULT 0, OperatorID INT DEFAULT 0, CustomerID INT DEFAULT 0,
        HandleInfo TEXT DEFAULT '', BusTime TEXT, LastHandleTime DATETIME)") +
         reserves + ");\n";
}

}  // namespace qvtest
