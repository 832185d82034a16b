// What the case lists hand to other windows: a fault from a case or from a fault
// template, the case templates, the mail to the case's customer, and the pictures of
// the current case; and their reads surviving a dropped connection, on the private
// MariaDB with the demo cases 29700-29759.
#include <gtest/gtest.h>

#include <algorithm>

#include "aftersales/case_lists_fixture.h"
#include "server/dropped_statement_session.h"
#include "services/crm_utils/send_params.h"
#include "services/sales_service_utils/sellback_types.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class CaseListOpeners : public CaseListsOnServer {
 protected:
  // The picture names the detail pane shows.
  static std::vector<std::wstring> Pictures(htmlayout::CCoolWindow* w) {
    std::vector<std::wstring> out;
    // Names come in the order of the page, which the comparisons rely on. A picture without a name
    // gives an empty string rather than being left out.
    for (const element& e : Find(w, L"#div_picture").select_all(L"div[pic_url]")) out.push_back(e.get_attribute(L"pic_name", L""));
    return out;
  }
};

TEST_F(CaseListOpeners, ReadsLostOnTheWayAreReadAgainAfterReconnecting) {
  std::wstring smsTel;
  StandIns().Register("SmsSendSimpleWindow", 2,
                      [&](const StandInRun&, void* p) { smsTel = static_cast<CrmUtils::SmsSendSimpleParams*>(p)->tel; });
  DroppedStatementSession session(&s_);
  Run("ServiceCaseCloseWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ShowAll(w);
    // Armed just before the click that sends this statement. The same session is armed again below
    // for the phone, so the window also has to cope with a second loss after it has reconnected
    // once.
    session.Arm("servicescase_list_caseinfo_caseid");
    Pick(w, 29724);
    EXPECT_TRUE(session.Dropped());
    // Compared with the value in the database, so an empty or stale detail pane fails.
    EXPECT_EQ(GetCtrlText(w, "#sp_summary"), qv::Utf8ToWide(Case(29724, "Summary"))) << "the detail was read again";
    session.Arm("servicescase_get_tel_caseid");
    Menu(w, Row(List(w), 29724), L"#li_relate_sms");
    EXPECT_TRUE(session.Dropped());
  });
  EXPECT_EQ(smsTel, L"13900297012");
}

TEST_F(CaseListOpeners, TheSearchWindowOpensFaultsAndTemplatesForTheCurrentCase) {
  std::vector<json::value> faults;
  // The value is copied out of the window's parameter, because the checks run after the window has
  // closed.
  StandIns().Register("FaultNewWindow", 1,
                      [&](const StandInRun&, void* p) { faults.push_back(*static_cast<json::value*>(p)); });
  std::vector<int> ruleTypes;
  // -1 stands for a missing parameter, which keeps it apart from the 0 expected below.
  StandIns().Register("ServicesRuleWindow", 1,
                      [&](const StandInRun&, void* p) { ruleTypes.push_back(p ? *static_cast<int*>(p) : -1); });
  Run("ServiceCaseSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ShowAll(w);
    Pick(w, 29735);
    Menu(w, Row(List(w), 29735), L"#mun_new_fault");
    // The template menu lists the fault templates (rule type 3) only.
    EXPECT_TRUE(in::RightClick(Row(List(w), 29735)));
    qvview::Pump();
    const element sub = Find(w, L"#mnu_fault_rules");
    ASSERT_TRUE(sub);
    // If the right click has not opened the submenu, it is opened at its parent item, since the
    // template has to be clicked on screen.
    if (!sub.is_visible()) sub.show_popup(sub.parent());
    element chosen;
    std::vector<std::wstring> names;
    for (const element& li : Find(w, L"#mnu_fault_rules").select_all(L"li")) {
      names.push_back(li.text());
      if (li.text() == L"漏发追责") chosen = li;
    }
    // Looks for single names instead of comparing the whole list, so further fault templates do
    // not break the test.
    const auto listed = [&](const wchar_t* n) { return std::find(names.begin(), names.end(), n) != names.end(); };
    EXPECT_TRUE(listed(L"漏发追责") && listed(L"超时追责"));
    EXPECT_FALSE(listed(L"登记回复")) << "a case template is no fault template";
    // A failed ASSERT leaves just this lambda. The size check after Run then keeps faults[1] from
    // being read when the second fault never came.
    ASSERT_TRUE(chosen);
    EXPECT_TRUE(in::Click(chosen));
    qvview::Pump();
    Press(w, L"#btn_rule");
  });
  ASSERT_EQ(faults.size(), 2u);
  for (const json::value& f : faults) {
    EXPECT_EQ(f.get_item("SourceType").get(0), static_cast<int>(kFaultFromServiceCase));
    EXPECT_EQ(f.get_item("SourceID").get(0), 29735);
  }
  EXPECT_TRUE(faults[0].get_item("SourceInfo").is_undefined()) << "a new fault starts without a text";
  EXPECT_EQ(faults[1].get_item("SourceInfo").to_string(), L"事务追责：仓库漏发，仓库承担运费");
  EXPECT_EQ(ruleTypes, std::vector<int>{0}) << "the service-case templates";
}

TEST_F(CaseListOpeners, MailGoesToTheFirstMarkedCasesAddressAndAnEmptyOneIsTold) {
  std::vector<std::wstring> mailed;
  StandIns().Register("CrmMailSendWindow", 2, [&](const StandInRun&, void* p) {
    const auto* params = static_cast<CrmUtils::MailSendParams*>(p);
    EXPECT_EQ(params->recverType, CrmUtils::MailSendParams::kAddress);
    mailed.push_back(params->address);
  });
  // The emptied address is undone by the fixture's TearDown, which puts the demo cases back from
  // its saved copy.
  Exec("UPDATE g_services_caselist SET Email='' WHERE CaseID=29724");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"邮箱地址为空!");
  Run("ServiceCaseCloseWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ShowAll(w);
    // Neither the order of marking nor the row the menu is opened on decides: both name 29724
    // first, yet the mail goes to 29721.
    Tick(List(w), {29724, 29721});  // 29721 comes first in the list
    Menu(w, Row(List(w), 29724), L"#li_relate_email");
    Tick(List(w), {29721});  // unmarked: now 29724 is the first marked
    Menu(w, Row(List(w), 29724), L"#li_relate_email");
  });
  const std::string address = One("SELECT Email FROM g_services_caselist WHERE CaseID=29721");
  // One entry for two menu clicks: the second click met the empty address and ended in the message
  // box.
  EXPECT_EQ(mailed, std::vector<std::wstring>{qv::Utf8ToWide(address)});
}

TEST_F(CaseListOpeners, ThePictureButtonsAddToAndDeleteFromTheCurrentCase) {
  // The answers are taken in order, first the picture's address and then its name.
  Prompts({L"https://pictures.example.com/case/29700-more.jpg", L"补充照片"});
  boxes_.ExpectMessageBox(win::IDYES).Text(L"确认要删除该关联图片!");
  Run("ServiceCaseHandleWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ShowAll(w);
    Pick(w, 29700);
    EXPECT_TRUE(in::Click(Find(w, L"[panel=picture]")));
    qvview::Pump();
    EXPECT_EQ(Pictures(w), std::vector<std::wstring>{L"开线照片"});
    Press(w, L"#btn_add_pic");
    EXPECT_EQ(Pictures(w), (std::vector<std::wstring>{L"开线照片", L"补充照片"}));
    // Selected by name, so that the picture just added is deleted and the demo case keeps its own.
    element del = Find(w, L"#div_picture div[pic_name=\"补充照片\"] [picture_delete]");
    ASSERT_TRUE(del);
    EXPECT_TRUE(in::Click(del));
    qvview::Pump();
    EXPECT_EQ(Pictures(w), std::vector<std::wstring>{L"开线照片"});
  });
  // Read from the table as well, since the pane alone would not show whether the deletion was
  // stored.
  EXPECT_EQ(Column("SELECT MapValue2 FROM g_cfg_maplist WHERE MapType=1 AND MapKey='29700'"),
            std::vector<std::string>{"开线照片"});
  EXPECT_EQ(NewLog(29700), (std::vector<std::string>{"添加图片:补充照片", "删除图片:补充照片"}));
  EXPECT_EQ(previewed_, std::vector<std::wstring>{L"https://pictures.example.com/case/29700-more.jpg"});
}

}  // namespace
}  // namespace qvtest
