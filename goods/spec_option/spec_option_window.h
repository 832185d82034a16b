#pragma once
// "SpecOptionWindow" (规格字段设置): one spec option's name and number, run modally by the
// spec management window with a SpecOptionEditParams*; result 1 after a save.
#include <string>

#include "app/registry/window_classes.h"

struct SpecOptionEditParams {
  int OptionClassID = 0;
  int OptionID = 0;  // 0 for a new option
  std::wstring OptionName;
  std::wstring OptionNO;
};

namespace soci {
class session;
}

namespace spec_option {

// Whether another option of the class has the name or the number; every matching
// option is looked at, so the edited one finding itself by one field never hides
// another found by the other. Raises on database errors.
bool ClashesInClass(soci::session& s, int classId, int optionId, const std::wstring& name, const std::wstring& number);

}  // namespace spec_option

class CSpecOptionWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSave();
  void OnCancel();

  int classId_ = 0;
  int optionId_ = 0;
};
