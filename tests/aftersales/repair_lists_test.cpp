// The repair list desks: the search and filter conditions as bound filters, and the
// review list on the private MariaDB with the demo orders 30401-30430 (searches with
// quotes, backslashes and wildcards, a lookup that finds nothing, the filter panel,
// freezing and the review).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "aftersales/common/repair_list_frame.h"
#include "aftersales/repair_lists_fixture.h"
#include "aftersales/repair_query/repair_query_window.h"
#include "db/catalog/sql_catalog.h"
#include "db/sql/sql_value.h"
#include "platform/base/textconv.h"
#include "server/dropped_statement_session.h"
#include "server/lost_commit_session.h"
#include "services/bill_printer/waybill_params.h"
#include "services/goods_utils/picker_params.h"
#include "support/stand_in_windows.h"
#include "support/test_paths.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

std::string Value(const db::SqlFilter& f, const std::string& name) {
  for (const auto& [k, v] : f.values())
    if (k == name) return v.kind() == db::SqlValue::String ? v.AsText() : std::to_string(v.AsInt64());
  return "<none>";
}

// The statement text has to be the same whatever the user types; the input appears only in the
// bound value, even with quotes in it.
TEST(RepairListSearch, EveryTypeBindsItsTextAndNeverWritesItIntoTheStatement) {
  struct Case {
    int type;
    std::wstring text;
    const char* fragment;
    std::string bound;
  };
  // The order number is trimmed and matched whole. In the LIKE searches blanks between words, also
  // the wide U+3000, become %, so "张 三" turns into "%张%三%". A phone is matched from its start, so
  // only the end gets a %. A typed % or _ keeps working as a wildcard, while a backslash is
  // doubled because LIKE reads it as an escape: C:\t is bound as C:\\t.
  const Case cases[] = {
      {16, L" BX'01 ", " and rl.RepairNO = :search_text", "BX'01"},
      {3, L"张 三", " AND rl.FromName LIKE :search_text", "%张%三%"},
      {4, L"138_1", " AND rl.FromTel LIKE :search_text", "138_1%"},
      {7, L"50%", " AND rl.FromRemark LIKE :search_text", "%50%%"},
      {7, L"C:\\t", " AND rl.FromRemark LIKE :search_text", "%C:\\\\t%"},
      {11, L"a\x3000" L"b", " AND rl.ToRemark LIKE :search_text", "%a%b%"},
      {12, L"SN1", " and rl.FromSN = :search_text", "SN1"},
      {14, L"手机", " AND gg.GoodsName LIKE :search_text", "%手机%"},
      {15, L"黑屏", " AND rl.ErrorDescription LIKE :search_text", "%黑屏%"},
  };
  for (const Case& c : cases) {
    const auto r = repair_list::BuildSearch(repair_list::StockinKind(), c.type, c.text);
    ASSERT_EQ(r.kind, repair_list::SearchOutcome::kBind) << c.type;
    EXPECT_EQ(r.filter.text(), c.fragment) << c.type;
    EXPECT_EQ(Value(r.filter, "search_text"), c.bound) << c.type;
  }
  // The query window's serial search also looks at the new serial, and only it has 17.
  EXPECT_EQ(repair_list::BuildSearch(repair_list::QueryKind(), 12, L"SN1").filter.text(),
            " AND (rl.FromSN = :search_text OR rl.NewSN = :search_text)");
  EXPECT_EQ(repair_list::BuildSearch(repair_list::QueryKind(), 17, L"SF1").filter.text(),
            " AND rl.ToPostID LIKE :search_text");
  // The review list does not know type 17, so it adds no condition for it.
  EXPECT_TRUE(repair_list::BuildSearch(repair_list::CheckKind(), 17, L"SF1").filter.empty());
  // Blanks, tabs and line ends alone count as no keyword: the search is refused with a message and
  // does not fall back to listing everything.
  const auto blank = repair_list::BuildSearch(repair_list::CheckKind(), 3, L" \t\r\n");
  EXPECT_EQ(blank.kind, repair_list::SearchOutcome::kRefused);
  EXPECT_EQ(blank.message, L"输入的关键字为空!");
}

// The names a statement's select list gives its columns (the alias, else the name after
// the table's).
std::vector<std::string> SelectedNames(const std::string& sql) {
  // Matches the FROM of the main table, so a subquery on another table inside the select list does
  // not end the list early.
  const std::size_t from = sql.find(" FROM g_repair_list ");
  std::vector<std::string> names;
  std::string item;
  // Commas inside brackets belong to a function call or subquery and do not end a column.
  int depth = 0;
  // "IFNULL(a.b, 0) AS x" gives x and "rl.RepairNO" gives RepairNO. Without a dot rfind returns
  // npos, and adding 1 wraps to 0, so the whole item is taken.
  auto take = [&] {
    const std::size_t as = item.rfind(" AS ");
    std::string name = as != std::string::npos ? item.substr(as + 4) : item.substr(item.rfind('.') + 1);
    name.erase(0, name.find_first_not_of(' '));
    names.push_back(name);
    item.clear();
  };
  // Skips the seven characters of "SELECT " and stops before FROM.
  for (char c : sql.substr(7, from - 7)) {
    depth += c == '(' ? 1 : c == ')' ? -1 : 0;
    if (c == ',' && depth == 0)
      take();
    else
      item += c;
  }
  // No comma follows the last column, so it is taken here.
  take();
  return names;
}

// Picks the field names out of a caption list, which are the texts between each opening bracket
// and the next comma.
std::vector<std::string> CaptionFields(const std::string& key) {
  std::wstring captions = GetCatalogCaptions(key);
  // A caption entry that does not begin with a bracket is the key of another entry, whose captions
  // are used in its place. This is followed one step only.
  if (!captions.empty() && captions[0] != L'(') captions = GetCatalogCaptions(qv::WideToUtf8(captions));
  std::vector<std::string> fields;
  for (std::size_t at = captions.find(L'('); at != std::wstring::npos; at = captions.find(L'(', at + 1))
    fields.push_back(qv::WideToUtf8(captions.substr(at + 1, captions.find(L',', at) - at - 1)));
  return fields;
}

// A row redrawn through its twin must carry what the list row had; a column the list
// shows or keeps must be fetched.
TEST(RepairListStatements, EachListAndItsRowTwinFetchWhatTheListShowsAndKeeps) {
  LoadSqlCatalog();
  for (const repair_list::RepairListKind* kind :
       {&repair_list::CheckKind(), &repair_list::StockinKind(), &repair_list::QueryKind(),
        &repair_list::HandleKind(), &repair_list::StockoutKind()}) {
    SCOPED_TRACE(kind->listKey);
    const std::vector<std::string> listed = SelectedNames(ResolveSql(kind->listKey));
    // Compares the order of the columns as well as their names, so the twin has to be changed
    // together with its list.
    EXPECT_EQ(SelectedNames(ResolveSql(kind->rowKey)), listed);
    std::vector<std::string> wanted = CaptionFields(kind->listKey);
    // The data columns, a comma separated list, are kept on the row without being shown; they must
    // be fetched like the visible ones.
    std::stringstream data(GetCatalogDataColumns(kind->listKey));
    for (std::string d; std::getline(data, d, ',');) wanted.push_back(d);
    for (const std::string& field : wanted)
      EXPECT_NE(std::find(listed.begin(), listed.end(), field), listed.end()) << field;
  }
}

TEST(RepairListFilter, RangesAreCompleteOrRefusedAndTheEndCoversItsDay) {
  using repair_list::FilterInput;
  // -1 in a dropdown means nothing chosen, so this filter has dates only.
  const std::vector<int> all(6, -1);
  // The review list wants its one range whole.
  for (const auto& dates : {std::pair<std::wstring, std::wstring>{L"", L"2026-12-01"}, {L"2026-12-01", L""}}) {
    // Tried with the begin missing and then with the end missing: both are refused.
    const auto r = repair_list::BuildFilter(repair_list::CheckKind(), FilterInput{{dates}, all});
    EXPECT_FALSE(r.filter);
    EXPECT_EQ(r.message, L"请选择创建时间段!");
  }
  // The stock-in desk wants one complete range of its two; one end alone adds nothing.
  auto r = repair_list::BuildFilter(repair_list::StockinKind(),
                                    FilterInput{{{L"2026-11-01", L""}, {L"", L""}}, all});
  EXPECT_FALSE(r.filter);
  EXPECT_EQ(r.message, L"请选择一个时间段!");
  // The first range has no end and is passed over; the second is complete and gives date_b1 and
  // date_e1, numbered by its position. The dropdowns are numbered alike: 3 and 2 at positions 0
  // and 2 become sel0 and sel2, and each -1 is left out.
  r = repair_list::BuildFilter(repair_list::StockinKind(),
                               FilterInput{{{L"2026-11-01", L""}, {L"2026-11-01 08:30:00", L"2026-11-30 08:30:00"}},
                                           {3, -1, 2, -1, -1, -1}});
  ASSERT_TRUE(r.filter);
  EXPECT_EQ(r.filter->text(),
            " AND rl.CheckTime BETWEEN :date_b1 AND :date_e1 and rl.CreateOperatorID = :sel0 and rl.ShopID = :sel2");
  // The begin keeps its time of day, while the end is moved from 08:30:00 to the last second of
  // its day.
  EXPECT_EQ(Value(*r.filter, "date_b1"), "2026-11-01 08:30:00");
  EXPECT_EQ(Value(*r.filter, "date_e1"), "2026-11-30 23:59:59");
  EXPECT_EQ(Value(*r.filter, "sel0"), "3");
  // A date that is no date never reaches the server.
  r = repair_list::BuildFilter(repair_list::CheckKind(), FilterInput{{{L"2026-11-01", L"x' OR 1=1"}}, all});
  EXPECT_FALSE(r.filter);
  EXPECT_EQ(r.message, L"时间格式不正确!");
}

TEST_F(RepairCheckOnServer, SearchesFindQuotesBackslashesAndWildcardsAndAMissKeepsTheList) {
  Run("RepairCheckWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // The list as first opened, kept to check at the end that cancelling the search restores it.
    const std::vector<int> opened = Ids(List(w));
    EXPECT_EQ(opened.front(), 30410) << "highest id first";
    for (int id : {30401, 30405, 30101}) EXPECT_NE(std::find(opened.begin(), opened.end(), id), opened.end()) << id;
    // Orders past the review do not belong in this list.
    for (int id : {30411, 30419, 30429}) EXPECT_EQ(std::find(opened.begin(), opened.end(), id), opened.end()) << id;

    Search(w, 3, L"O'Neil");
    EXPECT_EQ(Ids(List(w)), (std::vector<int>{30402}));
    // The C++ text is C:\temp with one backslash; the order is found only if the search escapes it
    // for LIKE.
    Search(w, 7, L"C:\\temp");
    EXPECT_EQ(Ids(List(w)), (std::vector<int>{30409}));
    Search(w, 7, L"破损 损坏");  // the blank stands for anything between
    EXPECT_EQ(Ids(List(w)), (std::vector<int>{30403}));
    Search(w, 7, L"50%损");  // the typed % is a wildcard
    EXPECT_EQ(Ids(List(w)), (std::vector<int>{30403}));
    Search(w, 16, L"BX202600030404");
    EXPECT_EQ(Ids(List(w)), (std::vector<int>{30404}));
    // Picked before the search that misses, so the details pane has something to keep.
    Pick(w, 30404);
    EXPECT_EQ(GetCtrlText(w, "#repair_goodsinfo [field=ErrorDescription]"), L"按键失灵");
    // An order number that is no order: the list empties, its paging and details stay,
    // and 刷新 brings the last search back.
    Search(w, 1, L"没有这个订单");
    EXPECT_TRUE(Ids(List(w)).empty());
    // The 1 is the total of the search before, which the miss has not touched.
    EXPECT_EQ(GetCtrlText(w, "#total_count"), L"1");
    EXPECT_EQ(GetCtrlText(w, "#repair_goodsinfo [field=ErrorDescription]"), L"按键失灵");
    EXPECT_TRUE(in::Click(Find(w, L"#btn_refresh")));
    qvview::Pump();
    // The refresh repeats the last search that worked, the one for 30404, and not the one that
    // failed.
    EXPECT_EQ(Ids(List(w)), (std::vector<int>{30404}));
    EXPECT_TRUE(in::Click(Find(w, L"#btn_search_cancel")));
    qvview::Pump();
    EXPECT_EQ(Ids(List(w)), opened);
  });
}

TEST_F(RepairCheckOnServer, TheFilterTakesWholeDaysAndItsOwnRefusal) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择创建时间段!");
  Run("RepairCheckWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // With its begin emptied the one range of this desk is incomplete, which brings the refusal
    // expected above.
    SetCtrlText(w, "#date_reg_begin", L"");
    EXPECT_TRUE(in::Click(Find(w, L"#btn_filter")));
    qvview::Pump();
    Find(w, L"#date_reg_begin").set_value(json::value(L"2026-11-12 10:00:00"));
    // The end is given as 08:00 on November 28, before 30404 was created at 09:00. The order is
    // found only because the end is stretched to 23:59:59.
    Find(w, L"#date_reg_end").set_value(json::value(L"2026-11-28 08:00:00"));
    EXPECT_TRUE(in::Click(Find(w, L"#btn_filter")));
    qvview::Pump();
    // 30401 (Nov 5) is before the range; 30404 was created at 09:00 on its last day.
    EXPECT_EQ(Ids(List(w)), (std::vector<int>{30404, 30403}));
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_filter"), json::value(1)));
    EXPECT_TRUE(in::Click(Find(w, L"#btn_filter")));
    qvview::Pump();
    EXPECT_EQ(Ids(List(w)), (std::vector<int>{30404}));
    // The reset leaves the list as it is until the next filter.
    EXPECT_TRUE(in::Click(Find(w, L"#btn_reset")));
    qvview::Pump();
    // The dropdown is back at -1, nothing chosen.
    EXPECT_EQ(GetCtrlInt(w, "#sel_filter", 0), -1);
    EXPECT_EQ(Ids(List(w)), (std::vector<int>{30404}));
  });
}

// Two changes with different outcomes for the list: a frozen order still waits for its review and
// stays with a redrawn row, a reviewed one leaves.
TEST_F(RepairCheckOnServer, TheReviewPassesTheFirstCheckedOrderAndFreezingRedrawsItsRow) {
  StandInWindows prompt;
  // The reason has blanks around it, so the stored text shows whether the desk trims it.
  prompt.Register("FeedBackWindow", 1, [](const StandInRun&, void* param) {
    static_cast<json::value*>(param)->set_item("feedback", json::value(L"  等客户确认  "));
  });
  boxes_.ExpectMessageBox(win::IDOK).Text(L"冻结成功");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"审核保修单成功!");
  Run("RepairCheckWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Pick(w, 30401);
    Menu(w, Row(List(w), 30401), L"#menu_freeze");
    EXPECT_EQ(Row(List(w), 30401).find_first(L"[field=RepairNO]").text(), L"BX202600030401");
    Pick(w, 30410);
    EXPECT_TRUE(in::Click(Find(w, L"#btn_check_pass")));
    qvview::Pump();
    const std::vector<int> ids = Ids(List(w));
    EXPECT_EQ(std::find(ids.begin(), ids.end(), 30410), ids.end()) << "the reviewed order left the list";
  });
  EXPECT_EQ(One("SELECT CONCAT(bFreeze, '|', FreezeMsg) FROM g_repair_list WHERE RepairID=30401"), "1|等客户确认");
  // Status 1 is reviewed and waiting for stock-in, with the reviewing user and a review time set.
  EXPECT_EQ(One("SELECT CONCAT(RepairStatus, '|', CheckOperatorID, '|', CheckTime IS NOT NULL) FROM g_repair_list "
                "WHERE RepairID=30410"),
            "1|1|1");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_repair_log WHERE RepairID=30410 AND RecID>" + lastLog_), "1");
}

// The commit of a review is lost: after it ran, the log line read back says stored and
// the order is reviewed once; before it ran, nothing changed and the user may try again.
TEST_F(RepairCheckOnServer, AReviewWhoseCommitIsLostIsReadBackFromItsLogLine) {
  struct Case {
    bool ran;
    const wchar_t* told;
    const char* status;
    const char* logs;
    // Whether the order is still in the review list afterwards.
    bool listed;
  } cases[] = {
      {false, L"网络中断，保修单未修改，已重新连接，请重试", "0", "0", true},
      {true, L"网络中断，已重新连接并核对：审核保修单成功!", "1", "1", false},
  };
  // The commit that never ran goes first and leaves 30410 untouched for the second try.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ran);
    // Filled inside the callback and compared after it, once the desk is closed.
    bool listed = false;
    {
      LostCommitSession lost(&s_);
      boxes_.ExpectMessageBox(win::IDOK).Text(c.told);
      Run("RepairCheckWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
        Pick(w, 30410);
        if (c.ran)
          lost.Arm();
        else
          lost.ArmBeforeCommit();
        EXPECT_TRUE(in::Click(Find(w, L"#btn_check_pass")));
        qvview::Pump();
        EXPECT_TRUE(lost.Dropped());
        const std::vector<int> ids = Ids(List(w));
        listed = std::find(ids.begin(), ids.end(), 30410) != ids.end();
      });
    }
    EXPECT_EQ(One("SELECT RepairStatus FROM g_repair_list WHERE RepairID=30410"), c.status);
    // One log line after the stored review shows that it was not carried out again on the new
    // connection.
    EXPECT_EQ(One("SELECT COUNT(*) FROM g_repair_log WHERE RepairID=30410 AND RecID>" + lastLog_), c.logs);
    EXPECT_EQ(listed, c.listed);
  }
}

TEST_F(RepairCheckOnServer, AFrozenOrderIsNotReviewedAndItsRefusalIsShown) {
  boxes_.ExpectMessageBox(win::IDOK);
  Run("RepairCheckWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Pick(w, 30405);
    EXPECT_TRUE(in::Click(Find(w, L"#btn_check_pass")));
    qvview::Pump();
    const std::vector<int> ids = Ids(List(w));
    EXPECT_NE(std::find(ids.begin(), ids.end(), 30405), ids.end());
  });
  // Status 0 means the order still waits for its review.
  EXPECT_EQ(One("SELECT RepairStatus FROM g_repair_list WHERE RepairID=30405"), "0");
}

}  // namespace
}  // namespace qvtest

namespace qvtest {
namespace {

TEST_F(RepairStockinOnServer, TheDeskReceivesASwappedItemIntoACheckedStockin) {
  StandInWindows picker;
  // Stands in for the goods picker and chooses item 17, another one than the order was registered
  // with.
  picker.Register("GoodsSpecMultipleSelectWindow", 1, [](const StandInRun&, void* param) {
    static_cast<SpecPickParams*>(param)->SpecVector->push_back(17);
  });
  // Taken before the receipt, since the demo stock is not a fixed number. IFNULL covers an item
  // with no stock row yet.
  const std::string stock17 = One("SELECT IFNULL(SUM(Stock), 0) FROM g_stock_spec WHERE WarehouseID=1 AND SpecID=17");
  // Two questions, as two things differ from the registration: another item and a count of 2 where
  // 1 was registered. Both have to be answered with yes before anything is saved.
  boxes_.ExpectMessageBox(win::IDYES).Text(L"保修登记货品和入库货品不一致,确认继续?");
  boxes_.ExpectMessageBox(win::IDYES).Text(L"保修登记货品入库数量和到货数量不一致,确认继续?");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保修入库成功!");
  Run("RepairStockinWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const std::vector<int> opened = Ids(List(w));
    EXPECT_NE(std::find(opened.begin(), opened.end(), 30411), opened.end());
    EXPECT_EQ(std::find(opened.begin(), opened.end(), 30401), opened.end()) << "awaiting review, not stock-in";
    Pick(w, 30411);
    // The dialog's steps are handed over before the button is clicked, because the click does not
    // return until the dialog is closed.
    InActiveDialog("RepairStockinOpWindow", [&](htmlayout::CCoolWindow* d) {
      EXPECT_EQ(GetCtrlText(d, "[field=RepairNO]"), L"BX202600030411");
      EXPECT_TRUE(in::Click(Find(d, L"#btn_select_goods")));
      qvview::Pump();
      EXPECT_EQ(GetCtrlText(d, "[field=SpecBarCode]"), L"6900001000017");
      Type(d, L"#edt_stockin_count", L"2");
      EXPECT_TRUE(in::Click(Find(d, L"#btn_save")));
      qvview::Pump();
    });
    EXPECT_TRUE(in::Click(Find(w, L"#btn_stockin")));
    qvview::Pump();
    const std::vector<int> after = Ids(List(w));
    EXPECT_EQ(std::find(after.begin(), after.end(), 30411), after.end()) << "the received order left the list";
  });
  // Read from the left: the order is in handling (2) and now holds item 17 twice; its stock-in has
  // kind 7, is checked (1) and points back to order 30411; the one line of the stock-in holds item
  // 17 twice. The joins would return nothing if the order did not carry its stock-in id.
  EXPECT_EQ(One("SELECT CONCAT(rl.RepairStatus, '|', rl.FromSpecID, '|', rl.FromGoodsCount, '|', s.OperationType, '|', "
                "s.Status, '|', s.TargetID, '|', d.SpecID, '|', CAST(d.GoodsCount AS SIGNED)) FROM g_repair_list rl "
                "JOIN g_stock_stockin s ON s.StockinID=rl.StockinID JOIN g_stock_stockindetail d ON "
                "d.StockinID=s.StockinID WHERE rl.RepairID=30411"),
            "2|17|2|7|1|30411|17|2");
  // Two pieces were received, so the stock must have grown by two, which also shows that the
  // stock-in was checked and not just written.
  EXPECT_EQ(One("SELECT IFNULL(SUM(Stock), 0) FROM g_stock_spec WHERE WarehouseID=1 AND SpecID=17"),
            std::to_string(std::stoi(stock17) + 2));
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_sms_send WHERE SmsType=13 AND TargetID=30411 AND RecID>" + lastSms_), "1");
  // One log line names both deviations, the item and the count as they were before.
  EXPECT_EQ(One("SELECT LogDetail FROM g_repair_log WHERE RepairID=30411 AND RecID>" + lastLog_),
            "保修单货品入库:更换保修入库产品,原产品:6900001000006 调整入库数量,原数量:1");
}

// Runs the same receipt against different obstacles, some found before anything is written and
// some only inside the database. Each must leave documents, log lines and messages at none.
TEST_F(RepairStockinOnServer, ARefusedReceiptLeavesNoDocumentStatusOrLog) {
  // what labels the case in a failure, meanwhile is a statement run while the dialog is open, told
  // is the message, and noWarehouse empties the warehouse field.
  struct Case {
    const char* what;
    std::string meanwhile;
    std::wstring told;
    bool noWarehouse = false;
  };
  // Frozen, changed and deleted stand for another workstation being faster. The triggers reach the
  // later steps: the first lets the stock-in be written with status 1, so the check no longer
  // finds it waiting; the second makes the insert itself fail.
  const Case cases[] = {
      {"no warehouse", "", L"请选择入库仓库!", true},
      {"frozen", "UPDATE g_repair_list SET bFreeze=1, FreezeMsg='暂停收货' WHERE RepairID=30412",
       L"保修单当前是已冻结状态:暂停收货"},
      {"changed", "UPDATE g_repair_list SET RepairStatus=2 WHERE RepairID=30412", L"保修单不是待入库状态"},
      {"deleted", "DELETE FROM g_repair_list WHERE RepairID=30412", L"不存在的保修单"},
      {"check refused",
       "CREATE TRIGGER test_repair_stockin_refused BEFORE INSERT ON g_stock_stockin FOR EACH ROW SET NEW.Status=1",
       L"保修入库失败:入库单不存在或不是待审核状态"},
      {"no stock-in written",
       "CREATE TRIGGER test_repair_stockin_refused BEFORE INSERT ON g_stock_stockin FOR EACH ROW SIGNAL SQLSTATE "
       "'45000' SET MESSAGE_TEXT='disk full'",
       L"保修入库失败:入库单创建失败"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string before = Written(30412);
    boxes_.ExpectMessageBox(win::IDOK).Text(c.told);
    json::value params = Order(30412);
    const int result = Run("RepairStockinOpWindow", &params, [&](htmlayout::CCoolWindow* d) {
      Type(d, L"#edt_stockin_count", L"1");
      if (c.noWarehouse) {
        EXPECT_TRUE(in::ChooseOption(Find(d, L"[field=RcvWarehouseID]"), json::value(0)));
      }
      // Runs after the dialog has read the order and before the save, so the save has to look at
      // the order again and not trust what is on the page.
      if (!c.meanwhile.empty()) Exec(c.meanwhile);
      EXPECT_TRUE(in::Click(Find(d, L"#btn_save")));
      qvview::Pump();
    });
    EXPECT_NE(result, 1);
    // The case where the check is refused had already inserted its stock-in, so a count of 0
    // proves that it was rolled back.
    EXPECT_EQ(One("SELECT COUNT(*) FROM g_stock_stockin WHERE StockinID>" + lastStockin_), "0");
    EXPECT_EQ(One("SELECT COUNT(*) FROM g_repair_log WHERE RecID>" + lastLog_), "0");
    EXPECT_EQ(One("SELECT COUNT(*) FROM g_sms_send WHERE RecID>" + lastSms_), "0");
    // Back to the demo row for the next case.
    Exec("DROP TRIGGER IF EXISTS test_repair_stockin_refused");
    // Deleting first works for every case, also for the one that has already deleted the order.
    Exec("DELETE FROM g_repair_list WHERE RepairID=30412");
    Exec("INSERT INTO g_repair_list SELECT * FROM keep_repair_lists WHERE RepairID=30412");
    // Makes sure that the row is really as it was, so one obstacle cannot hide behind the rest of
    // another.
    EXPECT_EQ(Written(30412), before);
  }
  boxes_.ExpectMessageBox(win::IDOK).Text(L"无效的传入参数!");
  // An empty map carries no repair_id, so the dialog refuses its parameter and ends with 2.
  json::value none = json::value::make_map();
  EXPECT_EQ(Run("RepairStockinOpWindow", &none), 2);
}

TEST_F(RepairStockinOnServer, AConnectionLostInsideTheReceiptIsToldAndStoresNothing) {
  const std::string before = Written(30412);
  int result = -1;
  bool dropped = false;
  {
    // Wraps the working session and cuts the connection when a statement with the armed text is
    // sent.
    DroppedStatementSession session(&s_);
    json::value params = Order(30412);
    result = Run("RepairStockinOpWindow", &params, [&](htmlayout::CCoolWindow* d) {
      Type(d, L"#edt_stockin_count", L"1");
      // The stock-in is written and about to be checked when the line goes.
      session.ArmText("CALL SP_STOCKIN_CHECK(@Repair_stockin_Code");
      // read back on the reopened session: nothing of the receipt is stored
      boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，保修单未修改，已重新连接，请重试");
      EXPECT_TRUE(in::Click(Find(d, L"#btn_save")));
      qvview::Pump();
      // Read while the wrapper still exists; it is destroyed at the end of the block.
      dropped = session.Dropped();
      EXPECT_TRUE(Find(d, L"#btn_save")) << "the dialog stays for another try";
    });
  }
  // Without a real loss the checks below would say nothing about an interrupted receipt.
  EXPECT_TRUE(dropped);
  EXPECT_NE(result, 1);
  // The status, the stock-in id and the three counts are the same as before the receipt, although
  // the stock-in had already been inserted when the line went.
  EXPECT_EQ(Written(30412), before);
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_stock_stockin WHERE StockinID>" + lastStockin_), "0");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_repair_log WHERE RecID>" + lastLog_), "0");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_sms_send WHERE RecID>" + lastSms_), "0");
}

TEST_F(RepairStockinOnServer, AFrozenOrderStopsFirstAndARejectedReviewLeavesTheList) {
  StandInWindows prompt;
  prompt.Register("FeedBackWindow", 1, [](const StandInRun&, void* param) {
    static_cast<json::value*>(param)->set_item("feedback", json::value(L"地址不全"));
  });
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保修单已冻结:缺少购买凭证");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保修单驳回审核成功!");
  Run("RepairStockinWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // The frozen order gets its message from the desk itself; the receiving dialog is not expected
    // to open.
    Pick(w, 30413);
    EXPECT_TRUE(in::Click(Find(w, L"#btn_stockin")));
    qvview::Pump();
    Pick(w, 30414);
    Menu(w, Row(List(w), 30414), L"#menu_repair_stockin_cancel");
    EXPECT_FALSE(Row(List(w), 30414));
    // The pane must not keep showing an order that is no longer in the list.
    EXPECT_EQ(GetCtrlText(w, "#repair_goodsinfo [field=SpecBarCode]"), L"");
  });
  EXPECT_EQ(One("SELECT RepairStatus FROM g_repair_list WHERE RepairID=30414"), "0");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_stock_stockin WHERE StockinID>" + lastStockin_), "0");
}

}  // namespace
}  // namespace qvtest

namespace qvtest {
namespace {

TEST_F(RepairQueryOnServer, TheMenuFollowsStatusFreezeAndScreening) {
  struct Case {
    int id;
    const wchar_t* revert;  // the one revert item enabled, or none
    bool frozen, sfWait;
  };
  // Each state offers only the step back into the one before: review to cancelled, stock-in to
  // review, handling to stock-in, ship-back to handling and finished to ship-back. 30429 has no
  // step back. Freezing does not disable the step, as 30405 and 30421 show; it only swaps the
  // freeze and unfreeze items.
  const Case cases[] = {
      {30401, L"#menu_revert_to_cancel", false, false}, {30404, L"#menu_revert_to_cancel", false, true},
      {30405, L"#menu_revert_to_cancel", true, false},  {30411, L"#menu_revert_to_check", false, false},
      {30421, L"#menu_revert_to_stockin", true, false}, {30423, L"#menu_revert_to_handle", false, false},
      {30426, L"#menu_revert_to_stockout", false, false}, {30429, nullptr, false, false},
  };
  const wchar_t* reverts[] = {L"#menu_revert_to_cancel", L"#menu_revert_to_check", L"#menu_revert_to_stockin",
                              L"#menu_revert_to_handle", L"#menu_revert_to_stockout"};
  Run("RepairQueryWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // A page of 100 brings all the orders picked below onto one page, where Pick can find them.
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_page_size"), json::value(100)));
    qvview::Pump();
    for (const Case& c : cases) {
      SCOPED_TRACE(c.id);
      Pick(w, c.id);
      // The state of the items is set for the row that was clicked, so the menu has to be opened
      // anew for each order.
      EXPECT_TRUE(in::RightClick(Row(List(w), c.id)));
      qvview::Pump();
      // revert is tested first, because building a wstring from a null pointer is undefined.
      for (const wchar_t* item : reverts) EXPECT_EQ(Enabled(w, item), c.revert && std::wstring(item) == c.revert);
      EXPECT_EQ(Enabled(w, L"#menu_freeze"), !c.frozen);
      EXPECT_EQ(Enabled(w, L"#menu_unfreeze"), c.frozen);
      EXPECT_EQ(Enabled(w, L"#menu_unsf_manual"), c.sfWait);
    }
  });
}

}  // namespace
}  // namespace qvtest

namespace qvtest {
namespace {

// The review list's other items: change, cancel, the end of the screening wait, notes
// of another user and the export.
TEST_F(RepairCheckOnServer, ChangeIsRefusedWhileScreenedOrFrozenAndRedrawsTheChangedRow) {
  // Takes the place of the order editor. It checks that the order is opened in mode 2 with its own
  // id, then changes the sender in the database as a saved edit would.
  StandInWindows editor;
  int edits = 0;
  editor.Register("RepairNewWindow", 1, [&](const StandInRun&, void* param) {
    ++edits;
    const auto* p = static_cast<json::value*>(param);
    EXPECT_EQ(p->get_item("open_mode").get(0), 2);
    EXPECT_EQ(p->get_item("repair_id").get(0), 30402);
    Exec("UPDATE g_repair_list SET FromName='改后的寄件人' WHERE RepairID=30402");
  });
  boxes_.ExpectMessageBox(win::IDOK).Text(L"不能修改该保修单:处于顺丰人工筛单确认中!");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保修单已冻结:客户要求暂缓");
  Run("RepairCheckWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    for (int id : {30404, 30405}) {
      Pick(w, id);
      Menu(w, Row(List(w), id), L"#menu_chg_repair");
    }
    // Checked between the two parts, so an editor opened for a refused order is not mistaken for
    // the allowed one.
    EXPECT_EQ(edits, 0) << "a screened or frozen order never reaches the editor";
    Pick(w, 30402);
    Menu(w, Row(List(w), 30402), L"#menu_chg_repair");
    EXPECT_EQ(edits, 1);
    // The new name was written only to the database, so seeing it in the list proves that the row
    // was read again.
    EXPECT_EQ(Row(List(w), 30402).find_first(L"[field=FromName]").text(), L"改后的寄件人");
  });
}

TEST_F(RepairCheckOnServer, CancelWantsAReasonAndTheScreeningWaitEnds) {
  StandInWindows prompt;
  // The first reason consists of blanks and is refused; the second is trimmed before it goes into
  // the log.
  std::vector<std::wstring> reasons{L"   ", L"  客户不修了  "};
  prompt.Register("FeedBackWindow", 1, [&](const StandInRun&, void* param) {
    // Guards front(), which is undefined on an empty vector, in case more prompts come than the
    // case has planned.
    ASSERT_FALSE(reasons.empty());
    static_cast<json::value*>(param)->set_item("feedback", json::value(reasons.front()));
    reasons.erase(reasons.begin());
  });
  boxes_.ExpectMessageBox(win::IDOK).Text(L"取消原因为空!");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"取消保修单成功!");
  boxes_.ExpectMessageBox(win::IDYES).Text(L"确认取消顺丰人工确认等待?");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"取消成功!");
  Run("RepairCheckWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Pick(w, 30403);
    Menu(w, Row(List(w), 30403), L"#menu_repair_cancel");
    EXPECT_TRUE(Row(List(w), 30403)) << "a blank reason cancels nothing";
    EXPECT_EQ(One("SELECT RepairStatus FROM g_repair_list WHERE RepairID=30403"), "0");
    // The same item on the same order again, now with a real reason.
    Menu(w, Row(List(w), 30403), L"#menu_repair_cancel");
    EXPECT_FALSE(Row(List(w), 30403));
    EXPECT_EQ(GetCtrlText(w, "#repair_goodsinfo [field=ErrorDescription]"), L"");

    Pick(w, 30404);
    // Ending the wait is confirmed with yes first, and the order stays in the list because it
    // still waits for its review.
    Menu(w, Row(List(w), 30404), L"#menu_unsf_manual");
    EXPECT_EQ(Row(List(w), 30404).get_attribute_int(L"data-bSFManual", -1), 0) << "the row was redrawn";
  });
  // Status 5 is cancelled.
  EXPECT_EQ(One("SELECT RepairStatus FROM g_repair_list WHERE RepairID=30403"), "5");
  EXPECT_EQ(One("SELECT CONCAT(RepairStatus, '|', bSFManual, '|', PushNO) FROM g_repair_list WHERE RepairID=30404"),
            "0|0|");
  // Exactly two lines: the blank reason has left none, and the other is logged without the blanks
  // around it.
  EXPECT_EQ(Column("SELECT LogDetail FROM g_repair_log WHERE RecID>" + lastLog_ + " ORDER BY RecID"),
            (std::vector<std::string>{"取消保修单:客户不修了", "取消顺丰人工筛单等待"}));
}

TEST_F(RepairCheckOnServer, AnotherUsersNoteIsRefusedAndTheExportWritesTheListedOrders) {
  TempDir dir;
  const std::string file = (dir / "repairs.csv").string();
  boxes_.ExpectMessageBox(win::IDOK).Text(L"你不是此条便签的创建者，不能修改此便签!");
  // Answers the save dialog with a path inside the temporary directory, so the export leaves
  // nothing behind elsewhere.
  boxes_.ExpectFileDialog(win::FileDialogKind::Save, qv::Utf8ToWide(file));
  boxes_.ExpectMessageBox(win::IDNO);  // open the file now?
  // The text before the try, to compare with afterwards.
  const std::string note = One("SELECT NoteInfo FROM g_note_list WHERE NoteID=30102");
  Run("RepairCheckWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Pick(w, 30101);
    EXPECT_TRUE(in::Click(Find(w, L"[panel=note]")));
    qvview::Pump();
    const element notes = Find(w, L"#repair_notelist");
    ASSERT_TRUE(Row(notes, 30102));
    // Selects the note of the other user, so that the edit button acts on it.
    EXPECT_TRUE(in::Click(Row(notes, 30102)));  // zhangmin's
    qvview::Pump();
    EXPECT_TRUE(in::Click(Find(w, L"#btn_mdy_note")));
    qvview::Pump();
    // Narrows the list to one order, which gives the export something to leave out.
    Search(w, 3, L"O'Neil");
    // The field dialog opens inside the click on the export button, so its answer has to be
    // arranged first.
    InActiveDialog("ExportFieldWindow", [](htmlayout::CCoolWindow* d) { in::Click(Find(d, L"#btn_ok")); });
    EXPECT_TRUE(in::Click(Find(w, L"#btn_export")));
    qvview::Pump();
  });
  EXPECT_EQ(One("SELECT NoteInfo FROM g_note_list WHERE NoteID=30102"), note);
  std::ifstream exported(file);
  // Reads the whole file at once; the checks look for texts anywhere in it and do not depend on
  // the order of the columns.
  const std::string text((std::istreambuf_iterator<char>(exported)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("BX202600030402"), std::string::npos) << text.substr(0, 400);
  // Codes are written by their names, as the list shows them.
  for (const char* name : {"屏幕维修", "用户寄修", "中通快递", "杭州主仓"}) EXPECT_NE(text.find(name), std::string::npos) << name;
  EXPECT_NE(text.find("O'Neil 张"), std::string::npos) << "the quote is written as it is";
  EXPECT_EQ(text.find("BX202600030401"), std::string::npos) << "only what the list shows";
}

// The query window's own items: the screening wait, a frozen order's step back and the
// print confirmation.
TEST_F(RepairQueryOnServer, TheScreeningWaitEndsOnlyAwaitingReviewOrShipBack) {
  // Both orders get the flag, so the menu item is enabled for both and only their status can make
  // the difference.
  Exec("UPDATE g_repair_list SET bSFManual=1, PushNO='SF9' WHERE RepairID IN (30419, 30423)");
  boxes_.ExpectMessageBox(win::IDYES).Text(L"确认取消顺丰人工确认等待?");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"取消成功!");
  boxes_.ExpectMessageBox(win::IDYES).Text(L"确认取消顺丰人工确认等待?");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"该状态不能执行该操作!");
  Run("RepairQueryWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_page_size"), json::value(100)));
    qvview::Pump();
    // The desk asks for confirmation in both cases; the refusal for 30419 comes only after the
    // yes.
    for (int id : {30423, 30419}) {  // awaiting ship-back, then awaiting handling
      Pick(w, id);
      Menu(w, Row(List(w), id), L"#menu_unsf_manual");
    }
    EXPECT_TRUE(in::RightClick(Row(List(w), 30423)));
    qvview::Pump();
    EXPECT_FALSE(Enabled(w, L"#menu_unsf_manual")) << "the row was redrawn";
  });
  EXPECT_EQ(One("SELECT CONCAT(bSFManual, '|', PushNO) FROM g_repair_list WHERE RepairID=30423"), "0|");
  // Flag and push number are untouched on the refused order.
  EXPECT_EQ(One("SELECT CONCAT(bSFManual, '|', PushNO) FROM g_repair_list WHERE RepairID=30419"), "1|SF9");
  // Only the wait that really ended is logged.
  EXPECT_EQ(Column("SELECT RepairID FROM g_repair_log WHERE RecID>" + lastLog_), (std::vector<std::string>{"30423"}));
}

TEST_F(RepairQueryOnServer, AFrozenOrderIsNotSteppedBack) {
  StandInWindows prompt;
  // Fails the test if the prompt opens at all: a frozen order has to be turned away before the
  // user is asked for a reason.
  prompt.Register("FeedBackWindow", 1, [](const StandInRun&, void*) { ADD_FAILURE() << "asked for a reason"; });
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保修单已冻结:等待配件");
  const std::string before = State("30421");
  Run("RepairQueryWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_page_size"), json::value(100)));
    qvview::Pump();
    Pick(w, 30421);
    Menu(w, Row(List(w), 30421), L"#menu_revert_to_stockin");
    EXPECT_TRUE(Row(List(w), 30421));
  });
  EXPECT_EQ(State("30421"), before);
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_repair_log WHERE RecID>" + lastLog_), "0");
}

TEST_F(RepairQueryOnServer, AnOrderAwaitingReviewEndsCancelledAndItsShipOutOpensWhereThereIsOne) {
  StandInWindows windows;
  // Holds a single reason; the second one is put in further down, just before it is needed.
  std::vector<std::wstring> reasons{L"  客户撤回  "};
  windows.Register("FeedBackWindow", 1, [&](const StandInRun&, void* param) {
    ASSERT_FALSE(reasons.empty()) << "asked for a reason";
    static_cast<json::value*>(param)->set_item("feedback", json::value(reasons.front()));
    reasons.erase(reasons.begin());
  });
  std::vector<int> stockouts;
  windows.Register("StockoutDetailWindow", 1, [&](const StandInRun&, void* param) {
    stockouts.push_back(*static_cast<int*>(param));
  });
  // Links an existing stock-out to the finished order, so that there is a document to open.
  Exec("UPDATE g_repair_list SET StockoutID=30101 WHERE RepairID=30426");
  // Puts the order into the screening wait, with a push number that must survive the refused
  // cancel.
  Exec("UPDATE g_repair_list SET bSFManual=1, PushNO='SF30404' WHERE RepairID=30404");
  int statusShown = -1;
  Run("RepairQueryWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_page_size"), json::value(100)));
    qvview::Pump();
    // The ship-out of a finished order opens; an order without one is told so.
    Pick(w, 30426);
    Menu(w, Row(List(w), 30426), L"#menu_repair_stockout_detail");
    Pick(w, 30401);
    // Set up only now, so the box cannot be used up by the document that opened just before.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"无效的关联单号!");
    Menu(w, Row(List(w), 30401), L"#menu_repair_stockout_detail");
    // Status 0 has no earlier state: its step back is the cancel, 0 -> 5.
    EXPECT_TRUE(in::RightClick(Row(List(w), 30401)));
    qvview::Pump();
    EXPECT_TRUE(Enabled(w, L"#menu_revert_to_cancel"));
    EXPECT_FALSE(Enabled(w, L"#menu_revert_to_check"));
    boxes_.ExpectMessageBox(win::IDOK).Text(L"保修单驳回成功!");
    Menu(w, Row(List(w), 30401), L"#menu_revert_to_cancel");
    // The cancelled order is still listed here, unlike in the review list, because this window
    // shows all states.
    statusShown = Row(List(w), 30401).get_attribute_int(L"data-RepairStatus", -1);
    // One waiting for the SF screening is refused by the operation, before a reason is stored.
    reasons = {L"不修了"};
    Pick(w, 30404);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"该保修单处于待人工确认状态,不能取消");
    Menu(w, Row(List(w), 30404), L"#menu_revert_to_cancel");
  });
  EXPECT_EQ(stockouts, (std::vector<int>{30101}));
  EXPECT_EQ(statusShown, 5);  // the list was read again
  EXPECT_EQ(One("SELECT CONCAT(RepairStatus, '|', bSFManual) FROM g_repair_list WHERE RepairID=30401"), "5|0");
  // The refused cancel kept status, flag and push number.
  EXPECT_EQ(One("SELECT CONCAT(RepairStatus, '|', bSFManual, '|', PushNO) FROM g_repair_list WHERE RepairID=30404"),
            "0|1|SF30404");
  // The one log line belongs to 30401; the reason typed for 30404 was not written anywhere in the
  // log.
  EXPECT_EQ(Column("SELECT CONCAT(RepairID, ':', LogDetail) FROM g_repair_log WHERE RecID>" + lastLog_ + " ORDER BY RecID"),
            (std::vector<std::string>{"30401:取消保修单:客户撤回"}));
}

// Adds a repair step for the case that renames a column. A change to a table's structure cannot be
// rolled back, so it has to be undone by hand.
class RepairPrintOnServer : public RepairQueryOnServer {
 protected:
  void TearDown() override {
    // A case that stopped half way must not leave the column renamed for the others.
    if (One("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA=DATABASE() AND "
            "TABLE_NAME='g_repair_list' AND COLUMN_NAME='bSFManual_off'") == "1")
      Exec("ALTER TABLE g_repair_list RENAME COLUMN bSFManual_off TO bSFManual");
    // Runs after the column has its name again, since the base puts whole rows back into this
    // table.
    RepairQueryOnServer::TearDown();
  }
};

TEST_F(RepairPrintOnServer, OnlyAConfirmedOrderIsPrinted) {
  StandInWindows printer;
  // One list of order ids for each opening of the print window.
  std::vector<std::vector<int>> printed;
  printer.Register("TradeExpressWindow", 1, [&](const StandInRun&, void* param) {
    printed.push_back(static_cast<WaybillPrintParams*>(param)->TradeIDs);
  });
  boxes_.ExpectMessageBox(win::IDOK).Text(L"不能打印该保修单:处于顺丰人工筛单确认中!");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"打印确认发生异常!");
  Run("RepairQueryWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_page_size"), json::value(100)));
    qvview::Pump();
    Pick(w, 30426);
    Menu(w, Row(List(w), 30426), L"#menu_print_exress");
    // Checked at once: the first order has to reach the printer before the refusals begin.
    EXPECT_EQ(printed, (std::vector<std::vector<int>>{{30426}}));
    Pick(w, 30404);
    Menu(w, Row(List(w), 30404), L"#menu_print_exress");
    // A read that fails cannot tell whether the order waits for screening: no print.
    Exec("ALTER TABLE g_repair_list RENAME COLUMN bSFManual TO bSFManual_off");
    // The same order that was printed a moment ago. Only the failing read is different, so that
    // alone has to stop the print.
    Pick(w, 30426);
    Menu(w, Row(List(w), 30426), L"#menu_print_exress");
    // Renamed back while the window is still open, so what the desk does afterwards works on a
    // whole table.
    Exec("ALTER TABLE g_repair_list RENAME COLUMN bSFManual_off TO bSFManual");
  });
  // Still the one print from the beginning.
  EXPECT_EQ(printed.size(), 1u);
}

}  // namespace
}  // namespace qvtest

namespace qvtest {
namespace {

TEST_F(RepairQueryOnServer, LinkedDocumentsAndTracesOpenForTheCheckedOrder) {
  StandInWindows windows;
  std::vector<int> trades;
  windows.Register("TradeDetailWindow", 1, [&](const StandInRun&, void* param) {
    trades.push_back(*static_cast<int*>(param));
  });
  // The order has no stock-in, so this window must not open; the desk has to answer with a
  // message.
  windows.Register("StockinDetailWindow", 1, [](const StandInRun&, void*) { ADD_FAILURE() << "no stock-in to show"; });
  std::vector<std::string> traces;
  // Notes the courier and the parcel number as one text, such as "2|73000030401".
  windows.Register("LogisticTraceOuterWindow", 1, [&](const StandInRun&, void* param) {
    const auto* m = static_cast<json::value*>(param);
    traces.push_back(std::to_string(m->get_item("logisticid").get(0)) + "|" +
                     qv::WideToUtf8(m->get_item("postid").to_string()));
  });
  boxes_.ExpectMessageBox(win::IDOK).Text(L"无效的关联单号!");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"物流单号为空!");
  Run("RepairQueryWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_page_size"), json::value(100)));
    qvview::Pump();
    Pick(w, 30401);
    // Four items on one order, with two outcomes each way: the trade and the parcel sent in have
    // something to show and open, while the stock-in and the parcel sent back have nothing and
    // bring the two boxes expected above, in this order.
    for (const wchar_t* item : {L"#menu_link_trade_detail", L"#menu_repair_stockin_detail",
                                L"#menu_repair_sf_logistic_trace_from", L"#menu_repair_sf_logistic_trace_to"})
      Menu(w, Row(List(w), 30401), item);
  });
  // The expected trade is read from the order, so the case does not depend on a fixed trade id.
  EXPECT_EQ(trades, (std::vector<int>{std::stoi(One("SELECT TradeID FROM g_repair_list WHERE RepairID=30401"))}));
  EXPECT_EQ(traces, (std::vector<std::string>{"2|73000030401"}));
}

}  // namespace
}  // namespace qvtest
