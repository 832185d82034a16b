// Distributor rank prices end to end on the private MariaDB over the demo data: as admin
// the sample sheet is imported (prices updated and added, the client's and the server's
// refusals listed, a log row per change), rank 31301 gets its first prices and is
// discounted by 0.9; as fenxiao_a the price query lists rank 31101's prices only.
// What is changed here is put back, as the area shares one database.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "support/when_window_opens.h"
#include "app/common/error_list.h"
#include "app/core/gui_task.h"
#include "app/elements/element_helpers.h"
#include "app/framework/view.h"
#include "app/registry/window_registry.h"
#include "db/catalog/sql_catalog.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/input.h"
#include "support/stand_in_windows.h"
#include "tests/server/import_samples_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// The tests change prices, ranks and logs in the shared database. TearDown resets the demo's
// prices and the log, while SKUs, ranks and helper tables that a test adds itself are removed
// within that test.
class RankPricesOnServer : public ImportSamplesOnServer {
 protected:
  void SetUp() override {
    ImportSamplesOnServer::SetUp();
    LoadSqlCatalog();
    sample = "distri_rank_price.csv";
    // The refusals are collected here instead of being shown, so the run is not held up by a
    // second window.
    standIns.Register("ErrorListWindow", 1, [this](const StandInRun&, void* param) {
      for (const std::wstring& r : static_cast<const CErrorList*>(param)->Rows) errorRows.push_back(r);
    });
  }
  void TearDown() override {
    // Back to the demo's prices: 80 % and 90 % of retail, rank 31301 without any.
    ExecuteWithValues(s_, "DELETE FROM g_distri_rankspec_price WHERE RankID=31301 OR (RankID=31101 AND SpecID=31302)");
    // The prices the import overwrites are worked out again from retail instead of being saved
    // beforehand. A retail price of 100 goes back to 80 for rank 31101 and to 90 for 31102,
    // rounded to two places. The three SKUs cover the rows that the sheet updates.
    ExecuteWithValues(s_,
                      "UPDATE g_distri_rankspec_price p JOIN g_goods_goodsspec gs ON gs.SpecID=p.SpecID SET "
                      "p.RankPrice=ROUND(gs.SpecPriceDetail*IF(p.RankID=31101,0.8,0.9),2) WHERE p.RankID IN "
                      "(31101,31102) AND p.SpecID IN (1,2,31301)");
    // Log rows above 31304 count as written by the tests. If the demo data gets more log rows,
    // this bound has to move with them.
    ExecuteWithValues(s_, "DELETE FROM g_distri_rankspec_price_editlog WHERE RecID > 31304");
    ImportSamplesOnServer::TearDown();
  }
  // Post first, then open: the modal call blocks until the window is closed, so the script has to
  // be waiting in the queue. The WM_CLOSE posted after it ends the run, and the checks can follow.
  int Run(const char* name, std::function<void(htmlayout::CCoolWindow*)> act) {
    PostGuiTask([act] {
      htmlayout::CCoolWindow* w = ActiveCoolWindow();
      act(w);
      if (w) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
    });
    return RunWindowModalByName(name, nullptr, nullptr, nullptr);
  }
  // An empty string stands for "no row", which the price checks use to state that a SKU has no
  // price.
  std::string One(const std::string& sql) {
    const auto c = Column(sql);
    return c.empty() ? std::string() : c.front();
  }
  // Gives the price as text without trailing zeros, such as "99.9" or "170", and an empty string
  // where the rank has no price for the SKU.
  std::string Price(int rank, int spec) {
    return One("SELECT RankPrice FROM g_distri_rankspec_price WHERE RankID=" + std::to_string(rank) +
               " AND SpecID=" + std::to_string(spec));
  }

  ScriptedResponder boxes;
  StandInWindows standIns;
  std::vector<std::wstring> errorRows;
};

TEST_F(RankPricesOnServer, ImportInitialiseAndDiscountAsAdminThenTheDistributorSeesItsRank) {
  // Taken before the import, so that the log queries below see only rows written from here on.
  const std::string lastLog = One("SELECT MAX(RecID) FROM g_distri_rankspec_price_editlog");
  boxes.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
  Run("DistriRankPriceWindow", [&](htmlayout::CCoolWindow* w) {
    in::Click(Find(w, L"#btn_import_price"));
    qvview::Pump();
  });
  // The sheet's four accepted rows: three prices replaced, and the one for rank 31101 with SKU
  // 31302 newly added. The log count of 4 further down belongs to these.
  EXPECT_EQ(Price(31101, 1), "99.9");
  EXPECT_EQ(Price(31102, 31301), "170");
  EXPECT_EQ(Price(31101, 31302), "188");
  EXPECT_EQ(Price(31102, 2), "66.6");
  std::sort(errorRows.begin(), errorRows.end());
  // The expected rows are written in sorted order already and are not sorted again. They go by
  // text, not by sheet row: 第9行 stands before 第10行 only because its code is smaller. A new entry
  // has to go to its sorted place.
  EXPECT_EQ(errorRows, (std::vector<std::wstring>{
                           L"无此级别***6900001000001***第5行分销级别不存在",
                           L"金牌分销***6900001000002***第9行分销价格有误",
                           L"金牌分销***6900001000003***第10行分销价格有误",
                           L"金牌分销***6900001000005***第11行分销价格有误",
                           L"金牌分销***6900001000069***第8行单品已停用或为组合装",
                           L"金牌分销***FX31304***第7行单品已停用或为组合装",
                           L"金牌分销***NO-SUCH-CODE***第6行商家编码不存在",
                       }));
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_distri_rankspec_price_editlog WHERE OperatorID=1 AND RecID > " + lastLog),
            "4");
  // The new price has its own wording in the log and is written with two decimals, 188.00, where
  // Price gives 188.
  EXPECT_EQ(One("SELECT LogDetail FROM g_distri_rankspec_price_editlog WHERE RankID=31101 AND SpecID=31302 AND "
                "RecID > " + lastLog),
            "导入新增价格：188.00");

  // Usable means that neither the SKU nor its goods are blocked and that the goods are no pack.
  // The number is counted from the data, so it stays right when the demo goods change.
  const std::string usable =
      One("SELECT COUNT(*) FROM g_goods_goodsspec gs JOIN g_goods_goodslist g ON g.GoodsID=gs.GoodsID WHERE "
          "gs.bBlockUp<>1 AND g.bBlockUp<>1 AND g.bFit=0");
  // Three boxes for two clicks, in the order they appear: the result of the initialisation, then
  // the question and the result of the discount.
  boxes.ExpectMessageBox(win::IDOK).Text(L"操作成功");
  boxes.ExpectMessageBox(win::IDYES).Text(L"注:此操作会对该级别所有未停用单品生效\n确定是否维护了零售价?");
  boxes.ExpectMessageBox(win::IDOK).Text(L"操作成功");
  Run("DistriRankPriceWindow", [&](htmlayout::CCoolWindow* w) {
    // Initialising comes first because rank 31301 has no prices yet. The Pump after the click lets
    // that step finish before the discount is entered.
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#rank_initprice"), json::value(31301)));
    in::Click(Find(w, L"#btn_init_price"));
    qvview::Pump();
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#rank_discount_price"), json::value(31301)));
    SetCtrlText(w, "#edit_discount", L"0.9");
    in::Click(Find(w, L"#btn_discount_price"));
    qvview::Pump();
  });
  // The count equals the usable SKUs, so each of them has got its price. The two empty prices
  // below name a blocked SKU and a pack that were left out.
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_distri_rankspec_price WHERE RankID=31301"), usable);
  // 179.1 is 199 times 0.9.
  EXPECT_EQ(Price(31301, 31301), "179.1");
  EXPECT_EQ(Price(31301, 31304), "") << "blocked SKUs get no price";
  EXPECT_EQ(Price(31301, 69), "") << "nor packs";
  // Rank 31101 does hold a price for pack 69, and neither the import nor the work on rank 31301
  // has touched it.
  EXPECT_EQ(Price(31101, 69), "160");
  // The discount leaves one log row per SKU, so their number must be that of the usable SKUs
  // again.
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_distri_rankspec_price_editlog WHERE RankID=31301 AND LogDetail="
                "'根据折扣计算分销级别价格,折扣为：0.9'"),
            usable);

  // The login changes only now, as the import and the discount above need the admin.
  LogInAs("fenxiao_a", "demo-distri", 31101);
  // A set is enough here: a single entry 31101 shows that rows were listed and that none belongs
  // to another rank.
  std::set<std::wstring> ranks;
  std::wstring total;
  Run("DistriPriceSearchWindow", [&](htmlayout::CCoolWindow* w) {
    for (const element& row : Find(w, L"#price_list").select_all(L":root > tr[rec_id]"))
      ranks.insert(row.get_attribute(L"data-RankID", L""));
    total = Find(w, L"#total_count").text();
  });
  EXPECT_EQ(ranks, (std::set<std::wstring>{L"31101"}));
  // The total is compared with the count for the whole rank, so it does not depend on how many
  // rows the list shows.
  EXPECT_EQ(qv::WideToUtf8(total), One("SELECT COUNT(*) FROM g_distri_rankspec_price WHERE RankID=31101"));
}

// 删除 on a rank: one that distributors hold is kept with its prices; a free one goes
// with its prices, each leaving a log row with its last price.
TEST_F(RankPricesOnServer, ARankHeldByDistributorsStaysAndAFreeOneGoesWithItsPrices) {
  ExecuteWithValues(s_, "INSERT INTO g_cfg_distri_ranklist (RankName) VALUES ('待删除级别')");
  // The new rank's id is looked up by its name, so no other rank may carry this name.
  const std::string freeRank = One("SELECT RankID FROM g_cfg_distri_ranklist WHERE RankName='待删除级别'");
  // Two prices, 10 and 20.5, which the question must count as 2 and the log must repeat as 10.00
  // and 20.50.
  ExecuteWithValues(s_, "INSERT INTO g_distri_rankspec_price (RankID, SpecID, RankPrice) VALUES (" + freeRank +
                            ", 1, 10), (" + freeRank + ", 2, 20.5)");
  // The refusal names the number of distributors, so it is read from the data. It must not be 0,
  // or the rank would not be held at all.
  const std::string holders = One("SELECT COUNT(*) FROM g_cfg_distributorlist WHERE RankID=31101");
  ASSERT_NE(holders, "0");
  const std::string heldPrices = One("SELECT COUNT(*) FROM g_distri_rankspec_price WHERE RankID=31101");
  const std::string lastLog = One("SELECT MAX(RecID) FROM g_distri_rankspec_price_editlog");
  // A null question means that the box is answered with yes without checking its text. The held
  // rank is confirmed first as well and refused only afterwards.
  struct Case {
    int rank;
    const wchar_t* question;
    std::wstring answer;
  } cases[] = {
      {31101, nullptr, L"该级别下有" + qv::Utf8ToWide(holders) + L"个分销商,请先修改其级别后再删除!"},
      {std::stoi(freeRank), L"确定要删除分销商级别[待删除级别]及其2个级别价格吗？", L"删除成功!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rank);
    if (c.question)
      boxes.ExpectMessageBox(win::IDYES).Text(c.question);
    else
      boxes.ExpectMessageBox(win::IDYES);
    boxes.ExpectMessageBox(win::IDOK).Text(c.answer);
    // Starts as true, so for the free rank only a real look at the list after the deletion can
    // turn it to false.
    bool listed = true;
    Run("DistriRankPriceWindow", [&](htmlayout::CCoolWindow* w) {
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#ranklist"), json::value(c.rank)));
      qvview::Pump();
      in::Click(Find(w, L"#btn_rank_delete"));
      qvview::Pump();
      // The option is searched in the same open window, so the list must have been refreshed by
      // the deletion and not by reopening.
      listed = bool(Find(w, L"#ranklist").find_first((L"option[value='" + std::to_wstring(c.rank) + L"']").c_str()));
    });
    EXPECT_EQ(listed, c.rank == 31101);
  }
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_cfg_distri_ranklist WHERE RankID=31101"), "1");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_distri_rankspec_price WHERE RankID=31101"), heldPrices);
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_cfg_distri_ranklist WHERE RankID=" + freeRank), "0");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_distri_rankspec_price WHERE RankID=" + freeRank), "0");
  // Exactly two rows, each as SKU|operator|text, one per deleted price. A log row for the refused
  // rank 31101 would show up here as an extra entry.
  EXPECT_EQ(Column("SELECT CONCAT_WS('|', SpecID, OperatorID, LogDetail) FROM g_distri_rankspec_price_editlog WHERE "
                   "RecID > " + lastLog + " ORDER BY SpecID"),
            (std::vector<std::string>{"1|1|删除分销级别，删除价格：10.00", "2|1|删除分销级别，删除价格：20.50"}));
}

// 同步单品: every usable SKU that a priced rank lacks enters it at its retail price with a
// log row; a blocked SKU and a rank without any price (left to its initialisation) get none.
TEST_F(RankPricesOnServer, SynchronisingTakesUsableSkusIntoEveryPricedRankAtRetail) {
  // Goods 1 must be neither a pack nor blocked, which reads as "00". Otherwise the SKU added below
  // would not be usable and should not be synchronised.
  ASSERT_EQ(One("SELECT CONCAT(bFit, bBlockUp) FROM g_goods_goodslist WHERE GoodsID=1"), "00");
  // The two new SKUs share their goods and differ in the block flag, so only that flag can explain
  // why one enters the ranks and the other does not.
  ExecuteWithValues(s_,
                    "INSERT INTO g_goods_goodsspec (GoodsID, SpecBarcode, SpecName, SpecPriceDetail, bBlockUp) VALUES "
                    "(1, 'SYNC-NEW', '新规格', 55.5, 0), (1, 'SYNC-BLOCKED', '停用规格', 66, 1)");
  const std::string added = One("SELECT SpecID FROM g_goods_goodsspec WHERE SpecBarcode='SYNC-NEW'");
  const std::string blocked = One("SELECT SpecID FROM g_goods_goodsspec WHERE SpecBarcode='SYNC-BLOCKED'");
  // Remembers which rank and SKU pairs had a price before. A temporary table exists only for the
  // connection that made it, so the later queries have to use the same one.
  ExecuteWithValues(s_, "CREATE TEMPORARY TABLE sync_kept AS SELECT RankID, SpecID FROM g_distri_rankspec_price");
  // Read before the synchronisation, so the list holds just the ranks that had a price already,
  // and the new SKU is expected in each of them.
  const std::vector<std::string> priced =
      Column("SELECT DISTINCT RankID FROM g_distri_rankspec_price ORDER BY RankID");
  ASSERT_GE(priced.size(), 2u);
  const std::string lastLog = One("SELECT MAX(RecID) FROM g_distri_rankspec_price_editlog");
  // The prices gained since the snapshot: rows that find no partner in sync_kept. The text starts
  // at FROM and ends inside WHERE, so a SELECT or DELETE goes in front and a further AND can
  // follow.
  const char* newRows =
      "FROM g_distri_rankspec_price p LEFT JOIN sync_kept k ON k.RankID=p.RankID AND k.SpecID=p.SpecID "
      "WHERE k.RankID IS NULL";

  boxes.ExpectMessageBox(win::IDYES).Text(L"确定同步货品档案新建或取消停用的货品？");
  boxes.ExpectMessageBox(win::IDOK).Text(L"同步成功!").Owner(nullptr);
  Run("DistriRankPriceWindow", [&](htmlayout::CCoolWindow* w) {
    in::Click(Find(w, L"#btn_syn_spec"));
    qvview::Pump();
  });

  // One row per priced rank is expected, for example 31101=55.5000. CONCAT runs in the database
  // and keeps the column's four decimals, unlike the text that Price returns.
  EXPECT_EQ(Column("SELECT CONCAT(RankID, '=', RankPrice) FROM g_distri_rankspec_price WHERE SpecID=" + added +
                   " ORDER BY RankID"),
            [&] {
              std::vector<std::string> v;
              for (const std::string& r : priced) v.push_back(r + "=55.5000");
              return v;
            }());
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_distri_rankspec_price WHERE SpecID=" + blocked), "0");
  // Rank 31301 starts without prices, so this relies on the demo state that TearDown restores.
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_distri_rankspec_price WHERE RankID=31301"), "0");
  // No priced rank lacks a usable SKU now, and each row it gained is a retail price with its log row.
  EXPECT_EQ(One("SELECT COUNT(*) FROM (SELECT DISTINCT RankID FROM g_distri_rankspec_price) r JOIN g_goods_goodsspec gs "
                "JOIN g_goods_goodslist g ON g.GoodsID=gs.GoodsID WHERE gs.bBlockUp<>1 AND g.bBlockUp<>1 AND g.bFit=0 "
                "AND NOT EXISTS (SELECT 1 FROM g_distri_rankspec_price p WHERE p.RankID=r.RankID AND p.SpecID=gs.SpecID)"),
            "0");
  EXPECT_EQ(One(std::string("SELECT COUNT(*) ") + newRows +
                " AND p.RankPrice <> (SELECT SpecPriceDetail FROM g_goods_goodsspec WHERE SpecID=p.SpecID)"),
            "0");
  // Compared with the number of gained rows and not with a fixed figure, as ranks may have lacked
  // further usable SKUs before the test.
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_distri_rankspec_price_editlog WHERE OperatorID=1 AND "
                "LogDetail='同步单品，按零售价加入级别' AND RecID > " + lastLog),
            One(std::string("SELECT COUNT(*) ") + newRows));

  // The gained prices are deleted before the snapshot is dropped, because newRows joins sync_kept
  // to find them.
  ExecuteWithValues(s_, std::string("DELETE p ") + newRows);
  ExecuteWithValues(s_, "DROP TEMPORARY TABLE sync_kept");
  // TearDown does not touch the goods tables, so the two SKUs must go here. The log rows are left
  // to it.
  ExecuteWithValues(s_, "DELETE FROM g_goods_goodsspec WHERE SpecID IN (" + added + "," + blocked + ")");
}

}  // namespace
}  // namespace qvtest
