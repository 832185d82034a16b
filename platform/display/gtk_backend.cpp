// The display back-end on GTK 3 and WebKitGTK. Only this folder includes them.
#include <dlfcn.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/base/textconv.h"
#include "platform/display/display.h"
#include "platform/display/gtk_internal.h"
#include "platform/display/mirror.h"
#include "platform/htmlayout/impl.h"
#include "platform/htmlayout/journal.h"
#include "platform/win/dialogs.h"
#include "platform/win/headless.h"
#include "platform/win/waiter.h"

namespace qvdisplay {
namespace {

constexpr const char* kShellUrl = "app:/__qv_shell__.html";
constexpr win::DWORD kExNoActivate = 0x08000000;  // WS_EX_NOACTIVATE

struct Shown {
  win::HWND hwnd = nullptr;
  htmlayout::Document* doc = nullptr;
  MirrorState mirror;
  GtkWidget* window = nullptr;   // top-level windows only
  GtkWidget* overlay = nullptr;  // holds the view and the views of embedded windows
  WebKitWebView* view = nullptr;
  win::RECT placed{-1, -1, -1, -1};  // an embedded view's box in its top-level window
  WebKitUserContentManager* content = nullptr;
  // ops sent to the view so far, and the last of them the view reported painted
  unsigned long sentSerial = 0, paintedSerial = 0;
  gint64 paintedAt = 0;  // when the report of paintedSerial came
  // the ops that carried the view's last page, and when they went
  unsigned long pageSerial = 0;
  gint64 pageSentAt = 0;
  // changes of the window not sent yet: another window's first page goes first
  bool heldBack = false;
  // a closed window's view loading the shell page again: what its old page still had on
  // the way is not the new window's
  bool awaitingReady = false;
  // the handlers this back-end connected, disconnected before the objects go
  gulong onDelete = 0, onConfigure = 0, onFocusIn = 0, onPolicy = 0, onMenu = 0, onMessage = 0, onMap = 0,
         onUnmap = 0, onInput = 0, onKey = 0;
  // the X server maps a top-level window once the window manager has placed and framed
  // it; until then the window stands nowhere the user could click
  bool viewable = false;
  // the window manager's frame round it was measured since it was last mapped or moved
  bool frameKnown = false;
  // when the program last showed it: a modal window's grab waits for its first frame
  gint64 shownAt = 0;
  // what GTK was last told or last reported, so neither side echoes the other
  win::RECT rect{};
  // Set from asking for `rect` until the window manager has had time to answer:
  // reports of the window's geometry meanwhile may answer earlier requests (its
  // placement of a new window, a restore), and are not the user's move. Then
  // (`settle`) what the window has is its answer.
  bool asked = false;
  gint64 askedAt = 0;
  guint settle = 0;
  std::wstring title;
  // `sensitive`: the window (and its top-level window) is enabled; a view takes no
  // input otherwise
  bool visible = false, modal = false, sensitive = true, decorated = true;
  bool refocus = false;  // enabled again: its view takes back the keyboard
  // the program brought it to the front: the window manager is asked once it is shown
  bool present = false;
  // an embedded view under a menu of its top-level window: 1 its picture asked for, 2
  // the picture stands in for it (the serial tells an answer that came too late)
  int standIn = 0;
  unsigned long standInSerial = 0;
  win::HWND transientFor = nullptr;
  // Hints the window manager answers by rewriting properties of the window: each is
  // sent only when its value changes, or the answer wakes a pass that sends it again.
  int skipTaskbar = -1, keepAbove = -1, acceptFocus = -1, typeHint = -1, deletable = -1, maximized = -1;
};

struct Inbound {
  win::HWND hwnd;
  std::string kind;  // "msg" (from the bridge), "geom", "close", "activate"
  std::string body;
  win::RECT rect{};
  gint64 at = g_get_monotonic_time();  // when the toolkit handed it over
};

class Backend : public win::ThreadWaiter {
 public:
  GMainContext* ctx = nullptr;
  WebKitWebContext* web = nullptr;
  // A view in no window, made at Start: every view is created related to it, so all
  // share its one web process (a view of its own costs a process of 150 MB and more),
  // and the process is running before the first window asks for a view.
  WebKitWebView* anchor = nullptr;
  // A view made while the program idles, its shell page loaded and its bridge
  // listening, for the next window: the click that opens a window only sends its page.
  std::unique_ptr<Shown> spare;
  bool spareReady = false;
  guint spareIdle = 0;
  int spareWaits = 0;
  gint64 viewTakenAt = 0;
  GtkWidget* warm = nullptr;  // off the screen, it holds the spare view
  std::map<win::HWND, std::unique_ptr<Shown>> shown;
  win::HWND focusFollowed = nullptr;  // the window system's focus the views last followed
  std::deque<Inbound> inbox;
  win::Responder* previousResponder = nullptr;
  std::unique_ptr<win::Responder> responder;
  unsigned long painted = 0;
  // Set when ops went to a shown view: only then has a view something to paint.
  bool sentToShown = false;
  // wakes the loop when a window's held changes are due whether or not the view that
  // held them has painted
  guint holdOver = 0;
  // Views of closed top-level windows, hidden, their pages emptied, ready for the next
  // window. None by default: a closed window gives back what its view held, and the
  // spare, made while the views are quiet, serves the next window.
  std::vector<std::unique_ptr<Shown>> pool;
  // Views of closed windows, their pages emptied and the shell page loaded again, for
  // the next windows (`ready` once that page's bridge listens): a view made and
  // destroyed leaves some 20 kB in this process that no later view takes back, which
  // over a day of desks opened and closed was most of what the day grew.
  std::vector<std::unique_ptr<Shown>> reused;
  bool reusing = true;
  // Blocks every load that is not one of the program's own schemes.
  WebKitUserContentFilterStore* filterStore = nullptr;
  WebKitUserContentFilter* lockdown = nullptr;
  std::string filterDir;
  bool pooling = true;
  std::size_t poolSize = 0;
  // the window system's screen before Start, given back by Stop
  win::DisplayConfig previousScreen;
  gulong monitorsChanged = 0;

  void Wait(int timeoutMs) override;
  void Poll() override;
  void BeginMoveSize(win::HWND hwnd, win::UINT command) override;
  void FollowFocusIntoEmbedded();
  win::HWND FirstPageTopLevel();
  void Wake() override { g_main_context_wakeup(ctx); }
  void Sync();
  void Process();
  Shown* ByView(WebKitWebView* v) {
    for (auto& [h, s] : shown)
      if (s->view == v) return s.get();
    return nullptr;
  }
  Shown* ByWindow(GtkWidget* w) {
    for (auto& [h, s] : shown)
      if (s->window == w) return s.get();
    return nullptr;
  }
  void DestroyShown(Shown* s);
  bool KeepForReuse(Shown* s);
  std::unique_ptr<Shown> TakeKept();
  void DropKept();
  void Create(Shown* s, bool decorated);
  bool Frame(Shown* s);
  void MakeView(Shown* s);
  void TakeView(Shown* s);
  void PrepareSpare();
  void SyncEmbedded(Shown* s);
  void SendOps(Shown* s);
  // the loop is woken once `us` have passed
  void WakeAfter(gint64 us);
  bool AwaitingFirstFrame(const Shown* s);
};

Backend* g_backend = nullptr;
bool g_toolkitStarted = false;
// How long a window's first page goes before the other windows' changes, and a modal
// window's first frame before its grab.
constexpr gint64 kFirstFrameUs = 250 * 1000;
// Windows' views not yet finalized, counted by data on each that goes only with the
// object's memory (a weak reference is told already when a destroyed widget is disposed).
int g_liveViews = 0;

std::string Utf8(const std::wstring& s) {
  return qv::WideToUtf8(s);
}

bool TopLevel(win::HWND h) {
  return (static_cast<win::DWORD>(win::GetWindowLongPtrW(h, win::GWL_STYLE)) & win::WS_CHILD) == 0;
}

// A caption, or a system menu (whose close button the window manager shows in its title
// bar), asks the window manager for a frame. So does an overlapped window (neither popup
// nor child), which the window system always gives a title bar: a page opened on its
// own in a window of the tab family would otherwise have no title and no way to close.
bool Decorated(win::HWND h) {
  auto style = static_cast<win::DWORD>(win::GetWindowLongPtrW(h, win::GWL_STYLE));
  return (style & win::WS_CAPTION) == win::WS_CAPTION || (style & win::WS_SYSMENU) != 0 ||
         (style & (win::WS_POPUP | win::WS_CHILD)) == 0;
}

// ---- signals (inside GLib dispatch: they only queue; the engine runs outside) ----

void Queue(win::HWND h, std::string kind, std::string body = {}, win::RECT rc = {}) {
  g_backend->inbox.push_back(Inbound{h, std::move(kind), std::move(body), rc});
}

void OnScriptMessage(WebKitUserContentManager* mgr, WebKitJavascriptResult* result, gpointer) {
  if (!g_backend) return;
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  if (!jsc_value_is_string(value)) return;
  char* text = jsc_value_to_string(value);
  const std::string body = text ? text : "";
  g_free(text);
  // A view with no window reports only that its shell page's bridge listens; a reused
  // view's old page may still have reports on their way, which say nothing of the new
  // page.
  const bool listening = body == R"({"t":"ready"})";
  if (g_backend->spare && g_backend->spare->content == mgr) {
    if (listening) {
      g_backend->spareReady = true;
      g_backend->spare->awaitingReady = false;
    }
    return;
  }
  for (auto& r : g_backend->reused)
    if (r->content == mgr) {
      if (listening) {
        r->mirror.ready = true;
        r->awaitingReady = false;
      }
      return;
    }
  Shown* s = nullptr;
  for (auto& [h, v] : g_backend->shown)
    if (v->content == mgr) s = v.get();
  if (!s) return;
  if (s->awaitingReady) {
    if (!listening) return;
    s->awaitingReady = false;
  }
  Queue(s->hwnd, "msg", body);
}

gboolean OnDelete(GtkWidget* w, GdkEvent*, gpointer) {
  if (g_backend)
    if (Shown* s = g_backend->ByWindow(w)) Queue(s->hwnd, "close");
  return TRUE;  // the window goes when the program destroys its own
}

// How long the window manager has to answer a geometry the program asked for.
constexpr gint64 kAnswerUs = 1000 * 1000;

win::RECT GeometryOf(GtkWidget* w) {
  int x = 0, y = 0, cw = 0, ch = 0;
  gtk_window_get_position(GTK_WINDOW(w), &x, &y);
  gtk_window_get_size(GTK_WINDOW(w), &cw, &ch);
  return win::RECT{x, y, x + cw, y + ch};
}

// The window's geometry became `rc` other than as the program asked: the user's
// move or size, or the window manager's own idea, which the window system takes.
void TakeGeometry(Shown* s, const win::RECT& rc) {
  if (rc == s->rect) return;
  s->rect = rc;
  Queue(s->hwnd, "geom", {}, rc);
}

gboolean OnConfigure(GtkWidget* w, GdkEventConfigure*, gpointer) {
  if (!g_backend) return FALSE;
  Shown* s = g_backend->ByWindow(w);
  if (!s) return FALSE;
  s->frameKnown = false;  // the window manager may have framed it anew
  win::RECT rc = GeometryOf(w);
  if (s->asked) {
    // even a report that shows what was asked may be an earlier state, with the
    // answer to an earlier request still to come
    if (g_get_monotonic_time() - s->askedAt < kAnswerUs) return FALSE;
    s->asked = false;
  }
  TakeGeometry(s, rc);
  return FALSE;
}

gboolean OnMapEvent(GtkWidget* w, GdkEvent* e, gpointer) {
  if (g_backend)
    if (Shown* s = g_backend->ByWindow(w)) {
      s->viewable = e->type == GDK_MAP;
      s->frameKnown = false;
    }
  return FALSE;
}

// Shown by the program, not yet mapped by the X server, and not minimized (which
// unmaps it too).
bool Unplaced(const Shown* s) {
  if (!s->window || !s->visible || s->viewable || !gtk_widget_get_visible(s->window)) return false;
  GdkWindow* g = gtk_widget_get_window(s->window);
  return !g || !(gdk_window_get_state(g) & GDK_WINDOW_STATE_ICONIFIED);
}

// The window manager let the time for its answer pass: what the window has now is it.
// A window it has not mapped yet is still being placed (a busy manager takes longer
// than the time given): its answer is still to come.
gboolean OnAnswerDue(gpointer hwnd) {
  if (!g_backend) return G_SOURCE_REMOVE;
  auto it = g_backend->shown.find(static_cast<win::HWND>(hwnd));
  if (it == g_backend->shown.end()) return G_SOURCE_REMOVE;
  Shown* s = it->second.get();
  s->settle = 0;
  if (!s->asked) return G_SOURCE_REMOVE;
  if (Unplaced(s)) {
    s->settle = g_timeout_add(100, &OnAnswerDue, hwnd);
    return G_SOURCE_REMOVE;
  }
  // a hidden window has nothing to take; its showing asks again
  s->asked = false;
  if (s->window && gtk_widget_get_mapped(s->window)) TakeGeometry(s, GeometryOf(s->window));
  return G_SOURCE_REMOVE;
}

void AskedForGeometry(Shown* s) {
  s->asked = true;
  s->askedAt = g_get_monotonic_time();
  if (s->settle) g_source_remove(s->settle);
  s->settle = g_timeout_add(static_cast<guint>(kAnswerUs / 1000) + 50, &OnAnswerDue, s->hwnd);
}

// A click on a date field opens the view's calendar, which then holds the keyboard and
// drops what the field's parts take: a digit or a deletion closes the calendar and goes
// to the field, so that a date is typed as readily as it is picked. The calendar keeps
// the arrows and Enter, with which it is worked.
bool EditsDateParts(const GdkEventKey* e) {
  if (e->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK | GDK_SUPER_MASK)) return false;
  const guint k = e->keyval;
  return (k >= GDK_KEY_0 && k <= GDK_KEY_9) || (k >= GDK_KEY_KP_0 && k <= GDK_KEY_KP_9) || k == GDK_KEY_BackSpace ||
         k == GDK_KEY_Delete || k == GDK_KEY_KP_Delete;
}

gboolean OnCalendarKey(GtkWidget* w, GdkEventKey* e, gpointer) {
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(w));
  if (!focus || !GTK_IS_CALENDAR(focus) || !EditsDateParts(e)) return FALSE;
  GtkWidget* pop = gtk_widget_get_ancestor(focus, GTK_TYPE_POPOVER);
  GtkWidget* from = pop ? gtk_popover_get_relative_to(GTK_POPOVER(pop)) : nullptr;
  if (!from || !WEBKIT_IS_WEB_VIEW(from)) return FALSE;
  // hidden at once, not faded out: the key goes on to the window's focus when this returns
  gtk_widget_hide(pop);
  gtk_widget_grab_focus(from);
  return FALSE;
}

gboolean OnFocusIn(GtkWidget* w, GdkEventFocus*, gpointer) {
  if (g_backend)
    if (Shown* s = g_backend->ByWindow(w)) Queue(s->hwnd, "activate");
  return FALSE;
}

gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
    auto* nav = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(nav);
    WebKitURIRequest* rq = webkit_navigation_action_get_request(action);
    const char* uri = rq ? webkit_uri_request_get_uri(rq) : nullptr;
    if (uri && std::strcmp(uri, kShellUrl) == 0)
      webkit_policy_decision_use(decision);
    else
      webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  return FALSE;
}

// A disabled window's view takes no input. Its toolkit widget stays sensitive: a change
// of a view's sensitivity restyles the pages of every view in the shared web process,
// and a review desk's long list under a dialog then holds up the dialog's first paint.
gboolean OnViewInput(GtkWidget* w, GdkEvent* e, gpointer) {
  switch (e->type) {
    case GDK_MOTION_NOTIFY:
    case GDK_BUTTON_PRESS:
    case GDK_2BUTTON_PRESS:
    case GDK_3BUTTON_PRESS:
    case GDK_BUTTON_RELEASE:
    case GDK_KEY_PRESS:
    case GDK_KEY_RELEASE:
    case GDK_SCROLL:
    case GDK_TOUCH_BEGIN:
    case GDK_TOUCH_UPDATE:
    case GDK_TOUCH_END:
    case GDK_TOUCH_CANCEL:
      break;
    default:
      return FALSE;
  }
  if (!g_backend) return FALSE;
  for (auto& [h, s] : g_backend->shown)
    if (GTK_WIDGET(s->view) == w) return !s->sensitive;
  return FALSE;
}

gboolean OnContextMenu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*, gpointer) {
  return TRUE;
}

const char* MimeOf(const std::string& url) {
  auto ends = [&](const char* s) {
    size_t n = std::strlen(s);
    return url.size() >= n && strcasecmp(url.c_str() + url.size() - n, s) == 0;
  };
  if (ends(".png") || url.rfind("barcode:", 0) == 0) return "image/png";
  if (ends(".jpg") || ends(".jpeg")) return "image/jpeg";
  if (ends(".gif")) return "image/gif";
  if (ends(".bmp")) return "image/bmp";
  if (ends(".ico")) return "image/x-icon";
  if (ends(".svg")) return "image/svg+xml";
  if (ends(".css")) return "text/css";
  if (ends(".html") || ends(".htm")) return "text/html";
  return "application/octet-stream";
}

// app: and barcode: urls are served by the document's own loaders, local pictures by
// the mirror's check of what it named.
void OnSchemeRequest(WebKitURISchemeRequest* rq, gpointer) {
  const char* uri = webkit_uri_scheme_request_get_uri(rq);
  WebKitWebView* view = webkit_uri_scheme_request_get_web_view(rq);
  Shown* s = g_backend && view ? g_backend->ByView(view) : nullptr;
  std::string bytes, mime;
  bool ok = false;
  const bool local = uri && std::strncmp(uri, kLocalFileScheme, std::strlen(kLocalFileScheme)) == 0;
  if (s && uri && local) {
    ok = LoadLocalPicture(uri, &bytes, &mime);
  } else if (s && s->doc && uri) {
    std::string u = uri;
    // the engine's urls are unescaped; the view escapes non-ASCII on the way
    std::wstring url = qv::Utf8ToWide(htmlayout::UrlUnescape(u));
    ok = s->doc->LoadResource(url, bytes);
  }
  if (!ok) {
    GError* err = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not found");
    webkit_uri_scheme_request_finish_error(rq, err);
    g_error_free(err);
    return;
  }
  GBytes* gb = g_bytes_new(bytes.data(), bytes.size());
  GInputStream* in = g_memory_input_stream_new_from_bytes(gb);
  webkit_uri_scheme_request_finish(rq, in, static_cast<gint64>(bytes.size()), local ? mime.c_str() : MimeOf(uri));
  g_object_unref(in);
  g_bytes_unref(gb);
}

// ---- windows ----

// A pooled view goes to its next window with its widgets and their handlers.
void MoveWidgets(Shown* from, Shown* to) {
  to->window = std::exchange(from->window, nullptr);
  to->overlay = std::exchange(from->overlay, nullptr);
  to->view = std::exchange(from->view, nullptr);
  to->content = std::exchange(from->content, nullptr);
  to->decorated = from->decorated;
  to->awaitingReady = from->awaitingReady;
  // the view numbers its ops on
  to->sentSerial = from->sentSerial;
  to->paintedSerial = from->paintedSerial;
  to->paintedAt = from->paintedAt;
  to->viewable = from->viewable;
  to->frameKnown = from->frameKnown;
  for (auto [f, t] : {std::pair{&from->onDelete, &to->onDelete}, {&from->onConfigure, &to->onConfigure},
                      {&from->onFocusIn, &to->onFocusIn}, {&from->onPolicy, &to->onPolicy},
                      {&from->onMenu, &to->onMenu}, {&from->onMessage, &to->onMessage},
                      {&from->onMap, &to->onMap}, {&from->onUnmap, &to->onUnmap}, {&from->onInput, &to->onInput},
                      {&from->onKey, &to->onKey}})
    *t = std::exchange(*f, 0);
}

// Each handler once, by the back-end that connected it, before its object goes.
void DisconnectHandlers(Shown* s) {
  // a view destroyed with its window's widgets has lost its handlers with them
  auto off = [](gpointer object, gulong& id) {
    if (object && id && g_signal_handler_is_connected(object, id)) g_signal_handler_disconnect(object, id);
    id = 0;
  };
  off(s->window, s->onDelete);
  off(s->window, s->onConfigure);
  off(s->window, s->onFocusIn);
  off(s->window, s->onMap);
  off(s->window, s->onUnmap);
  off(s->window, s->onKey);
  off(s->view, s->onPolicy);
  off(s->view, s->onMenu);
  off(s->view, s->onInput);
  off(s->content, s->onMessage);
}

// A view's updates go to one fixed function as text it parses itself. Sent as a script
// of their own, each update was a new program to parse and compile, and the script
// engine keeps compiled programs by their text: the web process grew with every page.
constexpr char kApplyBody[] = "window.__qv&&__qv.apply(JSON.parse(ops),serial)";

GVariant* ApplyArguments(const std::string& ops, unsigned long serial) {
  GVariantBuilder args;
  g_variant_builder_init(&args, G_VARIANT_TYPE_VARDICT);
  // the ops writer gives UTF-8 only; a string argument takes nothing else
  if (g_utf8_validate(ops.data(), static_cast<gssize>(ops.size()), nullptr)) {
    g_variant_builder_add(&args, "{sv}", "ops", g_variant_new_string(ops.c_str()));
  } else {
    gchar* valid = g_utf8_make_valid(ops.data(), static_cast<gssize>(ops.size()));
    g_variant_builder_add(&args, "{sv}", "ops", g_variant_new_take_string(valid));
  }
  g_variant_builder_add(&args, "{sv}", "serial", g_variant_new_double(static_cast<double>(serial)));
  return g_variant_builder_end(&args);
}

// A view's report that it painted, with the serial of the last ops it had applied.
bool TakePainted(Shown* s, const Inbound& in) {
  static const char kPainted[] = "{\"t\":\"painted\"";
  if (in.kind != "msg" || in.body.rfind(kPainted, 0) != 0) return false;
  if (s) {
    nlohmann::json msg = nlohmann::json::parse(in.body, nullptr, false);
    if (msg.is_object() && msg.contains("n") && msg["n"].is_number_unsigned()) {
      const unsigned long n = msg["n"].get<unsigned long>();
      if (n > s->paintedSerial) s->paintedAt = in.at;  // the first report of it
      s->paintedSerial = std::max(s->paintedSerial, n);
    }
  }
  return true;
}

void Backend::Create(Shown* s, bool decorated) {
  if (!pool.empty()) {
    // one framed as the new window will be, if there is one: the window manager frames
    // a window anew when that changes, and answers its geometry again late
    auto pick = pool.end() - 1;
    for (auto it = pool.begin(); it != pool.end(); ++it)
      if ((*it)->decorated == decorated) pick = it;
    std::unique_ptr<Shown> p = std::move(*pick);
    pool.erase(pick);
    MoveWidgets(p.get(), s);
    s->mirror.ready = true;  // the bridge is listening already
    return;
  }
  TakeView(s);
  s->overlay = gtk_overlay_new();
  gtk_container_add(GTK_CONTAINER(s->overlay), GTK_WIDGET(s->view));
  s->window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_container_add(GTK_CONTAINER(s->window), s->overlay);
  s->onDelete = g_signal_connect(s->window, "delete-event", G_CALLBACK(OnDelete), nullptr);
  s->onConfigure = g_signal_connect(s->window, "configure-event", G_CALLBACK(OnConfigure), nullptr);
  s->onFocusIn = g_signal_connect(s->window, "focus-in-event", G_CALLBACK(OnFocusIn), nullptr);
  s->onMap = g_signal_connect(s->window, "map-event", G_CALLBACK(OnMapEvent), nullptr);
  s->onUnmap = g_signal_connect(s->window, "unmap-event", G_CALLBACK(OnMapEvent), nullptr);
  s->onKey = g_signal_connect(s->window, "key-press-event", G_CALLBACK(OnCalendarKey), nullptr);
}

// A top-level window's toolkit window, and its page framed as its style asks; whether the
// window manager frames it.
bool Backend::Frame(Shown* s) {
  const bool decorated = Decorated(s->hwnd);
  if (!s->window) Create(s, decorated);
  if (s->mirror.framed != decorated) {
    s->mirror.framed = decorated;
    s->mirror.pageSent = false;  // the page's own caption steps aside
  }
  return decorated;
}

void Backend::MakeView(Shown* s) {
  s->content = webkit_user_content_manager_new();
  s->onMessage = g_signal_connect(s->content, "script-message-received::qv", G_CALLBACK(OnScriptMessage), nullptr);
  webkit_user_content_manager_register_script_message_handler(s->content, "qv");
  WebKitUserScript* script =
      webkit_user_script_new(BridgeScript(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(s->content, script);
  webkit_user_script_unref(script);
  if (lockdown) webkit_user_content_manager_add_filter(s->content, lockdown);

  WebKitSettings* settings = webkit_settings_new();
  g_object_set(settings, "enable-developer-extras", FALSE, "javascript-can-open-windows-automatically", FALSE,
               "enable-html5-local-storage", FALSE, "enable-html5-database", FALSE, "enable-page-cache", FALSE,
               "allow-file-access-from-file-urls", FALSE, "allow-universal-access-from-file-urls", FALSE,
               "enable-webgl", FALSE, "enable-media", FALSE, "hardware-acceleration-policy",
               WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER, "default-charset", "utf-8", nullptr);
  // a related view takes its context (and the network session) from the anchor
  s->view = WEBKIT_WEB_VIEW(anchor ? g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", anchor, "user-content-manager",
                                                  s->content, "settings", settings, nullptr)
                                   : g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web, "user-content-manager",
                                                  s->content, "settings", settings, nullptr));
  g_object_unref(settings);
  // held until DestroyShown: an embedded view's top-level window may take its widget
  // down first
  g_object_ref_sink(s->view);
  ++g_liveViews;
  g_object_set_data_full(G_OBJECT(s->view), "qv-live-view", &g_liveViews, [](gpointer) { --g_liveViews; });
  s->onPolicy = g_signal_connect(s->view, "decide-policy", G_CALLBACK(OnDecidePolicy), nullptr);
  s->onMenu = g_signal_connect(s->view, "context-menu", G_CALLBACK(OnContextMenu), nullptr);
  s->onInput = g_signal_connect(s->view, "event", G_CALLBACK(OnViewInput), nullptr);
  webkit_web_view_load_html(s->view, ShellPage(), kShellUrl);
}

// ---- the shared web process ----

// A new view costs the shared process a restyle of every page it holds (some 150 ms with
// a long list open), which a window opened meanwhile would wait for: the next spare is
// made once the views have painted what they were sent and no view was taken for a
// while, so that it holds up neither the window that took the last one nor the next.
constexpr guint kSpareDelayMs = 400;

bool ViewsBusy(const Backend& b) {
  for (auto& [h, s] : b.shown)
    if (s->view && s->visible && s->mirror.ready && s->paintedSerial != s->sentSerial) return true;
  return false;
}

gboolean OnMakeSpare(gpointer delayed) {
  if (!g_backend) return G_SOURCE_REMOVE;
  Backend* b = g_backend;
  const bool recent = g_get_monotonic_time() - b->viewTakenAt < gint64(kSpareDelayMs) * 1000;
  // a view that never paints (its process hung) does not hold the spare back for ever
  if (delayed && (recent || ViewsBusy(*b)) && ++b->spareWaits < 25) return G_SOURCE_CONTINUE;
  g_backend->spareIdle = 0;
  if (!g_backend->spare) {
    g_backend->spare = std::make_unique<Shown>();
    g_backend->spareReady = false;
    // a closed window's view before a new one
    if (std::unique_ptr<Shown> kept = b->TakeKept()) {
      MoveWidgets(kept.get(), b->spare.get());
      b->spareReady = kept->mirror.ready;
    } else {
      g_backend->MakeView(g_backend->spare.get());
    }
    // a view's first showing costs the process as much again: off the screen, not in
    // the window that takes it
    if (!b->warm) b->warm = gtk_offscreen_window_new();
    gtk_container_add(GTK_CONTAINER(b->warm), GTK_WIDGET(b->spare->view));
    gtk_widget_show_all(b->warm);
  }
  return G_SOURCE_REMOVE;
}

void Backend::PrepareSpare() {
  if (spare || spareIdle) return;
  spareWaits = 0;
  // with no window shown a view costs no other page anything
  spareIdle = shown.empty() ? g_idle_add_full(G_PRIORITY_LOW, &OnMakeSpare, nullptr, nullptr)
                            : g_timeout_add(kSpareDelayMs, &OnMakeSpare, this);
}

// The spare view if there is one (its readiness with it), else a closed window's view
// (one that listens again first), else a new one.
void Backend::TakeView(Shown* s) {
  viewTakenAt = g_get_monotonic_time();
  if (spare) {
    if (GtkWidget* parent = gtk_widget_get_parent(GTK_WIDGET(spare->view)))
      gtk_container_remove(GTK_CONTAINER(parent), GTK_WIDGET(spare->view));
    MoveWidgets(spare.get(), s);
    s->mirror.ready = spareReady;
    spare.reset();
  } else if (std::unique_ptr<Shown> kept = TakeKept()) {
    MoveWidgets(kept.get(), s);
    s->mirror.ready = kept->mirror.ready;
  } else {
    MakeView(s);
  }
  PrepareSpare();
}

void MakeAnchor(Backend* b) {
  WebKitSettings* settings = webkit_settings_new();
  g_object_set(settings, "enable-javascript", FALSE, "hardware-acceleration-policy",
               WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER, nullptr);
  b->anchor = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", b->web, "settings", settings, nullptr));
  g_object_unref(settings);
  g_object_ref_sink(b->anchor);
  // the same site as every window's page: a first load elsewhere would be given a
  // process of its own
  webkit_web_view_load_html(b->anchor, ShellPage(), kShellUrl);
}

void DropAnchor(Backend* b) {
  if (!b->anchor) return;
  gtk_widget_destroy(GTK_WIDGET(b->anchor));
  g_object_unref(b->anchor);
  b->anchor = nullptr;
}

// A menu the top-level window opens is drawn in that window's view, under the views of
// its embedded windows: an embedded view it falls on steps aside while it is open, and
// a picture of it taken just before stands in its place under the menu, so the window
// keeps its look.
bool UnderOpenPopup(const Shown& top, const win::RECT& place) {
  if (!top.doc) return false;
  for (const htmlayout::dom::element& p : top.doc->root().select_all(L":popup")) {
    const htmlayout::Rect r = p.get_box(htmlayout::BORDER_BOX, htmlayout::VIEW_COORDS);
    if (r.width() <= 0 || r.height() <= 0) return true;  // not placed yet: assume it may
    if (r.left < place.right && place.left < r.right && r.top < place.bottom && place.top < r.bottom) return true;
  }
  return false;
}

// The stand-in picture of an embedded window in its top-level window's view (outside
// the body, which the page's operations replace; under the menus).
std::string StandInId(win::HWND h) {
  return "__qv_standin_" + std::to_string(reinterpret_cast<std::uintptr_t>(h));
}

void RunInView(WebKitWebView* view, const std::string& js) {
  webkit_web_view_evaluate_javascript(view, js.data(), static_cast<gssize>(js.size()), nullptr, nullptr, nullptr,
                                      nullptr, nullptr);
}

cairo_status_t AppendPng(void* out, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(out)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

struct StandInRequest {
  win::HWND hwnd;
  unsigned long serial;
};

void OnStandInSnapshot(GObject* src, GAsyncResult* res, gpointer data) {
  std::unique_ptr<StandInRequest> req(static_cast<StandInRequest*>(data));
  GError* err = nullptr;
  cairo_surface_t* surface = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(src), res, &err);
  if (err) g_error_free(err);
  std::string png;
  if (surface) {
    if (cairo_surface_write_to_png_stream(surface, &AppendPng, &png) != CAIRO_STATUS_SUCCESS) png.clear();
    cairo_surface_destroy(surface);
  }
  if (!g_backend) return;
  auto it = g_backend->shown.find(req->hwnd);
  if (it == g_backend->shown.end()) return;
  Shown* s = it->second.get();
  if (s->standIn != 1 || s->standInSerial != req->serial) return;  // the menu closed meanwhile
  auto top = g_backend->shown.find(win::GetAncestor(s->hwnd, win::GA_ROOT));
  if (!png.empty() && top != g_backend->shown.end() && top->second->view) {
    gchar* b64 = g_base64_encode(reinterpret_cast<const guchar*>(png.data()), png.size());
    const win::RECT& p = s->placed;
    RunInView(top->second->view,
              "(function(){let i=document.getElementById('" + StandInId(s->hwnd) +
                  "');if(!i){i=document.createElement('img');i.id='" + StandInId(s->hwnd) +
                  "';i.style.cssText='position:fixed;z-index:999;pointer-events:none;margin:0;border:0';"
                  "document.documentElement.appendChild(i);}i.style.left='" + std::to_string(p.left) +
                  "px';i.style.top='" + std::to_string(p.top) + "px';i.style.width='" +
                  std::to_string(p.right - p.left) + "px';i.style.height='" + std::to_string(p.bottom - p.top) +
                  "px';i.src='data:image/png;base64," + b64 + "';})()");
    g_free(b64);
  }
  // without a picture the window still steps aside: the menu must be seen
  s->standIn = 2;
  if (s->visible) {
    s->visible = false;
    gtk_widget_set_visible(GTK_WIDGET(s->view), false);
  }
}

// An embedded window (a panel, a tab) is a view of its own placed over its top-level
// window's view at the window's place.
void Backend::SyncEmbedded(Shown* s) {
  win::HWND top = win::GetAncestor(s->hwnd, win::GA_ROOT);
  auto t = shown.find(top);
  if (t == shown.end() || !t->second->overlay) return;
  if (!s->view) {
    TakeView(s);
    gtk_widget_set_halign(GTK_WIDGET(s->view), GTK_ALIGN_START);
    gtk_widget_set_valign(GTK_WIDGET(s->view), GTK_ALIGN_START);
    gtk_overlay_add_overlay(GTK_OVERLAY(t->second->overlay), GTK_WIDGET(s->view));
  }
  win::POINT at{0, 0};
  win::MapWindowPoints(s->hwnd, top, &at, 1);
  win::RECT client{};
  win::GetClientRect(s->hwnd, &client);
  win::RECT place{at.x, at.y, at.x + client.right, at.y + client.bottom};
  if (!(place == s->placed)) {
    s->placed = place;
    GtkWidget* v = GTK_WIDGET(s->view);
    gtk_widget_set_margin_start(v, std::max<int>(0, place.left));
    gtk_widget_set_margin_top(v, std::max<int>(0, place.top));
    gtk_widget_set_size_request(v, std::max<int>(1, client.right), std::max<int>(1, client.bottom));
  }
  const bool shown = win::IsWindowVisible(s->hwnd) != 0;
  const bool under = shown && UnderOpenPopup(*t->second, place);
  if (!under && s->standIn != 0) {
    s->standIn = 0;
    ++s->standInSerial;
    if (t->second->view)
      RunInView(t->second->view, "(function(){const i=document.getElementById('" + StandInId(s->hwnd) +
                                     "');if(i)i.remove();})()");
  } else if (under && s->standIn == 0) {
    if (s->visible) {
      s->standIn = 1;
      webkit_web_view_get_snapshot(s->view, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
                                   &OnStandInSnapshot, new StandInRequest{s->hwnd, ++s->standInSerial});
    } else {
      s->standIn = 2;  // nothing shown to take a picture of
    }
  }
  const bool visible = shown && s->standIn != 2;
  if (visible != s->visible) {
    s->visible = visible;
    gtk_widget_set_visible(GTK_WIDGET(s->view), visible);
  }
  s->sensitive = win::IsWindowEnabled(s->hwnd) && win::IsWindowEnabled(top);
}

// With QV_DISPLAY_TRACE, ops the view failed to apply are told.
void OnOpsDone(GObject* src, GAsyncResult* res, gpointer) {
  GError* err = nullptr;
  JSCValue* v = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(src), res, &err);
  if (v) g_object_unref(v);
  if (err) {
    std::fprintf(stderr, "qvdisplay: ops failed: %s\n", err->message);
    g_error_free(err);
  }
}

void Backend::SendOps(Shown* s) {
  if (!s->mirror.ready || !s->view) return;
  s->heldBack = false;
  const bool page = !s->mirror.pageSent;
  const std::string ops = BuildOpsText(*s->doc, s->mirror);
  if (ops == "[]") return;
  ++s->sentSerial;
  if (page && s->mirror.pageSent) {
    s->pageSerial = s->sentSerial;
    s->pageSentAt = g_get_monotonic_time();
  }
  if (s->visible) sentToShown = true;
  static const bool trace = std::getenv("QV_DISPLAY_TRACE") != nullptr;
  GVariant* args = g_variant_ref_sink(ApplyArguments(ops, s->sentSerial));
  webkit_web_view_call_async_javascript_function(s->view, kApplyBody, -1, args, nullptr, nullptr, nullptr,
                                                 trace ? &OnOpsDone : nullptr, nullptr);
  g_variant_unref(args);
}

// A closed page outlives its view in the web process, with all it held, until the script
// engine collects it; left whole it waits for a full collection, which a day of desks
// opened and closed may not bring for dozens of pages (the process was seen at 700 MB
// after fifty rounds of the day's desks). Emptied as its view goes, it goes at the
// engine's next collection, which comes within seconds while windows are opened.
constexpr char kEmptyPage[] = "(function(){const d=document.documentElement;if(d)d.remove();window.__qv=null;})()";

void Backend::DestroyShown(Shown* s) {
  if (s->settle) g_source_remove(s->settle);
  s->settle = 0;
  s->asked = false;
  if (s->standIn != 0) {
    // an embedded window closed under an open menu: its picture goes with it
    s->standIn = 0;
    for (auto& [h, top] : shown)
      if (top.get() != s && top->view && TopLevel(h))
        RunInView(top->view, "(function(){const i=document.getElementById('" + StandInId(s->hwnd) +
                                 "');if(i)i.remove();})()");
  }
  if (pooling && s->window && s->mirror.ready && pool.size() < poolSize) {
    gtk_widget_hide(s->window);
    gtk_window_set_modal(GTK_WINDOW(s->window), FALSE);
    gtk_window_set_transient_for(GTK_WINDOW(s->window), nullptr);
    // emptied, and back at its top for the next window's page
    static const char kClear[] = "window.__qv&&__qv.apply([{op:'page',css:'',root:{},body:{},kids:[]}]);scrollTo(0,0)";
    webkit_web_view_evaluate_javascript(s->view, kClear, -1, nullptr, nullptr, nullptr, nullptr, nullptr);
    auto p = std::make_unique<Shown>();
    MoveWidgets(s, p.get());
    p->viewable = false;  // hidden: its unmapping is told to nobody
    pool.push_back(std::move(p));
    return;
  }
  // the page goes out before its view, and so do those of the embedded windows whose
  // views go with this window (a view already taken down with its window was emptied then)
  if (s->view && gtk_widget_get_parent(GTK_WIDGET(s->view))) RunInView(s->view, kEmptyPage);
  KeepForReuse(s);
  if (s->window)
    for (auto& [h, other] : shown)
      if (other.get() != s && other->view && gtk_widget_is_ancestor(GTK_WIDGET(other->view), s->window))
        RunInView(other->view, kEmptyPage);
  DisconnectHandlers(s);
  if (s->window)
    gtk_widget_destroy(s->window);  // destroys the views with it
  else if (s->view && gtk_widget_get_parent(GTK_WIDGET(s->view)))
    gtk_widget_destroy(GTK_WIDGET(s->view));
  if (s->view) g_object_unref(s->view);
  if (s->content) {
    webkit_user_content_manager_unregister_script_message_handler(s->content, "qv");
    g_object_unref(s->content);
  }
  s->window = nullptr;
  s->overlay = nullptr;
  s->view = nullptr;
  s->content = nullptr;
}

// As many closed windows' views as a clerk keeps desks open wait for the next windows;
// the ones closed beyond them go.
constexpr std::size_t kReusedViews = 8;

// The view of a closed window, its page emptied already, out of its window and loading
// the shell page again for a next window; false if it goes with its window.
bool Backend::KeepForReuse(Shown* s) {
  // a window closed before its page listened may still have that report on its way
  if (!reusing || !s->view || !s->mirror.ready || reused.size() >= kReusedViews) return false;
  GtkWidget* v = GTK_WIDGET(s->view);
  GtkWidget* parent = gtk_widget_get_parent(v);
  if (!parent) return false;  // taken down with its top-level window
  gtk_container_remove(GTK_CONTAINER(parent), v);  // held by its own reference
  // as a new view stands: hidden, no place of an embedded window
  gtk_widget_hide(v);
  gtk_widget_set_halign(v, GTK_ALIGN_FILL);
  gtk_widget_set_valign(v, GTK_ALIGN_FILL);
  gtk_widget_set_margin_start(v, 0);
  gtk_widget_set_margin_top(v, 0);
  gtk_widget_set_size_request(v, -1, -1);
  auto r = std::make_unique<Shown>();
  r->view = std::exchange(s->view, nullptr);
  r->content = std::exchange(s->content, nullptr);
  r->onPolicy = std::exchange(s->onPolicy, 0);
  r->onMenu = std::exchange(s->onMenu, 0);
  r->onInput = std::exchange(s->onInput, 0);
  r->onMessage = std::exchange(s->onMessage, 0);
  // its ops numbered from the start again: the closed page's late reports are dropped
  r->awaitingReady = true;
  webkit_web_view_load_html(r->view, ShellPage(), kShellUrl);
  reused.push_back(std::move(r));
  return true;
}

// A kept view out of their list, one that listens again first; null if none is kept.
std::unique_ptr<Shown> Backend::TakeKept() {
  if (reused.empty()) return nullptr;
  auto it = std::find_if(reused.begin(), reused.end(), [](auto& r) { return r->mirror.ready; });
  if (it == reused.end()) it = reused.begin();
  std::unique_ptr<Shown> kept = std::move(*it);
  reused.erase(it);
  return kept;
}

void Backend::DropKept() {
  for (auto& r : reused) DestroyShown(r.get());  // out of any window: none is kept again
  reused.clear();
}

// ---- windows within the screen's work area ----

// The room the window manager's frame takes round a framed window: measured on one
// that is mapped, guessed generously before.
struct FrameExtents {
  int left = 4, top = 30, right = 4, bottom = 4;
};
FrameExtents g_frame;

// Each measure asks the X server four times: a window's frame is measured once it is
// mapped, and again after it is moved or sized, not at every pass over the windows.
bool MeasureFrame(GtkWidget* window) {
  GdkWindow* gw = window ? gtk_widget_get_window(window) : nullptr;
  if (!gw || !gtk_widget_get_mapped(window)) return false;
  GdkRectangle outer{};
  gdk_window_get_frame_extents(gw, &outer);
  int x = 0, y = 0;
  gdk_window_get_origin(gw, &x, &y);
  const int w = gdk_window_get_width(gw), h = gdk_window_get_height(gw);
  FrameExtents f{x - outer.x, y - outer.y, outer.x + outer.width - x - w, outer.y + outer.height - y - h};
  if (!(f.top > 0 && f.top < 100 && f.left >= 0 && f.right >= 0 && f.bottom >= 0)) return false;
  g_frame = f;
  return true;
}

// A top-level window is never larger than the work area (the screen without its
// panels, _NET_WORKAREA), frame included, and lies inside it: a page sized for a larger
// screen then scrolls inside its panels instead of hiding its buttons off the screen.
// Maximized windows are the window manager's, which Sync asks to maximize them (the
// frame it adds then stays inside the work area too), and so are minimized ones.
void FitTopLevelWindows(Backend& b) {
  std::vector<std::pair<win::HWND, win::RECT>> moves;
  const win::RECT work = win::GetDisplayConfig().workArea;
  if (work.right - work.left < 100 || work.bottom - work.top < 100) return;
  for (auto& [h, s] : b.shown) {
    if (!win::IsWindow(h) || !TopLevel(h) || win::IsZoomed(h) || win::IsIconic(h)) continue;
    if (s->window && s->decorated && !s->frameKnown) s->frameKnown = MeasureFrame(s->window);
    const FrameExtents f = s->decorated ? g_frame : FrameExtents{0, 0, 0, 0};
    win::RECT rc{};
    win::GetWindowRect(h, &rc);
    const int w = std::min<int>(rc.right - rc.left, work.right - work.left - f.left - f.right);
    const int hh = std::min<int>(rc.bottom - rc.top, work.bottom - work.top - f.top - f.bottom);
    const int x = std::clamp<int>(rc.left, work.left, work.right - w - f.left - f.right);
    const int y = std::clamp<int>(rc.top, work.top, work.bottom - hh - f.top - f.bottom);
    if (x != rc.left || y != rc.top || w != rc.right - rc.left || hh != rc.bottom - rc.top)
      moves.push_back({h, win::RECT{x, y, x + w, y + hh}});
  }
  for (auto& [h, rc] : moves)
    win::SetWindowPos(h, nullptr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                      win::SWP_NOZORDER | win::SWP_NOACTIVATE);
}

// Brings GTK in line with the window system and the documents.
void Backend::Sync() {
  FitTopLevelWindows(*this);
  for (auto it = shown.begin(); it != shown.end();) {
    Shown* s = it->second.get();
    win::HWND h = s->hwnd;
    if (!win::IsWindow(h) || !s->doc) {
      DestroyShown(s);
      it = shown.erase(it);
      continue;
    }
    ++it;
    if (!TopLevel(h)) continue;  // embedded windows come once their top-level ones exist
    const bool decorated = Frame(s);
    GtkWindow* gw = GTK_WINDOW(s->window);
    auto ex = static_cast<win::DWORD>(win::GetWindowLongPtrW(h, win::GWL_EXSTYLE));
    std::wstring title = win::GetWindowTextW(h);
    if (title != s->title) {
      s->title = title;
      gtk_window_set_title(gw, Utf8(title).c_str());
    }
    if (decorated != s->decorated) {
      s->decorated = decorated;
      gtk_window_set_decorated(gw, decorated);
    }
    int deletable = decorated;
    if (deletable != s->deletable) {
      s->deletable = deletable;
      gtk_window_set_deletable(gw, deletable);
    }
    // The window system gives a maximized window the work area, and the window manager
    // then frames it, out of the screen: asked to maximize it, it gives the window the
    // work area frame included instead.
    const int maximized = win::IsZoomed(h) != 0;
    if (maximized != s->maximized) {
      s->maximized = maximized;
      if (maximized)
        gtk_window_maximize(gw);
      else
        gtk_window_unmaximize(gw);
      AskedForGeometry(s);
    }
    win::RECT rc;
    win::GetWindowRect(h, &rc);
    if (!(rc == s->rect)) {
      s->rect = rc;
      int w = std::max<int>(1, rc.right - rc.left), hh = std::max<int>(1, rc.bottom - rc.top);
      gtk_window_set_default_size(gw, w, hh);
      gtk_window_resize(gw, w, hh);
      gtk_window_move(gw, rc.left, rc.top);
      AskedForGeometry(s);
    }
    // A window whose owner is disabled while it runs is the owner's modal dialog.
    win::HWND owner = win::GetWindow(h, win::GW_OWNER);
    win::HWND ownerTop = owner ? win::GetAncestor(owner, win::GA_ROOT) : nullptr;
    if (ownerTop != s->transientFor) {
      s->transientFor = ownerTop;
      auto o = shown.find(ownerTop);
      gtk_window_set_transient_for(gw, o != shown.end() && o->second->window ? GTK_WINDOW(o->second->window)
                                                                               : nullptr);
    }
    const bool modal = ownerTop && !win::IsWindowEnabled(ownerTop);
    if (modal != s->modal && (!modal || !AwaitingFirstFrame(s))) {
      s->modal = modal;
      gtk_window_set_modal(gw, modal);
    }
    bool sensitive = win::IsWindowEnabled(h) != 0;
    if (sensitive != s->sensitive) {
      s->sensitive = sensitive;
      s->refocus = sensitive;
    }
    int skip = (ex & win::WS_EX_TOOLWINDOW) != 0;
    if (skip != s->skipTaskbar) {
      s->skipTaskbar = skip;
      gtk_window_set_skip_taskbar_hint(gw, skip);
    }
    int hint = (ex & win::WS_EX_TOOLWINDOW) ? GDK_WINDOW_TYPE_HINT_UTILITY
               : modal                      ? GDK_WINDOW_TYPE_HINT_DIALOG
                                            : GDK_WINDOW_TYPE_HINT_NORMAL;
    if (hint != s->typeHint) {
      s->typeHint = hint;
      gtk_window_set_type_hint(gw, static_cast<GdkWindowTypeHint>(hint));
    }
    int above = (ex & win::WS_EX_TOPMOST) != 0;
    if (above != s->keepAbove) {
      s->keepAbove = above;
      gtk_window_set_keep_above(gw, above);
    }
    int focus = (ex & kExNoActivate) == 0;
    if (focus != s->acceptFocus) {
      s->acceptFocus = focus;
      gtk_window_set_accept_focus(gw, focus);
    }
    bool visible = win::IsWindowVisible(h) != 0;
    if (visible != s->visible) {
      s->visible = visible;
      if (visible) {
        s->shownAt = g_get_monotonic_time();
        // embedded views keep their own visibility
        gtk_widget_show(GTK_WIDGET(s->view));
        gtk_widget_show(s->overlay);
        if (modal && !s->modal) {
          // the window manager knows it for modal from its mapping on; its grab waits
          gtk_widget_realize(s->window);
          gdk_window_set_modal_hint(gtk_widget_get_window(s->window), TRUE);
          WakeAfter(kFirstFrameUs);
        }
        gtk_widget_show(s->window);
        AskedForGeometry(s);  // the window manager places the window it maps
      } else {
        gtk_widget_hide(s->window);
      }
    }
    if (s->present && visible) {
      s->present = false;
      // stamped with the user's last event, which the window manager's focus rules take
      gtk_window_present(gw);
    }
  }
  for (auto& [h, s] : shown)
    if (!TopLevel(h)) SyncEmbedded(s.get());
  // The views share one process, which applies what it is sent in turn: the page of a
  // window just opened goes before the updates of the windows under it, and until it is
  // painted (for a while at most) those updates wait. Under a dialog just opened its
  // owner only changes state (inactive, a button let go), and a long list restyled and
  // repainted meanwhile would put off the dialog's first frame.
  // But a page embedded in a window already drawn (a tab) shows with that window's own
  // small update (its tab strip), which goes first: sent after the page, it waited out
  // the page's long first layout and was drawn a frame later.
  for (auto& [h, s] : shown) {
    if (s->mirror.pageSent || !s->mirror.ready || !s->view || TopLevel(h)) continue;
    auto top = shown.find(win::GetAncestor(h, win::GA_ROOT));
    if (top != shown.end() && top->second->mirror.pageSent) SendOps(top->second.get());
  }
  for (auto& [h, s] : shown)
    if (!s->mirror.pageSent) SendOps(s.get());
  const win::HWND first = FirstPageTopLevel();
  for (auto& [h, s] : shown) {
    if (!s->mirror.pageSent) continue;  // its view is not ready for it yet
    if (first && win::GetAncestor(h, win::GA_ROOT) != first && s->view && s->mirror.ready) {
      s->heldBack = true;
      continue;
    }
    SendOps(s.get());
  }
  // A window enabled again (its modal box or dialog gone) whose toolkit window has no
  // focus widget would give the keys typed next to no view: the view of the window
  // system's focus takes the keyboard.
  for (auto& [h, s] : shown) {
    if (!s->refocus || !s->window) continue;
    s->refocus = false;
    if (gtk_window_get_focus(GTK_WINDOW(s->window))) continue;
    GtkWidget* view = GTK_WIDGET(s->view);
    for (win::HWND f = win::GetFocus(); f; f = win::GetParent(f)) {
      auto it = shown.find(f);
      if (it != shown.end() && it->second->view && win::GetAncestor(f, win::GA_ROOT) == h) {
        view = GTK_WIDGET(it->second->view);
        break;
      }
    }
    gtk_widget_grab_focus(view);
  }
  FollowFocusIntoEmbedded();
}

// The top-level window of a shown window whose first page is on its way to the view
// and not painted yet, within the time its page is let go first; null if none. The
// loop is woken when that time is over.
win::HWND Backend::FirstPageTopLevel() {
  const gint64 now = g_get_monotonic_time();
  for (auto& [h, s] : shown) {
    if (!s->view || !s->visible || !s->pageSerial || s->paintedSerial >= s->pageSerial) continue;
    const gint64 left = s->pageSentAt + kFirstFrameUs - now;
    if (left <= 0) continue;
    WakeAfter(left);
    return win::GetAncestor(h, win::GA_ROOT);
  }
  return nullptr;
}

void Backend::WakeAfter(gint64 us) {
  if (holdOver) return;
  holdOver = g_timeout_add(
      static_cast<guint>(std::max<gint64>(us, 0) / 1000 + 1),
      [](gpointer) -> gboolean {
        if (g_backend) g_backend->holdOver = 0;
        return G_SOURCE_REMOVE;
      },
      nullptr);
}

// A modal window grabs the program's input once its view has drawn what it was sent
// since it was shown (for a while at most). The grab goes through every window of the
// program and tells the view under the pointer that the pointer left it, which asks the
// X server twice and has the shared web process restyle that view's page (a review
// desk's long list) before the dialog's first frame. Meanwhile its owner takes no
// input: it is disabled, and the views of disabled windows drop what the user does.
bool Backend::AwaitingFirstFrame(const Shown* s) {
  if (!s->visible) return true;  // its showing sets the window manager's hint
  // A box or a window shown over it since holds the newest grab: this one's would go
  // over it and take the input from it. It comes once that grab has gone.
  if (GtkWidget* grab = gtk_grab_get_current()) {
    GtkWidget* top = gtk_widget_get_toplevel(grab);
    const Shown* over = ByWindow(top);
    if (top != s->window && (!over || over->shownAt > s->shownAt)) return true;
  }
  const gint64 left = s->shownAt + kFirstFrameUs - g_get_monotonic_time();
  if (left <= 0 || (s->paintedSerial == s->sentSerial && s->paintedAt >= s->shownAt)) return false;
  WakeAfter(left);
  return true;
}

// The window system's focus moved into an embedded window (a tab that opened and put
// the caret in its first field): its view takes the keyboard, as a click into it would.
// A top-level window's own focus stays the toolkit's, which keeps the view last used.
void Backend::FollowFocusIntoEmbedded() {
  const win::HWND f = win::GetFocus();
  if (f == focusFollowed) return;
  Shown* embedded = nullptr;
  for (win::HWND w = f; w && !TopLevel(w); w = win::GetParent(w)) {
    auto it = shown.find(w);
    if (it != shown.end()) {
      embedded = it->second.get();
      break;
    }
  }
  if (!embedded) {
    focusFollowed = f;
    return;
  }
  auto top = shown.find(win::GetAncestor(f, win::GA_ROOT));
  if (!embedded->view || top == shown.end() || !top->second->window) return;  // once its view is made
  focusFollowed = f;
  GtkWidget* view = GTK_WIDGET(embedded->view);
  if (gtk_window_get_focus(GTK_WINDOW(top->second->window)) != view) gtk_widget_grab_focus(view);
}

// Runs what the views reported, outside any GLib dispatch: handlers may open modal
// windows and boxes, whose loops come back here.
void Backend::Process() {
  static const bool trace = std::getenv("QV_DISPLAY_TRACE") != nullptr;
  bool any = false;
  while (!inbox.empty()) {
    Inbound in = std::move(inbox.front());
    inbox.pop_front();
    auto it = shown.find(in.hwnd);
    if (it == shown.end() || !win::IsWindow(in.hwnd)) continue;
    Shown* s = it->second.get();
    any = true;
    if (in.kind == "geom") {
      win::SetWindowPos(in.hwnd, nullptr, in.rect.left, in.rect.top, in.rect.right - in.rect.left,
                        in.rect.bottom - in.rect.top, win::SWP_NOZORDER | win::SWP_NOACTIVATE);
      continue;
    }
    bool enabled = win::IsWindowEnabled(in.hwnd) != 0;
    if (in.kind == "close") {
      if (enabled) win::PostMessageW(in.hwnd, win::WM_SYSCOMMAND, win::SC_CLOSE, 0);
      continue;
    }
    if (in.kind == "activate") {
      if (enabled && win::GetActiveWindow() != in.hwnd) win::SetActiveWindow(in.hwnd);
      continue;
    }
    if (trace) std::fprintf(stderr, "qvdisplay: %p %s\n", static_cast<void*>(in.hwnd), in.body.c_str());
    nlohmann::json msg = nlohmann::json::parse(in.body, nullptr, false);
    if (msg.is_discarded() || !s->doc) continue;
    // value() throws on a member of another type, and this is outside the try below
    const auto kind = msg.is_object() ? msg.find("t") : msg.end();
    const std::string t = kind != msg.end() && kind->is_string() ? kind->get<std::string>() : "";
    if (TakePainted(s, in)) {
      ++painted;
      continue;
    }
    // a disabled window (the owner of a running dialog) takes no input
    if (!enabled && t != "ready" && t != "boxes") continue;
    try {
      ApplyViewMessage(*s->doc, s->mirror, msg);
      if (!s->mirror.refusal.empty()) {
        // a typed date or time the field refused: said as the program says its own, in
        // a box over the window, whose title it takes
        const std::wstring text = std::move(s->mirror.refusal);
        s->mirror.refusal.clear();
        const win::HWND top = win::GetAncestor(in.hwnd, win::GA_ROOT);
        const std::wstring caption = win::GetWindowTextW(top ? top : in.hwnd);
        win::MessageBoxW(in.hwnd, text.c_str(), caption.c_str(), win::MB_OK | win::MB_ICONWARNING);
      }
      // What the input posted (a list's row click) is handled as the input's own
      // events were: a loop that dispatches without the program's pump (a wait, a
      // toolkit dialog) would otherwise hold it. The handlers may have closed the
      // window, or run a dialog that took its entry away.
      auto again = shown.find(in.hwnd);
      if (again != shown.end() && win::IsWindow(in.hwnd) && again->second->doc &&
          again->second->doc->HasPostedEvents())
        again->second->doc->DoPostedEvents();
    } catch (...) {
      // a handler's failure must not take the display down with it
    }
  }
  // the loop delivers the engine's posted events and runs tasks after a message
  if (any) win::PostThreadMessageW(win::GetCurrentThreadId(), win::WM_NULL, 0, 0);
}

// The page's own caption and frame pieces ask for the system's drags.
void Backend::BeginMoveSize(win::HWND hwnd, win::UINT command) {
  auto it = shown.find(win::GetAncestor(hwnd, win::GA_ROOT));
  if (it == shown.end() || !it->second->window) return;
  GtkWindow* gw = GTK_WINDOW(it->second->window);
  GdkDisplay* display = gtk_widget_get_display(it->second->window);
  GdkSeat* seat = gdk_display_get_default_seat(display);
  GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
  if (!pointer) return;
  int x = 0, y = 0;
  gdk_device_get_position(pointer, nullptr, &x, &y);
  if ((command & 0xFFF0) == win::SC_MOVE) {
    gtk_window_begin_move_drag(gw, 1, x, y, GDK_CURRENT_TIME);
    return;
  }
  // the low bits name the edge as WM_SIZING does: 1 left ... 8 bottom right
  static const GdkWindowEdge kEdges[] = {GDK_WINDOW_EDGE_SOUTH_EAST, GDK_WINDOW_EDGE_WEST,
                                         GDK_WINDOW_EDGE_EAST,       GDK_WINDOW_EDGE_NORTH,
                                         GDK_WINDOW_EDGE_NORTH_WEST, GDK_WINDOW_EDGE_NORTH_EAST,
                                         GDK_WINDOW_EDGE_SOUTH,      GDK_WINDOW_EDGE_SOUTH_WEST,
                                         GDK_WINDOW_EDGE_SOUTH_EAST};
  unsigned edge = command & 0xF;
  gtk_window_begin_resize_drag(gw, edge <= 8 ? kEdges[edge] : GDK_WINDOW_EDGE_SOUTH_EAST, 1, x, y,
                               GDK_CURRENT_TIME);
}

gboolean OnTimeout(gpointer flag) {
  *static_cast<bool*>(flag) = true;
  return G_SOURCE_REMOVE;
}

void Backend::Wait(int timeoutMs) {
  Sync();
  if (!inbox.empty()) {
    Process();
    return;
  }
  bool fired = false;
  GSource* timer = nullptr;
  if (timeoutMs >= 0) {
    timer = g_timeout_source_new(static_cast<guint>(timeoutMs));
    g_source_set_callback(timer, &OnTimeout, &fired, nullptr);
    g_source_attach(timer, ctx);
  }
  g_main_context_iteration(ctx, TRUE);
  for (int i = 0; i < 64 && g_main_context_pending(ctx); ++i) g_main_context_iteration(ctx, FALSE);
  if (timer) {
    g_source_destroy(timer);
    g_source_unref(timer);
  }
  Process();
}

// A timer is due: what the toolkit has ready goes first, as a wait would have taken
// it had the queue been empty. A timer whose handling outlasts its period keeps the
// queue from ever being empty; without this the views' reports (a new view's "ready")
// would never be taken in and the view would stay blank.
void Backend::Poll() {
  Sync();
  for (int i = 0; i < 64 && g_main_context_pending(ctx); ++i) g_main_context_iteration(ctx, FALSE);
  Process();
}

// The toolkit libraries stay loaded for the life of the process: they cannot be
// initialised twice, and the launcher may unload and load this library again.
void PinToolkit() {
  for (const char* lib : {"libgtk-3.so.0", "libgdk-3.so.0", "libwebkit2gtk-4.1.so.0", "libjavascriptcoregtk-4.1.so.0",
                          "libgobject-2.0.so.0", "libglib-2.0.so.0", "libgio-2.0.so.0"})
    dlopen(lib, RTLD_NOW | RTLD_NODELETE | RTLD_GLOBAL);
}

struct FilterJob {
  bool done = false;
  WebKitUserContentFilter* filter = nullptr;
};

void OnFilterSaved(GObject* src, GAsyncResult* res, gpointer data) {
  auto* job = static_cast<FilterJob*>(data);
  GError* err = nullptr;
  job->filter = webkit_user_content_filter_store_save_finish(WEBKIT_USER_CONTENT_FILTER_STORE(src), res, &err);
  if (err) g_error_free(err);
  job->done = true;
}

// Pages never reach the network or the file system, whatever a page or a style
// sheet names: only app:, barcode: and inline data load.
void MakeLockdown(Backend* b) {
  gchar* dir = g_dir_make_tmp("qv-view-XXXXXX", nullptr);
  if (!dir) return;
  b->filterDir = dir;
  g_free(dir);
  b->filterStore = webkit_user_content_filter_store_new(b->filterDir.c_str());
  static const char kRules[] =
      R"R([{"trigger":{"url-filter":".*"},"action":{"type":"block"}},
{"trigger":{"url-filter":"^app:"},"action":{"type":"ignore-previous-rules"}},
{"trigger":{"url-filter":"^barcode:"},"action":{"type":"ignore-previous-rules"}},
{"trigger":{"url-filter":"^localfile:"},"action":{"type":"ignore-previous-rules"}},
{"trigger":{"url-filter":"^data:"},"action":{"type":"ignore-previous-rules"}},
{"trigger":{"url-filter":"^about:"},"action":{"type":"ignore-previous-rules"}}])R";
  GBytes* rules = g_bytes_new_static(kRules, sizeof kRules - 1);
  FilterJob job;
  webkit_user_content_filter_store_save(b->filterStore, "lockdown", rules, nullptr, &OnFilterSaved, &job);
  while (!job.done) g_main_context_iteration(b->ctx, TRUE);
  g_bytes_unref(rules);
  b->lockdown = job.filter;
}

void DropLockdown(Backend* b) {
  if (b->lockdown) webkit_user_content_filter_unref(b->lockdown);
  if (b->filterStore) g_object_unref(b->filterStore);
  b->lockdown = nullptr;
  b->filterStore = nullptr;
  if (!b->filterDir.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(b->filterDir, ec);
  }
}

}  // namespace

namespace gtk {
bool Running() {
  return g_backend != nullptr;
}
GtkWindow* WindowOf(win::HWND hwnd) {
  if (!g_backend || !hwnd) return nullptr;
  win::HWND top = win::GetAncestor(hwnd, win::GA_ROOT);
  auto it = g_backend->shown.find(top ? top : hwnd);
  return it != g_backend->shown.end() && it->second->window ? GTK_WINDOW(it->second->window) : nullptr;
}
GMainContext* Context() {
  return g_backend ? g_backend->ctx : nullptr;
}
GtkOverlay* OverlayOf(win::HWND hwnd) {
  if (!g_backend || !hwnd) return nullptr;
  win::HWND top = win::GetAncestor(hwnd, win::GA_ROOT);
  auto it = g_backend->shown.find(top ? top : hwnd);
  return it != g_backend->shown.end() && it->second->overlay ? GTK_OVERLAY(it->second->overlay) : nullptr;
}
bool Drawn(win::HWND hwnd) {
  if (!g_backend) return false;
  auto it = g_backend->shown.find(hwnd);
  if (it == g_backend->shown.end()) return false;
  const Shown& s = *it->second;
  return s.view && s.visible && !s.heldBack && s.sentSerial > 0 && s.paintedSerial == s.sentSerial;
}
gint64 DrawnAt(win::HWND hwnd) {
  if (!Drawn(hwnd)) return 0;
  return g_backend->shown.find(hwnd)->second->paintedAt;
}
gint64 PageSentAt(win::HWND hwnd) {
  if (!g_backend) return 0;
  auto it = g_backend->shown.find(hwnd);
  return it == g_backend->shown.end() || !it->second->pageSerial ? 0 : it->second->pageSentAt;
}
bool AwaitingWindowManager() {
  if (!g_backend) return false;
  for (auto& [h, s] : g_backend->shown)
    if (s->asked || Unplaced(s.get())) return true;
  return false;
}

bool SpareViewReady() { return g_backend && g_backend->spare && g_backend->spareReady; }
std::size_t ReusedViews() { return g_backend ? g_backend->reused.size() : 0; }
void DropReusedViews() {
  if (g_backend) g_backend->DropKept();
}
}  // namespace gtk

// The window system places, centres and maximizes on its own idea of the screen:
// it takes the primary monitor's (its work area without panels), so what it lays out
// lands on the real screen.
void TakeScreenFromMonitor() {
  GdkDisplay* d = gdk_display_get_default();
  if (!d) return;
  GdkMonitor* m = gdk_display_get_primary_monitor(d);
  if (!m && gdk_display_get_n_monitors(d) > 0) m = gdk_display_get_monitor(d, 0);
  if (!m) return;
  GdkRectangle geo{}, work{};
  gdk_monitor_get_geometry(m, &geo);
  gdk_monitor_get_workarea(m, &work);
  if (geo.width <= 0 || geo.height <= 0) return;
  if (work.width <= 0 || work.height <= 0) work = geo;
  win::DisplayConfig c = win::GetDisplayConfig();
  c.desktop = win::RECT{geo.x, geo.y, geo.x + geo.width, geo.y + geo.height};
  c.workArea = win::RECT{work.x, work.y, work.x + work.width, work.y + work.height};
  win::SetDisplayConfig(c);
}

void OnMonitorsChanged(GdkScreen*, gpointer) {
  TakeScreenFromMonitor();
}

// The web process's memory bound, in MB (see Start).
constexpr guint kWebMemoryLimitMb = 300;

bool Start(Choice choice) {
  if (g_backend) return true;
  const char* mode = std::getenv("QV_DISPLAY");
  if (choice == Choice::Auto && mode && std::strcmp(mode, "headless") == 0) return false;
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  if ((!x || !*x) && (!wl || !*wl)) return false;
  PinToolkit();
  // The engine's scroll bars take room beside the content they scroll. Overlay bars
  // lie over it instead: along a list's bottom they take the clicks meant for the
  // fields of its last row. Set before the toolkit and the web processes start.
  setenv("GTK_OVERLAY_SCROLLING", "0", 1);
  if (!g_toolkitStarted) {
    if (!gtk_init_check(nullptr, nullptr)) return false;
    g_toolkitStarted = true;
  }
  g_backend = new Backend;
  g_backend->ctx = g_main_context_default();
  WebKitWebsiteDataManager* data = webkit_website_data_manager_new_ephemeral();
  // Every window's view lives in one web process for the whole day: what closed views
  // leave there (their pages' script heaps, decoded pictures, style caches) is given back
  // once the process passes a bound, instead of when the machine runs short. Never
  // killed: a dead web process would blank every open window.
  WebKitMemoryPressureSettings* pressure = webkit_memory_pressure_settings_new();
  webkit_memory_pressure_settings_set_memory_limit(pressure, kWebMemoryLimitMb);
  // each threshold must stay below the next one at the moment it is set
  webkit_memory_pressure_settings_set_strict_threshold(pressure, 0.8);
  webkit_memory_pressure_settings_set_conservative_threshold(pressure, 0.5);
  webkit_memory_pressure_settings_set_kill_threshold(pressure, 0);
  webkit_memory_pressure_settings_set_poll_interval(pressure, 5);
  g_backend->web = WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", data,
                                                   "memory-pressure-settings", pressure, nullptr));
  webkit_memory_pressure_settings_free(pressure);
  g_object_unref(data);
  webkit_web_context_set_cache_model(g_backend->web, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  // Date and time fields take their order from the view's first language whatever a
  // page's lang says, and neither the desktop's English (12/30/2026) nor Chinese
  // (2026/12/30) gives the 2026-12-30 the merchants read.
  static const gchar* const kViewLanguages[] = {kViewDateLanguage, nullptr};
  webkit_web_context_set_preferred_languages(g_backend->web, kViewLanguages);
  webkit_web_context_register_uri_scheme(g_backend->web, "app", &OnSchemeRequest, nullptr, nullptr);
  webkit_web_context_register_uri_scheme(g_backend->web, "barcode", &OnSchemeRequest, nullptr, nullptr);
  webkit_web_context_register_uri_scheme(g_backend->web, kLocalFileScheme, &OnSchemeRequest, nullptr, nullptr);
  WebKitSecurityManager* sec = webkit_web_context_get_security_manager(g_backend->web);
  webkit_security_manager_register_uri_scheme_as_secure(sec, "app");
  webkit_security_manager_register_uri_scheme_as_secure(sec, "barcode");
  webkit_security_manager_register_uri_scheme_as_secure(sec, kLocalFileScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(sec, "barcode");
  MakeLockdown(g_backend);
  MakeAnchor(g_backend);
  g_backend->PrepareSpare();
  g_backend->responder = gtk::MakeResponder();
  g_backend->previousResponder = win::SetResponder(g_backend->responder.get());
  gtk::StartClipboard();
  gtk::StartStatusIcons();
  win::SetThreadWaiter(g_backend);
  htmlayout::journal::SetRenderNowHook([](htmlayout::Document&) { Flush(true); });
  g_backend->previousScreen = win::GetDisplayConfig();
  TakeScreenFromMonitor();
  if (GdkScreen* screen = gdk_screen_get_default())
    g_backend->monitorsChanged = g_signal_connect(screen, "monitors-changed", G_CALLBACK(OnMonitorsChanged), nullptr);
  return true;
}

void Stop() {
  if (!g_backend) return;
  Backend* b = g_backend;
  if (b->monitorsChanged)
    if (GdkScreen* screen = gdk_screen_get_default()) g_signal_handler_disconnect(screen, b->monitorsChanged);
  win::SetDisplayConfig(b->previousScreen);
  win::SetThreadWaiter(nullptr);
  htmlayout::journal::SetRenderNowHook(nullptr);
  gtk::StopClipboard();
  gtk::StopStatusIcons();
  gtk::DestroyAuthViews();
  win::SetResponder(b->previousResponder);
  b->reusing = false;
  for (auto& [h, s] : b->shown) {
    if (s->doc) htmlayout::journal::Disable(*s->doc);
    b->DestroyShown(s.get());
  }
  b->shown.clear();
  b->pooling = false;
  for (auto& p : b->pool) b->DestroyShown(p.get());
  b->pool.clear();
  b->DropKept();
  b->inbox.clear();
  // let the views' processes wind down before the context goes
  if (b->spareIdle) g_source_remove(b->spareIdle);
  b->spareIdle = 0;
  if (b->holdOver) g_source_remove(b->holdOver);
  b->holdOver = 0;
  if (b->spare) b->DestroyShown(b->spare.get());
  b->spare.reset();
  if (b->warm) gtk_widget_destroy(b->warm);
  b->warm = nullptr;
  DropAnchor(b);
  for (int i = 0; i < 100 && g_main_context_pending(b->ctx); ++i) g_main_context_iteration(b->ctx, FALSE);
  g_object_unref(b->web);
  DropLockdown(b);
  g_backend = nullptr;
  delete b;
}

bool Active() {
  return g_backend != nullptr;
}

void AttachDocument(win::HWND hwnd, htmlayout::Document* doc) {
  if (!g_backend || !hwnd) return;
  if (!doc) {
    DetachDocument(hwnd);
    return;
  }
  auto& s = g_backend->shown[hwnd];
  if (!s) s = std::make_unique<Shown>();
  s->hwnd = hwnd;
  s->doc = doc;
  htmlayout::journal::Enable(*doc);
}

void DetachDocument(win::HWND hwnd) {
  if (!g_backend) return;
  auto it = g_backend->shown.find(hwnd);
  if (it == g_backend->shown.end()) return;
  if (it->second->doc) htmlayout::journal::Disable(*it->second->doc);
  g_backend->DestroyShown(it->second.get());
  g_backend->shown.erase(it);
}

void SendPageEarly(win::HWND hwnd) {
  if (!g_backend) return;
  auto it = g_backend->shown.find(hwnd);
  if (it == g_backend->shown.end() || !TopLevel(hwnd) || win::IsWindowVisible(hwnd)) return;
  Shown* s = it->second.get();
  if (s->mirror.pageSent || !s->doc || !s->doc->root()) return;
  g_backend->Frame(s);
  g_backend->SendOps(s);
}

void Present(win::HWND hwnd) {
  if (!g_backend || !hwnd) return;
  const win::HWND top = win::GetAncestor(hwnd, win::GA_ROOT);
  auto it = g_backend->shown.find(top ? top : hwnd);
  if (it == g_backend->shown.end()) return;
  it->second->present = true;
  g_backend->Sync();
}

void Flush(bool paint) {
  if (!g_backend) return;
  g_backend->sentToShown = false;
  g_backend->Sync();
  // A view that is hidden, or not ready for its page yet, paints nothing now: waiting
  // for it would only hold up the caller.
  if (!paint || !g_backend->sentToShown) return;
  // Only the toolkit runs meanwhile: the caller may be deep in a loop of its own, and
  // input reported now waits for the program's next wait.
  bool fired = false;
  GSource* limit = g_timeout_source_new(500);
  g_source_set_callback(limit, &OnTimeout, &fired, nullptr);
  g_source_attach(limit, g_backend->ctx);
  bool painted = false;
  while (!painted && !fired) {
    g_main_context_iteration(g_backend->ctx, TRUE);
    auto& in = g_backend->inbox;
    for (auto it = in.begin(); it != in.end(); ++it) {
      auto sh = g_backend->shown.find(it->hwnd);
      if (TakePainted(sh != g_backend->shown.end() ? sh->second.get() : nullptr, *it)) {
        ++g_backend->painted;
        in.erase(it);
        painted = true;
        break;
      }
    }
  }
  g_source_destroy(limit);
  g_source_unref(limit);
}

unsigned long PaintedFrames() {
  return g_backend ? g_backend->painted : 0;
}

bool RunUntil(const std::function<bool()>& cond, int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (cond()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    win::MSG m;
    if (win::PeekMessageW(&m, nullptr, 0, 0, win::PM_REMOVE)) {
      if (m.message == win::WM_QUIT) {
        win::PostQuitMessage(static_cast<int>(m.wParam));
        return cond();
      }
      win::DispatchMessageW(&m);
      continue;
    }
    if (!g_backend) return cond();
    g_backend->Sync();
    if (!g_backend->inbox.empty()) {
      g_backend->Process();
      continue;
    }
    GSource* t = g_timeout_source_new(20);
    bool fired = false;
    g_source_set_callback(t, &OnTimeout, &fired, nullptr);
    g_source_attach(t, g_backend->ctx);
    g_main_context_iteration(g_backend->ctx, TRUE);
    g_source_destroy(t);
    g_source_unref(t);
    g_backend->Process();
  }
}

namespace {
struct SnapshotJob {
  bool done = false;
  bool ok = false;
  std::string path;
};

void OnSnapshot(GObject* src, GAsyncResult* res, gpointer data) {
  auto* job = static_cast<SnapshotJob*>(data);
  GError* err = nullptr;
  cairo_surface_t* surface = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(src), res, &err);
  if (surface) {
    job->ok = cairo_surface_write_to_png(surface, job->path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
  }
  if (err) g_error_free(err);
  job->done = true;
}

struct ScriptJob {
  bool done = false;
  std::string text;
};

void OnScriptDone(GObject* src, GAsyncResult* res, gpointer data) {
  auto* job = static_cast<ScriptJob*>(data);
  GError* err = nullptr;
  JSCValue* v = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(src), res, &err);
  if (v) {
    if (jsc_value_is_string(v)) {
      char* t = jsc_value_to_string(v);
      job->text = t ? t : "";
      g_free(t);
    }
    g_object_unref(v);
  }
  if (err) g_error_free(err);
  job->done = true;
}

gboolean OnJobTimeout(gpointer cancellable) {
  g_cancellable_cancel(G_CANCELLABLE(cancellable));
  return G_SOURCE_REMOVE;
}

// The job objects live on the stack, so the wait ends only with their callback; a view
// that does not answer (its process gone) is cancelled, which brings the callback.
template <class Job>
void AwaitJob(Job& job, GCancellable* cancel) {
  GSource* limit = g_timeout_source_new(10000);
  g_source_set_callback(limit, &OnJobTimeout, cancel, nullptr);
  g_source_attach(limit, g_backend->ctx);
  while (!job.done) g_main_context_iteration(g_backend->ctx, TRUE);
  g_source_destroy(limit);
  g_source_unref(limit);
  g_object_unref(cancel);
}
}  // namespace

bool SaveWindowSnapshot(win::HWND hwnd, const std::wstring& pngPath) {
  if (!g_backend) return false;
  g_backend->Sync();
  auto it = g_backend->shown.find(hwnd);
  if (it == g_backend->shown.end() || !it->second->view) return false;
  SnapshotJob job;
  job.path = qv::WideToUtf8(pngPath);
  GCancellable* cancel = g_cancellable_new();
  webkit_web_view_get_snapshot(it->second->view, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE,
                               cancel, &OnSnapshot, &job);
  AwaitJob(job, cancel);
  return job.ok;
}

bool RunViewScript(win::HWND hwnd, const std::string& script, std::string* result) {
  if (!g_backend) return false;
  auto it = g_backend->shown.find(hwnd);
  if (it == g_backend->shown.end() || !it->second->view) return false;
  ScriptJob job;
  GCancellable* cancel = g_cancellable_new();
  webkit_web_view_evaluate_javascript(it->second->view, script.data(), static_cast<gssize>(script.size()), nullptr,
                                      nullptr, cancel, &OnScriptDone, &job);
  AwaitJob(job, cancel);
  if (result) *result = job.text;
  return true;
}

int LiveViews() {
  return g_liveViews;
}

void SetViewPoolSize(int size) {
  if (!g_backend) return;
  g_backend->poolSize = size < 0 ? 0 : static_cast<std::size_t>(size);
  while (g_backend->pool.size() > g_backend->poolSize) {
    g_backend->pooling = false;
    g_backend->reusing = false;
    g_backend->DestroyShown(g_backend->pool.back().get());
    g_backend->pool.pop_back();
    g_backend->pooling = true;
    g_backend->reusing = true;
  }
}

// An embedded view stands at its window's place only once its overlay has moved it
// there; until then its origin is an older one.
bool EmbeddedViewPlaced(const Shown& s) {
  auto top = g_backend->shown.find(win::GetAncestor(s.hwnd, win::GA_ROOT));
  if (top == g_backend->shown.end() || !top->second->overlay) return false;
  GtkWidget* overlay = top->second->overlay;
  GdkWindow* own = gtk_widget_get_window(GTK_WIDGET(s.view));
  GdkWindow* host = gtk_widget_get_window(overlay);
  if (!own || !host) return false;
  GtkAllocation o{};
  gtk_widget_get_allocation(overlay, &o);
  int vx = 0, vy = 0, hx = 0, hy = 0;
  gdk_window_get_origin(own, &vx, &vy);
  gdk_window_get_origin(host, &hx, &hy);
  return vx - hx == o.x + std::max<int>(0, s.placed.left) && vy - hy == o.y + std::max<int>(0, s.placed.top);
}

bool ElementScreenRect(win::HWND hwnd, const htmlayout::dom::element& e, win::RECT* rect) {
  if (!g_backend || !e || !rect) return false;
  g_backend->Sync();
  auto it = g_backend->shown.find(hwnd);
  if (it == g_backend->shown.end() || !it->second->view) return false;
  ScriptJob job;
  GCancellable* cancel = g_cancellable_new();
  std::string js = "window.__qv?__qv.box(" + std::to_string(e.uid()) + "):''";
  webkit_web_view_evaluate_javascript(it->second->view, js.data(), static_cast<gssize>(js.size()), nullptr,
                                      nullptr, cancel, &OnScriptDone, &job);
  AwaitJob(job, cancel);
  auto box = nlohmann::json::parse(job.text, nullptr, false);
  if (!box.is_array() || box.size() != 4) return false;
  GtkWidget* view = GTK_WIDGET(it->second->view);
  GdkWindow* gw = gtk_widget_get_window(view);
  if (!gw || !gtk_widget_get_mapped(view)) return false;
  if (!it->second->window && !EmbeddedViewPlaced(*it->second)) return false;
  int ox = 0, oy = 0;
  gdk_window_get_origin(gw, &ox, &oy);
  rect->left = ox + static_cast<int>(box[0].get<double>());
  rect->top = oy + static_cast<int>(box[1].get<double>());
  rect->right = rect->left + static_cast<int>(box[2].get<double>());
  rect->bottom = rect->top + static_cast<int>(box[3].get<double>());
  return true;
}

}  // namespace qvdisplay
