// The match editor on the demo matches: the forced binding a chosen SKU gives, the rule
// radio and its fieldsets, batch saves with bound values, refused numbers and a save that
// finds no match.
#include <gtest/gtest.h>

#include "api_goods_match_fixture.h"
#include "services/api_utils/match_detail_params.h"
#include "services/goods_utils/picker_params.h"
#include "stock/api_match_detail/api_match_detail_window.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

using D = CApiMatchDetailWindow;

// Fixture for the match editor cases. Each case opens the real window through Edit, works its page
// by selector, and then compares the database row or the sent statements. params_, boxes_ and
// standIns_ stay the same objects through all the edits of one case.
class MatchEditor : public MatchesOnServer {
 protected:
  // The ids go into the member, whose address the window gets, so each call replaces the ids of
  // the call before. The cases here take a result of 1 as saved.
  int Edit(std::vector<int> ids, std::function<void(htmlayout::CCoolWindow*)> act) {
    params_.RecIDs = std::move(ids);
    return Run("ApiMatchDetailWindow", &params_, std::move(act));
  }
  // The SKU picker answers with this SKU.
  void PickSpec(int spec) {
    // The lambda takes spec by value because it runs later, when the page opens the picker and
    // PickSpec has long returned.
    standIns_.Register("GoodsSpecMultipleSelectWindow", 1, [spec](const StandInRun&, void* p) {
      if (auto* params = static_cast<SpecPickParams*>(p); params && params->SpecVector)
        params->SpecVector->push_back(spec);
    });
  }
  // Returns void because ASSERT_TRUE needs it. A missing element ends only this helper, and the
  // caller's next steps still run.
  static void Put(htmlayout::CCoolWindow* w, const wchar_t* selector, const std::wstring& text) {
    const element e = Find(w, selector);
    ASSERT_TRUE(e) << qv::WideToUtf8(selector);
    e.set_value(json::value(text));
  }
  static void Radio(htmlayout::CCoolWindow* w, const wchar_t* name, int value) {
    // For bUseCustomerRule and 1 this gives input[name=bUseCustomerRule][value="1"], so exactly
    // one button of the group is clicked.
    const element r = Find(w, (std::wstring(L"input[name=") + name + L"][value=\"" + std::to_wstring(value) + L"\"]").c_str());
    ASSERT_TRUE(r);
    in::Click(r);
    qvview::Pump();
  }
  static bool Disabled(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    const element e = Find(w, selector);
    // A missing element counts as not disabled. The rule radio case therefore checks the same
    // three selectors for both states in one window.
    return e && e.get_state(0x80);
  }
  static std::wstring Value(htmlayout::CCoolWindow* w, const char* selector) { return GetCtrlText(w, selector, L"?"); }
  static std::vector<int> TickedWarehouses(htmlayout::CCoolWindow* w) {
    std::vector<int> out;
    for (const element& box : Find(w, L"#div_warehouselist").select_all(L"[name=WarehouseID]:checked"))
      out.push_back(box.get_attribute_int(L"value", 0));
    return out;
  }
  void Save(htmlayout::CCoolWindow* w, const wchar_t* expected) {
    // The expected box is set up before the click, because the save shows it while the click or
    // the pump is still running.
    boxes_.ExpectMessageBox(win::IDOK).Text(expected);
    in::Click(Find(w, L"#btn_save"));
    qvview::Pump();
  }

  ApiMatchDetailParams params_;
};

TEST_F(MatchEditor, TheChosenSkuBindsByHandUnlessTheMerchantCodesAgree) {
  struct Rule {
    const wchar_t *plat, *spec;
    // Only equal, non-empty codes give 0. Two empty codes give 1, and so do ab and AB, so the
    // comparison is exact in case.
    int flag;
  } rules[] = {{L"6900001000004", L"6900001000004", 0}, {L"6900001000004", L"6900001000005", 1},
               {L"", L"6900001000004", 1}, {L"", L"", 1}, {L"ab", L"AB", 1}};
  for (const Rule& r : rules) EXPECT_EQ(D::ForcedBindFlag(r.plat, r.spec), r.flag) << qv::WideToUtf8(r.plat);

  // Runs before the editor opens on 72009, so that match is loaded with an empty platform code.
  Exec("UPDATE g_api_specmatch SET PlatBarcode='' WHERE RecID=72009");
  struct Case {
    int match, spec;
    std::wstring code;  // the chosen SKU's merchant code
    std::string row;    // GoodsID|SpecID|bFit|bUseCustomerBind
  } cases[] = {
      {72002, 72003, L"6972002000003", "72002|72003|0|0"},  // the same code on both sides
      {72003, 72004, L"6972002000004", "72002|72004|0|1"},  // another code than the platform's
      {72009, 72003, L"6972002000003", "72002|72003|0|1"},  // the platform gave no code
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.match);
    // Registered anew for each case, as every case picks its own SKU.
    PickSpec(c.spec);
    std::wstring shown;
    const int result = Edit({c.match}, [&](htmlayout::CCoolWindow* w) {
      in::Click(Find(w, L"#btn_select_spec"));
      qvview::Pump();
      // Read before the save, while the page is still there. It shows that the pick already filled
      // in the SKU's code.
      shown = Value(w, "#goods_info [field=SpecBarcode]");
      Save(w, L"修改成功");
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(shown, c.code);
    EXPECT_EQ(Match(c.match, "GoodsID, SpecID, bFit, bUseCustomerBind"), c.row);
  }
}

TEST_F(MatchEditor, TheRuleRadioDisablesTheSettingsAndSavesNoRuleAsZeroAndEmpty) {
  bool disabledAtOpen = false, enabledOwn = false;
  std::wstring name;
  Edit({72002}, [&](htmlayout::CCoolWindow* w) {
    name = Value(w, "#match_sys_method");
    disabledAtOpen = Disabled(w, L"#div_syndetail") && Disabled(w, L"#match_syn_rule") &&
                     Disabled(w, L"#match_syn_config");
    // Going to own settings and back again must leave nothing behind: the save afterwards stores
    // the rule flag as 0 with no rule.
    Radio(w, L"bUseCustomerRule", 1);
    enabledOwn = !Disabled(w, L"#div_syndetail") && !Disabled(w, L"#match_syn_rule") &&
                 !Disabled(w, L"#match_syn_config");
    Radio(w, L"bUseCustomerRule", 0);
    Save(w, L"修改成功");
  });
  EXPECT_EQ(name, L"无同步策略");
  EXPECT_TRUE(disabledAtOpen);
  EXPECT_TRUE(enabledOwn);
  // The brackets make an empty name visible as []. A NULL name would turn the whole CONCAT into
  // NULL and fail here.
  EXPECT_EQ(Match(72002, "bUseCustomerRule, SynRuleID, CONCAT('[', SynRuleName, ']')"), "0|0|[]");

  // Own settings drop the rule whatever the page held.
  Edit({72001}, [&](htmlayout::CCoolWindow* w) {
    Radio(w, L"bUseCustomerRule", 1);
    // The blanks around 70 must be dropped, not refused; 70 is what gets stored.
    Put(w, L"[field=SynPercent]", L" 70 ");
    Save(w, L"修改成功");
  });
  EXPECT_EQ(Match(72001, "bUseCustomerRule, SynRuleID, CONCAT('[', SynRuleName, ']'), SynPercent"), "1|0|[]|70");
}

TEST_F(MatchEditor, BackToTheRuleShowsTheRulesSettingsUnlessTheRuleIsGone) {
  // The rule is changed before the page opens, yet the page first shows the match's own 90. Only
  // the way back to the rule reads the rule's 70, warehouse 1 and mode 2.
  Exec("UPDATE g_stock_synrule SET SynPercent=70, WarehouseIDList='1', SynModeID=2 WHERE RecID=72003");
  std::wstring before, after, afterGone;
  std::vector<int> houses;
  int mode = 0;
  Edit({72008}, [&](htmlayout::CCoolWindow* w) {
    before = Value(w, "[field=SynPercent]");
    Radio(w, L"bUseCustomerRule", 1);
    Radio(w, L"bUseCustomerRule", 0);
    after = Value(w, "[field=SynPercent]");
    houses = TickedWarehouses(w);
    const element checkedMode = Find(w, L"[name=SynModeID]:checked");
    mode = checkedMode ? checkedMode.get_attribute_int(L"value", 0) : 0;
    Exec("DELETE FROM g_stock_synrule WHERE RecID=72003");
    // 55 is neither the match's 90 nor the rule's 70, so seeing it afterwards proves that the
    // deleted rule filled in nothing.
    Put(w, L"[field=SynPercent]", L"55");
    Radio(w, L"bUseCustomerRule", 1);
    Radio(w, L"bUseCustomerRule", 0);
    afterGone = Value(w, "[field=SynPercent]");
  });
  EXPECT_EQ(before, L"90");
  EXPECT_EQ(after, L"70");
  EXPECT_EQ(houses, (std::vector<int>{1}));
  EXPECT_EQ(mode, 2);
  EXPECT_EQ(afterGone, L"55");
}

TEST_F(MatchEditor, BatchSavesBindTheValuesAndKeepWarehousesUnderTheRule) {
  bool goodsHidden = false, housesDisabled = false;
  // Starts with an entry so that the empty list expected below can only come from the page.
  std::vector<int> ticked{-1};
  const int ruleResult = Edit({72001, 72002}, [&](htmlayout::CCoolWindow* w) {
    goodsHidden = Find(w, L"#match_goods").get_attribute(L"style", L"") == L"display:none";
    housesDisabled = Disabled(w, L"#div_syndetail");
    ticked = TickedWarehouses(w);
    Put(w, L"[field=SynPercent]", L"60");
    Save(w, L"修改成功");
  });
  EXPECT_EQ(ruleResult, 1);
  EXPECT_TRUE(goodsHidden);
  EXPECT_TRUE(housesDisabled);
  EXPECT_TRUE(ticked.empty());
  // The two matches differ in warehouses, SKU and rule. The batch gives both the 60 and leaves
  // those differences alone.
  EXPECT_EQ(Match(72001, "WarehouseIDList, SynPercent, bUseCustomerRule, SpecID, SynRuleID"), "1,2|60|0|72001|72001");
  EXPECT_EQ(Match(72002, "WarehouseIDList, SynPercent, bUseCustomerRule, SpecID, SynRuleID"), "1|60|0|72003|0");
  const auto sent = Sent("update g_api_specmatch set");
  // One statement has to cover both matches. The ids stand in its text, while the eight values are
  // bound.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_NE(sent[0].sql.find("where RecID IN ( 72001,72002)"), std::string::npos) << sent[0].sql;
  EXPECT_EQ(sent[0].sql.find("WarehouseIDList"), std::string::npos);
  EXPECT_EQ(Bound(sent[0]).size(), 8u);

  Edit({72001, 72002}, [&](htmlayout::CCoolWindow* w) {
    Radio(w, L"bUseCustomerRule", 1);
    // A batch page opens with no warehouse ticked, so this single click makes the list exactly 2
    // and replaces both 1,2 and 1.
    in::Click(Find(w, L"[name=WarehouseID][value=\"2\"]"));
    Put(w, L"[field=SaveStock]", L"-3");
    Save(w, L"修改成功");
  });
  EXPECT_EQ(Match(72001, "WarehouseIDList, SaveStock, bUseCustomerRule"), "2|-3|1");
  EXPECT_EQ(Match(72002, "WarehouseIDList, SaveStock, bUseCustomerRule"), "2|-3|1");
  EXPECT_EQ(D::BatchUpdateSql(true, {3, 4}).find("RecID IN ( 3,4)") != std::string::npos, true);
}

TEST_F(MatchEditor, NumbersThatAreNoWholeNumbersAreRefusedAndNothingIsStored) {
  const std::string before = Match(72005, "SaveStock, SynPercent, MinSynStock");
  // The last text is all digits but lies above 2147483647, the top of a 32-bit int, so it must be
  // refused like the letters and the fraction.
  struct Case {
    const wchar_t* field;
    const wchar_t* text;
  } cases[] = {{L"[field=SynPercent]", L"abc"}, {L"[field=SynPercent]", L""},  {L"[field=MinSynStock]", L"1.5"},
               {L"[field=SaveStock]", L"3x"},   {L"[field=SaveStock]", L"99999999999"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.text));
    const int result = Edit({72005}, [&](htmlayout::CCoolWindow* w) {
      Put(w, c.field, c.text);
      Save(w, L"输入有误,请重新输入");
    });
    EXPECT_NE(result, 1);
  }
  EXPECT_EQ(Match(72005, "SaveStock, SynPercent, MinSynStock"), before);
  EXPECT_EQ(D::ParseTypedInt(L" -7 "), -7);
  EXPECT_EQ(D::ParseTypedInt(L"+7"), 7);
  // A sign needs at least one digit after it; a sign alone gives an empty optional, not 0.
  EXPECT_FALSE(D::ParseTypedInt(L"+").has_value());
}

TEST_F(MatchEditor, ASaveThatFindsNoMatchFails) {
  const int gone = Edit({72009}, [&](htmlayout::CCoolWindow* w) {
    // Deleted while the editor is open, so the page holds a full match but the update finds no
    // row.
    Exec("DELETE FROM g_api_specmatch WHERE RecID=72009");
    Save(w, L"保存失败");
  });
  EXPECT_NE(gone, 1);
  // The same values saved again are no failure.
  const int same = Edit({72004, 72010}, [&](htmlayout::CCoolWindow* w) {
    Save(w, L"修改成功");
    qvview::Pump();
  });
  EXPECT_EQ(same, 1);
  // The first save may still have changed something. This one surely writes what is already
  // stored, and must not be mistaken for a missing match.
  const int again = Edit({72004, 72010}, [&](htmlayout::CCoolWindow* w) { Save(w, L"修改成功"); });
  EXPECT_EQ(again, 1);
  // Without ids there is nothing to update, and that has to count as a failure too.
  const int none = Edit({}, [&](htmlayout::CCoolWindow* w) { Save(w, L"保存失败"); });
  EXPECT_NE(none, 1);
}

}  // namespace
}  // namespace qvtest
