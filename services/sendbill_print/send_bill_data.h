#pragma once
// The data of one delivery-note run: the orders, their goods lines in print order,
// the combination-pack sheets and the run's numbering (print orders and collect
// numbers, with the goods of each sorting group summed per SKU). Loaded once per
// run; the preview and the print at once build their pages from it.
#include <map>
#include <string>
#include <vector>

#include "platform/htmlayout/value.h"
#include "services/collect_bill/collect_bill.h"
#include "services/goods_fit_sheet/goods_fit_sheet.h"

struct SendBillData {
  std::map<int, json::value> TradeRows;                  // TradeID -> order row
  std::map<int, std::vector<json::value>> GoodsByTrade;  // TradeID -> goods lines with SeqNO
  // group index -> the group's collect number and its goods summed per SKU (each row
  // a goods line with "Distribute", "SumCount" and "SeqNO")
  SortingGroupMap CollectGroups;
  GoodsFitInfoMap FitRows;
  GoodsFitDetailMap FitDetails;
};

// One order's numbering as it is stored.
struct PrintOrderRecord {
  int tradeid = 0;
  int printorder = 0;
  std::wstring printcollectno;
};

// Fills `data` for the orders in print order and stores their numbering; false
// after a message (silently for an empty list).
bool LoadSendBillData(const std::vector<int>& tradeIds, SendBillData& data);

// Inner steps, each false on any raised error.
bool LoadSendBillTrades(const std::vector<int>& tradeIds, std::map<int, json::value>& rows);
// `tooLarge`, when given, receives the order whose goods lines alone pass one reply.
bool LoadSendBillGoods(const std::vector<int>& tradeIds, std::map<int, std::vector<json::value>>& goods,
                       int* tooLarge = nullptr);
bool LoadTradeFitGoods(const std::vector<int>& tradeIds, std::vector<int>& allGoodsIds,
                       std::map<int, std::vector<int>>& byTrade);
// One bound UPDATE per order in one transaction: an id without an order row makes none.
bool SavePrintOrderAndCollectNo(const std::vector<PrintOrderRecord>& records);

// The goods-order text that continues the goods statement's ORDER BY.
const char* SendBillGoodsOrderText(int sort);
// The payment text of an order row's ChargeType.
std::wstring SendBillChargeTypeText(int chargeType, int shopType, int subType);

// The receiver's address as a note prints it: orders typed in by hand keep province,
// city and district apart from the street, platform orders mostly write them into the
// street already; the area goes in front only when the street does not begin with it.
std::wstring SendBillFullAddress(const std::wstring& province, const std::wstring& city,
                                 const std::wstring& town, const std::wstring& adr);

// Reopens the thread's session on leaving the scope when the transport had to close it.
struct KeepSessionOpen {
  KeepSessionOpen() = default;
  KeepSessionOpen(const KeepSessionOpen&) = delete;
  KeepSessionOpen& operator=(const KeepSessionOpen&) = delete;
  ~KeepSessionOpen();
};

// The per-process setting is read once; tests start afresh.
void ResetSendBillLoaderForTest();
