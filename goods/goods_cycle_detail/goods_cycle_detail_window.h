#pragma once
// The cycle goods editor "GoodsCycleDetailWindow" (周期货品信息), run modally by the
// archive: no parameter for a new record, else an int* with the CycleID to edit. Ends
// with 1 after a save, 2 when closed or when an edit found nothing to write. The goods
// of each period come from "GoodsCycleAddWindow" as rows and are written here, with the
// record, in one transaction.
#include <string>
#include <vector>

#include "app/registry/window_classes.h"
#include "goods/common/cycle_periods.h"

namespace goods_cycle {

// One captioned input as the change log compares it.
struct CycleInput {
  std::wstring label;
  bool password = false;
  std::wstring before, now;
};

// The change text of an edit: one entry per input whose text changed, in page order,
// "label从\"old\"修改为\"new\";  "; a password names only its label.
std::wstring CycleChangeText(const std::vector<CycleInput>& inputs);

}  // namespace goods_cycle

class CGoodsCycleDetailWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void Say(const std::wstring& text);
  void ShowRow(const char* id, bool show);
  void FillSendDays();
  void LoadRecord();
  void RecordOpeningValues();
  std::vector<goods_cycle::CycleInput> Inputs() const;
  void OnGoodsType();
  void OnFrequencyType();
  void OnSelectGoods();
  void OnSelectPack();
  void OnPeriods();
  void OnSave();
  void OnCancel();
  // The writing part of the save, inside its transaction; false when a check refused.
  // `stale`: the record has log lines it did not have when it was opened; nothing written.
  bool SaveInTransaction(int goodsType, int frequencyType, int specId, int goodsCount, int frequency, int sendDate,
                         bool& stale);
  // The record's log lines: counted at opening, counted again locked when it is saved.
  static long long LogLines(int cycleId);

  int cycleId_ = 0;
  int openedGoodsType_ = 0;
  long long loadedLogLines_ = 0;
  long long savedLogLines_ = 0;  // the log lines after the last save, in its transaction
  int savedCycleId_ = 0;
  int bclick_ = 0;
  goods_cycle::CyclePeriodRows rows_;
};
