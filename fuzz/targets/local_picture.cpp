// A picture file on this machine (one the user chose, the picture cache's copy of a
// goods picture) shown in a page as the goods windows show it (GetLocalPicturePath
// with the check), then handed to the web view the way the display does: the mirror
// names the file to the view, and the view's request for it is served from the disk.
// Input: the first byte picks the file's name; the rest is the file.
//
// Invariants: a file is shown only when it checks as a picture, and then the element
// shows that file; whatever file a page names, the view is served it only when its
// leading bytes announce a picture, with that picture's type, and exactly the bytes
// on disk; a file no page named is never served.
#include <string>

#include <nlohmann/json.hpp>

#include "fuzz/fuzz_target.h"
#include "platform/base/textconv.h"
#include "platform/display/mirror.h"
#include "platform/htmlayout/htmlayout.h"
#include "services/pictures/goods_pictures.h"
#include "services/pictures/picture_codec.h"

namespace {

const char* MimeOf(PictureKind k) {
  switch (k) {
    case PictureKind::Jpeg: return "image/jpeg";
    case PictureKind::Png: return "image/png";
    case PictureKind::Bmp: return "image/bmp";
    case PictureKind::None: break;
  }
  return nullptr;
}

std::string ViewSource(const htmlayout::dom::element& e) {
  const nlohmann::json tree = qvdisplay::ElementTree(e);
  if (!tree.is_array() || tree.size() < 2 || !tree[1].is_object()) return {};
  return tree[1].value("src", std::string());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 20) return 0;
  qvfuzz::Input in(data, size);
  const uint8_t flags = in.Byte();
  static const char* const kNames[] = {"goods.jpg", "商品 图片%20.png", "a#b?.bmp", "noext"};
  const std::string bytes(in.Rest());
  const std::string path = qvfuzz::WriteScratchFile(kNames[flags & 3], bytes);
  const std::string other = qvfuzz::WriteScratchFile("never-named.png", bytes);

  htmlayout::Document doc;
  doc.LoadHtmlW(L"<html><body><picture id=shown></picture><img id=named></body></html>");
  const htmlayout::dom::element shown = doc.root().find_first(L"#shown");
  const std::wstring got =
      GetLocalPicturePath(qv::Utf8ToWide(path), shown, true, false, true, true);
  const bool picture = CheckPictureFile(path);
  QV_FUZZ_CHECK(got.empty() != picture);
  if (picture) {
    QV_FUZZ_CHECK(got == qv::Utf8ToWide(path));
    const std::wstring src = shown.get_attribute(L"src", L"");
    QV_FUZZ_CHECK(src.rfind(L"file://", 0) == 0);
  } else {
    QV_FUZZ_CHECK(shown.get_attribute(L"src", L"").empty());
  }

  // Any file a page names reaches the view as the local-file url, served when a picture.
  htmlayout::dom::element named = doc.root().find_first(L"#named");
  named.set_attribute(L"src", L"file://" + qv::Utf8ToWide(path));
  const std::string url = ViewSource(named);
  QV_FUZZ_CHECK(url.rfind(std::string(qvdisplay::kLocalFileScheme) + ":/", 0) == 0);
  std::string served, mime;
  const bool ok = qvdisplay::LoadLocalPicture(url, &served, &mime);
  if (ok) {
    QV_FUZZ_CHECK(served == bytes);
    QV_FUZZ_CHECK(mime.rfind("image/", 0) == 0);
  }
  if (const char* kind = MimeOf(SniffPicture(bytes))) {
    QV_FUZZ_CHECK(ok && mime == kind);
  }
  if (picture) QV_FUZZ_CHECK(ok);
  if (picture) {
    // the shown element's own source is served too
    const std::string shownUrl = ViewSource(shown);
    std::string again, mime2;
    QV_FUZZ_CHECK(qvdisplay::LoadLocalPicture(shownUrl, &again, &mime2) && again == bytes);
  }
  std::string none, noneMime;
  QV_FUZZ_CHECK(!qvdisplay::LoadLocalPicture(std::string(qvdisplay::kLocalFileScheme) + ":" + other, &none, &noneMime));
  return 0;
}
