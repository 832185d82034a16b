// The platform reconciliation windows' own rules: the account lines' filter (a half
// range refused, both ends bound, -1 choices adding nothing), their searches, the net's
// colour, the orders' filter and nick-name pattern, the goods conditions as JSON values
// with tree ids and the export's texts, and the settlement import's summary.
#include <algorithm>
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "app/framework/view.h"
#include "money/common/platform_account.h"
#include "money/money_agent_excel_chk/jd_settlement_import.h"
#include "money/money_alipays/money_alipays_window.h"
#include "money/money_alipays_type_collect/money_alipays_type_collect_window.h"
#include "money/money_alipays_unconfirm_trade/money_alipays_unconfirm_trade_window.h"
#include "money/money_goods_detail/money_goods_detail_window.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/dom.h"
#include "platform/htmlayout/input.h"
#include "services/field_transform/transforms.h"
#include "tests/settings/settings_fixture.h"

using htmlayout::dom::element;

namespace qvtest {
namespace {

// Flattens a filter's bound values into one text, each followed by ";", so a case can state values
// and order together. Values that are not strings are read as whole numbers, which suits the ids
// and states used here; a fraction would not show.
std::string Bound(const db::SqlFilter& f) {
  std::string out;
  for (const auto& [name, v] : f.values())
    out += (v.kind() == db::SqlValue::String ? v.AsText() : std::to_string(v.AsInt64())) + ";";
  return out;
}

// A refused case has a null bound text because there is no filter to compare.
TEST(PlatformAccountFilter, RangesAreBothOrNoneAndChoicesBound) {
  struct Case {
    const char* what;
    platform_account::FilterForm form;
    bool refused;
    const char* bound;
  };
  // Starts from a default form and changes just the named fields, so each case shows what matters
  // to it and relies on the defaults adding no condition.
  auto form = [](auto change) {
    platform_account::FilterForm f;
    change(f);
    return f;
  };
  const Case cases[] = {
      {"nothing", form([](auto&) {}), false, ""},
      {"begin only", form([](auto& f) { f.beginDate = L"2026-12-01"; }), true, nullptr},
      {"end only", form([](auto& f) { f.endDate = L"2026-12-01"; }), true, nullptr},
      {"no date", form([](auto& f) {
         // Text that is no date counts as a missing end, and gets the same message as an empty
         // one.
         f.beginDate = L"x' or '1";
         f.endDate = L"2026-12-01";
       }),
       true, nullptr},
      {"both with times", form([](auto& f) {
         f.beginDate = L"2026-12-01";
         f.beginTime = L"09:30:00";
         // A time inside the date text is dropped in favour of the time field: 10:11:12 gives way
         // to 11:00:00. Without a time field the range runs from 00:00:00 to 23:59:59.
         f.endDate = L"2026-12-31 10:11:12";
         f.endTime = L"11:00:00";
       }),
       false, "2026-12-01 09:30:00;2026-12-31 11:00:00;"},
      {"times missing", form([](auto& f) { f.beginDate = f.endDate = L"2026-12-01"; }), false,
       "2026-12-01 00:00:00;2026-12-01 23:59:59;"},
      {"category -1 with a sub-category", form([](auto& f) {
         // -1 means no choice, so only shop 2 is bound. The next case shows that a state of 0 is a
         // real choice and must be bound.
         f.type = -1;
         f.subType = -1;
         f.shop = 2;
       }),
       false, "2;"},
      {"category, sub-category, state", form([](auto& f) {
         f.type = 4;
         f.subType = 1;
         f.status = 0;
       }),
       false, "4;1;0;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::wstring refusal;
    const auto f = platform_account::FormFilter(c.form, refusal);
    if (c.refused) {
      EXPECT_FALSE(f);
      EXPECT_EQ(refusal, L"日志时间填写不完整!");
      continue;
    }
    ASSERT_TRUE(f);
    EXPECT_EQ(Bound(*f), c.bound);
    // The dates in the table begin with "20", so a date written into the SQL text instead of being
    // bound would be found here.
    EXPECT_EQ(f->text().find("20"), std::string::npos) << f->text();
  }
}

// Types 1 and 2 match from the start of the number, after trimming. Type 3 matches anywhere in the
// memo, and each gap between words, ideographic space included, becomes a "%".
TEST(PlatformAccountSearch, PrefixesAndTheMemoPattern) {
  struct Case {
    int type;
    std::wstring text;
    const char* key;
    std::wstring pattern;
    const wchar_t* refusal;
  } cases[] = {
      {1, L" 2015 ", "money_alipay_filter_payorderno", L"2015%", nullptr},
      {2, L"JD1", "money_alipay_filter_orderno", L"JD1%", nullptr},
      {3, L"退 款", "money_alipay_filter_memo", L"%退%款%", nullptr},
      {3, L"退\u3000款", "money_alipay_filter_memo", L"%退%款%", nullptr},
      {1, L"  ", nullptr, L"", L"请输入要查找的关键字!"},
      {4, L"x", nullptr, L"", L"无效的搜索类型!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.text));
    const CMoneyAlipaysWindow::Search s = CMoneyAlipaysWindow::SearchFor(c.type, c.text);
    // Key and refusal are null when they do not apply, and a string can't be built from a null
    // pointer, so both sides fall back to an empty text first.
    EXPECT_EQ(std::string(s.key ? s.key : ""), std::string(c.key ? c.key : ""));
    EXPECT_EQ(s.pattern, c.pattern);
    EXPECT_EQ(std::wstring(s.refusal ? s.refusal : L""), std::wstring(c.refusal ? c.refusal : L""));
  }
}

// The range comes from attributes kept on the list, not from the date boxes, so a drill-down
// matches the figures on show even if the boxes were changed since.
TEST(PlatformAccountSummary, TheDrillDownTakesTheKeptRangeAndTheGroupsOwnChoices) {
  htmlayout::Document doc;
  doc.LoadHtmlW(LR"(<html><body><table id="tb_list"></table></body></html>)");
  const element list = doc.root().find_first(L"#tb_list");
  list.set_attribute(L"reg_begin_date", L"2026-12-01");
  list.set_attribute(L"reg_end_date", L"2026-12-31");
  list.set_attribute(L"reg_begin_time", L"08:00:00");
  list.set_attribute(L"reg_end_time", L"18:00:00");
  db::SqlFilter f = CMoneyAlipayTypeCollectWindow::GroupFilter(list, 2, 4, 0);
  EXPECT_EQ(Bound(f), "2026-12-01 08:00:00;2026-12-31 18:00:00;2;4;0;");
  // No dates kept (a reset, or a filter without them): no time condition, no message.
  for (const wchar_t* a : {L"reg_begin_date", L"reg_end_date"}) list.set_attribute(a, L"");
  // The two times are still on the list, but without dates they add no condition. The -1 drops out
  // as well, leaving 1 and 5, whereas the 0 in the call above was bound.
  f = CMoneyAlipayTypeCollectWindow::GroupFilter(list, 1, 5, -1);
  EXPECT_EQ(Bound(f), "1;5;");
  EXPECT_EQ(f.text().find("AccountTime"), std::string::npos);
}

// Gives the account window an empty detail table to query; each test puts in the rows it needs.
class PlatformAccountWindowTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    FieldTransform::RegisterTransforms();
    db_.Exec(R"(
      create table g_money_acc_detail(RecID INTEGER PRIMARY KEY, PlatformID VARCHAR(64), ShopID INT,
        AccountTime DATETIME, Balance DECIMAL, CreateTime DATETIME, InAmount DECIMAL, Memo TEXT,
        OrderNO VARCHAR(255), OutAmount DECIMAL, PayOrderNO VARCHAR(255), Status INT, SubType INT,
        Summary VARCHAR(255), Type INT);
    )");
  }
  // Replaces the rows, filters on the single day 2026-12-01 and returns the colour of the net. The
  // delete comes first so that a second call in the same test does not add to the first one's
  // sums.
  std::wstring NetColour(const std::string& lines) {
    db_.Exec("delete from g_money_acc_detail; " + lines);
    std::wstring colour;
    Run("MoneyAlipaysWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      Find(w, L"#date_reg_begin").set_value(json::value(L"2026-12-01"));
      Find(w, L"#date_reg_end").set_value(json::value(L"2026-12-01"));
      htmlayout::input::Click(Find(w, L"#btn_filter"));
      // Lets the work started by the click finish; the colour read without this could be the one
      // from before the filter.
      qvview::Pump();
      colour = Find(w, L"#sp_totalinout").get_style_attribute(L"color");
    });
    return colour;
  }
};

TEST_F(PlatformAccountWindowTest, TheNetIsGreenFromZeroAndRedBelow) {
  // 10 in and 10 out give a net of exactly 0, which counts as green.
  EXPECT_EQ(NetColour("insert into g_money_acc_detail(RecID, InAmount, OutAmount, AccountTime) values (1, "
                      "10, 10, '2026-12-01 10:00:00');"),
            L"green");
  // The net is -0.01, the smallest step below zero in cents. Rounding before the comparison would
  // turn it green.
  EXPECT_EQ(NetColour("insert into g_money_acc_detail(RecID, InAmount, OutAmount, AccountTime) values (1, "
                      "10, 10.01, '2026-12-01 10:00:00');"),
            L"red");
}

// Number, dates and shop are bound, while the flags are fixed SQL text, so Bound shows four values
// for a form with more fields set. The number is trimmed and keeps its quote.
TEST(PlatformOrdersFilter, TimeKindsFlagsAndTheOrderNumberBound) {
  using W = CMoneyAlipaysUnConfirmTradeWindow;
  W::FilterForm f;
  f.beginDate = L"2015-03-01";
  f.endDate = L"2015-03-31";
  f.timeType = 4;
  f.tradeNo = L" JD'1 ";
  f.confirmed = 0;
  f.marked = 1;
  f.inRight = 0;
  f.shop = 3;
  std::wstring refusal;
  const auto filter = W::FilterFor(f, refusal);
  ASSERT_TRUE(filter);
  EXPECT_EQ(Bound(*filter), "JD'1;2015-03-01 00:00:00;2015-03-31 23:59:59;3;");
  // Time type 4 decides which column the range applies to.
  EXPECT_NE(filter->text().find("te.RightCostTime>="), std::string::npos);
  // A NULL status counts as unconfirmed. A bare "=0" would lose those rows, because comparing NULL
  // with 0 is not true in SQL.
  EXPECT_NE(filter->text().find("(te.ConfirmStatus IS NULL OR te.ConfirmStatus=0)"), std::string::npos);
  EXPECT_NE(filter->text().find("te.bMarked=1"), std::string::npos);
  EXPECT_NE(filter->text().find("(te.bInRight IS NULL OR te.bInRight=0)"), std::string::npos);
  // The begin date is still set, so this is a half range and is refused.
  f.endDate.clear();
  EXPECT_FALSE(W::FilterFor(f, refusal));
  EXPECT_EQ(refusal, L"时间填写不完整!");

  const struct {
    int type;
    std::wstring text;
    std::wstring value;
  } searches[] = {
      {1, L" JD'1 ", L"JD'1"},
      {2, L"张 三", L"张%三%"},
      {2, L"50%_x", L"50\\%\\_x%"},
      {3, L"王 小", L"%王%小%"},
  };
  // Type 1 takes the trimmed number as it is. Type 2 matches from the start of the name, type 3
  // anywhere in it. A typed "%" or "_" is escaped before the pattern's own "%" is added, so
  // "50%_x" becomes "50\%\_x%" and looks for those very characters.
  for (const auto& s : searches) EXPECT_EQ(W::SearchFor(s.type, s.text).value, s.value) << s.type;
}

// The conditions leave the window as one JSON text, so the test parses it back and compares values
// instead of depending on key order or escaping.
TEST(PlatformGoodsConditions, AJsonObjectOfValuesWithTreeIds) {
  using W = CMoneyGoodsDetailWindow;
  W::FilterForm f;
  f.timeType = 4;
  f.beginDate = L"2026-12-01";
  f.endDate = L"2026-12-31";
  f.endTime = L"12:00:00";
  f.ptTitle = L"O'Neil bag";
  f.tradeNo = L"x'); DROP TABLE t; --";
  f.refund = 3;
  f.shops = {1, 2, 3};
  std::wstring refusal;
  const json::value q = json::value::parse_json(W::Conditions(f, refusal));
  ASSERT_TRUE(q.is_map());
  EXPECT_EQ(q.get_item("timeType").get(0), 4);
  EXPECT_EQ(q.get_item("begin").to_string(), L"2026-12-01 00:00:00");
  EXPECT_EQ(q.get_item("end").to_string(), L"2026-12-31 12:00:00");
  EXPECT_EQ(q.get_item("ptTitle").to_string(), L"%O'Neil%bag%");
  // Quotes, brackets and semicolons come back unchanged as a single string. The title above is
  // split at its blank into a "%" pattern, but the number is passed on as typed.
  EXPECT_EQ(q.get_item("tradeNo").to_string(), L"x'); DROP TABLE t; --");
  EXPECT_EQ(q.get_item("refund").get(0), 3);
  EXPECT_EQ(q.get_item("shops").length(), 3);
  f.timeType = -1;
  // No time kind is sent as 0. The fallback -9 differs from the expected value, so a missing item
  // would fail here rather than pass.
  EXPECT_EQ(json::value::parse_json(W::Conditions(f, refusal)).get_item("timeType").get(-9), 0);
  // A typed text the procedure could not hold is told, never sent: 20,000 characters
  // used to come back as the server's "Data too long for column".
  for (std::wstring W::FilterForm::*field : {&W::FilterForm::tradeNo, &W::FilterForm::nickName,
                                             &W::FilterForm::goodsNo, &W::FilterForm::ptTitle}) {
    // A fresh copy for each field keeps the other three within the limit, so the refusal is proved
    // for each field by itself.
    W::FilterForm longer = f;
    longer.*field = std::wstring(20000, L'长');
    // Cleared so that the message of the previous round can't satisfy the check.
    refusal.clear();
    EXPECT_EQ(W::Conditions(longer, refusal), "");
    EXPECT_EQ(refusal, L"筛选内容过长，最多1024个字");
  }
  // timeType is still -1 here, so a half range is refused even when no time kind is chosen.
  f.beginDate.clear();
  EXPECT_EQ(W::Conditions(f, refusal), "");
  EXPECT_EQ(refusal, L"请准确输入起止时间段!");

  // A class with two levels below it, a leaf beside it.
  htmlayout::Document doc;
  doc.LoadHtmlW(LR"(<html><body><widget id="cls"><popup></popup></widget></body></html>)");
  // Returns the new option so that calls can be nested: the inner call's result becomes the parent
  // of the outer one.
  auto option = [&](const element& parent, int value) {
    element o = element::create(doc, L"option", L"");
    o.set_attribute(L"value", std::wstring_view(std::to_wstring(value)));
    parent.append(o);
    return o;
  };
  const element popup = doc.root().find_first(L"popup");
  const element clothes = option(popup, 1);
  // Puts 2 under 1 and 3 under 2. With 4 also under 1, choosing class 1 must collect 1, 2, 3 and
  // 4.
  option(option(clothes, 2), 3);
  option(clothes, 4);
  option(popup, 5);
  const element tree = doc.root().find_first(L"#cls");
  std::vector<int> two = W::TreeIds(tree, 1);
  // Sorted because the order in which the tree is walked is not part of the rule.
  std::sort(two.begin(), two.end());
  EXPECT_EQ(two, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(W::TreeIds(tree, 5), (std::vector<int>{5}));
  // -1 stands for no class and gives an empty list, not a list holding -1.
  EXPECT_TRUE(W::TreeIds(tree, -1).empty());
}

TEST(PlatformGoodsExport, CodesBecomeTheirTexts) {
  const struct {
    const wchar_t* field;
    const wchar_t* value;
    const wchar_t* text;
  } cases[] = {
      {L"RefundStatus", L"0", L""},
      {L"RefundStatus", L"2", L"订单部分商品已退款"},
      {L"GoodsType", L"1", L"组合装"},
      {L"GoodsType", L"2", L"无效货品"},
      {L"PtSpecRefundStatus", L"0", L"正常"},
      {L"PtSpecRefundStatus", L"5", L"退款成功或交易关闭"},
      {L"CurStatus", L"7", L"已完成"},
      {L"CurStatus", L"6", L"6"},
      {L"TradeNO", L"1", L"1"},
  };
  // The text depends on field and code together: 0 is empty for RefundStatus but 正常 for
  // PtSpecRefundStatus. An unlisted code such as CurStatus 6, or a field without codes such as
  // TradeNO, is exported unchanged.
  for (const auto& c : cases)
    EXPECT_EQ(CMoneyGoodsDetailWindow::ExportValueText(c.field, c.value), c.text) << c.field;
}

TEST(PlatformSettlementImport, TheSummaryText) {
  // Takes the total and the successes; the failures are the difference, 250 - 248 = 2. The parts
  // are separated by a bare carriage return, and a count of 0 is still printed.
  EXPECT_EQ(jd_settlement::Summary(250, 248), L"共导入对账数据 250条 \r对账成功 248 条 \r失败 2 条");
  EXPECT_EQ(jd_settlement::Summary(3, 3), L"共导入对账数据 3条 \r对账成功 3 条 \r失败 0 条");
}

}  // namespace
}  // namespace qvtest
