// The system settings editor on the demo data of the developer's server: the stored
// settings shown, three keys and the auto-check shops saved with one log row each
// window, and the picture categories downloaded through the server's stand-in.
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
