// 到货单查询 on the demo arrivals: the creator leading the filters, the eight searches,
// the stock-in tab, the menu states and the row actions (open, restock, cancel).
#include <gtest/gtest.h>

#include <memory>

#include <array>
#include <string>
#include <vector>

#include "db/soci/soci_adapter.h"
#include "purchase/arrival_lists_fixture.h"
#include "purchase/purchase_astock/purchase_astock_window.h"
#include "server/lost_commit_session.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

using IdList = std::vector<int>;

class ArrivalQuery : public ArrivalListsOnServer {
 protected:
  // The condition is pasted into the statement after an AND, so one containing OR needs its own
  // brackets: range AND a OR b would be read as (range AND a) OR b and let in arrivals outside the
  // demo range. TRUE gives all the demo arrivals.
  IdList Expected(const std::string& where) {
    IdList out;
    for (const std::string& v : Column("SELECT AOrderID FROM g_purchase_arrivalorder pa WHERE AOrderID BETWEEN 26301 "
                                       "AND 26340 AND " + where + " ORDER BY AOrderID"))
      out.push_back(std::stoi(v));
    return out;
  }
  static void ChooseTree(htmlayout::CCoolWindow* w, const wchar_t* tree, int value) {
    // The flag tree sits on the filter panel and the class tree on the class panel. The matching
    // tab is opened first so that the option is on show when it is clicked.
    Click(w, std::wstring(tree) == L"#purchase_filter_flag" ? L"#side_tab span[panel=filter]" : L"#side_tab span[panel=class]");
    // Options are found by their value attribute, so -2 looks for option[value="-2"] and does not
    // depend on the caption.
    const element option =
        Find(w, tree).find_first((L"option[value=\"" + std::to_wstring(value) + L"\"]").c_str());
    ASSERT_TRUE(option) << value;
    EXPECT_TRUE(in::Click(option)) << value;
    qvview::Pump();
    // A click on the root folds the tree; a user opens it again.
    if (value == 0) option.set_state(htmlayout::STATE_EXPANDED, htmlayout::STATE_COLLAPSED);
  }
  static void ChooseCreator(htmlayout::CCoolWindow* w, const std::wstring& name) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_creater"), json::value(name)));
    qvview::Pump();
  }
  // Opens the window with all the demo arrivals on one page.
  int OpenQuery(std::function<void(htmlayout::CCoolWindow*)> act) {
    return Run("PurchaseAStockWindow", nullptr, [act](htmlayout::CCoolWindow* w) {
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_page_size"), json::value(100)));
      qvview::Pump();
      act(w);
    });
  }
  // Right-clicks the row and reads which of the five items are offered.
  static std::vector<bool> MenuFor(htmlayout::CCoolWindow* w, int id) {
    const element row = Row(List(w), id);
    EXPECT_TRUE(row) << id;
    // An empty result can never equal the five expected states, so a missing row fails the
    // comparison instead of crashing on the click.
    if (!row) return {};
    // The plain click selects the row first, because the menu goes by the chosen row.
    EXPECT_TRUE(in::Click(row));
    EXPECT_TRUE(in::RightClick(row));
    qvview::Pump();
    std::vector<bool> on;
    for (const wchar_t* item : {L"#mnu_sch_purchase", L"#mnu_chg_purchase", L"#mnu_check_purchase",
                                L"#mnu_abort_purchase", L"#mnu_cancel_purchase"})
      on.push_back(!Find(w, item).get_state(htmlayout::STATE_DISABLED));
    // Closes the popup, so that the next call does not start with a menu still open.
    in::Key(*row.document(), htmlayout::VK_ESCAPE, 0, 0);
    qvview::Pump();
    return on;
  }
  static void Menu(htmlayout::CCoolWindow* w, int id, const wchar_t* item) {
    const element row = Row(List(w), id);
    ASSERT_TRUE(row) << id;
    EXPECT_TRUE(in::Click(row));
    // This class's own Menu hides the inherited one, so the base version has to be named in full.
    PickerOnServer::Menu(w, row, item);
  }
};

TEST_F(ArrivalQuery, TheCreatorLeadsTheClassProviderFlagAndGoodsFilters) {
  // The cases run in order in one window and each starts from what the one before left behind.
  // With a null creator the earlier choice stays: class 0 under zhangmin finds four arrivals, and
  // state -2 right after it narrows them to 26322 alone. Moving a row changes what it tests.
  struct Case {
    const char* what;
    const wchar_t* creator;  // null: as chosen before
    char kind;               // c class, f flag, s search, x cancel search
    int value;
    std::wstring text;
    IdList found;
  };
  // Expected runs here, before the window opens, so the wanted ids come straight from the demo
  // rows and not from anything the window did.
  const Case cases[] = {
      {"all", nullptr, 'x', 0, L"", Expected("TRUE")},
      {"awaiting", nullptr, 'c', -1, L"", Expected("CurStatus=0")},
      {"to settle", nullptr, 'c', -2, L"", Expected("CurStatus=1")},
      {"settled", nullptr, 'c', -3, L"", Expected("CurStatus=2")},
      {"in stock", nullptr, 'c', -5, L"", Expected("StockInStatus=2")},
      {"cancelled", nullptr, 'c', -4, L"", Expected("CurStatus=3")},
      {"flag", nullptr, 'f', 26301, L"", {26304, 26305}},
      {"box gauge", nullptr, 's', 8, L"60", {26318, 26320}},
      {"purchase order no.", nullptr, 's', 6, L"CG26302", {26319}},
      {"arrival no.", nullptr, 's', 7, L"SH2634", {26340}},
      {"creator, class", L"zhangmin", 'c', 0, L"", {26303, 26306, 26322, 26336}},
      {"creator, state", nullptr, 'c', -2, L"", {26322}},
      {"creator, goods", nullptr, 's', 1, L"审核演示水杯", {26303, 26306, 26322, 26336}},
      {"creator, flag", nullptr, 'f', 26302, L"", {26322}},
      {"remark ignores the creator", nullptr, 's', 4, L"a'b", {26301, 26302}},
      {"cancel ignores the creator", nullptr, 'x', 0, L"", Expected("TRUE")},
      {"no creator", L"选择经办人", 'c', -3, L"", Expected("CurStatus=2")},
  };
  std::vector<IdList> found;
  OpenQuery([&](htmlayout::CCoolWindow* w) {
    for (const Case& c : cases) {
      // The creator is set before the filter of the same case, so the list read below reflects
      // both.
      if (c.creator) ChooseCreator(w, c.creator);
      if (c.kind == 'c') ChooseTree(w, L"#purchase_class", c.value);
      if (c.kind == 'f') ChooseTree(w, L"#purchase_filter_flag", c.value);
      if (c.kind == 's') Search(w, c.value, c.text);
      if (c.kind == 'x') Click(w, L"#btn_search_cancel");
      // Sorted because the expected ids are in ascending order; the list's own order is not under
      // test here.
      found.push_back(Sorted(DemoIds(List(w))));
    }
  });
  // Each case pushes exactly one list, so found[i] belongs to cases[i], and the label names the
  // case that failed.
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(found[i], cases[i].found) << cases[i].what;
}

TEST_F(ArrivalQuery, AFlagFilterTheServerRefusesSaysSoAndKeepsTheList) {
  // The flag column is gone while the filter runs; it comes back whatever happens.
  const std::shared_ptr<void> back(nullptr, [this](void*) {
    // Renames back only if the column is still away, so a case that ended before its own rename
    // does not cause a second error.
    if (One("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA=DATABASE() AND "
            "TABLE_NAME='g_purchase_arrivalorder' AND COLUMN_NAME='FlagID_off'") == "1")
      Exec("ALTER TABLE g_purchase_arrivalorder RENAME COLUMN FlagID_off TO FlagID");
  });
  IdList before, after;
  OpenQuery([&](htmlayout::CCoolWindow* w) {
    // Narrows the list to one arrival first. With the full list showing, a failed filter that
    // reloaded everything would look the same as one that kept the list.
    Search(w, 6, L"CG26302");
    before = Sorted(DemoIds(List(w)));
    // Renaming the column makes the filter's statement fail on the server itself, with the
    // connection still up.
    Exec("ALTER TABLE g_purchase_arrivalorder RENAME COLUMN FlagID TO FlagID_off");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"过滤失败！");
    ChooseTree(w, L"#purchase_filter_flag", 26301);
    after = Sorted(DemoIds(List(w)));
  });
  // Pins the starting list; without it, two empty lists would pass the comparison below.
  EXPECT_EQ(before, (IdList{26319}));
  EXPECT_EQ(after, before);
}

TEST_F(ArrivalQuery, MenuStatesFollowTheStateAndTheBarcodeSetting) {
  // Tries the rule on its own, without a window. In state 0 the setting takes away the change item
  // and leaves review and cancel; in state 1 it takes away restock and leaves cancel. State 7
  // offers the same as state 2, which is viewing only.
  struct Case {
    int status;
    bool setting;
    std::array<bool, 5> on;  // 查看 修改 审核 重新入库 取消到货单
  } cases[] = {
      {0, false, {false, true, true, false, true}},  {1, false, {false, false, false, true, true}},
      {2, false, {true, false, false, false, false}}, {3, false, {false, false, false, false, false}},
      {7, false, {true, false, false, false, false}}, {0, true, {false, false, true, false, true}},
      {1, true, {false, false, false, false, true}},  {3, true, {false, false, false, false, false}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(arrival_query::MenuStates(c.status, c.setting), c.on) << c.status << " " << c.setting;

  // The same rules seen through the real menu: 26305 must match the {0, false} row above and 26331
  // the {2, false} row.
  std::vector<bool> awaiting, settled;
  OpenQuery([&](htmlayout::CCoolWindow* w) {
    awaiting = MenuFor(w, 26305);
    settled = MenuFor(w, 26331);
  });
  EXPECT_EQ(awaiting, (std::vector<bool>{false, true, true, false, true}));
  EXPECT_EQ(settled, (std::vector<bool>{true, false, false, false, false}));
}

TEST_F(ArrivalQuery, OpensModOnlyAwaitingReviewAndShowsTheStockins) {
  std::vector<std::wstring> opened;
  // Stands in for the editor and notes how it was asked to open, for example mod:26303, so the
  // order of the calls can be compared as well.
  standIns_.Register("PurchaseAOrderWindow", 0, [&](const StandInRun&, void* p) {
    const auto* m = static_cast<const json::value*>(p);
    opened.push_back(m->get_item("type").to_string() + L":" + m->get_item("order_id").to_string());
  });
  int stockinOpened = 0;
  standIns_.Register("StockinDetailWindow", 1, [&](const StandInRun&, void* p) {
    // The detail window is handed a pointer to the stock-in id, which is read while the call is
    // still running.
    stockinOpened = *static_cast<int*>(p);
  });
  std::wstring modeAwaiting, modeInStock;
  IdList stockins;
  OpenQuery([&](htmlayout::CCoolWindow* w) {
    DoubleClick(Row(List(w), 26303));
    // The body attribute tells which layout the page chose for the row. It is read after each
    // double click because the next one overwrites it.
    modeAwaiting = Find(w, L"body").get_attribute(L"stockin_mode", L"");
    DoubleClick(Row(List(w), 26321));
    modeInStock = Find(w, L"body").get_attribute(L"stockin_mode", L"");
    Click(w, L"#purchase_tab span[panel=stockin]");
    stockins = Ids(Find(w, L"#stockin_detail"));
    // front() on an empty list is undefined, so the click is skipped when no stock-in shows;
    // stockinOpened then stays 0 and the check at the end fails.
    if (!stockins.empty()) DoubleClick(Row(Find(w, L"#stockin_detail"), stockins.front()));
    // Restock on an arrival the server already settled opens it to view.
    Exec("UPDATE g_purchase_arrivalorder SET CurStatus=2 WHERE AOrderID=26322");
    // The list was loaded before the update, so the menu still offers restock for 26322. Only a
    // fresh look at the server can turn it into a view.
    Menu(w, 26322, L"#mnu_abort_purchase");
  });
  EXPECT_EQ(opened, (std::vector<std::wstring>{L"mod:26303", L"view:26321", L"view:26322"}));
  EXPECT_EQ(modeAwaiting, L"default");
  EXPECT_EQ(modeInStock, L"stockin");
  EXPECT_EQ(stockins, (IdList{26301}));
  EXPECT_EQ(stockinOpened, 26301);
}

TEST_F(ArrivalQuery, CancelGivesTheCountsBackAndRefusesWhatItCannotCancel) {
  OpenQuery([&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDOK).Text(L"其他入库生成到货单无法删除！");
    Menu(w, 26317, L"#mnu_cancel_purchase");
    // The menu offers no restock while it awaits review; the refusal comes first anyway.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"其他入库生成到货单无法取消！");
    // Called directly because the menu item is disabled. 26317 is still the chosen row from the
    // menu call before.
    dynamic_cast<CPurchaseAStockWindow*>(w)->OnRestock();
    boxes_.ExpectMessageBox(win::IDOK).Text(L"取消成功");
    // 26301 is awaiting review and 26321 is already in stock, so the two cancels take different
    // ways: the second also has a stock-in to write off.
    Menu(w, 26301, L"#mnu_cancel_purchase");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"取消成功");
    Menu(w, 26321, L"#mnu_cancel_purchase");
    // The menu offers no cancel for a settled one; the server refuses it all the same.
    ClickRow(w, 26331);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"到货单已结算，不能取消");
    dynamic_cast<CPurchaseAStockWindow*>(w)->OnCancel();
  });
  // In id order: 26301 cancelled, 26317 still awaiting, 26321 cancelled, 26331 still settled. The
  // two refused arrivals keep their state.
  EXPECT_EQ(Column("SELECT CurStatus FROM g_purchase_arrivalorder WHERE AOrderID IN (26301, 26317, 26321, 26331) "
                   "ORDER BY AOrderID"),
            (std::vector<std::string>{"3", "0", "3", "2"}));
  // 2 awaiting and 2 in stock went back on the way.
  EXPECT_EQ(One("SELECT CONCAT(CAST(OnwayCount AS SIGNED), '/', CAST(GoodsCount AS SIGNED), '/', CAST(StockinCount AS "
                "SIGNED)) FROM g_purchase_orderdetail WHERE RecID=26301"),
            "38/34/28");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_stock_stockin WHERE TargetID=26321 AND OperationType=1 AND bWriteOff=1"), "1");
}

// The commit runs on the server and its answer never comes back: the arrival's state
// read back says reviewed or cancelled, the stock-in and the counts are written once.
TEST_F(ArrivalQuery, AReviewOrCancelWhoseCommitReplyIsLostIsReadBackAndDoneOnce) {
  {
    // Lives in its own block, so the simulated loss is over before the final counts are read.
    LostCommitSession lost(&s_);
    OpenQuery([&](htmlayout::CCoolWindow* w) {
      boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：到货单已审核");
      // Armed right before the action, so that the reply lost is the one to this review's commit
      // and not to an earlier query.
      lost.Arm();
      Menu(w, 26302, L"#mnu_check_purchase");
      // Without this check the case could pass with no reply lost at all.
      EXPECT_TRUE(lost.Dropped());
      boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：取消成功");
      // Armed a second time, because the cancel needs a lost reply of its own.
      lost.Arm();
      Menu(w, 26301, L"#mnu_cancel_purchase");
      EXPECT_TRUE(lost.Dropped());
      EXPECT_EQ(std::wstring(Row(List(w), 26301).get_attribute(L"data-CurStatus", L"")), L"3")
          << "the list shows the server";
    });
  }
  EXPECT_EQ(Column("SELECT CurStatus FROM g_purchase_arrivalorder WHERE AOrderID IN (26301, 26302) ORDER BY AOrderID"),
            (std::vector<std::string>{"3", "1"}));
  // The commit did go through, so a blind retry would leave two stock-ins here, and likewise two
  // cancel lines in the log below.
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_stock_stockin WHERE TargetID=26302 AND OperationType=1"), "1");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_purchase_arrivallog WHERE AOrderID=26301 AND LogDetail='取消到货单'"), "1");
}

}  // namespace
}  // namespace qvtest

namespace qvtest {
namespace {

class ArrivalQueryExports : public ArrivalListsOnServer {};

TEST_F(ArrivalQueryExports, TheLinesExportNamesOnlyIdsAndLeavesOutLinesWithoutCounts) {
  // Sets both counts of one line of 26320 to zero, so that its other line is the only one left to
  // export for that arrival.
  Exec("UPDATE g_purchase_arrivalorderdetail SET GoodsCount=0, StockinCount=0 WHERE AOrderID=26320 AND SpecID=26302");
  const std::string sql = arrival_query::LinesExportSql({26320, 26321, 26336});
  // The placeholder must have been replaced by the ids; left in, it would reach the server as
  // text.
  EXPECT_EQ(sql.find("$WHERE$"), std::string::npos);
  std::vector<std::string> rows;
  // Wrapping the statement as a subquery lets the case pick three columns, and also proves that
  // the server accepts it as it stands.
  for (const std::string& r : Column("SELECT CONCAT(AOrderID, ':', SpecBarCode, ':', CurStatus) FROM (" + sql + ") x"))
    rows.push_back(r);
  EXPECT_EQ(rows, (std::vector<std::string>{"26320:QV26301:0", "26321:QV26301:1", "26336:QV26301:3"}));

  Run("PurchaseAStockWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // No row is checked in the fresh window, so the export stops at this message before any file
    // dialog.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要导出的行!");
    Click(w, L"#btn_export_order");
  });
}

TEST_F(ArrivalQueryExports, TheGoodsSummaryBindsItsStateAndOneFieldsText) {
  // A status of -1 adds no state condition, and an empty text adds no text condition. Field 1
  // searches part of the goods name, field 2 a whole barcode. Field 9 is no known field, so its
  // text is ignored and only the state condition stays.
  struct Case {
    int status, field;
    std::wstring text;
    std::string where;
    std::string value;
  } cases[] = {
      {-1, 1, L"", "", ""},
      {0, 1, L"水'杯", " and pa.CurStatus = :summary_status and g.GoodsName like :summary_text", "%水'杯%"},
      {-1, 2, L"6926300000001",
       " AND EXISTS (SELECT 1 FROM g_goods_barcode gbar WHERE gbar.SpecID=pad.SpecID AND gbar.Barcode = :summary_text)",
       "6926300000001"},
      {2, 9, L"任何", " and pa.CurStatus = :summary_status", ""},
  };
  for (const Case& c : cases) {
    const db::SqlFilter f = arrival_query::GoodsSummaryFilter(c.status, c.field, c.text);
    EXPECT_EQ(f.text(), c.where) << c.field;
    // What was typed may not appear in the statement. An empty text is swapped for a dash because
    // searching for an empty string succeeds at position 0 and would fail the check for no reason.
    EXPECT_EQ(f.text().find(qv::WideToUtf8(c.text.empty() ? L"-" : c.text)), std::string::npos);
  }
  std::string key;
  bool filterForm = false;
  standIns_.Register("MoneyCommonDetailWindow", 1, [&](const StandInRun&, void* p) {
    const auto* m = static_cast<const json::value*>(p);
    key = qv::WideToUtf8(m->get_item("sqlname").to_string());
    // The filter has to arrive as a map, so that its values can travel beside the statement and
    // not inside it.
    filterForm = m->get_item("sqlwhere").is_map();
  });
  Run("PurchaseAStockWindow", nullptr, [&](htmlayout::CCoolWindow* w) { Click(w, L"#btn_query_order_stock"); });
  // key starts empty and filterForm false, so both checks fail if the window was never opened.
  EXPECT_EQ(key, "purchase_mgr__get_query_order_stock");
  EXPECT_TRUE(filterForm);
}

}  // namespace
}  // namespace qvtest
