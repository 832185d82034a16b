#pragma once
// The goods table of a template whose columns may wrap onto two lines (delivery notes,
// combination-pack sheets): header lines in the table, the data row template (a `tr`,
// or a `tbody` of two lines) in the page's row holder, the last column of the shorter
// line spanning the difference so both lines end together.
#include <string>

#include "platform/htmlayout/dom.h"
#include "platform/htmlayout/value.h"

// Appends the table to `block` and its row template to `rowHolder`, from the template's
// `table` map, `wrap_cols` and `use_table_width`. PicName columns get a picture of
// `pictureSize` millimetres (empty: the page's own size). The row template.
htmlayout::dom::element AppendWrappedGoodsTable(const htmlayout::dom::element& block,
                                                const htmlayout::dom::element& rowHolder, const json::value& tpl,
                                                const std::wstring& pictureSize);
