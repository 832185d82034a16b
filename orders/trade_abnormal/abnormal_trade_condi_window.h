#pragma once
// "AbnormalTradeCondiWindow": turns bounds of gross profit, postage and amount into
// the condition that finds orders outside them. Run modally with a std::wstring*;
// on result 1 it holds " AND ( FALSE ... ) " groups made only of parsed numbers and
// fixed words, so the caller may add it to a filter as code.
#include <string>

#include "app/registry/window_classes.h"

class CAbnormalTradeCondiWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSave();
  void OnCancel();

  std::wstring* condition_ = nullptr;
};
