// The goods SN code list and its editor on the private MariaDB with the demo codes
// 21201-21206 (goods QV21201): searches and the filter panel, delete, clearing print
// marks, and the editor's checks and writes read back from the database.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/core/gui_task.h"
#include "spec_list_fixture.h"
#include "server/lost_commit_session.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// The tests change six demo codes in place and create their own with the prefix QVT-. TearDown
// depends on that split: QVT- codes are deleted, and codes 21201 to 21206 are written back column
// by column. A new test should use the prefix for codes it creates and has to extend the restore
// if it changes further columns. SnEditor below inherits all of this.
class SnCodes : public SpecListOnServer {
 protected:
  SnCodes() { window_ = "GoodsSNCodeWindow"; }
  void TearDown() override {
    // Dropped first, because it refuses deleting code 21206 and should not outlive the test that
    // created it, even when that test fails.
    ExecuteWithValues(s_, "DROP TRIGGER IF EXISTS qv_test_sncode_keep");
    // The demo codes own log lines that must stay, those starting with SN码入库 or 订单出库. Everything
    // else logged for them was written by a test. Lines from the editor begin with a blank, so the
    // first pattern does not protect them.
    ExecuteWithValues(s_, "DELETE FROM g_goods_snlog WHERE SNID >= 21201 AND SNID <= 21206 AND LogDetail NOT LIKE 'SN码入库%' "
                          "AND LogDetail NOT LIKE '订单出库%'");
    // The log rows go before their codes, because the subquery finds them through the codes; in
    // the other order they would be left behind.
    ExecuteWithValues(s_, "DELETE FROM g_goods_snlog WHERE SNID IN (SELECT SNID FROM g_goods_sncode WHERE SNcode LIKE 'QVT-%')");
    ExecuteWithValues(s_, "DELETE FROM g_goods_sncode WHERE SNcode LIKE 'QVT-%'");
    // ELT picks by position, counted from 1, so SNID - 21200 selects the entry. Code 21205 takes
    // the fifth entries: it becomes QVSN-, its SKU id and -A, with the remark 停用规格. The IF lists
    // restore the print marks and the used states.
    ExecuteWithValues(s_, "UPDATE g_goods_sncode SET bPrint = IF(SNID IN (21202, 21203, 21205), 1, 0), "
                          "SNcode = CONCAT('QVSN-', SpecID, '-', ELT(SNID - 21200, 'A', 'B', 'C', 'A', 'A', 'B')), "
                          "SNStatus = IF(SNID IN (21203, 21204), 1, 0), "
                          "SNRemark = ELT(SNID - 21200, '', '已贴标', '', '', '停用规格', '手工') "
                          "WHERE SNID BETWEEN 21201 AND 21206");
    SpecListOnServer::TearDown();
  }
  // Other areas' codes are newer than the demo's and fill most of a first page of 30,
  // and tests running beside these ones add more: the demo's six need the page of 100.
  static element Codes(htmlayout::CCoolWindow* w) {
    const element size = Find(w, L"#sel_page_size");
    // The size is switched only when it is not 100 yet. Calling this again returns the list as it
    // stands, without reading it anew, so ticks and search results are kept.
    if (GetCtrlInt(w, "#sel_page_size", 0) != 100) {
      EXPECT_TRUE(in::ChooseOption(size, json::value(100)));
      qvview::Pump();
    }
    return Find(w, L"#goods_list");
  }
  // Ids of the list's rows of the demo goods (other areas' codes are left out).
  static std::vector<int> DemoIds(htmlayout::CCoolWindow* w) {
    std::vector<int> out;
    // Codes created by the tests get ids from the server and may lie outside this range; tests
    // that need those look at Ids(Codes(w)) instead.
    for (int id : Ids(Codes(w)))
      if (id >= 21201 && id <= 21299) out.push_back(id);
    return out;
  }
  // Joins the log lines of one code as "operator:text", separated by bars. GROUP_CONCAT is NULL
  // without rows, so IFNULL makes a code without a log an empty string. Lines with equal times are
  // ordered by their text, which keeps the result stable.
  std::string Logs(int snId) {
    return Column("SELECT IFNULL(GROUP_CONCAT(CONCAT(OperatorID, ':', LogDetail) ORDER BY CreateTime, LogDetail "
                  "SEPARATOR '|'), '') FROM g_goods_snlog WHERE SNID=" + std::to_string(snId))
        .at(0);
  }
};

TEST_F(SnCodes, TheListShowsTheDemoCodesAndTheSearchesFindThem) {
  // In mode 7 a % typed by the user works as a wildcard, so QVSN-21201-% finds all three codes of
  // that SKU. Mode 4 treats the quoted text as a plain value and finds nothing. In mode 1 two
  // blanks between the words do no harm.
  struct Case {
    int mode;
    std::wstring text;
    std::vector<int> ids;
  } cases[] = {
      {7, L"QVSN-21201-B", {21202}},
      {7, L"QVSN-21201-%", {21203, 21202, 21201}},
      {6, L"6921201000011", {21203, 21202, 21201}},  // an extra barcode of SKU 21201
      {6, L"6921201000002", {21206, 21204}},        // the SKU's own barcode
      {4, L"QV21201-PK", {21205}},
      {4, L"QV21201' OR '1'='1", {}},
      {1, L"SN演示  耳机", {21206, 21205, 21204, 21203, 21202, 21201}},
      {15, L"QVSN202621201", {21203}},
      {8, L"2026120109%", {21206}},
  };
  std::vector<int> all;
  std::wstring status;
  Open([&](htmlayout::CCoolWindow* w) {
    all = DemoIds(w);
    status = Row(Codes(w), 21203).text();
    for (const Case& c : cases) {
      SCOPED_TRACE(qv::WideToUtf8(c.text));
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#search_cause"), json::value(c.mode)));
      Type(w, L"#search_item", c.text);
      in::Click(Find(w, L"#btn_search"));
      qvview::Pump();
      EXPECT_EQ(DemoIds(w), c.ids);
    }
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请输入要搜索的内容");
    Type(w, L"#search_item", L"  \t ");
    in::Click(Find(w, L"#btn_search"));
    qvview::Pump();
    // A blank search is refused with a message, and the list keeps the result of the last case.
    EXPECT_EQ(DemoIds(w), cases[std::size(cases) - 1].ids);
  });
  EXPECT_EQ(all, (std::vector<int>{21206, 21205, 21204, 21203, 21202, 21201}));
  EXPECT_NE(status.find(L"已使用"), std::wstring::npos);
  EXPECT_NE(status.find(L"QVSN202621201"), std::wstring::npos);
}

TEST_F(SnCodes, TheFilterPanelNarrowsByDatesStatesAndCodes) {
  // In both state fields -1 means no restriction. The first case leaves the goods state at 0 and
  // finds nothing, while the cases with -1 do find codes of the same goods. A message marks an
  // input that must be refused.
  struct Case {
    const char* name;
    std::wstring regFrom, regTo, goodsNo, barcode;
    int use, goods;
    std::vector<int> ids;
    const wchar_t* message;
  } cases[] = {
      {"normal goods only", L"", L"", L"QV21201", L"", -1, 0, {}, nullptr},
      {"used", L"", L"", L"QV21201", L"", 1, -1, {21204, 21203}, nullptr},
      {"one day", L"2026-11-03", L"2026-11-03", L"QV21201", L"", -1, -1, {21205, 21204}, nullptr},
      {"blocked by merchant code", L"", L"", L"", L"QV21201-PK", -1, 1, {21205}, nullptr},
      {"quoted code", L"", L"", L"QV21201'--", L"", -1, -1, {}, nullptr},
      {"half range", L"2026-11-03", L"", L"QV21201", L"", -1, -1, {}, L"时间段填写不完整!"},
  };
  Open([&](htmlayout::CCoolWindow* w) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      // Resetting first keeps one case's dates and codes out of the next. The list is then noted,
      // because a refused filter has to leave it unchanged.
      in::Click(Find(w, L"#btn_reset"));
      const std::vector<int> before = DemoIds(w);
      if (!c.regFrom.empty()) {
        EXPECT_TRUE(in::SetDateValue(Find(w, L"#date_reg_begin"), c.regFrom));
      }
      if (!c.regTo.empty()) {
        EXPECT_TRUE(in::SetDateValue(Find(w, L"#date_reg_end"), c.regTo));
      }
      Type(w, L"#edt_goodsno", c.goodsNo);
      Type(w, L"#edt_specbarcode", c.barcode);
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_use_status"), json::value(c.use)));
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_goods_status"), json::value(c.goods)));
      if (c.message) boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
      in::Click(Find(w, L"#btn_filter"));
      qvview::Pump();
      EXPECT_EQ(DemoIds(w), c.message ? before : c.ids);
    }
    // After 重置 the goods state is 正常 again.
    in::Click(Find(w, L"#btn_reset"));
    // The fallback -5 is no valid choice, so a list without a value cannot pass for 0 or -1.
    EXPECT_EQ(GetCtrlInt(w, "#sel_goods_status", -5), 0);
    EXPECT_EQ(GetCtrlInt(w, "#sel_use_status", -5), -1);
    EXPECT_EQ(GetCtrlText(w, "#edt_goodsno", L""), L"");
  });
}

TEST_F(SnCodes, AFailedDeleteIsToldAndKeepsTheRow) {
  // The server refuses deleting 21206 while the trigger stands.
  ExecuteWithValues(s_, "CREATE TRIGGER qv_test_sncode_keep BEFORE DELETE ON g_goods_sncode FOR EACH ROW "
                        "BEGIN IF OLD.SNID = 21206 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'kept'; END IF; END");
  // An extra code of another SKU is the one to be deleted later, so the demo codes need not be
  // sacrificed. Its id is given by the server and read back by its text.
  ExecuteWithValues(s_, "INSERT INTO g_goods_sncode (SpecID, SNcode, StockinBatchNO) VALUES (21202, 'QVT-DEL', 'T')");
  const int extra = std::stoi(Column("SELECT SNID FROM g_goods_sncode WHERE SNcode='QVT-DEL'").at(0));
  std::vector<int> afterFail, afterDelete;
  Open([&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要删除的货品SN码");
    in::Click(Find(w, L"#btn_del_goods"));
    // Code 21206 passes the question and is then refused by the trigger, so both the question and
    // the error box are expected for one click.
    Tick(Codes(w), {21206});
    boxes_.ExpectMessageBox(win::IDYES).Text(L"你确定删除此货品SN码?");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络错误，请重试");
    in::Click(Find(w, L"#btn_del_goods"));
    qvview::Pump();
    afterFail = DemoIds(w);
    // The refresh gives a list without the old tick on 21206; otherwise the next delete would try
    // that code again.
    in::Click(Find(w, L"#btn_refresh"));
    qvview::Pump();
    // Only the first ticked row goes.
    Tick(Codes(w), {extra, 21205});
    boxes_.ExpectMessageBox(win::IDYES);
    in::Click(Find(w, L"#btn_del_goods"));
    qvview::Pump();
    // The full id list is needed here, since the new code's id may lie outside the range DemoIds
    // keeps.
    afterDelete = Ids(Codes(w));
  });
  EXPECT_EQ(afterFail.front(), 21206);
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_goods_sncode WHERE SNID IN (21206, 21205)"), std::vector<std::string>{"2"});
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_goods_sncode WHERE SNcode='QVT-DEL'"), std::vector<std::string>{"0"});
  EXPECT_EQ(std::count(afterDelete.begin(), afterDelete.end(), extra), 0);
  EXPECT_EQ(std::count(afterDelete.begin(), afterDelete.end(), 21205), 1);
}

TEST_F(SnCodes, ClearingPrintMarksLogsEachTickedCode) {
  Open([&](htmlayout::CCoolWindow* w) {
    Tick(Codes(w), {21202, 21205});
    boxes_.ExpectMessageBox(win::IDNO).Text(L"你确定清除所选SN码的打印标记码?");
    Menu(w, Row(Codes(w), 21202), L"#mnu_cleanprint");
    // Checked while the list is open: after No both marks still stand, so the sum is 2.
    EXPECT_EQ(Column("SELECT SUM(bPrint) FROM g_goods_sncode WHERE SNID IN (21202, 21205)"),
              std::vector<std::string>{"2"});
    boxes_.ExpectMessageBox(win::IDYES);
    Menu(w, Row(Codes(w), 21202), L"#mnu_cleanprint");
  });
  // All six codes are listed to show that only the ticked ones changed: 21203 was marked too but
  // not ticked, and keeps its 1.
  EXPECT_EQ(Column("SELECT GROUP_CONCAT(CONCAT(SNID, ':', bPrint) ORDER BY SNID) FROM g_goods_sncode "
                   "WHERE SNID BETWEEN 21201 AND 21206"),
            std::vector<std::string>{"21201:0,21202:0,21203:1,21204:0,21205:0,21206:0"});
  EXPECT_EQ(Logs(21202), "1:清除打印标记");
  EXPECT_EQ(Logs(21205), "1:清除打印标记");
}

// --- The editor ---------------------------------------------------------------------

class SnEditor : public SnCodes {
 protected:
  // Runs the editor on an existing code; `act` fills it, the save is pressed after.
  int Edit(int snId, std::function<void(htmlayout::CCoolWindow*)> act) {
    // The pointer to the id stays valid because the parameter outlives the run. The save is
    // pressed for the caller, so `act` should only fill fields and not press it a second time.
    return Run("GoodsSNCodeNewWindow", &snId, [act](htmlayout::CCoolWindow* w) {
      act(w);
      in::Click(Find(w, L"#btn_save"));
      qvview::Pump();
    });
  }
  static void SetField(htmlayout::CCoolWindow* w, const char* field, const std::wstring& text) {
    Type(w, qv::Utf8ToWide(std::string("#spec_detail [field=") + field + "]").c_str(), text);
  }
  // The brackets make blanks visible. They show that a blank at the end of the code is stored,
  // while the remark is trimmed.
  std::string RowText(int snId) {
    return Column("SELECT CONCAT('[', SNcode, ']', SNStatus, '[', SNRemark, ']') FROM g_goods_sncode WHERE SNID=" +
                  std::to_string(snId))
        .at(0);
  }
};

TEST_F(SnEditor, EditsAreCheckedAgainstTheCodesOfEverySku) {
  // A code already used by the same SKU is refused outright, while one used by another SKU is only
  // asked about, so that question appears once with No and once with Yes. In `result` only 1
  // matters: the check compares whether the dialog ended as saved.
  struct Case {
    const char* name;
    std::wstring code, remark;
    int status;
    std::vector<std::pair<int, const wchar_t*>> boxes;  // answers and texts, in order
    int result;
    const char* row;  // 21201 afterwards
    const char* log;  // its new log lines
  } cases[] = {
      {"same code on the same SKU", L"QVSN-21201-B", L"", 0, {{win::IDOK, L"该货品已存在相同的SN码"}}, -1,
       "[QVSN-21201-A]0[]", ""},
      {"another SKU's code, No", L"QVSN-21202-A", L"", 0,
       {{win::IDNO, L"系统中其他货品已存在相同的SN码, 是否继续?"}}, -1, "[QVSN-21201-A]0[]", ""},
      {"empty code", L"", L"", 0, {{win::IDOK, L"SN码不能为空！"}}, -1, "[QVSN-21201-A]0[]", ""},
      {"remark only", L"QVSN-21201-A", L"  新备注 ", 0, {}, 1, "[QVSN-21201-A]0[新备注]", ""},
      {"another SKU's code, Yes, and the state", L"QVSN-21202-A ", L"", 1,
       {{win::IDYES, L"系统中其他货品已存在相同的SN码, 是否继续?"}}, 1, "[QVSN-21202-A ]1[]",
       "1: SN码由QVSN-21201-A改为QVSN-21202-A  SN码状态由0改为1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the same row. The log lines of earlier cases are removed by their
    // leading blank, which also spares the demo line that begins with SN码 directly.
    ExecuteWithValues(s_, "UPDATE g_goods_sncode SET SNcode='QVSN-21201-A', SNStatus=0, SNRemark='' WHERE SNID=21201");
    ExecuteWithValues(s_, "DELETE FROM g_goods_snlog WHERE SNID=21201 AND LogDetail LIKE ' SN码%'");
    for (const auto& [answer, text] : c.boxes) boxes_.ExpectMessageBox(answer).Text(text);
    const int result = Edit(21201, [&](htmlayout::CCoolWindow* w) {
      SetField(w, "SNCode", c.code);
      SetField(w, "SNRemark", c.remark);
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#spec_detail [field=SNStatus]"), json::value(c.status)));
    });
    EXPECT_EQ(result == 1, c.result == 1);
    EXPECT_EQ(RowText(21201), c.row);
    EXPECT_EQ(Column("SELECT IFNULL(GROUP_CONCAT(CONCAT(OperatorID, ':', LogDetail)), '') FROM g_goods_snlog "
                     "WHERE SNID=21201 AND LogDetail LIKE ' SN码%'")
                  .at(0),
              c.log);
  }
}

TEST_F(SnEditor, AnUntouchedCodeClosesWithTwoAndWritesNothing) {
  const std::string before = RowText(21203);
  const int result = Edit(21203, [](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(GetCtrlText(w, "#spec_detail [field=SNCode]", L""), L"QVSN-21201-C");
    EXPECT_EQ(GetCtrlText(w, "#spec_detail [field=SNStatus]", L""), L"1");
    EXPECT_EQ(GetCtrlText(w, "#spec_detail [field=GoodsName]", L""), L"SN演示蓝牙耳机");
    // When a code is edited the button for choosing a SKU carries no style at all; for a new code
    // it is set to display:block.
    EXPECT_EQ(Find(w, L"#btn_add_goods").get_attribute(L"style"), nullptr);
  });
  EXPECT_EQ(result, 2);
  EXPECT_EQ(RowText(21203), before);
  // The log still holds exactly the two demo lines, so a save without changes writes neither the
  // row nor a log line.
  EXPECT_EQ(Logs(21203), "1:SN码入库 RK21201|1:订单出库 QVSN202621201");
}

TEST_F(SnEditor, AddingNeedsASkuAndWritesTheRowWithItsLogLine) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择单品");
  const int refused = Run("GoodsSNCodeNewWindow", nullptr, [](htmlayout::CCoolWindow* w) {
    SetField(w, "SNCode", L"QVT-NEW");
    in::Click(Find(w, L"#btn_save"));
    qvview::Pump();
  });
  EXPECT_NE(refused, 1);
  // The hidden SKU id is what the save reads; the picker's own cases cover the pick.
  const int added = Run("GoodsSNCodeNewWindow", nullptr, [](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(Find(w, L"#btn_add_goods").get_attribute(L"style"), std::wstring(L"display:block"));
    // Set directly, so the server query behind the picker is not involved. Without this id the
    // same save was refused just above.
    SetCtrlText(w, "#spec_detail [field=SpecID]", L"21202");
    SetField(w, "SNCode", L"QVT-NEW");
    SetField(w, "SNRemark", L" 手工 ");
    in::Click(Find(w, L"#btn_save"));
    qvview::Pump();
  });
  EXPECT_EQ(added, 1);
  // The batch number is not typed but made on saving: 14 digits beginning with 20. Its value
  // cannot be known in advance, so the query checks its length and pattern and that a stock-in
  // time is set.
  const auto row = Column("SELECT CONCAT(SpecID, '/', SNStatus, '/', SNRemark, '/', LENGTH(StockinBatchNO), '/', "
                          "StockinBatchNO REGEXP '^20[0-9]{12}$', '/', StockinTime IS NOT NULL) FROM g_goods_sncode "
                          "WHERE SNcode='QVT-NEW'");
  EXPECT_EQ(row, std::vector<std::string>{"21202/0/手工/14/1/1"});
  EXPECT_EQ(Column("SELECT CONCAT(l.OperatorID, ':', l.LogDetail, ':', l.SNcode) FROM g_goods_snlog l JOIN g_goods_sncode "
                   "s ON s.SNID=l.SNID WHERE s.SNcode='QVT-NEW'"),
            std::vector<std::string>{"1:手工新建SN码:QVT-NEW"});
}

// A new code, a delete and the print marks whose reply is lost are read back from the
// code rows: each done once, with one log line where it writes one, and told so.
TEST_F(SnEditor, AChangeWhoseReplyIsLostIsReadBack) {
  // One session serves all three losses and is armed again before each. Arm() is used for the new
  // code and the print marks, ArmOn("DELETE") for the delete.
  LostCommitSession lost(&s_);
  boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：保存成功");
  const int added = Run("GoodsSNCodeNewWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    SetCtrlText(w, "#spec_detail [field=SpecID]", L"21202");
    SetField(w, "SNCode", L"QVT-LOST");
    lost.Arm();
    in::Click(Find(w, L"#btn_save"));
    qvview::Pump();
    EXPECT_TRUE(lost.Dropped());
  });
  EXPECT_EQ(added, 1);
  // The join counts the log lines of the new code. 1 means that the repeat check after
  // reconnecting did not write the line a second time.
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_goods_snlog l JOIN g_goods_sncode s ON s.SNID=l.SNID WHERE "
                   "s.SNcode='QVT-LOST'"),
            std::vector<std::string>{"1"});
  const int extra = std::stoi(Column("SELECT SNID FROM g_goods_sncode WHERE SNcode='QVT-LOST'").at(0));
  std::vector<int> after;
  Open([&](htmlayout::CCoolWindow* w) {
    Tick(Codes(w), {21202, 21205});
    boxes_.ExpectMessageBox(win::IDYES).Text(L"你确定清除所选SN码的打印标记码?");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：保存成功");
    lost.Arm();
    Menu(w, Row(Codes(w), 21202), L"#mnu_cleanprint");
    EXPECT_TRUE(lost.Dropped());
    // Reads the list again, so the two ticks from clearing the marks are gone and the new code is
    // the only one ticked for the delete.
    in::Click(Find(w, L"#btn_refresh"));
    qvview::Pump();
    Tick(Codes(w), {extra});
    boxes_.ExpectMessageBox(win::IDYES).Text(L"你确定删除此货品SN码?");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：保存成功");
    lost.ArmOn("DELETE");
    in::Click(Find(w, L"#btn_del_goods"));
    qvview::Pump();
    EXPECT_TRUE(lost.Dropped());
    after = Ids(Codes(w));
  });
  // One line and not two: the marks were cleared once although the reply was lost.
  EXPECT_EQ(Logs(21202), "1:清除打印标记");
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_goods_sncode WHERE SNcode='QVT-LOST'"), std::vector<std::string>{"0"});
  EXPECT_EQ(std::count(after.begin(), after.end(), extra), 0);
}

}  // namespace
}  // namespace qvtest
