#include "stock/stockin_detail/stockin_detail_window.h"

#include <set>
#include <string>
#include <vector>

#include "app/binding/record_binding.h"
#include "app/common/list_io.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/catalog/sql_catalog.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/pickers.h"
#include "services/list_export/list_export.h"
#include "services/pictures/goods_pictures.h"
#include "stock/common/stock_lines.h"

using htmlayout::dom::element;
using stock_lines::Tell;

namespace {
constexpr char kHeaderKey[] = "stock_io__stockinlist_by_stockinid";
constexpr char kLinesKey[] = "stock_io__get_stockin_pic_detail";
constexpr char kLineTransformsKey[] = "stock_io__get_stockin_detail";
constexpr wchar_t kPriceRight[] = L"stockin_detail_Price";

// The lines statement; without its price column for a user whose page hides the price,
// so the price never leaves the server.
std::string LinesSql(bool withPrice) {
  const char* sql = GetCatalogSql(kLinesKey);
  std::string text = sql ? sql : "";
  const std::string price = ", sid.Price FROM";
  if (!withPrice) {
    const std::size_t at = text.find(price);
    if (at != std::string::npos) text.replace(at, price.size(), " FROM");
  }
  return text;
}
}  // namespace

int StockinSourceDocumentType(int operationType) {
  switch (operationType) {
    case 1: return 14;  // purchase arrival
    case 2: return 0;   // transfer: nothing to open
    case 3: return 3;   // return stock-in
    case 5: return 12;  // stocktaking sheet
    case 7: return 20;  // repair order
    default: return -1;
  }
}

int StockoutSourceDocumentType(int operationType) {
  switch (operationType) {
    case 1: return 1;   // order
    case 2: return 17;  // transfer
    case 4: return 13;  // purchase return
    case 7: return 20;  // repair order
    default: return 0;
  }
}

const WindowClassRegistration& CStockinDetailWindow::Registration() {
  static const WindowClassRegistration r{"StockinDetailWindow", "CStockinDetailWindow",
                                         L"Stock/stock_io/stockin_detail.html", L"入库单详情",
                                         1024, 600, 0x928C0000, 0x928C0000, 0};
  return r;
}

CStockinDetailWindow::~CStockinDetailWindow() = default;

void CStockinDetailWindow::OnCreate(void* param) {
  if (!param) {
    Tell(hwnd(), L"参数错误");
    win::PostMessageW(hwnd(), win::WM_CLOSE, 2, 0);
    return;
  }
  stockinId_ = *static_cast<int*>(param);
  if (stockinId_ <= 0) {
    Tell(hwnd(), L"入库单号有误");
    win::PostMessageW(hwnd(), win::WM_CLOSE, 2, 0);
    return;
  }
  if (element info = FindCtrl(this, "#stockin_info"))
    info.xcall("bind", {json::value(kHeaderKey), json::value(stockinId_)});
  LoadLines();
}

bool CStockinDetailWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CStockinDetailWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export_html", BUTTON_CLICK, &W::OnExportHtml),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_linkop", BUTTON_CLICK, &W::OnLinkOp),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CStockinDetailWindow::LoadLines() {
  const element list = FindCtrl(this, "#detail_list");
  if (!list) return;
  const element templ = FindCtrl(this, list.get_attribute(L"row_template", L".temp>tr"));
  if (!templ) return;
  const element body = FindCtrl(this, "body");
  const bool priceHidden = body && body.has_attribute(kPriceRight);
  if (priceHidden) {
    // Hidden cells would still reach an export: drop them from the page.
    while (element cell = list.find_first(L"[hf=Price]")) cell.destroy();
    while (element cell = templ.find_first(L"[field=Price]")) cell.destroy();
  }
  std::vector<element> added;
  try {
    ForEachServerRow(LinesSql(!priceHidden), [&](const soci::row& r) {
      element row = templ.clone();
      list.append(row);
      added.push_back(row);
      std::vector<std::string> fields;
      std::set<std::string> dataColumns;
      BindRowFields(fields, kLineTransformsKey, r, row, dataColumns);
      if (element picture = row.find_first(L"picture")) {
        const std::wstring name = qv::Utf8ToWide(db::CellText(r, 4));
        if (!name.empty()) GetLocalPicturePath(name, picture, true, true, true);
      }
      return true;
    }, {db::SqlValue(stockinId_)});
  } catch (const std::exception&) {
    for (element& row : added) row.destroy();
    Tell(hwnd(), L"网络错误，请重试");
  }
  list.update();
}

void CStockinDetailWindow::OnExport() {
  ExportFixedRowsByExcelApp(FindCtrl(this, "#detail_list"), hwnd(), L"入库单详情", {});
}

void CStockinDetailWindow::OnExportHtml() {
  ListExport::ExportFixedRowsToHtml(FindCtrl(this, "#detail_list"), L"入库单详情", hwnd());
}

void CStockinDetailWindow::OnLinkOp() {
  const int type = GetCtrlInt(this, "[field='Opt']", 0);
  const int target = GetCtrlInt(this, "[field='TargetID']", 0);
  if (target <= 0) {
    Tell(hwnd(), L"无效的关联业务!");
    return;
  }
  const int doc = StockinSourceDocumentType(type);
  if (doc < 0) {
    Tell(hwnd(), L"无效的入库类型,无法打开关联业务!");
    return;
  }
  if (doc > 0) BasicTools::OpenDocumentByType(doc, hwnd(), target);
}

QV_REGISTER_WINDOW(CStockinDetailWindow);
