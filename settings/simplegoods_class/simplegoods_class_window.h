#pragma once
// "SimpleGoodsClassWindow": one goods summary group (name and whether its conditions are
// joined by "and" or "or"). Run modally with an int* holding the group's ClassID, or
// none / 0 for a new group; result 1 after a save. The name is kept as entered and must
// be unique among the groups, also when a group is renamed. A save whose reply is lost
// is never sent again: what the server kept is read back.
#include "app/common/change_outcome.h"
#include "app/registry/window_classes.h"

class CSimpleGoodsClassWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CSimpleGoodsClassWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSave();
  void OnCancel();

  int classId_ = 0;
  change_outcome::LoadedRecord loaded_;  // the stored group as the form shows it
};
