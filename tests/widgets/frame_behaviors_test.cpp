// The page's window frame in a framework window, sizing grips, moveable boxes and
// scrolling while dragging, driven by simulated mouse and keys.
#include <gtest/gtest.h>

#include <memory>

#include "app/app_fixture.h"
#include "app/framework/cool_window.h"
#include "platform/htmlayout/input.h"
#include "platform/htmlayout/value.h"
#include "platform/win/clock.h"
#include "platform/win/headless.h"
#include "support/test_paths.h"
#include "widgets/behaviors/behaviors.h"

using htmlayout::dom::element;
namespace in = htmlayout::input;

namespace qvtest {
namespace {

// ---- sys-ctl ----

constexpr win::DWORD kResizable = 0x928F0000;  // popup, border, sizing frame, both boxes
// Differs from kResizable by 0x00070000, so the sizing frame bit and both box bits are off, while
// the popup and border bits stay the same.
constexpr win::DWORD kFixed = 0x92880000;      // popup, border, no sizing frame

// Each test writes a small page below its own root, opens it in a framework window and clicks
// parts of the frame. Most tests read the resulting commands straight from the message queue, so
// the window never carries them out. A test that needs a maximized or minimized window therefore
// has to call ShowWindow itself.
class SysCtlTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    std::filesystem::create_directories(root.path() / "test");
    // The frame's markup and rules come from the shared common files, so renaming a class there
    // breaks the selectors used below. Only the hider element belongs to this page.
    WriteFileBytes(root / "test/frame.html", R"(<html><head><link rel="stylesheet" href="../common/common.css"></head>
<body><include src="../common/sys_ctl.html"><div id="hider" style="behavior: sys-ctl; -sys-ctl-pos: hide">隐藏</div></body></html>)");
  }
  void TearDown() override {
    // The flag is a process-wide global that one test turns off. Resetting it here, and not at the
    // end of that test, keeps later tests independent even when an ASSERT leaves the test early.
    htmlayout::g_windowsVersion6OrLater = true;
    AppTest::TearDown();
  }
  // Returns null when the window cannot be created, so callers assert on the result before they
  // use it.
  htmlayout::CCoolWindow* Open(win::DWORD style) {
    auto* w = new htmlayout::CCoolWindow();
    if (!htmlayout::CCoolWindow::Create(w, nullptr, L"订单管理", L"test/frame.html", win::RECT{0, 0, 400, 300},
                                        style, 0, nullptr))
      return nullptr;
    return w;
  }
  // System commands the page posted to the window, oldest first.
  std::vector<unsigned> Posted(win::HWND hwnd) {
    std::vector<unsigned> out;
    win::MSG m;
    // The filter takes WM_SYSCOMMAND alone and leaves other messages queued. PM_REMOVE empties the
    // queue of these commands, which is why tests also call Posted and ignore its result: that
    // drops leftovers before the step being measured.
    while (win::PeekMessage(&m, hwnd, win::WM_SYSCOMMAND, win::WM_SYSCOMMAND, win::PM_REMOVE))
      out.push_back(unsigned(m.wParam));
    return out;
  }
};

TEST_F(SysCtlTest, EachFramePieceAndButtonPostsItsCommand) {
  auto* w = Open(kResizable);
  ASSERT_TRUE(w);
  // The eight edges and corners post 0xF001 to 0xF008, one code each, and the caption posts
  // 0xF011. An empty list means that the click must go through but post nothing.
  struct Case {
    const wchar_t* piece;
    std::vector<unsigned> posted;
  } cases[] = {
      {L".sys_left", {0xF001}},         {L".sys_right", {0xF002}},        {L".sys_top", {0xF003}},
      {L".sys_left_top", {0xF004}},     {L".sys_right_top", {0xF005}},    {L".sys_bottom", {0xF006}},
      {L".sys_left_bottom", {0xF007}},  {L".sys_right_bottom", {0xF008}}, {L".sys_caption", {0xF011}},
      {L".sys_title", {0xF011}},  // part of the caption
      {L".sys_icon", {}},         // a child that is not marked as part
      {L".sys_btn_min", {win::SC_MINIMIZE}},
      {L".sys_btn_close", {win::SC_CLOSE}},
      {L".sys_btn_max", {win::SC_MAXIMIZE}},
  };
  for (const auto& c : cases) {
    // Copying each wchar_t into a char is enough for the trace, because the selectors are plain
    // ASCII.
    SCOPED_TRACE(testing::Message() << std::string(c.piece, c.piece + wcslen(c.piece)));
    // Drops commands left by opening the window or by the previous case, so that the comparison
    // sees this click alone.
    Posted(w->hwnd());
    element e = Find(w, c.piece);
    ASSERT_TRUE(e.is_visible());
    ASSERT_TRUE(in::Click(e));
    EXPECT_EQ(Posted(w->hwnd()), c.posted);
  }
  // The maximize button is the last case, so this is the state its click left behind. The button
  // is checked although its command was taken off the queue and never ran.
  EXPECT_TRUE(Find(w, L".sys_btn_max").get_state(htmlayout::STATE_CHECKED));
  // the press with another button does nothing
  in::RightClick(Find(w, L".sys_caption"));
  EXPECT_TRUE(Posted(w->hwnd()).empty());
}

TEST_F(SysCtlTest, MaximizedWindowOnlyMovesFromTheCaptionAndRestores) {
  auto* w = Open(kResizable);
  ASSERT_TRUE(w);
  win::ShowWindow(w->hwnd(), win::SW_MAXIMIZE);
  element max = Find(w, L".sys_btn_max");
  // Both states are set by hand so that the restore click below has something to clear.
  max.set_state(htmlayout::STATE_CHECKED | htmlayout::STATE_HOVER);
  Posted(w->hwnd());
  // One side, one corner and the top stand for the sizing pieces: a maximized window must not be
  // sized from them.
  for (const wchar_t* edge : {L".sys_left", L".sys_right_bottom", L".sys_top"}) {
    in::Click(Find(w, edge));
    EXPECT_TRUE(Posted(w->hwnd()).empty());
  }
  in::Click(Find(w, L".sys_caption"));
  // The caption still posts its move command when maximized, as long as the version flag is true.
  EXPECT_EQ(Posted(w->hwnd()), std::vector<unsigned>{0xF011});
  in::Click(max);
  EXPECT_EQ(Posted(w->hwnd()), std::vector<unsigned>{win::SC_RESTORE});
  EXPECT_FALSE(max.get_state(htmlayout::STATE_CHECKED | htmlayout::STATE_HOVER));

  // SC_RESTORE was only read from the queue, so the window is still maximized here. With the flag
  // off, the same caption press that posted 0xF011 above posts nothing.
  htmlayout::g_windowsVersion6OrLater = false;
  in::Click(Find(w, L".sys_caption"));
  EXPECT_TRUE(Posted(w->hwnd()).empty());

  // The flag is still false, but the window is now minimized and no longer maximized, so the
  // caption press posts its move command again. Neither the button nor the double click adds
  // anything to it.
  win::ShowWindow(w->hwnd(), win::SW_MINIMIZE);
  in::Click(max);
  in::DoubleClick(Find(w, L".sys_caption"));
  std::vector<unsigned> minimizedPosts = Posted(w->hwnd());
  EXPECT_EQ(minimizedPosts, (std::vector<unsigned>{0xF011})) << "the press only: no maximize, no restore";
}

TEST_F(SysCtlTest, DoubleClickMaximizesOnlySizablePages) {
  auto* w = Open(kResizable);
  ASSERT_TRUE(w);
  Posted(w->hwnd());
  in::DoubleClick(Find(w, L".sys_caption"));
  // A double click begins with an ordinary press, so the move command comes first and the maximize
  // command second.
  EXPECT_EQ(Posted(w->hwnd()), (std::vector<unsigned>{0xF011, win::SC_MAXIMIZE}));
  // The posted SC_MAXIMIZE was removed from the queue by the check above, so the window has to be
  // maximized directly before the restore half can be tested.
  win::ShowWindow(w->hwnd(), win::SW_MAXIMIZE);
  // The title lies inside the caption, so this also shows that a double click on a child counts as
  // one on the caption.
  in::DoubleClick(Find(w, L".sys_title"));
  EXPECT_EQ(Posted(w->hwnd()), (std::vector<unsigned>{0xF011, win::SC_RESTORE}));

  auto* fixed = Open(kFixed);
  ASSERT_TRUE(fixed);
  EXPECT_FALSE(Find(fixed, L".sys_left").is_visible()) << "no frame without a sizing frame";
  EXPECT_FALSE(Find(fixed, L".sys_btn_max").is_visible());
  EXPECT_TRUE(Find(fixed, L".sys_btn_close").is_visible());
  // The queue is read per window, so the second window needs its own draining.
  Posted(fixed->hwnd());
  in::DoubleClick(Find(fixed, L".sys_caption"));
  EXPECT_EQ(Posted(fixed->hwnd()), (std::vector<unsigned>{0xF011})) << "-sys-ctl-max: false";
}

TEST_F(SysCtlTest, CaptionShowsTheWindowTitleAndHideHidesAtOnce) {
  auto* w = Open(kResizable);
  ASSERT_TRUE(w);
  // The text is the title that Open passes to Create; the page itself does not contain it.
  EXPECT_EQ(Find(w, L".sys_title").text(), L"订单管理");
  // the posted command reaches the window's own sizing loop
  in::Click(Find(w, L".sys_right_bottom"));
  // Unlike Posted, pumping dispatches the queued command, so it arrives at the window procedure,
  // where the headless platform records it.
  win::PumpUntilIdle();
  EXPECT_EQ(win::GetRecordedSysCommand(w->hwnd()), 0xF008u);
  ASSERT_TRUE(win::IsWindowVisible(w->hwnd()));
  in::Click(Find(w, L"#hider"));
  // Nothing is pumped between the click and this check, so the window has to be hidden during the
  // click itself. The empty queue below confirms that no system command was used for it.
  EXPECT_FALSE(win::IsWindowVisible(w->hwnd()));
  EXPECT_TRUE(Posted(w->hwnd()).empty());
}

// ---- sizer, moveable, drag-scroll on plain pages ----

class DragTest : public ::testing::Test {
 protected:
  void Load(const std::string& body) {
    // Each load replaces the whole document, so elements fetched before it belong to the old page
    // and must be looked up again.
    doc_ = std::make_unique<htmlayout::Document>();
    doc_->LoadHtml("<html><body>" + body + "</body></html>");
    // Behaviors are named in the styles, so they are attached only after the page is loaded and
    // before any input is sent.
    doc_->UpdateBehaviors();
  }
  element E(const wchar_t* sel) const { return doc_->root().find_first(sel); }
  // Reads a style property as a whole number; stoi stops at the unit, so "130px" gives 130. An
  // absent property gives -1, which the tables below use for "not written".
  int Style(const wchar_t* sel, const wchar_t* prop) const {
    std::wstring v = E(sel).get_style_attribute(prop);
    return v.empty() ? -1 : std::stoi(v);
  }
  std::unique_ptr<htmlayout::Document> doc_;
};

// A 100 x 50 popup with a 10 px grip in its bottom right corner (90..100, 40..50).
std::string SizerPage(const std::string& mode) {
  // An empty mode leaves out -resize altogether, so that case exercises the behavior's default,
  // which sizes both ways.
  return R"(<div id="pop" style="behavior: sizer; width: 100px; height: 50px; foreground-image: url(grip.png);
foreground-size: 10px; foreground-position: right bottom;)" +
         (mode.empty() ? "" : " -resize: " + mode) + R"("></div><div id="below"></div>)";
}

TEST_F(DragTest, SizerGripDragSetsTheSizesOfItsMode) {
  // The press is at (95, 45) and the size changes by the distance moved. Dragging to (125, 75)
  // adds 30 to each side and gives 130 x 80; dragging to (60, 20) takes off 35 and 25 and gives 65
  // x 25. Dragging to (-40, -60) would give -35 x -55, which is held at 0 x 0.
  struct Case {
    const char* mode;
    htmlayout::Point to;
    int width, height;  // -1: not set
  } cases[] = {
      {"horizontal", {125, 75}, 130, -1},
      {"vertical", {125, 75}, -1, 80},
      {"", {125, 75}, 130, 80},
      {"", {60, 20}, 65, 25},
      {"", {-40, -60}, 0, 0},  // left of and above the origin: never negative
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " " << c.to.x << "," << c.to.y);
    Load(SizerPage(c.mode));
    // Checks the layout first: if the grip were elsewhere, the press would miss it and the
    // failures below would wrongly point at the drag.
    ASSERT_TRUE(E(L"#pop").get_box(htmlayout::ICON_BOX, htmlayout::DOCUMENT_COORDS).contains({95, 45}));
    in::MouseDown(*doc_, {95, 45});
    // The capture keeps the moves coming to the popup even where the mouse is outside it, as at
    // (125, 75) for a 100 x 50 box.
    EXPECT_EQ(doc_->capture(), E(L"#pop"));
    in::MouseMove(*doc_, c.to);
    in::MouseUp(*doc_, c.to);
    EXPECT_FALSE(doc_->capture());
    // A -1 in the table means that the mode leaves this side alone, so the laid out size must
    // still be the initial 100, or 50 for the height.
    EXPECT_EQ(E(L"#pop").get_box(htmlayout::CONTENT_BOX, htmlayout::SELF_COORDS).width(), c.width < 0 ? 100 : c.width);
    EXPECT_EQ(E(L"#pop").get_box(htmlayout::CONTENT_BOX, htmlayout::SELF_COORDS).height(), c.height < 0 ? 50 : c.height);
    // after the release, moving changes nothing
    in::MouseMove(*doc_, {300, 300});
    EXPECT_EQ(E(L"#pop").get_box(htmlayout::CONTENT_BOX, htmlayout::SELF_COORDS).width(), c.width < 0 ? 100 : c.width);
  }
}

TEST_F(DragTest, SizerPressBesideTheGripDoesNothingAndAttributeBeatsStyle) {
  Load(SizerPage("horizontal"));
  // The middle of the box is outside the grip, which starts at 90 across and 40 down.
  in::MouseDown(*doc_, {50, 25});
  in::MouseMove(*doc_, {150, 125});
  in::MouseUp(*doc_, {150, 125});
  EXPECT_EQ(E(L"#pop").get_box(htmlayout::CONTENT_BOX, htmlayout::SELF_COORDS).width(), 100);
  EXPECT_EQ(Style(L"#pop", L"height"), 50);

  // The style still says horizontal, so a height growing by the 20 px of the drag, from 50 to 70,
  // shows that the attribute wins.
  E(L"#pop").set_attribute(L"resize", L"vertical");
  in::MouseDown(*doc_, {95, 45});
  in::MouseMove(*doc_, {95, 65});
  in::MouseUp(*doc_, {95, 65});
  EXPECT_EQ(E(L"#pop").get_box(htmlayout::CONTENT_BOX, htmlayout::SELF_COORDS).height(), 70);
  EXPECT_EQ(E(L"#pop").get_box(htmlayout::CONTENT_BOX, htmlayout::SELF_COORDS).width(), 100);
}

// A 100 x 60 box with nine 4 px handles and one more child, inside a canvas.
const char* kDesigner = R"(<div id="canvas"><div id="box" tabindex="0" style="behavior: moveable; width: 100px; height: 60px" FIXED>
<div class="h" style="height: 4px"></div><div class="h" style="height: 4px"></div><div class="h" style="height: 4px"></div>
<div class="h" style="height: 4px"></div><div class="h" style="height: 4px"></div><div class="h" style="height: 4px"></div>
<div class="h" style="height: 4px"></div><div class="h" style="height: 4px"></div><div class="h" style="height: 4px"></div>
<div id="label" style="height: 4px">运单号</div></div></div>)";

std::string DesignerPage(bool fixed) {
  std::string page = kDesigner;
  // The placeholder has to stay in kDesigner: without it find returns npos and replace throws.
  page.replace(page.find("FIXED"), 5, fixed ? "fixed_size" : "");
  return page;
}

TEST_F(DragTest, MoveableHandlesMoveAndSizeTheBox) {
  // Every drag goes 10 right and 6 down. Handles 0 to 2 lie along the top, 3 and 4 at the left and
  // right, 5 to 7 along the bottom. Pulling a left or top handle moves that edge and shrinks the
  // box, so handle 0 gives left 10, top 6 and 90 x 54. A right or bottom handle changes the size
  // alone.
  struct Case {
    int handle;  // child index; -1 the box itself, 9 the extra child
    int left, top, width, height;  // -1: not written
  } cases[] = {
      {-1, 10, 6, -1, -1}, {0, 10, 6, 90, 54},  {1, -1, 6, -1, 54},   {2, -1, 6, 110, 54},
      {3, 10, -1, 90, -1}, {4, -1, -1, 110, -1}, {5, 10, -1, 90, 66},  {6, -1, -1, -1, 66},
      {7, -1, -1, 110, 66}, {9, 10, 6, -1, -1},
  };
  // With fixed_size the expected left and top stay the same as without it, but the size remains
  // 100 x 60. A left or top handle then moves the box by its own axis.
  for (bool fixed : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << "handle " << c.handle << (fixed ? " fixed" : ""));
      Load(DesignerPage(fixed));
      element target = c.handle < 0 ? E(L"#box") : E(L"#box").child(unsigned(c.handle));
      // The ten children take up the top 40 px of the box, so y = 50 hits the box itself and none
      // of them.
      htmlayout::Point at = c.handle < 0 ? htmlayout::Point{50, 50} : target.get_location().center();
      ASSERT_EQ(doc_->ElementAt(at.x, at.y), target);
      in::MouseDown(*doc_, at);
      in::MouseMove(*doc_, {at.x + 10, at.y + 6});
      in::MouseUp(*doc_, {at.x + 10, at.y + 6});
      EXPECT_EQ(Style(L"#box", L"left"), c.left);
      EXPECT_EQ(Style(L"#box", L"top"), c.top);
      EXPECT_EQ(Style(L"#box", L"width"), fixed || c.width < 0 ? 100 : c.width);
      EXPECT_EQ(Style(L"#box", L"height"), fixed || c.height < 0 ? 60 : c.height);
    }
  }
}

TEST_F(DragTest, MoveableFreeHandleSizesItselfAndEdgesKeepTwoPixels) {
  Load(DesignerPage(false));
  // The ninth handle has no side of its own: dragging it changes its own size and not the box's.
  // It starts at the box's full width of 100 and a height of 4, so the drag makes it 110 x 10.
  element free = E(L"#box").child(8);
  htmlayout::Point at = free.get_location().center();
  in::MouseDown(*doc_, at);
  in::MouseMove(*doc_, {at.x + 10, at.y + 6});
  in::MouseUp(*doc_, {at.x + 10, at.y + 6});
  EXPECT_EQ(Style(L"#box .h:nth-child(9)", L"width"), 110);
  EXPECT_EQ(Style(L"#box .h:nth-child(9)", L"height"), 10);

  struct Case {
    int handle, dx, left, width;
  } cases[] = {
      {0, 97, 97, 3},   // still more than 2 px left of the right edge
      {0, 98, -1, 100}, // would come within 2 px: left and width stay
      {4, -97, -1, 3},
      {4, -98, -1, 100},  // 2 px is too small: the width stays
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.handle << " by " << c.dx);
    // A fresh page for each case makes every drag start from a width of 100 with no left written.
    Load(DesignerPage(false));
    htmlayout::Point p = E(L"#box").child(unsigned(c.handle)).get_location().center();
    in::MouseDown(*doc_, p);
    in::MouseMove(*doc_, {p.x + c.dx, p.y});
    in::MouseUp(*doc_, {p.x + c.dx, p.y});
    EXPECT_EQ(Style(L"#box", L"left"), c.left);
    EXPECT_EQ(Style(L"#box", L"width"), c.width);
  }
}

TEST_F(DragTest, MoveableArrowKeysNudgeTheFocusedBox) {
  Load(DesignerPage(true));
  element box = E(L"#box");
  htmlayout::KEY_PARAMS k;
  k.target = box;
  // The keys go straight to a behavior object instead of through the document, so the test can
  // choose the target and the command itself.
  htmlayout::moveable_behavior m;
  struct Case {
    unsigned key;
    const wchar_t* prop;
    int value;
  } cases[] = {{htmlayout::VK_LEFT, L"left", -1}, {htmlayout::VK_RIGHT, L"left", 1},
               {htmlayout::VK_UP, L"top", -1},    {htmlayout::VK_DOWN, L"top", 1}};
  for (const auto& c : cases) {
    // Clearing both offsets makes each nudge count from zero, so the result is exactly one pixel
    // up, down, left or right.
    box.set_style_attribute(L"left", nullptr);
    box.set_style_attribute(L"top", nullptr);
    k.cmd = htmlayout::KEY_DOWN;
    k.key_code = c.key;
    // The box moves, yet the key is reported as not handled and stays available to others.
    EXPECT_FALSE(m.handle_key(box, k));
    EXPECT_EQ(Style(L"#box", c.prop), c.value);
  }
  // other keys and keys aimed at a child leave the box alone
  box.set_style_attribute(L"left", nullptr);
  k.key_code = 'A';
  m.handle_key(box, k);
  k.key_code = htmlayout::VK_LEFT;
  k.target = E(L"#label");
  m.handle_key(box, k);
  EXPECT_EQ(Style(L"#box", L"left"), -1);
  // the release of a press moves it no further
  k.target = box;
  k.cmd = htmlayout::KEY_UP;
  m.handle_key(box, k);
  EXPECT_EQ(Style(L"#box", L"left"), -1);
}

class DragScrollTest : public DragTest {
 protected:
  // The time of the last scroll outlives a single page, so it is set one second before the fake
  // clock's present. Otherwise an earlier test could throttle the first scroll of this one.
  void SetUp() override { htmlayout::drag_scroll::ResetClockForTest(clock_.NowMs() - 1000); }
  // A 100 px high list of twenty 20 px draggable rows (content 400 px).
  void LoadList() {
    std::string rows;
    for (int i = 0; i < 20; ++i) rows += "<div class=row draggable>行" + std::to_string(i) + "</div>";
    Load(R"(<div id="list" style="behavior: drag-scroll; height: 100px; overflow: auto">)" + rows + "</div>");
  }
  int ScrollY() {
    htmlayout::Point pos, size;
    htmlayout::Rect view;
    E(L"#list").get_scroll_info(pos, view, size);
    return pos.y;
  }
  win::FakeClock clock_;
  // Must stay declared after clock_: members are destroyed in reverse order, so the fake clock is
  // taken out of use before it goes away.
  win::ScopedClock use_{&clock_};
};

TEST_F(DragScrollTest, ScrollsOneViewAtMostFiveTimesASecondWithinTheContent) {
  LoadList();
  // The grab point is 10 px below the row's top and keeps that offset. At y = 60 the row covers
  // 50..70, inside the view; at y = 95 it covers 85..105 and passes the bottom at 100.
  in::MouseDown(*doc_, {50, 50});  // grab row 2 (40..60) in its middle
  in::MouseMove(*doc_, {50, 60});  // the drag starts; the row still lies inside
  ASSERT_TRUE(doc_->dragging());
  EXPECT_EQ(ScrollY(), 0);

  clock_.Advance(200);
  in::MouseMove(*doc_, {50, 95});  // the dragged row now reaches past the bottom
  // One step is a whole view height, 100 px.
  EXPECT_EQ(ScrollY(), 100);
  in::MouseMove(*doc_, {50, 96});
  // This makes 199 ms since the last scroll; the single millisecond added below completes the 200
  // that a new step needs.
  clock_.Advance(199);
  in::MouseMove(*doc_, {50, 95});
  EXPECT_EQ(ScrollY(), 100) << "throttled";
  clock_.Advance(1);
  in::MouseMove(*doc_, {50, 96});
  EXPECT_EQ(ScrollY(), 200);
  clock_.Advance(200);
  in::MouseMove(*doc_, {50, 95});
  EXPECT_EQ(ScrollY(), 300);
  clock_.Advance(200);
  in::MouseMove(*doc_, {50, 96});
  // The content is 400 px and the view 100, so 300 is the furthest offset.
  EXPECT_EQ(ScrollY(), 300) << "never past the content";

  clock_.Advance(200);
  // The row now covers -5..15, so it reaches past the top and the list goes back by one view.
  in::MouseMove(*doc_, {50, 5});  // back up past the top
  EXPECT_EQ(ScrollY(), 200);
  in::MouseUp(*doc_, {50, 5});
}

TEST_F(DragScrollTest, PlainMouseMovesDoNotScroll) {
  LoadList();
  // Enough time passes that the throttle cannot be the reason for the list staying still.
  clock_.Advance(1000);
  in::MouseMove(*doc_, {50, 99}, 0);
  in::MouseDown(*doc_, {50, 99});
  // The move ends where the press was, so no drag begins, although the pointer is right at the
  // bottom edge.
  in::MouseMove(*doc_, {50, 99});
  in::MouseUp(*doc_, {50, 99});
  EXPECT_EQ(ScrollY(), 0);
}

}  // namespace
}  // namespace qvtest
