#pragma once
// "GoodsNameWindow": renames the goods of the opener's chosen rows at once (deletes a
// text from each name, adds texts in front and behind). Run modally with the address of
// the opener's std::vector<htmlayout::dom::element> of chosen rows (rec_id: GoodsID,
// cell [field=GoodsName]: the name), copied at opening; result 1 when the names were
// written. Each goods' new name and its log row are saved together; goods saved before
// a failure keep their new names.
#include <string>
#include <vector>

#include "app/registry/window_classes.h"

namespace goods_name {

// The new name: the first occurrence of `removed` taken out (when not empty), then
// `head` and `tail` around it.
std::wstring RenamedGoods(const std::wstring& name, const std::wstring& removed, const std::wstring& head,
                          const std::wstring& tail);

}  // namespace goods_name

class CGoodsNameWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CGoodsNameWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSave();
  void OnCancel();

  std::vector<htmlayout::dom::element> rows_;
};
