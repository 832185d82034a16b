#pragma once
// "MemberLevelWindows": one member level (int* LevelID, none for a new level), run
// modally by the catalogue window's member level page; 1 after a save. The name is
// stored trimmed and must be unique; the discount factor is never 0.
#include "app/common/change_outcome.h"
#include "app/registry/window_classes.h"

class CMemberLevelWindows : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CMemberLevelWindows() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSave();

  htmlayout::dom::element form_;
  int levelId_ = 0;
  change_outcome::LoadedRecord loaded_;  // the stored level as the form shows it
};
