// Order state changes on a SQLite copy of the tables they touch: every result code
// with its message and what the database holds afterwards, the transaction each
// change owns or joins, and the force passwords in both stored forms.
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "db/sql/transaction_guard.h"
#include "services/trade_utils/trade_state.h"
#include "tests/services/services_fixture.h"
#include "tests/services/trade_script_fixture.h"

namespace {

using qvtest::DtiResultSet;
using qvtest::DtiValue;

// -1000 lies outside the codes tested here, which run from 0 down to -99, so a missing code cannot
// match any of them.
int OpCode(const TradeOpResult& r) { return r.get_item("code").get(-1000); }
std::wstring OpMsg(const TradeOpResult& r) { return r.get_item("msg").to_string(); }

// Doubles each quote for an SQL literal: Open'Sesame becomes Open''Sesame. The search goes on at +
// 2, past both the inserted quote and the original; a smaller step would find the original again
// and never end.
std::string ReplaceQuotes(std::string text) {
  for (std::size_t at = text.find('\''); at != std::string::npos; at = text.find('\'', at + 2)) text.insert(at, "'");
  return text;
}

// SQLite does not know MySQL's ON DUPLICATE KEY UPDATE. A statement holding this text is replaced
// by kSqliteUpsert, whose placeholders have to carry the names the values are bound under and
// whose conflict clause needs the UNIQUE(WarehouseID, SpecID) of the test table.
const char kUpsert[] = "on duplicate key update";
const char kSqliteUpsert[] =
    "insert into g_stock_spec(WarehouseID, SpecID, OrderCount, SndCount) values (:WarehouseID, :SpecID, "
    ":OrderCount, :SndCount) on conflict(WarehouseID, SpecID) do update set OrderCount=OrderCount+:OrderCount, "
    "SndCount=SndCount+:SndCount";

// The calls work on real rows, so the tests compare the tables through Order(), Counts() and
// Logs(). Load() brings the rows back to the same start, which lets table-driven tests call it
// once per case.
class TradeStateTest : public qvtest::ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    db_.Exec(R"(
      drop table g_trade_tradelist;
      drop table g_cfg_warehouselist;
      create table g_trade_tradelist(TradeID INTEGER PRIMARY KEY, TradeNO VARCHAR(40), TradeStatus INT,
        bFreezed TINYINT DEFAULT 0, FreezeReason VARCHAR(255) DEFAULT '', CheckoutOperatorID INT DEFAULT 0,
        CheckoutOperatorName VARCHAR(40) DEFAULT '', OuterTradeStatus INT DEFAULT 0, WarehouseID INT, ShopID INT);
      create table g_cfg_shoplist(ShopID INTEGER PRIMARY KEY, ShopType INT, SubType INT);
      create table g_cfg_warehouselist(WarehouseID INTEGER PRIMARY KEY, WarehouseName VARCHAR(40),
        WarehouseType INT, bNODealStock TINYINT);
      create table g_trade_goodslist(RecID INTEGER PRIMARY KEY, TradeID INT, GoodsID INT, SpecID INT,
        SellCount DECIMAL(19,4), TradeGoodsNO VARCHAR(40), TradeGoodsName VARCHAR(40), TradeSpecName VARCHAR(40));
      create table g_stock_spec(WarehouseID INT, SpecID INT, OrderCount DECIMAL(19,4), SndCount DECIMAL(19,4),
        UNIQUE(WarehouseID, SpecID));
      create table g_api_specmatch(GoodsID INT, SpecID INT, LastModifyTime DATETIME);
      create table g_goods_fitdetail(FitID INT, SpecID INT);
      create table g_trade_log(RecID INTEGER PRIMARY KEY, TradeID INT, OperatorID INT, Type INT DEFAULT 0,
        LogDetail TEXT);
    )");
    LogIn(7);
    Load();
  }

  // Shops: 1 Taobao, 2 JD of sub type 1, 3 JD, 4 another platform. Warehouses 1 and
  // 2 keep stock; 5 and 6 are the platforms' (types 2 and 4), 7 a type-2 warehouse
  // that keeps stock itself.
  void Load() {
    // The orders cover the states the checks tell apart: 102 is locked by the current user, 104 by
    // user 8, 105 has status 1, 106 is frozen, 107 has no warehouse and 109 a shop that is not in
    // the list. The tables are emptied first, so leftovers of an earlier case cannot show up in
    // the next.
    db_.Exec(R"(
      delete from g_trade_tradelist; delete from g_cfg_shoplist; delete from g_cfg_warehouselist;
      delete from g_trade_goodslist; delete from g_stock_spec; delete from g_trade_log; delete from g_cfg_sys;
      delete from g_goods_goodslist; delete from g_goods_goodsspec;
      insert into g_cfg_sys(CfgKey, CfgValue) values ('trade_bCheckoutWhenEdit', '0');
      insert into g_cfg_shoplist values (1, 1, 0), (2, 3, 1), (3, 3, 0), (4, 2, 1);
      insert into g_cfg_warehouselist values (1, '主仓', 0, 0), (2, '分仓', 0, 0), (7, '自营物流宝', 2, 0),
        (5, '物流宝', 2, 1), (6, 'FBP', 4, 1);
      insert into g_trade_tradelist(TradeID, TradeNO, TradeStatus, bFreezed, FreezeReason, CheckoutOperatorID,
                                    CheckoutOperatorName, WarehouseID, ShopID) values
        (101, 'T101', 2, 0, '', 0, '', 1, 1),
        (102, 'T102', 2, 0, '', 7, 'zhang', 2, 2),
        (103, 'T103', 2, 0, '', 0, '', 1, 3),
        (104, 'T104', 2, 0, '', 8, 'li', 1, 1),
        (105, 'T105', 1, 0, '', 0, '', 1, 1),
        (106, 'T106', 2, 1, '缺货', 0, '', 1, 1),
        (107, 'T107', 2, 0, '', 0, '', 0, 1),
        (108, 'T108', 2, 0, '', 0, '', 1, 4),
        (109, 'T109', 2, 0, '', 0, '', 1, 9);
      insert into g_goods_goodslist values (1, '纯棉T恤'), (2, '卫衣');
      insert into g_goods_goodsspec values (11, 1, '小码'), (12, 1, '大码'), (21, 2, '均码');
      insert into g_trade_goodslist(TradeID, GoodsID, SpecID, SellCount, TradeGoodsNO, TradeGoodsName,
                                    TradeSpecName) values
        (101, 1, 11, 2, 'QV1', '纯棉T恤', '小码'), (101, 1, 12, 1.5, 'QV1', '纯棉T恤', '大码'),
        (102, 1, 11, 3, 'QV1', '纯棉T恤', '小码'),
        (107, 2, 21, 1, 'QV2', '卫衣', ''),
        (104, 0, 0, 1, 'X9', '赠品卡', ''),
        (108, 2, 11, 1, 'QV2', '卫衣', '小码'),
        (109, 2, 21, 1, 'QV2', '卫衣', '均码'), (109, 2, 0, 1, 'QV2', '卫衣', '');
      insert into g_stock_spec values (1, 11, 5, 0), (1, 12, 4, 0), (2, 11, 6, 0), (2, 21, 1, 0), (1, 21, 2, 0);
    )");
    RewriteWhen(kUpsert, kSqliteUpsert);
  }

  // Reads as status:outer status:warehouse:lock user id:lock user name:frozen:reason. Order 102
  // starts as 2:0:2:7:zhang:0: with an empty reason. An order without a row gives an empty text,
  // which the tests rely on for order 999.
  std::string Order(int id) {
    return QueryText("select TradeStatus||':'||OuterTradeStatus||':'||WarehouseID||':'||CheckoutOperatorID||':'||"
                     "CheckoutOperatorName||':'||bFreezed||':'||FreezeReason from g_trade_tradelist where TradeID=" +
                     std::to_string(id));
  }
  // "warehouse/spec=count" of every stock row, in order.
  std::string Counts() {
    return QueryText("select group_concat(r, ' ') from (select WarehouseID||'/'||SpecID||'='||(OrderCount+0) r "
                     "from g_stock_spec order by WarehouseID, SpecID)");
  }
  std::string Logs() {
    return QueryText("select group_concat(r, ' | ') from (select TradeID||':'||OperatorID||':'||LogDetail r "
                     "from g_trade_log order by RecID)");
  }
  std::vector<std::string> Sqls() const {
    std::vector<std::string> out;
    for (const auto& r : Requests()) out.push_back(r.sql);
    return out;
  }
  // Signed, so that -1 for a text not found sorts before every real position when two positions
  // are compared.
  static std::ptrdiff_t IndexOf(const std::vector<std::string>& sqls, const std::string& part) {
    for (std::size_t i = 0; i < sqls.size(); ++i)
      if (sqls[i].find(part) != std::string::npos) return static_cast<std::ptrdiff_t>(i);
    return -1;
  }

  // The counts Load() inserts, in the form Counts() returns; the two have to change together.
  const std::string kCountsBefore = "1/11=5 1/12=4 1/21=2 2/11=6 2/21=1";
};

TEST_F(TradeStateTest, ConversionAnswersEachRefusalAndChangesNothingThen) {
  struct Case {
    const char* what;
    std::string setup;
    int tradeId;
    int code;
    std::wstring msg;
  };
  // Order 104 is refused for its lock while the setting is 0, and 101 for having none once it is
  // 1. Sub type matters for JD: shop 2 of sub type 1 converts in the next test, shop 3 of sub type
  // 0 is refused here, and shop 4 shows that sub type 1 alone is not enough.
  const Case cases[] = {
      {"no id", "", 0, -1, L"订单不存在！"},
      {"no order", "", 999, -2, L"订单不存在！"},
      {"locked by another user, whatever the setting", "", 104, -5, L"订单已被其他员工签出！"},
      {"the setting demands the lock", "update g_cfg_sys set CfgValue='1'", 101, -6, L"订单必须签出后方可操作！"},
      {"not awaiting review", "", 105, -3, L"订单必须在待审核状态才能转预订单！"},
      {"frozen", "", 106, -4, L"订单被冻结！冻结原因:缺货"},
      {"JD shop of another sub type", "", 103, -7, L"订单店铺类型不正确"},
      {"another platform", "", 108, -7, L"订单店铺类型不正确"},
      {"shop missing", "", 109, -7, L"订单店铺类型不正确"},
      {"no Taobao platform warehouse (the stocked type-2 one does not count)",
       "delete from g_cfg_warehouselist where WarehouseID=5", 101, -8, L"未找到对应的平台仓库"},
      {"no JD platform warehouse", "delete from g_cfg_warehouselist where WarehouseID=6", 102, -8,
       L"未找到对应的平台仓库"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Load();
    if (!c.setup.empty()) db_.Exec(c.setup);
    const std::string before = Order(c.tradeId);
    const TradeOpResult r = TradeUtils::ConvertTradeToPlatformWarehouse(c.tradeId);
    EXPECT_EQ(OpCode(r), c.code);
    EXPECT_EQ(OpMsg(r), c.msg);
    EXPECT_EQ(Order(c.tradeId), before);
    EXPECT_EQ(Counts(), kCountsBefore);
    EXPECT_EQ(Logs(), "");
    // The refusals are settled before a transaction opens. Sqls() covers the requests of this
    // whole test so far, not just this case.
    EXPECT_EQ(IndexOf(Sqls(), "START TRANSACTION"), -1);
  }

  // A failing read of the setting is answered with the server's text.
  Load();
  FailWhen("trade_bCheckoutWhenEdit");
  const TradeOpResult r = TradeUtils::ConvertTradeToPlatformWarehouse(101);
  EXPECT_EQ(OpCode(r), -7);
  EXPECT_EQ(OpMsg(r), L"Table doesn't exist");
}

TEST_F(TradeStateTest, ConversionReleasesReservedStockClearsTheLockAndLogsAfterItsCommit) {
  struct Case {
    const char* what;
    std::string setup;
    int tradeId;
    std::string order;
    std::string counts;
  };
  // Order text 10:10:5:0::0: is status 10, outer status 10, warehouse 5, lock released, not
  // frozen. Order 101 reserved 2 of SKU 11 and 1.5 of SKU 12 in warehouse 1, so 5 and 4 go down to
  // 3 and 2.5; order 102 gives back 3 of SKU 11 in warehouse 2, from 6 to 3. No count appears for
  // the platform warehouse.
  const Case cases[] = {
      {"Taobao order to the type-2 platform warehouse", "", 101, "10:10:5:0::0:", "1/11=3 1/12=2.5 1/21=2 2/11=6 2/21=1"},
      {"JD order locked by the current user, lock demanded", "update g_cfg_sys set CfgValue='1'", 102,
       "10:10:6:0::0:", "1/11=5 1/12=4 1/21=2 2/11=3 2/21=1"},
      {"an order without a warehouse reserves and releases nothing", "", 107, "10:10:5:0::0:", kCountsBefore},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Load();
    if (!c.setup.empty()) db_.Exec(c.setup);
    const std::size_t first = RequestCount();
    const TradeOpResult r = TradeUtils::ConvertTradeToPlatformWarehouse(c.tradeId);
    EXPECT_EQ(OpCode(r), 0);
    EXPECT_EQ(OpMsg(r), L"success");
    EXPECT_EQ(Order(c.tradeId), c.order);
    EXPECT_EQ(Counts(), c.counts);
    EXPECT_EQ(Logs(), std::to_string(c.tradeId) + ":7:待审核单转物流宝订单");
    std::vector<std::string> sqls = Sqls();
    // Cuts off the requests of earlier cases; otherwise IndexOf would find the COMMIT and the
    // update of the first case every time.
    sqls.erase(sqls.begin(), sqls.begin() + static_cast<std::ptrdiff_t>(first));
    const auto commit = IndexOf(sqls, "COMMIT");
    // A missing COMMIT is caught here too: its index would be -1, and no index lies below that, so
    // the comparison fails.
    ASSERT_GT(commit, IndexOf(sqls, "UPDATE g_trade_tradelist SET TradeStatus=10"));
    // The line is written outside the transaction, so a failure to log could no longer undo the
    // conversion.
    EXPECT_GT(IndexOf(sqls, "INSERT INTO g_trade_log"), commit) << "the log line comes after the commit";
  }
}

// Flag, reason and log line share one transaction here, unlike the conversion above, where the log
// line follows the commit.
TEST_F(TradeStateTest, FreezeAndUnfreezeWriteFlagReasonAndLogTogether) {
  struct Case {
    const char* what;
    std::function<TradeOpResult()> call;
    std::string fail;  // requests holding this fail
    int tradeId;
    int code;
    std::wstring msg;
    std::string order;
    std::string logs;
  };
  // A failing log insert shows the joint rollback from both sides: order 101 ends unfrozen as it
  // began, order 106 stays frozen with its old reason. Unfreezing gives a missing order and an
  // unfrozen one the same answer, -2.
  const Case cases[] = {
      {"freeze", [] { return TradeUtils::FreezeTrade(101, L"客户'要求暂缓"); }, "", 101, 0, L"success",
       "2:0:1:0::1:客户'要求暂缓", "101:7:冻结订单,原因:客户'要求暂缓"},
      {"freezing no order fails and logs nothing", [] { return TradeUtils::FreezeTrade(999, L"x"); }, "", 999, -1,
       L"冻结订单失败!", "", ""},
      {"a failing log line takes the flag back", [] { return TradeUtils::FreezeTrade(101, L"x"); }, "g_trade_log",
       101, -1, L"冻结订单失败!", "2:0:1:0::0:", ""},
      {"unfreeze clears the reason", [] { return TradeUtils::UnfreezeTrade(106); }, "", 106, 0, L"解冻订单成功！",
       "2:0:1:0::0:", "106:7:解冻订单"},
      {"unfreezing an unfrozen order", [] { return TradeUtils::UnfreezeTrade(101); }, "", 101, -2,
       L"订单未被冻结，请刷新界面", "2:0:1:0::0:", ""},
      {"unfreezing no order", [] { return TradeUtils::UnfreezeTrade(999); }, "", 999, -2,
       L"订单未被冻结，请刷新界面", "", ""},
      {"a failing unfreeze leaves the order frozen", [] { return TradeUtils::UnfreezeTrade(106); }, "g_trade_log",
       106, -1, L"解冻订单失败!", "2:0:1:0::1:缺货", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Load();
    FailWhen(c.fail.empty() ? "\x01" : c.fail);
    const TradeOpResult r = c.call();
    EXPECT_EQ(OpCode(r), c.code);
    EXPECT_EQ(OpMsg(r), c.msg);
    FailWhen("\x01");
    EXPECT_EQ(Order(c.tradeId), c.order);
    EXPECT_EQ(Logs(), c.logs);
    // The session outlives the call, so a transaction left open by a failed change would take in
    // the writes of the next one.
    EXPECT_FALSE(InTransaction());
  }
}

TEST_F(TradeStateTest, FreezeChecksFrozenStateAndEveryLine) {
  // Order 110 has no lines. Order 111 has two for goods 1, but SKU 21 was loaded under goods 2, so
  // its second line names a pair that does not exist.
  db_.Exec(R"(insert into g_trade_tradelist(TradeID, TradeStatus, WarehouseID, ShopID) values (110, 2, 1, 1), (111, 2, 1, 1);
              insert into g_trade_goodslist(TradeID, GoodsID, SpecID, SellCount, TradeGoodsNO, TradeGoodsName,
                                            TradeSpecName) values
                (111, 1, 11, 1, 'QV1', '纯棉T恤', '小码'), (111, 1, 21, 1, 'QV1', '纯棉T恤', '均码');)");
  struct Case {
    int tradeId;
    int notFrozenCode;
    int code;
    std::wstring msg;
  };
  // CheckTradeNotFrozen answers 0 for the missing order 999 too; CheckTradeBeforeFreeze is the one
  // that refuses it, for having no lines. For the frozen order 106 the two use different codes, -1
  // and -2. A line without known goods gives -4, known goods with a SKU of others -5.
  const Case cases[] = {
      {101, 0, 0, L"success"},
      {106, -1, -2, L"订单被冻结,冻结原因: 缺货"},
      {999, 0, -3, L"订单无明细！"},
      {110, 0, -3, L"订单无明细！"},
      // Without a SKU name the description has no SKU part.
      {104, 0, -4, L"货品编号：【X9】\n货品名称：【赠品卡】\n\t无效货品！"},
      // The first line is fine; the second's SKU belongs to other goods.
      {111, 0, -5, L"货品编号：【QV1】\n货品名称：【纯棉T恤】\n规格：【均码】\n\t无效货品！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tradeId);
    EXPECT_EQ(OpCode(TradeUtils::CheckTradeNotFrozen(c.tradeId)), c.notFrozenCode);
    const TradeOpResult r = TradeUtils::CheckTradeBeforeFreeze(c.tradeId);
    EXPECT_EQ(OpCode(r), c.code);
    EXPECT_EQ(OpMsg(r), c.msg);
  }
  EXPECT_EQ(Logs(), "");
  EXPECT_EQ(IndexOf(Sqls(), "START TRANSACTION"), -1);
}

TEST_F(TradeStateTest, WarehouseChangeMovesReservedCountsOrRollsBackItsOwn) {
  struct Case {
    const char* what;
    int tradeId, to;
    int code;
    std::wstring msg;
    std::string counts;
  };
  // Order 102 holds 3 of SKU 11 in warehouse 2, so 2/11 goes from 6 to 3 and 1/11 from 5 to 8.
  // Order 109 moves 1 of SKU 21 and passes over its line with SpecID 0; its missing shop does not
  // matter here. Staying in the same warehouse is answered with 0, like success, but with its own
  // message.
  const Case cases[] = {
      {"no order", 999, 2, -1, L"订单不存在", kCountsBefore},
      {"same warehouse", 101, 1, 0, L"仓库相同, 不需修改", kCountsBefore},
      {"not awaiting review", 105, 2, -2, L"订单状态有误", kCountsBefore},
      // SKU 11 moves first, then SKU 12 has no row in warehouse 2: all of it goes back.
      {"a SKU missing in the new warehouse", 101, 2, -3, L"纯棉T恤 规格:大码 在新仓库中不存在 ", kCountsBefore},
      {"moved", 102, 1, 0, L"success", "1/11=8 1/12=4 1/21=2 2/11=3 2/21=1"},
      {"lines without a SKU are skipped", 109, 2, 0, L"success", "1/11=5 1/12=4 1/21=1 2/11=6 2/21=2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Load();
    const TradeOpResult r = TradeUtils::ChangeTradeWarehouse(c.tradeId, c.to);
    EXPECT_EQ(OpCode(r), c.code);
    EXPECT_EQ(OpMsg(r), c.msg);
    EXPECT_EQ(Counts(), c.counts);
    EXPECT_FALSE(InTransaction());
  }
  // The order itself keeps its warehouse: the caller changes it.
  EXPECT_EQ(Order(102), "2:0:2:7:zhang:0:");
  EXPECT_EQ(Logs(), "");
}

TEST_F(TradeStateTest, WarehouseChangeInsideTheCallersTransactionLeavesTheRollBackToIt) {
  // Marks the requests made before this point, so that the counts of START TRANSACTION and
  // ROLLBACK below cover just this block.
  const std::size_t first = RequestCount();
  {
    // With a transaction already open, ChangeTradeWarehouse joins it and may not roll back, since
    // that would also discard what the caller wrote before. It only reports -3, and the caller
    // must then roll back itself.
    CTransactionGuard outer(CreateDbConnection());
    const TradeOpResult r = TradeUtils::ChangeTradeWarehouse(101, 2);
    EXPECT_EQ(OpCode(r), -3);
    // SKU 11's move is still in the caller's transaction.
    EXPECT_TRUE(InTransaction());
    // Two pieces of SKU 11 have moved, from 5 to 3 and from 6 to 8, while SKU 12 stopped the rest.
    // Committing now would keep this half-done state.
    EXPECT_EQ(Counts(), "1/11=3 1/12=4 1/21=2 2/11=8 2/21=1");
    outer.Rollback();
  }
  EXPECT_EQ(Counts(), kCountsBefore);
  std::vector<std::string> sqls = Sqls();
  sqls.erase(sqls.begin(), sqls.begin() + static_cast<std::ptrdiff_t>(first));
  EXPECT_EQ(std::count(sqls.begin(), sqls.end(), "START TRANSACTION"), 1);
  EXPECT_EQ(std::count(sqls.begin(), sqls.end(), "ROLLBACK"), 1);

  // A freeze inside the caller's transaction commits with it.
  {
    CTransactionGuard outer(CreateDbConnection());
    EXPECT_EQ(OpCode(TradeUtils::FreezeTrade(101, L"待确认")), 0);
    EXPECT_TRUE(InTransaction());
    outer.Rollback();
  }
  // FreezeTrade reported success, yet flag, reason and log line are gone with the outer rollback:
  // its answer is final only once the caller commits.
  EXPECT_EQ(Order(101), "2:0:1:0::0:");
  EXPECT_EQ(Logs(), "");
}

TEST_F(TradeStateTest, ForcePasswordsMatchTheHashOrTheClearTextOnly) {
  // PBKDF2-HMAC-SHA256, 1000 iterations: "审核-2026" with salt 0011aabb, "发货-2026" with 5a5a0102.
  const std::string review =
      "pbkdf2_sha256$1000$0011aabb$7d29c532ea182a15bcd1fa993e4f238716adf83c6183fc57e6793a9a386ca46c";
  const std::string send =
      "pbkdf2_sha256$1000$5a5a0102$c3741a1c12e1ae1a9f07d8186a876e3bfe31ea84969cbc75ded83e3a76886262";
  struct Case {
    const char* what;
    std::string reviewValue, sendValue;  // "-": no row
    std::wstring typed;
    int kind;
    bool ok;
  };
  // The prefix decides how a value is read. With it, the value is a hash even when malformed, so
  // typing that same text fails; hex digits match in capitals too. Without it, the text has to
  // match exactly, so a capital or a trailing blank counts. An unset or empty value admits nobody,
  // not even an empty input.
  const Case cases[] = {
      {"hash, right", review, send, L"审核-2026", 0, true},
      {"hash, wrong", review, send, L"审核-2025", 0, false},
      {"hash, empty input", review, send, L"", 0, false},
      {"sending password, right", review, send, L"发货-2026", 1, true},
      {"sending password is its own setting", review, send, L"审核-2026", 1, false},
      {"the stored hash text itself is no password", review, send, qv::Utf8ToWide(review), 0, false},
      {"hash in capitals", "pbkdf2_sha256$1000$0011AABB$7D29C532EA182A15BCD1FA993E4F238716ADF83C6183FC57E6793A9A386CA46C",
       "-", L"审核-2026", 0, true},
      {"clear text, right", "Open'Sesame", "-", L"Open'Sesame", 0, true},
      {"clear text, other case", "Open'Sesame", "-", L"open'sesame", 0, false},
      {"clear text, longer", "Open'Sesame", "-", L"Open'Sesame ", 0, false},
      {"unset", "-", "-", L"", 0, false},
      {"unset sending password", review, "-", L"", 1, false},
      {"empty stored value with empty input", "", "", L"", 0, false},
      {"malformed hash never matches, not even as clear text", "pbkdf2_sha256$x$00$00", "-",
       L"pbkdf2_sha256$x$00$00", 0, false},
      {"hash without iterations", "pbkdf2_sha256$$0011aabb$7d29", "-", L"审核-2026", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    db_.Exec("delete from g_cfg_sys");
    if (c.reviewValue != "-")
      db_.Exec("insert into g_cfg_sys(CfgKey, CfgValue) values ('trade_ForceCheckPassWord', '" +
               ReplaceQuotes(c.reviewValue) + "')");
    if (c.sendValue != "-")
      db_.Exec("insert into g_cfg_sys(CfgKey, CfgValue) values ('trade_ForceSendPassWord', '" +
               ReplaceQuotes(c.sendValue) + "')");
    const std::size_t first = RequestCount();
    EXPECT_EQ(TradeUtils::CheckForcePassword(c.typed, c.kind), c.ok);
    ASSERT_EQ(RequestCount(), first + 1);
    const auto request = Requests().back();
    EXPECT_EQ(request.sql, "SELECT CfgValue FROM g_cfg_sys WHERE CfgKey=:CfgKey");
    // The typed text never leaves the client.
    if (!c.typed.empty()) {
      // The expected bound values are UTF-8, so the typed text is converted before the search.
      // Empty input is left out above because an empty text is found in every string.
      const std::string typed = qv::WideToUtf8(c.typed);
      for (const std::string& use : request.UseTexts()) EXPECT_EQ(use.find(typed), std::string::npos) << use;
    }
  }

  // Another kind is refused without asking.
  const std::size_t before = RequestCount();
  EXPECT_FALSE(TradeUtils::CheckForcePassword(L"审核-2026", 2));
  EXPECT_EQ(RequestCount(), before);

  // A failed read reaches the caller, without the typed text in its message.
  FailWhen("g_cfg_sys");
  // A catch instead of EXPECT_THROW, because the message itself has to be looked at; ADD_FAILURE
  // covers the case that nothing is thrown.
  try {
    TradeUtils::CheckForcePassword(L"审核-2026", 0);
    ADD_FAILURE() << "no error";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()).find("审核-2026"), std::string::npos);
  }
}

}  // namespace

namespace {

using Texts = std::vector<std::string>;

class TradeStateScriptTest : public qvtest::TradeScriptTest {};

TEST_F(TradeStateScriptTest, PreOrderToReviewReadsTheFirstMessageAndTheCount) {
  // The procedure hands its count back in a user variable, which MySQL keeps per connection, so
  // the SELECT has to run on the same session as the CALL.
  const char call[] = "CALL SP_PRETRADES_TO_CHK(@PreTrade_PassCount, :TradeID, :OperatorID, 0);";
  const char count[] = "SELECT @PreTrade_PassCount;";
  const auto messages = [](std::vector<const char*> texts) {
    std::vector<std::vector<DtiValue>> rows;
    for (const char* t : texts) rows.push_back({DtiValue::Str(t)});
    return Rows({{"ErrorMsg", 0}}, std::move(rows));
  };
  const auto passed = [](std::optional<long long> n) {
    return Rows({{"@PreTrade_PassCount", 6}}, {{n ? DtiValue::Int(*n, 6) : DtiValue::Null(6)}});
  };
  struct Case {
    const char* what;
    DtiResultSet rows;
    std::optional<DtiResultSet> count;  // nullopt: not asked
    int code;
    std::wstring msg;
  };
  // The count decides, the messages only explain: 1 gives code 0 and ok even with a message
  // present, 0 gives -1 with the first message. NULL counts as not moved, here with an empty text.
  // Server errors from either statement come back as -99.
  const Case cases[] = {
      {"moved", messages({}), passed(1), 0, L"ok"},
      {"refused: the first message only", messages({"订单已冻结", "其他"}), passed(0), -1, L"订单已冻结"},
      {"a message does not outweigh the count", messages({"提示"}), passed(1), 0, L"ok"},
      {"no count and no message", messages({}), passed(std::nullopt), -1, L""},
      {"the procedure fails", DtiResultSet::Error(1305, "PROCEDURE quorv.SP_PRETRADES_TO_CHK does not exist"),
       std::nullopt, -99, L"PROCEDURE quorv.SP_PRETRADES_TO_CHK does not exist"},
      {"the count fails", messages({}), DtiResultSet::Error(2013, "Lost connection to MySQL server"), -99,
       L"Lost connection to MySQL server"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start();
    script->Expect(call, c.rows);
    // After a failed CALL the count must not be asked for, so no step is queued for it.
    if (c.count) script->Expect(count, *c.count);
    const TradeOpResult r = TradeUtils::PreTradeToCheck(42);
    EXPECT_EQ(OpCode(r), c.code);
    EXPECT_EQ(OpMsg(r), c.msg);
    ExpectScriptDone();
    EXPECT_EQ(script->Requests().at(0).UseTexts(), (Texts{"TradeID=3:42", "OperatorID=3:7"}));
    EXPECT_FALSE(InTransaction()) << "no transaction of its own";
  }
}

TEST_F(TradeStateScriptTest, FreezeStatementsAndBindOrder) {
  // The freeze looks the order up first: an UPDATE that matches no row is no error in SQL, so
  // without the lookup a missing order could pass as frozen.
  const DtiResultSet one = Rows({{"TradeID", 4}}, {{DtiValue::Int(42, 4)}});
  const DtiResultSet frozen = Rows({{"bFreezed", 4}}, {{DtiValue::Int(1, 4)}});
  const char log[] =
      "INSERT INTO g_trade_log (TradeID, OperatorID, LogDetail) VALUES (:TradeID, :OperatorID, :LogDetail)";
  struct Step {
    std::string sql;
    Texts uses;
    DtiResultSet reply = DtiResultSet::Affected(1);
  };
  struct Case {
    const char* what;
    std::function<TradeOpResult()> call;
    std::vector<Step> steps;
  };
  // The reason is bound ahead of the id, in the order of the placeholders. Unfreezing uses the
  // same statement shape and binds an empty reason, which clears the stored one. For the missing
  // order 43 the script ends after the lookup and the rollback: neither update nor log line may
  // follow.
  const Case cases[] = {
      {"freeze", [] { return TradeUtils::FreezeTrade(42, L"缺'货"); },
       {{"START TRANSACTION", {}},
        {"SELECT TradeID FROM g_trade_tradelist WHERE TradeID=:TradeID", {"TradeID=3:42"}, one},
        {"UPDATE g_trade_tradelist SET bFreezed=1, FreezeReason=:FreezeReason WHERE TradeID=:TradeID",
         {"FreezeReason=1:缺'货", "TradeID=3:42"}},
        {log, {"TradeID=3:42", "OperatorID=3:7", "LogDetail=1:冻结订单,原因:缺'货"}},
        {"COMMIT", {}}}},
      {"unfreeze", [] { return TradeUtils::UnfreezeTrade(42); },
       {{"START TRANSACTION", {}},
        {"SELECT bFreezed FROM g_trade_tradelist where TradeID=:TradeID", {"TradeID=3:42"}, frozen},
        {"UPDATE g_trade_tradelist SET bFreezed=0, FreezeReason=:FreezeReason WHERE TradeID=:TradeID",
         {"FreezeReason=1:", "TradeID=3:42"}},
        {log, {"TradeID=3:42", "OperatorID=3:7", "LogDetail=1:解冻订单"}},
        {"COMMIT", {}}}},
      {"freezing no order rolls back at once", [] { return TradeUtils::FreezeTrade(43, L"x"); },
       {{"START TRANSACTION", {}},
        {"SELECT TradeID FROM g_trade_tradelist WHERE TradeID=:TradeID", {"TradeID=3:43"},
         Rows({{"TradeID", 4}}, {})},
        {"ROLLBACK", {}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start();
    for (const Step& s : c.steps) script->Expect(s.sql, s.reply);
    // The returned code is not looked at here; the freeze test on SQLite covers it.
    c.call();
    ExpectScriptDone();
    const auto requests = script->Requests();
    ASSERT_EQ(requests.size(), c.steps.size());
    for (std::size_t i = 0; i < requests.size(); ++i) EXPECT_EQ(requests[i].UseTexts(), c.steps[i].uses) << i;
  }
}

}  // namespace
