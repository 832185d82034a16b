// The SN code windows' statements against a scripted peer: what the filter panel and
// the searches send, and that a write and its log line stand or fall together.
#include <gtest/gtest.h>

#include <algorithm>

#include <soci/soci.h>

#include "app/common/error_list.h"
#include "db/sql/list_sql.h"
#include "db/sql/thread_session.h"
#include "goods/goods_outer_sncode/goods_outer_sncode_window.h"
#include "goods/goods_sncode/sncode_list_actions.h"
#include "goods/goods_sncode_backlose/sncode_staging.h"
#include "goods/goods_sncode_new/sncode_save.h"
#include "platform/base/textconv.h"
#include "services/trade_script_fixture.h"

namespace qvtest {
namespace {

using goods_sncode::BadFilterInput;
using goods_sncode::FilterFields;

// Drives the SN code functions of four namespaces against a scripted peer, with no real server. A
// test calls Start, queues the statements it expects with their replies in order, runs the
// function under test, and calls ExpectScriptDone before it looks at the requests the peer
// received. RunList does this for list queries that take a filter, and Uses flattens the bound
// values to one comparable string. The write tests script a failure at the log statement or an
// answer without rows, and then expect an exception and, where a transaction is open, a ROLLBACK.
class SnCodeScript : public TradeScriptTest {
 protected:
  // Runs a $WHERE$ list key with the filter as a list does; answers the request sent.
  DtiRequest RunList(const char* key, const db::SqlFilter& filter) {
    // Each call starts the script anew, so at(0) below is this run's request and tests may call
    // RunList in a loop.
    Start();
    script->Expect("");
    const db::ListStatement ls = db::BuildStatementText(key, {db::SqlValue(filter.ToValue())});
    EXPECT_TRUE(ls.error.empty()) << ls.error;
    soci::session& s = *CreateDbConnection();
    CAnyTypeHolderList holders;
    // row is declared ahead of st and so destroyed after it; soci::into keeps a reference to it.
    soci::row row;
    soci::statement st(s);
    db::BindListValues(st, holders, ls);
    // soci needs this order: exchange the targets, alloc, prepare, define_and_bind, then execute.
    st.exchange(soci::into(row));
    st.alloc();
    st.prepare(ls.sql);
    st.define_and_bind();
    st.execute(true);
    ExpectScriptDone();
    return script->Requests().at(0);
  }
  // Joins the values as name=value with | between them. A value whose string is empty is shown by
  // its integer, so a test for an empty bound string has to read value.s itself.
  static std::string Uses(const DtiRequest& r) {
    std::string out;
    for (const DtiUseValue& u : r.uses)
      out += (out.empty() ? "" : "|") + u.name + "=" + (u.value.s.empty() ? std::to_string(u.value.i) : u.value.s);
    return out;
  }
};

TEST_F(SnCodeScript, FilterPanelSendsDatesAndCodesAsValuesOnly) {
  struct Case {
    const char* name;
    FilterFields f;
    const char* where;  // expected fragment of the statement
    const char* uses;   // expected bound values
  };
  // A date typed without a time is widened to whole days: the start gets 00:00:00 and the end
  // 23:59:59, as BETWEEN includes both ends.
  FilterFields dates;
  dates.regBegin = L"2026-11-01";
  dates.regEnd = L"2026-11-30";
  dates.goodsStatus = 0;
  // The all-zero date counts as not filled in, so the registration range drops out and WHERE TRUE
  // is followed directly by the StockoutTime condition. A start that already has its time keeps
  // it.
  FilterFields unset;
  unset.regBegin = unset.regEnd = L"0000-00-00 00:00:00";
  unset.outBegin = L"2026-12-01 00:00:00";
  unset.outEnd = L"2026-12-02";
  // Outer blanks are trimmed from the codes while the quote, % and _ stay as typed, since the
  // comparison is = and not LIKE. The class condition is the one field that enters the statement
  // as text.
  FilterFields codes;
  codes.specBarcode = L" O'Brien%_ ";
  codes.goodsNo = L"A'1";
  codes.useStatus = 1;
  codes.shopId = 2;
  codes.classCondition = " AND g.ClassID IN( 3 , 7 , 9) ";
  const Case cases[] = {
      {"dates", dates, "gsn.StockinTime BETWEEN :RegBegin AND :RegEnd  AND g.bBlockUP=0 AND gs.bBlockUP=0",
       "RegBegin=2026-11-01 00:00:00|RegEnd=2026-11-30 23:59:59"},
      {"zero dates unset", unset, "WHERE TRUE  AND gsn.StockoutTime BETWEEN :OutBegin AND :OutEnd  ORDER",
       "OutBegin=2026-12-01 00:00:00|OutEnd=2026-12-02 23:59:59"},
      {"codes", codes,
       " AND gsn.SNStatus=1  AND tt.ShopID=2  and g.GoodsNO = :GoodsNO and gs.SpecBarcode = :SpecBarcode AND "
       "g.ClassID IN( 3 , 7 , 9) ",
       "GoodsNO=A'1|SpecBarcode=O'Brien%_"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DtiRequest r = RunList("goods_sncode_get_byFilter", goods_sncode::BuildFilter(c.f));
    EXPECT_NE(r.sql.find(c.where), std::string::npos) << r.sql;
    for (const char* typed : {"2026", "Brien", "A'1"}) EXPECT_EQ(r.sql.find(typed), std::string::npos) << typed;
    EXPECT_EQ(Uses(r), c.uses);
  }
}

// Covers a month or day out of range, a day the calendar lacks (30 February), text after a valid
// date, and a range with one end. A zero date counts as empty, so with a real end date it is half
// a range too. The message quotes the bad date as typed.
TEST_F(SnCodeScript, FilterPanelRefusesWhatIsNoDateOrHalfARange) {
  struct Case {
    std::wstring from, to;
    const char* message;
  } cases[] = {
      {L"2026-13-40", L"2026-12-01", "日期填写错误：2026-13-40"},
      {L"2026-02-30", L"2026-03-01", "日期填写错误：2026-02-30"},
      {L"2026-11-01' OR '1'='1", L"2026-12-01", "日期填写错误：2026-11-01' OR '1'='1"},
      {L"2026-11-01", L"", "时间段填写不完整!"},
      {L"0000-00-00 00:00:00", L"2026-11-01", "时间段填写不完整!"},
  };
  for (const Case& c : cases) {
    // Both ranges, registration and stock-out, must give the same messages. A fresh f leaves the
    // other range empty, so it can't cause the refusal.
    for (bool out : {false, true}) {
      FilterFields f;
      (out ? f.outBegin : f.regBegin) = c.from;
      (out ? f.outEnd : f.regEnd) = c.to;
      try {
        goods_sncode::BuildFilter(f);
        // Without this a filter that was accepted would pass the test unnoticed.
        ADD_FAILURE() << qv::WideToUtf8(c.from) << " accepted";
      } catch (const BadFilterInput& e) {
        EXPECT_STREQ(e.what(), c.message);
      }
    }
  }
}

TEST_F(SnCodeScript, SearchesBindTheTypedText) {
  // The barcode is compared with gs.Barcode or looked up in g_goods_barcode, yet only one value is
  // bound.
  const DtiRequest barcode = RunList("goods_sncode_get_byFilter", goods_sncode::BarcodeFilter(L"69'01"));
  EXPECT_NE(barcode.sql.find("gs.Barcode = :Barcode OR gsn.SpecID IN (SELECT gb.SpecID FROM g_goods_barcode gb"),
            std::string::npos);
  EXPECT_EQ(Uses(barcode), "Barcode=69'01");
  // Modes 1, 3 and 6 search BillNO under ci.Type 1, 3 and 4, so the mode isn't always the type.
  // Mode 5 is a prefix search: the typed % is escaped and a wildcard added, which turns CG'1% into
  // CG'1\%%. Mode 9 adds no condition and binds nothing.
  struct Case {
    int mode;
    const char* where;
    const char* uses;
  } cases[] = {
      {1, "ci.Type = 1 and ci.BillNO = :BillNO", "BillNO=CG'1%"},
      {3, "ci.Type = 3 and ci.BillNO = :BillNO", "BillNO=CG'1%"},
      {6, "ci.Type = 4 and ci.BillNO = :BillNO", "BillNO=CG'1%"},
      {4, "cs.SnCode = :SnCode", "SnCode=CG'1%"},
      {5, "gs.SpecBarcode like :SpecBarcode", "SpecBarcode=CG'1\\%%"},
      {9, "WHERE true  ORDER BY", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    const DtiRequest r = RunList("goods_outersncode_all", goods_outer_sncode::SearchFilter(c.mode, L"CG'1%"));
    EXPECT_NE(r.sql.find(c.where), std::string::npos) << r.sql;
    // The % is left off here, so the escaped form of mode 5 would be found as well.
    EXPECT_EQ(r.sql.find("CG'1"), std::string::npos);
    EXPECT_EQ(Uses(r), c.uses);
  }
}

TEST_F(SnCodeScript, ClearingPrintMarksRollsBackWhenTheLogFails) {
  Start();
  script->Expect("START TRANSACTION");
  script->Expect("UPDATE g_goods_sncode SET bPrint=0 WHERE SNID IN (21202,21203)", DtiResultSet::Affected(2));
  // The UPDATE has already succeeded when this error arrives, so only the ROLLBACK can undo the
  // cleared marks.
  script->Expect("", DtiResultSet::Error(1146, "Table 'quorv.g_goods_snlog' doesn't exist"));
  script->Expect("ROLLBACK");
  EXPECT_ANY_THROW(goods_sncode::ClearPrintMarks(*CreateDbConnection(), {21202, 21203}));
  ExpectScriptDone();
  const auto sqls = Sqls();
  ASSERT_EQ(sqls.size(), 4u);
  // The log rows are selected from the same SNIDs as the UPDATE, which gives one line per code
  // found; the ids stand in the text and the log text is bound.
  EXPECT_NE(sqls[2].find("SELECT SNID,FN_CUR_USER_ID(),:LogDetail FROM g_goods_sncode WHERE SNID IN (21202,21203)"),
            std::string::npos)
      << sqls[2];
  EXPECT_EQ(sqls[3], "ROLLBACK");  // the marks stay set
  // Nothing precedes the = because this value reaches the peer without a name.
  EXPECT_EQ(Uses(script->Requests()[2]), "=清除打印标记");
}

TEST_F(SnCodeScript, EditorWritesNoRowWithoutItsLogLine) {
  Start();
  script->Expect("START TRANSACTION");
  script->Expect("", DtiResultSet::Affected(1));
  // The new row's id is read after the insert and before the log statement, inside the same
  // transaction.
  script->Expect("select last_insert_id()",
                 Rows({{"id", 6}}, {{DtiValue::Int(21299, 6)}}));
  script->Expect("", DtiResultSet::Error(1406, "Data too long for column 'LogDetail'"));
  script->Expect("ROLLBACK");
  EXPECT_ANY_THROW(goods_sncode_new::AddCode(*CreateDbConnection(), 21201, L"N-1", 0, L"", 7));
  ExpectScriptDone();

  Start();
  script->Expect("START TRANSACTION");
  script->Expect("UPDATE g_goods_sncode SET SNCode=:SNCode,SNStatus=:nStatus,SNRemark=:Remark WHERE SNID=:SNID",
                 DtiResultSet::Affected(1));
  // Even when the error is a lost connection, ROLLBACK is still attempted and the exception
  // reaches the caller.
  script->Expect("", DtiResultSet::Error(2013, "Lost connection"));
  script->Expect("ROLLBACK");
  EXPECT_ANY_THROW(goods_sncode_new::UpdateCode(*CreateDbConnection(), 21201, L"A2", 1, L"", L" SN码由A1改为A2", 7));
  ExpectScriptDone();
}

// Takes old and new code, then old and new status. Each pair that differs adds a piece with a
// leading space, code first. The comparison is exact, so a trailing blank counts as a change; with
// no difference the text is empty.
TEST(SnCodeLogText, NamesWhatChangedInOrder) {
  using goods_sncode_new::ChangeLogText;
  EXPECT_EQ(ChangeLogText(L"A1", L"A2", L"0", L"1"), L" SN码由A1改为A2 SN码状态由0改为1");
  EXPECT_EQ(ChangeLogText(L"A1", L"A1", L"0", L"1"), L" SN码状态由0改为1");
  EXPECT_EQ(ChangeLogText(L"A1", L"A1 ", L"1", L"1"), L" SN码由A1改为A1 ");
  EXPECT_EQ(ChangeLogText(L"A1", L"A1", L"1", L"1"), L"");
}

TEST_F(SnCodeScript, StagingRefusesCommaCodesAndAnswerlessSaves) {
  Start();
  script->Expect("CALL SP_OUTERSNCODE_IMPORT(:P_SnCodes,:P_bOver)");
  CErrorList report;
  // The codes travel as one comma-separated string, in which A,B would read as two codes. It goes
  // to the report instead, and the codes around it are still sent.
  goods_sncode_backlose::StageCodes(*CreateDbConnection(), {L"SNW-1", L"A,B", L"SNW-2"}, report);
  ExpectScriptDone();
  EXPECT_EQ(Uses(script->Requests()[0]), "=SNW-1,SNW-2|=1");
  EXPECT_EQ(report.Rows, std::vector<std::wstring>{L"A,B***SN码不能包含逗号"});

  Start();
  script->Expect("");
  // The save's result is read back from session variables. This reply has no row, and Save must
  // throw instead of taking silence for success.
  script->Expect("SELECT @P_ErrorCode,@P_ErrorMsg,@P_StockoutID ");
  EXPECT_ANY_THROW(goods_sncode_backlose::Save(*CreateDbConnection(), 21201, 1, 7));
  ExpectScriptDone();
}


TEST_F(SnCodeScript, SheetCodesGoAHundredACallAndTheLastListsRefusals) {
  Start();
  const char* call = "CALL SP_OUTERSNCODE_IMPORT(:P_SnCodes,:P_bOver)";
  script->Expect(call);
  script->Expect(call);
  // The server's answer has the message first and the code second; the report turns them round to
  // C-7***SN码不存在.
  script->Expect(call, Rows({{"ErrorMsg", 0}, {"SnCode", 0}}, {{DtiValue::Str("SN码不存在"), DtiValue::Str("C-7")}}));
  CErrorList report;
  {
    goods_sncode_backlose::SheetStaging staging(*CreateDbConnection(), report);
    for (int i = 1; i <= 250; ++i) {
      // The blank and the comma code are refused on the client and take no place in a batch, so
      // the second call still starts at C-101 and the third at C-201.
      if (i == 10) staging.Add(L"");
      if (i == 120) staging.Add(L"X,Y");
      staging.Add(L"C-" + std::to_wstring(i));
    }
    staging.Finish();
  }
  ExpectScriptDone();
  const auto requests = script->Requests();
  ASSERT_EQ(requests.size(), 3u);
  // 250 codes make calls of 100, 100 and 50. The second value is 1 on the last call only.
  const int sizes[] = {100, 100, 50}, overs[] = {0, 0, 1};
  for (int k = 0; k < 3; ++k) {
    ASSERT_EQ(requests[k].uses.size(), 2u);
    const std::string& codes = requests[k].uses[0].value.s;
    // n codes are joined by n-1 commas, hence the +1.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), ',') + 1, sizes[k]);
    EXPECT_TRUE(codes.starts_with("C-" + std::to_string(k * 100 + 1) + ",")) << codes.substr(0, 20);
    EXPECT_EQ(codes.find(",,"), std::string::npos);
    EXPECT_EQ(requests[k].uses[1].value.i, overs[k]);
  }
  EXPECT_EQ(report.Rows, (std::vector<std::wstring>{L"***SN码为空", L"X,Y***SN码不能包含逗号", L"C-7***SN码不存在"}));

  // Exactly two hundred: the last call goes with no codes, so the server still lists.
  Start();
  script->Expect(call);
  script->Expect(call);
  script->Expect(call);
  CErrorList none;
  goods_sncode_backlose::SheetStaging exact(*CreateDbConnection(), none);
  for (int i = 1; i <= 200; ++i) exact.Add(L"D-" + std::to_wstring(i));
  exact.Finish();
  ExpectScriptDone();
  // Read directly, since Uses would print the integer for an empty string.
  EXPECT_EQ(script->Requests().at(2).uses.at(0).value.s, "");
  EXPECT_TRUE(none.Rows.empty());
}

}  // namespace
}  // namespace qvtest
