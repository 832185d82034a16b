// 导入成本价/警戒库存,容量库存, shared by the stock lists.
#include <exception>

#include "stock/common/stock_list_actions.h"
#include "stock/common/stock_lines.h"

namespace stock_list_actions {

bool ImportPriceCost(win::HWND owner) {
  stock_lines::Tell(owner, L"此功能暂不可用");
  return false;
}

}  // namespace stock_list_actions
