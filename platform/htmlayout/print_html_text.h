// What a printed page hands to cairo gathered into fewer calls: litehtml draws every
// word, every CJK character and every side of every table cell on its own, and the
// PDF surface pays for each call, and for each corner of a path, far more than for a
// glyph. The glyphs of consecutive texts are shown in one call, each where
// pango_cairo_show_layout would put it.
#pragma once

#include <array>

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

// Rectangles {x, y, width, height} filled as one path: those along one line (one top
// and height, or one left and width) that touch or overlap become the one rectangle
// they cover together, as a table's cells repeat each other's sides. The fill covers
// what it covered, as every rectangle winds the same way; a set holding one drawn
// backwards (no width or height) is left as it is.
void MergeRectangleRuns(std::vector<std::array<double, 4>>& rects);

}  // namespace htmlayout
