// Goods counts, the heavy-query guard, the system log and the code-to-text maps
// against the test peer.
#include "platform/htmlayout/dom.h"
#include "services/basic_tools/goods_count.h"
#include "services/basic_tools/sys_config.h"
#include "services/basic_tools/system_log.h"
#include "services/field_transform/map_value.h"
#include "services_fixture.h"
#include "support/dti_test_util.h"

#include <sqlite3.h>

namespace {

using SessionServices = qvtest::ServicesTest;

// Drives the session-wide helpers through the test peer and compares request counts to show what
// is kept in memory and what is asked again. ResetLoginState stands for a logout: it drops the
// kept settings and maps, so the next use reads the database anew. FailWhen makes chosen
// statements fail until it is called with an empty text, which shows how each helper behaves when
// the server refuses. The clock is the database's, set through functions_, so no result depends on
// the machine's time.
TEST_F(SessionServices, GoodsCountFollowsTheSettingReadOncePerLogin) {
  htmlayout::Document doc;
  doc.LoadHtml(R"(<html><body><div id="count"></div><input id="edit"></body></html>)");
  struct Case {
    // A missing row, "1" and the unreadable "abc" give the same results: whole numbers are on
    // unless the setting is "0".
    const char* setting;  // null: no row
    const wchar_t *whole, *negative, *fraction, *formatted;
  } cases[] = {
      {nullptr, L"12", L"0", L"3", L"7"},
      {"1", L"12", L"0", L"3", L"7"},
      {"abc", L"12", L"0", L"3", L"7"},
      {"0", L"12", L"-0.5", L"3.125", L"7.50"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.setting ? c.setting : "missing");
    // Without this the setting kept from the previous case would answer for this one.
    BasicTools::ResetLoginState();
    db_.Exec("delete from g_cfg_sys");
    if (c.setting) BasicTools::SetSysConfig("sys_IntGoodsCount", c.setting);
    BasicTools::SetGoodsCountValue("#count", decimal("12.0000"), doc.root());
    EXPECT_EQ(GetElemText(doc.root(), "#count"), c.whole);
    // Cut to a whole number, -0.5 must show as "0" and not as "-0".
    BasicTools::SetGoodsCountValue("#edit", decimal("-0.5"), doc.root());
    EXPECT_EQ(GetElemText(doc.root(), "#edit"), c.negative);
    // Taken after the setting has been read by the calls above, so the equal count below proves
    // that the later calls send nothing.
    const size_t before = RequestCount();
    BasicTools::SetGoodsCountValue("#count", decimal("3.1250"), doc.root());  // cut, not rounded
    EXPECT_EQ(GetElemText(doc.root(), "#count"), c.fraction);
    // Text keeps its own digits when the setting is off: "7.50" stays "7.50", while the decimal
    // 3.1250 above loses its trailing zero.
    EXPECT_EQ(BasicTools::FormatGoodsCount(L"7.50"), c.formatted);
    EXPECT_EQ(RequestCount(), before);
  }
  // Unreadable setting: on, and asked again next time.
  BasicTools::ResetLoginState();
  FailWhen("g_cfg_sys");
  EXPECT_EQ(BasicTools::FormatGoodsCount(L"7.5"), L"7");
  FailWhen("");
  // The row "0" of the last case is still in the table, so once the read works the fraction stays.
  // Had the failed read been kept, this would give "7".
  EXPECT_EQ(BasicTools::FormatGoodsCount(L"7.5"), L"7.5");
}

TEST_F(SessionServices, HeavyQueryGuard) {
  // Setting off: nothing is sent after the login's read.
  BasicTools::SetSysConfig("trade_query_bshow_slow_alert", "0");
  BasicTools::LoadSessionSettings();
  size_t before = RequestCount();
  EXPECT_FALSE(BasicTools::RefuseHeavyQueryInBusinessHours(nullptr));
  EXPECT_EQ(RequestCount(), before);

  BasicTools::ResetLoginState();
  BasicTools::SetSysConfig("trade_query_bshow_slow_alert", "1");
  BasicTools::LoadSessionSettings();
  // No real window stands behind this handle; it only has to reach the scripted box unchanged.
  win::HWND owner = reinterpret_cast<win::HWND>(0x1234);
  // Only the hour decides, and 9 to 18 are refused: 18:59:59 has hour 18 and is stopped, 19:00:00
  // has hour 19 and passes.
  struct Case {
    const char* now;
    bool refused, message;
  } cases[] = {
      {"2026-01-05 10:00:00", true, true},   {"2026-01-05 09:00:00", true, true},
      {"2026-01-05 18:59:59", true, true},   {"2026-01-05 08:59:59", false, false},
      {"2026-01-05 19:00:00", false, false}, {"2026-01-05 20:00:00", false, false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.now);
    functions_.SetNow(c.now);
    if (c.message)
      boxes_.ExpectMessageBox(win::IDOK)
          .Text(L"执行本次操作可能消耗大量服务器资源,请在9:00-19:00时间段外执行!")
          .Caption(L"雀洛管理系统")
          .Owner(owner);
    before = RequestCount();
    EXPECT_EQ(BasicTools::RefuseHeavyQueryInBusinessHours(owner), c.refused);
    // An ASSERT, because the next line takes back() of the request list, which must not be empty.
    ASSERT_EQ(RequestCount(), before + 1);
    EXPECT_EQ(Requests().back().sql, "SELECT HOUR(NOW())");
    EXPECT_EQ(boxes_.PendingSteps(), 0u);
  }
  // A failing query refuses without a message.
  FailWhen("HOUR(NOW())");
  // No box is scripted for this call, so a message here would break the test.
  EXPECT_TRUE(BasicTools::RefuseHeavyQueryInBusinessHours(owner));
}

TEST_F(SessionServices, SystemLogWritesTheOperatorAndSwallowsFailures) {
  functions_.SetNow("2026-01-05 11:22:33");
  BasicTools::WriteSystemLog(L"订单", L"未登录");
  // With nobody logged in the entry is dropped before anything is sent.
  EXPECT_EQ(RequestCount(), 0u);

  LogIn(42);
  BasicTools::WriteSystemLog(L"订单导出", L"导出订单列表");
  std::vector<std::string> rows;
  {
    // Read through the peer's own database.
    sqlite3_stmt* st = nullptr;
    // Goes past the peer, so this read does not add to the request count checked at the end.
    sqlite3_prepare_v2(db_.handle(), "select CreateTime, Modual, Events, Uid from g_sys_systemlog", -1, &st,
                       nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
      std::string r;
      for (int i = 0; i < 4; ++i)
        r += std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, i))) + "|";
      rows.push_back(r);
    }
    sqlite3_finalize(st);
  }
  EXPECT_EQ(rows, std::vector<std::string>{"2026-01-05 11:22:33|订单导出|导出订单列表|42|"});

  FailWhen("g_sys_systemlog");
  EXPECT_NO_THROW(BasicTools::WriteSystemLog(L"订单导出", L"再次导出"));
  // One request for the entry written and one for the entry that failed; the failed one is not
  // sent again.
  EXPECT_EQ(RequestCount(), 2u);
}

TEST_F(SessionServices, MapValuesKeptPerNameUntilLogout) {
  db_.Exec("insert into g_cfg_warehouselist(WarehouseID, WarehouseName, WarehouseType) values(1, '总仓', 0), (2, '外仓', 3)");
  // The maps outlive a single test, so one kept by an earlier test must not answer here.
  FieldTransform::ClearMapValues();
  const size_t before = RequestCount();
  auto names = FieldTransform::GetMapValue("transform_common__get_warehousename",
                                           "SELECT WarehouseID, WarehouseName FROM g_cfg_warehouselist ");
  EXPECT_EQ(names->GetValue(1), L"总仓");
  // An id without a row gives empty text, not an error.
  EXPECT_EQ(names->GetValue(3), L"");
  db_.Exec("update g_cfg_warehouselist set WarehouseName='新仓' where WarehouseID=1");
  // The name alone is the key. This text is not even valid SQL, and it does no harm because it is
  // never sent.
  auto again = FieldTransform::GetMapValue("transform_common__get_warehousename", "ignored once kept");
  EXPECT_EQ(again.get(), names.get());
  EXPECT_EQ(RequestCount(), before + 1);

  // The logout empties the kept maps; a holder keeps its copy.
  BasicTools::ResetLoginState();
  auto fresh = FieldTransform::GetMapValue("transform_common__get_warehousename",
                                           "SELECT WarehouseID, WarehouseName FROM g_cfg_warehouselist ");
  EXPECT_EQ(fresh->GetValue(1), L"新仓");
  EXPECT_EQ(names->GetValue(1), L"总仓");

  // A failed load raises and keeps nothing.
  FailWhen("g_cfg_logisticlist");
  // 1146 is the code the fixture's Serve answers for a text given to FailWhen.
  EXPECT_EQ(qvtest::DtiErrorOf([] {
              FieldTransform::GetMapValue("transform_common__get_logisticname",
                                          "SELECT LogisticID, LogisticName FROM g_cfg_logisticlist");
            }).first,
            1146);
  FailWhen("");
  db_.Exec("insert into g_cfg_logisticlist(LogisticID, LogisticName) values (3, '顺丰')");
  // The same name loads now. An empty map kept from the failed load would give "" for id 3.
  EXPECT_EQ(FieldTransform::GetMapValue("transform_common__get_logisticname",
                                        "SELECT LogisticID, LogisticName FROM g_cfg_logisticlist")
                ->GetValue(3),
            L"顺丰");
}

}  // namespace
