// The daily purchase alarm on the demo warehouses 26850 and 26851: its conditions, the
// refusal of a setting that is no id list, the proposal handed to the order editor and
// the provider picker.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "goods/picker_fixture.h"
#include "purchase/purchase_order/purchase_order_window.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/sys_config.h"
#include "services/purchase_utils/purchase_params.h"
#include "support/stand_in_windows.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// The warehouse list is one comma-separated string inside the JSON, not an array. Proposals carry
// the same text, "26850,26851", as their warehouse list.
constexpr char kDemoSetting[] = R"({"WarehouseIDList":"26850,26851"})";

// Fixture for the alarm window. A case passes a step to OpenAlarm, the step works the window
// through Click, ChooseTree and Search and reads it through Shown and Cell, and SentHolding tells
// which statements reached the server.
class PurchaseAlarm : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    SetSetting(kDemoSetting);
  }
  // Undoes what any case may have changed. The rename only acts when a case stopped between moving
  // g_goods_provider away and back, the setting may have been replaced by a bad one, and
  // purchase_condition is written by a picker case. The base comes last because the statements
  // still run on its session.
  void TearDown() override {
    Exec("RENAME TABLE IF EXISTS g_goods_provider_qvtest TO g_goods_provider");
    SetSetting(kDemoSetting);
    Exec("DELETE FROM g_cfg_sys WHERE CfgKey='purchase_condition'");
    PickerOnServer::TearDown();
  }
  void Exec(const std::string& sql) { ExecuteWithValues(s_, sql); }
  void SetSetting(const std::string& text) { BasicTools::SetSysConfig("purchase_alarm_setting", text); }

  int OpenAlarm(std::function<void(htmlayout::CCoolWindow*)> act) {
    return Run("PurchaseAlarmWindow", nullptr, std::move(act));
  }
  static element List(htmlayout::CCoolWindow* w) { return Find(w, L"#auto_list"); }
  // The demo SKUs the list shows, in order.
  static std::vector<int> Shown(htmlayout::CCoolWindow* w) {
    // Ids outside 26850 to 26999 are dropped, so other goods on the server do not disturb the
    // comparison. The result is sorted by id, so it says nothing about the order of the rows on
    // screen.
    std::vector<int> out;
    for (int id : Ids(List(w)))
      if (id >= 26850 && id <= 26999) out.push_back(id);
    std::sort(out.begin(), out.end());
    return out;
  }
  static void Click(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    EXPECT_TRUE(in::Click(Find(w, selector))) << qv::WideToUtf8(selector);
    qvview::Pump();
  }
  // Picks an entry of a condition tree by its value: opens the tab, unfolds the branches above the
  // option, then clicks it. Negative values are ordinary entries here, such as -1 for 未知品牌.
  static void ChooseTree(htmlayout::CCoolWindow* w, const wchar_t* tab, const wchar_t* tree, int value) {
    Click(w, tab);
    const element option = Find(w, tree).find_first((L"option[value=\"" + std::to_wstring(value) + L"\"]").c_str());
    // A failed assertion leaves only this helper; the calling step goes on with its next case.
    ASSERT_TRUE(option) << value;
    // a user unfolds the branches above a nested brand first
    for (element up = option.parent(); up && up.tag() == L"option"; up = up.parent())
      up.set_state(htmlayout::STATE_EXPANDED, htmlayout::STATE_COLLAPSED);
    // The unfolded branches must be laid out before the click, which needs the option to be
    // visible.
    qvview::Pump();
    EXPECT_TRUE(in::Click(option)) << value;
    qvview::Pump();
    // Leaves the 全部 entry unfolded after the click, so the entries below it are open for the next
    // choice.
    if (value == 0) option.set_state(htmlayout::STATE_EXPANDED, htmlayout::STATE_COLLAPSED);
  }
  // The cause number selects the field searched: 1 goods name, 2 goods number, 3 spec name, 4
  // merchant code, 5 barcode.
  static void Search(htmlayout::CCoolWindow* w, int cause, const std::wstring& text) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#search_cause"), json::value(cause)));
    Type(w, L"#search_item", text);
    Click(w, L"#btn_search");
  }
  // A missing row or field gives "?", which cannot be mistaken for a cell that is there but empty.
  static std::wstring Cell(htmlayout::CCoolWindow* w, int id, const wchar_t* field) {
    const element row = Row(List(w), id);
    const element cell = row ? row.find_first((std::wstring(L"[field=") + field + L"]").c_str()) : element();
    return cell ? cell.text() : L"?";
  }
  // Searches the statement text of all requests recorded so far, over all connections. The record
  // only grows, so a case that wants to know what one click sent must compare the counts before
  // and after it.
  std::vector<std::string> SentHolding(const std::string& part) {
    std::vector<std::string> out;
    for (const auto& c : peer_->Connections())
      for (const auto& q : c.decoded)
        if (q.sql.find(part) != std::string::npos) out.push_back(q.sql);
    return out;
  }

  StandInWindows standIns_;
};

// All cases run in turn in one open window, so each starts from the state the previous one left.
// The 全部 entries and the cancelled search are checked to bring back the four default SKUs. SKU
// 26854 is absent from that default list and appears only under 已开采购单.
TEST_F(PurchaseAlarm, ConditionsListTheSkusInAlarmOverBothWarehouses) {
  struct Case {
    const char* what;
    char kind;  // d default, c class, b brand, s search, x cancel search
    int value;
    const wchar_t* text;
    std::vector<int> found;
  } cases[] = {
      {"default: demand above stock summed over both warehouses", 'd', 0, L"", {26850, 26851, 26852, 26853}},
      {"已开采购单: the SKU an open order holds", 'c', -1, L"", {26854}},
      {"未开采购单", 'c', -2, L"", {26850, 26851, 26852, 26853}},
      {"全部 states", 'c', 0, L"", {26850, 26851, 26852, 26853}},
      {"a brand with sub-brands at two depths", 'b', 26850, L"", {26850, 26851, 26852}},
      {"a brand leaf", 'b', 26852, L"", {26852}},
      {"全部 brands", 'b', 0, L"", {26850, 26851, 26852, 26853}},
      {"未知品牌", 'b', -1, L"", {26853}},
      {"goods name, two words in order", 's', 1, L"预警 杯", {26850, 26851}},
      {"goods name, words in the other order", 's', 1, L"杯 预警", {}},
      {"goods name with a quote", 's', 1, L"预警'杯", {}},
      {"goods number, exact", 's', 2, L"YJ26851", {26852}},
      {"goods number, part only", 's', 2, L"YJ2685", {}},
      {"spec name", 's', 3, L"色", {26850, 26851}},
      {"merchant code, exact", 's', 4, L"YJ26852", {26853}},
      {"barcode, part", 's', 5, L"69268500000", {26850, 26851, 26852, 26853}},
      {"cancel search", 'x', 0, L"", {26850, 26851, 26852, 26853}},
  };
  // Results are collected while the window is open and compared after it has closed, where the
  // index pairs each list with its case.
  std::vector<std::vector<int>> found;
  std::wstring stock, ordered, sold, shortOnlyInOne;
  OpenAlarm([&](htmlayout::CCoolWindow* w) {
    // The cells are read before the first condition is applied, while the default list is still
    // shown.
    stock = Cell(w, 26850, L"AllStock");
    ordered = Cell(w, 26850, L"AllOrderCount");
    sold = Cell(w, 26850, L"AllSellCount7");
    shortOnlyInOne = Cell(w, 26851, L"AllStock");
    for (const Case& c : cases) {
      if (c.kind == 'c') ChooseTree(w, L"#side span[panel=p_class]", L"#sel_class", c.value);
      if (c.kind == 'b') ChooseTree(w, L"#side span[panel=p_brand]", L"#sel_brand", c.value);
      if (c.kind == 's') Search(w, c.value, c.text);
      if (c.kind == 'x') Click(w, L"#btn_search_cancel");
      found.push_back(Shown(w));
    }
  });
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(found[i], cases[i].found) << cases[i].what;
  EXPECT_EQ(stock, L"3");
  EXPECT_EQ(ordered, L"3");
  EXPECT_EQ(sold, L"8");
  EXPECT_EQ(shortOnlyInOne, L"10");
  // typed text travels only as a bound value
  for (const std::string& sql : SentHolding("V_PurchaseAlarmList")) {
    // The fragments come from the searches above. "'杯" is the tail of the text with a quote, and
    // it would also be found if that quote had been escaped into the statement as '' or \'.
    for (const char* typed : {"预警", "YJ26851", "69268500000", "'杯"})
      EXPECT_EQ(sql.find(typed), std::string::npos) << sql;
  }
}

// Two refusals: a search of blanks only is answered by a box and keeps the list, and a warehouse
// setting that is not a plain id list is answered by a box and shows no rows at all. The check for
// DROP proves that the bad setting was not put into a statement.
TEST_F(PurchaseAlarm, EmptySearchAndABadSettingAreRefused) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请输入要搜索的内容");
  std::vector<int> afterEmpty;
  OpenAlarm([&](htmlayout::CCoolWindow* w) {
    Search(w, 1, L"   ");
    afterEmpty = Shown(w);
  });
  EXPECT_EQ(afterEmpty, (std::vector<int>{26850, 26851, 26852, 26853}));

  SetSetting(R"({"WarehouseIDList":"1,2;DROP"})");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"预警条件中的仓库设置有误，请点击“预警条件”重新选择仓库");
  // Starts with a dummy entry, so that an empty result proves the step ran and read the list.
  std::vector<int> shown{-1};
  OpenAlarm([&](htmlayout::CCoolWindow* w) { shown = Ids(List(w)); });
  EXPECT_TRUE(shown.empty());
  EXPECT_TRUE(SentHolding("DROP").empty());
}

// The provider picker and the order editor stand in; the proposal is the server's.
class PurchaseAlarmProposal : public PurchaseAlarm {
 protected:
  void Choose(int providerId, int haveProvider, int days, const std::wstring& name, int result = 1) {
    standIns_.Register("PurchaseAlarmProviderWindow", result, [=, this](const StandInRun&, void* p) {
      auto* m = static_cast<json::value*>(p);
      askedFor_.push_back(m->get_item("SpecID").get(0));
      m->set_item("ProviderID", json::value(providerId));
      m->set_item("HaveProvider", json::value(haveProvider));
      m->set_item("PurcahseDay", json::value(days));
      m->set_item("ProviderName", json::value(name));
    });
  }
  // Records each opening of the order editor as "type|provider|warehouses|lines", where a line is
  // "SpecID:Count" followed by a space. Ten pieces of 26850 alone would read
  // "auto|26850|26850,26851|26850:10 ".
  void Editor(int result) {
    standIns_.Register("PurchaseOrderWindow", result, [this](const StandInRun&, void* p) {
      const auto* m = static_cast<const json::value*>(p);
      std::wstring lines;
      const json::value data = m->get_item("data");
      for (int i = 0; i < data.length(); ++i)
        lines += data.get_item(i).get_item("SpecID").to_string() + L":" +
                 data.get_item(i).get_item("Count").to_string() + L" ";
      opened_.push_back(m->get_item("type").to_string() + L"|" + m->get_item("provider_id").to_string() + L"|" +
                        m->get_item("warehouse_id").to_string() + L"|" + lines);
    });
  }
  // Ticks the rows and presses 生成采购单.
  void Propose(const std::vector<int>& rows) {
    // An empty row list ticks nothing and still presses the button, which is how the case without
    // a selection is made.
    OpenAlarm([&](htmlayout::CCoolWindow* w) {
      Tick(List(w), rows);
      Click(w, L"#btn_purchase_order");
    });
  }
  std::vector<int> askedFor_;
  std::vector<std::wstring> opened_;
};

// Row 26851 is ticked first, yet the picker is asked about 26850, so the position in the list
// counts and not the order of ticking. The ticks do not limit the proposal either: 26852 was not
// ticked but belongs to the provider and is included, while the ticked 26853 does not and is left
// out.
TEST_F(PurchaseAlarmProposal, TheFirstCheckedRowNamesTheProviderAndEveryAlarmOfItIsProposed) {
  Choose(26850, 1, 10, L"预警供货商甲");
  Editor(1);
  Propose({26851, 26850, 26853});
  EXPECT_EQ(askedFor_, (std::vector<int>{26850}));
  // floor(10 x sum(alarm/days)) - stock + to send + ordered - on the way, both warehouses
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(opened_[0], L"auto|26850|26850,26851|26850:10 26851:8 26852:6 ");
}

// With 0 days the sales term of the formula vanishes and 2 pieces of 26850 remain; the case with
// 10 days gives 10, so 8 of those come from the sales term. SKU 26851 drops out entirely at 0
// days. In the last case 26855 is proposed although the default list does not show it, so a
// proposal is not limited to the rows on screen.
TEST_F(PurchaseAlarmProposal, QuantitiesAndRefusals) {
  struct Case {
    const char* what;
    std::vector<int> rows;
    int provider, have, days;
    // Runs parallel to texts: answers[i] closes the box whose wording is texts[i]. A null text
    // means that the box must come but its wording is not checked.
    std::vector<int> answers;  // message boxes in turn (IDYES/IDNO/IDOK)
    std::vector<const wchar_t*> texts;
    std::vector<std::wstring> opened;
  } cases[] = {
      {"no days: only what is owed and short", {26850}, 26850, 1, 0, {}, {}, {L"auto|26850|26850,26851|26850:2 26852:2 "}},
      {"a provider nothing is linked to", {26850}, 0, 1, 10, {win::IDOK}, {L"没有需要采购的货品"}, {}},
      {"nothing checked", {}, 26850, 1, 10, {win::IDOK}, {L"请选择需要采购的货品"}, {}},
      {"no linked provider, declined", {26853}, 26851, 0, 10,
       {win::IDNO},
       {L"系统未记录当前所选货品：“预警牙刷”的供货商，当前操作将采购所有此类未知供货商的货品，并使用“预警供货商乙”作为供货商。是否继续？"},
       {}},
      {"no linked provider, every SKU without one", {26853}, 26851, 0, 10, {win::IDYES}, {nullptr},
       {L"auto|26851|26850,26851|26853:11 26855:5 "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The fixture keeps its records through the loop, so they are cleared to compare only what
    // this case opened.
    opened_.clear();
    Choose(c.provider, c.have, c.days, c.provider == 26851 ? L"预警供货商乙" : L"预警供货商甲");
    // The editor answers 2 here, unlike the 1 that stands for a saved order.
    Editor(2);
    for (std::size_t i = 0; i < c.answers.size(); ++i) {
      auto& box = boxes_.ExpectMessageBox(c.answers[i]);
      if (c.texts[i]) box.Text(c.texts[i]);
    }
    Propose(c.rows);
    EXPECT_EQ(opened_, c.opened);
  }
}

// Moving g_goods_provider away makes the statements that need it fail. This happens only after the
// window has opened and its list was read, so the failure hits the proposal and not the loading.
// The list must be the same afterwards and the editor must stay closed.
TEST_F(PurchaseAlarmProposal, AFailureWhileProposingIsShownAndOpensNothing) {
  Choose(26850, 1, 10, L"预警供货商甲");
  Editor(1);
  boxes_.ExpectMessageBox(win::IDOK).Text(L"统计采购货品失败，请重试");
  std::vector<int> before, after;
  OpenAlarm([&](htmlayout::CCoolWindow* w) {
    before = Shown(w);
    Exec("RENAME TABLE g_goods_provider TO g_goods_provider_qvtest");
    Tick(List(w), {26850});
    Click(w, L"#btn_purchase_order");
    // The table is put back right after the click, before anything else reads it.
    Exec("RENAME TABLE g_goods_provider_qvtest TO g_goods_provider");
    after = Shown(w);
  });
  EXPECT_TRUE(opened_.empty());
  EXPECT_EQ(after, before);
}

// A refresh is seen as more list statements after the click than just before it. The searched text
// has two blanks before WHERE, as the statement is sent, and must match it exactly.
TEST_F(PurchaseAlarmProposal, ASavedOrderRefreshesTheList) {
  Choose(26850, 1, 10, L"预警供货商甲");
  Editor(1);
  std::size_t before = 0, after = 0;
  OpenAlarm([&](htmlayout::CCoolWindow* w) {
    Tick(List(w), {26850});
    before = SentHolding("FROM V_PurchaseAlarmList  WHERE TRUE").size();
    Click(w, L"#btn_purchase_order");
    after = SentHolding("FROM V_PurchaseAlarmList  WHERE TRUE").size();
  });
  EXPECT_GT(after, before);
}

// The real editor, with a step queued for its own modal loop: the provider picker's run
// before it would take any task posted earlier.
WindowCreator g_realEditor = nullptr;
// Step for the next editor that is created; while it is empty, the editor opens without one. It is
// a global because a window creator is registered as a plain function, which cannot capture
// anything.
std::function<void(htmlayout::CCoolWindow*)> g_inEditor;
// Creates the real editor through the saved creator and posts the step, which then runs in the
// editor's own loop. The task takes a copy of the step, so a later change of the global does not
// reach it.
htmlayout::CCoolWindow* EditorWithStep(win::HWND parent, const wchar_t* caption, void* param, bool modal) {
  htmlayout::CCoolWindow* w = g_realEditor(parent, caption, param, modal);
  if (w && g_inEditor)
    PostGuiTask([w, step = g_inEditor] {
      step(w);
      // A ModalResult still at -1 means that the step did not finish the window, for example
      // because saving was refused. Closing it ends the modal loop, so the case fails on its
      // checks instead of hanging.
      if (w->ModalResult == -1) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
    });
  return w;
}

// Follows one proposal through the real editor into the tables. Only 26851 is ticked, but all
// three SKUs of the provider must reach the editor and be stored with the proposed quantities.
TEST_F(PurchaseAlarmProposal, TheProposalSavedInTheEditorIsANewOrderOfTheProvider) {
  // Every order above this id is taken as written by this case. On an empty table it is 0, so the
  // condition then covers every positive id.
  const std::string last = Column("SELECT IFNULL(MAX(OrderID), 0) FROM g_purchase_order").front();
  // The goods are unblocked for the run and blocked again during the clean-up below.
  Exec("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID BETWEEN 26850 AND 26854");
  Choose(26850, 1, 10, L"预警供货商甲");
  // The creator must be fetched before it is replaced; fetched later it would be EditorWithStep,
  // which would then call itself without end.
  g_realEditor = FindWindowCreator("PurchaseOrderWindow");
  ASSERT_NE(g_realEditor, nullptr);
  std::wstring lines;
  g_inEditor = [&lines](htmlayout::CCoolWindow* editor) {
    for (const element& row : Find(editor, L"#purchase_list").select_all(L":root > tr[rec_id]"))
      lines += row.get_attribute(L"rec_id", L"") + L" ";
    EXPECT_TRUE(in::Click(Find(editor, L"#btn_save")));
    qvview::Pump();
  };
  RegisterWindowCreatorImpl("PurchaseOrderWindow", &EditorWithStep, typeid(CPurchaseOrderWindow));
  OpenAlarm([&](htmlayout::CCoolWindow* w) {
    Tick(List(w), {26851});
    Click(w, L"#btn_purchase_order");
  });
  // The real creator goes back as soon as the window has closed, so that later cases do not get
  // the wrapper.
  RegisterWindowCreatorImpl("PurchaseOrderWindow", g_realEditor, typeid(CPurchaseOrderWindow));
  // The step refers to the local variable lines, so it must not outlive this case.
  g_inEditor = {};
  // Each stored line is read as "provider|warehouses|SpecID:count". The cast to a whole number
  // removes decimals, so a count of 10.0000 compares as 10.
  const std::vector<std::string> stored = Column(
      "SELECT CONCAT(o.ProviderID, '|', o.WarehouseIDList, '|', d.SpecID, ':', CAST(d.PurchaseCount AS SIGNED)) "
      "FROM g_purchase_order o JOIN g_purchase_orderdetail d ON d.OrderID=o.OrderID WHERE o.OrderID>" + last +
      " ORDER BY d.SpecID");
  const std::vector<std::string> logged =
      Column("SELECT LogDetail FROM g_purchase_log WHERE OrderID>" + last + " ORDER BY RecID");
  // The rows have been copied into vectors by now, so they can be deleted before the checks. Log
  // and detail rows go before the order they belong to.
  Exec("DELETE FROM g_purchase_log WHERE OrderID>" + last);
  Exec("DELETE FROM g_purchase_orderdetail WHERE OrderID>" + last);
  Exec("DELETE FROM g_purchase_order WHERE OrderID>" + last);
  Exec("UPDATE g_goods_goodslist SET bBlockUp=1 WHERE GoodsID BETWEEN 26850 AND 26854");
  EXPECT_EQ(lines, L"26850 26851 26852 ");
  EXPECT_EQ(stored, (std::vector<std::string>{"26850|26850,26851|26850:10", "26850|26850,26851|26851:8",
                                              "26850|26850,26851|26852:6"}));
  EXPECT_FALSE(logged.empty());
}

// The provider picker itself.
TEST_F(PurchaseAlarm, TheProviderPickerOffersTheSkusProvidersOrAll) {
  BasicTools::SetSysConfig("purchase_condition", R"({"PurchaseDay":7})");
  struct Case {
    int spec;
    int have;
    bool all;  // every unblocked provider offered
    const wchar_t* days;
  } cases[] = {{26850, 1, false, L"7"}, {26853, 0, true, L""}};
  const int providers = std::stoi(
      Column("SELECT COUNT(*) FROM g_cfg_providerlist WHERE bBlockUp=0").front());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spec);
    json::value m = json::value::make_map();
    m.set_item("SpecID", json::value(c.spec));
    // The 5 is neither possible answer, so a 0 or 1 afterwards must have been written by the
    // picker.
    m.set_item("HaveProvider", json::value(5));
    std::vector<int> offered;
    std::wstring prefilled;
    const int r = Run("PurchaseAlarmProviderWindow", &m, [&](htmlayout::CCoolWindow* w) {
      for (const element& o : Find(w, L"#sel_provider").select_all(L"option"))
        offered.push_back(o.get_attribute_int(L"value", 0));
      prefilled = GetCtrlText(w, "#edt_count", L"?");
      if (!c.all) {
        EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_provider"), json::value(26850)));
      }
      // Clears the prefilled days to see what an empty field returns. No provider is chosen in
      // this case, so the picker saves with its own selection.
      if (c.all) Type(w, L"#edt_count", L"");
      Click(w, L"#btn_save");
    });
    EXPECT_EQ(r, 1);
    EXPECT_EQ(m.get_item("HaveProvider").get(-1), c.have);
    if (c.all) {
      EXPECT_EQ(static_cast<int>(offered.size()), providers);
      // The default -1 tells a missing key from a returned 0.
      EXPECT_EQ(m.get_item("PurcahseDay").get(-1), 0);  // an empty field gives 0
    } else {
      EXPECT_EQ(offered, (std::vector<int>{26850}));
      EXPECT_EQ(m.get_item("ProviderID").get(0), 26850);
      EXPECT_EQ(m.get_item("ProviderName").get(L""), L"预警供货商甲");
      EXPECT_EQ(m.get_item("PurcahseDay").get(-1), 7);
    }
    // Both cases expect 7, the PurchaseDay of the setting, because the field was read before it
    // was cleared.
    EXPECT_EQ(prefilled, c.all ? L"7" : c.days);
  }
}

TEST_F(PurchaseAlarm, ACatalogueProviderOutsideTheSkusOnesIsReturnedByName) {
  standIns_.Register("BaseSettingWindow", 1, [](const StandInRun&, void* p) {
    auto* m = static_cast<json::value*>(p);
    EXPECT_EQ(m->get_item("Type").get(0), 3);
    m->set_item("OperationID", json::value(26851));
  });
  json::value m = json::value::make_map();
  m.set_item("SpecID", json::value(26850));
  Run("PurchaseAlarmProviderWindow", &m, [&](htmlayout::CCoolWindow* w) {
    Click(w, L"#add_provider");
    Click(w, L"#btn_save");
  });
  EXPECT_EQ(m.get_item("ProviderID").get(0), 26851);
  EXPECT_EQ(m.get_item("ProviderName").get(L""), L"预警供货商乙");
  EXPECT_EQ(m.get_item("HaveProvider").get(-1), 1);
}

}  // namespace
}  // namespace qvtest
