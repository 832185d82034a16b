// The SMS settings and sending windows on the gallery's screen as a new user meets them:
// 客  户 > 短信模板及策略 opened by clicks with the demo templates and rules, both
// template editors and the rule editor over it, and the bulk window for the demo
// orders and customers and the marketing task's window, each with its data shown.
#include "services/crm_utils/crm_sms.h"
#include "services/crm_utils/send_params.h"
#include "window_gallery_fixture.h"

namespace qvgallery {
namespace {

class WindowGallerySms : public WindowGallery {
 protected:
  // Runs `open`, which runs the dialog `name` modally, and looks at the dialog.
  static void See(const char* name, const std::string& shot, const std::function<void()>& open,
                  std::vector<std::string>& broken,
                  const std::function<void(htmlayout::CCoolWindow*)>& inside = {}) {
    bool seen = false;
    WhenOpen(
        name,
        [&](htmlayout::CCoolWindow* w) {
          if (inside) inside(w);
          for (const std::string& b : Look(w, shot)) broken.push_back(shot + ": " + b);
        },
        &seen);
    open();
    qvview::Pump();
    EXPECT_TRUE(seen) << name;
  }
};

TEST_F(WindowGallerySms, TemplatesRulesAndTheirEditorsFromTheMenu) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  std::filesystem::create_directories(Folder());
  std::vector<std::string> broken;
  See(
      "SmsTemplateWindow", "SmsTemplateWindow",
      [&] {
        for (const wchar_t* c : {L"#li_crm", L"#li_m_sms_template"}) {
          EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(c))) << qv::WideToUtf8(c);
          qvview::Pump();
        }
      },
      broken,
      [&](htmlayout::CCoolWindow* w) {
        const element list = w->root().find_first(L"#tb_list");
        EXPECT_GE(list.select_all(L"tr[rec_id]").size(), 5u);
        See("SmsTemplateDetailWindow", "SmsTemplateDetailWindow-new",
            [&] { ClickAt(w->hwnd(), w->root().find_first(L"#btn_new")); }, broken);
        const element after = list.find_first(L"tr[rec_id='34101']");
        ASSERT_TRUE(after);
        ClickAt(w->hwnd(), after);
        qvview::Pump();
        See("SmsAfterSalesTemplateWindow", "SmsAfterSalesTemplateWindow-34101",
            [&] { ClickAt(w->hwnd(), w->root().find_first(L"#btn_modify")); }, broken,
            [](htmlayout::CCoolWindow* d) {
              EXPECT_EQ(GetCtrlText(d, "[field='TemplateName']"), L"保修单审核通知");
            });
        ClickAt(w->hwnd(), w->root().find_first(L"[panel=rules]"));
        qvview::Pump();
        WaitForData(w->hwnd(), w->root());
        EXPECT_GE(w->root().find_first(L"#tb_rule_list").select_all(L"tr[rec_id]").size(), 3u);
        for (const std::string& b : Look(w, "SmsTemplateWindow-rules")) broken.push_back("rules: " + b);
        const element rule = w->root().find_first(L"#tb_rule_list tr[rec_id='34101']");
        ASSERT_TRUE(rule);
        ClickAt(w->hwnd(), rule);
        qvview::Pump();
        See("SmsRuleDetailWindow", "SmsRuleDetailWindow-34101",
            [&] { ClickAt(w->hwnd(), w->root().find_first(L"#btn_rule_modify")); }, broken,
            [](htmlayout::CCoolWindow* d) {
              EXPECT_EQ(GetCtrlAttr(d, "#tb_rule_info", L"for_type").value_or(L""), L"2");
              EXPECT_EQ(GetCtrlText(d, "[field='MaxSndDelay']"), L"2880");
            });
      });
  for (const std::string& b : broken) ADD_FAILURE() << b;
  CloseAll();
}

TEST_F(WindowGallerySms, SendingWindowsWithTheDemoRecipients) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  std::filesystem::create_directories(Folder());
  std::vector<std::string> broken;
  // The order windows hand their rows over; three orders of one number and one without.
  std::vector<json::value> trades;
  for (const auto& [no, tel, company, post] :
       {std::tuple<const wchar_t*, const wchar_t*, const wchar_t*, const wchar_t*>{L"DXS34100", L"13934100000", L"顺丰",
                                                                                   L"SF3410000"},
        {L"DXS34101", L"13934100000", L"圆通", L"YT3410001"},
        {L"DXS34102", L"13934100000", L"中通", L"ZT3410002"},
        {L"DXS34103", L"0571-3410", L"顺丰", L"SF3410003"}}) {
    json::value row = json::value::make_map();
    row.set_item("TradeNO", json::value(no));
    row.set_item("Tel", json::value(tel));
    row.set_item("LogisticName", json::value(company));
    row.set_item("PostID", json::value(post));
    trades.push_back(row);
  }
  See("SmsSendWindow", "SmsSendWindow-trades", [&] { CrmUtils::OpenSmsSendToTrades(main->hwnd(), trades); }, broken,
      [](htmlayout::CCoolWindow* w) {
        WaitForData(w->hwnd(), w->root());
        EXPECT_EQ(GetCtrlText(w, "#sp_recv_info"), L"订单总数:4  空号或无效手机号:1");
        EXPECT_TRUE(htmlayout::input::ChooseOption(w->root().find_first(L"#sel_template"), json::value(34102)));
        qvview::Pump();
        EXPECT_NE(GetCtrlText(w, "#pt_msg").find(L"{.货运方式.}{.物流单号.}"), std::wstring::npos);
        EXPECT_EQ(GetCtrlText(w, "#sp_defined"), L"货运方式,物流单号");
      });
  CrmUtils::SmsSendParams customers;
  customers.type = L"customers";
  for (int id = 34100; id <= 34110; ++id) customers.customerIds.push_back(id);
  See("SmsSendWindow", "SmsSendWindow-customers",
      [&] { RunWindowModalByName("SmsSendWindow", main->hwnd(), &customers, nullptr); }, broken,
      [](htmlayout::CCoolWindow* w) { EXPECT_EQ(GetCtrlText(w, "#sp_recv_info"), L"客户总数:11"); });
  See("SmsSendMarketingWindow", "SmsSendMarketingWindow-34100",
      [&] { CrmUtils::OpenSmsSendMarketing(34100, main->hwnd()); }, broken, [](htmlayout::CCoolWindow* w) {
        EXPECT_NE(GetCtrlText(w, "#sp_recv_info").find(L"包含人数: 230"), std::wstring::npos);
      });
  See("SmsSendSimpleWindow", "SmsSendSimpleWindow-tel",
      [&] { CrmUtils::OpenSmsSendSimple(main->hwnd(), L"13934100002", L"您好，回T退订【雀洛】"); }, broken,
      [](htmlayout::CCoolWindow* w) { EXPECT_EQ(GetCtrlText(w, "#edt_sendto"), L"13934100002"); });
  for (const std::string& b : broken) ADD_FAILURE() << b;
  CloseAll();
}

}  // namespace
}  // namespace qvgallery
