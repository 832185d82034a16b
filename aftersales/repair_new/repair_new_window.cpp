/*
 * Enters, changes or shows a repair order in one form; OnCreate picks the mode. LoadForm fills the
 * form from the stored order, while BindInto and LoadGoods copy the columns of an order, customer
 * or SKU into fields of the same name. Region lists depend on each other, so a fill that touches
 * them is followed by Recascade. OnSave runs SaveChecks, then InsertOrder or UpdateOrder under
 * GuardedChange. Both write a log line in the order's transaction and keep its id in
 * savedLogLine_, which later shows whether a commit cut off by a lost connection went through.
 */
#include "aftersales/repair_new/repair_new_window.h"

#include <cwctype>
#include <exception>
#include <map>
#include <stdexcept>
#include <vector>

#include "app/binding/cell_format.h"
#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/lookups.h"
#include "services/basic_tools/pickers.h"
#include "services/goods_utils/pickers.h"
#include "services/repair_utils/repair_notes.h"
#include "services/repair_utils/repair_types.h"
#include "services/trade_utils/trade_dialogs.h"

using htmlayout::dom::element;

QV_REGISTER_WINDOW(CRepairNewWindow);

// Named apart: the area is built in unity batches with its other windows.
namespace repair_new {

// The blocks BindInto fills from an order or a customer; the goods block is filled by LoadGoods.
constexpr const wchar_t* kBlocks[] = {L"#tb_baseinfo", L"#tb_frominfo"};

std::wstring Upper(std::wstring s) {
  // Column names and field names both pass through here before they are compared, which makes the
  // match blind to case.
  for (auto& c : s) c = static_cast<wchar_t>(std::towupper(c));
  return s;
}

// A row's cells as form texts, keyed by upper-cased column name.
std::map<std::wstring, std::wstring> RowTexts(const soci::row& r) {
  std::map<std::wstring, std::wstring> out;
  for (std::size_t i = 0; i < r.size(); ++i) {
    std::wstring text;
    // A null cell keeps its key with an empty text, so it blanks the form field. A column absent
    // from the row has no key, and its field keeps what it shows. Of two columns with the same
    // name the later one wins.
    if (r.get_indicator(i) != soci::i_null) FormatCellText(r, i, db::ColumnType(r, i), kFormFieldFormat, text);
    out[Upper(qv::Utf8ToWide(r.get_properties(i).get_name()))] = text;
  }
  return out;
}

// These names serve both as the field attributes on the page and as the argument names
// RegionValues hands to the save statements, so they must agree with both.
constexpr const wchar_t* kRegionFields[] = {L"FromProvince", L"FromCity", L"FromTown",
                                             L"ToProvince",   L"ToCity",   L"ToTown"};

bool IsRegionField(const std::wstring& field) {
  for (const wchar_t* f : kRegionFields)
    if (field == f) return true;
  return false;
}

// A region drop-down's value is its chosen option's id; the order keeps the name.
std::wstring RegionText(const element& dropdown) {
  if (!dropdown) return {};
  // The caption shows the chosen name; without a caption the element's own value text is used.
  if (const element caption = dropdown.find_first(L":root > caption")) return caption.text();
  return ElementValueText(dropdown, L"");
}

int IntText(const std::wstring& text) {
  try {
    // std::stoi reads the leading digits, so "2.0000" gives 2. Text without digits or a number too
    // large throws and becomes 0, which SaveChecks treats as missing.
    return text.empty() ? 0 : std::stoi(text);
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace repair_new

using namespace repair_new;

const WindowClassRegistration& CRepairNewWindow::Registration() {
  static const WindowClassRegistration r{"RepairNewWindow", "CRepairNewWindow",
                                         L"sales_service/repair/repair_new.html", L"保修登记", 800, 700,
                                         0x12040000, 0x52040000, 0};
  return r;
}

void CRepairNewWindow::OnCreate(void* param) {
  form_ = FindCtrl(this, "#main_div");
  const auto* map = static_cast<const json::value*>(param);
  int tradeId = 0, specId = 0;
  // Without a map, mode_ and the order id keep their initial values, and the trade and goods ids
  // stay 0.
  if (map && map->is_map()) {
    const auto intOf = [&](const char* key, int def) {
      const json::value v = map->get_item(key);
      return v.is_undefined() ? def : ValueToInt(v, def);
    };
    // A map that names no mode opens the order for viewing, the mode that changes nothing.
    mode_ = intOf("open_mode", kView);
    repairId_ = intOf("repair_id", 0);
    tradeId = intOf("trade_id", 0);
    specId = intOf("spec_id", 0);
    const json::value caption = map->get_item("caption");
    if (!caption.is_undefined() && !caption.to_string().empty()) SetTitle(caption.to_string().c_str());
  }
  switch (mode_) {
    case kNewInTab:
    case kNewDialog:
      SyncSameAddress();
      // LoadForm runs for a new order too, with id 0 unless the caller gave one. The tip is set
      // afterwards because it depends on the pickup way the form then shows.
      LoadForm();
      UpdateFromTip();
      break;
    case kModify:
      // A stored order has a return address of its own. With the box ticked it would be hidden,
      // and UpdateOrder would overwrite it with the sender's address.
      SetCtrlBool(this, "#chk_buse_fromadr", false);
      SyncSameAddress();
      LoadForm();
      UpdateFromTip();
      break;
    case kView: {
      // The page shows the return waybill and the records tabs in the view.
      SetCtrlAttr(this, "body", L"view", L"");
      MakeReadOnly();
      LoadForm();
      const json::value id(repairId_);
      for (const auto& [sel, key] : {std::pair{"#repair_notelist", "repair_show_notelist_repairid"},
                                     std::pair{"#repair_log", "repair_show_log_repairid"},
                                     std::pair{"#handle_his", "repair_handle_show_history_repairid"}}) {
        if (element list = FindCtrl(this, sel)) list.xcall("bind", {json::value(key), id});
      }
      // Only the statement is named here; OnHandleRowClick supplies the stock-out id later.
      if (element detail = FindCtrl(this, "#handle_detail"))
        detail.xcall("attach", {json::value("repair_handle_show_history_detail_stockoutid")});
      break;
    }
    case kNewForTrade:
      LoadFromTrade(tradeId, specId);
      // Opening from an order is only a way to fill the form. From here on the window is a
      // new-order dialog, so OnSave inserts and then closes it with 1.
      mode_ = kNewDialog;
      SyncSameAddress();
      UpdateFromTip();
      break;
    default: break;
  }
}

bool CRepairNewWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CRepairNewWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_select_trade", BUTTON_CLICK, &W::OnSelectTrade),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_select_customer", BUTTON_CLICK, &W::OnSelectCustomer),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_select_goods", BUTTON_CLICK, &W::OnSelectGoods),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_copy_fromadr", BUTTON_CLICK, &W::OnCopyFromAddress),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_add_repair_type", BUTTON_CLICK, &W::OnAddRepairType),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "[field='FromType']", SELECT_SELECTION_CHANGED, &W::OnFromTypeChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#chk_buse_fromadr", BUTTON_STATE_CHANGED, &W::OnSameAddressChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new_note", BUTTON_CLICK, &W::OnNewNote),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_mdy_note", BUTTON_CLICK, &W::OnChangeNote),
      QV_CLICK("#handle_his tr[rec_id]", &W::OnHandleRowClick),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CRepairNewWindow::LoadForm() {
  if (!form_) return;
  // The detail statement spells the warranty column BInWarranty; fields match
  // column names without regard to case, so the form's bInWarranty binds as it is.
  json::value args = json::value::make_map();
  args.set_item("RepairID", json::value(repairId_));
  json::value r;
  form_.xcall("bind", {json::value("repair_get_repair_detail_repairid"), args}, &r);
  // A missing code counts as success here, whereas the saves below take a missing code as failure.
  if (r.is_map() && r.get_item("code").get(0) != 0) ShowMessage(true, r.get_item("error").to_string(), hwnd());
  // Binding sets the region names but does not refill the lists that depend on them. The first row
  // belongs to the sender, the second to the return address.
  Recascade(L"#pcd0");
  Recascade(L"#pcd1");
}

void CRepairNewWindow::MakeReadOnly() {
  if (!form_) return;
  // Locking goes by kind of element, not by field name, so a field added to the form is covered
  // only if it is one of these kinds.
  for (const element& e : form_.select_all(L"input, plaintext")) e.set_attribute(L"readonly", L"");
  for (const element& e : form_.select_all(L"widget")) e.set_state(htmlayout::STATE_DISABLED);
  for (const element& e : form_.select_all(L"button")) e.set_style_attribute(L"display", L"none");
  if (element save = FindCtrl(this, "#div_save")) save.set_style_attribute(L"display", L"none");
  SetCtrlBool(this, "#chk_buse_fromadr", true);
  if (element box = FindCtrl(this, "#chk_buse_fromadr")) {
    box.set_style_attribute(L"display", L"none");
    box.set_state(htmlayout::STATE_DISABLED);
  }
}

bool CRepairNewWindow::BindInto(const char* key, int id, std::initializer_list<const wchar_t*> keep) {
  std::map<std::wstring, std::wstring> cells;
  bool found = false;
  // The row is copied out and the reading stopped before a field is touched. If nothing is found
  // or the query throws, the form stays as it was; exceptions are left to the callers, which word
  // their own messages.
  ForEachServerRow(key, [&](const soci::row& r) {
    cells = RowTexts(r);
    found = true;
    return false;
  }, {id});
  if (!found) return false;
  for (const wchar_t* block : kBlocks) {
    const element container = FindCtrl(this, qv::WideToUtf8(block).c_str());
    if (!container) continue;
    for (const element& e : container.select_all(L"[field]")) {
      const std::wstring field = e.get_attribute(L"field", L"");
      bool kept = false;
      // The keep list is compared exactly, unlike the columns: it must spell a field as the page
      // does, so "fromtype" would not keep FromType.
      for (const wchar_t* k : keep) kept = kept || field == k;
      if (kept) continue;
      const auto it = cells.find(Upper(field));
      // Fields without a matching column are left alone.
      if (it != cells.end()) e.set_value(json::value(it->second));
    }
  }
  return true;
}

void CRepairNewWindow::LoadFromTrade(int tradeId, int specId) {
  try {
    // The pickup way and the repair type are the user's choice, not the order's.
    if (!BindInto("repair_newrepair_gettradeinfo_tradeid", tradeId, {L"FromType", L"RepairType"})) {
      ShowMessage(false, L"未找到对应订单信息!", hwnd());
      return;
    }
  } catch (const std::exception&) {
    ShowMessage(true, L"获取订单信息失败!", hwnd());
    return;
  }
  // The buyer's courier to the warehouse is rarely the order's own.
  if (element e = FindCtrl(this, "[field=FromLogisticID]")) e.set_value(json::value(0));
  // A failure in here is told but not thrown, so the address steps below still run. A goods id of
  // 0 leaves the goods as they are.
  LoadGoods(specId);
  Recascade(L"#pcd0");
  // Must come last: it may copy the sender's region names, which are read from the drop-downs that
  // the line above has just put in order.
  RefillReturnAddress();
}

void CRepairNewWindow::LoadFromCustomer(int customerId) {
  try {
    // A customer after an order replaces the buyer and the address only.
    if (!BindInto("repair_newrepair_getcustomerinfo_customerid", customerId,
                  {L"FromType", L"RepairType", L"ShopID", L"RcvWarehouseID", L"TradeNO", L"TradeID",
                   L"FromLogisticID"})) {
      ShowMessage(false, L"未找到对应客户信息!", hwnd());
      return;
    }
  } catch (const std::exception&) {
    ShowMessage(true, L"获取客户信息失败!", hwnd());
    return;
  }
  // The order link was kept above, so SaveChecks will still look for the goods in an order chosen
  // earlier. The region lists again come before the return address that may copy them.
  Recascade(L"#pcd0");
  RefillReturnAddress();
}

void CRepairNewWindow::LoadGoods(int specId) {
  if (specId <= 0) return;
  try {
    std::map<std::wstring, std::wstring> cells;
    bool found = false;
    // As in BindInto, the row is copied out first and the fields are filled only after the query
    // has ended.
    ForEachServerRow("repair_newrepair_getgoodsinfo_specid", [&](const soci::row& r) {
      cells = RowTexts(r);
      found = true;
      return false;
    }, {specId});
    if (!found) {
      ShowMessage(false, L"未找到对应货品信息!", hwnd());
      return;
    }
    if (element goods = FindCtrl(this, "#tb_goodsinfo")) {
      for (const element& e : goods.select_all(L"[field]")) {
        const auto it = cells.find(Upper(e.get_attribute(L"field", L"")));
        if (it != cells.end()) e.set_value(json::value(it->second));
      }
    }
  } catch (const std::exception&) {
    ShowMessage(true, L"获取货品信息失败!", hwnd());
  }
}

// A new sender empties the return address, which follows it when the box says so.
void CRepairNewWindow::RefillReturnAddress() {
  if (element to = FindCtrl(this, "#tb_toadr")) {
    // This blanks the courier field too, whose value for none is 0; the next step puts that back.
    for (const element& e : to.select_all(L"[field]")) e.set_value(json::value(L""));
    if (element e = to.find_first(L"[field=ToLogisticID]")) e.set_value(json::value(0));
  }
  if (GetCtrlBool(this, "#chk_buse_fromadr")) CopyFromAddress();
}

void CRepairNewWindow::CopyFromAddress() {
  // Each suffix names a pair of fields: City copies FromCity to ToCity. A pair with either side
  // missing on the page is skipped.
  for (const wchar_t* f : {L"Name", L"Tel", L"LogisticID", L"Province", L"City", L"Town", L"Zip", L"Adr"}) {
    const element from = FindCtrl(this, qv::WideToUtf8(std::wstring(L"[field=From") + f + L"]").c_str());
    const element to = FindCtrl(this, qv::WideToUtf8(std::wstring(L"[field=To") + f + L"]").c_str());
    if (!from || !to) continue;
    // Regions are carried over by name, not by option id, because Recascade below selects them by
    // name. The other fields keep their raw value.
    if (IsRegionField(std::wstring(L"From") + f))
      to.set_value(json::value(RegionText(from)));
    else
      to.set_value(GetElementValue(from));
  }
  Recascade(L"#pcd1");
}

void CRepairNewWindow::SyncSameAddress() {
  // Only visibility changes here. Hidden return fields keep their old values until CopyFromAddress
  // runs, at the latest when the order is saved.
  const bool same = GetCtrlBool(this, "#chk_buse_fromadr");
  for (const char* sel : {"#tb_toadr", "#btn_copy_fromadr"})
    if (element e = FindCtrl(this, sel)) e.set_style_attribute(L"display", same ? L"none" : L"block");
}

void CRepairNewWindow::UpdateFromTip() {
  // A type that matches neither test, such as the -1 of a missing field, leaves the present tip
  // standing.
  const int type = GetCtrlInt(this, "[field='FromType']", -1);
  if (type == kRepairFromMail || type == kRepairFromBring) SetCtrlText(this, "#sp_from_tip", L"买家寄件信息");
  if (type == kRepairFromSfPickup) SetCtrlText(this, "#sp_from_tip", L"顺丰取件地址");
}

void repair_new::RecascadeRegions(const element& row) {
  if (!row) return;
  const element province = row.find_first(L"[role=province]");
  const element city = row.find_first(L"[role=city]");
  const element district = row.find_first(L"[role=district]");
  // All three lists are needed; with one missing, nothing is changed.
  if (!province || !city || !district) return;
  // The three names are taken before any list is refilled, since a refill can drop the city and
  // district chosen so far. The order then runs downwards: province, its change call, city, its
  // change call, district.
  const std::wstring p = RegionText(province), c = RegionText(city), d = RegionText(district);
  // The lists below are refilled from the names above; each name is then chosen again.
  SelectDropdownOptionByText(province, p.empty() ? L"无" : p);
  row.xcall("province_changed", {});
  city.set_value(json::value(c));
  SelectDropdownOptionByText(city, c.empty() ? L"无" : c);
  row.xcall("city_changed", {});
  // The city is set again after its own change call, so that it stands whatever that call did to
  // it.
  city.set_value(json::value(c));
  SelectDropdownOptionByText(city, c.empty() ? L"无" : c);
  district.set_value(json::value(d));
  // An empty district is passed as it is, while an empty province or city is replaced by the "无"
  // option.
  SelectDropdownOptionByText(district, d);
}

void CRepairNewWindow::Recascade(const wchar_t* rowSelector) {
  // A row not found gives an empty element, which RecascadeRegions ignores.
  repair_new::RecascadeRegions(FindCtrl(this, qv::WideToUtf8(rowSelector).c_str()));
}

void CRepairNewWindow::ResetForm() {
  if (!form_) return;
  // After a stored entry in a tab the whole form is disabled, so it has to be enabled again before
  // a new one can be typed.
  form_.set_state(0, htmlayout::STATE_DISABLED);
  for (const element& e : form_.select_all(L"input[type=text], span[field]")) e.set_value(json::value(L""));
  for (const element& e : form_.select_all(L"widget[editable]")) {
    // Editable drop-downs go back to "无", which RegionValues turns into an empty name on saving.
    e.set_value(json::value(L"无"));
    SelectDropdownOptionByText(e, L"无");
  }
  if (element e = FindCtrl(this, "[field=ErrorDescription]")) e.set_value(json::value(L""));
  SetCtrlInt(this, "[field=FromLogisticID]", 0);
  SetCtrlInt(this, "[field=ToLogisticID]", 0);
  UpdateFromTip();
}

void CRepairNewWindow::OnReset() { ResetForm(); }

void CRepairNewWindow::OnSelectTrade() {
  int tradeId = 0, specId = 0;
  if (!TradeUtils::SelectTrade(hwnd(), tradeId, specId)) return;
  if (tradeId < 0) {
    ShowMessage(false, L"选择的订单ID异常!", hwnd());
    return;
  }
  // A goods id below zero becomes 0, so the order is loaded without touching the goods.
  LoadFromTrade(tradeId, specId > 0 ? specId : 0);
}

void CRepairNewWindow::OnSelectCustomer() {
  BasicTools::CustomerPickParams pick;
  // Id 0 means no customer was chosen and ends quietly; a negative one is told as an error.
  if (RunWindowModalByName("CrmCustomerListWindow", hwnd(), &pick, nullptr) != 1 || pick.CustomerID == 0) return;
  if (pick.CustomerID < 0) {
    ShowMessage(false, L"选择的客户ID异常!", hwnd());
    return;
  }
  LoadFromCustomer(pick.CustomerID);
}

void CRepairNewWindow::OnSelectGoods() {
  std::vector<int> ids;
  if (!GoodsUtils::SelectSpecs(&ids, false, hwnd()) || ids.empty()) return;
  // The form holds one SKU, so only the first of the picked ones is used.
  LoadGoods(ids.front());
}

void CRepairNewWindow::OnCopyFromAddress() { CopyFromAddress(); }

void CRepairNewWindow::OnAddRepairType() {
  const int id = BasicTools::SelectOtherConfigValue(kRepairTypeList, hwnd());
  const element type = FindCtrl(this, "[field=RepairType]");
  if (!type) return;
  // Refreshed before the value is set, so a type just added is among the options.
  type.xcall("refresh", {});
  type.set_value(json::value(id));
}

void CRepairNewWindow::OnFromTypeChanged() { UpdateFromTip(); }
void CRepairNewWindow::OnSameAddressChanged() { SyncSameAddress(); }

void CRepairNewWindow::OnNewNote() {
  RepairUtils::AddRepairNoteByPrompt(hwnd(), repairId_, FindCtrl(this, "#repair_notelist"),
                                     FindCtrl(this, "#repair_log"));
}

void CRepairNewWindow::OnChangeNote() {
  RepairUtils::ChangeCheckedRepairNote(hwnd(), FindCtrl(this, "#repair_notelist"), FindCtrl(this, "#repair_log"));
}

bool CRepairNewWindow::OnHandleRowClick(const element& row) {
  BasicTools::UnselectAllRows(row);
  const element detail = FindCtrl(this, "#handle_detail");
  if (!detail) return false;
  const int stockoutId = row.get_attribute_int(L"data-StockoutID", 0);
  // A handling without a stock-out id empties the detail table, so it does not go on showing the
  // parts of another row.
  if (stockoutId > 0)
    detail.xcall("bind", {json::value("repair_handle_show_history_detail_stockoutid"), json::value(stockoutId)});
  else
    detail.xcall("clear_all", {});
  return false;
}

bool CRepairNewWindow::SaveChecks() {
  const int tradeId = IntText(GetCtrlText(this, "[field=TradeID]"));
  const int specId = IntText(GetCtrlText(this, "[field=FromSpecID]"));
  const int count = IntText(GetCtrlText(this, "[field=FromGoodsCount]"));
  const int fromLogistic = GetCtrlInt(this, "[field=FromLogisticID]", 0);
  const std::wstring fault = ::Trim(GetCtrlText(this, "[field=ErrorDescription]"));
  // A missing order is a question the user may answer with yes; missing goods, count or fault
  // description are refusals.
  if (tradeId < 1 && !AskYesNo(nullptr, hwnd(), L"未选择关联的订单!")) return false;
  // The comma expression shows the message and then returns false.
  if (specId < 1) return ShowMessage(false, L"未选择保修的货品!", hwnd()), false;
  if (count < 1) return ShowMessage(false, L"保修货品的数量无效!", hwnd()), false;
  if (fault.empty()) return ShowMessage(false, L"请输入故障描述!", hwnd()), false;
  // Only SF pickup ties down the sender's courier, whose ERP code must be SF-RM; for the other
  // pickup ways the courier is not checked.
  if (GetCtrlInt(this, "[field='FromType']", 0) == kRepairFromSfPickup &&
      BasicTools::GetErpLogisticCode(fromLogistic) != L"SF-RM")
    return ShowMessage(false, L"顺丰取货方式下,寄回物流选择无效,不是顺丰热敏!", hwnd()), false;
  if (tradeId >= 1) {
    long long lines = 0;
    // The count yields one row even when nothing matches. If the order holds SKUs 8 and 9 and the
    // form has 7, the result is 0 and the user is asked, not refused. A failed query throws and is
    // caught in OnSave.
    ForEachServerRow("SELECT IFNULL(COUNT(1), 0) FROM g_trade_goodslist WHERE TradeID=:TradeID AND SpecID=:SpecID",
                     [&](const soci::row& r) {
                       lines = db::CellInt(r, 0);
                       return false;
                     },
                     {tradeId, specId});
    if (lines == 0 && !AskYesNo(nullptr, hwnd(), L"选择的货品不存在于关联订单中,确认继续保存!")) return false;
  }
  return true;
}

// The region names as the order stores them ("无" is none).
json::value CRepairNewWindow::RegionValues() {
  // Sent beside the form's own fields, because a region field by itself would give an option id
  // where the order keeps the name.
  json::value m = json::value::make_map();
  for (const wchar_t* f : kRegionFields) {
    std::wstring text = RegionText(FindCtrl(this, qv::WideToUtf8(std::wstring(L"[field=") + f + L"]").c_str()));
    if (text == L"无") text.clear();
    m.set_item(qv::WideToUtf8(f).c_str(), json::value(text));
  }
  return m;
}

// The insert and its log line go in together, or neither.
bool CRepairNewWindow::InsertOrder() {
  // The sender may have been edited since the last copy, so with the box ticked the return address
  // is taken over once more just before saving.
  if (GetCtrlBool(this, "#chk_buse_fromadr")) CopyFromAddress();
  soci::session& s = *CreateDbConnection();
  // Each way out before Commit, by return or by exception, leaves the order unsaved.
  CTransactionGuard guard(&s);
  json::value r;
  form_.xcall("insert", {json::value("repair_create_repair"), RegionValues()}, &r);
  // A result that is no map, or has no code, counts as a failure, because the default here is -1.
  if (!r.is_map() || r.get_item("code").get(-1) != 0) {
    ShowMessage(true, L"保存失败!", hwnd());
    return false;
  }
  // The new id must be known before the log line is written, since the line refers to it.
  repairId_ = r.get_item("insert_id").get(0);
  const bool logged = RepairUtils::InsertRepairLog(repairId_, L"创建保修单");
  // Read first: a connection lost on the log line is told as such, not as a refusal.
  savedLogLine_ = LastLogLine(repairId_);
  if (!logged) throw std::runtime_error("repair log");
  guard.Commit();
  return true;
}

long long CRepairNewWindow::LastLogLine(int repairId) {
  long long last = 0;
  soci::indicator ind = soci::i_null;
  // MAX over no lines still returns one row, holding null. The indicator is then not i_ok and the
  // result is 0, which the check in OnSave reads as no line to look for.
  RunSql(*CreateDbConnection(), "SELECT MAX(RecID) FROM g_repair_log WHERE RepairID=:RepairID"), soci::into(last, ind),
      soci::use(repairId, "RepairID");
  return ind == soci::i_ok ? last : 0;
}

// The state is read on the locked row, and the update matches it once more.
bool CRepairNewWindow::UpdateOrder() {
  soci::session& s = *CreateDbConnection();
  CTransactionGuard guard(&s);
  int status = 0, sfManual = 0;
  soci::indicator si = soci::i_null, mi = soci::i_null;
  int id = repairId_;
  // FOR UPDATE holds the row until the transaction ends, so another client cannot move the order
  // on between this check and the update.
  RunSql(s, "SELECT RepairStatus, bSFManual FROM g_repair_list WHERE RepairID=:RepairID FOR UPDATE"),
      soci::into(status, si), soci::into(sfManual, mi), soci::use(id, "RepairID");
  if (!s.got_data()) return ShowMessage(false, L"不存在的保修单!", hwnd()), false;
  // A null state is refused in the same way as one that is no longer waiting for review.
  if (si != soci::i_ok || status != kRepairWaitCheck) return ShowMessage(false, L"保修单状态发生变更!", hwnd()), false;
  // A null flag counts as no screening in progress; only a stored 1 blocks the change.
  if (mi == soci::i_ok && sfManual == 1)
    return ShowMessage(false, L"不能修改该保修单:处于顺丰人工筛单确认中!", hwnd()), false;
  // Copied only after the order passed its checks, so a refused change leaves the return fields as
  // they were.
  if (GetCtrlBool(this, "#chk_buse_fromadr")) CopyFromAddress();
  json::value args = RegionValues();
  // The order id travels with the region names; it tells the update statement which order to
  // change.
  args.set_item("RepairID", json::value(repairId_));
  json::value r;
  form_.xcall("update", {json::value("repair_update_repair_repairid"), args}, &r);
  if (!r.is_map() || r.get_item("code").get(-1) != 0) {
    ShowMessage(true, L"保存失败!", hwnd());
    return false;
  }
  const bool logged = RepairUtils::InsertRepairLog(repairId_, L"修改保修单");
  // Read first: a connection lost on the log line is told as such, not as a refusal.
  savedLogLine_ = LastLogLine(repairId_);
  // Thrown rather than returned, because a false return means a refusal the user has already been
  // told about.
  if (!logged) throw std::runtime_error("repair log");
  guard.Commit();
  return true;
}

void CRepairNewWindow::OnSave() {
  const element button = FindCtrl(this, "#btn_save");
  // The button has two roles. With bnew at 1 it reads "新建", and this click only empties the form
  // and turns it back into the save button; saving takes another click.
  if (button && button.get_attribute(L"bnew", L"0") == L"1") {
    ResetForm();
    button.set_text(L"保存");
    button.set_attribute(L"bnew", L"0");
    return;
  }
  if (!form_) return;
  // Disabled while the save runs, so a second click cannot send the order again. Every later
  // return that leaves the window open goes through enable.
  if (button) button.set_state(htmlayout::STATE_DISABLED);
  const auto enable = [&] {
    if (button) button.set_state(0, htmlayout::STATE_DISABLED);
  };
  try {
    if (!SaveChecks()) return enable();
  } catch (const std::exception&) {
    ShowMessage(true, L"保存发生异常!", hwnd());
    return enable();
  }
  const bool inserting = mode_ == kNewInTab || mode_ == kNewDialog;
  // In view mode, and in any mode not named here, nothing is written.
  if (!inserting && mode_ != kModify) return enable();
  // The order and its log line are one transaction: the log line read back tells all.
  bool ok = false;
  // InsertOrder overwrites repairId_ before the commit, so the old id is kept to go back to when
  // the insert fails.
  const int before = repairId_;
  const db::GuardedResult g = db::GuardedChange(
      inserting ? "repair save" : "repair change",
      [&] {
        // Forgets what an earlier run of this step may have left behind; an old log line id would
        // make the check below confirm the wrong save.
        savedLogLine_ = 0;
        if (inserting) repairId_ = before;
        ok = inserting ? InsertOrder() : UpdateOrder();
      },
      [&] {
          if (!(savedLogLine_ > 0)) return false;
          long long n = 0, line = savedLogLine_;
          int key = repairId_;
          RunSql(*CreateDbConnection(), "SELECT COUNT(*) FROM g_repair_log WHERE RecID=:RecID AND RepairID=:Key"),
              soci::into(n), soci::use(line, "RecID"), soci::use(key, "Key");
          return n > 0;
        });
  std::wstring told;
  switch (g.outcome) {
    case db::GuardedOutcome::kDone:
      // The run may have been cut off before ok was set, so the line found in the log sets it
      // instead.
      if (g.readBack) {
        told = L"网络中断，已重新连接并核对：";
        ok = true;
      }
      break;
    case db::GuardedOutcome::kFailed:
      // The id taken from the failed insert belongs to no stored order, so the former one is put
      // back.
      if (inserting) repairId_ = before;
      ShowMessage(!g.readBack, g.readBack ? L"网络中断，保修单未保存，已重新连接，请重新保存" : L"保存发生异常!",
                  hwnd());
      return enable();
    // A change leaves its form open, since saving it again rewrites the same order; a repeated
    // insert would make a second one.
    default:
      ShowMessage(false, L"操作结果未知，已重新读取，请核对", hwnd());
      // A new order may be stored: the entry is locked as a saved one, never sent twice.
      if (inserting && form_) form_.set_state(htmlayout::STATE_DISABLED);
      if (inserting && button) {
        button.set_text(L"新建");
        button.set_attribute(L"bnew", L"1");
      }
      return enable();
  }
  // The run ended normally but the save was refused, for instance because the order's state had
  // changed. The message has already been shown.
  if (!ok) return enable();
  ShowMessage(false, told + L"保存成功!", hwnd());
  // The dialogs end here with 1. Only a new order in a tab goes on: its form stays visible but
  // disabled until the button, now "新建", is clicked.
  if (mode_ == kModify || mode_ == kNewDialog) return CloseWithResult(this, 1);
  form_.set_state(htmlayout::STATE_DISABLED);
  enable();
  if (button) {
    button.set_text(L"新建");
    button.set_attribute(L"bnew", L"1");
  }
}
