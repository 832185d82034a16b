#pragma once
// "GoodsOuterSnCodeWindow" (仓储SN码管理): the warehouse SN codes with a state tree and
// six searches, the documents and the log of the ticked code, the document of a
// row opened by its kind, export, and the return-to-factory/lost dialog. A tab of the
// main window; no parameter, no result.
#include <string>

#include "app/registry/window_classes.h"
#include "db/sql/sql_filter.h"

class CGoodsOuterSnCodeWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CGoodsOuterSnCodeWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void Bind(const db::SqlFilter& filter);
  void ShowBottom();

  void OnSearch();
  void OnSearchCancel();
  bool OnStatus(const htmlayout::dom::element& he, void* prm);
  void OnRowClick();
  bool OnBottomTab(const htmlayout::dom::element& he, void* prm);
  bool OnOpenDocument(const htmlayout::dom::element& he, void* prm);
  void OnExport();
  void OnBackLoseEmpty();
  void OnBackLoseTicked();

  htmlayout::dom::element list_, io_, log_;
  std::wstring tab_ = L"tab_sncode_io";
};

namespace goods_outer_sncode {
// The condition of a search mode, the text always bound; empty for an unknown mode.
db::SqlFilter SearchFilter(int mode, const std::wstring& text);
}  // namespace goods_outer_sncode
