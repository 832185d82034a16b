#include "services/pictures/goods_pictures.h"

#include <sys/stat.h>
#include <unistd.h>

#include <soci/soci.h>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <filesystem>
#include <map>
#include <vector>

#include "app/common/image_preview.h"
#include "app/core/gui_task.h"
#include "app/entry/quorv_entry.h"
#include "app/entry/startup_steps.h"
#include "db/localconfig/local_config.h"
#include "db/support/http.h"
#include "db/support/md5.h"
#include "platform/base/textconv.h"
#include "services/pictures/picture_codec.h"

namespace fs = std::filesystem;
using htmlayout::dom::element;

namespace {

bool g_started = false;
std::string g_folder;  // UTF-8, ends with "/"

// An element waiting for a download, found again by its UID on arrival.
struct Waiter {
  element el;
  unsigned uid = 0;
  bool thumbnail = false;
};
// Cache file -> elements waiting for it; UI thread only.
std::map<std::string, std::vector<Waiter>>& Pending() {
  static std::map<std::string, std::vector<Waiter>> m;
  return m;
}

bool WriteProbe(const fs::path& dir) {
  std::string probe = (dir / ".data").string();
  FILE* f = std::fopen(probe.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite("test", 1, 4, f) == 4;
  ok = std::fclose(f) == 0 && ok;
  return ok;
}

std::string WithSlash(std::string p) {
  if (p.empty() || p.back() != '/') p += '/';
  return p;
}

std::string DataFolder() {
  if (!UserDataFolder().empty()) return UserDataFolder();
  std::string local = LocalAppDataFolder();
  return local.empty() ? std::string() : local + "/Quorvane";
}

bool IsFile(const std::string& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::int64_t MTimeNs(const std::string& p) {
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0) return -1;
  return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
}

std::string Md5Of(const std::string& s) {
  char hex[33];
  ComputeMd5Hex(hex, s.data(), s.size());
  return std::string(hex, 32);
}

bool StartsNoCase(const std::wstring& s, const wchar_t* prefix) {
  std::size_t n = std::wcslen(prefix);
  if (s.size() < n) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (static_cast<wchar_t>(std::towlower(s[i])) != prefix[i]) return false;
  return true;
}

bool IsWebAddress(const std::wstring& ref) {
  if (!StartsNoCase(ref, L"http://") && !StartsNoCase(ref, L"https://")) return false;
  if (ref.size() > 2048) return false;
  for (wchar_t c : ref)
    if (c <= L' ' || c == 0x7f) return false;
  return true;
}

// A name of a file directly in the picture folder.
bool IsBareName(const std::wstring& ref) {
  if (ref == L"." || ref == L"..") return false;
  for (wchar_t c : ref)
    if (c == L'/' || c == L'\\' || c == L':' || c < L' ' || c == 0x7f) return false;
  return true;
}

// The thumbnail of a picture, made when missing or older than the picture.
std::string Thumbnail(const std::string& picture) {
  std::string dir = g_folder + kThumbnailFolder;
  std::error_code ec;
  fs::create_directories(dir, ec);
  std::string thumb = dir + "/" + Md5Of(picture) + ".jpg";
  std::int64_t t = MTimeNs(thumb);
  if (t >= 0 && t >= MTimeNs(picture)) return thumb;
  return WriteThumbnail(picture, thumb, kThumbnailSide) ? thumb : std::string();
}

void Show(const element& el, const std::string& picture, bool thumbnail) {
  std::string shown = picture;
  if (thumbnail) {
    std::string t = Thumbnail(picture);
    if (!t.empty()) shown = t;
  }
  el.set_attribute(L"src", std::wstring(L"file://") + qv::Utf8ToWide(shown));
}

void Arrived(const std::string& target, int result) {
  if (win::GetCurrentThreadId() != GetUiThreadId()) {
    PostGuiTask([target, result] { Arrived(target, result); });
    return;
  }
  std::vector<Waiter> waiters;
  auto it = Pending().find(target);
  if (it != Pending().end()) {
    waiters = std::move(it->second);
    Pending().erase(it);
  }
  if (result != 0) return;
  if (!CheckPictureFile(target)) {
    ::unlink(target.c_str());
    return;
  }
  for (const Waiter& w : waiters) {
    htmlayout::Document* doc = w.el.document();
    if (!doc) continue;
    element e = doc->GetElementByUID(w.uid);
    if (!e || e != w.el || !e.is_connected()) continue;
    Show(e, target, w.thumbnail);
  }
}

void Fetch(const std::string& url, const std::string& target, const element& el, bool thumbnail) {
  auto& pending = Pending();
  auto it = pending.find(target);
  bool running = it != pending.end();
  std::vector<Waiter>& waiters = pending[target];
  if (el) waiters.push_back({el, el.uid(), thumbnail});
  if (running) return;
  std::error_code ec;
  fs::create_directories(g_folder + kPictureCacheFolder, ec);
  int id = DownloadFileAsync(
      target, url, [target](int result) { Arrived(target, result); }, GetPictureLimits().maxBytes);
  if (id < 0) pending.erase(target);
}

std::string ReadFolderSetting() {
  try {
    soci::session& s = LocalConfigSession();
    std::string v;
    soci::indicator ind = soci::i_null;
    s << "select value from config where key='setting_goodspic_directory'", soci::into(v, ind);
    if (s.got_data() && ind == soci::i_ok) return v;
  } catch (const std::exception&) {
  }
  return {};
}

QV_STARTUP_STEP(50, "goods pictures", &InitPictureSupport);

// The preview shows a web picture from the cache, downloading it first when needed.
void PreviewWebPicture(const std::wstring& url, element picture) {
  GetLocalPicturePath(url, picture, true, false, true);
}
const bool g_previewInstalled = (SetImagePreviewWebSource(&PreviewWebPicture), true);

}  // namespace

void InitPictureSupport() {
  if (g_started) return;
  g_started = true;
  InitGoodsPictureFolder();
  StartAsyncHttp();
  // The downloader has stopped by then: elements still waiting are let go while
  // their pages' engine is there, and the next run starts afresh.
  RegisterExitCallback([] {
    Pending().clear();
    g_started = false;
  });
}

void InitGoodsPictureFolder() {
  std::string dir = ReadFolderSetting();
  if (!dir.empty() && WriteProbe(dir)) {
    g_folder = WithSlash(dir);
    return;
  }
  std::string data = DataFolder();
  if (data.empty()) {
    g_folder.clear();
    return;
  }
  fs::path images = fs::path(data) / "images";
  std::error_code ec;
  fs::create_directories(images, ec);
  g_folder = WithSlash(images.string());
}

std::wstring GetGoodsPictureFolder() {
  return qv::Utf8ToWide(g_folder);
}

std::string PictureCachePath(const std::string& url) {
  if (g_folder.empty()) return {};
  return g_folder + kPictureCacheFolder + "/" + Md5Of(url);
}

std::wstring GetLocalPicturePath(const std::wstring& ref, element el, bool check, bool thumbnail, bool cache,
                                 bool fromLocalUser) {
  if (ref.empty()) return {};
  std::string path;
  if (IsWebAddress(ref)) {
    if (g_folder.empty()) return {};
    std::string url = qv::WideToUtf8(ref);
    std::string target = PictureCachePath(url);
    if (!cache || !IsFile(target)) {
      Fetch(url, target, el, thumbnail);
      return {};
    }
    path = target;
  } else if (fromLocalUser && !ref.empty() && ref[0] == L'/') {
    path = qv::WideToUtf8(ref);
  } else if (IsBareName(ref)) {
    if (g_folder.empty()) return {};
    path = g_folder + qv::WideToUtf8(ref);
  } else {
    return {};
  }
  if (!IsFile(path)) return {};
  if (check && !CheckPictureFile(path)) return {};
  if (el) Show(el, path, thumbnail);
  return qv::Utf8ToWide(path);
}

std::size_t PendingPictureDownloads() {
  return Pending().size();
}

void ResetPictureSupportForTest() {
  g_started = false;
  g_folder.clear();
  Pending().clear();
}
