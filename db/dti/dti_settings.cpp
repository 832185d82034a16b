#include "db/dti/dti_settings.h"

#include <mutex>

namespace soci::dti {

namespace {
std::mutex g_mutex;
Settings& Current() {
  static Settings s;
  return s;
}
}  // namespace

void SetSettings(const Settings& s) {
  std::lock_guard<std::mutex> lock(g_mutex);
  Current() = s;
}

Settings GetSettings() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return Current();
}

}  // namespace soci::dti
