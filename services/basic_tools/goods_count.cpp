/*
 * Formats goods quantities by an account setting and holds back heavy queries during the server's
 * business hours. Both settings are kept in one mutex-guarded object, filled on first use or by
 * LoadSessionSettings, and emptied by the login state reset so that the next account reads its
 * own.
 */
#include "services/basic_tools/goods_count.h"

#include <cstdlib>
#include <mutex>
#include <optional>

#include "app/common/dialogs.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/run_sql.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/sys_config.h"

namespace BasicTools {

namespace {

struct SessionSettings {
  std::mutex mutex;
  // An empty optional means not read yet, which is different from a setting read as off or 0.
  std::optional<bool> intGoodsCount;
  std::optional<int> slowQueryAlert;
};

SessionSettings& Settings() {
  static SessionSettings s;
  return s;
}

// Another account may differ in both settings.
void ClearSessionSettings() {
  std::lock_guard<std::mutex> lock(Settings().mutex);
  Settings().intGoodsCount.reset();
  Settings().slowQueryAlert.reset();
}
const LoginStateReset kClearAtLogout(&ClearSessionSettings);

// Cuts without rounding: "2.9" gives "2", and a text without a point comes back whole.
std::wstring CutAtPoint(const std::wstring& text) {
  const size_t point = text.find(L'.');
  std::wstring whole = point == std::wstring::npos ? text : text.substr(0, point);
  // -0.5 cut is 0, not "-0".
  if (whole == L"-0" || whole == L"-") whole = L"0";
  return whole;
}

int SlowQueryAlert() {
  {
    std::lock_guard<std::mutex> lock(Settings().mutex);
    if (Settings().slowQueryAlert) return *Settings().slowQueryAlert;
  }
  // Called with the lock released, because LoadSessionSettings takes the same mutex, which a
  // thread cannot lock twice.
  LoadSessionSettings();
  std::lock_guard<std::mutex> lock(Settings().mutex);
  // A logout may empty the value between the load and this lock; 0 then stands for off.
  return Settings().slowQueryAlert.value_or(0);
}

}  // namespace

bool IsIntGoodsCount() {
  {
    std::lock_guard<std::mutex> lock(Settings().mutex);
    if (Settings().intGoodsCount) return *Settings().intGoodsCount;
  }
  std::string text;
  try {
    text = GetSysConfig("sys_IntGoodsCount");
  } catch (...) {
    // Unreadable now: on, and asked again next time.
    return true;
  }
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  // A text that does not start with a number, an empty one included, counts as on; "0" turns the
  // setting off.
  const bool on = end == text.c_str() || v != 0;
  std::lock_guard<std::mutex> lock(Settings().mutex);
  Settings().intGoodsCount = on;
  return on;
}

std::wstring FormatGoodsCount(const std::wstring& countText) {
  return IsIntGoodsCount() ? CutAtPoint(countText) : countText;
}

void SetGoodsCountValue(const Selector& selector, const decimal& count, const CtrlWindow& root) {
  SetCtrlText(root, selector, GoodsCountText(count));
}

std::wstring GoodsCountText(const decimal& count) {
  const std::wstring text = count.ToWString(0);
  std::wstring shown;
  if (IsIntGoodsCount()) {
    shown = CutAtPoint(text);
  } else {
    shown = text;
    // Zeros are stripped only behind a point, so "100" stays whole, "1.500" becomes "1.5" and
    // "2.000" loses its point too and becomes "2".
    if (shown.find(L'.') != std::wstring::npos) {
      while (!shown.empty() && shown.back() == L'0') shown.pop_back();
      if (!shown.empty() && shown.back() == L'.') shown.pop_back();
    }
  }
  return shown;
}

void LoadSessionSettings() {
  // Read before the lock is taken, so no database wait happens under it, and a read that raises
  // leaves the kept value unchanged.
  const int alert = GetSysConfigInt("trade_query_bshow_slow_alert");
  std::lock_guard<std::mutex> lock(Settings().mutex);
  Settings().slowQueryAlert = alert;
}

bool RefuseHeavyQueryInBusinessHours(win::HWND owner) {
  try {
    // Only the value 1 switches the guard on.
    if (SlowQueryAlert() != 1) return false;
  } catch (...) {
    // Without the setting the guard cannot be on.
    return false;
  }
  long long hour = -1;
  try {
    soci::indicator ind = soci::i_null;
    // The hour comes from the database server's clock, so a wrong clock on the workstation does
    // not matter.
    RunSql(*CreateDbConnection(), "SELECT HOUR(NOW())"), soci::into(hour, ind);
    if (ind != soci::i_ok) return true;
  } catch (...) {
    return true;
  }
  // Hour 18 is still refused, so the block lasts from 9:00 to 18:59 and ends at 19:00, as the
  // message says.
  if (hour < 9 || hour > 18) return false;
  ShowMessage(false, L"执行本次操作可能消耗大量服务器资源,请在9:00-19:00时间段外执行!", owner);
  return true;
}

}  // namespace BasicTools
