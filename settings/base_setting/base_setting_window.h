#pragma once
// "BaseSettingWindow": the catalogues of warehouses (Type 1), shops (2), providers
// (3) and logistics companies (4). Parameter: a value map {Type, bGetData}. With
// bGetData 1 a double click on a row picks it: its id goes to the map's
// "OperationID" and the window ends with 1. Otherwise a double click opens the
// row's editor. Providers can be added here first, so a picker can offer a new one;
// warehouses, shops and logistics companies are added through their editors (given
// the id 0). Logistics companies lead on to their waybill templates, warehouses to
// the address-to-warehouse rules.
#include "app/registry/window_classes.h"

class CBaseSeting : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnRowDoubleClick(const htmlayout::dom::element& row);
  void OnAdd();
  void OnNew();
  void OnTemplates();
  void OnLogisticAuthorize();
  void OnWarehouseAdr();
  bool OnRowClick(const htmlayout::dom::element& row);
  void Reload();

  json::value* map_ = nullptr;
  int type_ = 0;
  bool pick_ = false;
};
