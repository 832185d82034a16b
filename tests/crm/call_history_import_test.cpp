// The call history import on the SQLite peer from real CSV files: rows staged a
// hundred to a statement on the session's own copy, every cell bound with its sheet
// row, rows without a number listed and still staged, a refused batch running no
// procedure, the procedure's code deciding whether its message is listed, and the done
// message telling what the server stored and skipped.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "crm/crm_call_search/call_history_import.h"
#include "tests/services/import_run_fixture.h"

namespace {

class CallHistoryImport : public qvtest::ImportRunTest {
 protected:
  void SetUp() override {
    ImportRunTest::SetUp();
    std::string columns =
        "ImportRowID INTEGER, Tel VARCHAR(255), TelType VARCHAR(255), Operator VARCHAR(255), NickName VARCHAR(255), HandleInfo TEXT, "
        "TradeNO VARCHAR(255), LastHandleTime VARCHAR(64), BusTime VARCHAR(64)";
    for (int i = 1; i <= 20; ++i) columns += ", Reserve" + std::to_string(i) + " VARCHAR(255)";
    db_.Exec("create table g_tmp_hiscalllist(" + columns + ")");
    db_.Exec("create table calls_seen as select * from g_tmp_hiscalllist where 0");
    // Another workstation's staged row: this run neither sees nor empties it.
    db_.Exec("insert into g_tmp_hiscalllist(Tel) values ('别人的号码')");
    RewriteWhen("SP_IMPORT_HISCALL", "INSERT INTO calls_seen SELECT * FROM g_tmp_hiscalllist");
    Report(0, "");
    Counts("NULL", "NULL");
  }
  // What the procedure leaves in the variables of the rows it stored and skipped.
  void Counts(const std::string& stored, const std::string& skipped) {
    RewriteWhen("SELECT @HISCALL_Stored, @HISCALL_Skipped", "SELECT " + stored + ", " + skipped);
  }
  // What the procedure leaves in its two output variables.
  void Report(int code, const std::string& text) {
    RewriteWhen("SELECT @HISCALL_ResultCode, @HISCALL_ErrorMsg",
                "SELECT " + std::to_string(code) + ", '" + text + "'");
  }
  static std::string Sheet(int rows) {
    std::string csv = "来电号码,客户网名,处理人,来电类型,业务日期,处理时间,上次处理内容\r\n";
    for (int i = 1; i <= rows; ++i)
      csv += "139" + std::to_string(10000 + i) + ",buyer_" + std::to_string(i) + ",zhangmin,咨询,2026-12-01,"
             "2026-12-01 10:00:00,问物流\r\n";
    return csv;
  }
  std::string Seen(const std::string& columns) {
    return QueryText("select group_concat(" + columns + ", ' | ') from calls_seen");
  }
};

TEST_F(CallHistoryImport, RowsGoAHundredToAStatementOnTheSessionsOwnCopy) {
  for (const auto& [rows, statements] : std::vector<std::pair<int, std::vector<size_t>>>{
           {250, {100, 100, 50}}, {200, {100, 100}}, {1, {1}}}) {
    SCOPED_TRACE(rows);
    db_.Exec("delete from calls_seen");
    Choose("hiscall.csv", Sheet(rows));
    const size_t from = RequestCount();
    boxes_.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
    EXPECT_TRUE(ListImport::RunImport(nullptr, call_search::HisCallImport()));
    std::vector<size_t> sizes;
    for (const qvtest::DtiRequest& r : Inserts("g_tmp_hiscalllist", from)) sizes.push_back(r.uses.size() / 29);
    EXPECT_EQ(sizes, statements);
    EXPECT_EQ(Calls("CALL SP_IMPORT_HISCALL(@HISCALL_ResultCode, @HISCALL_ErrorMsg);", from), 1u);
    EXPECT_EQ(Count("select count(*) from calls_seen"), rows) << "the procedure saw this run's rows only";
    EXPECT_EQ(Calls("DELETE FROM g_tmp_hiscalllist", from), 0u);
    EXPECT_EQ(Count("select count(*) from main.g_tmp_hiscalllist"), 1) << "the shared table is untouched";
    EXPECT_EQ(Copies(), 0);
    EXPECT_EQ(TakeWindows().count(L"错误列表"), 0u);
  }
}

TEST_F(CallHistoryImport, CellsAreStagedAsTypedAndRowsWithoutANumberAreListedYetSent) {
  // A blank row between them: the second call is sheet row 4.
  Choose("hiscall.csv",
         "来电号码,客户网名,处理人,来电类型,业务日期,处理时间,上次处理内容,自定义属性3,自定义属性20\r\n"
         ",call_zhou,zhangmin,咨询,2026-12-02,2026-12-02 09:00,没有号码,,\r\n"
         ",,,,,,,,\r\n"
         "0571-8888'01,O'Brien_shop,admin,回访,,,\"说\"\"满意\"\"'); DROP TABLE calls_seen;--\",微信,末项\r\n");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"已跳过1个空行");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
  EXPECT_TRUE(ListImport::RunImport(nullptr, call_search::HisCallImport()));
  EXPECT_EQ(Seen("ImportRowID"), "2 | 4") << "the sheet rows, the headings row 1";
  EXPECT_EQ(Seen("Tel||'/'||NickName||'/'||TelType||'/'||TradeNO||'/'||BusTime||'/'||LastHandleTime"),
            "/call_zhou/咨询//2026-12-02/2026-12-02 09:00 | "
            "0571-8888'01/O'Brien_shop/回访//0000-00-00 00:00:00/0000-00-00 00:00:00");
  EXPECT_EQ(Seen("HandleInfo||'/'||Reserve3||'/'||Reserve20||'/'||Reserve1"),
            "没有号码/// | 说\"满意\"'); DROP TABLE calls_seen;--/微信/末项/");
  EXPECT_EQ(TakeWindows().at(L"错误列表"), L"来电号码***错误信息\n***联系电话为空!\n");
}

TEST_F(CallHistoryImport, ARefusedBatchRunsNoProcedureAndListsItsRows) {
  Choose("hiscall.csv", Sheet(250));
  int inserts = 0;
  FailWhere([&](const qvtest::DtiRequest& r) {
    return r.sql.find("INSERT INTO g_tmp_hiscalllist") == 0 && ++inserts == 2;
  });
  const size_t from = RequestCount();
  boxes_.ExpectMessageBox(win::IDOK).Text(ListImport::kImportWriteFailed);
  EXPECT_FALSE(ListImport::RunImport(nullptr, call_search::HisCallImport()));
  FailWhere(nullptr);
  EXPECT_EQ(Calls("SP_IMPORT_HISCALL", from), 0u);
  EXPECT_EQ(Count("select count(*) from calls_seen"), 0);
  EXPECT_EQ(Copies(), 0) << "the staged first batch went with the copy";
  const std::wstring list = TakeWindows().at(L"错误列表");
  EXPECT_NE(list.find(L"\n13910101***"), std::wstring::npos);
  EXPECT_NE(list.find(L"\n13910200***"), std::wstring::npos);
  EXPECT_EQ(list.find(L"\n13910100***"), std::wstring::npos) << "the first batch was not refused";
  EXPECT_EQ(list.find(L"\n13910201***"), std::wstring::npos) << "nothing is sent after a refused batch";
}

TEST_F(CallHistoryImport, TheProceduresMessageIsListedOnlyWithACodeOtherThanZero) {
  struct Case {
    int code;
    const char* message;
    const wchar_t* listed;  // null: no error list
  };
  const Case cases[] = {
      {1, "第2行处理时间无法识别：昨天", L"来电号码***错误信息\n***第2行处理时间无法识别：昨天\n"},
      {0, "旧的消息", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    Choose("hiscall.csv", Sheet(2));
    Report(c.code, c.message);
    // "处理完成！" either way: the list then says what the server refused.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
    EXPECT_TRUE(ListImport::RunImport(nullptr, call_search::HisCallImport()));
    const auto windows = TakeWindows();
    if (c.listed) {
      EXPECT_EQ(windows.at(L"错误列表"), c.listed);
    } else {
      EXPECT_EQ(windows.count(L"错误列表"), 0u);
    }
  }
}

// The box tells what the server stored and skipped over all parts: "处理完成！" alone
// when nothing was skipped, the skipped rows and why when some were, and no "完成"
// over a run that stored nothing.
TEST_F(CallHistoryImport, TheDoneMessageTellsWhatWasStoredAndSkipped) {
  struct Case {
    const char* stored;
    const char* skipped;
    const wchar_t* text;
  } cases[] = {
      {"3", "0", L"处理完成！"},
      {"NULL", "NULL", L"处理完成！"},
      {"2", "1", L"处理完成！已导入2条来电，1行与已有来电重复，已跳过"},
      {"0", "3", L"未导入任何来电：3行与已有来电重复，已跳过"},
      {"0", "0", L"未导入任何来电，原因见错误列表"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Choose("hiscall.csv", Sheet(3));
    Counts(c.stored, c.skipped);
    boxes_.ExpectMessageBox(win::IDOK).Text(c.text);
    EXPECT_TRUE(ListImport::RunImport(nullptr, call_search::HisCallImport()));
    TakeWindows();
  }
}

}  // namespace
