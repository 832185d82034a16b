/*
 * Shows the registered goods of one repair order, lets the user pick different goods, and passes
 * what arrived to RepairUtils::StockinRepair. OnCreate remembers the registered spec and barcode
 * before OnSelectGoods can overwrite the fields. OnSave compares the fields with those values,
 * asks about differences and records the accepted ones in the log text. The window closes with 1
 * when the caller should read its list again, and with 2 on a cancel or a bad parameter.
 */
#include "aftersales/repair_stockin_op/repair_stockin_op_window.h"

#include <exception>
#include <vector>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/framework/cool_window.h"
#include "app/registry/window_registry.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/goods_utils/pickers.h"
#include "services/repair_utils/repair_ops.h"
#include "services/sales_service_utils/sellback_types.h"

using htmlayout::dom::element;

namespace {
constexpr wchar_t kCaption[] = L"雀洛管理系统";

// Strips blanks and line ends from both ends and keeps inner ones: " A 1\r\n" has its first kept
// character at 1 and its last at 3, so 3 characters, "A 1", remain. The early return is needed
// because substr throws when it starts at npos.
std::wstring TrimLine(const std::wstring& s) {
  const wchar_t* ws = L" \t\r\n";
  const auto b = s.find_first_not_of(ws);
  if (b == std::wstring::npos) return {};
  return s.substr(b, s.find_last_not_of(ws) - b + 1);
}
}  // namespace

const WindowClassRegistration& CRepairStockinOpWindow::Registration() {
  static const WindowClassRegistration r{"RepairStockinOpWindow", "CRepairStockinOpWindow",
                                         L"sales_service/repair/repair_stockin_op.html", L"保修货品入库", 600, 500,
                                         0x12000000, 0x12000000, 0};
  return r;
}

void CRepairStockinOpWindow::OnCreate(void* param) {
  form_ = FindCtrl(this, "#repair_goodsinfo");
  const auto* map = static_cast<const json::value*>(param);
  if (map && map->is_map()) {
    const json::value v = map->get_item("repair_id");
    // A missing key becomes 0, which the check below refuses just like a call without a map.
    repairId_ = v.is_undefined() ? 0 : ValueToInt(v, 0);
  }
  if (repairId_ < 1 || !form_) {
    ShowMessage(false, L"无效的传入参数!", hwnd());
    return CloseWithResult(this, 2);
  }
  try {
    // The bind has to come before the reads below, which take the registered values out of the
    // fields it fills.
    form_.xcall("bind", {json::value("repair_show_goodslist_repairid"), json::value(repairId_)});
  } catch (const std::exception& e) {
    ShowMessageA(true, e.what(), hwnd());
  }
  // Kept apart from the field because OnSelectGoods writes the newly picked spec into the same
  // FromSpecID.
  registeredSpecId_ = GetCtrlInt(this, "[field=FromSpecID]", 0);
  // The registered barcode is stored on the element itself, where it outlives a change of the
  // text; OnSave quotes it as the original product.
  if (element code = FindCtrl(this, "[field=SpecBarCode]"))
    code.set_attribute(L"orig", GetCtrlText(this, "[field=SpecBarCode]").c_str());
  // A repairer already assigned to the order is locked; with 0 the user may choose one.
  if (GetCtrlInt(this, "[field=RepairManID]", 0) != 0)
    SetCtrlState(this, "[field=RepairManID]", htmlayout::STATE_DISABLED, 0);
}

bool CRepairStockinOpWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CRepairStockinOpWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_cancel", BUTTON_CLICK, &W::OnCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_select_goods", BUTTON_CLICK, &W::OnSelectGoods),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "[field=RepairManID]", SELECT_SELECTION_CHANGED, &W::OnRepairManChosen),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// Only a repairer the user chose goes into the log.
void CRepairStockinOpWindow::OnRepairManChosen() {
  // OnSave tests only that this attribute is present and does not look at its value.
  if (element man = FindCtrl(this, "[field=RepairManID]")) man.set_attribute(L"changed", L"true");
}

void CRepairStockinOpWindow::OnSelectGoods() {
  std::vector<int> ids;
  // Closing the picker without a choice leaves the goods fields untouched.
  if (!GoodsUtils::SelectSpecs(&ids, false, hwnd()) || ids.empty()) return;
  try {
    bool found = false;
    // The LEFT JOIN still returns a spec that has no matching goods row. The indexes passed to
    // text() follow the column order of this SELECT, so the two must change together. Only the
    // first picked id is looked up.
    ForEachServerRow(
        "SELECT SpecID, SpecBarCode, SpecName, GoodsNO, GoodsName FROM g_goods_goodsspec gs LEFT JOIN "
        "g_goods_goodslist gg USING(GoodsID) WHERE SpecID=:SpecID",
        [&](const soci::row& r) {
          found = true;
          auto text = [&r](std::size_t i) { return qv::Utf8ToWide(db::CellText(r, i)); };
          SetCtrlText(this, "[field=FromSpecID]", text(0));
          SetCtrlText(this, "[field=SpecBarCode]", text(1));
          SetCtrlText(this, "[field=SpecName]", text(2));
          SetCtrlText(this, "[field=GoodsNO]", text(3));
          SetCtrlText(this, "[field=GoodsName]", text(4));
          return false;
        },
        {ids.front()});
    if (!found) ShowMessage(false, L"未找到对应货品信息!", hwnd());
  } catch (const std::exception&) {
    ShowMessage(true, L"获取货品信息失败!", hwnd());
  }
}

void CRepairStockinOpWindow::OnCancel() { CloseWithResult(this, 2); }

// Reads the whole form first, then asks its questions, and calls the service last. Any refusal
// before that call returns with the dialog open and the input intact, and the log text is rebuilt
// from the start at the next save.
void CRepairStockinOpWindow::OnSave() {
  RepairUtils::RepairReceipt in;
  in.specId = GetCtrlInt(this, "[field=FromSpecID]", 0);
  in.sn = TrimLine(GetCtrlText(this, "[field=FromSN]"));
  const int registeredCount = GetCtrlInt(this, "[field=FromGoodsCount]", 0);
  in.count = GetCtrlInt(this, "#edt_stockin_count", 0);
  in.errorDescription = GetCtrlText(this, "[field=ErrorDescription]");
  in.inWarranty = GetCtrlInt(this, "[field=bInWarranty]", 0);
  in.repairManId = GetCtrlInt(this, "[field=RepairManID]", 0);
  in.warehouseId = GetCtrlInt(this, "[field=RcvWarehouseID]", 0);
  in.logisticId = GetCtrlInt(this, "[field=FromLogisticID]", 0);
  in.postId = TrimLine(GetCtrlText(this, "[field=FromPostID]"));
  in.logText = L"保修单货品入库:";
  if (in.warehouseId <= 0) return ShowMessage(false, L"请选择入库仓库!", hwnd());
  // With 12 registered and 15 in the field, the user is asked and the log names the original
  // barcode. Picking other goods and then the registered ones again gives 12 on both sides, so
  // nothing is asked or logged.
  if (in.specId != registeredSpecId_) {
    if (!AskYesNo(kCaption, hwnd(), L"保修登记货品和入库货品不一致,确认继续?")) return;
    const element code = FindCtrl(this, "[field=SpecBarCode]");
    in.logText += L"更换保修入库产品,原产品:" + std::wstring(code ? code.get_attribute(L"orig", L"") : L"");
  }
  // With 2 registered and 1 arrived, an accepted difference adds the old quantity 2 to the log. An
  // empty registered count compares as 0 and is logged as "0".
  if (registeredCount != in.count) {
    if (!AskYesNo(kCaption, hwnd(), L"保修登记货品入库数量和到货数量不一致,确认继续?")) return;
    const std::wstring old = GetCtrlText(this, "[field=FromGoodsCount]");
    in.logText += L" 调整入库数量,原数量:" + (old.empty() ? std::wstring(L"0") : old);
  }
  // A missing serial number is allowed once confirmed, but unlike the differences above it leaves
  // no trace in the log text.
  if (in.sn.empty() && !AskYesNo(kCaption, hwnd(), L"保修登记货品入库货品出厂编号为空,确认继续?")) return;
  if (const element man = FindCtrl(this, "[field=RepairManID]"); man && man.get_attribute(L"changed"))
    in.logText += L" 指定保修人员";
  const ServiceOpResult r = RepairUtils::StockinRepair(repairId_, in);
  const int code = ServiceOpCode(r);
  // ToldAlready keeps the user from getting a second message for the same failure. The dialog
  // stays open.
  if (code == -99) {
    if (!RepairUtils::ToldAlready(r)) ShowMessage(true, L"操作保修入库发生异常!", hwnd());
    return;
  }
  // Has to be tested before the general nonzero case below, which would keep the dialog open and
  // not make the caller refresh.
  if (code == RepairUtils::kRepairOutcomeUnknown) {
    // Perhaps stored: the caller's list is read again.
    ShowMessage(false, ServiceOpMsg(r), hwnd());
    return CloseWithResult(this, 1);
  }
  // Any other nonzero code shows the service's message and leaves the dialog open, so the user can
  // correct the input and save again.
  if (code != 0) return ShowMessage(false, ServiceOpMsg(r), hwnd());
  ShowMessage(false, RepairUtils::ReadBackAfterLoss(r) ? L"网络中断，已重新连接并核对：保修入库成功!" : L"保修入库成功!", hwnd());
  CloseWithResult(this, 1);
}

QV_REGISTER_WINDOW(CRepairStockinOpWindow);
