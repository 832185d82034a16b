// The SMS sending windows over the dti test peer: the length table and its question,
// numbers 100 to a row under one batch, repeats queued once, the unsubscribe phrase
// told once for customers with macros, the counts on opening, orders merged by number
// on a copy of the opener's rows, the single window's success rule and the marketing
// task's numbers read on the server.
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "crm/common/sms_text.h"
#include "crm/sms_send/sms_trade_messages.h"
#include "platform/base/textconv.h"
#include "services/basic_tools/pickers.h"
#include "services/crm_utils/send_params.h"
#include "tests/crm/sms_fixture.h"

using htmlayout::dom::element;
namespace in = htmlayout::input;

namespace qvtest {
namespace {

// Pads i to eight digits behind 139, so Number(5) is 13900000005, eleven digits long. Keep i
// between 0 and 99999999: with nine digits the unsigned 8 - n.size() wraps round to a huge count
// of zeros.
std::wstring Number(int i) {
  std::wstring n = std::to_wstring(i);
  return L"139" + std::wstring(8 - n.size(), L'0') + n;
}

class SmsSendTest : public SmsWindowTest {
 protected:
  // Runs the window on p by address, so what a test leaves in p is what the window opens with, and
  // returns the window's result. ASSERT_TRUE leaves only the inner lambda: without a window act is
  // skipped, Run still returns and the test's later checks still execute.
  int RunSend(CrmUtils::SmsSendParams& p, const std::function<void(htmlayout::CCoolWindow*)>& act) {
    return Run("SmsSendWindow", &p, [&](htmlayout::CCoolWindow* w) {
      ASSERT_TRUE(w);
      act(w);
    });
  }
  static void Type(htmlayout::CCoolWindow* w, const std::wstring& text) { SetCtrlText(w, "#pt_msg", text); }
  static void Press(htmlayout::CCoolWindow* w, const char* id) { in::Click(FindCtrl(w, id)); }
  void ExpectSummaryNo(const std::wstring& summaryStart) {
    boxes_.ExpectMessageBox(win::IDNO).Text(summaryStart);
  }
  // Customer 1 becomes the row (1, 'nick1', '客户1', tel); nick1 is the text {.客户网名.} later turns
  // into. The values go in by column position and are pasted into the SQL, so a tel here must not
  // hold a quote.
  void Customers(const std::vector<std::pair<int, std::string>>& rows) {
    for (const auto& [id, tel] : rows)
      db_.Exec("insert into g_customer_customerlist values (" + std::to_string(id) + ", 'nick" + std::to_string(id) +
               "', '客户" + std::to_string(id) + "', '" + tel + "')");
  }
};

TEST(SmsTextLength, CountsUtf16UnitsAndSmsOf66) {
  struct Case {
    std::wstring text;
    int length, pieces;
  };
  // Each SMS holds 66 units and the count rounds up: 133 is two full ones and one unit over, so 3.
  // The emoji lies outside the 16-bit range and takes two units, which makes 65 + 2 = 67 and a
  // second SMS. Line breaks and trailing spaces count as well, hence 4 for the last text.
  const Case cases[] = {
      {L"", 0, 0},
      {std::wstring(66, L'好'), 66, 1},
      {std::wstring(67, L'好'), 67, 2},
      {std::wstring(133, L'a'), 133, 3},
      {std::wstring(65, L'a') + L"\U0001F600", 67, 2},
      {L"换\n行 ", 4, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.size());
    EXPECT_EQ(crm_sms::SmsTextLength(c.text), c.length);
    EXPECT_EQ(crm_sms::SmsPieces(c.text), c.pieces);
  }
}

TEST_F(SmsSendTest, LengthQuestionFollowsTheSmsCount) {
  struct Case {
    std::wstring text;
    int pieces;  // 1: no question
  };
  // The phrase is four units long and counts towards the limit: 62 + 4 = 66 still fits one SMS, 63
  // + 4 = 67 needs two and 129 + 4 = 133 needs three. With the emoji's two units, 60 + 2 + 4 is 66
  // again.
  const std::wstring tail = L"回T退订";
  const Case cases[] = {
      {std::wstring(62, L'好') + tail, 1},
      {std::wstring(63, L'好') + tail, 2},
      {std::wstring(129, L'好') + tail, 3},
      {std::wstring(60, L'好') + L"\U0001F600" + tail, 1},
      {std::wstring(61, L'好') + L"\U0001F600" + tail, 2},
  };
  CrmUtils::SmsSendParams p;
  p.type = L"tels";
  p.phones = {L"13900000001"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pieces);
    RunSend(p, [&](htmlayout::CCoolWindow* w) {
      Type(w, c.text);
      // A text over one SMS meets the length question first, and the No there ends the send before
      // the summary could show. A text that fits goes straight to the summary, which is then
      // answered No. The box has to be announced before the click, as it opens during it.
      if (c.pieces > 1)
        boxes_.ExpectMessageBox(win::IDNO)
            .Text(L"短信长度超过1条的限制,该短信将分" + std::to_wstring(c.pieces) + L"条进行发送,确定继续?");
      else
        boxes_.ExpectMessageBox(win::IDNO).Text(
            L"要发送短信的手机号总个数:1  \n空号或者无效手机号:0  \n重复手机号:0  \n要发送短信个数:1\n"
            L"(无效客户、空号、无效手机号将不进行发送，重复手机号只发送一条)");
      Press(w, "#btn_save");
      // The counters under the text use the same length.
      crm_sms::UpdateSmsTextStats(dynamic_cast<CBaseWindow*>(w));
      EXPECT_EQ(GetCtrlInt(w, "#sp_totalwords"), crm_sms::SmsTextLength(c.text));
    });
  }
  // All five sends were stopped by a No, at one question or the other, so no row may exist.
  EXPECT_EQ(Queued(), "");
}

TEST_F(SmsSendTest, TelsAreQueuedOnceEach100ToARowUnderOneBatch) {
  CrmUtils::SmsSendParams p;
  p.type = L"tels";
  p.smsType = 7;
  for (int i = 0; i < 250; ++i) p.phones.push_back(Number(i));
  // One number three times, one without a mobile number.
  p.phones.push_back(Number(5));
  // The +86 and the space are dropped, which makes this the same number as the plain copies. The
  // summary counts numbers that repeat, not surplus copies: three copies of Number(5) read as
  // 重复手机号:1, while 253 entries less one invalid and two surplus leave 250 to send.
  p.phones.push_back(L"+86 " + Number(5));
  p.phones.push_back(L"0571-8888");
  ServerSends(252);  // more than queued: failures never read below 0
  EXPECT_EQ(RunSend(p,
                    [&](htmlayout::CCoolWindow* w) {
                      EXPECT_EQ(GetCtrlText(w, "#sp_recv_info"), L"手机号总数:253  空号或无效手机号:1");
                      Type(w, L"新年好 {.客户电话.} 回T退订");
                      boxes_.ExpectMessageBox(win::IDYES).Text(
                          L"要发送短信的手机号总个数:253  \n空号或者无效手机号:1  \n重复手机号:1  \n要发送短信个数:250\n"
                          L"(无效客户、空号、无效手机号将不进行发送，重复手机号只发送一条)");
                      boxes_.ExpectMessageBox(win::IDOK).Text(
                          L"发送批号 DX1 \n共发出 250 条\n发送成功 252条 \n发送失败: 0 条 \n"
                          L"(若发送短信较多，请在短信发送详细中查看具体发送结果，请勿短时间内重复发送以免重发)");
                      Press(w, "#btn_save");
                    }),
            1);
  // 250 numbers split into rows of 100, 100 and 50, and the three share one batch number. The
  // message is the same for all of them, so the text is stored three times, not 250 times.
  EXPECT_EQ(Queued(), "DX1:100 DX1:100 DX1:50");
  // A placeholder outside the SMS macros is sent as typed.
  EXPECT_EQ(Query("select count(*) from g_sms_send where Msg = '新年好 {.客户电话.} 回T退订' and SmsType = 7 and "
                  "CurStatus = 1 and OperatorID = 3"),
            "3");
  // The number came in three times but stands in a single row, so the repeats were dropped before
  // the numbers were split into rows. Two copies within one row would pass this check; the 50 in
  // the last row rules them out.
  EXPECT_EQ(Query("select count(*) from g_sms_send where Phones like '%" + qv::WideToUtf8(Number(5)) + "%'"), "1");
  // Opening showed each number once in the viewing log, repeats included.
  EXPECT_EQ(Query("select count(*) || ':' || count(distinct Tel) from g_sys_seetellog where modual = '发送短信查看' "
                  "and Uid = 3"),
            "252:250");
}

TEST_F(SmsSendTest, TransactionalSendWithoutThePhraseLeavesNoRow) {
  CrmUtils::SmsSendParams p;
  p.type = L"tels";
  // 150 numbers need two rows, so a refusal that came between them would leave the first 100
  // queued and show in the check at the end.
  for (int i = 0; i < 150; ++i) p.phones.push_back(Number(i));
  RunSend(p, [&](htmlayout::CCoolWindow* w) {
    Type(w, L"新年好");
    // For plain numbers the summary is asked before the phrase is checked, and the refusal is
    // followed by a second box about the failed database step. The customer send with macros
    // differs: it checks the phrase first and shows one box.
    boxes_.ExpectMessageBox(win::IDYES);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"发送失败：短信内容没有包含'回T退订'或者'退订回T'");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"发送短信时,数据库交互失败!");
    Press(w, "#btn_save");
  });
  EXPECT_EQ(Queued(), "");
}

TEST_F(SmsSendTest, CustomersOpeningCountsAndMacroSends) {
  // Customer 2 has a landline in front of the mobile number, which must still be found. Customer 3
  // shares the number of customer 1, and customer 4 has a landline alone. Id 9, added below, has
  // no row at all, so it counts as an invalid customer and not as a missing number.
  Customers({{1, "13900000001"}, {2, "0571-1 13900000002"}, {3, "13900000001"}, {4, "0571-1"}});
  CrmUtils::SmsSendParams p;
  p.type = L"customers";
  p.customerIds = {1, 2, 3, 4, 9};
  RunSend(p, [&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(GetCtrlText(w, "#sp_recv_info"), L"客户总数:5  无效客户:1  空号或无效手机号:1");
    EXPECT_EQ(GetCtrlText(w, "#edt_sendto"), L"nick1(13900000001);nick2(13900000002);nick3(13900000001);");
    // Without the phrase the refusal shows once, before any look-up.
    Type(w, L"{.客户网名.}新年好");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"发送失败：短信内容没有包含'回T退订'或者'退订回T'");
    // Taken after the window has opened, so that its own look-ups don't count; an equal figure
    // after the click shows that the refusal cost no request.
    const size_t requests = RequestCount();
    Press(w, "#btn_save");
    EXPECT_EQ(RequestCount(), requests);
    // With the phrase: one SMS per number with its own text, the first customer keeps a shared number.
    Type(w, L"{.客户网名.}新年好{.物流单号.} 回T退订");
    boxes_.ExpectMessageBox(win::IDYES).Text(L"该短信内容中包含订单宏变量,当前界面会将其替换为空,确定继续?\n{.物流单号.} ");
    boxes_.ExpectMessageBox(win::IDYES).Text(
        L"要发送短信的客户总个数:5  \n无效客户:1  \n空号或者无效手机号:1  \n重复手机号:1  \n要发送短信个数:2\n"
        L"(无效客户、空号、无效手机号将不进行发送，重复手机号只发送一条)");
    boxes_.ExpectMessageBox(win::IDOK);
    Press(w, "#btn_save");
  });
  // The inner select sorts by RecID so that the texts are joined in the order they were queued.
  // Customer 3 has no text here: its number was already taken by customer 1, and nick1 is the name
  // that goes out.
  EXPECT_EQ(Query("select group_concat(Phones || '=' || Msg, ' | ') from (select * from g_sms_send order by RecID)"),
            "13900000001=nick1新年好 回T退订 | 13900000002=nick2新年好 回T退订");
}

TEST_F(SmsSendTest, ElevenCustomersShowOnlyTheTotal) {
  std::vector<std::pair<int, std::string>> rows;
  CrmUtils::SmsSendParams p;
  p.type = L"customers";
  // Eleven is one more than the window looks up when it opens. The list then holds ten names and
  // ends in "...", and the line above it gives the total without the invalid counts, which aren't
  // known yet.
  for (int i = 1; i <= 11; ++i) {
    rows.push_back({i, qv::WideToUtf8(Number(i))});
    p.customerIds.push_back(i);
  }
  Customers(rows);
  RunSend(p, [&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(GetCtrlText(w, "#sp_recv_info"), L"客户总数:11");
    const std::wstring list = GetCtrlAttr(w, "#edt_sendto", L"title").value_or(L"");
    EXPECT_EQ(list.substr(list.size() - 3), L"...");
    EXPECT_EQ(list.find(L"nick11"), std::wstring::npos);
    // Without macros every id is looked up on Send and the numbers go in one row.
    Type(w, L"新年好 退订回T");
    boxes_.ExpectMessageBox(win::IDYES).Text(
        L"要发送短信的客户总个数:11  \n无效客户:0  \n空号或者无效手机号:0  \n重复手机号:0  \n要发送短信个数:11\n"
        L"(无效客户、空号、无效手机号将不进行发送，重复手机号只发送一条)");
    boxes_.ExpectMessageBox(win::IDOK);
    Press(w, "#btn_save");
  });
  EXPECT_EQ(Queued(), "DX1:11");
  // The ten numbers shown on opening are logged. The look-up of all eleven on Send adds nothing to
  // the viewing log, or the count would be higher.
  EXPECT_EQ(Query("select count(*) from g_sys_seetellog"), "10");
}

// TradeNO2 is the number with "-2" added, so a result tells which of the two fields was read: the
// receiver list shows T1, while {.原始单号.} gives T1-2.
json::value Trade(const wchar_t* no, const wchar_t* tel, const wchar_t* company, const wchar_t* post) {
  json::value row = json::value::make_map();
  row.set_item("TradeNO", json::value(no));
  row.set_item("TradeNO2", json::value(std::wstring(no) + L"-2"));
  row.set_item("Tel", json::value(tel));
  row.set_item("LogisticName", json::value(company));
  row.set_item("PostID", json::value(post));
  return row;
}

// T1, T3 and T4 reach one number, T3 through its +86 form. T2 has no mobile number and must drop
// out; it shares the company 圆通 with T3, so its own YT9 is what would give it away in a merged
// text.
std::vector<json::value> ThreeOrdersOfOneNumber() {
  return {Trade(L"T1", L"13900000001", L"顺丰", L"SF1"), Trade(L"T2", L"0571-1", L"圆通", L"YT9"),
          Trade(L"T3", L"+86 13900000001", L"圆通", L"YT2"), Trade(L"T4", L"13900000001", L"中通", L"ZT3")};
}

TEST(SmsTradeMessages, GroupingMergesShipmentsByNumber) {
  struct Case {
    const wchar_t* text;
    bool group;
    std::vector<std::wstring> messages;
  };
  // Company and parcel macros standing side by side are merged as pairs, giving 顺丰SF1,圆通YT2. A
  // space between them breaks the pair, and each macro then lists its own values. {.原始单号.} isn't
  // merged: it comes from the first order, T1. Without grouping there is one text per order with a
  // valid number.
  const Case cases[] = {
      {L"{.货运方式.}{.物流单号.}|{.原始单号.}", true, {L"顺丰SF1,圆通YT2,中通ZT3|T1-2"}},
      {L"{.货运方式.} {.物流单号.}", true, {L"顺丰,圆通,中通 SF1,YT2,ZT3"}},
      {L"{.货运方式.}{.物流单号.}", false, {L"顺丰SF1", L"圆通YT2", L"中通ZT3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.text));
    // Built anew for each case and compared again after the call. If merging wrote into these
    // rows, the first one would come back with 顺丰,圆通,中通 as its company, and a later send of the
    // same orders would repeat the merged values.
    const std::vector<json::value> rows = ThreeOrdersOfOneNumber();
    const crm_sms::TradeMessages m = crm_sms::PrepareTradeMessages(rows, c.text, c.group);
    EXPECT_EQ(m.invalidNumbers, 1);
    std::vector<std::wstring> texts;
    for (const auto& [number, text] : m.messages) {
      EXPECT_EQ(number, L"13900000001");
      texts.push_back(text);
    }
    EXPECT_EQ(texts, c.messages);
    // The caller's rows are never touched.
    EXPECT_EQ(ValueToText(rows[0].get_item("LogisticName"), L"", false), L"顺丰");
    EXPECT_EQ(rows.size(), 4u);
  }
}

TEST_F(SmsSendTest, OrdersAfterANoAtTheSummaryGoOutUnmerged) {
  CrmUtils::SmsSendParams p;
  p.type = L"trades";
  p.smsType = 9;
  p.trades = ThreeOrdersOfOneNumber();
  p.templateId = 3;  // the opener's template shows at once
  RunSend(p, [&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(GetCtrlText(w, "#sp_recv_info"), L"订单总数:4  空号或无效手机号:1");
    EXPECT_EQ(GetCtrlText(w, "#edt_sendto"), L"T1;T2;T3;T4;");
    EXPECT_EQ(GetCtrlText(w, "#pt_msg"), L"已发货:{.货运方式.}{.物流单号.}，回T退订");
    EXPECT_EQ(GetCtrlInt(w, "#sel_template"), 3);
    // Template 3 groups, so the three valid orders become one SMS in this summary. The No ends the
    // attempt, but by then the merged texts have been worked out, which is the state the second
    // attempt must not inherit.
    boxes_.ExpectMessageBox(win::IDNO).Text(
        L"要发送短信的订单总数:4  \n空号或者无效手机号:1  \n要发送短信个数:1\n(如果一个客户在此有多个订单，可能会收到多条短信)");
    Press(w, "#btn_save");
    // Template 4 doesn't group: the same window now has to count 3 again, one for each of T1, T3
    // and T4. Had the first attempt left its merged values in the orders, the rows below would
    // name several companies at once.
    ASSERT_TRUE(in::ChooseOption(FindCtrl(w, "#sel_template"), json::value(4)));
    boxes_.ExpectMessageBox(win::IDYES).Text(
        L"要发送短信的订单总数:4  \n空号或者无效手机号:1  \n要发送短信个数:3\n(如果一个客户在此有多个订单，可能会收到多条短信)");
    boxes_.ExpectMessageBox(win::IDOK);
    Press(w, "#btn_save");
  });
  EXPECT_EQ(Query("select group_concat(Msg, ' | ') from (select * from g_sms_send order by RecID)"),
            "已发货:顺丰 SF1，回T退订 | 已发货:圆通 YT2，回T退订 | 已发货:中通 ZT3，回T退订");
  // distinct folds the three rows into one value, so they agree on type, count and batch. The
  // batch is DX1: the attempt answered with No has used up no number.
  EXPECT_EQ(Query("select group_concat(distinct SmsType || ':' || SmsCount || ':' || BatchNO) from g_sms_send"), "9:1:DX1");
}

TEST_F(SmsSendTest, OrdersWithoutMacrosRepeatANumberInOneRow) {
  CrmUtils::SmsSendParams p;
  p.type = L"trades";
  p.trades = ThreeOrdersOfOneNumber();
  RunSend(p, [&](htmlayout::CCoolWindow* w) {
    Type(w, L"您的订单已发货 回T退订");
    boxes_.ExpectMessageBox(win::IDYES);
    boxes_.ExpectMessageBox(win::IDOK);
    Press(w, "#btn_save");
  });
  // Orders aren't reduced to one SMS per number as plain numbers and customers are: T1, T3 and T4
  // put the same number into the row three times, and SmsCount counts all three. T2 is left out
  // for want of a mobile number.
  EXPECT_EQ(Query("select Phones || ':' || SmsCount from g_sms_send"), "13900000001,13900000001,13900000001:3");
}

TEST_F(SmsSendTest, OrderTestWithoutAnyNumberSaysSo) {
  CrmUtils::SmsSendParams p;
  p.type = L"trades";
  p.trades = {Trade(L"T2", L"0571-1", L"圆通", L"YT9")};
  // The test button asks for a number through this window, which answers 13900000009. That valid
  // number doesn't help: with no order left that has a number of its own, the send stops with a
  // count of 0.
  standIns.Register("FeedBackWindow", 1, [](const StandInRun&, void* param) {
    static_cast<json::value*>(param)->set_item("feedback", json::value(L"13900000009"));
  });
  RunSend(p, [&](htmlayout::CCoolWindow* w) {
    Type(w, L"您的订单已发货 回T退订");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"要发送的手机号个数为0!");
    Press(w, "#btn_test");
  });
  EXPECT_EQ(Queued(), "");
}

TEST_F(SmsSendTest, SingleWindowTellsSuccessOnlyWhenTheServerSentOne) {
  CrmUtils::SmsSendSimpleParams p{L"+86 13900000001", L"您好 回T退订"};
  standIns.Register("FeedBackWindow", 1, [](const StandInRun&, void*) {});
  EXPECT_EQ(Run("SmsSendSimpleWindow", &p,
                [&](htmlayout::CCoolWindow* w) {
                  ASSERT_TRUE(w);
                  EXPECT_EQ(GetCtrlText(w, "#edt_sendto"), L"13900000001");
                  EXPECT_EQ(GetCtrlText(w, "#pt_msg"), L"您好 回T退订");
                  boxes_.ExpectMessageBox(win::IDOK).Text(
                      L"该界面不支持短信内容中有宏变量,请去除宏变量后再进行发送!");
                  SetCtrlText(w, "#pt_msg", L"{.客户姓名.}您好 回T退订");
                  Press(w, "#btn_save");
                  // {.客户电话.} isn't one of the known SMS macros, so it passes the check that
                  // stopped {.客户姓名.} and goes out as typed.
                  SetCtrlText(w, "#pt_msg", L"{.客户电话.}您好 回T退订");
                  boxes_.ExpectMessageBox(win::IDOK).Text(
                      L"发送失败:号码无效\n(若发送短信较多，请在短信发送详细中查看具体发送结果，请勿短时间内重复发送以免重发)");
                  Press(w, "#btn_save");
                  // Until here the server has sent nothing, which the window tells as a failure
                  // while staying open. Its row stays queued all the same, so the second press
                  // adds another under a new batch, and the query below finds both DX1 and DX2.
                  ServerSends(1);
                  boxes_.ExpectMessageBox(win::IDOK).Text(L"发送成功!");
                  Press(w, "#btn_save");
                }),
            1);
  EXPECT_EQ(Query("select group_concat(BatchNO || ':' || Phones || ':' || SmsType, ' ') from g_sms_send"),
            "DX1:13900000001:7 DX2:13900000001:7");
  EXPECT_EQ(Query("select count(*) from g_sys_seetellog where Tel = '13900000001'"), "1");
  // A tel without a mobile number opens empty and logs nothing.
  CrmUtils::SmsSendSimpleParams none{L"+8613900000001", L"您好"};
  // The country code is joined to the digits here, without the space used above, and no mobile
  // number is recognised. The message stays empty too, although the opener passed one.
  Run("SmsSendSimpleWindow", &none, [&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(GetCtrlText(w, "#edt_sendto"), L"");
    EXPECT_EQ(GetCtrlText(w, "#pt_msg"), L"");
  });
  EXPECT_EQ(Query("select count(*) from g_sys_seetellog"), "1");
}

TEST_F(SmsSendTest, MarketingTaskReadsNumbersOnTheServer) {
  std::vector<std::pair<int, std::string>> rows;
  for (int i = 1; i <= 230; ++i) {
    // Customers 1 to 200 have numbers of their own, 201 to 220 repeat those of 1 to 20, and 221 to
    // 230 have no mobile number. That gives the summary's 200 to send, 20 repeats and 10 invalid.
    rows.push_back({i, i <= 200 ? qv::WideToUtf8(Number(i)) : i <= 220 ? qv::WideToUtf8(Number(i - 200)) : "0571"});
    db_.Exec("insert into g_customer_marketingdetail values (5, " + std::to_string(i) + ")");
  }
  Customers(rows);
  // Customer 230 stays in the task's detail rows but no longer exists as a customer. It must still
  // count towards the 230 people and the 10 invalid numbers, so a look-up that silently lost such
  // rows would show as 229 and 9.
  db_.Exec("delete from g_customer_customerlist where CustomerID = 230");
  db_.Exec("insert into g_customer_marketing values (5, '2026-12-01 09:00:00', '元旦问候')");
  CrmUtils::SmsSendMarketingParams p{5};
  standIns.Register("FeedBackWindow", 1, [](const StandInRun&, void* param) {
    static_cast<json::value*>(param)->set_item("feedback", json::value(L"13900000009"));
  });
  EXPECT_EQ(Run("SmsSendMarketingWindow", &p,
                [&](htmlayout::CCoolWindow* w) {
                  ASSERT_TRUE(w);
                  EXPECT_EQ(GetCtrlText(w, "#sp_recv_info"),
                            L"营销任务名称:元旦问候\t创建时间:2026-12-01 09:00:00\t 包含人数: 230");
                  Type(w, L"{.客户网名.}新年好 回T退订");
                  boxes_.ExpectMessageBox(win::IDOK).Text(L"营销任务发送短信的内容暂不支持包含宏变量!");
                  const size_t requests = RequestCount();
                  Press(w, "#btn_save");
                  EXPECT_EQ(RequestCount(), requests);
                  Type(w, L"新年好 回T退订");
                  ServerSends(3);  // the test's failures never read below 0
                  boxes_.ExpectMessageBox(win::IDOK).Text(
                      L"发送批号 DX1 \n共发出 1 条\n发送成功 3条 \n发送失败: 0 条 \n(可在短信记录中查看详细)");
                  Press(w, "#btn_test");
                  boxes_.ExpectMessageBox(win::IDYES).Text(
                      L"要发送短信的客户总个数:230  \n空号或者无效手机号:10  \n重复手机号:20  \n要发送短信个数:200\n"
                      L"(无效客户、空号、无效手机号将不进行发送，重复手机号只发送一条)");
                  boxes_.ExpectMessageBox(win::IDOK);
                  Press(w, "#btn_save");
                }),
            1);
  // The test SMS has a batch of its own, DX1, and the real send starts DX2 with its 200 numbers in
  // two rows.
  EXPECT_EQ(Queued(), "DX1:1 DX2:100 DX2:100");
  // The test row carries the task's id 5 as TargetID just like the real ones, or distinct would
  // return a second value.
  EXPECT_EQ(Query("select group_concat(distinct SmsType || ':' || TargetID) from g_sms_send"), "6:5");
}


TEST_F(SmsSendTest, CountersShowTheLengthAndTheKnownMacrosCut) {
  struct Case {
    std::wstring text;
    std::wstring words, macros;
  };
  std::wstring many, listed;
  // Each macro is 8 units long, so the text has 240. The list of names comes to 30 x 4 letters and
  // 29 commas, 149 in all, which is over the 100 shown before it is cut and "......" added.
  for (int i = 0; i < 30; ++i) {
    many += L"{.客户网名.}";
    listed += (i ? L"," : L"") + std::wstring(L"客户网名");
  }
  // The second text counts 8 + 1 + 8 + 1 + 8 + 1 = 27, line break and last space included.
  // {.客户电话.} adds to the length but isn't listed, being no known macro, while a macro used twice
  // is listed twice.
  const Case cases[] = {
      {L"", L"0", L""},
      {L"{.客户网名.}好{.客户电话.}\n{.客户网名.} ", L"27", L"客户网名,客户网名"},
      {many, std::to_wstring(many.size()), listed.substr(0, 100) + L"......"},
  };
  CrmUtils::SmsSendParams p;
  p.type = L"tels";
  RunSend(p, [&](htmlayout::CCoolWindow* w) {
    for (const Case& c : cases) {
      SCOPED_TRACE(qv::WideToUtf8(c.text));
      Type(w, c.text);
      crm_sms::UpdateSmsTextStats(dynamic_cast<CBaseWindow*>(w));
      EXPECT_EQ(GetCtrlText(w, "#sp_totalwords"), c.words);
      EXPECT_EQ(GetCtrlText(w, "#sp_defined"), c.macros);
    }
  });
}

TEST_F(SmsSendTest, OrderTextsWithMacrosGoInBoundStatementsOf100) {
  CrmUtils::SmsSendParams p;
  p.type = L"trades";
  // 101 orders are one more than a statement takes, so two are expected. The quote in SF'1 would
  // end a string literal early if the text were pasted into the SQL; it has to arrive in the table
  // unchanged.
  for (int i = 0; i < 101; ++i)
    p.trades.push_back(Trade((L"T" + std::to_wstring(i)).c_str(), Number(i).c_str(), L"顺丰", L"SF'1"));
  const size_t before = RequestCount();
  RunSend(p, [&](htmlayout::CCoolWindow* w) {
    Type(w, L"{.货运方式.}{.物流单号.} 回T退订");
    boxes_.ExpectMessageBox(win::IDYES);
    boxes_.ExpectMessageBox(win::IDOK);
    Press(w, "#btn_save");
  });
  int statements = 0;
  const auto requests = Requests();
  // Starts at the count taken before the window opened, so that requests made earlier aren't
  // searched. The text and the first number, Number(0), are looked for in every insert.
  for (size_t i = before; i < requests.size(); ++i)
    if (requests[i].sql.find("INSERT INTO g_sms_send") != std::string::npos) {
      ++statements;
      // Every value is bound: neither the text nor the number is in the SQL.
      EXPECT_EQ(requests[i].sql.find("SF'1"), std::string::npos);
      EXPECT_EQ(requests[i].sql.find("13900000000"), std::string::npos);
    }
  EXPECT_EQ(statements, 2);
  EXPECT_EQ(Query("select count(*) || ':' || count(distinct BatchNO) from g_sms_send where Msg = '顺丰SF''1 回T退订'"),
            "101:1");

  // A failing insert rolls the batch back and tells the error's message, not the statement.
  db_.Exec("delete from g_sms_send");
  // The table was emptied just before, so any row found at the end would come from this attempt.
  FailWhen("INSERT INTO g_sms_send");
  RunSend(p, [&](htmlayout::CCoolWindow* w) {
    Type(w, L"{.货运方式.}{.物流单号.} 回T退订");
    boxes_.ExpectMessageBox(win::IDYES);
    boxes_.ExpectMessageBox(win::IDOK);
    Press(w, "#btn_save");
  });
  // The box was announced without a text because the server's own message follows the fixed
  // opening words. It is read back here, and rfind at position 0 checks that the text starts with
  // those words.
  const std::wstring told = boxes_.Boxes().back().text;
  EXPECT_EQ(told.rfind(L"短信发送出现异常:", 0), 0u) << qv::WideToUtf8(told);
  EXPECT_EQ(told.find(L"INSERT"), std::wstring::npos) << qv::WideToUtf8(told);
  EXPECT_EQ(Queued(), "");
}

TEST_F(SmsSendTest, SingleWindowTakesTheChosenCustomersNumber) {
  Customers({{1, "0571-1 13900000001"}, {2, "0571-2"}});
  int pick = 0;
  // Reads pick when the picker opens, so the loop below can change the answer between choices. Id
  // 0 plays a cancelled picker: the result is then 2 instead of 1.
  standIns.Register("CrmCustomerListWindow", 1, [&](const StandInRun&, void* param) {
    static_cast<BasicTools::CustomerPickParams*>(param)->CustomerID = pick;
    standIns.SetResult("CrmCustomerListWindow", pick ? 1 : 2);
  });
  CrmUtils::SmsSendSimpleParams p{L"", L""};
  Run("SmsSendSimpleWindow", &p, [&](htmlayout::CCoolWindow* w) {
    const element recver = FindCtrl(w, "#sel_recver");
    // First a cancel, then a customer without a mobile number, then one with a usable number
    // behind a landline. The list must return to -1 after each, so the same entry can be chosen
    // again. The single log row at the end shows that the first two left no trace.
    for (int id : {0, 2, 1}) {
      pick = id;
      ASSERT_TRUE(in::ChooseOption(recver, json::value(1)));
      EXPECT_EQ(GetCtrlInt(w, "#sel_recver"), -1) << "back on 选择";
    }
    EXPECT_EQ(GetCtrlText(w, "#edt_sendto"), L"13900000001");
  });
  EXPECT_EQ(Query("select group_concat(Tel) from g_sys_seetellog"), "13900000001");
}

// A customer's row the server refuses is named in the result: the SMS log has no row
// of it, and "发送失败: 1 条" alone left the user without the number.
TEST_F(SmsSendTest, ACustomerTextTheServerRefusesIsNamedByItsNumber) {
  Customers({{1, "13900000001"}, {2, "13900000002"}});
  // The trigger aborts the insert for one number only, so the first customer's row goes through
  // and the second's fails within the same send.
  db_.Exec(
      "create trigger no_second before insert on g_sms_send when new.Phones = '13900000002' "
      "begin select raise(abort, 'refused'); end;");
  CrmUtils::SmsSendParams p;
  p.type = L"customers";
  p.customerIds = {1, 2};
  RunSend(p, [&](htmlayout::CCoolWindow* w) {
    Type(w, L"{.客户网名.}新年好 回T退订");
    boxes_.ExpectMessageBox(win::IDYES);
    boxes_.ExpectMessageBox(win::IDOK).Text(
        L"发送批号 DX1 \n共发出 2 条\n发送成功 0条 \n发送失败: 2 条 \n"
        L"(若发送短信较多，请在短信发送详细中查看具体发送结果，请勿短时间内重复发送以免重发)"
        L"\n未写入短信记录的号码: 13900000002");
    Press(w, "#btn_save");
  });
  // The row written before the failure stays. Customer texts aren't rolled back together, unlike
  // the order texts, where one failing insert empties the whole batch.
  EXPECT_EQ(Query("select group_concat(Phones, ',') from g_sms_send"), "13900000001");
}

TEST_F(SmsSendTest, AnUnansweredSendLeavesTheRowsQueuedAndTellsAllFailed) {
  CrmUtils::SmsSendParams p;
  p.type = L"tels";
  p.phones = {L"13900000001", L"13900000002"};
  // The inserts still succeed and it is the command to send them that gets no answer. The window
  // can't tell how many went out, so it reports 0 sent and both as failed, yet it still closes
  // with 1.
  FailWhen("sys_ext_cmd");
  EXPECT_EQ(RunSend(p,
                    [&](htmlayout::CCoolWindow* w) {
                      Type(w, L"新年好 回T退订");
                      boxes_.ExpectMessageBox(win::IDYES);
                      boxes_.ExpectMessageBox(win::IDOK).Text(
                          L"发送批号 DX1 \n共发出 2 条\n发送成功 0条 \n发送失败: 2 条 \n"
                          L"(若发送短信较多，请在短信发送详细中查看具体发送结果，请勿短时间内重复发送以免重发)");
                      Press(w, "#btn_save");
                    }),
            1);
  // The row is kept with CurStatus 1, the same state a row has after an ordinary send, and isn't
  // taken back because of the missing answer.
  EXPECT_EQ(Query("select Phones || ':' || CurStatus from g_sms_send"), "13900000001,13900000002:1");
}

}  // namespace
}  // namespace qvtest
