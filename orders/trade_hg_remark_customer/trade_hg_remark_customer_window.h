#pragma once
// "TradeHgRemarkCustomerkWindow": the consumer extraction rules (消费者提取策略), kept as
// the g_cfg_sys rows "trade-hg-remark-customer-<field>". Run modally from the consumer
// list without a parameter; result 1 after the rules were saved.
#include <string>
#include <utility>
#include <vector>

#include "app/registry/window_classes.h"

namespace soci {
class session;
}

namespace trade_hg {

inline constexpr const char* kRemarkRulePrefix = "trade-hg-remark-customer-";

// (field, value) pairs of the stored rules.
std::vector<std::pair<std::string, std::wstring>> LoadRemarkRules(soci::session& session);
// Every pair in one statement with its keys and values bound, in one transaction.
void SaveRemarkRules(soci::session& session, const std::vector<std::pair<std::string, std::wstring>>& rules);

}  // namespace trade_hg

class CTradeHgRemarkCustomerkWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CTradeHgRemarkCustomerkWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void Say(const std::wstring& text);
  void OnSave();
  void OnClose();
};
