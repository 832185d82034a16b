// The transfer discrepancy statistics.
#include "stock/transfer_count/transfer_count_window.h"

#include <exception>
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/goods_utils/pickers.h"
#include "services/list_export/list_export.h"
#include "stock/common/stock_documents_list.h"
#include "stock/common/stock_lines.h"
#include "stock/common/stock_movement.h"

using htmlayout::dom::element;
using stock_lines::Tell;

namespace {
// Bind and OnShowAll share this statement name. CountFilter writes its conditions against the
// aliases st, g and ssi, so a change of the statement's aliases has to be carried over there.
constexpr char kCountLines[] = "stock_transfer__get_transfercount";
}  // namespace

namespace transfer_count {
// Begin is tested before end, so with both wrong the message names the begin date. The length test
// comes first and turns away an empty box as well, since its size is 0 and not 10.
std::wstring Refusal(const CountFilterFields& f) {
  for (const std::wstring* d : {&f.BeginDate, &f.EndDate})
    if (d->size() != 10 || !stock_movement::IsDateText(*d)) return L"日期格式不正确:" + *d;
  return {};
}

// Expects dates that have passed Refusal, because it glues a time of day onto them unchecked. Bind
// keeps that order. The date range is added on each call, the other conditions just when their
// field is set.
db::SqlFilter CountFilter(const CountFilterFields& f) {
  db::SqlFilter filter;
  if (!f.TransferNO.empty()) filter.AddEquals("st.TransferNO", "TransferNO", db::SqlValue(qv::WideToUtf8(f.TransferNO)));
  // The number goes into the SQL text itself, which an int allows without quoting. Both 0 and the
  // -1 left by OnReset fall below 1 and add no condition.
  if (f.GoodsID >= 1) filter.Add(" AND g.GoodsID=" + std::to_string(f.GoodsID));
  // Widens the two dates to whole days: 2024-03-01 and 2024-03-31 become 2024-03-01 00:00:00 to
  // 2024-03-31 23:59:59. Without the late end time, the rows of the last day after midnight would
  // drop out.
  filter.Add(" AND ssi.CreateTime BETWEEN :BeginTime AND :EndTime",
             {{"BeginTime", db::SqlValue(qv::WideToUtf8(f.BeginDate) + " 00:00:00")},
              {"EndTime", db::SqlValue(qv::WideToUtf8(f.EndDate) + " 23:59:59")}});
  // An empty list means no limit on the class, so it must not reach the filter as a list of ids.
  // The brands below follow the same rule.
  if (!f.ClassIDs.empty()) filter.AddIdList("g.ClassID", f.ClassIDs);
  if (!f.BrandIDs.empty()) filter.AddIdList("g.BrandID", f.BrandIDs);
  return filter;
}
}  // namespace transfer_count

const WindowClassRegistration& CTransferCountWindow::Registration() {
  static const WindowClassRegistration r{"TransferCountWindow", "CTransferCountWindow",
                                         L"Stock/stock_transfer/transfer_count.html", L"调拨异常统计", 800, 600,
                                         0x12000000, 0x52000000, 0};
  return r;
}

CTransferCountWindow::~CTransferCountWindow() { list_ = element(); }

// The order matters: OnSearch reads its dates from the two boxes and Bind gives up silently
// without list_, so both have to be set before the first search.
void CTransferCountWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#transfer_count_list");
  SetCtrlText(this, "#date_begin", GetMonthStartText().c_str());
  SetCtrlText(this, "#date_end", GetTodayText().c_str());
  OnSearch();
}

bool CTransferCountWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CTransferCountWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_all", BUTTON_CLICK, &W::OnShowAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_select_goodsno", BUTTON_CLICK, &W::OnChooseGoods),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#transfer_count_list", TABLE_ROW_DBL_CLICK, &W::OnRowDoubleClick),
      {},
  };
  // The base class sees an event just when the map has not handled it.
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

// Turns the chosen node of a tree select into the ids to filter by. The options nested inside the
// chosen one count as its children: if option 5 holds 8 and 9, the result is {5, 8, 9}. A value
// below 1, such as the -1 set by OnReset, gives an empty list and so no filter.
std::vector<int> CTransferCountWindow::TreeChoice(const char* tree) const {
  const int chosen = GetCtrlInt(this, tree, 0);
  if (chosen < 1) return {};
  std::vector<int> ids{chosen};
  const element root = FindCtrl(this, tree);
  const std::wstring sel = L"option[value=\"" + std::to_wstring(chosen) + L"\"]";
  // If the page has no option with that value, the chosen id stands alone. The comparison with the
  // option itself keeps its id from being entered twice.
  if (const element option = root ? root.find_first(sel.c_str()) : element())
    for (const element& under : option.select_all(L"option"))
      if (under != option) ids.push_back(under.get_attribute_int(L"value", 0));
  return ids;
}

void CTransferCountWindow::Bind(const transfer_count::CountFilterFields& f) {
  if (!list_) return;
  // Cleared before the dates are checked, so a refused search leaves an empty list and not rows
  // that belong to an earlier filter.
  ClearListElement(list_, true);
  const std::wstring refused = transfer_count::Refusal(f);
  if (!refused.empty()) {
    Tell(hwnd(), refused);
    return;
  }
  json::value result;
  list_.xcall("page_bind", {json::value(kCountLines), transfer_count::CountFilter(f).ToValue()}, &result);
  // A map without a code reads as 0 and counts as success, so the user is told just when another
  // code comes back.
  if (result.is_map() && result.get_item("code").get(0) != 0) Tell(hwnd(), L"操作失败！");
}

void CTransferCountWindow::OnSearch() {
  transfer_count::CountFilterFields f;
  f.TransferNO = GetCtrlText(this, "#edt_transferno", L"");
  // The goods come from the picker's id, not from the text in #edt_goodsno, which is there for
  // display. Typing into that box therefore does not change the filter.
  f.GoodsID = goodsId_;
  // Trimmed because Refusal insists on exactly ten characters, and one stray blank would make a
  // good date fail.
  f.BeginDate = Trim(GetCtrlText(this, "#date_begin", L""));
  f.EndDate = Trim(GetCtrlText(this, "#date_end", L""));
  f.ClassIDs = TreeChoice("#select_class");
  f.BrandIDs = TreeChoice("#select_brand");
  Bind(f);
}

void CTransferCountWindow::OnReset() {
  SetCtrlText(this, "#date_begin", GetMonthStartText().c_str());
  SetCtrlText(this, "#date_end", GetTodayText().c_str());
  SetCtrlInt(this, "#select_brand", -1);
  SetCtrlInt(this, "#select_class", -1);
  SetCtrlText(this, "#edt_transferno", L"");
  SetCtrlText(this, "#edt_goodsno", L"");
  SetCtrlCaption(this, "#btn_select_goodsno", L"...");
  // Has to be cleared together with the box and the button caption above, or the next search would
  // still filter by goods the page no longer shows.
  goodsId_ = -1;
  // Built directly instead of through OnSearch. The class and brand lists stay empty and GoodsID
  // keeps its default 0, which matches the boxes just reset.
  transfer_count::CountFilterFields f;
  f.BeginDate = GetMonthStartText();
  f.EndDate = GetTodayText();
  Bind(f);
}

// Binds with an empty filter, so even the date range is gone. The boxes and goodsId_ are left
// alone, and the next search applies them again.
void CTransferCountWindow::OnShowAll() {
  if (!list_) return;
  ClearListElement(list_, true);
  list_.xcall("page_bind", {json::value(kCountLines), db::SqlFilter().ToValue()});
}

// One button with two jobs: with goods chosen it drops them and shows "..." again, otherwise it
// opens the picker. Neither way binds the list, so the change takes effect with the next search.
void CTransferCountWindow::OnChooseGoods() {
  if (goodsId_ >= 1) {
    SetCtrlText(this, "#edt_goodsno", L"");
    SetCtrlCaption(this, "#btn_select_goodsno", L"...");
    goodsId_ = -1;
    return;
  }
  std::vector<int> goods;
  if (!GoodsUtils::SelectGoods(true, hwnd(), &goods) || goods.empty()) return;
  try {
    std::wstring no, name;
    bool found = false;
    ForEachServerRow(
        "select GoodsNO, GoodsName from g_goods_goodslist where GoodsID=:nGoodsID",
        [&](const soci::row& r) {
          no = qv::Utf8ToWide(db::CellText(r, 0));
          name = qv::Utf8ToWide(db::CellText(r, 1));
          found = true;
          return false;
        },
        {goods.front()});
    // Kept only once the box can say which goods filters the list.
    if (!found) return;
    // The filter holds a single goods id, so the first one picked counts and further ones are
    // ignored.
    goodsId_ = goods.front();
    SetCtrlText(this, "#edt_goodsno", (no.empty() ? name : no).c_str());
    SetCtrlCaption(this, "#btn_select_goodsno", L"清除");
  } catch (const std::exception&) {
    Tell(hwnd(), L"网络错误，请重试");
  }
}

bool CTransferCountWindow::OnRowDoubleClick(const element&, void* prm) {
  const element row = stock_documents_list::EventRow(prm);
  // A double click on the header or outside a row still returns true, which marks the event as
  // handled.
  if (!row || row.get_attribute(L"class", L"") == L"header") return true;
  int id = stock_documents_list::RowId(row);
  // The dialog gets the address of a local variable. That holds because the call is modal and the
  // variable outlives it; a modeless window would need its own copy.
  RunWindowModalByName("TransferDetailWindow", hwnd(), &id, nullptr);
  return true;
}

void CTransferCountWindow::OnExport() {
  if (!list_) return;
  try {
    ListExport::ExportListData(list_, hwnd(), {}, {});
  } catch (const std::exception&) {
    Tell(hwnd(), L"网络错误，请重试");
  }
}

QV_REGISTER_WINDOW(CTransferCountWindow);
