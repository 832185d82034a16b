// 合并采购单 on the demo orders 25312 and 25313: lines of one SKU added up with the
// count-weighted price, the merged-away order gone with its lines, and a member that
// left review meanwhile refusing the whole merge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "purchase/purchase_merge/purchase_merge_window.h"
#include "purchase/purchase_review_fixture.h"
#include "server/lost_commit_session.h"

namespace qvtest {
namespace {
using htmlayout::dom::element;

class PurchaseMerge : public PurchaseListsOnServer {
 protected:
  std::vector<std::string> Lines(int id) {
    return Column("SELECT CONCAT(SpecID, '|', CAST(PurchaseCount AS SIGNED), '|', Price, '|', PriceDis, '|', Amount, "
                  "'|', Remark) FROM g_purchase_orderdetail WHERE OrderID=" + std::to_string(id) + " ORDER BY SpecID");
  }
  static purchase_merge::MergeHeader Header() {
    purchase_merge::MergeHeader h;
    h.rcvDate = L"2026-12-31";
    h.otherFee = decimal(L"3.5");
    h.remark = L"合并后";
    return h;
  }
};

TEST_F(PurchaseMerge, LinesOfOneSkuAddUpWithTheWeightedPrice) {
  struct Case {
    const char* what;
    const char* change;  // applied to 25313's line of SKU 25301 first
    std::string line;    // the kept line of SKU 25301
  };
  const Case cases[] = {
      {"same price, discounts 1 and 0.5", "", "25301|40|5.0000|0.7500|150.0000|"},
      {"count-weighted price", "UPDATE g_purchase_orderdetail SET PurchaseCount=30, Price=6, PriceDis=1, Amount=180 "
                               "WHERE RecID=25313",
       "25301|50|5.6000|1.0000|280.0000|"},
      {"price 0 on both", "UPDATE g_purchase_orderdetail SET Price=0, Amount=0 WHERE RecID IN (25312, 25313)",
       "25301|40|0.0000|1.0000|0.0000|"},
  };
  for (const Case& c : cases) {
    RestoreDemo();
    if (*c.change) Exec(c.change);
    purchase_merge::MergeOrders({25312, 25313}, Header());
    const std::vector<std::string> lines = Lines(25312);
    ASSERT_EQ(lines.size(), 2u) << c.what;
    EXPECT_EQ(lines[0], c.line) << c.what;
    // A SKU only the other order had arrives as it was.
    EXPECT_EQ(lines[1], "25302|10|8.0000|1.0000|80.0000|只在乙") << c.what;
    EXPECT_EQ(State(25313), "") << c.what;
    EXPECT_EQ(One("SELECT COUNT(*) FROM g_purchase_orderdetail WHERE OrderID=25313"), "0") << c.what;
  }
  EXPECT_EQ(One("SELECT CONCAT(GoodsTotal, '|', OtherFee, '|', TotalFee, '|', RcvDate, '|', Remark) FROM "
                "g_purchase_order WHERE OrderID=25312"),
            "80.0000|3.5000|83.5000|2026-12-31|合并后");
  EXPECT_EQ(Column("SELECT LogDetail FROM g_purchase_log WHERE OrderID=25312"), std::vector<std::string>{"采购单合并"});
}

TEST_F(PurchaseMerge, AMemberThatMovedOnRefusesTheWholeMerge) {
  const struct {
    const char* change;
    std::wstring message;
  } cases[] = {
      {"UPDATE g_purchase_order SET CurStatus=1 WHERE OrderID=25313", L"【采购单编号】：CG25313\n采购单状态非待审核!"},
      {"UPDATE g_purchase_order SET ProviderID=25302 WHERE OrderID=25313", L"【采购单编号】：CG25313\n供货商不相同!"},
      {"UPDATE g_purchase_order SET WarehouseIDList='25301,25302' WHERE OrderID=25313",
       L"【采购单编号】：CG25313\n仓库不相同!"},
  };
  for (const auto& c : cases) {
    RestoreDemo();
    Exec(c.change);
    std::wstring message;
    try {
      purchase_merge::MergeOrders({25312, 25313}, Header());
    } catch (const std::exception& e) {
      message = qv::Utf8ToWide(e.what());
    }
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(Lines(25312), std::vector<std::string>{"25301|20|5.0000|1.0000|100.0000|"});
    EXPECT_EQ(Lines(25313).size(), 2u);
    EXPECT_EQ(One("SELECT COUNT(*) FROM g_purchase_log WHERE OrderID=25312"), "0");
  }
}

TEST_F(PurchaseMerge, TheDialogOffersTheOrdersHeadersAndMerges) {
  Exec("UPDATE g_purchase_order SET OtherFee=2 WHERE OrderID=25313");
  std::vector<int> ids{25312, 25313};
  std::wstring remark, flags;
  int fees = 0;
  boxes_.ExpectMessageBox(win::IDOK).Text(L"合并成功！");
  const int result = Run("PurchaseMergeWindow", &ids, [&](htmlayout::CCoolWindow* w) {
    remark = GetCtrlText(w, "#sel_remark");
    for (const element& o : Find(w, L"#sel_flag").select_all(L"option")) flags += o.text();
    fees = static_cast<int>(Find(w, L"#sel_otherfee").select_all(L"option").size());
    Click(w, L"#btn_save");
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(remark, L"【甲】【乙】");
  EXPECT_EQ(flags, L"无");
  EXPECT_EQ(fees, 2);
  EXPECT_EQ(State(25313), "");
  EXPECT_EQ(Lines(25312).size(), 2u);
}

// The commit runs on the server and its answer never comes back: the kept order there
// and the other gone say merged; the dialog ends with 1 so the list is read again, and
// the lines are added up once.
TEST_F(PurchaseMerge, AMergeWhoseCommitReplyIsLostIsReadBackAndMergedOnce) {
  std::vector<int> ids{25312, 25313};
  int result = 0;
  {
    LostCommitSession lost(&s_);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：合并成功！");
    result = Run("PurchaseMergeWindow", &ids, [&](htmlayout::CCoolWindow* w) {
      lost.Arm();
      Click(w, L"#btn_save");
      EXPECT_TRUE(lost.Dropped());
    });
  }
  EXPECT_EQ(result, 1);
  EXPECT_EQ(State(25313), "");
  EXPECT_EQ(Lines(25313).size(), 0u);
  const std::vector<std::string> lines = Lines(25312);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(0, 9), "25301|40|") << "added up once";
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_purchase_log WHERE OrderID=25312 AND LogDetail='采购单合并'"), "1");
}

}  // namespace
}  // namespace qvtest
