// The supplier picker: a choice writes "data" and ends with 1; every other end
// leaves "data" alone.
#include "settings/cfg_provider/provider_window.h"

#include "settings_fixture.h"

using htmlayout::dom::element;
namespace in = htmlayout::input;

namespace qvtest {
namespace {

// Runs "ProviderWindow" modally on three seeded suppliers and compares both its result and the
// JSON map passed in. Param builds the request with "data" at 0, each test acts inside the open
// window, and the map is read after the modal call returns, because the window writes its answer
// into that same object.
class ProviderTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    // The blocked supplier 12 is seeded because the picker must still list it and let it be
    // chosen. The base SetUp has to run first, since it creates this table.
    db_.Exec(R"(insert into g_cfg_providerlist(ProviderID, ProviderName, bBlockUp) values
                (5, '甲供应商', 0), (12, '停用供应商', 1), (7, '乙供应商', 0);)");
  }
  static json::value Param() {
    json::value m = json::value::make_map();
    m.set_item("type", json::value(L"GetProviderID"));
    m.set_item("data", json::value(0));
    return m;
  }
};

TEST_F(ProviderTest, ChosenSupplierAndEveryOtherEnd) {
  struct Case {
    const char* how;
    std::function<void(htmlayout::CCoolWindow*)> act;
    int result;
    int data;
  } cases[] = {
      {"double click", [](htmlayout::CCoolWindow* w) { in::DoubleClick(RowWith(Find(w, L"#provider_list"), L"乙供应商")); },
       1, 7},
      {"row and ok",
       [](htmlayout::CCoolWindow* w) {
         in::Click(RowWith(Find(w, L"#provider_list"), L"停用供应商"));
         in::Click(Find(w, L"#btn_ok"));
       },
       1, 12},
      {"cancel",
       [](htmlayout::CCoolWindow* w) {
         // Selecting a row before cancelling shows that selection alone does not write "data".
         in::Click(RowWith(Find(w, L"#provider_list"), L"甲供应商"));
         in::Click(Find(w, L"#btn_cancel"));
       },
       2, 0},
      {"closed", [](htmlayout::CCoolWindow* w) { win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0); }, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    json::value m = Param();
    std::wstring caption;
    const int result = Run("ProviderWindow", &m, [&](htmlayout::CCoolWindow* w) {
      caption = win::GetWindowTextW(w->hwnd());
      c.act(w);
    });
    EXPECT_EQ(caption, L"选择供货商");
    // Only "is it 1" is compared, so cancel's 2 and close's 0 stand for any result other than 1.
    EXPECT_EQ(result == 1, c.result == 1) << result;
    EXPECT_EQ(m.get_item("data").get(-1), c.data);
    EXPECT_EQ(m.get_item("type").to_string(), L"GetProviderID");
  }
}

TEST_F(ProviderTest, OkWithoutARowAsksForOne) {
  json::value m = Param();
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择供货商!");
  const int result = Run("ProviderWindow", &m, [](htmlayout::CCoolWindow* w) {
    in::Click(Find(w, L"#btn_ok"));
    win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  });
  EXPECT_NE(result, 1);
  EXPECT_EQ(m.get_item("data").get(-1), 0);
}

TEST_F(ProviderTest, AnotherRequestIsRefused) {
  json::value m = Param();
  m.set_item("type", json::value(L"GetCustomerID"));
  boxes_.ExpectMessageBox(win::IDOK).Text(L"无效的传入参数！");
  PostGuiTask([] {});
  // Run is bypassed because its posted task would act on an open window, and a refused request
  // offers none to act on.
  EXPECT_NE(RunWindowModalByName("ProviderWindow", owner, &m, nullptr), 1);
  EXPECT_EQ(m.get_item("data").get(-1), 0);
}

}  // namespace
}  // namespace qvtest
