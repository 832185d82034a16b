#pragma once
// "TownAliasWindow": the name a logistics company uses for a district (or for a city
// without districts), edited one region at a time on the local region tree; the
// whole table is imported from and exported to a workbook. Opened from the settings
// menu without a parameter.
#include <string>

#include "app/registry/window_classes.h"

class CTownAliasWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  struct Region {
    std::wstring province, city, district;
  };
  // The region an option stands for: a district, or a city without districts; false
  // for any other option.
  static bool RegionOf(const htmlayout::dom::element& option, Region& out);

 private:
  void OnRegionSelected(const htmlayout::dom::element& tree);
  void OnCompanyChanged();
  void OnSave();
  void OnImport();
  void OnExport();
  // Reads the alias of the region for the chosen company into the edit.
  void ShowAlias(const Region& region);

  std::wstring remembered_;
};
