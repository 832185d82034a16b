// The stock of one warehouse.
#include "stock/stock_warehouse/stock_warehouse_window.h"

#include <algorithm>
#include <exception>
#include <soci/soci.h>

#include "app/common/dialogs.h"
#include "app/common/prompt.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/catalog/sql_catalog.h"
#include "db/sql/guarded_run.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/pickers.h"
#include "stock/common/document_saves.h"
#include "stock/common/stock_lines.h"
#include "stock/common/stock_list_actions.h"
#include "stock/stock_history/ledger.h"
#include "stock/stock_warehouse/warehouse_edits.h"
#include "widgets/checklists/check_lists.h"

using htmlayout::dom::element;
using stock_lines::Tell;

namespace {

const element& EventSource(void* prm) { return static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he; }

std::vector<int> Below(const element& option) {
  std::vector<int> ids;
  if (!option) return ids;
  for (const element& o : option.select_all(L"option"))
    if (o != option) ids.push_back(o.get_attribute_int(L"value", 0));
  return ids;
}

std::vector<int> Checked(const element& dd) {
  std::vector<int> ids;
  if (!dd) return ids;
  const json::value v = htmlayout::dd_checks_behavior::GetValue(dd);
  for (int i = 0; v.is_array() && i < v.length(); ++i) {
    const json::value item = v.get_item(i);
    ids.push_back(item.is_int() ? item.get(0) : 0);
  }
  return ids;
}

std::wstring MonthStart() {
  const std::wstring today = GetDateText(0);
  return today.substr(0, 8) + L"01";
}

}  // namespace

const WindowClassRegistration& CStockWarehouseWindow::Registration() {
  static const WindowClassRegistration r{"StockWarehouseWindow", "CStockWarehouseWindow",
                                         L"Stock/stock_warehouse/stock_warehouse.html", L"分仓库存", 800, 600,
                                         0x12000000, 0x52000000, 0};
  return r;
}

CStockWarehouseWindow::~CStockWarehouseWindow() { list_ = element(); }

void CStockWarehouseWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#all_goods_list");
  warehouse_ = GetCtrlInt(this, "#warehouse_list", 0);
  if (warehouse_ == 0) {
    // The first warehouse of the drop-down is the one shown.
    if (element dd = FindCtrl(this, "#warehouse_list"))
      if (element first = dd.find_first(L"option")) {
        warehouse_ = first.get_attribute_int(L"value", 0);
        SetCtrlInt(this, "#warehouse_list", warehouse_);
      }
  }
  classes_.Fill(FindCtrl(this, "#specstock_class"), "goods_mgr__all_goodsclass");
  brands_.Fill(FindCtrl(this, "#specstock_brand"), "goods_mgr__all_goodsbrand");
  // The list's own filter row picks among the names the rows show.
  stock_common::TreeDropDown().Fill(FindCtrl(this, "#lf_class"), "goods_mgr__all_goodsclass");
  stock_common::TreeDropDown().Fill(FindCtrl(this, "#lf_brand"), "goods_mgr__all_goodsbrand");
  Apply(stock_warehouse::AllChoice(warehouse_));
  if (element panel = FindCtrl(this, "#specstocksort")) panel.set_attribute(L"changed", L"false");
}

bool CStockWarehouseWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CStockWarehouseWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#warehouse_list", SELECT_SELECTION_CHANGED, &W::OnWarehouse),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#goods_class", SELECT_SELECTION_CHANGED, &W::OnClassTree),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#goods_brand", SELECT_SELECTION_CHANGED, &W::OnBrandTree),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#goods_provider", SELECT_SELECTION_CHANGED, &W::OnProviderTree),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnShowAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_show_all", BUTTON_CLICK, &W::OnShowAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_sort", BUTTON_CLICK, &W::OnSort),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_import_price", BUTTON_CLICK, &W::OnImportPrice),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_apply_pricecost", BUTTON_CLICK, &W::OnApplyPriceCost),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#all_goods_list", TABLE_ROW_CLICK, &W::OnRowClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#all_goods_list", TABLE_ROW_DBL_CLICK, &W::OnRowDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#detail", ACTIVATE_CHILD, &W::OnTabShown),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_fast_pd", MENU_ITEM_CLICK, &W::OnFastPd),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_trade_record", MENU_ITEM_CLICK, &W::OnTradeRecord),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_stockinout_record", MENU_ITEM_CLICK, &W::OnStockInOutRecord),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mun_purchase_detail", MENU_ITEM_CLICK, &W::OnPurchaseRecord),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mun_purchase_onway_detail", MENU_ITEM_CLICK, &W::OnPurchaseOnway),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mun_add_specremark", MENU_ITEM_CLICK, &W::OnSpecRemark),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mun_add_alarmcount", MENU_ITEM_CLICK, &W::OnAlarmCount),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mun_add_capacitycount", MENU_ITEM_CLICK, &W::OnCapacityCount),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_del_stockinfo", MENU_ITEM_CLICK, &W::OnDeleteStock),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mun_spec_period_detail", MENU_ITEM_CLICK, &W::OnPeriodDetail),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

// A user whose rights hide the cost gets statements without it, so neither the list
// nor its export carries the figure.
bool CStockWarehouseWindow::CostHidden() const {
  const element body = FindCtrl(this, "body");
  return body && body.has_attribute(L"stockware_pricecost");
}

std::string CStockWarehouseWindow::ListKey(const std::string& key) const {
  return CostHidden() ? key + "_noprice" : key;
}

void CStockWarehouseWindow::Apply(const stock_warehouse::Choice& c) {
  if (element body = FindCtrl(this, "body")) {
    using stock_warehouse::ListMark;
    const auto mark = [&](const wchar_t* attr, bool on) {
      if (on)
        body.set_attribute(attr, L"true");
      else
        body.remove_attribute(attr);
    };
    mark(L"allsql", c.mark == ListMark::All);
    mark(L"noprovidersql", c.mark == ListMark::NoProvider);
    mark(L"specprovidersql", c.mark == ListMark::OneProvider);
  }
  if (list_) {
    stock_list_actions::LeaveOutHiddenFields(list_, L"stockware_");
    std::vector<json::value> args{json::value(ListKey(c.key))};
    args.insert(args.end(), c.values.begin(), c.values.end());
    list_.xcall("page_bind", args);
  }
  shown_ = c;
  ShowTotals();
}

void CStockWarehouseWindow::ShowTotals() {
  const std::vector<std::string> hidden = stock_list_actions::TotalsHiddenByRights(list_, L"stockware_");
  std::map<std::string, std::string> totals;
  try {
    totals = stock_warehouse::ReadTotals(*CreateDbConnection(), shown_, !CostHidden(), hidden);
  } catch (const std::exception& e) {
    return Tell(hwnd(), qv::Utf8ToWide(e.what()));
  }
  const element bar = FindCtrl(this, ".lv_page_info");
  if (!bar) return;
  for (element span : bar.select_all(L"[tinit]")) {
    const std::string column = qv::WideToUtf8(span.get_attribute(L"tinit"));
    const auto it = totals.find(column);
    if ((column == "TotalPriceCost" && CostHidden()) ||
        std::find(hidden.begin(), hidden.end(), column) != hidden.end())
      span.set_text(L"");
    else
      span.set_text(it == totals.end() ? L"0" : qv::Utf8ToWide(it->second));
  }
}

bool CStockWarehouseWindow::OnWarehouse(const element&, void*) {
  warehouse_ = GetCtrlInt(this, "#warehouse_list", 0);
  Apply(stock_warehouse::AllChoice(warehouse_));
  return true;
}

bool CStockWarehouseWindow::OnClassTree(const element&, void* prm) {
  const element option = EventSource(prm);
  Apply(stock_warehouse::ClassChoice(option ? option.get_attribute_int(L"value", 0) : 0, Below(option), warehouse_));
  return true;
}

bool CStockWarehouseWindow::OnBrandTree(const element&, void* prm) {
  const element option = EventSource(prm);
  Apply(stock_warehouse::BrandChoice(option ? option.get_attribute_int(L"value", 0) : 0, Below(option), warehouse_));
  return true;
}

bool CStockWarehouseWindow::OnProviderTree(const element&, void* prm) {
  const element option = EventSource(prm);
  Apply(stock_warehouse::ProviderChoice(option ? option.get_attribute_int(L"value", 0) : 0, warehouse_));
  return true;
}

void CStockWarehouseWindow::OnSearch() {
  const std::wstring text = Trim(GetCtrlText(this, "#search_item", L""));
  if (text.empty()) return Tell(hwnd(), L"请输入查询内容");
  Apply(stock_warehouse::KeywordChoice(GetCtrlInt(this, "#search_cause", 1), text, warehouse_));
}

void CStockWarehouseWindow::OnShowAll() { Apply(stock_warehouse::AllChoice(warehouse_)); }

void CStockWarehouseWindow::OnSort() {
  element panel = FindCtrl(this, "#specstocksort");
  if (!panel || panel.get_attribute(L"changed", L"") == L"false") return;
  stock_warehouse::PanelInput in;
  for (const char* id : stock_warehouse::kRangeEdits)
    in.ranges[id] = GetCtrlText(this, (std::string("#") + id).c_str(), L"");
  in.providers = Checked(FindCtrl(this, "#specstock_provider"));
  in.goodsName = GetCtrlText(this, "#edt_have_goodsname", L"");
  in.blocked = GetCtrlBool(this, "#specstock_blockup", false);
  const auto tree = [&](const char* sel, const stock_common::TreeDropDown& d, int* value, std::vector<int>* below) {
    *value = GetCtrlInt(this, sel, -1);
    if (*value > 0) *below = d.Below(*value);
  };
  tree("#specstock_class", classes_, &in.classValue, &in.classBelow);
  tree("#specstock_brand", brands_, &in.brandValue, &in.brandBelow);
  stock_warehouse::Choice c;
  try {
    c = stock_warehouse::PanelChoice(in, warehouse_);
  } catch (const std::invalid_argument& e) {
    return Tell(hwnd(), qv::Utf8ToWide(e.what()));
  }
  try {
    Apply(c);
  } catch (const std::exception& e) {
    return Tell(hwnd(), qv::Utf8ToWide(e.what()));
  }
  panel.set_attribute(L"changed", L"false");
}

void CStockWarehouseWindow::OnReset() {
  element panel = FindCtrl(this, "#specstocksort");
  if (!panel) return;
  for (element e : panel.select_all(L"input")) e.set_value(json::value(L""));
  for (element w : panel.select_all(L"widget[type]")) {
    const std::wstring type = w.get_attribute(L"type", L"");
    if (type == L"checkbox")
      w.set_value(json::value(0));
    else if (w.get_attribute(L"class", L"").find(L"dd_checks") != std::wstring::npos)
      htmlayout::dd_checks_behavior::SetValue(w, json::value(L""));
    else if (type == L"select-dropdown")
      w.set_value(json::value(-1));
  }
  // A reset panel is a changed one: the next 筛选 runs.
  panel.set_attribute(L"changed", L"true");
}

bool CStockWarehouseWindow::OnRowClick(const element&, void* prm) {
  const element row = EventSource(prm);
  if (!row || row.tag() != L"tr") return true;
  goodsId_ = row.get_attribute_int(L"data-GoodsID", 0);
  specId_ = row.get_attribute_int(L"rec_id", 0);
  BindDetail();
  return true;
}

bool CStockWarehouseWindow::OnTabShown(const element& tabs, void*) {
  const element tab = tabs.find_first(L"[panel][selected]");
  if (!tab) return true;
  activeTab_ = tab.get_attribute_int(L"value", activeTab_);
  BindDetail();
  return true;
}

void CStockWarehouseWindow::BindDetail() {
  try {
    if (activeTab_ == 1) {
      if (element l = FindCtrl(this, "#normal_list"))
        l.xcall("bind", {json::value("goods_mgr__get_goods_by_specid"), json::value(specId_)});
    } else if (activeTab_ == 2) {
      if (element l = FindCtrl(this, "#selling_list"))
        l.xcall("bind", {json::value("stock_warehouse__selling"), json::value(specId_), json::value(warehouse_)});
    } else if (activeTab_ == 3) {
      if (element l = FindCtrl(this, "#transfering_list"))
        l.xcall("bind",
                {json::value("transferinfo_bygoodsid_warehouse"), json::value(specId_), json::value(warehouse_)});
    }
  } catch (const std::exception&) {
    // The list shows its own failure.
  }
}

std::vector<int> CStockWarehouseWindow::MarkedSpecIds() const {
  std::vector<int> ids;
  if (!list_) return ids;
  for (const element& r : list_.select_all(L"tr:checked,tr[check=1]")) {
    const int id = r.get_attribute_int(L"rec_id", 0);
    if (id > 0) ids.push_back(id);
  }
  return ids;
}

bool CStockWarehouseWindow::OnRowDoubleClick(const element&, void* prm) {
  const element row = EventSource(prm);
  if (!row || row.tag() != L"tr") return true;
  if (stock_list_actions::OpenGoodsDetail(hwnd(), row) && list_) list_.xcall("refresh", {});
  return true;
}

void CStockWarehouseWindow::OnFastPd() {
  stock_list_actions::FastPd(hwnd(), list_, warehouse_, ListKey("stock_warehouse__stocklist_byspecid").c_str(), {});
}

void CStockWarehouseWindow::OnTradeRecord() {
  stock_list_actions::TradeRecordInWarehouse(hwnd(), list_, GetCtrlInt(this, "#warehouse_list", warehouse_));
}

void CStockWarehouseWindow::OnStockInOutRecord() {
  stock_list_actions::StockInOutRecord(hwnd(), list_, GetCtrlInt(this, "#warehouse_list", warehouse_));
}

void CStockWarehouseWindow::OnPurchaseRecord() {
  stock_list_actions::PurchaseRecordInWarehouse(hwnd(), list_, warehouse_, false);
}

void CStockWarehouseWindow::OnPurchaseOnway() {
  stock_list_actions::PurchaseRecordInWarehouse(hwnd(), list_, warehouse_, true);
}

void CStockWarehouseWindow::OnSpecRemark() { stock_list_actions::SpecRemark(hwnd(), list_); }

void CStockWarehouseWindow::OnAlarmCount() {
  const std::vector<int> ids = MarkedSpecIds();
  if (ids.empty()) return Tell(hwnd(), L"请选中需要修改警戒库存的货品");
  std::wstring text;
  if (!PromptText(text, L"警戒库存数量", hwnd(), L"修改警戒库存", L"", 0, nullptr)) return;
  const auto value = stock_warehouse::ParseStockLimit(text);
  if (!value) return Tell(hwnd(), L"无效的输入!");
  WriteLimit(ids, stock_warehouse::StockLimit::Alarm, *value, L"", L"修改警戒库存失败");
}

void CStockWarehouseWindow::OnCapacityCount() {
  const std::vector<int> ids = MarkedSpecIds();
  if (ids.empty()) return Tell(hwnd(), L"请选中需要修改容量库存的货品");
  std::wstring text;
  if (!PromptText(text, L"容量库存数量", hwnd(), L"修改容量库存", L"", 0, nullptr)) return;
  const auto value = stock_warehouse::ParseStockLimit(text);
  if (!value) return Tell(hwnd(), L"无效的输入!");
  if (WriteLimit(ids, stock_warehouse::StockLimit::Capacity, *value, L"修改容量库存成功", L"修改容量库存失败") &&
      list_)
    list_.xcall("refresh", {});
}

// Both figures are read back after a lost reply. True when they are stored or may be.
bool CStockWarehouseWindow::WriteLimit(const std::vector<int>& ids, stock_warehouse::StockLimit which, long long value,
                                       const wchar_t* done, const wchar_t* failed) {
  const db::GuardedResult r = db::GuardedChange(
      "stock limit", [&] { stock_warehouse::WriteStockLimit(*CreateDbConnection(), warehouse_, ids, which, value); },
      [&] { return stock_warehouse::StockLimitStored(*CreateDbConnection(), warehouse_, ids, which, value); });
  const stock_saves::SaveTold told =
      stock_saves::TellSaveOutcome(hwnd(), r, done, L"网络中断，修改未保存，已重新连接，请重新修改", failed);
  if (told == stock_saves::SaveTold::kUnknown && list_) list_.xcall("refresh", {});
  return told == stock_saves::SaveTold::kSaved;
}

void CStockWarehouseWindow::OnDeleteStock() {
  const std::vector<int> ids = MarkedSpecIds();
  if (ids.empty()) return Tell(hwnd(), L"请选中要删除的库存信息");
  if (!stock_lines::Ask(hwnd(), L"确认删除选中的 " + std::to_wstring(ids.size()) +
                                    L" 条库存信息？\n只有库存量、订购量、待发货量、在途量、未付款量全部为零\n且未同步到委外仓库才能删除"))
    return;
  stock_warehouse::DeleteResult r;
  const db::GuardedResult g = db::GuardedChange(
      "delete empty stock", [&] { r = stock_warehouse::DeleteEmptyStock(*CreateDbConnection(), warehouse_, ids); },
      [&] { return stock_warehouse::EmptyStockDeleted(*CreateDbConnection(), warehouse_, ids); });
  if (g.outcome != db::GuardedOutcome::kDone || g.readBack) {
    const stock_saves::SaveTold told = stock_saves::TellSaveOutcome(
        hwnd(), g, L"库存信息已删除", L"网络中断，库存信息未删除，已重新连接，请重试", L"删除失败");
    if (told != stock_saves::SaveTold::kFailed && list_) list_.xcall("refresh", {});
    return;
  }
  std::wstring text = r.deleted == 0 ? L"没有符合删除条件的库存信息！"
                                     : L"成功删除 " + std::to_wstring(r.deleted) + L" 条库存信息";
  if (!r.refused.empty()) {
    text += L"\n以下库存信息不符合删除条件，未删除：";
    for (const std::wstring& code : r.refused) text += L"\n" + code;
  }
  Tell(hwnd(), text);
  if (r.deleted > 0 && list_) list_.xcall("refresh", {});
}

void CStockWarehouseWindow::OnPeriodDetail() {
  const element row = list_ ? list_.find_first(L"tr:checked") : element();
  if (!row) return;
  stock_history::PeriodQuery q;
  q.specId = row.get_attribute_int(L"rec_id", 0);
  q.warehouseId = warehouse_;
  q.begin = MonthStart();
  if (!BasicTools::SelectDateTime(L"选择查看期间明细的时间段", hwnd(), q.begin, q.end)) return;
  if (!stock_history::IsDateTimeText(q.begin) || !stock_history::IsDateTimeText(q.end))
    return Tell(hwnd(), L"时间段无效");
  if (RunWindowModalByName("StockDuringdetailWindow", hwnd(), &q, nullptr) == 1 && list_) list_.xcall("refresh", {});
}

void CStockWarehouseWindow::OnApplyPriceCost() {
  if (!stock_lines::Ask(hwnd(), L"确认将该仓库的所有货品成本价应用到选择的其它仓库?\r\n该操作不可恢复,为防止误操作,请尽量做好数据备份工作!"))
    return;
  const int source = GetCtrlInt(this, "#warehouse_list", 0);
  if (source < 1) return Tell(hwnd(), L"被引用的仓库为空!");
  const std::vector<int> targets = Checked(FindCtrl(this, "#sel_warehouse_pricecost"));
  if (targets.empty()) return Tell(hwnd(), L"请选择要应用到的仓库!");
  for (int t : targets)
    if (t == source) return Tell(hwnd(), L"被引用的仓库和要应用到的仓库不能为同一个仓库!");
  if (!stock_lines::Ask(hwnd(), L"确定执行该操作?\r\n该操作不可恢复!")) return;
  long long changed = -1;
  const db::GuardedResult r = db::GuardedChange(
      "apply cost price", [&] { changed = stock_warehouse::ApplyPriceCost(*CreateDbConnection(), source, targets); },
      [&] { return stock_warehouse::PriceCostApplied(*CreateDbConnection(), source, targets); });
  if (r.outcome != db::GuardedOutcome::kDone || r.readBack) {
    stock_saves::TellSaveOutcome(hwnd(), r, L"操作成功!", L"网络中断，成本价未应用，已重新连接，请重试",
                                 L"操作失败,发生未知异常!");
    return;
  }
  std::wstring text = L"操作成功";
  if (changed >= 0)
    text += L",受影响记录数:" + std::to_wstring(changed) + L"\r\n(受影响记录数为系统自动统计,仅供参考)";
  Tell(hwnd(), text + L"!");
}

void CStockWarehouseWindow::OnExport() { stock_list_actions::ExportList(hwnd(), list_, L"stockware_"); }

// The list shows what it read; only a run whose answer never came is read again, as told.
void CStockWarehouseWindow::OnImportPrice() {
  if (stock_list_actions::ImportPriceCost(hwnd()) == ListImport::ImportEnd::kNotKnown) OnSearch();
}

QV_REGISTER_WINDOW(CStockWarehouseWindow);
