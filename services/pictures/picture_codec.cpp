#include "services/pictures/picture_codec.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <vector>

namespace {

std::mutex g_limitsMutex;
PictureLimits g_limits;

const char* LoaderType(PictureKind k) {
  switch (k) {
    case PictureKind::Jpeg:
      return "jpeg";
    case PictureKind::Png:
      return "png";
    case PictureKind::Bmp:
      return "bmp";
    default:
      return nullptr;
  }
}

struct SizeCheck {
  std::int64_t maxPixels = 0;
  bool refused = false;
};

void OnSizePrepared(GdkPixbufLoader* loader, int width, int height, gpointer data) {
  auto* c = static_cast<SizeCheck*>(data);
  if (width <= 0 || height <= 0 || static_cast<std::int64_t>(width) * height > c->maxPixels) {
    c->refused = true;
    // Nothing of this size may be allocated before the refusal is seen.
    gdk_pixbuf_loader_set_size(loader, 1, 1);
  }
}

// A BMP's information header is one of the sizes its versions define and lies within
// the file, and so does the offset of its pixels, past the headers. The decoder takes
// each stated size as a buffer to allocate: 4 GB for a 75-byte file that says so.
bool BmpHeaderSane(const std::string& bytes) {
  if (bytes.size() < 18) return false;
  const auto word = [&](std::size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
  };
  const std::uint32_t size = word(14);
  switch (size) {
    case 12: case 16: case 40: case 52: case 56: case 64: case 108: case 124: break;
    default: return false;
  }
  const std::uint32_t pixels = word(10);
  return 14 + static_cast<std::size_t>(size) <= bytes.size() && pixels >= 14 + size && pixels <= bytes.size();
}

// The picture in the bytes, or null. The caller unrefs it.
GdkPixbuf* DecodeBytes(const std::string& bytes) {
  PictureLimits lim = GetPictureLimits();
  if (bytes.empty() || static_cast<std::int64_t>(bytes.size()) > lim.maxBytes) return nullptr;
  const PictureKind kind = SniffPicture(bytes);
  if (kind == PictureKind::Bmp && !BmpHeaderSane(bytes)) return nullptr;
  const char* type = LoaderType(kind);
  if (!type) return nullptr;
  GError* err = nullptr;
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type(type, &err);
  if (!loader) {
    g_clear_error(&err);
    return nullptr;
  }
  SizeCheck check{lim.maxPixels, false};
  g_signal_connect(loader, "size-prepared", G_CALLBACK(OnSizePrepared), &check);
  // In pieces, so that a refused size stops the decoding early.
  bool ok = true;
  constexpr std::size_t kPiece = 64 * 1024;
  for (std::size_t at = 0; at < bytes.size() && ok; at += kPiece) {
    std::size_t n = std::min(kPiece, bytes.size() - at);
    ok = gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(bytes.data() + at), n, &err) &&
         !check.refused;
  }
  g_clear_error(&err);
  bool closed = gdk_pixbuf_loader_close(loader, &err);
  g_clear_error(&err);
  GdkPixbuf* pix = nullptr;
  if (ok && closed && !check.refused) {
    pix = gdk_pixbuf_loader_get_pixbuf(loader);
    if (pix) g_object_ref(pix);
  }
  g_object_unref(loader);
  return pix;
}

GdkPixbuf* Decode(const std::string& path) {
  std::string bytes;
  return ReadPictureFile(path, &bytes) ? DecodeBytes(bytes) : nullptr;
}

bool SaveJpeg(GdkPixbuf* pix, const std::string& target) {
  std::string temp = target + ".part";
  GError* err = nullptr;
  bool ok = gdk_pixbuf_save(pix, temp.c_str(), "jpeg", &err, "quality", "90", nullptr);
  g_clear_error(&err);
  if (ok && std::rename(temp.c_str(), target.c_str()) == 0) return true;
  ::unlink(temp.c_str());
  return false;
}

}  // namespace

PictureLimits GetPictureLimits() {
  std::lock_guard<std::mutex> l(g_limitsMutex);
  return g_limits;
}

void SetPictureLimits(const PictureLimits& limits) {
  std::lock_guard<std::mutex> l(g_limitsMutex);
  g_limits = limits;
}

PictureKind SniffPicture(const std::string& h) {
  auto starts = [&](const char* magic, std::size_t n) {
    return h.size() >= n && h.compare(0, n, magic, n) == 0;
  };
  if (starts("\xFF\xD8\xFF", 3)) return PictureKind::Jpeg;
  if (starts("\x89PNG\r\n\x1A\n", 8)) return PictureKind::Png;
  if (starts("BM", 2) && h.size() >= 14) return PictureKind::Bmp;
  return PictureKind::None;
}

PictureKind SniffPictureFile(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return PictureKind::None;
  char head[16];
  size_t n = std::fread(head, 1, sizeof head, f);
  std::fclose(f);
  return SniffPicture(std::string(head, n));
}

bool ReadPictureFile(const std::string& path, std::string* bytes) {
  bytes->clear();
  std::int64_t limit = GetPictureLimits().maxBytes;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0 || st.st_size > limit)
    return false;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  // The file may grow after the size was read: never more than the limit.
  bytes->resize(static_cast<std::size_t>(limit) + 1);
  std::size_t n = std::fread(bytes->data(), 1, bytes->size(), f);
  std::fclose(f);
  bytes->resize(n);
  return n > 0 && static_cast<std::int64_t>(n) <= limit;
}

bool CheckPictureBytes(const std::string& bytes) {
  GdkPixbuf* pix = DecodeBytes(bytes);
  if (!pix) return false;
  g_object_unref(pix);
  return true;
}

bool CheckPictureFile(const std::string& path, int* width, int* height) {
  GdkPixbuf* pix = Decode(path);
  if (!pix) return false;
  if (width) *width = gdk_pixbuf_get_width(pix);
  if (height) *height = gdk_pixbuf_get_height(pix);
  g_object_unref(pix);
  return true;
}

bool WriteThumbnail(const std::string& source, const std::string& target, int maxSide) {
  GdkPixbuf* pix = Decode(source);
  if (!pix) return false;
  int w = gdk_pixbuf_get_width(pix), h = gdk_pixbuf_get_height(pix);
  int tw = w, th = h;
  if (w > maxSide || h > maxSide) {
    if (w >= h) {
      tw = maxSide;
      th = std::max(1, static_cast<int>(static_cast<std::int64_t>(h) * maxSide / w));
    } else {
      th = maxSide;
      tw = std::max(1, static_cast<int>(static_cast<std::int64_t>(w) * maxSide / h));
    }
  }
  GdkPixbuf* out = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, tw, th);
  bool ok = false;
  if (out) {
    gdk_pixbuf_fill(out, 0xFFFFFFFF);
    gdk_pixbuf_composite(pix, out, 0, 0, tw, th, 0, 0, static_cast<double>(tw) / w,
                         static_cast<double>(th) / h, GDK_INTERP_BILINEAR, 255);
    ok = SaveJpeg(out, target);
    g_object_unref(out);
  }
  g_object_unref(pix);
  return ok;
}

bool WriteArgbAsJpeg(const unsigned char* pixels, int width, int height, int stride,
                     const std::string& target) {
  if (width <= 0 || height <= 0) return false;
  GdkPixbuf* out = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, width, height);
  if (!out) return false;
  unsigned char* dst = gdk_pixbuf_get_pixels(out);
  int dstStride = gdk_pixbuf_get_rowstride(out);
  for (int y = 0; y < height; ++y) {
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * stride);
    unsigned char* d = dst + static_cast<std::ptrdiff_t>(y) * dstStride;
    for (int x = 0; x < width; ++x) {
      std::uint32_t p = row[x];
      // Drawn on opaque white: premultiplied equals straight colour.
      d[3 * x] = static_cast<unsigned char>(p >> 16);
      d[3 * x + 1] = static_cast<unsigned char>(p >> 8);
      d[3 * x + 2] = static_cast<unsigned char>(p);
    }
  }
  bool ok = SaveJpeg(out, target);
  g_object_unref(out);
  return ok;
}
