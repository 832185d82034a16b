#pragma once
// "StockOutWindow": writes a new stock-out document of the kind "其它出库" (a tab of the
// main window, no parameter) or edits an unchecked one (run modally with the address of
// an int holding its StockoutID). A saved edit ends the run with 1; a document refused
// at opening ends it with 2.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"
#include "db/decimal.h"
#include "stock/common/document_saves.h"

namespace soci {
class session;
}
class CTransactionGuard;

class CStockOutWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CStockOutWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // One SKU or pack into the list, or one more of it.
  void AddGoodsRow(bool pack, int goodsId, int specId);
  void RefreshStockColumn();
  void ApplySnMode(bool resetCounts);
  void ScanSnCode(int specId, const std::wstring& code);
  bool RemoveSnCodes(int specId);

 private:
  struct PageLine {
    htmlayout::dom::element row;
    int SpecID = 0;
    bool bFit = false;
    int GoodsID = 0;
    decimal GoodsCount;
    std::wstring Remark;
  };

  bool OpenDocument(int id);
  void OnClear();
  void OnDelete();
  void OnSelectCause();
  void OnNumberRemarks();
  void OnImport();
  std::wstring ImportStockoutRow(const std::map<std::wstring, std::wstring>& row);
  void OnReferCountSheets();
  void OnScan();
  void OnAddSpecs();
  void OnAddPacks();
  bool OnCountFocus(const htmlayout::dom::element& edit, void* params);
  bool OnLineDoubleClick(const htmlayout::dom::element& list, void* params);
  void MakeCurrentSnGoods(const htmlayout::dom::element& line);
  void OnSnModeSwitched();
  void OnRemoveSelectedSn();
  void OnSave();
  bool Save();
  // True when the committed document still has to be pushed to its outsourced warehouse.
  bool SaveNew(soci::session& s, const std::vector<PageLine>& lines, stock_saves::SentDocument& sent);
  void SaveEdit(soci::session& s, const std::vector<PageLine>& lines, stock_saves::SentDocument& sent);
  // The document's lines, a pack as its members; counted into `sent`.
  static void WriteLines(int stockoutId, const std::vector<PageLine>& lines, stock_saves::SentDocument& sent);
  void PushToOuterWarehouse(int stockoutId, const std::wstring& told);
  void ClearAfterSave();

  std::vector<htmlayout::dom::element> Lines() const;
  std::vector<htmlayout::dom::element> SnRows() const;
  htmlayout::dom::element LineOf(int specId) const;
  decimal StockOf(const htmlayout::dom::element& line);

  int stockoutId_ = 0;
  int warehouse_ = 0;
  bool snMode_ = false;
  int snGoods_ = 0;
  long long loadedSnCount_ = 0;
  long long loadedLogId_ = 0;          // the edited document's newest log line at opening
  stock_saves::SentDocument unresolved_;  // a new document whose save has an unknown outcome
  htmlayout::dom::element specList_;
  htmlayout::dom::element snList_;
};
