// The unique-code picker and the arrival registration window on the private MariaDB
// with the demo codes, driven as a worker would: a code is never added twice, an
// empty selection keeps the picker open, a missing parameter block is told; and a
// registration loses to another workstation that registered one listed code first.
// Rows changed here are put back (the area shares one database).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "goods/picker_fixture.h"
#include "services/trade_utils/order_dialog_params.h"
#include "support/class_tree_checks.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class FuturesUcodeWindowsOnServer : public PickerOnServer {
 protected:
  void TearDown() override {
    s_ << "UPDATE g_goods_ucode SET bArrive=0 WHERE Ucode IN ('UC78006-01','UC78006-02','UC78006-03')";
    s_ << "DELETE FROM g_goods_ucode_log WHERE Ucode LIKE 'UC78006-%'";
    PickerOnServer::TearDown();
  }
  std::string One(const std::string& sql) {
    const std::vector<std::string> c = Column(sql);
    return c.empty() ? std::string() : c[0];
  }
  void ExpectBox(const std::wstring& text) {
    boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(text);
  }
  static element CodeRow(htmlayout::CCoolWindow* w, const wchar_t* list, const std::wstring& code,
                         const wchar_t* attr = L"data-UCode") {
    for (const element& r : Find(w, list).select_all(L":root > tr"))
      if (r.get_attribute(attr, L"") == code) return r;
    return element();
  }
  // A scan: the text, then Enter, which presses the input's default button.
  static void Scan(htmlayout::CCoolWindow* w, const wchar_t* text) {
    ASSERT_TRUE(in::SetEditValue(Find(w, L"#edit_ucode"), text));
    in::Key(*w->root().document(), htmlayout::VK_RETURN);
    qvview::Pump();
  }
  static std::size_t Count(htmlayout::CCoolWindow* w, const wchar_t* list) {
    return Find(w, list).select_all(L":root > tr:not(.header)").size();
  }
};

TEST_F(FuturesUcodeWindowsOnServer, PickerAddsEachCodeOnceAndSavesOnlyAFilledSelection) {
  UcodePickParams pick;
  pick.codes = {L"old"};
  const int result = Run("TradeQhAddUcode", &pick, [&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(in::ChooseOption(Find(w, L"#sel_search_type"), json::value(2)));
    Type(w, L"#edit_keyword", L"QH78001");
    in::Click(Find(w, L"#btn_search"));
    qvview::Pump();
    EXPECT_EQ(Find(w, L"#ucode_list").select_all(L":root > tr[data-UCode]").size(), 10u);

    // Saving nothing keeps the dialog.
    ExpectBox(L"已选择的唯一码列表为空!");
    in::Click(Find(w, L"#btn_save"));
    qvview::Pump();
    EXPECT_EQ(w->ModalResult, -1);

    const element first = CodeRow(w, L"#ucode_list", L"UC78001-01");
    ASSERT_TRUE(first);
    in::Click(first);
    in::Click(CodeRow(w, L"#ucode_list", L"UC78001-02"), htmlayout::CONTROL_KEY_PRESSED);
    qvview::Pump();
    DoubleClick(CodeRow(w, L"#ucode_list", L"UC78001-02"));
    EXPECT_EQ(Count(w, L"#select_list"), 2u);
    // Again by double click: told, nothing added.
    ExpectBox(L"列表已经添加该唯一码，请确认后重试!");
    DoubleClick(CodeRow(w, L"#ucode_list", L"UC78001-02"));
    // By the menu with the same two and a third ticked: only the third is added.
    in::Click(CodeRow(w, L"#ucode_list", L"UC78001-03"), htmlayout::CONTROL_KEY_PRESSED);
    qvview::Pump();
    Menu(w, CodeRow(w, L"#ucode_list", L"UC78001-03"), L"#mnu_add");
    EXPECT_EQ(Count(w, L"#select_list"), 3u);
    in::Click(Find(w, L"#btn_save"));
    qvview::Pump();
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(pick.codes, (std::vector<std::wstring>{L"UC78001-01", L"UC78001-02", L"UC78001-03"}));

  // Without its parameter block the picker says so and closes.
  ExpectBox(L"无效的界面参数传递,请重新打开该界面!");
  EXPECT_EQ(Run("TradeQhAddUcode", nullptr), 2);
}

TEST_F(FuturesUcodeWindowsOnServer, PickerBrandTakesItsChildBrandAndWaitsForAKeyword) {
  UcodePickParams pick;
  Run("TradeQhAddUcode", &pick, [&](htmlayout::CCoolWindow* w) {
    const element brands = Find(w, L"#sel_brand");
    EXPECT_EQ(OptionPlace(brands, 78000), "期货潮牌<");
    EXPECT_EQ(OptionPlace(brands, 78001), "期货潮牌童装<78000") << "a sub-brand under its father";
    EXPECT_EQ(OptionPlace(brands, -1), "无品牌<");
    ASSERT_TRUE(in::ChooseOption(Find(w, L"#sel_brand"), json::value(78000)));
    qvview::Pump();
    // A brand alone does not search.
    in::Click(Find(w, L"#btn_search"));
    qvview::Pump();
    const std::wstring all = GetCtrlText(w, "#total_count");
    ASSERT_TRUE(in::ChooseOption(Find(w, L"#sel_search_type"), json::value(3)));
    Type(w, L"#edit_keyword", L"690780000000");
    in::Click(Find(w, L"#btn_search"));
    qvview::Pump();
    EXPECT_EQ(GetCtrlText(w, "#total_count"), L"40") << "all codes: " << qv::WideToUtf8(all);
    in::Click(Find(w, L"#btn_search_cancel"));
    qvview::Pump();
    EXPECT_EQ(GetCtrlText(w, "#total_count"), all);
    EXPECT_EQ(GetCtrlInt(w, "#sel_brand", -5), 0);
  });
}

// Confirming locks the scan and the button reads "继续登记"; pressing it then starts over
// with an empty list under "确认登记".
TEST_F(FuturesUcodeWindowsOnServer, ConfirmedRegistrationContinuesWithAnEmptyList) {
  Run("TradeQhPAUcodeRegWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Scan(w, L"UC78006-03");
    ExpectBox(L"登记成功");
    in::Click(Find(w, L"#btn_save"));
    qvview::Pump();
    EXPECT_EQ(One("SELECT bArrive FROM g_goods_ucode WHERE Ucode='UC78006-03'"), "1");
    EXPECT_EQ(Find(w, L"#btn_save").text(), L"继续登记");
    EXPECT_TRUE(Find(w, L"#edit_ucode").get_state(htmlayout::STATE_DISABLED));
    in::Click(Find(w, L"#btn_save"));
    qvview::Pump();
    EXPECT_EQ(Find(w, L"#btn_save").text(), L"确认登记");
    EXPECT_EQ(Count(w, L"#ucode_detail"), 0u);
    EXPECT_FALSE(Find(w, L"#edit_ucode").get_state(htmlayout::STATE_DISABLED));
  });
}

TEST_F(FuturesUcodeWindowsOnServer, RegistrationLosesToAnotherWorkstationAndWritesNothing) {
  Run("TradeQhPAUcodeRegWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    for (const wchar_t* code : {L"UC78006-01", L"UC78006-02", L"UC78006-01"}) Scan(w, code);
    EXPECT_EQ(Count(w, L"#ucode_detail"), 2u);
    EXPECT_EQ(GetCtrlText(w, "#goodstotalcount"), L"2");
    ExpectBox(L"唯一码已经登记");
    Scan(w, L"UC78006-04");

    // Another workstation registers one of them first.
    s_ << "UPDATE g_goods_ucode SET bArrive=1 WHERE Ucode='UC78006-02'";
    ExpectBox(L"唯一码登记状态已改变，请确认后重试！");
    in::Click(Find(w, L"#btn_save"));
    qvview::Pump();
    EXPECT_EQ(One("SELECT bArrive FROM g_goods_ucode WHERE Ucode='UC78006-01'"), "0");
    EXPECT_EQ(One("SELECT COUNT(1) FROM g_goods_ucode_log WHERE Ucode LIKE 'UC78006-%'"), "0");
    EXPECT_EQ(Count(w, L"#ucode_detail"), 2u);
  });
}

}  // namespace
}  // namespace qvtest
