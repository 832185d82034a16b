#include "settings/cache_cleaner/cache_cleaner_window.h"

#include <soci/soci.h>

#include <exception>
#include <string>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "db/localconfig/local_config.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "platform/win/dialogs.h"
#include "widgets/layouts/column_layout.h"

using htmlayout::dom::element;

const WindowClassRegistration& CCacheCleanerWindow::Registration() {
  static const WindowClassRegistration r{"CacheCleanerWindow", "CCacheCleanerWindow", L"tools/cache_cleaner.html",
                                         L"删除缓存", 800, 600, 0x12000000, 0x52000000, 0};
  return r;
}

bool CCacheCleanerWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CCacheCleanerWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_clean_all", BUTTON_CLICK, &W::OnCleanAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_clean_table_head", BUTTON_CLICK, &W::OnCleanTableHead),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_clean_auto_login", BUTTON_CLICK, &W::OnCleanAutoLogin),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_clean_other", BUTTON_CLICK, &W::OnCleanOther),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CCacheCleanerWindow::Run(const char* sql, const std::string* key) {
  try {
    soci::session& s = LocalConfigSession();
    if (key)
      s << sql, soci::use(*key);
    else
      s << sql;
  } catch (const std::exception& e) {
    win::MessageBoxW(nullptr, qv::Utf8ToWide(e.what()).c_str(), L"ERROR", win::MB_OK);
    return;
  }
  ShowMessage(false, L"操作成功", hwnd());
}

void CCacheCleanerWindow::OnCleanAll() {
  Run("delete from config");
}

// This client's table headers: the list page sizes here and the column layouts it holds
// in memory. The server address, the login and the printers stay.
void CCacheCleanerWindow::OnCleanTableHead() {
  ClearUserCaches();
  Run("delete from config where key like 'local_pagesize_%'");
}

void CCacheCleanerWindow::OnCleanAutoLogin() {
  Run("delete from config where key='bAutoLogin'");
}

void CCacheCleanerWindow::OnCleanOther() {
  const std::string key = qv::WideToUtf8(GetCtrlText(this, "#edit_cache_key", L""));
  Run("delete from config where key=?", &key);
}

QV_REGISTER_WINDOW(CCacheCleanerWindow);
