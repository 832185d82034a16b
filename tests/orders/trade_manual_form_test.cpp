// The manual order form: the ways it opens (tab, for a customer, as a copy of an
// order) with the shop and warehouse rights, the nickname look-up and the check the
// save runs first, the address cascade, the warehouse change, the invoice switch; and
// the small common-info dialog that hands seven values back to its opener.
#include "services/basic_tools/pickers.h"
#include "tests/orders/trade_manual_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// The plain tab is checked first and destroyed by hand; then a table of parameter maps drives
// modal windows, and order 80 is opened once more to compare its whole content. The loop covers
// the close flag, the customer and the address, so the second opening can leave those out.
TEST_F(TradeManualTest, OpensAsATabForACustomerAndAsACopy) {
  // As a tab: an empty form that stays open, today's date, the user as salesman.
  CTradeManualWindow* tab = OpenTab();
  // The assertion has to end the test here, because the next lines call methods through the
  // pointer.
  ASSERT_NE(tab, nullptr);
  EXPECT_FALSE(tab->closeAfterSave());
  EXPECT_EQ(tab->customerId(), 0);
  EXPECT_EQ(GetCtrlInt(tab, "#sel_seller", 0), 9);
  EXPECT_EQ(Find(tab, L"body").get_attribute(L"show_mode", L""), L"save");
  EXPECT_TRUE(Find(tab, L"#invoice").get_state(htmlayout::STATE_READONLY));
  // The length of a date such as 2026-02-03 is checked rather than its value, so the result does
  // not depend on the day the test runs.
  EXPECT_EQ(Ctrl(tab, "#trade_date").size(), 10u);
  EXPECT_TRUE(Lines(tab).empty());
  // The full lists without rights.
  EXPECT_EQ(Find(tab, L"#warehouse").select_all(L"option").size(), 3u);
  win::DestroyWindow(tab->hwnd());

  // The arguments of Params are the copy flag, the customer id and the order id. A copy stays open
  // after a save only when it names an order: Params(1, 0, 0) closes like a form for a customer,
  // Params(1, 0, 80) does not. Customer 7 in the last case comes from order 80, as the map itself
  // passes 0.
  struct Case {
    const char* what;
    json::value map;
    bool closes;
    int customer;
  } cases[] = {
      {"for customer 7", Params(0, 7, 0), true, 7},
      {"for no customer", Params(0, 0, 0), true, 0},
      {"a copy without order", Params(1, 0, 0), true, 0},
      {"a copy of order 80", Params(1, 0, 80), false, 7},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunModal(c.map, [&](htmlayout::CCoolWindow* w) {
      // The callback receives the base window type, so the cast also proves which form was opened.
      // A failed assertion leaves just this lambda, and the remaining cases still run.
      auto* m = dynamic_cast<CTradeManualWindow*>(w);
      ASSERT_NE(m, nullptr);
      EXPECT_EQ(m->closeAfterSave(), c.closes);
      EXPECT_EQ(m->customerId(), c.customer);
      // Without a customer there is no address to compare, so the case ends after the empty
      // nickname.
      if (c.customer == 0) {
        EXPECT_EQ(Ctrl(w, "#edt_nickname"), L"");
        return;
      }
      EXPECT_EQ(Ctrl(w, "#edt_nickname"), L"buyer7");
      EXPECT_EQ(Caption(w, L"#province"), L"浙江省");
      EXPECT_EQ(Caption(w, L"#city"), L"杭州市");
      EXPECT_EQ(Caption(w, L"#district"), L"西湖区");
    });
  }

  // The copy brings the whole order: head, receiver, lines and settlement.
  json::value copy = Params(1, 0, 80);
  RunModal(copy, [&](htmlayout::CCoolWindow* w) {
    // Salesman 4 differs from the 9 that an empty form shows for the user, so a form that kept its
    // default would fail below.
    EXPECT_EQ(GetCtrlInt(w, "#shop", 0), 2);
    EXPECT_EQ(GetCtrlInt(w, "#warehouse", 0), 2);
    EXPECT_EQ(GetCtrlInt(w, "#sel_seller", 0), 4);
    EXPECT_EQ(GetCtrlInt(w, "#trade_style", 0), 2);
    EXPECT_EQ(Ctrl(w, "#edt_origtradeno"), L"TB80");
    EXPECT_EQ(Ctrl(w, "#edt_customername"), L"收货人甲");
    EXPECT_EQ(Ctrl(w, "#edt_adr"), L"文一路80号");
    EXPECT_EQ(Ctrl(w, "#edt_tradeno"), L"JY0080");
    // The stored alias lacks the endings of the captions 杭州市 and 西湖区, which shows that a copy
    // takes the order's own text and does not build it again from the address.
    EXPECT_EQ(Ctrl(w, "#edt_districtalias"), L"杭州 西湖");
    EXPECT_EQ(Ctrl(w, "#trade_date"), L"2026-02-03");
    EXPECT_EQ(Ctrl(w, "#trade_time"), L"04:05:06");
    // 3 x 10 less 6 gives the rate 0.8; the free line keeps the rate 0.
    EXPECT_EQ(LineFigures(w), (std::vector<std::string>{"101:3:10:0.8:8:24", "103:2:0:0:0:0"}));
    EXPECT_EQ(CellText(Lines(w)[0], L"Remark"), L"红色");
    EXPECT_EQ(CellText(Lines(w)[0], L"AvailableCount"), L"7");
    EXPECT_EQ(GetCtrlInt(w, "#logistic", 0), 1);
    EXPECT_EQ(GetCtrlInt(w, "#cleaningstyle", 0), 3);
    EXPECT_EQ(Ctrl(w, "#payno"), L"PAY80");
    EXPECT_EQ(GetCtrlInt(w, "#sel_flag", 0), 3);
    EXPECT_TRUE(GetCtrlBool(w, "#binvoice", false));
    EXPECT_FALSE(Find(w, L"#invoice").get_state(htmlayout::STATE_READONLY));
    EXPECT_EQ(Ctrl(w, "#edt_remark"), L"客服说明");
  });
  // The order itself is only read.
  EXPECT_EQ(QueryText("select count(*) from g_trade_goodslist where TradeID=80"), "2");
}

// Without the setting the tab lists three warehouses; with it, one. The setting is written before
// either window opens, and both ways of opening are checked because each has to apply the limit.
TEST_F(TradeManualTest, RightsLimitTheShopAndWarehouseListsInEveryMode) {
  Setting("statistic_bWarehouseShopRight", "1");
  CTradeManualWindow* tab = OpenTab();
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(Find(tab, L"#warehouse").select_all(L"option").size(), 1u);
  EXPECT_EQ(Find(tab, L"#shop").select_all(L"option").size(), 1u);
  win::DestroyWindow(tab->hwnd());
  json::value map = Params(0, 7, 0);
  RunModal(map, [&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(Find(w, L"#warehouse").select_all(L"option").size(), 1u);
    EXPECT_EQ(GetCtrlText(w, "#warehouse > popup > option", L""), L"南仓");
  });
}

// One window serves the whole test, so the steps build on each other: the customer and the state
// of the auto-fill box carry over from one block to the next.
TEST_F(TradeManualTest, NicknameLookUpFillsOrEmptiesTheCustomer) {
  CTradeManualWindow* w = OpenTab();
  ASSERT_NE(w, nullptr);
  const element nick = Find(w, L"#edt_nickname");
  // The old text is cleared by code and the new one typed as input, because typing is what starts
  // the look-up. Pump lets the form handle the messages before anything is read.
  auto type = [&](const std::wstring& text) {
    nick.set_value(json::value(L""));
    nick.set_focus();
    in::TypeText(nick, text);
    qvview::Pump();
  };
  struct Case {
    const char* what;
    bool noAutoFill;
    std::wstring typed;
    int customer;
    const wchar_t *name, *province, *city;
  } cases[] = {
      {"a known nickname", false, L"buyer7", 7, L"王五", L"浙江省", L"杭州市"},
      {"a known one without city", false, L"buyer8", 8, L"赵六", L"广东省", L"无"},
      {"an unknown one", false, L"nobody", 0, L"", L"无", L"无"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    type(c.typed);
    EXPECT_EQ(w->customerId(), c.customer);
    // The typed text must survive the look-up even when no customer matches, since it may be the
    // name of a new one.
    EXPECT_EQ(Ctrl(w, "#edt_nickname"), c.typed);
    EXPECT_EQ(Ctrl(w, "#edt_customername"), c.name);
    EXPECT_EQ(Caption(w, L"#province"), c.province);
    EXPECT_EQ(Caption(w, L"#city"), c.city);
  }
  EXPECT_EQ(Find(w, L"#histotal").text(), L"0");
  // Unknown again after a known one: the customer's edits go, the nickname stays.
  type(L"buyer7");
  EXPECT_EQ(Find(w, L"#histotal").text(), L"3");
  // This text begins with the known nickname buyer7, so a look-up that matched by prefix would
  // wrongly keep customer 7.
  type(L"buyer77");
  EXPECT_EQ(Ctrl(w, "#edt_tel"), L"");
  EXPECT_EQ(Ctrl(w, "#edt_adr"), L"");
  EXPECT_EQ(w->customerId(), 0);

  // Without auto-filling, typing changes nothing else.
  type(L"buyer7");
  // Customer 7 is loaded before the box is ticked. Afterwards the field reads buyer8 while the
  // customer is still 7, which can only happen if the typing started no look-up.
  ASSERT_TRUE(in::Click(Find(w, L"#no_auto_filling")));
  type(L"buyer8");
  EXPECT_EQ(w->customerId(), 7);
  EXPECT_EQ(Ctrl(w, "#edt_customername"), L"王五");

  // Emptied: the customer goes whatever the box says.
  nick.set_value(json::value(L"x"));
  nick.set_focus();
  // The field holds a single character, so one Backspace empties it through real input. The
  // auto-fill box is still ticked at this point.
  in::Key(*nick.document(), htmlayout::VK_BACK, 0, 0);
  qvview::Pump();
  EXPECT_EQ(Ctrl(w, "#edt_nickname"), L"");
  EXPECT_EQ(w->customerId(), 0);
  EXPECT_EQ(Ctrl(w, "#edt_customername"), L"");
  EXPECT_EQ(Caption(w, L"#province"), L"无");

  // The check before a save: the same customer passes, another one reloads the form.
  ASSERT_TRUE(in::Click(Find(w, L"#no_auto_filling")));
  // The click above unticks the box again; otherwise typing buyer7 would not load customer 7 and
  // the first check would have nothing to agree with.
  type(L"buyer7");
  EXPECT_TRUE(w->CheckNicknameCustomer());
  // The value is set by code and no messages are pumped, so the form still holds customer 7 when
  // the check runs. The check answers false once, loads customer 8, and then passes because
  // nickname and customer agree.
  nick.set_value(json::value(L"buyer8"));
  ExpectBox(L"客户网名校验异常，已根据当前录入网名重新加载客户数据!");
  EXPECT_FALSE(w->CheckNicknameCustomer());
  EXPECT_EQ(w->customerId(), 8);
  EXPECT_EQ(Ctrl(w, "#edt_customername"), L"赵六");
  EXPECT_TRUE(w->CheckNicknameCustomer());
  nick.set_value(json::value(L"新客户"));
  // An unknown nickname is not a mismatch: the check passes without a box and drops customer 8 to
  // 0, so a new customer can be saved.
  EXPECT_TRUE(w->CheckNicknameCustomer());
  EXPECT_EQ(w->customerId(), 0);
  // A failing server answers no.
  nick.set_value(json::value(L"buyer7"));
  // The failure is armed last, because the look-ups above need this statement to work.
  FailWhen("WHERE NickName=");
  ExpectBox(L"网络错误，请重试");
  EXPECT_FALSE(w->CheckNicknameCustomer());
  win::DestroyWindow(w->hwnd());
}

TEST_F(TradeManualTest, PickerAndHistoryFillTheCustomerAndItsAlias) {
  standIns_.Register("CrmCustomerListWindow", 1, [](const StandInRun&, void* param) {
    auto* pick = static_cast<BasicTools::CustomerPickParams*>(param);
    EXPECT_EQ(pick->ShowHistory, 1);
    pick->CustomerID = 8;
  });
  // The history window is asked for customer 8, so the picker step has to come first. It answers
  // with order 80, which belongs to customer 7, so the receiver and address checked below can come
  // only from the order.
  standIns_.Register("CrmCustomerTradeListWindow", 1, [](const StandInRun&, void* param) {
    auto* map = static_cast<json::value*>(param);
    EXPECT_EQ(map->get_item("CustomerID").get(0), 8);
    map->set_item("TradeID", json::value(80));
  });
  CTradeManualWindow* w = OpenTab();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(in::Click(Find(w, L"#btn_select_customer")));
  qvview::Pump();
  EXPECT_EQ(w->customerId(), 8);
  EXPECT_EQ(Ctrl(w, "#edt_nickname"), L"buyer8");
  EXPECT_EQ(Caption(w, L"#province"), L"广东省");
  // No city nor district: the alias keeps its lone blank.
  EXPECT_EQ(Ctrl(w, "#edt_districtalias"), L" ");
  ASSERT_TRUE(in::Click(Find(w, L"#btn_tradecount_info")));
  qvview::Pump();
  EXPECT_EQ(Ctrl(w, "#edt_customername"), L"收货人甲");
  EXPECT_EQ(Ctrl(w, "#edt_adr"), L"文一路80号");
  EXPECT_EQ(Caption(w, L"#district"), L"西湖区");
  // Here the alias is joined from the city and district captions with a blank between them, unlike
  // the copy of order 80, which shows its stored alias.
  EXPECT_EQ(Ctrl(w, "#edt_districtalias"), L"杭州市 西湖区");
  // The flag manager with order flags; a change re-reads the flags.
  standIns_.Register("FlagWindow", 1, [this](const StandInRun&, void* param) {
    EXPECT_EQ(*static_cast<int*>(param), 2);
    // The row is added while the flag window is open, so the count of three options below holds
    // only if the form reads the flags again after it closes.
    db_.Exec("insert into g_cfg_recordflag values(4, '#0f0', '新标记', 2)");
  });
  ASSERT_TRUE(in::Click(Find(w, L"#add_flag")));
  qvview::Pump();
  EXPECT_EQ(Find(w, L"#sel_flag").select_all(L"option").size(), 3u);
  win::DestroyWindow(w->hwnd());
}

// The option counts include the "无" entry: three cities means two real ones, and one district
// means "无" alone. Each choice must be pumped before the next, because a city can be picked only
// once its province has filled the list.
TEST_F(TradeManualTest, AddressCascadeAndInvoiceSwitch) {
  CTradeManualWindow* w = OpenTab();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(in::ChooseOption(Find(w, L"#province"), json::value(L"浙江省")));
  qvview::Pump();
  EXPECT_EQ(Find(w, L"#city").select_all(L"option").size(), 3u);
  ASSERT_TRUE(in::ChooseOption(Find(w, L"#city"), json::value(L"杭州市")));
  qvview::Pump();
  EXPECT_EQ(Find(w, L"#district").select_all(L"option").size(), 3u);
  // Another province empties the districts down to "无".
  ASSERT_TRUE(in::ChooseOption(Find(w, L"#province"), json::value(L"广东省")));
  qvview::Pump();
  EXPECT_EQ(Find(w, L"#city").select_all(L"option").size(), 2u);
  EXPECT_EQ(Find(w, L"#district").select_all(L"option").size(), 1u);

  ASSERT_TRUE(in::Click(Find(w, L"#binvoice")));
  qvview::Pump();
  EXPECT_FALSE(Find(w, L"#invoice").get_state(htmlayout::STATE_READONLY));
  ASSERT_TRUE(in::Click(Find(w, L"#binvoice")));
  qvview::Pump();
  EXPECT_TRUE(Find(w, L"#invoice").get_state(htmlayout::STATE_READONLY));
  // The switch governs the invoice title alone; the content field stays editable while it is off.
  EXPECT_FALSE(Find(w, L"#invoice_content").get_state(htmlayout::STATE_READONLY));
  win::DestroyWindow(w->hwnd());
}

TEST_F(TradeManualTest, WarehouseChangeRefreshesStockOrEmptiesTheOrder) {
  for (const char* setting : {"0", "1"}) {
    SCOPED_TRACE(setting);
    // Each round writes the setting before opening a fresh window, so nothing from the first round
    // reaches the second.
    Setting("warehouse_changed_refresh_interface", setting);
    CTradeManualWindow* w = OpenTab();
    ASSERT_NE(w, nullptr);
    // No lines: nothing happens.
    ASSERT_TRUE(in::ChooseOption(Find(w, L"#warehouse"), json::value(2)));
    // Going to 2 and back leaves warehouse 1 chosen, which the stock of 45 below belongs to.
    ASSERT_TRUE(in::ChooseOption(Find(w, L"#warehouse"), json::value(1)));
    qvview::Pump();
    Scan(w, L"BC-101");
    Scan(w, L"BC-P101");
    ASSERT_EQ(Lines(w).size(), 2u);
    EXPECT_EQ(CellText(Lines(w)[0], L"AvailableCount"), L"45");
    // The payment number and the flag give the emptying branch something to lose, and show in the
    // other branch that a refresh of the stock leaves the settlement alone.
    Edit(Find(w, L"#payno"), L"P-1");
    ASSERT_TRUE(in::ChooseOption(Find(w, L"#sel_flag"), json::value(3)));
    ASSERT_TRUE(in::ChooseOption(Find(w, L"#warehouse"), json::value(2)));
    qvview::Pump();
    if (std::string(setting) == "0") {
      ASSERT_EQ(Lines(w).size(), 2u);
      // SKU 101 goes from 45 to 7, the stock the copied order 80 shows for warehouse 2 as well.
      EXPECT_EQ(CellText(Lines(w)[0], L"AvailableCount"), L"7");
      EXPECT_EQ(CellText(Lines(w)[1], L"AvailableCount"), L"4");
      EXPECT_EQ(Ctrl(w, "#payno"), L"P-1");
    } else {
      EXPECT_TRUE(Lines(w).empty());
      EXPECT_EQ(Ctrl(w, "#payno"), L"");
      EXPECT_EQ(Ctrl(w, "#edt_goodstotal"), L"") << "every settlement edit emptied";
      // The fallback of -1 tells a flag that was really set back to 0 from one that could not be
      // read.
      EXPECT_EQ(GetCtrlInt(w, "#sel_flag", -1), 0);
    }
    win::DestroyWindow(w->hwnd());
  }
}

TEST_F(TradeManualTest, CommonInfoDialogHandsSevenValuesBackOnlyOnConfirm) {
  // Untouched: seven "0"; picked values as their ids; × is "0" as 无 is.
  struct Case {
    const char* what;
    // An empty function stands for no choice and is tested before the call, since calling an empty
    // std::function throws.
    std::function<void(htmlayout::CCoolWindow*)> pick;
    const char* expected;
  } cases[] = {
      {"untouched", {}, "0,0,0,0,0,0,0"},
      {"chosen",
       [](htmlayout::CCoolWindow* w) {
         in::ChooseOption(Find(w, L"#logistic"), json::value(1));
         in::ChooseOption(Find(w, L"#shop"), json::value(2));
         in::ChooseOption(Find(w, L"#warehouse"), json::value(3));
         in::ChooseOption(Find(w, L"#accounttype"), json::value(4));
         in::ChooseOption(Find(w, L"#tradetype"), json::value(2));
         in::ChooseOption(Find(w, L"#tradeflag"), json::value(3));
         in::ChooseOption(Find(w, L"#binvoice"), json::value(1));
       },
       "1,2,3,4,2,3,1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    json::value map = json::value::make_map();
    // The 9 serves two checks: the dialog must open with 0 in spite of it, and an untouched
    // confirm must overwrite it with "0".
    map.set_item("logistic", json::value(L"9"));
    // The callback has to be in place before the modal call below, which returns only after the
    // callback has clicked a button.
    InWindow("TradeCommonInfoWindow", [&](htmlayout::CCoolWindow* w) {
      EXPECT_EQ(GetCtrlInt(w, "#logistic", -1), 0) << "values in the map are not shown";
      EXPECT_EQ(Find(w, L"#logistic").select_all(L"option").size(), 2u);
      if (c.pick) c.pick(w);
      in::Click(Find(w, L"#btn_save"));
    });
    EXPECT_EQ(RunWindowModalByName("TradeCommonInfoWindow", nullptr, &map, nullptr), 1);
    std::wstring got;
    // The keys stand in the order of the expected text. In the chosen case neighbouring values
    // differ, so two adjacent keys that were swapped would show.
    for (const char* key : {"logistic", "shopid", "warehouse", "accounttype", "tradetype", "tradeflag", "binvoice"}) {
      const json::value v = map.get_item(key);
      // The ids are chosen as integers but must come back as strings.
      EXPECT_TRUE(v.is_string()) << key;
      got += (got.empty() ? L"" : L",") + v.get(L"");
    }
    EXPECT_EQ(qv::WideToUtf8(got), c.expected);
  }
  // Cancel leaves the opener's map as it was.
  json::value map = json::value::make_map();
  map.set_item("shopid", json::value(L"5"));
  InWindow("TradeCommonInfoWindow", [](htmlayout::CCoolWindow* w) {
    // Shop 1 differs from the 5 in the map, so a choice leaking through Cancel would show. The
    // length of 1 proves that none of the other keys was added either.
    in::ChooseOption(Find(w, L"#shop"), json::value(1));
    in::Click(Find(w, L"#btn_cancel"));
  });
  EXPECT_NE(RunWindowModalByName("TradeCommonInfoWindow", nullptr, &map, nullptr), 1);
  EXPECT_EQ(map.length(), 1);
  EXPECT_EQ(map.get_item("shopid").get(L""), L"5");
}

}  // namespace
}  // namespace qvtest
