/*
 * Edits a set of key and value rules kept in g_cfg_sys through a page whose controls name their
 * rule in a field attribute. Opening the window reads the stored rows, cuts off the key prefix and
 * puts each value into the control with that name; saving goes the other way. The page therefore
 * decides which rules exist, apart from the fields that the checks in OnSave name. Loading and
 * saving each open their own connection, and a save checks its input before it reaches the
 * database.
 */
#include "orders/trade_hg_remark_customer/trade_hg_remark_customer_window.h"

#include <soci/soci.h>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/sql_filter.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"

using htmlayout::dom::element;

namespace trade_hg {

std::vector<std::pair<std::string, std::wstring>> LoadRemarkRules(soci::session& session) {
  std::vector<std::pair<std::string, std::wstring>> out;
  const std::string prefix = kRemarkRulePrefix;
  // The pattern is the escaped prefix followed by "%", so the prefix is matched literally and only
  // its end is open.
  ForEachRow("SELECT CfgKey, CfgValue FROM g_cfg_sys WHERE CfgKey LIKE ?", session,
             [&](const soci::row& r) {
               const std::string key = db::CellText(r, 0);
               // The key "trade-hg-remark-customer-AccountPre" becomes the field "AccountPre". A
               // key that is just the prefix has no field name and is skipped.
               if (key.size() > prefix.size())
                 out.emplace_back(key.substr(prefix.size()), qv::Utf8ToWide(db::CellText(r, 1)));
               return true;
             },
             {db::SqlValue(db::SqlFilter::EscapeLike(prefix) + "%")});
  return out;
}

void SaveRemarkRules(soci::session& session, const std::vector<std::pair<std::string, std::wstring>>& rules) {
  // Without rules the statement would end after VALUES and be a syntax error.
  if (rules.empty()) return;
  std::string sql = "REPLACE INTO g_cfg_sys(CfgKey, CfgValue) VALUES ";
  db::SqlValues values;
  // Two rules give "(?, ?), (?, ?)". The values are pushed in the same pass as key, then value, so
  // their order matches the placeholders. REPLACE overwrites a row with the same unique key;
  // stored rules that are not in the list stay as they are.
  for (std::size_t i = 0; i < rules.size(); ++i) {
    sql += i ? ", (?, ?)" : "(?, ?)";
    values.push_back(std::string(kRemarkRulePrefix) + rules[i].first);
    values.push_back(rules[i].second);
  }
  CTransactionGuard guard(&session);
  ExecuteWithValues(session, sql, values);
  // Reached only when the statement did not throw, so a failed save is not committed.
  guard.Commit();
}

}  // namespace trade_hg

const WindowClassRegistration& CTradeHgRemarkCustomerkWindow::Registration() {
  static const WindowClassRegistration r{"TradeHgRemarkCustomerkWindow",
                                         "CTradeHgRemarkCustomerkWindow",
                                         L"trade/trade_hg/trade_hg_remark_customer.html",
                                         L"消费者提取策略",
                                         600,
                                         500,
                                         0x12000000,
                                         0x52000000,
                                         0x80000};
  return r;
}

CTradeHgRemarkCustomerkWindow::~CTradeHgRemarkCustomerkWindow() = default;

void CTradeHgRemarkCustomerkWindow::OnCreate(void*) {
  try {
    // The rules come back as a vector by value, so the loop does not need the connection that read
    // them.
    for (const auto& [field, value] : trade_hg::LoadRemarkRules(*CreateDbConnection())) {
      const element e = FindCtrl(this, ("[field=\"" + field + "\"]").c_str());
      // A stored rule whose control is no longer on the page is passed over without an error.
      if (!e) continue;
      // Checkboxes are stored as "1" or "0" by OnSave; anything other than exactly "1" shows as
      // unchecked.
      if (e.get_ctl_type() == htmlayout::CTL_CHECKBOX)
        e.set_value(json::value(value == L"1"));
      else
        e.set_value(json::value(value));
    }
  } catch (const std::exception& e) {
    Say(L"加载提取策略失败!" + db::ErrorMessageW(e));
  }
}

bool CTradeHgRemarkCustomerkWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CTradeHgRemarkCustomerkWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_cancel", BUTTON_CLICK, &W::OnClose),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// Brings the focus back to this window once the message has been dealt with.
void CTradeHgRemarkCustomerkWindow::Say(const std::wstring& text) {
  ShowMessage(false, text, hwnd());
  win::SetFocus(hwnd());
}

// Checks, collects and saves in that order. Each failed check returns before SaveRemarkRules, so a
// refused save writes nothing and the window stays open with the input.
void CTradeHgRemarkCustomerkWindow::OnSave() {
  const bool useAccount = GetCtrlBool(this, "[field=bUseAccount]", false);
  const bool useIdNum = GetCtrlBool(this, "[field=bUseIDNum]", false);
  auto text = [this](const char* field) { return GetCtrlText(this, field, L""); };
  if (useAccount && (text("[field=AccountPre]").empty() || text("[field=AccountTail]").empty()))
    return Say(L"账号提取的前后缀不能为空!");
  if (useIdNum && (text("[field=NameTail]").empty() || text("[field=IDNumTail]").empty()))
    return Say(L"姓名和身份证提取后缀不能为空!");
  // The name prefix may be empty only while account extraction is on. With bUseIDNum on,
  // bUseAccount off and an empty NamePre the save stops here.
  if (useIdNum && !useAccount && text("[field=NamePre]").empty())
    return Say(L"未提取账号前提下,姓名提取前缀不能为空!");
  std::vector<std::pair<std::string, std::wstring>> rules;
  // Takes whatever controls carry a field attribute, so a rule added to the page is stored without
  // a change here. Unchecked boxes are written too, as "0", which overwrites an earlier "1".
  for (const element& e : root().select_all(L"[field]")) {
    const std::string field = qv::WideToUtf8(e.get_attribute(L"field", L""));
    if (field.empty()) continue;
    std::wstring value;
    if (e.get_ctl_type() == htmlayout::CTL_CHECKBOX)
      value = e.get_state(htmlayout::STATE_CHECKED) ? L"1" : L"0";
    else
      value = ElementValueText(e, L"");
    // Counts wide characters: 100 pass and 101 stop the save, also for rules gathered before this
    // one.
    if (value.size() > 100) return Say(L"提取设置的前后缀字符串过长!");
    rules.emplace_back(field, value);
  }
  try {
    trade_hg::SaveRemarkRules(*CreateDbConnection(), rules);
  } catch (const std::exception& e) {
    return Say(L"消费者提取策略设置失败:" + db::ErrorMessageW(e));
  }
  // The result 1 tells the opener that the rules were stored; a failed save has already returned
  // above.
  CloseWithResult(this, 1);
}

// As the frame's close button: the modal run's default result.
void CTradeHgRemarkCustomerkWindow::OnClose() {
  // Posted rather than sent, so this handler finishes before the close message is processed.
  win::PostMessageW(hwnd(), win::WM_CLOSE, 0, 0);
}

QV_REGISTER_WINDOW(CTradeHgRemarkCustomerkWindow);
