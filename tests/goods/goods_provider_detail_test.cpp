// The provider record editor on the private MariaDB, opened by name and driven as a
// user would: the provider row is stored before any outer registration, a refused
// registration keeps the dialog on the stored provider, and only an accepted one
// marks the provider synchronised.
#include <gtest/gtest.h>

#include <algorithm>

#include "picker_fixture.h"
#include "server/lost_commit_session.h"

namespace in = htmlayout::input;

namespace qvtest {
namespace {

// The fixture remembers where the provider table and the command log ended before a test, and its
// helpers report only what lies above those marks. A test can therefore compare whole lists
// without knowing which ids the server will hand out. Rows above the provider mark are deleted
// afterwards. Demo provider 3 is edited in place, so its phone and synchronised flag are saved and
// written back separately. A test that changes other columns of provider 3, or other demo
// providers, has to restore them itself.
class ProviderRecord : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    // IFNULL turns the NULL that MAX gives on an empty table into 0. The mark stays text because
    // it is pasted straight into later WHERE clauses, where an empty string would break the
    // statement.
    lastProvider_ = Column("SELECT IFNULL(MAX(ProviderID), 0) FROM g_cfg_providerlist").at(0);
    lastCommand_ = Column("SELECT IFNULL(MAX(RecID), 0) FROM dev_ext_cmd_log").at(0);
    // Both columns travel in one string, flag last. A NULL phone or flag is read as '' or 0, so
    // the restore writes those values and not NULL.
    demo_ = Column("SELECT CONCAT(IFNULL(Tel, ''), '|', IFNULL(bSyncOuter, 0)) FROM g_cfg_providerlist WHERE ProviderID=3").at(0);
  }
  void TearDown() override {
    ExecuteWithValues(s_, "DELETE FROM g_cfg_providerlist WHERE ProviderID>" + lastProvider_);
    // The last bar is the separator, because the flag after it is a number. A phone that itself
    // holds a bar survives: "0755|1|0" splits into phone "0755|1" and flag 0.
    const std::size_t bar = demo_.rfind('|');
    ExecuteWithValues(s_, "UPDATE g_cfg_providerlist SET Tel=?, bSyncOuter=? WHERE ProviderID=3",
                      {demo_.substr(0, bar), std::stoi(demo_.substr(bar + 1))});
    PickerOnServer::TearDown();
  }
  // Id 0 opens the editor with a null parameter, which means a new provider; any other id is
  // passed by address and stays valid because the parameter lives until Edit returns. The result
  // is the dialog's own: these tests expect 1 after a stored change and 2 when nothing was
  // changed. Pending window work is drained before returning, so the next dialog starts from an
  // idle queue.
  int Edit(int id, std::function<void(htmlayout::CCoolWindow*)> act) {
    const int r = Run("GoodsProviderDetailWindow", id ? &id : nullptr, std::move(act));
    win::PumpUntilIdle();
    return r;
  }
  static void Click(htmlayout::CCoolWindow* w, const wchar_t* sel) {
    EXPECT_TRUE(in::Click(Find(w, sel))) << qv::WideToUtf8(sel);
    qvview::Pump();
  }
  // Ticks the synchronise box and then picks a warehouse. Warehouse 0 means tick only, which is
  // how the tests reach the "no warehouse chosen" cases. The click must come first, since the list
  // is disabled while the box is unticked.
  static void Sync(htmlayout::CCoolWindow* w, int warehouse) {
    Click(w, L"#cb_sync");
    if (warehouse) {
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_warehouse"), json::value(warehouse)));
    }
  }
  // New providers: "name:tel:order:synchronised".
  std::vector<std::string> Created() {
    // CONCAT is NULL as soon as one part is NULL, so an expected text such as "name::0:0" also
    // shows that the phone was stored as an empty string.
    return Column("SELECT CONCAT(ProviderName, ':', Tel, ':', OrderPos, ':', bSyncOuter) FROM g_cfg_providerlist "
                  "WHERE ProviderID>" + lastProvider_ + " ORDER BY ProviderID");
  }
  // Returns the logged arguments of the registrations sent since SetUp, oldest first, for example
  // [3,53,"SAVE"] for provider 3 and warehouse 53.
  std::vector<std::string> Registrations() {
    return Column("SELECT Args FROM dev_ext_cmd_log WHERE Method='sync_vendor' AND RecID>" + lastCommand_ +
                  " ORDER BY RecID");
  }
  // This is the highest id in the table, so it names the provider just created only after a create
  // has succeeded; before that it returns an older provider.
  std::string NewId() { return Column("SELECT MAX(ProviderID) FROM g_cfg_providerlist").at(0); }

  std::string lastProvider_, lastCommand_, demo_;
};

TEST_F(ProviderRecord, ANewProviderIsCheckedAndStored) {
  const std::string demoName = Column("SELECT ProviderName FROM g_cfg_providerlist WHERE ProviderID=3").at(0);
  // The first name consists of blanks and a tab and must count as empty. The second is read from
  // provider 3, so the duplicate check meets a name that is really stored.
  const struct {
    std::wstring name;
    const wchar_t* message;
  } refused[] = {
      {L"  \t ", L"请输入供货商名称!"},
      {qv::Utf8ToWide(demoName), L"已存在同名的供货商，请重新输入!"},
  };
  for (const auto& c : refused) {
    boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
    // The dialog has to end with something other than 1. The check on Created() after the loop
    // then proves that neither refusal left a row behind.
    EXPECT_NE(Edit(0, [&](auto* w) {
                Type(w, L"[field=ProviderName]", c.name);
                Click(w, L"#btn_save");
              }),
              1);
  }
  EXPECT_TRUE(Created().empty());

  EXPECT_EQ(Edit(0, [](auto* w) {
              EXPECT_TRUE(Find(w, L"#sel_warehouse").get_state(htmlayout::STATE_DISABLED));
              // The name is typed with a blank on both sides and is expected back without them, so
              // this case also covers trimming.
              Type(w, L"[field=ProviderName]", L" 雀洛测试五金 ");
              Type(w, L"[field=Tel]", L"0571-1234");
              Type(w, L"[field=OrderPos]", L"7");
              Click(w, L"#btn_save");
            }),
            1);
  EXPECT_EQ(Created(), std::vector<std::string>{"雀洛测试五金:0571-1234:7:0"});
  EXPECT_TRUE(Registrations().empty());
}

// A new provider and an edit whose reply is lost are read back by the name: stored once,
// told so, and the dialog ends as saved.
TEST_F(ProviderRecord, ASaveWhoseReplyIsLostIsReadBack) {
  // Declared before the dialog opens and kept for the whole test, because it is armed twice: first
  // for the INSERT of the create, then for the UPDATE of the edit.
  LostCommitSession lost(&s_);
  boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：保存成功");
  EXPECT_EQ(Edit(0, [&](auto* w) {
              Type(w, L"[field=ProviderName]", L"雀洛断线五金");
              // Armed after the typing and directly before the save, so the drop falls on the
              // save's own INSERT. Dropped() afterwards proves that the loss really happened;
              // without it the test could pass on an ordinary save.
              lost.ArmOn("INSERT");
              Click(w, L"#btn_save");
              EXPECT_TRUE(lost.Dropped());
            }),
            1);
  EXPECT_EQ(Created(), std::vector<std::string>{"雀洛断线五金::0:0"});
  // The id is read back from the table because the second half edits the same row. Created() must
  // then still hold one entry, under the new name.
  const int id = std::stoi(NewId());
  boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：保存成功");
  EXPECT_EQ(Edit(id, [&](auto* w) {
              Type(w, L"[field=ProviderName]", L"雀洛断线五金二");
              lost.ArmOn("UPDATE");
              Click(w, L"#btn_save");
              EXPECT_TRUE(lost.Dropped());
            }),
            1);
  EXPECT_EQ(Created(), std::vector<std::string>{"雀洛断线五金二::0:0"});
}

// The registration is refused: the provider stays stored once, unsynchronised, and
// the dialog goes on editing it; saving again updates it and registers it anew.
TEST_F(ProviderRecord, ARefusedRegistrationIsRetriedOnTheStoredProvider) {
  EXPECT_EQ(Edit(0, [this](auto* w) {
              Type(w, L"[field=ProviderName]", L"雀洛FAIL五金");
              Sync(w, 53);
              boxes_.ExpectMessageBox(win::IDOK).Text(L"同步供应商到委外仓库失败");
              Click(w, L"#btn_save");
              // Checked while the dialog is still open: the row is already there with flag 0
              // although the registration was refused.
              EXPECT_EQ(Created(), std::vector<std::string>{"雀洛FAIL五金::0:0"});
              // A modal result of -1 shows that the dialog has not been closed, so the rename and
              // the second save act on the same window.
              EXPECT_EQ(w->ModalResult, -1);
              Type(w, L"[field=ProviderName]", L"雀洛五金");
              Click(w, L"#btn_save");
            }),
            1);
  EXPECT_EQ(Created(), std::vector<std::string>{"雀洛五金::0:1"});
  const std::string id = NewId();
  // Both attempts are in the log with the same id, which shows that the retry reused the stored
  // row. The retry still says "NEW", although by then it updates an existing provider.
  EXPECT_EQ(Registrations(), (std::vector<std::string>{"[" + id + ",53,\"NEW\"]", "[" + id + ",53,\"NEW\"]"}));

  // No warehouse chosen: stored, then the choice is asked for; the second save
  // registers without anything else changed.
  EXPECT_EQ(Edit(0, [this](auto* w) {
              Type(w, L"[field=ProviderName]", L"雀洛工具");
              Sync(w, 0);
              boxes_.ExpectMessageBox(win::IDOK).Text(L"选择仓库错误");
              Click(w, L"#btn_save");
              // Two rows: the provider of the first half and this one. The second save must not
              // add a third.
              EXPECT_EQ(Created().size(), 2u);
              EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_warehouse"), json::value(59)));
              Click(w, L"#btn_save");
            }),
            1);
  EXPECT_EQ(Created(), (std::vector<std::string>{"雀洛五金::0:1", "雀洛工具::0:1"}));
  EXPECT_EQ(Registrations().back(), "[" + NewId() + ",59,\"NEW\"]");
}

// Walks provider 3 through an untouched save, a name clash, a save without a warehouse and a save
// with one. Unlike a new provider, an existing one saved without a warehouse shows no box and
// closes with 1. The later steps build on the row left by the earlier ones.
TEST_F(ProviderRecord, AnExistingProviderIsEditedAndRegisteredAgain) {
  const std::string other = Column("SELECT ProviderName FROM g_cfg_providerlist WHERE ProviderID<>3 LIMIT 1").at(0);
  // Saving without touching a field ends with 2, which tells the caller that nothing was written.
  EXPECT_EQ(Edit(3, [](auto* w) { Click(w, L"#btn_save"); }), 2);
  boxes_.ExpectMessageBox(win::IDOK).Text(L"已存在同名的供货商，请重新输入!");
  EXPECT_NE(Edit(3, [&](auto* w) {
              Type(w, L"[field=ProviderName]", qv::Utf8ToWide(other));
              Click(w, L"#btn_save");
            }),
            1);
  // 同步 ticked without a warehouse: saved, nothing registered, still unsynchronised.
  EXPECT_EQ(Edit(3, [](auto* w) {
              Type(w, L"[field=Tel]", L"0755-1");
              Sync(w, 0);
              Click(w, L"#btn_save");
            }),
            1);
  EXPECT_EQ(Column("SELECT CONCAT(Tel, ':', bSyncOuter) FROM g_cfg_providerlist WHERE ProviderID=3"),
            std::vector<std::string>{"0755-1:0"});
  EXPECT_TRUE(Registrations().empty());

  EXPECT_EQ(Edit(3, [](auto* w) {
              Type(w, L"[field=Tel]", L"0755-2");
              Sync(w, 53);
              Click(w, L"#btn_save");
            }),
            1);
  EXPECT_EQ(Column("SELECT CONCAT(Tel, ':', bSyncOuter) FROM g_cfg_providerlist WHERE ProviderID=3"),
            std::vector<std::string>{"0755-2:1"});
  // One entry proves that the earlier save without a warehouse sent nothing. The kind is "SAVE"
  // here, where a provider created in the dialog is registered as "NEW".
  EXPECT_EQ(Registrations(), std::vector<std::string>{"[3,53,\"SAVE\"]"});
  // A synchronised provider opens with its warehouse choice open.
  Edit(3, [](auto* w) {
    EXPECT_TRUE(GetCtrlBool(w, "#cb_sync"));
    EXPECT_FALSE(Find(w, L"#sel_warehouse").get_state(htmlayout::STATE_DISABLED));
  });
}

// Created from the SKU provider dialog's "...": the new provider joins its list and
// the provider chosen before stays chosen.
TEST_F(ProviderRecord, AProviderCreatedFromTheSkuProviderDialogJoinsItsList) {
  // The map has the form the provider list hands over for a new pairing: RecID 0, no SKU chosen
  // and MultiSpec 1.
  json::value m = json::value::make_map();
  m.set_item("GoodsID", json::value(20501));
  m.set_item("RecID", json::value(0));
  m.set_item("SpecName", json::value(L""));
  m.set_item("SpecID", json::value(0));
  m.set_item("MultiSpec", json::value(1));
  std::vector<std::wstring> names;
  int chosen = -1;
  Run("GoodsProviderNewWindow", &m, [&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_provider"), json::value(3)));
    // The actions for the inner dialog are set up before the button is clicked, because the click
    // opens that dialog and the outer code goes on only once it has closed.
    InActiveDialog("GoodsProviderDetailWindow", [](htmlayout::CCoolWindow* d) {
      Type(d, L"[field=ProviderName]", L"雀洛新供货商");
      Click(d, L"#btn_save");
    });
    Click(w, L"#btn_add_provider");
    // Only options inside a group are collected. Names and choice are copied out here because the
    // window is gone when they are compared.
    for (const htmlayout::dom::element& o : Find(w, L"#sel_provider").select_all(L"optgroup > option"))
      names.push_back(o.text());
    // The fallback -1 keeps a list without a choice from passing as provider 3.
    chosen = GetCtrlInt(w, "#sel_provider", -1);
  });
  win::PumpUntilIdle();
  EXPECT_NE(std::find(names.begin(), names.end(), L"雀洛新供货商"), names.end());
  EXPECT_EQ(chosen, 3);
  EXPECT_EQ(Created(), std::vector<std::string>{"雀洛新供货商::0:0"});
}

// Province and city are chosen from the workstation's region lists, the city list
// following the province; an untouched list stores nothing, and a stored name the
// lists do not hold is kept as it was.
TEST_F(ProviderRecord, ProvinceAndCityComeFromTheRegionLists) {
  // The lists are filled before a dialog opens, since the dialog reads them. A city belongs to a
  // province through ProvinceID: 33 has two cities and 44 has one, so the two city lists cannot be
  // mistaken for each other.
  LocalConfigSession() << "insert into province(SerialID, ProvinceID, ProvinceName) values(1, 33, '浙江省'), "
                          "(2, 44, '广东省')";
  LocalConfigSession() << "insert into city(RecID, CityID, CityName, ProvinceID) values(1, 3301, '杭州市', 33), "
                          "(2, 3302, '宁波市', 33), (3, 4401, '广州市', 44)";
  const auto texts = [](const htmlayout::dom::element& list) {
    std::vector<std::wstring> out;
    for (const htmlayout::dom::element& o : list.select_all(L":root > popup > option")) out.push_back(o.text());
    return out;
  };
  // Reads the caption, that is, what the closed list displays. This can be a name that is not
  // among the options, which the last part of the test relies on.
  const auto shown = [](htmlayout::CCoolWindow* w, const wchar_t* list) {
    return Find(w, list).find_first(L":root > caption").text();
  };
  // NULL is printed as '-', so it differs from an empty string: "name:::" means that province,
  // city and town were all stored as ''.
  const auto regions = [this] {
    return Column("SELECT CONCAT(ProviderName, ':', IFNULL(Province, '-'), ':', IFNULL(City, '-'), ':', "
                  "IFNULL(Town, '-')) FROM g_cfg_providerlist WHERE ProviderID>" + lastProvider_ + " ORDER BY ProviderID");
  };
  std::vector<std::wstring> provinces, zhejiang, guangdong;
  EXPECT_EQ(Edit(0, [&](auto* w) {
              provinces = texts(Find(w, L"#province"));
              Type(w, L"[field=ProviderName]", L"雀洛地区甲");
              EXPECT_TRUE(in::ChooseOption(Find(w, L"#province"), json::value(L"浙江省")));
              // The city list is refilled in response to the province choice; pumping lets that
              // finish before the options are read.
              qvview::Pump();
              zhejiang = texts(Find(w, L"#city"));
              EXPECT_TRUE(in::ChooseOption(Find(w, L"#city"), json::value(L"宁波市")));
              EXPECT_TRUE(in::ChooseOption(Find(w, L"#province"), json::value(L"广东省")));
              qvview::Pump();
              guangdong = texts(Find(w, L"#city"));
              // Changing the province has to drop the city chosen before, or 宁波市 would be stored
              // under 广东省.
              EXPECT_EQ(shown(w, L"#city"), L"");
              EXPECT_TRUE(in::ChooseOption(Find(w, L"#city"), json::value(L"广州市")));
              Type(w, L"#edt_town", L"天河区");
              Click(w, L"#btn_save");
            }),
            1);
  EXPECT_EQ(provinces, (std::vector<std::wstring>{L"", L"浙江省", L"广东省"}));
  EXPECT_EQ(zhejiang, (std::vector<std::wstring>{L"", L"杭州市", L"宁波市"}));
  EXPECT_EQ(guangdong, (std::vector<std::wstring>{L"", L"广州市"}));
  EXPECT_EQ(Edit(0, [](auto* w) {
              Type(w, L"[field=ProviderName]", L"雀洛地区乙");
              Click(w, L"#btn_save");
            }),
            1);
  EXPECT_EQ(regions(), (std::vector<std::string>{"雀洛地区甲:广东省:广州市:天河区", "雀洛地区乙:::"}));

  // Reopened: the stored city is chosen among its province's cities.
  const int first = std::stoi(
      Column("SELECT MIN(ProviderID) FROM g_cfg_providerlist WHERE ProviderID>" + lastProvider_).at(0));
  std::vector<std::wstring> cities;
  std::wstring city;
  EXPECT_EQ(Edit(first, [&](auto* w) {
              cities = texts(Find(w, L"#city"));
              city = shown(w, L"#city");
              // Nothing was touched, so the result must be 2: filling the lists and choosing the
              // stored names on opening may not count as a change.
              Click(w, L"#btn_save");
            }),
            2);
  EXPECT_EQ(cities, guangdong);
  EXPECT_EQ(city, L"广州市");

  // Names the lists do not hold survive an edit of another field.
  ExecuteWithValues(s_, "UPDATE g_cfg_providerlist SET Province='浙江', City='余杭' WHERE ProviderID=" +
                            std::to_string(first));
  EXPECT_EQ(Edit(first, [&](auto* w) {
              // The stored 浙江 is not the list's 浙江省, and 余杭 is no city in the list. Both must
              // still be displayed, and saving a new phone must write them back unchanged.
              EXPECT_EQ(shown(w, L"#province"), L"浙江");
              EXPECT_EQ(shown(w, L"#city"), L"余杭");
              Type(w, L"[field=Tel]", L"0571-9");
              Click(w, L"#btn_save");
            }),
            1);
  EXPECT_EQ(regions().front(), "雀洛地区甲:浙江:余杭:天河区");
}

}  // namespace
}  // namespace qvtest
