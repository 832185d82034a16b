#pragma once
// "TradeHgSpecNewWindow": the customs filing editor (货品映射新建). Without a parameter
// it creates a filing; with a pointer to a filing's RecID it changes every field. The
// binding panel can bind a SKU or pack in the same save. Result 1 after a save.
#include <optional>
#include <string>

#include "app/registry/window_classes.h"
#include "db/decimal.h"

namespace soci {
class session;
}

namespace trade_hg {

// What the editor writes, in its statements' order.
struct FilingFields {
  std::wstring productId;
  int orgId = 0;
  std::wstring tariffNo, goodsName, goodsEnName;
  int hgStatus = 0, gjLock = 0;
  std::wstring hsCode, property, brand, originPlace, unit;
  decimal tax, netWeight, valueAddedTax, consumptionTax;
};

// The rate or weight typed in a field; empty counts as 0; nullopt for a text that is
// not a number.
std::optional<decimal> ParseRate(const std::wstring& text);

// Inserts a filing (bound when specId > 0); CreateTime and BindTime are the server's.
void InsertFiling(soci::session& session, const FilingFields& f, int specId);
// Updates the filing; a specId > 0 also binds it. False when no such filing exists.
bool UpdateFiling(soci::session& session, int recId, const FilingFields& f, int specId);

}  // namespace trade_hg

class CTradeHgSpecNewWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CTradeHgSpecNewWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void Say(const std::wstring& text);
  void RestoreCode(const char* field, int code);
  void OnBindSpec();
  void OnBindPack();
  void OnClearBinding();
  void OnSave();
  void OnClose();

  htmlayout::dom::element form_;
  bool editing_ = false;
  int recId_ = 0;
  int loadedSpecId_ = 0;
};
