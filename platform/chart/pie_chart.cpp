/*
 * Draws a pie into PNG bytes in memory and turns such bytes into a base64 data url and back.
 * DrawPiePng and PieShares both count only values above zero, and colours go by a value's position
 * in the list, so a legend matches the sectors when it passes the same positions. Nothing is kept
 * between calls, and a failure comes back as an empty string.
 */
#include "platform/chart/pie_chart.h"

#include <cairo.h>
#include <glib.h>

#include <cmath>
#include <cstdio>

namespace qvchart {
namespace {

// Distinct hues that stay apart on a grey page and in print.
constexpr std::uint32_t kPalette[] = {0x4572A7, 0xAA4643, 0x89A54E, 0x80699B, 0x3D96AE,
                                      0xDB843D, 0x92A8CD, 0xA47D7C, 0xB5CA92, 0xE0C040};

// cairo hands over the encoded picture in pieces, in file order, so each call must append; closure
// is the string whose address DrawPiePng passes.
cairo_status_t AppendPng(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

constexpr char kPngPrefix[] = "data:image/png;base64,";

}  // namespace

std::uint32_t PieColour(std::size_t index) {
  // Colours repeat after the tenth sector: index 10 gives the colour of index 0 again.
  return kPalette[index % (sizeof kPalette / sizeof kPalette[0])];
}

std::string PieColourText(std::size_t index) {
  // Eight bytes are exactly "#", six hex digits and the terminating zero; the palette's values
  // need no more than six digits.
  char out[8];
  std::snprintf(out, sizeof out, "#%06x", static_cast<unsigned>(PieColour(index)));
  return out;
}

std::vector<int> PieShares(const std::vector<long long>& values) {
  long long total = 0;
  for (long long v : values)
    if (v > 0) total += v;
  std::vector<int> shares;
  // The result has one entry per value, so positions match the input. Each share is rounded by
  // itself and the sum need not be 100: values 1, 1, 1 give 33, 33, 33.
  for (long long v : values)
    shares.push_back(total > 0 && v > 0 ? static_cast<int>(std::lround(100.0 * static_cast<double>(v) /
                                                                          static_cast<double>(total)))
                                        : 0);
  return shares;
}

std::string DrawPiePng(const std::vector<long long>& values, const PieLayout& layout) {
  double total = 0;
  for (long long v : values)
    if (v > 0) total += static_cast<double>(v);
  if (total <= 0 || layout.width <= 0 || layout.height <= 0 || layout.radius <= 0) return {};
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, layout.width, layout.height);
  // On failure cairo still returns a surface object that carries the error, so its status is
  // tested, not the pointer, and it is released like any other.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return {};
  }
  cairo_t* cr = cairo_create(surface);
  // cairo measures angles from three o'clock, growing clockwise because y runs down, so minus a
  // quarter turn is twelve o'clock. Values 1 and 3 give a first sector from twelve to three and a
  // second over the remaining 270 degrees.
  double angle = -M_PI / 2;
  for (std::size_t i = 0; i < values.size(); ++i) {
    // A skipped value still uses up its index, so the sectors after it keep the colours of their
    // own positions.
    if (values[i] <= 0) continue;
    const double sweep = 2 * M_PI * static_cast<double>(values[i]) / total;
    const std::uint32_t c = PieColour(i);
    cairo_set_source_rgb(cr, ((c >> 16) & 0xff) / 255.0, ((c >> 8) & 0xff) / 255.0, (c & 0xff) / 255.0);
    cairo_move_to(cr, layout.centerX, layout.centerY);
    cairo_arc(cr, layout.centerX, layout.centerY, layout.radius, angle, angle + sweep);
    cairo_close_path(cr);
    cairo_fill(cr);
    angle += sweep;
  }
  cairo_destroy(cr);
  std::string png;
  // A write that fails part way has already appended bytes, so they are dropped and the caller
  // never gets half a picture.
  if (cairo_surface_write_to_png_stream(surface, AppendPng, &png) != CAIRO_STATUS_SUCCESS) png.clear();
  cairo_surface_destroy(surface);
  return png;
}

std::string PngDataUrl(const std::string& png) {
  if (png.empty()) return {};
  // The encoded text is allocated by GLib and belongs to this function until g_free, so it is
  // copied into url first.
  gchar* b64 = g_base64_encode(reinterpret_cast<const guchar*>(png.data()), png.size());
  std::string url = std::string(kPngPrefix) + b64;
  g_free(b64);
  return url;
}

std::string PngFromDataUrl(const std::string& url) {
  // sizeof counts the literal's terminating zero, which no url contains at that place, hence the
  // minus one. A url shorter than the prefix compares unequal and gives an empty result.
  const std::size_t n = sizeof kPngPrefix - 1;
  if (url.compare(0, n, kPngPrefix) != 0) return {};
  gsize len = 0;
  guchar* bytes = g_base64_decode(url.c_str() + n, &len);
  std::string png(reinterpret_cast<const char*>(bytes), len);
  g_free(bytes);
  return png;
}

}  // namespace qvchart
