// The print centre's extra parcels, goods tab actions, batch weighing, wait marks,
// phone and template re-selection over the dti test peer (SQLite).
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "services/bill_printer/waybill_params.h"
#include "services/goods_utils/picker_params.h"
#include "tests/orders/trade_print_actions_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// The tests keep two selections apart: the clicked row decides which order the bottom tabs show,
// and the checked rows are what the list's menu commands act on. Several tests make them differ on
// purpose, so acting on the wrong one changes the wrong order.
class ParcelActions : public TradePrintActionTest {
 protected:
  // Shows the parcel tab of `shown`, then checks `checked` in the order list.
  static void ShowParcels(htmlayout::CCoolWindow* w, int shown, std::initializer_list<int> checked) {
    // The tab is opened before the row is clicked, so it is in front when the order is chosen. A
    // shown of 0 clicks no row. The checks come last, so they hold whatever the click did to the
    // list.
    ShowTab(w, L"tab_moreorder");
    if (shown) ClickRow(w, shown);
    Check(w, checked);
  }
  static void CheckParcel(htmlayout::CCoolWindow* w, int recId) {
    // Unchecks all parcels first, so exactly one ends up checked, or none when recId is 0.
    for (const element& r : Find(w, L"#trade_morecorder").select_all(L":root > tr[rec_id]"))
      r.set_state(0, htmlayout::STATE_CHECKED);
    if (recId) {
      const element r = Find(w, (L"#trade_morecorder > tr[rec_id=\"" + std::to_wstring(recId) + L"\"]").c_str());
      // A failed ASSERT returns from this helper only; the calling test goes on with no parcel
      // checked.
      ASSERT_TRUE(r) << recId;
      r.set_state(htmlayout::STATE_CHECKED);
    }
  }
  // Joins order, company, number and print flag: "2|5||0" is a parcel of order 2 with company 5,
  // no number and not printed.
  std::string Parcel(int recId) {
    return QueryText("select TradeID || '|' || LogisticID || '|' || PostID || '|' || bPrint from g_trade_moreorder "
                     "where RecID=" + std::to_string(recId));
  }
  // Sorted by RecID, not by time, because two entries can carry the same time.
  std::string LastLog(int tradeId) {
    return QueryText("select LogDetail from g_trade_log where TradeID=" + std::to_string(tradeId) +
                     " order by RecID desc limit 1");
  }
  std::string LogCount() { return QueryText("select count(*) from g_trade_log"); }
};

// ---- extra parcels -----------------------------------------------------------------------

TEST_F(ParcelActions, AddAndNumberActOnTheOrderTheTabShows) {
  // Nothing shown yet: every button asks for an order.
  for (int i = 0; i < 3; ++i)  // 新增, 修改 and 打印 of the parcel tab
    boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"请选择订单!");
  // These two follow the three above in the order the steps raise them: first no parcel is
  // checked, then the number is too long.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择对应的物流信息!");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"单号长度过长，请不要超过30位!");
  const std::wstring thirty(30, L'7');
  // Taken one per prompt: 31 characters are refused, 30 with blanks around them are accepted after
  // trimming, the same 30 change nothing, and blanks alone trim to an empty number, which clears
  // it.
  answers_ = {std::wstring(31, L'8'), L" \t" + thirty + L"\n", thirty, L"  "};
  OpenAll([&](htmlayout::CCoolWindow* w) {
    ShowParcels(w, 0, {1});
    // Order 1 is checked but no order is shown, so all three buttons must still ask for one.
    for (const wchar_t* button : {L"#btn_new_order", L"#btn_mdy_order", L"#btn_print_order"}) Press(w, button);

    // The tab shows order 2 while order 1 is checked: the parcel is order 2's.
    ShowParcels(w, 2, {1});
    // An undefined value leaves the company unset. The press after it must add no parcel, or the
    // count of 2 below would be 3.
    Find(w, L"#sel_new_logistic").set_value(json::value());
    Press(w, L"#btn_new_order");  // no company chosen: nothing
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_new_logistic"), json::value(7)));
    Press(w, L"#btn_new_order");
    EXPECT_EQ(Find(w, L"#trade_morecorder").select_all(L":root > tr[rec_id]").size(), 2u) << "refreshed";

    Press(w, L"#btn_mdy_order");  // no parcel checked
    CheckParcel(w, 3);
    Press(w, L"#btn_mdy_order");  // 31 characters: refused
    EXPECT_EQ(Parcel(3), "2|5||0");
    Press(w, L"#btn_mdy_order");  // 30 after the blanks are cut
    CheckParcel(w, 3);
    Press(w, L"#btn_mdy_order");  // the same number: nothing
    CheckParcel(w, 3);
    Press(w, L"#btn_mdy_order");  // cleared
  });
  // Parcels 1 to 3 exist beforehand, so a RecID above 3 is the one added here: order 2 with
  // company 7.
  EXPECT_EQ(QueryText("select TradeID || '|' || LogisticID from g_trade_moreorder where RecID > 3"), "2|7");
  EXPECT_EQ(QueryText("select count(*) from g_trade_log where TradeID=1 and Type=0"), "0");
  // Three entries: the parcel added, its first number, and the change to an empty number. The
  // refused and the unchanged number leave none.
  EXPECT_EQ(QueryText("select group_concat(LogDetail, '/') from g_trade_log where TradeID=2"),
            "添加多物流记录/多物流包裹记录单号:" + qv::WideToUtf8(thirty) + "/多包裹物流单号由:" +
                qv::WideToUtf8(thirty) + " 修改为:");
  EXPECT_EQ(Parcel(3), "2|5||0");
  ASSERT_GE(prompts_.size(), 2u);
  EXPECT_EQ(prompts_[0].title, L"设置多物流单号");
  EXPECT_EQ(prompts_[0].hint, L"请输入物流单号:");
  EXPECT_EQ(prompts_[0].mode, 1);
  // The third prompt offers the number just saved, already trimmed.
  EXPECT_EQ(prompts_[2].def, thirty);
  // One update stores the 30 digits and one clears them; the other two answers send nothing.
  EXPECT_EQ(Sent("UPDATE g_trade_moreorder SET PostID=:PostID WHERE").size(), 2u);
}

TEST_F(ParcelActions, PrintAsksAgainKeepsBlanksAndLogsOnTheShownOrder) {
  std::vector<WaybillPrintParams> printed;
  StandInWindows express;
  express.Register("TradeExpressWindow", 1, [&](const StandInRun&, void* p) {
    printed.push_back(*static_cast<WaybillPrintParams*>(p));
  });
  // Printed parcel 1 of order 1: No to the re-print question leaves all as it was;
  // Yes prints, the answer keeps its blanks, 31 characters ask again.
  const std::wstring question = L"该物流单信息已经打印过，是否重新打印?";
  boxes_.ExpectMessageBox(win::IDNO).Text(question);
  boxes_.ExpectMessageBox(win::IDYES).Text(question);
  boxes_.ExpectMessageBox(win::IDOK).Text(L"单号长度过长，请不要超过30位!");
  // The first answer is too long and brings the prompt back; the second is kept with its blanks,
  // whereas the button that edits a number trims them.
  answers_ = {std::wstring(31, L'9'), L" ZT-P9 "};
  OpenAll([&](htmlayout::CCoolWindow* w) {
    // Order 2 is checked while order 1 is shown, so the print and its log must go to order 1.
    ShowParcels(w, 1, {2});
    CheckParcel(w, 1);
    Press(w, L"#btn_print_order");
    CheckParcel(w, 1);
    Press(w, L"#btn_print_order");
  });
  // Two presses but one print: answering No ends the first before the print window opens.
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_EQ(printed[0].LogisticID, 5);
  EXPECT_EQ(printed[0].TradeIDs, (std::vector<int>{1}));
  EXPECT_EQ(printed[0].source, WaybillPrintSource::ExtraPackages);
  EXPECT_EQ(Parcel(1), "1|5| ZT-P9 |1");
  EXPECT_EQ(LastLog(1), "打印多包裹物流单:中通，单号由:ZT-P1 修改为: ZT-P9 ");
  ASSERT_EQ(prompts_.size(), 2u);
  EXPECT_EQ(prompts_[1].title, L"多物流单打印");
  EXPECT_EQ(prompts_[1].def, L"ZT-P1");

  // Unprinted parcel 2: a number typed for the first time; a cancel logs the print only.
  answers_ = {L"YT200", std::nullopt};
  OpenAll([&](htmlayout::CCoolWindow* w) {
    ShowParcels(w, 1, {});
    CheckParcel(w, 2);
    Press(w, L"#btn_print_order");
    // Resets the flag set by the first print. Otherwise the second press would raise the re-print
    // question, for which no answer is queued.
    db_.Exec("update g_trade_moreorder set bPrint = 0 where RecID = 2");
    CheckParcel(w, 2);
    Press(w, L"#btn_print_order");
  });
  // The cancelled prompt leaves the number YT200 in place and does not set the print flag again.
  EXPECT_EQ(Parcel(2), "1|7|YT200|0");
  EXPECT_EQ(QueryText("select group_concat(LogDetail, '/') from g_trade_log where TradeID=1 and Type=0"),
            "打印多包裹物流单:中通，单号由:ZT-P1 修改为: ZT-P9 /打印多包裹物流单:圆通，单号修改为:YT200/"
            "打印多包裹物流单:圆通，未确认物流单号");

  // A print stand-in ending 2 and a missing print window change and log nothing.
  const std::string logs = LogCount();
  express.SetResult("TradeExpressWindow", 2);
  OpenAll([&](htmlayout::CCoolWindow* w) {
    ShowParcels(w, 1, {});
    CheckParcel(w, 2);
    Press(w, L"#btn_print_order");
  });
  express.Unregister("TradeExpressWindow");
  boxes_.ExpectMessageBox(win::IDOK).Text(kFeatureUnavailableText);
  OpenAll([&](htmlayout::CCoolWindow* w) {
    ShowParcels(w, 1, {});
    CheckParcel(w, 2);
    Press(w, L"#btn_print_order");
  });
  EXPECT_EQ(LogCount(), logs);
  EXPECT_EQ(Parcel(2), "1|7|YT200|0");
}

// ---- goods tab -----------------------------------------------------------------------------

TEST_F(ParcelActions, ServiceCaseTextHasOneBlockPerCheckedLine) {
  StandInWindows cases;
  json::value seen;
  // seen is undefined until the window opens, which is how the press with no checked line is shown
  // to open nothing.
  cases.Register("NewServiceCaseWindow", 1, [&](const StandInRun&, void* p) { seen = *static_cast<json::value*>(p); });
  OpenAll([&](htmlayout::CCoolWindow* w) {
    ClickRow(w, 1);
    ClickMenuItem(w, L"#li_cmd_goods_case");  // no line checked: nothing
    EXPECT_TRUE(seen.is_undefined());
    for (const element& r : Find(w, L"#goods_list").select_all(L":root > tr:not(.header)"))
      r.set_state(htmlayout::STATE_CHECKED);
    ClickMenuItem(w, L"#li_cmd_goods_case");
  });
  EXPECT_EQ(seen.get_item("tradeid").get(0), 1);
  // Each line of the order gives a two-line block followed by a blank line, the last block
  // included.
  EXPECT_EQ(seen.get_item("caseinfo").get(L""),
            L"商家编码:SB-1货品编号:G1  品名:保温杯\n规格码:C1  规格名:白色  数量:5\n\n"
            L"商家编码:SB-3货品编号:G3  品名:杯盖\n规格码:C3  规格名:红色  数量:1\n\n"
            L"商家编码:SB-4货品编号:G4  品名:杯刷\n规格码:C4  规格名:蓝色  数量:3\n\n");
  // Not built yet: the framework says so.
  cases.Unregister("NewServiceCaseWindow");
  boxes_.ExpectMessageBox(win::IDOK).Text(kFeatureUnavailableText);
  OpenAll([&](htmlayout::CCoolWindow* w) {
    ClickRow(w, 1);
    // The selector fits several rows and Find gives a single one, so one goods line is checked.
    Find(w, L"#goods_list > tr:not(.header)").set_state(htmlayout::STATE_CHECKED);
    ClickMenuItem(w, L"#li_cmd_goods_case");
  });
}

TEST_F(ParcelActions, GoodsChangeAsksForStockAndKnownLines) {
  // The server's result code and message are read from a table, so a test can switch to a refusal
  // by updating that table.
  RewriteWhen("Select @error_code,@error_msg", "SELECT code, msg FROM canned_code");
  int pick = 0;
  StandInWindows picker;
  picker.Register("WarehouseSpecSelectWindow", 1, [&](const StandInRun&, void* p) {
    auto* params = static_cast<WarehouseSpecPickParams*>(p);
    EXPECT_EQ(params->WarehouseID, 1);
    EXPECT_FALSE(params->bMulti);
    *params->SpecIds = {pick};
  });
  // Availability is the third value minus the fourth: 10 - 5 = 5 for SKU 21 and 11 - 5 = 6 for SKU
  // 22. The order line needs 5, so an equal amount still asks and one more does not. SKU 23 has no
  // row and asks too.
  db_.Exec("insert into g_stock_spec values(1, 21, 10, 5), (1, 22, 11, 5)");
  // Names the four bound values once: order, old SKU, new SKU and user. The line changes only for
  // user 9 and a result code of 0, so a wrong binding leaves the old SKU and fails the case.
  RewriteWhen("SP_TRADE_CHANGEGOODS",
              "WITH a(t, o, n, u) AS (SELECT ?, ?, ?, ?) UPDATE g_trade_goodslist SET SpecID = (SELECT n FROM a) "
              "WHERE TradeID = (SELECT t FROM a) AND SpecID = (SELECT o FROM a) AND (SELECT u FROM a) = 9 "
              "AND (SELECT code FROM canned_code) = 0");
  const std::wstring stockQuestion = L"选择的货品在该仓库里库存不足，是否继续？";
  struct Case {
    const char* what;
    int newSpec;
    std::vector<std::pair<const wchar_t*, int>> boxes;
    bool changed;
  } cases[] = {
      {"the same SKU", 11, {{L"替换和被替换的货品相同", win::IDOK}}, false},
      {"a line of the order, No", 13, {{L"选择的货品在订单中已存在，是否继续？", win::IDNO}}, false},
      {"available 5 for 5: asked, No", 21, {{stockQuestion.c_str(), win::IDNO}}, false},
      {"no stock row: asked, Yes", 23, {{stockQuestion.c_str(), win::IDYES}}, true},
      {"available 6 for 5: not asked", 22, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Puts the line back to SKU 11, since the cases that go through replace it.
    db_.Exec("update g_trade_goodslist set SpecID = 11 where RecID = 1");
    pick = c.newSpec;
    for (const auto& [text, answer] : c.boxes) boxes_.ExpectMessageBox(answer).Text(text);
    OpenAll([&](htmlayout::CCoolWindow* w) {
      ClickRow(w, 1);
      Find(w, L"#goods_list > tr:not(.header)").set_state(htmlayout::STATE_CHECKED);
      ClickMenuItem(w, L"#li_cmd_changegoods");
    });
    EXPECT_EQ(QueryText("select SpecID from g_trade_goodslist where RecID=1"),
              std::to_string(c.changed ? c.newSpec : 11));
  }
  // Refused by the server: its text, the lines stay.
  db_.Exec("update g_trade_goodslist set SpecID = 11 where RecID = 1");
  db_.Exec("update canned_code set code = 1, msg = '订单中没有该货品'");
  // SKU 22 has enough stock and is not in the order, so no question comes up and the server's
  // refusal is the last box.
  pick = 22;
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请重新选择订单");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择货品");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"订单中没有该货品");
  OpenAll([&](htmlayout::CCoolWindow* w) {
    // The three presses match the three boxes in order: no order shown, no line checked, refused
    // by the server.
    ClickMenuItem(w, L"#li_cmd_changegoods");
    ClickRow(w, 1);
    ClickMenuItem(w, L"#li_cmd_changegoods");
    Find(w, L"#goods_list > tr:not(.header)").set_state(htmlayout::STATE_CHECKED);
    ClickMenuItem(w, L"#li_cmd_changegoods");
  });
  EXPECT_EQ(QueryText("select SpecID from g_trade_goodslist where RecID=1"), "11");
}

TEST_F(ParcelActions, SortBindsTheShownOrdersLinesAndRenumbers) {
  std::vector<std::wstring> names, seq;
  OpenAll([&](htmlayout::CCoolWindow* w) {
    // Counted after the window has opened, so that queries sent on opening do not hide or fake an
    // effect of the press.
    const std::size_t before = Sent("$WHERE$").size() + Sent("order by sellcount").size();
    Press(w, L"#btn_desc");  // no order clicked: nothing
    EXPECT_EQ(Sent("order by sellcount").size() + Sent("$WHERE$").size(), before);
    ClickRow(w, 1);
    Press(w, L"#btn_desc");
    // Reads names and sequence numbers together: the lines must move and the numbers must start
    // again from 1, not travel with the lines.
    for (const element& r : Find(w, L"#goods_list").select_all(L":root > tr:not(.header)")) {
      names.push_back(GetElemText(r, "[field=TradeGoodsName]"));
      seq.push_back(GetElemText(r, "[field=SeqNO]"));
    }
  });
  EXPECT_EQ(names, (std::vector<std::wstring>{L"保温杯", L"杯刷", L"杯盖"}));
  EXPECT_EQ(seq, (std::vector<std::wstring>{L"1", L"2", L"3"}));
  const std::vector<DtiRequest> sorted = Sent("order by sellcount desc");
  // A single sorted query for two presses, since the first one had no order to sort.
  ASSERT_EQ(sorted.size(), 1u);
  // The two spaces before where are part of the text being matched.
  EXPECT_NE(sorted[0].sql.find("FROM V_TradeGoodsList  where TradeID=1 order by sellcount desc"), std::string::npos)
      << sorted[0].sql;
}

// ---- weighing, wait marks, phone, template ----------------------------------------------------

TEST_F(ParcelActions, WeighingWritesOnlyAWeightAboveZeroWithItsLogLines) {
  // The accepted weight comes last because it changes the database; the refused ones before it
  // must all leave 0.
  struct Case {
    std::wstring typed;
    const char* weight;
  } cases[] = {{L"0", "0"}, {L"-1", "0"}, {L"abc", "0"}, {L"0.5", "0.5"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.typed));
    answers_ = {c.typed};
    reports_.clear();
    if (c.typed != L"0.5") boxes_.ExpectMessageBox(win::IDOK).Text(L"请输入大于0的重量");
    OpenAll([&](htmlayout::CCoolWindow* w) {
      // Changes the row in the window, not the database, so the refusal of order 5 comes from what
      // the list shows. It is repeated at each opening because the change belongs to that window.
      Row(w, 5).set_attribute(L"data-TradeStatus", L"4");  // not reviewed
      Check(w, {1, 2, 5});
      ClickMenuItem(w, L"#mnu_set_tradesweight");
    });
    EXPECT_EQ(Field("Weight", 1), c.weight);
    EXPECT_EQ(Field("Weight", 2), c.weight);
    // A refused weight shows no report, although order 5 was refused in that pass too.
    EXPECT_EQ(reports_.size(), c.typed == L"0.5" ? 1u : 0u);
  }
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0].Rows, (std::vector<std::wstring>{L"C5***订单还没审核"}));
  EXPECT_EQ(Field("Weight", 5), "0");
  // Two entries after four passes: the refused weights logged nothing, and order 5 is missing.
  EXPECT_EQ(Logs("订单批量称重"), (std::vector<std::string>{"1:1", "2:1"}));
  EXPECT_EQ(prompts_.back().title, L"重量");
  EXPECT_EQ(prompts_.back().hint, L"请设置订单的重量");

  // Every row refused: the report at once, no weight asked; a failing log keeps the weights.
  const std::size_t asked = prompts_.size();
  reports_.clear();
  OpenAll([&](htmlayout::CCoolWindow* w) {
    Row(w, 5).set_attribute(L"data-TradeStatus", L"4");
    Check(w, {5});
    ClickMenuItem(w, L"#mnu_set_tradesweight");
  });
  EXPECT_EQ(prompts_.size(), asked);
  EXPECT_EQ(reports_.size(), 1u);
  answers_ = {L"2"};
  // Fails the log insert and nothing else, so the weight can stay unchanged only if it is not
  // stored without its log line.
  FailWhere([](const DtiRequest& r) { return r.sql.find("INSERT INTO g_trade_log") == 0; });
  boxes_.ExpectMessageBox(win::IDOK).Text(L"未知错误");
  OpenAll([&](htmlayout::CCoolWindow* w) {
    Check(w, {1});
    ClickMenuItem(w, L"#mnu_set_tradesweight");
  });
  // Still 0.5 from the earlier pass, not the 2 just typed.
  EXPECT_EQ(Field("Weight", 1), "0.5");
}

// The reply of the weighing's commit is lost: reconnected, the orders' weighing lines
// tell whether it was stored. Order 1 weighed 0.5 already, so its weight alone could
// not tell.
TEST_F(ParcelActions, AWeighingWhoseCommitReplyIsLostIsReadBack) {
  // ran says whether the commit took effect before the connection dropped. The client sees the
  // same loss both times and has to find out which it was.
  struct Case {
    bool ran;
    const wchar_t* message;
    const char* weights;  // orders 1 and 2
    std::vector<std::string> logs;
  } cases[] = {
      {true, L"网络中断，已重新连接并核对：批量称重成功", "0.5|0.5", {"1:1", "2:1"}},
      {false, L"网络中断，订单未称重，已重新连接，请重试", "0.5|0", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ran);
    // Order 1 starts at the very weight being typed and order 2 at 0, so an unstored weighing
    // reads "0.5|0".
    db_.Exec("update g_trade_tradelist set Weight = case TradeID when 1 then 0.5 else 0 end");
    // Entries left by the first case would make the second look stored.
    db_.Exec("delete from g_trade_log where LogDetail = '订单批量称重'");
    answers_ = {L"0.5"};
    reports_.clear();
    boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
    OpenAll([&](htmlayout::CCoolWindow* w) {
      Check(w, {1, 2});
      // Set after the window has opened and the rows are checked, so the drop hits the weighing's
      // commit and not an earlier one.
      DropWhen("COMMIT", c.ran);
      ClickMenuItem(w, L"#mnu_set_tradesweight");
    });
    EXPECT_EQ(Field("Weight", 1) + "|" + Field("Weight", 2), c.weights);
    EXPECT_EQ(Logs("订单批量称重"), c.logs);
    EXPECT_TRUE(reports_.empty());
  }
}

TEST_F(ParcelActions, WaitMarksTake2000RowsAndRefuse2001) {
  // Order 1 carries the mark and order 2 does not; both must read 0 at the end.
  db_.Exec("insert into g_trade_extend(TradeID, exc2) values(1, '1'), (2, '0')");
  // Builds checked rows with ids from 1 to n straight into the list. The limit concerns the number
  // of rows, so ids without an order do no harm.
  const auto rows = [](int n) {
    std::wstring html;
    for (int i = 1; i <= n; ++i) html += L"<tr rec_id=\"" + std::to_wstring(i) + L"\" check=\"1\"><td>x</td></tr>";
    return html;
  };
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要清除等待标记的订单");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"单次选择的订单过多，请不要超过两千条");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"全部清除成功！");
  OpenAll([&](htmlayout::CCoolWindow* w) {
    Check(w, {});
    ClickMenuItem(w, L"#mnu_del_wait_mark");
    Find(w, L"#trade_list").set_html(rows(2001));
    ClickMenuItem(w, L"#mnu_del_wait_mark");
    // The refusal at 2001 must come before anything is sent, not after a first part.
    EXPECT_TRUE(Sent("set exc2=0").empty());
    Find(w, L"#trade_list").set_html(rows(2000));
    ClickMenuItem(w, L"#mnu_del_wait_mark");
  });
  const std::vector<DtiRequest> sent = Sent("set exc2=0");
  // All 2000 ids travel in one statement.
  ASSERT_EQ(sent.size(), 1u);
  // The searched text is 14 characters long, so this position means the statement ends with it:
  // rows without the mark are not touched.
  EXPECT_EQ(sent[0].sql.rfind(") AND exc2 = 1"), sent[0].sql.size() - 14);
  EXPECT_EQ(QueryText("select group_concat(exc2) from g_trade_extend where TradeID in (1, 2)"), "0,0");
}

TEST_F(ParcelActions, PhoneIsLoggedAndRefreshRestoresTheTemplate) {
  // The saved template is 4, while the test picks 3 by hand. Reading 4 after the refresh shows
  // that the setting is applied again and the manual choice is dropped.
  PutLocal("trade_PrintSndTemplateID", "4");
  OpenAll([&](htmlayout::CCoolWindow* w) {
    Check(w, {});
    ClickMenuItem(w, L"#mnu_see_tel");  // nothing checked: nothing
    Check(w, {1});
    ClickMenuItem(w, L"#mnu_see_tel");
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sendbill_template"), json::value(3)));
    Press(w, L"#btn_refresh");
    EXPECT_EQ(GetCtrlInt(w, "#sendbill_template", 0), 4);
  });
  // One prompt for two menu clicks, since the first had no order checked.
  ASSERT_EQ(prompts_.size(), 1u);
  EXPECT_EQ(prompts_[0].title, L"右键查看电话号");
  EXPECT_EQ(prompts_[0].def, L"13812345678");
  // The query has no filter, and the logged number is the one the prompt showed, under user 9.
  EXPECT_EQ(QueryText("select modual || '|' || Tel || '|' || Uid from g_sys_seetellog"), "右键查看电话号|13812345678|9");
}

}  // namespace
}  // namespace qvtest
