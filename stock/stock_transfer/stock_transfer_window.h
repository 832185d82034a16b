#pragma once
// "StockTransferWindow" (货品调拨): writes a transfer order from an out warehouse to an
// in warehouse. A tab without a parameter (every save makes a new order and the editor
// stays open for the next); run modally with an int* holding a TransferID it edits that
// order: 1 after a save, 2 for an invalid id or when the user closes it.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"
#include "db/decimal.h"

namespace soci {
class row;
}

namespace stock_transfer {

// The smart transfer's choices, as read from its settings panel.
struct SmartSettings {
  int outMode = 1;  // 1 keep nothing, 2 keep the alarm stock, 3 keep a fixed count
  int outRatio = 0, outCount = 0;
  bool inSndCount = false, inOrderCount = false;
  int inMode = 1;  // 1 up to a share of the alarm stock, 2 up to a fixed count, 3 nothing
  int inRatio = 0, inCount = 0;
};
struct SmartCandidate {
  decimal canSell, alarm;                   // out warehouse
  decimal inSndCount, inOrderCount, inAlarm;  // in warehouse
};
// The whole number of pieces proposed: what the in warehouse asks for, at most what the
// out warehouse offers, a fraction dropped so it never exceeds either.
decimal SmartProposal(const SmartSettings& s, const SmartCandidate& c);

}  // namespace stock_transfer

class CStockTransferWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CStockTransferWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  static constexpr char kLineKey[] = "stock_transfer__transferdetail_transferid";
  void OpenOrder();
  std::vector<htmlayout::dom::element> Lines() const;
  htmlayout::dom::element LineOf(int specId) const;
  // A template copy at the end of the list bound from the row; none when binding fails.
  htmlayout::dom::element NewLine(const soci::row& r);
  void RemoveAllLines();
  int InWarehouse() const;

  void RefreshStockColumns();
  void ClearLines();
  void DeleteCheckedLines();
  bool MarkShortageOnFocus(const htmlayout::dom::element& edit, void* params);
  void ToggleSmartPanel();
  // Lines (stock_transfer_lines.cpp).
  void AddPickedSpecs();
  void ScanBarcode();
  void AddScannedLine(int goodsId, int specId, int bFit);
  void ImportLines();
  std::wstring AppendImportRow(const std::map<std::wstring, std::wstring>& row, std::set<std::wstring>& seen);
  void ReferenceCountingSheets();
  // New SKU lines of the out warehouse, one statement for all; `fill` sets count and
  // remark of each. Raises.
  void AddSkuLines(const std::vector<int>& specIds,
                   const std::map<int, std::pair<std::wstring, std::wstring>>& countAndRemark);
  // Saving (stock_transfer_save.cpp).
  void SaveTransfer();
  // The order's newest log line: read at opening, checked locked when it is saved.
  static long long LastLogId(soci::session& s, int transferId, bool locked);
  void RunSmartTransfer();

  htmlayout::dom::element specList_;
  htmlayout::dom::element template_;
  int outWarehouse_ = 0;
  int transferId_ = 0;
  bool editing_ = false;
  long long loadedLogId_ = 0;
};
