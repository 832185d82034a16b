#pragma once
// "StockCheckSpecNewWindow" (货品计数): writes a counting sheet (a tab of the main
// window, no parameter: every save makes a new sheet) or edits or shows one (run
// modally with a json map {OrderID, ReadOnly}). 1 after a save in edit mode, also when
// nothing had changed; 2 when OrderID is below 1. A sheet changes no stock.
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/base/embedded_window.h"
#include "app/elements/template_lines.h"
#include "app/registry/window_classes.h"
#include "platform/htmlayout/value.h"

namespace soci {
class session;
}

class CStockCheckSpecNewWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CStockCheckSpecNewWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // Adds one piece of the SKU at the current position (a new line or one more).
  void AddScannedSpec(bool fit, int specId);
  // The position of that name in the warehouse; 0 when there is none.
  static int FindPositionByName(int warehouseId, const std::wstring& name);

 private:
  // Opening (edit and view mode).
  bool OpenSheet();
  std::vector<htmlayout::dom::element> HeaderControls() const;
  std::vector<htmlayout::dom::element> Lines() const;
  htmlayout::dom::element LineAt(int specId, int positionsId) const;
  bool HasLines() const { return !Lines().empty(); }
  htmlayout::dom::element NewLineFromTemplate();
  void ClearLines();
  void EnableEditing(bool on);
  int Warehouse() const;

  // Lines (counting_sheet_window.cpp).
  void OnAddGoods();
  void OnClear();
  void OnDelete();
  bool OnCountKey(const htmlayout::dom::element& edit, void* params);
  // Scanning, positions and the sheet import (counting_sheet_scan.cpp).
  void OnScan();
  void OnWarehouseChanged();
  void OnTempPositionToggled();
  void OnHavePositionsToggled();
  // A sheet of lines: read whole, its codes and positions looked up in batches on a
  // worker under the progress window, then made into lines in sheet order.
  void OnImport();
  void ShowPositionsArea(bool on);
  // Saving (counting_sheet_save.cpp).
  void OnSave();
  bool BuildChangeLog(std::wstring& text) const;
  // The sheet's newest log line: read at opening, checked locked when it is saved.
  static long long LastLogId(soci::session& s, int sheetId, bool locked);

  htmlayout::dom::element specList_;
  // The page's hidden line, found once: a search of the page per new line walked every
  // line made before it.
  htmlayout::dom::element lineTemplate_;
  // The warehouse, kind, remark and positions switch, as the change log compares them.
  std::vector<htmlayout::dom::element> headerControls_;
  int sheetId_ = 0;
  long long loadedLogId_ = 0;
  bool readOnly_ = false;
  bool havePositions_ = false;
  int currentPosition_ = 0;
  int warehouse_ = 0;  // the warehouse the lines belong to
  // A line as shown when the sheet was opened, for the change log.
  struct ShownLine {
    int recId = 0;
    std::wstring goodsCount, remark, specBarcode, goodsName, positionsName, specName;
  };
  // a deque: thousands of lines are added one by one, none moved
  std::deque<ShownLine> loadedRows_;
  // A line's snapshot, read from its cells.
  class LineSnapshot {
   public:
    explicit LineSnapshot(const htmlayout::dom::element& templ);
    // `cells`: the line's cells as a bind by the template's places wrote them (empty:
    // each is found in the line).
    ShownLine Of(const htmlayout::dom::element& row, const std::vector<htmlayout::dom::element>& cells) const;

   private:
    std::wstring Text(const htmlayout::dom::element& row, const TemplateLines::Field& f, int bound,
                      const std::vector<htmlayout::dom::element>& cells, const wchar_t* def) const;
    TemplateLines made_;
    TemplateLines::Field count_, remark_, barcode_, goods_, position_, spec_;
    std::vector<int> bound_;  // each field's place among the bound cells, in that order
  };
};
