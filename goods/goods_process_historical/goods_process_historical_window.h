#pragma once
// "GoodsProcessHistoricalWindow": the processing history (加工历史), run modally by the
// processing-rules window without a parameter. Lists the runs with their products and
// materials, opens a run's stock documents and cancels a completed run. Returns nothing.
#include <optional>
#include <string>

#include "app/registry/window_classes.h"

namespace soci {
class session;
}

namespace goods_process {

// Takes back the run's stock-in, then its stock-out (each by its state: not yet
// checked is cancelled, checked is written off, any other state or a missing
// document is left alone) and marks the run cancelled, in one transaction. The
// refusal text when a document could not be taken back (nothing changed then);
// database failures raise, also rolling everything back.
std::optional<std::wstring> CancelRun(soci::session& session, int runId, int operatorId);

}  // namespace goods_process

class CGoodsProcessHistoricalWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CGoodsProcessHistoricalWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  bool OnRunClick(const htmlayout::dom::element& list, void* params);
  void OnExport();
  bool OnMenuOpening(const htmlayout::dom::element& menu, void* params);
  void OnCancelRun();
  void OnSearch();
  void OnSearchCancel();
  void OnShowStockout();
  void OnShowStockin();
  int CheckedRunId() const;

  htmlayout::dom::element runs_, products_, materials_;
  // The run taken when the context menu opened, as it was then: a refresh replaces
  // the row elements, and the user may check another row before choosing an item.
  struct TakenRun {
    int id = 0;
    int status = -1;
  };
  std::optional<TakenRun> taken_;
};
