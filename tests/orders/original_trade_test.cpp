// The original orders window over the dti test peer (SQLite): searches and the
// filter with the keys, texts and values they send, the export texts, gift-strategy
// reasons, the phone on request, the detail dialog, the batch hand-over and the
// manual status change with its transaction.
#include <functional>
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "widgets/fields/order_filter_text.h"
#include "orders/original_trade/original_trade_window.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/input.h"
#include "services/field_transform/transforms.h"
#include "services/trade_utils/trade_types.h"
#include "support/stand_in_windows.h"
#include "tests/orders/request_trail_fixture.h"
#include "tests/services/export_fixture.h"
#include "tests/services/window_steps.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Drives the original orders window through its real page, with SQLite answering in place of the
// server, and checks both what the user sees and which requests go out. The fixture seeds seven
// orders, replaces the hand-over procedures by plain statements and records what the
// refused-orders list receives. A typical test opens the window, notes the request count, presses
// a control and examines the requests sent since then, the rows and the database. Searches,
// filters and export texts are also tested directly through static functions, without a window.
// The seeded statuses, times and ids decide which rows a step finds, so changing a row here
// affects several tests.
const char* kOriTradeTables = R"(
create table g_api_tradelist(BillID VARCHAR(64) PRIMARY KEY, ShopID INT DEFAULT 1, TradeID INT DEFAULT 0,
  TradeNO VARCHAR(255), TradeTime DATETIME, CurStatus INT DEFAULT 0, NickName VARCHAR(255) DEFAULT '',
  Phone VARCHAR(255) DEFAULT '', Mobile VARCHAR(255) DEFAULT '', CustomerName VARCHAR(255) DEFAULT '',
  Province VARCHAR(255) DEFAULT '', City VARCHAR(255) DEFAULT '', Town VARCHAR(255) DEFAULT '',
  Adr VARCHAR(255) DEFAULT '', CustomerRemark VARCHAR(255) DEFAULT '', Remark VARCHAR(255) DEFAULT '',
  PostFee DECIMAL DEFAULT 0, GoodsFee DECIMAL DEFAULT 0, FavourableMoney DECIMAL DEFAULT 0,
  TotalMoney DECIMAL DEFAULT 0, SynStatus INT DEFAULT 0, CreateTime DATETIME, RefundStatus INT DEFAULT 0,
  PayTime DATETIME, bDelayForUnpay INT DEFAULT 0, PayID VARCHAR(255) DEFAULT '', Zip VARCHAR(255) DEFAULT '',
  Email VARCHAR(255) DEFAULT '', QQ VARCHAR(255) DEFAULT '', InvoiceTitle VARCHAR(255) DEFAULT '',
  InvoiceContent VARCHAR(255) DEFAULT '', CODServiceFee DECIMAL DEFAULT 0, SndStyle VARCHAR(255) DEFAULT '',
  SndTime DATETIME);
create table g_api_tradegoods(RecID INTEGER PRIMARY KEY, BillID VARCHAR(64), GoodsNO VARCHAR(255),
  GoodsName VARCHAR(255), SpecCode VARCHAR(255), SpecName VARCHAR(255), GoodsCount DECIMAL, Price DECIMAL,
  DiscountMoney DECIMAL DEFAULT 0, GoodsTotal DECIMAL, Remark VARCHAR(255) DEFAULT '');
drop table g_trade_tradelist;
create table g_trade_tradelist(TradeID INTEGER PRIMARY KEY, TradeNO VARCHAR(255), TradeNO2 VARCHAR(255),
  bStockout INT DEFAULT 0, PostID VARCHAR(255) DEFAULT '', LogisticID INT DEFAULT 0);
create table g_trade_log(RecID INTEGER PRIMARY KEY, TradeID INT, OperatorID INT, LogDetail VARCHAR(255),
  LogTime DATETIME, Type INT DEFAULT 0);
create table g_sys_seetellog(RecID INTEGER PRIMARY KEY, Uid INT, Tel VARCHAR(255), CreateTime DATETIME,
  modual VARCHAR(255));
create table g_cfg_shoplist(ShopID INT, ShopName VARCHAR(255), bBlockup INT DEFAULT 0, bAuthorize INT DEFAULT 1,
  OrderPos INT DEFAULT 0);
create table deliver_refusals(Pos INT, TradeNO VARCHAR(255), CustomerName VARCHAR(255), ErrorMsg VARCHAR(255));
create table deliver_answer(Code INT, Msg VARCHAR(255), TradeNO VARCHAR(255), CustomerName VARCHAR(255));
insert into g_cfg_shoplist(ShopID, ShopName) values(1, '旗舰店'), (2, '家居店');
insert into g_cfg_sys(CfgKey, CfgValue) values('originaltrade_bOpenStatusModification', '1'),
  ('apitrade_bConcatGoodsSkuID', '1');
insert into g_api_tradelist(BillID, ShopID, TradeID, TradeNO, TradeTime, CurStatus, NickName, Phone, Mobile,
  CustomerName, Adr, CustomerRemark, Remark) values
  ('7101', 1, 0, 'TB7101', '2026-12-17 09:00:00', 0, 'li''ming', '0571-86007101', '13905717101', '李明',
   '文三路71号', '请尽快发货', '老客户'),
  ('7102', 2, 0, 'TB7102', '2026-12-17 08:00:00', 0, 'wang_fang', '', '13905717102', '王芳', '江南大道', '', ''),
  ('7103', 1, 0, 'TB7103', '2026-12-16 09:00:00', 2, '赵磊', '', '', '赵磊', '世纪大道', '', ''),
  ('7104', 2, 0, 'TB7104', '2026-12-16 08:00:00', 2, '孙悦', '', '', '孙悦', '中山路', '', ''),
  ('7107', 1, 5402, 'TB7107', '2026-12-14 09:00:00', 4, '李磊', '', '', '李磊', '幸福路', '', ''),
  ('7108', 2, 0, 'TB7108', '2026-12-13 09:00:00', 5, '郑洁', '', '', '郑洁', '中山西路', '', ''),
  ('PAYX', 1, 0, 'TBPAYX', '2026-12-12 09:00:00', 2, '旧单', '', '', '旧单', '解放路', '', '');
insert into g_api_tradegoods(BillID, GoodsNO, GoodsName, SpecCode, SpecName, GoodsCount, Price, DiscountMoney,
  GoodsTotal) values
  ('7101', 'QV0001', '纯棉T恤', '6900001000001', '小码', 2, 129, 10, 248),
  ('7101', 'QV0002', '连帽卫衣', '6900001000004', '小码', 1, 59.9, 0, 59.9);
)";

class OriginalTradeTest : public RequestTrailTest {
 protected:
  // The base set-up must run first: the script drops a table it expects to exist and adds rows to
  // g_cfg_sys, which it does not create.
  void SetUp() override {
    RequestTrailTest::SetUp();
    FieldTransform::RegisterTransforms();
    db_.Exec(kOriTradeTables);
    // Operator 9 is the number that reappears in the hand-over calls and in the log line of the
    // manual change.
    LogIn(9);
    // The keep-days outlive a window, so a value remembered by an earlier test would otherwise
    // decide this one.
    COriginalTradeWindow::ForgetGiftKeepDays();
    // The hand-over procedures answer from the tables above; the values are recorded.
    RewriteWhen("SP_DELIVER_SOME_TRADES",
                "SELECT TradeNO, CustomerName, ErrorMsg FROM deliver_refusals WHERE ? > 0 AND ? IS NOT NULL "
                "ORDER BY Pos");
    // Changes the order only when deliver_answer holds code 0. With code 6, or with no answer row,
    // the condition fails and the order keeps its status. The remaining markers take up the other
    // four bound values, of which the fourth has to be 1. TradeID 900 is what the log test later
    // looks for.
    RewriteWhen("SP_DELIVER_TRADE",
                "UPDATE g_api_tradelist SET CurStatus = 4, TradeID = 900 WHERE BillID = ? AND ? > 0 AND ? >= 0 "
                "AND ? = 1 AND ? >= 0 AND (SELECT Code FROM deliver_answer) = 0");
    // Supplies the procedure's output from the same table, so one inserted row fixes both the
    // effect of the call and the answer reported for it.
    RewriteWhen("SELECT @ResultCode", "SELECT Code, Msg, TradeNO, CustomerName FROM deliver_answer");
    // Copies title, captions and rows into the fixture, so a test can compare them after the
    // window and its parameter are gone.
    standIns_.Register("InvalidListWindow", 1, [this](const StandInRun&, void* param) {
      const auto* p = static_cast<const InvalidListParams*>(param);
      refusedTitle_ = p->title;
      refusedCaptions_ = p->captions;
      refusedRows_ = p->rows;
    });
  }

  // A refused-orders list may open beside the window, so it is closed by its handle.
  void Open(WindowStep act) {
    // Queues the step, runs the window modally and then destroys whatever windows are still open,
    // so a list opened by one case cannot reach the next. The clean-up loop relies on a destroyed
    // window no longer being returned by FirstOpenWindow.
    InWindowClosedByHandle("OriginalTradeWindow", act);
    RunWindowModalByName("OriginalTradeWindow", nullptr, nullptr, nullptr);
    while (htmlayout::CCoolWindow* left = FirstOpenWindow()) win::DestroyWindow(left->hwnd());
  }
  // The child selector keeps to the rows of the list itself, and the id is quoted because BillID
  // is text and may be something like PAYX.
  static element Row(htmlayout::CCoolWindow* w, const std::wstring& id) {
    return Find(w, (L"#trade_list > tr[rec_id=\"" + id + L"\"]").c_str());
  }
  // Returns the ids in the order shown, so a comparison covers the sorting as well as the
  // selection.
  static std::vector<std::wstring> Ids(htmlayout::CCoolWindow* w) {
    std::vector<std::wstring> out;
    for (const element& row : Find(w, L"#trade_list").select_all(L":root > tr[rec_id]"))
      out.push_back(row.get_attribute(L"rec_id", L""));
    return out;
  }
  // Clicks and then pumps, so work the click has posted is done before the caller looks at the
  // page or the requests. A failed click is reported with its selector.
  static void Press(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    EXPECT_TRUE(in::Click(Find(w, selector))) << qv::WideToUtf8(selector);
    qvview::Pump();
  }
  // Leaves exactly the given rows checked: the second argument of set_state clears the mark on the
  // listed rows before the wanted ones get it. The order of ids has no influence on which row
  // comes first in the list.
  static void CheckRows(htmlayout::CCoolWindow* w, const std::vector<std::wstring>& ids) {
    for (const element& row : Find(w, L"#trade_list").select_all(L":root > tr[rec_id]"))
      row.set_state(0, htmlayout::STATE_CHECKED);
    for (const std::wstring& id : ids) Row(w, id).set_state(htmlayout::STATE_CHECKED);
  }
  // The list statement runs again on every refresh.
  std::size_t ListReads(std::size_t from) const { return SentSince(from, "ORDER BY at.TradeTime DESC"); }

  TempDir dir_;
  // Lives as long as the fixture, so its registrations hold for all windows a test opens.
  StandInWindows standIns_;
  // These three keep what the last refused-orders list was given. They change only when such a
  // list opens, so a test with several cases has to clear them itself.
  std::wstring refusedTitle_;
  std::vector<std::wstring> refusedCaptions_;
  TradeErrorRows refusedRows_;
};

// ---- Searches, filter and export texts --------------------------------------------

TEST_F(OriginalTradeTest, SearchBindsTheKeywordAsTypedOrAsAnEscapedPattern) {
  // Types 1, 7, 9 and 10 bind the typed text itself, type 1 showing that outer blanks go first;
  // "QV_1" keeps its underscore unescaped. The others build a pattern: typed %, _ and backslash
  // get a backslash, and inner blanks, the wide one included, become %. Thus "ab cd" gives
  // "ab%cd%", and types 3 to 6 and 8 also put a % in front. Type 4 binds its pattern twice.
  struct Case {
    int type;
    std::wstring typed;
    const char* key;  // null: nothing runs
    std::vector<std::string> values;
  } cases[] = {
      {1, L"  TB'7101\t", "original_trade__tradelist_tradeno", {"TB'7101"}},
      {2, L"ab cd", "original_trade__tradelist_nickname", {"ab%cd%"}},
      {2, L"a%", "original_trade__tradelist_nickname", {"a\\%%"}},
      {2, L"li'ming", "original_trade__tradelist_nickname", {"li'ming%"}},
      {2, L"wang_f\u3000x", "original_trade__tradelist_nickname", {"wang\\_f%x%"}},
      {3, L"文三 71", "original_trade__tradelist_adr", {"%文三%71%"}},
      {4, L"139_0", "original_trade__tradelist_phone", {"%139\\_0%", "%139\\_0%"}},
      {5, L"a\\b", "original_trade__tradelist_customerremark", {"%a\\\\b%"}},
      {6, L"100%", "original_trade__tradelist_remark", {"%100\\%%"}},
      {7, L"QV_1", "original_trade__tradelist_goodsno", {"QV_1"}},
      {8, L"T恤", "original_trade__tradelist_goodsname", {"%T恤%"}},
      {9, L"6900%", "original_trade__tradelist_specbarcode", {"6900%"}},
      {10, L"李明", "original_trade__tradelist_sndto", {"李明"}},
      {0, L"x", nullptr, {}},
      {11, L"x", nullptr, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // Works on the type and text alone, so the rules can be checked without opening a window or
    // sending a request.
    const COriginalTradeWindow::Search s = COriginalTradeWindow::BuildSearch(c.type, c.typed);
    EXPECT_EQ(s.refusal, nullptr);
    // Types 0 and 11 lie just outside the known range: they yield no statement to run, yet no
    // refusal either.
    if (!c.key) {
      EXPECT_EQ(s.key, nullptr);
      continue;
    }
    ASSERT_NE(s.key, nullptr);
    EXPECT_EQ(std::string(s.key), c.key);
    std::vector<std::string> values;
    for (const json::value& v : s.values) values.push_back(qv::WideToUtf8(v.get(L"")));
    EXPECT_EQ(values, c.values);
  }
  // Text made only of blanks, tabs or line ends is treated like empty text: a message and no key.
  for (const wchar_t* blank : {L"", L"  \t\r\n "}) {
    const COriginalTradeWindow::Search s = COriginalTradeWindow::BuildSearch(2, blank);
    ASSERT_NE(s.refusal, nullptr);
    EXPECT_EQ(std::wstring(s.refusal), L"输入查询关键字!");
    EXPECT_EQ(s.key, nullptr);
  }
}

TEST_F(OriginalTradeTest, SearchFromThePageFindsANicknameWithAQuote) {
  Open([&](htmlayout::CCoolWindow* w) {
    // The list runs from the newest trade time to the oldest, hence 7101 first and PAYX last.
    EXPECT_EQ(Ids(w), (std::vector<std::wstring>{L"7101", L"7102", L"7103", L"7104", L"7107", L"7108", L"PAYX"}));
    // Taken after the window has loaded, so the check below cannot pick up the statement that
    // filled the list on opening.
    const std::size_t at = RequestCount();
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#search_type"), json::value(2)));
    in::SetEditValue(Find(w, L"#edit_keyword"), L" li'm ");
    Press(w, L"#btn_search");
    const DtiRequest sent = LastSince(at, "at.NickName LIKE");
    // The blanks around the keyword are gone, the quote is passed on as it is, and % is added only
    // at the end; the nickname li'ming matches.
    EXPECT_EQ(Values(sent), (std::vector<std::string>{"=li'm%"}));
    EXPECT_EQ(Ids(w), (std::vector<std::wstring>{L"7101"}));
    // The phone stays masked and never becomes a row attribute.
    EXPECT_EQ(Row(w, L"7101").get_attribute(L"data-Phone"), nullptr);
    EXPECT_EQ(Row(w, L"7101").get_attribute(L"data-CurStatus", L""), L"0");

    in::SetEditValue(Find(w, L"#edit_keyword"), L"   ");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"输入查询关键字!");
    Press(w, L"#btn_search");
    // A refused search leaves the earlier result in place instead of emptying the list.
    EXPECT_EQ(Ids(w), (std::vector<std::wstring>{L"7101"}));
    Press(w, L"#btn_search_cancel");
    EXPECT_EQ(Ids(w).size(), 7u);
  });
}

TEST_F(OriginalTradeTest, FilterBindsWholeDaysAndCodesStatusAndShops) {
  // Each case gives the refusal or the text the filter adds. From 2024-01-01 the second of April
  // is 31 + 29 + 31 + 1 = 92 days away and passes; one day more is refused. The status is a
  // position in the page's choice, not CurStatus itself: choice 10 asks for CurStatus 2 and choice
  // 6 for CurStatus 3. Choices 0 and 11 add no status condition.
  struct Case {
    const char* what;
    int status;
    std::wstring begin, end;
    std::vector<int> shops;
    const wchar_t* refusal;
    std::string text;
  } cases[] = {
      {"92 days", 0, L"2024-01-01", L"2024-04-02", {}, nullptr,
       " And at.TradeTime between :TradeBegin And :TradeEnd"},
      {"93 days", 0, L"2024-01-01", L"2024-04-03", {}, L"输入时间段不能大于3个月", ""},
      {"end before begin", 0, L"2024-04-03", L"2024-01-01", {}, nullptr,
       " And at.TradeTime between :TradeBegin And :TradeEnd"},
      {"no begin", 0, L"", L"2024-01-01", {}, L"请输入时间段", ""},
      {"no end", 0, L"2024-01-01", L" ", {}, L"请输入时间段", ""},
      {"no date", 0, L"2024-13-01", L"2024-01-01", {}, L"时间格式不正确!", ""},
      {"quote", 0, L"2024-01-01' or '1", L"2024-01-01", {}, L"时间格式不正确!", ""},
      {"suggested", 1, L"2024-01-01", L"2024-01-01", {}, nullptr,
       " And at.TradeTime between :TradeBegin And :TradeEnd And at.CurStatus=2 AND at.bDelayForUnpay=0 AND "
       "at.RefundStatus=0 "},
      {"unpaid", 2, L"2024-01-01", L"2024-01-01", {}, nullptr,
       " And at.TradeTime between :TradeBegin And :TradeEnd And at.CurStatus=0 "},
      {"held", 3, L"2024-01-01", L"2024-01-01", {}, nullptr,
       " And at.TradeTime between :TradeBegin And :TradeEnd And at.CurStatus=2 and at.bDelayForUnpay "},
      {"handed over", 4, L"2024-01-01", L"2024-01-01", {}, nullptr,
       " And at.TradeTime between :TradeBegin And :TradeEnd And at.CurStatus=4 "},
      {"sent", 5, L"2024-01-01", L"2024-01-01", {}, nullptr,
       " And at.TradeTime between :TradeBegin And :TradeEnd And at.CurStatus=5 "},
      {"abandoned", 6, L"2024-01-01", L"2024-01-01", {}, nullptr,
       " And at.TradeTime between :TradeBegin And :TradeEnd And at.CurStatus=3 "},
      {"closed", 7, L"2024-01-01", L"2024-01-01", {}, nullptr,
       " And at.TradeTime between :TradeBegin And :TradeEnd And at.CurStatus=1 "},
      {"signed", 8, L"2024-01-01", L"2024-01-01", {}, nullptr,
       " And at.TradeTime between :TradeBegin And :TradeEnd And at.CurStatus=6 "},
      {"done", 9, L"2024-01-01", L"2024-01-01", {}, nullptr,
       " And at.TradeTime between :TradeBegin And :TradeEnd And at.CurStatus=7 "},
      {"to hand over", 10, L"2024-01-01", L"2024-01-01", {}, nullptr,
       " And at.TradeTime between :TradeBegin And :TradeEnd And at.CurStatus=2 "},
      {"unknown status", 11, L"2024-01-01", L"2024-01-01", {}, nullptr,
       " And at.TradeTime between :TradeBegin And :TradeEnd"},
      {"shops", 0, L"2024-01-01", L"2024-01-01", {3, 7}, nullptr,
       " And at.TradeTime between :TradeBegin And :TradeEnd and at.ShopID in (3,7)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const COriginalTradeWindow::Filter f = COriginalTradeWindow::BuildFilter(c.status, c.begin, c.end, c.shops);
    if (c.refusal) {
      ASSERT_NE(f.refusal, nullptr);
      EXPECT_EQ(std::wstring(f.refusal), c.refusal);
      // A refused filter holds no value at all, so a caller has to look at refusal before using
      // it.
      EXPECT_FALSE(f.filter.has_value());
      continue;
    }
    EXPECT_EQ(f.refusal, nullptr);
    ASSERT_TRUE(f.filter.has_value());
    EXPECT_EQ(f.filter->text(), c.text);
    // The two values are the dates. Status and shops are numbers written into the text, so {3, 7}
    // becomes "in (3,7)" and adds nothing here.
    ASSERT_EQ(f.filter->values().size(), 2u);
    EXPECT_EQ(f.filter->values()[0].first, "TradeBegin");
    // Whole days are covered by setting the times: one and the same date as begin and end still
    // spans 00:00:00 to 23:59:59.
    EXPECT_EQ(f.filter->values()[0].second.AsText(), qv::WideToUtf8(c.begin) + " 00:00:00");
    EXPECT_EQ(f.filter->values()[1].second.AsText(), qv::WideToUtf8(c.end) + " 23:59:59");
  }
}

TEST_F(OriginalTradeTest, FilterFromThePageListsTheDaysOrdersAndResetEmptiesIt) {
  Open([&](htmlayout::CCoolWindow* w) {
    // The page opens without dates, so the first press is refused before a filter is built.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请输入时间段");
    Press(w, L"#btn_filter");
    SetCtrlText(w, "#trade_filter_begin", L"2026-12-16");
    SetCtrlText(w, "#trade_filter_end", L"2026-12-17");
    // Choice 10 stands for CurStatus 2. Of the four orders in these two days, 7101 and 7102 have
    // status 0 and fall out, which leaves 7103 and 7104.
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#trade_filter_type"), json::value(10)));
    const std::size_t at = RequestCount();
    Press(w, L"#btn_filter");
    const DtiRequest sent = LastSince(at, "WHERE TRUE");
    // The two blanks are expected: the statement's own one is followed by the one the filter text
    // starts with.
    EXPECT_NE(sent.sql.find("WHERE TRUE  And at.TradeTime between"), std::string::npos) << sent.sql;
    EXPECT_EQ(Values(sent), (std::vector<std::string>{"TradeBegin=2026-12-16 00:00:00",
                                                       "TradeEnd=2026-12-17 23:59:59"}));
    EXPECT_EQ(Ids(w), (std::vector<std::wstring>{L"7103", L"7104"}));

    Press(w, L"#btn_reset");
    // The fallback -5 is no choice of the page, so a missing control cannot pass for the reset
    // value 0.
    EXPECT_EQ(GetCtrlInt(w, "#trade_filter_type", -5), 0);
    EXPECT_EQ(OrderFilterControlText(Find(w, L"#trade_filter_begin")), L"");
    EXPECT_EQ(OrderFilterControlText(Find(w, L"#trade_filter_end")), L"");
    // The list is not read again by a reset.
    EXPECT_EQ(Ids(w), (std::vector<std::wstring>{L"7103", L"7104"}));
    // Only this button reads the list without the filter, bringing all seven orders back.
    Press(w, L"#btn_select_all");
    EXPECT_EQ(Ids(w).size(), 7u);
  });
}

TEST_F(OriginalTradeTest, ExportTurnsCodesIntoTexts) {
  // The field picks the table of texts, and a code the table does not know passes unchanged, as 8
  // does for CurStatus. Code 3 is different: it gives an empty text. A field without codes, such
  // as TradeNO, keeps even a plain "0".
  struct Case {
    const wchar_t* field;
    const wchar_t* value;
    const wchar_t* text;
  } cases[] = {
      {L"CurStatus", L"0", L"待付款"},   {L"CurStatus", L"2", L"待递交"},   {L"CurStatus", L"3", L""},
      {L"CurStatus", L"4", L"已递交"},   {L"CurStatus", L"7", L"已完成"},   {L"CurStatus", L"10", L"已关闭(10)"},
      {L"CurStatus", L"8", L"8"},        {L"PayStatus", L"0", L"否"},       {L"PayStatus", L"1", L"是"},
      {L"PayStatus", L"2", L"2"},        {L"SynStatus", L"1", L"是"},       {L"SynStatus", L"", L""},
      {L"TradeNO", L"0", L"0"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(COriginalTradeWindow::ExportText(c.field, c.value), c.text) << qv::WideToUtf8(c.field) << c.value;
}

// ---- Row click, detail dialog, gift reasons and phone -----------------------------

TEST_F(OriginalTradeTest, RowClickShowsRemarksAndGoodsAndDoubleClickOpensTheDetail) {
  std::vector<int> opened;
  standIns_.Register("OriTradeDetailWindow", 1, [&](const StandInRun&, void* param) {
    // The parameter is a pointer to the id, so the number is copied here, while the caller's
    // variable still exists.
    opened.push_back(*static_cast<const int*>(param));
  });
  Open([&](htmlayout::CCoolWindow* w) {
    const std::size_t at = RequestCount();
    // Clicks a cell rather than the row, as a user does; the row has to react to a click on its
    // content.
    in::Click(Row(w, L"7101").find_first(L"[field=Adr]"));
    qvview::Pump();
    EXPECT_EQ(Find(w, L"#customer_remark").text(), L"请尽快发货");
    EXPECT_EQ(Find(w, L"#remark").text(), L"老客户");
    // The goods are read for the clicked order by its id, bound as a value; both seeded goods
    // belong to it.
    EXPECT_EQ(Values(LastSince(at, "FROM g_api_tradegoods")), (std::vector<std::string>{"=7101"}));
    EXPECT_EQ(Find(w, L"#goods_list").select_all(L"tr[rec_id]").size(), 2u);
    in::DoubleClick(Row(w, L"7103").find_first(L"[field=Adr]"));
    qvview::Pump();
    in::DoubleClick(Row(w, L"PAYX").find_first(L"[field=Adr]"));
    qvview::Pump();
  });
  // A numeric id is handed over as that number. PAYX has none and arrives as 0, and the detail
  // window opens for it all the same.
  EXPECT_EQ(opened, (std::vector<int>{7103, 0}));
}

TEST_F(OriginalTradeTest, DetailDialogShowsTheOrderReadOnly) {
  // Order 7107 was seeded with TradeID 5402, so this row is what supplies the system order number
  // and the PostID shown in the dialog.
  db_.Exec("insert into g_trade_tradelist(TradeID, TradeNO, TradeNO2, PostID) values(5402, 'QT5402', 'TB7107', 'YT1')");
  db_.Exec("update g_api_tradelist set PayID='ZF7107', Zip='510000' where BillID='7107'");
  int billId = 7107;
  InWindow("OriTradeDetailWindow", [](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(win::GetWindowTextW(w->hwnd()), L"原始单明细");
    EXPECT_EQ(GetCtrlText(w, "[field=TradeNO]"), L"TB7107");
    EXPECT_EQ(GetCtrlText(w, "[field=ERPTradeNO]"), L"QT5402");
    EXPECT_EQ(GetCtrlText(w, "[field=PostID]"), L"YT1");
    EXPECT_EQ(GetCtrlText(w, "[field=PayID]"), L"ZF7107");
    EXPECT_EQ(GetCtrlText(w, "[field=ShopName]"), L"旗舰店");
  });
  RunWindowModalByName("OriTradeDetailWindow", nullptr, &billId, nullptr);
  // A text id that reads as 0 on a server never matches BillID 0.
  billId = 0;
  // The dialog opens for id 0 without a message, but its order number stays empty.
  InWindow("OriTradeDetailWindow", [](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(GetCtrlText(w, "[field=TradeNO]"), L"");
  });
  RunWindowModalByName("OriTradeDetailWindow", nullptr, &billId, nullptr);
  const std::size_t at = RequestCount();
  // A negative id is refused ahead of the queries: the message appears, and the check below finds
  // no request whose text contains g_api_trade, which covers both the order and the goods table.
  billId = -1;
  boxes_.ExpectMessageBox(win::IDOK).Text(L"原始单查询异常！");
  InWindow("OriTradeDetailWindow", [](htmlayout::CCoolWindow*) {});
  RunWindowModalByName("OriTradeDetailWindow", nullptr, &billId, nullptr);
  EXPECT_EQ(SentSince(at, "g_api_trade"), 0u);
}

TEST_F(OriginalTradeTest, GiftReasonsNeedAHandedOverOrderAndTheRecording) {
  std::vector<std::wstring> opened;
  standIns_.Register("MoneyCommonDetailWindow", 1, [&](const StandInRun&, void* param) {
    const auto* m = static_cast<const json::value*>(param);
    // Joins the three entries the detail window is given, so one comparison covers statement name,
    // order id and title.
    opened.push_back(m->get_item("sqlname").get(L"") + L"|" + m->get_item("sqlwhere").get(L"") + L"|" +
                     m->get_item("title").get(L""));
  });
  // The cases follow the conditions one by one. 7103 has status 2 and was not handed over; 7108 is
  // past that but has TradeID 0; 7107 has both a later status and a system order, so only the
  // setting decides.
  struct Case {
    const char* what;
    const wchar_t* row;
    const char* keepDays;  // null: no setting row
    const wchar_t* message;
  } cases[] = {
      {"awaiting hand-over", L"7103", "14", L"未递交过的原始单无法查看赠品策略不送原因！"},
      {"no system order", L"7108", "14", L"未产生系统内订单的原始单无法查看赠品策略不送原因！"},
      {"recording off", L"7107", "-1", L"记录功能未开启，如有需要请联系技术人员！"},
      {"shown", L"7107", "30", nullptr},
      {"no setting", L"7107", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this the value read in the first case would answer for the rest, and neither -1 nor
    // 30 would be seen.
    COriginalTradeWindow::ForgetGiftKeepDays();
    // Removes the row of the previous case first, so a case with null really runs without a
    // setting.
    db_.Exec("delete from g_cfg_sys where CfgKey='Gift_UnUseInfo_DeleteDay'");
    if (c.keepDays)
      db_.Exec(std::string("insert into g_cfg_sys(CfgKey, CfgValue) values('Gift_UnUseInfo_DeleteDay', '") +
               c.keepDays + "')");
    opened.clear();
    Open([&](htmlayout::CCoolWindow* w) {
      ASSERT_TRUE(in::RightClick(Row(w, c.row).find_first(L"[field=Adr]")));
      // Expected before the menu entry is pressed, since the box appears while the click is being
      // handled.
      if (c.message) boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
      Press(w, L"#mnu_trade_checkgift");
    });
    if (c.message) {
      EXPECT_TRUE(opened.empty());
      continue;
    }
    ASSERT_EQ(opened.size(), 1u);
    // The title ends with the number of days: 30 when the setting says so, 14 when there is no
    // setting row.
    EXPECT_EQ(opened[0], std::wstring(L"original_trade_Gift_unuseinfo|7107|"
                                      L"赠品策略不执行原因(不含时间/店铺/最大赠送次数/文字匹配原因)，信息保存") +
                             (c.keepDays ? qv::Utf8ToWide(c.keepDays) : L"14") + L"天");
  }
  // The keep-days are read once: a changed setting waits for the next start.
  db_.Exec("insert into g_cfg_sys(CfgKey, CfgValue) values('Gift_UnUseInfo_DeleteDay', '-1')");
  // The last case left 14 remembered. If the new -1 were read, the recording message would come
  // and no detail window would open.
  opened.clear();
  Open([&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(in::RightClick(Row(w, L"7107").find_first(L"[field=Adr]")));
    Press(w, L"#mnu_trade_checkgift");
  });
  EXPECT_EQ(opened.size(), 1u);
  // A failed read is told with the server's text.
  FailWhen("SELECT TradeID FROM g_api_tradelist");
  Open([&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(in::RightClick(Row(w, L"7107").find_first(L"[field=Adr]")));
    boxes_.ExpectMessageBox(win::IDOK);
    Press(w, L"#mnu_trade_checkgift");
  });
}

TEST_F(OriginalTradeTest, SeeTelReadsThePhoneOfTheFirstCheckedOrderByItsId) {
  StandInWindows prompt;
  std::wstring shown;
  prompt.Register("FeedBackWindow", 1, [&](const StandInRun&, void* param) {
    shown = static_cast<json::value*>(param)->get_item("default").get(L"");
  });
  Open([&](htmlayout::CCoolWindow* w) {
    // The list shows the phone masked: the full digits must not be found in the cell.
    EXPECT_EQ(Row(w, L"7101").find_first(L"[field=Phone]").text().find(L"86007101"), std::wstring::npos);
    // No checked row: nothing.
    CheckRows(w, {});
    Press(w, L"#mnu_see_tel");
    EXPECT_EQ(shown, L"");
    // Two rows are checked, and 7101 stands first in the list, so a single id is bound in the
    // request below.
    CheckRows(w, {L"7101", L"7102"});
    const std::size_t at = RequestCount();
    Press(w, L"#mnu_see_tel");
    EXPECT_EQ(Values(LastSince(at, "SELECT Phone FROM g_api_tradelist")), (std::vector<std::string>{"=7101"}));
  });
  EXPECT_EQ(shown, L"0571-86007101");
  // Showing a number leaves a record: the same phone is found in the log table, and the single
  // value shows that one line was written.
  EXPECT_EQ(QueryText("select Tel from g_sys_seetellog"), "0571-86007101");
}

// ---- Hand-over --------------------------------------------------------------------

TEST_F(OriginalTradeTest, BatchHandOverListsRefusalsAndRefreshesUnlessTheOnlyOrderFailed) {
  // The list is read again unless the single checked order failed. One of two refused still
  // refreshes, as the other order has changed. An id that is not a number is left out of the call
  // and joins the refused rows with its own reason; if it was the only one, there is no call at
  // all.
  struct Case {
    const char* what;
    std::vector<std::wstring> checked;
    const char* refusals;  // rows of deliver_refusals
    std::string billIds;   // sent; empty: no call
    std::vector<TradeErrorRow> refused;
    bool refreshed;
  } cases[] = {
      {"one refused", {L"7104"}, "(1, 'TB7104', '孙悦', '商家编码[699]没有对应的货品')", "7104",
       {{L"TB7104", L"孙悦", L"商家编码[699]没有对应的货品"}}, false},
      {"two, one refused", {L"7103", L"7104"}, "(1, 'TB7104', '孙悦', '原始单有退款')", "7103,7104",
       {{L"TB7104", L"孙悦", L"原始单有退款"}}, true},
      {"all handed over", {L"7103", L"7104"}, nullptr, "7103,7104", {}, true},
      {"one without a numeric id", {L"7103", L"PAYX"}, nullptr, "7103", {{L"TBPAYX", L"旧单", L"无效的原始单"}}, true},
      {"only one without a numeric id", {L"PAYX"}, nullptr, "", {{L"TBPAYX", L"旧单", L"无效的原始单"}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The database lasts through the loop, so refusals from the case before would be answered
    // again.
    db_.Exec("delete from deliver_refusals");
    if (c.refusals) db_.Exec(std::string("insert into deliver_refusals values ") + c.refusals);
    refusedRows_.clear();
    Open([&](htmlayout::CCoolWindow* w) {
      CheckRows(w, c.checked);
      const std::size_t at = RequestCount();
      Press(w, L"#btn_submit_trade");
      const DtiRequest call = LastSince(at, "SP_DELIVER_SOME_TRADES");
      // When nothing was sent, LastSince gives a request with empty text, which is how a missing
      // call is recognised.
      if (c.billIds.empty()) {
        EXPECT_TRUE(call.sql.empty());
      } else {
        EXPECT_EQ(call.sql, "call SP_DELIVER_SOME_TRADES(:OperatorID, :BillIDs)");
        // The ids travel as one text joined by commas, in list order, after the operator's number.
        EXPECT_EQ(Values(call), (std::vector<std::string>{"=9", "=" + c.billIds}));
      }
      EXPECT_EQ(ListReads(at) > 0, c.refreshed);
    });
    EXPECT_EQ(refusedRows_, c.refused);
    // Title and captions are compared only if a list was due, since otherwise they still hold the
    // values of an earlier case.
    if (!c.refused.empty()) {
      EXPECT_EQ(refusedTitle_, L"递交未成功订单");
      EXPECT_EQ(refusedCaptions_, (std::vector<std::wstring>{L"原始单号", L"客户网名", L"操作失败原因"}));
    }
  }
  // Nothing checked; a failing call is told and the list stays.
  Open([&](htmlayout::CCoolWindow* w) {
    CheckRows(w, {});
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择需要递交的原始订单");
    Press(w, L"#btn_submit_trade");
    // From here on the hand-over call fails while the list statement keeps working, so a missing
    // refresh is the window's decision and not a result of the failure.
    FailWhere([](const DtiRequest& r) { return r.sql.find("SP_DELIVER_SOME_TRADES") != std::string::npos; });
    CheckRows(w, {L"7103"});
    const std::size_t at = RequestCount();
    boxes_.ExpectMessageBox(win::IDOK).Text(L"递交失败！");
    Press(w, L"#btn_submit_trade");
    EXPECT_EQ(ListReads(at), 0u);
  });
}

TEST_F(OriginalTradeTest, ManualChangeHandsTheFirstCheckedOrderOverInOneTransaction) {
  // Reads the status straight from the database, so the checks do not depend on whether the list
  // was refreshed.
  const auto status = [this](const char* bill) {
    return QueryText(std::string("select CurStatus from g_api_tradelist where BillID='") + bill + "'");
  };
  const auto logLines = [this] { return QueryText("select count(*) from g_trade_log"); };

  Open([&](htmlayout::CCoolWindow* w) {
    CheckRows(w, {});
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择需要修改原始单！");
    Press(w, L"#btn_status_changes");
    // Its status is 2, and the change is offered for unpaid orders, so the refusal comes at once,
    // without the question.
    CheckRows(w, {L"7103"});
    boxes_.ExpectMessageBox(win::IDOK).Text(L"该订单状态不能修改！");
    Press(w, L"#btn_status_changes");
    // "0" asks first; No changes nothing.
    CheckRows(w, {L"7101"});
    // Reset before each press that is examined, so the counts below concern that press alone.
    std::size_t at = RequestCount();
    boxes_.ExpectMessageBox(win::IDNO).Text(L"操作危险，确定要手动修改?");
    Press(w, L"#btn_status_changes");
    EXPECT_EQ(SentSince(at, "UPDATE g_api_tradelist"), 0u);

    // Refused by the server: rolled back to 待付款, the reason told, no log line.
    db_.Exec("insert into deliver_answer values(6, '商家编码[699]没有对应的货品', 'TB7101', 'li''ming')");
    at = RequestCount();
    // The boxes are expected in the order they appear: first the question, then the reason given
    // by the server, with the order number from the answer row.
    boxes_.ExpectMessageBox(win::IDYES).Text(L"操作危险，确定要手动修改?");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"原始单号：TB7101\n\r递交失败原因：商家编码[699]没有对应的货品");
    Press(w, L"#btn_status_changes");
    const DtiRequest call = LastSince(at, "SP_DELIVER_TRADE");
    EXPECT_EQ(call.sql,
              "call SP_DELIVER_TRADE(@ResultCode, @ErrorMsg,@TradeNO,@CustomerName,:BillID,:OperatorID,"
              ":bDeliverAutoMerge,:bNoDelay,:bConcatGoodsSkuID)");
    // Bill and operator come first, then the three flags. The last one follows
    // apitrade_bConcatGoodsSkuID, which the fixture seeds as 1.
    EXPECT_EQ(Values(call), (std::vector<std::string>{"=7101", "=9", "=0", "=1", "=1"}));
    EXPECT_EQ(SentSince(at, "START TRANSACTION"), 1u);
    EXPECT_EQ(status("7101"), "0");
    EXPECT_EQ(logLines(), "0");
    EXPECT_GT(ListReads(at), 0u);
  });

  // Handed over by someone else between the list's read and the click: untouched.
  Open([&](htmlayout::CCoolWindow* w) {
    // Done after the list was loaded: the row on the page still says unpaid, so the question is
    // asked, but the database has moved on.
    db_.Exec("update g_api_tradelist set CurStatus=4, TradeID=77 where BillID='7102'");
    CheckRows(w, {L"7102"});
    const std::size_t at = RequestCount();
    boxes_.ExpectMessageBox(win::IDYES);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"该订单状态不能修改！");
    Press(w, L"#btn_status_changes");
    // The change stops before the hand-over call. Had it gone through, TradeID would have been
    // replaced, while the check below still finds 77.
    EXPECT_EQ(SentSince(at, "SP_DELIVER_TRADE"), 0u);
    EXPECT_GT(ListReads(at), 0u);
  });
  EXPECT_EQ(status("7102"), "4");
  EXPECT_EQ(QueryText("select TradeID from g_api_tradelist where BillID='7102'"), "77");

  // Accepted: several checked, the first one (in list order) changes; log line after.
  db_.Exec("update g_api_tradelist set CurStatus=0, TradeID=0 where BillID='7102'");
  db_.Exec("delete from deliver_answer");
  db_.Exec("insert into deliver_answer values(0, '', 'TB7101', 'li''ming')");
  db_.Exec("insert into g_trade_tradelist(TradeID, TradeNO, TradeNO2) values(900, 'QT900', 'TB7101')");
  Open([&](htmlayout::CCoolWindow* w) {
    // Named in the reverse of the list order on purpose of the check: 7101 has the later trade
    // time and stands first, so it is the one that changes and 7102 keeps its 0.
    CheckRows(w, {L"7102", L"7101"});
    boxes_.ExpectMessageBox(win::IDYES);
    Press(w, L"#btn_status_changes");
  });
  EXPECT_EQ(status("7101"), "4");
  EXPECT_EQ(status("7102"), "0");
  // One line is expected, built from the new TradeID, the operator and the original order number.
  EXPECT_EQ(QueryText("select TradeID || ':' || OperatorID || ':' || LogDetail from g_trade_log"),
            "900:9:原始单: TB7101 订单手动付款");
}

TEST_F(OriginalTradeTest, ManualChangeFailuresRollBackAndSayWhich) {
  // The point of failure decides the outcome. If the first status update fails, nothing has been
  // done and the list stays. If the hand-over or the reading of its setting fails, the message
  // differs and the list is read again.
  struct Case {
    const char* fail;
    const wchar_t* message;
    bool refreshed;
  } cases[] = {
      {"SET CurStatus=2", L"修改失败！", false},
      {"SP_DELIVER_TRADE", L"递交失败", true},
      {"apitrade_bDeliverAutoMerge", L"递交失败", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fail);
    // Kept as a string and captured by value, so the condition owns the text it searches for.
    const std::string part = c.fail;
    FailWhere([part](const DtiRequest& r) { return r.sql.find(part) != std::string::npos; });
    Open([&](htmlayout::CCoolWindow* w) {
      CheckRows(w, {L"7101"});
      const std::size_t at = RequestCount();
      // The question is answered with Yes in all three cases, so the failure is what stops the
      // change.
      boxes_.ExpectMessageBox(win::IDYES);
      boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
      Press(w, L"#btn_status_changes");
      EXPECT_EQ(ListReads(at) > 0, c.refreshed);
    });
    // Holds for all three cases: a status set before the failure must not remain. It also means
    // that the next case starts from an unpaid order again.
    EXPECT_EQ(QueryText("select CurStatus from g_api_tradelist where BillID='7101'"), "0");
  }
}

TEST_F(OriginalTradeTest, StatusButtonHiddenWhenTheSettingIsOff) {
  // Uses a value other than 1 as well: 2 still counts as on, and only "0" hides the button.
  for (const char* value : {"0", "2"}) {
    db_.Exec(std::string("update g_cfg_sys set CfgValue='") + value +
             "' where CfgKey='originaltrade_bOpenStatusModification'");
    Open([&](htmlayout::CCoolWindow* w) {
      // The page is told through an attribute on body whose mere presence matters, so the check
      // asks whether it exists and not what it holds.
      EXPECT_EQ(Find(w, L"body").get_attribute(L"nobtnstatus") != nullptr, std::string(value) == "0") << value;
    });
  }
}

}  // namespace
}  // namespace qvtest
