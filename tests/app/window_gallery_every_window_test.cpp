// Every registered window that opens alone on the gallery's laptop-sized screen, each its
// own case (WindowGalleryEach, shared out among the shards), with the checks over the
// whole list; and how a window sized for a larger screen and a box fit on that screen.
#include "window_gallery_fixture.h"
#include "support/opened_by_callers.h"

namespace qvgallery {
namespace {

using qvtest::kOpenedByCallers;


// Windows that still break a rule, with the rule: reported on every run, and the
// case fails once one keeps it (take it off here) or breaks another.
const std::map<std::string, const char*> kStillBroken = {};

// Dialogs whose bound lists show what their caller hands them, so that opened alone they
// are rightly empty, with why.
const std::map<std::string, const char*> kEmptyWhenAlone = {
    {"GoodsSncodeBackLoseWindow", "lists the codes its caller ticked or a file imported"},
    {"GroupPosWindow", "lists the positions of the group and warehouse its caller hands it"},
};

// Windows the test program's own cases register (stand-ins and test pages served by
// those cases): no window of the program.
const std::set<std::string> kTestWindows = {
    "GalleryTall",   "BrokenWindow", "DisplayChild",   "DisplayChoice", "DisplayDrag",
    "DisplayFilled", "DisplayList",  "DisplayMain",    "DisplayMenu",   "DisplayPanel",
    "QvHostWindow",  "QvListWindow", "QvSampleWindow", "QvTabWindow",   "ShapedWindow",
    "QvEscapeSampleWindow"};

// The windows checked alone, each by a case of its own: every registered window but those
// opened by their callers and the test program's own. QV_GALLERY_ONLY=a,b (a developer's
// look at a few) leaves those named; gtest's filter does the same on the cases' names
// (--gtest_filter='WindowGalleryEach.*/a:WindowGalleryEach.*/b').
std::vector<std::string> WindowsCheckedAlone() {
  std::vector<std::string> only;
  if (const char* o = std::getenv("QV_GALLERY_ONLY"))
    for (std::string s = o; !s.empty();) {
      const size_t c = s.find(',');
      only.push_back(s.substr(0, c));
      s = c == std::string::npos ? "" : s.substr(c + 1);
    }
  std::vector<std::string> out;
  for (const std::string& name : RegisteredWindowNames()) {
    if (kOpenedByCallers.count(name) || kTestWindows.count(name)) continue;
    if (!only.empty() && std::find(only.begin(), only.end(), name) == only.end()) continue;
    out.push_back(name);
  }
  return out;
}

// A window's name as a case's name, which gtest takes in letters, digits and '_' only.
std::string CaseName(const std::string& window) {
  std::string s = window;
  for (char& c : s)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return s;
}

// A framed window sized for a large desktop, with its action bar at the bottom.
class CGalleryTallWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration() {
    static const WindowClassRegistration r{
        "GalleryTall", "CGalleryTallWindow", L"gallery/tall.html", L"大窗口", 1600,
        1000,          0x90C80000,           0x90C80000,           0};
    return r;
  }
};
QV_REGISTER_WINDOW(CGalleryTallWindow);

const char* kTallPage = R"(<html><head><style>
html { height: 100%; flow: vertical; } body { margin: 0; height: *; flow: vertical; }
#form { height: *; overflow: auto; } #form div { height: 40px; }
</style></head><body><div id="form"><div>1</div><div>2</div><div>3</div><div>4</div><div>5</div><div>6</div>
<div>7</div><div>8</div><div>9</div><div>10</div><div>11</div><div>12</div><div>13</div><div>14</div><div>15</div>
<div>16</div><div>17</div><div>18</div><div>19</div><div>20</div><div>21</div><div>22</div></div>
<div id="bar"><button id="save">保存</button></div></body></html>)";

// The box's width and the width its title needs in the frame's font, measured while
// it is up; then it is answered.
struct BoxLook {
  int width = 0, title = 0;
  bool seen = false;
};
BoxLook g_box;
void LookAtBox(win::HWND, win::UINT, win::UINT_PTR id, win::DWORD) {
  GList* all = gtk_window_list_toplevels();
  for (GList* l = all; l; l = l->next) {
    if (!GTK_IS_MESSAGE_DIALOG(l->data) || !gtk_widget_get_mapped(GTK_WIDGET(l->data))) continue;
    GtkWidget* d = GTK_WIDGET(l->data);
    const char* title = gtk_window_get_title(GTK_WINDOW(d));
    PangoLayout* layout = gtk_widget_create_pango_layout(d, title ? title : "");
    int h = 0;
    pango_layout_get_pixel_size(layout, &g_box.title, &h);
    g_object_unref(layout);
    g_box.width = gtk_widget_get_allocated_width(d);
    g_box.seen = true;
    win::KillTimer(nullptr, id);
    gtk_dialog_response(GTK_DIALOG(d), GTK_RESPONSE_OK);
    break;
  }
  g_list_free(all);
}

// The windows' cases are made as gtest starts, from the registrations made before main:
// a window registered later would have no case, and go unchecked.
TEST_F(WindowGallery, EveryWindowIsReadableAndWorkableAtLaptopSize) {
  const win::RECT work = win::GetDisplayConfig().workArea;
  ASSERT_LE(work.right - work.left, 1366);
  ASSERT_LE(work.bottom - work.top, 768);
  std::set<std::string> cases;
  const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
  for (int i = 0; i < unit.total_test_suite_count(); ++i) {
    const ::testing::TestSuite& suite = *unit.GetTestSuite(i);
    if (std::string(suite.name()) != "WindowGalleryEach") continue;
    for (int j = 0; j < suite.total_test_count(); ++j) {
      const std::string n = suite.GetTestInfo(j)->name();
      cases.insert(n.substr(n.find('/') + 1));
    }
  }
  std::set<std::string> alone;
  for (const std::string& name : WindowsCheckedAlone()) {
    alone.insert(CaseName(name));
    EXPECT_TRUE(cases.count(CaseName(name))) << name << " has no case of its own";
  }
  for (const std::string& c : cases)
    EXPECT_TRUE(alone.count(c)) << c << " has a case but is not checked alone";
  const int checked = static_cast<int>(alone.size());
  EXPECT_GT(checked, 0);
  for (const auto& [name, why] : kOpenedByCallers) {
    EXPECT_TRUE(IsWindowRegistered(name.c_str()))
        << name << " is listed as opened by callers but not registered";
    std::fprintf(stderr, "gallery: %s not opened alone: %s\n", name.c_str(), why);
  }
}

// One window opened alone keeps every rule; one of kStillBroken still breaks its own.
TEST_P(WindowGalleryEach, IsReadableAndWorkableAtLaptopSize) {
  const win::RECT work = win::GetDisplayConfig().workArea;
  ASSERT_LE(work.right - work.left, 1366);
  ASSERT_LE(work.bottom - work.top, 768);
  const std::string& name = GetParam();
  Outcome o = Check(name);
  if (kEmptyWhenAlone.count(name))
    std::erase_if(o.broken, [](const std::string& b) { return b.rfind("dialog list bound empty", 0) == 0; });
  auto known = kStillBroken.find(name);
  if (known == kStillBroken.end()) {
    for (const std::string& b : o.broken) ADD_FAILURE() << name << ": " << b;
    return;
  }
  bool still = false;
  for (const std::string& b : o.broken) {
    std::fprintf(stderr, "gallery: %s still breaks: %s\n", name.c_str(), b.c_str());
    still = still || b.rfind(known->second, 0) == 0;
  }
  EXPECT_TRUE(still) << name << " keeps \"" << known->second << "\" now: take it off the list";
}

std::string WindowCaseName(const ::testing::TestParamInfo<std::string>& info) {
  return CaseName(info.param);
}

INSTANTIATE_TEST_SUITE_P(, WindowGalleryEach, ::testing::ValuesIn(WindowsCheckedAlone()), WindowCaseName);
// QV_GALLERY_ONLY may name no window: the whole-list case says so, not gtest's own check.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(WindowGalleryEach);

TEST_F(WindowGallery, AWindowSizedForALargerScreenFitsTheWorkAreaFrameIncluded) {
  std::filesystem::create_directories(pages_.path() / "gallery");
  qvtest::WriteFileBytes(pages_.path() / "gallery" / "tall.html", kTallPage);
  AddResourceLoader(new htmlayout::CFileResLoader(pages_.path().wstring()));
  CBaseWindow* w = OpenWindowByName(nullptr, nullptr, "GalleryTall", nullptr, true, nullptr);
  ASSERT_NE(w, nullptr);
  const win::HWND h = w->hwnd();
  WaitForData(h, w->root());
  const win::RECT work = win::GetDisplayConfig().workArea;
  // the page restores a size saved on a larger screen once the window is up
  win::SetWindowPos(h, nullptr, 0, 0, 1500, 950, win::SWP_NOZORDER | win::SWP_NOACTIVATE);
  // the window manager's answer taken
  qvdisplay::Flush(true);
  qvdisplay::RunUntil([] { return !qvdisplay::gtk::AwaitingWindowManager(); }, kWait);
  // the window manager's frame lies round the window and inside the work area too
  GtkWindow* gw = qvdisplay::gtk::WindowOf(h);
  ASSERT_TRUE(gw);
  GdkRectangle frame{};
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] {
        GdkWindow* g = gtk_widget_get_window(GTK_WIDGET(gw));
        if (!g || !gtk_widget_get_mapped(GTK_WIDGET(gw))) return false;
        gdk_window_get_frame_extents(g, &frame);
        return frame.width > 0 && frame.width <= work.right - work.left &&
               frame.height <= work.bottom - work.top;
      },
      kWait))
      << "frame " << frame.width << "x" << frame.height;
  EXPECT_GE(frame.x, work.left);
  EXPECT_GE(frame.y, work.top);
  EXPECT_LE(frame.x + frame.width, work.right);
  EXPECT_LE(frame.y + frame.height, work.bottom);
  // the page's inner panel scrolls; its button is in view
  win::RECT save{};
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] {
        return qvdisplay::ElementScreenRect(h, w->root().find_first(L"#save"), &save) &&
               save.right > save.left;
      },
      kWait));
  EXPECT_LE(save.bottom, frame.y + frame.height);
  win::DestroyWindow(h);
}

TEST_F(WindowGallery, ABoxIsWideEnoughForItsTitle) {
  win::SetResponder(previous_);  // the display's own boxes
  g_box = BoxLook();
  const win::UINT_PTR timer = win::SetTimer(nullptr, 0, 100, &LookAtBox);
  win::MessageBoxW(nullptr, L"好", L"雀洛ERP 提示：本次导入已完成", win::MB_OK);
  win::KillTimer(nullptr, timer);
  win::SetResponder(&boxes_);
  ASSERT_TRUE(g_box.seen);
  // the title's own width and the frame's buttons beside it
  EXPECT_GE(g_box.width, g_box.title + 100) << "title " << g_box.title;
}

}  // namespace
}  // namespace qvgallery
