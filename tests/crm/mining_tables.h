#pragma once
// The customer table of the data mining and marketing task lists, with the columns their
// statements read, for the SQLite test peer.

namespace qvtest {

inline const char* kMiningCustomerTable = R"(
  drop table if exists g_customer_customerlist;
  create table g_customer_customerlist(CustomerID INTEGER PRIMARY KEY, ClassID INT DEFAULT 0,
    NickName VARCHAR(255) DEFAULT '', CustomerName VARCHAR(255) DEFAULT '', Province VARCHAR(255) DEFAULT '',
    city VARCHAR(255) DEFAULT '', BirthDay INT DEFAULT 0, Adr VARCHAR(255) DEFAULT '', EMail VARCHAR(255) DEFAULT '',
    QQ VARCHAR(255) DEFAULT '', Tel VARCHAR(255) DEFAULT '', sex VARCHAR(255) DEFAULT '', RegTime DATETIME,
    LastTradeDate DATETIME, TradeCount DECIMAL DEFAULT 0, TradeTotal DECIMAL DEFAULT 0, MarketingDate DATETIME,
    UserDefineField1 VARCHAR(255) DEFAULT '', UserDefineField2 VARCHAR(255) DEFAULT '',
    UserDefineField3 VARCHAR(255) DEFAULT '', UserDefineField4 VARCHAR(255) DEFAULT '',
    UserDefineField5 VARCHAR(255) DEFAULT '', UserDefineField6 VARCHAR(255) DEFAULT '');
)";

}  // namespace qvtest
