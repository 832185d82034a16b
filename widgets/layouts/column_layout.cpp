#include "widgets/layouts/column_layout.h"

#include <mutex>
#include <set>

#include "app/base/base_window.h"
#include "db/sql/run_sql.h"
#include "db/sql/thread_session.h"
#include "widgets/layouts/cache_items.h"

namespace {

// Names this process has cached layouts under (all work on the UI thread; the
// lock only guards against a stray worker).
std::mutex g_namesMutex;
std::set<std::string> g_layoutNames;

std::string LayoutName(const char* prefix, const std::string& listKey) {
  const wchar_t* captions = nullptr;
  const std::string layoutKey = LayoutKeyOf(listKey, &captions);
  return prefix + layoutKey + "_" + LayoutDigest(captions);
}

}  // namespace

std::string ColumnOrderLayoutName(const std::string& listKey) {
  return LayoutName("sql_", listKey);
}
std::string ColumnWidthLayoutName(const std::string& listKey) {
  return LayoutName("lo_", listKey);
}

std::wstring LoadColumnLayout(const std::string& name) {
  if (auto* item = dynamic_cast<htmlayout::CLayoutItem*>(GetTimedObject(name))) return item->data();
  std::wstring data;
  try {
    soci::session* s = CreateDbConnection();
    soci::indicator ind = soci::i_ok;
    RunSql(*s, "select LayoutData from g_cfg_ui_layout where UserID=@cur_user_id and LayoutName=:LayoutName"),
        soci::use(name, "LayoutName"), soci::into(data, ind);
    if (ind == soci::i_null) data.clear();
  } catch (const std::exception&) {
    return {};
  }
  PutTimedObject(name, new htmlayout::CLayoutItem(data)).lifetime = 0;
  {
    std::lock_guard<std::mutex> lock(g_namesMutex);
    g_layoutNames.insert(name);
  }
  return data;
}

void ClearUserCaches() {
  std::set<std::string> names;
  {
    std::lock_guard<std::mutex> lock(g_namesMutex);
    names.swap(g_layoutNames);
  }
  for (const std::string& name : names) {
    // Another kind of item stored under the name since is not ours to drop.
    if (dynamic_cast<htmlayout::CLayoutItem*>(GetTimedObject(name))) RemoveTimedObject(name);
  }
  htmlayout::RemoveRowCaches();
}
