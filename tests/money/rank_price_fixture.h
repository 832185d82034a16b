#pragma once
// The rank price windows over the dti test peer (SQLite): the distributor fixture's
// ranks 1 金牌 and 2 银牌 with prices, rank 3 without any, goods with codes holding
// LIKE wildcards, a blocked SKU, a SKU of blocked goods, a pack SKU, a SKU in no rank,
// and log rows of a salesman and of a user who is none.
#include <string>
#include <vector>

#include "tests/money/distributor_fixture.h"

namespace qvtest {

inline const char* kRankPriceTables = R"(
drop table g_goods_goodslist;
drop table g_goods_goodsspec;
create table g_goods_goodslist(GoodsID INTEGER PRIMARY KEY, GoodsNO VARCHAR(255), GoodsName VARCHAR(255),
  GoodsName2 VARCHAR(255) DEFAULT '', bBlockup TINYINT DEFAULT 0, bfit TINYINT DEFAULT 0);
create table g_goods_goodsspec(SpecID INTEGER PRIMARY KEY, GoodsID INT, SpecBarcode VARCHAR(255),
  SpecCode VARCHAR(255) DEFAULT '', SpecName VARCHAR(255) DEFAULT '', SpecPriceDetail DECIMAL(19,4) DEFAULT 0,
  bBlockup TINYINT DEFAULT 0);
create table g_distri_rankspec_price(RankID INT DEFAULT 0, SpecID INT DEFAULT 0, RankPrice DECIMAL(19,4) DEFAULT 0,
  CreateTime DATETIME DEFAULT CURRENT_TIMESTAMP, UNIQUE(RankID, SpecID));
create table g_distri_rankspec_price_editlog(RecID INTEGER PRIMARY KEY AUTOINCREMENT, OperatorID INT DEFAULT 0,
  RankID INT DEFAULT 0, SpecID INT DEFAULT 0, LogDetail TEXT, LogTime DATETIME DEFAULT CURRENT_TIMESTAMP);
alter table g_sys_userlist add column bSalesman TINYINT DEFAULT 0;
insert into g_goods_goodslist values (1, 'G-1', 'T恤', '短袖', 0, 0), (2, 'G_2', '50%_折扣装', '百分', 0, 0),
  (3, 'G-3', '停用货品', '', 1, 0), (4, 'G-4', '组合装', '', 0, 1);
insert into g_goods_goodsspec(SpecID, GoodsID, SpecBarcode, SpecPriceDetail, bBlockup) values
  (11, 1, 'A-1', 100, 0), (12, 1, 'A_1', 80, 0), (13, 2, 'A%1', 50, 0), (14, 1, 'B-1', 30, 1),
  (15, 3, 'C-1', 20, 0), (16, 4, 'P-1', 60, 0), (17, 1, 'N-1', 10, 0);
insert into g_cfg_distri_ranklist values (3, '新级别');
insert into g_distri_rankspec_price(RankID, SpecID, RankPrice, CreateTime) values
  (1, 11, 90, '2026-12-01 10:00:00'), (1, 12, 70, '2026-12-01 10:00:00'), (1, 13, 45, '2026-12-01 10:00:00'),
  (1, 14, 25, '2026-12-01 10:00:00'), (1, 15, 18, '2026-12-01 10:00:00'), (1, 16, 55, '2026-12-01 10:00:00'),
  (2, 11, 95, '2026-12-01 10:00:00'), (2, 12, 75, '2026-12-01 10:00:00');
update g_sys_userlist set bSalesman=1 where Uid=21;
insert into g_distri_rankspec_price_editlog(RecID, OperatorID, RankID, SpecID, LogDetail, LogTime) values
  (1, 21, 1, 11, '新建级别初始化分销价格', '2026-12-01 10:00:00'),
  (2, 22, 1, 12, '修改价格，原来的价格：80.00,修改后的价格：70.00', '2026-12-20 09:00:00'),
  (3, 21, 2, 12, '修改价格，原来的价格：80.00,修改后的价格：75.00', '2026-12-30 18:00:00');
)";

class RankPriceTest : public DistributorTest {
 protected:
  void SetUp() override {
    DistributorTest::SetUp();
    db_.Exec(kRankPriceTables);
  }
  // "SpecID:RankID" of the list's rows, in order.
  static std::vector<std::string> Pairs(const htmlayout::dom::element& list) {
    std::vector<std::string> out;
    for (const htmlayout::dom::element& row : list.select_all(L":root > tr[rec_id]"))
      out.push_back(qv::WideToUtf8(row.get_attribute(L"data-SpecID", L"") + L":" +
                                   row.get_attribute(L"data-RankID", L"")));
    return out;
  }
  // Whether a statement sent since `from` carries `typed` in its text.
  bool TextSent(std::size_t from, const std::string& typed) const {
    for (const std::string& sql : SqlSince(from))
      if (sql.find(typed) != std::string::npos) return true;
    return false;
  }
  std::string Prices(int rank) {
    return Query("select group_concat(SpecID||'='||printf('%.2f', RankPrice), ' ') from (select * from "
                 "g_distri_rankspec_price where RankID=" +
                 std::to_string(rank) + " order by SpecID)");
  }
  std::string LogCount() { return Query("select count(*) from g_distri_rankspec_price_editlog"); }
};

}  // namespace qvtest
