// Gift strategies on the gallery's screen as a new user meets them: 设  置 > 策略设置 >
// 赠品策略 opened by clicks with the demo strategies listed, the editor of a demo
// strategy with its three boxes workable and 保存 in view, and each picker it opens.
#include "window_gallery_fixture.h"

namespace qvgallery {
namespace {

htmlayout::CCoolWindow* Active(const char* name) {
  auto* w = reinterpret_cast<htmlayout::CCoolWindow*>(
      win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
  return w && GetWindowRegistryName(w) == name ? w : nullptr;
}

class WindowGalleryGifts : public WindowGallery {
 protected:
  std::vector<std::string> Look(htmlayout::CCoolWindow* w, const std::string& name) {
    const win::HWND h = w->hwnd();
    WaitForData(h, w->root());
    std::filesystem::create_directories(Folder());
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / (name + ".png")).wstring()));
    return ViewRules(h, name);
  }
  // Runs `act` on the dialog `name` once it is the active window, then closes it.
  static void WhenOpen(const char* name, std::function<void(htmlayout::CCoolWindow*)> act, bool* seen) {
    PostGuiTask([name, act, seen] {
      htmlayout::CCoolWindow* w = nullptr;
      qvdisplay::RunUntil([&] { return (w = Active(name)) != nullptr; }, kWait);
      if (!w) return;
      *seen = true;
      act(w);
      if (win::IsWindow(w->hwnd())) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
    });
  }
};

TEST_F(WindowGalleryGifts, TheTabFromTheMenuAndTheEditorWithItsPickers) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  CBaseWindow* tab = OpenByClicks(main, {L"#li_setting", L"#li_strategy", L"#li_m_giftsetting"}, "GiftSettingWindow");
  ASSERT_NE(tab, nullptr);
  const element list = tab->root().find_first(L"#setting_list");
  ASSERT_TRUE(list);
  EXPECT_GT(list.get_attribute_int(L"total_count_value", 0), 70);
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(tab->hwnd(), (Folder() / "GiftSettingWindow-tab.png").wstring()));
  for (const std::string& b : ViewRules(tab->hwnd(), "GiftSettingWindow-tab")) ADD_FAILURE() << b;

  // The strategy by bought goods: its rows and the count's goods are read by the editor.
  htmlayout::input::TypeText(tab->root().find_first(L"#edt_search"), L"买T恤和牛仔裤");
  htmlayout::input::Click(tab->root().find_first(L"#btn_search"));
  qvview::Pump();
  WaitForData(tab->hwnd(), tab->root());
  const element row = list.find_first(L"tr[rec_id='38407']");
  ASSERT_TRUE(row);
  htmlayout::input::Click(row);
  qvview::Pump();

  struct Picker {
    const wchar_t* button;
    const char* window;
  } pickers[] = {
      {L"#btn_add_spec", "GoodsSpecMultipleSelectWindow"}, {L"#btn_add_goods2", "GoodsSelectWindow"},
      {L"#btn_add_giftspec1", "GoodsSpecMultipleSelectWindow"}, {L"#btn_add_fit2", "GoodsFitSelectWindow"},
      {L"#btn_add_class", "GoodsClassWindow"}, {L"#btn_add_brand", "GoodsBrandWindow"},
  };
  bool seen = false;
  std::vector<std::string> broken;
  std::wstring goods, saveAt;
  WhenOpen(
      "GiftSettingEditWindow",
      [&](htmlayout::CCoolWindow* w) {
        for (const std::string& b : Look(w, "GiftSettingEditWindow-38407")) broken.push_back(b);
        goods = w->root().find_first(L"[field=GoodsName2]").get_value().to_string();
        saveAt = qv::Utf8ToWide(InView(w->hwnd(), w->root().find_first(L"#btn_save"),
                                       "e.getBoundingClientRect().bottom <= window.innerHeight"));
        // Each box takes a click: a flag of the first, a condition of the second, a
        // count of the third.
        for (const wchar_t* box : {L"[field=bBlockup]", L"[field=bAmount]"}) {
          EXPECT_TRUE(htmlayout::input::Check(w->root().find_first(box), true)) << qv::WideToUtf8(box);
          qvview::Pump();
        }
        EXPECT_TRUE(htmlayout::input::TypeText(w->root().find_first(L"[field=GiftGoodsCount2]"), L"3"));
        // The gifts box, scrolled to as a user would, within the rules too.
        std::string scrolled;
        qvdisplay::RunViewScript(w->hwnd(), "String(document.querySelector('#gift_setting_new').scrollTop = 100000)",
                                 &scrolled);
        for (const std::string& b : Look(w, "GiftSettingEditWindow-38407-gifts")) broken.push_back(b);
        for (const Picker& p : pickers) {
          bool opened = false;
          WhenOpen(
              p.window,
              [&](htmlayout::CCoolWindow* picker) {
                for (const std::string& b : Look(picker, std::string("GiftSettingEditWindow-") + p.window))
                  broken.push_back(std::string(p.window) + ": " + b);
              },
              &opened);
          htmlayout::input::Click(w->root().find_first(p.button));
          qvview::Pump();
          EXPECT_TRUE(opened) << p.window;
        }
      },
      &seen);
  htmlayout::input::Click(tab->root().find_first(L"#btn_mdy"));
  qvview::Pump();
  EXPECT_TRUE(seen);
  EXPECT_EQ(goods, L"牛仔裤");
  EXPECT_EQ(saveAt, L"true");
  for (const std::string& b : broken) ADD_FAILURE() << b;
  CloseAll();
}

}  // namespace
}  // namespace qvgallery
