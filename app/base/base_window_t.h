#pragma once
// The base of windows opened with a typed parameter block: the block is handed to
// OnParams once the page is loaded. The pointer is kept, but only a modal opener
// keeps the block alive past creation; modeless windows read it in OnParams only.
#include "app/base/base_window.h"

template <class Params>
class CBaseWindowT : public CBaseWindow {
 public:
  void OnCreate(void* param) override {
    CBaseWindow::OnCreate(param);
    params_ = static_cast<Params*>(param);
    if (params_) OnParams(*params_);
  }

 protected:
  virtual void OnParams(Params& params) {}
  Params* params_ = nullptr;
};
