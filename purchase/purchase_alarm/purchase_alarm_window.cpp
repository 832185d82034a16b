// The daily purchase alarm: list conditions, the proposal and the window.
#include "purchase/purchase_alarm/purchase_alarm_window.h"

#include <exception>

#include "app/common/dialogs.h"
#include "app/common/progress_window.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/decimal.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "purchase/purchase_order/purchase_order_text.h"
#include "services/basic_tools/sys_config.h"
#include "services/list_export/list_export.h"
#include "services/purchase_utils/purchase_params.h"
#include "services/purchase_utils/purchase_sku_rows.h"

using htmlayout::dom::element;
using purchase_text::Ask;
using purchase_text::Tell;

namespace purchase_alarm {
namespace {

constexpr const char* kAlarmKey = "purchase_mgr_get_alarmlist";
// Without the fixed "bPurchaseOrder=0": the SKUs an open order already holds.
constexpr const char* kAlarmAllKey = "purchase_mgr_get_alarmlist_all";
// Closes the WHERE part, so it has to be the last fragment added: a condition placed after GROUP
// BY and HAVING would no longer be valid SQL.
constexpr const char* kInAlarm = " GROUP BY SpecID HAVING AllPurchaseCount>0";

// The common start of the list queries: the statement key and the warehouse condition. Callers add
// their own conditions and then kInAlarm.
AlarmQuery Base(const std::vector<int>& warehouses, const char* key = kAlarmKey) {
  AlarmQuery q;
  q.key = key;
  q.filter.AddIdList("WarehouseID", warehouses);
  return q;
}

// {3, 15} gives "3,15" and an empty list gives "". The result goes straight into SQL text, which
// is sound because it holds nothing but ints and commas.
std::string Joined(const std::vector<int>& ids) {
  std::string out;
  for (int id : ids) out += (out.empty() ? "" : ",") + std::to_string(id);
  return out;
}

}  // namespace

// Turns the stored JSON setting into warehouse ids. True means at least one id was read; text that
// is not JSON, not a map, or has no usable "WarehouseIDList" string gives false. `ids` is emptied
// first, so old content never survives a refusal.
bool ParseAlarmSetting(const std::string& utf8, std::vector<int>* ids) {
  ids->clear();
  json::value setting;
  try {
    setting = json::value::from_string(qv::Utf8ToWide(utf8), json::CVT_JSON_LITERAL);
  } catch (const std::exception&) {
    return false;
  }
  if (!setting.is_map()) return false;
  const json::value list = setting.get_item("WarehouseIDList");
  std::string joined;
  if (!list.is_string() || !PurchaseUtils::ParseWarehouseIdList(list.get(L""), joined)) return false;
  for (std::size_t start = 0; start < joined.size();) {
    const std::size_t comma = joined.find(',', start);
    // For "3,15" the first pass takes "3" and moves start to 2. The second finds no comma, and
    // substr clips the oversized length to the end of the text, which gives "15".
    ids->push_back(std::stoi(joined.substr(start, comma - start)));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return !ids->empty();
}

AlarmQuery DefaultQuery(const std::vector<int>& warehouses) {
  AlarmQuery q = Base(warehouses);
  q.filter.Add(kInAlarm);
  return q;
}

// Only -1 differs from the default list: it needs the statement without the fixed
// bPurchaseOrder=0, since adding bPurchaseOrder=1 to that one could never match a row. Other
// values give the same query as DefaultQuery.
AlarmQuery ClassQuery(const std::vector<int>& warehouses, int value) {
  AlarmQuery q = Base(warehouses, value == -1 ? kAlarmAllKey : kAlarmKey);
  if (value == -1) q.filter.Add(" AND bPurchaseOrder=1");
  q.filter.Add(kInAlarm);
  return q;
}

// A positive value is a brand, widened to the brands in `below` when there are some: value 4 with
// below {7, 9} filters on 4, 7 and 9. A negative value asks for BrandID=0, and 0 sets no brand
// condition.
AlarmQuery BrandQuery(const std::vector<int>& warehouses, int value, const std::vector<int>& below) {
  AlarmQuery q = Base(warehouses);
  if (value > 0 && below.empty()) {
    q.filter.Add(" AND BrandID=" + std::to_string(value));
  } else if (value > 0) {
    std::vector<int> ids{value};
    ids.insert(ids.end(), below.begin(), below.end());
    q.filter.AddIdList("BrandID", ids);
  } else if (value < 0) {
    q.filter.Add(" AND BrandID=0");
  }
  q.filter.Add(kInAlarm);
  return q;
}

// Gives false and leaves `out` untouched for a cause that is not in the table. The typed text is
// only ever bound, as UTF-8, and goes through MakeLikePattern just for the causes marked `like`.
bool SearchQuery(const std::vector<int>& warehouses, int cause, const std::wstring& text, AlarmQuery* out) {
  struct Cause {
    int cause;
    const char* fragment;
    bool like;
  };
  static const Cause kCauses[] = {
      {1, " AND GoodsName LIKE :search_text", true}, {2, " AND GoodsNO = :search_text", false},
      {3, " AND SpecName LIKE :search_text", true},  {4, " AND SpecBarcode = :search_text", false},
      {5, " AND Barcode LIKE :search_text", true},
  };
  for (const Cause& c : kCauses) {
    if (c.cause != cause) continue;
    *out = Base(warehouses);
    out->filter.Add(c.fragment, {{"search_text", qv::WideToUtf8(c.like ? MakeLikePattern(text) : text)}});
    out->filter.Add(kInAlarm);
    return true;
  }
  return false;
}

// Computes the amount to buy for each SKU over the given warehouses. With 7 days, a summed daily
// rate of 2.5, stock 5, SndCount 3, OrderCount 1 and OnwayCount 4 it is FLOOR(17.5) - 5 + 3 + 1 -
// 4 = 12. IFNULL turns a null sum into 0, as one null would make the whole amount null.
// `warehouses` must not be empty, or the text would hold an empty IN().
ProposalStatement ProposalQuery(const std::vector<int>& warehouses, int days, bool haveProvider, int providerId) {
  ProposalStatement st;
  st.sql =
      "SELECT vp.SpecID, FLOOR(:PurchaseDay *(IFNULL(SUM(AlarmCount/AlarmDays),0)))-IFNULL(SUM(Stock),0)"
      "+IFNULL(SUM(SndCount),0)+IFNULL(SUM(OrderCount),0)-IFNULL(SUM(OnwayCount),0) AS AllPurchaseCount  "
      "FROM V_PurchaseAlarmList vp  LEFT JOIN g_goods_provider gp ON vp.SpecID=gp.SpecID  WHERE WarehouseID IN(" +
      Joined(warehouses) + ") AND bPurchaseOrder=0 ";
  // The values are added in the order their placeholders stand in the text: days first, then the
  // provider when there is one.
  st.values.emplace_back(days);
  if (haveProvider) {
    st.sql += "AND gp.ProviderID=:ProviderID  GROUP BY (vp.SpecID) HAVING AllPurchaseCount>0 ";
    st.values.emplace_back(providerId);
  } else {
    // After the LEFT JOIN a null ProviderID means the SKU has no provider on record, so this
    // branch proposes all such SKUs and not just the selected one.
    st.sql += "AND gp.ProviderID IS NULL GROUP BY (vp.SpecID) HAVING AllPurchaseCount>0 ";
  }
  return st;
}

}  // namespace purchase_alarm

namespace {

// The cast holds only for parameters of HANDLE_BEHAVIOR_EVENT, the group under which the selection
// handlers are registered.
element AlarmEventSource(void* prm) { return static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he; }

// A missing key or a value that is not an int reads as 0.
int AlarmMapInt(const json::value& map, const char* key) {
  const json::value v = map.get_item(key);
  return v.is_int() ? v.get(0) : 0;
}

}  // namespace

const WindowClassRegistration& CPurchaseAlarmWindow::Registration() {
  static const WindowClassRegistration r{"PurchaseAlarmWindow", "CPurchaseAlarmWindow",
                                         L"purchase/purchase_auto/purchase_alarm.html", L"每日预警", 600, 350,
                                         0x12000000, 0x52000000, 0};
  return r;
}

CPurchaseAlarmWindow::~CPurchaseAlarmWindow() {
  warehouses_.clear();
  list_ = element();
}

void CPurchaseAlarmWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#auto_list");
  LoadAlarmList();
}

// Reads the stored warehouses and shows the default list. The members change only after the
// setting has parsed, so a failed read, an empty setting or a bad one leaves the previous state as
// it was, and loaded_ stays false if nothing was loaded before.
void CPurchaseAlarmWindow::LoadAlarmList() {
  std::string text;
  try {
    text = BasicTools::GetSysConfig("purchase_alarm_setting");
  } catch (const std::exception&) {
    Tell(hwnd(), L"网络错误，请重试");
    return;
  }
  if (text.empty()) return;
  std::vector<int> ids;
  if (!purchase_alarm::ParseAlarmSetting(text, &ids)) {
    // a stored list that is no list of ids never reaches a statement
    Tell(hwnd(), L"预警条件中的仓库设置有误，请点击“预警条件”重新选择仓库");
    return;
  }
  warehouses_ = ids;
  warehouseText_.clear();
  // The same ids as comma-separated wide text, kept for the order editor that MakePurchaseOrder
  // opens. It has to change together with warehouses_, or the editor would get other warehouses
  // than the proposal was computed for.
  for (int id : ids) warehouseText_ += (warehouseText_.empty() ? L"" : L",") + std::to_wstring(id);
  loaded_ = true;
  Bind(purchase_alarm::DefaultQuery(warehouses_));
}

void CPurchaseAlarmWindow::Bind(const purchase_alarm::AlarmQuery& q) {
  // Until a setting has loaded there are no warehouses to filter by, so class, brand and search
  // requests end here without a query.
  if (!loaded_ || !list_) return;
  list_.xcall("page_bind", {json::value(q.key), q.filter.ToValue()});
}

bool CPurchaseAlarmWindow::OnClassSelected(const element&, void* prm) {
  const element option = AlarmEventSource(prm);
  RemoveCtrlAttr(this, "#mnu_purchase_order", L"disabled");
  // An event without a source option counts as value 0, which shows the default list.
  Bind(purchase_alarm::ClassQuery(warehouses_, option ? option.get_attribute_int(L"value", 0) : 0));
  return true;
}

bool CPurchaseAlarmWindow::OnBrandSelected(const element&, void* prm) {
  const element option = AlarmEventSource(prm);
  RemoveCtrlAttr(this, "#mnu_purchase_order", L"disabled");
  std::vector<int> below;
  // Options nested under the chosen one are its sub-brands and are passed along, so choosing a
  // parent covers them too. The chosen option itself is skipped because BrandQuery adds it.
  if (option)
    for (const element& o : option.select_all(L"option"))
      if (o != option) below.push_back(o.get_attribute_int(L"value", 0));
  Bind(purchase_alarm::BrandQuery(warehouses_, option ? option.get_attribute_int(L"value", 0) : 0, below));
  return true;
}

void CPurchaseAlarmWindow::SearchAlarmList() {
  const std::wstring text = Trim(GetCtrlText(this, "#search_item", L""));
  const int cause = GetCtrlInt(this, "#search_cause", 0);
  if (text.empty()) {
    Tell(hwnd(), L"请输入要搜索的内容");
    if (element edit = FindCtrl(this, "#search_item")) edit.set_focus();
    return;
  }
  purchase_alarm::AlarmQuery q;
  // An unknown cause leaves the current list in place.
  if (purchase_alarm::SearchQuery(warehouses_, cause, text, &q)) Bind(q);
}

void CPurchaseAlarmWindow::OpenAlarmSetting() {
  RunWindowModalByName("PurchaseSelectWarehouseWindow", hwnd(), nullptr, nullptr);
}

void CPurchaseAlarmWindow::OnExport() {
  if (!list_) return;
  try {
    ListExport::ExportListData(list_, hwnd(), {}, {});
  } catch (const std::exception&) {
    Tell(hwnd(), L"网络错误，请重试");
  }
}

// Proposes an order from the selected row: the provider dialog fills `choice`, the statement
// computes the amounts, and the order editor opens with the lines. The row only supplies the SKU
// and goods name for the dialog and the question; the lines cover everything ProposalQuery finds
// for that provider, or for no provider.
void CPurchaseAlarmWindow::MakePurchaseOrder() {
  const element row = list_ ? list_.find_first(L"tr:checked,tr[check=1]") : element();
  if (!row) return Tell(hwnd(), L"请选择需要采购的货品");
  const element nameCell = row.find_first(L"[field=GoodsName]");
  const std::wstring goodsName = nameCell ? nameCell.text() : std::wstring();
  // The dialog works on this map in place, so `choice` must live until it has closed. Its values
  // are read back only on result 1.
  json::value choice = json::value::make_map();
  choice.set_item("SpecID", json::value(row.get_attribute_int(L"rec_id", 0)));
  // The key is spelled the same way where it is read below; changing only one of them would make
  // the days read as 0.
  choice.set_item("PurcahseDay", json::value(0));
  choice.set_item("ProviderID", json::value(0));
  choice.set_item("HaveProvider", json::value(0));
  choice.set_item("ProviderName", json::value(std::wstring()));
  if (RunWindowModalByName("PurchaseAlarmProviderWindow", hwnd(), &choice, nullptr) != 1) return;
  const std::wstring providerName = choice.get_item("ProviderName").get(L"");
  const int days = AlarmMapInt(choice, "PurcahseDay");
  const int providerId = AlarmMapInt(choice, "ProviderID");
  const bool haveProvider = AlarmMapInt(choice, "HaveProvider") > 0;
  // Without a recorded provider the order takes in every SKU that lacks one and uses the chosen
  // name for all of them, so the user must agree before anything is computed.
  if (!haveProvider &&
      !Ask(hwnd(), L"系统未记录当前所选货品：“" + goodsName + L"”的供货商，当前操作将采购所有此类未知供货商的货品，并使用“" +
                       providerName + L"”作为供货商。是否继续？"))
    return;
  const purchase_alarm::ProposalStatement st =
      purchase_alarm::ProposalQuery(warehouses_, days, haveProvider, providerId);
  std::vector<PurchaseUtils::SuggestedLine> lines;
  bool progress = false;
  try {
    // All rows are collected before the progress window opens, because the percentage needs their
    // total.
    std::vector<std::pair<int, std::string>> rows;
    ForEachServerRow(
        st.sql,
        [&rows](const soci::row& r) {
          rows.emplace_back(static_cast<int>(db::CellInt(r, 0)), db::CellText(r, 1));
          return true;
        },
        st.values);
    ShowProgress(L"正在统计采购货品...", hwnd());
    progress = true;
    const int total = static_cast<int>(rows.size());
    int read = 0;
    for (const auto& [specId, count] : rows) {
      const decimal d(count);
      // The amount arrives as text and is floored to whole pieces: "12.75" gives 12. A value that
      // is not finite becomes 0, and its line is kept.
      lines.push_back({specId, d.IsFinite() ? d.Floor().ToInt() : 0});
      ++read;
      // Integer division: 3 of 8 rows show 37. With no rows the loop does not run, so total is
      // never a zero divisor.
      UpdateProgress(read * 100 / total);
    }
    CloseProgress();
    progress = false;
  } catch (const std::exception&) {
    // The flag tells whether the failure came while the progress window was open, so it is closed
    // exactly then and before the message appears.
    if (progress) CloseProgress();
    // the proposal never half-opens: nothing is shown but the failure
    Tell(hwnd(), L"统计采购货品失败，请重试");
    return;
  }
  if (lines.empty()) return Tell(hwnd(), L"没有需要采购的货品");
  json::value param = PurchaseUtils::AutoOrderEditorParams(lines, providerId, warehouseText_);
  // Only result 1 from the editor refreshes the list; it reloads with the conditions bound last.
  if (RunWindowModalByName("PurchaseOrderWindow", hwnd(), &param, nullptr) == 1 && list_)
    list_.xcall("refresh", {});
}

bool CPurchaseAlarmWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CPurchaseAlarmWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_purchase_order", BUTTON_CLICK, &W::MakePurchaseOrder),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_class", SELECT_SELECTION_CHANGED, &W::OnClassSelected),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_brand", SELECT_SELECTION_CHANGED, &W::OnBrandSelected),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_purchase_order", MENU_ITEM_CLICK, &W::MakePurchaseOrder),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_alarm_setting", BUTTON_CLICK, &W::OpenAlarmSetting),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::SearchAlarmList),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::CancelSearch),
      {},
  };
  // The base class sees an event only when no entry of the map has handled it.
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

QV_REGISTER_WINDOW(CPurchaseAlarmWindow);
