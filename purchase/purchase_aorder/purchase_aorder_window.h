#pragma once
// "PurchaseAOrderWindow" (到货单): one arrival order looked at or corrected. Run
// modally with the address of a json map {"type": "view"|"mod", "order_id": AOrderID,
// "use_sn": its bUseSN} by the review, query and money windows. Ends with 1 after a
// save or when the arrival no longer exists, with 2 when its SN codes do not match
// its lines or a remark-only save finds nothing changed.
#include <sstream>
#include <string>
#include <vector>

#include "app/base/base_window.h"
#include "app/registry/window_classes.h"
#include "db/decimal.h"
#include "platform/htmlayout/value.h"
#include "services/basic_tools/kept_lines.h"

// One line as the change log compares it: taken at load and after a save.
struct ArrivalLineSnapshot {
  int RecID = 0;
  int SpecID = 0;
  std::wstring Price, PriceDis, GoodsCount;
  std::wstring SpecBarCode, GoodsName, SpecName;
};

class CPurchaseAOrderWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CPurchaseAOrderWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // The footer's totals from the lines that are not removed, each read again.
  void RecalcArrivalTotals();
  // Remembers the header controls' texts and the lines as they are now.
  void TakeArrivalSnapshot();
  // Appends what changed since the snapshot; true when it appended anything.
  bool BuildArrivalChangeLog(std::wostringstream& log);
  // Adds a line for an SKU that has none yet; false (after telling why) when none was added.
  bool AddArrivalLine(int specId);

  // A cell's decimal; empty or unreadable text counts 0.
  static decimal CellNumber(const htmlayout::dom::element& cell);

  int CurStatus() const { return curStatus_; }
  const std::wstring& Mode() const { return mode_; }

 private:
  // Opening.
  bool LoadHeader();
  void LoadLines();
  void LoadSnCodes();
  // Lines.
  void OnScan();
  void OnPickSpecs();
  void OnRemoveLines();
  bool OnLineCellLeft(const htmlayout::dom::element& cell, void* params);
  // A typed value: its line is read again at the next totals.
  bool OnLineValueChanged(const htmlayout::dom::element& cell);
  bool OnFeeCellLeft(const htmlayout::dom::element& cell, void* params);
  void OnApplyToAll();
  void OnPriceSourceChanged();
  void OnProviderChanged();
  void OnRemoveSnCodes();
  void RepriceAll(int source, int provider);
  void BringBack(const htmlayout::dom::element& row, bool focusCount);
  void RecomputeAmount(const htmlayout::dom::element& row);
  void MarkChanged();
  std::vector<htmlayout::dom::element> LineRows() const;
  std::vector<htmlayout::dom::element> SnRows() const;
  htmlayout::dom::element RowOfSpec(int specId);
  std::vector<htmlayout::dom::element> HeaderControls() const;
  // Saving.
  void OnSave();
  void SaveRemarkOnly();
  void SaveAll();
  int RemarkSetting();

  htmlayout::dom::element lines_;
  htmlayout::dom::element stockinDetail_;
  htmlayout::dom::element warehouse_;
  htmlayout::dom::element snList_;
  int aorderId_ = 0;
  int orderId_ = 0;
  int curStatus_ = 0;
  std::wstring mode_;
  int useSn_ = 0;
  long long snCountAtLoad_ = 0;
  int firstOrderWarehouse_ = 0;
  std::wstring lastModifyTime_;
  int allWarehouses_ = 0;
  std::wstring lastCheckedCell_;  // uid of the last line cell that passed its check
  // The header's fee and total fields, found once: the totals follow every scan.
  htmlayout::dom::element TotalsField(int which);
  htmlayout::dom::element totalsFields_[5];
  unsigned totalsRuns_ = 0;  // totals shown, so a scan adds up once
  // The totals after a change of one line's cells.
  void RecalcLineTotals(const htmlayout::dom::element& line);
  void ShowArrivalTotals(const BasicTools::KeptLines::Share& sums);
  // How a line is told (its SpecID) and what it adds to the totals (goods, pieces).
  static BasicTools::KeptLines::Hooks LineHooks();
  BasicTools::KeptLines keptLines_{LineHooks()};
  htmlayout::dom::element newLineTemplate_;  // the row a new line is cloned from
  bool newLineLeaving_ = false;  // a scan moves the focus from the count cell of the line it added
  std::vector<ArrivalLineSnapshot> lineSnapshot_;
};
