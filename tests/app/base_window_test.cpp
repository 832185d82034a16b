// A window derived from CBaseWindow with its own event map, opened modal and
// modeless through the registry and driven by simulated input on its page.
#include "app/base/base_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/elements/element_helpers.h"
#include "app/framework/view.h"
#include "app/registry/window_classes.h"
#include "base_window_fixture.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/value.h"
#include "platform/win/dialogs.h"
#include "platform/win/headless.h"
#include "support/win_responder.h"

using htmlayout::dom::element;
namespace in = htmlayout::input;
using namespace htmlayout;

namespace {

// The engine does not make a bare btn a button yet; the rule does what the
// engine's own sheet should.
const char* kSamplePage = R"(<html><head><style>btn { behavior: button }</style></head><body>
<div class="sys_caption"><span class="sys_title">样例</span></div>
<div id="form">
<input id="qty" value="1" v_tip="数量必须大于0" v_range="1~">
<input id="price" value="" v_tip="请输入单价" v_range="0~">
</div>
<div class="row" id="r1"><b id="r1b">行</b><button id="r1btn">选</button></div>
<div id="area"><i id="area_i">区域</i></div>
<div id="own" class="edit_with_btn" expand_edit><input id="memo1"><btn id="memo1btn">…</btn></div>
<div class="edit_with_btn" expand_edit><input id="memo2" value="旧内容"><btn id="memo2btn">…</btn></div>
<div class="edit_with_btn" expand_edit><input id="memo3" value="只读" readonly><btn id="memo3btn">…</btn></div>
<div class="edit_with_btn"><input id="memo4" value="x"><btn id="memo4btn">…</btn></div>
<div class="edit_with_btn" expand_edit><btn id="lonebtn">…</btn></div>
<button id="btn_ok">确定</button><button id="btn_cancel">取消</button>
</body></html>)";

const char* kTextViewPage = "<html><body><plaintext id=txt></plaintext></body></html>";

std::vector<std::string> g_log;

class CSampleWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration() {
    static const WindowClassRegistration r{
        "QvSampleWindow", "CSampleWindow", L"test/sample.html", L"样例", 400, 300, 0x92C80000, 0x92C80000, 0};
    return r;
  }
  static inline CSampleWindow* last = nullptr;
  bool canClose = true;

  void OnCreate(void*) override { last = this; }
  void OnDestroy() override {
    if (last == this) last = nullptr;
  }
  bool CanClose() override { return canClose; }

  bool HandleEvent(const element& he, unsigned group, void* prm) override {
    static const EventMapEntry map[] = {
        QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_ok", BUTTON_CLICK, &CSampleWindow::OnOk),
        QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_cancel", BUTTON_CLICK, &CSampleWindow::OnCancel),
        QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".edit_with_btn btn", BUTTON_CLICK, &CSampleWindow::OnOwnExpand),
        QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".row", -1, &CSampleWindow::OnRowAny),
        QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".row", BUTTON_CLICK, &CSampleWindow::OnRowClick),
        QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#r1btn", BUTTON_CLICK, &CSampleWindow::OnNeverReached),
        QV_EVENT(HANDLE_MOUSE, ".row", MOUSE_DOWN, &CSampleWindow::OnRowMouse),
        QV_EVENT(HANDLE_MOUSE, "#area", -1, &CSampleWindow::OnAreaMouse),
        QV_EVENT(HANDLE_KEY, "#qty", KEY_DOWN, &CSampleWindow::OnQtyKey),
        QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#memo2", EDIT_VALUE_CHANGED, &CSampleWindow::OnMemoChanged),
        {},
    };
    return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
  }

  void OnOk() {
    g_log.push_back("ok");
    if (ValidateInputs(L"#form")) CloseWithResult(this, 1);
  }
  bool OnCancel() {
    CloseWithResult(this, 2);
    return true;
  }
  bool OnOwnExpand(const element& btn, void*) {
    if (!btn.find_nearest_parent(L"#own")) return false;
    g_log.push_back("own_expand");
    return true;
  }
  bool OnRowAny(const element& row, void* prm) {
    g_log.push_back("row_any:" + std::to_string(static_cast<BEHAVIOR_EVENT_PARAMS*>(prm)->cmd));
    return false;
  }
  void OnRowClick(const element& row) {
    g_log.push_back("row_click:" + qv::WideToUtf8(row.get_attribute(L"id", L"")));
    // runs once: taken out first, since it may run a loop that delivers the next click
    if (rowClickHook) std::exchange(rowClickHook, nullptr)();
  }
  static inline std::function<void()> rowClickHook;
  void OnNeverReached() { g_log.push_back("never"); }
  bool OnRowMouse(const element& row, void* prm) {
    auto* m = static_cast<MOUSE_PARAMS*>(prm);
    g_log.push_back("row_mouse:" + qv::WideToUtf8(m->target.get_attribute(L"id", L"")) + ">" +
                    qv::WideToUtf8(row.get_attribute(L"id", L"")));
    return false;
  }
  bool OnAreaMouse(const element&, void* prm) {
    auto* m = static_cast<MOUSE_PARAMS*>(prm);
    if ((m->cmd & ~unsigned(SINKING)) == MOUSE_DOWN) g_log.push_back("area:" + std::to_string(m->cmd));
    return false;
  }
  void OnMemoChanged() { g_log.push_back("memo_changed"); }
  bool OnQtyKey(const element&, void* prm) {
    auto* k = static_cast<KEY_PARAMS*>(prm);
    if (k->key_code != VK_RETURN) return false;
    g_log.push_back("qty_enter");
    return true;
  }
};
QV_REGISTER_WINDOW(CSampleWindow);

// Stands in for the text view: takes the parameter map, changes its text and confirms.
class CFakeTextView : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration() {
    static const WindowClassRegistration r{"ExpandEditDisplayWindow",
                                           "CFakeTextView",
                                           L"test/text_view.html",
                                           L"文本浏览",
                                           620,
                                           450,
                                           0x92CC0000,
                                           0x92CC0000,
                                           0};
    return r;
  }
  static inline std::vector<std::wstring> seen;
  static inline std::wstring answer = L"新内容";
  static inline int result = 1;
  void OnCreate(void* param) override {
    auto* m = static_cast<json::value*>(param);
    seen.push_back(m->get_item("txt").get_chars() + L"|" + m->get_item("readonly").get_chars());
    m->set_item("txt", json::value(answer));
    PostGuiTask([this] { CloseWithResult(this, result); });
  }
};
QV_REGISTER_WINDOW(CFakeTextView);

// A handler that lives in a second base class: the map's object has to be turned
// into that part before the call.
struct ClickCounter {
  int clicks = 0;
  static inline const ClickCounter* lastSelf = nullptr;
  void OnCount() {
    lastSelf = this;
    if (lastSelf == expected) ++clicks;
  }
  static inline const ClickCounter* expected = nullptr;
};

struct CMixedHandler : htmlayout::event_handler, ClickCounter {
  CMixedHandler() : event_handler(HANDLE_BEHAVIOR_EVENT) {}
  bool Dispatch(const element& root, BEHAVIOR_EVENT_PARAMS& p) {
    static const EventMapEntry map[] = {
        QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#count", BUTTON_CLICK, &CMixedHandler::OnCount),
        {},
    };
    return DispatchEventMap(this, map, root, HANDLE_BEHAVIOR_EVENT, &p);
  }
};

TEST(EventMap, HandlerOfASecondBaseGetsItsOwnPart) {
  Document doc;
  doc.LoadHtml("<body><button id=count>+</button></body>");
  CMixedHandler h;
  BEHAVIOR_EVENT_PARAMS p;
  p.cmd = BUTTON_CLICK;
  p.heTarget = doc.root().find_first(L"#count");
  ClickCounter::expected = &h;
  ASSERT_NE(static_cast<void*>(static_cast<ClickCounter*>(&h)), static_cast<void*>(&h));
  EXPECT_TRUE(h.Dispatch(doc.root(), p));
  EXPECT_EQ(ClickCounter::lastSelf, static_cast<ClickCounter*>(&h));
  EXPECT_EQ(h.clicks, 1);
}

struct CClickRows {
  int clicks = 0;
  bool Dispatch(const element& root, MOUSE_PARAMS& p) {
    static const EventMapEntry map[] = {
        QV_CLICK("[filter_del]", &CClickRows::OnDelete),
        {},
    };
    return DispatchEventMap(this, map, root, HANDLE_MOUSE, &p);
  }
  void OnDelete() { ++clicks; }
};

// A context click releases the other button: a click row must not take it for a click.
TEST(EventMap, AClickRowAnswersOnlyThePrimaryButtonsRelease) {
  Document doc;
  doc.LoadHtml("<body><span filter=1>组<b filter_del>x</b></span></body>");
  struct Case {
    const char* what;
    unsigned cmd, buttons;
    int clicks;
  } cases[] = {
      {"primary release", MOUSE_UP, MAIN_MOUSE_BUTTON, 1},
      {"context release", MOUSE_UP, PROP_MOUSE_BUTTON, 0},
      {"middle release", MOUSE_UP, MIDDLE_MOUSE_BUTTON, 0},
      {"a release with no button", MOUSE_UP, 0, 0},
      {"primary press", MOUSE_DOWN, MAIN_MOUSE_BUTTON, 0},
      {"primary release, sinking", MOUSE_UP | SINKING, MAIN_MOUSE_BUTTON, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CClickRows rows;
    MOUSE_PARAMS p;
    p.cmd = c.cmd;
    p.button_state = c.buttons;
    p.target = doc.root().find_first(L"b");
    EXPECT_EQ(rows.Dispatch(doc.root(), p), c.clicks == 1);
    EXPECT_EQ(rows.clicks, c.clicks);
  }
}

class BaseWindow : public qvtest::BaseWindowTest {
 protected:
  void SetUp() override {
    BaseWindowTest::SetUp();
    ServePages({{L"test/sample.html", kSamplePage}, {L"test/text_view.html", kTextViewPage}});
    g_log.clear();
    CFakeTextView::seen.clear();
    // The library registers the real text view too; whichever ran last must not decide.
    RegisterWindowCreatorImpl("ExpandEditDisplayWindow", &StandardWindowCreator<CFakeTextView>,
                              typeid(CFakeTextView));
  }
  CSampleWindow* OpenModeless(win::HWND parent = nullptr, const char* key = "sample") {
    CBaseWindow* w = OpenWindowByName(parent, key, "QvSampleWindow", nullptr, true, nullptr);
    return dynamic_cast<CSampleWindow*>(w);
  }
  static element El(CBaseWindow* w, const wchar_t* sel) { return w->root().find_first(sel); }
};

TEST_F(BaseWindow, EventMapRowsMatchCodeAndSelectorUpTheTree) {
  CSampleWindow* w = OpenModeless();
  ASSERT_TRUE(w);
  // a click on a button inside the row: -1 rows see both phases and let the search
  // go on; the exact row takes the bubbling click; later rows are not reached
  ASSERT_TRUE(in::Click(El(w, L"#r1btn")));
  std::vector<std::string> clicks;
  for (auto& s : g_log)
    if (s.rfind("row_any", 0) == 0 || s.rfind("row_click", 0) == 0 || s == "never") clicks.push_back(s);
  EXPECT_EQ(clicks, (std::vector<std::string>{"row_any:32768", "row_any:0", "row_click:r1"}));
  // the mouse row is found from an inner element
  EXPECT_NE(std::find(g_log.begin(), g_log.end(), "row_mouse:r1btn>r1"), g_log.end());

  g_log.clear();
  ASSERT_TRUE(in::Click(El(w, L"#area_i")));
  EXPECT_EQ(g_log, (std::vector<std::string>{"area:32772", "area:4"}));

  g_log.clear();
  ASSERT_TRUE(in::TypeText(El(w, L"#qty"), L"2"));
  EXPECT_EQ(GetCtrlInt(w, "#qty"), 12);
  ASSERT_TRUE(in::Key(*w->root().document(), VK_RETURN));
  EXPECT_EQ(g_log, (std::vector<std::string>{"qty_enter"}));
  win::DestroyWindow(w->hwnd());
}

TEST_F(BaseWindow, DerivedMapComesBeforeTheBaseMap) {
  CSampleWindow* w = OpenModeless();
  ASSERT_TRUE(w);
  // the derived row takes the click: the base expand-edit does not run
  ASSERT_TRUE(in::Click(El(w, L"#memo1btn")));
  EXPECT_EQ(g_log, (std::vector<std::string>{"own_expand"}));
  EXPECT_TRUE(CFakeTextView::seen.empty());

  // elsewhere the derived handler declines and the base opens the text view
  ASSERT_TRUE(in::Click(El(w, L"#memo2btn")));
  ASSERT_EQ(CFakeTextView::seen, (std::vector<std::wstring>{L"旧内容|0"}));
  EXPECT_EQ(GetCtrlText(w, "#memo2"), L"新内容");
  EXPECT_EQ(El(w, L"#memo2").get_attribute(L"changed", L""), L"true");
  // the change is announced by a posted event
  g_log.clear();
  w->root().document()->DoPostedEvents();
  EXPECT_EQ(g_log, (std::vector<std::string>{"memo_changed"}));

  // read-only inputs are shown but not changed; inputs outside expand_edit and
  // buttons without an input take no part
  ASSERT_TRUE(in::Click(El(w, L"#memo3btn")));
  ASSERT_TRUE(in::Click(El(w, L"#memo4btn")));
  ASSERT_TRUE(in::Click(El(w, L"#lonebtn")));
  EXPECT_EQ(CFakeTextView::seen, (std::vector<std::wstring>{L"旧内容|0", L"只读|1"}));
  EXPECT_EQ(GetCtrlText(w, "#memo3"), L"只读");
  EXPECT_FALSE(El(w, L"#memo3").has_attribute(L"changed"));

  // a cancelled view changes nothing
  CFakeTextView::result = 2;
  in::Click(El(w, L"#memo2btn"));
  CFakeTextView::result = 1;
  EXPECT_EQ(CFakeTextView::seen.size(), 3u);
  win::DestroyWindow(w->hwnd());
}

TEST_F(BaseWindow, ModalRunValidatesAndClosesWithItsResult) {
  qvtest::ScriptedResponder r;
  r.ExpectMessageBox(win::IDOK).Text(L"请输入单价").Caption(L"雀洛管理系统");
  win::HWND modalHwnd = nullptr;
  win::DWORD modalStyle = 0;
  PostGuiTask([&] {
    CSampleWindow* w = CSampleWindow::last;
    ASSERT_TRUE(w);
    modalHwnd = w->hwnd();
    modalStyle = static_cast<win::DWORD>(win::GetWindowLongPtrW(w->hwnd(), win::GWL_STYLE));
    EXPECT_TRUE(w->ModalFlag);
    in::Click(El(w, L"#btn_ok"));  // price is empty: the box, the window stays
    EXPECT_TRUE(El(w, L"#price").get_state(STATE_FOCUS));
    in::TypeText(El(w, L"#price"), L"12.5");
    in::Click(El(w, L"#btn_ok"));
  });
  EXPECT_EQ(RunWindowModalByName("QvSampleWindow", nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(g_log, (std::vector<std::string>{"ok", "ok"}));
  EXPECT_EQ(r.PendingSteps(), 0u);
  EXPECT_FALSE(win::IsWindow(modalHwnd));
  EXPECT_TRUE(modalStyle & win::WS_POPUP);

  PostGuiTask([] { in::Click(El(CSampleWindow::last, L"#btn_cancel")); });
  EXPECT_EQ(RunWindowModalByName("QvSampleWindow", nullptr, nullptr, nullptr), 2);
}

// A posted row event opens a dialog, and the window of the row goes while the dialog
// runs (a close posted before the event's handler ran): the page must outlive the
// event's handler and the rest of the delivery, not be freed by the dialog's loop.
TEST_F(BaseWindow, APageClosedUnderItsOwnEventsDialogOutlivesTheEvent) {
  CSampleWindow* a = OpenModeless(nullptr, "a");
  ASSERT_TRUE(a);
  const win::HWND ah = a->hwnd();
  int modal = -1;
  size_t keptInHandler = 0;
  bool aGoneInHandler = false;
  CSampleWindow::rowClickHook = [&] {
    win::PostMessageW(ah, win::WM_CLOSE, 0, 0);
    modal = RunWindowModalByName("QvSampleWindow", ah, nullptr, nullptr);
    aGoneInHandler = !win::IsWindow(ah);
    keptInHandler = qvview::PendingDeadViewsForTest();
  };
  El(a, L"#r1").post_event(BUTTON_CLICK);
  El(a, L"#r1").post_event(BUTTON_CLICK);  // still in the queue when the page's window went
  qvview::Pump();
  CSampleWindow::rowClickHook = nullptr;
  EXPECT_TRUE(aGoneInHandler);
  EXPECT_EQ(modal, 2);  // the dialog went with its owner
  EXPECT_GE(keptInHandler, 1u);
  EXPECT_EQ(qvview::PendingDeadViewsForTest(), 0u);  // freed once the delivery unwound
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "row_click:r1"), 1);
}

// Windows opened and closed by code that runs no message loop (a batch, a shutdown):
// each page goes with its window rather than piling up until a loop pumps, while a
// page closed by its own handler stays until the delivery that called it unwinds.
TEST_F(BaseWindow, APageIsFreedAsSoonAsNothingCanStillWalkIt) {
  for (int i = 0; i < 3; ++i) {
    CSampleWindow* w = OpenModeless(nullptr, "batch");
    ASSERT_TRUE(w);
    win::DestroyWindow(w->hwnd());
    EXPECT_EQ(qvview::PendingDeadViewsForTest(), 0u) << "open " << i;
  }

  CSampleWindow* a = OpenModeless(nullptr, "a");
  ASSERT_TRUE(a);
  const win::HWND ah = a->hwnd();
  const element row = El(a, L"#r1");
  size_t keptInHandler = 0;
  CSampleWindow::rowClickHook = [&] {
    win::DestroyWindow(ah);
    keptInHandler = qvview::PendingDeadViewsForTest();
  };
  row.send_event(BUTTON_CLICK);  // straight to the page, through no window message
  CSampleWindow::rowClickHook = nullptr;
  EXPECT_FALSE(win::IsWindow(ah));
  EXPECT_EQ(keptInHandler, 1u);
  qvview::Pump();
  EXPECT_EQ(qvview::PendingDeadViewsForTest(), 0u);
}

// Dialogs of a modal window, closed while it runs (one modal, one modeless): their
// pages are freed by the window's own loop, not kept until the window closes.
TEST_F(BaseWindow, DialogsClosedUnderAModalWindowAreFreedWhileItRuns) {
  size_t keptAfterModal = 99, keptAfterModeless = 99;
  bool ownerOpen = false;
  PostGuiTask([&] {
    CSampleWindow* a = CSampleWindow::last;
    ASSERT_TRUE(a);
    PostGuiTask([] { in::Click(El(CSampleWindow::last, L"#btn_cancel")); });
    EXPECT_EQ(RunWindowModalByName("QvSampleWindow", a->hwnd(), nullptr, nullptr), 2);
    qvview::Pump();  // as the loop does after each message
    keptAfterModal = qvview::PendingDeadViewsForTest();
    CSampleWindow* b = OpenModeless(a->hwnd(), "b");
    ASSERT_TRUE(b);
    win::DestroyWindow(b->hwnd());
    qvview::Pump();
    keptAfterModeless = qvview::PendingDeadViewsForTest();
    ownerOpen = win::IsWindow(a->hwnd());
    in::Click(El(a, L"#btn_cancel"));
  });
  EXPECT_EQ(RunWindowModalByName("QvSampleWindow", nullptr, nullptr, nullptr), 2);
  EXPECT_TRUE(ownerOpen);
  EXPECT_EQ(keptAfterModal, 0u);
  EXPECT_EQ(keptAfterModeless, 0u);
}

TEST_F(BaseWindow, SystemCloseWaitsForCanClose) {
  bool stayed = false;
  PostGuiTask([&] {
    CSampleWindow* w = CSampleWindow::last;
    w->canClose = false;
    win::SendMessageW(w->hwnd(), win::WM_SYSCOMMAND, win::SC_CLOSE, 0);
    win::PumpUntilIdle();
    stayed = win::IsWindow(w->hwnd()) && CSampleWindow::last == w;
    w->canClose = true;
    win::SendMessageW(w->hwnd(), win::WM_SYSCOMMAND, win::SC_CLOSE, 0);
  });
  EXPECT_EQ(RunWindowModalByName("QvSampleWindow", nullptr, nullptr, nullptr), 2);
  EXPECT_TRUE(stayed);
}

TEST_F(BaseWindow, ModelessWindowWithParentLosesPopupBorderAndSysMenu) {
  qvtest::ScriptedWindowClass cls;
  win::HWND owner = cls.Create(nullptr, win::WS_POPUP | win::WS_VISIBLE);
  CSampleWindow* w = OpenModeless(owner, "owned");
  ASSERT_TRUE(w);
  auto style = static_cast<win::DWORD>(win::GetWindowLongPtrW(w->hwnd(), win::GWL_STYLE));
  EXPECT_EQ(style & (win::WS_POPUP | win::WS_BORDER | win::WS_SYSMENU), 0u);
  EXPECT_TRUE(style & win::WS_VISIBLE);
  CSampleWindow* top = OpenModeless(nullptr, "top");
  style = static_cast<win::DWORD>(win::GetWindowLongPtrW(top->hwnd(), win::GWL_STYLE));
  EXPECT_EQ(style & (win::WS_POPUP | win::WS_SYSMENU), win::WS_POPUP | win::WS_SYSMENU);

  // the same key shows the open window again
  EXPECT_EQ(OpenModeless(nullptr, "top"), top);
  // closing a modeless window with its result
  in::Click(El(top, L"#btn_cancel"));
  win::PumpUntilIdle();
  EXPECT_EQ(FindOpenWindow("top", false), nullptr);
  win::DestroyWindow(w->hwnd());
}

TEST_F(BaseWindow, TitleAndWindowShape) {
  CSampleWindow* w = OpenModeless();
  w->SetTitle(L"订单审核 - 1");
  EXPECT_EQ(win::GetWindowTextW(w->hwnd()), L"订单审核 - 1");
  EXPECT_EQ(El(w, L".sys_title").text(), L"订单审核 - 1");

  win::RECT rc;
  win::GetWindowRect(w->hwnd(), &rc);
  const int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
  win::HRGN rgn = win::CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(win::GetWindowRgn(w->hwnd(), rgn), win::ERROR_REGION);
  std::vector<win::POINT> pts;
  ASSERT_TRUE(win::GetRegionPoints(rgn, &pts));
  win::DeleteObject(rgn);
  const std::vector<win::POINT> want = {{0, 4},  {1, 2},       {3, 0},       {cx - 3, 0}, {cx - 1, 2},
                                        {cx, 4}, {cx, cy - 1}, {cx - 1, cy}, {1, cy},     {0, cy - 1}};
  EXPECT_EQ(pts, want);
  win::DestroyWindow(w->hwnd());
}

}  // namespace
