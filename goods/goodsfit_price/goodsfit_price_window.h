#pragma once
// "GoodsFitPriceWindow": prices of the opener's chosen packs (std::vector<element>*,
// rec_id the pack's GoodsID, copied at creation) refreshed from their members' prices
// by the server in one call. Result 1 after a refresh that ran; the packs the server
// refused are listed then.
#include <cstddef>
#include <vector>

#include "app/base/base_window.h"
#include "app/registry/window_classes.h"

namespace goodsfit_price {

constexpr std::size_t kMaxPacks = 500;
// The opener's check of the chosen packs: the message refusing them, or nullptr.
const wchar_t* SelectionProblem(std::size_t chosen);

}  // namespace goodsfit_price

class CGoodsFitPriceWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  bool OnSave(const htmlayout::dom::element& he);
  bool OnCancel(const htmlayout::dom::element& he);

  std::vector<htmlayout::dom::element> rows_;
};
