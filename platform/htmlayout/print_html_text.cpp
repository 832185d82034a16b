/*
 * Turns pango layouts into glyph lists that can wait and go to cairo together, and joins touching
 * rectangles before they are filled. LayoutGlyphRuns yields runs in integer pango units;
 * GlyphBatch::Add scales them to doubles around an origin such as PangoOrigin returns, and Show
 * sends the collected glyphs, text and clusters in one call. Add refuses a run whose font differs
 * from the waiting one, so the caller has to Show or Clear before adding it again.
 */
#include "platform/htmlayout/print_html_text.h"

#include <algorithm>
#include <tuple>

namespace htmlayout {

// All or nothing: one unsuitable run clears ok, which stops both loops, and the runs already
// gathered are dropped, so a caller never gets part of a layout.
std::vector<GlyphRun> LayoutGlyphRuns(PangoLayout* layout) {
  std::vector<GlyphRun> runs;
  const char* text = pango_layout_get_text(layout);
  PangoLayoutIter* iter = pango_layout_get_iter(layout);
  bool ok = true;
  do {
    PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
    PangoRectangle logical;
    pango_layout_iter_get_line_extents(iter, nullptr, &logical);
    const int baseline = pango_layout_iter_get_baseline(iter);
    int x_off = 0;
    for (GSList* l = line->runs; l && ok; l = l->next) {
      auto* run = static_cast<PangoGlyphItem*>(l->data);
      PangoItem* item = run->item;
      PangoGlyphString* glyphs = run->glyphs;
      cairo_scaled_font_t* font =
          item->analysis.font ? pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(item->analysis.font)) : nullptr;
      if ((item->analysis.level & 1) || run->y_offset || run->start_x_offset || run->end_x_offset || !font ||
          cairo_scaled_font_status(font) != CAIRO_STATUS_SUCCESS) {
        ok = false;
        break;
      }
      GlyphRun out;
      out.font = font;
      // x_off sums the widths of the runs before this one on the line, so each run starts where
      // the previous one ended.
      out.x = logical.x + x_off;
      out.y = baseline;
      int x_position = 0;
      for (int i = 0; i < glyphs->num_glyphs && ok; ++i) {
        const PangoGlyphInfo& gi = glyphs->glyphs[i];
        // Of the glyphs flagged unknown only the space is accepted: it draws nothing, but its
        // width still moves x_position on.
        if (gi.glyph & PANGO_GLYPH_UNKNOWN_FLAG) ok = gi.glyph == (0x20 | PANGO_GLYPH_UNKNOWN_FLAG);
        else if (gi.glyph != PANGO_GLYPH_EMPTY)
          out.glyphs.push_back({gi.glyph, x_position + gi.geometry.x_offset, gi.geometry.y_offset});
        x_position += gi.geometry.width;
      }
      // one cluster per pango cluster, not counting the glyphs that draw nothing
      int bytes = 0, counted = 0;
      PangoGlyphItemIter it;
      if (ok && pango_glyph_item_iter_init_start(&it, run, text)) {
        do {
          // n starts as the cluster's glyph count and drops by one for each glyph left out of
          // out.glyphs: glyphs 3 to 5 (end excluded) with one empty give n = 1.
          int n = it.end_glyph - it.start_glyph;
          for (int i = std::min(it.start_glyph, it.end_glyph + 1); i < std::max(it.start_glyph + 1, it.end_glyph);
               ++i) {
            const PangoGlyphInfo& gi = glyphs->glyphs[i];
            if (gi.glyph == PANGO_GLYPH_EMPTY || (gi.glyph & PANGO_GLYPH_UNKNOWN_FLAG)) --n;
          }
          const int b = it.end_index - it.start_index;
          out.clusters.push_back({b, n});
          bytes += b;
          counted += n;
        } while (pango_glyph_item_iter_next_cluster(&it));
      }
      // clusters cairo would refuse put the page in error: pango is left to draw those
      ok = ok && bytes == item->length && counted == static_cast<int>(out.glyphs.size());
      out.text.assign(text + item->offset, item->length);
      x_off += pango_glyph_string_get_width(glyphs);
      runs.push_back(std::move(out));
    }
  } while (ok && pango_layout_iter_next_line(iter));
  pango_layout_iter_free(iter);
  if (!ok) runs.clear();
  return runs;
}

void PangoOrigin(cairo_t* cr, double x, double y, double* x0, double* y0) {
  cairo_move_to(cr, x, y);
  cairo_get_current_point(cr, x0, y0);
  // The move was only needed for its rounding; dropping it also discards any path the caller had
  // begun on cr.
  cairo_new_path(cr);
}

bool GlyphBatch::Add(const GlyphRun& run, double x0, double y0) {
  if (font_ && run.font != font_) return false;
  // The batch takes its own reference, so the font stays valid after the layout that supplied it
  // is gone.
  if (!font_) font_ = cairo_scaled_font_reference(run.font);
  // With PANGO_SCALE at 1024, x0 = 10, run.x = 2048 and g.x = 512 place a glyph at 12.5.
  const double base_x = x0 + double(run.x) / PANGO_SCALE, base_y = y0 + double(run.y) / PANGO_SCALE;
  for (const GlyphRun::Glyph& g : run.glyphs)
    glyphs_.push_back(
        {g.index, base_x + double(g.x) / PANGO_SCALE, g.y == 0 ? base_y : base_y + double(g.y) / PANGO_SCALE});
  utf8_ += run.text;
  clusters_.insert(clusters_.end(), run.clusters.begin(), run.clusters.end());
  return true;
}

void GlyphBatch::Show(cairo_t* cr) {
  if (!font_) return;
  cairo_save(cr);
  cairo_set_scaled_font(cr, font_);
  cairo_show_text_glyphs(cr, utf8_.data(), static_cast<int>(utf8_.size()), glyphs_.data(),
                         static_cast<int>(glyphs_.size()), clusters_.data(), static_cast<int>(clusters_.size()),
                         cairo_text_cluster_flags_t(0));
  // Restoring gives the caller back the font that was set on cr before.
  cairo_restore(cr);
  Clear();
}

void GlyphBatch::Clear() {
  if (font_) cairo_scaled_font_destroy(font_);
  // A null font is what marks the batch as empty, and it keeps a second Clear, as from the
  // destructor, from releasing the reference twice.
  font_ = nullptr;
  glyphs_.clear();
  utf8_.clear();
  clusters_.clear();
}

void MergeRectangleRuns(std::vector<std::array<double, 4>>& r) {
  if (r.size() < 2 || std::any_of(r.begin(), r.end(), [](const auto& a) { return a[2] <= 0 || a[3] <= 0; }))
    return;
  auto along = [&r](int pos) {  // 0: along x, for one top and height; 1: along y
    const int other = 1 - pos;
    // Sorting puts rectangles of equal top and height side by side by their start, so comparing
    // with the last one kept is enough.
    std::sort(r.begin(), r.end(), [&](const auto& a, const auto& b) {
      return std::tie(a[other], a[other + 2], a[pos]) < std::tie(b[other], b[other + 2], b[pos]);
    });
    size_t out = 0;
    for (size_t i = 0; i < r.size(); ++i) {
      if (out > 0) {
        auto& last = r[out - 1];
        if (last[other] == r[i][other] && last[other + 2] == r[i][other + 2] && r[i][pos] <= last[pos] + last[pos + 2]) {
          // {0,0,10,1} and {8,0,10,1} become {0,0,18,1}; the max keeps the longer extent when the
          // second lies wholly inside the first.
          last[pos + 2] = std::max(last[pos + 2], r[i][pos] + r[i][pos + 2] - last[pos]);
          continue;
        }
      }
      // out never passes i, so compacting in place overwrites only entries already read.
      r[out++] = r[i];
    }
    r.resize(out);
  };
  along(0);
  // Works on the joined rows: four 5 by 5 squares in a block become two 10 by 5 strips, then one
  // 10 by 10.
  along(1);
}

}  // namespace htmlayout
