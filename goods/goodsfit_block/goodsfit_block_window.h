#pragma once
// The blocked combination packs "GoodsFitBlockWindow" (停用组合装, modal, no parameter):
// blocked packs by search with the clicked pack's members and stock, exports, and the
// restore of the ticked packs. Result 1 when a pack was restored.
#include <string>
#include <vector>

#include "app/registry/window_classes.h"

namespace goods_fit_block {

// "%" + text + "%": blanks stay blanks; the user's "%" and "_" stay wildcards and a
// backslash is doubled, since the server's LIKE takes it as its escape character.
std::string ContainsPattern(const std::wstring& text);

}  // namespace goods_fit_block

class CGoodsFitBlockWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CGoodsFitBlockWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;
  // The frame's close ends the run with 1 once a pack was restored.
  bool OnMessage(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) override;

 private:
  void BindAll();
  void ShowMembers();
  void OnSearch();
  void OnSearchCancel();
  bool OnRowClick(const htmlayout::dom::element& he, void* params);
  void OnWarehouse();
  void OnRestore();
  void OnExport();
  void OnExportMembers();

  htmlayout::dom::element list_, detail_;
  int current_ = 0;
  bool restored_ = false;
};
