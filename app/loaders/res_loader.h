#pragma once
// Resource loaders: every page, style sheet, picture and sound the engine asks for
// comes through a chain of loaders, asked from the front until one delivers. A
// loader keeps the bytes it delivered until they are released.
#include <cstddef>
#include <map>
#include <string>

struct ZipHandle;

namespace htmlayout {

class CResLoader {
 public:
  virtual ~CResLoader() = default;
  virtual std::wstring Name() const = 0;
  // True when the loader has the resource; the bytes stay owned by the loader.
  virtual bool Load(const std::wstring& url, const unsigned char** bytes, std::size_t* size) = 0;
  // True when the loader held bytes for the url and freed them.
  virtual bool Release(const std::wstring& url) = 0;

 protected:
  using Cache = std::map<std::wstring, std::string>;
  static bool Deliver(const std::string& data, const unsigned char** bytes, std::size_t* size);
};

// Files below a root folder. Only paths inside the root are served: absolute
// paths, drive names and ".." segments are refused.
class CFileResLoader : public CResLoader {
 public:
  explicit CFileResLoader(std::wstring root);
  std::wstring Name() const override { return root_; }
  bool Load(const std::wstring& url, const unsigned char** bytes, std::size_t* size) override;
  bool Release(const std::wstring& url) override;
  static constexpr std::size_t kMaxFileSize = 0x100000;

 private:
  std::wstring root_;
  Cache cache_;
};

// Entries of a zip archive: the embedded page archive ("SKIN") or a zip file.
class CZipResLoader : public CResLoader {
 public:
  explicit CZipResLoader(const std::wstring& name);
  ~CZipResLoader() override;
  CZipResLoader(const CZipResLoader&) = delete;
  CZipResLoader& operator=(const CZipResLoader&) = delete;
  std::wstring Name() const override { return L"/"; }
  bool Load(const std::wstring& url, const unsigned char** bytes, std::size_t* size) override;
  bool Release(const std::wstring& url) override;
  bool HasArchive() const { return archive_ != nullptr; }

 private:
  Cache cache_;
  ZipHandle* archive_ = nullptr;
  void* mapped_ = nullptr;
  std::size_t mappedSize_ = 0;
};

}  // namespace htmlayout

// Pictures of "barcode:" urls, made with Zint and written as PNG.
class CBarcodeResLoader : public htmlayout::CResLoader {
 public:
  std::wstring Name() const override { return L"barcode"; }
  bool Load(const std::wstring& url, const unsigned char** bytes, std::size_t* size) override;
  bool Release(const std::wstring& url) override;

 private:
  Cache cache_;
};

// The embedded page archive.
const unsigned char* GetPageArchive(std::size_t* size);

// ---- the process-wide chain ----
// Puts the loader (owned) at the front.
void AddResourceLoader(htmlayout::CResLoader* loader);
// Asks the loaders from the front; the first that has the url delivers.
bool LoadResource(const std::wstring& url, const unsigned char** bytes, std::size_t* size,
                  htmlayout::CResLoader** from = nullptr);
// Offers the url to the loaders from the front until one frees it.
bool ReleaseResource(const std::wstring& url);
// Deletes every loader.
void FreeResourceLoaders();
bool HasResourceLoaders();

// Decodes %XX escapes; other bytes are kept.
std::string UrlUnescape(const std::string& text);
// The PNG picture of a "barcode:" parameter text (after unescaping); false when the
// text is malformed, the symbol cannot be made or its picture would exceed
// kMaxBarcodePixels. A scale above kMaxBarcodeScale draws at that scale.
bool MakeBarcodePng(const std::string& params, std::string* png);
inline constexpr double kMaxBarcodeScale = 10;
inline constexpr double kMaxBarcodePixels = 16e6;

// A sound named by url, played through the window system's sound service.
class CSoundPlayer {
 public:
  ~CSoundPlayer();
  bool Load(const std::wstring& url);
  bool Play(bool async);
  void Stop();
  const std::wstring& url() const { return url_; }

 private:
  std::wstring url_;
  const unsigned char* bytes_ = nullptr;
  std::size_t size_ = 0;
};

// Where sounds go. Headless the default sink accepts every sound without playing it.
// Null bytes stop what is playing.
using SoundSink = bool (*)(const unsigned char* bytes, std::size_t size, bool async);
SoundSink SetSoundSink(SoundSink sink);
