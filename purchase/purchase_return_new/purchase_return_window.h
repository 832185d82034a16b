#pragma once
// "PurchaseReturnWindow" (采购退货单): enters a new purchase return (a main-menu tab,
// or modally without parameter), or shows ("type" "view") or edits ("type" "mod") a
// stored one, opened modally with the map of services/purchase_utils/purchase_params.h
// ({"type", "order_id"}). Ends with 1 once an edited return was saved; a new return is
// saved without closing.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"
#include "db/decimal.h"
#include "services/basic_tools/kept_lines.h"

namespace soci {
class session;
class row;
}

namespace purchase_return {

// One line as the writer reads it from the page.
struct ReturnPageLine {
  int SpecID = 0;
  bool bFit = false;
  int FitID = 0;  // the pack's goods id
  decimal Count;
  decimal Price;
  decimal PriceDis;
  std::wstring Remark;
};

// A member of a combination pack.
struct ReturnPackMember {
  int SpecID = 0;
  decimal GoodsCount;
  decimal WeightRate;
};

// One stored line.
struct ReturnLineValues {
  int SpecID = 0;
  decimal GoodsCount, Price, PriceDis, Amount;
  std::wstring Remark;
};

// A member's share of a pack line: member price = pack price x weight / member
// count, the pack's discount, amount = pack price x discount x weight x quantity,
// so that price x discount x count gives the stored amount again.
ReturnLineValues SplitReturnPack(const ReturnPageLine& pack, const ReturnPackMember& member);

// Inserts the lines under the return (packs as their members, a pack without members
// writes nothing), every value bound, and sets the goods total, inside the caller's
// transaction (joined when one is open). Database errors leave by exception.
// `progress` hears the share of lines written (percent) after each line.
void WriteReturnLines(soci::session& s, int orderId, const std::vector<ReturnPageLine>& lines,
                      const decimal& goodsTotal, const std::function<void(int)>& progress = {});

// A snapshot line of the change log.
struct SnapshotLine {
  int RecID = 0;
  std::wstring Price, PriceDis, Num, SpecBarCode, GoodsName, SpecName;
};
// A current line as the change log compares it.
struct CurrentLine {
  int RecID = 0;
  std::wstring SpecBarCode, GoodsName, SpecName;
  decimal Num, Price, PriceDis;
};
// A header element's label with its text at the snapshot and now.
struct HeaderChange {
  std::wstring label, before, after;
};
// The change text of an edited return (empty when nothing reportable changed).
std::wstring BuildReturnChangeText(const std::vector<HeaderChange>& header, bool linesChanged,
                                   const std::vector<SnapshotLine>& snapshot, const std::vector<CurrentLine>& now);

// The barcode panel's rows of the SKU (0: every row).
std::vector<htmlayout::dom::element> BarcodeRowsOf(const htmlayout::dom::element& panel, int specId);

}  // namespace purchase_return

class RowBindPlan;

class CPurchaseReturnWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CPurchaseReturnWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // Barcode panel. `index`, when given, holds the panel's rows by SKU in panel order and
  // is kept up to date, for a pass over many lines that reads the panel once.
  using BarcodeIndex = std::map<int, std::vector<htmlayout::dom::element>>;
  void AddBarcodeCount(int specId, const std::wstring& barcode, const std::wstring& specBarCode, const decimal& count,
                       int bFit, BarcodeIndex* index = nullptr);
  void ReconcileBarcodes(int specId, const std::wstring& specBarCode, const decimal& quantity, int bFit,
                         BarcodeIndex* index = nullptr);
  void SaveBarcodes(soci::session& s, int orderId);

 private:
  // Opening.
  void LoadReturn(bool view);
  bool LoadHeader(soci::session& s);
  void FillHeaderDefaults();
  void TakeSnapshot();
  // Header.
  void OnAddProvider();
  void OnAddWarehouse();
  void OnEditFlags();
  void OnSwitchBarcodePanel();
  void MarkChanged(bool header, bool lines);
  bool ProviderAndWarehouseFirst();
  // Lines.
  void OnAddItems();
  void OnAddPacks();
  void OnScan();
  bool OnCellLeft(const htmlayout::dom::element& cell);
  void OnApplyToAll();
  void OnDeleteItems();
  bool CheckAllLines();
  htmlayout::dom::element AddSkuLine(int specId, bool pack);
  // `plan`, when given, binds the rows of one statement, worked out for its first row.
  htmlayout::dom::element AppendBound(const char* templ, const char* key, const soci::row& row,
                                      RowBindPlan* plan = nullptr);
  // A row template of the page, found once: a selector of classes walks the page past
  // every line.
  htmlayout::dom::element Template(const char* selector);
  void RaiseLine(const htmlayout::dom::element& line);
  void RecomputeAmount(const htmlayout::dom::element& line);
  // The total with every line read again.
  void UpdateTotal();
  void ShowTotal(const BasicTools::KeptLines::Share& sums);
  void ReconcileLine(const htmlayout::dom::element& line, BarcodeIndex* index = nullptr);
  // Every line's barcodes, the panel read once and the SKUs' default barcodes in one
  // statement.
  void ReconcileAllLines();
  std::vector<htmlayout::dom::element> Lines() const;
  htmlayout::dom::element LineOf(int specId);
  void ChooseOnly(const htmlayout::dom::element& line);
  // Bulk sources.
  void OnImport();
  std::wstring ImportRow(const std::map<std::wstring, std::wstring>& row);
  void OnTakeArrivalOrder();
  void OnTakeStockChecks();
  void ClearLines();
  // Saving.
  void OnSave();
  void SaveNew();
  void SaveExisting();
  // The return's newest log line: read at opening, checked locked when it is saved.
  static long long LastLogId(soci::session& s, int orderId, bool locked);
  bool WriteLines(soci::session& s, int orderId);
  void ResetForNext();
  void SetSaveCaption(const wchar_t* caption);
  void SetReadOnly(bool readOnly);
  std::vector<purchase_return::HeaderChange> HeaderChanges() const;

  htmlayout::dom::element list_;
  // Each line with its amount, so a scan reads only the line it raised or added.
  static BasicTools::KeptLines::Hooks LineHooks();
  BasicTools::KeptLines kept_{LineHooks()};
  std::map<std::string, htmlayout::dom::element> templates_;  // row templates, found once each
  htmlayout::dom::element header_;
  htmlayout::dom::element barcodes_;
  int orderId_ = 0;
  int provider_ = 0;
  int warehouse_ = 0;
  int showBarcodeInfo_ = 0;
  bool justCreated_ = false;
  bool view_ = false;
  bool checking_ = false;
  int openedChk_ = 0;  // bChk and bSnd when the return was opened
  int openedSnd_ = 0;
  long long loadedLogId_ = 0;  // the return's newest log line at opening
  unsigned rememberedCell_ = 0;
  std::map<int, std::wstring> defaultBarcodes_;
  std::vector<purchase_return::SnapshotLine> snapshot_;
};
