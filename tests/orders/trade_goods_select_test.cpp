// The goods-condition picker over the dti test peer with a SQLite file: rows listed
// from the caller's block, added by picker, barcode or merchant code, deleted at once,
// and saved only when every count means something.
#include <functional>
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/input.h"
#include "services/goods_utils/picker_params.h"
#include "services/trade_utils/order_dialog_params.h"
#include "support/stand_in_windows.h"
#include "tests/services/export_fixture.h"
#include "tests/services/window_steps.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// The first two tables are dropped and rebuilt with the columns used here, while g_goods_barcode
// is only created, so it must not exist beforehand. Goods 3 has bFit=1, which makes its spec 13
// the one the picker turns away, by barcode 690013 or by code PACK-1. Spec 11 has no barcode row
// and is reached only by its merchant code or the picker. There is no spec 50, which a test below
// relies on.
const char* kGoodsSelectTables = R"(
drop table g_goods_goodslist;
create table g_goods_goodslist(GoodsID INT, GoodsNO VARCHAR(255), GoodsName VARCHAR(255), bFit INT DEFAULT 0,
  bBlockUp INT DEFAULT 0, bNeedSNcode INT DEFAULT 0);
drop table g_goods_goodsspec;
create table g_goods_goodsspec(SpecID INT, GoodsID INT, SpecName VARCHAR(255), SpecBarCode VARCHAR(255),
  bBlockUp INT DEFAULT 0);
create table g_goods_barcode(SpecID INT, BarCode VARCHAR(255), type INT, GoodsCount DECIMAL);
insert into g_goods_goodslist(GoodsID, GoodsNO, GoodsName, bFit) values(1, 'G1', '保温杯', 0), (2, 'G2', '杯套', 0),
  (3, 'P1', '套装', 1);
insert into g_goods_goodsspec(SpecID, GoodsID, SpecName, SpecBarCode) values(11, 1, '红', 'CUP-R'), (12, 2, '蓝', 'SLV-B'),
  (13, 3, '套', 'PACK-1');
insert into g_goods_barcode values(12, '690012', 0, 1), (13, '690013', 2, 1);
)";

class TradeGoodsSelectTest : public ServicesWindowTest {
 protected:
  void SetUp() override {
    ServicesWindowTest::SetUp();
    db_.Exec(kGoodsSelectTables);
    LogIn(9);
  }
  // The steps are handed over before the modal call, because that call returns only once the
  // window has closed. The window gets pointers to the test's own rows_ and params_, so a test
  // reads the outcome from those members afterwards. The result is 1 after a save and something
  // else otherwise.
  int RunPicker(std::function<void(htmlayout::CCoolWindow*)> act) {
    params_.mapspec = &rows_;
    InWindow("TradeGoodsSelectWindow", act);
    return RunWindowModalByName("TradeGoodsSelectWindow", nullptr, &params_, nullptr);
  }
  // Only direct tr children carrying rec_id count as goods rows. The list is read anew on each
  // call, so call it again after an add or a delete instead of keeping an old vector.
  static std::vector<element> Rows(htmlayout::CCoolWindow* w) {
    return Find(w, L"#goods_list").select_all(L":root > tr[rec_id]");
  }
  // The ids come in display order and keep duplicates, unlike the keys of rows_.
  static std::vector<int> Ids(htmlayout::CCoolWindow* w) {
    std::vector<int> out;
    for (const element& r : Rows(w)) out.push_back(r.get_attribute_int(L"rec_id", 0));
    return out;
  }
  // Type 0 looks the code up as a barcode, type 1 as a merchant code (SpecBarCode). A message box
  // the code will raise must be expected before this call, since the pump at the end carries the
  // add through.
  static void AddCode(htmlayout::CCoolWindow* w, int type, const std::wstring& code) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_addgoods_type"), json::value(type)));
    // Enter in the code field presses the hidden add button.
    in::SetEditValue(Find(w, L"#edt_addgoods_inputcode"), code);
    EXPECT_TRUE(in::Key(*w->root().document(), htmlayout::VK_RETURN));
    qvview::Pump();
  }
  // This changes the row's controls only. The values reach rows_ when the save is accepted.
  static void SetRow(const element& row, int type, const std::wstring& count) {
    EXPECT_TRUE(in::ChooseOption(row.find_first(L"[field=GoodsType]"), json::value(type)));
    in::SetEditValue(row.find_first(L"[field=GoodsCount]"), count);
  }

  // Keyed by SpecID, with GoodsType and then GoodsCount as the value: {11, {0, 1}} is spec 11 with
  // type 0 and count 1.
  GoodsConditionRows rows_;
  GoodsConditionPickParams params_;
  StandInWindows standIns_;
};

// Type 0 needs a count above 0 and type 2 a count above 1, with separate messages for 0 and for 1,
// while type 1 accepts 0. So {2, "1"} is refused and {2, "3"} is written back.
TEST_F(TradeGoodsSelectTest, SaveRefusesCountsWithoutMeaningAndWritesTheRows) {
  struct Case {
    int type;
    const wchar_t* count;
    const wchar_t* message;  // null: saved
  };
  const Case cases[] = {
      {0, L"0", L"货品数量等于或者小于0没有意义"},
      {2, L"0", L"货品数量等于或者小于0没有意义"},
      {2, L"1", L"货品数量小于1没有意义"},
      {1, L"0", nullptr},
      {2, L"3", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << qv::WideToUtf8(c.count));
    // Rows and both params are reset on each pass, because an accepted case leaves its own values
    // in these members and the next case would start from them.
    rows_ = {{11, {0, 1}}};
    params_.condition = 0;
    params_.onlyinclude = 0;
    const int result = RunPicker([&](htmlayout::CCoolWindow* w) {
      ASSERT_EQ(Ids(w), (std::vector<int>{11}));
      EXPECT_NE(Rows(w)[0].text().find(L"保温杯"), std::wstring::npos);
      SetRow(Rows(w)[0], c.type, c.count);
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_condition_type"), json::value(1)));
      EXPECT_TRUE(in::Check(Find(w, L"#chk_only_include"), true));
      // The expectation has to be in place before the click, as the box comes up while the save is
      // being handled.
      if (c.message) boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
      in::Click(Find(w, L"#btn_save"));
      qvview::Pump();
    });
    // A refused save must leave the caller's data as it was: the condition chosen in the window
    // was 1, yet params_ still holds 0.
    if (c.message) {
      EXPECT_NE(result, 1);
      EXPECT_EQ(params_.condition, 0);
      EXPECT_EQ(rows_[11].GoodsType, 0);
    } else {
      EXPECT_EQ(result, 1);
      EXPECT_EQ(params_.condition, 1);
      EXPECT_EQ(params_.onlyinclude, 1);
      EXPECT_EQ(rows_[11].GoodsType, c.type);
      EXPECT_EQ(rows_[11].GoodsCount, std::stoi(qv::WideToUtf8(c.count)));
    }
  }
}

// Spec 50 has no row in g_goods_goodsspec, so it brings the message and gets no line, while 11 and
// 12 are both listed. The fallback of -1 in the type check keeps a missing value apart from a real
// type 0.
TEST_F(TradeGoodsSelectTest, AnUnknownSkuStopsTheListAndOnlyIncludeTwoHidesTheCheckbox) {
  rows_ = {{11, {1, 2}}, {50, {0, 1}}, {12, {0, 1}}};
  params_.onlyinclude = 2;
  boxes_.ExpectMessageBox(win::IDOK).Text(L"存在无效的货品数据!");
  RunPicker([&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(Ids(w), (std::vector<int>{11, 12}));
    EXPECT_EQ(ElementValueInt(Rows(w)[0].find_first(L"[field=GoodsType]"), -1), 1);
    EXPECT_EQ(Find(w, L"#chk_only_include").get_attribute(L"style", L""), L"display:none");
  });
}

TEST_F(TradeGoodsSelectTest, CodesAddRowsAndDeletingTakesEffectEvenWhenCancelled) {
  struct Case {
    int type;
    const wchar_t* code;
    const wchar_t* message;  // null: added
    // The SpecID expected in the new last row, or 0 when the code must add nothing.
    int added;
  };
  // 690012 leads to spec 12 through g_goods_barcode, and CUP-R to spec 11 through SpecBarCode. The
  // code with an apostrophe must end in the ordinary not-found message, so the quote may not
  // disturb the lookup.
  const Case cases[] = {
      {0, L"   ", L"输入内容为空!", 0},
      {0, L"690012", nullptr, 12},
      {0, L"404", L"没有找到该条码对应的货品!", 0},
      {0, L"690013", L"暂不支持组合装筛选!", 0},
      {1, L"CUP-R", nullptr, 11},
      {1, L"PACK-1", L"暂不支持组合装筛选!", 0},
      {1, L"O'Neil", L"未找到对应货品!", 0},
  };
  // Both addable specs are already in the block, so the two successful codes also show that a
  // repeated spec gets a second row.
  rows_ = {{11, {0, 1}}, {12, {0, 1}}};
  const int result = RunPicker([&](htmlayout::CCoolWindow* w) {
    for (const Case& c : cases) {
      SCOPED_TRACE(qv::WideToUtf8(c.code));
      const std::size_t before = Rows(w).size();
      if (c.message) boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
      AddCode(w, c.type, c.code);
      if (c.added) {
        // An assertion that stops the step, because back() on the next line needs a row to exist.
        ASSERT_EQ(Rows(w).size(), before + 1);
        EXPECT_EQ(Rows(w).back().get_attribute_int(L"rec_id", 0), c.added);
        EXPECT_EQ(ElementValueText(Find(w, L"#edt_addgoods_inputcode"), L""), L"");
        EXPECT_EQ(Find(w, L"#goods_list").get_attribute(L"changed", L""), L"true");
      } else {
        EXPECT_EQ(Rows(w).size(), before);
      }
    }
    // Deleting without a checked row says so; a checked row leaves the block at once.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要删除的货品");
    in::Click(Find(w, L"#btn_del_goods"));
    qvview::Pump();
    // The check attribute is what marks a row for deletion. The list is 11, 12, 12, 11 at this
    // point, and removing the first row leaves 12, 12, 11.
    Rows(w)[0].set_attribute(L"check", L"1");
    in::Click(Find(w, L"#btn_del_goods"));
    qvview::Pump();
    EXPECT_EQ(Ids(w), (std::vector<int>{12, 12, 11}));
  });
  // Nothing was saved, yet key 11 is gone from the caller's map. The delete took it out although a
  // second row for 11 was still on display.
  EXPECT_NE(result, 1);
  EXPECT_EQ(rows_.count(11), 0u);
  EXPECT_EQ(rows_.count(12), 1u);
}

TEST_F(TradeGoodsSelectTest, ThePickerAddsTheChosenSkusInItsOrder) {
  standIns_.Register("GoodsSpecMultipleSelectWindow", 1, [](const StandInRun&, void* p) {
    *static_cast<SpecPickParams*>(p)->SpecVector = {12, 11};
  });
  const int result = RunPicker([&](htmlayout::CCoolWindow* w) {
    in::Click(Find(w, L"#btn_new_goods"));
    qvview::Pump();
    EXPECT_EQ(Ids(w), (std::vector<int>{12, 11}));
    SetRow(Rows(w)[0], 1, L"2");
    in::Click(Find(w, L"#btn_save"));
    qvview::Pump();
  });
  EXPECT_EQ(result, 1);
  ASSERT_EQ(rows_.size(), 2u);
  EXPECT_EQ(rows_[12].GoodsType, 1);
  EXPECT_EQ(rows_[12].GoodsCount, 2);
  // Row 11 was never edited, so this is the count a newly added row starts with.
  EXPECT_EQ(rows_[11].GoodsCount, 1);
}

}  // namespace
}  // namespace qvtest
