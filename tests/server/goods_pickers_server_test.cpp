// The goods and SKU pickers opened by name through their openers on the private
// MariaDB, as the windows that pick goods will open them: each returns the chosen
// demo ids.
#include <gtest/gtest.h>

#include "goods/picker_fixture.h"
#include "services/goods_utils/pickers.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Each script is queued with InPicker before the opener is called, because the opener comes back
// only when the picker has closed. The script then acts as the user: it searches, ticks rows, adds
// them and saves, or double-clicks one row. Afterwards the test compares what the picker wrote
// through the caller's pointer with the demo ids.
class PickersOnServer : public PickerOnServer {
 protected:
  // Runs `act` in the picker the next call opens.
  static void InPicker(std::function<void(htmlayout::CCoolWindow*)> act) { InModalLoop(std::move(act)); }
  static void Search(htmlayout::CCoolWindow* w, const wchar_t* typeSel, int type, const wchar_t* edit,
                     const std::wstring& text) {
    EXPECT_TRUE(in::ChooseOption(Find(w, typeSel), json::value(type)));
    Type(w, edit, text);
    in::Click(Find(w, L"#btn_search"));
  }
};

TEST_F(PickersOnServer, EachPickerReturnsTheChosenIds) {
  // The vector starts with 1 and ends as 72, 71, so the chosen ids replace what the caller had in
  // it.
  std::vector<int> specs = {1};
  InPicker([](htmlayout::CCoolWindow* w) {
    Search(w, L"#sel_search_type", 3, L"#edit_keyword", L"QV32");
    Tick(Find(w, L"#goods_list"), {71, 72});
    // The menu is opened on row 71 but adds both ticked rows.
    Menu(w, Row(Find(w, L"#goods_list"), 71), L"#mnu_add");
    in::Click(Find(w, L"#btn_save"));
  });
  EXPECT_TRUE(GoodsUtils::SelectSpecs(&specs, true, nullptr));
  EXPECT_EQ(specs, (std::vector<int>{72, 71}));

  std::vector<json::value> info;
  InPicker([](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#warehouse"), json::value(1)));
    Search(w, L"#sel_search_type", 6, L"#edit_keyword", L"OUT-7");
    Tick(Find(w, L"#goods_list"), {71});
    Menu(w, Row(Find(w, L"#goods_list"), 71), L"#mnu_add");
    in::Click(Find(w, L"#btn_save"));
  });
  EXPECT_TRUE(GoodsUtils::SelectSpecsWithPrice(&info, 1, true, nullptr, 1));
  ASSERT_EQ(info.size(), 1u);
  EXPECT_EQ(info[0].get_item("SpecID").get(0), 71);
  // The price is compared as text, so its four decimals count too.
  EXPECT_EQ(info[0].get_item("Price").to_string(), L"45.5000");

  std::vector<int> goods;
  InPicker([](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#goods_class"), json::value(-2)));
    // A double click picks the row and closes the window without the save button.
    DoubleClick(Row(Find(w, L"#goods_list"), 31));
  });
  EXPECT_TRUE(GoodsUtils::SelectGoods(true, nullptr, &goods));
  EXPECT_EQ(goods, (std::vector<int>{31}));

  std::vector<int> packs;
  // The window writes through this pointer, so packs must outlive the modal call.
  GoodsFitPickParams fit{false, &packs};
  InPicker([](htmlayout::CCoolWindow* w) { DoubleClick(Row(Find(w, L"#goodsfit_list"), 35)); });
  EXPECT_EQ(RunWindowModalByName("GoodsFitSelectWindow", nullptr, &fit, nullptr), 1);
  EXPECT_EQ(packs, (std::vector<int>{35}));
}

}  // namespace
}  // namespace qvtest
