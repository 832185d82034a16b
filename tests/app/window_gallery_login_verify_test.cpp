// The login's phone verification on the gallery's screen, opened as the login window
// opens it on a held-back login: the two demo phones of zhangmin, masked, with the
// send button, the code field and both buttons in view.
#include "window_gallery_fixture.h"

namespace qvgallery {
namespace {

class WindowGalleryLoginVerify : public WindowGallery {};

TEST_F(WindowGalleryLoginVerify, ThePhonesOfTheHeldBackLoginAreOfferedMasked) {
  std::vector<std::string> broken;
  std::vector<std::wstring> offered;
  bool seen = false;
  qvtest::WhenWindowOpens("LoginPhoneVerfityWindow", [&](htmlayout::CCoolWindow* w) {
    seen = true;
    WaitForData(w->hwnd(), w->root());
    for (const element& o : w->root().find_first(L"#vertify_phone > popup").select_all(L"option"))
      offered.push_back(o.text());
    std::filesystem::create_directories(Folder());
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(w->hwnd(), (Folder() / "LoginPhoneVerfityWindow.png").wstring()));
    broken = ViewRules(w->hwnd(), "LoginPhoneVerfityWindow-phones");
    win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  }, kWait);
  wchar_t phones[] = L"138****0002,139****0002";
  RunWindowModalByName("LoginPhoneVerfityWindow", nullptr, phones, nullptr);
  EXPECT_TRUE(seen);
  EXPECT_EQ(offered, (std::vector<std::wstring>{L"138****0002", L"139****0002"}));
  for (const std::string& b : broken) ADD_FAILURE() << b;
}

}  // namespace
}  // namespace qvgallery
