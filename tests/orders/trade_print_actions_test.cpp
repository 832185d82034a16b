// The print centre's print buttons: what each checks, in which order, and what it
// hands to the delivery-note entry or opens by name (waybill windows as stand-ins).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/bill_printer/waybill_params.h"
#include "services/sendbill_print/send_bill_print.h"
#include "tests/orders/trade_print_fixture.h"

namespace qvtest {
namespace {

// Puts all orders on courier 5, the default of the rows built by the tests, so page and database
// agree unless a test changes one of them. Couriers 6 and 7 serve the e-waybill warning.
const char kActionTables[] = R"(
create table qv_refused(TradeID INT, TradeNO TEXT, ErrorMsg TEXT);
update g_cfg_logisticlist set ErpLogisticCode=ErpLogisticCode;
insert into g_cfg_logisticlist(LogisticID, LogisticName, ErpLogisticCode, bBlockUp) values
  (5, '顺丰', 'SF', 0), (6, '菜鸟', 'TOP', 0), (7, '拼多多', 'PDD', 0);
update g_trade_tradelist set LogisticID=5;
)";

class TradePrintActionsTest : public TradePrintTest {
 protected:
  void SetUp() override {
    TradePrintTest::SetUp();
    db_.Exec(kActionTables);
    // The canned answer does not compare the order ids: whatever stands in qv_refused is refused,
    // whichever orders are sent. A null in one of the six named values empties the answer, so an
    // expected refusal would then be missing.
    RewriteWhen("SP_CHECK_TRADE_EDITABLE",
                "SELECT TradeNO, ErrorMsg, TradeID FROM qv_refused WHERE :CurrentUserID IS NOT NULL AND :TradeIDs IS "
                "NOT NULL AND :NeedLock IS NOT NULL AND :CheckRefund IS NOT NULL AND :CheckStatus IS NOT NULL AND "
                ":TradeStatus IS NOT NULL");
    // Copies the order ids and the template number out of the request tuple. One entry goes into
    // each vector per print, so equal positions describe the same print until a test clears one of
    // them.
    standIns_.Register("PrintSendBillWindow", 1, [this](const StandInRun&, void* p) {
      auto* r = static_cast<SendBillPreviewRequest*>(p);
      printed_.push_back(*std::get<0>(r->request));
      templates_.push_back(std::get<2>(r->request));
    });
  }
  // The defaults describe an order that passes the checks: it has a courier, a waybill number and
  // no print mark. {2, 5, 1} is order 2 with courier 5, already printed, and {1, 0} is order 1
  // without a courier.
  struct R {
    int id;
    int logistic = 5;
    int printed = 0;  // send bill and waybill
    const wchar_t* postId = L"SF1";
    const wchar_t* nick = L"买家";
    bool hidden = false;
  };
  // Replaces the whole list with rows that are all checked, hidden ones included. Only the page
  // changes, not the database, which lets a test make the two disagree. The texts are not escaped
  // for HTML.
  static void Rows(htmlayout::CCoolWindow* w, const std::vector<R>& rows) {
    std::wstring html;
    for (const R& r : rows)
      html += L"<tr rec_id=\"" + std::to_wstring(r.id) + L"\" data-warehouseid=\"1\" data-LogisticID=\"" +
              std::to_wstring(r.logistic) + L"\" data-bPrintSndBill=\"" + std::to_wstring(r.printed) +
              L"\" data-bPrintExpress=\"" + std::to_wstring(r.printed) + L"\" data-PostID=\"" + r.postId + L"\"" +
              (r.hidden ? L" hidden" : L"") + L" check=\"1\"><td field=\"NickName\">" + r.nick +
              L"</td><td field=\"bPrintSndBill\">否</td></tr>";
    Find(w, L"#trade_list").set_html(html);
  }
  static void Press(htmlayout::CCoolWindow* w, const wchar_t* button) {
    element b = Find(w, button);
    if (!b) {
      // the page has no button for some actions: one is made to press
      b = element::create(*Find(w, L"body").document(), L"button");
      // Drops the leading "#", so "#btn_fill_postid" becomes the id "btn_fill_postid". The
      // argument therefore has to be a plain id selector.
      b.set_attribute(L"id", std::wstring(button).substr(1));
      Find(w, L"body").append(b);
    }
    EXPECT_TRUE(tp_in::Click(b)) << qv::WideToUtf8(button);
    qvview::Pump();
  }
  std::vector<std::vector<int>> printed_;
  std::vector<int> templates_;
};

// Printed orders leave the list as it stands: its pager counts them out, without a query.
TEST_F(TradePrintActionsTest, PrintedOrdersLeaveThePagersTotal) {
  Open([&](htmlayout::CCoolWindow* w) {
    const std::vector<element> rows = Find(w, L"#trade_list").select_all(L":root > tr[rec_id]");
    ASSERT_GE(rows.size(), 2u);
    const int total = GetCtrlInt(w, "#total_count", -1);
    // The list must fit on one page here. Otherwise the total would not match the rows, and the
    // drop by one below would not be comparable with what is shown.
    ASSERT_EQ(total, static_cast<int>(rows.size()));
    rows[0].set_attribute(L"check", L"1");
    printed_.clear();
    Press(w, L"#btn_print_sendbill");
    ASSERT_EQ(printed_.size(), 1u);
    EXPECT_TRUE(rows[0].has_attribute(L"hidden"));
    EXPECT_EQ(GetCtrlInt(w, "#total_count", -1), total - 1);
    EXPECT_EQ(GetCtrlText(w, "#selected_count"), L"0");
  });
}

// Order 2 is already printed, and the setting and the answer decide whether it goes along. Orders
// 1 and 3 are printed in all three cases, so a skipped order does not hold up the others.
TEST_F(TradePrintActionsTest, DeliveryNotesSkipPrintedOrdersAndHideWhatPrinted) {
  struct Case {
    const char* name;
    const char* prevent;
    std::vector<std::pair<const wchar_t*, int>> boxes;
    std::vector<int> printed;
  } cases[] = {
      {"prevent on", "1", {{L"订单已打印发货单，不可重复打印！", win::IDOK}}, {1, 3}},
      {"prevent off, Yes", "0", {{L"订单已打印发货单，确定重新打印吗？", win::IDYES}}, {1, 2, 3}},
      {"prevent off, No", "0", {{L"订单已打印发货单，确定重新打印吗？", win::IDNO}}, {1, 3}},
  };
  Open([&](htmlayout::CCoolWindow* w) {
    for (const Case& c : cases) {
      // The setting changes while the window stays open, so the cases pass only if it is read
      // again at each press.
      SCOPED_TRACE(c.name);
      db_.Exec(std::string("insert or replace into g_cfg_sys(CfgKey, CfgValue) values('trade_bPreventPrintTwice', '") +
               c.prevent + "')");
      // a hidden checked row is printed too
      Rows(w, {{1}, {2, 5, 1}, {3, 5, 0, L"", L"x", true}});
      for (const auto& [text, answer] : c.boxes) boxes_.ExpectMessageBox(answer).Text(text);
      printed_.clear();
      Press(w, L"#btn_print_sendbill");
      ASSERT_EQ(printed_.size(), 1u);
      EXPECT_EQ(printed_[0], c.printed);
      for (int id : {1, 2, 3}) {
        const element row = Row(w, id);
        const bool done = std::find(c.printed.begin(), c.printed.end(), id) != c.printed.end();
        // Order 3 was hidden from the start, so it stays hidden whatever is printed. Order 2 is
        // hidden only when it was printed again.
        EXPECT_EQ(row.has_attribute(L"hidden"), done || id == 3) << id;
        // A skipped order 2 keeps the "1" its row was built with, while its cell still reads 否,
        // because the cell text changes only for rows that printed.
        EXPECT_EQ(row.get_attribute(L"data-bPrintSndBill", L""), done ? L"1" : id == 2 ? L"1" : L"0") << id;
        EXPECT_EQ(row.find_first(L"[field=bPrintSndBill]").text(), done ? L"是" : L"否") << id;
        // A printed row loses its check mark and a skipped one keeps it, so the next press would
        // take up only the skipped order again.
        EXPECT_EQ(row.has_attribute(L"check"), !done) << id;
      }
    }
    // nothing checked
    Find(w, L"#trade_list").set_html(L"");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要打印的订单！");
    Press(w, L"#btn_print_sendbill");
    // refused by the server: listed, the others printed
    db_.Exec("insert into qv_refused values(2, 'AB1', '订单有退款')");
    standIns_.Register("InvalidListWindow", 1);
    Rows(w, {{1}, {2}});
    printed_.clear();
    Press(w, L"#btn_print_sendbill");
    ASSERT_EQ(printed_.size(), 1u);
    EXPECT_EQ(printed_[0], (std::vector<int>{1}));
    EXPECT_FALSE(Row(w, 2).has_attribute(L"hidden"));
  });
}

TEST_F(TradePrintActionsTest, TheTemplatePromptChoosesOrEndsThePrint) {
  // This switch lives in the local configuration, not in g_cfg_sys like the reprint setting, and
  // it makes the prompt appear before the print.
  PutLocal("trade_bPrintConfirmSndTemplate", "1");
  std::vector<int> defaults;
  standIns_.Register("FeedBackWindow", 1, [&](const StandInRun&, void* p) {
    auto* m = static_cast<json::value*>(p);
    EXPECT_EQ(m->get_item("title").get(L""), L"选择发货单模板");
    defaults.push_back(m->get_item("default").get(0));
    // The answer 4 replaces the default 3 in three places checked below: the print request, the
    // page's template chooser and the stored local setting.
    m->set_item("feedback", json::value(4));
  });
  Open([&](htmlayout::CCoolWindow* w) {
    Find(w, L"#sendbill_template").set_value(json::value(3));
    Rows(w, {{1}});
    Press(w, L"#btn_print_sendbill");
    EXPECT_EQ(defaults, (std::vector<int>{3}));
    EXPECT_EQ(templates_, (std::vector<int>{4}));
    EXPECT_EQ(ValueToInt(Find(w, L"#sendbill_template").get_value(), 0), 4);
    std::string stored;
    LocalConfigSession() << "select value from config where key='trade_PrintSndTemplateID'", soci::into(stored);
    EXPECT_EQ(stored, "4");

    // Cancel: nothing printed, the choice stays
    standIns_.Register("FeedBackWindow", 0);
    Rows(w, {{2}});
    Press(w, L"#btn_print_sendbill");
    EXPECT_EQ(templates_.size(), 1u);
    EXPECT_FALSE(Row(w, 2).has_attribute(L"hidden"));
    EXPECT_EQ(ValueToInt(Find(w, L"#sendbill_template").get_value(), 0), 4);
  });
}

TEST_F(TradePrintActionsTest, WaybillButtonsCheckThenOpenTheirWindows) {
  std::vector<WaybillNoEntryParams> entries;
  std::vector<ComponentPrintRequest> components;
  standIns_.Register("WritePostIDWindow", 1,
                     [&](const StandInRun&, void* p) { entries.push_back(*static_cast<WaybillNoEntryParams*>(p)); });
  standIns_.Register("CaiNiaoPrintWindow", 1,
                     [&](const StandInRun&, void* p) { components.push_back(*static_cast<ComponentPrintRequest*>(p)); });
  Open([&](htmlayout::CCoolWindow* w) {
    // Each case ends in one message and opens no window. In the last one couriers 0 and 5 count as
    // different, so the mismatch is reported and not the missing courier.
    struct Case {
      const char* name;
      const wchar_t* button;
      std::vector<R> rows;
      std::vector<std::pair<const wchar_t*, int>> boxes;
    } refusals[] = {
        {"no courier", L"#btn_print_express", {{1, 0}}, {{L"请先设置订单的配送物流", win::IDOK}}},
        {"two couriers", L"#btn_print_express", {{1, 5}, {2, 6}}, {{L"所选择的订单必须是相同的物流", win::IDOK}}},
        {"no waybill number", L"#btn_cn_print_express", {{1}, {2, 5, 0, L""}}, {{L"请先获取物流单号", win::IDOK}}},
        {"nothing checked", L"#btn_cn_print_express_pdd", {}, {{L"请选择要打印的订单", win::IDOK}}},
        {"numbers: two couriers", L"#btn_fill_postid", {{1, 0}, {2, 5}}, {{L"所选择的订单必须是相同的物流", win::IDOK}}},
    };
    for (const Case& c : refusals) {
      SCOPED_TRACE(c.name);
      Rows(w, c.rows);
      for (const auto& [text, answer] : c.boxes) boxes_.ExpectMessageBox(answer).Text(text);
      Press(w, c.button);
      EXPECT_TRUE(entries.empty());
      EXPECT_TRUE(components.empty());
    }
    // the server's courier check: the rows agree, the orders do not
    db_.Exec("update g_trade_tradelist set LogisticID=6 where TradeID=2");
    // Both rows still carry courier 5 while order 2 has 6 in the database, so only the query on
    // the stored orders can find the difference.
    Rows(w, {{1}, {2}});
    boxes_.ExpectMessageBox(win::IDOK).Text(L"所选择的订单必须是相同的物流");
    Press(w, L"#btn_print_express");
    EXPECT_TRUE(entries.empty());
    db_.Exec("update g_trade_tradelist set LogisticID=5");

    // platform e-waybill couriers warn before preprinted forms; No ends the action
    for (int courier : {6, 7}) {
      // Row and database get the same courier, so the courier checks pass and the warning is the
      // step that ends the action.
      db_.Exec("update g_trade_tradelist set LogisticID=" + std::to_string(courier));
      Rows(w, {{1, courier}});
      boxes_.ExpectMessageBox(win::IDNO);
      Press(w, L"#btn_print_express");
      EXPECT_TRUE(entries.empty()) << courier;
    }
    db_.Exec("update g_trade_tradelist set LogisticID=5");

    // preprinted forms: modeless, keyed by the last buyer, with the template chosen
    Find(w, L"#sendbill_template").set_value(json::value(4));
    // The hidden order 3 is left out here, unlike with delivery notes. The window key is therefore
    // 乙, the buyer of the last visible row, and not 丙.
    Rows(w, {{1, 5, 0, L"SF1", L"甲"}, {2, 5, 0, L"SF2", L"乙"}, {3, 5, 0, L"SF3", L"丙", true}});
    Press(w, L"#btn_print_express");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].LogisticID, 5);
    EXPECT_TRUE(entries[0].bPrint);
    EXPECT_EQ(entries[0].TradeIDs, (std::vector<int>{1, 2}));
    EXPECT_EQ(entries[0].SendBillTemplateID, 4);
    EXPECT_TRUE(entries[0].ListElement);
    auto runs = standIns_.Runs();
    EXPECT_FALSE(runs.back().modal);
    EXPECT_TRUE(FindOpenWindow("乙", false));

    // the component print: fixed key, a second press raises the open window
    Press(w, L"#btn_cn_print_express");
    // A different order and the other button are used for the second press, yet the request still
    // holds orders 1 and 2. Both buttons share one key, so the open window is raised without
    // taking the new selection.
    Rows(w, {{3}});
    Press(w, L"#btn_cn_print_express_pdd");
    ASSERT_EQ(components.size(), 1u);
    EXPECT_EQ(components[0].TradeIDs, (std::vector<int>{1, 2}));
    EXPECT_EQ(components[0].TemplateID, 4);
    EXPECT_TRUE(FindOpenWindow(kComponentPrintWindowKey, false));

    // waybill numbers: modal, no print, no template
    Rows(w, {{1}, {2}});
    Press(w, L"#btn_fill_postid");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_FALSE(entries[1].bPrint);
    // Getting numbers prints nothing, so -1 goes out in place of the template 4 that is still
    // chosen on the page.
    EXPECT_EQ(entries[1].SendBillTemplateID, -1);
    EXPECT_TRUE(standIns_.Runs().back().modal);
  });
}

TEST_F(TradePrintActionsTest, TemplateListInvoiceAndWindowsNotBuilt) {
  std::vector<json::value> params;
  standIns_.Register("TradeTemplateWindow", 0,
                     [&](const StandInRun&, void* p) { params.push_back(*static_cast<json::value*>(p)); });
  Open([&](htmlayout::CCoolWindow* w) {
    db_.Exec("insert into g_cfg_sendbilltemplate values(5, '新模板', 0)");
    Press(w, L"#btn_template");
    ASSERT_EQ(params.size(), 1u);
    EXPECT_EQ(params[0].get_item("Type").get(0), 1);
    EXPECT_EQ(params[0].get_item("bGetData").get(0), 0);
    // bound again whatever the list answered
    EXPECT_TRUE(Find(w, L"#sendbill_template").find_first(L"option[value=\"5\"]"));

    boxes_.ExpectMessageBox(win::IDOK).Text(L"ToDo...");
    Press(w, L"#btn_print_invoice");

    // With nothing registered under this name the window cannot open, and the button has to answer
    // with a message.
    standIns_.Unregister("WritePostIDWindow");
    Rows(w, {{1}});
    boxes_.ExpectMessageBox(win::IDOK).Text(L"此功能暂不可用");
    Press(w, L"#btn_fill_postid");
  });
}

}  // namespace
}  // namespace qvtest
