#include "goods/common/chosen_rows.h"

#include "widgets/pickers/picker_common.h"

using htmlayout::dom::element;

namespace goods_common {

element FirstCurrentRow(const element& list) {
  for (const element& row : goods_pick::DataRows(list))
    if (row.get_state(htmlayout::STATE_CHECKED)) return row;
  return {};
}

std::vector<int> CurrentIds(const element& list) {
  std::vector<int> ids;
  for (const element& row : goods_pick::DataRows(list))
    if (row.get_state(htmlayout::STATE_CHECKED)) ids.push_back(goods_pick::RowId(row));
  return ids;
}

std::vector<int> ChosenIds(const element& list) {
  std::vector<int> ids;
  for (const element& row : goods_pick::CheckedRows(list)) ids.push_back(goods_pick::RowId(row));
  return ids;
}

}  // namespace goods_common
