// The logistics and interface authorisations on the gallery's screen, opened from the
// menu or their opener as a new user would: every e-waybill form of the demo companies,
// the coverage of a district, the not commonly used companies and the outer systems.
#include "services/trade_utils/order_dialog_params.h"
#include "window_gallery_fixture.h"

namespace qvgallery {
namespace {

// Holds the dialog step the tests below share. A test arms it before the action that opens the
// dialog, and reads the results once that action has returned.
class WindowGalleryLogistics : public WindowGallery {
 protected:
  // Checks the dialog `name` that the next step opens, then runs `then` in it (or closes it).
  static void InDialog(const std::string& name, const std::string& what, std::vector<std::string>& broken,
                       bool& seen, std::function<void(htmlayout::CCoolWindow*)> then = {}) {
    // The names and `then` are copied into the callback, but `broken` and `seen` are held by
    // reference. They must therefore be locals that outlive the dialog, and `seen` stays false if
    // it never opens.
    qvtest::WhenWindowOpens(name, [=, &broken, &seen](htmlayout::CCoolWindow* box) {
      seen = true;
      WaitForData(box->hwnd(), box->root());
      std::filesystem::create_directories(WindowGallery::Folder());
      // `what` keeps pictures of one window apart: the first form below is saved as
      // LogisticAuthorizeWindow-38701.png.
      qvdisplay::SaveWindowSnapshot(box->hwnd(),
                                    (WindowGallery::Folder() / (name + "-" + what + ".png")).wstring());
      for (const std::string& b : WindowGallery::ViewRules(box->hwnd(), name + " " + what))
        broken.push_back(b);
      // A given `then` takes over the closing as well, so each one has to post WM_CLOSE itself or
      // the dialog stays open.
      if (then)
        then(box);
      else
        win::PostMessageW(box->hwnd(), win::WM_CLOSE, 0, 0);
    }, kWait);
  }
};

TEST_F(WindowGalleryLogistics, EveryEWaybillFormOfTheDemoCompaniesIsReadable) {
  std::vector<std::string> broken;
  // Both ends are included, so thirteen forms are opened. `seen` starts afresh for each, which
  // lets a form that fails to open be reported by its own id.
  for (int id = 38701; id <= 38713; ++id) {
    bool seen = false;
    InDialog("LogisticAuthorizeWindow", std::to_string(id), broken, seen);
    RunWindowModalByName("LogisticAuthorizeWindow", nullptr, &id, nullptr);
    EXPECT_TRUE(seen) << id;
  }
  for (const std::string& b : broken) ADD_FAILURE() << b;
  // The message is built only when the check fails, so front() is never called on an empty list.
  EXPECT_TRUE(boxes_.boxes.empty()) << qv::WideToUtf8(boxes_.boxes.front());
  CloseAll();
}

// 合作物流公司 > a company > 物流公司授权, and from the PDD form its 物流地址.
TEST_F(WindowGalleryLogistics, TheLogisticsCatalogueOpensTheAuthorisationAndItsAddress) {
  json::value m = json::value::make_map();
  m.set_item("Type", json::value(4));
  m.set_item("bGetData", json::value(0));
  std::vector<std::string> broken;
  bool catalogue = false, authorize = false, address = false;
  qvtest::WhenWindowOpens("BaseSettingWindow", [&](htmlayout::CCoolWindow* list) {
    catalogue = true;
    WaitForData(list->hwnd(), list->root());
    const element row = list->root().find_first(L"#displaylist tr[rec_id='38710']");
    // The failure goes through `broken` so the list can still be closed; returning without the
    // close would leave the modal run below waiting.
    if (!row) {
      broken.push_back("no company 38710 in the catalogue");
      win::PostMessageW(list->hwnd(), win::WM_CLOSE, 0, 0);
      return;
    }
    htmlayout::input::Click(row);
    // The steps nest as the windows do: each inner dialog is armed before the click that opens it,
    // because it may appear while that click is still being handled.
    InDialog("LogisticAuthorizeWindow", "from-catalogue", broken, authorize,
             [&](htmlayout::CCoolWindow* form) {
               InDialog("LogisticAddressWindow", "38710", broken, address);
               htmlayout::input::Click(form->root().find_first(L"#btn_pdd"));
               // Posted rather than sent, so the close waits in the queue until the form's message
               // loop takes it up.
               win::PostMessageW(form->hwnd(), win::WM_CLOSE, 0, 0);
             });
    htmlayout::input::Click(list->root().find_first(L"#btn_logistic_authorize"));
    win::PostMessageW(list->hwnd(), win::WM_CLOSE, 0, 0);
  }, kWait);
  RunWindowModalByName("BaseSettingWindow", nullptr, &m, nullptr);
  EXPECT_TRUE(catalogue);
  EXPECT_TRUE(authorize);
  EXPECT_TRUE(address);
  for (const std::string& b : broken) ADD_FAILURE() << b;
  EXPECT_TRUE(boxes_.boxes.empty()) << qv::WideToUtf8(boxes_.boxes.front());
  CloseAll();
}

TEST_F(WindowGalleryLogistics, TheCoverageOfADemoDistrictIsReadable) {
  LogisticCoverParams p;
  p.RegionID = 110105;
  p.LogisticID = 2;
  p.RegionName = L"北京市朝阳区";
  std::vector<std::string> broken;
  bool seen = false;
  std::size_t rows = 0;
  InDialog("LogisticCoverWindow", "110105", broken, seen, [&](htmlayout::CCoolWindow* w) {
    // Counted while the window is open, as its elements can't be read after the modal run ends. If
    // the dialog never opens, `rows` stays 0 and the lower bound fails too.
    rows = w->root().select_all(L"#cover_list tr[rec_id]").size();
    win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  });
  RunWindowModalByName("LogisticCoverWindow", nullptr, &p, nullptr);
  EXPECT_TRUE(seen);
  EXPECT_GE(rows, 3u);
  for (const std::string& b : broken) ADD_FAILURE() << b;
  CloseAll();
}

// 设  置 > 设置不常用物流 and 设  置 > 授权 > 接口授权 with its editor.
TEST_F(WindowGalleryLogistics, TheSettingsMenuOpensCommonlyUsedAndInterfaceAuthorisations) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  // Stops the test here, as a null from a failed open or a window of another type would be
  // dereferenced below.
  ASSERT_NE(main, nullptr);
  qvdisplay::Flush(true);
  std::vector<std::string> broken;
  bool used = false, list = false, editor = false;
  std::size_t companies = 0;
  InDialog("LogisticCommonlyUsed", "menu", broken, used, [&](htmlayout::CCoolWindow* w) {
    companies = w->root().select_all(L"#commonly_used tr[data-LogisticID]").size();
    win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  });
  ASSERT_TRUE(main->OpenMenuItem(main->root().find_first(L"#li_setting #li_m_logistic_commonly_used")));
  InDialog("InterfaceAuthorize", "menu", broken, list, [&](htmlayout::CCoolWindow* w) {
    const element row = w->root().find_first(L"#tab_authorize_list tr[rec_id='38701']");
    if (!row) {
      broken.push_back("no demo U8 authorisation");
      win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
      return;
    }
    htmlayout::input::Click(row);
    // No `then` is passed, so the editor is closed by InDialog itself, while the list around it
    // posts its own close.
    InDialog("InterfaceWarehouse", "u8", broken, editor);
    htmlayout::input::Click(w->root().find_first(L"#btn_modify"));
    win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  });
  ASSERT_TRUE(main->OpenMenuItem(main->root().find_first(L"#li_setting #li_m_interface_authorize")));
  EXPECT_TRUE(used);
  EXPECT_TRUE(list);
  EXPECT_TRUE(editor);
  // Like the flags, the count is filled inside the callback, so it is compared only after both
  // menu items have run.
  EXPECT_GT(companies, 10u);
  for (const std::string& b : broken) ADD_FAILURE() << b;
  EXPECT_TRUE(boxes_.boxes.empty()) << qv::WideToUtf8(boxes_.boxes.front());
  CloseAll();
}

}  // namespace
}  // namespace qvgallery
