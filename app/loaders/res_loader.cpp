#include "app/loaders/res_loader.h"

#include <fcntl.h>
#include <png.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zint.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>

#include "db/support/zip.h"
#include "platform/base/textconv.h"

namespace htmlayout {

bool CResLoader::Deliver(const std::string& data, const unsigned char** bytes, std::size_t* size) {
  if (bytes) *bytes = reinterpret_cast<const unsigned char*>(data.data());
  if (size) *size = data.size();
  return true;
}

// ---- files ----

CFileResLoader::CFileResLoader(std::wstring root) : root_(std::move(root)) {
  if (root_.size() > 260) root_.resize(260);
}

namespace {

bool StartsWith(const std::wstring& s, const wchar_t* prefix) {
  return s.compare(0, std::wcslen(prefix), prefix) == 0;
}

// The key as a path below the root, or false when it would leave the root.
bool RelativePathInside(const std::wstring& key, std::wstring* rel) {
  std::wstring p = key;
  for (wchar_t& c : p)
    if (c == L'\\') c = L'/';
  if (p.find(L':') != std::wstring::npos || p.find(L'\0') != std::wstring::npos) return false;
  std::size_t start = p.find_first_not_of(L'/');
  if (start == std::wstring::npos) return false;
  p.erase(0, start);
  std::size_t pos = 0;
  while (pos <= p.size()) {
    std::size_t end = p.find(L'/', pos);
    if (end == std::wstring::npos) end = p.size();
    if (p.compare(pos, end - pos, L"..") == 0) return false;
    pos = end + 1;
  }
  *rel = p;
  return true;
}

}  // namespace

bool CFileResLoader::Load(const std::wstring& url, const unsigned char** bytes, std::size_t* size) {
  if (StartsWith(url, L"http://")) return false;
  std::wstring key = StartsWith(url, L"app:") ? url.substr(4) : url;
  auto hit = cache_.find(key);
  if (hit != cache_.end()) return Deliver(hit->second, bytes, size);
  std::wstring rel;
  if (!RelativePathInside(key, &rel)) return false;
  std::wstring path = root_;
  if (!path.empty() && path.back() != L'/') path += L'/';
  path += rel;
  std::string native = qv::WideToUtf8(path);
  struct stat st {};
  if (::stat(native.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (st.st_size < 1 || static_cast<std::size_t>(st.st_size) > kMaxFileSize) return false;
  std::ifstream in(native, std::ios::binary);
  if (!in) return false;
  std::string data(static_cast<std::size_t>(st.st_size), '\0');
  in.read(data.data(), static_cast<std::streamsize>(data.size()));
  if (static_cast<std::size_t>(in.gcount()) != data.size()) return false;
  return Deliver(cache_[key] = std::move(data), bytes, size);
}

bool CFileResLoader::Release(const std::wstring& url) {
  auto it = cache_.find(url);
  if (it == cache_.end()) return false;
  cache_.erase(it);
  return true;
}

// ---- zip archive ----

CZipResLoader::CZipResLoader(const std::wstring& name) {
  if (name == L"SKIN") {
    std::size_t size = 0;
    const unsigned char* data = GetPageArchive(&size);
    if (data && size) archive_ = OpenZipArchive(data, size, kZipSourceMemory);
    return;
  }
  int fd = ::open(qv::WideToUtf8(name).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && st.st_size > 0) {
    void* p = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (p != MAP_FAILED) {
      mapped_ = p;
      mappedSize_ = static_cast<std::size_t>(st.st_size);
      archive_ = OpenZipArchive(mapped_, mappedSize_, kZipSourceMemory);
    }
  }
  ::close(fd);
}

CZipResLoader::~CZipResLoader() {
  cache_.clear();
  if (archive_) CloseZipArchive(archive_);
  if (mapped_) ::munmap(mapped_, mappedSize_);
}

bool CZipResLoader::Load(const std::wstring& url, const unsigned char** bytes, std::size_t* size) {
  std::wstring key = StartsWith(url, L"app:") ? url.substr(4) : url;
  if (!key.empty() && (key[0] == L'/' || key[0] == L'\\')) key.erase(0, 1);
  auto hit = cache_.find(key);
  if (hit != cache_.end()) return Deliver(hit->second, bytes, size);
  if (!archive_) return false;
  int index = -1;
  ZipEntryInfo info{};
  if (FindZipEntry(archive_, key.c_str(), &index, &info) != kZipOk) return false;
  if (static_cast<std::int32_t>(info.uncompressed_size) <= 0) return false;
  std::string data(static_cast<std::size_t>(info.uncompressed_size) + 1, '\0');
  if (ExtractZipEntry(archive_, index, data.data(), data.size(), kZipTargetMemory) != kZipOk) return false;
  data.resize(info.uncompressed_size);  // std::string keeps the terminating zero
  return Deliver(cache_[key] = std::move(data), bytes, size);
}

bool CZipResLoader::Release(const std::wstring& url) {
  // Archive entries stay cached; only drive paths were ever freed here.
  if (url.size() < 2 || url[1] != L':') return false;
  auto it = cache_.find(url);
  if (it == cache_.end()) return false;
  cache_.erase(it);
  return true;
}

}  // namespace htmlayout

// ---- barcodes ----

std::string UrlUnescape(const std::string& text) {
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() + 0 && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
      out += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

namespace {

struct SymbolDeleter {
  void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

void PngWrite(png_structp png, png_bytep data, png_size_t len) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), len);
}
void PngFlush(png_structp) {}

bool EncodeRgbPng(const unsigned char* rgb, int width, int height, std::string* out) {
  if (!rgb || width <= 0 || height <= 0) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  std::string buf;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &buf, &PngWrite, &PngFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y)
    png_write_row(png, const_cast<png_bytep>(rgb + static_cast<std::size_t>(y) * width * 3));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  *out = std::move(buf);
  return true;
}

int LeadingInt(const std::string& v) {
  return std::atoi(v.c_str());
}

// Zint's bitmap draws a module as 2 x scale pixels; the margin covers quiet zones and
// the human-readable text.
double BarcodePixelsAbout(const zint_symbol& sym) {
  const double unit = 2.0 * sym.scale;
  const double w = (sym.width + 2.0 * (sym.whitespace_width + sym.border_width) + 40) * unit;
  const double h = (sym.height + 2.0 * (sym.whitespace_height + sym.border_width) + 40) * unit;
  return w * h;
}

}  // namespace

bool MakeBarcodePng(const std::string& params, std::string* png) {
  std::unique_ptr<zint_symbol, SymbolDeleter> sym(ZBarcode_Create());
  if (!sym) return false;
  int rotate = 0;
  std::size_t pos = 0;
  for (;;) {
    std::size_t eq = params.find('=', pos);
    std::size_t semi = params.find(';', pos);
    if (eq == std::string::npos) return false;
    if (semi != std::string::npos && semi < eq) return false;
    std::string name = params.substr(pos, eq - pos);
    if (name == "value") {
      std::string data = params.substr(eq + 1);
      sym->input_mode = DATA_MODE;
      if (ZBarcode_Encode(sym.get(), reinterpret_cast<const unsigned char*>(data.data()),
                          static_cast<int>(data.size())) >= ZINT_ERROR)
        return false;
      // The symbol's size is known now; drawing it is what costs, so refuse before.
      if (BarcodePixelsAbout(*sym) > kMaxBarcodePixels) return false;
      if (ZBarcode_Buffer(sym.get(), rotate) >= ZINT_ERROR) return false;
      if (static_cast<double>(sym->bitmap_width) * sym->bitmap_height > kMaxBarcodePixels) return false;
      return EncodeRgbPng(sym->bitmap, sym->bitmap_width, sym->bitmap_height, png);
    }
    if (semi == std::string::npos) return false;  // the last pair must be the value
    std::string value = params.substr(eq + 1, semi - eq - 1);
    if (name == "encoding") {
      sym->symbology = LeadingInt(value);
    } else if (name == "notext") {
      sym->show_hrt = LeadingInt(value) != 0 ? 0 : 1;
    } else if (name == "height") {
      sym->height = static_cast<float>(LeadingInt(value));
    } else if (name == "scale") {
      // Zint takes up to 100; beyond kMaxBarcodeScale a bar is thicker than any print
      // needs. What is no number leaves a scale Zint refuses.
      const double scale = std::atof(value.c_str());
      sym->scale = std::isfinite(scale) ? static_cast<float>(std::min(scale, kMaxBarcodeScale)) : 0.0f;
    } else if (name == "smalltext") {
      if (!value.empty() && value[0] == '1') sym->output_options |= SMALL_TEXT;
    } else if (name == "range") {
      rotate = LeadingInt(value);
    }
    pos = semi + 1;
  }
}

bool CBarcodeResLoader::Load(const std::wstring& url, const unsigned char** bytes, std::size_t* size) {
  if (url.compare(0, 8, L"barcode:") != 0) return false;
  std::wstring key = url.substr(8);
  auto hit = cache_.find(key);
  if (hit != cache_.end()) return Deliver(hit->second, bytes, size);
  std::string png;
  if (!MakeBarcodePng(UrlUnescape(qv::WideToUtf8(key)), &png)) return false;
  return Deliver(cache_[key] = std::move(png), bytes, size);
}

bool CBarcodeResLoader::Release(const std::wstring& url) {
  if (url.compare(0, 8, L"barcode:") != 0) return false;
  auto it = cache_.find(url.substr(8));
  if (it == cache_.end()) return false;
  cache_.erase(it);
  return true;
}

// ---- the chain ----

namespace {

struct LoaderNode {
  LoaderNode* next;
  htmlayout::CResLoader* loader;
};

struct LoaderList {
  LoaderNode* head = nullptr;
  ~LoaderList() { FreeResourceLoaders(); }
};
LoaderList g_loaders;

bool HeadlessSound(const unsigned char*, std::size_t, bool) {
  return true;
}
SoundSink g_soundSink = &HeadlessSound;

}  // namespace

void AddResourceLoader(htmlayout::CResLoader* loader) {
  if (loader) g_loaders.head = new LoaderNode{g_loaders.head, loader};
}

bool LoadResource(const std::wstring& url, const unsigned char** bytes, std::size_t* size,
                  htmlayout::CResLoader** from) {
  for (LoaderNode* n = g_loaders.head; n; n = n->next) {
    if (n->loader->Load(url, bytes, size)) {
      if (from) *from = n->loader;
      return true;
    }
  }
  return false;
}

bool ReleaseResource(const std::wstring& url) {
  for (LoaderNode* n = g_loaders.head; n; n = n->next)
    if (n->loader->Release(url)) return true;
  return false;
}

void FreeResourceLoaders() {
  while (LoaderNode* n = g_loaders.head) {
    g_loaders.head = n->next;
    delete n->loader;
    delete n;
  }
}

bool HasResourceLoaders() {
  return g_loaders.head != nullptr;
}

SoundSink SetSoundSink(SoundSink sink) {
  SoundSink old = g_soundSink;
  g_soundSink = sink ? sink : &HeadlessSound;
  return old;
}

CSoundPlayer::~CSoundPlayer() {
  Stop();
}

bool CSoundPlayer::Load(const std::wstring& url) {
  Stop();
  const unsigned char* b = nullptr;
  std::size_t n = 0;
  if (!LoadResource(url, &b, &n)) return false;
  url_ = url;
  bytes_ = b;
  size_ = n;
  return true;
}

bool CSoundPlayer::Play(bool async) {
  if (url_.empty() || !bytes_) return false;
  g_soundSink(nullptr, 0, false);
  return g_soundSink(bytes_, size_, async);
}

void CSoundPlayer::Stop() {
  if (url_.empty()) return;
  g_soundSink(nullptr, 0, false);
  ReleaseResource(url_);
  url_.clear();
  bytes_ = nullptr;
  size_ = 0;
}
