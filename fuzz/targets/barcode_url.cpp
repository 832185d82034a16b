// A "barcode:" picture address as pages and printed bills carry it (the address's
// text comes from templates and documents stored on the server), served by the
// barcode loader the way the page engine asks for it.
//
// Invariants: a delivered picture is a PNG of at most kMaxBarcodePixels pixels and the
// same address delivers the same bytes again; unescaping never lengthens a text and
// leaves one without '%' as it is; every delivered address can be released once.
#include <string>

#include "app/loaders/res_loader.h"
#include "fuzz/fuzz_target.h"
#include "platform/base/textconv.h"

namespace {

unsigned BigEndian32(const unsigned char* p) {
  return unsigned(p[0]) << 24 | unsigned(p[1]) << 16 | unsigned(p[2]) << 8 | unsigned(p[3]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string plain = UrlUnescape(text);
  QV_FUZZ_CHECK(plain.size() <= text.size());
  if (text.find('%') == std::string::npos) QV_FUZZ_CHECK(plain == text);

  CBarcodeResLoader loader;
  const std::wstring url = L"barcode:" + qv::Utf8ToWide(text);
  const unsigned char* bytes = nullptr;
  std::size_t n = 0;
  if (!loader.Load(url, &bytes, &n)) {
    QV_FUZZ_CHECK(!loader.Release(url));
    return 0;
  }
  static const unsigned char kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  QV_FUZZ_CHECK(n > 24 && std::memcmp(bytes, kPng, sizeof kPng) == 0 && std::memcmp(bytes + 12, "IHDR", 4) == 0);
  const double pixels = double(BigEndian32(bytes + 16)) * BigEndian32(bytes + 20);
  QV_FUZZ_CHECK(pixels > 0 && pixels <= kMaxBarcodePixels);
  const std::string first(reinterpret_cast<const char*>(bytes), n);
  QV_FUZZ_CHECK(loader.Release(url) && !loader.Release(url));
  std::string again;
  QV_FUZZ_CHECK(MakeBarcodePng(UrlUnescape(qv::WideToUtf8(qv::Utf8ToWide(text))), &again) && again == first);
  return 0;
}
