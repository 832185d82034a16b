/*
 * Fills the page's controls from the stored review conditions, checks them when the save button is
 * clicked and writes back only what changed. OnCreate first keeps the page's own values, then Load
 * puts the database rows over them and records the result as the originals. OnSave must run
 * CheckConditions before it collects the changes, because that check also moves the four
 * multi-choice lists into the key fields that are saved. The working state lives in the page
 * itself, as control values, recorded originals and "changed" marks.
 */
#include "settings/sys_config_auto_check/sys_config_auto_check_window.h"

#include <exception>
#include <string>
#include <vector>

#include <soci/soci.h>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/decimal.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/system_log.h"
#include "settings/common/settings_form.h"
#include "settings/sys_config/sys_config_window.h"

using htmlayout::dom::element;

namespace {

constexpr wchar_t kAutoCheckCaption[] = L"雀洛管理系统";

// Each row names a list's caption, the list and the field that holds its setting. The order must
// match kEmptyListQuestions, which CheckConditions reads with the same index.
const settings_form::MultiChoice kAutoCheckLists[] = {
    {L"#sel_shoplist>caption", L"#sel_shoplist", L"[key=trade_auto_check_shoplist]"},
    {L"#sel_logisticlist>caption", L"#sel_logisticlist", L"[key=trade_auto_check_logisticlist]"},
    {L"#sel_warehouselist>caption", L"#sel_warehouselist", L"[key=trade_auto_check_warehouselist]"},
    {L"#sel_tradefrom>caption", L"#sel_tradefrom", L"[key=trade_auto_check_tradefrom]"},
};
const wchar_t* const kEmptyListQuestions[] = {
    L"确定要不选择店铺？\n不选择店铺的情况下自动审核将不会生效",
    L"确定要不选择物流？\n不选择物流的情况下自动审核将不会生效",
    L"确定要不选择仓库？\n不选择仓库的情况下自动审核将不会生效",
    L"确定要不选择订单来源？\n不选择订单来源的情况下自动审核将不会生效",
};

// A typed amount; empty or no number reads as 0, as the server reads it.
decimal TypedAmount(const std::wstring& text) {
  const std::string t = qv::WideToUtf8(text);
  if (t.empty()) return decimal(0);
  try {
    return decimal::Parse(t);
  } catch (const std::exception&) {
    return decimal(0);
  }
}

}  // namespace

const WindowClassRegistration& CSysConfigAutoCheckWindow::Registration() {
  static const WindowClassRegistration r{"SysConfigAutoCheckWindow",
                                         "CSysConfigAutoCheckWindow",
                                         L"setting/config/sys_config_auto_check.html",
                                         L"订单自动审核条件",
                                         650,
                                         750,
                                         0x92CC0000,
                                         0x92CC0000,
                                         0};
  return r;
}

void CSysConfigAutoCheckWindow::OnCreate(void*) {
  // Must come before Load: OnSave goes back to these values when it has to read everything again.
  settings_form::KeepPageValues(root());
  Load();
}

void CSysConfigAutoCheckWindow::Load() {
  const element root = this->root();
  try {
    ForEachServerRow("select CfgKey,CfgValue from g_cfg_sys WHERE CfgKey LIKE 'trade_auto_check_%'",
                     [&](const soci::row& r) {
                       settings_form::LoadSettingControl(root, qv::Utf8ToWide(db::CellText(r, 0)),
                                                         qv::Utf8ToWide(db::CellText(r, 1)));
                       return true;
                     });
  } catch (const std::exception&) {
    ShowMessage(false, L"数据库错误", hwnd());
    return;
  }
  // The lists are filled from their key fields, so the rows must be in place first. Recording
  // comes last, so that the loaded values, and not the page's defaults, count as the originals.
  for (const auto& list : kAutoCheckLists) settings_form::FillMultiChoiceFromKey(root, list);
  settings_form::RecordOriginalValues(
      root, L"#trade_auto_check_info edit, #trade_auto_check_info input, #trade_auto_check_info widget");
}

// Returns true when the save may go on. It also edits the page: the stored lists and the trimmed
// keywords stay there even if a later check refuses.
bool CSysConfigAutoCheckWindow::CheckConditions() {
  const auto refuse = [this](const wchar_t* text) {
    ShowMessage(false, text, hwnd());
    return false;
  };
  const element root = this->root();
  // Comes first because the empty-list questions below read the key fields, not the lists.
  for (const auto& list : kAutoCheckLists) settings_form::StoreMultiChoiceToKey(root, list);
  // Letters would read as 0 in the checks below and reach the server's review as typed.
  if (settings_form::RefuseNonNumbers(root, hwnd())) return false;
  // 9 is refused and 10 passes.
  if (GetCtrlInt(this, "[key=trade_auto_check_lastmodifymin]") < 10)
    return refuse(
        L"订单无操作等待时间不得小于10分钟！\n时间过短可能产生驳回审核后无法及时处理就被自动审核的情况");
  // An empty list is allowed once the user says yes to its question; the first no stops the save.
  for (std::size_t i = 0; i < std::size(kAutoCheckLists); ++i)
    if (GetCtrlText(this, kAutoCheckLists[i].field, L"").empty() &&
        !AskYesNo(kAutoCheckCaption, hwnd(), kEmptyListQuestions[i]))
      return false;
  const int remark = GetCtrlInt(this, "[key=trade_auto_check_remark]");
  // Only these two choices need keywords; with another value the keyword field is neither checked
  // nor trimmed.
  if (remark == 3 || remark == 4) {
    std::wstring words = GetCtrlText(this, "[key=trade_auto_check_remark_key]", L"");
    // Commas are cut from both ends only: in ",a,,b," first is 1 and last is 4, which leaves
    // "a,,b". A text of nothing but commas becomes empty and is refused.
    const std::size_t first = words.find_first_not_of(L','), last = words.find_last_not_of(L',');
    words = first == std::wstring::npos ? std::wstring() : words.substr(first, last - first + 1);
    if (words.empty()) return refuse(L"已选择订单客服备注关键字条件，需要输入关键字!");
    if (element e = FindCtrl(this, "[key=trade_auto_check_remark_key]")) {
      if (e.get_value().to_string() != words) {
        e.set_value(json::value(words));
        // The mark is set along with the new value; a field that needed no trimming keeps the mark
        // it had.
        e.set_attribute(L"changed", L"1");
      }
    }
  }
  const auto typed = [this](const char* key) {
    return TypedAmount(GetCtrlText(this, std::string("[key=") + key + "]", L""));
  };
  // An empty field reads as 0 and is refused here too, as is 0.5.
  if (typed("trade_auto_check_goodssum_max") < decimal(1)) return refuse(L"货品数不能小于1!");
  if (typed("trade_auto_check_goodscount_max") < decimal(1)) return refuse(L"货品种类数不能小于1!");
  struct Pair {
    const char *min, *max;
    const wchar_t* text;
  } pairs[] = {
      {"trade_auto_check_goodstotal_min", "trade_auto_check_goodstotal_max",
       L"货款合计最小值不能大于最大值!"},
      {"trade_auto_check_rcvtotal_min", "trade_auto_check_rcvtotal_max", L"实收合计最小值不能大于最大值!"},
      {"trade_auto_check_favourabletotal_min", "trade_auto_check_favourabletotal_max",
       L"优惠金额最小值不能大于最大值!"},
  };
  for (const Pair& p : pairs) {
    // With minimum 50, a maximum of 20 is refused, 50 passes, and 0 or an empty field passes as no
    // limit.
    const decimal min = typed(p.min), max = typed(p.max);
    // A maximum of 0 is no upper limit, as the page says beside it.
    if (!max.IsZero() && min > max) return refuse(p.text);
  }
  return true;
}

void CSysConfigAutoCheckWindow::OnSave() {
  if (!CheckConditions()) return;
  const element root = this->root();
  const std::vector<settings_form::ChangedSetting> settings = settings_form::ChangedSettings(root);
  std::wstring log;
  const bool logged = settings_form::BuildSettingsChangeLog(root, log);
  // Either a changed setting or a log text is enough to open the transaction. With neither, the
  // window closes with 1 and nothing is written.
  if (!settings.empty() || logged) {
    const settings_form::SaveOutcome outcome = settings_form::SaveInOneTransaction(hwnd(), [&] {
      settings_form::SaveChangedSettings(settings);
      if (logged) BasicTools::WriteSystemLogOrRaise(L"系统设置", log);
    });
    // The window stays open with what the user typed.
    if (outcome == settings_form::SaveOutcome::kFailed) return;
    // The settings may or may not have been stored, so caches are dropped as after a success and
    // the page is read anew. The page's own values go back first because Load sets only the keys
    // that have a row.
    if (outcome == settings_form::SaveOutcome::kUnknown) {
      sys_config::AfterSave();
      settings_form::RestorePageValues(root);
      return Load();
    }
    sys_config::AfterSave();
  }
  CloseWithResult(this, 1);
}

bool CSysConfigAutoCheckWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CSysConfigAutoCheckWindow;
  // Only the save button is handled here; events the table does not take go on to the base window.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_save", BUTTON_CLICK, &W::OnSave),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

QV_REGISTER_WINDOW(CSysConfigAutoCheckWindow);
