// The "数据导入" chooser: the chosen kind's registered import runs with the dialog as
// its owner, kinds without one cannot be chosen, and failures leaving an import get
// the network message.
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>

#include "services/list_import/import_entries.h"
#include "tests/settings/settings_fixture.h"

namespace {

namespace in = htmlayout::input;
using ListImport::ImportEntry;
using qvtest::Find;

// Swaps the registered imports for fakes that count their calls and note their owner window, then
// clicks through the chooser and compares the counts. Both arrays are indexed by kind, 1 to 13,
// with slot 0 unused. They are global because the fakes are free functions with no object to hold
// state, so SetUp clears them before each test.
std::array<int, 14> g_calls{};
std::array<win::HWND, 14> g_owners{};

// One instance per kind, so a raised count shows exactly which kind's import ran.
template <int Kind>
void Fake(win::HWND owner) {
  ++g_calls[Kind];
  g_owners[Kind] = owner;
  // Thrown after the counting, so a failed run still shows in g_calls.
  if (Kind == ListImport::kImportProviderGoods) throw std::runtime_error("lost");
}

class ImportInfoTest : public qvtest::SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    // The registry outlives the test, so its entries are kept here and put back in TearDown.
    for (int k = 1; k <= 13; ++k) saved_[k] = ListImport::FindImportEntry(k);
    g_calls.fill(0);
    g_owners.fill(nullptr);
    // Kinds 5, 6, 8, 9 and 13 have no import here.
    const ImportEntry fakes[14] = {nullptr,  &Fake<1>, &Fake<2>, &Fake<3>,  &Fake<4>,  nullptr,   nullptr,
                                   &Fake<7>, nullptr,  nullptr,  &Fake<10>, &Fake<11>, &Fake<12>, nullptr};
    // Null entries are registered as well, which clears an import that a kind without a fake might
    // already have.
    for (int k = 1; k <= 13; ++k) ListImport::RegisterImportEntry(k, fakes[k]);
  }
  void TearDown() override {
    for (int k = 1; k <= 13; ++k) ListImport::RegisterImportEntry(k, saved_[k]);
    SettingsTest::TearDown();
  }
  ImportEntry saved_[14] = {};
};

TEST_F(ImportInfoTest, TheChosenKindRunsItsImportEachTime) {
  std::wstring caption;
  std::vector<int> enabled;
  win::HWND dialog = nullptr;
  const int result = Run("ImportInfoWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    dialog = w->hwnd();
    caption = win::GetWindowTextW(w->hwnd());
    for (const auto& o : Find(w, L"#search_style").select_all(L"option"))
      if (!o.get_state(htmlayout::STATE_DISABLED)) enabled.push_back(o.get_attribute_int(L"value", 0));

    in::Click(Find(w, L"#btn_import"));
    EXPECT_EQ(g_calls, (std::array<int, 14>{})) << "nothing chosen, nothing runs";

    // 11 is left out because its fake throws and needs a message box expected first.
    for (int k : {1, 2, 3, 4, 7, 10, 12}) {
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#search_style"), json::value(k))) << k;
      in::Click(Find(w, L"#btn_import"));
    }
    // 12 was chosen last, so it runs again and ends with a count of 2.
    in::Click(Find(w, L"#btn_import"));  // the dialog stays with its choice

    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络错误，请重试");
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#search_style"), json::value(11)));
    in::Click(Find(w, L"#btn_import"));

    for (int k : {5, 6, 8, 9, 13})
      EXPECT_FALSE(in::ChooseOption(Find(w, L"#search_style"), json::value(k))) << k;
    // The choice is still 11, so the click below repeats the failing import and raises a second
    // box.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络错误，请重试");
    in::Click(Find(w, L"#btn_import"));
    EXPECT_EQ(g_calls[11], 2) << "a disabled option leaves the choice as it was";
    in::Click(Find(w, L".btn_cancel"));
  });
  EXPECT_EQ(result, 2) << "取消 closes the dialog";
  EXPECT_EQ(caption, L"选择导入类型");
  EXPECT_EQ(enabled, (std::vector<int>{1, 2, 3, 4, 7, 10, 11, 12}));
  EXPECT_EQ(g_calls, (std::array<int, 14>{0, 1, 1, 1, 1, 0, 0, 1, 0, 0, 1, 2, 2, 0}));
  EXPECT_EQ(g_owners[10], dialog);
  EXPECT_EQ(RequestCount(), 0u) << "the dialog itself empties no table";
}

}  // namespace
