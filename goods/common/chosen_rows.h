#pragma once
// The rows a goods list's actions work on. One-record actions take the first current
// row (the state a click sets, "tr:checked"); batch actions take every current row and
// every row whose check box is set ("tr:checked,tr[check=1]"). A row's rec_id is its
// record id.
#include <vector>

#include "platform/htmlayout/dom.h"

namespace goods_common {

// The first current data row; none when there is none.
htmlayout::dom::element FirstCurrentRow(const htmlayout::dom::element& list);
// rec_ids of the current data rows, in list order (0 for a row without one).
std::vector<int> CurrentIds(const htmlayout::dom::element& list);
// rec_ids of the current or ticked data rows, in list order.
std::vector<int> ChosenIds(const htmlayout::dom::element& list);

}  // namespace goods_common
