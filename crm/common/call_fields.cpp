#include "crm/common/call_fields.h"

#include <soci/soci.h>

#include <stdexcept>
#include <vector>

#include "app/common/change_outcome.h"
#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "crm/common/checked_call.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/value.h"

using htmlayout::dom::element;

namespace call_fields {

std::wstring ShownText(const element& e) {
  if (e.get_attribute(L"type", L"") != L"select-dropdown") return ElementValueText(e, L"");
  const element caption = e.find_first(L":root > caption");
  return caption ? caption.text() : std::wstring();
}

void KeepLoadedFieldValues(const element& container) {
  if (!container) return;
  for (const element& e : container.select_all(L"[field]")) {
    const element parent = e.parent();
    const element label = parent ? parent.find_first(L":root > div") : element();
    std::wstring caption = label ? label.text() : std::wstring();
    if (!caption.empty()) caption.pop_back();
    e.set_attribute(L"ct", caption);
    e.set_attribute(L"orig_value", ShownText(e));
  }
}

bool DescribeFieldChanges(const element& container, std::wstring& out) {
  if (!container) return false;
  bool changed = false;
  for (const element& w : container.select_all(L"widget[field][ct]")) {
    const std::wstring type = w.get_attribute(L"type", L"");
    if (type != L"select-dropdown" && type != L"date") continue;
    const std::wstring now = ShownText(w);
    const std::wstring was = w.get_attribute(L"orig_value", L"");
    if (now == was) continue;
    out += w.get_attribute(L"ct", L"") + L"从\"" + was + L"\"修改为\"" + now + L"\";  ";
    changed = true;
  }
  return changed;
}

namespace {

void ShowConfiguredSlot(const element& widget, const std::wstring& name, const std::wstring& option, long long optionId) {
  const element slot = widget.parent();
  if (const element label = slot.find_first(L":root > div")) label.set_text(name + L":");
  slot.set_style_attribute(L"display", L"block");
  if (const element popup = widget.find_first(L":root > popup")) {
    // The option's text is set as text: a name of the configuration never becomes markup.
    element o = element::create(*popup.document(), L"option", option);
    o.set_attribute(L"value", std::to_wstring(optionId));
    popup.append(o);
  }
}

}  // namespace

int LayOutConfiguredFields(const element& header, std::initializer_list<element> callPanes,
                           const element& customerPane) {
  const std::vector<element> panes(callPanes);
  int calls = 0;
  ForEachServerRow(
      "SELECT cf.UdfID, cf.UdfName, cf.UdfClass, IFNULL(co.OptionValue, '') AS OptionValue, "
      "IFNULL(OptionValueID, -100) AS OptionValueID FROM g_cfg_user_defined_field cf LEFT JOIN "
      "g_cfg_udf_option_value co ON cf.UdfID=co.UdfID WHERE cf.UdfClass IN (1,4) AND bUsed=1",
      [&](const soci::row& r) {
        const int udfId = static_cast<int>(db::CellInt(r, 0));
        const std::wstring name = qv::Utf8ToWide(db::CellText(r, 1));
        const int udfClass = static_cast<int>(db::CellInt(r, 2));
        const std::wstring option = qv::Utf8ToWide(db::CellText(r, 3));
        const long long optionId = db::CellInt(r, 4);
        const int n = udfId % 100;
        if (udfClass == 4 && n >= 1 && n <= 20 && !panes.empty()) {
          const std::string sel = "[field='Reserve" + std::to_string(n) + "']";
          if (!FindElem(panes.front(), sel)) return true;
          SetElemText(header, "[hf='Reserve" + std::to_string(n) + "']", name);
          for (const element& pane : panes)
            if (const element widget = FindElem(pane, sel)) ShowConfiguredSlot(widget, name, option, optionId);
          ++calls;
        } else if (udfClass == 1 && n >= 1 && n <= 6) {
          if (const element widget = FindElem(customerPane, "[field='UserDefineField" + std::to_string(n) + "']"))
            ShowConfiguredSlot(widget, name, option, optionId);
        }
        return true;
      });
  return calls;
}

namespace {
constexpr wchar_t kLoadedCustomer[] = L"loaded_customer";

// The columns the pane's update writes, joined (a null apart from an empty text).
std::wstring CustomerCells(int customerId, bool lock) {
  std::wstring cells;
  ForEachServerRow(
      std::string("SELECT bBlack, CustomerName, sex, BirthDay, EMail, QQ, age, Remark, UserDefineField1, "
                  "UserDefineField2, UserDefineField3, UserDefineField4, UserDefineField5, "
                  "UserDefineField6 FROM g_customer_customerlist WHERE CustomerID=:CustomerID") +
          (lock ? " FOR UPDATE" : ""),
      [&](const soci::row& r) {
        for (std::size_t i = 0; i < r.size(); ++i)
          cells += (r.get_indicator(i) == soci::i_null ? L"\x01" : qv::Utf8ToWide(db::CellText(r, i))) +
                   std::wstring(1, L'\x1f');
        return false;
      },
      {customerId});
  return cells;
}
}  // namespace

void KeepLinkedCustomer(const element& pane, int customerId) {
  if (!pane) return;
  pane.remove_attribute(kLoadedCustomer);
  if (customerId < 1) return;
  try {
    pane.set_attribute(kLoadedCustomer, CustomerCells(customerId, false));
  } catch (const std::exception&) {
    // Nothing kept: the save then writes as before, unchecked.
  }
}

void SaveLinkedCustomer(const element& pane, win::HWND owner) {
  const int customerId = GetElemInt(pane, "[field='CustomerID']", 0);
  if (customerId <= 0) return ShowMessage(true, L"当前没有关联的客户!", owner);
  const wchar_t* kept = pane.get_attribute(kLoadedCustomer);
  const std::wstring loaded = kept ? kept : L"";
  bool changed = false;
  const db::GuardedResult r = db::GuardedChange(
      "linked customer save",
      [&] {
        changed = false;
        CTransactionGuard guard(CreateDbConnection());
        changed = kept && CustomerCells(customerId, true) != loaded;
        if (changed) return;
        json::value answer;
        pane.xcall("update", {json::value("crm_callcenter_update_customerinfo")}, &answer);
        // A lost connection is raised as a lost reply, so it is read back below.
        if (answer.is_map() && !answer.get_item("code").is_undefined())
          change_outcome::RaiseOnFormFailure(answer);
        guard.Commit();
      },
      // Stored: the customer is no longer the one the pane read.
      [&] { return kept && CustomerCells(customerId, false) != loaded; });
  if (r.outcome == db::GuardedOutcome::kDone && !r.readBack && changed)
    return ShowMessage(true, L"客户资料已经被系统或者其它人员修改，请重新打开后再修改！", owner);
  switch (r.outcome) {
    case db::GuardedOutcome::kDone:
      KeepLinkedCustomer(pane, customerId);
      return ShowMessage(true, r.readBack ? L"网络中断，已重新连接并核对：保存成功!" : L"保存成功!", owner);
    case db::GuardedOutcome::kFailed:
      if (r.reconnectFailed) return;
      return ShowMessage(
          true, r.readBack ? L"网络中断，客户资料未保存，已重新连接，请重新保存" : L"网络错误，请重试",
          owner);
    default:
      if (!r.reconnectFailed) ShowMessage(true, change_outcome::kUnknown, owner);
      // Read again before anything is saved over it.
      KeepLinkedCustomer(pane, customerId);
      return;
  }
}

}  // namespace call_fields
