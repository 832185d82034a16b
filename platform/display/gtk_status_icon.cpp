// The tray icon on a desktop: a StatusNotifierItem through libayatana-appindicator,
// offered only where a panel watches for such items. Without a watcher there is no
// tray, and adding an icon fails.
//
// The indicator library asks for the session bus and watches the panel's name at once;
// when the name's answer comes first it never offers the item, and it never tries again
// while that panel runs. An item the panel has not taken a while after it was offered
// is therefore made anew and offered again (a few times at most).
#include <libayatana-appindicator/app-indicator.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/base/textconv.h"
#include "platform/display/gtk_internal.h"
#include "platform/win/tray.h"

namespace qvdisplay::gtk {
namespace {

constexpr char kWatcher[] = "org.kde.StatusNotifierWatcher";
// How long a panel may take to take an item before it is offered again, and how often.
constexpr guint kOfferWaitMs = 5000;
constexpr int kOffers = 4;

// Whether a panel on the session bus takes status icons now.
bool WatcherPresent() {
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (!bus) {
    g_clear_error(&error);
    return false;
  }
  GVariant* reply = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                "org.freedesktop.DBus", "NameHasOwner", g_variant_new("(s)", kWatcher),
                                                G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 1000, nullptr, &error);
  g_object_unref(bus);
  if (!reply) {
    g_clear_error(&error);
    return false;
  }
  gboolean owned = FALSE;
  g_variant_get(reply, "(b)", &owned);
  g_variant_unref(reply);
  return owned;
}

class StatusIconService;

struct Icon {
  StatusIconService* service = nullptr;
  AppIndicator* indicator = nullptr;
  gulong onConnection = 0;
  bool taken = false;  // the panel took the item
  int offers = 0;
  guint recheck = 0;  // the timeout that looks whether the panel took it
  GtkWidget* menu = nullptr;
  GtkWidget* show = nullptr;
  gulong onShow = 0;  // disconnected before the menu goes
  win::NotifyIconData data;
};

std::size_t g_waiting = 0;  // items offered and not taken yet, for tests

// The icon's one menu entry stands for the click a tray icon sends its window.
void OnShow(GtkMenuItem*, gpointer user) {
  const auto* icon = static_cast<const Icon*>(user);
  win::PostMessageW(icon->data.hwnd, icon->data.callbackMessage, icon->data.id, win::WM_LBUTTONUP);
}

class StatusIconService : public win::TrayService {
 public:
  ~StatusIconService() override {
    for (auto& [key, icon] : icons_) Release(icon);
  }
  bool NotifyIcon(win::DWORD action, const win::NotifyIconData& data) override {
    const std::pair<win::HWND, win::UINT> key{data.hwnd, data.id};
    auto it = icons_.find(key);
    if (action == win::NIM_ADD) {
      if (it != icons_.end() || !WatcherPresent()) return false;
      auto icon = std::make_unique<Icon>();
      icon->data = data;
      icon->menu = gtk_menu_new();
      g_object_ref_sink(icon->menu);
      GtkWidget* show = gtk_menu_item_new_with_label("显示主窗口");
      icon->show = show;
      icon->onShow = g_signal_connect(show, "activate", G_CALLBACK(&OnShow), icon.get());
      gtk_menu_shell_append(GTK_MENU_SHELL(icon->menu), show);
      gtk_widget_show_all(icon->menu);
      if (!Offer(*icon)) {
        Release(icon);
        return false;
      }
      icons_.emplace(key, std::move(icon));
      return true;
    }
    if (it == icons_.end()) return false;
    if (action == win::NIM_MODIFY) {
      it->second->data = data;
      SetTip(*it->second, data.tip);
      return true;
    }
    Release(it->second);
    icons_.erase(it);
    return true;
  }

 private:
  static void SetTip(Icon& icon, const std::wstring& tip) {
    const std::string text = qv::WideToUtf8(tip);
    app_indicator_set_title(icon.indicator, text.c_str());
  }
  static void OnConnection(AppIndicator*, gboolean connected, gpointer user) {
    auto* icon = static_cast<Icon*>(user);
    if (connected && !icon->taken) --g_waiting;
    if (!connected && icon->taken) ++g_waiting;
    icon->taken = connected;
  }
  static void Drop(Icon& icon) {
    if (!icon.indicator) return;
    if (icon.recheck) g_source_remove(icon.recheck);
    icon.recheck = 0;
    g_signal_handler_disconnect(icon.indicator, icon.onConnection);
    if (!icon.taken) --g_waiting;
    app_indicator_set_status(icon.indicator, APP_INDICATOR_STATUS_PASSIVE);
    g_object_unref(icon.indicator);
    icon.indicator = nullptr;
    icon.taken = false;
  }
  // A new indicator for the icon, offered to the panel.
  bool Offer(Icon& icon) {
    Drop(icon);
    const std::string id = "quorvane-" + std::to_string(++serial_);
    icon.indicator = app_indicator_new(id.c_str(), "applications-office", APP_INDICATOR_CATEGORY_APPLICATION_STATUS);
    if (!icon.indicator) return false;
    ++icon.offers;
    ++g_waiting;
    icon.onConnection = g_signal_connect(icon.indicator, APP_INDICATOR_SIGNAL_CONNECTION_CHANGED,
                                         G_CALLBACK(&OnConnection), &icon);
    app_indicator_set_menu(icon.indicator, GTK_MENU(icon.menu));
    app_indicator_set_secondary_activate_target(icon.indicator, icon.show);
    SetTip(icon, icon.data.tip);
    app_indicator_set_status(icon.indicator, APP_INDICATOR_STATUS_ACTIVE);
    icon.service = this;
    if (icon.offers < kOffers) icon.recheck = g_timeout_add(kOfferWaitMs, &Recheck, &icon);
    return true;
  }
  static gboolean Recheck(gpointer user) {
    auto* icon = static_cast<Icon*>(user);
    icon->recheck = 0;
    if (!icon->taken && WatcherPresent()) icon->service->Offer(*icon);
    return G_SOURCE_REMOVE;
  }
  static void Release(std::unique_ptr<Icon>& icon) {
    if (!icon) return;
    Drop(*icon);
    if (icon->menu) {
      if (icon->onShow) g_signal_handler_disconnect(icon->show, icon->onShow);
      gtk_widget_destroy(icon->menu);
      g_object_unref(icon->menu);
    }
    icon.reset();
  }

  std::map<std::pair<win::HWND, win::UINT>, std::unique_ptr<Icon>> icons_;
  unsigned serial_ = 0;
};

StatusIconService* g_service = nullptr;
win::TrayService* g_previous = nullptr;

}  // namespace

std::size_t StatusIconsWaitingForThePanel() { return g_waiting; }

void StartStatusIcons() {
  if (g_service) return;
  g_service = new StatusIconService;
  g_previous = win::SetTrayService(g_service);
}

void StopStatusIcons() {
  if (!g_service) return;
  win::SetTrayService(g_previous);
  delete g_service;
  g_service = nullptr;
  g_previous = nullptr;
}

}  // namespace qvdisplay::gtk
