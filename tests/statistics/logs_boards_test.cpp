// The log browsers, the live rankings and the to-do board: the order log's filter rules
// and its server procedure, the goods log's price entries hidden by the server, typed
// texts found as typed, rankings that refresh on their five-minute timer, and board
// counts that equal the data.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>
#include <utility>

#include "app/base/cool_panel.h"
#include "app/core/thread_timers.h"
#include "goods/picker_fixture.h"
#include "platform/base/textfuncs.h"
#include "platform/win/headless.h"
#include "services/goods_utils/goods_editor_params.h"
#include "shell/login/user_rights.h"
#include "shell/main/main_window.h"
#include "sta_test_helpers.h"
#include "statistics/common/live_ranking.h"
#include "statistics/schedules/schedules_window.h"
#include "statistics/seetel_log_detail/seetel_log_window.h"
#include "statistics/trade_log_detail/trade_log_detail_window.h"
#include "support/stand_in_windows.h"
#include "support/test_paths.h"

namespace qvtest {
namespace {

namespace in = htmlayout::input;
using htmlayout::dom::element;

// Calls the static BuildQuery directly, so these cases run without a window or a server. The limit
// is counted in days and not by calendar month: from 2026-01-01, the end date 2026-02-01 is 31
// days on and passes, while 2026-02-02 is 32 and is refused.
TEST(TradeLogFilter, DatesAloneNeedNoProcedureAndTheRangeIsAtMostOneMonth) {
  using In = CTradeLogMgrWindow::FilterInput;
  // Each input is given as begin, end, user, ticked shops, whether every shop is ticked, and text.
  // A user of -1 and a text of blanks restrict nothing, so a row with only these and its dates
  // needs no procedure. A begin date with extra characters after it is refused with the same
  // message as an empty one.
  struct Case {
    In in;
    const wchar_t* refusal;  // null: accepted
    // Compared for accepted rows only; in a refused row the value is never read.
    bool procedure;
  } cases[] = {
      {{L"2026-01-01", L"2026-02-01", -1, {}, false, L""}, nullptr, false},  // 31 days
      {{L"2026-01-01", L"2026-02-02", -1, {}, false, L""}, L"筛选时间不得超过一个月！", false},
      {{L"2026-03-05", L"2026-03-04", -1, {}, false, L""}, L"开始时间不能晚于截止时间！", false},
      {{L"", L"2026-03-04", -1, {}, false, L""}, L"请选择开始时间，截止时间！", false},
      {{L"2026-03-05' OR '1'='1", L"2026-03-05", -1, {}, false, L""}, L"请选择开始时间，截止时间！", false},
      // Every shop ticked is no shop chosen.
      {{L"2026-03-05", L"2026-03-05", -1, {1, 2, 3}, true, L"  "}, nullptr, false},
      {{L"2026-03-05", L"2026-03-05", -1, {2}, false, L""}, nullptr, true},
      {{L"2026-03-05", L"2026-03-05", 2, {}, false, L""}, nullptr, true},
      {{L"2026-03-05", L"2026-03-05", -1, {}, false, L" 审核 "}, nullptr, true},
      // The procedure's text holds 1024 characters: more is told, never sent.
      {{L"2026-03-05", L"2026-03-05", -1, {}, false, std::wstring(1024, L'审')}, nullptr, true},
      {{L"2026-03-05", L"2026-03-05", -1, {}, false, std::wstring(20000, L'审')},
       L"筛选内容过长，最多1024个字",
       false},
  };
  for (const Case& c : cases) {
    // Names the failing row by its dates, since all rows share the same checks.
    SCOPED_TRACE(qv::WideToUtf8(c.in.begin + L" " + c.in.end));
    const CTradeLogMgrWindow::Query q = CTradeLogMgrWindow::BuildQuery(c.in);
    // A std::wstring must not be built from a null pointer, so null becomes an empty text on both
    // sides, and an accepted row compares equal as empty against empty.
    EXPECT_EQ(std::wstring(q.refusal ? q.refusal : L""), std::wstring(c.refusal ? c.refusal : L""));
    if (c.refusal) continue;
    EXPECT_EQ(q.procedure, c.procedure);
    // The first ten characters are the date, and what follows must reach the day's last second: an
    // end of 2026-02-01 becomes "2026-02-01 23:59:59". Without that, entries made during the end
    // day would be left out.
    EXPECT_EQ(q.end.substr(10), " 23:59:59");
    // On the path without the procedure the typed dates must not appear in the statement's text.
    // Every accepted row lies in 2026, so searching for the year is enough to show it.
    if (!q.procedure) {
      EXPECT_EQ(q.timeRange.text().find("2026"), std::string::npos) << q.timeRange.text();
    }
  }
  // All criteria together: the shops are joined by commas in the order given, not sorted, and the
  // text loses its outer blanks.
  const auto q = CTradeLogMgrWindow::BuildQuery({L"2026-03-05", L"2026-03-06", 2, {3, 1}, false, L" 审核 "});
  EXPECT_EQ(q.shops, "3,1");
  EXPECT_EQ(q.text, "审核");
  EXPECT_EQ(q.user, 2);
}

// Unlike the order log, this range may not cross into another month however short it is:
// 2026-03-28 to 2026-04-02 spans only five days and is refused, while 2026-03-05 to 2026-03-31
// passes.
TEST(SeeTelFilter, TheRangeStaysInOneMonthAndUsersAreIntegers) {
  struct Case {
    const wchar_t *begin, *end, *refusal;
  } cases[] = {
      {L"2026-03-05", L"2026-03-31", nullptr},
      {L"2026-03-28", L"2026-04-02", L"筛选时间必须在同一个月份内！"},
      {L"2026-03-20", L"2026-03-05", L"开始时间不能晚于截止时间！"},
      {L"", L"2026-03-05", L"请选择开始时间，截止时间！"},
  };
  for (const Case& c : cases) {
    const auto f = CSeeTelWindow::BuildFilter({c.begin, c.end, {}});
    EXPECT_EQ(std::wstring(f.refusal ? f.refusal : L""), std::wstring(c.refusal ? c.refusal : L""))
        << qv::WideToUtf8(c.begin);
  }
  // The user ids are written into the condition itself as a list of integers, whereas the dates
  // must stay out of its text.
  const auto f = CSeeTelWindow::BuildFilter({L"2026-03-05", L"2026-03-31", {1, 2}});
  EXPECT_NE(f.filter.text().find("gss.Uid in (1,2)"), std::string::npos) << f.filter.text();
  EXPECT_EQ(f.filter.text().find("2026"), std::string::npos) << f.filter.text();
}

// Shared base of the cases that open a real view against the test database. They read results from
// the rendered cells and spans, not from the windows' members, and let time pass by moving the
// clock, so a five-minute timer costs no waiting.
class LogsOnServer : public PickerOnServer {
 protected:
  // Returns the text of one column, a value per row in display order. Cells are picked by their
  // field attribute, so the result does not depend on column positions, and an empty list gives an
  // empty vector.
  static std::vector<std::wstring> Cells(const element& list, const wchar_t* field) {
    std::vector<std::wstring> out;
    for (const element& td : list.select_all(std::wstring(L"tr > td[field=") + field + L"]"))
      out.push_back(td.text());
    return out;
  }
  // What a count span shows.
  static std::wstring Shown(htmlayout::CCoolWindow* w, const char* selector) {
    // A missing element and an empty span both read as an empty string.
    const element e = Find(w, qv::Utf8ToWide(selector).c_str());
    return e ? e.text() : std::wstring();
  }
  // The clock moves first and the pumping follows, so that the work of timers that have come due
  // is finished before the caller reads the view.
  void Advance(int ms) {
    clock.Advance(ms);
    win::PumpUntilIdle();
    qvview::Pump();
  }
};

TEST_F(LogsOnServer, RanksRestartAtOneAndAnOrderShippedAtMidnightIsNotToday) {
  const std::string today = qv::WideToUtf8(GetDateText(0));
  std::vector<std::wstring> ranks, names;
  Run("PackagePerformanceWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ranks = Cells(Find(w, L"#packager_performance"), L"SeqNO");
    names = Cells(Find(w, L"#packager_performance"), L"PackagerName");
  });
  // Grouping gives one row per packer, so its length is the number of rows the ranking should
  // have. The comparison is strictly later than today's date, which as a time means 00:00:00, so
  // an order shipped exactly at midnight is left out.
  const std::vector<std::string> expected = Column(
      "SELECT PackagerID FROM g_trade_tradelist WHERE SndTime > :d AND TradeStatus>=5 AND bStockout=1 AND "
      "PackagerID>0 GROUP BY PackagerID",
      {db::SqlValue(today)});
  ASSERT_FALSE(ranks.empty());
  ASSERT_EQ(ranks.size(), expected.size());
  // Ranks are compared as text and must run 1, 2, 3 without a gap, starting at one each time the
  // view is filled.
  for (size_t i = 0; i < ranks.size(); ++i) EXPECT_EQ(ranks[i], std::to_wstring(i + 1));
  // 35811 of packer 5 was shipped at 00:00:00 and is the only order of that packer.
  for (const std::wstring& n : names) EXPECT_NE(n, L"") << "35811 counted";
  // Checks the demo data itself: if packer 5 had an order after midnight, that packer would
  // rightly be listed and this case would no longer test the boundary.
  EXPECT_EQ(Column("SELECT COUNT(1) FROM g_trade_tradelist WHERE PackagerID=5 AND SndTime > :d",
                   {db::SqlValue(today)}),
            std::vector<std::string>{"0"});
}

TEST_F(LogsOnServer, ARankingBindsAgainAfterFiveMinutesASortRestartsItAndAClosedViewBindsNothing) {
  CLiveRankingWindow* view = nullptr;
  // Lives outside the callback because the timer id is checked again after the view has closed;
  // the view pointer itself must not be used by then.
  win::UINT first = 0;
  Run("PickPerformanceWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    view = dynamic_cast<CLiveRankingWindow*>(w);
    ASSERT_TRUE(view);
    first = view->RefreshTimer();
    // An id of 0 stands for no running timer.
    ASSERT_NE(first, 0u);
    const size_t before = Cells(Find(w, L"#picker_performance"), L"SeqNO").size();
    // Gives one order to a picker who had no row so far, so the next refresh must add exactly one
    // row. The change goes straight to the database, and the view can learn of it only by binding
    // again.
    ExecuteWithValues(s_,
                      "UPDATE g_trade_tradelist SET PickerID=9, PickerName='新拣货员', PickTime=NOW(), "
                      "LastModifyTime=NOW() WHERE TradeID=35802");
    // One second short of the five minutes, so the old rows must still stand; the next 1000 ms
    // complete 300000 and bring the new row.
    Advance(299000);
    EXPECT_EQ(Cells(Find(w, L"#picker_performance"), L"SeqNO").size(), before);
    Advance(1000);
    EXPECT_EQ(Cells(Find(w, L"#picker_performance"), L"SeqNO").size(), before + 1);
    // The sort binds at once and starts the five minutes anew with one timer.
    Advance(200000);
    // The click comes 200 seconds into the second period. If the old timer were kept, it would
    // fire 100 seconds later beside the new one.
    EXPECT_TRUE(in::Click(Find(w, L"#mnu_goodscount_order")));
    qvview::Pump();
    EXPECT_EQ(view->SortField(), L"GoodsCount");
    EXPECT_NE(view->RefreshTimer(), first);
    // The old id must leave the thread's timer map and the new one be in it once; otherwise every
    // sort would add another refresh.
    EXPECT_EQ(GetThreadTimerMap()->count(first), 0u);
    EXPECT_EQ(GetThreadTimerMap()->count(view->RefreshTimer()), 1u);
    first = view->RefreshTimer();
  });
  // Closed: its timer is gone, so no refresh runs for it.
  EXPECT_EQ(GetThreadTimerMap()->count(first), 0u);
  // Lets a full period pass after closing: a timer left behind would now call into a view that no
  // longer exists.
  Advance(300000);
}

TEST_F(LogsOnServer, TheOrderLogOpensEmptyAndFiltersZhangminsLinesThroughTheProcedure) {
  // The newest come first, as in the list, because the later comparison checks the order as well
  // as the ids.
  const std::vector<int> hers = IntColumn(
      "SELECT TradeID FROM g_trade_log WHERE OperatorID=2 AND RecID BETWEEN 35800 AND 35899 AND "
      "LogTime >= CURDATE() - INTERVAL 31 DAY ORDER BY RecID DESC");
  ASSERT_FALSE(hers.empty());
  Run("TradeLogMgrWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const element list = Find(w, L"#log_list");
    EXPECT_TRUE(Ids(list).empty());
    EXPECT_EQ(GetCtrlText(w, "#reg_date_begin"), GetDateText(-1));
    SetCtrlText(w, "#reg_date_begin", GetDateText(-31));
    SetCtrlText(w, "#reg_date_end", GetDateText(0));
    // Choosing a user is what sends this query through the procedure; dates alone would not.
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#user_list"), json::value(2)));
    // A large page keeps the demo's lines on the first page even when other cases have logged
    // newer ones.
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_page_size"), json::value(200)));
    in::Click(Find(w, L"#btn_filter"));
    qvview::Pump();
    std::vector<int> shown = Ids(list);
    std::vector<int> demo;
    // Keeps only the demo's own orders, 35800 to 35805, so lines logged by other cases do not
    // disturb the comparison.
    for (int id : shown)
      if (id >= 35800 && id <= 35805) demo.push_back(id);
    EXPECT_EQ(demo, hers);
    // 32 days are refused without an owner, and the rows stay.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"筛选时间不得超过一个月！");
    SetCtrlText(w, "#reg_date_begin", GetDateText(-32));
    in::Click(Find(w, L"#btn_filter"));
    // The same ids in the same order show that the refused filter neither cleared nor reloaded the
    // list.
    EXPECT_EQ(Ids(list), shown);
  });
}

TEST_F(LogsOnServer, ThePriceEntriesOfTheGoodsLogAreHiddenFromZhangminInEveryView) {
  const auto summaries = [&](htmlayout::CCoolWindow* w) { return Cells(Find(w, L"#log_list"), L"Summary"); };
  const auto anyPrice = [](const std::vector<std::wstring>& v) {
    for (const std::wstring& s : v)
      if (s.find(L"标准采购价") != std::wstring::npos) return true;
    return false;
  };
  // The first login does see price entries. This proves that the data holds some, so their absence
  // below is due to the user and not to missing rows.
  Run("GoodsLogMgrWindow", nullptr, [&](htmlayout::CCoolWindow* w) { EXPECT_TRUE(anyPrice(summaries(w))); });
  LogInAs("zhangmin", "demo-clerk", 2);
  Run("GoodsLogMgrWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // An empty list would also contain no price entry, so the list must have rows for the next
    // check to mean anything.
    EXPECT_FALSE(summaries(w).empty());
    EXPECT_FALSE(anyPrice(summaries(w)));
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#search_style"), json::value(3)));
    // The searched word is part of the hidden entries' wording. The search must find nothing, or
    // the user could learn from the result that such entries exist.
    in::TypeText(Find(w, L"#search_text"), L"采购价");
    in::Click(Find(w, L"#btn_search"));
    EXPECT_TRUE(summaries(w).empty());
    in::TypeText(Find(w, L"#edt_log"), L"标准");
    in::Click(Find(w, L"#btn_filter"));
    EXPECT_TRUE(summaries(w).empty());
    // With the filter text emptied, the other entries return and the price entries stay hidden.
    SetCtrlText(w, "#edt_log", L"");
    in::Click(Find(w, L"#btn_filter"));
    EXPECT_FALSE(summaries(w).empty());
    EXPECT_FALSE(anyPrice(summaries(w)));
    in::Click(Find(w, L"#btn_show_all"));
    EXPECT_FALSE(anyPrice(summaries(w)));
  });
}

TEST_F(LogsOnServer, AGoodsLogRowOpensThePackEditorForAPackAndTheGoodsEditorOtherwise) {
  const std::string pack =
      Column("SELECT GoodsID FROM g_goods_goodslist WHERE bFit=1 ORDER BY GoodsID LIMIT 1").at(0);
  const std::string packNo = Column("SELECT GoodsNO FROM g_goods_goodslist WHERE GoodsID=" + pack).at(0);
  // Gives the pack a log line of its own, so that the view has a row for it to double-click.
  ExecuteWithValues(s_, "INSERT INTO g_goods_editlog (GoodsID, OperatorID, OperatorTime, Summary) VALUES (" +
                            pack + ", 1, NOW(), '修改组合装')");
  StandInWindows standIns;
  int packOpened = 0, goodsOpened = 0;
  GoodsFitEditParams seen;
  standIns.Register("GoodsFitEditWindow", 1, [&](const StandInRun&, void* param) {
    // Copied out during the call, so the checks after the view has closed do not depend on how
    // long the caller keeps its parameters.
    seen = *static_cast<GoodsFitEditParams*>(param);
    ++packOpened;
  });
  standIns.Register("GoodsDetailWindow", 0,
                    [&](const StandInRun&, void* param) { goodsOpened = *static_cast<int*>(param); });
  Run("GoodsLogMgrWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const element list = Find(w, L"#log_list");
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#search_style"), json::value(1)));
    in::TypeText(Find(w, L"#search_text"), qv::Utf8ToWide(packNo));
    in::Click(Find(w, L"#btn_search"));
    ASSERT_TRUE(Row(list, std::stoi(pack)));
    DoubleClick(Row(list, std::stoi(pack)));
    // The search above left only the pack's rows, so it is lifted before goods 32, the ordinary
    // goods, can be found.
    in::Click(Find(w, L"#btn_show_all"));
    ASSERT_TRUE(Row(list, 32));
    DoubleClick(Row(list, 32));
  });
  // Stands after Run and before the checks. An ASSERT that fails inside the callback leaves only
  // the callback, so the added line is removed even then.
  ExecuteWithValues(s_, "DELETE FROM g_goods_editlog WHERE GoodsID=" + pack + " AND Summary='修改组合装'");
  EXPECT_EQ(packOpened, 1);
  EXPECT_EQ(seen.goodsId, std::stoi(pack));
  EXPECT_EQ(seen.warehouseId, 0);
  EXPECT_EQ(seen.copy, 0);
  EXPECT_EQ(goodsOpened, 32);
}

TEST_F(LogsOnServer, AGoodsLackNumberIsFoundAsTypedAndConfirmBeforeAChangeDoesNothing) {
  Run("GoodsLackQueryWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const element list = Find(w, L"#info_list");
    const size_t all = Cells(list, L"TradeNO").size();
    ASSERT_GT(all, 0u);
    // The record whose SKU is gone still shows, with empty names.
    bool gone = false;
    for (const std::wstring& no : Cells(list, L"TradeNO")) gone = gone || no == L"JD36603";
    EXPECT_TRUE(gone);
    // The button is pressed with no widget changed, so the number of rows must stay the same.
    in::Click(Find(w, L"#btn_sort"));
    EXPECT_EQ(Cells(list, L"TradeNO").size(), all);
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#search_style"), json::value(2)));
    // The typed text has a blank at each end, a quote and one backslash, written doubled in the
    // source. The outer blanks are dropped for the search, the quote and backslash must match
    // literally, and the box keeps the text exactly as typed.
    in::TypeText(Find(w, L"#search_text"), L" O'Brien\\ ");
    in::Click(Find(w, L"#btn_search"));
    EXPECT_EQ(Cells(list, L"TradeNO"), std::vector<std::wstring>{L"O'Brien\\"});
    EXPECT_EQ(GetCtrlText(w, "#search_text"), L" O'Brien\\ ");
  });
}

TEST_F(LogsOnServer, TheGoodsLackPanelFiltersOnceAWidgetChanged) {
  Run("GoodsLackQueryWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const element list = Find(w, L"#info_list");
    // The tick is the change that makes the same button filter; without one it leaves the list
    // alone.
    TickOptions(Find(w, L"#shop"), {2});
    in::Click(Find(w, L"#btn_sort"));
    const std::vector<std::wstring> shown = Cells(list, L"TradeNO");
    EXPECT_FALSE(shown.empty());
    for (const std::wstring& no : shown) EXPECT_NE(no, L"TB36600") << "shop 1 listed";
    // Compared with the table's full count, so this holds while the records of shop 2 fit into the
    // rows shown at once.
    EXPECT_EQ(
        shown.size(),
        static_cast<size_t>(std::stoi(Column("SELECT COUNT(1) FROM g_trade_goodslack WHERE ShopID=2")[0])));
  });
}

TEST_F(LogsOnServer, ThePurchaseLogsDayTreeKeepsToItsDays) {
  Run("PurchaseOrderLogMgrWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const element list = Find(w, L"#log_list");
    const auto texts = [&] { return Cells(list, L"LogDetail"); };
    // The label must stand at the very start of the detail text; a match further inside does not
    // count.
    const auto has = [&](const wchar_t* label) {
      for (const std::wstring& t : texts())
        if (t.find(label) == 0) return true;
      return false;
    };
    // Before a day is chosen the list also shows old lines, so their absence later is the tree's
    // doing.
    EXPECT_TRUE(has(L"七十天前"));
    const element tree = Find(w, L"#tr_account");
    in::Click(tree.find_first(L"option[value=\"-2\"]"));
    qvview::Pump();
    EXPECT_TRUE(has(L"昨日"));
    EXPECT_FALSE(has(L"今日"));
    // On the second of a month yesterday is also the first, and that line is then rightly shown.
    // The date comparison keeps the check from failing on that one day.
    EXPECT_FALSE(has(L"本月一日") && GetDateText(-1) != GetMonthStartText());
    // From the first of this month on: nothing of the last month's last day or before.
    in::Click(tree.find_first(L"option[value=\"-3\"]"));
    qvview::Pump();
    EXPECT_TRUE(has(L"本月一日"));
    EXPECT_TRUE(has(L"今日"));
    EXPECT_FALSE(has(L"上月最后一日"));
    EXPECT_FALSE(has(L"四十天前"));
    EXPECT_FALSE(has(L"七十天前"));
  });
}

// The demo's log lines name documents that exist, one aside (35299, deleted since):
// a double click opens the line's own document in its editor.
TEST_F(LogsOnServer, ALogLineOpensTheDocumentItNames) {
  // One row per log view. The table text ends with the key column's name, so that appending "="
  // and an id completes the WHERE clause.
  struct Case {
    const char* window;
    const char* editor;
    const char* table;  // the documents and their key
  } cases[] = {
      {"PurchaseOrderLogMgrWindow", "PurchaseOrderWindow", "g_purchase_order WHERE OrderID"},
      {"PurchaseAOrderLogMgrWindow", "PurchaseAOrderWindow", "g_purchase_arrivalorder WHERE AOrderID"},
  };
  static constexpr int kDemo[] = {35299, 35300, 35301};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    StandInWindows standIns;
    int opened = 0;
    standIns.Register(c.editor, 0, [&](const StandInRun&, void*) { ++opened; });
    // Holds each document once, over all pages, so a document with several log lines is opened a
    // single time.
    std::vector<int> docs;
    int existing = 0;
    Run(c.window, nullptr, [&](htmlayout::CCoolWindow* w) {
      const element list = Find(w, L"#log_list");
      // newer lines of other cases may push the demo's to a later page
      for (int page = 0; page < 20; ++page) {
        for (const element& tr : list.select_all(L"tr[rec_id]")) {
          // A row without a readable id gives 0, which falls outside the range below and is
          // skipped.
          const int id = tr.get_attribute_int(L"rec_id", 0);
          if (id < 35299 || id > 35899 || std::find(docs.begin(), docs.end(), id) != docs.end()) continue;
          docs.push_back(id);
          // A deleted document is noted as seen but not double-clicked, so the number of editors
          // opened can be compared with the number of existing documents.
          if (Column(std::string("SELECT 1 FROM ") + c.table + "=" + std::to_string(id)).empty()) continue;
          ++existing;
          EXPECT_TRUE(in::DoubleClick(tr));
          qvview::Pump();
        }
        const element next = FindCtrl(w, "#btn_next_page");
        // Stops as soon as all three demo documents have been seen; the page limit ends the search
        // if one never turns up.
        const bool all = std::all_of(std::begin(kDemo), std::end(kDemo), [&](int id) {
          return std::find(docs.begin(), docs.end(), id) != docs.end();
        });
        if (all || !next || next.get_state(htmlayout::STATE_DISABLED)) break;
        in::Click(next);
        qvview::Pump();
      }
    });
    // The demo's lines (other cases on this database may have logged more): two name
    // documents that exist, one a document deleted since.
    for (int id : kDemo) EXPECT_NE(std::find(docs.begin(), docs.end(), id), docs.end()) << id;
    EXPECT_GE(existing, 2);
    // Every double click on an existing document must open the expected editor exactly once; a
    // different editor would not be counted here.
    EXPECT_EQ(opened, existing);
  }
}

TEST_F(LogsOnServer, PhoneViewsAreSearchedByPatternAndFilteredByTickedUsers) {
  Run("SeeTelWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const element list = Find(w, L"#log_list");
    EXPECT_GE(Ids(list).size(), 20u);
    // Two groups of digits with a blank between: the first, and later the second.
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#search_style"), json::value(2)));
    // The blank separates two parts that must occur in this order, with anything allowed between
    // them, so the text is a pattern and not a literal number.
    in::TypeText(Find(w, L"#search_text"), L"1380013 8005");
    in::Click(Find(w, L"#btn_search"));
    EXPECT_EQ(Ids(list), std::vector<int>{36605});
    EXPECT_EQ(GetCtrlText(w, "#search_text"), L"");
    // The first of the current month is the earliest begin this log accepts for a range ending
    // today.
    SetCtrlText(w, "#reg_date_begin", GetMonthStartText());
    TickOptions(Find(w, L"#user_list"), {2});
    in::Click(Find(w, L"#btn_filter"));
    // Subtracting the day of the month less one gives the first: on the 15th, 14 days are taken
    // off. The sort by time and then id matches the list's order, which is compared too.
    const std::vector<int> hers = IntColumn(
        "SELECT RecID FROM g_sys_seetellog WHERE Uid=2 AND CreateTime >= DATE_SUB(CURDATE(), INTERVAL "
        "DAYOFMONTH(CURDATE())-1 DAY) ORDER BY CreateTime DESC, RecID DESC");
    EXPECT_EQ(Ids(list), hers);
  });
}

TEST_F(LogsOnServer, TheBoardCountsComeFromTheirTimersAndEqualTheData) {
  // The expected counts are read before the board opens, so they do not depend on anything the
  // board does.
  const std::string unchecked = Column("SELECT COUNT(1) FROM g_trade_tradelist WHERE TradeStatus=2")[0];
  const std::string pd = Column("SELECT COUNT(1) FROM g_stock_pd WHERE Status=0")[0];
  const std::string returns = Column("SELECT COUNT(1) FROM g_purchase_return WHERE CurStatus=0")[0];
  Run("SchedulesWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(Shown(w, "#purchase_return_send"), L"");
    // The counts arrive in steps. At 10 ms the purchase returns are there and the stock count is
    // still empty; at 100 ms the stock count has come and the order check has not; at 200 ms that
    // one is filled as well.
    Advance(10);
    EXPECT_EQ(Shown(w, "#purchase_return_send"), qv::Utf8ToWide(returns) + L"个未结算");
    EXPECT_EQ(Shown(w, "#stock_pd_order"), L"");
    Advance(90);
    EXPECT_EQ(Shown(w, "#stock_pd_order"), qv::Utf8ToWide(pd) + L"个未盘点");
    EXPECT_EQ(Shown(w, "#trade_order_check"), L"");
    Advance(100);
    EXPECT_EQ(Shown(w, "#trade_order_check"), qv::Utf8ToWide(unchecked) + L"个未审核");

    // Automatic refresh: none without an interval, on and off with one.
    auto* board = dynamic_cast<CSchedulesWindow*>(w);
    ASSERT_TRUE(board);
    // With no interval chosen, ticking the box must start no timer.
    SetCtrlText(w, "#select_time", L"");
    EXPECT_TRUE(in::Click(Find(w, L"#chk_autorefresh")));
    EXPECT_EQ(board->AutoRefreshTimer(), 0u);
    // This click unticks the box again, so that the one after the interval is chosen ticks it anew
    // and starts the timer.
    EXPECT_TRUE(in::Click(Find(w, L"#chk_autorefresh")));
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#select_time"), json::value(10)));
    EXPECT_TRUE(in::Click(Find(w, L"#chk_autorefresh")));
    EXPECT_NE(board->AutoRefreshTimer(), 0u);
    ExecuteWithValues(s_, "UPDATE g_stock_pd SET Status=1 WHERE PdID=36600");
    // The chosen 10 means minutes: 600000 ms fire the refresh, and the further 200 ms let the
    // stepwise counts arrive as they do on opening.
    Advance(600000);
    Advance(200);
    EXPECT_EQ(Shown(w, "#stock_pd_order"), std::to_wstring(std::stoi(pd) - 1) + L"个未盘点");
    EXPECT_TRUE(in::Click(Find(w, L"#chk_autorefresh")));
    EXPECT_EQ(board->AutoRefreshTimer(), 0u);
  });
  // Puts the record back for later cases. Being outside the callback, it also runs when an ASSERT
  // inside has ended the callback early.
  ExecuteWithValues(s_, "UPDATE g_stock_pd SET Status=0 WHERE PdID=36600");
}

// The stand-in's own text, to put it back after a case replaced it.
std::string StandInText(const char* name) {
  const std::string file =
      ReadFileBytes(std::filesystem::path(QV_SOURCE_DIR) / "server" / "procedures" / "orders.sql");
  // The name must match the script's heading exactly, backquotes included. A name not found makes
  // substr throw std::out_of_range, so no wrong text is returned.
  const std::string head = std::string("CREATE PROCEDURE `") + name + "`";
  const size_t at = file.find(head);
  const size_t end = file.find("END$$", at);
  // Keeps the three letters of END and drops the $$ after them, which is the script's delimiter
  // and not part of the statement.
  return file.substr(at, end + 3 - at);
}

TEST_F(LogsOnServer, AProcedureRefusalIsToldWithItsMessageAndTheRowsStay) {
  ExecuteWithValues(s_, "DROP PROCEDURE IF EXISTS SP_TRADE_LOG_QUERY");
  // This replacement always answers with code 1 and a message. Its parameters have to fit the call
  // the window makes, or the server would reject the call before the refusal could be tested.
  ExecuteWithValues(
      s_,
      "CREATE PROCEDURE SP_TRADE_LOG_QUERY(OUT c INT, OUT m VARCHAR(1024), IN a DATETIME, IN b DATETIME, "
      "IN u INT, IN sh TEXT, IN t VARCHAR(1024)) BEGIN SET c = 1; SET m = '日志表正在维护'; END");
  Run("TradeLogMgrWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const element list = Find(w, L"#log_list");
    in::Click(Find(w, L"#btn_filter"));  // dates only: no procedure
    const std::vector<int> rows = Ids(list);
    EXPECT_FALSE(rows.empty());
    boxes_.ExpectMessageBox(win::IDOK).Text(L"获取订单日志失败!日志表正在维护");
    // A text filter cannot be answered from the dates alone, so this second click reaches the
    // refusing procedure.
    in::TypeText(Find(w, L"#edt_loginfo"), L"审核");
    in::Click(Find(w, L"#btn_filter"));
    EXPECT_EQ(Ids(list), rows);
  });
  // The procedure is shared by all cases on this database, so the usual one must be back before
  // another case filters the order log.
  ExecuteWithValues(s_, "DROP PROCEDURE SP_TRADE_LOG_QUERY");
  ExecuteWithValues(s_, StandInText("SP_TRADE_LOG_QUERY"));
}

TEST_F(LogsOnServer, AFailingCountEmptiesItsOwnSpansOnly) {
  Run("SchedulesWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Advance(200);
    // The span must be filled first, so that finding it empty later shows it was cleared and not
    // merely never loaded.
    ASSERT_NE(Shown(w, "#stock_in"), L"");
    // With the table away, every count that reads it fails on the next refresh. It is renamed back
    // after the timers have run and before any check, so a failed check cannot leave it missing.
    ExecuteWithValues(s_, "RENAME TABLE g_stock_pd TO g_stock_pd_away");
    in::Click(Find(w, L"#btn_refresh"));
    Advance(200);
    ExecuteWithValues(s_, "RENAME TABLE g_stock_pd_away TO g_stock_pd");
    // All four spans go empty although only one is named after the table: a failing query clears
    // everything it fills, while the spans below, filled by other queries, keep a count.
    for (const char* span : {"#sellback_check", "#stock_in", "#stock_pd_order", "#sellback_stockinchk"})
      EXPECT_EQ(Shown(w, span), L"") << span;
    for (const char* span : {"#purchase_check", "#trade_order_check", "#trade_auto_pretrade"})
      EXPECT_NE(Shown(w, span), L"") << span;
  });
}

// Opens the board inside the main window, because a click on a count goes through the main menu
// and its rights, which a board opened alone would not have.
class BoardFromMenu : public LogsOnServer {
 protected:
  void SetUp() override {
    LogsOnServer::SetUp();
    ASSERT_TRUE(RegisterCoolPanelClass());
  }
  void TearDown() override {
    // Closes every window a case left open, the main window included, before the base fixture is
    // torn down. The pumping lets each destruction finish before the next open window is looked
    // for.
    while (htmlayout::CCoolWindow* w = FirstOpenWindow()) {
      win::DestroyWindow(w->hwnd());
      win::PumpUntilIdle();
    }
    LogsOnServer::TearDown();
  }
  void AsUser(const char* name, int uid, const wchar_t* group) {
    LogInAs(name, "demo-clerk", uid);
    // The record is a copy, so the changed group takes effect only when it is stored again. The
    // rights are reset in between, so that those of the previous user are not applied to this one.
    CurrentUserRecord u = BasicTools::GetCurrentUser();
    u.GroupIds = group;
    BasicTools::ResetUserRights();
    BasicTools::SetCurrentUser(u);
  }
  // Opens 统 计 > 待办事项 in the main window and lets its counts come.
  CBaseWindow* OpenBoard(CMainWindow* main) {
    EXPECT_TRUE(in::Click(Find(main, L"#li_statistic")));
    EXPECT_TRUE(in::Click(Find(main, L"#li_m_li_sta_SchedulesWindow")));
    qvview::Pump();
    CBaseWindow* board = main->ActiveTabWindow();
    // A wrong or missing tab is reported here without stopping, and the pointer returned may be
    // null, so callers must check it.
    EXPECT_TRUE(board && GetWindowRegistryName(board) == "SchedulesWindow")
        << (board ? GetWindowRegistryName(board) : std::string("none")) << " "
        << qv::WideToUtf8(Find(main, L"#tab_strip").text());
    // Without this time the count spans would still be empty, as their timers run over the first
    // 200 ms.
    Advance(200);
    return board;
  }
};

TEST_F(BoardFromMenu, AClickOpensTheQueueThroughItsMenuItemUnderTheItemsRight) {
  CurrentUserRecord admin = BasicTools::GetCurrentUser();
  admin.GroupIds = L"0";  // as the login gives the administrator
  BasicTools::SetCurrentUser(admin);
  OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr);
  CMainWindow* main = CMainWindow::Instance();
  ASSERT_NE(main, nullptr);
  CBaseWindow* board = OpenBoard(main);
  ASSERT_TRUE(board);
  const std::string refunds = Column("SELECT COUNT(1) FROM g_api_refundlist WHERE RefundStatus=0")[0];
  EXPECT_EQ(Shown(board, "#sp_pt_refund_wait_handle"), qv::Utf8ToWide(refunds) + L"个待处理");
  EXPECT_TRUE(in::Click(Find(board, L"#sp_pt_refund_wait_handle")));
  // Opening the queue takes several rounds of work, so views and window messages are both pumped
  // before the active tab is read.
  qvview::Pump();
  win::PumpUntilIdle();
  qvview::Pump();
  CBaseWindow* tab = main->ActiveTabWindow();
  ASSERT_TRUE(tab);
  EXPECT_EQ(GetWindowRegistryName(tab), "TradeRefundWindow");
}

// Each count names its queue by a main-menu item id; one the menu does not hold would
// answer "无明细界面" instead of opening the queue.
TEST_F(BoardFromMenu, EveryCountNamesAnItemOfTheMainMenuAndTheCaseCountsOpenTheirQueues) {
  CurrentUserRecord admin = BasicTools::GetCurrentUser();
  admin.GroupIds = L"0";
  BasicTools::SetCurrentUser(admin);
  OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr);
  CMainWindow* main = CMainWindow::Instance();
  ASSERT_NE(main, nullptr);
  CBaseWindow* board = OpenBoard(main);
  ASSERT_TRUE(board);
  int spans = 0;
  for (const element& span : board->root().select_all(L"[target]")) {
    const std::wstring item = span.get_attribute(L"target", L"");
    if (item.empty()) continue;  // the arrival settlement checks its item itself
    // Looks the id up in the main window's own document, where the menu lives, and not in the
    // board's.
    EXPECT_TRUE(main->root().find_first((L"#" + item).c_str())) << qv::WideToUtf8(span.get_attribute(L"id", L"") + L" -> " + item);
    ++spans;
  }
  // Without this, a board on which no count names an item would pass the loop unchecked.
  EXPECT_GT(spans, 0);
  for (const auto& [span, queue] : std::vector<std::pair<const wchar_t*, std::string>>{
           {L"#sp_salesservice_wait_handle", "ServiceCaseHandleWindow"},
           {L"#sp_salesservice_wait_close", "ServiceCaseCloseWindow"}}) {
    // The previous click left its queue as the active tab, so the board is brought back through
    // the menu and its pointer fetched again.
    board = OpenBoard(main);  // the board's tab again
    ASSERT_TRUE(board);
    EXPECT_TRUE(in::Click(Find(board, span)));
    qvview::Pump();
    win::PumpUntilIdle();
    qvview::Pump();
    CBaseWindow* tab = main->ActiveTabWindow();
    ASSERT_TRUE(tab) << queue;
    EXPECT_EQ(GetWindowRegistryName(tab), queue);
  }
}

TEST_F(BoardFromMenu, AUserWithoutTheItemsRightIsToldSo) {
  AsUser("liqiang", 3, L"2");
  OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr);
  CMainWindow* main = CMainWindow::Instance();
  ASSERT_NE(main, nullptr);
  CBaseWindow* board = OpenBoard(main);
  ASSERT_TRUE(board);
  // Announced before the click, because the box opens while the click is being handled.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"权限不足！");
  EXPECT_TRUE(in::Click(Find(board, L"#sp_pt_refund_wait_handle")));
  qvview::Pump();
  win::PumpUntilIdle();
  // The refusal must leave the board as the active tab, with no queue opened beside the message.
  EXPECT_EQ(main->ActiveTabWindow(), board);
}

}  // namespace
}  // namespace qvtest
