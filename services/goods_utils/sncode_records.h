#pragma once
// Serial numbers of single pieces: goods SN codes with their log, and warehouse SN
// codes with the documents that moved them and their log.
#include <string>

// A row of g_goods_sncode. (SpecID, SNcode) names one piece.
struct SnCodeRecord {
  int SNID = 0;
  int SpecID = 0;
  std::wstring SNcode;
  int SNStatus = 0;             // 0 free, 1 used
  std::wstring StockinBatchNO;  // the bringing document, or yyyymmddHHMMSS when added by hand
  std::wstring StockinTime;
  std::wstring StockoutTime;
  int StockoutID = 0;
  int TradeID = 0;
  std::wstring SNRemark;
  int bPrint = 0;
};

// A row of g_goods_snlog.
struct SnCodeLogRecord {
  int SNID = 0;
  std::wstring SNcode;
  int OperatorID = 0;
  std::wstring LogDetail;
  std::wstring CreateTime;
};

// A row of g_cfg_sncode: a code held by a warehouse.
struct OuterSnCodeRecord {
  int RecID = 0;
  std::wstring SnCode;
  int SpecID = 0;
  int CurStatus = 0;  // outersn_status, 0..9
  int WarehouseID = 0;
  std::wstring CreateTime;
  std::wstring ModifyTime;
};

// A row of g_cfg_sncode_io: one document that moved a code.
struct OuterSnCodeIoRecord {
  std::wstring SnCode;
  int Type = 0;    // 1 purchase order, 2 order, 3 return, 4 return-to-factory/lost stock-out
  int BillID = 0;  // the document's id in its own table
  std::wstring BillNO;
  std::wstring CreateTime;
};

// A row of g_cfg_sncode_log.
struct OuterSnCodeLogRecord {
  std::wstring SnCode;
  int OperatorID = 0;
  std::wstring LogDetail;
  std::wstring CreateTime;
};

namespace sncode {

// States of a warehouse code the windows test.
inline constexpr int kOuterReady = 1;    // 待使用
inline constexpr int kOuterBroken = 5;   // 已破损
// Log texts.
inline constexpr wchar_t kLogAddedByHand[] = L"手工新建SN码";
inline constexpr wchar_t kLogPrintCleared[] = L"清除打印标记";

}  // namespace sncode
