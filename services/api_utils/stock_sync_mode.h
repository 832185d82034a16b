#pragma once
#include <string>

namespace ApiUtils {

// Display name of a StockSyncMode 1..5; any other value gives mode 1's "实际库存".
std::wstring GetStockSyncModeName(int mode);

}  // namespace ApiUtils
