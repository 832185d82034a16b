// The base commands every window inherits: the list header menu (column chooser,
// saving and resetting column widths, copying selected cells), its guard, and the
// picture preview.
#include <gtest/gtest.h>
#include <soci/soci.h>

#include "app/base/base_window.h"
#include "app/base/validation.h"
#include "app/core/named_objects.h"
#include "app/registry/window_classes.h"
#include "base_window_fixture.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/thread_session.h"
#include "platform/win/clipboard.h"
#include "platform/win/dialogs.h"
#include "support/win_responder.h"

using htmlayout::dom::element;
namespace in = htmlayout::input;
using namespace htmlayout;

namespace {

// Opens a small list window on a page held in memory, clicks the header menu items as a user
// would, and checks what reached the database, the timed object cache, the clipboard or a message
// box. The list carries a fake handler that answers the "sql" and "refresh" calls, so the key held
// in that fake decides which list the commands act for. Saving and resetting work through the
// SQLite session registered for the thread. A message box has to be scripted before the click that
// raises it. The preview test skips the menu and hands mouse events straight to the window.
const char* kListPage = R"(<html><head><style>
tr.header { context-menu: selector(#hdr_menu) }
#popup_picture_preview { width: 100px; height: 60px; foreground-image: url(zoom.png); foreground-position: right top }
</style></head><body>
<table class="listview" id="list">
<tr class="header"><th hf="GoodsNO" style="width:80px">编号</th><th hf="GoodsName" style="width:120px">名称</th><th>x</th>
<menu id="hdr_menu"><li class="tab_head_config">选择列...</li><li class="tab_head_save_lo">保存布局</li>
<li class="tab_head_reset_lo">重置布局</li><li class="tab_head_copy">复制拖拽选中内容</li></menu></tr>
<tr rowdragchecked><td dragchecked>A1</td><td dragchecked>货品"1"</td></tr>
<tr><td dragchecked>not selected</td></tr>
<tr rowdragchecked><td dragchecked data_type="integer">2</td><td>skip</td><td dragchecked>B2</td></tr>
</table>
<div id="popup_picture_preview"><img src="pic/a.png" pic_thumbnail="pic/a_small.png"></div>
</body></html>)";

// Adds nothing but its registration, so the commands exercised here are the inherited ones.
class CListWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration() {
    // Returned by reference, so the record has to outlive the call; the static is built on the
    // first call. Its page path must match a key given to ServePages.
    static const WindowClassRegistration r{
        "QvListWindow", "CListWindow", L"test/list.html", L"列表", 800, 600, 0x13CF0000, 0x13CF0000, 0};
    return r;
  }
};
QV_REGISTER_WINDOW(CListWindow);

// Stands in for the column chooser.
class CFakeColumnChooser : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration() {
    static const WindowClassRegistration r{"TabHeaderConfig",
                                           "CFakeColumnChooser",
                                           L"test/chooser.html",
                                           L"选择列",
                                           260,
                                           320,
                                           0x92C80000,
                                           0x92C80000,
                                           0};
    return r;
  }
  // Static because the window closes itself, and the test reads these values after the click
  // without holding an instance.
  static inline std::wstring tableId;
  static inline win::HWND owner = nullptr;
  void OnCreate(void* param) override {
    // The opener passes the list element itself as the untyped parameter; anything else would make
    // this cast invalid.
    tableId = static_cast<element*>(param)->get_attribute(L"id", L"");
    owner = win::GetWindow(hwnd(), win::GW_OWNER);
    // Queued, so that the close runs after OnCreate has returned rather than in the middle of
    // creation.
    PostGuiTask([this] { CloseWithResult(this, 1); });
  }
};
QV_REGISTER_WINDOW(CFakeColumnChooser);

// The db-list methods the commands call.
struct FakeDbList : event_handler {
  FakeDbList() : event_handler(HANDLE_METHOD_CALL) {}
  std::string key;
  int refreshed = 0;
  bool handle_method_call(element, METHOD_PARAMS& p) override {
    // The parameters are an XCALL_PARAMS only when the id is XCALL, so this test has to come
    // before the downcast.
    if (p.methodID != XCALL) return false;
    auto& x = static_cast<XCALL_PARAMS&>(p);
    if (x.method_name == "sql") {
      // Read at the time of the call, so a test switches lists by assigning key between clicks.
      x.retval = json::value(key);
      return true;
    }
    if (x.method_name == "refresh") return ++refreshed, true;
    return false;
  }
};

// Carries no data; the tests only ask whether the cache still holds an object under the name.
struct Marker : CCacheItem {};

class ListHeaderCommands : public qvtest::BaseWindowTest {
 protected:
  void SetUp() override {
    BaseWindowTest::SetUp();
    // The pages must be in place before the window opens, because it loads its page from here.
    ServePages({{L"test/list.html", kListPage}, {L"test/chooser.html", "<html><body></body></html>"}});
    w = dynamic_cast<CListWindow*>(OpenWindowByName(nullptr, "list", "QvListWindow", nullptr, true, nullptr));
    ASSERT_TRUE(w);
    list = w->root().find_first(L"#list");
    list.attach_event_handler(&db);
    db.key = "goods_mgr__all_goodslist";
    db::RegisterSqliteBackend();
    session.open("sqlite3://db=:memory:");
    // SQLite numbers RecID itself when an insert leaves it out, and the other columns are untyped.
    session
        << "create table g_cfg_ui_layout(RecID integer primary key, Type, UserID, LayoutName, LayoutData)";
    // The thread gets a bare pointer to a fixture member, so TearDown has to take it back.
    SetThreadDbSession(&session);
  }
  void TearDown() override {
    SetThreadDbSession(nullptr);
    // The handler is a fixture member too and must leave the element before the fixture is
    // destroyed.
    list.detach_event_handler(&db);
    ClearTimedObjects();
    BaseWindowTest::TearDown();
  }
  // Opens the header menu as a user would and clicks the item.
  bool MenuClick(const wchar_t* itemClass) {
    element header = w->root().find_first(L"tr.header");
    // Set by hand so that the check after the click can show that the state was cleared.
    header.set_state(STATE_CHECKED);
    in::RightClick(header.find_first(L"th"));
    element menu = w->root().find_first(L"#hdr_menu");
    // A menu that did not open gives false, which lets a caller tell a refused menu from a
    // completed click.
    if (!menu.get_state(STATE_POPUP)) return false;
    bool ok = in::Click(menu.find_first(itemClass));
    EXPECT_FALSE(header.get_state(STATE_CHECKED));
    return ok;
  }
  std::vector<std::string> Layouts() {
    std::vector<std::string> out;
    // Joins the columns into one string per row, as in "1|name|(GoodsNO,80)". There is no
    // ordering, so comparisons are dependable for a single row.
    soci::rowset<soci::row> rs =
        session.prepare << "select Type || '|' || LayoutName || '|' || LayoutData from g_cfg_ui_layout";
    for (auto& r : rs) out.push_back(r.get<std::string>(0));
    return out;
  }

  CListWindow* w = nullptr;
  element list;
  FakeDbList db;
  soci::session session;
};

TEST_F(ListHeaderCommands, MenuOpensOnlyForListsWithCaptions) {
  element header = w->root().find_first(L"tr.header");
  element menu = w->root().find_first(L"#hdr_menu");
  db.key = "select GoodsID from g_goods_goodslist";  // no catalog captions
  in::RightClick(header.find_first(L"th"));
  EXPECT_FALSE(menu.get_state(STATE_POPUP));
  db.key = "";
  in::RightClick(header.find_first(L"th"));
  EXPECT_FALSE(menu.get_state(STATE_POPUP));
  // The same click with a catalog key opens the menu, which shows that the two refusals above came
  // from the key.
  db.key = "goods_mgr__all_goodslist";
  in::RightClick(header.find_first(L"th"));
  EXPECT_TRUE(menu.get_state(STATE_POPUP));
}

TEST_F(ListHeaderCommands, SaveWritesTheWidthsUnderTheLayoutName) {
  // Stands for a layout cached before the save; it must be gone afterwards, or the old widths
  // could still be found under this name.
  PutTimedObject("lo_goods_mgr__all_goodslist_c0623bfe41933d9a85b9bb5660bdf668", new Marker);
  qvtest::ScriptedResponder r;
  r.ExpectMessageBox(win::IDOK).Text(L"保存成功").Caption(L"雀洛管理系统").Icon(0).Owner(w->hwnd());
  ASSERT_TRUE(MenuClick(L".tab_head_save_lo"));
  // The widths come from the page's styles, 80 and 120. The third caption has no hf attribute and
  // so leaves no entry.
  EXPECT_EQ(
      Layouts(),
      (std::vector<std::string>{
          "1|lo_goods_mgr__all_goodslist_c0623bfe41933d9a85b9bb5660bdf668|(GoodsNO,80)(GoodsName,120)"}));
  EXPECT_EQ(GetTimedObject("lo_goods_mgr__all_goodslist_c0623bfe41933d9a85b9bb5660bdf668"), nullptr);
  EXPECT_EQ(win::GetFocus(), w->hwnd());

  // a list whose captions name another key saves under that key
  session << "delete from g_cfg_ui_layout";
  // The table was just emptied, so the one row found below is from this save: the key ends in
  // _byclass, yet the row carries the shorter name.
  db.key = "goods_mgr__all_goodslist_byclass";
  r.ExpectMessageBox(win::IDOK).Text(L"保存成功");
  ASSERT_TRUE(MenuClick(L".tab_head_save_lo"));
  EXPECT_EQ(
      Layouts(),
      (std::vector<std::string>{
          "1|lo_goods_mgr__all_goodslist_c0623bfe41933d9a85b9bb5660bdf668|(GoodsNO,80)(GoodsName,120)"}));
  // A scripted box that was never raised would still be pending here.
  EXPECT_EQ(r.PendingSteps(), 0u);
}

TEST_F(ListHeaderCommands, SaveFailuresShowTheWarning) {
  qvtest::ScriptedResponder r;
  SetThreadDbSession(nullptr);
  r.ExpectMessageBox(win::IDOK).Text(L"保存失败").Icon(win::MB_ICONWARNING);
  ASSERT_TRUE(MenuClick(L".tab_head_save_lo"));
  // Put back so that the second save fails on the dropped table and not on the absent session.
  SetThreadDbSession(&session);
  session << "drop table g_cfg_ui_layout";
  r.ExpectMessageBox(win::IDOK).Text(L"保存失败").Icon(win::MB_ICONWARNING);
  ASSERT_TRUE(MenuClick(L".tab_head_save_lo"));
  EXPECT_EQ(r.PendingSteps(), 0u);
}

TEST_F(ListHeaderCommands, ResetClearsTheCacheAndRefreshesEvenAfterAnError) {
  const std::string lo = "lo_goods_mgr__all_goodslist_c0623bfe41933d9a85b9bb5660bdf668";
  const std::string sql = "sql_goods_mgr__all_goodslist_c0623bfe41933d9a85b9bb5660bdf668";
  PutTimedObject(lo, new Marker);
  // Reset has to drop both cached objects, the layout and the query, which share the key and
  // suffix and differ in prefix.
  PutTimedObject(sql, new Marker);
  qvtest::ScriptedResponder r;
  r.ExpectMessageBox(win::IDOK).Text(L"重置成功").Caption(L"雀洛管理系统");
  ASSERT_TRUE(MenuClick(L".tab_head_reset_lo"));
  EXPECT_EQ(db.refreshed, 1);
  EXPECT_EQ(GetTimedObject(lo), nullptr);
  EXPECT_EQ(GetTimedObject(sql), nullptr);

  // a database error: no message, the list still refreshes
  PutTimedObject(lo, new Marker);
  session << "drop table g_cfg_ui_layout";
  // No box is scripted for this click. The refresh count is cumulative, so it goes from 1 to 2.
  ASSERT_TRUE(MenuClick(L".tab_head_reset_lo"));
  EXPECT_EQ(db.refreshed, 2);
  EXPECT_EQ(GetTimedObject(lo), nullptr);
  EXPECT_EQ(r.PendingSteps(), 0u);
}

TEST_F(ListHeaderCommands, CopyAndColumnChooser) {
  // Emptied first, so the text read back can only come from this click.
  win::ResetClipboard();
  ASSERT_TRUE(MenuClick(L".tab_head_copy"));
  std::wstring text;
  ASSERT_TRUE(win::GetClipboardUnicodeText(&text));
  // A cell is copied when both it and its row are marked, so "not selected" is left out despite
  // its own mark, and "skip" leaves no empty column. Cells are joined by tabs and rows by a
  // newline with none at the end; a quote inside a cell is doubled.
  EXPECT_EQ(text, L"A1\t货品\"\"1\"\"\n2\tB2");

  ASSERT_TRUE(MenuClick(L".tab_head_config"));
  EXPECT_EQ(CFakeColumnChooser::tableId, L"list");
  EXPECT_EQ(CFakeColumnChooser::owner, w->hwnd());
}

bool g_previewShown = false;
std::wstring g_previewUrl;
bool FakePreview(const wchar_t* title, const std::wstring& url, win::HWND owner) {
  g_previewShown = std::wstring(title) == L"图片预览";
  g_previewUrl = url;
  return true;
}

TEST_F(ListHeaderCommands, PicturePreviewOnlyOnTheIcon) {
  SetImagePreviewFunction(&FakePreview);
  element box = w->root().find_first(L"#popup_picture_preview");
  element img = box.find_first(L"img");
  Rect r = box.get_location();
  // The target is the image for all presses, so the point alone decides whether the icon was hit.
  auto press = [&](Point at) {
    MOUSE_PARAMS p;
    p.cmd = MOUSE_DOWN;
    p.target = img;
    p.pos_document = at;
    return w->HandleEvent(w->root(), HANDLE_MOUSE, &p);
  };
  // The icon sits at the right top, so two pixels in from the left top misses it.
  EXPECT_FALSE(press({r.left + 2, r.top + 2}));
  EXPECT_FALSE(g_previewShown);
  EXPECT_TRUE(press({r.right - 3, r.top + 3}));
  EXPECT_TRUE(g_previewShown);
  EXPECT_EQ(g_previewUrl, L"pic/a_small.png");
  // Without a thumbnail attribute the preview falls back to src.
  img.remove_attribute(L"pic_thumbnail");
  EXPECT_TRUE(press({r.right - 3, r.top + 3}));
  EXPECT_EQ(g_previewUrl, L"pic/a.png");
  // the icon is wherever the page puts the foreground image, and nowhere without one
  box.set_style_attribute(L"foreground-position", L"left bottom");
  EXPECT_FALSE(press({r.right - 3, r.top + 3}));
  EXPECT_TRUE(press({r.left + 3, r.bottom - 3}));
  box.set_style_attribute(L"foreground-image", L"none");
  EXPECT_FALSE(press({r.left + 3, r.bottom - 3}));
  // Dropping both inline styles brings back the page's own icon at the right top, so the last
  // press fails for want of a picture address and not for a missed icon.
  box.set_style_attribute(L"foreground-image", nullptr);
  box.set_style_attribute(L"foreground-position", nullptr);
  img.remove_attribute(L"src");
  EXPECT_FALSE(press({r.right - 3, r.top + 3}));
  // The hook outlives the test, so it is taken out here.
  SetImagePreviewFunction(nullptr);
}

}  // namespace
