// Flagging the checked rows of a sellback list: the rows written, painted and logged,
// and the message when no row is checked.
#include <gtest/gtest.h>

#include "platform/htmlayout/dom.h"
#include "services/basic_tools/record_flag.h"
#include "services/sales_service_utils/sellback_imports.h"
#include "tests/services/export_fixture.h"

namespace {

// Runs the flagging of sellback rows against a SQLite-served database and an in-memory HTML table,
// then compares both. SetUp gives three rows with flags 9101, 0 and 9101, of which the list marks
// 1 and 3 as checked. The order in SetUp counts: the base fixture builds the tables and the
// connection first, and the flag cache is emptied after the flag rows are in, so that names and
// colours come from this database.
class SellbackFlag : public qvtest::ServicesWindowTest {
 protected:
  void SetUp() override {
    ServicesWindowTest::SetUp();
    db_.Exec(R"(create table g_sellback_list(SellbackID INTEGER PRIMARY KEY, FlagID INT);
                insert into g_sellback_list values (1, 9101), (2, 0), (3, 9101);
                create table g_sellback_log(SellbackID INT, operator, LogTime, LogDetail);
                insert into g_cfg_recordflag values (9100, '#FFB3B3', '待退款', 5), (9101, '#B3D9FF', '已联系', 5);)");
    // SQLite does not parse MySQL's "insert ... set", so the peer runs this values form instead,
    // with the same bound values.
    RewriteWhen("insert into g_sellback_log set",
                "insert into g_sellback_log(SellbackID, operator, LogTime, LogDetail) values(:p1, :p2, now(), :p3)");
    // The flag's log line is noted for a read back after a lost reply.
    RewriteWhen("SELECT LAST_INSERT_ID()", "SELECT last_insert_rowid()");
    BasicTools::ClearRecordFlagCache();
    LogIn(7);
    doc.LoadHtmlW(
        L"<html><body><table id=list><tr rec_id=1 check=1><td>a</td></tr><tr rec_id=2><td>b</td></tr>"
        L"<tr rec_id=3 check=1><td>c</td></tr></table></body></html>");
    list = doc.root().find_first(L"#list");
  }
  std::string State() {
    // With no rows group_concat gives null, which QueryText returns as empty text; an untouched
    // log therefore leaves the string ending in " / ".
    return QueryText("select group_concat(SellbackID||':'||FlagID, ',') from (select * from g_sellback_list order by 1)") +
           " / " +
           QueryText("select group_concat(SellbackID||':'||LogDetail, ',') from (select * from g_sellback_log order by 1)");
  }
  htmlayout::Document doc;
  htmlayout::dom::element list;
};

TEST_F(SellbackFlag, CheckedRowsAreFlaggedPaintedAndLogged) {
  SalesServiceUtils::SetSellbackFlag(9100, nullptr, list);
  EXPECT_EQ(State(), "1:9100,2:0,3:9100 / 1:修改标记为：待退款,3:修改标记为：待退款");
  const auto rows = list.select_all(L"tr");
  EXPECT_EQ(rows[0].get_style_attribute(L"background-color"), L"#FFB3B3");
  EXPECT_EQ(rows[0].get_attribute(L"title", L""), L"待退款");
  EXPECT_EQ(rows[0].get_attribute(L"data-FlagID", L""), L"9100");
  EXPECT_EQ(rows[1].get_attribute(L"title", L""), L"") << "unchecked rows stay";

  // Emptied so that the next State() shows the second call's log lines alone.
  db_.Exec("delete from g_sellback_log");
  // Flag 0 clears: no flag row with that number is inserted above, yet the rows get white and the
  // name 无.
  SalesServiceUtils::SetSellbackFlag(0, nullptr, list);
  EXPECT_EQ(State(), "1:0,2:0,3:0 / 1:修改标记为：无,3:修改标记为：无");
  EXPECT_EQ(rows[2].get_style_attribute(L"background-color"), L"#ffffff");
  EXPECT_EQ(rows[2].get_attribute(L"title", L""), L"无");
  EXPECT_EQ(rows[2].get_attribute(L"data-FlagID", L""), L"0");
}

TEST_F(SellbackFlag, NoCheckedRowIsTold) {
  // A null value takes the attribute away, which leaves all three rows unchecked.
  for (auto& row : list.select_all(L"tr")) row.set_attribute(L"check", nullptr);
  boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"请选择要标记的记录");
  SalesServiceUtils::SetSellbackFlag(9100, nullptr, list);
  EXPECT_EQ(State(), "1:9101,2:0,3:9101 / ");
}

}  // namespace
