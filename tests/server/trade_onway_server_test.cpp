// Orders in transit on the private MariaDB with the demo data (orders 8301-8315 in
// status 8), logged in as admin: searches and quick filters on the server's dialect,
// the arrival confirmation with its refusals and its roll-back, flags, waybill number,
// print remark, freezing and the context menu's freeze items.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "goods/picker_fixture.h"
#include "services/trade_utils/trade_types.h"
#include "support/stand_in_windows.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class TradeOnwayOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    if (HasFatalFailure()) return;
    Reset();
    standIns_.Register("InvalidListWindow", 1, [this](const StandInRun&, void* param) {
      const auto* p = static_cast<const InvalidListParams*>(param);
      refusedTitle_ = p->title;
      refusedRows_ = p->rows;
    });
  }
  void TearDown() override {
    Reset();
    PickerOnServer::TearDown();
  }
  // The demo states again, whatever a case changed.
  void Reset() {
    ExecuteWithValues(s_, "DROP TRIGGER IF EXISTS qv_test_onway_log");
    ExecuteWithValues(s_, "DELETE FROM g_trade_log WHERE TradeID BETWEEN 8301 AND 8315 AND Type=0 AND "
                          "LogDetail<>'订单发货'");
    ExecuteWithValues(s_,
                      "UPDATE g_trade_tradelist SET TradeStatus=8, TradeFlagID=CASE TradeID WHEN 8302 THEN 4 WHEN "
                      "8310 THEN 4 WHEN 8306 THEN 5 ELSE 0 END, bFreezed=IF(TradeID=8307, 1, 0), "
                      "FreezeReason=IF(TradeID=8307, '地址待确认', ''), PostID=CONCAT('SF83000', TradeID), "
                      "AppendRemark=IF(TradeID=8302, '易碎轻放', '') WHERE TradeID BETWEEN 8301 AND 8315");
  }
  static element List(htmlayout::CCoolWindow* w) { return Find(w, L"#trade_list"); }
  // The listed orders of this window's demo file (other files add orders on their way).
  static std::vector<int> OwnIds(const element& list) {
    std::vector<int> out;
    for (int id : Ids(list))
      if (id >= 8301 && id <= 8315) out.push_back(id);
    return out;
  }
  // Later demo files add orders on their way with higher ids: all of this file's stay on the page.
  static void WidePage(htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_page_size"), json::value(100)));
    qvview::Pump();
  }
  static void Press(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    EXPECT_TRUE(in::Click(Find(w, selector)));
    qvview::Pump();
  }
  static void CheckOnly(htmlayout::CCoolWindow* w, const std::vector<int>& ids) {
    for (const element& row : List(w).select_all(L":root > tr[rec_id]")) row.set_state(0, htmlayout::STATE_CHECKED);
    for (int id : ids) {
      const element row = Row(List(w), id);
      EXPECT_TRUE(row) << id;
      if (row) row.set_state(htmlayout::STATE_CHECKED);
    }
  }
  std::string Status(int id) {
    return Column("SELECT TradeStatus FROM g_trade_tradelist WHERE TradeID=:id", {id}).at(0);
  }
  std::vector<std::string> Log(int id) {
    return Column("SELECT LogDetail FROM g_trade_log WHERE TradeID=:id AND Type=0 ORDER BY RecID", {id});
  }
  // A row the list built before an action keeps the probe unless the list is read again.
  static void Probe(htmlayout::CCoolWindow* w) {
    for (const element& row : List(w).select_all(L":root > tr[rec_id]")) row.set_attribute(L"qv_probe", L"1");
  }
  static bool Probed(htmlayout::CCoolWindow* w, int id) { return Row(List(w), id).get_attribute(L"qv_probe"); }

  StandInWindows standIns_;
  std::wstring refusedTitle_;
  TradeErrorRows refusedRows_;
};

TEST_F(TradeOnwayOnServer, SearchesAndQuickFiltersReplaceEachOther) {
  Run("TradeInTransitWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    WidePage(w);
    EXPECT_EQ(List(w).get_attribute_int(L"total_count_value", -1),
              std::stoi(Column("SELECT COUNT(*) FROM g_trade_tradelist WHERE TradeStatus=8").at(0)));
    EXPECT_EQ(OwnIds(List(w)).size(), 15u);
    struct Case {
      int type;
      const wchar_t* text;
      std::vector<int> ids;
    } cases[] = {
        {2, L"O'Neil", {8301}},                 // a quote in the nickname
        {2, L"hua shop", {8302}},               // begins with the first word, holds the second
        {2, L"hua_", {}},                       // the underscore counts as itself
        {2, L"  hua  ", {8302}},                // trimmed
        {3, L"-830", {8309, 8308, 8307, 8306, 8305, 8304, 8303, 8302, 8301}},
        {1, L"QVT202608305", {8305}},
        {7, L"O'Brien", {8304}},
        {12, L"6900001000004", {8314, 8311, 8308, 8305, 8302}},
        {10, L"牛仔", {8315, 8312, 8309, 8306, 8303}},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(qv::WideToUtf8(c.text));
      in::ChooseOption(Find(w, L"#select_type"), json::value(c.type));
      Type(w, L"#search_content", c.text);
      Press(w, L"#btn_search");
      EXPECT_EQ(OwnIds(List(w)), c.ids);
    }
    boxes_.ExpectMessageBox(win::IDOK).Text(L"输入查询关键字!");
    Type(w, L"#search_content", L"  ");
    Press(w, L"#btn_search");

    auto choose = [&](const wchar_t* tab, const wchar_t* tree, int value) {
      in::Click(Find(w, (std::wstring(L"#left_tabs [panel=") + tab + L"]").c_str()));
      for (const element& o : Find(w, tree).select_all(L"option"))
        if (o.find_first(L":root > option")) o.set_state(htmlayout::STATE_EXPANDED, htmlayout::STATE_COLLAPSED);
      EXPECT_TRUE(in::ChooseOption(Find(w, tree), json::value(value))) << value;
      qvview::Pump();
    };
    choose(L"tab_time", L"#trade_filter_time", 2);
    EXPECT_EQ(OwnIds(List(w)), (std::vector<int>{8305, 8304, 8303, 8302, 8301}));
    choose(L"tab_time", L"#trade_filter_time", 5);
    EXPECT_EQ(OwnIds(List(w)), (std::vector<int>{8315, 8314, 8313}));
    choose(L"tab_logistic", L"#trade_filter_logistic", 3);
    EXPECT_EQ(OwnIds(List(w)), (std::vector<int>{8313, 8310, 8306, 8303}));
    choose(L"tab_flag", L"#trade_filter_flag", 4);
    EXPECT_EQ(OwnIds(List(w)), (std::vector<int>{8310, 8302}));
    // A search after a filter lists every company's orders again.
    in::ChooseOption(Find(w, L"#select_type"), json::value(1));
    Type(w, L"#search_content", L"QVT202608301");
    Press(w, L"#btn_search");
    EXPECT_EQ(OwnIds(List(w)), (std::vector<int>{8301}));
    Press(w, L"#btn_search_cancel");
    EXPECT_EQ(OwnIds(List(w)).size(), 15u);
  });
}

// A quick filter whose statement the server refuses says so; the list stays usable and
// the next filter works once the server answers again.
TEST_F(TradeOnwayOnServer, AFilterTheServerRefusesSaysSo) {
  soci::row view;
  std::string definition;
  {
    soci::statement st = (s_.prepare << "SHOW CREATE VIEW V_TradeList3", soci::into(view));
    st.execute(true);
    definition = view.get<std::string>(1);
  }
  ASSERT_FALSE(definition.empty());
  const std::string restore = "CREATE OR REPLACE" + definition.substr(definition.find(' '));
  Run("TradeInTransitWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    WidePage(w);
    in::Click(Find(w, L"#left_tabs [panel=tab_logistic]"));
    ExecuteWithValues(s_, "CREATE OR REPLACE VIEW V_TradeList3 AS SELECT 1 AS TradeID");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"过滤失败！");
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#trade_filter_logistic"), json::value(3)));
    qvview::Pump();
    ExecuteWithValues(s_, restore);
    in::Click(Find(w, L"#left_tabs [panel=tab_time]"));
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#trade_filter_time"), json::value(2)));
    qvview::Pump();
    EXPECT_EQ(OwnIds(List(w)), (std::vector<int>{8305, 8304, 8303, 8302, 8301}));
  });
  ExecuteWithValues(s_, restore);
}

TEST_F(TradeOnwayOnServer, ArrivalCompletesOnlyOrdersStillInTransitAndRollsBackOnAServerError) {
  Run("TradeInTransitWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    WidePage(w);
    // Another session moved 8303 on after the list was read.
    ExecuteWithValues(s_, "UPDATE g_trade_tradelist SET TradeStatus=5 WHERE TradeID=8303");
    CheckOnly(w, {8307, 8304, 8303, 8301});
    Probe(w);
    boxes_.ExpectMessageBox(win::IDOK)
        .Text(L"【QVT202608307】订单被冻结,冻结原因: 地址待确认【QVT202608303】订单状态已发生变更!");
    Press(w, L"#btn_receive_confirm");
    EXPECT_EQ(Status(8301), "11");
    EXPECT_EQ(Status(8304), "11");
    EXPECT_EQ(Status(8303), "5");
    EXPECT_EQ(Status(8307), "8");
    EXPECT_EQ(Log(8301), (std::vector<std::string>{"订单发货", "确认到货"}));
    EXPECT_EQ(Log(8304), (std::vector<std::string>{"确认到货"}));
    EXPECT_TRUE(Log(8307).empty());
    EXPECT_TRUE(Probed(w, 8301));  // refusals leave the list as it was

    // The log line of the second order fails: the first is not completed either.
    ExecuteWithValues(s_,
                      "CREATE TRIGGER qv_test_onway_log BEFORE INSERT ON g_trade_log FOR EACH ROW "
                      "IF NEW.TradeID=8302 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='日志写入失败'; END IF");
    CheckOnly(w, {8305, 8302});
    boxes_.ExpectMessageBox(win::IDOK);
    Press(w, L"#btn_receive_confirm");
    ASSERT_FALSE(boxes_.Boxes().empty());
    EXPECT_NE(boxes_.Boxes().back().text.find(L"日志写入失败"), std::wstring::npos)
        << qv::WideToUtf8(boxes_.Boxes().back().text);
    EXPECT_EQ(Status(8305), "8");
    EXPECT_EQ(Status(8302), "8");
    EXPECT_TRUE(Log(8305).empty());
    EXPECT_TRUE(Probed(w, 8305));
    ExecuteWithValues(s_, "DROP TRIGGER IF EXISTS qv_test_onway_log");

    // Without refusals the list is read again and the completed orders leave it.
    CheckOnly(w, {8305, 8302});
    Press(w, L"#btn_receive_confirm");
    EXPECT_EQ(Status(8305), "11");
    EXPECT_FALSE(Row(List(w), 8305));
    EXPECT_FALSE(Row(List(w), 8301));
  });
}

TEST_F(TradeOnwayOnServer, FlagsWaybillRemarkFreezingAndTheContextMenu) {
  StandInWindows dialogs;
  dialogs.Register("TradeInputWindow", 1, [](const StandInRun&, void* param) {
    auto* m = static_cast<json::value*>(param);
    m->set_item("FreezeReason", json::value(L"等客户确认"));
    m->set_item("PostID", json::value(L"SF-NEW-8311"));
    m->set_item("AppendRemark", json::value(L"O'Brien 轻放"));
  });
  Run("TradeInTransitWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    WidePage(w);
    // "无" clears the flag and logs it; the list shows the change.
    CheckOnly(w, {8310, 8302});
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_flag"), json::value(0)));
    qvview::Pump();
    EXPECT_EQ(Column("SELECT TradeFlagID FROM g_trade_tradelist WHERE TradeID IN (8302, 8310)"),
              (std::vector<std::string>{"0", "0"}));
    EXPECT_EQ(Log(8302), (std::vector<std::string>{"添加标记：无"}));
    EXPECT_EQ(Row(List(w), 8310).get_attribute_int(L"data-TradeFlagID", -1), 0);

    // Waybill number and print remark of the first checked order.
    CheckOnly(w, {8311, 8309});
    Menu(w, Row(List(w), 8311).find_first(L"[field=Adr]"), L"#mnu_modpostid");
    EXPECT_EQ(Column("SELECT PostID FROM g_trade_tradelist WHERE TradeID IN (8309, 8311) ORDER BY TradeID"),
              (std::vector<std::string>{"SF830008309", "SF-NEW-8311"}));
    EXPECT_EQ(Row(List(w), 8311).find_first(L"[field=PostID]").text(), L"SF-NEW-8311");
    CheckOnly(w, {8311});
    Press(w, L"#btn_append_remark");
    EXPECT_EQ(Column("SELECT AppendRemark FROM g_trade_tradelist WHERE TradeID=8311").at(0), "O'Brien 轻放");
    EXPECT_EQ(GetCtrlText(w, "#append_remark"), L"O'Brien 轻放");

    // The order with a line matched to no goods is refused with the line named.
    CheckOnly(w, {8309, 8308});
    Probe(w);
    Menu(w, Row(List(w), 8309).find_first(L"[field=Adr]"), L"#mnu_freeze");
    EXPECT_EQ(Column("SELECT CONCAT(bFreezed, FreezeReason) FROM g_trade_tradelist WHERE TradeID=8309").at(0),
              "1等客户确认");
    EXPECT_EQ(Column("SELECT bFreezed FROM g_trade_tradelist WHERE TradeID=8308").at(0), "0");
    EXPECT_EQ(refusedTitle_, L"冻结未成功订单");
    ASSERT_EQ(refusedRows_.size(), 1u);
    EXPECT_EQ(refusedRows_[0].at(0), L"QVT202608308");
    EXPECT_NE(refusedRows_[0].at(1).find(L"PT8308"), std::wstring::npos);
    EXPECT_NE(refusedRows_[0].at(1).find(L"平台围巾"), std::wstring::npos);
    EXPECT_NE(refusedRows_[0].at(1).find(L"红色"), std::wstring::npos);
    EXPECT_EQ(refusedRows_[0].at(1).substr(refusedRows_[0].at(1).size() - 6), L"\t无效货品！");
    EXPECT_FALSE(Probed(w, 8309));  // read again: one order froze
    EXPECT_EQ(Row(List(w), 8309).get_attribute_int(L"data-bFreezed", 0), 1);

    // Every order refused: the list stays.
    refusedRows_.clear();
    CheckOnly(w, {8308});
    Probe(w);
    Menu(w, Row(List(w), 8308).find_first(L"[field=Adr]"), L"#mnu_freeze");
    EXPECT_EQ(refusedRows_.size(), 1u);
    EXPECT_TRUE(Probed(w, 8308));

    // The freeze items follow the first checked row, not the row clicked; a click on
    // an unchecked row makes it the only checked one.
    struct MenuCase {
      std::vector<int> checked;
      bool freezeOn, unfreezeOn;
    } menus[] = {{{8309, 8306}, false, true}, {{}, true, false}};
    for (const MenuCase& m : menus) {
      CheckOnly(w, m.checked);
      EXPECT_TRUE(in::RightClick(Row(List(w), 8306).find_first(L"[field=Adr]")));
      qvview::Pump();
      EXPECT_EQ(!Find(w, L"#mnu_freeze").get_attribute(L"disabled"), m.freezeOn);
      EXPECT_EQ(!Find(w, L"#mnu_unfreeze").get_attribute(L"disabled"), m.unfreezeOn);
      EXPECT_EQ(Find(w, L"#mnu_unfreeze").get_state(htmlayout::STATE_DISABLED), !m.unfreezeOn);
      in::Key(*Find(w, L"body").document(), 27);
      qvview::Pump();
    }
    // The refused-orders lists stay open beside it.
    CloseThroughFrame(w);
  });
}

}  // namespace
}  // namespace qvtest
