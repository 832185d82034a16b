// The customer editor and the archive's actions on the gallery's screen: 新建 and 修改
// from 客户档案, every item of the list's context menu on a demo customer, and the mail
// window that 发送邮件 opens for the marked customers.
#include "window_gallery_fixture.h"

namespace qvgallery {
namespace {

// The customers marked in the list are the state the steps share: each menu item or button acts on
// the row clicked last, so a click on a row has to come before the action that depends on it.
class WindowGalleryCrmEditor : public WindowGallery {
 protected:
  // Sends the click event straight to the item, as both target and source, so the menu need not be
  // open. A missing item fails the test, but the ASSERT returns only from this helper and the
  // caller carries on with its next step.
  static void Item(CBaseWindow* tab, const wchar_t* id) {
    const element e = tab->root().find_first(id);
    ASSERT_TRUE(e);
    e.send_event(htmlayout::MENU_ITEM_CLICK, 0, e);
    qvview::Pump();
  }
};

TEST_F(WindowGalleryCrmEditor, NewModifyContextMenuAndMail) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  // The cast gives null both when no window opens and when it is of another type, so the next
  // check covers both before main is used.
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  CBaseWindow* tab = OpenTabWithData(main, L"#li_crm #li_m_customer_archives", "CrmCustomerArchivesWindow");
  ASSERT_NE(tab, nullptr);
  const win::HWND h = tab->hwnd();
  std::filesystem::create_directories(Folder());

  // The opener clicks the button and the last callback checks the window that appears. For a new
  // customer the notes tab must be hidden, and the style has to match this text exactly.
  SeeDialog("CrmCustomerDetailWindow", "CrmCustomerDetailWindow-new", [&] { ClickAt(h, tab->root().find_first(L"#btn_new")); },
            [](htmlayout::CCoolWindow* w) {
              EXPECT_EQ(w->root().find_first(L"#wp_noteinfo").get_attribute(L"style", L""), L"display:none");
            });

  // Later demo blocks hold higher customer ids: a page of 100 reaches the editor's own.
  EXPECT_TRUE(htmlayout::input::ChooseOption(tab->root().find_first(L"#sel_page_size"), json::value(100)));
  WaitForData(h, tab->root());
  // Looked up only after the wait, because the new page size reloads the list and this row may not
  // be on the first page shown.
  element row = tab->root().find_first(L"#customer_list tr[rec_id='33300']");
  ASSERT_TRUE(row);
  htmlayout::input::Click(row);
  qvview::Pump();
  SeeDialog("CrmCustomerDetailWindow", "CrmCustomerDetailWindow-modify",
            [&] { ClickAt(h, tab->root().find_first(L"#btn_mod")); },
            [](htmlayout::CCoolWindow* w) {
              // The nickname shows that the editor loaded the clicked row 33300 and not an empty
              // form.
              EXPECT_EQ(GetCtrlText(w, "[field='NickName']"), L"绿茶小铺老主顾");
              // The notes tab with the demo notes, as a user opens it.
              ClickAt(w->hwnd(), w->root().find_first(L"#wp_noteinfo"));
              // The notes need not be there when the click returns, so messages are pumped until
              // the text appears or kWait runs out.
              EXPECT_TRUE(qvdisplay::RunUntil(
                  [&] {
                    qvview::Pump();
                    return w->root().find_first(L"#all_customer_notes").text().find(L"要求顺丰发货") !=
                           std::wstring::npos;
                  },
                  kWait));
              WaitForData(w->hwnd(), w->root());
            });

  // The context menu shows every item on the row.
  htmlayout::input::RightClick(row);
  qvview::Pump();
  // Checks only that the items exist, not that each works. The wangwang and qq items are not
  // invoked further down.
  for (const wchar_t* id : {L"#customer_detail", L"#customer_toblacklist", L"#customer_toready", L"#customer_outblack",
                            L"#customer_modify_classname", L"#li_relate_wangwang", L"#li_relate_qq", L"#li_relate_sms",
                            L"#li_relate_group_sms", L"#li_relate_email", L"#mnu_see_tel"})
    EXPECT_TRUE(tab->root().find_first(id)) << qv::WideToUtf8(id);
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "CrmCustomerArchivesWindow-menu.png").wstring()));
  // The key is posted, not sent, so it takes effect only while the following Pump handles
  // messages.
  win::PostMessageW(h, win::WM_KEYDOWN, 0x1B, 0);
  qvview::Pump();

  // Only prints the message boxes recorded so far as a help in reading a failure; none of them
  // fails the test.
  for (const std::wstring& b : boxes_.boxes) std::fprintf(stderr, "gallery box: %s\n", qv::WideToUtf8(b).c_str());
  // Items on the newest demo customer 33304: the marks go back to normal at the end.
  row = tab->root().find_first(L"#customer_list tr[rec_id='33304']");
  ASSERT_TRUE(row);
  htmlayout::input::Click(row);
  qvview::Pump();
  SeeDialog("CrmCustomerDetailWindow", "CrmCustomerDetailWindow-menu", [&] { Item(tab, L"#customer_detail"); });
  Item(tab, L"#customer_toready");
  // The stored mark goes 1, 2, 0 over the three items. These are EXPECTs, so a wrong value still
  // lets the test reach the step that sets the mark back to 0.
  EXPECT_EQ(ServerText("SELECT bBlack FROM g_customer_customerlist WHERE CustomerID=33304"), "1");
  // The row is found and clicked afresh after each change of mark, so the next item has a marked
  // customer even if the list was rebuilt meanwhile.
  row = tab->root().find_first(L"#customer_list tr[rec_id='33304']");
  htmlayout::input::Click(row);
  Item(tab, L"#customer_toblacklist");
  EXPECT_EQ(ServerText("SELECT bBlack FROM g_customer_customerlist WHERE CustomerID=33304"), "2");
  row = tab->root().find_first(L"#customer_list tr[rec_id='33304']");
  htmlayout::input::Click(row);
  Item(tab, L"#customer_outblack");
  EXPECT_EQ(ServerText("SELECT bBlack FROM g_customer_customerlist WHERE CustomerID=33304"), "0");
  row = tab->root().find_first(L"#customer_list tr[rec_id='33304']");
  htmlayout::input::Click(row);
  qvview::Pump();
  // The same window name serves the label dialog here and the phone dialog below; the second
  // argument tells the two apart.
  SeeDialog("FeedBackWindow", "CrmCustomerArchivesWindow-batch-label", [&] { Item(tab, L"#customer_modify_classname"); });
  SeeDialog("SmsSendSimpleWindow", "SmsSendSimpleWindow-customer", [&] { Item(tab, L"#li_relate_sms"); },
            [](htmlayout::CCoolWindow* w) { EXPECT_EQ(GetCtrlText(w, "#edt_sendto"), L"13905713304"); });
  SeeDialog("SmsSendWindow", "SmsSendWindow-customers", [&] { Item(tab, L"#li_relate_group_sms"); },
            [](htmlayout::CCoolWindow* w) {
              // One marked customer with a usable number gives a total of 1 and 0 invalid. The two
              // spaces between the counts are part of the match.
              EXPECT_EQ(GetCtrlText(w, "#sp_recv_info"), L"手机号总数:1  空号或无效手机号:0");
            });
  SeeDialog("FeedBackWindow", "CrmCustomerArchivesWindow-see-tel", [&] { Item(tab, L"#mnu_see_tel"); },
            [](htmlayout::CCoolWindow* w) {
              EXPECT_NE(w->root().text().find(L"客户电话号为"), std::wstring::npos);
            });
  SeeDialog("CrmMailSendWindow", "CrmMailSendWindow-customers", [&] { Item(tab, L"#li_relate_email"); },
            [](htmlayout::CCoolWindow* w) {
              EXPECT_EQ(GetCtrlText(w, "#sp_recvcount"), L"1人");
              // The name is followed by a semicolon even for a single receiver.
              EXPECT_EQ(GetCtrlText(w, "#edt_recver"), L"新登记客户;");
            });
  CloseAll();
}

}  // namespace
}  // namespace qvgallery
