#pragma once
// What the transfer stock-out and stock-in windows share: the order chosen in
// "TransferSelectWindow", scanning and picking goods into its lines, taking over every
// count, the row colours, and the counted lines read for a save.
#include <string>
#include <vector>

#include "app/base/embedded_window.h"
#include "db/decimal.h"
#include "platform/htmlayout/dom.h"
#include "services/stock_utils/transfers.h"

class CTransferScanWindow : public CEmbeddedWindow {
 public:
  ~CTransferScanWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 protected:
  struct Side {
    bool receiving = false;
    const char* detailKey = nullptr;      // the order's lines
    const wchar_t* compareWith = nullptr;  // the cell a row's count is coloured against
    const char* const* boxes = nullptr;    // the head boxes emptied with the list, null ended
  };
  explicit CTransferScanWindow(const Side& side) : side_(side) {}

  virtual void OnSave() = 0;

  void OnGetOrder();
  void OnScan();
  void OnPickSpecs();
  void OnSetAllCounts();
  bool OnCountKeyUp(const htmlayout::dom::element& edit, void* params);

  std::vector<htmlayout::dom::element> Rows() const;
  void Recolour(const htmlayout::dom::element& row) const;
  // The lines as counted. False after telling "输入数量不合法" for a count that is no
  // number; an empty count is 0.
  bool ReadLines(std::vector<TransferLine>& lines, std::vector<htmlayout::dom::element>& rows);
  // The list and the head boxes emptied; `forget` also lets the order go.
  void ClearShown(bool forget);

  int transferId_ = 0;
  int outWarehouse_ = 0;
  int inWarehouse_ = 0;
  htmlayout::dom::element detail_;

 private:
  // Counts one more of the SKU in its row; false when the order has no row for it.
  bool CountOne(int specId, bool scroll);

  Side side_;
};

namespace transfer_scan {

// The count of a row's edit as a decimal; false when the text is no number.
bool ReadCount(const std::wstring& text, decimal& count);
// A count shown in a row's cell or edit; 0 when empty or no number.
decimal RowCount(const htmlayout::dom::element& row, const wchar_t* selector);

}  // namespace transfer_scan
