/*
 * Names the sync modes; the texts stand in mode order, so mode 3 reads kNames[2].
 */
#include "services/api_utils/stock_sync_mode.h"

namespace ApiUtils {

std::wstring GetStockSyncModeName(int mode) {
  static const wchar_t* const kNames[] = {
      L"实际库存",
      L"实际库存-订购量-待发货量",
      L"实际库存-订购量-待发货量+采购在途",
      L"实际库存-订购量-待发货量-未付款",
      L"实际库存-订购量-待发货量-未付款+采购在途",
  };
  if (mode < 1 || mode > 5) mode = 1;
  return kNames[mode - 1];
}

}  // namespace ApiUtils
