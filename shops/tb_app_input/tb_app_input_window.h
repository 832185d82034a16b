#pragma once
// "TBAppInputWindow": keys of one shop typed by hand, labelled per platform. Opened
// with a ShopAuthInputParam: mode 1 full entry (modeless), mode 0 application keys
// only (modal; closes at once with 1 for platforms above 4). Ends with 1 after a save.
// The stored secret and session key never come back into the form: an empty input
// keeps them.
#include "app/registry/window_classes.h"

class CTBAppInputWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSave();

  int shopId_ = 0;
  int shopType_ = 0;
  bool appOnly_ = false;
  bool hasSecret_ = false, hasSession_ = false;
};
