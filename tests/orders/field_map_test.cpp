// The Excel column map of the order import: columns preselected by exact caption,
// the required check that stops before the caller's lists change, and the indexes
// handed back (-1 for a field left on the blank option).
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "platform/htmlayout/input.h"
#include "services/trade_utils/order_dialog_params.h"
#include "tests/services/export_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Drives the column map window through the lists behind params_. A test fills the caption lists,
// queues its clicks with InWindow, runs the window modally and then reads the two maps.
class FieldMapTest : public ServicesWindowTest {
 protected:
  // The dropdown of the field row whose caption is `caption` in `list`.
  static element Dropdown(htmlayout::CCoolWindow* w, const wchar_t* list, const std::wstring& caption) {
    // Header rows are skipped and the caption must match the whole cell text. The first match
    // wins, and an unknown caption gives an empty element.
    for (const element& row : Find(w, list).select_all(L":root > tr:not(.header)"))
      if (row.find_first(L"td").text() == caption) return row.find_first(L"td:nth-child(2) > select");
    return {};
  }
  // The select sits in a cell and the cell in its row, hence two steps up. The check on dd keeps
  // an unknown caption from being walked further.
  static element RowOf(htmlayout::CCoolWindow* w, const wchar_t* list, const std::wstring& caption) {
    const element dd = Dropdown(w, list, caption);
    return dd ? dd.parent().parent() : element();
  }
  // The frame's close button: the framework's cancel result.
  static void Close(htmlayout::CCoolWindow* w) { win::SendMessageW(w->hwnd(), win::WM_SYSCOMMAND, win::SC_CLOSE, 0); }
  // The index is the column's position in the sheet, and it is handed over as text, as the option
  // values are read back in the tests.
  static void Choose(htmlayout::CCoolWindow* w, const wchar_t* list, const std::wstring& caption, int index) {
    Dropdown(w, list, caption).set_value(json::value(std::to_wstring(index)));
  }

  std::vector<std::wstring> tradeCols_, goodsCols_;
  // Braces make this one element of value 42, not 42 elements. A map that still equals {42} was
  // never written.
  std::vector<int> tradeMap_{42}, goodsMap_{42};
  // Holds the addresses of the four vectors, so a test may assign new contents between runs
  // without building the parameters again.
  FieldMapParams params_{&tradeCols_, &goodsCols_, &tradeMap_, &goodsMap_};
};

TEST_F(FieldMapTest, ExactCaptionsArePreselectedAndEveryRowGetsItsIndex) {
  tradeCols_ = {L"订单编号", L"网名", L"收货人 ", L"收货人", L"订单状态", L"所在店铺", L"电话"};
  goodsCols_ = {L"订单编号", L"商家编码", L"数量"};
  InWindow("FieldMapWindow", [&](htmlayout::CCoolWindow* w) {
    // The caption with a trailing blank is column 2 and the exact one is column 3, so a trimming
    // comparison would pick 2.
    EXPECT_EQ(ElementValueText(Dropdown(w, L"#trade_list", L"收货人"), L""), L"3") << "not the one with a blank";
    EXPECT_EQ(ElementValueText(Dropdown(w, L"#trade_list", L"地址"), L""), L"-1");
    EXPECT_EQ(Dropdown(w, L"#trade_list", L"地址").select_all(L"option").size(), tradeCols_.size() + 1);
    // Two fields may read the same column.
    Choose(w, L"#trade_list", L"地址", 3);
    in::Click(Find(w, L"#btn_save"));
  });
  EXPECT_EQ(RunWindowModalByName("FieldMapWindow", nullptr, &params_, nullptr), 1);
  // Stops here on a short map, since the lines below index up to 26.
  ASSERT_EQ(tradeMap_.size(), 27u);
  // The eighth entry is 地址, set by hand to column 3, which 收货人 in the third entry uses as well.
  EXPECT_EQ(std::vector<int>(tradeMap_.begin(), tradeMap_.begin() + 8), (std::vector<int>{0, 1, 3, 6, -1, -1, -1, 3}));
  EXPECT_EQ(tradeMap_[17], 4);
  EXPECT_EQ(tradeMap_[19], 5);
  EXPECT_EQ(tradeMap_[26], -1);
  EXPECT_EQ(goodsMap_, (std::vector<int>{0, -1, -1, -1, 1, 2, -1, -1}));
}

// Each case leaves out one required column, or all of them, and names the message and the row
// expected to be marked.
TEST_F(FieldMapTest, AMissingRequiredFieldStopsBeforeTheListsChange) {
  struct Case {
    const char* what;
    std::vector<std::wstring> trade, goods;
    const wchar_t* message;
    const wchar_t* list;
    const wchar_t* row;
  } cases[] = {
      {"goods merchant code unmapped, checked after every order field",
       {L"订单编号", L"网名", L"收货人", L"订单状态", L"所在店铺"}, {L"订单编号", L"数量"},
       L"商家编码 字段不能为空!", L"#goods_list", L"商家编码"},
      {"a sheet without columns stops at the first order field", {}, {}, L"订单编号 字段不能为空!", L"#trade_list",
       L"订单编号"},
      {"the shop of the order", {L"订单编号", L"网名", L"收货人", L"订单状态"}, {L"订单编号", L"商家编码"},
       L"所在店铺 字段不能为空!", L"#trade_list", L"所在店铺"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tradeCols_ = c.trade;
    goodsCols_ = c.goods;
    boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(c.message);
    InWindow("FieldMapWindow", [&](htmlayout::CCoolWindow* w) {
      in::Click(Find(w, L"#btn_save"));
      EXPECT_EQ(w->ModalResult, -1) << "stays open";
      const element row = RowOf(w, c.list, c.row);
      ASSERT_TRUE(row);
      EXPECT_TRUE(row.get_state(htmlayout::STATE_CHECKED));
      // Adding up both lists shows that just the offending row is marked, with no second mark in
      // the other list.
      EXPECT_EQ(Find(w, L"#trade_list").select_all(L"tr:checked").size() +
                    Find(w, L"#goods_list").select_all(L"tr:checked").size(),
                1u);
      Close(w);
    });
    EXPECT_EQ(RunWindowModalByName("FieldMapWindow", nullptr, &params_, nullptr), 2);
    // Both maps are compared in every case. In the first case the order fields pass and a goods
    // field fails, yet the order map must also keep its 42.
    EXPECT_EQ(tradeMap_, std::vector<int>{42});
    EXPECT_EQ(goodsMap_, std::vector<int>{42});
  }
}

// With null parameters there are no captions to offer: the window still opens, but with the save
// button disabled and no dropdown in the order list.
TEST_F(FieldMapTest, WithoutItsListsTheWindowRefusesToSave) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"加载对应字段失败,请重新打开窗口!");
  InWindow("FieldMapWindow", [](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(Find(w, L"#btn_save").get_state(htmlayout::STATE_DISABLED));
    EXPECT_FALSE(Find(w, L"#trade_list select"));
    Close(w);
  });
  EXPECT_EQ(RunWindowModalByName("FieldMapWindow", nullptr, nullptr, nullptr), 2);
}

}  // namespace
}  // namespace qvtest
