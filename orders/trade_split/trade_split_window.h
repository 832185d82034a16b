#pragma once
// "TradeSplitWindow": splits one order awaiting review into two. Run modally with
// the address of the order's TradeID; the user sets per line the pieces that move,
// generates the new order's lines and saves both orders in one transaction (1).
#include <string>

#include "app/registry/window_classes.h"
#include "db/decimal.h"
#include "platform/htmlayout/dom.h"

class CTradeSplitWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CTradeSplitWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSplitCountLeft(const htmlayout::dom::element& he);
  void OnGenerate();
  void OnSave();
  void OnAddFlag();
  void OnReceivableChanged();

  bool ValidateSplitCounts();
  void RecomputeTotals();
  // Steps of the save that run inside its transaction; false when it stopped.
  bool SaveInTransaction(bool& enableAgain);
  void Warn(const std::wstring& text);

  int mainId_ = 0;
  int newId_ = 0;
  decimal openingGoods_, openingFavourable_, openingAll_;
  std::string loadedModifyTime_;  // the order as the window read it
  htmlayout::dom::element mainList_, newList_;
};
