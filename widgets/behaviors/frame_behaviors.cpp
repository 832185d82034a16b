// The page's own window frame and caption buttons, sizing grips, moveable boxes and
// scrolling while something is dragged beyond a list's edges.
#include <algorithm>
#include <cwctype>
#include <string>

#include "app/framework/view.h"
#include "platform/win/clock.h"
#include "platform/win/win.h"
#include "widgets/behaviors/behaviors.h"

namespace htmlayout {

using dom::element;

// Windows before version 6 could not start moving a maximized window from the page.
// This platform has no such limit.
bool g_windowsVersion6OrLater = true;

namespace {

bool EqualsNoCase(const std::wstring& a, const wchar_t* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (std::towlower(a[i]) != std::towlower(b[i])) return false;
  return i == a.size() && !b[i];
}

bool MainButton(const MOUSE_PARAMS& p) { return (p.button_state & MAIN_MOUSE_BUTTON) != 0; }

std::wstring Px(int v) { return std::to_wstring(v); }

// The pointer relative to the element's own border box.
Point SelfPoint(const element& he, const MOUSE_PARAMS& p) {
  Rect b = he.get_box(BORDER_BOX, DOCUMENT_COORDS);
  return {p.pos_document.x - b.left, p.pos_document.y - b.top};
}

}  // namespace

// ---- sys-ctl ----

sys_ctl::sys_ctl() : behavior(HANDLE_MOUSE, "sys-ctl") {}

void sys_ctl::attached(element he) {
  if (!EqualsNoCase(he.get_style_attribute(L"-sys-ctl-pos"), L"caption")) return;
  element title = he.find_first(L".sys_title");
  win::HWND hwnd = qvview::GetViewWindow(he);
  if (!title || !hwnd) return;
  std::wstring text = win::GetWindowTextW(hwnd);
  if (!text.empty() && text.size() <= 1023) title.set_value(json::value(text));
}

bool sys_ctl::handle_mouse(element he, MOUSE_PARAMS& p) {
  // Only the bubbling pass acts, so each press posts one command; the engine always
  // goes on with its own processing.
  if (p.cmd == MOUSE_MOVE || (p.cmd & SINKING)) return false;
  if (p.target && p.target != he &&
      !EqualsNoCase(p.target.get_style_attribute(L"-sys-ctl-part"), L"true"))
    return false;
  const std::wstring pos = he.get_style_attribute(L"-sys-ctl-pos");
  if (pos.empty()) return false;
  win::HWND hwnd = qvview::GetViewWindow(he);
  if (!hwnd) return false;
  if (win::HWND top = win::GetAncestor(hwnd, win::GA_ROOT)) hwnd = top;
  const bool maximized = win::IsZoomed(hwnd), minimized = win::IsIconic(hwnd);
  auto post = [&](unsigned code) { win::PostMessage(hwnd, win::WM_SYSCOMMAND, code, 0); };

  if (p.cmd == MOUSE_DOWN && MainButton(p)) {
    if (maximized) {
      if (pos == L"caption" && g_windowsVersion6OrLater) post(0xF011);
      return false;
    }
    static const struct {
      const wchar_t* role;
      unsigned code;
    } kDrags[] = {{L"caption", 0xF011}, {L"left", 0xF001},       {L"right", 0xF002},
                  {L"top", 0xF003},     {L"left-top", 0xF004},   {L"right-top", 0xF005},
                  {L"bottom", 0xF006},  {L"left-bottom", 0xF007}, {L"right-bottom", 0xF008}};
    for (const auto& d : kDrags)
      if (pos == d.role) post(d.code);
    return false;
  }
  // the engine's click carries no button: it is always the main one
  if (p.cmd == MOUSE_CLICK && (p.button_state == 0 || MainButton(p))) {
    if (pos == L"max") {
      if (maximized) {
        post(win::SC_RESTORE);
        he.set_state(0, STATE_CHECKED | STATE_HOVER);
      } else if (!minimized) {
        post(win::SC_MAXIMIZE);
        he.set_state(STATE_CHECKED);
      }
    } else if (pos == L"min") {
      post(win::SC_MINIMIZE);
    } else if (pos == L"close") {
      post(win::SC_CLOSE);
    } else if (pos == L"hide") {
      win::ShowWindow(hwnd, win::SW_HIDE);
    }
    return false;
  }
  if (p.cmd == MOUSE_DCLICK && MainButton(p) && pos == L"caption" &&
      !EqualsNoCase(he.get_style_attribute(L"-sys-ctl-max"), L"false")) {
    if (maximized)
      post(win::SC_RESTORE);
    else if (!minimized)
      post(win::SC_MAXIMIZE);
  }
  return false;
}

// ---- sizer ----

bool sizer::handle_mouse(element he, MOUSE_PARAMS& p) {
  if (!(p.cmd & SINKING)) return false;
  const unsigned cmd = p.cmd & ~unsigned(SINKING);
  Document* doc = he.document();
  if (!dragging_) {
    if (cmd != MOUSE_DOWN || !MainButton(p) || !doc) return false;
    if (!he.get_box(ICON_BOX, DOCUMENT_COORDS).contains(p.pos_document)) return false;
    Rect content = he.get_box(CONTENT_BOX, SELF_COORDS);
    Point at = SelfPoint(he, p);
    offsetX_ = content.right - at.x;
    offsetY_ = content.bottom - at.y;
    dragging_ = true;
    doc->SetCapture(he);
    return true;
  }
  if (cmd == MOUSE_MOVE) {
    Point at = SelfPoint(he, p);
    std::wstring mode = he.get_attribute(L"resize", L"");
    if (!he.has_attribute(L"resize")) mode = he.get_style_attribute(L"-resize");
    if (mode != L"vertical") he.set_style_attribute(L"width", Px(std::max(0, at.x + offsetX_)).c_str());
    if (mode != L"horizontal") he.set_style_attribute(L"height", Px(std::max(0, at.y + offsetY_)).c_str());
    return true;
  }
  if (cmd == MOUSE_UP) {
    if (doc && doc->capture() == he) doc->SetCapture(element());
    dragging_ = false;
    return true;
  }
  return false;
}

namespace {
sizer_factory g_sizer;
}  // namespace

// ---- moveable ----

bool moveable_behavior::handle_mouse(element he, MOUSE_PARAMS& p) {
  if (p.cmd & SINKING) return false;
  Document* doc = he.document();
  if (!doc) return false;
  // The pointer relative to the target: a moved box carries its target along, so the
  // distance from the grab point is the step still to go.
  const Point at = p.pos;
  if (p.cmd == MOUSE_DOWN) {
    if (!dragging_) {
      dragging_ = true;
      last_ = at;
      handle_ = -1;
      if (p.target && p.target != he) {
        unsigned i = p.target.index();
        handle_ = i > 8 ? -1 : int(i);
      }
      doc->SetCapture(p.target ? p.target : he);
      (p.target ? p.target : he).update();
    }
    return false;
  }
  if (p.cmd == MOUSE_UP) {
    if (dragging_) {
      dragging_ = false;
      doc->SetCapture(element());
    }
    return false;
  }
  if (p.cmd != MOUSE_MOVE || !dragging_) return false;

  const int dx = at.x - last_.x, dy = at.y - last_.y;
  const Rect B = he.get_box(BORDER_BOX, CONTAINER_COORDS);
  const Rect C = he.get_box(CONTENT_BOX, CONTAINER_COORDS);
  const bool fixed = he.has_attribute(L"fixed_size");
  auto set = [&](const wchar_t* prop, int v) { he.set_style_attribute(prop, Px(v).c_str()); };
  // Edges dragged from the left or top stop 2 px short of the opposite edge.
  auto moveLeft = [&] {
    if (B.left + dx < C.right - 2) {
      set(L"left", B.left + dx);
      if (!fixed) set(L"width", C.width() - dx);
    }
  };
  auto moveTop = [&] {
    if (B.top + dy < C.bottom - 2) {
      set(L"top", B.top + dy);
      if (!fixed) set(L"height", C.height() - dy);
    }
  };
  auto growWidth = [&] {
    if (!fixed && C.width() + dx > 2) set(L"width", C.width() + dx);
  };
  auto growHeight = [&] {
    if (!fixed && C.height() + dy > 2) set(L"height", C.height() + dy);
  };

  switch (handle_) {
    case -1:
      set(L"left", B.left + dx);
      set(L"top", B.top + dy);
      break;
    case 0:
      moveLeft();
      moveTop();
      break;
    case 1:
      moveTop();
      break;
    case 2:
      moveTop();
      growWidth();
      last_.x = at.x;
      break;
    case 3:
      moveLeft();
      break;
    case 4:
      growWidth();
      last_.x = at.x;
      break;
    case 5:
      moveLeft();
      growHeight();
      last_.y = at.y;
      break;
    case 6:
      growHeight();
      last_.y = at.y;
      break;
    case 7:
      growWidth();
      growHeight();
      last_ = at;
      break;
    case 8:
      if (!fixed && p.target) {
        Rect h = p.target.get_box(CONTENT_BOX, SELF_COORDS);
        p.target.set_style_attribute(L"width", Px(h.right + dx).c_str());
        p.target.set_style_attribute(L"height", Px(h.bottom + dy).c_str());
      }
      last_ = at;
      he.update();
      break;
  }
  return false;
}

bool moveable_behavior::handle_key(element he, KEY_PARAMS& p) {
  // one step per press: the release and the character of the same key move nothing
  if ((p.cmd & SINKING) || p.cmd != KEY_DOWN || p.target != he) return false;
  const Rect B = he.get_box(BORDER_BOX, CONTAINER_COORDS);
  switch (p.key_code) {
    case VK_LEFT:
      he.set_style_attribute(L"left", Px(B.left - 1).c_str());
      break;
    case VK_RIGHT:
      he.set_style_attribute(L"left", Px(B.left + 1).c_str());
      break;
    case VK_UP:
      he.set_style_attribute(L"top", Px(B.top - 1).c_str());
      break;
    case VK_DOWN:
      he.set_style_attribute(L"top", Px(B.top + 1).c_str());
      break;
  }
  return false;
}

namespace {
canvas_factory<moveable_behavior> g_moveable("moveable");
}  // namespace

// ---- drag-scroll ----

namespace {
// One time for every list: a display lays out about 300 ms per 1,000 rows, so a list
// scrolls by one view at most five times a second.
constexpr int64_t kScrollIntervalMs = 200;
int64_t g_lastScrollMs = win::GetClock().NowMs();
// Where the current drag was grabbed (document coordinates) and what is dragged.
Point g_grab;
unsigned g_grabbedUid = 0;  // 0: the press was seen, nothing dragged yet
const Document* g_grabbedDoc = nullptr;
}  // namespace

void drag_scroll::ResetClockForTest(int64_t nowMs) { g_lastScrollMs = nowMs; }

drag_scroll::drag_scroll() : behavior(HANDLE_MOUSE, "drag-scroll") {}

bool drag_scroll::handle_mouse(element he, MOUSE_PARAMS& p) {
  if (p.cmd & SINKING) return false;
  if (p.cmd == MOUSE_DOWN) {
    g_grab = p.pos_document;
    g_grabbedUid = 0;
    g_grabbedDoc = nullptr;
    return false;
  }
  if (!p.dragging) return false;
  if (p.dragging.uid() != g_grabbedUid || p.dragging.document() != g_grabbedDoc) {
    // a drag whose press no scrolling list saw counts as grabbed where it is now
    if (g_grabbedUid || !p.dragging.get_box(BORDER_BOX, DOCUMENT_COORDS).contains(g_grab)) g_grab = p.pos_document;
    g_grabbedUid = p.dragging.uid();
    g_grabbedDoc = p.dragging.document();
  }
  const int64_t now = win::GetClock().NowMs();
  if (now - g_lastScrollMs < kScrollIntervalMs) return false;
  g_lastScrollMs = now;

  // The engine leaves the dragged element in place while it is dragged: what the user
  // sees moves with the pointer, from where the drag was grabbed.
  const Point off{p.pos_document.x - g_grab.x, p.pos_document.y - g_grab.y};
  Rect D = p.dragging.get_box(BORDER_BOX, DOCUMENT_COORDS);
  D = {D.left + off.x, D.top + off.y, D.right + off.x, D.bottom + off.y};
  const Rect E = he.get_box(BORDER_BOX, DOCUMENT_COORDS);
  if (D.left >= E.left && D.right <= E.right && D.top >= E.top && D.bottom <= E.bottom) return false;

  Point pos, content;
  Rect view;
  if (!he.get_scroll_info(pos, view, content)) return false;
  const int Vr = view.width(), Vb = view.height();
  Point next = pos;
  if (Vb < content.y) {
    if (D.top < E.top && pos.y > 0)
      next.y = std::max(0, pos.y - Vb);
    else if (D.bottom > E.bottom && pos.y + Vb < content.y)
      next.y = std::min(content.y - Vb, pos.y + Vb);
  }
  if (Vr < content.x) {
    if (D.left < E.left && pos.x > 0)
      next.x = std::max(0, pos.x - Vr);
    else if (D.right > E.right && pos.x + Vr < content.x)
      next.x = std::min(content.x - Vr, pos.x + Vr);
  }
  if (next != pos) he.set_scroll_pos(next, true);
  return false;
}

namespace {
drag_scroll g_dragScroll;
sys_ctl g_sysCtl;
}  // namespace

}  // namespace htmlayout
