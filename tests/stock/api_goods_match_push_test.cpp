// 平台货品管理's pushes, forced-push flags, barcode copy and push records, and the
// 库存同步记录 tab, on MariaDB with the demo matches 74001-74004 and records 74001-74006.
// The push and barcode commands reach the server's stand-ins unless a case scripts an
// answer.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "api_goods_match_fixture.h"
#include "app/common/error_list.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "stock/stock_syn/stock_syn_window.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// The demo's push matches and records as the demo file writes them, without records
// an interrupted run may have left.
void ReloadDemoPushes(soci::session& s) {
  // The whole 74000 block is emptied first, so the fixed RecIDs the cases name come from the demo
  // file alone, whatever an earlier case changed in them.
  ExecuteWithValues(s, "DELETE FROM g_api_specmatch WHERE RecID BETWEEN 74000 AND 74999");
  ExecuteWithValues(s, "DELETE FROM g_api_synrecord WHERE RecID BETWEEN 74000 AND 74999");
  std::ifstream in(std::string(QV_SOURCE_DIR) + "/server/demo/645-platform-stock-sync.sql");
  std::stringstream text;
  text << in.rdbuf();
  const std::string all = text.str();
  // Only the first INSERT of each table is run: the text from that INSERT up to the next semicolon
  // at a line end, without the semicolon. A demo value holding a semicolon and a line break would
  // cut the statement short.
  for (const char* table : {"INSERT INTO `g_api_specmatch`", "INSERT INTO `g_api_synrecord`"}) {
    const std::size_t at = all.find(table);
    // A file that can't be read gives empty text and ends here. ASSERT leaves only this function,
    // so SetUp carries on, but googletest then skips the test body and still runs TearDown.
    ASSERT_NE(at, std::string::npos) << table;
    ExecuteWithValues(s, all.substr(at, all.find(";\n", at) - at));
  }
}

// Follows a push from the window to its effects on the server: the logged commands, the
// bForceUpdate flags, the push records and the rows handed to the report window. Matches and rules
// are put back by the base class; records and scripted answers are this class's own to clean up.
class MatchPushes : public MatchesOnServer {
 protected:
  void SetUp() override {
    MatchesOnServer::SetUp();
    // The order matters. The base has already copied g_api_specmatch, so its TearDown also undoes
    // this reload. The records are copied only after the reload, so the demo's own records don't
    // count as new in NewRecords.
    ReloadDemoPushes(s_);
    Exec("DROP TEMPORARY TABLE IF EXISTS qv_keep_synrecord");
    Exec("CREATE TEMPORARY TABLE qv_keep_synrecord AS SELECT * FROM g_api_synrecord");
    // The highest log id before the case, 0 for an empty log. Commands reads only rows above it,
    // so commands logged by earlier cases stay out.
    logFrom_ = One("SELECT IFNULL(MAX(RecID), 0) FROM dev_ext_cmd_log");
    // Takes the place of the report window. The rows are copied while it is being opened, and each
    // opening adds one entry, so the size of reports_ is the number of reports shown.
    standIns_.Register("ErrorListWindow", 1, [this](const StandInRun&, void* param) {
      reports_.push_back(static_cast<const CErrorList*>(param)->Rows);
    });
  }
  void TearDown() override {
    // Closes what a case left open, such as a window opened beside the main one. Pumping after
    // each one lets its destruction finish before the next window is looked up.
    while (htmlayout::CCoolWindow* w = FirstOpenWindow()) {
      win::DestroyWindow(w->hwnd());
      win::PumpUntilIdle();
    }
    // Scripted answers are ordinary rows on the server and would otherwise answer the commands of
    // later cases.
    Exec("DELETE FROM dev_ext_cmd_answer WHERE Module IN ('stock', 'goods')");
    // The copy lives on the session as a temporary table, so the records go back before the base
    // class ends its own part.
    Exec("DELETE FROM g_api_synrecord");
    Exec("INSERT INTO g_api_synrecord SELECT * FROM qv_keep_synrecord");
    Exec("DROP TEMPORARY TABLE qv_keep_synrecord");
    MatchesOnServer::TearDown();
  }
  // The commands of that method sent during the case, arguments as logged, in order.
  std::vector<std::string> Commands(const std::string& method) {
    // Arguments come back as the logged text, for example [74001] for a push of one match. An
    // empty result means no such command was logged since SetUp.
    return Column("SELECT Args FROM dev_ext_cmd_log WHERE RecID>" + logFrom_ + " AND Method='" + method +
                  "' ORDER BY RecID");
  }
  // The push window's rows of shops 1 and 2 with the demo's pushes among them.
  void OpenOn(const std::function<void(htmlayout::CCoolWindow*, const element&)>& act) {
    Run("ApiGoodsMatchSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      // The newest matches are on the last page.
      in::Click(Find(w, L"#btn_last_page"));
      // The page change has to be finished before List is asked for, or the case would work on
      // rows of the previous page.
      qvview::Pump();
      act(w, List(w));
      // A report window opened beside it must not keep it open.
      win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
    });
  }
  // The click is handled and pumped inside this call, so a case has to queue its expected message
  // boxes before pressing.
  static void Press(htmlayout::CCoolWindow* w, const wchar_t* button) {
    in::Click(Find(w, button));
    qvview::Pump();
  }
  // The flags come in RecID order, not in the order of the ids passed in. An id that has no row is
  // left out without a placeholder, so the string gets shorter.
  std::string Flags(const std::string& ids) {
    return One("SELECT GROUP_CONCAT(bForceUpdate ORDER BY RecID) FROM g_api_specmatch WHERE RecID IN (" + ids + ")");
  }
  // Records written during the case: "RecID of the match's SKU|success|result".
  std::vector<std::string> NewRecords() {
    // New means the RecID is not in the copy made by SetUp. CONCAT gives NULL as soon as one of
    // its columns is NULL, so these three columns are expected to be filled.
    return Column("SELECT CONCAT(SkuID, '|', bSynSucc, '|', SynResult) FROM g_api_synrecord WHERE RecID NOT IN "
                  "(SELECT RecID FROM qv_keep_synrecord) ORDER BY RecID");
  }

  // Kept as text because it is only ever joined into a statement.
  std::string logFrom_;
  // One inner list per report window, one string per row of it, the row's columns joined by ***.
  std::vector<std::vector<std::wstring>> reports_;
};

// With automatic rows only, the first box after the ticks is already the completion message, so a
// question about manual rows would meet the wrong expectation.
TEST_F(MatchPushes, AutomaticRowsArePushedOneCommandEachWithoutAQuestion) {
  // The flags start and end at 0, so the final values alone would not show that they were ever
  // set. That is why the update statement itself is checked below.
  Exec("UPDATE g_api_specmatch SET bForceUpdate=0 WHERE RecID IN (74001, 74003, 74004)");
  OpenOn([&](htmlayout::CCoolWindow* w, const element& list) {
    // Nothing is ticked yet, so this first press is turned away and adds no command to the list
    // checked below.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要同步的记录");
    Press(w, L"#btn_syn");
    Tick(list, {74001, 74003, 74004});
    boxes_.ExpectMessageBox(win::IDOK).Text(L"操作完成");
    Press(w, L"#btn_syn");
  });
  // Each match goes out in a command of its own, while the flags are set for all three in a single
  // update.
  EXPECT_EQ(Commands("stock_sync"), (std::vector<std::string>{"[74001]", "[74003]", "[74004]"}));
  const auto flagged = Sent("set bForceUpdate=1");
  ASSERT_EQ(flagged.size(), 1u);
  EXPECT_EQ(flagged[0].sql,
            "update g_api_specmatch set bForceUpdate=1, LastModifyTime=NOW() where RecID IN (74001,74003,74004)");
  // The stand-in pushed all three: flags cleared, one successful record each.
  EXPECT_EQ(Flags("74001,74003,74004"), "0,0,0");
  EXPECT_EQ(NewRecords(), (std::vector<std::string>{"SKU74001|1|同步成功", "SKU74003|1|同步成功",
                                                    "SKU74004|1|同步成功"}));
  EXPECT_TRUE(reports_.empty());
}

TEST_F(MatchPushes, TheQuestionNamesTheManualRowsAndNoSendsNothing) {
  OpenOn([&](htmlayout::CCoolWindow* w, const element& list) {
    Tick(list, {74001, 74002});
    // Only the id changes; the other contents of the row are still those of 74001. The count of 2
    // in the question therefore depends on the row being judged by its id.
    Row(list, 74001).set_attribute(L"rec_id", L"72003");  // a second row without automatic pushes
    boxes_.ExpectMessageBox(win::IDNO)
        .Caption(L"雀洛管理系统")
        .Text(L"当前要手工同步的记录中,有2个记录是未开启自动同步的\n确定对未开启自动同步的记录也进行强制同步?");
    Press(w, L"#btn_syn");
  });
  // Answering no has to leave everything alone: no command, no flag set beforehand and no record,
  // also for rows that could have gone out without a question.
  EXPECT_TRUE(Commands("stock_sync").empty());
  EXPECT_EQ(Flags("72003,74002"), "0,0");
  EXPECT_TRUE(NewRecords().empty());
}

// A refusal belongs to one match and doesn't end the run: 74002 is turned down and 74004 still
// goes out after it. An error from the command does end it, as the next case shows.
TEST_F(MatchPushes, ARefusedPushIsOneReportRowAndTheOthersGoOut) {
  OpenOn([&](htmlayout::CCoolWindow* w, const element& list) {
    Tick(list, {74001, 74002, 74004});
    // Only the question is queued. With a refusal among the answers, the report appears where the
    // completion message would otherwise be.
    boxes_.ExpectMessageBox(win::IDYES);  // 74002 pushes by hand only
    Press(w, L"#btn_syn");
  });
  EXPECT_EQ(Commands("stock_sync"), (std::vector<std::string>{"[74001]", "[74002]", "[74004]"}));
  ASSERT_EQ(reports_.size(), 1u);
  // The reason is the last column, and the same text is stored in the record that the refused push
  // writes.
  EXPECT_EQ(reports_[0], (std::vector<std::wstring>{L"雀洛家居专营店***NUM74002***PT74002***纯棉毛巾（已下架）***SKU74002***"
                                                    L"SK74002***蓝色***平台商品已下架，无法更新库存"}));
  // The refused match keeps its flag for the server's next run.
  EXPECT_EQ(Flags("74001,74002,74004"), "0,1,0");
  EXPECT_EQ(NewRecords(), (std::vector<std::string>{"SKU74001|1|同步成功", "SKU74002|0|平台商品已下架，无法更新库存",
                                                    "SKU74004|1|同步成功"}));
}

TEST_F(MatchPushes, AnErrorOnTheSecondRowStopsAndReportsWhatWentOut) {
  Exec("INSERT INTO dev_ext_cmd_answer (Module, Method, FirstArg, ErrorMsg) VALUES ('stock', 'stock_sync', '74003', "
       "'平台接口不可用')");
  Exec("UPDATE g_api_specmatch SET Title='纯棉毛巾（已下架）' WHERE RecID=74001");
  OpenOn([&](htmlayout::CCoolWindow* w, const element& list) {
    Tick(list, {74001, 74003, 74004});
    boxes_.ExpectMessageBox(win::IDOK).Text(L"平台接口不可用");
    Press(w, L"#btn_syn");
  });
  // The third row is never sent; the first row's refusal and the count are reported.
  EXPECT_EQ(Commands("stock_sync"), (std::vector<std::string>{"[74001]", "[74003]"}));
  // Both outcomes share one report: the refusal collected before the error, then a closing line
  // with the count.
  ASSERT_EQ(reports_.size(), 1u);
  ASSERT_EQ(reports_[0].size(), 2u);
  EXPECT_NE(reports_[0][0].find(L"NUM74001"), std::wstring::npos);
  // Three rows were ticked. 74001 was answered, if only with a refusal, and counts as 1; 74003,
  // which failed, and 74004, which was never sent, do not count.
  EXPECT_EQ(reports_[0][1], L"已处理 1 条，其余未发送");
  EXPECT_EQ(Flags("74003,74004"), "1,1");  // flagged before the loop, left so
}

TEST_F(MatchPushes, AllAutomaticMatchesAreFlaggedAndFlagsCleared) {
  // All four start at 0, so each 1 seen later was set by the button.
  Exec("UPDATE g_api_specmatch SET bForceUpdate=0 WHERE RecID BETWEEN 74001 AND 74004");
  OpenOn([&](htmlayout::CCoolWindow* w, const element& list) {
    // The first press is declined and the flags are read while the window is still open, before
    // the second press could change them.
    boxes_.ExpectMessageBox(win::IDNO);
    Press(w, L"#btn_syn_all");
    EXPECT_EQ(Flags("74001,74002,74003,74004"), "0,0,0,0");
    boxes_.ExpectMessageBox(win::IDYES).Text(
        L"本操作将会按照您设置的同步规则，同步全部商品的库存到平台，请确保您熟知该操作并且了解相应的风险（注：设置不同步的商品仍然"
        L"不会同步库存）。继续操作？");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"设置全部同步成功");
    Press(w, L"#btn_syn_all");
    EXPECT_EQ(Flags("74001,74002,74003,74004"), "1,0,1,1");  // 74002 has no automatic push

    Tick(list, {74001, 74004});
    // The menu is opened on 74004 but works on the ticked rows, so 74001 is cleared along with it.
    // 74003 is not ticked and keeps its 1.
    boxes_.ExpectMessageBox(win::IDNO).Text(L"确定取消选中记录的强制同步?");
    Menu(w, Row(list, 74004), L"#mnu_clear_forceupdate");
    boxes_.ExpectMessageBox(win::IDYES);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"取消成功!");
    Menu(w, Row(list, 74004), L"#mnu_clear_forceupdate");
  });
  EXPECT_EQ(Flags("74001,74002,74003,74004"), "0,0,1,0");
  const auto cleared = Sent("SET bForceUpdate=0, LastModifyTime=NOW()");
  // The menu item was chosen twice, yet one statement was sent: the declined question sends none.
  ASSERT_EQ(cleared.size(), 1u);
  EXPECT_EQ(cleared[0].sql, "UPDATE g_api_specmatch SET bForceUpdate=0, LastModifyTime=NOW() WHERE RecID IN(74001,74004)");
}

TEST_F(MatchPushes, BarcodesAreCopiedAndTheRefusedSkuReported) {
  OpenOn([&](htmlayout::CCoolWindow* w, const element& list) {
    // Unlike a stock push, the ticked ids travel together in one command, as a single comma-joined
    // string.
    Tick(list, {74001, 74003});
    Menu(w, Row(list, 74003), L"#mnu_syn_goodsbarcode");
    // Only rows without an id: nothing is sent.
    const element first = Row(list, 74001), third = Row(list, 74003);
    // Both rows were fetched above while they still had their ids. A missing id and an id of 0
    // have to be treated alike.
    first.remove_attribute(L"rec_id");
    third.set_attribute(L"rec_id", L"0");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择平台货品");
    Menu(w, third, L"#mnu_syn_goodsbarcode");
  });
  EXPECT_EQ(Commands("sync_goodsbarcode"), (std::vector<std::string>{"[\"74001,74003\"]"}));
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0], (std::vector<std::wstring>{L"NUM74003***SKU74003***纯棉T恤 无条码***系统货品没有条形码"}));
  // The refusal of 74003 doesn't hold back the other SKU of the same command: 74001 has received
  // its barcode.
  EXPECT_EQ(Match(74001, "PlatBarcode"), "6974001000018");

  // The window is opened a second time within this case. Without clearing, the first report would
  // still be there for the final check.
  reports_.clear();
  OpenOn([&](htmlayout::CCoolWindow* w, const element& list) {
    Tick(list, {74004});
    boxes_.ExpectMessageBox(win::IDOK).Text(L"同步成功");
    Menu(w, Row(list, 74004), L"#mnu_syn_goodsbarcode");
  });
  EXPECT_TRUE(reports_.empty());
}

TEST_F(MatchPushes, RecordsOfAMatchWarnWhenItWasCreatedAgainLately) {
  // What the records window was asked to show, converted to plain strings while the parameter is
  // at hand, since the checks run after the windows are gone.
  struct Opened {
    std::wstring title;
    std::string key, filter;
  };
  std::vector<Opened> opened;
  standIns_.Register("MoneyCommonDetailWindow", 1, [&](const StandInRun&, void* param) {
    const json::value& m = *static_cast<const json::value*>(param);
    opened.push_back({m.get_item("title").to_string(), qv::WideToUtf8(m.get_item("sqlname").to_string()),
                      qv::WideToUtf8(m.get_item("sqlwhere").to_string())});
  });
  // The message quotes the stored times, so they are read as the server's own text and compared
  // without any conversion of dates.
  const std::wstring pushed = qv::Utf8ToWide(One("SELECT CAST(CreateTime AS CHAR) FROM g_api_synrecord WHERE RecID=74001"));
  const std::wstring created = qv::Utf8ToWide(One("SELECT CAST(CreateTime AS CHAR) FROM g_api_specmatch WHERE RecID=74001"));
  // A successful push 40 days back still warns: only the match's creation is limited.
  Exec("UPDATE g_api_synrecord SET CreateTime=NOW() - INTERVAL 40 DAY, bSynSucc=1 WHERE RecID=74005");
  // Three days is within the 15 the warning looks back, while the push of record 74005 is 40 days
  // old. Only a limit on the creation time alone lets 74004 warn.
  Exec("UPDATE g_api_specmatch SET CreateTime=NOW() - INTERVAL 3 DAY WHERE RecID=74004");
  // Read after the update above, because the message has to quote the changed time.
  const std::wstring pushed4 = qv::Utf8ToWide(One("SELECT CAST(CreateTime AS CHAR) FROM g_api_synrecord WHERE RecID=74005"));
  OpenOn([&](htmlayout::CCoolWindow* w, const element& list) {
    const element first = Row(list, 74001);
    first.remove_attribute(L"rec_id");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"无效的记录！");
    Menu(w, first, L"#mnu_syn_showsynrecord");
    first.set_attribute(L"rec_id", L"74001");
    Tick(list, {74001});  // off again
    // One row is ticked per pass and unticked at its end, so that each request concerns a single
    // match.
    for (int id : {74001, 74002, 74004}) {
      Tick(list, {id});
      // 74002 gets no expectation because its records open without a warning. The message names
      // the last successful push first, then the creation time of the match.
      if (id == 74001 || id == 74004)
        boxes_.ExpectMessageBox(win::IDOK).Text(
            L"检测到最近15天内该匹配记录曾被删除然后新建！\n删除前最后同步成功记录时间 " +
            (id == 74001 ? pushed : pushed4) + L"\n到平台货品匹配记录新建时间 " +
            qv::Utf8ToWide(One("SELECT CAST(CreateTime AS CHAR) FROM g_api_specmatch WHERE RecID=" + std::to_string(id))) +
            L" 期间\n平台库存如出现正常下单以外的库存变更，可能为人为修改。");
      Menu(w, Row(list, id), L"#mnu_syn_showsynrecord");
      Tick(list, {id});  // off again
    }
  });
  EXPECT_FALSE(created.empty());
  // The warning informs but doesn't stop: all three passes opened the records. The row without an
  // id opened nothing.
  ASSERT_EQ(opened.size(), 3u);
  EXPECT_EQ(opened[0].title, L"SK74001库存同步记录");
  EXPECT_EQ(opened[0].key, "api_goods__matchlist_showsynrecord");
  EXPECT_EQ(opened[0].filter, "74001");
  EXPECT_EQ(opened[1].filter, "74002");  // created 20 days ago: no warning
  // The statement lists that match's records, newest first.
  std::vector<std::string> records;
  // Runs the statement by the key the window passed on, with the match id as its bound value.
  // Returning true asks for the next row.
  ForEachServerRow(
      "api_goods__matchlist_showsynrecord",
      [&](const soci::row& r) {
        records.push_back(db::CellText(r, 0) + "|" + db::CellText(r, 1));
        return true;
      },
      {"74001"});
  EXPECT_EQ(records, (std::vector<std::string>{"74002|6974001000001", "74001|6974001000001"}));
}

// These cases only read push records, so the demo records are reloaded before each one but no copy
// is kept to put back.
class SyncRecords : public MatchesOnServer {
 protected:
  static element Records(htmlayout::CCoolWindow* w) { return Find(w, L"#stock_syn_list"); }
  static std::vector<int> DemoRecords(const element& list) {
    std::vector<int> out;
    // Keeps the list's order and drops records of other origin, so the expected lists also check
    // the sorting.
    for (int id : Ids(list))
      if (id >= 74001 && id <= 74006) out.push_back(id);
    return out;
  }
  void SetUp() override {
    MatchesOnServer::SetUp();
    ReloadDemoPushes(s_);
  }
};

TEST_F(SyncRecords, TheTreeAndTheFiveSearchesChooseTheRecords) {
  using W = CStockSynWindow;
  std::vector<int> all, shop2, byShopNode, succ, fail;
  std::wstring caption, shopCell, result;
  // The type is the option value of the search box. The expected ids run from newest to oldest, as
  // the list shows them.
  struct Search {
    int type;
    std::wstring keyword;
    std::vector<int> found;
  } searches[] = {
      {1, L"QV74001", {74005, 74004, 74003, 74002, 74001}},
      {2, L"同步演示 毛巾", {74005, 74004, 74003, 74002, 74001}},
      {3, L"6972001000001", {74006}},
      {4, L"NUM74002", {74004, 74003}},
      {5, L"SKU74001", {74002, 74001}},
  };
  std::vector<std::vector<int>> found;
  Run("StockSynWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    all = DemoRecords(Records(w));
    const element first = Row(Records(w), 74006);
    shopCell = Cell(first, L"ShopName");
    result = Cell(Row(Records(w), 74004), L"SynResult");
    // Clicks a tree node and returns what the list holds afterwards. Positive values are shop
    // numbers; the negative ones used here are fixed nodes.
    auto choose = [&](const wchar_t* value) {
      in::Click(Find(w, (L"#tree_syn_record option[value=\"" + std::wstring(value) + L"\"]").c_str()));
      qvview::Pump();
      return DemoRecords(Records(w));
    };
    succ = choose(L"-11");
    fail = choose(L"-12");
    shop2 = choose(L"2");
    byShopNode = choose(L"-2");
    for (const Search& s : searches) {
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_search_type"), json::value(s.type)));
      Type(w, L"#edt_keyword", s.keyword);
      in::Click(Find(w, L"#btn_search"));
      qvview::Pump();
      found.push_back(DemoRecords(Records(w)));
    }
    // A keyword of blanks only counts as empty and is turned away with a message.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请输入搜索关键词");
    Type(w, L"#edt_keyword", L"  ");
    in::Click(Find(w, L"#btn_search"));
    qvview::Pump();
  });
  EXPECT_EQ(all, (std::vector<int>{74006, 74005, 74004, 74003, 74002, 74001}));
  EXPECT_EQ(shopCell, L"雀洛旗舰店");
  EXPECT_EQ(result, L"平台商品已下架，无法更新库存");
  // Success and failure split the list without overlap: four and two of the six demo records.
  EXPECT_EQ(succ, (std::vector<int>{74006, 74005, 74003, 74001}));
  EXPECT_EQ(fail, (std::vector<int>{74004, 74002}));
  EXPECT_EQ(shop2, (std::vector<int>{74005, 74004, 74003}));
  EXPECT_EQ(byShopNode, all);  // 按店铺 itself is every record
  ASSERT_EQ(found.size(), std::size(searches));
  for (std::size_t i = 0; i < std::size(searches); ++i) {
    SCOPED_TRACE(searches[i].type);
    EXPECT_EQ(found[i], searches[i].found);
  }
  // Typed wildcards match themselves; blanks between words match anything.
  const W::ListBind name = W::BuildSearch(2, L" 5%_ 毛巾 ");
  EXPECT_STREQ(name.key, "stock_syn__recordlist_by_goodsname");
  // The outer blanks are dropped, % and _ get a backslash, the inner blank becomes % and the whole
  // is wrapped in %.
  EXPECT_EQ(name.values.at(0).to_string(), L"%5\\%\\_%毛巾%");
  // A type the window doesn't know gives no statement key at all instead of falling back to some
  // other search.
  EXPECT_EQ(W::BuildSearch(6, L"x").key, nullptr);
  EXPECT_STREQ(W::TreeBind(-1).key, "stock_syn__recordlist_all");
  // The argument of get is the default for a value that is not an integer, so getting 3 shows that
  // the shop was bound as a number.
  EXPECT_EQ(W::TreeBind(3).values.at(0).get(-1), 3);
}

TEST_F(SyncRecords, ShowsTheRulesDialogAndExports) {
  int settingsOpened = 0;
  bool exportAsked = false;
  // Counted, not just noted, so a dialog opened twice by one click would fail the check.
  standIns_.Register("StockSynSettingWindow", 1, [&](const StandInRun&, void*) { ++settingsOpened; });
  standIns_.Register("ExportFieldWindow", 2, [&](const StandInRun&, void*) { exportAsked = true; });
  Run("StockSynWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    in::Click(Find(w, L"#btn_show_synsetting"));
    qvview::Pump();
    in::Click(Find(w, L"#btn_export"));
    qvview::Pump();
  });
  EXPECT_EQ(settingsOpened, 1);
  EXPECT_TRUE(exportAsked);
}

}  // namespace
}  // namespace qvtest
