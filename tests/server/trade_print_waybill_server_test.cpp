// The print centre's courier import, SF parent-child waybills, extra parcels and
// weighing on the private MariaDB with the demo data (orders 9401-9411) and the
// stand-ins: the sample sheets imported as a user imports them, two sessions
// importing at once, a master number cancelled, a parcel added, numbered and logged,
// a weighing with its log lines. Everything touched is put back afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/common/error_list.h"
#include "db/sql/statement_helpers.h"
#include "goods/picker_fixture.h"
#include "platform/htmlayout/events.h"
#include "services/list_import/import_excel.h"
#include "services/list_import/staging.h"
#include "support/stand_in_windows.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Spliced as text into the IN lists that copy, delete and put back rows, so an order changed by a
// new test must be listed here or its changes outlive the test.
constexpr const char* kWaybillOrders = "9401,9402,9403,9404,9405,9406,9407,9408,9409,9410,9411";

// Answers the import's file choice, column mapping and error window from code, so a test only
// presses the button. What the windows did is read back afterwards with Order, NewLogs and
// reports_.
class TradePrintWaybillOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    ServeWorkerSessions();
    // Log rows written from here on have a higher RecID. NewLogs reads by this mark and TearDown
    // deletes by it; an empty log gives 0, so the comparison still works.
    lastLog_ = Column("SELECT IFNULL(MAX(RecID), 0) FROM g_trade_log").at(0);
    for (const char* t : {"g_trade_tradelist", "g_logistic_print", "g_trade_moreorder"}) {
      // A copy left by a run that never reached TearDown would make the CREATE below fail.
      ExecuteWithValues(s_, std::string("DROP TABLE IF EXISTS qv78_") + t);
      ExecuteWithValues(s_, std::string("CREATE TABLE qv78_") + t + " AS SELECT * FROM " + t + " WHERE TradeID IN (" +
                                kWaybillOrders + ")");
    }
    ListImport::ImportChoices c;
    // Reads sample_ when the import asks for its file, not when the hook is set, so one test can
    // import several sheets in turn.
    c.selectFile = [this](win::HWND, const std::wstring&, std::wstring* path, int* sheet) {
      *path = qv::Utf8ToWide(std::string(QV_SOURCE_DIR) + "/server/demo-imports/" + sample_);
      *sheet = 0;
      return true;
    };
    c.mapColumns = [](win::HWND, const std::vector<ListImport::ImportColumn>& columns,
                      const std::vector<std::wstring>& headings, std::vector<std::vector<std::wstring>>* chosen) {
      std::wstring missing;
      *chosen = ListImport::PresetMapping(columns, headings, &missing);
      // One missing heading refuses the mapping, so a sample sheet must carry every heading the
      // preset looks for.
      return missing.empty();
    };
    ListImport::SetImportChoices(c);
    // The list is copied because the tests look at it after the error window and the print centre
    // have closed.
    standIns_.Register("ErrorListWindow", 1,
                       [this](const StandInRun&, void* p) { reports_.push_back(*static_cast<CErrorList*>(p)); });
  }
  void TearDown() override {
    // The hooks capture this fixture, so they must not stay registered after it is gone.
    ListImport::SetImportChoices({});
    for (const char* t : {"g_trade_tradelist", "g_logistic_print", "g_trade_moreorder"}) {
      // Deleting first clears the way for the copied rows and also drops rows a test added, such
      // as the new parcel of 9406. The insert relies on the copy having the same column order.
      ExecuteWithValues(s_, std::string("DELETE FROM ") + t + " WHERE TradeID IN (" + kWaybillOrders + ")");
      ExecuteWithValues(s_, std::string("INSERT INTO ") + t + " SELECT * FROM qv78_" + t);
      ExecuteWithValues(s_, std::string("DROP TABLE qv78_") + t);
    }
    ExecuteWithValues(s_, "UPDATE g_cfg_sys SET CfgValue='0' WHERE CfgKey='trade_import_type'");
    ExecuteWithValues(s_, "DELETE FROM g_trade_log WHERE RecID > " + lastLog_);
    PickerOnServer::TearDown();
  }
  static element List(htmlayout::CCoolWindow* w) { return Find(w, L"#trade_list"); }
  // The demo orders of this feature, found by their consignee.
  static void ShowOrders(htmlayout::CCoolWindow* w, const wchar_t* consignee, std::vector<int> ids) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_search_type"), json::value(13)));
    in::TypeText(Find(w, L"#t_search_keyword"), consignee);
    in::Click(Find(w, L"#btn_search"));
    qvview::Pump();
    const std::vector<int> shown = Ids(List(w));
    // Other orders may be listed too; only the absence of an expected one fails. The assertion
    // leaves this helper, not the calling test, which goes on with its next step.
    for (int id : ids) ASSERT_NE(std::find(shown.begin(), shown.end(), id), shown.end()) << id;
  }
  static void Only(htmlayout::CCoolWindow* w, std::initializer_list<int> ids) {
    for (int id : Ids(List(w))) {
      // A row can be marked by its checked state or by its check attribute, so both are cleared
      // before the wanted rows are ticked.
      Row(List(w), id).set_state(0, htmlayout::STATE_CHECKED);
      Row(List(w), id).remove_attribute(L"check");
    }
    for (int id : ids) Row(List(w), id).set_state(htmlayout::STATE_CHECKED);
  }
  static void ClickItem(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    const element anchor = List(w).find_first(L":root > tr[rec_id]");
    const element item = Find(w, selector);
    ASSERT_TRUE(item) << qv::WideToUtf8(selector);
    // Collected from the item outwards, so an item in a submenu gives the submenu first and the
    // top menu last.
    std::vector<element> menus;
    for (element p = item.parent(); p; p = p.parent())
      if (p.tag() == L"menu") menus.push_back(p);
    // Walked backwards to open the outermost menu first: a submenu pops up from its li, which has
    // to be on screen by then. A menu not under an li is anchored to the first order row, and one
    // already visible is left alone.
    for (auto m = menus.rbegin(); m != menus.rend(); ++m)
      if (!m->is_visible()) m->show_popup(m->parent().tag() == L"li" ? m->parent() : anchor);
    ASSERT_TRUE(in::Click(item)) << qv::WideToUtf8(selector);
    qvview::Pump();
  }
  static void Press(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    ASSERT_TRUE(in::Click(Find(w, selector))) << qv::WideToUtf8(selector);
    qvview::Pump();
  }
  std::string Order(int id) {
    // CONCAT_WS skips NULL but keeps empty strings, so "0||" means courier 0 with number and
    // remark both empty, not NULL. A NULL would shorten the text and fail the comparison.
    return Column("SELECT CONCAT_WS('|', LogisticID, PostID, AppendRemark) FROM g_trade_tradelist WHERE TradeID=" +
                  std::to_string(id))
        .at(0);
  }
  std::vector<std::string> NewLogs(int id) {
    return Column("SELECT LogDetail FROM g_trade_log WHERE RecID > " + lastLog_ + " AND TradeID=" + std::to_string(id) +
                  " ORDER BY RecID");
  }
  // Report windows the actions leave open come first: the print centre is closed by its handle.
  void RunPrintCentre(std::function<void(htmlayout::CCoolWindow*)> act) {
    Run("TradePrintWindow", nullptr, [act](htmlayout::CCoolWindow* w) {
      // Taken before the actions run, because one of them may close the window and leave w
      // unusable.
      const win::HWND h = w->hwnd();
      act(w);
      if (win::IsWindow(h)) win::PostMessageW(h, win::WM_CLOSE, 0, 0);
    });
  }
  void ImportThroughTheWindow(const std::string& sample) {
    // Must be set before the button is pressed, since the file hook reads it during the import.
    sample_ = sample;
    boxes_.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
    RunPrintCentre([&](htmlayout::CCoolWindow* w) { Press(w, L"#btn_import_logistic"); });
  }

  // The log mark stays text because it is only ever joined into SQL.
  std::string lastLog_, sample_;
  StandInWindows standIns_;
  std::vector<CErrorList> reports_;
};

TEST_F(TradePrintWaybillOnServer, SampleSheetsSetCouriersAndNumbersAndListRefusedRows) {
  ImportThroughTheWindow("trade_logistic.csv");
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0].Header, L"订单编号***错误信息");
  EXPECT_EQ(reports_[0].Rows,
            (std::vector<std::wstring>{L"QVW202609409***物流单号为空", L"QVW202699999***订单不存在",
                                       L"QVW202609410***物流公司不存在", L"QVW202609411***订单已冻结"}));
  // Order 9409 is both refused for an empty number and updated, so the sheet holds more than one
  // row for it: a bad row does not block a good one of the same order. The frozen 9411 stays
  // untouched.
  EXPECT_EQ(Order(9409), "2|ZT940900001|易碎轻放");
  EXPECT_EQ(Order(9410), "3|YT941000001|");
  EXPECT_EQ(Order(9411), "0||");
  EXPECT_EQ(NewLogs(9409), (std::vector<std::string>{"导入物流公司:中通快递,物流单号:ZT940900001"}));
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_temp_import_tradelogistic").at(0), "0") << "the shared table stays empty";

  // The other system's headings, matched by the platform number.
  ExecuteWithValues(s_, "UPDATE g_cfg_sys SET CfgValue='1' WHERE CfgKey='trade_import_type'");
  // Reports pile up over a test; without this the size check below would count the first import's
  // report too.
  reports_.clear();
  ImportThroughTheWindow("trade_logistic_source.csv");
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0].Header, L"原始单号***错误信息");
  EXPECT_EQ(reports_[0].Rows, (std::vector<std::wstring>{L"TB9999***订单不存在"}));
  // The second import replaces the courier, number and remark set by the first.
  EXPECT_EQ(Order(9409), "3|YT940900009|按来源单号导入");
}

TEST_F(TradePrintWaybillOnServer, TwoSessionsImportingAtOnceKeepTheirOwnRows) {
  // A second workstation has its rows staged when this one imports.
  soci::session other;
  soci::dti::OpenSession(other, peer_->Parameters("account=demo pass='demo-admin'", "admin"));
  {
    // While this object lives, the table name in this session means its own staged rows. The
    // procedure call below therefore has to stay inside the block.
    ListImport::SessionImportTable staged(other, "g_temp_import_tradelogistic");
    ExecuteWithValues(other,
                      "INSERT INTO g_temp_import_tradelogistic(TradeNO, LogisticName, PostID, AppendRemark) "
                      "VALUES(?, ?, ?, ?)",
                      {std::wstring(L"QVW202609410"), std::wstring(L"中通快递"), std::wstring(L"ZT-OTHER-1"),
                       std::wstring(L"")});
    ImportThroughTheWindow("trade_logistic.csv");
    // The other session has staged a different courier and number for this same order, so a shared
    // table would show up here or in the rows kept below.
    EXPECT_EQ(Order(9410), "3|YT941000001|");
    std::vector<std::string> kept;
    ForEachRow("SELECT PostID FROM g_temp_import_tradelogistic", other,
               [&](const soci::row& r) { return kept.push_back(db::CellText(r, 0)), true; });
    EXPECT_EQ(kept, (std::vector<std::string>{"ZT-OTHER-1"}));
    // The values bind in order: operator 1, import type 0, which matches the staged row by its
    // order number.
    ForEachRow("call SP_IMPORT_TRADELOGISTIC (:OperatorID,:ImportType)", other, [](const soci::row&) { return true; },
               {1, 0});
  }
  other.close();
  // The later import wins for 9410, from 3 to 2, while 9409 keeps the first session's result
  // because the second staged no row for it.
  EXPECT_EQ(Order(9410), "2|ZT-OTHER-1|");
  EXPECT_EQ(Order(9409), "2|ZT940900001|易碎轻放");
}

TEST_F(TradePrintWaybillOnServer, MasterNumberListsAndCancelsItsOrders) {
  std::vector<int> shown;
  boxes_.ExpectMessageBox(win::IDOK).Text(L"作废单号成功！");
  RunPrintCentre([&](htmlayout::CCoolWindow* w) {
    ShowOrders(w, L"周敏", {9401, 9402, 9403});
    // One ticked order is enough: the query must find its two siblings through the master number
    // they share.
    Only(w, {9402});
    ClickItem(w, L"#mnu_query_sf_master_trade");
    shown = Ids(List(w));
    // Cancelling starts from a different order of the group, yet all three must lose their number
    // and get a log line. Courier 6701 stays.
    Only(w, {9403});
    ClickItem(w, L"#mnu_cancel_sf_postid");
  });
  EXPECT_EQ(shown, (std::vector<int>{9401, 9402, 9403}));
  for (int id : {9401, 9402, 9403}) {
    EXPECT_EQ(Order(id), "6701||") << id;
    EXPECT_EQ(NewLogs(id), (std::vector<std::string>{"作废顺丰子母单号,母单号:SFM0000009401"})) << id;
  }
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_logistic_print WHERE MasterPostID='SFM0000009401'").at(0), "0");

  // New numbers through the logistics-print service.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"获取成功！");
  RunPrintCentre([&](htmlayout::CCoolWindow* w) {
    ShowOrders(w, L"周敏", {9401, 9402, 9403});
    Only(w, {9402, 9403});
    ClickItem(w, L"#mnu_get_sf_postid");
  });
  // Of the two ticked orders, 9402 receives the SFM number and 9403 an SFC one; 9401 was not
  // ticked and takes no part.
  EXPECT_EQ(Order(9402), "6701|SFM0000009402|");
  EXPECT_EQ(Order(9403), "6701|SFC0000009403|");
}

TEST_F(TradePrintWaybillOnServer, ParcelAddedNumberedAndLoggedAndOrdersWeighed) {
  StandInWindows prompt;
  // Used up from the front, one for each prompt: the parcel number first, then the weight. A new
  // step that prompts needs its own entry at the matching place.
  std::vector<std::wstring> answers = {L"ZT9406002", L"1.25"};
  prompt.Register("FeedBackWindow", 1, [&](const StandInRun&, void* p) {
    static_cast<json::value*>(p)->set_item("feedback", json::value(answers.front()));
    answers.erase(answers.begin());
  });
  boxes_.ExpectMessageBox(win::IDOK).Text(L"批量称重成功");
  RunPrintCentre([&](htmlayout::CCoolWindow* w) {
    ShowOrders(w, L"郑洁", {9406, 9407, 9408});
    Press(w, L"#bottom_tabinfo [panel=tab_moreorder]");
    EXPECT_TRUE(in::Click(Row(List(w), 9406)));
    qvview::Pump();
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_new_logistic"), json::value(2)));
    Press(w, L"#btn_new_order");
    const element parcels = Find(w, L"#trade_morecorder");
    ASSERT_EQ(Ids(parcels).size(), 3u);
    // The new parcel is expected at the end of the list, after the two that 9406 already had.
    const int added = Ids(parcels).back();
    Row(parcels, added).set_state(htmlayout::STATE_CHECKED);
    Press(w, L"#btn_mdy_order");

    Only(w, {9407, 9408});
    ClickItem(w, L"#mnu_set_tradesweight");
  });
  // The highest RecID is the parcel just added, so the older two do not matter here.
  EXPECT_EQ(Column("SELECT CONCAT_WS('|', LogisticID, PostID, bPrint) FROM g_trade_moreorder WHERE TradeID=9406 "
                   "ORDER BY RecID DESC LIMIT 1")
                .at(0),
            "2|ZT9406002|0");
  EXPECT_EQ(NewLogs(9406), (std::vector<std::string>{"添加多物流记录", "多物流包裹记录单号:ZT9406002"}));
  for (int id : {9407, 9408}) {
    // The answer 1.25 reads back as 1.2500, and the last 1 shows only that a weighing time was
    // set, as its value changes with each run.
    EXPECT_EQ(Column("SELECT CONCAT_WS('|', bWeight, Weight, WeightTime IS NOT NULL) FROM g_trade_tradelist WHERE "
                     "TradeID=" + std::to_string(id))
                  .at(0),
              "1|1.2500|1");
    EXPECT_EQ(NewLogs(id), (std::vector<std::string>{"订单批量称重"}));
  }
}

}  // namespace
}  // namespace qvtest
