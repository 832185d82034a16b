#pragma once
// "GoodsProviderWindow": the SKU provider list (供货商列表), opened in a tab from the main
// menu. Every pairing of an active SKU with an active provider: searches, class, brand
// and provider trees, adding and editing through GoodsProviderNewWindow, deleting,
// importing and exporting. It takes no parameter and returns nothing.
#include <string>
#include <vector>

#include "app/registry/window_classes.h"

namespace soci {
class session;
}

namespace goods_provider {

// One pairing picked for deletion.
struct Pairing {
  int recId = 0;
  int goodsId = 0;
  std::wstring providerName;
};

// Deletes the pairings and writes one edit-log row each, in one transaction: a
// failed log write leaves every pairing in place.
void DeletePairings(soci::session& session, const std::vector<Pairing>& pairings, int operatorId);

}  // namespace goods_provider

class CGoodsProviderWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CGoodsProviderWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void Bind(const char* key, const json::value& value = json::value());
  void Refresh();
  void Say(const std::wstring& text);

  void OnSearchType();
  void OnSearch();
  void OnSearchCancel();
  bool OnClassTree(const htmlayout::dom::element& tree, void* params);
  bool OnBrandTree(const htmlayout::dom::element& tree, void* params);
  bool OnProviderTree(const htmlayout::dom::element& tree, void* params);
  void OnNew();
  void OnEdit();
  void OnDelete();
  void OnImport();
  void OnExport();

  htmlayout::dom::element list_;
};
