/*
 * Lets the user choose a picture, checks it and posts it to the configured server, giving back the
 * address it was stored under. UploadPicture tests the extension, the file status and the size
 * before it reads and decodes the bytes, and only then looks up the server and calls Post. Post
 * sends through curl, whose write callback KeepAnswer gathers the reply for
 * PictureAddressFromAnswer. A failed check shows its own message and returns an empty string; a
 * cancelled dialog does so silently.
 */
#include <curl/curl.h>
#include <sys/stat.h>

#include <cwctype>
#include <string>

#include "app/common/dialogs.h"
#include "db/support/http.h"
#include "platform/base/textconv.h"
#include "services/basic_tools/sys_config.h"
#include "services/pictures/goods_pictures.h"
#include "services/pictures/picture_codec.h"
#include "services/pictures/upload_answer.h"

namespace {

// A dot before the last slash belongs to a folder: "/a.b/photo" gives an empty string, while
// "/a.b/photo.JPG" gives ".jpg".
std::wstring LowerExtension(const std::wstring& path) {
  std::size_t slash = path.find_last_of(L'/');
  std::size_t dot = path.find_last_of(L'.');
  if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash)) return {};
  std::wstring ext = path.substr(dot);
  for (wchar_t& c : ext) c = static_cast<wchar_t>(std::towlower(c));
  return ext;
}

const char* MimeType(PictureKind k) {
  switch (k) {
    case PictureKind::Jpeg:
      return "image/jpeg";
    case PictureKind::Png:
      return "image/png";
    default:
      return "image/bmp";
  }
}

// Returning fewer bytes than were offered makes curl stop with a write error, so an answer that
// outgrows the limit ends in Post as a failure, not as a cut-off text.
size_t KeepAnswer(char* p, size_t size, size_t n, void* user) {
  auto* answer = static_cast<std::string*>(user);
  if (answer->size() + size * n > kUploadAnswerMaxBytes) return 0;
  answer->append(p, size * n);
  return size * n;
}

// The file as one multipart field "file"; the answer's address, empty on failure.
std::string Post(const std::string& server, const std::string& bytes, const std::string& fileName,
                 PictureKind kind) {
  CURL* easy = curl_easy_init();
  if (!easy) return {};
  HttpRedirectGuard guard;
  // Comes before the other options because a later curl_easy_setopt replaces an earlier one: the
  // redirect setting below holds whatever was applied here.
  ApplyHttpOptions(easy, "Quorvane-Upload/1.0", server, nullptr, &guard);
  // A redirected POST would turn into a GET and lose the file.
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_mime* mime = curl_mime_init(easy);
  curl_mimepart* part = curl_mime_addpart(mime);
  curl_mime_name(part, "file");
  curl_mime_data(part, bytes.data(), bytes.size());
  curl_mime_filename(part, fileName.c_str());
  curl_mime_type(part, MimeType(kind));
  curl_easy_setopt(easy, CURLOPT_MIMEPOST, mime);
  std::string answer;
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &KeepAnswer);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &answer);
  // curl reads the mime parts while it performs, so they are freed only after this call; the
  // status is likewise fetched before the handle is cleaned up.
  CURLcode rc = curl_easy_perform(easy);
  long status = 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  curl_mime_free(mime);
  curl_easy_cleanup(easy);
  if (rc != CURLE_OK || status != 200 || !HttpStatusLineSays200(guard)) return {};
  return PictureAddressFromAnswer(answer);
}

}  // namespace

std::wstring UploadPicture(win::HWND owner) {
  static const wchar_t kFilter[] = L"图片文件(*.jpg;*.png;*.bmp)\0*.jpg;*.png;*.bmp\0\0";
  std::wstring chosen = ChooseFileToOpen(nullptr, kFilter, owner, L"jpg");
  if (chosen.empty()) return {};
  std::wstring ext = LowerExtension(chosen);
  if (ext != L".jpg" && ext != L".png" && ext != L".bmp") {
    ShowMessage(true, L"请选择jpg、png或bmp格式的图片", owner);
    return {};
  }
  std::string path = qv::WideToUtf8(chosen);
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    ShowMessage(true, L"图片文件不存在", owner);
    return {};
  }
  if (st.st_size == 0) {
    ShowMessage(true, L"图片文件为空", owner);
    return {};
  }
  if (st.st_size > kUploadPictureMaxBytes) {
    ShowMessage(true, L"图片大小不能超过1M", owner);
    return {};
  }
  // The name says nothing of the content: the bytes must decode as a picture.
  // Those bytes, read once, are what is sent.
  std::string bytes;
  if (!ReadPictureFile(path, &bytes)) {
    ShowMessage(true, L"读取图片文件失败", owner);
    return {};
  }
  // The file may have grown between stat and the read, so the limit is tested again on the bytes
  // that will be sent.
  if (static_cast<long long>(bytes.size()) > kUploadPictureMaxBytes) {
    ShowMessage(true, L"图片大小不能超过1M", owner);
    return {};
  }
  PictureKind kind = SniffPicture(bytes);
  if (kind == PictureKind::None || !CheckPictureBytes(bytes)) {
    ShowMessage(true, L"所选文件不是有效的图片", owner);
    return {};
  }
  std::string server;
  try {
    server = BasicTools::GetSysConfig(kPictureUploadUrlKey);
  } catch (const std::exception&) {
    ShowMessage(true, L"网络错误，请重试", owner);
    return {};
  }
  if (!IsPictureWebAddress(server)) {
    ShowMessage(true, L"未设置图片上传服务器地址", owner);
    return {};
  }
  std::size_t slash = path.find_last_of('/');
  // Only the last path component goes out as the file name: "/pictures/a.png" is sent as "a.png".
  std::string address = Post(server, bytes, slash == std::string::npos ? path : path.substr(slash + 1), kind);
  if (address.empty()) {
    ShowMessage(true, L"上传图片失败", owner);
    return {};
  }
  return qv::Utf8ToWide(address);
}
