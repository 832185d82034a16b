// The pack price refresh on the private MariaDB: demo packs priced from their members,
// a pack the server refuses listed after the refresh, and the dialog kept open when
// the call fails or nothing may be sent; and the server's share refresh.
#include <gtest/gtest.h>

#include "app/common/error_list.h"
#include "db/sql/row_cells.h"
#include "db/sql/thread_session.h"
#include "goods/goodsfit_price/goodsfit_price_window.h"
#include "picker_fixture.h"
#include "platform/htmlayout/htmlayout.h"
#include "server/lost_commit_session.h"
#include "support/demo_rows.h"
#include "support/stand_in_windows.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class PackPriceRefresh : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    // The refresh runs on a worker, which opens its own session from the login's text.
    ConnectServerDb("dti://" + peer_->Parameters("account=demo pass='demo-admin'", "admin"));
    // A pack of the test's own whose member has no retail price.
    ExecuteWithValues(s_,
                      "INSERT INTO g_goods_goodslist (GoodsID, GoodsNO, GoodsName, PriceDetail, bFit, bBlockUp) VALUES "
                      "(20690, 'QVF20690', '无价组合', 5, 1, 1), (20691, 'QVT20691', '无价单品', 0, 0, 1)");
    ExecuteWithValues(s_,
                      "INSERT INTO g_goods_goodsspec (SpecID, GoodsID, SpecBarcode, SpecPriceDetail) VALUES "
                      "(20690, 20690, 'QVF20690', 5), (20691, 20691, 'QVT20691', 0)");
    ExecuteWithValues(s_,
                      "INSERT INTO g_goods_fitdetail (RecID, FitID, SpecID, GoodsCount, Price, WeightRate) VALUES "
                      "(20690, 20690, 20691, 1, 5, 1)");
    standIns_.Register("ErrorListWindow", 1, [this](const StandInRun&, void* param) {
      reports_.push_back(*static_cast<const CErrorList*>(param));
    });
  }
  void TearDown() override {
    CloseDbConnection();
    SetThreadDbSession(&s_);
    ExecuteWithValues(s_, "DROP TRIGGER IF EXISTS qv_test_refuse_fitdetail");
    RestoreDemoFile(s_, "579-goods-combination-packs.sql", 20601, 20699,
                    {{"g_goods_goodslist", "GoodsID"},
                     {"g_goods_goodsspec", "SpecID"},
                     {"g_goods_barcode", "RecID"},
                     {"g_goods_fitdetail", "RecID"},
                     {"g_goods_editlog", "RecID"},
                     {"g_api_specmatch", "RecID"}});
    PickerOnServer::TearDown();
  }
  std::vector<element> Rows(const std::vector<int>& ids) {
    std::string html = "<html><body><table>";
    for (int id : ids) html += "<tr rec_id=" + std::to_string(id) + "><td>x</td></tr>";
    doc_.LoadHtml(html + "</table></body></html>");
    std::vector<element> rows;
    for (const element& r : doc_.root().select_all(L"tr")) rows.push_back(r);
    return rows;
  }
  std::vector<std::string> Packs() {
    return Column("SELECT CONCAT(g.GoodsID, ':', g.PriceDetail, '/', gs.SpecPriceDetail) FROM g_goods_goodslist g "
                  "JOIN g_goods_goodsspec gs ON gs.GoodsID=g.GoodsID WHERE g.GoodsID IN (20601, 20602, 20690) "
                  "ORDER BY g.GoodsID");
  }
  std::vector<std::string> Members(int fitId) {
    return Column("SELECT CONCAT(SpecID, ':', Price, '/', WeightRate) FROM g_goods_fitdetail WHERE FitID=:F ORDER BY "
                  "RecID",
                  {fitId});
  }

  htmlayout::Document doc_;
  StandInWindows standIns_;
  std::vector<CErrorList> reports_;
};

TEST_F(PackPriceRefresh, PricesTheAcceptedPacksAndListsTheRefusedOne) {
  // Members move off their demo prices first, so the refresh has something to set.
  ExecuteWithValues(s_, "UPDATE g_goods_fitdetail SET Price=1, WeightRate=0.5 WHERE FitID=20601");
  std::vector<element> rows = Rows({20601, 20602, 20690});
  const int result = Run("GoodsFitPriceWindow", &rows, [&](htmlayout::CCoolWindow* w) {
    in::Click(Find(w, L"#change_fitprice"));
    in::Click(Find(w, L"#change_fitdetailprice"));
    boxes_.ExpectMessageBox(win::IDOK).Text(L"刷新完成！");
    in::Click(Find(w, L"#btn_save"));
  });
  EXPECT_EQ(result, 1);
  // 129 + 2 x 59.9 and 29.9 + 49.9 + 89.9, on the goods row and on the pack's SKU.
  EXPECT_EQ(Packs(), (std::vector<std::string>{"20601:248.8000/248.8000", "20602:169.7000/169.7000",
                                               "20690:5.0000/5.0000"}));
  EXPECT_EQ(Members(20601), (std::vector<std::string>{"1:129.0000/0.5185", "4:59.9000/0.4815"}));
  EXPECT_EQ(Members(20690), (std::vector<std::string>{"20691:5.0000/1.0000"}));
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0].Title, L"组合装价格刷新错误列表");
  EXPECT_EQ(reports_[0].Rows, (std::vector<std::wstring>{L"QVF20690***单品[QVT20691]没有该价格"}));
}

TEST_F(PackPriceRefresh, RefusedBeforeAnyCall) {
  ExecuteWithValues(s_, "UPDATE g_goods_goodslist SET PriceDetail=1 WHERE GoodsID=20601");
  std::vector<int> many(501, 20601);
  std::vector<element> rows = Rows(many);
  bool open = false;
  Run("GoodsFitPriceWindow", &rows, [&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请至少勾选一个操作！");
    in::Click(Find(w, L"#btn_save"));
    in::Click(Find(w, L"#change_fitprice"));
    boxes_.ExpectMessageBox(win::IDOK).Text(L"批量刷新价格一次操作的组合装不得多于500个");
    in::Click(Find(w, L"#btn_save"));
    open = w->ModalResult == -1;
    CloseThroughFrame(w);
  });
  EXPECT_TRUE(open);
  EXPECT_EQ(Column("SELECT PriceDetail FROM g_goods_goodslist WHERE GoodsID=20601")[0], "1");
  EXPECT_TRUE(reports_.empty());
  EXPECT_STREQ(goodsfit_price::SelectionProblem(0), L"请选择要刷新价格组合装");
  EXPECT_EQ(goodsfit_price::SelectionProblem(500), nullptr);
}

TEST_F(PackPriceRefresh, AFailedCallKeepsTheDialogAndCanRunAgain) {
  ExecuteWithValues(s_,
                    "CREATE TRIGGER qv_test_refuse_fitdetail BEFORE UPDATE ON g_goods_fitdetail FOR EACH ROW "
                    "BEGIN IF NEW.FitID=20602 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused'; END IF; END");
  std::vector<element> rows = Rows({20601, 20602});
  int result = -1;
  result = Run("GoodsFitPriceWindow", &rows, [&](htmlayout::CCoolWindow* w) {
    in::Click(Find(w, L"#change_fitdetailprice"));
    boxes_.ExpectMessageBox(win::IDOK).Text(L"刷新出现异常！");
    in::Click(Find(w, L"#btn_save"));
    EXPECT_EQ(w->ModalResult, -1) << "the dialog stays";
    ExecuteWithValues(s_, "DROP TRIGGER qv_test_refuse_fitdetail");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"刷新完成！");
    in::Click(Find(w, L"#btn_save"));
  });
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(reports_.empty());
}

// The worker's session cannot read a lost reply back: the refresh is told as unknown,
// never run again, and the dialog closes so the pack list reads the prices anew.
TEST_F(PackPriceRefresh, ALostReplyIsToldUnknownAndNotSentAgain) {
  ExecuteWithValues(s_, "UPDATE g_goods_fitdetail SET Price=1, WeightRate=0.5 WHERE FitID=20601");
  std::vector<element> rows = Rows({20601});
  // The worker logs in as the lossy session did; the fixture's own login makes way
  // for it, and TearDown goes back to s_.
  CloseDbConnection();
  LostCommitSession lost(nullptr);
  const int result = Run("GoodsFitPriceWindow", &rows, [&](htmlayout::CCoolWindow* w) {
    in::Click(Find(w, L"#change_fitdetailprice"));
    boxes_.ExpectMessageBox(win::IDOK).Text(L"操作结果未知，已重新读取，请核对");
    lost.ArmAfter("CALL SP_FITGOODS_UPDAATE_PRICE");
    in::Click(Find(w, L"#btn_save"));
    EXPECT_TRUE(lost.Dropped());
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Members(20601), (std::vector<std::string>{"1:129.0000/0.5185", "4:59.9000/0.4815"}));
  EXPECT_TRUE(reports_.empty());
}

}  // namespace
}  // namespace qvtest

namespace qvtest {
namespace {

// The server's share refresh the pack list calls: shares from the stored member
// prices, or from the SKUs' retail prices first; a pack with no amount to share is
// answered and left.
TEST_F(PackPriceRefresh, ShareRefreshOnTheServer) {
  ExecuteWithValues(s_, "UPDATE g_goods_fitdetail SET WeightRate=0.1 WHERE FitID=20601");
  const auto refused = [&](const std::string& ids, int updatePrice) {
    std::vector<std::string> out;
    ForEachRow("CALL SP_FITGOODS_UPDAATE_WEIGHT(:IDS, :bUpdatePrice)", s_,
               [&](const soci::row& r) {
                 out.push_back(db::CellText(r, 0) + "|" + db::CellText(r, 1));
                 return true;
               },
               {ids, updatePrice});
    return out;
  };
  EXPECT_EQ(refused("20601,20604,20603", 0), std::vector<std::string>{});
  EXPECT_EQ(Members(20601), (std::vector<std::string>{"1:129.0000/0.5185", "4:59.9000/0.4815"}));
  EXPECT_EQ(Members(20604), (std::vector<std::string>{"2:129.0000/0.6829", "5:59.9000/0.3171"}));
  EXPECT_EQ(Members(20603), (std::vector<std::string>{"7:10.0000/0.0000", "10:129.0000/1.0000"}));
  // The member's SKU has no retail price: the pack's amount becomes 0.
  EXPECT_EQ(refused("20690,99999", 1),
            (std::vector<std::string>{"QVF20690|非固定价格单品金额合计为0，无法计算金额占比", "99999|组合装不存在"}));
  EXPECT_EQ(Members(20690), (std::vector<std::string>{"20691:0.0000/1.0000"}));
}

}  // namespace
}  // namespace qvtest
