/*
 * Renders a watermark text to a JPEG in the watermark folder under the goods picture folder and
 * returns that file's path, or an empty string on failure. DrawPictureWatermark registers the font
 * alias, creates a font map, has MakeLayout shape the text and sizes a cairo surface to the
 * measured layout, whose pixels go to WriteArgbAsJpeg. The alias has to be loaded before the
 * layout is made, since the layout asks for the aliased family by name.
 */
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <filesystem>

#include "platform/base/textconv.h"
#include "services/pictures/goods_pictures.h"
#include "services/pictures/picture_codec.h"

namespace {

// "黑体" is a Windows face: on this system it stands for the CJK sans faces
// that the packages install.
void AddFontAlias() {
  // The static's initializer runs once per process, so later watermarks do not load the alias
  // again; a failed load is not retried.
  static const bool added = [] {
    static const char kAlias[] =
        "<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"fonts.dtd\"><fontconfig>"
        "<alias binding=\"same\"><family>黑体</family>"
        "<prefer><family>Noto Sans CJK SC</family><family>WenQuanYi Zen Hei</family></prefer></alias>"
        "</fontconfig>";
    FcConfig* config = FcConfigGetCurrent();
    return config &&
           FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kAlias), FcFalse);
  }();
  (void)added;
}

PangoLayout* MakeLayout(PangoFontMap* map, const std::string& text, int points) {
  PangoContext* ctx = pango_font_map_create_context(map);
  // Points at 96 dots per inch, as the desktop draws them.
  pango_cairo_context_set_resolution(ctx, 96);
  PangoLayout* layout = pango_layout_new(ctx);
  // The layout holds its own reference to the context, so this one can go.
  g_object_unref(ctx);
  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, "黑体");
  pango_font_description_set_weight(font, PANGO_WEIGHT_BOLD);
  // Pango sizes count in 1/PANGO_SCALE points. At 96 dots per inch 48 points come to 48 * 96 / 72
  // = 64 pixels, and 24 points to 32.
  pango_font_description_set_size(font, points * PANGO_SCALE);
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);
  pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
  return layout;
}

}  // namespace

std::wstring DrawPictureWatermark(const std::wstring& text, win::HWND window) {
  (void)window;
  std::wstring folder = GetGoodsPictureFolder();
  if (folder.empty() || text.empty()) return {};
  namespace fs = std::filesystem;
  fs::path dir = fs::path(qv::WideToUtf8(folder)) / kWatermarkFolder;
  // ec keeps create_directories from throwing; a folder that could not be made shows up later as a
  // failed write.
  std::error_code ec;
  fs::create_directories(dir, ec);
  bool second = text == kSecondWatermarkText;
  std::string target = (dir / (second ? kSecondWatermarkFile : kWatermarkFile)).string();

  AddFontAlias();
  // A map of its own sees the alias even when a default one was made before it.
  PangoFontMap* map = pango_cairo_font_map_new();
  if (!map) return {};
  PangoLayout* layout = MakeLayout(map, qv::WideToUtf8(text), second ? 24 : 48);
  int width = 0, height = 0;
  pango_layout_get_pixel_size(layout, &width, &height);
  bool ok = false;
  if (width > 0 && height > 0 && width <= 16384 && height <= 16384) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    // 0xFF696969
    cairo_set_source_rgba(cr, 0x69 / 255.0, 0x69 / 255.0, 0x69 / 255.0, 1.0);
    cairo_move_to(cr, 0, 0);
    pango_cairo_show_layout(cr, layout);
    cairo_surface_flush(surface);
    // cairo errors stick to the context, one from creating the surface included, so this single
    // test covers the drawing steps above.
    if (cairo_status(cr) == CAIRO_STATUS_SUCCESS)
      ok = WriteArgbAsJpeg(cairo_image_surface_get_data(surface), width, height,
                           cairo_image_surface_get_stride(surface), target);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  g_object_unref(layout);
  g_object_unref(map);
  return ok ? qv::Utf8ToWide(target) : std::wstring();
}
