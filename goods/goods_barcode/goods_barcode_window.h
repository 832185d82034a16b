#pragma once
// "GoodsBarCodeWindow" (货品条码): the barcodes of SKUs and packs beyond their merchant
// codes, opened in a tab from the main menu without parameter. Searches, duplicated
// barcodes, adding and changing through GoodsBarCodeNewWindow, deleting, import and
// export. It returns nothing.
#include <string>
#include <vector>

#include "app/registry/window_classes.h"

namespace soci {
class session;
}

namespace goods_barcode {

// The statement key of a search mode (1-6) and whether its text becomes a LIKE
// pattern; nullptr for any other mode.
const char* SearchKey(int mode, bool* likePattern);

// Deletes the barcode rows in one statement; nothing for an empty list.
void DeleteBarcodes(soci::session& session, const std::vector<int>& recIds);

}  // namespace goods_barcode

class CGoodsBarCodeWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CGoodsBarCodeWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void Bind(const char* key, const json::value& value = json::value());
  void Refresh();
  void Say(const std::wstring& text);

  void OnSearch();
  void OnSearchCancel();
  void OnDuplicates();
  void OnNew();
  void OnChange();
  void OnDelete();
  void OnImport();
  void OnExport();

  htmlayout::dom::element list_;
};
