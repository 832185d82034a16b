#include "crm/data_mining/data_mining_window.h"

#include <soci/soci.h>

#include <exception>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/elements/class_tree.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "crm/common/sms_text.h"
#include "crm/data_mining/mining_actions.h"
#include "crm/data_mining/mining_filter.h"
#include "db/sql/row_cells.h"
#include "db/soci/db_error.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/crm_utils/crm_openers.h"
#include "services/crm_utils/customer_condition.h"
#include "services/goods_utils/pickers.h"
#include "services/list_export/list_export.h"

using htmlayout::dom::element;

namespace data_mining {
namespace {

constexpr const char* kAllKey = "data_mining__all_customer";
constexpr const wchar_t* kCaption = L"雀洛管理系统";

// The chosen option's text; "全部" when none is chosen.
std::wstring ChosenText(const element& root, const char* sel) {
  const element dd = FindElem(root, sel);
  const element caption = dd ? dd.find_first(L"caption") : element();
  const std::wstring t = caption ? Trim(caption.text()) : std::wstring();
  return t.empty() ? L"全部" : t;
}

// The current option's id followed by its sub-options' at any depth, in document order.
TreeChoice ChosenTree(const element& root, const char* sel) {
  TreeChoice c;
  const element dd = FindElem(root, sel);
  const element cur = dd ? dd.find_first(L"option:current") : element();
  if (!cur) return c;
  const int id = cur.get_attribute_int(L"value", 0);
  if (id == TreeChoice::kAll) return c;
  c.ids.push_back(id);
  if (id == TreeChoice::kNone) return c;
  for (const element& sub : cur.select_all(L"option")) c.ids.push_back(sub.get_attribute_int(L"value", 0));
  return c;
}

}  // namespace

MiningForm ReadMiningForm(const element& root) {
  MiningForm f;
  f.regBegin = GetElemText(root, "#date_reg_begin");
  f.regEnd = GetElemText(root, "#date_reg_end");
  f.salesman = ElementValueInt(FindElem(root, "#salesman_list"), 0);
  f.shop = ElementValueInt(FindElem(root, "#shop_list"), 0);
  f.province = ChosenText(root, "#province_list");
  f.city = ChosenText(root, "#city_list");
  f.recentConsume = GetElemText(root, "#recent_consume_edit");
  f.recentNotConsume = GetElemText(root, "#recent_not_consume_edit");
  f.totalMoney = GetElemText(root, "#total_consume_money_edit");
  f.totalCount = GetElemText(root, "#total_trade_count_edit");
  f.total30Money = GetElemText(root, "#total30_consume_money_edit");
  f.total30Count = GetElemText(root, "#total30_trade_count_edit");
  f.recentMarketing = GetElemText(root, "#recent_marketing_list");
  f.customerFlag = ElementValueInt(FindElem(root, "#sel_customer_flag"), -1);
  const element notBought = FindElem(root, "#not_buy_number_goods_btn");
  const element bought = FindElem(root, "#buy_number_goods_btn");
  f.notBoughtGoods = notBought ? WholeIntAttr(notBought, L"goodsid", 0) : 0;
  f.boughtGoods = bought ? WholeIntAttr(bought, L"goodsid", 0) : 0;
  f.notBoughtClass = ChosenTree(root, "#nobuy_select_class");
  f.boughtClass = ChosenTree(root, "#buy_select_class");
  f.notBoughtBrand = ChosenTree(root, "#nobuy_select_brand");
  f.boughtBrand = ChosenTree(root, "#buy_select_brand");
  f.consumeBegin = GetElemText(root, "#consume_time_begin_list");
  f.consumeEnd = GetElemText(root, "#consume_time_end_list");
  f.monthBegin = GetElemText(root, "#date_month_begin", L"1");
  f.dayBegin = GetElemText(root, "#date_date_begin", L"1");
  f.monthEnd = GetElemText(root, "#date_month_end", L"12");
  f.dayEnd = GetElemText(root, "#date_date_end", L"31");
  return f;
}

}  // namespace data_mining

const WindowClassRegistration& CCrmDataMiningWindow::Registration() {
  static const WindowClassRegistration r{"CrmDataMiningWindow",
                                         "CCrmDataMiningWindow",
                                         L"crm/database_marketing/data_mining.html",
                                         L"数据挖掘",
                                         800,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

CCrmDataMiningWindow::~CCrmDataMiningWindow() { customers_ = element(); }

void CCrmDataMiningWindow::OnCreate(void*) {
  customers_ = FindCtrl(this, "#customer_list");
  if (const element province = FindCtrl(this, "#province_list"))
    province.xcall("bind_select", {json::value("common__get_all_province")});
  // A plain bind would list the classes flat and show their father's id as the text.
  try {
    FillClassTrees(element(root()));
  } catch (const std::exception& e) {
    ShowMessage(true, db::ErrorMessageW(e), hwnd());
  }
  PageList(data_mining::kAllKey, json::value(), false);
}

bool CCrmDataMiningWindow::PageList(const char* key, const json::value& value, bool networkText) {
  if (!customers_) return false;
  std::vector<json::value> args{json::value(key)};
  if (!value.is_undefined()) args.push_back(value);
  json::value result;
  customers_.xcall("page_bind", args, &result);
  if (!result.is_map() || result.get_item("code").get(0) == 0) return true;
  const json::value msg = result.get_item("msg");
  ShowMessage(true, networkText || !msg.is_string() ? std::wstring(crm_sms::kNetworkError) : msg.to_string(), hwnd());
  return false;
}

bool CCrmDataMiningWindow::HandleEvent(const element& he, unsigned group, void* params) {
  using namespace htmlayout;
  using W = CCrmDataMiningWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_customer_filter", BUTTON_CLICK, &W::OnFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#not_buy_number_goods_btn, #buy_number_goods_btn", BUTTON_CLICK,
               &W::OnGoodsButton),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#province_list", SELECT_SELECTION_CHANGED, &W::OnProvince),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export_excel", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_mark_market", BUTTON_CLICK, &W::OnAddToTask),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#customer_list", TABLE_ROW_DBL_CLICK, &W::OnRowDblClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset1", BUTTON_CLICK, &W::OnReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_all_trades1, #btn_all_trades2", BUTTON_CLICK, &W::OnShowAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#wgt_class", SELECT_SELECTION_CHANGED, &W::OnGroup),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_modify_customer_mark_batch", BUTTON_CLICK, &W::OnBatchLabel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_modify_customer_selfdefineproperty_batch", BUTTON_CLICK,
               &W::OnBatchProperties),
      {},
  };
  return DispatchEventMap(this, map, he, group, params) || CBaseWindow::HandleEvent(he, group, params);
}

bool CCrmDataMiningWindow::OnProvince(const element&) {
  const element cur = FindCtrl(this, "#province_list > popup > option:current");
  const int provinceId = cur ? cur.get_attribute_int(L"value", 0) : 0;
  if (const element city = FindCtrl(this, "#city_list"))
    city.xcall("bind_select", {json::value("common__get_city_by_provinceid"), json::value(provinceId)});
  return true;
}

bool CCrmDataMiningWindow::OnGoodsButton(const element& button) {
  const bool bought = button.get_attribute(L"id", L"") == L"buy_number_goods_btn";
  const char* edit = bought ? "#buy_number_goods_edit" : "#not_buy_number_goods_edit";
  element b = button;
  if (WholeIntAttr(b, L"bclear", 0) == 1) {
    SetCtrlText(this, edit, L"");
    b.set_text(L"...");
    b.set_attribute(L"bclear", L"0");
    b.set_attribute(L"goodsid", L"0");
    return true;
  }
  std::vector<int> ids;
  if (!GoodsUtils::SelectGoods(false, hwnd(), &ids) || ids.empty()) return true;
  const int goodsId = ids.front();
  if (goodsId < 1) return ShowMessage(true, L"无效的货品!", hwnd()), true;
  std::wstring name;
  try {
    ForEachServerRow(
        "data_mining__get_goodsname_bygoodsid",
        [&](const soci::row& r) { return name = qv::Utf8ToWide(db::CellText(r, 0)), false; }, {goodsId});
  } catch (const std::exception&) {
    return ShowMessage(true, crm_sms::kNetworkError, hwnd()), true;
  }
  b.set_attribute(L"goodsid", std::to_wstring(goodsId).c_str());
  SetCtrlText(this, edit, name);
  b.set_text(L"清除商品");
  b.set_attribute(L"bclear", L"1");
  return true;
}

void CCrmDataMiningWindow::OnFilter() {
  const data_mining::MiningFilter built = data_mining::BuildMiningFilter(data_mining::ReadMiningForm(root()));
  if (!built.error.empty()) {
    ShowMessage(true, built.error, hwnd());
    SetCtrlState(this, built.focus, htmlayout::STATE_FOCUS, 0);
    return;
  }
  // A refused bind keeps the condition of the rows still shown.
  if (PageList("data_mining__sort_customer", built.filter.ToValue(), false)) filter_ = built.filter;
}

bool CCrmDataMiningWindow::OnGroup(const element& tree) {
  const element cur = tree.find_first(L"option:current");
  const int classId = cur ? cur.get_attribute_int(L"value", 0) : ElementValueInt(tree, 0);
  if (classId == -1) return OnShowAll(), true;
  std::wstring data;
  try {
    ForEachServerRow("select data from g_cfg_customerclass where ClassID=:p1;",
                     [&](const soci::row& r) { return data = qv::Utf8ToWide(db::CellText(r, 0)), false; },
                     {classId});
  } catch (const std::exception&) {
    ShowMessage(true, crm_sms::kNetworkError, hwnd());
    return true;
  }
  // The saved rows, not the stored statement text, say who is in the group.
  db::SqlFilter group;
  if (!CrmUtils::GroupFilterFromData(data, group)) {
    ShowMessage(true, L"获得分组信息失败,请重新打开该界面!", hwnd());
    return true;
  }
  if (PageList("data_mining__customer_list_byclass", group.ToValue(), true)) filter_ = group;
  return true;
}

void CCrmDataMiningWindow::OnShowAll() {
  if (PageList(data_mining::kAllKey, json::value(), false)) filter_ = db::SqlFilter();
}

void CCrmDataMiningWindow::OnReset() {
  const element form = FindCtrl(this, "#condition_customer");
  if (!form) return;
  for (element w : form.select_all(L"widget[type=select-dropdown]")) SelectDropdownOptionByText(w, L"全部");
  for (element w : form.select_all(L"widget[type=date]")) w.set_value(json::value());
  for (element e : form.select_all(L"input[type=text]")) e.set_value(json::value(L""));
  for (const char* id : {"#not_buy_number_goods_btn", "#buy_number_goods_btn"}) {
    element b = FindCtrl(this, id);
    if (!b) continue;
    b.set_text(L"...");
    b.set_attribute(L"bclear", L"0");
    b.set_attribute(L"goodsid", L"0");
  }
}

void CCrmDataMiningWindow::OnExport() {
  try {
    ListExport::ExportListData(customers_, hwnd(), {}, nullptr);
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

int CCrmDataMiningWindow::ListedCount() const { return GetCtrlInt(this, "#total_count", 0); }

void CCrmDataMiningWindow::OnAddToTask() {
  const int n = ListedCount();
  if (n < 1) return ShowMessage(true, L"筛选出的客户为空!", hwnd());
  if (!AskYesNo(data_mining::kCaption, hwnd(), L"确定将本次筛选出的" + std::to_wstring(n) + L"个客户添加到营销任务?"))
    return;
  std::wstring name, summary;
  int days = 0;
  if (!CrmUtils::OpenAddMarketingWindow(hwnd(), name, summary, days)) return;
  try {
    if (data_mining::AddToNewTask(filter_, name, summary, days) <= 0)
      return ShowMessage(true, L"创建营销任务失败!", hwnd());
  } catch (const std::exception&) {
    return ShowMessage(true, L"添加至营销任务失败!", hwnd());
  }
  ShowMessage(false, L"添加至营销任务成功!", hwnd());
}

void CCrmDataMiningWindow::OnBatch(int mode) {
  const int n = ListedCount();
  if (n < 1) return ShowMessage(true, L"筛选出的客户为空!", hwnd());
  const bool label = mode == CrmUtils::CustomerInfoModifyRequest::kLabel;
  if (!AskYesNo(data_mining::kCaption, hwnd(),
                L"确定将修改本次筛选出的" + std::to_wstring(n) + (label ? L"个客户标签?" : L"个客户自定义属性?")))
    return;
  modify_.mode = mode;
  if (RunWindowModalByName("CrmCustomerInfoModify", hwnd(), &modify_, nullptr) != 1) return;
  try {
    if (label)
      data_mining::SetLabel(filter_, modify_.values.empty()
                                         ? 0
                                         : static_cast<int>(std::wcstol(modify_.values.front().c_str(), nullptr, 10)));
    else
      data_mining::SetProperties(filter_, modify_.values);
  } catch (const std::exception&) {
    return ShowMessage(true, crm_sms::kNetworkError, hwnd());
  }
  if (customers_) customers_.xcall("refresh", {});
}

bool CCrmDataMiningWindow::OnRowDblClick(const element&) {
  const element row = customers_ ? customers_.find_first(L"tr:checked") : element();
  int customerId = row ? row.get_attribute_int(L"rec_id", 0) : 0;
  if (customerId >= 1 && RunWindowModalByName("CrmCustomerDetailWindow", hwnd(), &customerId, L"客户详细") == 1 &&
      customers_)
    customers_.xcall("refresh", {});
  return true;
}

QV_REGISTER_WINDOW(CCrmDataMiningWindow);
