#pragma once
// "GoodsProcessWindow" (加工新货品): runs one processing template n times, run modally by
// the template list with an int* ProcessID. Previews each line's stock before and after
// the runs, finds the largest run count, and books the run through SP_GOODS_PROCESS in
// one transaction. It stays open after a run, with the preview read again. No result.
#include "app/registry/window_classes.h"
#include "db/decimal.h"

class CGoodsProcessWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CGoodsProcessWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnMaterialWarehouse();
  void OnProductsWarehouse();
  void OnRunCount();
  void OnStart();
  void OnMaximize();

  void LoadLines();
  // Stock of every row of the table in the warehouse its select names, then the preview.
  void LoadStock(const htmlayout::dom::element& table, bool product);
  void Recompute();

  htmlayout::dom::element products_, materials_;
  int processId_ = 0;
};
