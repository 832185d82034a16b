/*
 * Records one handling of a repair order in a modal dialog. OnCreate takes the order id, keeps the
 * parts and history tables at hand and binds the history by statement key. The parts table itself
 * is the store of the chosen parts: adding and deleting edit its rows, and OnSave reads them back
 * into one RepairHandling. A click on a history row binds that handling's parts by stock-out id.
 * The dialog closes with 1 when the handling was stored or may have been, and with 2 on cancel or
 * a bad id.
 */
#include "aftersales/repair_handle_op/repair_handle_op_window.h"

#include <exception>
#include <string>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/framework/cool_window.h"
#include "app/registry/window_registry.h"
#include "db/decimal.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/pickers.h"
#include "services/goods_utils/pickers.h"
#include "services/repair_utils/repair_ops.h"
#include "services/sales_service_utils/sellback_types.h"

using htmlayout::dom::element;

namespace {
constexpr wchar_t kHandleOpCaption[] = L"雀洛管理系统";
// The repair entry window binds the same two keys as literals in its view mode, so a renamed key
// must change there too.
constexpr char kHandleHistoryKey[] = "repair_handle_show_history_repairid";
constexpr char kHandleHistoryDetailKey[] = "repair_handle_show_history_detail_stockoutid";

std::wstring TrimHandleText(const std::wstring& s) {
  const wchar_t* ws = L" \t\r\n";
  const auto b = s.find_first_not_of(ws);
  if (b == std::wstring::npos) return {};
  // Both positions are inclusive, hence the +1: for " ab " the first is 1 and the last 2, which
  // gives two characters.
  return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

// A count as typed: digits only, so anything else (or nothing) is no count.
decimal PartCount(const std::wstring& text) {
  const std::wstring t = TrimHandleText(text);
  // Nine digits at most, so 999999999 is the largest count. "12" gives 12; "-1", "1.5" and an
  // empty text give the default decimal, which OnSave refuses because it is not above itself.
  if (t.empty() || t.size() > 9 || t.find_first_not_of(L"0123456789") != std::wstring::npos) return decimal();
  return decimal::Parse(qv::WideToUtf8(t));
}
}  // namespace

const WindowClassRegistration& CRepairHandleOpWindow::Registration() {
  static const WindowClassRegistration r{"RepairHandleOpWindow", "CRepairHandleOpWindow",
                                         L"sales_service/repair/repair_handle_op.html", L"保修处理", 700, 650,
                                         0x12000000, 0x12000000, 0};
  return r;
}

void CRepairHandleOpWindow::OnCreate(void* param) {
  // A null param becomes 0 and so takes the same way out as an id below 1.
  repairId_ = param ? *static_cast<const int*>(param) : 0;
  if (repairId_ < 1) {
    ShowMessage(false, L"无效的传入参数!", hwnd());
    return CloseWithResult(this, 2);
  }
  parts_ = FindCtrl(this, "#tb_goodslist");
  history_ = FindCtrl(this, "#handle_his");
  historyDetail_ = FindCtrl(this, "#handle_detail");
  try {
    if (element goods = FindCtrl(this, "#repair_goodsinfo"))
      goods.xcall("bind", {json::value("repair_show_goodslist_repairid"), json::value(repairId_)});
    if (history_) history_.xcall("bind", {json::value(kHandleHistoryKey), json::value(repairId_)});
    // Attaching names the statement without an id; the rows come when OnHistoryRowClick binds a
    // stock-out id.
    if (historyDetail_) historyDetail_.xcall("attach", {json::value(kHandleHistoryDetailKey)});
  } catch (const std::exception&) {
    // The dialog stays open after a failed bind. The calls share one try block, so those after the
    // failing one are skipped.
    ShowMessage(true, L"网络错误，请重试", hwnd());
  }
}

bool CRepairHandleOpWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CRepairHandleOpWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_cancel", BUTTON_CLICK, &W::OnCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_add_repair_type", BUTTON_CLICK, &W::OnAddHandleType),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_add_goods", BUTTON_CLICK, &W::OnAddParts),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_del_goods", BUTTON_CLICK, &W::OnDeleteParts),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#handle_his", TABLE_ROW_CLICK, &W::OnHistoryRowClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tb_goodslist", TABLE_ROW_DBL_CLICK, &W::OnPartsRowDoubleClick),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CRepairHandleOpWindow::OnCancel() { CloseWithResult(this, 2); }

bool CRepairHandleOpWindow::OnHistoryRowClick(const element&, void* prm) {
  const auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm);
  const int stockoutId = p && p->he ? p->he.get_attribute_int(L"data-StockoutID", 0) : 0;
  if (!historyDetail_) return true;
  try {
    // A handling without a stock-out id has no parts to bind. Clearing the table keeps the parts
    // of the row clicked before from standing under this one.
    if (stockoutId > 0)
      historyDetail_.xcall("bind", {json::value(kHandleHistoryDetailKey), json::value(stockoutId)});
    else
      historyDetail_.xcall("clear_all", {});
  } catch (const std::exception&) {
    ShowMessage(true, L"网络错误，请重试", hwnd());
  }
  return true;
}

void CRepairHandleOpWindow::OnAddHandleType() {
  const int id = BasicTools::SelectOtherConfigValue(kRepairHandleTypeList, hwnd());
  const element type = FindCtrl(this, "#sel_handle_type");
  if (!type) return;
  try {
    // The list is refreshed before the value is set, so an option just added can be found in it. A
    // failed refresh is told, and the value is still set.
    type.xcall("refresh", {});
  } catch (const std::exception&) {
    ShowMessage(true, L"网络错误，请重试", hwnd());
  }
  type.set_value(json::value(id));
}

std::vector<element> CRepairHandleOpWindow::PartsRows() const {
  std::vector<element> rows;
  if (!parts_) return rows;
  for (const element& row : parts_.select_all(L"tr:not(.header)")) rows.push_back(row);
  return rows;
}

element CRepairHandleOpWindow::PartsRowOf(int specId) const {
  // Returns the first match. OnAddParts relies on this lookup to keep one row for each SKU it
  // adds.
  for (const element& row : PartsRows())
    if (row.get_attribute_int(L"data-SpecID", 0) == specId) return row;
  return element();
}

void CRepairHandleOpWindow::CheckOnly(const element& row) {
  // All rows are unselected first, so the given row ends up as the only checked one; an empty
  // element just clears the selection.
  if (parts_) parts_.xcall("unselect_all", {});
  if (!row) return;
  row.set_state(htmlayout::STATE_CHECKED, 0);
  row.scroll_to_view();
}

void CRepairHandleOpWindow::OnAddParts() {
  std::vector<int> specs;
  if (!GoodsUtils::SelectSpecs(&specs, true, hwnd()) || specs.empty() || !parts_) return;
  const element templ = FindCtrl(this, "table.detail > tr");
  for (const int specId : specs) {
    if (element row = PartsRowOf(specId)) {
      // A SKU already in the table has its count raised by one instead of getting a second row:
      // "3" becomes "4". A count that cannot be read counts as zero and becomes 1.
      const decimal count = PartCount(GetElemText(row, "[field=GoodsCount]")) + decimal(1);
      SetElemText(row, "[field=GoodsCount]", count.ToWString(0, true));
      CheckOnly(row);
      continue;
    }
    if (!templ) return;
    // The SKU is read before the row goes in, so a failed read leaves no empty row.
    soci::row found;
    // Tells a SKU that was not found from one that was, since the statement ends without an
    // exception in both cases.
    bool got = false;
    try {
      ForEachServerRow(
          "SELECT SpecID, SpecBarCode, SpecName, SpecCode, GoodsNO, GoodsName, GoodsID FROM g_goods_goodsspec gs "
          "LEFT JOIN g_goods_goodslist gg USING(GoodsID) WHERE SpecID=:SpecID",
          [&](const soci::row& r) {
            got = true;
            // Positions follow the select list, where 0 is SpecID and 1 is SpecBarCode, so a
            // column put in or moved there shifts the numbers below.
            auto text = [&r](std::size_t i) { return qv::Utf8ToWide(db::CellText(r, i)); };
            element row = templ.clone();
            parts_.append(row);
            SetElemText(row, "[field=SpecBarCode]", text(1));
            SetElemText(row, "[field=SpecName]", text(2));
            SetElemText(row, "[field=SpecCode]", text(3));
            SetElemText(row, "[field=GoodsNO]", text(4));
            SetElemText(row, "[field=GoodsName]", text(5));
            SetElemText(row, "[field=GoodsCount]", L"1");
            // PartsRowOf and OnSave know a row by this attribute alone; without it the row would
            // be refused on saving as invalid goods.
            row.set_attribute(L"data-SpecID", std::to_wstring(specId).c_str());
            CheckOnly(row);
            return false;
          },
          {specId});
    } catch (const std::exception&) {
      return ShowMessage(true, L"网络错误，请重试", hwnd());
    }
    // An unknown SKU is told and the loop goes on to the next, while a failed read above ends the
    // loop and leaves the rows already added.
    if (!got) ShowMessage(false, L"无效的货品!", hwnd());
  }
}

void CRepairHandleOpWindow::DeleteRow(const element& row) {
  if (!row || !AskYesNo(kHandleOpCaption, hwnd(), L"确认删除该行货品?")) return;
  row.destroy();
}

void CRepairHandleOpWindow::OnDeleteParts() {
  // Only the first checked row is offered for deletion; the return ends the walk, so one click
  // asks at most one question.
  for (const element& row : PartsRows())
    if (row.get_state(htmlayout::STATE_CHECKED)) return DeleteRow(row);
}

bool CRepairHandleOpWindow::OnPartsRowDoubleClick(const element&, void* prm) {
  const auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm);
  // The class is compared by its beginning, so "header" and "header sorted" both keep a title row
  // from being deleted.
  if (p && p->he && !std::wstring(p->he.get_attribute(L"class", L"")).starts_with(L"header")) DeleteRow(p->he);
  return true;
}

void CRepairHandleOpWindow::OnSave() {
  RepairUtils::RepairHandling in;
  in.handleType = GetCtrlInt(this, "#sel_handle_type", 0);
  in.remark = GetCtrlText(this, "#edt_remark");
  in.changeNew = GetCtrlBool(this, "[field=bChangeNew]", false);
  // Trimmed, so a serial number of blanks fails the test for a new item below; the remark is
  // passed on as typed.
  in.newSn = TrimHandleText(GetCtrlText(this, "[field=NewSN]"));
  if (in.handleType == 0) return ShowMessage(false, L"请选择保修方式", hwnd());
  if (in.changeNew && in.newSn.empty()) return ShowMessage(false, L"换新情况下,请输入换新后的出厂编号!", hwnd());
  // The order's state is checked by the save itself on the locked row; a check here
  // could be stale by the time the parts leave stock.
  const std::vector<element> rows = PartsRows();
  in.warehouseId = GetCtrlInt(this, "#sel_warehouse", 0);
  // A warehouse is needed only when parts leave stock; a handling without parts goes through with
  // warehouse 0.
  if (!rows.empty() && in.warehouseId == 0) return ShowMessage(false, L"配件出库仓库为空!", hwnd());
  // Old check marks are removed so that a row refused in the loop is the only one marked.
  if (parts_) parts_.xcall("unselect_all", {});
  for (const element& row : rows) {
    RepairUtils::RepairHandling::Part part;
    part.specId = row.get_attribute_int(L"data-SpecID", 0);
    if (part.specId <= 0) {
      row.set_state(htmlayout::STATE_CHECKED, 0);
      return ShowMessage(false, L"无效的货品!", hwnd());
    }
    part.count = PartCount(GetElemText(row, "[field=GoodsCount]"));
    // This form refuses a count of "0" as well as one that PartCount could not read, such as "1a".
    if (!(part.count > decimal())) {
      row.set_state(htmlayout::STATE_CHECKED, 0);
      return ShowMessage(false, L"无效的货品数量!", hwnd());
    }
    in.parts.push_back(part);
  }
  const ServiceOpResult r = RepairUtils::HandleRepair(repairId_, in);
  const int code = ServiceOpCode(r);
  // The exception code is tested apart because its message may have been shown already;
  // ToldAlready prevents a second one. The dialog stays open with the entries in place.
  if (code == -99) {
    if (!RepairUtils::ToldAlready(r)) ShowMessage(true, L"保修处理发生异常!", hwnd());
    return;
  }
  if (code == RepairUtils::kRepairOutcomeUnknown) {
    // Perhaps stored: the caller's list is read again.
    ShowMessage(false, ServiceOpMsg(r), hwnd());
    return CloseWithResult(this, 1);
  }
  // A refusal by the service also leaves the dialog open, so the user can correct the entry and
  // save again.
  if (code != 0) return ShowMessage(false, ServiceOpMsg(r), hwnd());
  // A save confirmed after a lost connection differs only in its wording; both cases close with 1.
  ShowMessage(false, RepairUtils::ReadBackAfterLoss(r) ? L"网络中断，已重新连接并核对：保修处理成功!" : L"保修处理成功!", hwnd());
  CloseWithResult(this, 1);
}

QV_REGISTER_WINDOW(CRepairHandleOpWindow);
