#pragma once
// The repair order (保修单) as every repair window shares it: its status and pickup
// kind, its handling records, its log line writer, and the refusal texts the state
// operations answer with.
#include <string>

#include "services/sales_service_utils/sellback_types.h"

// g_repair_list.RepairStatus.
enum RepairStatus : int {
  kRepairWaitCheck = 0,     // 待审核
  kRepairWaitStockin = 1,   // 待入库
  kRepairWaitHandle = 2,    // 待处理
  kRepairWaitStockout = 3,  // 待发货
  kRepairCompleted = 4,     // 已完成
  kRepairCancelled = 5,     // 已取消
};

// g_repair_list.FromType: how the item reaches the warehouse.
enum RepairFromType : int {
  kRepairFromMail = 0,      // 用户邮寄
  kRepairFromBring = 1,     // 用户送修
  kRepairFromSfPickup = 2,  // 顺丰取货
};

// g_repair_handlelist.HandleStatus.
enum RepairHandleStatus : int {
  kRepairHandleNormal = 0,   // 正常
  kRepairHandleRevoked = 1,  // 已撤销
};

// The after-sales SMS of a repair order (g_sms_send.SmsType).
enum RepairSmsType : int {
  kRepairSmsCheck = 12,
  kRepairSmsStockin = 13,
  kRepairSmsStockout = 14,
};

// g_note_list.NoteType of repair order notes.
inline constexpr int kRepairNoteType = 9;
// g_cfg_otherlist.ListType of repair types and of handling types.
inline constexpr int kRepairTypeList = 15;
inline constexpr int kRepairHandleTypeList = 16;

// One row of g_repair_list as the repair windows read it.
struct RepairOrderRecord {
  int RepairID = 0;
  std::wstring RepairNO;
  int RepairStatus = 0, RepairType = 0, FlagID = 0;
  int TradeID = 0, ShopID = 0, CustomerID = 0, RcvWarehouseID = 0;
  std::wstring BuyTime;
  int FromSpecID = 0, FromGoodsCount = 0;
  std::wstring FromSN;
  int bInWarranty = 0;
  std::wstring ErrorDescription;
  int bChangeNew = 0;
  std::wstring NewSN;
  int FromType = 0;
  std::wstring FromName, FromTel, FromZip, FromProvince, FromCity, FromTown, FromAdr;
  int FromLogisticID = 0;
  std::wstring FromPostID, FromRemark;
  std::wstring ToName, ToTel, ToZip, ToProvince, ToCity, ToTown, ToAdr;
  int ToLogisticID = 0;
  std::wstring ToPostID, ToRemark;
  std::wstring CreateTime, CheckTime, StockinTime, HandleOverTime, StockoutTime;
  int CreateOperatorID = 0, CheckOperatorID = 0, StockinOperatorID = 0, StockinID = 0;
  int RepairManID = 0, HandleOverOperatorID = 0;
  std::wstring RepairConclution;
  int StockoutOperatorID = 0, StockoutID = 0;
  int bFreeze = 0;
  std::wstring FreezeMsg;
  int bSFManual = 0;
  std::wstring PushNO;
};

// One row of g_repair_handlelist.
struct RepairHandleRecord {
  int RecID = 0, RepairID = 0;
  std::wstring CreateTime;
  int HandleType = 0, OperatorID = 0, StockoutID = 0;
  std::wstring Remark;
  int HandleStatus = 0;
  std::wstring CancelTime;
  int CancelOperatorID = 0;
  std::wstring CancelRemark;
};

namespace RepairUtils {

// The caption of a status, empty for an unknown value.
const wchar_t* RepairStatusText(int status);

// One line of the repair log by the current user at the server's time. Never
// raises: a failed insert gives false and undoes nothing. Inside an open
// transaction it is part of it.
bool InsertRepairLog(int repairId, const std::wstring& text);

}  // namespace RepairUtils
