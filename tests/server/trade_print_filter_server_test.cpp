// The print centre's filter panel on the private MariaDB with the demo data (orders
// 7401-7406 paid in September): goods conditions met in the session's own tables, the
// combination-pack stand-in, two sessions filtering at once, and a saved preset.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "goods/picker_fixture.h"
#include "orders/common/goods_condition_set.h"
#include "services/trade_utils/order_dialog_params.h"
#include "support/stand_in_windows.h"
#include "widgets/decorators/after_bind.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class TradePrintFilterOnServer : public PickerOnServer {
 protected:
  // The row decorators the program registers at start-up run on every list page.
  static void SetUpTestSuite() {
    PickerOnServer::SetUpTestSuite();
    RegisterAfterBindHandlers();
  }
  void TearDown() override {
    ExecuteWithValues(s_, "delete from g_cfg_filter where Name='QV九月浙江'");
    ExecuteWithValues(s_, "delete from g_cfg_sys where CfgKey like 'user_filter_print_%QV九月浙江'");
    PickerOnServer::TearDown();
  }
  static element List(htmlayout::CCoolWindow* w) { return Find(w, L"#trade_list"); }
  static std::vector<int> Sorted(htmlayout::CCoolWindow* w) {
    std::vector<int> ids = Ids(List(w));
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  static void Click(htmlayout::CCoolWindow* w, const wchar_t* sel) {
    EXPECT_TRUE(in::Click(Find(w, sel))) << qv::WideToUtf8(sel);
    qvview::Pump();
  }
  static void Pick(htmlayout::CCoolWindow* w, const wchar_t* sel, const wchar_t* text) {
    Find(w, sel).set_value(json::value(text));
  }
  // September's payments: the demo orders of the panel alone.
  static void September(htmlayout::CCoolWindow* w) {
    Click(w, L"#btn_sort_reset");
    Pick(w, L"#begin_date", L"2026-09-01");
    Pick(w, L"#end_date", L"2026-09-30");
  }
  static void ChooseIn(htmlayout::CCoolWindow* w, const wchar_t* list, const std::wstring& text) {
    for (const element& o : Find(w, list).select_all(L"option"))
      if (o.text() == text) {
        EXPECT_TRUE(in::Click(o));
        return;
      }
    ADD_FAILURE() << "no option " << qv::WideToUtf8(text);
  }
  // Runs `act` in the window the next step opens over the print centre (the active one).
  static void InDialog(const std::string& name, std::function<void(htmlayout::CCoolWindow*)> act) {
    PostGuiTask([name, act] {
      auto* d = reinterpret_cast<htmlayout::CCoolWindow*>(
          win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
      if (!d || GetWindowRegistryName(d) != name) {
        ADD_FAILURE() << name << " is not the active window";
        return;
      }
      act(d);
      if (d->ModalResult == -1) win::PostMessageW(d->hwnd(), win::WM_CLOSE, 0, 0);
    });
  }
  static void PickGoods(StandInWindows& standIns, GoodsConditionRows rows) {
    standIns.Register("TradeGoodsSelectWindow", 1, [rows](const StandInRun&, void* p) {
      *static_cast<GoodsConditionPickParams*>(p)->mapspec = rows;
    });
  }
};

TEST_F(TradePrintFilterOnServer, GoodsConditionPaymentRangeAndProvinceFindTheDemoOrders) {
  StandInWindows standIns;
  PickGoods(standIns, {{71, {1, 1}}});
  Run("TradePrintWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    September(w);
    Click(w, L"#btn_sort");
    EXPECT_EQ(Sorted(w), (std::vector<int>{7401, 7402, 7403, 7404, 7405, 7406}));

    Click(w, L"#btn_select_goods");
    EXPECT_EQ(Find(w, L"#txt_goodsinfo").text(), L"已经选择1个货品");
    ChooseIn(w, L"#sel_province", L"浙江省");
    Click(w, L"#btn_sort");
    EXPECT_EQ(Sorted(w), (std::vector<int>{7401, 7402}));
    // 等于 1 finds the order holding one only.
    PickGoods(standIns, {{71, {0, 1}}});
    Click(w, L"#btn_select_goods");
    Click(w, L"#btn_sort");
    EXPECT_EQ(Sorted(w), (std::vector<int>{7402}));
  });
}

TEST_F(TradePrintFilterOnServer, GoodsConditionQueriesRunOnTheServerByRelation) {
  const auto has = [](const std::vector<int>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
  };
  const GoodsConditionRows both = {{1, {1, 1}}, {71, {1, 1}}};
  // Both goods: only 7401 holds SKU 71 and SKU 1.
  std::vector<int> ids =
      FindGoodsConditionOrders(BuildGoodsConditionQuery({both, 0, 0}, GoodsConditionDesk::PrintCentre).sql);
  EXPECT_EQ(ids, (std::vector<int>{7401}));
  // Either goods.
  ids = FindGoodsConditionOrders(BuildGoodsConditionQuery({both, 1, 0}, GoodsConditionDesk::PrintCentre).sql);
  EXPECT_TRUE(has(ids, 7401) && has(ids, 7402) && has(ids, 7406) && has(ids, 7301) && !has(ids, 7403));
  // Only SKU 71 and nothing else.
  ids = FindGoodsConditionOrders(
      BuildGoodsConditionQuery({{{71, {1, 1}}}, 0, 1}, GoodsConditionDesk::PrintCentre).sql);
  EXPECT_EQ(ids, (std::vector<int>{7402}));
  // Nothing outside the two goods: 7301 holds SKU 1 alone, 7406 holds SKU 4 too.
  ids = FindGoodsConditionOrders(BuildGoodsConditionQuery({both, 1, 1}, GoodsConditionDesk::PrintCentre).sql);
  EXPECT_TRUE(has(ids, 7401) && has(ids, 7402) && has(ids, 7301));
  EXPECT_FALSE(has(ids, 7406) || has(ids, 7403));
}

TEST_F(TradePrintFilterOnServer, IncludeExcludePositionGroupsAndPacksAgainstTheTables) {
  Run("TradePrintWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // A goods number and a class: only the order meeting both.
    September(w);
    in::SetEditValue(Find(w, L"#edt_filter_specbarcode"), L"QV0032");
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#select_class"), json::value(1)));
    Click(w, L"#btn_sort");
    EXPECT_EQ(Sorted(w), (std::vector<int>{7401}));

    // Class 7 alone, and only orders all of whose goods are of class 7.
    September(w);
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#select_class"), json::value(7)));
    Click(w, L"#btn_sort");
    EXPECT_EQ(Sorted(w), (std::vector<int>{7401, 7402}));
    EXPECT_TRUE(in::Check(Find(w, L"#chk_bonlyclassbrand"), true));
    Click(w, L"#btn_sort");
    EXPECT_EQ(Sorted(w), (std::vector<int>{7402}));

    September(w);
    in::SetEditValue(Find(w, L"#edt_nothave_goodsname"), L"速干");
    Click(w, L"#btn_sort");
    EXPECT_EQ(Sorted(w), (std::vector<int>{7403, 7404, 7405, 7406}));

    // "仅包含": every line in the groups; 7401's SKU 71 has no position, 7405's SKU 7 is in group 2.
    September(w);
    ChooseIn(w, L"#sel_posgroup", L"杭州拣货区");
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#posgroup_state"), json::value(1)));
    Click(w, L"#btn_sort");
    EXPECT_EQ(Sorted(w), (std::vector<int>{7404, 7406}));
    // "包含": some line in the groups.
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#posgroup_state"), json::value(0)));
    Click(w, L"#btn_sort");
    EXPECT_EQ(Sorted(w), (std::vector<int>{7401, 7404, 7405, 7406}));

    // The pack ordered whole, and with the loose members that make one up.
    September(w);
    in::SetEditValue(Find(w, L"#edt_fitspecbarcode"), L"6900001000069");
    EXPECT_TRUE(in::Check(Find(w, L"#chk_noinccollect_fit"), true));
    Click(w, L"#btn_sort");
    EXPECT_EQ(Sorted(w), (std::vector<int>{7404}));
    EXPECT_TRUE(in::Check(Find(w, L"#chk_noinccollect_fit"), false));
    Click(w, L"#btn_sort");
    EXPECT_EQ(Sorted(w), (std::vector<int>{7404, 7405}));

    in::SetEditValue(Find(w, L"#edt_fitspecbarcode"), L"NO-SUCH");
    boxes_.ExpectMessageBox(win::IDOK).Text(
        L"按照组合装条件筛选失败,请重试或者去掉相关条件:\r\n组合装编码不存在:NO-SUCH");
    Click(w, L"#btn_sort");
    EXPECT_EQ(Sorted(w), (std::vector<int>{7404, 7405}));
  });
}

TEST_F(TradePrintFilterOnServer, HandlingDaysAndSortKeysRunWithTheirCount) {
  Run("TradePrintWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    September(w);
    in::SetEditValue(Find(w, L"#handledays_min"), L"1");
    EXPECT_TRUE(in::Check(Find(w, L"#sort_by_goodstypecount"), true));
    EXPECT_TRUE(in::Check(Find(w, L"#sort_by_goodstypecount_desc"), true));
    Click(w, L"#btn_sort");
    const std::vector<int> ids = Ids(List(w));
    ASSERT_EQ(ids.size(), 6u);
    // 7405 holds three kinds of goods, 7402 one.
    EXPECT_EQ(ids.front(), 7405);
    EXPECT_EQ(ids.back(), 7402);
    EXPECT_EQ(List(w).get_attribute_int(L"total_count_value", -1), 6);

    // Nobody's order waits a thousand days.
    in::SetEditValue(Find(w, L"#handledays_min"), L"1000");
    Click(w, L"#btn_sort");
    EXPECT_TRUE(Ids(List(w)).empty());
  });
}

TEST_F(TradePrintFilterOnServer, TwoSessionsFilterAtOnceAndEachPagesItsOwnOrders) {
  soci::session clerk;
  soci::dti::OpenSession(clerk, peer_->Parameters("account=demo pass='demo-clerk'", "zhangmin"));
  // As every server session of the program: the row decorators name their columns so.
  clerk.uppercase_column_names(true);
  Run("TradePrintWindow", nullptr, [&](htmlayout::CCoolWindow* a) {
    September(a);
    in::SetEditValue(Find(a, L"#edt_filter_specbarcode"), L"QV0032");
    Click(a, L"#btn_sort");
    EXPECT_EQ(Sorted(a), (std::vector<int>{7401, 7402}));

    // Another workstation's session fills its own include table meanwhile.
    SetThreadDbSession(&clerk);
    InDialog("TradePrintWindow", [&](htmlayout::CCoolWindow* b) {
      September(b);
      in::SetEditValue(Find(b, L"#edt_filter_specbarcode"), L"QV0002");
      Click(b, L"#btn_sort");
      EXPECT_EQ(Sorted(b), (std::vector<int>{7404, 7405, 7406}));
    });
    RunWindowModalByName("TradePrintWindow", a->hwnd(), nullptr, nullptr);
    SetThreadDbSession(&s_);

    // Paging the first list again reads the first session's table.
    Click(a, L"#btn_refresh");
    EXPECT_EQ(Sorted(a), (std::vector<int>{7401, 7402}));
  });
  clerk.close();
}

TEST_F(TradePrintFilterOnServer, APresetSavedRestoresInANewWindowAndRuns) {
  StandInWindows standIns;
  PickGoods(standIns, {{71, {1, 1}}});
  Run("TradePrintWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    September(w);
    ChooseIn(w, L"#sel_province", L"浙江省");
    Click(w, L"#btn_select_goods");
    InDialog("FeedBackWindow", [](htmlayout::CCoolWindow* p) {
      in::SetEditValue(Find(p, L"#input_text"), L"QV九月浙江");
      in::Click(Find(p, L"#btn_save"));
    });
    Click(w, L"#btn_save_filter");
  });
  EXPECT_EQ(Column("SELECT CfgValue FROM g_cfg_sys WHERE CfgKey='user_filter_print_btn_1_QV九月浙江'"),
            (std::vector<std::string>{"1"}));
  Run("TradePrintWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    element tag;
    for (const element& s : Find(w, L"#div_filter").select_all(L"span[filter]"))
      if (s.text() == L"QV九月浙江") tag = s;
    ASSERT_TRUE(tag);
    EXPECT_TRUE(in::Click(tag));
    qvview::Pump();
    EXPECT_EQ(Find(w, L"#txt_goodsinfo").text(), L"已经选择1个货品");
    Click(w, L"#btn_sort");
    EXPECT_EQ(Sorted(w), (std::vector<int>{7401, 7402}));
  });
}

}  // namespace
}  // namespace qvtest
