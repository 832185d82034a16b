// The delivery coverage of a district and the operator's not commonly used companies:
// what each list shows, and the marks the save writes for the current operator only.
#include <gtest/gtest.h>

#include "app/elements/element_helpers.h"
#include "platform/base/textconv.h"
#include "services/basic_tools/current_user.h"
#include "services/trade_utils/order_dialog_params.h"
#include "settings_fixture.h"

using htmlayout::dom::element;
namespace in = htmlayout::input;

namespace qvtest {
namespace {

// Every test starts from the same six companies, coverage rows and note rows, signed in as
// operator 1. Results are read from two sides: the table as it stands afterwards, and the
// statements the peer recorded on the way.
class LogisticListsTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    CurrentUserRecord user;
    user.UID = 1;
    user.UserName = L"admin";
    BasicTools::SetCurrentUser(user);
    // Several seeded rows hold an edge case. Company 4 is blocked yet has coverage, 3 and 5 share
    // OrderPos 1 so that the id must break the tie, and 6 has a row for operator 1 under NoteType
    // 7, which must not show as a tick. The attached database makes the quorv_dict prefix resolve
    // in SQLite.
    db_.Exec(R"(
      drop table g_cfg_logisticlist;
      create table g_cfg_logisticlist(LogisticID INTEGER PRIMARY KEY AUTOINCREMENT, LogisticName VARCHAR(255) DEFAULT '',
        bBlockUp TINYINT DEFAULT 0, OrderPos INT DEFAULT 0);
      attach database ':memory:' as quorv_dict;
      create table quorv_dict.districtcover(DistrictID INT, LogisticID INT, CoverRemark VARCHAR(255),
        UnCoverRemark VARCHAR(255));
      insert into g_cfg_logisticlist(LogisticID, LogisticName, OrderPos, bBlockUp) values
        (1, '顺丰速运', 5, 0), (2, '中通快递', 9, 0), (3, '圆通速递', 1, 0), (4, '停用快递', 7, 1),
        (5, '韵达快递', 1, 0), (6, '申通快递', 0, 0);
      insert into quorv_dict.districtcover values
        (330106, 1, '西湖区全境', '龙坞'), (330106, 2, '城区', '转塘'), (330106, 4, '全境', ''),
        (110105, 3, '朝阳区', '');
      insert into g_note_list(TargetID, NoteType, RegOperator) values (3, 12, '1'), (1, 12, '2'), (5, 12, '2'),
        (6, 7, '1');
    )");
  }
  // Sorting happens in the inner select so that group_concat receives the rows in a fixed order.
  // The seeded rows give "1:3;2:1;2:5", operator before company.
  std::string Marks() {
    return Query(
        "select group_concat(m, ';') from (select RegOperator || ':' || TargetID as m from g_note_list "
        "where NoteType=12 order by RegOperator, TargetID)");
  }
  // Matches on a part of the statement but returns its whole text, so a caller can count the
  // statements and also compare the exact SQL. Nothing is cleared here: a count covers whatever
  // the peer has recorded so far.
  std::vector<std::string> Sent(const std::string& part) const {
    std::vector<std::string> out;
    for (const auto& c : peer_->Connections())
      for (const auto& q : c.decoded)
        if (q.sql.find(part) != std::string::npos) out.push_back(q.sql);
    return out;
  }
  // A press on the row's check box, as the user ticks it.
  static void Tick(const element& row) {
    // The icon box of the first cell is the target, not the cell's middle. Its centre is taken in
    // document coordinates because the mouse events go to the document, and both events need the
    // same point to make one press.
    const element cell = row.child(0);
    const htmlayout::Rect r = cell.get_box(htmlayout::ICON_BOX, htmlayout::DOCUMENT_COORDS);
    const htmlayout::Point at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    in::MouseDown(*row.document(), at);
    in::MouseUp(*row.document(), at);
  }
  // Goes by the check attribute, in document order, with a semicolon after each id: one ticked row
  // gives "3;" and none gives an empty string.
  static std::wstring Ticked(const element& list) {
    std::wstring out;
    for (const element& row : list.select_all(L"tr[check='1']"))
      out += row.get_attribute(L"data-LogisticID", L"") + L";";
    return out;
  }
};

TEST_F(LogisticListsTest, CoverageListsTheDistrictsActiveCompaniesAndMarksTheCallers) {
  struct Case {
    int district, logistic;
    // Company 2 comes first because its OrderPos 9 is above the 5 of company 1. Company 3 has
    // coverage in 110105 only, so asking for it in 330106 leaves the same rows with none marked.
    std::wstring rows;  // ids in their order
    std::wstring marked;
  } cases[] = {
      {330106, 1, L"2,1", L"1"},  // the blocked company 4 never shows
      {330106, 3, L"2,1", L""},   // a company without coverage there: nothing marked
      {440305, 1, L"", L""},      // a district without notes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.district);
    LogisticCoverParams p;
    p.RegionID = c.district;
    p.LogisticID = c.logistic;
    p.RegionName = L"西湖区";
    std::wstring title, rows, marked;
    Run("LogisticCoverWindow", &p, [&](htmlayout::CCoolWindow* w) {
      title = win::GetWindowTextW(w->hwnd());
      for (const element& row : Find(w, L"#cover_list").select_all(L"tr[rec_id]")) {
        if (!rows.empty()) rows += L",";
        rows += row.get_attribute(L"rec_id", L"");
        // Marked ids are joined without a separator, so a second marked row would turn "1" into
        // "21" or "12" and fail the comparison.
        if (row.get_state(htmlayout::STATE_CHECKED)) marked += row.get_attribute(L"rec_id", L"");
      }
      // The remark on the uncovered area must be in the row's text too; it is checked once, on the
      // district that has one.
      if (c.logistic == 1 && c.district == 330106) {
        const element row = Find(w, L"#cover_list tr[rec_id='1']");
        EXPECT_NE(row.text().find(L"龙坞"), std::wstring::npos);
      }
    });
    EXPECT_EQ(title, L"派送范围-西湖区");
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(marked, c.marked);
  }
}

TEST_F(LogisticListsTest, TickingAndUntickingWritesOneInsertAndOneDeleteInOneTransaction) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功，重启软件后生效");
  std::wstring shown, ticked;
  const int result = Run("LogisticCommonlyUsed", nullptr, [&](htmlayout::CCoolWindow* w) {
    const element list = Find(w, L"#commonly_used");
    for (const element& row : list.select_all(L"tr[data-LogisticID]"))
      shown += row.get_attribute(L"data-LogisticID", L"") + L";";
    // Only this operator's mark shows ticked.
    ticked = Ticked(list);
    // Companies 2, 1 and 6 go from unticked to ticked, and 3 the other way. Company 5 is left
    // alone: its only mark belongs to operator 2, so it must appear in neither statement.
    for (const wchar_t* id : {L"1", L"2", L"6", L"3"})
      Tick(list.find_first(std::wstring(L"tr[data-LogisticID='") + id + L"']"));
    in::Click(Find(w, L"#btn_save"));
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(shown, L"2;1;3;5;6;");  // OrderPos descending, then id; the blocked one left out
  EXPECT_EQ(ticked, L"3;");
  const std::vector<std::string> inserts = Sent("INSERT INTO g_note_list");
  ASSERT_EQ(inserts.size(), 1u);
  // All three new marks share one statement. Their order 2, 1, 6 agrees with both the list and the
  // order of the ticks.
  EXPECT_EQ(inserts[0],
            "INSERT INTO g_note_list (RegOperator,TargetID,NoteType) VALUES (1,2,12),(1,1,12),(1,6,12)");
  const std::vector<std::string> deletes = Sent("DELETE FROM g_note_list");
  ASSERT_EQ(deletes.size(), 1u);
  EXPECT_EQ(deletes[0],
            "DELETE FROM g_note_list WHERE NoteType=12 AND RegOperator=:RegOperator AND TargetID IN (3)");
  // Both between one begin and one commit.
  std::vector<std::string> order;
  for (const auto& c : peer_->Connections())
    for (const auto& q : c.decoded) {
      // Transaction statements are compared whole and the changes by a part of their text; other
      // statements, such as the reads, are skipped. Insert and delete are both noted as "change",
      // so their order between themselves is left open.
      if (q.sql == "START TRANSACTION") order.push_back("begin");
      if (q.sql == "COMMIT") order.push_back("commit");
      if (q.sql == "ROLLBACK") order.push_back("rollback");
      if (q.sql.find("INSERT INTO g_note_list") != std::string::npos ||
          q.sql.find("DELETE FROM g_note_list") != std::string::npos)
        order.push_back("change");
    }
  EXPECT_EQ(testing::PrintToString(order),
            testing::PrintToString(std::vector<std::string>{"begin", "change", "change", "commit"}));
  // Operator 2 also marks company 1, which shows that the same company can carry a mark for each
  // operator. Of the seeded rows only "1:3" is gone.
  EXPECT_EQ(Marks(), "1:1;1:2;1:6;2:1;2:5");  // the other operator's marks untouched
}

TEST_F(LogisticListsTest, NoChangeWritesNothingAndAFailureMarksNothing) {
  // Saving with no row touched still closes the window with result 1, but without a statement or a
  // message box.
  EXPECT_EQ(Run("LogisticCommonlyUsed", nullptr,
                [&](htmlayout::CCoolWindow* w) { in::Click(Find(w, L"#btn_save")); }),
            1);
  EXPECT_TRUE(Sent("INSERT INTO g_note_list").empty());
  EXPECT_TRUE(Sent("DELETE FROM g_note_list").empty());
  EXPECT_TRUE(boxes_.Boxes().empty());

  // One tick calls for an insert and the other for a delete. Refusing only the delete shows
  // whether the insert is undone with it.
  FailWhen("DELETE FROM g_note_list");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保存失败");
  bool open = false;
  Run("LogisticCommonlyUsed", nullptr, [&](htmlayout::CCoolWindow* w) {
    const element list = Find(w, L"#commonly_used");
    Tick(list.find_first(L"tr[data-LogisticID='2']"));
    Tick(list.find_first(L"tr[data-LogisticID='3']"));
    in::Click(Find(w, L"#btn_save"));
    open = FirstOpenWindow() == w;
  });
  EXPECT_TRUE(open);
  // Equal to the seeded state: "1:2" must not have stayed behind, and "1:3" must still be there.
  EXPECT_EQ(Marks(), "1:3;2:1;2:5");
}

}  // namespace
}  // namespace qvtest
