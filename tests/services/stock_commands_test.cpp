// Stock logs, the positions log's wording, the in-and-out record window's
// parameters, the stock commands to outer systems, and the outsourced stock orders:
// check, submit, take-back, stop and the export's cell texts, on the wire.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "services/field_transform/map_value.h"
#include "services/stock_utils/outer_stock_orders.h"
#include "services/stock_utils/stock_logs.h"
#include "support/stand_in_windows.h"
#include "support/win_fixture.h"
#include "support/win_responder.h"
#include "tests/services/export_fixture.h"
#include "tests/services/stock_script_fixture.h"

namespace {

using qvtest::DtiResultSet;
using qvtest::DtiValue;
using qvtest::InCallerGuard;
using qvtest::RowOf;
using CmdReq = qvtest::StockReq;
using Texts = std::vector<std::string>;

// Holds the stock services to the exact statements they send, in order, and to the answer they
// give back. Most tests list the expected requests as CmdReq entries made of the SQL text, the
// bound values and the scripted reply, and hand them to Run together with the call. Transactions
// appear in these lists as requests of their own, so a case shows which writes stand or fall
// together. Questions and messages to the user are scripted through a responder, and the order of
// its steps counts too.
const char kStart[] = "START TRANSACTION";
const char kCommit[] = "COMMIT";
const char kRollback[] = "ROLLBACK";
const char kSyncCmd[] = "sys_ext_cmd";

DtiValue I(long long v) {
  return qvtest::IntCell(v);
}
DtiValue Str(std::string v) {
  return qvtest::TextCell(std::move(v));
}
std::string ShowJson(const json::value& v) {
  return qvtest::ShowValue(v);
}
// An expected value is written as type code, colon and value; integers carry 3 and texts 1 in
// these lists. CmdOf puts the "=" in front, so "3:5" becomes "=3:5".
Texts CmdOf(std::initializer_list<std::string> values) {
  Texts t;
  for (const std::string& v : values) t.push_back("=" + v);
  return t;
}

class StockCommandsTest : public qvtest::StockScriptTest {
 protected:
  // Maps loaded from one test's script would otherwise stay and answer in the next test, whose
  // script waits for a query that is then never sent.
  void TearDown() override {
    FieldTransform::ClearMapValues();
    qvtest::StockScriptTest::TearDown();
  }
};

// SpecID 9 and WarehouseID 1 are fixed here and come back as "=3:9" and "=3:1" in the log
// statements below. p is the position acted on and q the other one, with 0 for none.
PositionsOperation Op(int kind, int p, int q, const char* count, int bDefault = 0, int bStockChange = 0,
                      std::wstring shelfLife = L"", std::wstring productionDate = L"") {
  PositionsOperation op;
  op.SpecID = 9;
  op.PositionsID = p;
  op.OtherPositionsID = q;
  op.WarehouseID = 1;
  // Built from text so that the number of decimals survives: "3.0000" is logged as 3.0000, not as
  // 3.
  op.Count = decimal(count);
  op.OperationKind = kind;
  op.bDefault = bDefault;
  op.bStockChange = bStockChange;
  op.ShelfLife = std::move(shelfLife);
  op.ProductionDate = std::move(productionDate);
  return op;
}

TEST_F(StockCommandsTest, PositionsLogTextPerKindAndTail) {
  struct Case {
    PositionsOperation op;
    std::wstring text;
  };
  // The optional tail follows kinds 5 and 7: default position, stock change, shelf life,
  // production date, each only when set. Kind 4 is given a stock change and a shelf life and shows
  // neither. For kind 7 the ids decide on the renaming, as both names are passed each time: 1 and
  // 1 leaves it out, 1 and 2 adds 修改为[B2].
  const Case cases[] = {
      {Op(2, 1, 2, "2.5"), L"货位调拨：货位[A1]调拨到货位[B2]上，调拨数量为：[2.5]"},
      {Op(2, 1, 2, "3.0000"), L"货位调拨：货位[A1]调拨到货位[B2]上，调拨数量为：[3.0000]"},
      {Op(4, 1, 2, "0", 1, 1, L"2027-01-01"), L"货位交换：货位[A1]和货位[B2]进行交换,货位[A1]优先权降低"},
      {Op(5, 1, 0, "4"), L"添加货位[A1]"},
      {Op(5, 1, 0, "4", 1, 1, L"2027-01-01", L"2026-01-01"),
       L"添加货位[A1],设置为默认货位,库存增加[4],暂存货位上减少[4]，单品的保质期为：[2027-01-01]，单品的生产日期为：["
       L"2026-01-01]"},
      {Op(6, 1, 0, "7.50"), L"删除货位：[A1],暂存货位上增量为[7.50]"},
      {Op(7, 1, 1, "0", 1), L"修改货位信息：货位[A1],设置为默认货位"},
      {Op(7, 1, 2, "1", 0, 1, L"", L"2026-05-05"),
       L"修改货位信息：货位[A1]修改为[B2],库存增加[1],暂存货位上减少[1]，单品的生产日期为：[2026-05-05]"},
  };
  for (const Case& c : cases) EXPECT_EQ(StockUtils::PositionsOperationText(c.op, L"A1", L"B2"), c.text);
}

TEST_F(StockCommandsTest, LogWritersOnTheWire) {
  const char kPosName[] = "select PositionsName from g_cfg_positionslist where PositionsID=:PositionsID";
  const char kPosLog[] =
      " insert into g_stock_operpositionslog(SpecID,OperatorID,OperateDetail,WarehouseID) "
      "values(:SpecID,:OperatorID,:OperateDetail,:WarehouseID) ";
  const char kInLog[] =
      "insert into g_stockin_log(StockID, Content, OperatorID) values (:nStockID, :Content, :OperatorID)";
  const char kOutLog[] =
      "insert into g_stockout_log(StockID, Content, OperatorID) values (:nStockID, :Content, :OperatorID)";
  // In a request, {} leaves the bound values unchecked, while a Texts list, even an empty one, is
  // compared.
  struct Case {
    const char* what;
    std::function<void()> call;
    std::vector<CmdReq> reqs;
  };
  // The log table is chosen by an exact, case-sensitive "in"; other spellings go to the stock-out
  // log. Operator 7 is not an argument of these calls, unlike the transfer log's 3. A position
  // name costs a query only for a real id: -1 is named 暂存 at once, and 0 means there is no second
  // position. When the log insert fails, the rollback is sent first and the exception still
  // reaches the caller.
  const std::vector<Case> cases = {
      {"\"in\" writes the stock-in log", [] { StockUtils::InsertStockLog("in", 5, L"入"); },
       {{kStart}, {kInLog, Texts{"=3:5", "=1:入", "=3:7"}}, {kCommit}}},
      {"\"IN\" writes the stock-out log", [] { StockUtils::InsertStockLog("IN", 5, L"出"); },
       {{kStart}, {kOutLog, Texts{"=3:5", "=1:出", "=3:7"}}, {kCommit}}},
      {"a caller's transaction is joined", InCallerGuard([] { StockUtils::InsertStockLog("out", 6, L"x"); }),
       {{kStart}, {kOutLog}, {kCommit}}},
      {"transfer log by the given operator", [] { StockUtils::InsertTransferLog(8, L"调拨", 3); },
       {{kStart},
        {"insert into g_stock_transferlog(TransferID, Content, OperatorID) values (:nStockID, :Content, :OperatorID)",
         Texts{"=3:8", "=1:调拨", "=3:3"}},
        {kCommit}}},
      {"positions log: both names read, a missing one is empty",
       [] { StockUtils::InsertPositionsOperationLog(Op(2, 1, 2, "2.5")); },
       {{kStart},
        {kPosName, Texts{"=3:1"}, RowOf({Str("A1")})},
        {kPosName, Texts{"=3:2"}, RowOf({})},
        {kPosLog, Texts{"=3:9", "=3:7", "=1:货位调拨：货位[A1]调拨到货位[]上，调拨数量为：[2.5]", "=3:1"}},
        {kCommit}}},
      {"positions log: the temporary position is 暂存 without a query",
       [] { StockUtils::InsertPositionsOperationLog(Op(2, -1, 2, "4")); },
       {{kStart},
        {kPosName, Texts{"=3:2"}, RowOf({Str("B2")})},
        {kPosLog, Texts{"=3:9", "=3:7", "=1:货位调拨：货位[暂存]调拨到货位[B2]上，调拨数量为：[4]", "=3:1"}},
        {kCommit}}},
      {"positions log: no second position, no second query",
       [] { StockUtils::InsertPositionsOperationLog(Op(5, 1, 0, "1")); },
       {{kStart}, {kPosName, {}, RowOf({Str("A1")})}, {kPosLog}, {kCommit}}},
      {"positions log: a failure rolls back and reaches the caller",
       [] { EXPECT_THROW(StockUtils::InsertPositionsOperationLog(Op(5, 1, 0, "1")), std::exception); },
       {{kStart}, {kPosName, {}, RowOf({Str("A1")})}, {kPosLog, {}, qvtest::Deadlock()}, {kRollback}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Run(c.call, c.reqs);
  }
}

class StockDetailWindowTest : public qvtest::ServicesWindowTest {
 protected:
  void SetUp() override {
    ServicesWindowTest::SetUp();
    // Created after the base SetUp, so the detail window has a parent handle to be opened on.
    parent = cls_.Create();
  }
  qvtest::ScriptedWindowClass cls_;
  win::HWND parent = nullptr;
};

TEST_F(StockDetailWindowTest, GetsTheWarehouseToShow) {
  // A local copy, so that the lambdas can capture the handle by value without holding the fixture.
  const win::HWND parent = this->parent;
  struct Case {
    std::function<bool()> call;
    int result;
    int warehouse;
  };
  // All warehouses are asked for with -1. A negative id handed to the single-warehouse call is
  // turned into 0, so -5 does not go through as it is, while 12 and 0 pass unchanged.
  const Case cases[] = {
      {[parent] { return StockUtils::ShowStockInOutDetailAllWarehouses(parent, 9, L"2026-01-01", L"2026-12-31"); }, 1, -1},
      {[parent] { return StockUtils::ShowStockInOutDetail(parent, 9, 12, L"2026-01-01", L"2026-12-31"); }, 1, 12},
      {[parent] { return StockUtils::ShowStockInOutDetail(parent, 9, 0, L"2026-01-01", L"2026-12-31"); }, 1, 0},
      {[parent] { return StockUtils::ShowStockInOutDetail(parent, 9, -5, L"2026-01-01", L"2026-12-31"); }, 2, 0},
  };
  for (const Case& c : cases) {
    qvtest::StandInWindows standIns;
    std::string seen;
    standIns.Register("StockInOutDetailWindow", c.result, [&](const qvtest::StandInRun&, void* param) {
      seen = ShowJson(*static_cast<json::value*>(param));
    });
    // Only window result 1 counts as success; the last case ends with 2 and gives false.
    EXPECT_EQ(c.call(), c.result == 1);
    EXPECT_EQ(seen, R"({"specid":9,"warehouseid":)" + std::to_string(c.warehouse) +
                        R"(,"begin_date":"2026-01-01","end_date":"2026-12-31"})");
  }
}

TEST_F(StockCommandsTest, StockCommandsReadTheirAnswers) {
  struct Case {
    const char* what;
    bool push;
    DtiResultSet reply;
    std::string expected;
  };
  // The two commands read their flag differently. For the push 0 means taken, and another value
  // gives a failure with a prefix before the server's text. For the stock query 2 is a success
  // whose text is dropped, and 1 is a failure with the text passed on. A server error reaches the
  // user word for word from the push, but as 未知错误 from the stock query.
  const Case cases[] = {
      {"push taken", true, RowOf({I(0), Str("ok")}), R"({"bSuccess":true,"ErrorMsg":"ok"})"},
      {"push refused", true, RowOf({I(3), Str("仓库关闭")}), R"({"bSuccess":false,"ErrorMsg":"入库单推送失败:仓库关闭"})"},
      {"push fails", true, DtiResultSet::Error(1105, "平台服务不可用"),
       R"({"bSuccess":false,"ErrorMsg":"平台服务不可用"})"},
      {"wms flag 1", false, RowOf({I(1), Str("无此单品")}), R"({"success":false,"msg":"无此单品"})"},
      {"wms flag 2 is success", false, RowOf({I(2), Str("x")}), R"({"success":true,"msg":""})"},
      {"wms fails", false, DtiResultSet::Error(1105, "x"), R"({"success":false,"msg":"未知错误"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    json::value got;
    // The stock query sends its arguments in reverse: called with 9 and 55, it puts 55 on the wire
    // before 9.
    Run([&] { got = c.push ? StockUtils::PushStockinToInterface(5) : StockUtils::QueryWmsStock(9, 55); },
        {{kSyncCmd,
          c.push ? CmdOf({"1:interface", "1:push_stockin", "3:5"}) : CmdOf({"1:wms", "1:get_wms_stock", "3:55", "3:9", "3:5"}),
          c.reply}});
    EXPECT_EQ(ShowJson(got), c.expected);
  }
}

// Outsourced stock orders.
const char kNotWaiting[] = "SELECT COUNT(1) FROM g_outerstock_order WHERE OuterStatus<>0 AND OrderID IN  (4,5,6) ";
// The order ids are written into the statement, not bound, so the constants with this list fit
// only calls for orders 4, 5 and 6. Another selection needs its own text, down to the two spaces
// after IN.
const char kCheckUpdate[] =
    "UPDATE g_outerstock_order SET OuterStatus=1,CHKTime=NOW(),CHKOperatorID=:CHKOperatorID WHERE OrderID IN  (4,5,6) ";
// One insert-select writes a log line for each listed order, so the check needs no loop over the
// ids.
const char kLogList[] =
    "INSERT INTO g_outerstock_orderlog(OrderID, LogDetail, OperatorID) SELECT OrderID, :LogDetail, :OperatorID FROM "
    "g_outerstock_order  WHERE OrderID IN  (4,5,6) ";
// Submit accepts state 1, set by the check, and state 3, set by a refusal, so a refused order can
// be sent again without a new check.
const char kNotReady[] =
    "SELECT COUNT(1) FROM g_outerstock_order WHERE OuterStatus NOT IN (1,3) AND OrderID IN  (4,5,6) ";
const char kOrders[] = "SELECT OrderID,OuterType,OuterOrderNO FROM g_outerstock_order WHERE OrderID IN  (4,5,6) ";
const char kNo[] = "SELECT FN_GENERATE_SYS_NO(:TradeNO, :FieldName)";
const char kStoreNo[] = "UPDATE g_outerstock_order SET OuterOrderNO=:OuterOrderNO WHERE OrderID=:OrderID";
const char kLog[] =
    "INSERT INTO g_outerstock_orderlog(OrderID, LogDetail, OperatorID) VALUES (:OrderID, :LogDetail, :OperatorID)";
// Taking the order also empties CheckMsg, so the reason of an earlier refusal does not linger.
const char kSent[] =
    "UPDATE g_outerstock_order SET OuterStatus=2,OuterSendTime=NOW(),OperatorID=:OperatorID,CheckMsg='' WHERE "
    "OrderID=:OrderID";
// State 3 keeps the outer system's reason in CheckMsg.
const char kRefused[] =
    "UPDATE g_outerstock_order SET OuterStatus=3,CheckMsg=:CheckMsg,OperatorID=:OperatorID WHERE OrderID=:OrderID";

// Builds the reply to kOrders; the cells of each row must follow the column order id, type, outer
// number.
DtiResultSet Orders(std::vector<std::vector<DtiValue>> rows) {
  DtiResultSet r;
  r.columns = {{"OrderID", 4}, {"OuterType", 4}, {"OuterOrderNO", 0}};
  r.rows = std::move(rows);
  return r;
}

TEST_F(StockCommandsTest, CheckRefusesUnlessEveryOrderAwaitsIt) {
  json::value got;
  // One order in the wrong state refuses the whole selection: the count comes back as 1, nothing
  // is updated and the transaction is rolled back.
  Run([&] { got = StockUtils::CheckOuterStockOrders(3, nullptr, {4, 5, 6}); },
      {{kStart}, {kNotWaiting, Texts{}, RowOf({I(1)})}, {kRollback}});
  EXPECT_EQ(ShowJson(got), R"({"success":false,"msg":"所选单据存在1个单据不为待审核状态"})");
  // With a single order the message drops the count, since there is nothing to count.
  Run([&] { got = StockUtils::CheckOuterStockOrders(3, nullptr, {4}); },
      {{kStart}, {"SELECT COUNT(1) FROM g_outerstock_order WHERE OuterStatus<>0 AND OrderID IN  (4) ", {}, RowOf({I(1)})},
       {kRollback}});
  EXPECT_EQ(ShowJson(got), R"({"success":false,"msg":"所选单据不为待审核状态"})");
}

TEST_F(StockCommandsTest, CheckAndSubmitReportRefusedOrders) {
  // 4 keeps its number and is refused, 5 gets a number and is taken, 6 is refused.
  const std::vector<CmdReq> submit = {
      {kNotReady, Texts{}, RowOf({I(0)})},
      {kOrders, Texts{}, Orders({{I(4), I(0), Str("N4")}, {I(5), I(1), Str("")}, {I(6), I(0), Str("N6")}})},
      {kSyncCmd, CmdOf({"1:outer", "1:deliver_other_outorder", "3:4"}), RowOf({I(0), Str("缺货")})},
      {kRefused, Texts{"=1:缺货", "=3:3", "=3:4"}},
      {kLog, Texts{"=3:4", "=1:委外出入库单递交失败，原因：缺货", "=3:3"}},
      {kNo, Texts{"TradeNO=1:g_outerstock_order", "FieldName=1:OuterOrderNO"}, RowOf({Str("WW5")})},
      {kStoreNo, Texts{"=1:WW5", "=3:5"}},
      {kLog, Texts{"=3:5", "=1:生成委外单号：WW5", "=3:3"}},
      {kSyncCmd, CmdOf({"1:outer", "1:deliver_other_inorder", "3:5"}), RowOf({I(1), Str("")})},
      {kSent, Texts{"=3:3", "=3:5"}},
      {kLog, Texts{"=3:5", "=1:委外出入库单递交", "=3:3"}},
      {kSyncCmd, CmdOf({"1:outer", "1:deliver_other_outorder", "3:6"}), RowOf({I(0), Str("停止接单")})},
      {kRefused, Texts{"=1:停止接单", "=3:3", "=3:6"}},
      {kLog}};
  // The check is committed before the first order is sent, so refusals in the submit leave the
  // orders checked.
  std::vector<CmdReq> check = {{kStart},
                            {kNotWaiting, Texts{}, RowOf({I(0)})},
                            {kCheckUpdate, Texts{"=3:3"}},
                            {kLogList, Texts{"=1:委外出入库单审核", "=3:3"}},
                            {"SELECT LAST_INSERT_ID()", Texts{}, RowOf({I(1)})},
                            {kCommit}};
  // These steps follow the COMMIT, as the check goes straight on to submit the same orders.
  check.insert(check.end(), submit.begin(), submit.end());
  json::value got;
  {
    qvtest::ScriptedResponder boxes;
    // One box for each refused order, in sending order: order 4 with 缺货, then order 6 with 停止接单.
    boxes.ExpectMessageBox(win::IDOK).Text(L"缺货");
    boxes.ExpectMessageBox(win::IDOK).Text(L"停止接单");
    Run([&] { got = StockUtils::CheckOuterStockOrders(3, nullptr, {4, 5, 6}); }, check);
    EXPECT_EQ(boxes.PendingSteps(), 0u);
  }
  // Success is false although the check itself stands. The 2 counts orders 4 and 6; order 5 was
  // taken.
  EXPECT_EQ(ShowJson(got), R"({"success":false,"msg":"审核成功但是递交异常\n所选单据存在2个单据递交失败"})");

  // No number to be had: the order is not sent and counts as refused.
  {
    qvtest::ScriptedResponder boxes;
    boxes.ExpectMessageBox(win::IDOK).Text(L"生成编号失败!");
    // The reply holds order 5 alone, and the loop follows the rows read, not the ids passed in, so
    // one failure is counted. A null number ends this order before any command or state update.
    Run([&] { got = StockUtils::SubmitOuterStockOrders(nullptr, {4, 5, 6}, 3); },
        {{kNotReady, Texts{}, RowOf({I(0)})},
         {kOrders, Texts{}, Orders({{I(5), I(1), Str("")}})},
         {kNo, std::nullopt, RowOf({DtiValue::Null(0)})}});
    EXPECT_EQ(boxes.PendingSteps(), 0u);
  }
  EXPECT_EQ(ShowJson(got), R"({"success":false,"msg":"所选单据存在1个单据递交失败"})");

  // Orders not awaiting submit; a failure midway ends the submit.
  Run([&] { got = StockUtils::SubmitOuterStockOrders(nullptr, {4, 5, 6}, 3); },
      {{kNotReady, Texts{}, RowOf({I(2)})}});
  // Two orders in other states stop the submit after its first request; no order is read or sent.
  EXPECT_EQ(ShowJson(got), R"({"success":false,"msg":"所选单据存在2个单据不为待递交或递交失败状态"})");
  // Order 4 is accepted by the outer system, then its state update fails. That ends the loop, so
  // order 6 is never sent, and the caller gets the general message.
  Run([&] { got = StockUtils::SubmitOuterStockOrders(nullptr, {4, 5, 6}, 3); },
      {{kNotReady, Texts{}, RowOf({I(0)})},
       {kOrders, Texts{}, Orders({{I(4), I(0), Str("N4")}, {I(6), I(0), Str("N6")}})},
       {kSyncCmd, {}, RowOf({I(1), Str("")})},
       {kSent, {}, qvtest::Deadlock()}});
  EXPECT_EQ(ShowJson(got), R"({"success":false,"msg":"未知错误"})");
}

TEST_F(StockCommandsTest, TakeBackByStateForceAndAnswers) {
  const char kRead[] =
      "SELECT OuterStatus,StockStatus,OuterType,WarehouseType FROM g_outerstock_order WHERE OrderID=:OrderID";
  // nStatus tells whether the outer system confirmed the cancel. With 1 the number is emptied, so
  // a later submit generates a new one; with 0 the old number stays.
  const char kBack[] =
      "UPDATE g_outerstock_order SET OuterStatus=0,OperatorID=:OperatorID,OuterOrderNO=IF(:nStatus=1,'',"
      "OuterOrderNO) WHERE OrderID=:OrderID";
  // Stores the reason without touching OuterStatus, so the order stays where it was.
  const char kKeep[] = "UPDATE g_outerstock_order SET CheckMsg=:CheckMsg,OperatorID=:OperatorID WHERE OrderID=:OrderID";
  const Texts cancel = CmdOf({"1:outer", "1:cancel_other_order", "3:9"});
  // Scripts the read of order 9 with the two states that vary between cases; type 0 and warehouse
  // type 1 are the same throughout.
  auto order = [&](int outerStatus, int stockStatus) {
    return CmdReq{kRead, Texts{"=3:9"}, RowOf({I(outerStatus), I(stockStatus), I(0), I(1)})};
  };
  const std::wstring ask1 = L"接口撤销失败，原因：\n已发货\n是否强制执行驳回操作？";
  const std::wstring ask2 =
      L"强制驳回审核可能会导致一些异常情况，在驳回前请与相关委外仓库的人员进行沟通确认单据在外部仓库已取消，是否继续？";
  struct Case {
    const char* what;
    int force;
    // Left empty, no question may come up; otherwise the first answer goes to ask1 and the second
    // to ask2.
    std::vector<int> answers;  // to the two questions
    std::vector<CmdReq> reqs;
    std::string expected;
  };
  // Finished, cancelled and unchecked orders are turned away before the outer system is called,
  // and a partly executed one needs force. State 3 goes back without a cancel command, while 2 and
  // 5 must be cancelled outside first. A refused cancel still commits although the answer is
  // false, because the reason and the log line have to last. Force overrides the refusal only
  // after Yes to both questions; No to the second ends like a call without force.
  const Case cases[] = {
      {"completed", 0, {}, {{kStart}, order(13, 2), {kRollback}}, R"({"success":false,"msg":"已完成的单据无法驳回"})"},
      {"partly executed, no force",
       0,
       {},
       {{kStart}, order(2, 1), {kRollback}},
       R"({"success":false,"msg":"单据已经部分执行，不允许驳回审核"})"},
      {"awaiting check", 0, {}, {{kStart}, order(0, 0), {kRollback}}, R"({"success":false,"msg":"单据已经处于待审核状态"})"},
      {"cancelled", 1, {}, {{kStart}, order(12, 0), {kRollback}}, R"({"success":false,"msg":"单据已取消，请使用恢复功能"})"},
      {"not yet sent: no cancel, the number stays",
       0,
       {},
       {{kStart}, order(3, 0), {kBack, Texts{"=3:3", "=3:0", "=3:9"}}, {kLog, Texts{"=3:9", "=1:委外出入库单驳回审核", "=3:3"}}, {kCommit}},
       R"({"success":true,"msg":""})"},
      {"partly executed with force, cancel confirmed: number emptied",
       1,
       {},
       {{kStart}, order(2, 1), {kSyncCmd, cancel, RowOf({I(1), Str("")})}, {kBack, Texts{"=3:3", "=3:1", "=3:9"}}, {kLog}, {kCommit}},
       R"({"success":true,"msg":""})"},
      {"cancel refused, no force: message kept, state stays",
       0,
       {},
       {{kStart},
        order(5, 0),
        {kSyncCmd, cancel, RowOf({I(0), Str("已发货")})},
        {kKeep, Texts{"=1:已发货", "=3:3", "=3:9"}},
        {kLog, Texts{"=3:9", "=1:委外出入库单驳回审核，外部单取消失败，原因：\n已发货", "=3:3"}},
        {kCommit}},
       R"({"success":false,"msg":"已发货"})"},
      {"cancel refused, forced Yes/Yes: back to 0, number kept",
       1,
       {win::IDYES, win::IDYES},
       {{kStart},
        order(2, 0),
        {kSyncCmd, cancel, RowOf({I(0), Str("已发货")})},
        {kLog, Texts{"=3:9", "=1:外部单取消失败，执行强制驳回审核操作，失败原因：\n已发货", "=3:3"}},
        {kBack, Texts{"=3:3", "=3:0", "=3:9"}},
        {kLog},
        {kCommit}},
       R"({"success":true,"msg":""})"},
      {"cancel refused, forced Yes/No: as not forced",
       1,
       {win::IDYES, win::IDNO},
       {{kStart}, order(2, 0), {kSyncCmd, cancel, RowOf({I(0), Str("已发货")})}, {kKeep}, {kLog}, {kCommit}},
       R"({"success":false,"msg":"已发货"})"},
      {"failure midway rolls back", 0, {}, {{kStart}, order(2, 0), {kSyncCmd, cancel, qvtest::Deadlock()}, {kRollback}},
       R"({"success":false,"msg":"未知错误"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qvtest::ScriptedResponder boxes;
    // The steps are scripted in the order the questions appear: the failure with its reason first,
    // then the warning about the outside warehouse.
    for (size_t i = 0; i < c.answers.size(); ++i)
      boxes.ExpectMessageBox(c.answers[i]).Caption(L"雀洛管理系统").Text(i == 0 ? ask1 : ask2);
    json::value got;
    // Order 9 and operator 3, which is why "=3:9" and "=3:3" run through the expected values.
    Run([&] { got = StockUtils::RejectOuterStockOrderCheck(nullptr, 9, 3, c.force); }, c.reqs);
    EXPECT_EQ(ShowJson(got), c.expected);
    EXPECT_EQ(boxes.PendingSteps(), 0u);
  }
}

TEST_F(StockCommandsTest, StopOnlyAGsmStockoutNotYetPushed) {
  const char kRead[] = "select Status,WarehouseID from g_stock_stockout where StockoutID=:StockoutID";
  const char kType[] = "select WarehouseType from g_cfg_warehouselist where WarehouseID = :WarehouseID ";
  // Finds the codes through the movement rows of the bill, so it has to run before kDrop deletes
  // those rows; afterwards the join would match nothing and the codes would keep their state.
  const char kFree[] =
      "UPDATE g_cfg_sncode_io ci LEFT JOIN g_cfg_sncode cs ON cs.SnCode = ci.SnCode SET cs.CurStatus = 1 WHERE "
      "ci.BillID = :BillID AND ci.Type = 4";
  const char kStop[] = "UPDATE g_stock_stockout SET Status = 7 WHERE StockoutID = :StockoutID";
  const char kDrop[] = "DELETE FROM g_cfg_sncode_io WHERE type =4 and billid =:billid ";
  struct Case {
    const char* what;
    std::vector<CmdReq> reqs;
    std::string expected;
  };
  // States 4 and 6 may be stopped, 5 may not, and the warehouse must be of type 7. Both reads come
  // before START TRANSACTION, so a refusal needs no rollback. The three writes share one
  // transaction: when the stop fails after the codes were freed, the rollback takes the freeing
  // back as well.
  const Case cases[] = {
      {"pushed already", {{kRead, Texts{"=3:5"}, RowOf({I(5), I(57)})}}, R"({"success":false,"msg":"出库单状态不对"})"},
      {"not a GSM warehouse",
       {{kRead, {}, RowOf({I(4), I(1)})}, {kType, {}, RowOf({I(0)})}},
       R"({"success":false,"msg":"出库单类型不对"})"},
      {"awaiting push: codes freed, stopped, movements dropped, together",
       {{kRead, {}, RowOf({I(6), I(57)})},
        {kType, {}, RowOf({I(7)})},
        {kStart},
        {kFree, Texts{"=3:5"}},
        {kStop, Texts{"=3:5"}},
        {kDrop, Texts{"=3:5"}},
        {kCommit}},
       R"({"success":true,"msg":""})"},
      {"a failure midway undoes the freed codes",
       {{kRead, {}, RowOf({I(4), I(58)})}, {kType, {}, RowOf({I(7)})}, {kStart}, {kFree}, {kStop, {}, qvtest::Deadlock()},
        {kRollback}},
       R"({"success":false,"msg":"未知错误"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    json::value got;
    Run([&] { got = StockUtils::StopStockout(5); }, c.reqs);
    EXPECT_EQ(ShowJson(got), c.expected);
  }
}

TEST_F(StockCommandsTest, ExportTextsOfTheOrderList) {
  Start();
  // Expected once, though the cases below look up WarehouseID2 and WarehouseID; the second lookup
  // must come from the kept map. The same holds for the user list and the three operator columns.
  script->Expect("SELECT WarehouseID, WarehouseName FROM g_cfg_warehouselist ORDER BY WarehouseID",
                 RowOf({I(51), Str("科捷委外仓")}));
  script->Expect("SELECT Uid AS UID, UserName FROM g_sys_userlist WHERE bBlockUp=0 ORDER BY Uid",
                 RowOf({I(1), Str("admin")}));
  struct Case {
    const wchar_t* column;
    const wchar_t* value;
    const wchar_t* text;
  };
  // A code without a text is shown as it is, such as WarehouseType 10 or OuterStatus 15, but
  // WarehouseType 6 gives empty text. In the two number columns an empty or unreadable value falls
  // to the text of 0: "" gives 普通仓库 and "x" gives 待审核. StockStatus is matched as text, so "02" is
  // not 2 and stays "02". Ids missing from the maps, like warehouse 52 or user 4, give empty text,
  // and Remark, which has no codes, passes through.
  const Case cases[] = {
      {L"WarehouseType", L"6", L""},          {L"WarehouseType", L"10", L"10"},
      {L"WarehouseType", L"-1", L"残次品库"}, {L"WarehouseType", L"", L"普通仓库"},
      {L"WarehouseType", L"9", L"奇门仓储"},  {L"OuterStatus", L"13", L"已入库"},
      {L"OuterStatus", L"10", L"待提货"},     {L"OuterStatus", L"15", L"15"},
      {L"OuterStatus", L"x", L"待审核"},      {L"StockStatus", L"2", L"已完成"},
      {L"StockStatus", L"02", L"02"},         {L"OuterType", L"1", L"入库"},
      {L"OuterSubType", L"1", L"调拨"},       {L"bInferior", L"0", L"正品"},
      {L"bInferior", L"2", L"2"},             {L"Remark", L"13", L"13"},
      {L"WarehouseID2", L"51", L"科捷委外仓"}, {L"WarehouseID", L"52", L""},
      {L"OperatorID", L"1", L"admin"},        {L"RegOperatorID", L"4", L""},
      {L"CHKOperatorID", L"", L""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StockUtils::TransformOuterStockOrderField(c.column, c.value), c.text) << c.column << "=" << c.value;
  // Confirms that both lookups were really sent, so the names came from the scripted replies.
  ExpectScriptDone();
}

}  // namespace
