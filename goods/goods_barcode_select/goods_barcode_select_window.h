#pragma once
// "BarCodeSelectWindow": which goods a scanned code meant when several share it. Run
// modally with the address of the std::vector<json::value> of candidate hits (maps of
// SpecID, bFit, GoodsCount, bSNCode, ...); a double-click or Enter on a row leaves only
// that candidate, untouched, in the vector and ends with 1; closing gives 2 and leaves
// the vector as it was.
#include <vector>

#include "app/registry/window_classes.h"
#include "platform/htmlayout/value.h"

class CBarCodeSelectWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CBarCodeSelectWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  bool OnPick(const htmlayout::dom::element& list, void* params);
  void AddCandidate(std::size_t index);

  std::vector<json::value>* hits_ = nullptr;
  htmlayout::dom::element list_;
};
