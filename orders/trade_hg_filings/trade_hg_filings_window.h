#pragma once
// "TradeHgSpecMatchWindow": the customs goods filings (货品映射管理), opened in a tab
// from 订 单 > 跨境电商. Searches, filters, new and edit through TradeHgSpecNewWindow,
// binding through TradeHgSpecBindWindow, unbinding, deleting, import and export. It
// takes no parameter and returns nothing.
#include <vector>

#include "app/registry/window_classes.h"

namespace soci {
class session;
}

namespace trade_hg {

// Sets the filings unbound (BindTime the zero date) in one statement.
void UnbindFilings(soci::session& session, const std::vector<int>& recIds);
// Deletes the filings in one statement.
void DeleteFilings(soci::session& session, const std::vector<int>& recIds);

}  // namespace trade_hg

class CTradeHgSpecMatchWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CTradeHgSpecMatchWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void Bind(const json::value& filter);
  void Say(const std::wstring& text);
  std::vector<int> ChosenIds();
  void RefreshRow(int recId);

  void OnSearch();
  void OnSearchCancel();
  void OnFilter();
  void OnReset();
  void OnNew();
  void OnEdit();
  void OnBind();
  void OnUnbind();
  void OnDelete();
  void OnImport();
  void OnExport();

  htmlayout::dom::element list_;
};
