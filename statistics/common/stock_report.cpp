/*
 * Turns the filter bar of a stock report into bound SQL conditions, runs the report list with them
 * and keeps them for the totals and the drill-down. A search goes from OnSearch through ReadFilter
 * and ReversedRange to Bind, which stores the filter in filter_ and hands it to the list;
 * RefreshTotals then sums over the same filter. The pickers and tree handlers change only the
 * chosen ids, which wait for the next search. A Kind row decides which controls are read, which
 * statement runs and which window a double click opens, so its SQL aliases have to match the ones
 * ReadFilter writes.
 */
#include "statistics/common/stock_report.h"

#include <soci/soci.h>

#include <exception>
#include <stdexcept>
#include <utility>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/list_sql.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "widgets/pickers/picker_common.h"
#include "widgets/fields/tree_dropdown.h"
#include "widgets/fields/order_filter_text.h"
#include "orders/common/platform_order_list.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/goods_utils/pickers.h"
#include "services/list_export/list_export.h"
#include "services/purchase_utils/purchase_records.h"
#include "statistics/common/performance.h"
#include "statistics/common/report_totals.h"
#include "statistics/common/sales_scope.h"
#include "stock/common/stock_movement.h"

using htmlayout::dom::element;

namespace sta_stock {
namespace {

constexpr const wchar_t* kNetworkError = L"网络错误，请重试";

// Parses a whole stored text as an integer: the text counts as a number only when stoi consumed
// all of it. "12" gives 12 and true, while "3a" stops after one of two characters and gives false.
// The sign is accepted, so "-1" is a number too and callers check the range themselves. The
// returned code means something only when isNumber is true.
int StoredCode(const std::wstring& stored, bool& isNumber) {
  const std::wstring t = Trim(stored);
  std::size_t used = 0;
  int code = 0;
  try {
    code = std::stoi(t, &used);
  } catch (const std::exception&) {
    // Text without leading digits, or a value too large for int, throws; a count of 0 can't equal
    // the length of a non-empty text, so isNumber comes out false.
    used = 0;
  }
  isNumber = !t.empty() && used == t.size();
  return code;
}

}  // namespace

// The whole tree is read on each call and cut down to the subtree here. An empty result means no
// condition, because ReadFilter adds the class or brand list only when it holds ids.
std::vector<int> TreeChoiceIds(int value, const char* treeKey) {
  if (value < 1) return {};
  std::vector<std::pair<int, int>> nodes;
  ForEachServerRow(treeKey, [&](const soci::row& r) {
    nodes.emplace_back(static_cast<int>(db::CellInt(r, 0)), static_cast<int>(db::CellInt(r, 1)));
    return true;
  });
  return sta_perf::Subtree(nodes, value);
}

// The trees share one try block: a failure in an earlier one skips those after it, and the user
// gets a single message.
void FillTrees(const CBaseWindow* w, const char* typeSelector, const char* causeKey) {
  try {
    goods_common::FillTreeDropdown(FindCtrl(w, "#select_class"), "goods_mgr__all_goodsclass");
    goods_common::FillTreeDropdown(FindCtrl(w, "#select_brand"), "goods_mgr__all_goodsbrand");
    if (typeSelector && causeKey) goods_common::FillTreeDropdown(FindCtrl(w, typeSelector), causeKey);
  } catch (const std::exception&) {
    ShowMessage(false, kNetworkError, w->hwnd());
  }
}

// The result tells whether a node was chosen, not whether its subtree could be read.
bool OnTreeChoice(const CBaseWindow* w, const element& dropdown, const char* treeKey, std::vector<int>& ids) {
  const int value = ElementValueInt(dropdown, 0);
  try {
    ids = TreeChoiceIds(value, treeKey);
  } catch (const std::exception&) {
    // Dropping the ids keeps the nodes of the previous choice from filtering the next search under
    // a new caption.
    ids.clear();
    ShowMessage(false, kNetworkError, w->hwnd());
  }
  return value >= 1;
}

// The date has to be valid on its own before the time is looked at. A time control holding
// "2024-01-05 08:30:00" contributes only "08:30:00", the part after its last space. `time` may be
// null, which counts as empty; `dflt` must not be null then, since it is assigned to a string.
std::optional<std::string> ControlDateTime(const CBaseWindow* w, const char* date, const char* time,
                                           const wchar_t* dflt) {
  const auto day = sta_sales::ValidDate(OrderFilterControlText(FindCtrl(w, date)));
  if (!day) return std::nullopt;
  std::wstring t = time ? Trim(OrderFilterControlText(FindCtrl(w, time))) : std::wstring();
  // A time widget's value may carry a date part of its own.
  if (const auto space = t.rfind(L' '); space != std::wstring::npos) t = t.substr(space + 1);
  // Tested after the date part is cut off, so a blank time falls back to the start or end of day
  // that the caller passed.
  if (t.empty()) t = dflt;
  return ParseFilterDateTime(qv::Utf8ToWide(*day) + L" " + t);
}

// The backslash is doubled before the text is wrapped in wildcards: A\B becomes %A\\B%. An empty
// cause gives %%, which matches any text that is not NULL.
std::string CausePattern(const std::wstring& cause) {
  std::wstring p = L"%";
  for (wchar_t c : cause) {
    if (c == L'\\') p += L'\\';
    p += c;
  }
  return qv::WideToUtf8(p + L"%");
}

// The stored code is the index into the table of its direction: "1" exports as 采购入库 for a receipt
// and as 订单出库 for an issue. Code 3 has no issue text, so its null entry sends "3" back as stored.
std::wstring TypeExportText(const std::wstring& stored, bool stockout) {
  static const wchar_t* const kIn[] = {L"其它入库", L"采购入库", L"调拨入库",     L"退换入库",
                                       L"加工入库", L"盘点入库", L"外部推送入库", L"维修入库"};
  static const wchar_t* const kOut[] = {L"其它出库",     L"订单出库", L"调拨出库",     nullptr,
                                        L"采购退货出库", L"加工出库", L"外部推送出库", L"维修出库"};
  bool number = false;
  const int code = StoredCode(stored, number);
  // The bound belongs to the eight entries of both tables; a further code needs an entry in each
  // and a higher limit here, or the lookup would run past an array.
  if (!number || code < 0 || code > 7) return stored;
  const wchar_t* text = stockout ? kOut[code] : kIn[code];
  return text ? std::wstring(text) : stored;
}

// Only codes 0 to 10 are passed on for a text; anything else, including text that is no number,
// comes back untouched.
std::wstring PurchaseStateText(const std::wstring& stored) {
  bool number = false;
  const int code = StoredCode(stored, number);
  if (!number || code < 0 || code > 10) return stored;
  return PurchaseUtils::PurchaseOrderStatusText(code);
}

// One button serves as pick and clear, and the sign of goodsId decides which. The id, the shown
// number and the button caption therefore change together; resetting one without the others would
// make the next click do the opposite of what its caption says.
void PickGoods(CBaseWindow* w, int& goodsId) {
  if (goodsId >= 0) {
    goodsId = -1;
    SetCtrlText(w, "#edt_goodsno", L"");
    SetCtrlCaption(w, "#btn_select_goodsno", L"...");
    return;
  }
  std::vector<int> ids;
  // Leaving the picker without a choice returns before anything is touched.
  if (!GoodsUtils::SelectGoods(true, w->hwnd(), &ids)) return;
  // With several ids the later ones overwrite the earlier: for 5 and 9 both are looked up and
  // goodsId ends as 9.
  for (int id : ids) {
    try {
      std::wstring no, name;
      ForEachServerRow("SELECT GoodsNO, GoodsName FROM g_goods_goodslist WHERE GoodsID=:id",
                       [&](const soci::row& r) {
                         no = qv::Utf8ToWide(db::CellText(r, 0));
                         name = qv::Utf8ToWide(db::CellText(r, 1));
                         return false;
                       },
                       {db::SqlValue(id)});
      // Set only once the lookup has succeeded, so a database error leaves the id and the shown
      // text as they were.
      goodsId = id;
      SetCtrlText(w, "#edt_goodsno", no.empty() ? name : no);
      SetCtrlCaption(w, "#btn_select_goodsno", L"清除");
    } catch (const std::exception&) {
      ShowMessage(false, kNetworkError, w->hwnd());
      return;
    }
  }
}

void PickSupplier(CBaseWindow* w, int& supplierId) {
  if (supplierId > 0) {
    supplierId = -1;
    SetCtrlText(w, "#suppliername", L"");
    SetCtrlCaption(w, "#btn_select_supplier", L"...");
    return;
  }
  // The same map carries the request and the answer: "data" goes in as 0 and is read back as the
  // chosen supplier's id after the modal window returns 1. Any other result leaves the present
  // choice alone.
  json::value map = json::value::make_map();
  map.set_item("type", json::value(L"GetProviderID"));
  map.set_item("data", json::value(0));
  if (RunWindowModalByName("ProviderWindow", w->hwnd(), &map, nullptr) != 1) return;
  const json::value data = map.get_item("data");
  const int id = data.is_int() ? static_cast<int>(data.get(0LL)) : 0;
  try {
    std::wstring name;
    ForEachServerRow("SELECT ProviderName FROM g_cfg_providerlist WHERE ProviderID=:id",
                     [&](const soci::row& r) {
                       name = qv::Utf8ToWide(db::CellText(r, 0));
                       return false;
                     },
                     {db::SqlValue(id)});
    // Follows the name lookup for the same reason as in PickGoods: a failed read must not leave an
    // id in force that the bar does not show.
    supplierId = id;
    SetCtrlText(w, "#suppliername", name);
    SetCtrlCaption(w, "#btn_select_supplier", L"清除");
  } catch (const std::exception&) {
    ShowMessage(false, kNetworkError, w->hwnd());
  }
}

void ExportReport(const CBaseWindow* w, const element& list,
                  const std::function<std::wstring(const std::wstring&, const std::wstring&)>& convert) {
  try {
    ListExport::ExportListData(list, w->hwnd(), {}, convert);
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), w->hwnd());
  }
}

// Keeps "not allowed to see" apart from zero. The receipt ledger's totals statement yields NULL
// for the amount when the user lacks the right, and that arrives here as an empty optional and
// shows as a blank.
std::string MoneyText(const std::optional<decimal>& d) {
  return d ? d->ToString(4) : std::string();
}

// The ledger's money and the summaries' sums over the same joins as their lists.
const Kind kStockInDetail{
    false,
    false,
    "#stock_in_detail_list",
    "sta_stock_in__detail",
    "#sel_stockin_type",
    true,
    true,
    false,
    true,
    "SELECT IFNULL(SUM(sid.GoodsCount),0), IF(FN_CUR_USER_HOLDS_RIGHT('stock_in_detail','stock_in_mony')=1, "
    "IFNULL(SUM(sid.Price*sid.GoodsCount),0), NULL) FROM g_stock_stockindetail sid LEFT JOIN "
    "g_goods_goodsspec gs "
    "ON gs.SpecID=sid.SpecID LEFT JOIN g_stock_stockin sin ON sin.StockinID=sid.StockinID LEFT JOIN "
    "g_goods_goodslist g ON g.GoodsID=gs.GoodsID WHERE TRUE $WHERE$ AND sin.Status<>-1",
    "StockinDetailWindow"};
// The values are positional and must follow the field order of Kind. This ledger has no totals, so
// its statement is null and RefreshTotals returns before using it.
const Kind kStockOutDetail{true,
                           false,
                           "#stock_out_detail_list",
                           "sta_stock_out__detail",
                           "#stockoutcausename",
                           false,
                           false,
                           true,
                           false,
                           nullptr,
                           "StockoutDetailWindow"};
// The inner query sums per SKU and the outer one adds up those groups. The filter marker follows
// an existing condition because the texts ReadFilter inserts start with AND. The aliases sin, gs
// and g are the ones those conditions name.
const Kind kStockInCollect{
    false,
    true,
    "#stock_in_collect_list",
    "sta_stock_in__collect",
    "#stockincausename",
    true,
    false,
    false,
    true,
    "SELECT IFNULL(SUM(GoodsCount),0), IFNULL(SUM(TotalMoney),0) FROM (SELECT SUM(sid.GoodsCount) AS "
    "GoodsCount, "
    "SUM(sid.Price*sid.GoodsCount) AS TotalMoney FROM g_goods_goodsspec gs JOIN g_stock_stockindetail sid ON "
    "sid.SpecID=gs.SpecID JOIN g_stock_stockin sin ON sin.StockinID=sid.StockinID LEFT JOIN "
    "g_goods_goodslist g "
    "ON g.GoodsID=gs.GoodsID WHERE sin.Status>0 $WHERE$ GROUP BY gs.SpecID ) tab",
    "SpecStockinDetailWindow"};
// Built like the receipt summary but over issues, so the document alias has to be sout, the prefix
// ReadFilter uses when stockout is set.
const Kind kStockOutCollect{
    true,
    true,
    "#stock_out_collect_list",
    "sta_stock_out__collect",
    "#stockoutcausename",
    false,
    false,
    false,
    true,
    "SELECT IFNULL(SUM(GoodsCount),0), IFNULL(SUM(TotalMoney),0) FROM (SELECT SUM(sod.GoodsCount) AS "
    "GoodsCount, "
    "SUM(sod.Price*sod.GoodsCount) AS TotalMoney FROM g_goods_goodsspec gs JOIN g_stock_stockoutdetail sod "
    "ON "
    "sod.SpecID=gs.SpecID JOIN g_stock_stockout sout ON sout.StockoutID=sod.StockoutID LEFT JOIN "
    "g_goods_goodslist g ON g.GoodsID=gs.GoodsID WHERE sout.Status>0 $WHERE$ GROUP BY gs.SpecID ) tab",
    "SpecStockoutDetailWindow"};

}  // namespace sta_stock

CStockReportWindow::~CStockReportWindow() = default;

// The order matters: the list handle must exist before a search can bind it, and the trees are
// filled before OnReset sets their selection to -1. The page therefore opens with today's
// documents already listed.
void CStockReportWindow::OnCreate(void*) {
  list_ = FindCtrl(this, kind_.list);
  sta_stock::FillTrees(this, kind_.typeSelector,
                       kind_.stockout ? "cfg_stockout_cause_tree" : "cfg_stockin_cause_tree");
  OnReset();
  OnSearch();
}

bool CStockReportWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CStockReportWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      // Each report page holds one list.
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "table.listview", TABLE_ROW_DBL_CLICK, &W::OnRowDblClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_filter", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_select_supplier", BUTTON_CLICK, &W::OnSupplier),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_select_goodsno", BUTTON_CLICK, &W::OnGoods),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#select_class", SELECT_SELECTION_CHANGED, &W::OnClass),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#select_brand", SELECT_SELECTION_CHANGED, &W::OnBrand),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_show_all", BUTTON_CLICK, &W::OnShowAll),
      {},
  };
  // The base class sees an event only when no entry of the map has handled it.
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CStockFilterWindow::OnGoods() {
  sta_stock::PickGoods(this, goodsId_);
}

void CStockFilterWindow::OnSupplier() {
  sta_stock::PickSupplier(this, supplierId_);
}

bool CStockFilterWindow::OnClass(const element& he, void*) {
  return sta_stock::OnTreeChoice(this, he, "goods_mgr__all_goodsclass", classes_);
}

bool CStockFilterWindow::OnBrand(const element& he, void*) {
  return sta_stock::OnTreeChoice(this, he, "goods_mgr__all_goodsbrand", brands_);
}

// Clears the ids only; the captions and texts belong to the caller, and OnReset resets them in the
// same pass. PickGoods and PickSupplier go by these ids, so clearing them alone would leave a
// clear button that opens the picker.
void CStockFilterWindow::ClearChoices() {
  goodsId_ = supplierId_ = -1;
  classes_.clear();
  brands_.clear();
}

// Goods, supplier, class and brand come from the members the pickers maintain; the rest is read
// from the controls at the time of the call. Values are bound by name, so the names have to stay
// distinct within one filter.
std::optional<db::SqlFilter> CStockReportWindow::ReadFilter() const {
  const char* doc = kind_.stockout ? "sout" : "sin";
  const std::string d(doc);
  db::SqlFilter f;
  const std::vector<int> wares = OrderFilterIds(FindCtrl(this, "#sel_ware").get_value());
  if (!wares.empty()) f.AddIdList(d + ".WarehouseID", wares);
  if (const element type = FindCtrl(this, kind_.typeSelector)) {
    // Absent or unset counts as -1. The test below starts at 0 because 0 is a real document type,
    // not "no choice".
    const int value = ElementValueInt(type, -1);
    if (value >= 0) {
      // A cause is an option of the tree group; its caption is what documents store.
      const element caption = type.find_first(L"caption");
      const std::wstring shown = caption ? Trim(caption.text()) : std::wstring();
      // The number alone can't tell a cause from a type, since a cause's tree id may equal a type
      // code. Both value and caption have to match an option inside the group: with 2 selected, a
      // cause numbered 2 is taken only if its text is the one shown.
      bool cause = false;
      for (const element& o : type.select_all(L"optgroup option"))
        if (o.get_attribute_int(L"value", -1) == value && Trim(o.text()) == shown) cause = true;
      if (cause)
        f.Add(" AND " + d + ".OperationType=0 AND " + d + ".TheCause like :sta_cause",
              {{"sta_cause", db::SqlValue(sta_stock::CausePattern(shown))}});
      else
        f.AddEquals(d + ".OperationType", "sta_optype", db::SqlValue(value));
    }
  }
  // This condition names the sin alias outright, so `supplier` may be true only in the receipt
  // kinds, as it is in the table.
  if (kind_.supplier && supplierId_ >= 0)
    f.AddEquals("sin.ProviderID", "sta_provider", db::SqlValue(supplierId_));
  if (goodsId_ >= 0) f.AddEquals("g.GoodsID", "sta_goods", db::SqlValue(goodsId_));
  if (kind_.specBarcode) {
    const std::wstring code = GetCtrlText(this, "#edt_specbarcode");
    if (!code.empty()) f.AddEquals("gs.SpecBarcode", "sta_specbarcode", db::SqlValue(qv::WideToUtf8(code)));
  }
  // Adds one inclusive range and derives the bound names from `name`: "sta_chk" gives
  // :sta_chk_begin and :sta_chk_end. The two ranges pass different names so their values don't
  // collide.
  const auto range = [&](const char* prefix, const char* column, const char* name) {
    const std::string p(prefix);
    const auto begin = sta_stock::ControlDateTime(this, (p + "_date_begin").c_str(),
                                                  (p + "_time_begin").c_str(), L"00:00:00");
    const auto end =
        sta_stock::ControlDateTime(this, (p + "_date_end").c_str(), (p + "_time_end").c_str(), L"23:59:59");
    // An invalid date gives up the whole filter; skipping just this range would list far more than
    // the user asked for.
    if (!begin || !end) return false;
    const std::string n(name);
    f.Add(" AND " + d + "." + column + " BETWEEN :" + n + "_begin AND :" + n + "_end",
          {{n + "_begin", db::SqlValue(*begin)}, {n + "_end", db::SqlValue(*end)}});
    return true;
  };
  if (!range("#business", "CHKTime", "sta_chk")) return std::nullopt;
  if (kind_.createTime && !range("#createtime", "CreateTime", "sta_create")) return std::nullopt;
  if (!classes_.empty()) f.AddIdList("g.ClassID", classes_);
  if (!brands_.empty()) f.AddIdList("g.BrandID", brands_);
  return f;
}

// Equal ends are accepted, since a BETWEEN over one second can still match. A range with an
// invalid end is passed over here; OnSearch has already refused it through ReadFilter.
bool CStockReportWindow::ReversedRange() const {
  for (const char* p : {"#business", "#createtime"}) {
    const std::string s(p);
    if (s == "#createtime" && !kind_.createTime) continue;
    const auto begin = sta_stock::ControlDateTime(this, (s + "_date_begin").c_str(),
                                                  (s + "_time_begin").c_str(), L"00:00:00");
    const auto end =
        sta_stock::ControlDateTime(this, (s + "_date_end").c_str(), (s + "_time_end").c_str(), L"23:59:59");
    // Both are YYYY-MM-DD HH:MM:SS, so text order is time order.
    if (begin && end && *begin > *end) return true;
  }
  return false;
}

// The filter is stored before the list is called, so totals and drill-down work from the
// conditions last handed over, whatever the controls show later.
void CStockReportWindow::Bind(const db::SqlFilter& f) {
  filter_ = f;
  if (!list_) return;
  list_.xcall("page_bind", {json::value(kind_.statement), f.ToValue()});
}

void CStockReportWindow::OnSearch() {
  if (kind_.totals) {
    SetCtrlText(this, "#goods_spec_counts", L"0");
    SetCtrlText(this, "#total_price_cost", L"0");
  }
  // Both checks run before the list is cleared, so a refused search keeps the rows on screen and
  // the filter they came from.
  const auto f = ReadFilter();
  if (!f) {
    ShowMessage(false, L"请选择正确的起止时间！", hwnd());
    return;
  }
  if (ReversedRange()) {
    ShowMessage(false, L"开始时间不能大于结束时间!", hwnd());
    return;
  }
  if (list_) ClearListElement(list_, true);
  SetCtrlAttr(this, "#btn_filter", L"disabled", L"1");
  try {
    Bind(*f);
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
  // Reached after a failed bind as well, because the error is caught above; otherwise the button
  // would stay disabled.
  RemoveCtrlAttr(this, "#btn_filter", L"disabled");
  RefreshTotals();
}

// Binds an empty filter and leaves the controls as they are. The drill-down loses its conditions
// too, since it takes them from the same member.
void CStockReportWindow::OnShowAll() {
  try {
    Bind(db::SqlFilter());
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
  RefreshTotals();
}

void CStockReportWindow::RefreshTotals() {
  if (!kind_.totals || !kind_.totalsSql) return;
  SetCtrlText(this, "#goods_spec_counts", L"0");
  SetCtrlText(this, "#total_price_cost", L"0");
  // Depends on the list being bound first: without rows there is nothing to sum, the zeros stand
  // and the query is spared.
  if (goods_pick::DataRows(list_).empty()) return;
  try {
    const auto cells = sta_totals::ReadTotalsRow(kind_.totalsSql, filter_);
    // Column 0 is the quantity and column 1 the amount, the order of the totals statements. A
    // missing column shows as blank.
    SetCtrlTextUtf8(this, "#goods_spec_counts", cells.size() > 0 ? sta_stock::MoneyText(cells[0]) : "");
    SetCtrlTextUtf8(this, "#total_price_cost", cells.size() > 1 ? sta_stock::MoneyText(cells[1]) : "");
  } catch (const std::exception& e) {
    // Zero would pass a failure off as a result.
    SetCtrlText(this, "#goods_spec_counts", L"");
    SetCtrlText(this, "#total_price_cost", L"");
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

// Restores the controls and the ids behind them but runs no search; OnCreate starts one itself.
void CStockReportWindow::OnReset() {
  SetCtrlInt(this, "#sel_ware", -1);
  SetCtrlInt(this, kind_.typeSelector, -1);
  SetCtrlText(this, "#suppliername", L"");
  SetCtrlText(this, "#edt_goodsno", L"");
  SetCtrlCaption(this, "#btn_select_supplier", L"...");
  SetCtrlCaption(this, "#btn_select_goodsno", L"...");
  if (kind_.specBarcode) SetCtrlText(this, "#edt_specbarcode", L"");
  SetCtrlInt(this, "#select_brand", -1);
  SetCtrlInt(this, "#select_class", -1);
  const std::wstring today = GetDateText(0);
  for (const char* p : {"#business", "#createtime"}) {
    const std::string s(p);
    // Pages without the creation-time range lack these controls and are skipped.
    if (!FindCtrl(this, (s + "_date_begin").c_str())) continue;
    SetCtrlText(this, (s + "_date_begin").c_str(), today);
    SetCtrlText(this, (s + "_date_end").c_str(), today);
    SetCtrlText(this, (s + "_time_begin").c_str(), L"00:00:00");
    SetCtrlText(this, (s + "_time_end").c_str(), L"23:59:59");
  }
  ClearChoices();
  filter_ = db::SqlFilter();
}

void CStockReportWindow::OnExport() {
  ListExport::CellConverter convert;
  // Only the ledgers translate a column, OperationType; the summaries pass an empty converter. The
  // direction is copied into the lambda, so it does not depend on the window.
  if (!kind_.collect) {
    const bool out = kind_.stockout;
    convert = [out](const std::wstring& field, const std::wstring& value) {
      return field == L"OperationType" ? sta_stock::TypeExportText(value, out) : value;
    };
  }
  sta_stock::ExportReport(this, list_, convert);
}

// The meaning of rec_id follows the kind: a SKU id in a summary, a document id in a ledger. The
// drill window gets a different parameter type in each case, so `collect` and `drill` of a Kind
// row have to agree. The parameters are locals, which is enough because the modal call returns
// before they go out of scope.
bool CStockReportWindow::OnRowDblClick(const element&, void* params) {
  const element row = PlatformOrderList::EventRow(params);
  const int id = row ? row.get_attribute_int(L"rec_id", 0) : 0;
  try {
    if (kind_.collect) {
      StockMovementParams p;
      p.SpecID = id;
      // Hands on the conditions of the last search, not the present state of the controls, so the
      // details cover the documents the summary row was built from.
      p.Scope = filter_;
      RunWindowModalByName(kind_.drill, hwnd(), &p, nullptr);
    } else {
      int doc = id;
      RunWindowModalByName(kind_.drill, hwnd(), &doc, nullptr);
    }
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
  return true;
}
