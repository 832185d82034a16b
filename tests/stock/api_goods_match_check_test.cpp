// 计算应同步库存: the explanation text of a match's pushed quantity for each branch, and
// the check on MariaDB, where the stored warehouse list reaches statements only as its
// integers.
#include <gtest/gtest.h>

#include "api_goods_match_fixture.h"
#include "stock/api_goods_match_search/api_goods_match_search_window.h"

namespace qvtest {
namespace {

using W = CApiGoodsMatchSearchWindow;

// Figures as text, so that a value like 5000000000.75 reaches decimal without passing through a
// floating-point number.
struct Stock {
  const char *stock, *order, *snd, *unpay, *onway;
};

// Replaces the database reads of the check with fixed answers that ignore the warehouse list and
// the ids passed in. The text can then be tested without a server.
W::CheckReads Reads(Stock st, int defective = 0, int blocked = 0, const char* pack = "0") {
  W::CheckReads r;
  // The lambdas capture by value because they are called after this function has returned and its
  // parameters are gone.
  r.defectiveCount = [=](const std::string&) { return defective; };
  r.blockedCount = [=](const std::string&) { return blocked; };
  r.sums = [=](int, const std::string&) {
    // Here the purchase figure comes before the unpaid one, the reverse of Stock. Swapping them
    // would exchange the last two figures in the text: {"10","2","3","1","4"} must print unpaid
    // 1.00 and purchase 4.00.
    return ApiUtils::StockFigures{decimal(st.stock), decimal(st.order), decimal(st.snd), decimal(st.onway),
                                  decimal(st.unpay)};
  };
  r.packQuantity = [=](int, const std::string&, int) { return decimal(pack); };
  return r;
}

// By default a matched SKU with two warehouses, 100 percent, no minimum and no locked quantity, so
// each case names only what it changes.
W::CheckSettings Settings(int mode, int percent = 100, int minimum = 0, int empty = 0, int save = 0) {
  W::CheckSettings s;
  s.SpecBarcode = L"SB1";
  s.SkuOuterID = L"SK1";
  s.SynModeID = mode;
  s.SynPercent = percent;
  s.MinSynStock = minimum;
  s.bSynEmpty = empty;
  // The locked quantity is subtracted, so a negative one adds stock: 4 with -3 gives 7.
  s.SaveStock = save;
  s.WarehouseIDList = "1,2";
  s.SpecID = 7;
  s.GoodsID = 3;
  return s;
}

const std::wstring kHead = L"系统商家编码：SB1\n平台规格编码：SK1\n";
// Shared by the cases with a stock of 7 and nothing else, in mode 1, which counts the actual stock
// alone.
const std::wstring kFigures7 = L"统计库存信息：\n实际库存 7.00 订购量 0.00 待发货量 0.00 未付款 0.00 采购在途 0.00\n计算方式为：实际库存\n";

TEST(StockSyncCheck, TheTextFollowsEveryBranch) {
  W::CheckSettings unmatched = Settings(1);
  // A SpecID of 0 means unmatched. The text must stop there, although the reads would offer a
  // stock of 9.
  unmatched.SpecID = 0;
  unmatched.SpecBarcode.clear();
  W::CheckSettings noHouses = Settings(1);
  // With no warehouse chosen the text ends as well, before any figures.
  noHouses.WarehouseIDList.clear();
  W::CheckSettings pack = Settings(3);
  // Marks the match as a pack, whose quantity comes from packQuantity instead of the sums. That
  // case gives zero sums and a pack quantity of 4, so the 4 in its text can come only from there.
  pack.bFit = 1;
  // The steps run in a fixed order: formula, locked quantity, percentage, minimum, rounding down.
  // In mode 2, 10 - 2 - 3 = 5; at 50 percent, 7 becomes 3.50 and is pushed as 3. A minimum of 5
  // replaces a computed 2 but not a computed 5. A result of 0 adds a line on whether zero stock is
  // pushed. Mode 7 prints no formula, so the next label follows directly.
  struct Case {
    const char* name;
    W::CheckSettings s;
    W::CheckReads reads;
    std::wstring text;
  } cases[] = {
      {"mode 2 example", Settings(2), Reads({"10", "2", "3", "1", "4"}),
       kHead + L"统计库存信息：\n实际库存 10.00 订购量 2.00 待发货量 3.00 未付款 1.00 采购在途 4.00\n"
               L"计算方式为：实际库存-订购量-待发货量\n计算库存量：5.00\n同步比例为：100%\n最小同步库存：0 不大于计算量\n"
               L"计算应同步库存：5 (向下取整)\n"},
      {"percent 50 on 7", Settings(1, 50), Reads({"7", "0", "0", "0", "0"}),
       kHead + kFigures7 + L"计算库存量：7.00\n同步比例为：50%\n乘以百分比后库存：3.50\n最小同步库存：0 不大于计算量\n"
                           L"计算应同步库存：3 (向下取整)\n"},
      {"0.5 with zero stock pushed", Settings(1, 50, 0, 1), Reads({"1", "0", "0", "0", "0"}),
       kHead + L"统计库存信息：\n实际库存 1.00 订购量 0.00 待发货量 0.00 未付款 0.00 采购在途 0.00\n计算方式为：实际库存\n"
               L"计算库存量：1.00\n同步比例为：50%\n乘以百分比后库存：0.50\n最小同步库存：0 不大于计算量\n"
               L"计算应同步库存：0 (向下取整)\n已勾选同步零库存，会同步货品下架"},
      {"0.5 without", Settings(1, 50, 0, 0), Reads({"1", "0", "0", "0", "0"}),
       kHead + L"统计库存信息：\n实际库存 1.00 订购量 0.00 待发货量 0.00 未付款 0.00 采购在途 0.00\n计算方式为：实际库存\n"
               L"计算库存量：1.00\n同步比例为：50%\n乘以百分比后库存：0.50\n最小同步库存：0 不大于计算量\n"
               L"计算应同步库存：0 (向下取整)\n未勾选同步零库存，系统不会进行同步"},
      {"-2", Settings(2), Reads({"1", "2", "1", "0", "0"}),
       kHead + L"统计库存信息：\n实际库存 1.00 订购量 2.00 待发货量 1.00 未付款 0.00 采购在途 0.00\n"
               L"计算方式为：实际库存-订购量-待发货量\n计算库存量：-2.00\n同步比例为：100%\n最小同步库存：0 不大于计算量\n"
               L"计算结果小于等于0\n计算应同步库存：0\n未勾选同步零库存，系统不会进行同步"},
      {"minimum 5 on 2", Settings(1, 100, 5), Reads({"2", "0", "0", "0", "0"}),
       kHead + L"统计库存信息：\n实际库存 2.00 订购量 0.00 待发货量 0.00 未付款 0.00 采购在途 0.00\n计算方式为：实际库存\n"
               L"计算库存量：2.00\n同步比例为：100%\n最小同步库存：5 大于当前库存计算量，按照最小库存量计算\n计算应同步库存：5"},
      {"minimum 5 on 5", Settings(1, 100, 5), Reads({"5", "0", "0", "0", "0"}),
       kHead + L"统计库存信息：\n实际库存 5.00 订购量 0.00 待发货量 0.00 未付款 0.00 采购在途 0.00\n计算方式为：实际库存\n"
               L"计算库存量：5.00\n同步比例为：100%\n最小同步库存：5 不大于计算量\n计算应同步库存：5 (向下取整)\n"},
      {"SaveStock -3 on 4", Settings(1, 100, 0, 0, -3), Reads({"4", "0", "0", "0", "0"}),
       kHead + L"统计库存信息：\n实际库存 4.00 订购量 0.00 待发货量 0.00 未付款 0.00 采购在途 0.00\n计算方式为：实际库存\n"
               L"计算库存量：4.00\n库存锁定量：-3\n扣减锁定量后库存：7.00\n同步比例为：100%\n最小同步库存：0 不大于计算量\n"
               L"计算应同步库存：7 (向下取整)\n"},
      {"unmatched", unmatched, Reads({"9", "0", "0", "0", "0"}),
       L"系统商家编码：\n平台规格编码：SK1\n未匹配系统内货品!系统不会进行同步\n"},
      {"no warehouse", noHouses, Reads({"9", "0", "0", "0", "0"}), kHead + L"未选择任何仓库!系统不会进行同步\n"},
      {"defective and blocked", Settings(1), Reads({"7", "0", "0", "0", "0"}, 1, 2),
       kHead + L"存在 1 个残次品仓库被选中，不会纳入计算\n存在 2 个已停用仓库被选中，停用仓库会被纳入计算\n" + kFigures7 +
           L"计算库存量：7.00\n同步比例为：100%\n最小同步库存：0 不大于计算量\n计算应同步库存：7 (向下取整)\n"},
      {"mode 7", Settings(7), Reads({"7", "1", "1", "1", "1"}),
       kHead + L"统计库存信息：\n实际库存 7.00 订购量 1.00 待发货量 1.00 未付款 1.00 采购在途 1.00\n计算方式为：计算库存量：7.00\n"
               L"同步比例为：100%\n最小同步库存：0 不大于计算量\n计算应同步库存：7 (向下取整)\n"},
      {"pack", pack, Reads({"0", "0", "0", "0", "0"}, 0, 0, "4"),
       kHead + L"所选平台货品对应系统内货品为组合装\n计算方式为：实际库存-订购量-待发货量+采购在途\n计算库存量：4.00\n"
               L"同步比例为：100%\n最小同步库存：0 不大于计算量\n计算应同步库存：4 (向下取整)\n"},
      // Beyond 32 bits the integer part stays exact.
      {"large", Settings(1), Reads({"5000000000.75", "0", "0", "0", "0"}),
       kHead + L"统计库存信息：\n实际库存 5000000000.75 订购量 0.00 待发货量 0.00 未付款 0.00 采购在途 0.00\n"
               L"计算方式为：实际库存\n计算库存量：5000000000.75\n同步比例为：100%\n最小同步库存：0 不大于计算量\n"
               L"计算应同步库存：5000000000 (向下取整)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The whole text is compared, line breaks included. The texts that end with the raised minimum
    // or the zero stock line have no final line break.
    EXPECT_EQ(W::StockSyncCheckText(c.s, c.reads), c.text);
  }
}

class StockCheckOnServer : public MatchesOnServer {};

TEST_F(StockCheckOnServer, TheStoredWarehouseListReachesStatementsOnlyAsItsIntegers) {
  // The stored list starts with a usable 1, so the check still has a warehouse to count after the
  // rest is dropped.
  Exec("UPDATE g_api_specmatch SET WarehouseIDList='1,2); DROP TABLE g_api_specmatch; --' WHERE RecID=72001");
  std::wstring shown;
  boxes_.ExpectMessageBox(win::IDOK).Text(L"无效的记录！");
  Run("ApiGoodsMatchSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const htmlayout::dom::element list = List(w);
    const htmlayout::dom::element second = Row(list, 72002);
    // Without its rec_id the row names no record, which brings up the first expected message.
    second.remove_attribute(L"rec_id");
    Menu(w, second, L"#mnu_check_stock");
    htmlayout::input::Click(second, htmlayout::CONTROL_KEY_PRESSED);  // off again
    qvview::Pump();
    Tick(list, {72001});
    // Only the caption is fixed here; the text is read from the recorded boxes after the run.
    boxes_.ExpectMessageBox(win::IDOK).Before([] {}).Caption(L"雀洛管理系统");
    Menu(w, Row(list, 72001), L"#mnu_check_stock");
  });
  const auto boxes = boxes_.Boxes();
  // back() on an empty vector is undefined, so the test stops here if no box was shown.
  ASSERT_FALSE(boxes.empty());
  shown = boxes.back().text;
  // rfind from position 0 finds only a match at the very start, so this checks the beginning of
  // the text and leaves the figures, which depend on the demo's stock, open.
  EXPECT_EQ(shown.rfind(L"系统商家编码：6972001000001\n平台规格编码：6972001000001\n统计库存信息：", 0), 0u) << qv::WideToUtf8(shown);
  // "2); DROP ..." is no integer: both counts and the sums get "1".
  const auto counts = Sent("FROM g_cfg_warehouselist WHERE WarehouseID IN(");
  // One count for the defective warehouses and one for the stopped ones.
  ASSERT_EQ(counts.size(), 2u);
  for (const DtiRequest& q : counts) EXPECT_NE(q.sql.find("IN(1) AND"), std::string::npos) << q.sql;
  EXPECT_EQ(Sent("w.WarehouseID in (1)").size(), 1u);
  for (const char* table : {"g_cfg_warehouselist", "g_stock_spec"})
    for (const DtiRequest& q : Sent(table)) EXPECT_EQ(q.sql.find("DROP"), std::string::npos) << q.sql;
  // The table still exists and still holds the record.
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_api_specmatch WHERE RecID=72001"), "1");
}

}  // namespace
}  // namespace qvtest
