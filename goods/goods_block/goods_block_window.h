#pragma once
// The blocked goods and blocked SKU windows (停用货品档案 from the archive's 已停用, 停用单品
// from the SKU list's 已停用): one family whose differences are a table. Both list what is
// blocked, search it, export it and put the ticked rows back into use. They end their run
// with 1 when a row was restored (the opener refreshes), else 2.
#include <string>
#include <vector>

#include "app/registry/window_classes.h"

namespace soci {
class session;
}

namespace goods_block {

// Puts the goods back into use with its log row, in one transaction. Raises.
void RestoreGoods(soci::session& session, int goodsId, int operatorId);

// The state a SKU restore looks at, read inside its transaction.
struct SpecRestoreCheck {
  int activeSpecs = 0;     // active SKUs of the goods now
  bool goodsBlocked = true;  // the goods row is blocked (or gone)
};
SpecRestoreCheck ReadSpecRestoreCheck(soci::session& session, int goodsId);
// Puts the SKU back into use with its log row, and marks the goods multi-SKU when
// `makeMulti`, in one transaction; refused (false, nothing changed) when the goods is
// blocked by then. Raises on a database failure.
bool RestoreSpec(soci::session& session, int specId, int goodsId, bool makeMulti, int operatorId);
// bBlockUp of the goods (of the SKU when `spec`) as stored; 1 when there is no such row:
// what a restore whose reply was lost is read back by.
long long BlockedFlag(soci::session& session, int id, bool spec);

struct BlockedKind;

}  // namespace goods_block

// What both windows do, driven by their kind's table.
class CBlockedListWindow : public CBaseWindow {
 public:
  explicit CBlockedListWindow(const goods_block::BlockedKind& kind) : kind_(kind) {}
  ~CBlockedListWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;
  bool OnMessage(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) override;

 protected:
  void Bind(const char* key, std::vector<json::value> values = {});
  void OnSearch();
  void OnSearchCancel();
  void OnSearchMode();
  void OnWarehouse();
  void OnProvider();
  bool OnClassTree(const htmlayout::dom::element& he, void* params);
  bool OnBrandTree(const htmlayout::dom::element& he, void* params);
  void OnExport();
  virtual void OnRestore() = 0;

  const goods_block::BlockedKind& kind_;
  htmlayout::dom::element list_;
  bool restored_ = false;
};

class CGoodsBlockWindow : public CBlockedListWindow {
 public:
  static const WindowClassRegistration& Registration();
  CGoodsBlockWindow();
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnRestore() override;
  bool OnMenuSetup(const htmlayout::dom::element& he, void* params);
  bool OnMenuTick(const htmlayout::dom::element& he, void* params);
  htmlayout::dom::element menuRow_;
};

class CGoodsSpecBlockWindow : public CBlockedListWindow {
 public:
  static const WindowClassRegistration& Registration();
  CGoodsSpecBlockWindow();

 private:
  void OnRestore() override;
};
