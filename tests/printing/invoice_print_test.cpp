// The invoice window over the dti test peer: the order's title, receiver, goods lines
// with the server's line totals and goods total; a failed read says so and leaves the
// fields empty.
#include <string>

#include "platform/htmlayout/input.h"
#include "services/field_transform/transforms.h"
#include "tests/services/export_fixture.h"
#include "tests/services/window_steps.h"

using htmlayout::dom::element;

namespace qvtest {
namespace {

// Each test registers its checks with InWindow and then opens the window modally. The checks run
// while the window is open, and the modal call returns afterwards.
class InvoicePrintTest : public ServicesWindowTest {
 protected:
  void SetUp() override {
    ServicesWindowTest::SetUp();
    FieldTransform::RegisterTransforms();
    // The order table is dropped and created again with just the columns these tests need. Order
    // 7's lines give 2 × 50 - 10 = 90 and 1 × 5 = 5, which is its stored total of 95. The line of
    // order 9 must not appear in any window.
    db_.Exec(R"(
      drop table g_trade_tradelist;
      create table g_trade_tradelist(TradeID INTEGER PRIMARY KEY, SndTo VARCHAR(255), InvoiceTitle VARCHAR(255),
        GoodsTotal DECIMAL);
      create table g_trade_goodslist(TradeID INT, TradeGoodsName VARCHAR(255), TradeSpecName VARCHAR(255),
        SellCount DECIMAL, SellPrice DECIMAL, DiscountMoney DECIMAL);
      insert into g_trade_tradelist values(7, '林小姐', '雀洛贸易有限公司', 95), (8, '王先生', '', 0);
      insert into g_trade_goodslist values(7, '保温杯', '蓝', 2, 50, 10), (7, '杯套', '', 1, 5, 0),
        (9, '别的订单', '', 1, 1, 0);
    )");
  }
  static std::wstring Text(htmlayout::CCoolWindow* w, const wchar_t* sel) { return Find(w, sel).text(); }
  // Gives one text line for each goods row, with | between the cells and the header left out, so
  // an order without goods yields an empty string.
  static std::wstring Lines(htmlayout::CCoolWindow* w) {
    std::wstring out;
    for (const element& row : Find(w, L"#tradegoodslist").select_all(L"tr:not(.header)")) {
      for (unsigned i = 0; i < row.children_count(); ++i) out += (i ? L"|" : L"") + row.child(i).text();
      out += L"\n";
    }
    return out;
  }
};

TEST_F(InvoicePrintTest, ShowsTheOrdersInvoiceAndAnOrderWithoutGoodsOrTitle) {
  int tradeId = 7;
  InWindow("PrintInvoiceWindow", [](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(win::GetWindowTextW(w->hwnd()), L"打印发票");
    EXPECT_EQ(Text(w, L"#invlicetitle"), L"雀洛贸易有限公司");
    EXPECT_EQ(Text(w, L"#txt_sndto"), L"林小姐");
    EXPECT_EQ(Text(w, L"#time").size(), 19u);
    EXPECT_EQ(Text(w, L"#txt_goodstotal").substr(0, 2), L"95");
    const std::wstring lines = Lines(w);
    // Count times price less the discount, as the server computes it.
    EXPECT_NE(lines.find(L"保温杯|蓝|2|50"), std::wstring::npos) << lines;
    // 90 is stored nowhere in the test data, so finding it shows that the line total was computed.
    EXPECT_NE(lines.find(L"|90"), std::wstring::npos) << lines;
    EXPECT_EQ(lines.find(L"别的订单"), std::wstring::npos) << lines;
    // The print button prints nothing and keeps the window open.
    htmlayout::input::Click(Find(w, L"#btn_print"));
    EXPECT_TRUE(Find(w, L"#btn_print"));
  });
  // The window receives the order id by pointer, so tradeId has to live until this call returns.
  RunWindowModalByName("PrintInvoiceWindow", nullptr, &tradeId, nullptr);

  // Order 8 has a receiver but an empty title and no goods, and it opens without any message box
  // being expected.
  tradeId = 8;
  InWindow("PrintInvoiceWindow", [](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(Text(w, L"#invlicetitle"), L"");
    EXPECT_EQ(Text(w, L"#txt_sndto"), L"王先生");
    EXPECT_EQ(Lines(w), L"");
  });
  RunWindowModalByName("PrintInvoiceWindow", nullptr, &tradeId, nullptr);
}

TEST_F(InvoicePrintTest, AFailedReadSaysSoAndLeavesTheFieldsEmpty) {
  int tradeId = 7;
  // The piece matches the statement that reads the order. After it fails, the time field stays
  // empty as well, although its value is not among the order's stored columns.
  FailWhen("SELECT SndTo, InvoiceTitle");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"网络错误，请重试");
  InWindow("PrintInvoiceWindow", [](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(Text(w, L"#txt_sndto"), L"");
    EXPECT_EQ(Text(w, L"#invlicetitle"), L"");
    EXPECT_EQ(Text(w, L"#time"), L"");
  });
  RunWindowModalByName("PrintInvoiceWindow", nullptr, &tradeId, nullptr);
}

}  // namespace
}  // namespace qvtest
