// The batch arrival check: referencing the orders, the allocation of each SKU's count
// over them, scans and typed counts with their sounds and colours, the name search,
// counting sheets and the two modes.
#include "purchase/purchase_check_batch/purchase_check_batch_window.h"

#include <exception>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/sql_filter.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "purchase/purchase_check/purchase_check_rows.h"
#include "purchase/purchase_order/purchase_order_text.h"
#include "purchase/purchase_order_select_batch/purchase_order_select_batch_window.h"
#include "services/basic_tools/goods_count.h"
#include "services/basic_tools/sys_config.h"
#include "services/basic_tools/text_tools.h"
#include "services/goods_utils/goods_queries.h"
#include "widgets/list_rows/row_reading.h"

using htmlayout::dom::element;
using purchase_check::CellDecimal;
using purchase_text::Ask;
using purchase_text::Tell;
namespace pcb = purchase_check_batch;

namespace {
constexpr unsigned kDisabled = htmlayout::STATE_DISABLED;
constexpr wchar_t kNoExcessAdd[] = L"由于开启到库验货不允许添加新货品以及超量验货选项，无法继续添加货品！";

// A column index past the end of the row gives empty text, so it reads like an empty cell.
std::wstring Text(const soci::row& r, std::size_t i) {
  return i < r.size() ? qv::Utf8ToWide(db::CellText(r, i)) : std::wstring();
}
decimal Dec(const std::wstring& t) { return CellDecimal(t); }
std::wstring Plain(const decimal& d) { return d.ToWString(0, true); }
std::wstring BatchFour(const decimal& d) { return d.ToWString(4); }
// Ignores a null element, so callers can pass the result of a lookup unchecked. RecolourLists also
// passes a null colour, for a cell that should carry none.
void Paint(const element& e, const wchar_t* colour) {
  if (e) e.set_style_attribute(L"background-color", colour);
}
}  // namespace

const WindowClassRegistration& CPurchaseCheckBatchWindow::Registration() {
  static const WindowClassRegistration r{"PurchaseCheckBatchWindow", "CPurchaseCheckBatchWindow",
                                         L"purchase/purchase_check/purchase_check_batch.html", L"批量到库验货", 900, 600,
                                         0x12000000, 0x52000000, 0};
  return r;
}

// The element references are dropped here, before the base class destructor runs.
CPurchaseCheckBatchWindow::~CPurchaseCheckBatchWindow() {
  goods_ = element();
  orders_ = element();
  currentOrderRow_ = element();
}

// Looks up the two tables once; the other methods use these references and treat a null one as an
// empty table or skip it.
void CPurchaseCheckBatchWindow::OnCreate(void*) {
  goods_ = FindCtrl(this, "#purchase_detail");
  orders_ = FindCtrl(this, "#order_list");
  orderIds_.clear();
  try {
    // A nonzero setting forbids counting more than was ordered. If it can't be read, excess counts
    // stay allowed and the window still opens.
    noExcessAllowed_ = BasicTools::GetSysConfigInt("trade_bAOrder_cantmorenum") != 0;
  } catch (const std::exception&) {
    noExcessAllowed_ = false;
  }
}

// Ties page controls to methods by selector and event. The base class sees an event only when the
// dispatch over this table returns false.
bool CPurchaseCheckBatchWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CPurchaseCheckBatchWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_get_order", BUTTON_CLICK, &W::ReferenceOrders),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_get_ordercount", BUTTON_CLICK, &W::SetAllToExpected),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_barcode", BUTTON_CLICK, &W::ScanCode),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::SaveBatchCheck),
      QV_EVENT(HANDLE_FOCUS, "[field='GoodsCount']", FOCUS_LOST, &W::OnCountFieldLeft),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#order_list", TABLE_ROW_CLICK, &W::OnOrderRowClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_goodsname", BUTTON_CLICK, &W::SearchNextByName),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_get_stockcheckorder", BUTTON_CLICK, &W::ReferenceCountingOrders),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

// ---- rows ----

namespace {
// Collects the table's direct tr children after the first fixedrows ones; with fixedrows at 1,
// child 0 is skipped. A null table gives an empty list. The result is a separate vector, so
// callers can loop over it while changing cells.
std::vector<element> DataRows(const element& table) {
  std::vector<element> out;
  if (!table) return out;
  const int fixed = table.get_attribute_int(L"fixedrows", 0);
  for (unsigned i = 0; i < table.children_count(); ++i) {
    const element row = table.child(i);
    if (static_cast<int>(i) >= fixed && row.tag() == L"tr") out.push_back(row);
  }
  return out;
}
}  // namespace

std::vector<element> CPurchaseCheckBatchWindow::GoodsRows() const { return DataRows(goods_); }
std::vector<element> CPurchaseCheckBatchWindow::OrderRows() const { return DataRows(orders_); }

// The order of the rows on the page decides which purchase order is served first, because
// AllocateSpec walks this list.
std::vector<int> CPurchaseCheckBatchWindow::DisplayedOrders() const {
  std::vector<int> out;
  for (const element& row : OrderRows()) out.push_back(row.get_attribute_int(L"data-OrderID", 0));
  return out;
}

// Returns a null element when the SKU has no row; ScanCode and ReferenceCountingOrders rely on
// that to reject goods outside the referenced orders.
element CPurchaseCheckBatchWindow::GoodsRow(int specId) const {
  // Compared in code: the page's rows, never a selector built from outside text.
  for (const element& row : GoodsRows())
    if (row.get_attribute_int(L"data-SpecID", 0) == specId) return row;
  return element();
}

void CPurchaseCheckBatchWindow::PlaySuccess() const {
  if (GetCtrlBool(this, "#chk_balarm_barcode", false) && success_.Loaded()) success_.Play();
}
// The checkbox switches the sound off unless always is set, which is used for an empty scan and
// for a piece refused as excess.
void CPurchaseCheckBatchWindow::PlayFail(bool always) const {
  if ((always || GetCtrlBool(this, "#chk_balarm_barcode", false)) && fail_.Loaded()) fail_.Play();
}

// Common end of a failed scan. The box is emptied and focused again after the message, so the next
// scan does not get appended to the rejected code.
void CPurchaseCheckBatchWindow::Refuse(const std::wstring& text) {
  PlayFail();
  Tell(hwnd(), text);
  SetCtrlText(this, "#edit_barcode", L"");
  if (const element e = FindCtrl(this, "#edit_barcode")) e.set_focus();
}

// ---- referencing orders ----

void CPurchaseCheckBatchWindow::ReferenceOrders() {
  SetCtrlText(this, "#goodstotalcount", L"0");
  const int provider = GetCtrlInt(this, "#sel_providername", 0);
  if (provider < 1) {
    Tell(hwnd(), L"请正确选择供货商");
    return;
  }
  try {
    json::value params = json::value::make_map();
    params.set_item("OrderID", json::value(L""));
    params.set_item("Provider", json::value(provider));
    // The picker gets the provider through params and returns its choice in the same map. Any
    // result but 1 leaves the lists and order ids as they were.
    if (RunWindowModalByName("PurchaseOrderSelectBatchWindow", hwnd(), &params, nullptr) != 1) return;
    // Only integers go on from the picker's text.
    orderIds_ = purchase_order_select_batch::ParseOrderIds(params.get_item("OrderID").to_string());
    // This order matters: LoadOrderLines takes its order ids from the rows that FillLists puts on
    // the page.
    FillLists();
    LoadOrderLines();
  } catch (const std::exception& e) {
    Tell(hwnd(), db::ErrorMessageW(e));
  }
}


namespace {
// The referenced orders and their goods; the ids are integers, so only they reach the text.
std::string OrderIdIn(const std::vector<int>& ids) {
  return ids.empty() ? std::string(" IN (0)") : " IN (" + JoinIntsA(",", ids) + ")";
}
// FillLists reads these columns by position: 0 is the id, 1 to 10 fill the visible cells and 11 to
// 13 become attributes, so a column added or moved here has to be matched there. The text stops at
// po.OrderID for OrderIdIn to complete.
constexpr char kOrdersSql[] =
    "SELECT po.OrderID, po.OrderNO, CAST(po.CHKDate AS CHAR), (SELECT GROUP_CONCAT(cw.WarehouseName) FROM g_cfg_warehouselist cw "
    "WHERE FIND_IN_SET(cw.WarehouseID, po.WarehouseIDList)) AS WarehouseIDList, po.GoodsTotal, po.OtherFee, "
    "po.TotalFee, CAST(po.RcvDate AS CHAR), CASE po.CurStatus WHEN 1 THEN '执行中' WHEN 3 THEN '部分到货' WHEN 4 THEN '已到货' ELSE "
    "'' END AS CurStatus, CASE po.StockinStatus WHEN 0 THEN '未入库' WHEN 1 THEN '部分入库' WHEN 2 THEN '已入库' ELSE "
    "'' END AS StockinStatus, po.Remark, po.PriceID, po.ProviderID, po.FlagID FROM g_purchase_order po WHERE "
    "po.OrderID";
// Gives one row per SKU over the referenced orders, so lines expecting 5 and 3 show as 8; lines
// with nothing on the way are left out. The warehouse join sits inside the IN subquery, where an
// order matching several warehouses repeats its id without multiplying the sums. The subquery is
// left open, and FillLists adds the closing bracket and the grouping.
constexpr char kGoodsSql[] =
    "SELECT pod.SpecID, g.GoodsNO, g.GoodsName, gs.SpecCode, gs.SpecName, SUM(pod.OnwayCount) AS PurchaseCount, "
    "SUM(pod.StockinCount) AS StockinCount, gs.SpecBarCode FROM g_purchase_orderdetail pod LEFT JOIN "
    "g_goods_goodsspec gs ON gs.SpecID=pod.SpecID LEFT JOIN g_goods_goodslist g ON g.GoodsID=gs.GoodsID WHERE "
    "pod.OnwayCount>0 AND pod.OrderID IN (SELECT po.OrderID FROM g_purchase_order po JOIN g_cfg_warehouselist cw ON "
    "FIND_IN_SET(cw.WarehouseID, po.WarehouseIDList) WHERE po.OrderID";
// Empty text stays empty and is not parsed as a number.
std::wstring Trimmed(const std::wstring& t) { return t.empty() ? t : decimal(t).ToWString(0, true); }
}  // namespace

// Empties both tables and refills them by cloning the template rows found on the page; if a table
// or its template is missing, that list is skipped. It fills no order lines, so LoadOrderLines has
// to follow before counts can be allocated.
void CPurchaseCheckBatchWindow::FillLists() {
  if (goods_) ClearListElement(goods_, true);
  if (orders_) ClearListElement(orders_, true);
  const element goodsTempl = FindCtrl(this, ".order > tr");
  const element orderTempl = FindCtrl(this, ".orderlist > tr");
  const std::string in = OrderIdIn(orderIds_);
  if (orders_ && orderTempl)
    ForEachServerRow(std::string(kOrdersSql) + in + " ORDER BY po.CHKDate, po.OrderID", [&](const soci::row& r) {
      const element tr = orderTempl.clone();
      orders_.append(tr);
      const wchar_t* const cells[] = {L"OrderNO", L"CHKDate", L"WarehouseIDList", L"GoodsTotal", L"OtherFee",
                                      L"TotalFee", L"RcvDate", L"CurStatus", L"StockinStatus", L"Remark"};
      // Shifted by one because column 0 is the order id, which goes into attributes below.
      for (std::size_t i = 0; i < std::size(cells); ++i) purchase_text::SetLineText(tr, cells[i], Text(r, i + 1));
      tr.set_attribute(L"rec_id", Text(r, 0).c_str());
      tr.set_attribute(L"data-OrderID", Text(r, 0).c_str());
      tr.set_attribute(L"data-OtherFee", Text(r, 5).c_str());
      tr.set_attribute(L"data-PriceID", Text(r, 11).c_str());
      tr.set_attribute(L"data-ProviderID", Text(r, 12).c_str());
      tr.set_attribute(L"data-FlagID", Text(r, 13).c_str());
      return true;
    });
  // The bracket put in after the id list closes the subquery that kGoodsSql leaves open.
  if (goods_ && goodsTempl)
    ForEachServerRow(std::string(kGoodsSql) + in + ") GROUP BY pod.SpecID ORDER BY pod.SpecID",
                     [&](const soci::row& r) {
                       const element tr = goodsTempl.clone();
                       goods_.append(tr);
                       const wchar_t* const cells[] = {L"GoodsNO", L"GoodsName", L"SpecCode", L"SpecName"};
                       for (std::size_t i = 0; i < std::size(cells); ++i)
                         purchase_text::SetLineText(tr, cells[i], Text(r, i + 1));
                       purchase_text::SetLineText(tr, L"SpecBarCode", Text(r, 7));
                       purchase_text::SetLineText(tr, L"PurchaseCount", Trimmed(Text(r, 5)));
                       tr.set_attribute(L"data-SpecID", Text(r, 0).c_str());
                       tr.set_attribute(L"rec_id", Text(r, 0).c_str());
                       tr.set_attribute(L"data-StockinCount", Trimmed(Text(r, 6)).c_str());
                       return true;
                     });
  // Offers the warehouses allowed by at least one referenced order. SaveBatchCheck uses the one
  // chosen for all arrivals of the batch.
  if (const element w = FindCtrl(this, "#sel_warehouselist"))
    w.xcall("bind_select", {json::value("SELECT DISTINCT cw.WarehouseID, cw.WarehouseName FROM g_purchase_order po "
                                        "JOIN g_cfg_warehouselist cw ON FIND_IN_SET(cw.WarehouseID, "
                                        "po.WarehouseIDList) WHERE po.OrderID" +
                                        in + " ORDER BY cw.WarehouseID")});
}

// Rebuilds the lines and the SKU-to-orders index from the server, with one call per displayed
// order. Shares given earlier are lost, so counts already typed need RecolourLists(true)
// afterwards, as ReloadAfterChange does.
void CPurchaseCheckBatchWindow::LoadOrderLines() {
  orderLines_.clear();
  specOrders_.clear();
  // The detail table shows lines that are about to be replaced, so the selection and its rows go
  // together.
  currentOrderRow_ = element();
  if (const element d = FindCtrl(this, "#stockin_detail")) ClearListElement(d, true);
  for (int orderId : DisplayedOrders()) {
    std::map<int, pcb::BatchCheckLine> lines;
    ForEachServerRow(
        "purchase_mgr__getcheck_detail_batch_byorderid",
        [&](const soci::row& r) {
          pcb::BatchCheckLine l;
          // SpecID, GoodsNO, GoodsName, SpecName, Price, PriceDis, PurchaseCount, StockinCount,
          // SpecBarCode, Num, GoodsCount, Remark.
          l.SpecID = static_cast<int>(db::CellInt(r, 0));
          l.GoodsNO = Text(r, 1);
          l.GoodsName = Text(r, 2);
          l.SpecName = Text(r, 3);
          l.Price = Dec(Text(r, 4));
          l.PriceDis = Dec(Text(r, 5));
          l.PurchaseCount = Dec(Text(r, 6));
          l.SpecBarCode = Text(r, 8);
          l.Remark = Text(r, 11);
          l.Num = decimal(0);
          lines[l.SpecID] = l;
          // The index and the line are filled from the same row. AllocateSpec finds the orders
          // holding a SKU through this index, then the line itself through orderLines_.
          specOrders_[l.SpecID].push_back(orderId);
          // Matches the zero Num of the fresh line, so SaveBatchCheck notices a typed count that
          // has not been allocated since the load.
          specTotals_[l.SpecID] = decimal(0);
          return true;
        },
        {orderId});
    orderLines_[orderId] = std::move(lines);
  }
}

// ---- allocation and colours ----

void CPurchaseCheckBatchWindow::AllocateSpec(int specId, const decimal& count) {
  specTotals_[specId] = count;
  pcb::AllocateSpec(orderLines_, specOrders_, DisplayedOrders(), specId, count);
}

// Adds up the count fields afresh and takes the excess mark from the ExcessNum cells. Callers that
// change those cells do so before calling this.
void CPurchaseCheckBatchWindow::RecalcTotals() {
  decimal total;
  bool excess = false;
  if (goods_) {
    for (const element& e : goods_.select_all(L"[field=GoodsCount]")) total += Dec(ElementValueText(e, L""));
    for (const element& e : goods_.select_all(L"[field=ExcessNum]"))
      if (Dec(e.text()) > decimal(0)) excess = true;
  }
  SetCtrlText(this, "#goodstotalcount", BatchFour(total));
  SetCtrlAttr(this, "body", L"Excess", excess ? L"block" : L"none");
}

// With reallocate set, each goods row is judged, painted and allocated again from its cells. The
// purchase orders are repainted either way. Callers that have just painted and allocated a single
// row pass false.
void CPurchaseCheckBatchWindow::RecolourLists(bool reallocate) {
  if (reallocate) {
    bool told = false;
    for (const element& row : GoodsRows()) {
      decimal count = Dec(purchase_text::LineText(row, L"GoodsCount", L"0.0"));
      const decimal ordered = Dec(purchase_text::LineText(row, L"PurchaseCount", L"0.0"));
      if (count == ordered) {
        Paint(row, pcb::kComplete);
      } else if (count > ordered) {
        if (noExcessAllowed_) {
          // One message covers the whole pass, however many rows are reset.
          if (!told) Tell(hwnd(), L"由于开启到库验货不允许添加新货品以及超量验货选项,部分输入将被清空！");
          told = true;
          // The cell and the local count are both cleared, so the allocation below gets 0 and
          // agrees with what the page shows.
          purchase_text::SetLineText(row, L"GoodsCount", L"0");
          Paint(row, pcb::kNothing);
          count = decimal(0);
        } else {
          Paint(row, pcb::kExcess);
        }
      } else {
        Paint(row, count != decimal(0) ? pcb::kPartial : pcb::kNothing);
      }
      // Must be done for the goods rows before the loop over the orders, which colours them by the
      // Num values set here.
      AllocateSpec(row.get_attribute_int(L"data-SpecID", 0), count);
    }
  }
  for (const element& row : OrderRows()) {
    // The row colour tells whether anything is still short, the first cell whether a line got too
    // much. With 5 and 3 expected, shares of 5 and 0 are partial, while 5 and 4 are complete with
    // the first cell marked as excess.
    bool complete = true, received = false, excess = false;
    const auto it = orderLines_.find(row.get_attribute_int(L"data-OrderID", 0));
    if (it != orderLines_.end())
      for (const auto& [spec, l] : it->second) {
        if (l.Num > decimal(0)) received = true;
        if (l.PurchaseCount > l.Num) {
          complete = false;
          // The order is now known to be short, partly received and over on some line, so further
          // lines can't change its colours.
          if (received && excess) break;
        }
        if (l.PurchaseCount < l.Num) excess = true;
      }
    Paint(row, complete ? pcb::kComplete : received ? pcb::kPartial : pcb::kNothing);
    if (row.children_count() > 0) Paint(row.child(0), excess ? pcb::kExcess : nullptr);
  }
}

// Rebuilds the detail table for the selected order and does nothing when none is selected. The
// rows are copies of the lines at this moment, so it is called again after counts are reallocated.
void CPurchaseCheckBatchWindow::ShowOrderDetail() {
  if (!currentOrderRow_) return;
  const element detail = FindCtrl(this, "#stockin_detail");
  const element templ = FindCtrl(this, ".one_order > tr");
  if (!detail || !templ) return;
  ClearListElement(detail, true);
  const auto it = orderLines_.find(currentOrderRow_.get_attribute_int(L"data-OrderID", 0));
  if (it == orderLines_.end()) return;
  for (const auto& [spec, l] : it->second) {
    const element row = templ.clone();
    detail.append(row);
    purchase_text::SetLineText(row, L"SpecBarCode", l.SpecBarCode);
    purchase_text::SetLineText(row, L"GoodsNO", l.GoodsNO);
    purchase_text::SetLineText(row, L"GoodsName", l.GoodsName);
    purchase_text::SetLineText(row, L"SpecName", l.SpecName);
    purchase_text::SetLineText(row, L"Price", BatchFour(l.Price));
    purchase_text::SetLineText(row, L"PriceDis", BatchFour(l.PriceDis));
    purchase_text::SetLineText(row, L"PurchaseCount", Plain(l.PurchaseCount));
    purchase_text::SetLineText(row, L"Num", Plain(l.Num));
    row.set_attribute(L"data-SpecID", std::to_wstring(spec));
    // A line that got nothing keeps its plain background, even when nothing is expected on it.
    if (l.Num == l.PurchaseCount && l.Num > decimal(0)) Paint(row, pcb::kComplete);
    else if (l.Num > l.PurchaseCount) Paint(row, pcb::kExcess);
    else if (l.Num > decimal(0)) Paint(row, pcb::kPartial);
  }
}

bool CPurchaseCheckBatchWindow::OnOrderRowClick(const element&, void* prm) {
  const element row = list_rows::EventRow(prm);
  if (!row || row.tag() != L"tr") return true;
  // Kept so that later count changes can refresh the detail table. The reference is reset wherever
  // the order lines are reloaded or the list is cleared.
  currentOrderRow_ = row;
  ShowOrderDetail();
  return true;
}

// Copies the remark typed on a goods row to that SKU's line in each order holding it.
// SaveBatchCheck calls it just before reading the lines.
void CPurchaseCheckBatchWindow::ApplyRowRemarks() {
  for (const element& row : GoodsRows()) {
    const std::wstring remark = purchase_check::RemarkOf(row);
    // An empty remark leaves the ones loaded with the order lines in place.
    if (remark.empty()) continue;
    const int spec = row.get_attribute_int(L"data-SpecID", 0);
    const auto holders = specOrders_.find(spec);
    if (holders == specOrders_.end()) continue;
    for (int orderId : holders->second) {
      auto& lines = orderLines_[orderId];
      const auto l = lines.find(spec);
      if (l != lines.end()) l->second.Remark = remark;
    }
  }
}

// ---- counts ----

void CPurchaseCheckBatchWindow::SetAllToExpected() {
  if (orderIds_.empty()) {
    Tell(hwnd(), L"请先引用采购单");
    return;
  }
  for (const element& row : GoodsRows()) {
    purchase_text::SetLineText(row, L"GoodsCount",
                               BatchFour(Dec(purchase_text::LineText(row, L"PurchaseCount", L"0.0"))));
    purchase_text::SetLineText(row, L"ExcessNum", L"0");
  }
  RecalcTotals();
  RecolourLists(true);
  ShowOrderDetail();
}

// Kind 1 compares the code with the SpecBarCode cells on the page; other kinds ask ResolveBarcode
// for the SKU and then look for its row. Both ways end in AddOnePiece or, apart from an empty
// scan, in Refuse.
void CPurchaseCheckBatchWindow::ScanCode() {
  const int kind = GetCtrlInt(this, "#sel_code", 0);
  const std::wstring code = ::Trim(GetCtrlText(this, "#edit_barcode", L""));
  if (code.empty()) {
    // A scanner that sent nothing is heard whether or not prompts are on.
    PlayFail(true);
    if (const element e = FindCtrl(this, "#edit_barcode")) e.set_focus();
    return;
  }
  if (kind == 1) {
    for (const element& row : GoodsRows())
      if (purchase_text::LineText(row, L"SpecBarCode", L"") == code) {
        AddOnePiece(row);
        return;
      }
    // The scan has already failed here. The query only decides whether the message says the goods
    // are not on this sheet or not known at all.
    bool known = false;
    try {
      ForEachServerRow(
          "SELECT 1 FROM g_goods_goodsspec WHERE SpecBarcode=:SpecBarcode",
          [&](const soci::row&) {
            known = true;
            // One row is enough to know that the code exists.
            return false;
          },
          {json::value(code)});
    } catch (const std::exception& e) {
      Refuse(db::ErrorMessageW(e));
      return;
    }
    Refuse(known ? L"扫描的商品不存在于验货表当中" : L"未找到该商家编码对应的货品");
    return;
  }
  const json::value hit = GoodsUtils::ResolveBarcode(hwnd(), code, false);
  if (!hit.is_map()) {
    Refuse(L"未找到该条码对应的货品!");
    return;
  }
  const json::value fit = hit.get_item("bFit");
  // A missing or non-integer flag becomes -1 and ends in the refusal for a bad flag, so only an
  // explicit 0 goes on.
  const int bFit = fit.is_int() ? fit.get(0) : -1;
  if (bFit == 1) {
    Refuse(L"批量验货不支持组合装");
    return;
  }
  if (bFit != 0) {
    Refuse(L"组合装标记信息错误");
    return;
  }
  const json::value spec = hit.get_item("SpecID");
  const element row = GoodsRow(spec.is_int() ? spec.get(0) : 0);
  if (!row) {
    Refuse(L"扫描的商品不存在于验货表当中");
    return;
  }
  AddOnePiece(row);
}

// Does for one scanned piece what OnCountFieldLeft does for a typed count: checks the limit,
// updates and paints the row, reallocates the SKU and refreshes the orders and the detail table.
void CPurchaseCheckBatchWindow::AddOnePiece(const element& row) {
  if (goods_) goods_.xcall("unselect_all", {});
  row.set_state(htmlayout::STATE_CURRENT, 0);
  decimal count = Dec(purchase_text::LineText(row, L"GoodsCount", L"0.0"));
  const decimal ordered = Dec(purchase_text::LineText(row, L"PurchaseCount", L"0.0"));
  // Tested before adding, hence >=: with 5 expected and 5 counted, a sixth piece is refused and
  // the count stays at 5.
  if (noExcessAllowed_ && count >= ordered) {
    PlayFail(true);
    Tell(hwnd(), kNoExcessAdd);
    return;
  }
  count = count + decimal(1);
  purchase_text::SetLineText(row, L"GoodsCount", BatchFour(count));
  // Reset first, so an old excess figure can't remain; the excess branch below writes the new one.
  // With 5 expected and 7 counted it becomes 2.
  purchase_text::SetLineText(row, L"ExcessNum", L"0");
  if (count == ordered) {
    Paint(row, pcb::kComplete);
  } else if (count > ordered) {
    purchase_text::SetLineText(row, L"ExcessNum", BatchFour(count - ordered));
    Paint(row, pcb::kExcess);
    // Set directly because RecalcTotals, which otherwise sets this mark, is not run for a scan.
    SetCtrlAttr(this, "body", L"Excess", L"block");
  } else {
    Paint(row, pcb::kPartial);
  }
  // The orders are coloured by their shares, so the new split must exist before they are
  // repainted.
  AllocateSpec(row.get_attribute_int(L"data-SpecID", 0), count);
  RecolourLists(false);
  ShowOrderDetail();
  row.scroll_to_view();
  if (goods_) goods_.xcall("unselect_all", {});
  // Marks the scanned row for the user. The checked row is also where SearchNextByName continues
  // from.
  row.set_state(htmlayout::STATE_CHECKED | htmlayout::STATE_CURRENT, 0);
  // Adds one to the total shown and does not sum the rows again, so the shown figure has to be
  // right beforehand.
  SetCtrlText(this, "#goodstotalcount", BatchFour(Dec(GetCtrlText(this, "#goodstotalcount", L"0")) + decimal(1)));
  SetCtrlText(this, "#edit_barcode", L"");
  if (const element e = FindCtrl(this, "#edit_barcode")) e.set_focus();
  PlaySuccess();
}

// Takes over a typed count when its field loses focus. The text is already in the cell, so the
// work is to check it against the limit and pass it on to the allocation.
bool CPurchaseCheckBatchWindow::OnCountFieldLeft(const element& he, void*) {
  element row = he;
  while (row && row.tag() != L"tr") row = row.parent();
  if (!row || row.parent() != goods_) return false;
  decimal count = Dec(ElementValueText(he, L""));
  const decimal ordered = Dec(purchase_text::LineText(row, L"PurchaseCount", L"0.0"));
  if (noExcessAllowed_ && count > ordered) {
    Tell(hwnd(), L"由于开启到库验货不允许添加新货品以及超量验货选项，将清空此次输入！");
    // The whole entry is dropped and not cut down to the limit: 10 typed against 8 expected
    // becomes 0. The local count follows, so that the colour and the split match the cell.
    he.set_value(json::value(L"0"));
    count = decimal(0);
  }
  purchase_text::SetLineText(row, L"ExcessNum", L"0");
  if (count == ordered) {
    Paint(row, pcb::kComplete);
  } else if (count > ordered) {
    purchase_text::SetLineText(row, L"ExcessNum", BatchFour(count - ordered));
    Paint(row, pcb::kExcess);
  } else {
    Paint(row, count != decimal(0) ? pcb::kPartial : pcb::kNothing);
  }
  AllocateSpec(row.get_attribute_int(L"data-SpecID", 0), count);
  // ExcessNum has been updated above, which the excess mark on the page is taken from.
  RecalcTotals();
  RecolourLists(false);
  ShowOrderDetail();
  return true;
}

// Each press moves to the next row whose goods name contains the text, wrapping at the end of the
// table. The search keeps its place in the page itself: the checked row is the position and the
// lastname attribute is the text last searched.
void CPurchaseCheckBatchWindow::SearchNextByName() {
  if (orderIds_.empty()) {
    Tell(hwnd(), L"请先引用采购单");
    return;
  }
  const element edit = FindCtrl(this, "#edit_goodsname");
  const std::wstring text = GetCtrlText(this, "#edit_goodsname", L"");
  if (text.empty()) {
    if (edit) edit.set_attribute(L"lastname", L"");
    SetCtrlText(this, "#goodsname_num", L"0");
    return;
  }
  const std::vector<element> rows = GoodsRows();
  const auto matches = [&](const element& r) {
    return purchase_text::LineText(r, L"GoodsName", L"").find(text) != std::wstring::npos;
  };
  int count = 0;
  // Matches are counted again only when the text has changed; otherwise the number shown on the
  // page is reused.
  if (!edit || edit.get_attribute(L"lastname", L"") != text) {
    for (const element& r : rows) count += matches(r) ? 1 : 0;
    SetCtrlText(this, "#goodsname_num", std::to_wstring(count));
    if (edit) edit.set_attribute(L"lastname", text.c_str());
  } else {
    count = static_cast<int>(std::wcstol(GetCtrlText(this, "#goodsname_num", L"0").c_str(), nullptr, 10));
  }
  if (count == 0) return;
  // Starts after the first checked row, or at the top when none is checked.
  std::size_t start = 0;
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].get_state(htmlayout::STATE_CHECKED)) {
      start = i + 1;
      break;
    }
  for (std::size_t n = 0; n < rows.size(); ++n) {
    // With 5 rows and index 3 checked, start is 4 and the order is 4, 0, 1, 2, 3. The checked row
    // comes last, so a single match is found again. The modulo also covers a start just past the
    // final row.
    const element& r = rows[(start + n) % rows.size()];
    if (!matches(r)) continue;
    r.scroll_to_view();
    if (goods_) goods_.xcall("unselect_all", {});
    r.set_state(htmlayout::STATE_CHECKED | htmlayout::STATE_CURRENT, 0);
    return;
  }
}

// Adds the counts of chosen counting sheets to the goods rows. It works in stages, reading the
// sums, sorting out the rows that can't take them and asking the user, so no cell changes before
// the user has agreed to skip the faulty ones.
void CPurchaseCheckBatchWindow::ReferenceCountingOrders() {
  if (orderIds_.empty()) {
    Tell(hwnd(), L"请选择采购单");
    return;
  }
  std::vector<int> sheets;
  if (RunWindowModalByName("StockCheckSpecSelcetWindow", hwnd(), &sheets, nullptr) != 1 || sheets.empty()) return;
  try {
    std::map<int, std::pair<decimal, std::wstring>> counted;
    // The sheet ids come from the picker as integers; only they reach the statement text.
    ForEachServerRow("SELECT cd.SpecID, cd.GoodsID, SUM(cd.GoodsCount) AS GoodsCount, gs.SpecBarcode FROM "
                     "g_stock_checkspec_detail cd LEFT JOIN g_goods_goodsspec gs ON gs.SpecID=cd.SpecID WHERE "
                     "cd.StockCheckID IN ( " + JoinIntsA(",", sheets) + ") GROUP BY SpecID",
                     [&](const soci::row& r) {
                       // Holds one sum per SKU over all chosen sheets, so 4 on one sheet and 6 on
                       // another arrive as 10. The barcode is kept for the error text.
                       counted[static_cast<int>(db::CellInt(r, 0))] = {Dec(qv::Utf8ToWide(db::CellText(r, 2))),
                                                                        qv::Utf8ToWide(db::CellText(r, 3))};
                       return true;
                     });
    std::vector<std::wstring> errors;
    std::map<int, bool> loadable;
    for (const auto& [spec, c] : counted) {
      const element row = GoodsRow(spec);
      if (!row) {
        errors.push_back(c.second + L" " + Plain(c.first) + L" 未找到对应货品，批量到库验货不支持添加新货品");
        continue;
      }
      // The limit applies to what is already typed plus the sheets: 2 typed and 7 counted against
      // 8 expected is rejected, and that SKU is skipped as a whole.
      if (noExcessAllowed_ && Dec(purchase_text::LineText(row, L"GoodsCount", L"0.0")) + c.first >
                                  Dec(purchase_text::LineText(row, L"PurchaseCount", L"0.0"))) {
        errors.push_back(c.second + L" " + Plain(c.first) +
                         L" 检测到超量货品，由于开启到库验货不允许添加新货品以及超量验货选项，加载失败");
        continue;
      }
      loadable[spec] = true;
    }
    std::wstring report = L"引用计数单错误列表";
    for (const std::wstring& e : errors) report += L"\n" + e;
    // On refusal the report is still shown, but nothing is loaded, not even the rows without a
    // problem.
    if (!errors.empty() && !Ask(hwnd(), L"计数单引用存在异常货品，是否加载其余货品？")) {
      Tell(hwnd(), report);
      return;
    }
    for (const auto& [spec, ok] : loadable) {
      const element row = GoodsRow(spec);
      // The sheet count is added to the typed one and does not replace it, so loading the same
      // sheet twice counts it twice.
      const decimal sum = Dec(purchase_text::LineText(row, L"GoodsCount", L"0.0")) + counted[spec].first;
      purchase_text::SetLineText(row, L"GoodsCount", BasicTools::GoodsCountText(sum));
    }
    RecalcTotals();
    // The cells were written directly, so the new counts reach the order lines only through this
    // reallocation.
    RecolourLists(true);
    ShowOrderDetail();
    if (!errors.empty()) Tell(hwnd(), report);
  } catch (const std::exception&) {
    Tell(hwnd(), L"引用计数单失败");
  }
}

// ---- modes ----

void CPurchaseCheckBatchWindow::ToggleSaveMode() {
  const element body = FindCtrl(this, "body");
  if (readyToSave_) {
    if (body)
      for (element e : body.select_all(L".print")) e.set_state(kDisabled, 0);
    if (const element save = FindCtrl(this, "#btn_save")) save.set_text(L"继续验货");
    // The next press of the button sees this in SaveBatchCheck and comes back here for the
    // clearing branch.
    readyToSave_ = false;
    return;
  }
  if (body)
    for (element e : body.select_all(L".print")) e.set_state(0, kDisabled);
  if (goods_) ClearListElement(goods_, true);
  if (orders_) ClearListElement(orders_, true);
  if (const element d = FindCtrl(this, "#stockin_detail")) ClearListElement(d, true);
  // Its row has just been removed with the order list, so ShowOrderDetail must not use it any
  // more.
  currentOrderRow_ = element();
  SetCtrlText(this, "#goodstotalcount", L"0");
  SetCtrlText(this, "#edit_barcode", L"");
  // readyToSave_ is still false at this point; SaveBatchCheck sets it once this returns.
  if (const element save = FindCtrl(this, "#btn_save")) save.set_text(L"保存");
}

QV_REGISTER_WINDOW(CPurchaseCheckBatchWindow);
