// The SMS settings and sending windows on the gallery's screen as a new user meets them:
// 客  户 > 短信模板及策略 opened by clicks with the demo templates and rules, both
// template editors and the rule editor over it, and the bulk window for the demo
// orders and customers and the marketing task's window, each with its data shown.
#include "services/crm_utils/crm_sms.h"
#include "services/crm_utils/send_params.h"
#include "window_gallery_fixture.h"

namespace qvgallery {
namespace {

// Walks the SMS windows by mouse and through their openers, and hands each to SeeDialog, which
// runs the opening action, shows the window and passes it to an optional check. The first test
// nests these calls: the template window stays open while its editors open over it. The second
// test starts the sending windows with rows, ids, a task number or a phone number, and compares
// the recipient text each one shows. Both tests open the main window first, since it is the owner
// of what follows, and end with CloseAll.
class WindowGallerySms : public WindowGallery {};

TEST_F(WindowGallerySms, TemplatesRulesAndTheirEditorsFromTheMenu) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  std::filesystem::create_directories(Folder());
  SeeDialog(
      "SmsTemplateWindow", "SmsTemplateWindow",
      [&] {
        // The menu is clicked from the outside in, and the pump after each click lets its handler
        // run before the next selector is looked up.
        for (const wchar_t* c : {L"#li_crm", L"#li_m_sms_template"}) {
          EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(c))) << qv::WideToUtf8(c);
          qvview::Pump();
        }
      },
      [&](htmlayout::CCoolWindow* w) {
        const element list = w->root().find_first(L"#tb_list");
        // A lower bound, so further demo templates don't break the check.
        EXPECT_GE(list.select_all(L"tr[rec_id]").size(), 5u);
        SeeDialog("SmsTemplateDetailWindow", "SmsTemplateDetailWindow-new",
            [&] { ClickAt(w->hwnd(), w->root().find_first(L"#btn_new")); });
        // Looked up after the new-template dialog has closed, so the click goes to a row of the
        // list as it stands now.
        const element after = list.find_first(L"tr[rec_id='34101']");
        ASSERT_TRUE(after);
        ClickAt(w->hwnd(), after);
        qvview::Pump();
        // The same kind of button leads to a different editor here: template 34101 opens the
        // after-sales window, not SmsTemplateDetailWindow.
        SeeDialog("SmsAfterSalesTemplateWindow", "SmsAfterSalesTemplateWindow-34101",
            [&] { ClickAt(w->hwnd(), w->root().find_first(L"#btn_modify")); },
            [](htmlayout::CCoolWindow* d) {
              EXPECT_EQ(GetCtrlText(d, "[field='TemplateName']"), L"保修单审核通知");
            });
        // The click goes through the X server, so the panel shows a moment later.
        ClickAt(w->hwnd(), w->root().find_first(L"[panel=rules]"));
        // Polls until the third rule row is there or kWait runs out; pumping inside the condition
        // is what lets the posted click arrive.
        EXPECT_TRUE(qvdisplay::RunUntil(
            [&] {
              qvview::Pump();
              return w->root().find_first(L"#tb_rule_list").select_all(L"tr[rec_id]").size() >= 3u;
            },
            kWait));
        WaitForData(w->hwnd(), w->root());
        // The rules are a panel of a window already open, so no SeeDialog covers them and the
        // broken view rules are reported here.
        for (const std::string& b : Look(w, "SmsTemplateWindow-rules")) ADD_FAILURE() << "rules: " << b;
        const element rule = w->root().find_first(L"#tb_rule_list tr[rec_id='34101']");
        ASSERT_TRUE(rule);
        ClickAt(w->hwnd(), rule);
        qvview::Pump();
        SeeDialog("SmsRuleDetailWindow", "SmsRuleDetailWindow-34101",
            [&] { ClickAt(w->hwnd(), w->root().find_first(L"#btn_rule_modify")); },
            [](htmlayout::CCoolWindow* d) {
              // A missing attribute becomes an empty text and fails the comparison, instead of
              // reading an empty optional.
              EXPECT_EQ(GetCtrlAttr(d, "#tb_rule_info", L"for_type").value_or(L""), L"2");
              EXPECT_EQ(GetCtrlText(d, "[field='MaxSndDelay']"), L"2880");
            });
      });
  CloseAll();
}

TEST_F(WindowGallerySms, SendingWindowsWithTheDemoRecipients) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  std::filesystem::create_directories(Folder());
  // The order windows hand their rows over; three orders of one number and one without.
  std::vector<json::value> trades;
  for (const auto& [no, tel, company, post] :
       {std::tuple<const wchar_t*, const wchar_t*, const wchar_t*, const wchar_t*>{L"DXS34100", L"13934100000", L"顺丰",
                                                                                   L"SF3410000"},
        {L"DXS34101", L"13934100000", L"圆通", L"YT3410001"},
        {L"DXS34102", L"13934100000", L"中通", L"ZT3410002"},
        {L"DXS34103", L"0571-3410", L"顺丰", L"SF3410003"}}) {
    // A new map in each pass, so the four orders don't share one.
    json::value row = json::value::make_map();
    row.set_item("TradeNO", json::value(no));
    row.set_item("Tel", json::value(tel));
    row.set_item("LogisticName", json::value(company));
    row.set_item("PostID", json::value(post));
    trades.push_back(row);
  }
  SeeDialog("SmsSendWindow", "SmsSendWindow-trades", [&] { CrmUtils::OpenSmsSendToTrades(main->hwnd(), trades); },
      [](htmlayout::CCoolWindow* w) {
        WaitForData(w->hwnd(), w->root());
        // Four rows give a total of 4: the number used three times counts three times, and just
        // 0571-3410 is invalid.
        EXPECT_EQ(GetCtrlText(w, "#sp_recv_info"), L"订单总数:4  空号或无效手机号:1");
        EXPECT_TRUE(htmlayout::input::ChooseOption(w->root().find_first(L"#sel_template"), json::value(34102)));
        qvview::Pump();
        // The message keeps the two placeholders as tokens, not filled from one order; the line
        // below expects the same two names without their marks.
        EXPECT_NE(GetCtrlText(w, "#pt_msg").find(L"{.货运方式.}{.物流单号.}"), std::wstring::npos);
        EXPECT_EQ(GetCtrlText(w, "#sp_defined"), L"货运方式,物流单号");
      });
  CrmUtils::SmsSendParams customers;
  customers.type = L"customers";
  // Both ends are included: 34100 to 34110 makes the 11 customers expected below.
  for (int id = 34100; id <= 34110; ++id) customers.customerIds.push_back(id);
  // The window gets the address of the local parameters, so they have to live until the modal call
  // returns.
  SeeDialog("SmsSendWindow", "SmsSendWindow-customers",
      [&] { RunWindowModalByName("SmsSendWindow", main->hwnd(), &customers, nullptr); },
      [](htmlayout::CCoolWindow* w) { EXPECT_EQ(GetCtrlText(w, "#sp_recv_info"), L"客户总数:11"); });
  SeeDialog("SmsSendMarketingWindow", "SmsSendMarketingWindow-34100",
      [&] { CrmUtils::OpenSmsSendMarketing(34100, main->hwnd()); }, [](htmlayout::CCoolWindow* w) {
        EXPECT_NE(GetCtrlText(w, "#sp_recv_info").find(L"包含人数: 230"), std::wstring::npos);
      });
  SeeDialog("SmsSendSimpleWindow", "SmsSendSimpleWindow-tel",
      [&] { CrmUtils::OpenSmsSendSimple(main->hwnd(), L"13934100002", L"您好，回T退订【雀洛】"); },
      [](htmlayout::CCoolWindow* w) { EXPECT_EQ(GetCtrlText(w, "#edt_sendto"), L"13934100002"); });
  CloseAll();
}

}  // namespace
}  // namespace qvgallery
