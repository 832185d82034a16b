// The order query's reprints over the dti test peer (SQLite): which orders reach the
// print windows (stand-ins) after the company, printed, status and edit checks, and
// the extra parcel's waybill with its number prompt, log line and print mark.
#include <soci/soci.h>

#include <string>
#include <vector>

#include "orders/trade_query/trade_query_window.h"
#include "services/bill_printer/waybill_params.h"
#include "services/sendbill_print/send_bill_print.h"
#include "services/trade_utils/trade_types.h"
#include "tests/orders/trade_query_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class TradeQueryPrintTest : public TradeQueryTest {
 protected:
  void SetUp() override {
    TradeQueryTest::SetUp();
    // The parcels of order 31 cover three starting points: 1 has a carrier but no number and no
    // mark, 2 has number ZT-A and is already marked printed, 3 has carrier 0. qv_refused plays the
    // result of the edit check and starts empty, so orders pass unless a test inserts them.
    db_.Exec(R"(
      create table qv_refused(TradeID INT, TradeNO TEXT, ErrorMsg TEXT);
      create table if not exists g_cfg_sendbilltemplate(TemplateID INT, TemplateName VARCHAR(255), bBlockUp TINYINT);
      insert into g_cfg_sendbilltemplate values(3, '大模板', 0), (4, '小模板', 0);
      insert into g_cfg_logisticlist(LogisticID, LogisticName, ErpLogisticCode, bBlockUp) values
        (5, '中通', 'ZTO', 0), (6, '韵达', 'YD', 0);
      insert into g_trade_tradelist(TradeID, TradeNO, TradeStatus, LogisticID, bPrintExpress, bPrintSndBill, PostID)
        values (31, 'Q31', 11, 0, 0, 0, ''), (32, 'Q32', 11, 5, 1, 1, 'Z32'), (33, 'Q33', 11, 5, 1, 1, 'Z33'),
               (34, 'Q34', 11, 5, 1, 1, 'Z34'), (35, 'Q35', 11, 6, 0, 0, 'Y35'), (36, 'Q36', 5, 5, 0, 0, 'Z36'),
               (39, 'Q39', 11, 0, 0, 0, '');
      insert into g_trade_moreorder(RecID, TradeID, LogisticID, PostID, bPrint, CreateTime) values
        (1, 31, 5, '', 0, '2026-01-03 08:00:00'), (2, 31, 5, 'ZT-A', 1, '2026-01-03 09:00:00'),
        (3, 31, 0, 'X', 0, '2026-01-03 10:00:00');
    )");
    SetSys("nocheck_print_status", "0");
    // The procedure call is answered by a select on qv_refused whose WHERE clause also tests the
    // bound arguments: user and order list not null, CheckRefund 1, the other three 0. A call with
    // other values gets no rows back, so an order meant to be refused would be printed and its
    // case would fail.
    RewriteWhen("SP_CHECK_TRADE_EDITABLE",
                "SELECT TradeNO, ErrorMsg, TradeID FROM qv_refused WHERE :CurrentUserID IS NOT NULL AND :TradeIDs IS "
                "NOT NULL AND :NeedLock = 0 AND :CheckRefund = 1 AND :CheckStatus = 0 AND :TradeStatus = 0");
    standIns_.Register("WritePostIDWindow", 1, [this](const StandInRun&, void* p) {
      const auto* params = static_cast<const WaybillNoEntryParams*>(p);
      opened_.push_back({"WritePostIDWindow", params->LogisticID, params->TradeIDs, params->SendBillTemplateID});
      EXPECT_TRUE(params->bPrint);
      EXPECT_FALSE(params->bPurchaseReturn);
      EXPECT_TRUE(params->ListElement);
    });
    standIns_.Register("CaiNiaoPrintWindow", 1, [this](const StandInRun&, void* p) {
      const auto* r = static_cast<const ComponentPrintRequest*>(p);
      opened_.push_back({"CaiNiaoPrintWindow", r->LogisticID, r->TradeIDs, r->TemplateID});
    });
    // The request holds a tuple: element 0 points to the order IDs, which are copied here while
    // the caller's request is alive, and element 2 is the template. The 0 merely fills the carrier
    // field.
    standIns_.Register("PrintSendBillWindow", 1, [this](const StandInRun&, void* p) {
      auto* r = static_cast<SendBillPreviewRequest*>(p);
      opened_.push_back({"PrintSendBillWindow", 0, *std::get<0>(r->request), std::get<2>(r->request)});
    });
    standIns_.Register("PrintSalesBillWindow", 1, [this](const StandInRun&, void* p) {
      opened_.push_back({"PrintSalesBillWindow", 0, {*static_cast<int*>(p)}, 0});
    });
    standIns_.Register("PrintInvoiceWindow", 1, [this](const StandInRun& run, void* p) {
      EXPECT_EQ(run.parent, nullptr);
      opened_.push_back({"PrintInvoiceWindow", 0, {*static_cast<int*>(p)}, 0});
    });
    standIns_.Register("TradeExpressWindow", 1, [this](const StandInRun&, void* p) {
      const auto* params = static_cast<const WaybillPrintParams*>(p);
      expressSources_.push_back(params->source);
      EXPECT_EQ(params->TradeIDs, (std::vector<int>{31}));
      EXPECT_EQ(params->LogisticID, 5);
      EXPECT_FALSE(params->ListElement);
    });
    // Keeps the title and the first cell of the first row, as in 打印失败订单列表:Q33. Further rows don't
    // show up in listed_, and an empty list leaves nothing after the colon.
    standIns_.Register("InvalidListWindow", 1, [this](const StandInRun&, void* p) {
      const auto* l = static_cast<const InvalidListParams*>(p);
      listed_.push_back(l->title + L":" + (l->rows.empty() ? L"" : l->rows.front().front()));
    });
  }
  // One window opening. The defaulted comparison covers all four fields and the sequence of ids,
  // which is how the tests pin the order in which rows are collected.
  struct Opened {
    std::string name;
    int logisticId;
    std::vector<int> ids;
    int templateId;
    bool operator==(const Opened&) const = default;
  };
  // Makes the checked rows exactly ids by clearing the earlier selection first. The order given
  // here has no effect on what a window receives: {32, 33} arrives as {33, 32}.
  static void Check(htmlayout::CCoolWindow* w, const std::vector<int>& ids) {
    for (const element& row : Find(w, L"#trade_list").select_all(L":root > tr[rec_id]"))
      row.set_state(0, htmlayout::STATE_CHECKED);
    for (int id : ids) Row(w, id).set_state(htmlayout::STATE_CHECKED);
  }
  // The item's parent is shown as a popup at the last order row unless it is already visible, then
  // the item is clicked. ASSERT_TRUE leaves only this helper, so after a failure here the calling
  // test still goes on to its own checks.
  static void Menu(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    element item = Find(w, selector);
    ASSERT_TRUE(item) << qv::WideToUtf8(selector);
    element menu = item.parent();
    if (!menu.is_visible()) menu.show_popup(Find(w, L"#trade_list > tr:last-child"));
    ASSERT_TRUE(in::Click(item)) << qv::WideToUtf8(selector);
    qvview::Pump();
  }
  // Filled in the order the windows open. A test that runs several cases has to clear it between
  // them.
  std::vector<Opened> opened_;
  std::vector<std::wstring> listed_;
  std::vector<WaybillPrintSource> expressSources_;
};

// (selection, setting, refusal, answers) -> messages in order and what opens.
TEST_F(TradeQueryPrintTest, WaybillReprintChecksCompanyPrintedStatusAndEditability) {
  // For {39, 32} the walk meets carrier 0, then 5: the zero doesn't count as a second carrier, and
  // the window opens with 5. For {39, 32, 35} it meets 0, 6 and 5, so two real carriers differ and
  // the print is refused.
  struct Case {
    const char* what;
    std::vector<int> checked;
    const char* nocheck;
    const char* refused;  // TradeID refused by the edit check, or null
    std::vector<std::pair<int, const wchar_t*>> boxes;  // answer, text
    std::vector<int> opened;                            // empty: nothing opens
    const wchar_t* listed;
  } cases[] = {
      // Rows are walked in list order, the newest order first.
      {"nothing chosen", {}, "0", nullptr, {{win::IDOK, L"请选择要打印的订单"}}, {}, nullptr},
      {"first without company, then two companies", {39, 32, 35}, "0", nullptr,
       {{win::IDOK, L"所选择的订单必须是相同的物流"}}, {}, nullptr},
      {"first without company passes", {39, 32}, "0", nullptr, {{win::IDYES, L"Q32已打印物流单，确定重新打印吗？"}},
       {39, 32}, nullptr},
      {"three printed, one question", {32, 33, 34}, "0", nullptr,
       {{win::IDYES, L"Q34已打印物流单，确定重新打印吗？"}}, {34, 33, 32}, nullptr},
      {"the question answered no", {32, 33}, "0", nullptr, {{win::IDNO, L"Q33已打印物流单，确定重新打印吗？"}}, {},
       nullptr},
      {"not completed, setting 0", {36}, "0", nullptr, {{win::IDOK, L"订单状态不是已完成状态不能重打物流单"}}, {},
       nullptr},
      {"not completed, setting 1", {36}, "1", nullptr, {}, {36}, nullptr},
      {"one refused, the rest printed", {33, 34}, "0", "33", {{win::IDYES, nullptr}}, {34}, L"打印失败订单列表:Q33"},
      {"all refused: nothing opens", {36}, "1", "36", {}, {}, L"打印失败订单列表:Q36"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetSys("nocheck_print_status", c.nocheck);
    // The cases share one database, so the refusal of the previous case must go first.
    db_.Exec("delete from qv_refused");
    // The order number is copied from the order itself, because the list of failed prints is
    // checked for it.
    if (c.refused)
      db_.Exec(std::string("insert into qv_refused select TradeID, TradeNO, '订单有退款' from g_trade_tradelist "
                           "where TradeID = ") + c.refused);
    opened_.clear();
    listed_.clear();
    Open([&](htmlayout::CCoolWindow* w) {
      Check(w, c.checked);
      // Answers are queued before the menu click, as the boxes come up while Menu runs. A null
      // text leaves the wording unchecked.
      for (const auto& [answer, text] : c.boxes) {
        auto& box = boxes_.ExpectMessageBox(answer);
        if (text) box.Text(text);
      }
      Menu(w, L"#mnu_print_express");
      // A question that was skipped would leave its answer queued and show up here.
      EXPECT_EQ(boxes_.PendingSteps(), 0u);
    });
    if (c.opened.empty()) {
      EXPECT_TRUE(opened_.empty());
    } else {
      ASSERT_EQ(opened_.size(), 1u);
      EXPECT_EQ(opened_[0], (Opened{"WritePostIDWindow", 5, c.opened, -1}));
    }
    EXPECT_EQ(listed_, c.listed ? std::vector<std::wstring>{c.listed} : std::vector<std::wstring>{});
  }
}

// The component print shares the printed question and the carrier rule with the plain waybill but
// ends in its own window. The second selection mixes carriers 5 and 6, so only the first leaves an
// entry.
TEST_F(TradeQueryPrintTest, ComponentReprintOpensTheKeyedWindowWithTheRemainingOrders) {
  Open([&](htmlayout::CCoolWindow* w) {
    Check(w, {39, 32});
    boxes_.ExpectMessageBox(win::IDYES).Text(L"Q32已打印物流单，确定重新打印吗？");
    Menu(w, L"#mnu_cnprint_express");
    Check(w, {32, 35});
    boxes_.ExpectMessageBox(win::IDOK).Text(L"所选择的订单必须是相同的物流");
    Menu(w, L"#mnu_cnprint_express");
  });
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(opened_[0], (Opened{"CaiNiaoPrintWindow", 5, {39, 32}, -1}));
}

// Delivery notes have no company rule; the clicked template is handed on, or is the
// picker's default when the workstation asks for confirmation.
TEST_F(TradeQueryPrintTest, SendBillReprintTakesTheClickedTemplate) {
  std::vector<int> defaults;
  // The picker answers 4 although 3 was clicked, so the last opening shows that the picked
  // template wins. The recorded default proves that 3 was offered and that the picker came up just
  // once.
  standIns_.Register("FeedBackWindow", 1, [&](const StandInRun&, void* p) {
    auto* m = static_cast<json::value*>(p);
    EXPECT_EQ(m->get_item("title").get(L""), L"选择发货单模板");
    defaults.push_back(m->get_item("default").get(0));
    m->set_item("feedback", json::value(4));
  });
  Open([&](htmlayout::CCoolWindow* w) {
    Check(w, {});
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要打印的订单！");
    Menu(w, L"#mnu_print_sndbill > li[value=\"-1\"]");
    // Carriers 6 and 0 go together here, and both orders are completed and unmarked, so no box is
    // queued. The selection stays for both clicks, which differ only in the template, -1 and then
    // 3.
    Check(w, {31, 35});
    Menu(w, L"#mnu_print_sndbill > li[value=\"-1\"]");
    Menu(w, L"#mnu_print_sndbill > li[value=\"3\"]");
    Check(w, {36});
    boxes_.ExpectMessageBox(win::IDOK).Text(L"订单状态不是已完成状态不能重打发货单");
    Menu(w, L"#mnu_print_sndbill > li[value=\"3\"]");
    Check(w, {32, 33});
    boxes_.ExpectMessageBox(win::IDYES).Text(L"Q33已打印发货单，确定重新打印吗？");
    // Stored while the query window is open and after the earlier clicks, so the test relies on
    // the setting being read at the click.
    LocalConfigSession() << "insert or replace into config(key, value) values('trade_bPrintConfirmSndTemplate', '1')";
    Menu(w, L"#mnu_print_sndbill > li[value=\"3\"]");
  });
  EXPECT_EQ(defaults, (std::vector<int>{3}));
  EXPECT_EQ(opened_, (std::vector<Opened>{{"PrintSendBillWindow", 0, {35, 31}, -1},
                                          {"PrintSendBillWindow", 0, {35, 31}, 3},
                                          {"PrintSendBillWindow", 0, {33, 32}, 4}}));
}

// The receipt needs a completed order whatever the setting and asks no printed question.
TEST_F(TradeQueryPrintTest, ReceiptNeedsACompletedOrderAndTheInvoiceOpensForTheFirst) {
  SetSys("nocheck_print_status", "1");
  Open([&](htmlayout::CCoolWindow* w) {
    // The question comes before the status check, so even the order that is then refused needs a
    // yes first.
    Check(w, {36});
    boxes_.ExpectMessageBox(win::IDYES).Text(L"需要重新打印该订单的购物小票吗？");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"订单状态不是已完成状态不能重打小票");
    Menu(w, L"#mnu_print_salesbill");
    Check(w, {32});
    boxes_.ExpectMessageBox(win::IDNO);
    Menu(w, L"#mnu_print_salesbill");
    boxes_.ExpectMessageBox(win::IDYES);
    Menu(w, L"#mnu_print_salesbill");
    Check(w, {});
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要打印的订单！");
    Menu(w, L"#mnu_print_invoice");
    // 35 is listed above 32, so the invoice window gets 35 and the other order is left out.
    Check(w, {35, 32});
    Menu(w, L"#mnu_print_invoice");
  });
  EXPECT_EQ(opened_, (std::vector<Opened>{{"PrintSalesBillWindow", 0, {32}, 0}, {"PrintInvoiceWindow", 0, {35}, 0}}));
}

// Adds the extra parcels to the reprint setup: a test picks one in the bottom tab, prints it, then
// reads back the stored number, the print mark and the log of order 31.
class TradeQueryParcelPrintTest : public TradeQueryPrintTest {
 protected:
  // The order's extra parcels in the bottom tab, the parcel `recId` checked.
  static void ShowParcels(htmlayout::CCoolWindow* w, int tradeId, int recId) {
    // The order is clicked so that the bottom tab belongs to it, and it is also ticked in the
    // upper list at the end. A parcel row without data-RecID reads as 0, which matches none of the
    // seeded IDs.
    ClickRow(w, tradeId);
    ShowTab(w, L"tab_moreorder");
    for (const element& r : Find(w, L"#trade_morecorder").select_all(L":root > tr[rec_id]"))
      if (r.get_attribute_int(L"data-RecID", 0) == recId)
        r.set_state(htmlayout::STATE_CHECKED);
      else
        r.set_state(0, htmlayout::STATE_CHECKED);
    Check(w, {tradeId});
  }
  std::string Parcel(int recId) {
    return QueryText("select PostID || '|' || bPrint from g_trade_moreorder where RecID = " + std::to_string(recId));
  }
  // A second log line would appear after a bar and fail the comparison. group_concat yields null
  // when there are no rows, which ifnull turns into an empty string.
  std::string ParcelLogs() {
    return QueryText("select ifnull(group_concat(LogDetail, '|'), '') from g_trade_log where TradeID = 31");
  }
};

// (parcel, answers) -> the number and mark stored and the one log line; an answer
// null cancels the prompt.
TEST_F(TradeQueryParcelPrintTest, TheNumberIsAskedUntilItFitsAndLoggedWithThePrint) {
  // One number at the limit and one just above it. The cases keep bare pointers into both strings,
  // so these must outlive the table.
  const std::wstring thirty(30, L'7'), thirtyOne(31, L'8');
  // The cases build on one another: the second changes parcel 2 from ZT-A to ZT-B, and the later
  // ones start from ZT-B with the mark set. Reordering them would change the expected texts.
  struct Case {
    const char* what;
    int recId;
    std::vector<const wchar_t*> answers;
    std::string parcel;
    std::string log;
  } cases[] = {
      {"first number, exactly 30", 1, {thirty.c_str()}, qv::WideToUtf8(thirty) + "|1",
       "打印多包裹物流单:中通，单号修改为:" + qv::WideToUtf8(thirty)},
      {"31 asked again, then a change", 2, {thirtyOne.c_str(), L"ZT-B"}, "ZT-B|1",
       "打印多包裹物流单:中通，单号由:ZT-A 修改为:ZT-B"},
      {"the same number", 2, {L"ZT-B"}, "ZT-B|1", "打印多包裹物流单:中通，单号:ZT-B"},
      {"cancel at once", 2, {nullptr}, "ZT-B|1", ""},
      {"cancel of the repeat", 2, {thirtyOne.c_str(), nullptr}, "ZT-B|1", "打印多包裹物流单:中通，未确认物流单号"},
  };
  std::vector<const wchar_t*> answers;
  std::size_t next = 0;
  standIns_.Register("FeedBackWindow", 1, [&](const StandInRun&, void* param) {
    auto* m = static_cast<json::value*>(param);
    EXPECT_EQ(m->get_item("title").get(L""), L"多物流单打印");
    // Once the answers run out the prompt is cancelled, so an unexpected extra prompt ends instead
    // of repeating, and next then exceeds the number of answers.
    const wchar_t* a = next < answers.size() ? answers[next] : nullptr;
    ++next;
    standIns_.SetResult("FeedBackWindow", a ? 1 : 2);
    if (a) m->set_item("feedback", json::value(std::wstring(a)));
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    answers = c.answers;
    next = 0;
    opened_.clear();
    db_.Exec("delete from g_trade_log where TradeID = 31");
    Open([&](htmlayout::CCoolWindow* w) {
      ShowParcels(w, 31, c.recId);
      // Parcel 2 is marked printed from the start, so its reprint question comes before the number
      // prompt. More than one answer means that the first is 31 long, which brings the length
      // warning.
      if (c.recId == 2) boxes_.ExpectMessageBox(win::IDYES).Text(L"该物流单信息已经打印过，是否重新打印?");
      if (c.answers.size() > 1) boxes_.ExpectMessageBox(win::IDOK).Text(L"单号长度过长，请不要超过30位!");
      EXPECT_TRUE(in::Click(Find(w, L"#btn_print_order")));
      qvview::Pump();
      EXPECT_EQ(boxes_.PendingSteps(), 0u);
    });
    EXPECT_EQ(next, c.answers.size());
    EXPECT_EQ(Parcel(c.recId), c.parcel);
    EXPECT_EQ(ParcelLogs(), c.log);
  }
}

TEST_F(TradeQueryParcelPrintTest, RefusalsPrintNothingAndAFailedSaveKeepsNeither) {
  standIns_.Register("FeedBackWindow", 1, [&](const StandInRun&, void* param) {
    static_cast<json::value*>(param)->set_item("feedback", json::value(L"ZT-NEW"));
  });
  Open([&](htmlayout::CCoolWindow* w) {
    ShowParcels(w, 31, 3);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"该记录未对应系统内物流，无法打印！");
    EXPECT_TRUE(in::Click(Find(w, L"#btn_print_order")));
    qvview::Pump();
    ShowParcels(w, 31, 2);
    boxes_.ExpectMessageBox(win::IDNO).Text(L"该物流单信息已经打印过，是否重新打印?");
    EXPECT_TRUE(in::Click(Find(w, L"#btn_print_order")));
    qvview::Pump();
    // With every parcel unchecked but the order still ticked, the refusal must come from the
    // missing parcel.
    for (const element& r : Find(w, L"#trade_morecorder").select_all(L":root > tr[rec_id]"))
      r.set_state(0, htmlayout::STATE_CHECKED);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择对应的物流信息!");
    EXPECT_TRUE(in::Click(Find(w, L"#btn_print_order")));
    qvview::Pump();

    // The log line goes in, the update fails: neither stays.
    ShowParcels(w, 31, 1);
    FailWhen("UPDATE g_trade_moreorder");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"记录多物流信息失败！");
    EXPECT_TRUE(in::Click(Find(w, L"#btn_print_order")));
    qvview::Pump();
    FailWhen("");
  });
  // The three refusals open no print window. The single entry belongs to the last attempt, whose
  // window opens although saving fails.
  EXPECT_EQ(expressSources_, (std::vector<WaybillPrintSource>{WaybillPrintSource::ExtraPackages}));
  EXPECT_EQ(Parcel(1), "|0");
  EXPECT_EQ(ParcelLogs(), "");
}

}  // namespace
}  // namespace qvtest
