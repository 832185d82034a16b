// The order query's after-sales, compensation and contact actions over the dti test
// peer (SQLite), with the after-sales and sending windows standing in: what each
// checks first, what it passes, and what it changes in the list afterwards.
#include <string>
#include <vector>

#include "orders/trade_query/trade_query_window.h"
#include "services/crm_utils/send_params.h"
#include "tests/orders/trade_drawback_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class TradeQueryAftersalesTest : public TradeDrawbackTest {
 protected:
  // The base set-up has to come first, since the script below changes orders, customers and goods
  // lines that it does not insert itself.
  void SetUp() override {
    TradeDrawbackTest::SetUp();
    // Order 12 gets one open case (status 0) and one with status 2, and order 20 gets a return,
    // while order 15 gets neither. The NULL weights are there for the group message test, which
    // expects them to arrive as 0.0.
    db_.Exec(R"(
      create table g_services_caselist(CaseID INT, CaseNO VARCHAR(64), TradeID INT, Summary VARCHAR(255),
        CaseInfo VARCHAR(255), CurStatus INT, AssignedStaff INT, LastModifyTime DATETIME);
      create table g_sellback_list(SellbackID INT, SellBackNO VARCHAR(64), OrigTradeID INT, SellbackType INT,
        TradeStatus INT, RegTime DATETIME, TheCause VARCHAR(255), GoodsList VARCHAR(255), PayTotal DECIMAL,
        Remark VARCHAR(255));
      create table g_services_rule(RuleID INT, RuleName VARCHAR(255), RuleType INT, RuleInfo TEXT);
      insert into g_services_rule values(5, '催件', 0, ''), (6, '少发', 1, '');
      insert into g_services_caselist values(41, 'SW41', 12, '催件', '', 0, 0, NULL), (42, 'SW42', 12, '完成', '', 2, 0, NULL);
      insert into g_sellback_list(SellbackID, SellBackNO, OrigTradeID) values(51, 'TH51', 20);
      insert into V_TradeGoodsList(RecID, TradeID, GoodsID, SpecID, SpecBarcode, TradeGoodsNO, TradeGoodsName,
        TradeSpecCode, TradeSpecName, SellCount) values(3, 12, 2, 2, 'B-2', 'G-2', '连帽衫', 'L', '大码', 2);
      update V_TradeGoodsList set SpecBarcode = 'B-1', TradeGoodsNO = 'G-1', TradeSpecCode = 'R', TradeSpecName = '红色'
        where RecID = 1;
      update g_trade_tradelist set Tel = '13900000012', EstimateWeight = NULL, Weight = NULL where TradeID = 12;
      update g_trade_tradelist set Tel = '13900000020', EstimateWeight = NULL, Weight = 1.5 where TradeID = 20;
      update g_customer_customerlist set QQ = '12345', EMail = 'li@example.com' where CustomerID = 1;
    )");
    // The template text normally comes from a server routine, so a SELECT joining the two
    // arguments takes its place. Order 15 with template 5 gives 订单15模板5, which shows both the
    // values and their order.
    RewriteWhen("FN_RULE_READ", "SELECT '订单' || ? || '模板' || ?");
    // Each of these windows answers with result 1 without being shown. The name is passed on to
    // Record, which needs it to know the type behind the parameter.
    for (const char* name : {"NewServiceCaseWindow", "SellbackNewWindow", "FaultNewWindow",
                             "ServicesCaseDetailWindow", "SellbackStockInDetailWindow", "SmsSendSimpleWindow",
                             "SmsSendWindow", "CrmMailSendWindow"})
      standIns_.Register(name, 1, [this](const StandInRun& run, void* param) { Record(run.name, param); });
  }
  // What each stand-in was given, as text.
  void Record(const std::string& name, void* param) {
    // The parameter arrives as void*, so each branch must cast to exactly the type the opening
    // code passes for that window. A window newly added to SetUp needs a branch here unless it
    // takes a json value.
    std::wstring seen;
    if (name == "SellbackStockInDetailWindow") {
      seen = std::to_wstring(*static_cast<int*>(param));
    } else if (name == "SmsSendSimpleWindow") {
      const auto* p = static_cast<CrmUtils::SmsSendSimpleParams*>(param);
      seen = L"tel=" + p->tel + L" content=" + p->content;
    } else if (name == "SmsSendWindow") {
      const auto* p = static_cast<CrmUtils::SmsSendParams*>(param);
      seen = p->type;
      // Each order is written as number, phone, weight and estimated weight, with colons between
      // them.
      for (const json::value& t : p->trades)
        seen += L" " + t.get_item("TradeNO").to_string() + L":" + t.get_item("Tel").to_string() + L":" +
                t.get_item("Weight").to_string() + L":" + t.get_item("EstimateWeight").to_string();
    } else if (name != "CrmMailSendWindow") {
      // What remains are the windows that take a json value. The mail window is left out, so for
      // it only the name is recorded.
      seen = static_cast<json::value*>(param)->to_string();
    }
    // The space is added even when nothing follows, which is why the mail window is expected as
    // "CrmMailSendWindow " with a blank at the end.
    opened_.push_back(qv::Utf8ToWide(name) + L" " + seen);
  }
  // Clears the old checks first, so an empty list of ids means that no order is chosen.
  static void Check(htmlayout::CCoolWindow* w, const std::vector<int>& ids) {
    for (const element& row : Find(w, L"#trade_list").select_all(L":root > tr[rec_id]"))
      row.set_state(0, htmlayout::STATE_CHECKED);
    for (int id : ids) Row(w, id).set_state(htmlayout::STATE_CHECKED);
  }
  // Shows the menus that hold the item, as the pointer would, then clicks it.
  static void Menu(htmlayout::CCoolWindow* w, const std::wstring& selector, const wchar_t* under = L"#trade_list") {
    element item = Find(w, selector.c_str());
    ASSERT_TRUE(item) << qv::WideToUtf8(selector);
    // Menus are collected from the item outwards and opened in reverse, so an outer menu is
    // visible before its submenu is placed.
    std::vector<element> menus;
    for (element p = item.parent(); p; p = p.parent())
      if (p.tag() == L"menu") menus.push_back(p);
    // A top menu has no list item as its parent to open beside, so it is placed at the last row of
    // the list it belongs to. Callers name another list in `under` for menus outside the order
    // list.
    const std::wstring last = std::wstring(under) + L" > tr:last-child";
    for (auto m = menus.rbegin(); m != menus.rend(); ++m)
      if (!m->is_visible()) m->show_popup(m->parent().tag() == L"li" ? m->parent() : Find(w, last.c_str()));
    ASSERT_TRUE(in::Click(item)) << qv::WideToUtf8(selector);
    qvview::Pump();
  }
  // Swapping empties the record, so each call gives only the windows opened since the call before.
  std::vector<std::wstring> TakeOpened() {
    std::vector<std::wstring> out;
    out.swap(opened_);
    return out;
  }
  // Filled by Record in the order the windows open, and emptied by TakeOpened.
  std::vector<std::wstring> opened_;
};

TEST_F(TradeQueryAftersalesTest, ServiceCasesAndReturnsCheckTheOrderFirstAndAskOnce) {
  // One row of the table below: the orders checked, the menu item, the message boxes in the order
  // they appear with their answers, and the windows that must open.
  struct Case {
    const char* what;
    std::vector<int> checked;
    const wchar_t* item;
    std::vector<std::pair<const wchar_t*, int>> boxes;  // text, answer
    std::vector<std::wstring> opened;
  };
  // Order 12 has two cases but is asked about once. An empty window list means the action must
  // stop at the message, and an empty box list means it must go through without a question.
  const Case cases[] = {
      {"no order", {}, L"#mnu_new_servicescase", {{L"请选择要新建事务的订单！", win::IDOK}}, {}},
      {"a case exists, the user stops", {12}, L"#mnu_new_servicescase", {{L"该订单已存在事务,是否继续新建事务?", win::IDNO}},
       {}},
      {"a case exists, the user goes on", {12}, L"#mnu_new_servicescase",
       {{L"该订单已存在事务,是否继续新建事务?", win::IDYES}},
       {LR"(NewServiceCaseWindow {"tradeid":12,"customerid":0,"caseinfo":""})"}},
      {"no case yet: no question", {15}, L"#mnu_new_servicescase", {},
       {LR"(NewServiceCaseWindow {"tradeid":15,"customerid":0,"caseinfo":""})"}},
      {"from a template, the text filled by the server", {15}, L"#mnu_new_servicescase_rule li[value=\"5\"]", {},
       {LR"(NewServiceCaseWindow {"tradeid":15,"caseinfo":"订单15模板5"})"}},
      {"a return of an order awaiting shipment", {15}, L"#mun_new_sellback",
       {{L"只有发货在途和已完成订单才可新建退换单!", win::IDOK}}, {}},
      {"a return of a shipped order", {31}, L"#mun_new_sellback", {}, {LR"(SellbackNewWindow {"tradeid":31})"}},
      {"a completed order with a return asks", {20}, L"#mun_new_sellback",
       {{L"该订单下已经存在退换单,是否继续创建退换单?", win::IDYES}}, {LR"(SellbackNewWindow {"tradeid":20})"}},
      {"a fault", {20}, L"#mun_new_fault", {}, {LR"(FaultNewWindow {"SourceType":0,"SourceID":20})"}},
      {"a fault from a template", {20}, L"#mun_new_fault_rule li[value=\"6\"]", {},
       {LR"(FaultNewWindow {"SourceType":0,"SourceID":20,"SourceInfo":"订单20模板6"})"}},
      {"a fault without an order", {}, L"#mun_new_fault", {{L"请选择要新建追责的订单！", win::IDOK}}, {}},
  };
  Open([&](htmlayout::CCoolWindow* w) {
    // All cases share one window, so the checked orders are set anew each time and no case may
    // rely on the one before.
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      Check(w, c.checked);
      for (const auto& [text, answer] : c.boxes) boxes_.ExpectMessageBox(answer).Text(text);
      Menu(w, c.item);
      EXPECT_EQ(TakeOpened(), c.opened);
      // A box that was expected but never came would remain waiting and be used up by the next
      // case, so it is caught here.
      EXPECT_EQ(boxes_.PendingSteps(), 0u);
    }
  });
}

TEST_F(TradeQueryAftersalesTest, ChosenGoodsLinesMakeOneCaseBlockEach) {
  using trade_query::GoodsLine;
  // The second line has no barcode, and its label stays with nothing after it. Each block ends in
  // an empty line, which separates it from the next.
  EXPECT_EQ(trade_query::GoodsCaseText({{L"B-1", L"G-1", L"保温杯", L"R", L"红色", L"3"},
                                        {L"", L"G-2", L"连帽衫", L"L", L"大码", L"2"}}),
            L"商家编码:B-1货品编号:G-1  品名:保温杯\n规格码:R  规格名:红色  数量:3\n\n"
            L"商家编码:货品编号:G-2  品名:连帽衫\n规格码:L  规格名:大码  数量:2\n\n");
  Open([&](htmlayout::CCoolWindow* w) {
    ClickRow(w, 12);
    const std::vector<element> lines = Find(w, L"#tradegoods_list").select_all(L":root > tr[data-TradeID]");
    ASSERT_EQ(lines.size(), 2u);
    // Both lines are checked together, so a single menu command has to handle them in one go.
    for (const element& l : lines) l.set_state(htmlayout::STATE_CHECKED);
    Menu(w, L"#cmd_quick_lack_servicescase", L"#tradegoods_list");
  });
  const std::vector<std::wstring> opened = TakeOpened();
  // Two goods lines give one case window whose text holds both products, not a window for each
  // line.
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_NE(opened[0].find(LR"("tradeid":12)"), std::wstring::npos) << qv::WideToUtf8(opened[0]);
  EXPECT_NE(opened[0].find(L"品名:保温杯"), std::wstring::npos) << qv::WideToUtf8(opened[0]);
  EXPECT_NE(opened[0].find(L"品名:连帽衫"), std::wstring::npos) << qv::WideToUtf8(opened[0]);
}

TEST_F(TradeQueryAftersalesTest, DetailsOpenReadOnlyForFinishedCases) {
  Open([&](htmlayout::CCoolWindow* w) {
    ClickRow(w, 12);
    ShowTab(w, L"tab_servicescase");
    const element cases = Find(w, L"#trade_servicescase");
    // Each case is paired with the bView value expected for it: 41 has status 0 and gives 0, 42
    // has status 2 and gives 1.
    for (const auto& [id, view] : {std::pair{41, 0}, std::pair{42, 1}}) {
      const element row = cases.find_first(L"tr[rec_id=\"" + std::to_wstring(id) + L"\"]");
      ASSERT_TRUE(row) << id;
      // The check from the previous round is cleared, so that the menu acts on this case alone.
      for (const element& r : cases.select_all(L"tr")) r.set_state(0, htmlayout::STATE_CHECKED);
      row.set_state(htmlayout::STATE_CHECKED);
      Menu(w, L"#mnu_servicescase_detail", L"#trade_servicescase");
      EXPECT_EQ(TakeOpened(), (std::vector<std::wstring>{L"ServicesCaseDetailWindow {\"CaseID\":" +
                                                         std::to_wstring(id) + L",\"bView\":" +
                                                         std::to_wstring(view) + L"}"}));
    }
  });
  Open([&](htmlayout::CCoolWindow* w) {
    ClickRow(w, 20);
    ShowTab(w, L"tab_sellback");
    const element row = Find(w, L"#trade_sellbacklist tr[rec_id=\"51\"]");
    ASSERT_TRUE(row);
    EXPECT_TRUE(in::DoubleClick(row));
    qvview::Pump();
    // The return window gets the bare number 51, the rec_id of the row, where the case window gets
    // a json value.
    EXPECT_EQ(TakeOpened(), (std::vector<std::wstring>{L"SellbackStockInDetailWindow 51"}));
  });
}

TEST_F(TradeQueryAftersalesTest, ACompensationRewritesOnlyShownCellsFromTheServer) {
  std::vector<int> passed;
  int questions = 0;
  standIns_.Register("TradeDrawBackWindow", 1, [&](const StandInRun&, void* param) {
    passed = *static_cast<std::vector<int>*>(param);
    db_.Exec("update g_trade_tradelist set DrawbackValue = 7.5 where TradeID in (12, 15)");
  });
  Open([&](htmlayout::CCoolWindow* w) {
    // One order: no question.
    Check(w, {12});
    Menu(w, L"#mnu_drawback");
    EXPECT_EQ(passed, (std::vector<int>{12}));
    EXPECT_EQ(Row(w, 12).find_first(L"[field='DrawbackValue']").text(), L"7.5000");

    // Two orders ask first; a hidden column is left as it is.
    db_.Exec("update g_trade_tradelist set DrawbackValue = 0");
    // The cell is hidden and its old text kept, so the later comparison shows whether a column out
    // of sight was written to.
    Row(w, 15).find_first(L"[field='DrawbackValue']").set_style_attribute(L"display", L"none");
    const std::wstring hidden = Row(w, 15).find_first(L"[field='DrawbackValue']").text();
    Check(w, {12, 15});
    boxes_.ExpectMessageBox(win::IDNO).Text(L"是否确定要批量进行订单补款操作");
    ++questions;
    passed.clear();
    Menu(w, L"#mnu_drawback");
    // After a No the list of passed ids, cleared just before, is still empty, so the window was
    // not opened.
    EXPECT_TRUE(passed.empty());
    boxes_.ExpectMessageBox(win::IDYES).Text(L"是否确定要批量进行订单补款操作");
    ++questions;
    Menu(w, L"#mnu_drawback");
    // The rows were checked as 12, 15 but are passed as 15, 12, following their place in the list.
    EXPECT_EQ(passed, (std::vector<int>{15, 12})) << "in list order";
    EXPECT_EQ(Row(w, 15).find_first(L"[field='DrawbackValue']").text(), hidden);

    // A dialog that did not book changes nothing.
    standIns_.SetResult("TradeDrawBackWindow", 2);
    // The stored amount is set to 99, so a wrongly repeated read would show up in the cell, which
    // must keep 7.5000.
    db_.Exec("update g_trade_tradelist set DrawbackValue = 99");
    Check(w, {12});
    Menu(w, L"#mnu_drawback");
    EXPECT_EQ(Row(w, 12).find_first(L"[field='DrawbackValue']").text(), L"7.5000");
  });
  EXPECT_EQ(questions, 2);
}

TEST_F(TradeQueryAftersalesTest, AWriteOffRefusedByTheServerLeavesTheRowAsItWas) {
  // Payment 61 is still open with status 0, while 62 already has status 3. Their amounts 5 and 6
  // add up to the 11 stored at the order.
  db_.Exec("insert into g_money_inout(InOutID, CurStatus) values(61, 0), (62, 3);"
           "insert into g_trade_drawback(TradeID, OperatorID, DrawBackValue, CreateTime, Reason, InOutID) values"
           "(12, 9, -5, '2026-01-02 08:00:00', '运费补偿', 61), (12, 9, -6, '2026-01-03 08:00:00', '运费补偿', 62);"
           "update g_trade_tradelist set DrawbackValue = 11 where TradeID = 12;");
  // SQLite has no stored procedures, so an UPDATE plays the part. It matches only with operator 9,
  // the typed reason and a status of 0 or 1, so a wrong argument also ends in a refusal.
  RewriteWhen("SP_MONEY_INOUT_WRITEOFF",
              "UPDATE g_money_inout SET CurStatus = 3 WHERE InOutID = ? AND ? = 9 AND ? = '重复补款' AND CurStatus "
              "IN (0, 1)");
  // changes() gives the number of rows the last write touched. One row becomes code 0 with no
  // text, while none, as for payment 62, becomes code 2 with the refusal text. No other write may
  // come between the two statements.
  RewriteWhen("SELECT @ResultCode, @ErrorMsg;",
              "SELECT CASE WHEN changes() = 1 THEN 0 ELSE 2 END, CASE WHEN changes() = 1 THEN '' ELSE "
              "'收支单已取消或已核销' END");
  // The menu click does not return while the reason window is open, so the answer is queued
  // beforehand and runs inside that window's message loop. It has to be called before Menu.
  const auto answerReason = [] {
    PostGuiTask([] {
      // The reason window is the active one when the task runs, and its object is fetched from the
      // window's user data.
      auto* p = reinterpret_cast<htmlayout::CCoolWindow*>(
          win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
      ASSERT_TRUE(p);
      in::SetEditValue(Find(p, L"#input_text"), L"重复补款");
      in::Click(Find(p, L"#btn_save"));
    });
  };
  Open([&](htmlayout::CCoolWindow* w) {
    Check(w, {12});
    ShowTab(w, L"tab_drawback_history");
    const element list = Find(w, L"#tb_drawback_list");
    // Selects exactly one payment by its number and hands back the row, so the same row can be
    // examined after the action.
    const auto pick = [&](int inOutId) {
      for (const element& r : list.select_all(L"tr")) r.set_state(0, htmlayout::STATE_CHECKED);
      const element row = list.find_first(L"tr[data-InOutID=\"" + std::to_wstring(inOutId) + L"\"]");
      EXPECT_TRUE(row) << inOutId;
      if (row) row.set_state(htmlayout::STATE_CHECKED);
      return row;
    };
    const element written = pick(62);
    // The shown text is kept beforehand, because a refusal must leave both the cell and the data
    // attribute alone.
    const std::wstring shown = written.find_first(L"[field='CurStatus']").text();
    boxes_.ExpectMessageBox(win::IDYES).Text(L"是否确定要核销选中的补款单");
    answerReason();
    boxes_.ExpectMessageBox(win::IDOK).Text(L"收支单已取消或已核销");
    Menu(w, L"#menu_drawback_cancel", L"#tb_drawback_list");
    EXPECT_EQ(written.get_attribute(L"data-CurStatus", L""), L"3");
    EXPECT_EQ(written.find_first(L"[field='CurStatus']").text(), shown);

    const element open = pick(61);
    EXPECT_EQ(open.get_attribute(L"data-CurStatus", L""), L"0");
    boxes_.ExpectMessageBox(win::IDYES).Text(L"是否确定要核销选中的补款单");
    answerReason();
    // The order and the payment are chosen again right before the menu is used.
    Check(w, {12});
    pick(61);
    Menu(w, L"#menu_drawback_cancel", L"#tb_drawback_list");
    // The attribute and the cell are read from the row picked earlier, so the row was changed in
    // place.
    EXPECT_EQ(open.get_attribute(L"data-CurStatus", L""), L"3");
    EXPECT_EQ(open.find_first(L"[field='CurStatus']").text(), L"已核销");
    EXPECT_EQ(Row(w, 12).find_first(L"[field='DrawbackValue']").text(), L"11.0000");
  });
  EXPECT_EQ(QueryText("select CurStatus from g_money_inout where InOutID = 61"), "3");
  // Exactly one log entry is expected for payment 61, under operator 9.
  EXPECT_EQ(QueryText("select count(*) from g_money_log where BillType = 5 and BillID = '61' and LogType = 2 and "
                      "LogDetail = '核销收支单' and Operator = '9'"),
            "1");
}

TEST_F(TradeQueryAftersalesTest, ContactingTheBuyerChecksTheValueItNeeds) {
  // Written before the window opens, so the setting is in place for everything the window reads.
  SetSys("sms_bSendByManual", "1");
  // Empty strings, not NULL, stand for the missing contact data of this customer.
  db_.Exec("update g_customer_customerlist set QQ = '', EMail = '' where CustomerID = 2");
  Open([&](htmlayout::CCoolWindow* w) {
    // Order 15's customer has no QQ and no mail; order 20 no customer at all.
    struct Case {
      // Order 15 has no phone number, yet the single message window still opens with an empty one.
      // The group message lists order 20 before 12, although 12 is checked first, and NULL weights
      // appear as 0.0 next to the stored 1.5000.
      std::vector<int> checked;
      const wchar_t* item;
      const wchar_t* message;  // null: none
      std::vector<std::wstring> opened;
    } cases[] = {
        {{15}, L"#li_relate_qq", L"QQ号为空!", {}},
        {{15}, L"#li_relate_email", L"邮箱地址为空!", {}},
        {{20}, L"#li_relate_wangwang", L"旺旺名为空!", {}},
        {{12}, L"#li_relate_email", nullptr, {L"CrmMailSendWindow "}},
        {{12}, L"#li_relate_sms", nullptr, {L"SmsSendSimpleWindow tel=13900000012 content="}},
        {{15}, L"#li_relate_sms", nullptr, {L"SmsSendSimpleWindow tel= content="}},
        {{}, L"#li_relate_group_sms", L"请选择要发短信的用户", {}},
        {{12, 20}, L"#li_relate_group_sms", nullptr, {L"SmsSendWindow trades C20:13900000020:1.5000:0.0 AB_1:13900000012:0.0:0.0"}},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(qv::WideToUtf8(c.item));
      Check(w, c.checked);
      // Without an expected message no box is registered, and the window list then tells whether
      // the action went through.
      if (c.message) boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
      Menu(w, c.item);
      EXPECT_EQ(TakeOpened(), c.opened);
    }
  });
}

}  // namespace
}  // namespace qvtest
