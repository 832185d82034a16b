// Printed texts shown as glyph runs, against pango drawing each text itself.
#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <unistd.h>
#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "platform/htmlayout/print_html_text.h"

namespace {

using htmlayout::GlyphBatch;
using htmlayout::GlyphRun;
using htmlayout::LayoutGlyphRuns;
using htmlayout::MergeRectangleRuns;
using htmlayout::PangoOrigin;

// x and y are in layout pixels and give the top left corner of the text's layout, not its
// baseline, because pango_cairo_show_layout hangs a layout from the current point.
struct PieceText {
  const char* utf8;
  double x, y;
  int size;  // px
};

// Words and single CJK characters side by side as the print engine hands them over,
// at fractional places, with kerning pairs, a ligature, a combining mark and a font
// switch.
const std::vector<PieceText>& PieceTexts() {
  // Built once, so both ways of drawing take the same texts in the same order; the glyph lists
  // compared later depend on that.
  static const std::vector<PieceText> texts = {
      {"SKU-0001", 10, 20, 12},  {"棉", 61.5, 20, 12},       {"质", 73.25, 20, 12},
      {"短袖T恤", 85.125, 20.5, 12}, {"AVA To Wa", 10.3, 40.7, 12}, {"office ffi", 90.01, 40.7, 12},
      {"合计：￥1234.56", 10, 60.33, 12}, {"发货单 FH-202600001", 10, 90, 20}, {"XL", 250.75, 90, 20},
      {"收货人：张三", 10.5, 120.2, 12}, {"x\xCC\x81q\xCC\x83", 150.5, 120.2, 12},
  };
  return texts;
}

// Owns a surface with its cairo and pango contexts and draws the same texts in two ways: pango
// showing each layout, or the layouts' glyph runs gathered into batches. Use one object per
// drawing, since its output is complete only after the destructor.
class GlyphDrawing {
 public:
  // Takes over the caller's reference to the surface and drops it in the destructor.
  explicit GlyphDrawing(cairo_surface_t* surface) : surface_(surface), cr_(cairo_create(surface)) {
    // a page as the printer draws it: device pixels at 600 dpi from layout pixels
    cairo_translate(cr_, 25.4, 33.3);
    // The factor is about 0.75, so a 12 px text comes out about 9 units high. The translation
    // above precedes the scale and is therefore in unscaled surface units.
    cairo_scale(cr_, 600.0 / 96 / 8.333, 600.0 / 96 / 8.333);
    // The pango context picks up the transformation cr_ has at this moment, so it has to be
    // created after the translate and scale.
    context_ = pango_cairo_create_context(cr_);
    cairo_font_options_t* fo = cairo_font_options_create();
    // Without metric hinting the advances are not rounded to whole device units, so glyphs keep
    // their fractional places.
    cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(context_, fo);
    cairo_font_options_destroy(fo);
  }
  // Finishing the surface writes the end of the SVG or PDF, so whatever receives the output must
  // outlive this object and may be read only afterwards.
  ~GlyphDrawing() {
    for (PangoLayout* l : layouts_) g_object_unref(l);
    g_object_unref(context_);
    cairo_destroy(cr_);
    cairo_surface_finish(surface_);
    cairo_surface_destroy(surface_);
  }
  cairo_t* cr() { return cr_; }

  // The returned layout belongs to this object and lives until the destructor, so callers must not
  // unref it.
  PangoLayout* Layout(const PieceText& t) {
    PangoLayout* layout = pango_layout_new(context_);
    PangoFontDescription* desc = pango_font_description_from_string("Noto Serif CJK SC");
    // An absolute size is in device units times PANGO_SCALE, not in points, so the font resolution
    // does not change it: 12 px is passed as 12 * 1024 = 12288.
    pango_font_description_set_absolute_size(desc, t.size * PANGO_SCALE);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    pango_layout_set_text(layout, t.utf8, -1);
    layouts_.push_back(layout);
    return layout;
  }

  void EachByPango() {
    cairo_set_source_rgb(cr_, 0, 0, 0);
    for (const PieceText& t : PieceTexts()) {
      cairo_move_to(cr_, t.x, t.y);
      pango_cairo_show_layout(cr_, Layout(t));
    }
  }

  // Returns how many cairo calls showed the texts.
  int Batched() {
    cairo_set_source_rgb(cr_, 0, 0, 0);
    // One batch spans all the texts, so runs of different texts can share a cairo call.
    GlyphBatch batch;
    int shows = 0;
    for (const PieceText& t : PieceTexts()) {
      std::vector<GlyphRun> runs = LayoutGlyphRuns(Layout(t));
      EXPECT_FALSE(runs.empty()) << t.utf8;
      double x0, y0;
      PangoOrigin(cr_, t.x, t.y, &x0, &y0);
      for (const GlyphRun& run : runs) {
        // A refused run means the batch must be shown first; the same run is then offered again to
        // the emptied batch. Runs in fonts A, A, B give one show of both A runs, and B waits for
        // the next.
        if (batch.Add(run, x0, y0)) continue;
        batch.Show(cr_);
        ++shows;
        EXPECT_TRUE(batch.Add(run, x0, y0)) << "an empty batch takes any font";
      }
    }
    // Counted before Show, because Show empties the batch.
    if (!batch.empty()) ++shows;
    batch.Show(cr_);
    EXPECT_TRUE(batch.empty());
    return shows;
  }

 private:
  cairo_surface_t* surface_;
  cairo_t* cr_;
  PangoContext* context_ = nullptr;
  std::vector<PangoLayout*> layouts_;
};

// Cairo may deliver the output in several pieces, so each is appended to the string behind
// closure.
cairo_status_t AppendSvg(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// Every glyph the SVG places, with its place, in drawing order.
std::vector<std::string> PlacedGlyphs(const std::string& svg) {
  std::vector<std::string> out;
  // The match holds the glyph's id and its printed coordinates, so comparing the strings compares
  // shape and place together.
  std::regex use("<use xlink:href=\"#[^\"]+\" x=\"[^\"]+\" y=\"[^\"]+\"");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), use); it != std::sregex_iterator(); ++it)
    out.push_back(it->str());
  return out;
}

template <class Draw>
std::string GlyphSvg(Draw draw) {
  std::string svg;
  {
    // The inner scope destroys the drawing before svg is returned; without it the text would lack
    // what cairo writes on finishing.
    GlyphDrawing d(cairo_svg_surface_create_for_stream(AppendSvg, &svg, 600, 400));
    draw(d);
    // A cairo context keeps its first error, so one check after drawing covers all the calls made
    // on it.
    EXPECT_EQ(cairo_status(d.cr()), CAIRO_STATUS_SUCCESS);
  }
  return svg;
}

TEST(GlyphRuns, ShownTogetherEveryGlyphLandsWherePangoPutsIt) {
  const auto byPango = PlacedGlyphs(GlyphSvg([](GlyphDrawing& d) { d.EachByPango(); }));
  int shows = 0;
  const auto batched = PlacedGlyphs(GlyphSvg([&](GlyphDrawing& d) { shows = d.Batched(); }));
  // Two empty lists would compare equal, so this makes sure the pattern found glyphs at all.
  ASSERT_GT(byPango.size(), 60u);
  EXPECT_EQ(batched, byPango);
  // one call per change of font (two sizes, and the fallback font of the marks), not
  // one per text
  EXPECT_GE(shows, 3);
  // The sizes come in the order 12, 20, 12, which alone needs three shows. One show for each of
  // the eleven texts would break this limit.
  EXPECT_LE(shows, 5);
}

TEST(GlyphRuns, TheirTextComesBackFromThePdfInOrder) {
  // The process id keeps test processes running at the same time from sharing a file.
  const auto path = std::filesystem::temp_directory_path() / ("qv_glyph_runs_" + std::to_string(::getpid()) + ".pdf");
  {
    GlyphDrawing d(cairo_pdf_surface_create(path.c_str(), 600, 400));
    d.Batched();
    EXPECT_EQ(cairo_status(d.cr()), CAIRO_STATUS_SUCCESS);
  }
  std::string text;
  // The -raw option keeps the order of the page's content. If the tool cannot run, text stays
  // empty and the searches below fail.
  if (FILE* p = ::popen(("pdftotext -raw '" + path.string() + "' - 2>/dev/null").c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
    ::pclose(p);
  }
  std::filesystem::remove(path);
  size_t at = 0;
  for (const char* word : {"SKU-0001", "AVA", "office", "ffi", "合计：￥1234.56", "发货单", "FH-202600001", "收货人：张三"}) {
    size_t found = text.find(word, at);
    EXPECT_NE(found, std::string::npos) << word << " in " << text;
    // The next search starts at the last word found, which checks the order. A missing word leaves
    // the start alone, so later words are still judged.
    if (found != std::string::npos) at = found;
  }
}

TEST(GlyphRuns, TextsPangoDrawsItselfGiveNoRuns) {
  GlyphDrawing d(cairo_svg_surface_create_for_stream([](void*, const unsigned char*, unsigned int) {
    return CAIRO_STATUS_SUCCESS;
  }, nullptr, 100, 100));
  // An ordinary mixed text does give runs, which shows that the empty results below come from the
  // texts themselves.
  EXPECT_FALSE(LayoutGlyphRuns(d.Layout({"收货 SKU", 0, 0, 12})).empty());
  // right to left
  EXPECT_TRUE(LayoutGlyphRuns(d.Layout({"שלום", 0, 0, 12})).empty());
  // a character no font has: pango draws a box with its code
  EXPECT_TRUE(LayoutGlyphRuns(d.Layout({"A\xF3\xB0\x80\x80", 0, 0, 12})).empty());
}

using Rects = std::vector<std::array<double, 4>>;

// What a set of rectangles fills as one path, on a page scaled as the printer's.
std::vector<unsigned char> Filled(const Rects& rects) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 400, 300);
  cairo_t* cr = cairo_create(surface);
  // The fractional offset and scale put edges inside pixels, so a side moved or widened slightly
  // by merging changes the coverage values.
  cairo_translate(cr, 0.37, 0.61);
  cairo_scale(cr, 1.5625, 1.5625);
  // All rectangles form one path under the winding rule, so overlapping sides drawn in the same
  // direction fill once and are not blended twice.
  for (const auto& r : rects) cairo_rectangle(cr, r[0], r[1], r[2], r[3]);
  cairo_fill(cr);
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  std::vector<unsigned char> px(data, data + cairo_image_surface_get_stride(surface) * 300);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return px;
}

// A collapsed-border table: each cell draws its four sides, overlapping its neighbours'.
Rects Grid(int rows, int cols) {
  Rects out;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      const double x = 10 + c * 50, y = 10 + r * 20;
      out.push_back({x, y, 51, 1});
      out.push_back({x, y + 20, 51, 1});
      out.push_back({x, y, 1, 21});
      out.push_back({x + 50, y, 1, 21});
    }
  return out;
}

TEST(RectangleRuns, MergedTheyFillWhatTheSidesFilled) {
  struct Case {
    const char* name;
    Rects sides;
    size_t merged;
  };
  const std::vector<Case> cases = {
      {"a cell's own sides", {{10, 10, 100, 1}, {10, 40, 100, 1}, {10, 10, 1, 31}, {109, 10, 1, 31}}, 4},
      {"a row's tops, ends overlapping", {{10, 10, 50, 1}, {59, 10, 50, 1}, {108, 10, 30.5, 1}}, 1},
      {"touching end to end", {{10, 10, 50, 1}, {60, 10, 50, 1}}, 1},
      {"a side inside another", {{10, 10, 100, 1}, {30, 10, 20, 1}}, 1},
      {"repeated sides", {{10, 10, 50, 1}, {10, 10, 50, 1}, {10, 10, 1, 20}, {10, 10, 1, 20}}, 2},
      {"a column's sides down the rows", {{10, 10, 1, 21}, {10, 30, 1, 21}, {10, 50, 1, 21}}, 1},
      {"stacked sides of one width", {{10, 10, 50, 1}, {10, 11, 50, 1}}, 1},
      {"a gap stays", {{10, 10, 50, 1}, {61, 10, 50, 1}}, 2},
      {"another thickness stays apart", {{10, 10, 50, 1}, {59, 10, 50, 3}}, 2},
      {"a column a pixel over stays apart", {{10, 10, 1, 21}, {11, 30, 1, 21}}, 2},
      {"a table's grid", Grid(4, 3), 5 + 4},
      {"a set with a side drawn backwards is kept", {{10, 10, 50, 1}, {59, 10, 50, 1}, {120, 10, -5, 1}}, 3},
  };
  for (const Case& c : cases) {
    // Merging works in place, so a copy is merged and c.sides remains for the pixel comparison.
    Rects r = c.sides;
    MergeRectangleRuns(r);
    EXPECT_EQ(r.size(), c.merged) << c.name;
    EXPECT_TRUE(Filled(r) == Filled(c.sides)) << c.name;
  }
}

}  // namespace
