#pragma once
// "ApiGoodsImportWindow" (查看未匹配货品, a dialog): a shop's downloaded platform items that
// are not or only partly matched, with the SKUs of the clicked item, searched by title
// or merchant code. Parameter: a pointer to a shop id (int) that locks the shop, or
// none.
#include <string>

#include "app/registry/window_classes.h"
#include "platform/htmlayout/value.h"

class CApiGoodsImportWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CApiGoodsImportWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // A search's record key and pattern, or the refusal. The keyword is trimmed and its
  // "%" and "_" stay wildcards.
  struct Search {
    const char* key = nullptr;
    std::wstring pattern;
    const wchar_t* refusal = nullptr;
  };
  static Search BuildSearch(int type, const std::wstring& typed);

 private:
  void BindAll();
  bool OnShopChanged(const htmlayout::dom::element& he, void* params);
  bool OnGoodsClick(const htmlayout::dom::element& he, void* params);
  void OnSearch();
  void OnSearchCancel();
  void OnBack();

  int shopId_ = 0;
  htmlayout::dom::element goods_, specs_;
};
