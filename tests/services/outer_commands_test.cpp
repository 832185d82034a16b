// Outer-system commands on the wire: what each operation sends (statement text and
// values by position), how it reads the answer row (no row, each flag, NULL text)
// and what a session error turns into; the outsourced dispatch over warehouse type
// and outer state; STO-RM number ranges; platform print data and package codes.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/textconv.h"
#include "services/ext_command/ext_command.h"
#include "services/trade_hg_utils/customs_commands.h"
#include "services/trade_utils/outsourced_commands.h"
#include "services/trade_utils/print_data.h"
#include "services/trade_utils/refund_commands.h"
#include "services/trade_utils/waybill_commands.h"
#include "support/stand_in_windows.h"
#include "support/win_responder.h"
#include "tests/services/export_fixture.h"
#include "tests/services/trade_script_fixture.h"

namespace {

using qvtest::DtiColumnSpec;
using qvtest::DtiResultSet;
using qvtest::DtiValue;
using Texts = std::vector<std::string>;

// Statement text of the synchronous command, whose answer row is read back. The asynchronous form
// goes out as sys_ext_asyn_cmd and is spelled out in its own test.
const char kSync[] = "sys_ext_cmd";

// One answer row; integer cells as int columns, everything else as text columns.
DtiResultSet Answer(std::vector<DtiValue> cells) {
  DtiResultSet r;
  // The column types are taken from the cells before the cells are moved into the row; after the
  // move there would be nothing left to read them from.
  for (size_t i = 0; i < cells.size(); ++i) r.columns.push_back({"c" + std::to_string(i), cells[i].type});
  r.rows.push_back(std::move(cells));
  return r;
}
DtiValue I(int v) {
  return DtiValue::Int(v, 4);
}
DtiValue S(std::string v) {
  return DtiValue::Str(std::move(v));
}
DtiValue NullText() {
  return DtiValue::Null(0);
}
// An answer with the columns but no row.
DtiResultSet NoRow(int columns) {
  // Each column is declared as an integer, even where the operation reads text. With no row there
  // is no cell to convert, so just the column count matters.
  DtiResultSet r;
  for (int i = 0; i < columns; ++i) r.columns.push_back({"c" + std::to_string(i), 4});
  return r;
}

json::value Map(std::initializer_list<std::pair<const char*, json::value>> items) {
  json::value m = json::value::make_map();
  for (const auto& [k, v] : items) m.set_item(k, v);
  return m;
}
// bSuccess is a boolean here. Results that pass on the flag of an outer system's answer hold an
// integer instead and are built with OuterFlag.
json::value Outer(bool ok, const wchar_t* msg) {
  return Map({{"bSuccess", ok}, {"ErrorMsg", msg}});
}
// The integer is the flag as the outer system answered it, so 2 can stand for a cancel that is
// accepted but still under way, which a boolean could not express.
json::value OuterFlag(int flag, const wchar_t* msg) {
  return Map({{"bSuccess", flag}, {"ErrorMsg", msg}});
}
// The sense is reversed against bSuccess: bFalse is 1 for a failure and 0 for a success.
json::value Wms(int failed, const wchar_t* msg) {
  return Map({{"bFalse", failed}, {"ErrorMsg", msg}});
}
// Code 0 is success. Refunds and print data report failures as negative codes, the customs
// operations as 1 for a refusal and 99 for an error.
json::value Code(int code, const wchar_t* msg) {
  return Map({{"code", code}, {"msg", msg}});
}

std::string Show(const json::value& v) {
  return v.to_utf8(json::CVT_JSON_LITERAL);
}

// A request the operation must send, its values (checked unless `anyValues`) and
// the peer's answer.
struct Req {
  // Requests are expected in the order of the list, and a test that lists no update after a
  // refusal thereby demands that none is sent, since the number of requests is compared too.
  std::string sql;
  // Each entry reads name=type:value, with type 1 for text and 3 for integers, as in "RecID=3:5".
  // Command arguments have no name and start with the equals sign.
  Texts uses;
  // The default suits updates and inserts that succeed, so those entries can leave the reply out.
  DtiResultSet reply = DtiResultSet::Affected(1);
  // Set where the reply is what the case is about; the values sent are then not compared and uses
  // may stay empty.
  bool anyValues = false;
};

// Adds the empty name in front of each argument: {"1:refund", "3:5"} becomes {"=1:refund",
// "=3:5"}, the form in which unnamed values are recorded.
Texts Cmd(std::initializer_list<std::string> values) {
  Texts t;
  for (const std::string& v : values) t.push_back("=" + v);
  return t;
}

// An order without a warehouse type reads as type 2. An order outside status 10 gives no row at
// all, which the operations must treat as not outsourced.
const char kTypeSql[] =
    "SELECT IFNULL(WarehouseType,2) FROM g_trade_tradelist g left join g_cfg_warehouselist cw ON "
    "g.WarehouseID=cw.WarehouseID WHERE TradeID=:TradeID AND TradeStatus=10 ";
const char kSubmitCheck[] =
    "select OuterTradeStatus,bOperating,WarehouseID from g_trade_tradelist where TradeID=:TradeID";
// Differs from the next statement in its second column alone: here the number given by the outer
// system is read for the cancel command, there the order's own number. Warehouse types 1 and 9 use
// this one.
const char kCancelOuterNo[] =
    "select OuterTradeStatus,OuterTradeNO,bOperating,WarehouseID from g_trade_tradelist where "
    "TradeID=:TradeID";
// Used by warehouse types 3, 5 and 7. Type 5 reads the number but sends the order id to the WMS.
const char kCancelOwnNo[] =
    "select OuterTradeStatus,TradeNO,bOperating,WarehouseID from g_trade_tradelist where TradeID=:TradeID";
// The names are lower case in the statement, so the bound value is recorded as "tradeid=3:8" and
// not as "TradeID=3:8".
const char kFuturesCheck[] = "select outertradestatus from g_trade_tradelist where tradeid =:tradeid";
// Moves the order to state 11 and keeps the answer's text. Of the dispatch cases, just type 3 with
// answer flag 2 sends it.
const char kCancelMark[] =
    "update g_trade_tradelist set OuterTradeStatus=11,CheckMsg=:ChkMsg where TradeID=:TradeID";
const char kServiceCode[] = "select ErpLogisticCode from g_cfg_logisticlist where LogisticID=:LogisticID";

// The type lookup for order 8, which comes first in each dispatch. A negative type stands for no
// row, so Type(-1) plays an order that is not outsourced or not in status 10.
Req Type(int type) {
  return {kTypeSql, {"TradeID=3:8"}, type < 0 ? NoRow(1) : Answer({I(type)})};
}

class OuterCommandsTest : public qvtest::TradeScriptTest {
 protected:
  // Runs the call against the requests and compares the result map.
  void Check(const std::function<json::value()>& call, const std::vector<Req>& reqs,
             const std::optional<json::value>& expected) {
    // Each call starts a fresh script and queues all replies before the operation runs, because
    // the operation asks for them synchronously. A test can therefore run many cases in a row
    // without one seeing the requests of another.
    Start();
    for (const Req& r : reqs) script->Expect(r.sql, r.reply);
    const json::value got = call();
    // Operations that return nothing are wrapped to give an empty value and pass nullopt here, so
    // their requests are compared but no result is.
    if (expected) {
      EXPECT_TRUE(got == *expected) << Show(got) << " expected " << Show(*expected);
    }
    ExpectScriptDone();
    const auto sent = script->Requests();
    // The counts must agree before the loop indexes both lists. The assertion leaves Check alone,
    // not the calling test, so later cases still run.
    ASSERT_EQ(sent.size(), reqs.size());
    for (size_t i = 0; i < reqs.size(); ++i)
      if (!reqs[i].anyValues) {
        EXPECT_EQ(sent[i].UseTexts(), reqs[i].uses) << "request " << i;
      }
  }
};

TEST_F(OuterCommandsTest, EachOperationSendsItsCommandAndReadsTheAnswerByPosition) {
  // Approval ends with the user's name, as does its cancel. A refused refund sends the text as its
  // last value and no user, which the cases below spell out in full.
  const Texts examine = Cmd({"1:refund", "1:sync_refund_examine", "3:5", "1:同意", "1:zhang"});
  const Texts push = Cmd({"1:interface", "1:push_trade", "3:9"});
  struct Case {
    const char* what;
    // Each operation has its own result type; the common return type json::value lets one table
    // hold them all and one comparison serve them.
    std::function<json::value()> call;
    std::vector<Req> reqs;
    json::value expected;
  };
  // What counts as failure differs by group. Refunds, pushes and the per-order WMS query accept
  // flag 0 alone, while the batch WMS operations fail on flag 1 alone, so flag 2 is a success for
  // a batch cancel and a failure for a query. A missing row is a failure everywhere, and a NULL
  // text leaves the prefix of the message standing alone.
  const Case cases[] = {
      // Refunds: flag 0 then the row update; a refusal leaves the row alone.
      {"approval accepted",
       [] { return TradeUtils::ExamineRefund(5, L"同意"); },
       {{kSync, examine, Answer({I(0), S("ok")})},
        {"UPDATE g_api_refundlist SET bChecked=1 WHERE RecID=:RecID", {"RecID=3:5"}}},
       Code(0, L"审核退款操作成功!")},
      {"approval without an answer row is not success",
       [] { return TradeUtils::ExamineRefund(5, L"同意"); },
       {{kSync, examine, NoRow(2)}},
       Code(-99, L"操作异常:服务器未返回结果")},
      {"refusal with a NULL text",
       [] { return TradeUtils::ExamineRefund(5, L"同意"); },
       {{kSync, examine, Answer({I(1), NullText()})}},
       Code(-3, L"操作失败:")},
      {"cancel accepted but bChecked not written",
       [] { return TradeUtils::CancelRefundExamine(6, L"撤回"); },
       {{kSync, Cmd({"1:refund", "1:sync_refund_examine_cancel", "3:6", "1:撤回", "1:zhang"}),
         Answer({I(0), S("")})},
        {"UPDATE g_api_refundlist SET bChecked=0 WHERE RecID=:RecID",
         {"RecID=3:6"},
         DtiResultSet::Error(1205, "Lock wait timeout exceeded")}},
       Code(-99, L"操作异常:平台已处理成功,本地状态更新失败:Lock wait timeout exceeded")},
      {"refuse sends blanks and no user, writes nothing",
       [] { return TradeUtils::RefuseRefund(7, L"  "); },
       {{kSync, Cmd({"1:refund", "1:sync_refund_refuse", "3:7", "1:  "}), Answer({I(0), S("x")})}},
       Code(0, L"拒绝退款操作成功!")},
      {"refuse refused",
       [] { return TradeUtils::RefuseRefund(7, L"缺货"); },
       {{kSync, Cmd({"1:refund", "1:sync_refund_refuse", "3:7", "1:缺货"}), Answer({I(2), S("已超时")})}},
       Code(-3, L"操作失败:已超时")},
      // A character outside the basic plane travels as one four-byte sequence.
      {"texts go as UTF-8",
       [] { return TradeUtils::RefuseRefund(7, L"好评\U0001F600"); },
       {{kSync, Cmd({"1:refund", "1:sync_refund_refuse", "3:7", "1:好评\xF0\x9F\x98\x80"}),
         Answer({I(0), S("")})}},
       Code(0, L"拒绝退款操作成功!")},
      // Order push.
      {"push accepted keeps the text",
       [] { return TradeUtils::PushTradeToInterface(9); },
       {{kSync, push, Answer({I(0), S("推送成功")})}},
       Outer(true, L"推送成功")},
      {"push refused",
       [] { return TradeUtils::PushTradeToInterface(9); },
       {{kSync, push, Answer({I(1), S("接口关闭")})}},
       Outer(false, L"订单推送失败:接口关闭")},
      {"push without an answer row",
       [] { return TradeUtils::PushTradeToInterface(9); },
       {{kSync, push, NoRow(2)}},
       Outer(false, L"服务器未返回结果")},
      // Batch WMS: only flag 1 fails.
      {"batch create refused",
       [] { return TradeUtils::CreateWmsTrades(L"1,2"); },
       {{kSync, Cmd({"1:wms", "1:create_wms_trade", "1:1,2"}), Answer({I(1), S("库存不足")})}},
       Wms(1, L"创建订单错误：库存不足")},
      {"batch cancel flag 2 is success",
       [] { return TradeUtils::CancelWmsTrades(L"3"); },
       {{kSync, Cmd({"1:wms", "1:cancel_wms_trade", "1:3"}), Answer({I(2), S("部分取消")})}},
       Wms(0, L"")},
      {"batch consign drops the text of a success",
       [] { return TradeUtils::ConsignWmsTrades(L"4,5"); },
       {{kSync, Cmd({"1:wms", "1:consign_wms_trade", "1:4,5"}), Answer({I(0), S("已发货")})}},
       Wms(0, L"")},
      {"batch consign refused with a NULL text",
       [] { return TradeUtils::ConsignWmsTrades(L"4"); },
       {{kSync, Cmd({"1:wms", "1:consign_wms_trade", "1:4"}), Answer({I(1), NullText()})}},
       Wms(1, L"订单发货错误：")},
      {"batch without an answer row",
       [] { return TradeUtils::ConsignWmsTrades(L"4"); },
       {{kSync, Cmd({"1:wms", "1:consign_wms_trade", "1:4"}), NoRow(2)}},
       Wms(1, L"服务器未返回结果")},
      // Per-order WMS query: flag 2 is a failure here.
      {"WMS query flag 2",
       [] { return TradeUtils::QueryOutsourcedTradeStatus(8); },
       {Type(5), {kSync, Cmd({"1:wms", "1:get_wms_trade_status", "3:8"}), Answer({I(2), S("WMS无此单")})}},
       Outer(false, L"WMS无此单")},
      {"WMS query success drops the text",
       [] { return TradeUtils::QueryOutsourcedTradeStatus(8); },
       {Type(5), {kSync, Cmd({"1:wms", "1:get_wms_trade_status", "3:8"}), Answer({I(0), S("已出库")})}},
       Outer(true, L"")},
      // Customs: success is {"code": 0} alone.
      {"customs close",
       [] { return TradeHgUtils::CloseHgTrade(3); },
       {{kSync, Cmd({"1:outer", "1:cancel_trade", "3:3"}), Answer({I(0), I(1), S("ok")})}},
       Map({{"code", 0}})},
      {"customs query refused",
       [] { return TradeHgUtils::QueryHgTradeStatus(3); },
       {{kSync, Cmd({"1:outer", "1:query_trade_by_no", "3:3"}), Answer({I(7), I(0), S("未申报")})}},
       Code(1, L"未申报")},
      {"customs close without an answer row",
       [] { return TradeHgUtils::CloseHgTrade(3); },
       {{kSync, Cmd({"1:outer", "1:cancel_trade", "3:3"}), NoRow(3)}},
       Code(99, L"关闭海关订单发生未知错误:服务器未返回结果")},
      // Waybill service of a pooled company.
      {"waybill fetch",
       [] { return TradeUtils::FetchWaybillNumbers(51); },
       {{kServiceCode, {"LogisticID=3:51"}, Answer({S("EMS-RM")})},
        {kSync, Cmd({"1:waybill", "1:get_waybill_list", "3:51", "3:100"}), Answer({I(0), S("已获取100个")})}},
       Outer(true, L"已获取100个")},
      {"waybill fetch refused",
       [] { return TradeUtils::FetchWaybillNumbers(51); },
       {{kServiceCode, {"LogisticID=3:51"}, Answer({S("YTO-RM")})},
        {kSync, Cmd({"1:waybill", "1:get_waybill_list", "3:51", "3:100"}), Answer({I(3), NullText()})}},
       Outer(false, L"获取物流单号失败:")},
      {"STO-RM-DJ is not fetched",
       [] { return TradeUtils::FetchWaybillNumbers(53); },
       {{kServiceCode, {"LogisticID=3:53"}, Answer({S("STO-RM-DJ")})}},
       Outer(false, L"尚不支持获取该物流公司的物流单号")},
  };
  // The name of the case goes into the trace because the comparisons sit in Check and would
  // otherwise not tell which row of the table failed.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Check(c.call, c.reqs, c.expected);
  }
}

TEST_F(OuterCommandsTest, RefundChecksSendNothing) {
  struct Case {
    std::function<TradeOpResult(int, const std::wstring&)> op;
    // The three operations share the message for a bad refund id but each has its own for an empty
    // text.
    const wchar_t* emptyMessage;
  };
  const Case cases[] = {{TradeUtils::RefuseRefund, L"拒绝退款留言不能为空!"},
                        {TradeUtils::ExamineRefund, L"审核留言不能为空!"},
                        {TradeUtils::CancelRefundExamine, L"拒绝审核通过留言不能为空!"}};
  // The id is checked before the text: -3 with an empty text gives -1, not -2. The empty request
  // list proves that neither check reaches the session. A text of blanks is not empty and is sent,
  // as the refusal case of the previous test shows.
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.emptyMessage));
    Check([&] { return c.op(0, L"x"); }, {}, Code(-1, L"无效的退款单号!"));
    Check([&] { return c.op(-3, L""); }, {}, Code(-1, L"无效的退款单号!"));
    Check([&] { return c.op(1, L""); }, {}, Code(-2, c.emptyMessage));
  }
}

TEST_F(OuterCommandsTest, SessionErrorsBecomeEachOperationsErrorResult) {
  // One error reply serves all cases, and its text must turn up in the result of each operation
  // that passes the message on. The WMS query replaces it with a fixed text.
  const DtiResultSet down = DtiResultSet::Error(1105, "平台服务不可用");
  struct Case {
    const char* what;
    std::function<json::value()> call;
    // Lookups that must succeed so that the run gets as far as the command. For a WMS submit these
    // are the warehouse type and the order's state.
    std::vector<Req> before;  // requests ahead of the failing command
    json::value expected;
  };
  const Case cases[] = {
      {"refund",
       [] { return TradeUtils::ExamineRefund(5, L"同意"); },
       {},
       Code(-99, L"操作异常:平台服务不可用")},
      {"push", [] { return TradeUtils::PushTradeToInterface(9); }, {}, Outer(false, L"平台服务不可用")},
      {"WMS query",
       [] { return TradeUtils::QueryOutsourcedTradeStatus(8); },
       {Type(5)},
       Outer(false, L"调用接口失败")},
      {"WMS submit",
       [] { return TradeUtils::DeliverOutsourcedTrade(8); },
       {Type(5), {kSubmitCheck, {"TradeID=3:8"}, Answer({I(0), I(0), I(55)})}},
       Outer(false, L"平台服务不可用")},
      {"outer submit",
       [] { return TradeUtils::DeliverOutsourcedTrade(8); },
       {Type(1), {kSubmitCheck, {"TradeID=3:8"}, Answer({I(0), I(0), I(51)})}},
       Outer(false, L"平台服务不可用")},
      {"WMS batch", [] { return TradeUtils::CreateWmsTrades(L"1"); }, {}, Wms(1, L"平台服务不可用")},
      {"customs close",
       [] { return TradeHgUtils::CloseHgTrade(3); },
       {},
       Code(99, L"关闭海关订单发生未知错误:平台服务不可用")},
      {"customs query",
       [] { return TradeHgUtils::QueryHgTradeStatus(3); },
       {},
       Code(99, L"查询申报单状态出现异常:平台服务不可用")},
      {"waybill fetch",
       [] { return TradeUtils::FetchWaybillNumbers(51); },
       {{kServiceCode, {"LogisticID=3:51"}, Answer({S("ZT-RM")})}},
       Outer(false, L"平台服务不可用")},
      {"LBP print data",
       [] { return TradeUtils::LoadLbpPrintData(L"TB1", 7, 1); },
       {},
       Code(-99, L"获取LBP或SOPL打印数据失败:平台服务不可用")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Req> reqs = c.before;
    // The failing command is appended to the lookups with its values unchecked, since the values
    // of each command are pinned in the other tests.
    reqs.push_back({kSync, {}, down, true});
    Check(c.call, reqs, c.expected);
  }

  // A failing type lookup reads as "not an outsourced order".
  Check([] { return TradeUtils::CancelOutsourcedTrade(8); }, {{kTypeSql, {"TradeID=3:8"}, down}},
        Outer(false, L"订单类型不正确"));

  // Logistics print swallows everything and shows nothing.
  qvtest::ScriptedResponder boxes;
  // These operations return nothing, so a failure could show itself just as an exception or a
  // message box; both are ruled out below.
  const std::function<void()> prints[] = {
      [] { TradeUtils::DealLogisticPrintTrades(L"1,2"); },
      [] { TradeUtils::CancelLogisticPrintTrades(L"1,2"); },
      [] { TradeUtils::RefreshLogisticTraces(L"SF1", 1); },
  };
  for (const auto& call : prints) {
    // The comma runs the void call and then yields an empty value, which gives the lambda the
    // return type Check asks for.
    Check([&] { return call(), json::value(); }, {{kSync, {}, down, true}}, std::nullopt);
    // The second reply has neither rows nor columns. Reading a flag from it must end as quietly as
    // the session error before.
    Check([&] { return call(), json::value(); }, {{kSync, {}, DtiResultSet(), true}},
          std::nullopt);  // no row
  }
  EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(OuterCommandsTest, LogisticsPrintCommands) {
  // Cancel and trace refresh read nothing, even when a row comes.
  Check([] { return TradeUtils::CancelLogisticPrintTrades(L"3,4"), json::value(); },
        {{kSync, Cmd({"1:logisticprint", "1:cancel_trade", "1:3,4"}), Answer({I(1), S("x")})}}, std::nullopt);
  // The answer carries flag 1, which would be a refusal elsewhere. No responder is set up here, as
  // the operation is not meant to look at the row.
  Check([] { return TradeUtils::RefreshLogisticTraces(L"SF123", 2), json::value(); },
        {{kSync, Cmd({"1:logisticprint", "1:logistic_trades", "1:SF123", "3:2"}), Answer({I(1), S("x")})}},
        std::nullopt);
  // A refusal of "deal_trade" is shown without owner; success shows nothing.
  qvtest::ScriptedResponder boxes;
  // The responder has no step announced for the accepted call. The count of one box at the end
  // covers both calls, so a box shown here would be noticed there.
  Check([] { return TradeUtils::DealLogisticPrintTrades(L"3,4"), json::value(); },
        {{kSync, Cmd({"1:logisticprint", "1:deal_trade", "1:3,4"}), Answer({I(0), S("已处理")})}},
        std::nullopt);
  // Announced before the call because the box is answered while the operation is still running.
  boxes.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"面单服务未开通").Buttons(win::MB_OK);
  Check([] { return TradeUtils::DealLogisticPrintTrades(L"3"), json::value(); },
        {{kSync, Cmd({"1:logisticprint", "1:deal_trade", "1:3"}), Answer({I(1), S("面单服务未开通")})}},
        std::nullopt);
  // No pending step means the announced box did appear, with this caption, text and buttons.
  EXPECT_EQ(boxes.PendingSteps(), 0u);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].owner, nullptr);
}

TEST_F(OuterCommandsTest, CommandFormsAndAnswerCells) {
  // The asynchronous form: push type first, nothing read back.
  Check([] { return ExtCommand("trade", "sync_bytid").Arg(12).Arg(L"TB1").Post(7), json::value(); },
        {{"sys_ext_asyn_cmd", Cmd({"3:7", "1:trade", "1:sync_bytid", "3:12", "1:TB1"}),
          DtiResultSet::Affected(0)}},
        std::nullopt);

  // A NULL integer keeps its start value; a NULL text reads empty.
  int code = 7, flag = 8;
  // The three start values differ from anything the answer brings, so a variable that was kept can
  // be told from one that was written.
  std::wstring text = L"start";
  Check(
      [&] {
        // Answer takes the variables in column order and Run fills them: code belongs to the first
        // column, flag to the second and text to the third. The variables must outlive the call to
        // Run.
        ExtCommand("outer", "deliver_order").Arg(1).Answer(code).Answer(flag).Answer(text).Run();
        return json::value();
      },
      {{kSync, Cmd({"1:outer", "1:deliver_order", "3:1"}), Answer({DtiValue::Null(4), I(3), NullText()})}},
      std::nullopt);
  // The NULL integer left the 7 in place. An operation that treats 0 as success must therefore
  // start its code with another value, or a NULL flag would read as accepted.
  EXPECT_EQ(code, 7);
  EXPECT_EQ(flag, 3);
  // A NULL text does overwrite its start value, unlike the integer above.
  EXPECT_EQ(text, L"");

  // An answer with fewer columns than the operation reads is an error, not success.
  Start();
  // The push reads a flag and a text, but this row ends after the flag. The flag is 0, which means
  // accepted, so the result would be a success if the missing column were ignored.
  script->Expect(kSync, Answer({I(0)}));
  // With true as the fallback, a result that lacks the flag fails the test instead of passing as a
  // failure.
  EXPECT_FALSE(TradeUtils::PushTradeToInterface(9).get_item("bSuccess").get(true));
}

// Submit, cancel and query of one outsourced order over warehouse type and outer
// state. Order 8 throughout.
TEST_F(OuterCommandsTest, OutsourcedDispatch) {
  // The cells follow the columns of the statement: state, in-progress flag, warehouse. Most cases
  // change the state alone, so the order is idle and in warehouse 50 unless told otherwise.
  auto submit = [](int status, int operating = 0, int warehouse = 50) {
    return Req{kSubmitCheck, {"TradeID=3:8"}, Answer({I(status), I(operating), I(warehouse)})};
  };
  // The first argument picks the statement, and with it which number the operation is expected to
  // read. The number is given per case because it must come back in the cancel command.
  auto cancel = [](bool outerNo, int status, std::string number, int operating = 0, int warehouse = 50) {
    return Req{outerNo ? kCancelOuterNo : kCancelOwnNo,
               {"TradeID=3:8"},
               Answer({I(status), S(std::move(number)), I(operating), I(warehouse)})};
  };
  // A futures order has its state in one column; nullopt stands for an order without a row.
  auto futures = [](std::optional<int> status) {
    return Req{kFuturesCheck, {"tradeid=3:8"}, status ? Answer({I(*status)}) : NoRow(1)};
  };
  // The 50 is the warehouse that the submit helper answers by default. A case that sets another
  // warehouse would need its own command here.
  auto deliverCmd = [](DtiResultSet reply) {
    return Req{kSync, Cmd({"1:outer", "1:deliver_order", "3:50", "3:1", "3:8"}), std::move(reply)};
  };
  // The number is sent as text and the kind as an integer. Kind is 1 for warehouse types 1, 3 and
  // 7 and 3 for type 9.
  auto cancelCmd = [](std::string number, int kind, DtiResultSet reply) {
    return Req{kSync, Cmd({"1:outer", "1:cancel_order", "3:50", "1:" + number, "3:" + std::to_string(kind)}),
               std::move(reply)};
  };
  // The WMS commands carry the order id, so the number read by the cancel check does not appear in
  // the request.
  auto wms = [](const char* method, DtiResultSet reply) {
    return Req{kSync, Cmd({"1:wms", std::string("1:") + method, "3:8"}), std::move(reply)};
  };
  // The function names decay to plain pointers, which matches the op member of the table below.
  const auto deliver = TradeUtils::DeliverOutsourcedTrade;
  const auto cancelOp = TradeUtils::CancelOutsourcedTrade;
  const auto query = TradeUtils::QueryOutsourcedTradeStatus;
  // Despite its name, noCall is the plain success result with an empty text. It is also expected
  // after a WMS command that was sent and accepted; whether a command goes out is told by the
  // request list of the case.
  const json::value busy = Outer(false, L"订单正在处理"), wrongState = Outer(false, L"订单状态不对"),
                    wrongType = Outer(false, L"订单类型不正确"), noCall = Outer(true, L"");
  struct Case {
    const char* what;
    OuterOpResult (*op)(int);
    // The list ends where the operation must stop. A case that lists just the type lookup and the
    // state check proves that the outer system was not contacted.
    std::vector<Req> reqs;
    json::value expected;
  };
  // The type picks the route. Types 1, 3 and 9 talk to the outer system, type 5 to the WMS, type 7
  // can be cancelled but not submitted, and type 10 is cancelled on its local state. The outer
  // system's answer is accepted when its first cell is 10 for a submit or 11 for a cancel; its
  // flag then becomes bSuccess unchanged. Any other code gives the unknown-error result, even with
  // flag 1.
  const Case cases[] = {
      // Types without the operation, and orders outside status 10.
      {"not outsourced: submit", deliver, {Type(-1)}, wrongType},
      {"not outsourced: cancel", cancelOp, {Type(-1)}, wrongType},
      {"not outsourced: query", query, {Type(-1)}, wrongType},
      {"type 7 has no submit", deliver, {Type(7)}, wrongType},
      {"type 2 has no cancel", cancelOp, {Type(2)}, wrongType},
      {"type 1 has no query", query, {Type(1)}, wrongType},
      // Outer submit.
      {"submit: no order row", deliver, {Type(1), {kSubmitCheck, {"TradeID=3:8"}, NoRow(3)}}, busy},
      {"submit: in progress", deliver, {Type(1), submit(0, 1)}, busy},
      {"type 1 resubmit after failure",
       deliver,
       {Type(1), submit(9), deliverCmd(Answer({I(10), I(1), S("递交成功")}))},
       OuterFlag(1, L"递交成功")},
      {"type 1 shipped", deliver, {Type(1), submit(8)}, wrongState},
      {"type 3 flag 0 comes back as integer 0",
       deliver,
       {Type(3), submit(12), deliverCmd(Answer({I(10), I(0), S("仓库拒收")}))},
       OuterFlag(0, L"仓库拒收")},
      {"type 9 answered with another code",
       deliver,
       {Type(9), submit(2), deliverCmd(Answer({I(12), I(1), S("x")}))},
       Outer(false, L"未知错误")},
      {"type 9 state 3", deliver, {Type(9), submit(3)}, wrongState},
      // WMS submit and cancel.
      {"WMS submit", deliver, {Type(5), submit(1), wms("create_wms_trade", Answer({I(0), S("ok")}))}, noCall},
      {"WMS submit refused",
       deliver,
       {Type(5), submit(0), wms("create_wms_trade", Answer({I(1), S("缺货")}))},
       Outer(false, L"缺货")},
      {"WMS submit when scanned", deliver, {Type(5), submit(5)}, wrongState},
      {"WMS cancel awaiting submit", cancelOp, {Type(5), cancel(false, 1, "QT8")}, noCall},
      {"WMS cancel when packed",
       cancelOp,
       {Type(5), cancel(false, 6, "QT8")},
       Outer(false, L"该状态下不允许驳回审核")},
      {"WMS cancel sends the id",
       cancelOp,
       {Type(5), cancel(false, 2, "QT8"), wms("cancel_wms_trade", Answer({I(0), S("")}))},
       noCall},
      {"WMS cancel in progress", cancelOp, {Type(5), cancel(false, 2, "QT8", 1)}, busy},
      // Outer cancel.
      {"cancel: no order row", cancelOp, {Type(1), {kCancelOuterNo, {"TradeID=3:8"}, NoRow(4)}}, busy},
      {"type 1 awaiting submit", cancelOp, {Type(1), cancel(true, 0, "KJ8")}, noCall},
      {"type 1 submit failed", cancelOp, {Type(1), cancel(true, 9, "KJ8")}, noCall},
      {"type 1 shipped: no cancel", cancelOp, {Type(1), cancel(true, 8, "KJ8")}, wrongState},
      {"type 1 being submitted", cancelOp, {Type(1), cancel(true, -1, "KJ8")}, wrongState},
      {"type 1 cancel by outer number",
       cancelOp,
       {Type(1), cancel(true, 1, "KJ8"), cancelCmd("KJ8", 1, Answer({I(11), I(1), S("已取消")}))},
       OuterFlag(1, L"已取消")},
      {"type 1 cancel with another code",
       cancelOp,
       {Type(1), cancel(true, 1, "KJ8"), cancelCmd("KJ8", 1, Answer({I(10), I(1), S("x")}))},
       Outer(false, L"未知错误")},
      {"type 3 flag 1: no mark",
       cancelOp,
       {Type(3), cancel(false, 1, "QT8"), cancelCmd("QT8", 1, Answer({I(11), I(1), S("已取消")}))},
       OuterFlag(1, L"已取消")},
      {"type 3 flag 2 writes the mark",
       cancelOp,
       {Type(3),
        cancel(false, 1, "QT8"),
        cancelCmd("QT8", 1, Answer({I(11), I(2), S("取消中")})),
        {kCancelMark, {"ChkMsg=1:取消中", "TradeID=3:8"}}},
       OuterFlag(2, L"取消中")},
      {"type 3 mark fails after the outer system accepted",
       cancelOp,
       {Type(3),
        cancel(false, 1, "QT8"),
        cancelCmd("QT8", 1, Answer({I(11), I(2), S("取消中")})),
        {kCancelMark,
         {"ChkMsg=1:取消中", "TradeID=3:8"},
         DtiResultSet::Error(1205, "Lock wait timeout exceeded")}},
       Outer(false, L"Lock wait timeout exceeded")},
      {"type 3 submit failed", cancelOp, {Type(3), cancel(false, 12, "QT8")}, noCall},
      {"type 3 cancelling", cancelOp, {Type(3), cancel(false, 11, "QT8")}, wrongState},
      {"type 3 cancel failed", cancelOp, {Type(3), cancel(false, 13, "QT8")}, wrongState},
      {"type 7 awaiting submit", cancelOp, {Type(7), cancel(false, 0, "QT8")}, noCall},
      {"type 7 awaiting shipment",
       cancelOp,
       {Type(7), cancel(false, 1, "QT8"), cancelCmd("QT8", 1, Answer({I(11), I(1), S("")}))},
       OuterFlag(1, L"")},
      {"type 7 any other state", cancelOp, {Type(7), cancel(false, 2, "QT8")}, wrongState},
      {"type 9 cancel sends kind 3",
       cancelOp,
       {Type(9), cancel(true, 1, "QM8"), cancelCmd("QM8", 3, Answer({I(11), I(1), S("ok")}))},
       OuterFlag(1, L"ok")},
      {"type 9 refused by the warehouse", cancelOp, {Type(9), cancel(true, 2, "QM8")}, noCall},
      {"type 9 completed", cancelOp, {Type(9), cancel(true, 6, "QM8")}, wrongState},
      {"type 9 in progress", cancelOp, {Type(9), cancel(true, 1, "QM8", 2)}, busy},
      // Futures warehouse: never a command.
      {"futures awaiting goods check", cancelOp, {Type(10), futures(0)}, noCall},
      {"futures awaiting shipment",
       cancelOp,
       {Type(10), futures(2)},
       Outer(false, L"期货订单状态是待发货，请在期货订单管理界面撤销验货后，再驳回审核！")},
      {"futures without a row",
       cancelOp,
       {Type(10), futures(std::nullopt)},
       Outer(false, L"期货订单状态错误")},
  };
  // A non-zero in-progress flag blocks the order whatever its state: the cases use 1 and 2, and
  // both give the busy result. A missing order row gives the same result.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Check([&] { return c.op(8); }, c.reqs, c.expected);
  }
}

TEST_F(OuterCommandsTest, WaybillKindByExactCode) {
  struct Case {
    std::optional<std::string> code;  // nullopt: no company row
    // 1 is a pooled number source, 2 a listed code outside that group, and 0 everything else.
    int kind;
  };
  // The comparison is exact. Lower case, a trailing blank, an empty code and a missing row all
  // give 0, and STO-RM-DJ must not be taken for STO-RM though it begins with it.
  const Case cases[] = {{"EMS-RM", 1},    {"ZT-RM", 1}, {"STO-RM", 1},    {"YTO-RM", 1},
                        {"STO-RM-DJ", 2}, {"PDD", 2},   {"YTO-RM-TS", 2}, {"sto-rm", 0},
                        {"STO-RM ", 0},   {"", 0},      {std::nullopt, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code.value_or("<no row>"));
    Start();
    // An empty code and a missing row are set up as different replies, one row with an empty cell
    // against no row, and must lead to the same kind.
    script->Expect(kServiceCode, c.code ? Answer({S(*c.code)}) : NoRow(1));
    EXPECT_EQ(TradeUtils::GetWaybillKind(4), c.kind);
    ExpectScriptDone();
  }
  Start();
  // A session error is swallowed and reads as kind 0, so a caller cannot tell it from a company
  // without a waybill service.
  script->Expect(kServiceCode, DtiResultSet::Error(1146, "Table doesn't exist"));
  EXPECT_EQ(TradeUtils::GetWaybillKind(4), 0);
}

TEST_F(OuterCommandsTest, StoRmNumbersWithinTheGrantedRange) {
  // The four columns are the first number, the last number, the pattern and the switch that skips
  // the pattern. The code is part of the condition, so a company with another code gives no row
  // and reports a missing grant.
  const char kAccount[] =
      "SELECT CustomerID,CustomerPwd,RegMailNO,bUnChkRegExp FROM g_cfg_logisticlist WHERE "
      "LogisticID=:LogisticID "
      "AND ErpLogisticCode='STO-RM'";
  // The newest number is the one inserted last, by RecID, not the largest one. It may lie outside
  // the present range when the range was changed since.
  const char kNewest[] =
      "SELECT PostID FROM g_logistic_postlist WHERE LogisticID=:LogisticID ORDER BY RecID DESC LIMIT 1";
  struct Case {
    const char* what;
    std::optional<std::vector<std::string>> account;  // first, last, pattern; nullopt: no row
    // The bUnChkRegExp cell; 1 lets a range through although its numbers miss the pattern.
    int skip;
    std::optional<std::string> newest;  // nullopt: not read; "": empty pool
    std::string from, to;               // numbers expected in the insert; empty: no insert
    const wchar_t* error;               // nullptr: success; L"?": any text
  };
  // At most 100 numbers are made per run, starting after the newest: 0001000 with an empty pool
  // gives 0001001 to 0001100, and the first number itself is not handed out. The end is cut at the
  // last number, so 0009996 leaves three, 0009997 to 0009999. An equal range counts as swapped.
  // The pattern is searched for, not matched in full: "80" is found inside both 268000 and 268090,
  // while "^1" fits 1000 but not 2000.
  const Case cases[] = {
      {"empty pool starts after the first, padded",
       {{"0001000", "0009999", ""}},
       0,
       "",
       "0001001",
       "0001100",
       nullptr},
      {"newest outside the range starts again",
       {{"0001000", "0009999", ""}},
       0,
       "0000500",
       "0001001",
       "0001100",
       nullptr},
      {"newest is last - 3", {{"0001000", "0009999", ""}}, 0, "0009996", "0009997", "0009999", nullptr},
      {"newest is last", {{"0001000", "0009999", ""}}, 0, "0009999", "", "", L"授权的物流单号已用完"},
      {"swapped range", {{"0009999", "0001000", ""}}, 0, std::nullopt, "", "", L"授权信息填反"},
      {"equal range", {{"0001000", "0001000", ""}}, 0, std::nullopt, "", "", L"授权信息填反"},
      {"pattern misses the last",
       {{"1000", "2000", "^1"}},
       0,
       std::nullopt,
       "",
       "",
       L"物流单号不符合正则表达式规则"},
      {"pattern miss skipped", {{"1000", "2000", "^1"}}, 1, "1998", "1999", "2000", nullptr},
      {"pattern found inside both", {{"268000", "268090", "80"}}, 0, "268088", "268089", "268090", nullptr},
      {"pattern RE2 cannot compile", {{"1000", "2000", "(1"}}, 0, std::nullopt, "", "", L"?"},
      {"no STO-RM account", std::nullopt, 0, std::nullopt, "", "", L"该物流公司没授权"},
      {"empty last", {{"1000", "", ""}}, 0, std::nullopt, "", "", L"该物流公司没授权"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start();
    script->Expect(kAccount,
                   c.account ? Answer({S((*c.account)[0]), S((*c.account)[1]), S((*c.account)[2]), I(c.skip)})
                             : NoRow(4));
    // Three states are told apart: nullopt means the range was refused before the pool is read, an
    // empty text means the pool has no row, and anything else is the newest number.
    if (c.newest) script->Expect(kNewest, c.newest->empty() ? NoRow(1) : Answer({S(*c.newest)}));
    Texts uses;
    if (!c.from.empty()) {
      script->Expect("");
      // The company id is bound once and shared by all value groups, followed by one number per
      // group.
      uses.push_back("LogisticID=3:52");
      const long long from = std::stoll(c.from), to = std::stoll(c.to);
      for (long long n = from; n <= to; ++n) {
        std::string digits = std::to_string(n);
        // Leading zeros are lost in the integer and put back to the width of the first expected
        // number: 1001 has four digits against seven in 0001001, so three zeros go in front. The
        // std::min keeps the unsigned subtraction from wrapping when a number has more digits than
        // that width.
        digits.insert(0, c.from.size() - std::min(c.from.size(), digits.size()), '0');
        // Parameters count from 1: with a start of 9997, the number 9999 is bound as PostID3.
        uses.push_back("PostID" + std::to_string(n - from + 1) + "=1:" + digits);
      }
    }
    const OuterOpResult r = TradeUtils::GenerateStoRmWaybillNumbers(52);
    ExpectScriptDone();
    if (!c.error) {
      EXPECT_TRUE(r == Outer(true, L"")) << Show(r);
    } else {
      EXPECT_EQ(r.get_item("bSuccess"), json::value(false));
      // The text for a broken pattern comes from the regex library, so the test asks just that
      // there is one and does not fix its wording.
      if (std::wstring(c.error) == L"?")
        EXPECT_FALSE(r.get_item("ErrorMsg").get_chars().empty());
      else
        EXPECT_EQ(r.get_item("ErrorMsg").get_chars(), c.error);
    }
    if (!c.from.empty()) {
      const auto sent = script->Requests();
      // Guards the calls to back() below, which have no defined result on an empty list.
      ASSERT_FALSE(sent.empty());
      // The insert is the last request of the run. Its values fix how many numbers were sent and
      // that none is missing or repeated.
      EXPECT_EQ(sent.back().UseTexts(), uses);
      // The start of the statement is compared because the number of value groups varies with the
      // range. The compared part holds two groups, so a case that leaves a single number to hand
      // out would not match it.
      EXPECT_EQ(sent.back().sql.rfind("INSERT IGNORE INTO g_logistic_postlist(LogisticID,PostID) values"
                                      "(:LogisticID,:PostID1),(:LogisticID,:PostID2)",
                                      0),
                0u);
    }
  }
}

TEST_F(OuterCommandsTest, LbpPrintDataFromThePlatformsAnswer) {
  // The command carries the 1 and the number TB77; the order id 77 is not sent to the platform and
  // appears just in the insert.
  const Texts cmd = Cmd({"1:trade", "1:get_print_data", "3:1", "1:TB77"});
  // Loading again for the same order replaces the four texts, because the statement updates on a
  // duplicate key. LbpDataLoaded is written as 1 in both branches.
  const char kInsert[] =
      "INSERT INTO g_trade_extend(TradeID, LbpDataLoaded, LbpSendAlarmFlag, LbpCky2Name, LbpPartner, "
      "LbpSndTime)VALUES(:TradeID, 1,:LbpSendAlarmFlag, :LbpCky2Name, :LbpPartner, :LbpSndTime) ON DUPLICATE "
      "KEY "
      "UPDATE LbpDataLoaded=1, LbpSendAlarmFlag=VALUES(LbpSendAlarmFlag), LbpCky2Name=VALUES(LbpCky2Name), "
      "LbpPartner=VALUES(LbpPartner), LbpSndTime=VALUES(LbpSndTime)";
  // All cases share this call, so the differences between them come from the platform's answer
  // alone. In the accepted answer, partner is the number 7 and not a text, so it is stored and
  // returned as empty.
  auto call = [] { return TradeUtils::LoadLbpPrintData(L"TB77", 77, 1); };
  // Accepted: the four texts stored and returned; a missing or non-text member is empty.
  Check(
      call,
      {{kSync, cmd,
        Answer({S(
            R"({"status":0,"bf_deli_good_glag":"1","cky2_name":"杭州仓","partner":7,"cod_time_name":"当日达"})")})},
       {kInsert,
        {"TradeID=3:77", "LbpSendAlarmFlag=1:1", "LbpCky2Name=1:杭州仓",
         "LbpPartner=1:", "LbpSndTime=1:当日达"}}},
      Map({{"code", 0},
           {"LbpSendAlarmFlag", L"1"},
           {"LbpCky2Name", L"杭州仓"},
           {"LbpPartner", L""},
           {"LbpSndTime", L"当日达"}}));
  struct Case {
    const char* what;
    DtiResultSet answer;
    json::value expected;
  };
  // Acceptance needs status as the integer 0: a missing status and the text "0" are both refusals.
  // A refusal without msg, an unreadable answer and a NULL cell give -1 with an empty text,
  // whereas a missing row is an error with -99 and a prefix.
  const Case refused[] = {
      {"refused with its text", Answer({S(R"({"status":3,"msg":"订单不是LBP订单"})")}),
       Code(-1, L"订单不是LBP订单")},
      {"no status", Answer({S(R"({"msg":"缺少状态"})")}), Code(-1, L"缺少状态")},
      {"text status", Answer({S(R"({"status":"0","cky2_name":"x"})")}), Code(-1, L"")},
      {"not JSON", Answer({S("<html>502</html>")}), Code(-1, L"")},
      {"NULL answer", Answer({NullText()}), Code(-1, L"")},
      {"no answer row", NoRow(1), Code(-99, L"获取LBP或SOPL打印数据失败:服务器未返回结果")},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.what);
    // The command is the sole request listed, so a refusal must not write to g_trade_extend.
    Check(call, {{kSync, cmd, c.answer}}, c.expected);
  }
  // The platform accepted, but the texts could not be stored. The result is then the error and not
  // the data, so a caller never gets texts that the database does not hold.
  Check(call,
        {{kSync, cmd, Answer({S(R"({"status":0})")})},
         {kInsert, {}, DtiResultSet::Error(1406, "Data too long for column 'LbpPartner'"), true}},
        Code(-99, L"获取LBP或SOPL打印数据失败:Data too long for column 'LbpPartner'"));
}

TEST_F(OuterCommandsTest, PackageCodesStopAtTheFirstRefusedShop) {
  // The setting is read first and decides whether any shop is looked up.
  const char kSetting[] = "SELECT CfgValue FROM g_cfg_sys WHERE CfgKey=:CfgKey";
  const Texts settingUses = {"CfgKey=1:trade_bPrintPackageCode"};
  const char kUpdate[] = "update g_cfg_shoplist SET TopPackageCode = :TopPackageCode WHERE ShopID = :ShopID";
  // Package codes come from the same command as the print data, with the shop id in front and an
  // empty text where an order number would go.
  auto shopCmd = [](int shop, const char* answer) {
    return Req{kSync, Cmd({"1:trade", "1:get_print_data", "3:" + std::to_string(shop), "1:"}),
               Answer({S(answer)})};
  };
  // Builds the lookup's reply, one row per shop. The operation follows these rows, not the ids it
  // was given, so the double 2 in the argument leads to one command at most.
  auto shops = [](std::vector<int> ids) {
    std::vector<std::vector<DtiValue>> rows;
    for (int id : ids) rows.push_back({DtiValue::Int(id, 4)});
    return qvtest::TradeScriptTest::Rows({{"ShopID", 4}}, rows);
  };
  // The ids are written into the text as they were passed, the double 2 included, which is why
  // this request has no bound values.
  const std::string shopSql =
      "SELECT ShopID FROM g_cfg_shoplist WHERE ShopID IN(1,2,2,3) AND (ShopType = 1 OR ShopType = 2) AND "
      "TopPackageCode = ''";
  // The result when there is nothing to do. It uses status and msg, not code and msg as the
  // refunds do.
  const json::value done = Map({{"status", 0}, {"msg", L""}});

  // An empty list ends before the setting is read, hence no request at all.
  Check([] { return TradeUtils::LoadTopPackageCodes({}); }, {}, done);
  Check(
      [] {
        // With the setting at "0" the run stops after one request and still counts as a success.
        return TradeUtils::LoadTopPackageCodes({1, 2});
      },
      {{kSetting, settingUses, Answer({S("0")})}}, done);
  Check(
      [] {
        // Shop 1 gets its code stored before shop 2 is asked. Shop 2 is refused, so shop 3 from
        // the lookup is not asked, and no request takes back what shop 1 got. The platform's
        // status 5 comes out as 1, with its text behind a prefix.
        return TradeUtils::LoadTopPackageCodes({1, 2, 2, 3});
      },
      {{kSetting, settingUses, Answer({S("1")})},
       {shopSql, {}, shops({1, 2, 3})},
       shopCmd(1, R"({"status":0,"qrcodeurl":"https://qr/1"})"),
       {kUpdate, {"TopPackageCode=1:https://qr/1", "ShopID=3:1"}},
       shopCmd(2, R"({"status":5,"msg":"店铺未授权"})")},
      Map({{"status", 1}, {"msg", L"获取包裹码失败:店铺未授权"}}));
  // A failure while one shop is handled comes back without prefix.
  Check(
      [] {
        // The answer for shop 1 has no qrcodeurl, which is written as an empty code and not
        // treated as a refusal. The write then fails, and shop 3 is not asked.
        return TradeUtils::LoadTopPackageCodes({1, 2, 2, 3});
      },
      {{kSetting, settingUses, Answer({S("1")})},
       {shopSql, {}, shops({1, 3})},
       shopCmd(1, R"({"status":0})"),
       {kUpdate,
        {"TopPackageCode=1:", "ShopID=3:1"},
        DtiResultSet::Error(1205, "Lock wait timeout exceeded")}},
      Map({{"status", 1}, {"msg", L"Lock wait timeout exceeded"}}));
  // The shop lookup's failure reaches the caller.
  Start();
  script->Expect(kSetting, Answer({S("1")}));
  // An error in the lookup happens before any shop is handled and escapes as an exception, whereas
  // an error inside the handling of a shop is turned into a result.
  script->Expect(shopSql, DtiResultSet::Error(1146, "Table doesn't exist"));
  EXPECT_THROW(TradeUtils::LoadTopPackageCodes({1, 2, 2, 3}), std::exception);
}

class CustomerPickerTest : public qvtest::ServicesWindowTest {
 protected:
  qvtest::StandInWindows standIns;
};

TEST_F(CustomerPickerTest, ReturnsTheChosenRecordIdOrZero) {
  struct Case {
    const char* what;
    // How the window closed: 1 is a choice, 2 is a close without one.
    int result;
    // What the window writes back; nullopt leaves the map without a recid.
    std::optional<json::value> recid;
    int expected;
  };
  // The id counts just when the window closed with 1 and recid is an integer. The second row has a
  // valid 42 but no choice, and the last has "42" as text; both give 0.
  const Case cases[] = {
      {"chosen", 1, json::value(42), 42},
      {"closed without a choice", 2, json::value(42), 0},
      {"no recid", 1, std::nullopt, 0},
      {"recid as text", 1, json::value(L"42"), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::wstring seen;
    // The window's parameter is a map used in both directions: the caller puts orderfrom in, the
    // window adds recid, and the caller reads it after the window has closed.
    standIns.Register("TradeHgCustomerSelectWindow", c.result, [&](const qvtest::StandInRun&, void* param) {
      auto* map = static_cast<json::value*>(param);
      // Copied before recid is added, so the text shows what the caller passed and nothing else.
      seen = map->to_string();
      if (c.recid) map->set_item("recid", *c.recid);
    });
    EXPECT_EQ(TradeHgUtils::SelectHgCustomer(nullptr, 3), c.expected);
    // The second argument of the call, 3, must reach the window as the sole member of the map.
    EXPECT_EQ(seen, LR"({"orderfrom":3})");
  }
}

}  // namespace
