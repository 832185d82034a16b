/*
 * Creates or edits one provider through an HTML form and can register it with an outer system.
 * OnCreate turns its parameter into providerId_, fills the drop-downs and, for an existing
 * provider, binds the record. OnSave branches on providerId_: zero goes through InsertProvider,
 * anything else updates the row, and Register may follow either write. MarkChanged keeps a
 * "changed" attribute on the form, which lets OnSave close an untouched record without writing.
 * saved_ turns the closing result into 1, and awaitsFirstRegistration_ carries a refused first
 * registration over to the next save.
 */
#include "goods/goods_provider_detail/goods_provider_detail_window.h"

#include <cwchar>
#include <exception>
#include <optional>
#include <stdexcept>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/fileutil.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/ext_command/ext_command.h"
#include "widgets/pickers/picker_common.h"

using htmlayout::dom::element;

namespace {

constexpr const char kSameNameSql[] = "select ProviderID from g_cfg_providerlist where ProviderName=:ProviderName";

// An empty result means that no row matched, so callers can tell a free name from a taken one
// without reserving an id value. Nothing is caught here: callers run it inside a try or a guarded
// step.
std::optional<int> ProviderNamed(const std::wstring& name) {
  std::optional<int> id;
  ForEachServerRow(kSameNameSql, [&](const soci::row& r) {
    id = static_cast<int>(db::CellInt(r, 0));
    return false;
  }, {db::SqlValue(name)});
  return id;
}

void ProviderLog(const char* step, const std::exception& e) {
  AppendLogLine(std::string("provider record\t") + step + "\t" + db::ErrorMessage(e), "db_error.log");
}

// The region lists start with a blank row, so that filling a list never puts its first
// region into a provider that has none; their option texts are what is stored.
element CurrentRegion(const element& list) {
  return list ? list.find_first(L":root > popup > option:current") : element();
}

// A missing option, or one without a val attribute, gives 0. For example val "12" gives 12, and a
// blank val also gives 0 because wcstol finds no digits.
int RegionId(const element& option) {
  return option ? static_cast<int>(std::wcstol(option.get_attribute(L"val", L"0").c_str(), nullptr, 10)) : 0;
}

}  // namespace

const WindowClassRegistration& CGoodsProviderDetailWindow::Registration() {
  static const WindowClassRegistration r{"GoodsProviderDetailWindow", "CGoodsProviderDetailWindow",
                                         L"goods_mgr/goods_provider/provider_detail.html", L"编辑供货商", 600, 400,
                                         0x928C0000, 0x928C0000, 0};
  return r;
}

CGoodsProviderDetailWindow::~CGoodsProviderDetailWindow() = default;

void CGoodsProviderDetailWindow::OnCreate(void* param) {
  const int* id = static_cast<const int*>(param);
  // A null address, 0 or a negative number all end as 0, the value that sends OnSave down the
  // insert path.
  providerId_ = id && *id > 0 ? *id : 0;
  form_ = FindCtrl(this, "#provider_info");
  // The warehouse list starts disabled and is enabled only while #cb_sync is ticked, here after
  // loading or later in OnSyncToggled.
  SetCtrlState(this, "#sel_warehouse", htmlayout::STATE_DISABLED, 0);
  try {
    const element warehouses = FindCtrl(this, "#sel_warehouse");
    if (const element group = warehouses ? warehouses.find_first(L"optgroup") : element()) {
      group.clear_children();
      ForEachServerRow("common__get_warehousename_outer", [&](const soci::row& r) {
        element o = element::create(*group.document(), L"option", qv::Utf8ToWide(db::CellText(r, 1)));
        o.set_attribute(L"value", std::to_wstring(db::CellInt(r, 0)).c_str());
        group.append(o);
        return true;
      });
    }
    // Starts with no warehouse chosen: 0 is below the minimum of 1 that OnSave requires before it
    // registers.
    if (warehouses) warehouses.set_value(json::value(0));
  } catch (const std::exception& e) {
    ProviderLog("warehouses", e);
  }
  // Each list has its own try, so a failure to load the warehouses still lets the provinces and
  // the record load.
  try {
    if (const element province = FindCtrl(this, "#province"))
      province.xcall("bind_select", {json::value("common__get_all_province")});
  } catch (const std::exception& e) {
    ProviderLog("regions", e);
  }
  if (providerId_ > 0 && form_) {
    json::value answer;
    // The provinces are listed before the record is bound, so the stored province has an option to
    // match. The cities come after it, because their query takes the id of the province then
    // selected.
    form_.xcall("bind", {json::value("goods_mgr__get_provider"), json::value(providerId_)}, &answer);
    FillCities(true);
    if (GetCtrlBool(this, "#cb_sync")) SetCtrlState(this, "#sel_warehouse", 0, htmlayout::STATE_DISABLED);
    // Read after the bind, as the name to compare with at saving: only a name that differs from it
    // is looked up for another holder.
    loadedName_ = GetCtrlText(this, "[field='ProviderName']", L"");
  }
  // Must stay the last step: filling the controls can raise the same change events as typing, and
  // a mark left by them would make an untouched record look edited.
  if (form_) form_.remove_attribute(L"changed");
}

bool CGoodsProviderDetailWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CGoodsProviderDetailWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#cb_sync", BUTTON_CLICK, &W::OnSyncToggled),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_cancel", BUTTON_CLICK, &W::OnCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#province", SELECT_SELECTION_CHANGED, &W::OnProvinceChanged),
      {},
  };
  // Runs before the dispatch, so an event that a handler consumes still marks the form. A new
  // province, for instance, is handled by OnProvinceChanged and counts as an edit too.
  if (group == HANDLE_BEHAVIOR_EVENT) MarkChanged(*static_cast<BEHAVIOR_EVENT_PARAMS*>(prm));
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CGoodsProviderDetailWindow::MarkChanged(const htmlayout::BEHAVIOR_EVENT_PARAMS& p) {
  // Only the way back up from the target is looked at; the sinking pass of the same event is
  // skipped.
  if (!form_ || (p.cmd & htmlayout::SINKING)) return;
  // The phase flags sit above the low 12 bits, so the mask leaves the bare event code for the
  // comparisons.
  const unsigned cmd = p.cmd & 0xFFF;
  if (cmd != htmlayout::EDIT_VALUE_CHANGED && cmd != htmlayout::SELECT_SELECTION_CHANGED &&
      cmd != htmlayout::BUTTON_STATE_CHANGED)
    return;
  // Climbs from the control that raised the event; only one inside the form reaches form_ and sets
  // the mark.
  for (element e = p.heTarget; e; e = e.parent())
    if (e == form_) return form_.set_attribute(L"changed", L"true");
}

void CGoodsProviderDetailWindow::OnProvinceChanged() { FillCities(false); }

void CGoodsProviderDetailWindow::FillCities(bool keepCity) {
  const element city = FindCtrl(this, "#city");
  if (!city) return;
  // A city of the province chosen before does not belong to the new one.
  if (!keepCity) city.set_value(json::value(L""));
  try {
    // With no province chosen, or the blank row selected, the id passed is 0.
    city.xcall("bind_select",
               {json::value("common__get_city_by_provinceid"), json::value(RegionId(CurrentRegion(FindCtrl(this, "#province"))))});
  } catch (const std::exception& e) {
    ProviderLog("cities", e);
  }
}

void CGoodsProviderDetailWindow::OnSyncToggled() {
  if (GetCtrlBool(this, "#cb_sync"))
    SetCtrlState(this, "#sel_warehouse", 0, htmlayout::STATE_DISABLED);
  else
    SetCtrlState(this, "#sel_warehouse", htmlayout::STATE_DISABLED, 0);
}

// True means the row was written, not that its id is known: providerId_ can still be 0 if reading
// it back failed, so OnSave tests it before registering. The name check also has a second use,
// since the read-back after a broken write relies on the name having been free.
bool CGoodsProviderDetailWindow::InsertProvider(const std::wstring& name) {
  try {
    if (ProviderNamed(name)) {
      ShowMessage(false, L"已存在同名的供货商，请重新输入!", hwnd());
      return false;
    }
  } catch (const std::exception& e) {
    ProviderLog("name", e);
    ShowMessage(false, L"网络错误，请重试", hwnd());
    return false;
  }
  const db::GuardedResult r = db::GuardedChange(
      "provider add",
      [&] {
        json::value answer;
        form_.xcall("insert", {json::value("goods_mgr__insert_provider")}, &answer);
        // A refusal comes back in the form's answer, so it is raised as an error here for the
        // guarded change to see.
        goods_pick::RaiseOnFormFailure(answer);
      },
      // No provider had the name before: one with it now is this one.
      [&] { return ProviderNamed(name).has_value(); });
  if (r.outcome == db::GuardedOutcome::kFailed && !r.readBack)
    AppendLogLine("provider record\tinsert\t" + r.message, "db_error.log");
  switch (TellSaveOutcome(r, L"", L"网络中断，供货商未保存，已重新连接，请重新保存", L"",
                          [this](const std::wstring& t) { ShowMessage(false, t, hwnd()); })) {
    case SaveTold::kSaved:
      break;
    case SaveTold::kUnknown:
      // It may be stored: the caller's lists read it again.
      saved_ = true;
      htmlayout::CCoolWindow::CloseWithResult(this, 1);
      return false;
    default:
      return false;
  }
  // Set before the id is looked up, so a failing lookup still leaves the dialog closing with 1.
  saved_ = true;
  awaitsFirstRegistration_ = true;
  loadedName_ = name;
  try {
    // The insert's answer is not used for the id; the row is found again by the name that was free
    // a moment ago.
    providerId_ = ProviderNamed(name).value_or(0);
  } catch (const std::exception& e) {
    ProviderLog("new id", e);
    providerId_ = 0;
  }
  return true;
}

// An insert is followed by a registration only if sync is ticked. When that registration is
// refused the dialog stays open with providerId_ set, so the next press takes the update path
// below.
void CGoodsProviderDetailWindow::OnSave() {
  if (!form_) return;
  const std::wstring name = Trim(GetCtrlText(this, "[field='ProviderName']", L""));
  if (name.empty()) return ShowMessage(false, L"请输入供货商名称!", hwnd());
  // What is stored is what the name checks compared.
  SetCtrlText(this, "[field='ProviderName']", name);
  const bool sync = GetCtrlBool(this, "#cb_sync");
  const int warehouse = GetCtrlInt(this, "#sel_warehouse", 0);
  if (providerId_ == 0) {
    // The provider row is written and committed before the outer registration, so
    // a refused registration never loses it; the dialog then edits that provider.
    if (!InsertProvider(name)) return;
    if (!sync) return htmlayout::CCoolWindow::CloseWithResult(this, 1);
    if (providerId_ == 0) return ShowMessage(false, L"请求供应商信息错误", hwnd());
    if (warehouse < 1) return ShowMessage(false, L"选择仓库错误", hwnd());
    if (!Register(warehouse, L"NEW")) return ShowMessage(false, L"同步供应商到委外仓库失败", hwnd());
    return htmlayout::CCoolWindow::CloseWithResult(this, 1);
  }
  // An unchanged form closes without a write unless a first registration is outstanding. Example:
  // the provider was created as 7 and refused by the outer system; pressing save again with
  // nothing edited still goes on and sends "NEW".
  if (!form_.has_attribute(L"changed") && !awaitsFirstRegistration_)
    return htmlayout::CCoolWindow::CloseWithResult(this, saved_ ? 1 : 2);
  // Stays empty when the name is unchanged or nobody has it.
  std::optional<int> holder;
  const db::GuardedResult read = db::GuardedRead("provider name", [&] {
    if (name != loadedName_) holder = ProviderNamed(name);
  });
  if (read.outcome != db::GuardedOutcome::kDone) {
    if (!read.reconnectFailed) ShowMessage(false, L"网络错误，请重试", hwnd());
    return;
  }
  // Finding the provider itself is no clash: editing provider 7, a holder of 7 passes and a holder
  // of 9 is refused.
  if (holder && *holder != providerId_) return ShowMessage(false, L"已存在同名的供货商，请重新输入!", hwnd());
  const db::GuardedResult r = db::GuardedChange(
      "provider edit",
      [&] {
        json::value answer;
        form_.xcall("update", {json::value("goods_mgr__update_provider"), json::value(providerId_)}, &answer);
        goods_pick::RaiseOnFormFailure(answer);
      },
      [&] { return ProviderNamed(name) == std::optional<int>(providerId_); });
  if (r.outcome == db::GuardedOutcome::kFailed && !r.readBack)
    AppendLogLine("provider record\tupdate\t" + r.message, "db_error.log");
  switch (TellSaveOutcome(r, L"", L"网络中断，供货商未保存，已重新连接，请重新保存", L"",
                          [this](const std::wstring& t) { ShowMessage(false, t, hwnd()); })) {
    case SaveTold::kSaved:
      break;
    case SaveTold::kUnknown:
      saved_ = true;
      return htmlayout::CCoolWindow::CloseWithResult(this, 1);
    default:
      return;
  }
  // Updated before the registration is tried, because the row is already stored: if the outer
  // system refuses, cancelling must report 1 and a retry must compare with the new name.
  saved_ = true;
  loadedName_ = name;
  // Left marked changed on a refusal, so that saving again retries the registration.
  if (sync && warehouse >= 1 && !Register(warehouse, awaitsFirstRegistration_ ? L"NEW" : L"SAVE"))
    return ShowMessage(false, L"同步供应商到委外仓库失败", hwnd());
  htmlayout::CCoolWindow::CloseWithResult(this, 1);
}

// Needs a stored provider, as providerId_ is sent to the outer system and used in the update. The
// caller picks the action: "NEW" until a first registration has succeeded, "SAVE" afterwards.
bool CGoodsProviderDetailWindow::Register(int warehouse, const wchar_t* action) {
  try {
    // flag starts at 0, so only an explicit 1 from the answer counts as accepted.
    int status = 0, flag = 0;
    std::wstring message;
    ExtCommand("outer", "sync_vendor")
        .Arg(providerId_)
        .Arg(warehouse)
        .Arg(std::wstring(action))
        .Answer(status)
        .Answer(flag)
        .Answer(message)
        .Run();
    if (flag != 1) {
      AppendLogLine("provider record\tsync\t" + qv::WideToUtf8(message), "db_error.log");
      return false;
    }
    // Written only after acceptance. If this update throws, the method returns false with
    // awaitsFirstRegistration_ untouched, so the next save sends the same action again.
    ExecuteSql("update g_cfg_providerlist set bSyncOuter=1 where ProviderID=:ProviderID", {db::SqlValue(providerId_)});
  } catch (const std::exception& e) {
    ProviderLog("sync", e);
    return false;
  }
  awaitsFirstRegistration_ = false;
  return true;
}

// Cancelling after a save in this run, such as one followed by a refused registration, still
// returns 1 so that the opener learns of the stored provider.
void CGoodsProviderDetailWindow::OnCancel() { htmlayout::CCoolWindow::CloseWithResult(this, saved_ ? 1 : 2); }

QV_REGISTER_WINDOW(CGoodsProviderDetailWindow);
