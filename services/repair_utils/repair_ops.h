#pragma once
// Every change of state of a repair order. Each operation locks the order's row,
// checks the change on what it locked, and writes the order, its stock documents,
// its SMS and its log line in one transaction: a refusal or an error leaves
// everything as it was. A call to an outer service (the SF courier) comes last
// before the commit, since a roll-back cannot take it back.
//
// Results are ServiceOpResult {code, msg}: 0 "操作成功"; -1 bad id, -2 bad freeze
// operation, -3 no such order, -4 frozen or wrong status, -5/-6 the stock document
// or handling record is invalid or missing, -7 no handler, -8 another handler,
// -9 waiting for the SF screening, -10 a stock procedure refused, -70 the SF push
// failed, -99 "处理发生异常" (nothing written).
//
// A reply lost after the commit is read back from the operation's log line: stored,
// the result is 0 with "readBack" 1 and a message saying so; not stored,
// kRepairLostNotStored; the read back failed too, kRepairOutcomeUnknown (the caller
// reads its list again). A second run is never sent.
#include <string>
#include <vector>

#include "db/decimal.h"
#include "services/repair_utils/repair_types.h"

namespace RepairUtils {

inline constexpr int kRepairLostNotStored = -97;
inline constexpr int kRepairOutcomeUnknown = -98;
// A done result told after a lost reply was read back as stored.
bool ReadBackAfterLoss(const ServiceOpResult& r);
// A failure already told: the session could not be reopened and said so.
bool ToldAlready(const ServiceOpResult& r);

// operation 0 freezes, 1 unfreezes; `reason` is stored either way.
ServiceOpResult SetRepairFreeze(int repairId, int operation, const std::wstring& reason);
// The caller passes the status its list shows the order in.
ServiceOpResult CancelRepairSFManualWait(int repairId, int expectedStatus, const std::wstring& remark);
ServiceOpResult CancelRepair(int repairId, const std::wstring& remark);
// 0 -> 1 with SMS 12; an SF pickup order is handed to the courier last.
ServiceOpResult CheckRepair(int repairId);
ServiceOpResult FinishRepairHandling(int repairId, const std::wstring& conclusion);
ServiceOpResult RejectRepairCheck(int repairId, const std::wstring& remark);
ServiceOpResult RejectRepairHandling(int repairId, const std::wstring& remark);

// 3 -> 4: a checked kind-7 stock-out of the item, SMS 14; an SF-RM return is pushed
// to the courier last.
ServiceOpResult StockoutRepair(int repairId);
// 2 -> 1, the repair stock-in written off unless already cancelled.
ServiceOpResult RejectRepairStockin(int repairId, const std::wstring& remark);
// 4 -> 3, the ship-out written off unless already cancelled.
ServiceOpResult RejectRepairStockout(int repairId, const std::wstring& remark);
// What the receiving dialog read for the item that arrived.
struct RepairReceipt {
  int specId = 0;
  std::wstring sn;
  int count = 0;  // the arrived count
  int inWarranty = 0;
  std::wstring errorDescription;
  int warehouseId = 0;
  int logisticId = 0;
  std::wstring postId;
  int repairManId = 0;
  std::wstring logText;
};
// 1 -> 2: a checked kind-7 stock-in of the arrived item, the order's received data,
// SMS 13 and the log line. A stock-in that could not be written is -10
// "保修入库失败:入库单创建失败".
ServiceOpResult StockinRepair(int repairId, const RepairReceipt& receipt);
// One handling as the repairer recorded it; the parts leave `warehouseId`.
struct RepairHandling {
  int handleType = 0;  // g_cfg_otherlist.RecID of list 16
  std::wstring remark;
  bool changeNew = false;
  std::wstring newSn;
  int warehouseId = 0;
  struct Part {
    int specId = 0;
    decimal count;
  };
  std::vector<Part> parts;
};
// A handling record of an order in handling registered to the current user: the parts
// through a checked kind-7 stock-out, the change-new serial and the log line. A refused
// check is -10 "保修配件出库失败:" with the procedure's message.
ServiceOpResult HandleRepair(int repairId, const RepairHandling& handling);
// A handling record revoked, its parts stock-out written off.
ServiceOpResult RevokeRepairHandleRecord(int handleRecId, const std::wstring& remark);

}  // namespace RepairUtils
