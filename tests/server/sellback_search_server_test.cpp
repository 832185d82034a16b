// The return search opened by name on the developer's server with its demo returns:
// a tree node, a review sent back and a JD return withdrawn at its WMS.
#include <gtest/gtest.h>

#include "aftersales/sellback_search_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

using SellbackSearchServer = SellbackSearchOnServer;

TEST_F(SellbackSearchServer, TheNodeAwaitingTheParcelListsTheDemoReturns) {
  std::vector<int> all, waiting;
  Run("SellbackSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    all = Demo(List(w));
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sellback_tree"), json::value(1)));
    qvview::Pump();
    waiting = Demo(List(w));
  });
  EXPECT_EQ(all.size(), 21u);
  EXPECT_EQ(waiting, (std::vector<int>{28419, 28403, 28402}));
}

TEST_F(SellbackSearchServer, ADemoReturnGoesBackToReview) {
  Run("SellbackSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Only(w, 28403);
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定驳回审核退换单[RB2026121828403]");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"驳回审核该退换单成功!");
    Menu(w, Row(List(w), 28403), L"#menu_sellback_chk_writeoff");
  });
  EXPECT_EQ(Status(28403), "4");
  EXPECT_EQ(LastLog(28403), "退换单驳回审核:RB2026121828403");
  EXPECT_TRUE(Commands().empty());
}

TEST_F(SellbackSearchServer, AJdReturnInNineIsCancelledAtItsWmsAndBackInReview) {
  Run("SellbackSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Only(w, 28411);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"取消成功");
    Menu(w, Row(List(w), 28411), L"#mnu_cancel_sellback");
  });
  EXPECT_EQ(Status(28411), "4");
  EXPECT_EQ(LastLog(28411), "取消外部退货单:RB2026121828411");
  const std::vector<std::string> sent = Commands();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].substr(0, 14), "cancel_wms_ro(");
}

}  // namespace
}  // namespace qvtest
