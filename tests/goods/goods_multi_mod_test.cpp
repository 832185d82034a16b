// The batch class and brand dialogs on the private MariaDB: leaves only from the
// drop-down, any node through the tree window, one goods at a time with its log row,
// and a failure part-way that keeps the goods changed before it and skips the
// stock-rule recalculation.
#include <gtest/gtest.h>

#include "widgets/pickers/picker_common.h"
#include "picker_fixture.h"
#include "platform/htmlayout/htmlayout.h"
#include "support/goods_archive_demo.h"
#include "server/lost_commit_session.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Hands the batch dialogs a table of five goods rows and reads back what they did from the
// database. The dialogs learn the goods from the rec_id of the rows in rows_, so a small HTML page
// stands in for the goods list. Each test opens a dialog through Run, then compares the goods,
// their log rows and the number of recalculation calls with the state before.
class GoodsMultiMod : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    std::string html = "<html><body><table>";
    for (int id : kGoods) html += "<tr rec_id=" + std::to_string(id) + "><td>x</td></tr>";
    doc_.LoadHtml(html + "</table></body></html>");
    for (const element& r : doc_.root().select_all(L"tr")) rows_.push_back(r);
    // The call log may already hold rows, so the tests compare with this starting count: calls_ +
    // 1 means one recalculation and calls_ means none.
    calls_ = RuleCalls();
  }
  void TearDown() override {
    // Dropped before the demo data is restored: while the trigger exists, any update of goods
    // 20123 is refused, one made by the restore included. IF EXISTS because just one test creates
    // it.
    ExecuteWithValues(s_, "DROP TRIGGER IF EXISTS qv_test_refuse_class");
    RestoreGoodsArchiveDemo(s_);
    PickerOnServer::TearDown();
  }
  int RuleCalls() {
    return std::stoi(Column("SELECT COUNT(*) FROM dev_procedure_call_log WHERE ProcName='SP_CALC_STOCKSYN_RULE_ALL'")[0]);
  }
  std::vector<std::string> Classes() {
    return Column("SELECT CONCAT(GoodsID, ':', ClassID) FROM g_goods_goodslist WHERE GoodsID IN (20121,20122,20123,"
                  "20124,20125) ORDER BY GoodsID");
  }
  // Ordering by RecID gives the log rows in the order they were written, which shows the order in
  // which the goods were changed.
  std::vector<std::string> Logs() {
    return Column("SELECT CONCAT(GoodsID, '|', Summary) FROM g_goods_editlog WHERE RecID>20106 AND GoodsID "
                  "BETWEEN 20121 AND 20125 ORDER BY RecID");
  }
  static constexpr int kGoods[] = {20121, 20122, 20123, 20124, 20125};
  htmlayout::Document doc_;
  std::vector<element> rows_;
  int calls_ = 0;
};

TEST_F(GoodsMultiMod, LeavesOnlyFromTheDropDownAnyNodeFromTheTree) {
  int fromDropDown = -1;
  const int result = Run("GoodsClassMultiModWindow", &rows_, [&](htmlayout::CCoolWindow* w) {
    // The answer must be queued before the choice, because the box comes up while the option is
    // being chosen. The refused class 20101 leaves the drop-down at 0, not at the -1 that
    // fromDropDown starts with.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请正确选择货品分类");
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_class"), json::value(20101)));  // has sub-classes
    fromDropDown = GetCtrlInt(w, "#sel_class", -1);
    // Queued before the click that opens the tree window. The same class 20101 that the drop-down
    // refused is accepted here and lands in #sel_class.
    InActiveDialog("GoodsClassWindow", [](htmlayout::CCoolWindow* t) {
      EXPECT_TRUE(in::ChooseOption(Find(t, L"#wigt_class"), json::value(20101)));
      in::Click(Find(t, L"#btn_save"));
    });
    in::Click(Find(w, L"#btn_add_class"));
    EXPECT_EQ(GetCtrlInt(w, "#sel_class", -1), 20101);
    in::Click(Find(w, L"#btn_save"));
  });
  EXPECT_EQ(fromDropDown, 0);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Classes(), (std::vector<std::string>{"20121:20101", "20122:20101", "20123:20101", "20124:20101",
                                                 "20125:20101"}));
  ASSERT_EQ(Logs().size(), 5u);
  EXPECT_EQ(Logs().front(), "20121|修改货品分类为：数码");
  // Five goods changed but one call more: the recalculation runs once for the batch, not once per
  // goods.
  EXPECT_EQ(RuleCalls(), calls_ + 1);
}

TEST_F(GoodsMultiMod, AFailureAtTheThirdGoodsKeepsTwoAndSkipsTheRules) {
  // Refuses the update of one row only, so 20121 and 20122 go through and 20123 fails inside the
  // running batch.
  ExecuteWithValues(s_,
                    "CREATE TRIGGER qv_test_refuse_class BEFORE UPDATE ON g_goods_goodslist FOR EACH ROW "
                    "BEGIN IF NEW.GoodsID=20123 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused'; END IF; END");
  bool open = false;
  Run("GoodsBrandMultiModWindow", &rows_, [&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_brand"), json::value(20102)));
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络错误，请重试");
    in::Click(Find(w, L"#btn_save"));
    // Read before CloseThroughFrame ends the dialog; -1 means it is still open.
    open = w->ModalResult == -1;
    CloseThroughFrame(w);
  });
  EXPECT_TRUE(open) << "the dialog stays";
  // 20124 and 20125 keep brand 20101 although the trigger would let them through: the batch stops
  // at the first failure and does not step over it.
  EXPECT_EQ(Column("SELECT CONCAT(GoodsID, ':', BrandID) FROM g_goods_goodslist WHERE GoodsID BETWEEN 20121 AND 20125 "
                   "ORDER BY GoodsID"),
            (std::vector<std::string>{"20121:20102", "20122:20102", "20123:20101", "20124:20101", "20125:20101"}));
  EXPECT_EQ(Logs(), (std::vector<std::string>{"20121|修改货品品牌为：雀洛智能", "20122|修改货品品牌为：雀洛智能"}));
  EXPECT_EQ(RuleCalls(), calls_);
}

// A goods whose commit reply is lost is read back by its log row: changed once, told
// so, and the rest changed after it.
TEST_F(GoodsMultiMod, AGoodsWhoseCommitReplyIsLostIsReadBackAndTheRestFollow) {
  int result = 0;
  {
    // The inner block ends the lost-reply session before the checks below read the database.
    LostCommitSession lost(&s_);
    result = Run("GoodsBrandMultiModWindow", &rows_, [&](htmlayout::CCoolWindow* w) {
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_brand"), json::value(20102)));
      boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：保存成功");
      // Armed only now, so that the reply lost belongs to the save and not to a query that opened
      // or filled the dialog.
      lost.Arm();
      in::Click(Find(w, L"#btn_save"));
      EXPECT_TRUE(lost.Dropped());
    });
  }
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_goods_goodslist WHERE BrandID=20102 AND GoodsID BETWEEN 20121 AND 20125"),
            std::vector<std::string>{"5"});
  // Five log rows for five goods: sending the interrupted change a second time would have left a
  // sixth.
  EXPECT_EQ(Logs().size(), 5u);
  EXPECT_EQ(RuleCalls(), calls_ + 1);
}

}  // namespace
}  // namespace qvtest
