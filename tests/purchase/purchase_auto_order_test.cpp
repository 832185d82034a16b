// The smart purchase suggestions on warehouses and SKUs of the cases' own: the days and
// alarm counts, the provider tree, the hand-over to the order editor and the refusal of
// a stored condition that is not one.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "goods/picker_fixture.h"
#include "platform/htmlayout/events.h"
#include "purchase/purchase_auto/purchase_auto_window.h"
#include "purchase/purchase_auto_order/purchase_auto_order_window.h"
#include "services/basic_tools/sys_config.h"
#include "support/stand_in_windows.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Warehouse 25901 holds the five figure SKUs, 25902 the 120 of the paging case.
class PurchaseAutoOrder : public PickerOnServer {
 protected:
  // The base class comes first because Exec works through the s_ that it provides. The fixture
  // lays down one row set for all cases, and each case then varies the stored condition and
  // settings.
  void SetUp() override {
    PickerOnServer::SetUp();
    // The ids below are fixed, so rows left by a run that ended before its TearDown would collide
    // with the inserts. Clearing them first makes the setup repeatable.
    TearDownRows();
    Exec("INSERT INTO g_cfg_warehouselist (WarehouseID, WarehouseName, WarehouseType, bBlockUp) VALUES "
         "(25901, '智能采购甲仓', 0, 0), (25902, '智能采购乙仓', 0, 0)");
    Exec("INSERT INTO g_cfg_providerlist (ProviderID, ProviderNO, ProviderName, bBlockUp) VALUES "
         "(25901, 'ZN25901', '智能采购甲', 0), (25902, 'ZN25902', '智能采购乙', 0)");
    // The goods row is blocked while its SKUs are not. The cases still expect suggestions, so the
    // goods' own flag must not filter the list.
    Exec("INSERT INTO g_goods_goodslist (GoodsID, ClassID, GoodsNO, GoodsName, bBlockUp) VALUES "
         "(25901, 1, 'ZN25901', '智能采购演示', 1)");
    Exec("INSERT INTO g_goods_goodsspec (SpecID, GoodsID, SpecName, SpecBarcode, bBlockUp) "
         "SELECT 25900 + n, 25901, CONCAT('规格', n), CONCAT('ZN2590', n), 0 FROM "
         "(SELECT 1 n UNION SELECT 2 UNION SELECT 3 UNION SELECT 4 UNION SELECT 5) t");
    // SpecID, alarm, alarm days, stock, to send, ordered, on the way
    Exec("INSERT INTO g_stock_spec (RecID, WarehouseID, SpecID, AlarmCount, AlarmDays, Stock, SndCount, OrderCount, "
         "OnwayCount) VALUES (25901, 25901, 25901, 30, 10, 20, 5, 0, 10), (25902, 25901, 25902, 0, 0, 2, 9, 4, 1), "
         "(25903, 25901, 25903, 7.5, 0, 0, 0, 0, 0), (25904, 25901, 25904, 0, 0, 0, 0, 3, 0), "
         "(25905, 25901, 25905, 0, 0, 6, 4, 0, 0)");
    // SKU 25901 has two providers, at 8 and at 6, and 25902 has one. SKUs 25903 to 25905 have
    // none, which is why 25904 turns up under the tree's value -1.
    Exec("INSERT INTO g_goods_provider (RecID, ProviderID, SpecID, Price, ProviderGoodsNO) VALUES "
         "(25901, 25901, 25901, 8, 'JA-1'), (25902, 25902, 25901, 6, 'YI-1'), (25903, 25902, 25902, 9, 'YI-2')");
    // With these keys gone a case starts from unset settings, and an unset negative-purchase
    // setting has to behave like 0: SKU 25905 with 4 - 6 = -2 stays off the list.
    Exec("DELETE FROM g_cfg_sys WHERE CfgKey IN ('purchase_condition', 'purchase_auto_order_negative_purchase', "
         "'trade_bPurchaseOrderImage')");
  }
  void TearDown() override {
    TearDownRows();
    Exec("DELETE FROM g_cfg_sys WHERE CfgKey IN ('purchase_condition', 'purchase_auto_order_negative_purchase', "
         "'trade_bPurchaseOrderImage')");
    PickerOnServer::TearDown();
  }
  // Stock rows go by warehouse and SKUs by goods id, so the 120 rows of the paging case are
  // covered without a range of their own. New rows need one of these keys, or a delete added here.
  void TearDownRows() {
    Exec("DELETE FROM g_goods_provider WHERE RecID BETWEEN 25901 AND 25903");
    Exec("DELETE FROM g_stock_spec WHERE WarehouseID IN (25901, 25902)");
    Exec("DELETE FROM g_goods_goodsspec WHERE GoodsID=25901");
    Exec("DELETE FROM g_goods_goodslist WHERE GoodsID=25901");
    Exec("DELETE FROM g_cfg_providerlist WHERE ProviderID IN (25901, 25902)");
    Exec("DELETE FROM g_cfg_warehouselist WHERE WarehouseID IN (25901, 25902)");
  }
  void Exec(const std::string& sql) { ExecuteWithValues(s_, sql); }
  void Condition(const std::string& json) { BasicTools::SetSysConfig("purchase_condition", json); }
  void Setting(const char* key, int v) { BasicTools::SetSysConfig(key, std::to_string(v)); }

  // Cases copy what they need into locals inside `act` and compare after Open has returned, so the
  // comparisons don't depend on the window's elements.
  int Open(std::function<void(htmlayout::CCoolWindow*)> act) {
    return Run("PurchaseAutoOrderWindow", nullptr, std::move(act));
  }
  static element List(htmlayout::CCoolWindow* w) { return Find(w, L"#auto_list"); }
  // SKU id -> 采购量 of the cases' SKUs shown.
  static std::map<int, std::wstring> Counts(htmlayout::CCoolWindow* w) {
    std::map<int, std::wstring> out;
    for (int id : Ids(List(w))) {
      // The range takes in the paging SKUs 25750 to 25869 and the figure SKUs 25901 to 25905. Rows
      // of other goods are skipped, so they can't upset the exact map comparisons.
      if (id < 25750 || id > 25999) continue;
      const element cell = Row(List(w), id).find_first(L"[field=AllPurchaseCount]");
      // A row without the count cell yields "?", which fails the comparison visibly instead of
      // dropping the SKU from the map.
      out[id] = cell ? cell.text() : L"?";
    }
    return out;
  }
  // A missing attribute reads as an empty string, which differs from each mode name the cases
  // expect.
  static std::wstring Body(htmlayout::CCoolWindow* w, const wchar_t* attr) {
    const element body = w->root().find_first(L"body");
    const wchar_t* v = body ? body.get_attribute(attr) : nullptr;
    return v ? v : L"";
  }
  // The entries 0 and -1 and providers of other data fall outside the two ids and are left out.
  // Sorting makes the comparison independent of the tree's order, while a provider offered twice
  // would still show as a duplicate.
  static std::vector<int> TreeValues(htmlayout::CCoolWindow* w) {
    std::vector<int> out;
    for (const element& o : Find(w, L"#sel_provider").select_all(L"option"))
      if (o.get_attribute_int(L"value", 0) >= 25901 && o.get_attribute_int(L"value", 0) <= 25902)
        out.push_back(o.get_attribute_int(L"value", 0));
    std::sort(out.begin(), out.end());
    return out;
  }
  // Besides provider ids the tree takes 0, which lifts the filter, and -1, which lists the SKUs
  // that have no provider.
  static void Choose(htmlayout::CCoolWindow* w, int value) {
    const element option =
        Find(w, L"#sel_provider").find_first((L"option[value=\"" + std::to_wstring(value) + L"\"]").c_str());
    // A fatal assertion ends this helper but not the case that called it, so the steps after a
    // failed choice still run.
    ASSERT_TRUE(option) << value;
    EXPECT_TRUE(in::Click(option)) << value;
    qvview::Pump();
  }
  static void Click(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    EXPECT_TRUE(in::Click(Find(w, selector))) << qv::WideToUtf8(selector);
    qvview::Pump();
  }
  // The editor stands in and keeps "type|provider|warehouses|SpecID:Count ..." per run.
  void Editor() {
    // The parameter arrives as an untyped pointer and is read as the json::value the order editor
    // would be given. Everything is turned into text during the run, so nothing points into the
    // caller's data afterwards.
    standIns_.Register("PurchaseOrderWindow", 1, [this](const StandInRun&, void* p) {
      const auto* m = static_cast<const json::value*>(p);
      std::wstring lines;
      const json::value data = m->get_item("data");
      // Each line ends in a blank, the last one too, so expected texts need it as well: "25901:20
      // 25902:10 ".
      for (int i = 0; i < data.length(); ++i)
        lines += data.get_item(i).get_item("SpecID").to_string() + L":" +
                 data.get_item(i).get_item("Count").to_string() + L" ";
      opened_.push_back(m->get_item("type").to_string() + L"|" + m->get_item("provider_id").to_string() + L"|" +
                        m->get_item("warehouse_id").to_string() + L"|" + lines);
    });
  }
  // The statements are strung together connection by connection, and within a connection in the
  // order it recorded them.
  std::vector<std::string> AllSent() {
    std::vector<std::string> out;
    for (const auto& c : peer_->Connections())
      for (const auto& q : c.decoded) out.push_back(q.sql);
    return out;
  }
  // The statements sent since `mark` (a size of AllSent) that hold `part`.
  std::vector<std::string> SentHolding(const std::string& part, std::size_t mark = 0) {
    const std::vector<std::string> all = AllSent();
    std::vector<std::string> out;
    for (std::size_t i = mark; i < all.size(); ++i)
      if (all[i].find(part) != std::string::npos) out.push_back(all[i]);
    return out;
  }

  StandInWindows standIns_;
  // One entry per editor run, in order of opening. GoogleTest builds a new fixture object for each
  // case, so the list starts empty.
  std::vector<std::wstring> opened_;
};

// Worked for the first condition: 25901 needs 30 / 10 x 15 = 45, plus 5 to send, less 20 in stock
// and 10 on the way, giving 20. 25902 gives 9 + 4 - 2 - 1 = 10 and 25904 its 3 ordered. 25903 has
// 0 alarm days and adds nothing, and 25905 comes to -2 and is not listed.
TEST_F(PurchaseAutoOrder, TheDaysAndAlarmCountsFollowTheCondition) {
  struct Case {
    const char* what;
    std::string condition;
    int negative;
    // The whole map is compared, so a SKU missing here is also asserted not to be listed. In the
    // AND case that covers 25904, which has 3 ordered but nothing to send; under OR it returns,
    // next to 25901 with 5 - 20 - 10 = -25.
    std::map<int, std::wstring> counts;
  } cases[] = {
      {"15 days of 30 over 10 days, less stock and goods on the way, plus what is to send",
       R"({"nType":0,"PurchaseDay":15,"WarehouseIDList1":"25901"})", 0,
       {{25901, L"20"}, {25902, L"10"}, {25904, L"3"}}},
      {"only the reviewed orders' shortage, no replenishment", R"({"nType":1,"bSndCount":1,"WarehouseIDList2":"25901"})",
       0, {{25902, L"6"}}},
      {"replenished to the whole alarm stock of 7.5: CEILING adds 8",
       R"({"nType":1,"bAlarmCount":1,"bAlarmPrepareCount":100,"WarehouseIDList2":"25901"})", 0, {{25903, L"8"}}},
      {"something still to send is required (AND)",
       R"({"nType":1,"bSndCount":1,"bOrderCount":1,"bwaittosendcount":1,"WarehouseIDList2":"25901"})", 0,
       {{25902, L"10"}}},
      {"negative purchases allowed: whatever is still to send is listed (OR)",
       R"({"nType":1,"bSndCount":1,"bOrderCount":1,"bwaittosendcount":1,"WarehouseIDList2":"25901"})", 1,
       {{25901, L"-25"}, {25902, L"10"}, {25904, L"3"}, {25905, L"-2"}}},
  };
  for (const Case& c : cases) {
    Condition(c.condition);
    // Written in every round, also when 0, so that the value of an earlier round can't carry over.
    Setting("purchase_auto_order_negative_purchase", c.negative);
    std::map<int, std::wstring> counts;
    std::wstring show, sel;
    Open([&](htmlayout::CCoolWindow* w) {
      counts = Counts(w);
      show = Body(w, L"show_mode");
      sel = Body(w, L"sel_mode");
    });
    EXPECT_EQ(counts, c.counts) << c.what;
    EXPECT_EQ(show, L"none") << c.what;
    EXPECT_EQ(sel, L"nosel") << c.what;
  }
}

// The steps run in one window because each choice has to replace the previous filter: provider
// 25902, then no provider, then all.
TEST_F(PurchaseAutoOrder, TheProviderTreeNarrowsTheListAndHandsItsLinesToTheEditor) {
  Condition(R"({"nType":0,"PurchaseDay":15,"WarehouseIDList1":"25901"})");
  Editor();
  // One box is expected for two presses of the order button. It belongs to the press under -1,
  // where no provider is named; with 25902 chosen the order goes straight to the editor.
  boxes_.ExpectMessageBox(win::IDYES).Text(L"未指定供货商，使用默认供货商？");
  std::vector<int> tree;
  std::map<int, std::wstring> second, unknown, all;
  std::wstring showAll, showOne;
  Open([&](htmlayout::CCoolWindow* w) {
    tree = TreeValues(w);
    Choose(w, 25902);
    second = Counts(w);
    showOne = Body(w, L"show_mode");
    Click(w, L"#btn_purchase_order");
    Choose(w, -1);
    unknown = Counts(w);
    Click(w, L"#btn_purchase_order");
    Choose(w, 0);
    all = Counts(w);
    showAll = Body(w, L"show_mode");
  });
  // the tree offers the providers of the suggested SKUs only
  EXPECT_EQ(tree, (std::vector<int>{25901, 25902}));
  // 25902 supplies both SKUs, though 25901 has another provider too. Narrowing selects rows and
  // leaves the counts as they were.
  EXPECT_EQ(second, (std::map<int, std::wstring>{{25901, L"20"}, {25902, L"10"}}));
  EXPECT_EQ(unknown, (std::map<int, std::wstring>{{25904, L"3"}}));
  // Back at 0 the three suggestions 25901, 25902 and 25904 return, which shows that the earlier
  // choices dropped nothing for good.
  EXPECT_EQ(all.size(), 3u);
  EXPECT_EQ(showOne, L"normal");
  EXPECT_EQ(showAll, L"none");
  EXPECT_EQ(opened_, (std::vector<std::wstring>{L"auto|25902|25901|25901:20 25902:10 ", L"auto|-1|25901|25904:3 "}));
}

TEST_F(PurchaseAutoOrder, EverySuggestionOfEveryPageGoesToTheEditor) {
  // The recursion counts from 0 to 119, giving SKUs 25750 to 25869. They hang on goods 25901, so
  // TearDownRows finds them.
  Exec("INSERT INTO g_goods_goodsspec (SpecID, GoodsID, SpecName, SpecBarcode, bBlockUp) "
       "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 119) "
       "SELECT 25750 + i, 25901, '批量', CONCAT('ZNP', 25750 + i), 0 FROM n");
  // Just the order count is set, so each SKU's suggestion is the 2 ordered pieces, whatever the
  // number of days.
  Exec("INSERT INTO g_stock_spec (RecID, WarehouseID, SpecID, OrderCount) "
       "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 119) "
       "SELECT 25750 + i, 25902, 25750 + i, 2 FROM n");
  Condition(R"({"nType":0,"PurchaseDay":7,"WarehouseIDList1":"25902"})");
  Editor();
  boxes_.ExpectMessageBox(win::IDYES).Text(L"未指定供货商，使用默认供货商？");
  std::size_t shown = 0;
  std::wstring total;
  Open([&](htmlayout::CCoolWindow* w) {
    Choose(w, -1);
    shown = Counts(w).size();
    total = Find(w, L"#total_count").text();
    Click(w, L"#btn_purchase_order");
  });
  Exec("DELETE FROM g_stock_spec WHERE WarehouseID=25902");
  // The list shows 30 of the 120 rows, so an editor fed from the visible rows would receive a
  // quarter of them. The total and the hand-over must both cover all four pages.
  EXPECT_EQ(shown, 30u);
  EXPECT_EQ(total, L"120");
  ASSERT_EQ(opened_.size(), 1u);
  std::wstring expected = L"auto|-1|25902|";
  // The expected text runs in ascending SKU order, so the order of the lines is checked along with
  // their completeness.
  for (int i = 0; i < 120; ++i) expected += std::to_wstring(25750 + i) + L":2 ";
  EXPECT_EQ(opened_[0], expected);
}

// bSelProvider switches sel_mode to "sel" and puts a provider into each row that has one. For
// 25901 that is 25902, whose price of 6 beats 8.
TEST_F(PurchaseAutoOrder, TheProcedureChoosesTheCheapestProviderAndTheTreeComesFromItsRows) {
  Condition(R"({"nType":1,"bSndCount":1,"bOrderCount":1,"bAlarmCount":1,"bAlarmPrepareCount":200,)"
            R"("bSelProvider":1,"WarehouseIDList2":"25901"})");
  Editor();
  std::map<int, std::wstring> first, chosen;
  std::wstring provider, sel, pageBar;
  std::vector<int> tree;
  Open([&](htmlayout::CCoolWindow* w) {
    first = Counts(w);
    const element cell = Row(List(w), 25901).find_first(L"[field=ProviderName]");
    provider = cell ? cell.text() : L"?";
    sel = Body(w, L"sel_mode");
    tree = TreeValues(w);
    Choose(w, 25901);
    chosen = Counts(w);
    Click(w, L"#btn_purchase_order");
  });
  // 25901: 5 to send + CEILING(2 x 30) - 20 - 10; 25903: CEILING(2 x 7.5)
  EXPECT_EQ(first, (std::map<int, std::wstring>{{25901, L"35"}, {25902, L"10"}, {25903, L"15"}, {25904, L"3"}}));
  EXPECT_EQ(provider, L"智能采购乙");
  EXPECT_EQ(sel, L"sel");
  EXPECT_EQ(tree, (std::vector<int>{25901, 25902}));
  // Provider 25901 still finds SKU 25901, although the row names the cheaper 25902. The tree
  // filters by who can supply a SKU, and the editor is given the provider chosen in the tree.
  EXPECT_EQ(chosen, (std::map<int, std::wstring>{{25901, L"35"}}));
  EXPECT_EQ(opened_, (std::vector<std::wstring>{L"auto|25901|25901|25901:35 "}));
}

TEST_F(PurchaseAutoOrder, AStoredConditionThatIsNoneReachesNoStatement) {
  // In turn: broken JSON, a warehouse list that is more than ids, type 1 with its own list empty
  // although the other type's is filled, and a list stored as a number instead of a string. Each
  // must end in the message and an empty list.
  const char* bad[] = {
      "{", R"({"nType":0,"PurchaseDay":7,"WarehouseIDList1":"25901) OR (1=1"})",
      R"({"nType":1,"WarehouseIDList1":"25901","WarehouseIDList2":""})",
      R"({"nType":0,"PurchaseDay":7,"WarehouseIDList1":25901})",
  };
  for (const char* text : bad) {
    Condition(text);
    // The mark is taken anew in each round, so the search below looks at what this opening sent.
    const std::size_t mark = AllSent().size();
    boxes_.ExpectMessageBox(win::IDOK).Text(L"智能采购条件有误，请重新设置");
    std::vector<int> shown;
    Open([&](htmlayout::CCoolWindow* w) { shown = Ids(List(w)); });
    EXPECT_TRUE(shown.empty()) << text;
    EXPECT_TRUE(SentHolding("V_PurchaseAlarmList", mark).empty()) << text;
  }
  // Without a mark this searches everything recorded for the case.
  EXPECT_TRUE(SentHolding("1=1").empty());
}

// The picture setting is on for both conditions, so the differing result comes from nType alone.
// Choosing a provider adds the second kind of statement, the per-provider list.
TEST_F(PurchaseAutoOrder, SortingByBrandFollowsThePictureSettingOutsideTheDaysList) {
  Setting("trade_bPurchaseOrderImage", 1);
  struct Case {
    const char* condition;
    bool sorted;
  } cases[] = {
      {R"({"nType":0,"PurchaseDay":15,"WarehouseIDList1":"25901"})", false},
      {R"({"nType":1,"bSndCount":1,"WarehouseIDList2":"25901"})", true},
  };
  for (const Case& c : cases) {
    Condition(c.condition);
    const std::size_t mark = AllSent().size();
    std::map<int, std::wstring> counts;
    Open([&](htmlayout::CCoolWindow* w) {
      counts = Counts(w);
      Choose(w, 25902);
    });
    // A filled list shows that the condition was accepted; otherwise a missing sort order would
    // prove nothing.
    EXPECT_FALSE(counts.empty()) << c.condition;
    const auto lists = SentHolding("FROM V_PurchaseAlarmList", mark);
    const auto providers = SentHolding("V_PurchaseAutoList vp", mark);
    ASSERT_FALSE(lists.empty());
    // This has to be fatal, because back() on an empty vector below is undefined.
    ASSERT_FALSE(providers.empty());
    // A window may send several statements on this view, so one sorted statement is enough where
    // sorting is expected, and not a single one may be sorted where it isn't.
    EXPECT_EQ(std::any_of(lists.begin(), lists.end(),
                          [](const std::string& q) { return q.find("ORDER BY Brand DESC") != std::string::npos; }),
              c.sorted)
        << c.condition;
    // every per-provider list is sorted
    EXPECT_NE(providers.back().find("ORDER BY Brand DESC, SpecBarCode ASC"), std::string::npos) << c.condition;
  }
}

// A provider is chosen before the reload on purpose. Had the filter for 25902 survived, SKU 25904,
// which has no provider, would be missing from the second map.
TEST_F(PurchaseAutoOrder, ASavedConditionRecomputesTheOpenWindow) {
  Condition(R"({"nType":1,"bSndCount":1,"WarehouseIDList2":"25901"})");
  std::map<int, std::wstring> before, after;
  // -9 is neither a tree value nor a provider id used here, so the final 0 must have been read
  // from the window.
  int provider = -9;
  Open([&](htmlayout::CCoolWindow* w) {
    before = Counts(w);
    Choose(w, 25902);
    BasicTools::SetSysConfig("purchase_condition", R"({"nType":0,"PurchaseDay":15,"WarehouseIDList1":"25901"})");
    // The condition is stored first, since the message carries no data. SendMessageW returns after
    // the window has handled it, so the counts read next belong to the new condition.
    win::SendMessageW(w->hwnd(), kReloadConditionMessage, 0, 0);
    qvview::Pump();
    after = Counts(w);
    // The cast is unchecked and relies on Open having created this very window class.
    provider = static_cast<CPurchaseAutoOrderWindow*>(w)->ProviderId();
  });
  EXPECT_EQ(before, (std::map<int, std::wstring>{{25902, L"6"}}));
  EXPECT_EQ(after, (std::map<int, std::wstring>{{25901, L"20"}, {25902, L"10"}, {25904, L"3"}}));
  EXPECT_EQ(provider, 0);
}

}  // namespace
}  // namespace qvtest
