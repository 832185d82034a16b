// Views of outside pages over a window's page element (display.h, CreateAuthView).
// Each session is a view of its own on an ephemeral web context: cookies and storage
// live in memory and go with the view, so a new session starts logged out. Only the
// view's own load-changed is followed, which WebKit raises for the top frame alone.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "platform/display/display.h"
#include "platform/display/gtk_internal.h"
#include "platform/htmlayout/dom.h"
#include "platform/htmlayout/events.h"

namespace qvdisplay {
namespace {

struct AuthView {
  int id = 0;
  win::HWND hwnd = nullptr;
  htmlayout::dom::element place;
  AuthViewPageFn onFinished;
  WebKitWebContext* context = nullptr;
  WebKitWebView* view = nullptr;
  GtkOverlay* overlay = nullptr;
  gulong onLoad = 0;
  int session = 0;
  guint timer = 0;
  win::RECT placed{-1, -1, -1, -1};
  // Asked for before the window was first shown: loaded once the view exists.
  std::string pending;
};

std::map<int, std::unique_ptr<AuthView>> g_views;
int g_nextId = 1;

// What a finished page's text read is for: the view and session it was asked in.
struct TextRequest {
  int id;
  int session;
};

void OnText(GObject* src, GAsyncResult* res, gpointer data) {
  std::unique_ptr<TextRequest> req(static_cast<TextRequest*>(data));
  GError* err = nullptr;
  JSCValue* v = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(src), res, &err);
  std::string text;
  if (v) {
    if (jsc_value_is_string(v)) {
      char* t = jsc_value_to_string(v);
      text = t ? t : "";
      g_free(t);
    }
    g_object_unref(v);
  }
  if (err) g_error_free(err);
  auto it = g_views.find(req->id);
  // The view was closed or moved on to another session meanwhile.
  if (it == g_views.end() || it->second->session != req->session || it->second->view != WEBKIT_WEB_VIEW(src)) return;
  const char* uri = webkit_web_view_get_uri(WEBKIT_WEB_VIEW(src));
  AuthViewPageFn fn = it->second->onFinished;
  if (fn) fn(uri ? uri : "", text, req->session);
}

void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  if (event != WEBKIT_LOAD_FINISHED) return;
  const int id = static_cast<int>(reinterpret_cast<intptr_t>(data));
  auto it = g_views.find(id);
  if (it == g_views.end()) return;
  static const char kBodyText[] = "document.body ? document.body.innerText : ''";
  webkit_web_view_evaluate_javascript(view, kBodyText, -1, nullptr, nullptr, nullptr, &OnText,
                                      new TextRequest{id, it->second->session});
}

void DropView(AuthView& v) {
  if (!v.view) return;
  if (v.onLoad) g_signal_handler_disconnect(v.view, v.onLoad);
  v.onLoad = 0;
  webkit_web_view_stop_loading(v.view);
  if (v.overlay) gtk_container_remove(GTK_CONTAINER(v.overlay), GTK_WIDGET(v.view));
  v.view = nullptr;  // the overlay held the only reference
  if (v.context) g_object_unref(v.context);
  v.context = nullptr;
  v.placed = win::RECT{-1, -1, -1, -1};
}

void Place(AuthView& v) {
  if (!v.view) return;
  win::HWND top = win::GetAncestor(v.hwnd, win::GA_ROOT);
  win::POINT at{0, 0};
  win::MapWindowPoints(v.hwnd, top ? top : v.hwnd, &at, 1);
  const htmlayout::Rect box = v.place ? v.place.get_box(htmlayout::BORDER_BOX, htmlayout::VIEW_COORDS)
                                      : htmlayout::Rect{};
  win::RECT r{at.x + box.left, at.y + box.top, at.x + box.right, at.y + box.bottom};
  if (!(r == v.placed)) {
    v.placed = r;
    GtkWidget* w = GTK_WIDGET(v.view);
    gtk_widget_set_margin_start(w, std::max<int>(0, r.left));
    gtk_widget_set_margin_top(w, std::max<int>(0, r.top));
    gtk_widget_set_size_request(w, std::max<int>(1, box.width()), std::max<int>(1, box.height()));
  }
  const bool visible = win::IsWindowVisible(v.hwnd) != 0 && box.width() > 0 && box.height() > 0;
  if (gtk_widget_get_visible(GTK_WIDGET(v.view)) != visible) gtk_widget_set_visible(GTK_WIDGET(v.view), visible);
}

void MakeView(AuthView& v) {
  WebKitWebsiteDataManager* data = webkit_website_data_manager_new_ephemeral();
  v.context = webkit_web_context_new_with_website_data_manager(data);
  g_object_unref(data);
  v.view = WEBKIT_WEB_VIEW(webkit_web_view_new_with_context(v.context));
  WebKitSettings* settings = webkit_web_view_get_settings(v.view);
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  v.onLoad = g_signal_connect(v.view, "load-changed", G_CALLBACK(OnLoadChanged),
                              reinterpret_cast<gpointer>(static_cast<intptr_t>(v.id)));
  GtkWidget* w = GTK_WIDGET(v.view);
  gtk_widget_set_halign(w, GTK_ALIGN_START);
  gtk_widget_set_valign(w, GTK_ALIGN_START);
  gtk_overlay_add_overlay(v.overlay, w);
  Place(v);
}

// A window's overlay exists once the window is shown, which is after its OnCreate.
bool Ensure(AuthView& v) {
  if (v.view) return true;
  v.overlay = gtk::OverlayOf(v.hwnd);
  if (!v.overlay) return false;
  MakeView(v);
  if (!v.pending.empty()) webkit_web_view_load_uri(v.view, v.pending.c_str());
  v.pending.clear();
  return true;
}

gboolean OnTick(gpointer data) {
  auto it = g_views.find(static_cast<int>(reinterpret_cast<intptr_t>(data)));
  if (it == g_views.end()) return G_SOURCE_REMOVE;
  if (!win::IsWindow(it->second->hwnd)) return G_SOURCE_CONTINUE;
  if (Ensure(*it->second)) Place(*it->second);
  return G_SOURCE_CONTINUE;
}

}  // namespace

int CreateAuthView(win::HWND hwnd, const htmlayout::dom::element& place, AuthViewPageFn onFinished) {
  if (!gtk::Running() || !hwnd) return 0;
  auto v = std::make_unique<AuthView>();
  v->id = g_nextId++;
  v->hwnd = hwnd;
  v->place = place;
  v->onFinished = std::move(onFinished);
  AuthView& ref = *v;
  g_views[v->id] = std::move(v);
  Ensure(ref);
  // The page around the element moves with the window's layout: follow it.
  GSource* tick = g_timeout_source_new(200);
  g_source_set_callback(tick, &OnTick, reinterpret_cast<gpointer>(static_cast<intptr_t>(ref.id)), nullptr);
  ref.timer = g_source_attach(tick, gtk::Context());
  g_source_unref(tick);
  return ref.id;
}

void AuthViewNavigate(int id, const std::string& url) {
  auto it = g_views.find(id);
  if (it == g_views.end()) return;
  if (!Ensure(*it->second)) {
    it->second->pending = url;
    return;
  }
  webkit_web_view_load_uri(it->second->view, url.c_str());
}

void AuthViewNewSession(int id) {
  auto it = g_views.find(id);
  if (it == g_views.end()) return;
  DropView(*it->second);
  ++it->second->session;
  it->second->pending.clear();
  Ensure(*it->second);
}

void DestroyAuthView(int id) {
  auto it = g_views.find(id);
  if (it == g_views.end()) return;
  it->second->onFinished = nullptr;
  if (it->second->timer)
    if (GSource* s = g_main_context_find_source_by_id(gtk::Context(), it->second->timer)) g_source_destroy(s);
  DropView(*it->second);
  g_views.erase(it);
}

namespace gtk {
void DestroyAuthViews() {
  while (!g_views.empty()) DestroyAuthView(g_views.begin()->first);
}
}  // namespace gtk

}  // namespace qvdisplay
