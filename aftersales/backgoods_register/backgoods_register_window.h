#pragma once
// "BackGoodsRegisteWindow" (退货预入库): registers a returned parcel before any return
// exists, with its goods picked or scanned, and stocks the goods in at once (stock-in
// type 3) in the same transaction. A main-menu tab without parameter; no result.
#include <map>
#include <string>
#include <utility>
#include <vector>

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
  // The lines and the total read again from the page.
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

  // Each line's count cell and whole pieces, kept with the total so that a scan touches
  // its own line only; read again whenever the rows are not the ones kept.
  struct KeptLine {
    htmlayout::dom::element row, count;
    long long pieces = 0;
  };
  void KeepLine(const htmlayout::dom::element& row);
  KeptLine* KeptLineOf(bool isPack, int id);
  void OnCountTyped(const htmlayout::dom::element& cell);
  void ShowTotal();

  htmlayout::dom::element list_, scanField_, totalText_, lastCodeText_;
  std::vector<KeptLine> lines_;
  std::map<std::pair<bool, int>, std::size_t> lineOf_;
  long long pieces_ = 0;
  unsigned rowsKept_ = 0;  // the list's rows when the lines were kept
};
