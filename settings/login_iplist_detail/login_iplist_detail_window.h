#pragma once
// "LoginIpDetailWindow": one allowed login address or range (int* RecID, 0 new); result
// 1 after a save. The entry and its change-log row are written in one transaction.
// Addresses are stored normalised (each part as its number), so what is listed is
// what the server compares.
#include <string>

#include "app/common/change_outcome.h"
#include "app/registry/window_classes.h"

class CLoginIpDetailWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSave();
  int recId_ = 0;
  std::wstring loadedEnd_, loadedStart_;
  int loadedBlocked_ = 0;
  change_outcome::LoadedRecord loaded_;  // the stored entry as the form shows it
};
