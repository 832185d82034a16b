/*
 * Runs the form that stores a new fault on a source document or changes an existing one. OnCreate
 * takes the json map, loads the stored row when editing, then looks up the source's number and
 * lists the faults of the same source. The party is held on the page as a kind plus a name in the
 * caption of #flt_person, and its id is worked out again at save time by fault::CheckFaultForm.
 * OnSave writes through a guarded change that can check the database when the reply is lost, and
 * closes with 1; cancelling closes with 2.
 */
#include "aftersales/fault/fault_new_window.h"

#include <soci/soci.h>

#include <exception>

#include "app/common/change_outcome.h"
#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/lookups.h"
#include "services/basic_tools/pickers.h"
#include "services/money_utils/counterparts.h"

using htmlayout::dom::element;

namespace {

// The list number for fault types, the same type 14 of g_cfg_otherlist that FaultRecord::FaultType
// refers to.
constexpr int kFaultTypeList = 14;
constexpr int kFaultListDocument = 18;

// Reads an optional int from the caller's map. A null map, a value that is no map, a missing key
// and a value of another type all give 0, so callers test for 0 or less instead of for presence.
int MapInt(const json::value* map, const char* key) {
  if (!map || !map->is_map()) return 0;
  const json::value v = map->get_item(key);
  return v.is_int() ? v.get(0) : 0;
}

// Party kinds whose name may be chosen through the picker button: 2 (客户) and 5 (其它单位) in the codes
// of TransformFaultField. OnCreate and OnPartyKindChanged must both apply it, or the button's
// state drifts from the chosen kind.
bool PartyPickable(int kind) { return kind == 2 || kind == 5; }

}  // namespace

const WindowClassRegistration& CFaultNewWindow::Registration() {
  // The first string is the name other windows pass to RunWindowModalByName, as the fault query
  // does for a change, so it can't be renamed here alone.
  static const WindowClassRegistration r{"FaultNewWindow", "CFaultNewWindow", L"sales_service/fault/fault.html",
                                         L"新建追责", 950, 500, 0x928C0000, 0x928C0000, 0};
  return r;
}

CFaultNewWindow::~CFaultNewWindow() = default;

void CFaultNewWindow::Say(const std::wstring& text) { ShowMessage(false, text, hwnd()); }

// The order matters: the stored row sets the party kind and the source type, and the steps after
// it read both. An early return leaves list_ empty, which the row handlers treat as no row chosen.
void CFaultNewWindow::OnCreate(void* param) {
  const json::value* map = static_cast<const json::value*>(param);
  // When editing, the type read here is replaced by the one in the stored row, so a caller may
  // leave it out. SourceID is not read from the row and has to come from the caller.
  sourceType_ = MapInt(map, "SourceType");
  sourceId_ = MapInt(map, "SourceID");
  modify_ = MapInt(map, "bModify") != 0;
  if (map && map->is_map()) {
    const json::value info = map->get_item("SourceInfo");
    // For an edit this text is overwritten below by the stored FaultInfo.
    if (info.is_string()) SetCtrlText(this, "#flt_info", info.to_string());
  }
  if (modify_) {
    faultId_ = MapInt(map, "FaultID");
    if (faultId_ < 1) return Say(L"获取追责信息失败！");
  }
  std::wstring manName;
  try {
    if (modify_) {
      bool found = false;
      ForEachServerRow(
          "SELECT FaultType, FaultManType, FaultManName, FaultInfo, SourceType, FaultMoney FROM g_services_faultlist "
          "WHERE FaultID=:FaultID",
          [&](const soci::row& r) {
            found = true;
            SetCtrlInt(this, "#flt_faulttype", static_cast<int>(db::CellInt(r, 0)));
            SetCtrlInt(this, "#flt_persontype", static_cast<int>(db::CellInt(r, 1)));
            // Kept aside instead of shown at once, because the options of the party list are
            // loaded later.
            manName = qv::Utf8ToWide(db::CellText(r, 2));
            SetCtrlText(this, "#flt_info", qv::Utf8ToWide(db::CellText(r, 3)));
            sourceType_ = static_cast<int>(db::CellInt(r, 4));
            decimal money;
            // An empty stored amount parses as 0.
            fault::ParseFaultMoney(qv::Utf8ToWide(db::CellText(r, 5)), money);
            SetCtrlText(this, "#flt_faultmoney", money.ToWString(4, true));
            return false;
          },
          {faultId_});
      // The row may be gone although the caller's list still showed it.
      if (!found) return Say(L"获取追责信息失败！");
    }
    // Needs the final sourceType_, hence its place after the stored row is read. A kind without a
    // statement gives null, the query is skipped and sourceNo_ stays empty.
    if (const char* sql = fault::SourceNumberSql(sourceType_)) {
      ForEachServerRow(sql, [&](const soci::row& r) {
        sourceNo_ = qv::Utf8ToWide(db::CellText(r, 0));
        return false;
      }, {sourceId_});
    }
  } catch (const std::exception& e) {
    return Say(qv::Utf8ToWide(e.what()));
  }
  SetCtrlText(this, "#flt_sourceno", sourceNo_);
  list_ = FindCtrl(this, "#tb_list");
  // Read back from the page, so it is the stored kind when editing and the page's own default for
  // a new fault; -1 when nothing is chosen.
  const int kind = GetCtrlInt(this, "#flt_persontype", -1);
  SetCtrlState(this, "#btn_select", PartyPickable(kind) ? 0 : htmlayout::STATE_DISABLED,
               PartyPickable(kind) ? htmlayout::STATE_DISABLED : 0);
  // Shows the faults already recorded on this source, which is why OnRelatedBusiness can use
  // sourceType_ for any row.
  if (list_) list_.xcall("bind", {json::value("services_fault_infobysource"), json::value(sourceType_),
                                  json::value(sourceId_)});
  MoneyUtils::LoadCounterpartOptions(FindCtrl(this, "#flt_person"), kind);
  // Comes after the options are loaded, so the stored name is what the caption ends up with.
  if (modify_) SetCtrlText(this, "#flt_person > caption", manName);
}

bool CFaultNewWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CFaultNewWindow;
  // The empty last entry ends the map. Events that no entry handles go on to the base window.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#flt_persontype", SELECT_SELECTION_CHANGED, &W::OnPartyKindChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_select", BUTTON_CLICK, &W::OnSelectParty),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#add_fault_type", BUTTON_CLICK, &W::OnAddFaultType),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_cancel", BUTTON_CLICK, &W::OnCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tb_list", TABLE_ROW_DBL_CLICK, &W::OnOpenFault),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#li_related_business", MENU_ITEM_CLICK, &W::OnRelatedBusiness),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CFaultNewWindow::OnCancel() { CloseWithResult(this, 2); }

void CFaultNewWindow::OnPartyKindChanged() {
  const int kind = GetCtrlInt(this, "#flt_persontype", -1);
  SetCtrlState(this, "#btn_select", PartyPickable(kind) ? 0 : htmlayout::STATE_DISABLED,
               PartyPickable(kind) ? htmlayout::STATE_DISABLED : 0);
  // The options belong to one kind, so a new kind loads its own list.
  if (!MoneyUtils::LoadCounterpartOptions(FindCtrl(this, "#flt_person"), kind)) Say(L"加载该追责类型失败!");
}

void CFaultNewWindow::OnSelectParty() {
  const int kind = GetCtrlInt(this, "#flt_persontype", -1);
  // Covers both no choice (-1) and kind 0 (无), which has no party to pick.
  if (kind < 1) return;
  int id = 0;
  std::wstring name;
  // The picked id is dropped on purpose of the design: OnSave reads just the caption, and
  // CheckFaultForm finds the id from kind and name.
  if (MoneyUtils::PickCounterpartName(hwnd(), kind, id, name)) SetCtrlText(this, "#flt_person > caption", name);
}

void CFaultNewWindow::OnAddFaultType() {
  const int id = BasicTools::SelectOtherConfigValue(kFaultTypeList, hwnd());
  // Refreshed even when nothing was picked, since the list may have been edited in the dialog. It
  // must precede the selection below, so that a type just added is there to be selected.
  if (element types = FindCtrl(this, "#flt_faulttype")) types.xcall("refresh", {});
  if (id > 0) SetCtrlInt(this, "#flt_faulttype", id);
}

void CFaultNewWindow::OnSave() {
  fault::FaultForm form;
  form.faultType = GetCtrlInt(this, "#flt_faulttype", -1);
  form.manType = GetCtrlInt(this, "#flt_persontype", -1);
  form.manName = GetCtrlText(this, "#flt_person > caption");
  form.info = GetCtrlText(this, "#flt_info");
  form.money = GetCtrlText(this, "#flt_faultmoney");
  FaultRecord f;
  f.OperatorID = BasicTools::GetCurrentUserId();
  try {
    // Fills the type, party, text and amount of f. The operator is set above, and the source
    // fields are taken from the window's members.
    const std::wstring refusal = fault::CheckFaultForm(form, f);
    if (!refusal.empty()) return Say(refusal);
    if (!modify_) {
      // Drawn after the form has passed, so a refused form uses up no number. Each press that gets
      // this far draws a new one.
      f.FaultNO = BasicTools::GenerateDocumentNo(L"g_services_faultlist", L"FaultNO");
      if (f.FaultNO.empty()) return;
    }
  } catch (const std::exception& e) {
    // The text without the statement's bound values.
    return Say(db::ErrorMessageW(e));
  }
  // One statement: a lost reply is read back, a new record by its number, a change by
  // the row holding what was sent, so a second press never stores a second record.
  const db::GuardedResult r = db::GuardedChange(
      "fault save",
      [&] {
        // The values are bound by position and must follow the statement's order. A change passes
        // neither the fault number nor the source.
        if (modify_)
          ExecuteSql("services_fault_modify", {f.FaultType, f.FaultManType, f.FaultManID, f.FaultInfo,
                                               f.OperatorID, f.FaultManName, f.FaultMoney, faultId_});
        else
          ExecuteSql("services_fault_new",
                     {f.FaultType, f.FaultNO, f.FaultManType, f.FaultManID, f.FaultInfo, sourceType_,
                      sourceId_, f.OperatorID, f.FaultManName, sourceNo_, f.FaultMoney});
      },
      [&] {
        // The number was generated for this very press, so finding it proves that this insert
        // arrived.
        if (!modify_)
          return change_outcome::HasRow("SELECT 1 FROM g_services_faultlist WHERE FaultNO=:FaultNO",
                                        {f.FaultNO});
        // Compares each value that was sent except the operator. A row that already held the same
        // values also counts as saved, which is the state the user asked for.
        return change_outcome::HasRow(
            "SELECT 1 FROM g_services_faultlist WHERE FaultID=:FaultID AND FaultType=:FaultType AND "
            "FaultManType=:FaultManType AND FaultManID=:FaultManID AND FaultInfo=:FaultInfo AND "
            "FaultManName=:FaultManName AND FaultMoney=:FaultMoney",
            {faultId_, f.FaultType, f.FaultManType, f.FaultManID, f.FaultInfo, f.FaultManName, f.FaultMoney});
      });
  switch (change_outcome::Tell(
      hwnd(), r, {L"保存成功!", L"网络中断，追责单未保存，已重新连接，请重新保存", L"", false})) {
    case change_outcome::Told::kNotDone:
      // The window stays open with everything typed, ready for another press.
      return;
    case change_outcome::Told::kUnknown:
      // The record may have been stored, so the window closes as after a save and invites no
      // second one.
      return CloseWithResult(this, 1);
    case change_outcome::Told::kDone:
      break;
  }
  CloseWithResult(this, 1);
  if (!r.readBack) Say(L"保存成功!");
}

void CFaultNewWindow::OnOpenFault() {
  const element row = list_ ? list_.find_first(L"tr:checked") : element();
  if (!row) return Say(L"请选择要查看追责单！");
  const int id = row.get_attribute_int(L"rec_id", 0);
  // rec_id falls back to 0 when the row has no such attribute, and 0 is no fault id.
  if (id <= 0) return Say(L"查询失败!");
  BasicTools::OpenDocumentByType(kFaultListDocument, hwnd(), id);
}

void CFaultNewWindow::OnRelatedBusiness() {
  const element row = list_ ? list_.find_first(L"tr:checked") : element();
  if (!row) return Say(L"请选择要查看关联业务的追责信息！");
  const int id = row.get_attribute_int(L"data-SourceID", 0);
  if (id <= 0) return Say(L"查询失败!");
  // A source kind without a document type gives 0, and then nothing opens and no message is shown.
  if (const int type = fault::SourceDocumentType(sourceType_)) BasicTools::OpenDocumentByType(type, hwnd(), id);
}

QV_REGISTER_WINDOW(CFaultNewWindow);
