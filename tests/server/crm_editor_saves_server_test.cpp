// The customer, member and gift strategy editors on the private MariaDB with the demo
// data: a save whose COMMIT reply is lost is read back and told stored (never stored a
// second time), one whose COMMIT never arrived is told not stored and the next press
// stores it once; a record changed since the editor loaded it is refused, and what the
// other editor stored stays.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "app/framework/view.h"
#include "goods/picker_fixture.h"
#include "platform/htmlayout/input.h"
#include "settings/common/gift_strategy.h"
#include "tests/server/lost_commit_session.h"
#include "tests/server/server_keep.h"

namespace in = htmlayout::input;
using htmlayout::CCoolWindow;

namespace qvtest {
namespace {

// Opening of the message told when a lost reply was read back and the change found stored; the
// text of the plain save follows it, as in "网络中断，已重新连接并核对：保存成功!".
constexpr wchar_t kStored[] = L"网络中断，已重新连接并核对：";

// One save of one editor: how it is opened, what the user types, how many copies of
// the change the database holds afterwards (1 once stored), and the texts told.
class CrmEditorSavesOnServer;

// The callables run at different times: param when the window is opened, fill once it is open,
// copies against the database after a press. A copies function that compares rows with log lines
// returns -1 when they disagree, which fails the check for 0 as well as the one for 1.
struct Save {
  const char* what;
  const char* window;
  // Null opens the editor for a new record; otherwise it points to the id or parameters of the
  // record to load, which must outlive the window.
  std::function<void*()> param;
  std::function<void(CCoolWindow*)> fill;
  std::function<int()> copies;
  std::wstring done;       // after a plain save; empty: nothing is told
  std::wstring notStored;  // after a commit that never arrived
};

// Fixture for the three tests below. Each round calls KeepRows first, so it starts from the demo
// rows whatever the round before it stored, and TearDown puts back the last round's changes.
class CrmEditorSavesOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so it is asked for here
    // before the session is used to keep rows.
    if (HasFatalFailure()) return;
    KeepRows();
  }
  void TearDown() override {
    // The rows are put back through the session of the base fixture, so this has to come before
    // the base TearDown.
    keep_.reset();
    PickerOnServer::TearDown();
  }
  // The rows the cases change, put back when the kept set ends (and kept again).
  void KeepRows() {
    // Ending the old set puts the previous round's rows back before the Keep calls below read the
    // tables; otherwise the changed rows would be kept as if they were the demo data.
    keep_.reset();
    keep_ = std::make_unique<KeptRows>(s_);
    // The name pattern matches nothing in advance: it covers the rows that the cases insert, so
    // that they are gone again when the set ends. A new case that inserts a record should use a
    // name starting with lost_reply or add its own condition here.
    keep_->Keep("g_customer_customerlist", "CustomerID IN (33301, 33106) OR NickName LIKE 'lost_reply%'");
    keep_->Keep("g_customer_memberlist", "1=1");
    keep_->Keep("g_customer_memberlog", "1=1");
    keep_->Keep("g_sys_noplan", "_FieldName='MemberNO'");
    keep_->Keep("g_cfg_giftsetting", "1=1");
    keep_->Keep("g_sys_systemlog", "Modual='赠品策略'");
    keep_->Keep("g_sms_template", "TemplateName LIKE 'lost_reply%' OR TemplateID=34100");
    keep_->Keep("g_customer_memberlevel", "LevelName LIKE 'lost_reply%' OR LevelID=33503");
    keep_->Keep("g_sms_rule", "RuleID=34100");
    // A second condition on the customer table, for the customer linked to the call that the last
    // test opens.
    keep_->Keep("g_customer_customerlist", "CustomerID=34400");
  }
  std::vector<Save> Saves();
  // Takes the first column of the first row as a number. A COUNT query returns one row even when
  // nothing matches, so at(0) has a value to read.
  int Count(const std::string& sql) { return std::stoi(Column(sql).at(0)); }
  static void Click(CCoolWindow* w, const wchar_t* selector) {
    EXPECT_TRUE(in::Click(Find(w, selector))) << "no " << qv::WideToUtf8(selector);
    qvview::Pump();
  }

  std::unique_ptr<KeptRows> keep_;
};

std::vector<Save> CrmEditorSavesOnServer::Saves() {
  // Static because the param functions return the addresses of these variables after Saves() has
  // returned.
  static int customer = 33301, member = 33506, rule = 34100;
  // Both name the same strategy, 38400. With 1 the save is expected to add a row under the typed
  // name, with 0 to change row 38400 itself.
  static gift_strategy::GiftEditorParams copy{38400, 1}, edit{38400, 0};
  const auto text = [](const char* selector, const wchar_t* value) {
    // Sets the text and then marks the customer form as changed explicitly. The helper typed below
    // goes through Type instead and sets no mark.
    return [selector, value](CCoolWindow* w) {
      SetCtrlText(w, selector, value);
      Find(w, L"#customer_base_info").set_attribute(L"changed", L"true");
    };
  };
  const auto typed = [](const wchar_t* selector, const wchar_t* value) {
    return [selector, value](CCoolWindow* w) { Type(w, selector, value); };
  };
  // Cases for new records count rows by a name that only they use, so a save stored twice gives 2.
  // Cases for edits look for the record's id together with the new value, which gives 0 before the
  // save and 1 after it.
  return {
      {"new customer", "CrmCustomerDetailWindow", [] { return nullptr; },
       [](CCoolWindow* w) {
         SetCtrlText(w, "[field='NickName']", L"lost_reply_customer");
         SetCtrlText(w, "[field='CustomerName']", L"冯丢");
       },
       [this] {
         return Count("SELECT COUNT(*) FROM g_customer_customerlist WHERE NickName='lost_reply_customer'");
       },
       L"保存成功!", L"网络中断，客户资料未保存，已重新连接，请重新保存"},
      {"customer edit", "CrmCustomerDetailWindow", [] { return &customer; },
       text("[field='Tel']", L"13900000281"),
       [this] {
         return Count(
             "SELECT COUNT(*) FROM g_customer_customerlist WHERE CustomerID=33301 AND Tel='13900000281'");
       },
       L"保存成功!", L"网络中断，客户资料未保存，已重新连接，请重新保存"},
      {"new member", "CrmCustomerMemberDetailWindow", [] { return nullptr; },
       [](CCoolWindow* w) {
         SetCtrlText(w, "[field='NickName']", L"lost_reply_member");
         SetCtrlText(w, "[field='CustomerName']", L"冯会员");
         SetCtrlText(w, "[field='Poits']", L"5");
         SetCtrlText(w, "[field='PointsCanUsed']", L"3");
       },
       [this] {
         // Members and their log lines are counted separately, both through the customer's
         // nickname. One member with one line gives 1; one member with two lines, or with none,
         // gives -1.
         const int members = Count(
             "SELECT COUNT(*) FROM g_customer_memberlist m JOIN g_customer_customerlist c ON "
             "c.CustomerID=m.CustomerID "
             "WHERE c.NickName='lost_reply_member'");
         const int logs = Count(
             "SELECT COUNT(*) FROM g_customer_memberlog l JOIN g_customer_memberlist m ON "
             "m.MemberID=l.MemberID JOIN "
             "g_customer_customerlist c ON c.CustomerID=m.CustomerID WHERE c.NickName='lost_reply_member'");
         return members == logs ? members : -1;
       },
       L"保存成功!", L"网络中断，会员资料未保存，已重新连接，请重新保存"},
      {"member edit", "CrmCustomerMemberDetailWindow", [] { return &member; },
       [](CCoolWindow* w) { SetCtrlText(w, "[field='PointsCanUsed']", L"451"); },
       [this] {
         // The log line has to end in the new value, 451. As the member row can match only once, a
         // second log line for the same edit makes the counts differ and gives -1.
         const int logs = Count(
             "SELECT COUNT(*) FROM g_customer_memberlog WHERE MemberID=33506 AND "
             "LogDetail LIKE '%为 451'");
         const int stored = Count(
             "SELECT COUNT(*) FROM g_customer_memberlist WHERE MemberID=33506 AND "
             "PointsCanUsed='451'");
         return logs == stored ? logs : -1;
       },
       L"保存成功!", L"网络中断，会员资料未保存，已重新连接，请重新保存"},
      {"gift strategy copy", "GiftSettingEditWindow", [] { return &copy; },
       typed(L"[field=SettingName]", L"lost_reply_copy"),
       [this] {
         const int rows = Count("SELECT COUNT(*) FROM g_cfg_giftsetting WHERE SettingName='lost_reply_copy'");
         // The copy has to be logged as a new strategy under its typed name, once for each row
         // stored.
         const int logs = Count(
             "SELECT COUNT(*) FROM g_sys_systemlog WHERE Modual='赠品策略' AND "
             "Events='新建赠品策略:lost_reply_copy'");
         return rows == logs ? rows : -1;
       },
       L"", L"网络中断，赠品策略未保存，已重新连接，请重新保存"},
      {"gift strategy edit", "GiftSettingEditWindow", [] { return &edit; },
       typed(L"[field=GroupName]", L"lost_reply_group"),
       [this] {
         const int rows = Count(
             "SELECT COUNT(*) FROM g_cfg_giftsetting WHERE RecID=38400 AND "
             "GroupName='lost_reply_group'");
         // The edit's log text is matched only by the new group name somewhere in it, so the
         // wording around it is free to change.
         const int logs = Count(
             "SELECT COUNT(*) FROM g_sys_systemlog WHERE Modual='赠品策略' AND "
             "Events LIKE '%lost_reply_group%'");
         return rows == logs ? rows : -1;
       },
       L"", L"网络中断，赠品策略未保存，已重新连接，请重新保存"},
      {"new SMS template", "SmsTemplateDetailWindow", [] { return nullptr; },
       [](CCoolWindow* w) {
         SetCtrlText(w, "[field='TemplateName']", L"lost_reply_template");
         SetCtrlText(w, "[field='Msg']", L"新年好 退订回T");
       },
       [this] {
         return Count("SELECT COUNT(*) FROM g_sms_template WHERE TemplateName='lost_reply_template'");
       },
       L"", L"网络中断，短信模板未保存，已重新连接，请重新保存"},
      {"new member level", "MemberLevelWindows", [] { return nullptr; },
       [](CCoolWindow* w) {
         SetCtrlText(w, "[field='LevelName']", L"lost_reply_level");
         SetCtrlText(w, "[field='PriceDis']", L"0.9");
       },
       [this] {
         return Count("SELECT COUNT(*) FROM g_customer_memberlevel WHERE LevelName='lost_reply_level'");
       },
       L"保存成功!", L"网络中断，会员等级未保存，已重新连接，请重新保存"},
      {"SMS rule edit", "SmsRuleDetailWindow", [] { return &rule; },
       [](CCoolWindow* w) {
         SetCtrlText(w, "[field='SndDelay']", L"25");
         Find(w, L"#tb_rule_info").set_attribute(L"changed", L"true");
       },
       [this] { return Count("SELECT COUNT(*) FROM g_sms_rule WHERE RuleID=34100 AND SndDelay=25"); }, L"",
       L"网络中断，短信发送策略未保存，已重新连接，请重新保存"},
  };
}

TEST_F(CrmEditorSavesOnServer, ALostReplyIsReadBackAndTheChangeStoredOnce) {
  for (const Save& save : Saves()) {
    for (const bool arrived : {true, false}) {
      SCOPED_TRACE(std::string(save.what) +
                   (arrived ? ": the commit ran, its reply lost" : ": the commit never arrived"));
      // Without this the second round would find the record stored by the first, and its check for
      // 0 copies would fail.
      KeepRows();
      int result = 0;
      {
        // Lives only as long as the window's run; the final result and count are checked after it
        // has ended.
        LostCommitSession lost(&s_, true);
        result = Run(save.window, save.param(), [&](CCoolWindow* w) {
          ASSERT_TRUE(w);
          save.fill(w);
          // Armed only now, with the window open and filled, so that the drop is meant for the
          // commit of the save and not for anything done while loading. The message box is
          // announced before the press because the press brings it up.
          if (arrived) {
            lost.Arm();
            // An editor that says nothing after a plain save still has to report the read-back, so
            // an empty done is replaced by 保存成功. For the gift strategies the whole text is then
            // "网络中断，已重新连接并核对：保存成功".
            boxes_.ExpectMessageBox(win::IDOK).Text(kStored + (save.done.empty() ? L"保存成功" : save.done));
          } else {
            lost.ArmBeforeCommit();
            boxes_.ExpectMessageBox(win::IDOK).Text(save.notStored);
          }
          Click(w, L"#btn_save");
          // Shows that the connection really was cut during this press; without it the round could
          // pass as an ordinary save.
          EXPECT_TRUE(lost.Dropped());
          EXPECT_EQ(boxes_.PendingSteps(), 0u);
          // The change is stored and the editor is done, so there is no second press in this
          // round. The return leaves only the lambda; the checks after the run still follow.
          if (arrived) return;
          EXPECT_EQ(save.copies(), 0) << "not stored yet";
          EXPECT_EQ(w->ModalResult, -1) << "the editor stays for another press";
          // The drop is not armed again, so the second press is an ordinary save and tells only
          // the plain text, or nothing where done is empty.
          if (!save.done.empty()) boxes_.ExpectMessageBox(win::IDOK).Text(save.done);
          Click(w, L"#btn_save");
        });
      }
      EXPECT_EQ(result, 1);
      // Holds for both rounds: a save repeated after a lost reply would give 2 or -1, and one
      // wrongly taken for stored would give 0.
      EXPECT_EQ(save.copies(), 1);
    }
  }
}

// Another editor (or the system) stores a change of the record while this one is open:
// this editor's save is refused with the record's own text, and the other change stays.
TEST_F(CrmEditorSavesOnServer, ASaveOverAChangeMadeSinceLoadingIsRefused) {
  static int customer = 33301, member = 33506, smsTemplate = 34100, level = 33503, rule = 34100;
  static gift_strategy::GiftEditorParams gift{38400, 0};
  // One conflict for each case. The member editor appears twice, since a change to the customer
  // row behind the member must refuse its save just as a change to the member row does.
  struct Case {
    const char* what;
    const char* window;
    void* param;
    const char* meanwhile;  // the other editor's stored change
    std::function<void(CCoolWindow*)> edit;
    std::wstring refused;
    const char* kept;  // holds 1 when the other change stayed and this one was not stored
  } cases[] = {
      {"customer", "CrmCustomerDetailWindow", &customer,
       "UPDATE g_customer_customerlist SET Remark='别人改的' WHERE CustomerID=33301",
       [](CCoolWindow* w) { SetCtrlText(w, "[field='Tel']", L"13900000282"); },
       L"客户资料已经被系统或者其它人员修改，请重新打开后再修改！",
       "SELECT COUNT(*) FROM g_customer_customerlist WHERE CustomerID=33301 AND Remark='别人改的' AND "
       "Tel<>'13900000282'"},
      {"member", "CrmCustomerMemberDetailWindow", &member,
       "UPDATE g_customer_memberlist SET Poits='999' WHERE MemberID=33506",
       [](CCoolWindow* w) { SetCtrlText(w, "[field='PointsCanUsed']", L"452"); },
       L"会员资料已经被系统或者其它人员修改，请重新打开后再修改！",
       "SELECT COUNT(*) FROM g_customer_memberlist WHERE MemberID=33506 AND Poits='999' AND "
       "PointsCanUsed<>'452'"},
      {"the member's customer", "CrmCustomerMemberDetailWindow", &member,
       "UPDATE g_customer_customerlist SET Remark='别人改的' WHERE CustomerID=33106",
       [](CCoolWindow* w) { SetCtrlText(w, "[field='PointsCanUsed']", L"452"); },
       L"会员资料已经被系统或者其它人员修改，请重新打开后再修改！",
       "SELECT COUNT(*) FROM g_customer_customerlist c JOIN g_customer_memberlist m ON "
       "m.CustomerID=c.CustomerID "
       "WHERE m.MemberID=33506 AND c.Remark='别人改的' AND m.PointsCanUsed<>'452'"},
      {"gift strategy", "GiftSettingEditWindow", &gift,
       "UPDATE g_cfg_giftsetting SET Priority=Priority+7 WHERE RecID=38400",
       [](CCoolWindow* w) { Type(w, L"[field=GroupName]", L"两个编辑"); },
       L"赠品策略已经被系统或者其它人员修改，请重新打开后再修改！",
       "SELECT COUNT(*) FROM g_cfg_giftsetting WHERE RecID=38400 AND GroupName<>'两个编辑'"},
      {"SMS template", "SmsTemplateDetailWindow", &smsTemplate,
       "UPDATE g_sms_template SET Msg='别人改的 回T退订' WHERE TemplateID=34100",
       [](CCoolWindow* w) { Type(w, L"[field='Msg']", L"两个编辑 回T退订"); },
       L"短信模板已经被系统或者其它人员修改，请重新打开后再修改！",
       "SELECT COUNT(*) FROM g_sms_template WHERE TemplateID=34100 AND Msg='别人改的 回T退订'"},
      {"member level", "MemberLevelWindows", &level,
       "UPDATE g_customer_memberlevel SET Remark='别人改的' WHERE LevelID=33503",
       [](CCoolWindow* w) { SetCtrlText(w, "[field='PriceDis']", L"0.8"); },
       L"会员等级已经被系统或者其它人员修改，请重新打开后再修改！",
       "SELECT COUNT(*) FROM g_customer_memberlevel WHERE LevelID=33503 AND Remark='别人改的' AND "
       "PriceDis=1"},
      {"SMS rule", "SmsRuleDetailWindow", &rule, "UPDATE g_sms_rule SET bBlockUp=1 WHERE RuleID=34100",
       [](CCoolWindow* w) {
         // The kept query asks for the demo delay of 10, so 26 is a real change whose storing
         // would be noticed.
         SetCtrlText(w, "[field='SndDelay']", L"26");
         Find(w, L"#tb_rule_info").set_attribute(L"changed", L"true");
       },
       L"短信发送策略已经被系统或者其它人员修改，请重新打开后再修改！",
       "SELECT COUNT(*) FROM g_sms_rule WHERE RuleID=34100 AND bBlockUp=1 AND SndDelay=10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KeepRows();
    // Read after the rows are put back, so the sum is this case's own starting point. Both logs
    // are counted in each case, whichever editor it opens.
    const int logsBefore = Count("SELECT COUNT(*) FROM g_customer_memberlog") +
                           Count("SELECT COUNT(*) FROM g_sys_systemlog WHERE Modual='赠品策略'");
    const int result = Run(c.window, c.param, [&](CCoolWindow* w) {
      ASSERT_TRUE(w);
      c.edit(w);
      // Only the windows that have this form get the mark; for the others Find gives an empty
      // element and the step is skipped.
      if (const auto form = Find(w, L"#customer_base_info")) form.set_attribute(L"changed", L"true");
      // The place matters: the editor has already loaded the old values, and its save has not
      // begun. Run before the window opened, the change would simply be loaded and there would be
      // no conflict.
      ExecuteWithValues(s_, c.meanwhile);
      boxes_.ExpectMessageBox(win::IDOK).Text(c.refused);
      Click(w, L"#btn_save");
      EXPECT_EQ(w->ModalResult, -1) << "the editor stays open";
    });
    // The refused editor is still open when the callback ends, so its result comes from being
    // closed without a save; 1 is the result of a stored one.
    EXPECT_NE(result, 1);
    EXPECT_EQ(Count(c.kept), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM g_customer_memberlog") +
                  Count("SELECT COUNT(*) FROM g_sys_systemlog WHERE Modual='赠品策略'"),
              logsBefore)
        << "no log line for a refused save";
  }
}

// The call history's linked customer (a pane of the call window, not the customer editor):
// its save whose COMMIT reply is lost is read back and told stored; one whose COMMIT never
// arrived is told not stored, and the next press stores it.
TEST_F(CrmEditorSavesOnServer, TheCallWindowsLinkedCustomerWhoseReplyIsLostIsReadBack) {
  for (const bool arrived : {true, false}) {
    SCOPED_TRACE(arrived ? "the commit ran, its reply lost" : "the commit never arrived");
    // Both rounds write the same remark to the same customer, so the second needs the old remark
    // back for its check for 0.
    KeepRows();
    {
      LostCommitSession lost(&s_, true);
      Run("HisCallWindow", nullptr, [&](CCoolWindow* w) {
        ASSERT_TRUE(w);
        // Narrows the calls to one day and clears the other pair of dates, so that they do not
        // filter out call 34700.
        SetCtrlText(w, "#call_date_begin", L"2026-12-01");
        SetCtrlText(w, "#call_date_end", L"2026-12-01");
        SetCtrlText(w, "#last_date_begin", L"");
        SetCtrlText(w, "#last_date_end", L"");
        Click(w, L"#btn_filter");
        const auto row = Find(w, L"#tb_list tr[rec_id='34700']");
        // A failed ASSERT leaves only this lambda, not the test, so the count after the run is
        // still checked.
        ASSERT_TRUE(row);
        EXPECT_TRUE(in::Click(row));
        qvview::Pump();
        // The customer pane is brought to the front before its remark is edited; the save button
        // pressed below belongs to this pane.
        Click(w, L"#detail_tabs > .strip > div[panel='cus']");
        SetCtrlText(w, "#tb_cusinfo [field='Remark']", L"丢失回复的备注");
        if (arrived) {
          lost.Arm();
          boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：保存成功!");
        } else {
          lost.ArmBeforeCommit();
          boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，客户资料未保存，已重新连接，请重新保存");
        }
        Click(w, L"#btn_save_cusinfo");
        EXPECT_TRUE(lost.Dropped());
        EXPECT_EQ(boxes_.PendingSteps(), 0u);
        // Saving the pane does not close the call window, so unlike the editors above there is no
        // result to check, only the messages and the stored row.
        if (arrived) return;
        EXPECT_EQ(Count("SELECT COUNT(*) FROM g_customer_customerlist WHERE CustomerID=34400 AND "
                        "Remark='丢失回复的备注'"),
                  0);
        // The remark is still in the pane after the failed save, so the second press stores it
        // without being typed again.
        boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
        Click(w, L"#btn_save_cusinfo");
      });
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM g_customer_customerlist WHERE CustomerID=34400 AND "
                    "Remark='丢失回复的备注'"),
              1);
  }
}

}  // namespace
}  // namespace qvtest
