// The call history import on the private MariaDB with the procedure stand-in: the demo
// sheet imported from the window becomes calls and their first notes, an unreadable
// time refuses the whole import (its sheet row named), two sessions importing at once
// each import only their own rows, a sheet goes in parts (a refused part named by its
// sheet rows, the others stored, a retry skipping what is stored), repeated rows are
// skipped alike within a part and across parts, and a sheet longer than the reply
// time-out finishes. Calls and notes added here are removed again: the area shares one
// database.
#include <gtest/gtest.h>

#include <soci/soci.h>

#include <string>
#include <vector>

#include "crm/crm_call_search/call_history_import.h"
#include "db/dti/dti_backend.h"
#include "db/sql/statement_helpers.h"
#include "goods/picker_fixture.h"
#include "services/list_import/staging.h"
#include "support/dti_test_keys.h"
#include "tests/server/import_samples_fixture.h"

namespace in = htmlayout::input;
using htmlayout::CCoolWindow;

namespace qvtest {
namespace {

class CallHistoryImportOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    ServeWorkerSessions();
    lastCall_ = Column("SELECT IFNULL(MAX(RecID), 0) FROM g_callcenter_list").at(0);
    lastNote_ = Column("SELECT IFNULL(MAX(RecID), 0) FROM g_note_list").at(0);
    path_ = std::string(QV_SOURCE_DIR) + "/server/demo-imports/hiscall.csv";
    ListImport::SetImportChoices(PresetImportChoices([this] { return path_; }));
  }
  void TearDown() override {
    ListImport::SetImportChoices({});
    ExecuteWithValues(s_, "DELETE FROM g_note_list WHERE RecID > :n", {std::stoll(lastNote_)});
    ExecuteWithValues(s_, "DELETE FROM g_callcenter_list WHERE RecID > :n", {std::stoll(lastCall_)});
    PickerOnServer::TearDown();
  }
  // The calls added since the test began, with their names as the list shows them.
  std::vector<std::string> NewCalls() {
    return Column(
        "SELECT CONCAT_WS('/', cl.Tel, IFNULL(ol.ListValue, '-'), IFNULL(su.UserName, '-'), IFNULL(cc.NickName, '-'), "
        "IFNULL(cl.BusTime, '-'), IFNULL(cl.LastHandleTime, '-'), cl.Reserve1, cl.Reserve2, "
        "(SELECT GROUP_CONCAT(CONCAT(nl.RegOperator, ':', nl.NoteInfo)) FROM g_note_list nl "
        "  WHERE nl.NoteType = 5 AND nl.TargetID = cl.RecID)) "
        "FROM g_callcenter_list cl LEFT JOIN g_cfg_otherlist ol ON ol.RecID = cl.TelTypeID AND ol.ListType = 10 "
        "LEFT JOIN g_sys_userlist su ON su.Uid = cl.OperatorID "
        "LEFT JOIN g_customer_customerlist cc ON cc.CustomerID = cl.CustomerID "
        "WHERE cl.RecID > :n ORDER BY cl.RecID",
        {std::stoll(lastCall_)});
  }
  // The text of the open error list, closing the windows left open but `keep`.
  static std::wstring TakeErrorList(CCoolWindow* keep = nullptr) {
    std::wstring text;
    win::PumpUntilIdle();
    for (CCoolWindow* w = FirstOpenWindow(); w && w != keep; w = FirstOpenWindow()) {
      if (win::GetWindowTextW(w->hwnd()) == L"错误列表") text = Find(w, L"#list").text();
      win::DestroyWindow(w->hwnd());
      win::PumpUntilIdle();
    }
    return text;
  }

  std::string lastCall_, lastNote_, path_;
  TempDir dir_;
};

TEST_F(CallHistoryImportOnServer, TheDemoSheetBecomesCallsWithTheirFirstNotes) {
  std::wstring listed;
  Run("HisCallWindow", nullptr, [&](CCoolWindow* w) {
    ASSERT_TRUE(w);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
    in::Click(Find(w, L"#btn_import"));
    listed = TakeErrorList(w);
  });
  EXPECT_EQ(listed, L"来电号码错误信息联系电话为空!");
  EXPECT_EQ(NewCalls(), (std::vector<std::string>{
                            "13955590001/咨询/zhangmin/call_qian/2026-11-20/2026-11-20 10:00:00/电话/一般/"
                            "2:问发货时间(导入)",
                            "13955500002/投诉/liqiang/call_sun/2026-11-21/2026-11-21 14:30:00/旺旺/紧急/"
                            "3:投诉包装破损(导入)",
                            "13955590003/-/admin/-/2026-11-22/-/电话/一般/1:客户说\"满意\",不用回电",
                        }))
      << "an unknown call type is stored as 0; the row without number is left out";
}

// The refused row is named as the sheet shows it: the headings are row 1 and a blank
// row counts. Nothing stored, the box says so.
TEST_F(CallHistoryImportOnServer, ATimeThatCannotBeReadRefusesTheWholeImport) {
  path_ = (dir_.path() / "hiscall.csv").string();
  WriteFileBytes(path_,
                 "来电号码,客户网名,处理人,来电类型,业务日期,处理时间,上次处理内容\r\n"
                 "13955590011,call_qian,zhangmin,咨询,2026-11-20,2026-11-20 10:00:00,好的一行\r\n"
                 "\r\n"
                 "13955590012,call_sun,zhangmin,咨询,2026-11-20,2026-02-30 10:00,二月没有三十日\r\n");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"已跳过1个空行");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"未导入任何来电，原因见错误列表");
  EXPECT_TRUE(ListImport::RunImport(nullptr, call_search::HisCallImport()));
  EXPECT_EQ(TakeErrorList(), L"来电号码错误信息第4行处理时间无法识别：2026-02-30 10:00");
  EXPECT_EQ(NewCalls(), std::vector<std::string>{}) << "not even the good first row";
}

TEST_F(CallHistoryImportOnServer, TwoSessionsImportingAtOnceEachImportOnlyTheirOwnRows) {
  DevLoginSettings settings;
  settings.target = TestDb();
  DtiPeer peer(DevServerOptions(settings));
  soci::session other;
  soci::dti::OpenSession(other, peer.Parameters("account=demo pass='demo-clerk'", "zhangmin"));
  const ListImport::ImportMember m = call_search::HisCallImport();
  {
    ListImport::SessionImportTable mine(s_, m.table), theirs(other, m.table);
    ListImport::ImportRunContext a(s_, m.table, m.columns), b(other, m.table, m.columns);
    a.SetSheetRow(2);
    b.SetSheetRow(2);
    call_search::AppendHisCallRow(a, {{L"Tel", L"13955590021"}, {L"Operator", L"admin"}, {L"HandleInfo", L"甲"}});
    call_search::AppendHisCallRow(b, {{L"Tel", L"13955590022"}, {L"Operator", L"zhangmin"}, {L"HandleInfo", L"乙"}});
    a.Flush();
    b.Flush();
    // The other session has staged but not yet run its procedure: this one imports its row only.
    ExecuteWithValues(s_, m.procedure);
    EXPECT_EQ(Column("SELECT CONCAT(@HISCALL_ResultCode, '/', @HISCALL_ErrorMsg)"), std::vector<std::string>{"0/"});
    EXPECT_EQ(NewCalls(), std::vector<std::string>{"13955590021/-/admin/-/-/-///1:甲"});
    ExecuteWithValues(other, m.procedure);
  }
  EXPECT_EQ(NewCalls(), (std::vector<std::string>{"13955590021/-/admin/-/-/-///1:甲",
                                                  "13955590022/-/zhangmin/-/-/-///2:乙"}));
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_tmp_hiscalllist"), std::vector<std::string>{"0"})
      << "the shared table never held a row";
  other.close();
}

// A sheet of calls 13910000001.. with the number of rows given.
std::string CallSheet(int rows) {
  std::string csv = "来电号码,客户网名,处理人,来电类型,业务日期,处理时间,上次处理内容\r\n";
  for (int i = 1; i <= rows; ++i)
    csv += "139100" + std::to_string(100000 + i).substr(1) +
           ",call_qian,zhangmin,咨询,2026-12-01,2026-12-01 10:00:00,第" + std::to_string(i) + "次\r\n";
  return csv;
}

// Parts of 50 rows: the server refuses data row 60, so data rows 51-100 (sheet rows
// 52-101) are not stored, the report names them with the server's text, and the other
// parts are stored. Imported again once the row is accepted, only the refused part is
// added: what is stored is skipped, and the box says how many.
TEST_F(CallHistoryImportOnServer, ARefusedPartIsNamedTheOthersStoredAndARetrySkipsThem) {
  path_ = (dir_.path() / "hiscall.csv").string();
  WriteFileBytes(path_, CallSheet(120));
  ExecuteWithValues(
      s_,
      "CREATE TRIGGER qv_test_refuse_call BEFORE INSERT ON g_callcenter_list FOR EACH ROW "
      "BEGIN IF NEW.Tel = '13910000060' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '号码被拒绝'; "
      "END IF; END");
  ListImport::ImportMember m = call_search::HisCallImport();
  m.partRows = 50;
  boxes_.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
  const bool ran = ListImport::RunImport(nullptr, m);
  ExecuteWithValues(s_, "DROP TRIGGER qv_test_refuse_call");
  EXPECT_TRUE(ran);
  EXPECT_EQ(TakeErrorList(),
            L"来电号码错误信息第52至101行未导入（其余各行已导入）：第61行导入失败，本批未导入：号码被拒绝");
  const std::string stored =
      "SELECT COUNT(*), COUNT(DISTINCT Tel), SUM(Tel BETWEEN '13910000051' AND '13910000100'), "
      "(SELECT COUNT(*) FROM g_note_list WHERE NoteType = 5 AND RecID > :n) "
      "FROM g_callcenter_list WHERE RecID > :c";
  const auto counts = [&] {
    std::string out;
    ForEachRow(stored, s_,
               [&](const soci::row& r) {
                 for (int i = 0; i < 4; ++i) out += db::CellText(r, i) + (i < 3 ? "/" : "");
                 return false;
               },
               {std::stoll(lastNote_), std::stoll(lastCall_)});
    return out;
  };
  EXPECT_EQ(counts(), "70/70/0/70") << "calls, numbers, of the refused part, notes";

  boxes_.ExpectMessageBox(win::IDOK).Text(L"处理完成！已导入50条来电，70行与已有来电重复，已跳过");
  EXPECT_TRUE(ListImport::RunImport(nullptr, m));
  EXPECT_EQ(TakeErrorList(), L"");
  EXPECT_EQ(counts(), "120/120/50/120") << "each call once";
}

// One rule for the whole sheet: a row repeating an earlier one is skipped whether the
// two fall in one part (data rows 10 and 20) or in two (45 and 55), and the box counts
// both.
TEST_F(CallHistoryImportOnServer, RepeatedRowsAreSkippedAlikeWhereverThePartsEnd) {
  std::string sheet = CallSheet(60);
  const auto line = [&](int row) {
    std::size_t at = 0;
    for (int i = 0; i < row; ++i) at = sheet.find("\r\n", at) + 2;
    return std::make_pair(at, sheet.find("\r\n", at) + 2 - at);
  };
  for (const auto& [repeat, of] : {std::make_pair(55, 45), std::make_pair(20, 10)}) {
    const auto [to, toSize] = line(repeat);
    const auto [from, fromSize] = line(of);
    sheet.replace(to, toSize, sheet.substr(from, fromSize));
  }
  path_ = (dir_.path() / "hiscall.csv").string();
  WriteFileBytes(path_, sheet);
  ListImport::ImportMember m = call_search::HisCallImport();
  m.partRows = 50;
  boxes_.ExpectMessageBox(win::IDOK).Text(L"处理完成！已导入58条来电，2行与已有来电重复，已跳过");
  EXPECT_TRUE(ListImport::RunImport(nullptr, m));
  EXPECT_EQ(TakeErrorList(), L"");
  EXPECT_EQ(Column("SELECT CONCAT(COUNT(*), '/', COUNT(DISTINCT Tel), '/', SUM(Tel IN ('13910000010', '13910000045'))) "
                   "FROM g_callcenter_list WHERE RecID > :c",
                   {std::stoll(lastCall_)}),
            std::vector<std::string>{"58/58/2"});
}

// The reply time-out is 1.5 s here and every stored call takes the server 10 ms: the
// 200 rows take over 2 s in all, yet each part of 50 is answered in time and the
// import ends as done, every call stored once.
TEST_F(CallHistoryImportOnServer, ASheetLongerThanTheReplyTimeOutGoesInPartsAnsweredInTime) {
  path_ = (dir_.path() / "hiscall.csv").string();
  WriteFileBytes(path_, CallSheet(200));
  ExecuteWithValues(s_,
                    "CREATE TRIGGER qv_test_slow_call BEFORE INSERT ON g_callcenter_list FOR EACH ROW "
                    "SET @qv_test_slept = SLEEP(0.01)");
  ListImport::ImportMember m = call_search::HisCallImport();
  m.partRows = 50;
  soci::dti::SetSettings(DtiTestSettings(1500));
  boxes_.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
  const ListImport::ImportEnd end = ListImport::RunImportTold(nullptr, m);
  soci::dti::SetSettings(DtiTestSettings());
  ExecuteWithValues(s_, "DROP TRIGGER qv_test_slow_call");
  EXPECT_EQ(end, ListImport::ImportEnd::kDone);
  EXPECT_EQ(TakeErrorList(), L"");
  EXPECT_EQ(
      Column("SELECT CONCAT(COUNT(*), '/', COUNT(DISTINCT Tel)) FROM g_callcenter_list WHERE RecID > :c",
             {std::stoll(lastCall_)}),
      std::vector<std::string>{"200/200"});
}

}  // namespace
}  // namespace qvtest
