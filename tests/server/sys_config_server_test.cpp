// The system settings editor on the demo data of the developer's server: the stored
// settings shown, three keys and the auto-check shops saved with one log row each
// window, the flags editor behind 设置颜色, the auto-check's number fields, and the
// picture categories downloaded through the server's stand-in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "goods/picker_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class SysConfigOnServer : public PickerOnServer {
 protected:
  std::string Value(const std::string& key) {
    const std::vector<std::string> v = Column("SELECT CfgValue FROM g_cfg_sys WHERE CfgKey=?", {key});
    return v.empty() ? "(none)" : v[0];
  }
  static void Press(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    EXPECT_TRUE(in::Click(Find(w, selector)));
    qvview::Pump();
  }
  static void Tab(htmlayout::CCoolWindow* w, const wchar_t* panel) {
    Press(w, (std::wstring(L"[panel=") + panel + L"]").c_str());
  }
};

TEST_F(SysConfigOnServer, DemoSettingsAreShownAndAChangeIsSavedWithItsLogRow) {
  std::wstring sortShown, shopsShown, categoryShown, autoShops;
  bool stockTicked = false;
  // the demo keeps a log history of its own; this case's rows come after it
  const std::string lastLog = Column("SELECT IFNULL(MAX(RecID), 0) FROM g_sys_systemlog").at(0);
  const int result = Run("SysConfigWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    stockTicked = Find(w, L"[key=trade_bCheckStock]").get_state(htmlayout::STATE_CHECKED);
    Press(w, L"[key=trade_bCheckAddress]");
    Tab(w, L"other_set");
    sortShown = Find(w, L"[key=trade_fit_split_info_show_key]>caption").text();
    EXPECT_TRUE(in::ChooseOption(Find(w, L"[key=trade_fit_split_info_show_key]"), json::value(1)));
    Tab(w, L"apitrade_set");
    shopsShown = Find(w, L"#sel_apitrade_noauto_download_shop>caption").text();
    Tab(w, L"sellback_set");
    categoryShown = Find(w, L"#sel_pic_updatdirectories>caption").text();
    Tab(w, L"crm_set");
    in::SetEditValue(Find(w, L"[key=member_autonew_needcount]"), L"5");
    // 审核条件: shop 2 unticked, saved in the dialog's own transaction.
    Tab(w, L"tradechk_set");
    InActiveDialog("SysConfigAutoCheckWindow", [&](htmlayout::CCoolWindow* d) {
      autoShops = Find(d, L"#sel_shoplist>caption").text();
      const element box = Find(d, L"#sel_shoplist");
      EXPECT_TRUE(in::Click(box));
      qvview::Pump();
      EXPECT_TRUE(in::Click(box.find_first(L"option[value=\"2\"]")));
      in::Key(*box.document(), htmlayout::VK_ESCAPE, 0, 0);
      Press(d, L".btn_save");
    });
    Press(w, L"#btn_auto_check");
    Press(w, L"#btn_save");
  });
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(stockTicked);
  EXPECT_EQ(sortShown, L"组合装编号");
  EXPECT_EQ(shopsShown, L"雀洛家居专营店") << "the deleted shop 38199 is not shown";
  EXPECT_EQ(categoryShown, L"女装");
  EXPECT_EQ(autoShops, L"雀洛家居专营店,雀洛旗舰店");  // the list's order

  EXPECT_EQ(Value("trade_bCheckAddress"), "0");
  EXPECT_EQ(Value("trade_fit_split_info_show_key"), "1");
  EXPECT_EQ(Value("member_autonew_needcount"), "5");
  EXPECT_EQ(Value("trade_auto_check_shoplist"), "1");
  // Untouched: the list still names the deleted shop, the category keeps its bare id.
  EXPECT_EQ(Value("apitrade_noauto_download_shop"), "2,38199");
  EXPECT_EQ(Column("SELECT CONCAT(CfgValue, '|', Description) FROM g_cfg_sys WHERE "
                   "CfgKey='pic_upload_bind_top_categoryid'"),
            (std::vector<std::string>{"5001|女装"}));
  const std::vector<std::string> logs =
      Column("SELECT Events FROM g_sys_systemlog WHERE Modual='系统设置' AND Uid=1 AND RecID>" + lastLog +
             " ORDER BY RecID");
  ASSERT_EQ(logs.size(), 2u);
  EXPECT_EQ(logs[0], "自动审核条件-店铺从\"雀洛家居专营店,雀洛旗舰店\"修改为\"雀洛旗舰店\";  ");
  EXPECT_EQ(
      logs[1],
      "审核时检查收货地址从\"是\"修改为\"否\";  自动添加会员-购买次数从\"3\"修改为\"5\";  "
      "组合装拆分信息显示从\"组合装编号\"修改为\"组合装名称\";  ");
}

// 设置颜色 opens the flags of every kind: a kind other than the first is chosen, a
// flag added and saved while the editor stays open for the next kind.
TEST_F(SysConfigOnServer, TheColourButtonEditsTheFlagsOfEveryKind) {
  const std::string lastFlag = Column("SELECT IFNULL(MAX(FlagID), 0) FROM g_cfg_recordflag").at(0);
  std::vector<std::wstring> enabled;
  bool stayed = false;
  Run("SysConfigWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Tab(w, L"other_set");
    InActiveDialog("FlagWindow", [&](htmlayout::CCoolWindow* d) {
      for (const element& li : Find(d, L"#flag_class").select_all(L"li[value]"))
        if (!li.get_state(htmlayout::STATE_DISABLED)) enabled.push_back(li.get_attribute(L"value", L""));
      Press(d, L"#flag_class li[value=\"3\"]");
      Press(d, L"#btn_new_flag");
      const std::vector<element> rows = Find(d, L"#flag_list").select_all(L"tr:not(.header)");
      ASSERT_FALSE(rows.empty());
      in::TypeText(rows.back().find_first(L"[field=FlagName]"), L"设置里新建");
      boxes_.ExpectMessageBox(win::IDOK).Text(L"保存完成");
      Press(d, L"#btn_save");
      stayed = d->ModalResult == -1;
    });
    Press(w, L"#btn_color");
  });
  EXPECT_EQ(enabled.size(), 10u) << "every kind the tree offers";
  EXPECT_TRUE(stayed);
  EXPECT_EQ(
      Column("SELECT CONCAT(FlagType, '|', FlagName, '|', BgColor) FROM g_cfg_recordflag WHERE FlagID>" +
             lastFlag),
      (std::vector<std::string>{"3|设置里新建|#ffff00"}));
}

// Letters in a number of the review's conditions never reach the server; the same
// field with a number is stored with its log row.
TEST_F(SysConfigOnServer, AutoCheckLettersAreRefusedAndANumberIsStored) {
  const std::string lastLog = Column("SELECT IFNULL(MAX(RecID), 0) FROM g_sys_systemlog").at(0);
  const std::string before = Value("trade_auto_check_goodstotal_min");
  const auto save = [&](const std::wstring& typed) {
    return Run("SysConfigAutoCheckWindow", nullptr, [&](htmlayout::CCoolWindow* d) {
      // a text the field's filter keeps out of typing reaches it as a stored value would
      const element field = Find(d, L"[key=trade_auto_check_goodstotal_min]");
      if (!in::SetEditValue(field, typed)) field.set_value(json::value(typed));
      Press(d, L".btn_save");
    });
  };
  boxes_.ExpectMessageBox(win::IDOK).Text(L"“自动审核条件-货款合计-小”只能输入数字和小数点");
  EXPECT_NE(save(L"12a"), 1);
  EXPECT_EQ(Value("trade_auto_check_goodstotal_min"), before);
  EXPECT_EQ(save(L"12.5"), 1);
  EXPECT_EQ(Value("trade_auto_check_goodstotal_min"), "12.5");
  const std::vector<std::string> logs =
      Column("SELECT Events FROM g_sys_systemlog WHERE Modual='系统设置' AND RecID>" + lastLog);
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_NE(logs[0].find("自动审核条件-货款合计-小从"), std::string::npos) << logs[0];
  EXPECT_NE(logs[0].find("修改为\"12.5\""), std::string::npos) << logs[0];
}

// Another administrator stores a setting while the editor is open: a save that changes
// that very key is refused and writes nothing; a save of other keys goes through and
// leaves the other change as it was.
TEST_F(SysConfigOnServer, ASettingChangedSinceThePageReadItIsNotOverwritten) {
  const struct {
    const char* what;
    const char* meanwhile;
    bool refused;
    const char* needCount;     // member_autonew_needcount afterwards
    const char* checkAddress;  // trade_bCheckAddress afterwards
  } cases[] = {
      {"the key this save changes",
       "UPDATE g_cfg_sys SET CfgValue='9' WHERE CfgKey='member_autonew_needcount'", true, "9", "1"},
      {"another key", "UPDATE g_cfg_sys SET CfgValue='0' WHERE CfgKey='trade_bCheckAddress'", false, "6",
       "0"},
  };
  const std::string address = Value("trade_bCheckAddress"), count = Value("member_autonew_needcount");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExecuteWithValues(s_, "UPDATE g_cfg_sys SET CfgValue='1' WHERE CfgKey='trade_bCheckAddress'");
    ExecuteWithValues(s_, "UPDATE g_cfg_sys SET CfgValue='3' WHERE CfgKey='member_autonew_needcount'");
    const std::string lastLog = Column("SELECT IFNULL(MAX(RecID), 0) FROM g_sys_systemlog").at(0);
    const int result = Run("SysConfigWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      Tab(w, L"crm_set");
      in::SetEditValue(Find(w, L"[key=member_autonew_needcount]"), L"6");
      ExecuteWithValues(s_, c.meanwhile);
      if (c.refused)
        boxes_.ExpectMessageBox(win::IDOK).Text(L"设置已经被系统或者其它人员修改，请重新打开后再修改！");
      Press(w, L"#btn_save");
      EXPECT_EQ(boxes_.PendingSteps(), 0u);
    });
    EXPECT_EQ(result == 1, !c.refused);
    EXPECT_EQ(Value("member_autonew_needcount"), c.needCount);
    EXPECT_EQ(Value("trade_bCheckAddress"), c.checkAddress);
    EXPECT_EQ(
        Column("SELECT COUNT(*) FROM g_sys_systemlog WHERE Modual='系统设置' AND RecID>" + lastLog).at(0),
        c.refused ? "0" : "1");
  }
  ExecuteWithValues(s_, "UPDATE g_cfg_sys SET CfgValue=:v WHERE CfgKey='trade_bCheckAddress'", {address});
  ExecuteWithValues(s_, "UPDATE g_cfg_sys SET CfgValue=:v WHERE CfgKey='member_autonew_needcount'", {count});
}

TEST_F(SysConfigOnServer, CategoriesComeFromTheServersStandIn) {
  std::vector<std::wstring> names;
  Run("SysConfigWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Tab(w, L"sellback_set");
    Press(w, L"#sel_pic_updatdirectories_dowload");
    for (const element& o : Find(w, L"#sel_pic_updatdirectories").select_all(L"option"))
      names.push_back(o.text());
    // Another shop than a 淘宝 one: the stand-in's error text.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"下载空间目录发生接口异常:\n该店铺不是淘宝店铺，没有图片空间");
    // The list offers only 淘宝 shops; one of another platform is put in as a forged page would.
    element other = element::create(*w->root().document(), L"option", L"京东");
    other.set_attribute(L"value", L"2");
    Find(w, L"#sel_pic_updateshop popup").append(other);
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_pic_updateshop"), json::value(2)));
  });
  EXPECT_EQ(names, (std::vector<std::wstring>{L"无", L"女装", L"男装", L"<b>童装</b>"}));
}

}  // namespace
}  // namespace qvtest
