// Repair order operations against a scripted server, the current user being 7: each
// operation's refusals and writes on the locked row, the one transaction that an
// error or a failed courier push rolls back, the stock write-offs, the batch handler
// registration, and the export transform.
#include <functional>
#include <string>
#include <vector>

#include "app/common/error_list.h"
#include "db/catalog/sql_catalog.h"
#include "services/field_transform/map_value.h"
#include "services/repair_utils/repair_batch.h"
#include "services/repair_utils/repair_openers.h"
#include "services/repair_utils/repair_ops.h"
#include "platform/base/textconv.h"
#include "support/stand_in_windows.h"
#include "services/list_import/sheet_reader.h"
#include "support/test_paths.h"
#include "tests/services/export_fixture.h"
#include "tests/services/window_steps.h"
#include "tests/services/trade_script_fixture.h"

namespace {

using qvtest::DtiResultSet;
using qvtest::DtiValue;

// The columns the operations read from the locked order, in the order they are read.
struct Head {
  // The cases fill this struct by position, so the member order is part of each of them. All
  // defaults together mean a new order, not frozen, with no handler and no documents. The statuses
  // follow from the refusals below: 0 waits for review, 1 for stock-in, 2 for handling, 3 for
  // ship-out, and 4 is finished. For example {2, 0, "", 0, 0, 7, "zhang", 0, 40} is an order in
  // handling by user 7 with stock-in document 40.
  int status = 0, freeze = 0;
  std::string freezeMsg{};
  int sfManual = 0, fromType = 0, repairMan = 0;
  std::string handler{};
  int toLogistic = 0, stockin = 0, stockout = 0;
};

class RepairOpsScript : public qvtest::TradeScriptTest {
 protected:
  // The map values are cached outside the fixture, so they are cleared here and again in TearDown.
  // A map left by another test would answer an export lookup without a request and leave a
  // scripted answer unused.
  void SetUp() override {
    TradeScriptTest::SetUp();
    LoadSqlCatalog();
    FieldTransform::ClearMapValues();
    Start();
  }
  void TearDown() override {
    FieldTransform::ClearMapValues();
    TradeScriptTest::TearDown();
  }

  // Builds the answer to the locked read. The number BX9, warehouse 1, spec 6 and count 1 are
  // fixed; BX9 turns up again in the write-off remarks. Names and values are matched by position,
  // so a new column needs its value at the same place in the second list.
  static DtiResultSet HeadRow(const Head& h) {
    return Rows({{"RepairStatus", 4}, {"bFreeze", 4}, {"FreezeMsg", 0}, {"bSFManual", 4}, {"FromType", 4},
                 {"RepairManID", 4}, {"Name", 0}, {"RepairNO", 0}, {"RcvWarehouseID", 4}, {"FromSpecID", 4},
                 {"FromGoodsCount", 4}, {"ToLogisticID", 4}, {"StockinID", 4}, {"StockoutID", 4}},
                {{DtiValue::Int(h.status, 4), DtiValue::Int(h.freeze, 4), DtiValue::Str(h.freezeMsg),
                  DtiValue::Int(h.sfManual, 4), DtiValue::Int(h.fromType, 4), DtiValue::Int(h.repairMan, 4),
                  DtiValue::Str(h.handler), DtiValue::Str("BX9"), DtiValue::Int(1, 4), DtiValue::Int(6, 4),
                  DtiValue::Int(1, 4), DtiValue::Int(h.toLogistic, 4), DtiValue::Int(h.stockin, 4),
                  DtiValue::Int(h.stockout, 4)}});
  }
  // A result with a column but no row, which is how an order that does not exist looks to the
  // operation.
  static DtiResultSet NoRow() { return Rows({{"RepairStatus", 4}}, {}); }
  static DtiResultSet One(const char* column, int v) { return Rows({{column, 4}}, {{DtiValue::Int(v, 4)}}); }
  // The code and message pair serves two callers: the courier push through sys_ext_cmd and the
  // result read after a write-off procedure. Code 0 is success in both.
  static DtiResultSet Outcome(int code, const std::string& msg) {
    return Rows({{"code", 4}, {"msg", 0}}, {{DtiValue::Int(code, 4), DtiValue::Str(msg)}});
  }

  // The statements the script saw, shortened to what tells them apart.
  std::vector<std::string> Seen() const {
    std::vector<std::string> out;
    for (const std::string& sql : Sqls()) {
      // The text ends at the first bracket, comma or equals sign, or at " WHERE" if that comes
      // earlier. "UPDATE g_repair_list SET RepairStatus=..." keeps the part before the equals
      // sign, while "SELECT Status FROM g_stock_stockin WHERE ..." ends at its table. A search
      // that finds nothing gives npos, the largest value, so it loses the comparison, and with
      // neither found the statement stays whole, as COMMIT does.
      const std::size_t cut = sql.find_first_of("(,=");
      std::string head = sql.substr(0, sql.find(" WHERE") < cut ? sql.find(" WHERE") : cut);
      while (!head.empty() && head.back() == ' ') head.pop_back();
      out.push_back(head);
    }
    return out;
  }
  // The bound values of the first request whose text holds `part`.
  std::vector<std::string> UsesOf(const std::string& part) const {
    // Each value reads name=kind:value, with the name left empty for positional parameters, so
    // "=3:5" is the integer 5 and "=1:..." a text. When nothing matches, the fallback entry makes
    // a failed comparison readable, and a later test uses it to show that a procedure was not
    // called.
    for (const qvtest::DtiRequest& r : script->Requests())
      if (r.sql.find(part) != std::string::npos) return r.UseTexts();
    return {"(no request with " + part + ")"};
  }
};

TEST_F(RepairOpsScript, RefusalsComeFromTheLockedRowInTheirOrderAndWriteNothing) {
  struct Case {
    const char* name;
    Head head;
    std::function<ServiceOpResult()> run;
    int code;
    std::wstring msg;
  };
  // The result codes belong to their operation and have no single meaning: -5 is a wait that does
  // not exist in one case and a missing stock document in another. Cases with two reasons to
  // refuse fix the order of the checks. {0, 1, "f", 1} is both frozen and waiting for SF, and must
  // give -9 for the wait, not -4 for the freeze.
  const Case cases[] = {
      {"freeze a frozen order", {0, 1, "缺凭证"}, [] { return RepairUtils::SetRepairFreeze(5, 0, L"x"); }, -4,
       L"保修单当前是已冻结状态:缺凭证"},
      {"cancel the wait of an order that moved on", {1, 0, "", 1},
       [] { return RepairUtils::CancelRepairSFManualWait(5, 0, L""); }, -4, L"保修单状态已发生变更"},
      {"cancel a wait that is none", {0}, [] { return RepairUtils::CancelRepairSFManualWait(5, 0, L""); }, -5,
       L"当前非人工确认状态,不需要取消!"},
      {"the SF wait is tested before the freeze (cancel)", {0, 1, "f", 1},
       [] { return RepairUtils::CancelRepair(5, L""); }, -9, L"该保修单处于待人工确认状态,不能取消"},
      {"the SF wait is tested before the freeze (review)", {0, 1, "f", 1}, [] { return RepairUtils::CheckRepair(5); },
       -9, L"该保修单处于待人工确认状态"},
      {"review a frozen order", {0, 1, "f"}, [] { return RepairUtils::CheckRepair(5); }, -4,
       L"保修单当前是已冻结状态:f"},
      {"review a reviewed order", {1}, [] { return RepairUtils::CheckRepair(5); }, -4, L"保修单不是待审核状态"},
      {"cancel a reviewed order", {1}, [] { return RepairUtils::CancelRepair(5, L""); }, -4, L"保修单不是待审核状态"},
      {"finish another user's handling", {2, 0, "", 0, 0, 2, "zhangmin"},
       [] { return RepairUtils::FinishRepairHandling(5, L""); }, -8, L"保修单正处理中,处理人:zhangmin"},
      {"finish outside handling", {3}, [] { return RepairUtils::FinishRepairHandling(5, L""); }, -4,
       L"保修单不是待处理状态"},
      {"reject the review of a new order", {0}, [] { return RepairUtils::RejectRepairCheck(5, L""); }, -4,
       L"保修单不是待入库状态"},
      {"reject the handling while screened", {3, 1, "f", 1}, [] { return RepairUtils::RejectRepairHandling(5, L""); },
       -9, L"保修单处于带人工确认状态,不能驳回处理"},
      {"reject the handling of a shipped order", {4}, [] { return RepairUtils::RejectRepairHandling(5, L""); }, -4,
       L"保修单不是待出库发货状态"},
      {"ship an order in handling", {2}, [] { return RepairUtils::StockoutRepair(5); }, -4, L"保修单不是待出库状态"},
      {"ship a screened order", {3, 0, "", 1}, [] { return RepairUtils::StockoutRepair(5); }, -9,
       L"该保修单处于待人工确认状态"},
      {"reject a stock-in without document", {2}, [] { return RepairUtils::RejectRepairStockin(5, L""); }, -5,
       L"保修单对应的保修入库单无效"},
      {"reject another handler's stock-in", {2, 0, "", 0, 0, 2, "zhangmin", 0, 40},
       [] { return RepairUtils::RejectRepairStockin(5, L""); }, -8, L"保修单正处理中,处理人:zhangmin"},
      {"reject the ship-out before it is done", {3, 0, "", 0, 0, 0, "", 0, 0, 41},
       [] { return RepairUtils::RejectRepairStockout(5, L""); }, -4, L"保修单不是已完成状态"},
      {"reject a ship-out without document", {4}, [] { return RepairUtils::RejectRepairStockout(5, L""); }, -5,
       L"保修单对应的保修发货出库单无效"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new script for each case keeps the statement positions below counted from its own START
    // TRANSACTION.
    Start();
    script->Expect("START TRANSACTION");
    script->Expect("", HeadRow(c.head));
    // ROLLBACK is expected straight after the locked read, so a write slipped in before the
    // refusal would break the sequence.
    script->Expect("ROLLBACK");
    const ServiceOpResult r = c.run();
    EXPECT_EQ(ServiceOpCode(r), c.code);
    EXPECT_EQ(ServiceOpMsg(r), c.msg);
    ExpectScriptDone();
    EXPECT_NE(Sqls()[1].find("FOR UPDATE"), std::string::npos) << "checks run on the locked row";
  }
}

TEST_F(RepairOpsScript, BadIdsAndOperationsSendNothingAndAMissingOrderIsMinusThree) {
  // Order 99 has a valid id, so the -2 comes from the operation number alone: 0 freezes, 1
  // unfreezes, 2 is neither. It is found before a transaction is opened.
  EXPECT_EQ(ServiceOpCode(RepairUtils::SetRepairFreeze(99, 2, L"")), -2);
  EXPECT_EQ(ServiceOpMsg(RepairUtils::SetRepairFreeze(99, 2, L"")), L"无效的操作类型");
  // Zero and negative ids are refused alike. Revoking takes the id of a handling record and not of
  // an order, hence its different message.
  for (int id : {0, -3}) {
    EXPECT_EQ(ServiceOpMsg(RepairUtils::CheckRepair(id)), L"无效的保修单ID");
    EXPECT_EQ(ServiceOpCode(RepairUtils::StockoutRepair(id)), -1);
    EXPECT_EQ(ServiceOpCode(RepairUtils::CancelRepair(id, L"")), -1);
    EXPECT_EQ(ServiceOpMsg(RepairUtils::RevokeRepairHandleRecord(id, L"")), L"无效的保修单处理ID");
  }
  EXPECT_TRUE(script->Requests().empty());

  // A well-formed id can only be found missing by asking the server, so this refusal comes after
  // the transaction has started and has to end it.
  script->Expect("START TRANSACTION");
  script->Expect("", NoRow());
  script->Expect("ROLLBACK");
  const ServiceOpResult r = RepairUtils::RejectRepairCheck(77, L"");
  EXPECT_EQ(ServiceOpCode(r), -3);
  EXPECT_EQ(ServiceOpMsg(r), L"不存在的保修单");
  ExpectScriptDone();
}

TEST_F(RepairOpsScript, StateChangesWriteTheOrderTheSmsAndTheLogInOneTransaction) {
  struct Case {
    const char* name;
    Head head;
    std::function<ServiceOpResult()> run;
    std::vector<std::string> statements;  // between the locked read and COMMIT
    std::string logText;
  };
  // The log text joins the action and the reason with a colon, and without a reason the colon goes
  // too, as the unfreeze case shows. Finishing is different: its text "已修复" does not reach the log
  // line. The freeze does not stop the end of an SF wait, and unfreezing an order that is not
  // frozen still writes and logs.
  const Case cases[] = {
      {"freeze", {0}, [] { return RepairUtils::SetRepairFreeze(5, 0, L"缺凭证"); },
       {"UPDATE g_repair_list SET bFreeze", "INSERT INTO g_repair_log", "SELECT LAST_INSERT_ID"}, "=1:冻结保修单:缺凭证"},
      {"unfreeze an order that is not frozen", {0}, [] { return RepairUtils::SetRepairFreeze(5, 1, L""); },
       {"UPDATE g_repair_list SET bFreeze", "INSERT INTO g_repair_log", "SELECT LAST_INSERT_ID"}, "=1:解冻保修单"},
      {"end the SF wait of a frozen order", {0, 1, "f", 1},
       [] { return RepairUtils::CancelRepairSFManualWait(5, 0, L""); },
       {"UPDATE g_repair_list SET bSFManual", "INSERT INTO g_repair_log", "SELECT LAST_INSERT_ID"}, "=1:取消顺丰人工筛单等待"},
      {"cancel", {0}, [] { return RepairUtils::CancelRepair(5, L"重复登记"); },
       {"UPDATE g_repair_list SET RepairStatus", "INSERT INTO g_repair_log", "SELECT LAST_INSERT_ID"}, "=1:取消保修单:重复登记"},
      {"review a mailed order: no courier", {0}, [] { return RepairUtils::CheckRepair(5); },
       {"UPDATE g_repair_list SET RepairStatus", "CALL I_SMS_SEND_REGULAR_AFTERSALES", "INSERT INTO g_repair_log", "SELECT LAST_INSERT_ID"},
       "=1:审核保修单"},
      {"finish without a handler", {2}, [] { return RepairUtils::FinishRepairHandling(5, L"已修复"); },
       {"UPDATE g_repair_list SET RepairStatus", "INSERT INTO g_repair_log", "SELECT LAST_INSERT_ID"}, "=1:保修单保修完成,等待发货"},
      {"finish one's own handling", {2, 0, "", 0, 0, 7, "zhang"},
       [] { return RepairUtils::FinishRepairHandling(5, L"已修复"); },
       {"UPDATE g_repair_list SET RepairStatus", "INSERT INTO g_repair_log", "SELECT LAST_INSERT_ID"}, "=1:保修单保修完成,等待发货"},
      {"reject the handling", {3}, [] { return RepairUtils::RejectRepairHandling(5, L"未修好"); },
       {"UPDATE g_repair_list SET RepairStatus", "INSERT INTO g_repair_log", "SELECT LAST_INSERT_ID"}, "=1:保修单驳回处理:未修好"},
      {"reject the review withdraws its waiting SMS", {1}, [] { return RepairUtils::RejectRepairCheck(5, L"资料不全"); },
       {"UPDATE g_repair_list SET RepairStatus", "UPDATE g_sms_send SET CurStatus", "INSERT INTO g_repair_log", "SELECT LAST_INSERT_ID"},
       "=1:保修单驳回审核:资料不全"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    script->Expect("START TRANSACTION");
    script->Expect("", HeadRow(c.head));
    // One answer per listed statement, so the list also fixes how many the operation may send
    // before COMMIT. The read of the new log id counts as one of them.
    for (std::size_t i = 0; i < c.statements.size(); ++i) script->Expect("", DtiResultSet::Affected(1));
    script->Expect("COMMIT");
    const ServiceOpResult r = c.run();
    EXPECT_EQ(ServiceOpCode(r), 0);
    EXPECT_EQ(ServiceOpMsg(r), L"操作成功");
    ExpectScriptDone();
    // Comparing the whole sequence proves the order as well as the presence: the order row changes
    // first, the SMS step follows where there is one, and the log comes last.
    std::vector<std::string> expected = {"START TRANSACTION", "SELECT rl.RepairStatus"};
    expected.insert(expected.end(), c.statements.begin(), c.statements.end());
    expected.push_back("COMMIT");
    EXPECT_EQ(Seen(), expected);
    const std::vector<std::string> log = UsesOf("INSERT INTO g_repair_log");
    // The log binds the order id, the user id and the text. The time or other columns, if any, are
    // not bound as parameters, or there would be more than three values.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0], "=3:5");
    EXPECT_EQ(log[1], "=3:7") << "the current user writes the log";
    EXPECT_EQ(log[2], c.logText);
  }
  // The last case: the SMS of the review is type 12 and only a waiting one is withdrawn.
  EXPECT_NE(Sqls()[3].find("AND CurStatus=2"), std::string::npos);
  // These checks after the loop read the script of the case that ran last, the rejected review. A
  // case added behind it would move them to another operation. Position 3 is the SMS update, after
  // START TRANSACTION, the locked read and the order update.
  EXPECT_EQ(UsesOf("UPDATE g_sms_send"), (std::vector<std::string>{"=3:12", "=3:5"}));
}

TEST_F(RepairOpsScript, TheSfPickupIsPushedLastAndItsFailureOrAnyErrorRollsAllBack) {
  // A pickup that the courier takes: pushed after the log, before the commit.
  script->Expect("START TRANSACTION");
  // The fifth value, FromType 2, is the SF pickup and is what brings the courier in; the mailed
  // order in the test above has 0 and sends no push.
  script->Expect("", HeadRow({0, 0, "", 0, 2}));
  // The four answers are for the status update, the SMS call, the log insert and the read of its
  // id. The push comes behind them because the database can take back its own writes but a
  // rollback does not reach the courier.
  for (int i = 0; i < 4; ++i) script->Expect("", DtiResultSet::Affected(1));
  script->Expect("sys_ext_cmd", Outcome(0, "SF100000005"));
  script->Expect("COMMIT");
  EXPECT_EQ(ServiceOpCode(RepairUtils::CheckRepair(5)), 0);
  ExpectScriptDone();
  EXPECT_EQ(Seen().back(), "COMMIT");
  EXPECT_EQ(UsesOf("sys_ext_cmd"), (std::vector<std::string>{"=1:logisticprint", "=1:deal_sales_back", "=3:5",
                                                              "=3:1"}));

  // The courier refuses: its message unchanged, nothing stays.
  Start();
  script->Expect("START TRANSACTION");
  script->Expect("", HeadRow({0, 0, "", 0, 2}));
  for (int i = 0; i < 4; ++i) script->Expect("", DtiResultSet::Affected(1));
  // All four writes have succeeded by now, so the ROLLBACK is what undoes the review. The
  // courier's own code 3 is not passed on: the caller gets -70 together with the courier's text.
  script->Expect("sys_ext_cmd", Outcome(3, "超出取件范围"));
  script->Expect("ROLLBACK");
  ServiceOpResult r = RepairUtils::CheckRepair(5);
  EXPECT_EQ(ServiceOpCode(r), -70);
  EXPECT_EQ(ServiceOpMsg(r), L"超出取件范围");
  ExpectScriptDone();

  // The SMS call fails after the status was changed: the change goes back with it.
  Start();
  script->Expect("START TRANSACTION");
  script->Expect("", HeadRow({0}));
  script->Expect("", DtiResultSet::Affected(1));
  // The error strikes the second write, after the status update has gone through. Unlike a courier
  // refusal, the server's text is not shown to the user; the result is -99 with a general message.
  script->Expect("", DtiResultSet::Error(1305, "PROCEDURE quorv.I_SMS_SEND_REGULAR_AFTERSALES does not exist"));
  script->Expect("ROLLBACK");
  r = RepairUtils::CheckRepair(5);
  EXPECT_EQ(ServiceOpCode(r), -99);
  EXPECT_EQ(ServiceOpMsg(r), L"处理发生异常");
  ExpectScriptDone();
}

TEST_F(RepairOpsScript, StockInAndShipOutRejectionsWriteTheirDocumentsOffUnlessCancelled) {
  // A checked repair stock-in is written off with the order's number in the remark.
  script->Expect("START TRANSACTION");
  // Status 2 with handler 7 is the current user's own handling, which passes the handler check,
  // and 40 is the stock-in to write off.
  script->Expect("", HeadRow({2, 0, "", 0, 0, 7, "zhang", 0, 40}));
  // The document's status decides whether the write-off runs: 1 leads to the procedure call, while
  // the -1 further down skips it.
  script->Expect("", One("Status", 1));
  // The procedure hands its outcome back in session variables, so the call itself returns no rows
  // and a second statement reads the code and message. Both must run on the same connection, since
  // MySQL keeps such variables per session.
  script->Expect("", DtiResultSet::Affected(0));
  script->Expect("", Outcome(0, ""));
  // Four more statements follow a successful write-off: the order's status, the withdrawn SMS, the
  // log insert and its id.
  for (int i = 0; i < 4; ++i) script->Expect("", DtiResultSet::Affected(1));
  script->Expect("COMMIT");
  EXPECT_EQ(ServiceOpCode(RepairUtils::RejectRepairStockin(5, L"错收")), 0);
  ExpectScriptDone();
  EXPECT_EQ(Seen(), (std::vector<std::string>{"START TRANSACTION", "SELECT rl.RepairStatus", "SELECT Status FROM g_stock_stockin",
                                              "CALL SP_STOCKIN_WRITEOFF", "SELECT @Repair_Stockin_Writeoff_Code",
                                              "UPDATE g_repair_list SET RepairStatus", "UPDATE g_sms_send SET CurStatus",
                                              "INSERT INTO g_repair_log", "SELECT LAST_INSERT_ID", "COMMIT"}));
  EXPECT_EQ(UsesOf("CALL SP_STOCKIN_WRITEOFF"), (std::vector<std::string>{"=3:40", "=1:保修单驳回入库 保修单号:BX9"}));
  // The stock-in has its own SMS type, 13, where the review uses 12, so rejecting one step does
  // not withdraw the message of the other.
  EXPECT_EQ(UsesOf("UPDATE g_sms_send")[0], "=3:13");

  // An already cancelled stock-in is not written off again; the order still goes back.
  Start();
  script->Expect("START TRANSACTION");
  script->Expect("", HeadRow({2, 0, "", 0, 0, 0, "", 0, 40}));
  // With status -1 the four closing statements follow at once. Handler 0 is accepted here as well:
  // only a handler other than the current user blocks the rejection.
  script->Expect("", One("Status", -1));
  for (int i = 0; i < 4; ++i) script->Expect("", DtiResultSet::Affected(1));
  script->Expect("COMMIT");
  EXPECT_EQ(ServiceOpCode(RepairUtils::RejectRepairStockin(5, L"")), 0);
  ExpectScriptDone();
  EXPECT_EQ(UsesOf("SP_STOCKIN_WRITEOFF")[0], "(no request with SP_STOCKIN_WRITEOFF)");

  // A document id pointing nowhere.
  Start();
  script->Expect("START TRANSACTION");
  script->Expect("", HeadRow({2, 0, "", 0, 0, 0, "", 0, 40}));
  // The order names document 40 but the read finds no row. This gives -6, apart from the -5 of an
  // order whose document id is 0.
  script->Expect("", Rows({{"Status", 4}}, {}));
  script->Expect("ROLLBACK");
  ServiceOpResult r = RepairUtils::RejectRepairStockin(5, L"");
  EXPECT_EQ(ServiceOpCode(r), -6);
  EXPECT_EQ(ServiceOpMsg(r), L"保修单对应的保修入库单不存在");
  ExpectScriptDone();

  // The procedure refuses the ship-out's write-off: its message after the prefix.
  Start();
  script->Expect("START TRANSACTION");
  script->Expect("", HeadRow({4, 0, "", 0, 0, 0, "", 0, 0, 41}));
  script->Expect("", One("Status", 1));
  script->Expect("", DtiResultSet::Affected(0));
  // The nonzero code 2 stops the operation before the order is touched. The caller sees -10, and
  // the procedure's text is put behind the prefix unchanged.
  script->Expect("", Outcome(2, "仓库已停用，不能冲销"));
  script->Expect("ROLLBACK");
  r = RepairUtils::RejectRepairStockout(5, L"");
  EXPECT_EQ(ServiceOpCode(r), -10);
  EXPECT_EQ(ServiceOpMsg(r), L"保修单驳回发货出库失败:仓库已停用，不能冲销");
  ExpectScriptDone();
}

TEST_F(RepairOpsScript, RevokingAHandlingRecordChecksTheRecordAndItsOrder) {
  // The record always points to order 5. The two arguments are what the revocation depends on: the
  // parts stock-out, 0 for none, and the record's state, 0 for normal.
  const auto record = [](int stockout, int handleStatus) {
    return Rows({{"RepairID", 4}, {"StockoutID", 4}, {"HandleStatus", 4}},
                {{DtiValue::Int(5, 4), DtiValue::Int(stockout, 4), DtiValue::Int(handleStatus, 4)}});
  };
  struct Refused {
    const char* name;
    DtiResultSet rec;
    Head head;
    int code;
    std::wstring msg;
  };
  // Each row breaks one condition and keeps the others good, so the code names its cause. The
  // first has a fitting order but a revoked record; the other three have a normal record and an
  // order that is unregistered, held by user 2, or already past handling. That last case is -5
  // here, while finishing an order in the same state gives -4 with the same message.
  const Refused refused[] = {
      {"revoked already", record(0, 1), {2, 0, "", 0, 0, 7}, -6, L"该保修单处理记录不是正常状态!"},
      {"nobody registered", record(0, 0), {2}, -7, L"请先登记处理,再进行该操作"},
      {"another handler", record(0, 0), {2, 0, "", 0, 0, 2, "zhangmin"}, -8, L"保修单正处理中,处理人:zhangmin"},
      {"order left handling", record(0, 0), {3, 0, "", 0, 0, 7}, -5, L"保修单不是待处理状态"},
  };
  for (const Refused& c : refused) {
    SCOPED_TRACE(c.name);
    Start();
    script->Expect("START TRANSACTION");
    script->Expect("", c.rec);
    // The order is read even when the record alone would be refused, so both rows are fetched
    // before the checks decide.
    script->Expect("", HeadRow(c.head));
    script->Expect("ROLLBACK");
    const ServiceOpResult r = RepairUtils::RevokeRepairHandleRecord(9, L"");
    EXPECT_EQ(ServiceOpCode(r), c.code);
    EXPECT_EQ(ServiceOpMsg(r), c.msg);
    ExpectScriptDone();
  }

  // Without parts there is no stock call.
  Start();
  script->Expect("START TRANSACTION");
  script->Expect("", record(0, 0));
  script->Expect("", HeadRow({2, 0, "", 0, 0, 7}));
  // Two writes and the id read are all there is: the handling record, then the log. The order row
  // itself is not updated by a revocation.
  script->Expect("", DtiResultSet::Affected(1));
  script->Expect("", DtiResultSet::Affected(1));
  script->Expect("", DtiResultSet::Affected(1));  // the log row's id, for a read back
  script->Expect("COMMIT");
  EXPECT_EQ(ServiceOpCode(RepairUtils::RevokeRepairHandleRecord(9, L"登记错误")), 0);
  ExpectScriptDone();
  // 9 is the handling record's id, passed by the caller. The order id for the log comes from the
  // record.
  EXPECT_EQ(UsesOf("UPDATE g_repair_handlelist"), (std::vector<std::string>{"=1:登记错误", "=3:9"}));
  EXPECT_EQ(UsesOf("INSERT INTO g_repair_log")[2], "=1:保修单配件撤销出库:登记错误");

  // With parts: the parts stock-out is written off first.
  Start();
  script->Expect("START TRANSACTION");
  // A stock-out id other than 0 adds three statements before the record is changed: the document's
  // status, the procedure call and the read of its outcome. A refused write-off can then stop the
  // revocation early.
  script->Expect("", record(42, 0));
  script->Expect("", HeadRow({2, 0, "", 0, 0, 7}));
  script->Expect("", One("Status", 1));
  script->Expect("", DtiResultSet::Affected(0));
  script->Expect("", Outcome(0, ""));
  script->Expect("", DtiResultSet::Affected(1));
  script->Expect("", DtiResultSet::Affected(1));
  script->Expect("", DtiResultSet::Affected(1));  // the log row's id, for a read back
  script->Expect("COMMIT");
  EXPECT_EQ(ServiceOpCode(RepairUtils::RevokeRepairHandleRecord(9, L"")), 0);
  ExpectScriptDone();
  // The remark carries the order number and no reason, in the same form as for a rejected
  // stock-in.
  EXPECT_EQ(UsesOf("CALL SP_STOCKOUT_WRITEOFF"), (std::vector<std::string>{"=3:42", "=1:保修单配件撤销出库 保修单号:BX9"}));
}

// --- batch handler registration

class RepairRegistrationScript : public RepairOpsScript {
 protected:
  // Status stands before freeze here, but the result below has bFreeze before RepairStatus. Keep
  // both orders in mind when adding a member, since the cases fill this struct by position.
  struct Order {
    int id, status, freeze;
    std::string freezeMsg;
    int man;
    std::string handler;
  };
  static DtiResultSet Orders(const std::vector<Order>& orders) {
    std::vector<std::vector<DtiValue>> rows;
    // The order number is made from the id, so order 31 is BX31 in the error rows.
    for (const Order& o : orders)
      rows.push_back({DtiValue::Int(o.id, 4), DtiValue::Str("BX" + std::to_string(o.id)), DtiValue::Int(o.freeze, 4),
                      DtiValue::Int(o.status, 4), DtiValue::Str(o.freezeMsg), DtiValue::Int(o.man, 4),
                      DtiValue::Str(o.handler)});
    return Rows({{"RepairID", 4}, {"RepairNO", 0}, {"bFreeze", 4}, {"RepairStatus", 4}, {"FreezeMsg", 0},
                 {"RepairManID", 4}, {"Name", 0}},
                rows);
  }
};

TEST_F(RepairRegistrationScript, OnlyTheFreeOrderIsRegisteredAndLogged) {
  script->Expect("START TRANSACTION");
  // Order 31 still waits for stock-in, 32 is in handling but frozen, and 33 is in handling,
  // unfrozen and unclaimed. All three are locked by a single read.
  script->Expect("", Orders({{31, 1, 0, "", 0, ""}, {32, 2, 1, "待定", 0, ""}, {33, 2, 0, "", 0, ""}}));
  script->Expect("", DtiResultSet::Affected(1));
  script->Expect("", DtiResultSet::Affected(1));
  script->Expect("", DtiResultSet::Affected(1));  // the log row's id, for a read back
  // Refused orders do not undo the accepted one: the batch commits and reports them through the
  // error list.
  script->Expect("COMMIT");
  CErrorList errors;
  RepairUtils::RegisterRepairHandler({31, 32, 33}, false, errors);
  ExpectScriptDone();
  // An error row is the order number, three asterisks and the message, in the order of the orders
  // read.
  EXPECT_EQ(errors.Rows, (std::vector<std::wstring>{L"BX31***保修单当前不是待处理状态",
                                                    L"BX32***保修单当前是已冻结状态:待定"}));
  const std::vector<std::string> sqls = Sqls();
  EXPECT_NE(sqls[1].find("IN (31,32,33) FOR UPDATE"), std::string::npos);
  // The update repeats the conditions already tested on the read row and adds the handler seen
  // there. For order 33 that is 0, so the row is taken only while it is still unclaimed.
  EXPECT_NE(sqls[2].find("SET RepairManID=FN_CUR_USER_ID() WHERE RepairID=:RepairID AND RepairStatus=2 AND bFreeze=0 "
                         "AND RepairManID=:SeenRepairManID"),
            std::string::npos);
  EXPECT_EQ(script->Requests()[2].UseTexts(), (std::vector<std::string>{"=3:33", "=3:0"}));
  EXPECT_NE(sqls[3].find("IN (33)"), std::string::npos) << "the log names only the registered order";
  EXPECT_EQ(script->Requests()[3].UseTexts(), (std::vector<std::string>{"=1:保修处理登记"}));
}

TEST_F(RepairRegistrationScript, ForcingTakesAnotherUsersOrderAndAChangedRowIsRefused) {
  // Without force, one's own registration is refused too.
  script->Expect("START TRANSACTION");
  // The handler is 7, the current user. Registering again is refused all the same, and since that
  // is not an error the transaction still ends with COMMIT.
  script->Expect("", Orders({{33, 2, 0, "", 7, "zhang"}}));
  script->Expect("COMMIT");
  CErrorList errors;
  RepairUtils::RegisterRepairHandler({33}, false, errors);
  ExpectScriptDone();
  EXPECT_EQ(errors.Rows, (std::vector<std::wstring>{L"BX33***保修单当前已被处理登记,登记人:zhang"}));

  Start();
  script->Expect("START TRANSACTION");
  // Forcing skips the refusal but not the guard. The update below binds 2, the handler that was
  // read, so an order that has passed to a third user in between is not taken over.
  script->Expect("", Orders({{34, 2, 0, "", 2, "zhangmin"}}));
  script->Expect("", DtiResultSet::Affected(1));
  script->Expect("", DtiResultSet::Affected(1));
  script->Expect("", DtiResultSet::Affected(1));  // the log row's id, for a read back
  script->Expect("COMMIT");
  errors = CErrorList();
  RepairUtils::RegisterRepairHandler({34}, true, errors);
  ExpectScriptDone();
  EXPECT_TRUE(errors.Rows.empty());
  EXPECT_EQ(script->Requests()[2].UseTexts(), (std::vector<std::string>{"=3:34", "=3:2"}));
  EXPECT_EQ(script->Requests()[3].UseTexts(), (std::vector<std::string>{"=1:保修处理强制登记"}));

  // The row changed between the read and the update: refused, nothing logged.
  Start();
  script->Expect("START TRANSACTION");
  script->Expect("", Orders({{35, 2, 0, "", 0, ""}}));
  // No affected row means that a condition of the update no longer held. The order is reported as
  // changed, and as nothing was registered no log insert is sent before COMMIT.
  script->Expect("", DtiResultSet::Affected(0));
  script->Expect("COMMIT");
  errors = CErrorList();
  RepairUtils::RegisterRepairHandler({35}, false, errors);
  ExpectScriptDone();
  EXPECT_EQ(errors.Rows, (std::vector<std::wstring>{L"BX35***保修单状态已发生变更"}));

  // A server error is one row, and the transaction goes back.
  Start();
  script->Expect("START TRANSACTION");
  // Error 1205 is MySQL's lock wait timeout, met on the very first read. The row starts with the
  // asterisks and no number because the failure concerns the batch and not one order.
  script->Expect("", DtiResultSet::Error(1205, "Lock wait timeout exceeded"));
  script->Expect("ROLLBACK");
  errors = CErrorList();
  RepairUtils::RegisterRepairHandler({35}, false, errors);
  ExpectScriptDone();
  EXPECT_EQ(errors.Rows, (std::vector<std::wstring>{L"***处理登记发生异常!"}));

  // No ids, no request.
  Start();
  // An empty list has to return before the query is built, since "IN ()" is not valid in MySQL.
  RepairUtils::RegisterRepairHandler({}, true, errors);
  EXPECT_TRUE(script->Requests().empty());
}

TEST_F(RepairRegistrationScript, CancellingReleasesOnlyTheCurrentUsersOrders) {
  script->Expect("START TRANSACTION");
  // One order of each kind: 41 has no handler, 42 belongs to user 2, and 43 to the current user 7.
  // There is no force option here, so 42 stays with its handler.
  script->Expect("", Orders({{41, 2, 0, "", 0, ""}, {42, 2, 0, "", 2, "zhangmin"}, {43, 2, 0, "", 7, "zhang"}}));
  script->Expect("", DtiResultSet::Affected(1));
  script->Expect("", DtiResultSet::Affected(1));
  script->Expect("", DtiResultSet::Affected(1));  // the log row's id, for a read back
  script->Expect("COMMIT");
  CErrorList errors;
  RepairUtils::CancelRepairHandlerRegistration({41, 42, 43}, errors);
  ExpectScriptDone();
  EXPECT_EQ(errors.Rows, (std::vector<std::wstring>{L"BX41***保修单当前处于未登记状态,无需取消处理登记",
                                                    L"BX42***保修单当前已被处理登记,登记人:zhangmin"}));
  EXPECT_NE(Sqls()[2].find("SET RepairManID=0 WHERE"), std::string::npos);
  // The guard works for the release too: 43 is set to 0 only where the handler is still the 7 that
  // was read.
  EXPECT_EQ(script->Requests()[2].UseTexts(), (std::vector<std::string>{"=3:43", "=3:7"}));
  EXPECT_EQ(script->Requests()[3].UseTexts(), (std::vector<std::string>{"=1:保修处理取消登记"}));
}

// --- openers

class RepairOpenersTest : public qvtest::ServicesWindowTest {
 protected:
  void SetUp() override {
    ServicesWindowTest::SetUp();
    owner = cls.Create();
  }
  qvtest::ScriptedWindowClass cls;
  win::HWND owner = nullptr;
};

TEST_F(RepairOpenersTest, TheRegistrationOpensWithItsModeAndOnlyASaveCounts) {
  struct Case {
    std::function<bool()> open;
    std::wstring map;
  };
  // Both openers lead to the same window and differ in the map. The first passes on the caller's
  // mode, repair id and caption; the one for a trade fixes mode 99 and its caption, and sends
  // trade_id in place of repair_id.
  const Case cases[] = {
      {[&] { return RepairUtils::OpenRepairNew(owner, 2, 30101, L"修改保修单"); },
       L"{\"open_mode\":2,\"repair_id\":30101,\"caption\":\"修改保修单\"}"},
      {[&] { return RepairUtils::OpenRepairNewForTrade(owner, 55); },
       L"{\"open_mode\":99,\"trade_id\":55,\"caption\":\"保修登记\"}"},
  };
  for (const Case& c : cases) {
    // The window ending with 1 counts as saved and makes the opener return true; ending with 2
    // gives false. The map must be the same in both runs.
    for (int result : {1, 2}) {
      qvtest::StandInWindows standIns;
      std::wstring seen;
      standIns.Register("RepairNewWindow", result, [&](const qvtest::StandInRun& run, void* param) {
        EXPECT_EQ(run.parent, owner);
        // The parameter is turned into text while the window runs, so the test keeps no pointer
        // into the caller's value after the opener has returned.
        seen = static_cast<json::value*>(param)->to_string(json::CVT_JSON_LITERAL);
      });
      EXPECT_EQ(c.open(), result == 1);
      EXPECT_EQ(seen, c.map);
    }
  }
  qvtest::StandInWindows standIns;
  std::wstring trace;
  standIns.Register("LogisticTraceOuterWindow", 0, [&](const qvtest::StandInRun&, void* param) {
    trace = static_cast<json::value*>(param)->to_string(json::CVT_JSON_LITERAL);
  });
  // The trace window ends with 0 and the call still returns true, so its result does not depend on
  // a save as the two openers' does.
  EXPECT_TRUE(RepairUtils::TraceLogistics(6701, L"SF1234", owner));
  EXPECT_EQ(trace, L"{\"logisticid\":6701,\"postid\":\"SF1234\"}");
}

// --- the export of a repair list

class RepairListExport : public qvtest::ServicesWindowTest {
 protected:
  void SetUp() override {
    ServicesWindowTest::SetUp();
    FieldTransform::ClearMapValues();
    // The second order is built for the gaps: flag 0 has no row, warehouse 2 is blocked, and
    // operator 0 is no user. The first order resolves in every column.
    db_.Exec(R"(
      alter table g_cfg_warehouselist add column bBlockUp TINYINT default 0;
      insert into g_cfg_warehouselist(WarehouseID, WarehouseName, WarehouseType, bBlockUp) values (1, '杭州主仓', 0, 0),
        (2, '停用仓', 0, 1);
      insert into g_cfg_recordflag values (3, '', '加急', 9);
      create table g_sys_userlist(Uid INTEGER PRIMARY KEY, UserName VARCHAR(255), bBlockUp TINYINT);
      insert into g_sys_userlist values (1, 'admin', 0), (2, 'zhangmin', 0);
      create table g_repair_list(RepairID INTEGER PRIMARY KEY, RepairNO VARCHAR(255), FlagID INT,
                                 RcvWarehouseID INT, FromType INT, CheckOperatorID INT);
      insert into g_repair_list values (1, 'BX1', 3, 1, 0, 2), (2, 'BX2', 0, 2, 2, 0);
    )");
    LogIn(1);
    doc.LoadHtml(R"(<html><body>
      <table class="listview" id="repairs" fixedrows="1" row_template="#tpl > tr">
        <tr class="header"><td>单号</td><td>标记</td><td>仓库</td><td>取件方式</td><td>审核人</td></tr>
      </table>
      <table id="tpl"><tr><td field="RepairNO"></td><td field="FlagID"></td><td field="RcvWarehouseID"></td>
        <td field="FromType"></td><td field="CheckOperatorID"></td></tr></table>
    </body></html>)");
    // In HTMLayout a behavior is attached through the style sheet, so the sheet is loaded and the
    // behaviors updated before "bind" is called. Until then the table has nothing to take that
    // call.
    doc.AppendStyleSheet(qvtest::ReadFileBytes(std::string(QV_SOURCE_DIR) + "/resources/common/listview.css"));
    doc.UpdateBehaviors();
    json::value r;
    doc.root().find_first(L"#repairs").xcall(
        "bind", {json::value("SELECT RepairNO, FlagID, RcvWarehouseID, FromType, CheckOperatorID FROM g_repair_list "
                             "ORDER BY RepairID")},
        &r);
  }
  void TearDown() override {
    FieldTransform::ClearMapValues();
    ServicesWindowTest::TearDown();
  }
  htmlayout::Document doc;
  qvtest::TempDir dir;
};

TEST_F(RepairListExport, NamesStandForIdsAndAFailedLookupSaysSo) {
  const std::filesystem::path file = dir.path() / "repairs.csv";
  qvtest::AnswerExportFields();
  // The answers to both dialogs are set before the export starts, because it asks for them while
  // it runs. Answering IDNO to the second keeps the finished file from being opened.
  boxes_.ExpectFileDialog(win::FileDialogKind::Save, qv::Utf8ToWide(file.string()));
  boxes_.ExpectMessageBox(win::IDNO).Text(L"导出成功,是否立即打开相应文件?");
  RepairUtils::ExportRepairList(doc.root().find_first(L"#repairs"), nullptr);
  ListImport::Sheet sheet;
  ASSERT_EQ(ListImport::LoadSheet(qv::Utf8ToWide(file.string()), 0, &sheet), ListImport::LoadError::None);
  // The header and two orders make three rows, so the loop below starts at 1.
  ASSERT_EQ(sheet.RowCount(), 3);
  std::vector<std::wstring> rows;
  for (int r = 1; r < 3; ++r) {
    std::wstring line;
    // The separators keep empty cells visible: the second order reads "BX2|||顺丰取货|", with flag,
    // warehouse and reviewer empty.
    for (int c = 0; c < 5; ++c) line += (c ? L"|" : L"") + BasicTools::GetExcelCellText(sheet, r, c);
    rows.push_back(line);
  }
  // A blocked warehouse and the user 0 come out empty, never as the raw id.
  EXPECT_EQ(rows, (std::vector<std::wstring>{L"BX1|加急|杭州主仓|用户寄修|zhangmin", L"BX2|||顺丰取货|"}));

  // A lookup the server cannot answer ends the export with its message.
  FieldTransform::ClearMapValues();
  // The maps were cleared just before. With the flag map of the first export still cached, the
  // missing table would not be noticed and the export would succeed.
  db_.Exec("drop table g_cfg_recordflag");
  qvtest::AnswerExportFields();
  boxes_.ExpectFileDialog(win::FileDialogKind::Save, qv::Utf8ToWide((dir.path() / "again.csv").string()));
  boxes_.ExpectMessageBox(win::IDOK).Text(L"导出失败！");
  RepairUtils::ExportRepairList(doc.root().find_first(L"#repairs"), nullptr);
  // The failure must not leave a file behind, not even one holding the rows written before it.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "again.csv"));
}

// --- export transform

TEST_F(RepairOpsScript, ExportNamesEachIdColumnFromItsOwnMapFetchedOnce) {
  const auto map = [](std::vector<std::pair<int, std::string>> entries) {
    std::vector<std::vector<DtiValue>> rows;
    for (const auto& [id, name] : entries) rows.push_back({DtiValue::Int(id, 4), DtiValue::Str(name)});
    return Rows({{"ID", 4}, {"Name", 0}}, rows);
  };
  // Asked in the order the cells come; each map once.
  script->Expect("", map({{1, "杭州主仓"}}));
  // Only three answers are scripted although five id columns are tested. CheckOperatorID,
  // RepairManID and StockoutOperatorID share the user map, so the later two cells send no request.
  script->Expect("", map({{1, "加急"}}));
  script->Expect("", map({{7, "zhang"}}));
  RepairUtils::RepairExportLookups lookups;
  struct Cell {
    const wchar_t* field;
    const wchar_t* text;
    const wchar_t* out;
  };
  // Id columns and FromType treat unknown values differently. Warehouse 2 is not in its map and
  // flag "x" is no number, and both come out empty, while FromType 3 keeps its raw text. Field
  // names are matched with their case, so "fromtype" passes its 0 through like a column without a
  // lookup.
  const Cell cells[] = {
      {L"RcvWarehouseID", L"1", L"杭州主仓"}, {L"FlagID", L"1", L"加急"},          {L"RcvWarehouseID", L"2", L""},
      {L"FlagID", L"x", L""},                {L"CheckOperatorID", L"7", L"zhang"}, {L"RepairManID", L"0", L""},
      {L"StockoutOperatorID", L"7", L"zhang"}, {L"FromType", L"0", L"用户寄修"},   {L"FromType", L"2", L"顺丰取货"},
      {L"FromType", L"3", L"3"},             {L"FromType", L"", L""},              {L"fromtype", L"0", L"0"},
      {L"RepairNO", L"BX1", L"BX1"},
  };
  for (const Cell& c : cells)
    EXPECT_EQ(RepairUtils::TransformRepairExportField(c.field, c.text, lookups), c.out)
        << qv::WideToUtf8(c.field) << "=" << qv::WideToUtf8(c.text);
  ExpectScriptDone();
  // The maps are fetched when a cell first needs them: the warehouse comes first because the first
  // cell is a warehouse, not because of a fixed loading order.
  EXPECT_EQ(Sqls(), (std::vector<std::string>{ResolveSql("common__get_warehousename"), ResolveSql("common__get_flagname"),
                                              ResolveSql("common__get_userlist")}));
}

}  // namespace
