// The gain and loss report of posted stocktaking sheets.
#include "stock/stock_pd_exceed/stock_pd_exceed_window.h"

#include <exception>
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/decimal.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/list_sql.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/goods_utils/pickers.h"
#include "services/list_export/list_export.h"
#include "services/money_utils/money_lists.h"
#include "stock/common/stock_documents_list.h"
#include "stock/common/stock_lines.h"
#include "stock/common/stock_movement.h"
#include "stock/common/stocktaking.h"

using htmlayout::dom::element;
using stock_lines::Tell;

namespace {
constexpr char kExceedLines[] = "sta_pd_exceed_detail";
constexpr char kExceedTotals[] = "sta_pd_exceed_bottom";

std::wstring DateOf(const CStockPdExceedWindow* w, const char* selector) {
  return Trim(GetCtrlText(w, selector, L""));
}
}  // namespace

namespace stock_pd_exceed {
std::wstring Refusal(const ExceedFilterFields& f) {
  // Both dates need exactly ten characters, because ExceedFilter appends a time of day directly to
  // these texts. An empty date is refused too, so the report always runs on a bounded period.
  for (const std::wstring* d : {&f.BeginDate, &f.EndDate})
    if (d->size() != 10 || !stock_movement::IsDateText(*d)) return L"日期格式不正确:" + *d;
  return {};
}

// Each condition is added only when its field is set, except the period, which is always there.
// The typed sheet number travels as a bound value, while the ids are integers and can be written
// into the text.
db::SqlFilter ExceedFilter(const ExceedFilterFields& f) {
  db::SqlFilter filter;
  if (!f.PdNO.empty()) filter.AddEquals("pd.PdNO", "PdNO", db::SqlValue(qv::WideToUtf8(f.PdNO)));
  if (f.GoodsID >= 1) filter.Add(" AND g.GoodsID=" + std::to_string(f.GoodsID));
  if (f.WarehouseID >= 1) filter.Add(" AND pd.WarehouseID=" + std::to_string(f.WarehouseID));
  // BETWEEN includes both ends, so the same date in both fields covers that whole day, from its
  // first second to its last.
  filter.Add(" AND pd.PdTime BETWEEN :BeginTime AND :EndTime",
             {{"BeginTime", db::SqlValue(qv::WideToUtf8(f.BeginDate) + " 00:00:00")},
              {"EndTime", db::SqlValue(qv::WideToUtf8(f.EndDate) + " 23:59:59")}});
  if (!f.ClassIDs.empty()) filter.AddIdList("g.ClassID", f.ClassIDs);
  if (!f.BrandIDs.empty()) filter.AddIdList("g.BrandID", f.BrandIDs);
  return filter;
}
}  // namespace stock_pd_exceed

const WindowClassRegistration& CStockPdExceedWindow::Registration() {
  static const WindowClassRegistration r{"StockPdExceedWindow", "CStockPdExceedWindow",
                                         L"Stock/stock_pd/stock_pd_exceed.html", L"盈亏统计", 800, 600,
                                         0x12000000, 0x52000000, 0};
  return r;
}

CStockPdExceedWindow::~CStockPdExceedWindow() { list_ = element(); }

void CStockPdExceedWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#pd_exceed_detail_list");
  // The dates must be filled in before OnFilter reads them, or the first load would end in the
  // date refusal.
  SetCtrlText(this, "#date_begin", GetDateText(-7).c_str());
  SetCtrlText(this, "#date_end", GetDateText(0).c_str());
  OnFilter();
}

bool CStockPdExceedWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CStockPdExceedWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_filter", BUTTON_CLICK, &W::OnFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_select_goodsno", BUTTON_CLICK, &W::OnChooseGoods),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#pd_exceed_detail_list", TABLE_ROW_DBL_CLICK, &W::OnRowDoubleClick),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

// Returns the chosen id followed by the ids nested under it. If option 5 contains 8 and 8 contains
// 9, the result is 5, 8, 9. No choice gives an empty list, which ExceedFilter takes as no
// restriction.
std::vector<int> CStockPdExceedWindow::TreeChoice(const char* tree) const {
  const int chosen = GetCtrlInt(this, tree, 0);
  if (chosen < 1) return {};
  std::vector<int> ids{chosen};
  const element root = FindCtrl(this, tree);
  const std::wstring sel = L"option[value=\"" + std::to_wstring(chosen) + L"\"]";
  if (const element option = root ? root.find_first(sel.c_str()) : element())
    for (const element& under : option.select_all(L"option"))
      if (under != option) ids.push_back(under.get_attribute_int(L"value", 0));
  return ids;
}

void CStockPdExceedWindow::OnFilter() {
  const element button = FindCtrl(this, "#btn_filter");
  // The button stays disabled while the lines and totals load, and is enabled again at the end,
  // after a refused date as well.
  if (button) button.set_attribute(L"disabled", L"1");
  // Clearing comes before the date check, so after a refusal no rows of an earlier filter remain
  // beside the new inputs.
  if (list_) ClearListElement(list_, true);
  stock_pd_exceed::ExceedFilterFields f;
  f.PdNO = Trim(GetCtrlText(this, "#edt_pdno", L""));
  f.GoodsID = goodsId_;
  f.WarehouseID = GetCtrlInt(this, "#warehouse_list", 0);
  f.BeginDate = DateOf(this, "#date_begin");
  f.EndDate = DateOf(this, "#date_end");
  // The trees' choices as they stand: a class or brand with everything under it.
  f.ClassIDs = TreeChoice("#select_class");
  f.BrandIDs = TreeChoice("#select_brand");
  const std::wstring refused = stock_pd_exceed::Refusal(f);
  if (!refused.empty()) {
    Tell(hwnd(), refused);
  } else {
    // One filter serves both the lines and the totals, so the two cover the same records even
    // though they are separate statements.
    const db::SqlFilter filter = stock_pd_exceed::ExceedFilter(f);
    json::value result;
    if (list_) list_.xcall("page_bind", {json::value(kExceedLines), filter.ToValue()}, &result);
    if (result.is_map() && result.get_item("code").get(0) != 0) Tell(hwnd(), L"操作失败！");
    try {
      const db::ListStatement ls = db::BuildStatementText(kExceedTotals, {db::SqlValue(filter.ToValue())});
      decimal count, money;
      if (ls.error.empty()) {
        // Declared before the statement and so destroyed after it, which keeps the holders alive
        // for as long as the statement uses the values bound through them.
        CAnyTypeHolderList holders;
        soci::statement st(*CreateDbConnection());
        db::BindListValues(st, holders, ls);
        // The targets are matched to the result columns by position: the count first, then the
        // money. Both must be registered before define_and_bind.
        st.exchange(soci::into(count));
        st.exchange(soci::into(money));
        st.alloc();
        st.prepare(ls.sql);
        st.define_and_bind();
        st.execute(true);
        SetCtrlAmount(this, "#all_exceedcount", count.ToDouble());
        SetCtrlAmount(this, "#all_exceedmoney", money.ToDouble());
      }
    } catch (const std::exception&) {
      // The totals keep their previous figures.
    }
  }
  if (button) button.remove_attribute(L"disabled");
}

void CStockPdExceedWindow::OnChooseGoods() {
  // The button is a toggle: with goods chosen, it clears the choice and opens no picker. -1 stands
  // for no goods, as the filter accepts ids from 1 up. The list changes only at the next OnFilter.
  if (goodsId_ >= 1) {
    SetCtrlText(this, "#edt_goodsno", L"");
    SetCtrlCaption(this, "#btn_select_goodsno", L"...");
    goodsId_ = -1;
    return;
  }
  std::vector<int> goods;
  if (!GoodsUtils::SelectGoods(true, hwnd(), &goods) || goods.empty()) return;
  try {
    // Each id replaces the one before it, so if the picker returns several, the last one is kept
    // and shown.
    for (int id : goods) {
      std::wstring no, name;
      ForEachServerRow(
          "select GoodsNO, GoodsName from g_goods_goodslist where GoodsID=:nGoodsID",
          [&](const soci::row& r) {
            no = qv::Utf8ToWide(db::CellText(r, 0));
            name = qv::Utf8ToWide(db::CellText(r, 1));
            // One row is enough for an id, so reading stops here.
            return false;
          },
          {id});
      goodsId_ = id;
      // The goods name is shown, or the goods number when the name is empty.
      SetCtrlText(this, "#edt_goodsno", (name.empty() ? no : name).c_str());
      SetCtrlCaption(this, "#btn_select_goodsno", L"清除");
    }
  } catch (const std::exception&) {
    Tell(hwnd(), stocktaking::kNetworkErrorText);
  }
}

bool CStockPdExceedWindow::OnRowDoubleClick(const element&, void* prm) {
  const element row = stock_documents_list::EventRow(prm);
  // A double click that hits no row still counts as handled.
  if (!row) return true;
  MoneyUtils::OpenCommonDetailWindow(L"查看盘点单详情", {}, hwnd(), "stock_pd__get_pddetail",
                                     json::value(std::to_wstring(stock_documents_list::RowId(row))));
  return true;
}

void CStockPdExceedWindow::OnExport() {
  if (!list_) return;
  // Failures of the export are caught here so that they do not escape into the event dispatch.
  try {
    ListExport::ExportListData(list_, hwnd(), {}, {});
  } catch (const std::exception&) {
    Tell(hwnd(), stocktaking::kNetworkErrorText);
  }
}

QV_REGISTER_WINDOW(CStockPdExceedWindow);
