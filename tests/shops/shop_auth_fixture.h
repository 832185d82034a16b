#pragma once
// The shop columns authorisation reads and writes, and the server's dictionary, on
// the dti test peer's SQLite database.
namespace qvtest {

inline const char* kShopAuthTables = R"(
  drop table if exists g_cfg_shoplist;
  create table g_cfg_shoplist(ShopID INTEGER PRIMARY KEY, ShopName TEXT DEFAULT '', ShopType INT DEFAULT 0,
    SubType INT DEFAULT 0, bBlockUp INT DEFAULT 0, bAuthorize INT DEFAULT 0, SessionKey TEXT DEFAULT '',
    SessionKey2 TEXT DEFAULT '', SessionDate DATETIME, PlatformAccount TEXT DEFAULT '', AppKey TEXT DEFAULT '',
    AppSecret TEXT DEFAULT '', Sign TEXT DEFAULT '', Province TEXT DEFAULT '', City TEXT DEFAULT '',
    OrderPos INT DEFAULT 0);
  attach ':memory:' as quorv_dict;
  create table quorv_dict.g_cfg_shopauthorize(ShopType INT, MasterAuthURL TEXT, ShopURL TEXT, ManualInfo TEXT);
)";

}  // namespace qvtest
