// Print marks of waybills over a scripted server: what each order gets bound, the log
// prefix, unknown orders, the rollback of a failing status report, and the caller's
// list that changes only after the commit.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/print/html_print.h"
#include "platform/base/textconv.h"
#include "services/trade_script_fixture.h"
#include "services/waybill_print/waybill_marks.h"

namespace waybill_marks_test {

using htmlayout::dom::element;
using qvtest::DtiResultSet;
using qvtest::DtiValue;


// The ids 7, 3, 9 are out of numeric order on purpose: a position taken from sorted ids or an IN
// list that was reordered would show up in the expectations.
const char kList[] =
    "<html><body><table id=\"list\">"
    "<tr rec_id=\"7\"><td field=\"bPrintExpress\">否</td><td field=\"PrintBatchNO\"></td>"
    "<td field=\"PrintOrder\">0</td></tr>"
    "<tr rec_id=\"3\"><td field=\"bPrintExpress\">否</td><td field=\"PrintBatchNO\"></td>"
    "<td field=\"PrintOrder\">0</td></tr>"
    "<tr rec_id=\"9\"><td field=\"bPrintExpress\">否</td><td field=\"PrintBatchNO\"></td>"
    "<td field=\"PrintOrder\">0</td></tr>"
    "</table></body></html>";

class WaybillMarksTest : public qvtest::TradeScriptTest {
 protected:
  // The base fixture comes first. A failed ASSERT here keeps gtest from running the test body, so
  // the tests can use list_ without checking it again.
  void SetUp() override {
    TradeScriptTest::SetUp();
    ASSERT_TRUE(page_.LoadHtml(L"app:/print/list.html", kList));
    list_ = page_.root().find_first(L"#list");
    ASSERT_TRUE(list_);
  }
  // Print order, batch cell, flag attribute and flag cell of the list's row.
  std::wstring RowState(int id) const {
    // The row has to exist. A missing flag attribute reads as "-", which tells an untouched row
    // from one whose flag was set to "0". Row 7 starts as "-|否||0" and, marked first with
    // numbering, becomes "1|是|PC20261219080102|1".
    element row = list_.find_first(L":root > tr[rec_id=\"" + std::to_wstring(id) + L"\"]");
    return row.get_attribute(L"data-bPrintExpress", L"-") + L"|" + row.find_first(L"[field=bPrintExpress]").text() +
           L"|" + row.find_first(L"[field=PrintBatchNO]").text() + L"|" +
           row.find_first(L"[field=PrintOrder]").text();
  }
  // printFlag and form keep the defaults of WaybillMarkRequest. Tests that need another flag or
  // log form set it on the returned request.
  WaybillMarkRequest Request(std::vector<int> ids, bool numbering) const {
    WaybillMarkRequest r;
    r.tradeIds = std::move(ids);
    r.batchNo = L"PC20261219080102";
    r.name = L"顺丰模板";
    r.list = list_;
    r.numbering = numbering;
    return r;
  }
  // Drops the transaction statements, so the tests can index the rest. For three known ids, 0 to 2
  // are the updates, 3 is the log statement, 4 and 5 are the status reports. An update that
  // affects no row adds a count query behind it and shifts what follows.
  std::vector<qvtest::DtiRequest> Executes() const {
    std::vector<qvtest::DtiRequest> out;
    for (const auto& r : script->Requests())
      if (r.sql != "START TRANSACTION" && r.sql != "COMMIT" && r.sql != "ROLLBACK") out.push_back(r);
    return out;
  }
  // The bound values, without their names and types.
  static std::vector<std::string> Values(const qvtest::DtiRequest& r) {
    std::vector<std::string> out;
    // Cuts at the first colon only, so a value that holds colons itself stays whole: "=1:zhang"
    // gives "zhang".
    for (const std::string& u : r.UseTexts()) out.push_back(u.substr(u.find(':') + 1));
    return out;
  }
  static std::string Uses(const qvtest::DtiRequest& r) {
    std::string s;
    for (const std::string& u : r.UseTexts()) s += (s.empty() ? "" : " ") + u;
    return s;
  }

  // list_ is looked up inside this page, so each LoadHtml needs a new find_first before list_ is
  // used again.
  htmlayout::CCoolPrint page_;
  element list_;
};

TEST_F(WaybillMarksTest, EachOrderGetsItsPositionOneLogLineAndTheStatusReports) {
  struct Case {
    bool numbering;
    std::wstring flag;
    std::vector<std::wstring> rows;  // list rows 7, 3, 9 afterwards
  } cases[] = {
      {true, L"1", {L"1|是|PC20261219080102|1", L"1|是|PC20261219080102|2", L"1|是|PC20261219080102|3"}},
      {false, L"1", {L"1|是|PC20261219080102|0", L"1|是|PC20261219080102|0", L"1|是|PC20261219080102|0"}},
      // a courier whose flag stays unset: batch and position, the flag cell keeps its text
      {true, L"0", {L"0|否|PC20261219080102|1", L"0|否|PC20261219080102|2", L"0|否|PC20261219080102|3"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "numbering " << c.numbering << " flag " << qv::WideToUtf8(c.flag));
    // The case before has already marked the rows, so every case starts from a fresh page and
    // looks the list up again.
    ASSERT_TRUE(page_.LoadHtml(L"app:/print/list.html", kList));
    list_ = page_.root().find_first(L"#list");
    Start();
    script->Expect("START TRANSACTION");
    // The empty text leaves the statement open here; its SQL is examined after the run. One
    // affected row proves that the order exists, so no count query follows.
    for (int i = 0; i < 3; ++i) script->Expect("", DtiResultSet::Affected(1));
    // All three log lines are written by a single statement, hence three affected rows.
    script->Expect("", DtiResultSet::Affected(3));
    script->Expect("CALL SP_TRADE_TOPSTATUS(@P_PrintSendbill_ResultCode, ?, 6, NULL)");
    script->Expect("CALL SP_TRADE_TOPSTATUS(@P_PrintSendbill_ResultCode, ?, 8, NULL)");
    script->Expect("COMMIT");
    WaybillMarkRequest request = Request({7, 3, 9}, c.numbering);
    request.printFlag = c.flag;
    EXPECT_TRUE(MarkWaybillsPrinted(request).empty());
    ExpectScriptDone();

    const auto ex = Executes();
    // Fatal on purpose, because the indexes below would run past the end of a shorter vector.
    ASSERT_EQ(ex.size(), 6u);
    const std::string flag = qv::WideToUtf8(c.flag);
    const int ids[] = {7, 3, 9};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(ex[i].sql.find("INSERT"), std::string::npos) << "an unknown id must not become an order";
      EXPECT_NE(ex[i].sql.find("WHERE TradeID=?"), std::string::npos);
      // Without numbering the update must not name PrintOrder at all, which is why the second case
      // keeps 0 in that cell.
      EXPECT_EQ(ex[i].sql.find("PrintOrder") != std::string::npos, c.numbering) << ex[i].sql;
      // The values are compared in binding order, and "7" here is the user's id, not the order's.
      // With numbering and flag 1, the third update binds 1, PC20261219080102, 7, zhang, 3, 9.
      std::vector<std::string> expect{flag, "PC20261219080102", "7", "zhang"};
      if (c.numbering) expect.push_back(std::to_string(i + 1));
      expect.push_back(std::to_string(ids[i]));
      EXPECT_EQ(Values(ex[i]), expect);
    }
    EXPECT_NE(ex[3].sql.find("WHERE TradeID IN (7,3,9)"), std::string::npos) << ex[3].sql;
    EXPECT_NE(Uses(ex[3]).find("打印物流单：顺丰模板 批次：PC20261219080102 打印序："), std::string::npos)
        << Uses(ex[3]);
    // Each status report runs once for the whole run and gets the ids as one bound text, in print
    // order.
    EXPECT_NE(Uses(ex[4]).find("7,3,9"), std::string::npos);
    EXPECT_NE(Uses(ex[5]).find("7,3,9"), std::string::npos);
    EXPECT_EQ(RowState(7), c.rows[0]);
    EXPECT_EQ(RowState(3), c.rows[1]);
    EXPECT_EQ(RowState(9), c.rows[2]);
  }
}

// Quotes and backslashes of names and batch texts reach the server as values only.
TEST_F(WaybillMarksTest, NamesStayData) {
  CurrentUserRecord u;
  u.UID = 7;
  // A quote would end a quoted SQL literal and a trailing backslash would escape its closing
  // quote, so this name breaks any statement that is pieced together from text.
  u.UserName = L"O'Neil\\";
  BasicTools::SetCurrentUser(u);
  Start();
  script->Expect("START TRANSACTION");
  script->Expect("", DtiResultSet::Affected(1));
  script->Expect("", DtiResultSet::Affected(1));
  script->Expect("");
  script->Expect("");
  script->Expect("COMMIT");
  WaybillMarkRequest request = Request({7}, false);
  request.name = L"O'Neil\\";
  request.batchNo = L"task'1\\";
  request.form = WaybillLogForm::Cainiao;
  EXPECT_TRUE(MarkWaybillsPrinted(request).empty());
  ExpectScriptDone();
  for (const auto& r : Executes()) {
    EXPECT_EQ(r.sql.find("O'Neil"), std::string::npos) << r.sql;
    EXPECT_EQ(r.sql.find("task'"), std::string::npos) << r.sql;
  }
  const auto ex = Executes();
  EXPECT_NE(Uses(ex[0]).find("O'Neil\\"), std::string::npos) << Uses(ex[0]);
  // The comma directly after the backslash matters: had the backslash been doubled for escaping,
  // this text would not be found.
  EXPECT_NE(Uses(ex[1]).find("使用菜鸟组件打印物流单:O'Neil\\, 批次：task'1\\ 打印序："), std::string::npos)
      << Uses(ex[1]);
  EXPECT_EQ(RowState(7), L"1|是|task'1\\|0");
}

// The print window's form has a full-width colon after the first label, while both component forms
// use a plain colon and put a comma after the name. An empty name leaves that colon and comma side
// by side.
TEST_F(WaybillMarksTest, TheLogFormsOfEachPrinter) {
  EXPECT_EQ(WaybillLogPrefix(WaybillLogForm::PrintWindow, L"模板", L"PC1"), L"打印物流单：模板 批次：PC1 打印序：");
  EXPECT_EQ(WaybillLogPrefix(WaybillLogForm::Cainiao, L"模板", L"T1"), L"使用菜鸟组件打印物流单:模板, 批次：T1 打印序：");
  EXPECT_EQ(WaybillLogPrefix(WaybillLogForm::Pinduoduo, L"", L"T2"), L"使用拼多多组件打印物流单:, 批次：T2 打印序：");
}

// An id that matches no order is reported and gets nothing: no row, no log line, no
// status report; the others are marked.
TEST_F(WaybillMarksTest, AnUnknownOrderIsReportedAndNothingIsWrittenForIt) {
  Start();
  script->Expect("START TRANSACTION");
  script->Expect("", DtiResultSet::Affected(1));
  // No affected row is ambiguous, since MySQL does not count a row whose values stay the same. The
  // count query that follows decides: 0 means unknown, 1 means the order is there and counts as
  // marked.
  script->Expect("", DtiResultSet::Affected(0));
  script->Expect("SELECT COUNT(*) FROM g_trade_tradelist WHERE TradeID=?", Rows({{"C", 6}}, {{DtiValue::Int(0, 6)}}));
  script->Expect("", DtiResultSet::Affected(0));  // unchanged values: the order is there
  script->Expect("SELECT COUNT(*) FROM g_trade_tradelist WHERE TradeID=?", Rows({{"C", 6}}, {{DtiValue::Int(1, 6)}}));
  script->Expect("", DtiResultSet::Affected(2));
  script->Expect("");
  script->Expect("");
  script->Expect("COMMIT");
  EXPECT_EQ(MarkWaybillsPrinted(Request({7, 404, 9}, true)), (std::vector<int>{404}));
  ExpectScriptDone();
  const auto ex = Executes();
  // Three updates, two count queries, the log statement at index 5 and the two reports.
  ASSERT_EQ(ex.size(), 8u);
  for (const auto& r : ex) EXPECT_EQ(r.sql.find("INSERT INTO g_trade_tradelist"), std::string::npos);
  EXPECT_NE(ex[5].sql.find("IN (7,9)"), std::string::npos) << ex[5].sql;
  EXPECT_NE(Uses(ex[6]).find("7,9"), std::string::npos);
  EXPECT_NE(Uses(ex[7]).find("7,9"), std::string::npos);
  // The unknown 404 used up position 2, so order 9 gets 3. Its row is marked although its update
  // changed nothing on the server.
  EXPECT_EQ(RowState(9), L"1|是|PC20261219080102|3") << "positions count every id of the run";

  // nothing known: nothing but the updates runs
  Start();
  script->Expect("START TRANSACTION");
  // With no known id left, the log statement would end in an empty IN list, which MySQL rejects.
  // The log and both reports are therefore skipped, and the transaction still commits.
  script->Expect("", DtiResultSet::Affected(0));
  script->Expect("", Rows({{"C", 6}}, {{DtiValue::Int(0, 6)}}));
  script->Expect("COMMIT");
  EXPECT_EQ(MarkWaybillsPrinted(Request({404}, false)), (std::vector<int>{404}));
  ExpectScriptDone();
}

// A failing status report undoes the marks, the log lines and the first report; the
// list shows nothing and the caller gets the error.
TEST_F(WaybillMarksTest, AFailingStatusReportRollsEverythingBack) {
  Start();
  script->Expect("START TRANSACTION");
  for (int i = 0; i < 3; ++i) script->Expect("", DtiResultSet::Affected(1));
  script->Expect("", DtiResultSet::Affected(3));
  script->Expect("CALL SP_TRADE_TOPSTATUS(@P_PrintSendbill_ResultCode, ?, 6, NULL)");
  // The second report fails rather than the first, so that updates, log lines and a finished
  // report are all there to be undone.
  script->Expect("CALL SP_TRADE_TOPSTATUS(@P_PrintSendbill_ResultCode, ?, 8, NULL)",
                 DtiResultSet::Error(1305, "PROCEDURE failed"));
  script->Expect("ROLLBACK");
  EXPECT_ANY_THROW(MarkWaybillsPrinted(Request({7, 3, 9}, true)));
  ExpectScriptDone();
  for (const auto& r : script->Requests()) EXPECT_NE(r.sql, "COMMIT");
  // The "-" shows that the flag attribute was never set, not set and then taken back.
  for (int id : {7, 3, 9}) EXPECT_EQ(RowState(id), L"-|否||0");
}

}  // namespace waybill_marks_test
