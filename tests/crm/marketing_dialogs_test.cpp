// The two small marketing dialogs over the dti test peer: the new task's checks in
// their order with the name looked up as a bound value, and the label and property
// picker's answers by mode.
#include <string>

#include "app/elements/element_helpers.h"
#include "platform/htmlayout/input.h"
#include "services/crm_utils/send_params.h"
#include "tests/settings/settings_fixture.h"

namespace in = htmlayout::input;

namespace qvtest {
namespace {

// Fixture with the tables the two dialogs read. Task 2 has CurStatus 1 and a quote in its name,
// class 5 has TreeFlag 0 and so is a group and no label, and only the properties 101, 103 and 106
// have options to choose from.
class MarketingDialogsTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    // The doubled quote in '老客''户' is SQL's way to write one quote, so the stored name is 老客'户.
    db_.Exec(R"(
      create table g_customer_marketing(MarketingID INTEGER PRIMARY KEY, MarketingName VARCHAR(255) DEFAULT '',
        CurStatus INT DEFAULT 0);
      insert into g_customer_marketing values (1, '双十一回访', 0), (2, '老客''户', 1);
      create table g_cfg_customerclass(ClassID INTEGER PRIMARY KEY, TreeFlag INT, ClassName VARCHAR(255));
      insert into g_cfg_customerclass values (4, 1, '老客户'), (5, 0, '分组'), (9, 1, '高价值');
      create table g_cfg_udf_option_value(OptionValueID INTEGER PRIMARY KEY, UdfID INT, OptionValue VARCHAR(255));
      insert into g_cfg_udf_option_value values (1, 101, '男装'), (2, 101, '女装'), (3, 103, '北方'), (4, 106, '夜间');
    )");
  }
  static void Press(htmlayout::CCoolWindow* w, const char* id) { in::Click(FindCtrl(w, id)); }
};

TEST_F(MarketingDialogsTest, NewTaskChecksInOrderAndReturnsTheThreeValues) {
  // One refused entry: the name and days typed, and the message expected for them.
  struct Case {
    const wchar_t* name;
    const wchar_t* days;
    const wchar_t* message;
  };
  // Each refusal keeps the dialog open; the name of a closed task is taken too, and a
  // quote in a name is only a value.
  const Case refused[] = {
      {L"   ", L"30", L"空的营销任务名称!"},
      {L"回访", L"", L"请输入营销任务失效天数!"},
      {L"回访", L"0", L"请输入大于0的营销任务失效天数!"},
      {L" 双十一回访 ", L"30", L"已存在的营销任务名!"},
      {L"老客'户", L"7", L"已存在的营销任务名!"},
  };
  // The opener's map, which the dialog fills on a successful save. It is passed by address and has
  // to outlive the run.
  json::value params = json::value::make_map();
  EXPECT_EQ(Run("CrmAddMarketingWindow", &params,
                [&](htmlayout::CCoolWindow* w) {
                  ASSERT_TRUE(w);
                  EXPECT_EQ(GetCtrlText(w, "#edt_remain_days"), L"30");
                  // All the refusals go through one open dialog, so a dialog that closed on any of
                  // them would break the next round. " 双十一回访 " matches the stored name only once
                  // its spaces are trimmed.
                  for (const Case& c : refused) {
                    SetCtrlText(w, "#edt_marketingname", c.name);
                    SetCtrlText(w, "#edt_remain_days", c.days);
                    boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
                    Press(w, "#btn_save");
                  }
                  // A refused save writes nothing to the map, not even the fields that passed
                  // their checks.
                  EXPECT_TRUE(params.get_item("marketing_name").is_undefined());
                  SetCtrlText(w, "#edt_marketingname", L"  元旦回访 ");
                  SetCtrlText(w, "#edt_remain_days", L"30");
                  Press(w, "#btn_save");
                }),
            1);
  EXPECT_EQ(params.get_item("marketing_name").to_string(), L"元旦回访");
  EXPECT_EQ(params.get_item("marketing_summary").to_string(), L"") << "an empty summary is kept";
  // The days come back as a number and not as the typed text. The assert stops the test first, so
  // the default of get(0) cannot stand in for a missing value.
  ASSERT_TRUE(params.get_item("marketing_remain_days").is_int());
  EXPECT_EQ(params.get_item("marketing_remain_days").get(0), 30);
}

// The name look-up fails once and then works. The texts are typed only once, so the second save
// also shows that the failed one left the fields as they were.
TEST_F(MarketingDialogsTest, NewTaskKeepsTheSummaryAndStaysOpenOnAFailedLookUp) {
  json::value params = json::value::make_map();
  EXPECT_EQ(Run("CrmAddMarketingWindow", &params,
                [&](htmlayout::CCoolWindow* w) {
                  ASSERT_TRUE(w);
                  SetCtrlText(w, "#edt_marketingname", L"春节");
                  SetCtrlText(w, "#edt_remain_days", L"12");
                  // The spaces around the summary are kept in the result, while those around a
                  // name are trimmed.
                  SetCtrlText(w, "#tt_summary", L" 买过两次的客户 ");
                  // Makes the statements that name this table fail, which here is the look-up of
                  // the name; the empty text further down lifts it again.
                  FailWhen("g_customer_marketing");
                  boxes_.ExpectMessageBox(win::IDOK).Text(L"网络错误，请重试");
                  Press(w, "#btn_save");
                  ASSERT_EQ(FirstOpenWindow(), w);
                  FailWhen("");
                  Press(w, "#btn_save");
                }),
            1);
  EXPECT_EQ(params.get_item("marketing_summary").to_string(), L" 买过两次的客户 ");
  EXPECT_EQ(params.get_item("marketing_remain_days").get(0), 12);

  // Without the opener's map the dialog says so and cannot save.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"无效的界面交互,请重新打开该界面!");
  // The message comes up while the dialog opens, so it is expected before Run. The result is 0
  // because nothing was saved.
  EXPECT_EQ(Run("CrmAddMarketingWindow", nullptr,
                [&](htmlayout::CCoolWindow* w) {
                  ASSERT_TRUE(w);
                  EXPECT_TRUE(FindCtrl(w, "#btn_save").get_state(htmlayout::STATE_DISABLED));
                }),
            0);
}

TEST_F(MarketingDialogsTest, PickerAnswersByMode) {
  using Request = CrmUtils::CustomerInfoModifyRequest;
  // The assert leaves only this lambda, so a missing option is reported with its selector and the
  // caller goes on.
  auto choose = [](htmlayout::CCoolWindow* w, const char* sel, const json::value& v) {
    ASSERT_TRUE(in::ChooseOption(FindCtrl(w, sel), v)) << sel;
  };
  // Labels only, no groups; the other block hidden.
  Request label{Request::kLabel, {L"stale"}};
  EXPECT_EQ(Run("CrmCustomerInfoModify", &label,
                [&](htmlayout::CCoolWindow* w) {
                  ASSERT_TRUE(w);
                  // The two labels with TreeFlag 1 and one entry more; if the group 5 were listed
                  // too there would be four.
                  EXPECT_EQ(FindCtrl(w, "#sel_customer_flag").select_all(L"option").size(), 3u);
                  EXPECT_EQ(GetCtrlAttr(w, "#self_define_property", L"style").value_or(L""), L"display:none");
                  EXPECT_FALSE(GetCtrlAttr(w, "#customer_mark", L"style").has_value());
                  choose(w, "#sel_customer_flag", json::value(9));
                  Press(w, "#btn_save");
                }),
            1);
  // The chosen class id comes back as text, and it replaces the stale value and is not added to
  // it.
  EXPECT_EQ(label.values, std::vector<std::wstring>{L"9"});
  Request none{Request::kLabel, {}};
  EXPECT_EQ(Run("CrmCustomerInfoModify", &none, [&](htmlayout::CCoolWindow* w) { Press(w, "#btn_save"); }), 1);
  // Saving without a choice answers "0" and not an empty list, so an empty list is left to mean
  // that nothing was answered.
  EXPECT_EQ(none.values, std::vector<std::wstring>{L"0"});

  // Properties come back as the texts shown; one not chosen reads "无".
  Request props{Request::kProperties, {}};
  EXPECT_EQ(Run("CrmCustomerInfoModify", &props,
                [&](htmlayout::CCoolWindow* w) {
                  ASSERT_TRUE(w);
                  EXPECT_EQ(GetCtrlAttr(w, "#customer_mark", L"style").value_or(L""), L"display:none");
                  // Option 2 belongs to property 101 and is offered in the first list, and option
                  // 4 to property 106 in the sixth.
                  choose(w, "#self_define_1", json::value(2));
                  choose(w, "#self_define_6", json::value(4));
                  Press(w, "#btn_save");
                }),
            1);
  // There are always six texts, one per property in order, so the position tells which property a
  // text belongs to. Property 103 has an option, but it was not chosen and reads 无 like those
  // without options.
  EXPECT_EQ(props.values, (std::vector<std::wstring>{L"女装", L"无", L"无", L"无", L"无", L"夜间"}));

  // Another mode saves nothing; a cancel after an earlier run leaves no values.
  Request odd{3, {L"stale"}};
  EXPECT_EQ(Run("CrmCustomerInfoModify", &odd, [&](htmlayout::CCoolWindow* w) { Press(w, "#btn_save"); }), 1);
  EXPECT_TRUE(odd.values.empty());
  // The request still holds the six texts of the run above, so the empty list shows that the
  // dialog clears it itself. A cancel returns 2, a save 1.
  EXPECT_EQ(Run("CrmCustomerInfoModify", &props, [&](htmlayout::CCoolWindow* w) { Press(w, "#btn_cancel"); }), 2);
  EXPECT_TRUE(props.values.empty());
}

}  // namespace
}  // namespace qvtest
