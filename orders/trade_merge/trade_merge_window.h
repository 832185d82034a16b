#pragma once
// "TradeMergeWindow": joins two or more orders awaiting review into the first one
// (the smallest id), which keeps its number and takes the others' lines, amounts,
// numbers, logs and links; the others are deleted. Run modally with the address of
// the ascending id list; 1 after a merge, 2 when cancelled, refused or failed.
#include <map>
#include <string>
#include <vector>

#include "app/base/base_window_t.h"
#include "app/registry/window_classes.h"
#include "db/decimal.h"

class CTradeMergeWindow : public CBaseWindowT<std::vector<int>> {
 public:
  static const WindowClassRegistration& Registration();
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 protected:
  void OnParams(std::vector<int>& ids) override;

 private:
  struct Choices;
  void Load();
  void AddMergeOption(const char* dropdown, int value, const std::wstring& text, bool last);
  void OnSave();
  // False when an order changed since loading; the transaction is then left untouched.
  bool StillAsLoaded();
  // Steps inside the transaction; database errors reach the caller.
  void Merge(const Choices& c, decimal* allTotal);
  void MergeSameSkuLines(int mainId);
  std::wstring GiftHintAfterMerge(int shopId, const decimal& allTotal);

  std::vector<int> ids_;
  std::map<int, std::string> loadedTimes_;  // LastModifyTime of each order at loading
};
