// Texts of a printed page handed to cairo as glyphs: litehtml draws every word, and
// every CJK character, on its own, and cairo pays for each call far more than for a
// glyph. The glyphs of consecutive texts are gathered and shown in one call, each
// where pango_cairo_show_layout would put it.
#pragma once

#include <cairo.h>
#include <pango/pangocairo.h>

#include <string>
#include <vector>

namespace htmlayout {

// A run of a laid-out text as pango's cairo renderer hands it to cairo. Positions are
// pango units from the layout's origin, kept as integers so that each glyph's place
// is worked out with pango's own arithmetic.
struct GlyphRun {
  struct Glyph {
    unsigned long index;
    int x, y;
  };
  cairo_scaled_font_t* font = nullptr;  // held by the layout's font
  int x = 0, y = 0;
  std::vector<Glyph> glyphs;
  std::string text;
  std::vector<cairo_text_cluster_t> clusters;
};

// The runs pango_cairo_show_layout would draw for the layout, in its order and with
// its clusters; empty when the layout needs pango itself (right-to-left or shifted
// runs, glyphs the font lacks, which pango draws as boxes).
std::vector<GlyphRun> LayoutGlyphRuns(PangoLayout* layout);

// Where pango would take the layout's origin when drawing at (x, y) on cr: cairo
// keeps the current point in device fixed point.
void PangoOrigin(cairo_t* cr, double x, double y, double* x0, double* y0);

// Glyphs of one font waiting to be shown.
class GlyphBatch {
 public:
  GlyphBatch() = default;
  GlyphBatch(const GlyphBatch&) = delete;
  GlyphBatch& operator=(const GlyphBatch&) = delete;
  ~GlyphBatch() { Clear(); }

  bool empty() const { return font_ == nullptr; }
  // Adds the run placed from the origin; false, adding nothing, when glyphs of
  // another font are waiting.
  bool Add(const GlyphRun& run, double x0, double y0);
  // Shows what waits on cr with its source and clip, and empties the batch.
  void Show(cairo_t* cr);
  void Clear();

 private:
  cairo_scaled_font_t* font_ = nullptr;
  std::vector<cairo_glyph_t> glyphs_;
  std::string utf8_;
  std::vector<cairo_text_cluster_t> clusters_;
};

}  // namespace htmlayout
