// The smart purchase suggestions.
#include "purchase/purchase_auto_order/purchase_auto_order_window.h"

#include <exception>

#include "app/common/list_io.h"
#include "app/common/progress_window.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/decimal.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "platform/htmlayout/value.h"
#include "purchase/purchase_auto/purchase_auto_window.h"
#include "purchase/purchase_order/purchase_order_text.h"
#include "services/basic_tools/sys_config.h"
#include "services/list_export/list_export.h"
#include "services/purchase_utils/purchase_params.h"
#include "services/purchase_utils/purchase_sku_rows.h"
#include "widgets/db_list/db_list.h"

using htmlayout::dom::element;
using purchase_text::Ask;
using purchase_text::Tell;

namespace purchase_auto {
namespace {

// Turns the stored purchase condition into SQL tails, shows the resulting suggestions with a
// provider tree beside them, and passes the suggested counts to the order editor. Reload parses
// the setting into cond_ and then either builds texts_ and binds list and tree from them, or, in
// the procedure variant, binds the procedure first and derives the tree from its rows. Choosing a
// provider binds the list again from the same cond_ and texts_, so Reload must have succeeded
// before. Order making and export follow the same split between the two variants.
constexpr const char* kListKey = "purchase_mgr_get_autoorder";
constexpr const char* kProviderKey = "purchase_mgr_get_autoorder_provider";
constexpr const char* kProcKey = "purchase_mgr_proc";
constexpr const char* kTreeKey = "purchase_mgr_get_autoorder_providerlist";
constexpr const char* kTreeByIdsKey = "goods_mgr_all_provider_tree_valid2";
constexpr const char* kSorted = " ORDER BY Brand DESC, SpecBarCode ASC ";

// A member that is absent or not an integer counts as 0, so only integers from the stored text can
// reach the SQL built below.
int Member(const json::value& map, const char* name) {
  const json::value v = map.get_item(name);
  return v.is_int() ? v.get(0) : 0;
}

// Demand for d days less what is in stock or on the way, plus what is still to go out. With d =
// 10, a daily rate of 30/15 = 2, stock 5, SndCount 3, OrderCount 0 and OnwayCount 4 it gives
// 20-5+3+0-4 = 14. IFNULL keeps one NULL sum from turning the whole result into NULL.
std::string DaysCount(int d) {
  return "FLOOR(" + std::to_string(d) +
         " *(IFNULL(SUM(AlarmCount/AlarmDays),0))-IFNULL(SUM(Stock),0)+IFNULL(SUM(SndCount),0)"
         "+IFNULL(SUM(OrderCount),0)-IFNULL(SUM(OnwayCount),0) )";
}

// The optional terms of the alarm count, without the leading "0".
std::string AlarmTerms(const Condition& c) {
  // Each term begins with its own "+", so the callers write "0" in front and the expression stays
  // valid when no term is chosen. With bAlarmPrepareCount 150 and an alarm sum of 7 the last term
  // is CEILING(10.5) = 11.
  std::string t;
  if (c.bSndCount > 0) t += "+IFNULL(SUM(SndCount),0)";
  if (c.bOrderCount > 0) t += "+IFNULL(SUM(OrderCount),0)";
  if (c.bAlarmCount > 0) t += "+CEILING(" + std::to_string(c.bAlarmPrepareCount) + "/100*IFNULL(SUM(AlarmCount),0))";
  return t;
}

// Continues a HAVING clause, so it must directly follow one. With negative purchase on, OR also
// lets in SKUs whose AllSndCount is positive though nothing needs buying; otherwise AND demands
// both. Days mode, or an unset flag, adds nothing.
std::string WaitToSend(const Condition& c, bool negativePurchase) {
  if (!c.AlarmMode() || c.bwaittosendcount <= 0) return {};
  return negativePurchase ? " OR (AllSndCount>0) " : " AND (AllSndCount>0) ";
}

// Writes 3 and 7 as "3,7" and no ids as an empty text. The input is integers, so the result can go
// into IN(...) without quoting.
std::string Joined(const std::vector<int>& ids) {
  std::string out;
  for (int id : ids) out += (out.empty() ? "" : ",") + std::to_string(id);
  return out;
}

}  // namespace

// Resets *out at once and fills it only at the very end, so after a failure the caller holds a
// default condition and not a half-read one.
bool ParseCondition(const std::string& utf8, Condition* out) {
  *out = Condition();
  json::value map;
  try {
    map = json::value::from_string(qv::Utf8ToWide(utf8), json::CVT_JSON_LITERAL);
  } catch (const std::exception&) {
    return false;
  }
  if (!map.is_map()) return false;
  Condition c;
  c.nType = Member(map, "nType");
  c.bSndCount = Member(map, "bSndCount");
  c.bOrderCount = Member(map, "bOrderCount");
  c.bwaittosendcount = Member(map, "bwaittosendcount");
  c.bAlarmCount = Member(map, "bAlarmCount");
  c.bAlarmPrepareCount = Member(map, "bAlarmPrepareCount");
  c.bSelProvider = Member(map, "bSelProvider");
  c.PurchaseDay = Member(map, "PurchaseDay");
  // nType must have been read by now, since it decides which of the two lists counts. The other
  // list is not checked, so a fault in it does not reject the condition.
  const json::value list = map.get_item(c.AlarmMode() ? "WarehouseIDList2" : "WarehouseIDList1");
  std::string joined;
  if (!list.is_string() || !PurchaseUtils::ParseWarehouseIdList(list.get(L""), joined)) return false;
  // Walks "3,7" as "3" from position 0 and "7" from position 2. At the last id comma is npos, and
  // substr then simply takes the rest of the text.
  for (std::size_t start = 0; start < joined.size();) {
    const std::size_t comma = joined.find(',', start);
    try {
      c.warehouses.push_back(std::stoi(joined.substr(start, comma - start)));
    } catch (const std::exception&) {
      return false;  // out of range
    }
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (c.warehouses.empty()) return false;
  // Rebuilt from the parsed integers and not copied from the stored text, so the procedure and the
  // editor receive the same ids as the SQL.
  c.warehouseText = qv::Utf8ToWide(Joined(c.warehouses));
  *out = std::move(c);
  return true;
}

// Builds all three tails together so that list, provider list and tree apply the same count
// formula to the same warehouses. The caller must pass a condition with at least one warehouse, as
// IN() with nothing in it is not valid SQL; ParseCondition guarantees that.
Texts MakeTexts(const Condition& c, bool negativePurchase, bool sorted) {
  const std::string w = Joined(c.warehouses);
  Texts t;
  if (!c.AlarmMode()) {
    const std::string count = DaysCount(c.PurchaseDay);
    t.list = count + " AS AllPurchaseCount  FROM V_PurchaseAlarmList  " + " WHERE WarehouseID IN(" + w + ") " +
             " GROUP BY SpecID HAVING AllPurchaseCount>0 ";
    // Ends inside the WHERE clause without grouping, because ProviderTail still has to add its AND
    // piece before GROUP BY.
    t.provider = count +
                 " AS AllPurchaseCount, ProviderName,ProviderGoodsNO   FROM V_PurchaseAutoList vp   LEFT JOIN "
                 "g_cfg_providerlist p ON vp.ProviderID=p.ProviderID " +
                 " WHERE WarehouseID IN(" + w + ") ";
    // This tail defines no AllPurchaseCount alias, so HAVING repeats the whole expression.
    t.tree = "AND (WarehouseID IN (" + w + ")) " + " GROUP BY SpecID HAVING " + count + ">0";
    return t;
  }
  const std::string terms = AlarmTerms(c);
  // The chosen terms less stock and goods on the way. With only SndCount chosen, 8 to send, 5 in
  // stock and 1 on the way, this is 0+8-5-1 = 2 to buy.
  t.list = "0" + terms + "-IFNULL(SUM(Stock),0)-IFNULL(SUM(OnwayCount),0) as AllPurchaseCount  FROM V_PurchaseAlarmList "
           "WHERE  (WarehouseID IN (" + w + ")) " + " GROUP BY SpecID HAVING (AllPurchaseCount>0) " +
           WaitToSend(c, negativePurchase) + (sorted ? kSorted : "");
  t.provider = "0" + terms +
               "-IFNULL(SUM(Stock),0)-IFNULL(SUM(OnwayCount),0) as AllPurchaseCount,ProviderName,ProviderGoodsNO FROM "
               "V_PurchaseAutoList vp   LEFT JOIN g_cfg_providerlist p ON vp.ProviderID=p.ProviderID  WHERE  "
               "WarehouseID IN (" + w + ") ";
  t.tree = " AND WarehouseID IN (" + w + ") GROUP BY vp.SpecID HAVING (0" + terms +
           "-IFNULL(SUM(Stock),0)-IFNULL(SUM(OnwayCount),0)>0) ";
  if (c.bwaittosendcount > 0) t.tree += " OR (IFNULL(SUM(SndCount),0)>0) ";
  return t;
}

// Appends in the order SQL demands: provider condition, GROUP BY, HAVING, the waiting-to-send
// piece that extends HAVING, then the sort. Node value 0 takes the ready list tail unchanged, and
// -1 selects the rows whose ProviderID is 0.
std::string ProviderTail(const Condition& c, const Texts& t, int providerId, bool negativePurchase, bool sorted) {
  if (providerId == 0) return t.list;
  std::string tail = t.provider;
  tail += providerId == -1 ? " AND vp.ProviderID =0" : " AND vp.ProviderID= " + std::to_string(providerId);
  tail += " GROUP BY (vp.SpecID) HAVING AllPurchaseCount>0 ";
  tail += WaitToSend(c, negativePurchase);
  if (sorted) tail += kSorted;
  return tail;
}

}  // namespace purchase_auto

namespace {

constexpr const char* kAutoConditionKey = "purchase_condition";

// Adds the text as one piece of a filter, so that it can be handed to the page's bind calls as a
// value.
db::SqlFilter Tail(const std::string& text) {
  db::SqlFilter f;
  f.Add(text);
  return f;
}

}  // namespace

const WindowClassRegistration& CPurchaseAutoOrderWindow::Registration() {
  static const WindowClassRegistration r{"PurchaseAutoOrderWindow", "CPurchaseAutoOrderWindow",
                                         L"purchase/purchase_auto/purchase_auto_order.html", L"智能采购单", 600, 350,
                                         0x12000000, 0x52000000, 0};
  return r;
}

CPurchaseAutoOrderWindow::~CPurchaseAutoOrderWindow() {
  list_ = element();
  tree_ = element();
}

void CPurchaseAutoOrderWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#auto_list");
  try {
    sorted_ = BasicTools::GetSysConfigInt("trade_bPurchaseOrderImage") != 0;
  } catch (const std::exception&) {
    // A failed read of the setting costs only the sort order; the window still opens.
    sorted_ = false;
  }
  tree_ = FindCtrl(this, "#sel_provider");
  // Comes last because it uses list_, tree_ and sorted_.
  Reload();
}

// The condition dialog sends this message after a save; anything else is left to the base window.
bool CPurchaseAutoOrderWindow::OnMessage(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) {
  if (msg == kReloadConditionMessage) {
    Reload();
    return true;
  }
  return CEmbeddedWindow::OnMessage(msg, wParam, lParam);
}

// A null argument leaves that attribute as it is, so a caller can change one mode and keep the
// other.
void CPurchaseAutoOrderWindow::SetModes(const wchar_t* show, const wchar_t* sel) {
  element body = root() ? root().find_first(L"body") : element();
  if (!body) return;
  if (show) body.set_attribute(L"show_mode", show);
  if (sel) body.set_attribute(L"sel_mode", sel);
  body.update();
}

void CPurchaseAutoOrderWindow::BindTail(const char* key, const std::string& tail) {
  if (list_) list_.xcall("page_bind", {json::value(key), Tail(tail).ToValue()});
}

// Starts over from the stored setting. If reading fails or nothing is stored, it returns before
// changing the condition or the list, so what was shown before stays.
void CPurchaseAutoOrderWindow::Reload() {
  std::string text;
  try {
    text = BasicTools::GetSysConfig(kAutoConditionKey);
    negative_ = BasicTools::GetSysConfigInt("purchase_auto_order_negative_purchase") != 0;
  } catch (const std::exception&) {
    Tell(hwnd(), L"网络错误，请重试");
    return;
  }
  if (text.empty()) return;
  purchase_auto::Condition c;
  if (!purchase_auto::ParseCondition(text, &c)) {
    // Makes OnProviderChosen ignore the tree until a valid condition has been read.
    loaded_ = false;
    Tell(hwnd(), L"智能采购条件有误，请重新设置");
    return;
  }
  cond_ = c;
  loaded_ = true;
  providerId_ = 0;
  SetModes(L"none", L"nosel");
  // The order matters in this variant: the tree is built from the SpecIDs of the rows on the page,
  // so the procedure has to be bound first.
  if (cond_.ProcedureVariant()) {
    SetModes(nullptr, L"sel");
    BindProcedure();
    RebuildTreeFromRows();
    providerId_ = 0;
    return;
  }
  // Kept in a member because OnProviderChosen builds the per-provider tail from the same texts
  // later.
  texts_ = purchase_auto::MakeTexts(cond_, negative_, sorted_);
  BindTail(purchase_auto::kListKey, texts_.list);
  if (tree_) {
    tree_.xcall("clear_all", {});
    tree_.xcall("bind_tree", {json::value(purchase_auto::kTreeKey), Tail(texts_.tree).ToValue()});
  }
}

// The values are positional, so their order must match what the statement under kProcKey expects.
// The provider is taken from providerId_, which callers set before the call.
void CPurchaseAutoOrderWindow::BindProcedure() {
  if (!list_) return;
  list_.xcall("bind", {json::value(purchase_auto::kProcKey), json::value(cond_.bSndCount),
                       json::value(cond_.bOrderCount), json::value(cond_.bAlarmCount), json::value(providerId_),
                       json::value(cond_.warehouseText), json::value(cond_.bwaittosendcount),
                       json::value(cond_.bAlarmPrepareCount)});
}

// Joins the SpecID of each shown row, such as "101,205", and binds the provider tree to those ids.
// With no rows it returns before clearing, so the tree keeps its nodes.
void CPurchaseAutoOrderWindow::RebuildTreeFromRows() {
  if (!list_ || !tree_) return;
  std::string ids;
  for (const element& row : list_.select_all(L"tr:not(.header):not(.fixed)"))
    ids += (ids.empty() ? "" : ",") + std::to_string(row.get_attribute_int(L"data-SpecID", 0));
  if (ids.empty()) return;
  tree_.xcall("clear_all", {});
  tree_.xcall("bind_tree", {json::value(purchase_auto::kTreeByIdsKey), Tail(ids).ToValue()});
}

// The chosen node comes from the event parameters, not from the first argument. A missing node or
// one without a value counts as 0, which means all providers.
bool CPurchaseAutoOrderWindow::OnProviderChosen(const element&, void* prm) {
  const element node = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  if (!loaded_) return true;
  providerId_ = node ? node.get_attribute_int(L"value", 0) : 0;
  SetModes(providerId_ != 0 ? L"normal" : L"none", L"nosel");
  if (cond_.ProcedureVariant()) {
    SetModes(nullptr, L"sel");
    // Binds again with the new providerId_ but leaves the tree alone, so the other providers can
    // still be chosen.
    BindProcedure();
    return true;
  }
  // Statement key and tail must change together: the list key goes with the list tail for 0, the
  // provider key with the provider tail for everything else, including -1.
  BindTail(providerId_ == 0 ? purchase_auto::kListKey : purchase_auto::kProviderKey,
           purchase_auto::ProviderTail(cond_, texts_, providerId_, negative_, sorted_));
  return true;
}

// The dialog's result is not needed here: on a save it finds this window open and sends the reload
// message itself.
void CPurchaseAutoOrderWindow::OpenCondition() {
  RunWindowModalByName("PurchaseAutoWindow", hwnd(), nullptr, nullptr);
}

// Collects one SKU id and whole count per suggested row and opens the order editor with them.
// Database rows are the source in the normal case, page rows in the procedure variant.
void CPurchaseAutoOrderWindow::MakePurchaseOrder() {
  json::value count;
  // Besides refusing an empty list, this guarantees that total is at least 1, as the progress step
  // divides by it.
  if (!list_ || !list_.xcall("row_count", {}, &count) || !count.is_int() || count.get(0) < 1)
    return Tell(hwnd(), L"没有需要采购的货品");
  const int total = count.get(0);
  // Catches both 0 (all) and -1 (unknown provider), since neither names a provider for the order.
  if (providerId_ < 1 && !Ask(hwnd(), L"未指定供货商，使用默认供货商？")) return;
  std::vector<PurchaseUtils::SuggestedLine> lines;
  if (!cond_.ProcedureVariant()) {
    ShowProgress(L"正在统计采购货品...", hwnd());
    int done = 0;
    json::value result;
    htmlayout::db_list_behavior::ForEachRow(
        list_,
        [&](const soci::row& r) {
          std::size_t at = 0;
          // The count is found by column name, while the SKU id is taken from column 0. A count of
          // 12.7 becomes 12, and one that is not finite becomes 0.
          const decimal d(db::FindColumn(r, "AllPurchaseCount", at) ? db::CellText(r, at) : std::string());
          lines.push_back({static_cast<int>(db::CellInt(r, 0)), d.IsFinite() ? d.Floor().ToInt() : 0});
          UpdateProgress(++done * 100 / total);
          return true;
        },
        result);
    CloseProgress();
    // Anything but true means the reading did not finish, so the lines gathered so far are dropped
    // instead of making a partial order.
    if (result != json::value(true)) return Tell(hwnd(), L"网络错误，请重试");
  } else {
    const std::vector<element> rows = list_.select_all(L"tr:not(.header)");
    if (rows.empty()) return Tell(hwnd(), L"没有需要采购的货品");
    ShowProgress(L"正在统计采购货品...", hwnd());
    for (const element& row : rows) {
      const element cell = row.find_first(L"[field=AllPurchaseCount]");
      const decimal d(qv::WideToUtf8(cell ? cell.text() : std::wstring()));
      // Same rounding down as above, but the count comes from the cell's text and the SKU id from
      // rec_id.
      lines.push_back({row.get_attribute_int(L"rec_id", 0), d.IsFinite() ? d.Floor().ToInt() : 0});
    }
    CloseProgress();
  }
  json::value param = PurchaseUtils::AutoOrderEditorParams(lines, providerId_, cond_.warehouseText);
  // param is passed by address and lives on this stack frame, which holds because the call is
  // modal.
  RunWindowModalByName("PurchaseOrderWindow", hwnd(), &param, nullptr);
}

// The two variants fill the list in different ways, so each has its own export: the procedure's
// rows are exported as fixed rows, the others through the list export service.
void CPurchaseAutoOrderWindow::OnExport() {
  if (!list_) return;
  try {
    if (cond_.ProcedureVariant())
      ExportFixedRowsByExcelApp(list_, hwnd(), L"智能采购单", {});
    else
      ListExport::ExportListData(list_, hwnd(), {}, {});
  } catch (const std::exception&) {
    Tell(hwnd(), L"网络错误，请重试");
  }
}

bool CPurchaseAutoOrderWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CPurchaseAutoOrderWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#purchase_condition", BUTTON_CLICK, &W::OpenCondition),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_purchase_order", BUTTON_CLICK, &W::MakePurchaseOrder),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_provider", SELECT_SELECTION_CHANGED, &W::OnProviderChosen),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      {},
  };
  if (DispatchEventMap(this, map, he, group, prm)) return true;
  return CEmbeddedWindow::HandleEvent(he, group, prm);
}

QV_REGISTER_WINDOW(CPurchaseAutoOrderWindow);
