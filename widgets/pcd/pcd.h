#pragma once
// Province, city and district drop-downs of an address form, filled from the
// workstation's region tables (no server request). One behavior object serves every
// container; it keeps no state.
#include "platform/htmlayout/events.h"

namespace htmlayout {

class pcd_behavior : public behavior {
 public:
  pcd_behavior();
  void attached(dom::element he) override;
  bool handle_event(dom::element he, BEHAVIOR_EVENT_PARAMS& p) override;
  bool handle_method_call(dom::element he, METHOD_PARAMS& p) override;

  static void ProvinceChanged(const dom::element& container, const dom::element& provinceList);
  static void CityChanged(const dom::element& container, const dom::element& cityList);
  static void ProvinceSetByText(const dom::element& container, const std::wstring& text);
  static void CitySetByText(const dom::element& container, const std::wstring& text);
};

}  // namespace htmlayout
