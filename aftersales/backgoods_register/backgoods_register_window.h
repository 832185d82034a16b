#pragma once
// "BackGoodsRegisteWindow" (退货预入库): registers a returned parcel before any return
// exists, with its goods picked or scanned, and stocks the goods in at once (stock-in
// type 3) in the same transaction. A main-menu tab without parameter; no result.
#include <string>

#include "app/base/base_window.h"
#include "app/registry/window_classes.h"
#include "db/decimal.h"

namespace backgoods_register {

// A line's count as the total counts it: the integer part of a decimal text, 0 for an
// empty cell or one that is no number.
long long WholePieces(const std::wstring& text);
// A count cell as it is stored: 0 when empty; false for a text that is no decimal.
bool StoredCount(const std::wstring& text, decimal& out);

}  // namespace backgoods_register

class CBackGoodsRegisteWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CBackGoodsRegisteWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // Adds a line for the SKU (or the pack, by its GoodsID) or counts its line up by one.
  void AddParcelLine(int id, bool isPack);
  void RecountParcelGoods();

 private:
  void OnAddGoods();
  void OnAddFitGoods();
  void OnDeleteLine();
  void OnScan();
  void OnSave();
  void OnNewFlag();
  void OnCancel();
  void LockRegisterForm();
  void ResetRegisterForm();
  // False with the message shown when the save did not store the parcel.
  bool SaveParcel();

  htmlayout::dom::element list_;
};
