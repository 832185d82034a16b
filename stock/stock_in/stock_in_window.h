#pragma once
// "StockInWindow": writes a new stock-in document of the kind "其它入库" (a tab of the
// main window, no parameter) or corrects an unchecked one (run modally with the
// address of an int holding its StockinID). A saved correction ends the run with 1; a
// document refused at opening ends it with 2.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"
#include "db/decimal.h"
#include "services/basic_tools/kept_lines.h"
#include "stock/common/document_saves.h"
#include "stock/common/stock_lines.h"

namespace soci {
class session;
}
class CTransactionGuard;

// A line of the editor as the save reads it.
struct StockInPageLine {
  int SpecID = 0;
  bool bFit = false;
  int GoodsID = 0;
  decimal GoodsCount;
  decimal Price;
  int PositionsID = 0;
  std::wstring Remark;
};

// A pack member's share of a pack line: how many pieces and at what unit price, so
// that the members' money adds up to the pack line's money.
struct PackMemberShare {
  decimal GoodsCount;
  decimal Price;
};
PackMemberShare SharePackLine(const decimal& packCount, const decimal& packPrice, const decimal& memberCount,
                              const decimal& weightRate);

class CStockInWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CStockInWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // Adds `count` pieces of the SKU (a new line, or more on its line).
  void AddLine(int count, bool pack, int specId, int goodsId);
  void ApplySnMode(bool resetCounts);
  void AddSnCode(int specId, const std::wstring& code);
  bool RemoveSnCodes(int specId);
  // The totals with every line read again.
  void UpdateTotals();

 private:
  // Opening and the header.
  bool OpenDocument(int id);
  void FillPositionDropdowns();
  void OnClear();
  void OnDelete();
  void OnWarehouseChanged();
  void OnSelectCause();
  void OnNumberRemarks();
  // Lines.
  // A new line of the SKU from the row template: its fields, position drop-down and
  // default position (暂存 without a stock row); none when the SKU is unknown.
  htmlayout::dom::element NewLine(soci::session& s, int specId, decimal* price);
  void OnScan();
  void OnAddSpecs();
  void OnPickPosition(const htmlayout::dom::element& button);
  void OnPositionChosen(const htmlayout::dom::element& select);
  bool OnLineKeyUp(const htmlayout::dom::element& edit, void* params);
  bool OnLineDoubleClick(const htmlayout::dom::element& list, void* params);
  void MakeCurrentSnGoods(const htmlayout::dom::element& line);
  // Lines from a purchase order, counting sheets or a sheet (stock_in_sources.cpp).
  void OnGetOrder();
  void OnGetCountSheets();
  void OnImport();
  std::wstring ImportRow(const std::map<std::wstring, std::wstring>& row);
  // SN mode.
  void OnSnModeSwitched();
  void OnRemoveSelectedSn();
  // Saving.
  void OnSave();
  // False keeps the save button disabled.
  bool Save();
  void SaveCorrection(soci::session& s, const std::vector<StockInPageLine>& lines, stock_saves::SentDocument& sent);
  // True when the committed document still has to be pushed to its outsourced warehouse.
  bool SaveNew(soci::session& s, const std::vector<StockInPageLine>& lines, int warehouseType, stock_saves::SentDocument& sent);
  // The pieces written per SKU, packs as their members.
  std::map<int, decimal> WriteLines(int stockinId, const std::vector<StockInPageLine>& lines);
  void StoreGoodsTotal(int stockinId);
  // The arrival order, order lines, purchase counts and order state of a save
  // against the referenced purchase order; inside the save's transaction. False when
  // the arrival order got no number (already told); failures raise.
  bool ReceiveAgainstOrder(soci::session& s, const std::vector<htmlayout::dom::element>& rows);
  void PushToOuterWarehouse(int stockinId, const std::wstring& told);
  void ClearAfterSave();

  std::vector<htmlayout::dom::element> Lines() const;
  htmlayout::dom::element LineOf(int specId);
  std::vector<std::pair<int, std::wstring>> SnPairs(const std::vector<htmlayout::dom::element>& rows) const;

  int documentId_ = 0;
  int warehouse_ = 0;
  bool snMode_ = false;
  int snGoods_ = 0;
  long long snCountAtOpening_ = 0;
  long long loadedLogId_ = 0;  // the corrected document's newest log line at opening
  stock_saves::SentDocument unresolved_;     // a new document whose save has an unknown outcome
  int purchaseOrder_ = 0;  // the referenced purchase order; 0 none
  std::wstring purchaseOrderNo_;
  htmlayout::dom::element specList_;
  htmlayout::dom::element snList_;
  htmlayout::dom::element lineTemplate_;  // the row a new line is cloned from
  // Each line with its pieces and money, so a scan or a typed figure reads its own line only.
  static BasicTools::KeptLines::Hooks LineHooks();
  BasicTools::KeptLines kept_{LineHooks()};
  void ShowTotals(const BasicTools::KeptLines::Share& sums);
};
