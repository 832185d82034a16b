// The SMS template editors, the templates and rules window and the rule editor over the
// dti test peer: the name and unsubscribe-phrase rules, the unchanged edit, the after-
// sales column and editor, macro buttons at the caret, deletes asked and bound, the
// rule editor's checks in order and the seven values it writes.
#include <string>

#include "app/elements/element_helpers.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/controls.h"
#include "tests/crm/sms_fixture.h"

using htmlayout::dom::element;
namespace in = htmlayout::input;

namespace qvtest {
namespace {

class SmsTemplateTest : public SmsWindowTest {
 protected:
  // Joins the whole table into one string sorted by id, so comparing it before and after a window
  // shows any added, removed or changed template. A NULL in one of the columns would make that
  // row's text NULL, and group_concat would pass over it.
  std::string Templates() {
    return Query("select group_concat(r, ' | ') from (select TemplateID || ':' || TemplateName || ':' || Msg || ':' || "
                 "bGroupByTradeNO2 || ':' || bAfterSales r from g_sms_template order by TemplateID)");
  }
};

TEST_F(SmsTemplateTest, NewTemplateChecksNameAndPhraseExactly) {
  struct Case {
    const wchar_t* name;
    const wchar_t* msg;
    const wchar_t* refusal;  // null: stored
  };
  // Names are trimmed before they are judged: three blanks are an empty name, and the last case is
  // stored as 问候. The phrase must match to the letter, so a small t is refused. The case that is
  // stored stands last because 问候 is taken from then on, and the cases above would meet the
  // duplicate message instead.
  const Case cases[] = {
      {L"   ", L"你好 回T退订", L"模板名为空!"},
      {L"问候", L"你好{.客户网名.} 回t退订", L"保存失败：模板内容必须包含'回T退订'或者'退订回T'"},
      {L"问候", L"你好 退订回t", L"保存失败：模板内容必须包含'回T退订'或者'退订回T'"},
      {L"问候", L"", L"保存失败：模板内容必须包含'回T退订'或者'退订回T'"},
      {L"普通", L"你好 回T退订", L"该模板名已存在!"},
      {L"  问候  ", L"你好{.客户网名.} 回T退订", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.name) + "/" + qv::WideToUtf8(c.msg));
    const std::string before = Templates();
    const int result = Run("SmsTemplateDetailWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      ASSERT_TRUE(w);
      SetCtrlText(w, "[field='TemplateName']", c.name);
      SetCtrlText(w, "[field='Msg']", c.msg);
      if (c.refusal) boxes_.ExpectMessageBox(win::IDOK).Owner(w->hwnd()).Text(c.refusal);
      in::Click(FindCtrl(w, "#btn_save"));
      // Refused: the dialog stays open with what was typed.
      if (c.refusal) {
        EXPECT_EQ(GetCtrlText(w, "[field='Msg']"), c.msg);
      }
    });
    if (c.refusal) {
      EXPECT_NE(result, 1);
      EXPECT_EQ(Templates(), before);
    } else {
      EXPECT_EQ(result, 1);
      // The table starts with five templates, so the new one is number 6. The refused cases before
      // it wrote nothing and used up no id.
      EXPECT_EQ(Query("select TemplateName || ':' || bAfterSales from g_sms_template where TemplateID = 6"), "问候:0");
    }
  }
}

TEST_F(SmsTemplateTest, EditsReturnTwoUnchangedAndCheckOnlyAnotherName) {
  // The window takes the address of the id; null, as in the test above, opens it for a new
  // template.
  int id = 4;
  // Untouched: 2 and nothing written.
  const std::string before = Templates();
  size_t requests = 0;
  EXPECT_EQ(Run("SmsTemplateDetailWindow", &id, [&](htmlayout::CCoolWindow* w) {
              ASSERT_TRUE(w);
              EXPECT_EQ(GetCtrlText(w, "[field='TemplateName']"), L"分开");
              // Counted once the template has been loaded, so that equal figures afterwards mean
              // that the save itself sent nothing.
              requests = RequestCount();
              in::Click(FindCtrl(w, "#btn_save"));
            }),
            2);
  EXPECT_EQ(RequestCount(), requests);
  EXPECT_EQ(Templates(), before);
  // Its own name typed again passes; another template's name is refused.
  EXPECT_EQ(Run("SmsTemplateDetailWindow", &id, [&](htmlayout::CCoolWindow* w) {
              in::SetEditValue(FindCtrl(w, "[field='TemplateName']"), L"普通");
              boxes_.ExpectMessageBox(win::IDOK).Text(L"该模板名已存在!");
              in::Click(FindCtrl(w, "#btn_save"));
              // The name is back to what is stored, so the check for duplicates must not trip over
              // the template's own row. The grouping box is what differs now, which makes the
              // result 1 and not 2.
              in::SetEditValue(FindCtrl(w, "[field='TemplateName']"), L"分开");
              in::Click(FindCtrl(w, "#chk_bgroupby_tradeno2"));
              in::Click(FindCtrl(w, "#btn_save"));
            }),
            1);
  EXPECT_EQ(Query("select TemplateName || ':' || bGroupByTradeNO2 from g_sms_template where TemplateID = 4"), "分开:1");
}

TEST_F(SmsTemplateTest, MacroButtonReplacesTheSelectionAndCountsAsAnEdit) {
  int id = 1;
  EXPECT_EQ(Run("SmsTemplateDetailWindow", &id, [&](htmlayout::CCoolWindow* w) {
              const element msg = FindCtrl(w, "[field='Msg']");
              ASSERT_EQ(GetCtrlText(w, "[field='Msg']"), L"新品上市，回T退订");
              // Selects the first two letters, so the macro must take their place and leave 上市 and
              // the rest untouched. Nothing is typed in this test: if a macro button didn't count
              // as an edit, the save would return 2 and the table would keep the old text.
              htmlayout::ctl::SetSelectionRange(msg, 0, 2);  // "新品"
              for (const element& b : w->root().select_all(L".tp"))
                if (b.text() == L"客户网名") in::Click(b);
              EXPECT_EQ(GetCtrlText(w, "[field='Msg']"), L"{.客户网名.}上市，回T退订");
              in::Click(FindCtrl(w, "#btn_save"));
            }),
            1);
  EXPECT_EQ(Query("select Msg from g_sms_template where TemplateID = 1"), "{.客户网名.}上市，回T退订");
}

TEST_F(SmsTemplateTest, AfterSalesEditorStoresTheColumnAndReopensFromTheList) {
  EXPECT_EQ(Run("SmsAfterSalesTemplateWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
              ASSERT_TRUE(w);
              // Its own macro buttons, and no grouping row to see.
              EXPECT_TRUE(FindCtrl(w, "#tb_template_info tr.temp #chk_bgroupby_tradeno2"));
              std::wstring buttons;
              for (const element& b : w->root().select_all(L".tp")) buttons += b.text() + L" ";
              EXPECT_EQ(buttons, L"售后单号 创建时间 原始单号 客户网名 保修结语 保修单卖家发货物流 保修单卖家发货单号 ");
              SetCtrlText(w, "[field='TemplateName']", L"返修通知");
              SetCtrlText(w, "[field='Msg']", L"{.售后单号.}已发货 退订回T");
              in::Click(FindCtrl(w, "#btn_save"));
            }),
            1);
  EXPECT_EQ(Query("select bAfterSales from g_sms_template where TemplateName = '返修通知'"), "1");

  // The list opens each template in its own editor, with the address of its id.
  std::string opened;
  // Registered after the real editor has done its work above, since both go by the same name. From
  // here on the two editors just record which of them was opened and with which id, and return 2,
  // the result of an unchanged edit.
  standIns.Register("SmsAfterSalesTemplateWindow", 2, [&](const StandInRun&, void* p) {
    opened += "after:" + std::to_string(*static_cast<int*>(p)) + ";";
  });
  standIns.Register("SmsTemplateDetailWindow", 2, [&](const StandInRun&, void* p) {
    opened += "plain:" + std::to_string(*static_cast<int*>(p)) + ";";
  });
  Run("SmsTemplateWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const element list = FindCtrl(w, "#tb_list");
    // Template 2 is an after-sales one in the starting data and 6 is the one just stored, so both
    // must open the after-sales editor, while 1 opens the plain one.
    for (const char* id : {"2", "6", "1"}) {
      const element row = list.find_first((L"tr[rec_id='" + qv::Utf8ToWide(id) + L"']").c_str());
      ASSERT_TRUE(row) << id;
      in::Click(row);
      in::DoubleClick(row);
    }
  });
  EXPECT_EQ(opened, "after:2;after:6;plain:1;");
}

TEST_F(SmsTemplateTest, DeletesAreAskedAndCheckBoxesWriteNothing) {
  db_.Exec("insert into g_sms_rule(RuleID, ShopID, TemplateID, ActiveStep) values (1, 1, 1, 3), (2, 2, 4, 4)");
  Run("SmsTemplateWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const element list = FindCtrl(w, "#tb_list"), rules = FindCtrl(w, "#tb_rule_list");
    EXPECT_EQ(list.select_all(L"tr[rec_id]").size(), 5u);
    ASSERT_EQ(rules.select_all(L"tr[rec_id]").size(), 2u);
    EXPECT_NE(rules.find_first(L"tr[rec_id='1']").text().find(L"旗舰店"), std::wstring::npos);
    // No row is chosen yet, so the button asks for one and deletes nothing.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"选择要删除的模板!");
    in::Click(FindCtrl(w, "#btn_delete"));
    in::Click(list.find_first(L"tr[rec_id='1']"));
    // A No must leave all five templates in place. The row stays chosen, and the next press asks
    // again without another click on it.
    boxes_.ExpectMessageBox(win::IDNO).Text(L"确定要删除该模板?");
    in::Click(FindCtrl(w, "#btn_delete"));
    EXPECT_EQ(Query("select count(*) from g_sms_template"), "5");
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定要删除该模板?");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"删除成功!");
    in::Click(FindCtrl(w, "#btn_delete"));
    EXPECT_EQ(FindCtrl(w, "#tb_list").select_all(L"tr[rec_id]").size(), 4u);
    // The rule keeps the template it named.
    EXPECT_EQ(Query("select TemplateID from g_sms_rule where RuleID = 1"), "1");
    // The rules are on another panel, which has to be opened before a rule can be chosen and
    // deleted.
    in::Click(FindCtrl(w, "[panel=rules]"));
    in::Click(rules.find_first(L"tr[rec_id='2']"));
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定要删除该发送策略?");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"删除成功!");
    in::Click(FindCtrl(w, "#btn_rule_delete"));
    EXPECT_EQ(Query("select group_concat(RuleID) from g_sms_rule"), "1");
    // Clicks every check box in the window and compares the number of requests: ticking one must
    // not reach the server, so nothing is written on a mere click.
    const size_t requests = RequestCount();
    for (const element& box : w->root().select_all(L"[type='checkbox']")) in::Click(box);
    EXPECT_EQ(RequestCount(), requests);
  });
}

class SmsRuleTest : public SmsWindowTest {
 protected:
  // 0 leaves nothing chosen (a bound list starts on its first row).
  static void Choose(htmlayout::CCoolWindow* w, const char* field, int value) {
    // Picks the option the way a user does, so the dialog reacts to the change, as for_type does
    // when the event changes. A value missing from the list ends this helper through ASSERT_TRUE,
    // but the calling test runs on.
    const element list = FindCtrl(w, std::string("[field='") + field + "']");
    if (value == 0) return SetCtrlInt(w, std::string("[field='") + field + "']", 0);
    const element option = list.find_first((L"option[value='" + std::to_wstring(value) + L"']").c_str());
    ASSERT_TRUE(option) << field << " " << value;
    in::PickOption(option);
  }
};

TEST_F(SmsRuleTest, ChecksInOrderThenAllSevenValuesWritten) {
  struct Case {
    int shop, step, templ;
    const wchar_t* min;
    const wchar_t* max;
    const wchar_t* message;  // null: stored
  };
  // Each refused case breaks one rule. The checks on the two times are met with event 11: a
  // minimum of 0 is refused, and so is a maximum of 20 under a minimum of 30, while 30 and 30
  // pass. Event 12 needs an after-sales template, so template 1 is refused and template 2 stored.
  const Case cases[] = {
      {0, 3, 1, L"30", L"2880", L"请选择店铺!"},
      {1, 0, 1, L"30", L"2880", L"请选择触发事件!"},
      {1, 3, 0, L"30", L"2880", L"请选择发送模板!"},
      {1, 11, 1, L"0", L"2880", L"拍单后未付款时间需大于0!"},
      {1, 11, 1, L"30", L"20", L"拍单不超过时间应大于下单时间!"},
      {1, 12, 1, L"30", L"2880", L"请选择售后短信模板!"},
      {1, 11, 1, L"30", L"30", nullptr},
      {2, 12, 2, L"30", L"2880", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.shop) + "/" + std::to_string(c.step) + "/" + std::to_string(c.templ));
    // Cleared for each case, so a refused one can be checked by a count of 0 and a stored one is
    // the only row the query finds.
    db_.Exec("delete from g_sms_rule");
    const int result = Run("SmsRuleDetailWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      ASSERT_TRUE(w);
      EXPECT_EQ(GetCtrlAttr(w, "#tb_rule_info", L"for_type").value_or(L""), L"1");
      EXPECT_EQ(GetCtrlInt(w, "[field='ShopID']", -1), -1) << "nothing chosen yet";
      EXPECT_EQ(GetCtrlInt(w, "[field='TemplateID']", -1), -1);
      Choose(w, "ShopID", c.shop);
      if (c.step) Choose(w, "ActiveStep", c.step);
      // Event 11 switches the dialog to its second layout, 2; the other events and no event at all
      // keep it at 1.
      EXPECT_EQ(GetCtrlAttr(w, "#tb_rule_info", L"for_type").value_or(L""), c.step == 11 ? L"2" : L"1");
      Choose(w, "TemplateID", c.templ);
      SetCtrlText(w, "[field='MinSndDelay']", c.min);
      SetCtrlText(w, "[field='MaxSndDelay']", c.max);
      SetCtrlText(w, "[field='SndDelay']", L"");
      if (c.message) boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
      in::Click(FindCtrl(w, "#btn_save"));
    });
    if (c.message) {
      EXPECT_NE(result, 1);
      EXPECT_EQ(Query("select count(*) from g_sms_rule"), "0");
    } else {
      // The case before last has to read 1:11:0:1:0:30:30, where the first 0 is the emptied delay
      // and the second is bBlockUp, left unticked.
      EXPECT_EQ(result, 1);
      // An empty delay is stored as 0; the delays of the other event stay written.
      EXPECT_EQ(Query("select ShopID||':'||ActiveStep||':'||SndDelay||':'||TemplateID||':'||bBlockUp||':'||"
                      "MinSndDelay||':'||MaxSndDelay from g_sms_rule"),
                std::to_string(c.shop) + ":" + std::to_string(c.step) + ":0:" + std::to_string(c.templ) + ":0:" +
                    qv::WideToUtf8(c.min) + ":" + qv::WideToUtf8(c.max));
    }
  }
}

TEST_F(SmsRuleTest, EditReadsTheRuleAndAnUnchangedSaveReturnsTwo) {
  // Goes in by column position: rule 7 for shop 2 with event 11, maximum 600, minimum 45 and delay
  // 10. The maximum comes before the minimum here, while the query at the end reads them the other
  // way round.
  db_.Exec("insert into g_sms_rule values (7, 2, 1, 11, 1, 600, 45, 10)");
  int id = 7;
  size_t requests = 0;
  EXPECT_EQ(Run("SmsRuleDetailWindow", &id, [&](htmlayout::CCoolWindow* w) {
              EXPECT_EQ(GetCtrlAttr(w, "#tb_rule_info", L"for_type").value_or(L""), L"2");
              EXPECT_EQ(GetCtrlText(w, "[field='MinSndDelay']"), L"45");
              requests = RequestCount();
              in::Click(FindCtrl(w, "#btn_save"));
            }),
            2);
  EXPECT_EQ(RequestCount(), requests);
  EXPECT_EQ(Run("SmsRuleDetailWindow", &id, [&](htmlayout::CCoolWindow* w) {
              // Only the event changes. The dialog goes back to layout 1, yet 45 and 600 must
              // survive the save although they belong to event 11, and so must the delay of 10.
              Choose(w, "ActiveStep", 3);
              EXPECT_EQ(GetCtrlAttr(w, "#tb_rule_info", L"for_type").value_or(L""), L"1");
              in::Click(FindCtrl(w, "#btn_save"));
            }),
            1);
  EXPECT_EQ(Query("select ShopID||':'||ActiveStep||':'||SndDelay||':'||TemplateID||':'||bBlockUp||':'||MinSndDelay||"
                  "':'||MaxSndDelay from g_sms_rule"),
            "2:3:10:1:1:45:600");
}

TEST_F(SmsRuleTest, ParcelTrackingIsReadOncePerLogin) {
  // Opens a new rule dialog and reports whether its body carries close_kdn. Each call builds the
  // window again, so a changed answer can come only from the setting as the program holds it.
  auto closed = [&] {
    bool hidden = false;
    Run("SmsRuleDetailWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      hidden = FindCtrl(w, "body").has_attribute(L"close_kdn");
    });
    return hidden;
  };
  db_.Exec("insert into g_cfg_sys(CfgKey, CfgValue) values ('logistic_post_usekdn', '1')");
  // This first call makes the program read the setting and keep it. Without it, the update below
  // would come before the first reading and the next check would see 0 at once.
  EXPECT_FALSE(closed());
  db_.Exec("update g_cfg_sys set CfgValue = '0' where CfgKey = 'logistic_post_usekdn'");
  EXPECT_FALSE(closed()) << "kept for the login";
  // The kept value goes with the login state, so the reset has to come before the new login; the
  // dialog then reads 0 and shows the attribute.
  BasicTools::ResetLoginState();
  LogIn(3);
  EXPECT_TRUE(closed()) << "read again by the next login";
}

}  // namespace
}  // namespace qvtest
