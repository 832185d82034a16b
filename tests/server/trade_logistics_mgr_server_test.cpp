// The waybill-number pool on the private MariaDB with the demo data: the pool companies
// 16601 (TOP), 16602 (JD) and 16603 (offline EMS-RM) hold numbers 16601-16627 in every
// use status (RecID - 16601 mod 9), 16628 ends in "%"; 16611 is a problem parcel.
#include <gtest/gtest.h>

#include <set>

#include <string>
#include <vector>

#include "goods/picker_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Works on a pool cut down to the known numbers. The helpers pick rows by RecID, act through the
// context menu and read the outcome from the tables, so a case can compare what the page shows
// with what was stored.
class LogisticsPoolOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    // A failed ASSERT in the base SetUp doesn't end this function by itself, and the statements
    // below need a working session.
    if (HasFatalFailure()) return;
    // Numbers of other demo files would come first in the newest-first list: kept aside.
    ExecuteWithValues(s_, "DROP TEMPORARY TABLE IF EXISTS qv_keep_pool");
    // The copy has to be complete before the delete that follows. A temporary table belongs to its
    // connection, so TearDown must read it back through the same s_.
    ExecuteWithValues(s_, "CREATE TEMPORARY TABLE qv_keep_pool AS SELECT * FROM g_logistic_postlist WHERE RecID>16628");
    ExecuteWithValues(s_, "DELETE FROM g_logistic_postlist WHERE RecID>16628");
    Reset();
  }
  // Puts the kept numbers back before dropping the copy, and does both before the base closes
  // down, since the copy would be lost with the session.
  void TearDown() override {
    Reset();
    ExecuteWithValues(s_, "INSERT INTO g_logistic_postlist SELECT * FROM qv_keep_pool");
    ExecuteWithValues(s_, "DROP TEMPORARY TABLE qv_keep_pool");
    PickerOnServer::TearDown();
  }
  void Reset() {
    // The formula gives the statuses the cases count on: 16601 and 16610 get 0, 16611 gets 1,
    // 16612 gets 2, and 16615 and 16624 get 5 (14 and 23 leave 5 when divided by 9). 16628 is
    // outside the range and is not touched.
    ExecuteWithValues(s_, "UPDATE g_logistic_postlist SET Status=MOD(RecID-16601, 9) WHERE RecID BETWEEN 16601 AND 16627");
    // Takes away the notes the cases add but keeps the demo note with RecID 16601.
    ExecuteWithValues(s_, "DELETE FROM g_note_list WHERE NoteType=11 AND TargetID BETWEEN 16601 AND 16628 AND RecID<>16601");
    ExecuteWithValues(s_, "UPDATE g_api_logisticlist SET PostStatus=IF(OrderID=16601, 2, 4) WHERE OrderID IN (16601,16602)");
    ExecuteWithValues(s_, "DELETE FROM g_api_logisticdetail WHERE OrderID IN (16601,16602) AND RecID>16603");
    // Removes the planted server answer, so that later recycling calls are not refused by it.
    ExecuteWithValues(s_, "DELETE FROM dev_ext_cmd_answer WHERE Module='logistics' AND Method='logistics_no_recyle'");
  }
  static element List(htmlayout::CCoolWindow* w) { return Find(w, L"#logistics_no_info"); }
  // Opens the context menu on the first row, marks the rows chosen (the right click
  // selects its own row) and runs the menu item.
  static void Act(htmlayout::CCoolWindow* w, const std::vector<int>& ids, const wchar_t* item) {
    // The first id has to be in the list for the menu to open. The ASSERT leaves just this helper,
    // so the calling case carries on and fails on its own checks.
    const element first = Row(List(w), ids.front());
    ASSERT_TRUE(first) << "no row " << ids.front();
    EXPECT_TRUE(in::RightClick(first.find_first(L"[field=PostID]")));
    // Clears the mark the right click has set, so that exactly the ids asked for are marked when
    // the menu item runs.
    for (const element& tr : List(w).select_all(L"tr[check='1']")) tr.remove_attribute(L"check");
    for (int id : ids) {
      element row = Row(List(w), id);
      EXPECT_TRUE(row) << "no row " << id;
      if (row) row.set_attribute(L"check", L"1");
    }
    EXPECT_TRUE(in::Click(Find(w, item)));
    qvview::Pump();
  }
  // Joined by commas in RecID order, whatever the order of the ids passed in. For 16601 and 16610
  // after a void that is "8,1" if the second was left alone.
  std::string Statuses(const std::string& ids) {
    std::string out;
    for (const std::string& v : Column("SELECT Status FROM g_logistic_postlist WHERE RecID IN (" + ids + ") ORDER BY RecID"))
      out += (out.empty() ? "" : ",") + v;
    return out;
  }
  // Counts the notes of voiding by their text, so other notes on the same numbers do not disturb
  // the result.
  int Notes(const std::string& ids) {
    return std::stoi(Column("SELECT COUNT(1) FROM g_note_list WHERE NoteType=11 AND NoteInfo='作废物流单号' AND "
                            "TargetID IN (" + ids + ")").at(0));
  }
};

TEST_F(LogisticsPoolOnServer, VoidAdmitsUnusedAndOfflineRecyclingNumbersAndSetsThemToEight) {
  struct Case {
    const char* what;
    std::vector<int> ids;
    const wchar_t* refusal;  // null: asked and voided
    const char* statuses;
    // The first case voids status 0 and an offline 5. The second has the same status 5 but belongs
    // to JD, so it is refused. In the third, one used number is enough to refuse the whole
    // selection, and the unused one stays at 0.
    int notes;
  } cases[] = {
      {"TOP unused and offline waiting for recycling", {16601, 16624}, nullptr, "8,8", 2},
      {"JD waiting for recycling", {16615}, L"只允许待使用、待回收的才可以作废（其中待回收只允许作废线下热敏单号）", "5", 0},
      {"unused beside used", {16610, 16611}, L"只允许待使用、待回收的才可以作废（其中待回收只允许作废线下热敏单号）", "0,1", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one test, so SetUp runs once for all of them and the voided numbers have to
    // be put back here.
    Reset();
    std::string ids;
    for (int id : c.ids) ids += (ids.empty() ? "" : ",") + std::to_string(id);
    Run("TradeLogisticsMgr", nullptr, [&](htmlayout::CCoolWindow* w) {
      if (c.refusal) {
        boxes_.ExpectMessageBox(win::IDOK).Text(c.refusal);
      } else {
        boxes_.ExpectMessageBox(win::IDYES).Text(L"确认作废单号?");
        boxes_.ExpectMessageBox(win::IDOK).Text(L"作废成功！");
      }
      Act(w, c.ids, L"#mnu_logisticsno_cancel");
      // The row itself must show 8 after a void, without a new search by the user.
      if (!c.refusal) {
        EXPECT_EQ(Row(List(w), c.ids.front()).get_attribute(L"data-Status", L""), L"8");
      }
    });
    EXPECT_EQ(Statuses(ids), c.statuses);
    EXPECT_EQ(Notes(ids), c.notes);
  }
}

TEST_F(LogisticsPoolOnServer, VoidOfANumberTakenMeanwhileListsItAndLogsOnlyTheOthers) {
  Run("TradeLogisticsMgr", nullptr, [&](htmlayout::CCoolWindow* w) {
    // Runs after the list was loaded, so the page still holds 0 for this number and lets the
    // selection through to the question. The change has to be noticed when the void is written.
    ExecuteWithValues(s_, "UPDATE g_logistic_postlist SET Status=1 WHERE RecID=16610");  // another desk used it
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确认作废单号?");
    // The list of numbers left out comes instead of the success message, not after it.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"未作废单号:\nJDPOOL16610");
    Act(w, {16601, 16610}, L"#mnu_logisticsno_cancel");
  });
  EXPECT_EQ(Statuses("16601,16610"), "8,1");
  EXPECT_EQ(Notes("16601"), 1);
  EXPECT_EQ(Notes("16610"), 0);
}

TEST_F(LogisticsPoolOnServer, RecycleSendsOnlyWaitingNumbersAndShowsTheServersRefusal) {
  // The highest log id so far, or 0 when the log is empty. Later queries look above it, so
  // commands from earlier runs do not count.
  const std::string before = Column("SELECT IFNULL(MAX(RecID),0) FROM dev_ext_cmd_log").at(0);
  Run("TradeLogisticsMgr", nullptr, [&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDOK).Text(L"只有待回收的才可以回收");
    // One number that may be recycled (status 5) together with an unused one: the whole selection
    // is refused and no command goes out, not even for the good number.
    Act(w, {16615, 16601}, L"#mnu_logisticsno_recyle");
    EXPECT_EQ(Column("SELECT COUNT(1) FROM dev_ext_cmd_log WHERE RecID>" + before).at(0), "0");

    boxes_.ExpectMessageBox(win::IDOK).Text(L"回收完毕！");
    Act(w, {16615}, L"#mnu_logisticsno_recyle");
    EXPECT_EQ(Row(List(w), 16615).get_attribute(L"data-Status", L""), L"6");

    // Plants an error answer for the recycling command. Its message must reach the user as it
    // stands, and 16624 must stay at 5, as the status check below confirms.
    ExecuteWithValues(s_, "INSERT INTO dev_ext_cmd_answer (Module, Method, FirstArg, Code, Msg) VALUES "
                          "('logistics', 'logistics_no_recyle', NULL, 1, '平台回收接口超时')");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"平台回收接口超时");
    Act(w, {16624}, L"#mnu_logisticsno_recyle");
  });
  EXPECT_EQ(Statuses("16615,16624"), "6,5");
  // The first command after the starting point belongs to the accepted call. It carries the one
  // number's RecID as a string in a JSON array.
  EXPECT_EQ(Column("SELECT Args FROM dev_ext_cmd_log WHERE RecID>" + before + " ORDER BY RecID LIMIT 1").at(0),
            "[\"16615\"]");
}

TEST_F(LogisticsPoolOnServer, MarkHandledTakesOnlyProblemParcelsAndAddsATrackingLine) {
  Run("TradeLogisticsMgr", nullptr, [&](htmlayout::CCoolWindow* w) {
    // Each is chosen together with the problem parcel 16611, so a single unfit number must stop
    // the change for both.
    for (int id : {16602, 16601}) {  // in transit; no tracking record at all
      boxes_.ExpectMessageBox(win::IDOK).Text(L"只有问题件状态才可以标记为已处理");
      Act(w, {16611, id}, L"#mnu_logistics_used");
    }
    // OrderID is not the pool's RecID. The tracking record with OrderID 16602 is the one that
    // belongs to pool number 16611, and it must still read 4 after both refusals.
    EXPECT_EQ(Column("SELECT PostStatus FROM g_api_logisticlist WHERE OrderID=16602").at(0), "4");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
    Act(w, {16611}, L"#mnu_logistics_used");
    EXPECT_EQ(Row(List(w), 16611).get_attribute(L"data-PostStatus", L""), L"7");
  });
  // 16601 keeps its 2 while 16602 has gone from 4 to 7, so the change went to the chosen parcel's
  // record alone.
  EXPECT_EQ(Column("SELECT PostStatus FROM g_api_logisticlist WHERE OrderID IN (16601,16602) ORDER BY OrderID"),
            (std::vector<std::string>{"2", "7"}));
  EXPECT_EQ(Column("SELECT AcceptStation FROM g_api_logisticdetail WHERE OrderID=16602 ORDER BY RecID DESC LIMIT 1"),
            (std::vector<std::string>{"标记问题件已处理"}));
}

// The status filter names what the list holds: opened, every number of every status
// under 全部单号; 待使用 then lists only the unused ones.
TEST_F(LogisticsPoolOnServer, TheStatusFilterNamesWhatTheListHolds) {
  Run("TradeLogisticsMgr", nullptr, [&](htmlayout::CCoolWindow* w) {
    const element filter = Find(w, L"#qvx_logistics_status");
    // The last argument is a fallback chosen to differ from -1, so that a control without a value
    // can't pass for the "all" setting.
    EXPECT_EQ(GetCtrlInt(w, "#qvx_logistics_status", -9), -1);
    EXPECT_EQ(GetElemText(filter, "option:checked"), L"全部单号");
    std::set<std::wstring> statuses;
    for (const element& row : List(w).select_all(L":root > tr[rec_id]")) statuses.insert(row.get_attribute(L"data-Status", L""));
    // More than one status in the list shows that the opened window really doesn't filter.
    EXPECT_GT(statuses.size(), 1u) << "numbers of several statuses";
    SetCtrlInt(w, "#qvx_logistics_status", 0);
    EXPECT_TRUE(in::Click(Find(w, L"#btn_search_muti")));
    qvview::Pump();
    // Needed before the loop, which would pass without checking anything if the search came back
    // empty.
    ASSERT_TRUE(Row(List(w), 16601));
    for (const element& row : List(w).select_all(L":root > tr[rec_id]"))
      EXPECT_EQ(row.get_attribute(L"data-Status", L""), L"0") << qv::WideToUtf8(row.get_attribute(L"rec_id", L""));
  });
}

TEST_F(LogisticsPoolOnServer, SearchTakesTheKeywordAsTypedAndTheRowShowsItsLog) {
  Run("TradeLogisticsMgr", nullptr, [&](htmlayout::CCoolWindow* w) {
    // An empty keyword asks for input.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请输入物流单号");
    EXPECT_TRUE(in::Click(Find(w, L"#btn_search")));
    qvview::Pump();
    // The percent sign and the underscore must be matched as plain characters. As wildcards, the
    // first keyword would also find EMSPOOL16624, yet just 16628, whose number really ends in a
    // percent sign, may come back. The last keyword would turn the condition true for every row if
    // it were pasted into the SQL.
    for (const auto& [keyword, ids] : std::vector<std::pair<std::wstring, std::vector<int>>>{
             {L"EMSPOOL166%", {16628}}, {L"EMSPOOL1662_", {}}, {L"EMSPOOL16624", {16624}}, {L"x' OR '1'='1", {}}}) {
      SCOPED_TRACE(qv::WideToUtf8(keyword));
      Type(w, L"#edt_keyword", keyword);
      EXPECT_TRUE(in::Click(Find(w, L"#btn_search")));
      qvview::Pump();
      EXPECT_EQ(Ids(List(w)), ids);
    }
    Type(w, L"#edt_keyword", L"EMSPOOL16624");
    EXPECT_TRUE(in::Click(Find(w, L"#btn_search")));
    qvview::Pump();
    ASSERT_TRUE(Row(List(w), 16624));
    // A left click on the number fills the log pane, which has to name both the event and the
    // user.
    EXPECT_TRUE(in::Click(Row(List(w), 16624).find_first(L"[field=PostID]")));
    qvview::Pump();
    EXPECT_NE(Find(w, L"#logisticsno_log").text().find(L"单号待回收"), std::wstring::npos);
    EXPECT_NE(Find(w, L"#logisticsno_log").text().find(L"admin"), std::wstring::npos);

    // 已使用 covers both used codes.
    SetCtrlInt(w, "#qvx_logistics_status", 1);
    EXPECT_TRUE(in::Click(Find(w, L"#btn_search_muti")));
    qvview::Pump();
    for (const element& row : List(w).select_all(L":root > tr[rec_id]")) {
      const std::wstring st = row.get_attribute(L"data-Status", L"");
      EXPECT_TRUE(st == L"1" || st == L"2") << qv::WideToUtf8(st);
    }
    // 16611 has status 1 and 16612 has status 2. Finding both shows that the filter takes in each
    // code and that the loop above had rows to check.
    EXPECT_TRUE(Row(List(w), 16611));
    EXPECT_TRUE(Row(List(w), 16612));
  });
}

}  // namespace
}  // namespace qvtest
