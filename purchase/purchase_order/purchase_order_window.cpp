// The purchase order editor: registration, the four ways it opens, the header and
// its handlers, and the event map.
#include "purchase/purchase_order/purchase_order_window.h"

#include <cwchar>
#include <cwctype>
#include <exception>
#include <set>
#include <string>
#include <vector>

#include "app/binding/record_binding.h"
#include "app/binding/row_bind_plan.h"
#include "app/common/progress_window.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/catalog/sql_catalog.h"
#include "db/localconfig/local_config.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/row_cursor.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "platform/win/dialogs.h"
#include "purchase/purchase_order/purchase_order_text.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/lookups.h"
#include "services/basic_tools/sys_config.h"
#include "services/list_export/list_export.h"
#include "services/pictures/goods_pictures.h"
#include "services/purchase_utils/purchase_params.h"
#include "services/purchase_utils/purchase_sku_rows.h"

using htmlayout::dom::element;
using namespace purchase_text;

namespace {
// Column names come upper-cased from the server sessions; fields are written as named.
bool SameName(const std::wstring& a, const std::wstring& b) {
  // Comparing the lengths first lets the loop index both strings with one counter.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::towlower(a[i]) != std::towlower(b[i])) return false;
  return true;
}

// SameName of a column's UTF-8 name and an ASCII name, without converting a plain ASCII
// name: every line of a sheet asks it of every column.
bool SameColumnName(const std::string& column, const wchar_t* ascii) {
  // A name with a byte of 0x80 or above is converted and left to SameName. For the others one byte
  // is one character, so the byte length can be compared with the wide length.
  const std::size_t n = std::wcslen(ascii);
  bool plain = true;
  for (const char c : column) plain = plain && static_cast<unsigned char>(c) < 0x80;
  if (!plain) return SameName(qv::Utf8ToWide(column), ascii);
  if (column.size() != n) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (std::towlower(static_cast<wchar_t>(column[i])) != std::towlower(ascii[i])) return false;
  return true;
}
}  // namespace

const WindowClassRegistration& CPurchaseOrderWindow::Registration() {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid.
  static const WindowClassRegistration r{"PurchaseOrderWindow", "CPurchaseOrderWindow",
                                         L"purchase/purchase_order/purchase_order.html", L"采购单", 1000, 600,
                                         0x12050000, 0x52050000, 0};
  return r;
}

// The body runs before the members are destroyed, so these element handles and the cached
// templates are let go ahead of the remaining members.
CPurchaseOrderWindow::~CPurchaseOrderWindow() {
  list_ = element();
  header_ = element();
  templates_.clear();
}

// The result is one of the source numbers PriceOfSource switches on; the fallback 2 selects
// SpecPriceDetail.
int CPurchaseOrderWindow::PriceSource() const { return GetCtrlInt(this, "#sel_price", 2); }
int CPurchaseOrderWindow::Provider() const { return GetCtrlInt(this, "#sel_provider", 0); }
std::wstring CPurchaseOrderWindow::WarehouseList() const {
  // The hidden field is the single place the chosen ids are kept. The caption in #ware is for
  // display only and is not read back.
  const element e = WarehouseIds();
  return e ? ValueToText(GetElementValue(e), L"", false) : std::wstring();
}

void CPurchaseOrderWindow::SetWarehouseList(const std::wstring& ids) {
  if (const element e = WarehouseIds()) e.set_value(json::value(ids));
}

element CPurchaseOrderWindow::WarehouseIds() const {
  // The handle is cached, but looked up again once the element has left the document, so callers
  // must still expect a null result when there is no such field.
  if (!warehouseIds_ || !warehouseIds_.is_connected()) warehouseIds_ = FindCtrl(this, "[field=WarehouseIDList]");
  return warehouseIds_;
}

std::vector<element> CPurchaseOrderWindow::Lines() const {
  std::vector<element> out;
  // Table headings are children of the list as well, so rows whose class begins with "header" are
  // passed over. The result is a snapshot, which lets a caller remove rows while walking it.
  for (unsigned i = 0; list_ && i < list_.children_count(); ++i) {
    const element row = list_.child(i);
    if (row.tag() == L"tr" && !row.get_attribute(L"class", L"").starts_with(L"header")) out.push_back(row);
  }
  return out;
}

std::vector<element> CPurchaseOrderWindow::NewLines() const {
  std::vector<element> out;
  // The mark is an attribute on the row; LoadStoredLines takes it off when an order is opened for
  // viewing, so such lines are not returned here.
  for (const element& row : Lines())
    if (row.has_attribute(L"new")) out.push_back(row);
  return out;
}

// A row without data-SpecID reads as 0, so asking for SKU 0 would return such a row instead of
// nothing.
element CPurchaseOrderWindow::LineOfSpec(int specId) const {
  for (const element& row : Lines())
    if (row.get_attribute_int(L"data-SpecID", 0) == specId) return row;
  return element();
}

// Despite its name, rec_id holds the SKU id: AppendLine and AppendWaitingLine both write the row's
// first column there. AppendWaitingLine leaves data-SpecID unset for a single SKU's line, and this
// lookup can still find it.
element CPurchaseOrderWindow::LineOfRecId(int specId) const {
  for (const element& row : Lines())
    if (row.get_attribute_int(L"rec_id", 0) == specId) return row;
  return element();
}

// Only ever sets the marks and never clears them, and skips a part whose element was not found at
// creation.
void CPurchaseOrderWindow::MarkChanged(bool header, bool lines) {
  if (header && header_) header_.set_attribute(L"changed", L"true");
  if (lines && list_) list_.set_attribute(L"changed", L"true");
}

// The element handles and showPictures_ must be ready before one of the Open methods runs, because
// loading the header and appending lines depend on them.
void CPurchaseOrderWindow::OnCreate(void* param) {
  list_ = FindCtrl(this, "#purchase_list");
  header_ = FindCtrl(this, "#purchase_new");
  WarehouseIds();
  try {
    // An unreadable setting counts as off, so a failure here costs the pictures and not the whole
    // window.
    showPictures_ = BasicTools::GetSysConfigInt("trade_bPurchaseOrderImage") == 1;
  } catch (const std::exception&) {
    showPictures_ = false;
  }
  if (!showPictures_) SetCtrlAttr(this, "body", L"nopic", L"true");
  // Today's date is only the starting value; LoadHeader overwrites it when a stored order has its
  // own.
  if (element exp = FindCtrl(this, "#exp")) exp.set_value(json::value(TodayText()));
  const json::value* params = static_cast<const json::value*>(param);
  // Being opened without a parameter map is the normal way to start an empty order.
  if (!params || !params->is_map()) {
    mode_ = PurchaseOrderEditorMode::kNew;
    OpenNew();
    return;
  }
  const std::wstring type = params->get_item(PurchaseUtils::kOrderParamType).to_string();
  const json::value id = params->get_item(PurchaseUtils::kOrderParamOrderId);
  orderId_ = id.is_int() ? id.get(0) : 0;
  if (type == L"view" || type == L"mod") {
    mode_ = type == L"view" ? PurchaseOrderEditorMode::kView : PurchaseOrderEditorMode::kMod;
    // orderId_ is 0 at this point, so the message replaces a query that has no order to ask for.
    if (!id.is_int()) {
      Tell(hwnd(), L"该采购单在系统中不存在！");
      return;
    }
    OpenStored(mode_ == PurchaseOrderEditorMode::kMod);
  } else if (type == L"auto") {
    mode_ = PurchaseOrderEditorMode::kAuto;
    OpenAuto(*params);
  } else {
    mode_ = PurchaseOrderEditorMode::kOther;
  }
}

void CPurchaseOrderWindow::InitNewOrderHeader() {
  std::wstring number;
  try {
    // A number that cannot be generated leaves the field blank, and the window still opens for
    // editing.
    number = BasicTools::GenerateDocumentNo(L"g_purchase_order", L"OrderNO");
  } catch (const std::exception&) {
    number.clear();
  }
  SetCtrlText(this, "[field=OrderNO]", number);
  SetCtrlText(this, "[field=RegOperatorID]", std::to_wstring(BasicTools::GetCurrentUserId()));
  SetCtrlText(this, "[field=RegDate]", NowText());
}

void CPurchaseOrderWindow::OpenNew() {
  InitNewOrderHeader();
  if (element box = FindCtrl(this, "#new_purchase_order_save_warehouselist"))
    box.set_style_attribute(L"display", L"inline-block");
  try {
    // Both start values mean "off", so a missing key, a null value and a stored 0 all leave the
    // option unticked.
    int keep = 0;
    soci::indicator ind = soci::i_null;
    LocalConfigSession() << "select value from config where key='NewPurchaseOrderSaveWarehouselist'",
        soci::into(keep, ind);
    if (ind != soci::i_ok) keep = 0;
    if (element box = FindCtrl(this, "#new_purchase_order_save_warehouselist")) box.set_value(json::value(keep != 0));
    if (keep != 0) {
      std::string list;
      soci::indicator li = soci::i_null;
      LocalConfigSession() << "select value from config where key='NewPurchaseOrderWarehouseList'", soci::into(list, li);
      // The remembered list is applied only while the option is on, and goes through
      // ShowWarehouses so that caption and hidden field agree.
      if (li == soci::i_ok) ShowWarehouses(qv::Utf8ToWide(list));
    }
  } catch (const std::exception&) {
    // Without the workstation's file the option simply starts off.
  }
}

void CPurchaseOrderWindow::ShowWarehouses(const std::wstring& warehouseIds) {
  // Nothing chosen leaves caption and hidden field as they are; a caller that wants them cleared
  // must write both itself, as OnSaveWarehouseListSwitched does.
  if (warehouseIds.empty()) return;
  const std::vector<std::wstring> ids = SplitCommaList(warehouseIds);
  std::wstring text;
  // One warehouse is shown by its name, several only by their number: "3,8,12" gives the caption
  // for 3 without a query.
  if (ids.size() == 1) {
    try {
      soci::session& s = *CreateDbConnection();
      std::string name;
      soci::indicator ind = soci::i_null;
      // A text that is no id finds nothing, as a missing warehouse does.
      RunSql(s, "select WarehouseName from g_cfg_warehouselist where WarehouseID=:WarehouseID "),
          soci::into(name, ind), soci::use(qv::WideToUtf8(ids[0]), "WarehouseID");
      if (s.got_data() && ind == soci::i_ok) text = qv::Utf8ToWide(name);
    } catch (const std::exception&) {
      // Returning here skips the writes at the end, so after a failed lookup the previous caption
      // and id list stay together.
      Tell(hwnd(), L"网络错误，请重试");
      return;
    }
  } else {
    text = L"共" + std::to_wstring(ids.size()) + L"个仓库";
  }
  SetCtrlText(this, "#ware", text);
  SetWarehouseList(warehouseIds);
}

void CPurchaseOrderWindow::OpenStored(bool editable) {
  try {
    // The header has to come first: it fills the WarehouseIDList field, which is read back below
    // to limit the stock figures. A missing order and a failed query are told apart by the return
    // value and the exception.
    if (!LoadHeader()) {
      Tell(hwnd(), L"该采购单在系统中不存在！");
      return;
    }
  } catch (const std::exception&) {
    Tell(hwnd(), L"加载失败!");
    return;
  }
  const std::wstring warehouses = WarehouseList();
  ShowWarehouses(warehouses);
  std::string ids;
  // The text is inserted into the SQL, so only the parsed form in ids is used from here on, and a
  // list that does not parse ends the loading.
  if (!warehouses.empty() && !PurchaseUtils::ParseWarehouseIdList(warehouses, ids)) {
    Tell(hwnd(), L"加载失败!");
    return;
  }
  if (editable) {
    try {
      // An order without warehouses passes "0", because the statement needs something inside IN
      // (). The lines still load, as the warehouses only limit a left join.
      LoadStoredLines(ids.empty() ? "0" : ids, true);
    } catch (const std::exception&) {
      Tell(hwnd(), L"加载失败!");
    }
    // Runs after a failed load too, so the totals match whatever lines did arrive.
    UpdateTotals();
    return;
  }
  try {
    LoadStoredLines(ids.empty() ? "0" : ids, false);
  } catch (const std::exception&) {
    Tell(hwnd(), L"加载失败!");
  }
  // Viewing does not recompute the totals here, unlike editing, and finishes by switching the
  // window to its saved state and view layout.
  SetSavedState(true);
  SetCtrlAttr(this, "body", L"show_mode", L"view");
}

bool CPurchaseOrderWindow::LoadHeader() {
  soci::session& s = *CreateDbConnection();
  soci::row r;
  // Database errors are not caught here; OpenStored reports them. False means only that no order
  // has this id.
  RunSql(s, ResolveSql("purchase_mgr__get_order_by_id")), soci::into(r), soci::use(orderId_, "OrderID");
  if (!s.got_data()) return false;
  loadedLogId_ = LastLogId(s, orderId_, false);
  // The header's own fields only: the line table's headings carry field names too.
  for (std::size_t i = 0; i < r.size(); ++i) {
    const std::wstring name = qv::Utf8ToWide(r.get_properties(i).get_name());
    // Each column is tried against all the header fields, so one column may fill several elements,
    // and a column without a field is ignored.
    for (const element& e : header_ ? header_.select_all(L"[field]") : std::vector<element>()) {
      if (!SameName(e.get_attribute(L"field", L""), name)) continue;
      bool inList = false;
      // Climbs from the field towards the header and marks it when the line table lies on the way.
      // Without this, a heading named like a header column would be overwritten with order data.
      for (element p = e.parent(); p && p != header_; p = p.parent())
        if (p == list_) inList = true;
      if (inList) continue;
      // A null column becomes empty text, so the field is cleared instead of keeping its starting
      // value.
      const std::wstring text = r.get_indicator(i) == soci::i_null ? std::wstring() : qv::Utf8ToWide(db::CellText(r, i));
      // The branches go from special to general. The three money fields are formatted as decimals
      // whatever their element, spans and cells take text, and controls of type 17 take an integer
      // value. The #exp field keeps the first ten characters, which cuts a "yyyy-mm-dd hh:mm:ss"
      // text down to the date.
      if (SameName(name, L"GoodsTotal") || SameName(name, L"TotalFee") || SameName(name, L"OtherFee"))
        e.tag() == L"span" ? e.set_text(decimal(text).ToWString(4)) : e.set_value(json::value(decimal(text).ToWString(4)));
      else if (e.tag() == L"span" || e.tag() == L"td")
        e.set_text(text);
      else if (e.get_ctl_type() == 17)
        e.set_value(json::value(static_cast<int>(db::CellInt(r, i))));
      else if (e.get_attribute(L"id", L"") == L"exp")
        SetCtrlText(this, "#exp", text.substr(0, 10));
      else
        e.set_value(json::value(text));
    }
  }
  return true;
}

// Grouping by pod.RecID keeps each stored line apart, even when two lines have the same SKU, while
// still summing its warehouse rows. SpecID must stay the first column, because AppendLine takes
// the line's id from there. The stored count is also selected as num, the field name LineCount
// reads.
bool CPurchaseOrderWindow::LoadStoredLines(const std::string& warehouseIds, bool editable) {
  const element templ = FindCtrl(this, "table.mod > tr");
  if (!templ || !list_) return false;
  // The warehouse list is joined from parsed integers only.
  const std::string sql =
      "SELECT pod.SpecID, g.GoodsNO, g.GoodsName, " + std::string(kPicNameColumn) +
      " AS PicName, gb.Brand, gs.SpecBarCode, gs.SpecCode, gs.SpecName, g.GaugeCase, g.GoodsID, g.bMultiSpec, "
      "pod.PurchaseCount AS num, " + std::string(kFigureColumns) +
      ", pod.Price, pod.PriceDis, pod.Amount, pod.Remark, pod.PurchaseCount FROM g_purchase_orderdetail pod "
      "LEFT JOIN g_goods_goodsspec gs ON gs.SpecID=pod.SpecID LEFT JOIN g_goods_goodslist g ON "
      "g.GoodsID=gs.GoodsID LEFT JOIN g_goods_goodsbrand gb ON gb.BrandID=g.BrandID LEFT JOIN g_stock_spec ss ON "
      "ss.SpecID=gs.SpecID AND ss.WarehouseID IN (" + warehouseIds +
      ") LEFT JOIN g_sta_specallsell sta ON sta.SpecID=gs.SpecID AND sta.WarehouseID=ss.WarehouseID WHERE "
      "pod.OrderID=:OrderID GROUP BY pod.RecID ORDER BY pod.RecID";
  // One plan serves all the rows, so the matching of columns to fields need not be set up again
  // for each line.
  RowBindPlan plan("purchase_mgr__get_detail_filter");
  ForEachServerRow(
      sql,
      [&](const soci::row& r) {
        const element line = AppendLine("table.mod > tr", "purchase_mgr__get_detail_filter", r, &plan);
        if (!line) return false;
        if (!editable) {
          // A line that is only viewed must not be taken for an added one by NewLines, and its
          // inputs are disabled so nothing can be typed.
          line.remove_attribute(L"new");
          for (element e : line.select_all(L"input")) e.set_state(htmlayout::STATE_DISABLED, 0);
        }
        return true;
      },
      {orderId_});
  return true;
}

const TemplateLines& CPurchaseOrderWindow::LineShape(const char* templ) {
  // One shape is kept per template selector, made on first use and checked again once its element
  // has left the document. With no such element the shape stays empty, which callers must test
  // before making a line.
  TemplateLines& t = templates_[templ];
  if (!t || !t.templ().is_connected()) {
    const element found = FindCtrl(this, templ);
    if (found != t.templ()) t = TemplateLines(found, true);
  }
  return t;
}

const TemplateLines& CPurchaseOrderWindow::PlacedLines() { return LineShape("table.detail > tr"); }

element CPurchaseOrderWindow::AppendLine(const char* templ, const char* key, const soci::row& row,
                                         RowBindPlan* plan, std::string_view writtenAfter) {
  // Throws when binding fails and returns null when the template or the list is missing, so
  // callers have two kinds of failure to handle. Without a plan the fields are worked out for this
  // row alone, which suits single lines rather than long loads.
  const TemplateLines& shape = LineShape(templ);
  if (!shape || !list_) return element();
  const element line = shape.Make();
  list_.append(line);
  try {
    if (plan) {
      plan->Bind(row, line, shape, writtenAfter);
    } else {
      std::vector<std::string> fields;
      std::set<std::string> data;
      CollectDataColumns(key, data);
      BindRowFields(fields, key, row, line, data);
    }
  } catch (...) {
    // The line is already in the list when binding fails, so it is removed before the error goes
    // on; otherwise a half-filled row would stay and be counted by Lines.
    line.destroy();
    throw;
  }
  // Both attributes get the SKU id from column 0, which every statement used with this method has
  // to select first. LineOfRecId and LineOfSpec search by them.
  const std::wstring spec = qv::Utf8ToWide(db::CellText(row, 0));
  line.set_attribute(L"rec_id", spec);
  line.set_attribute(L"data-SpecID", spec);
  if (showPictures_) ShowPicture(line, row);
  return line;
}

// The picture name is found by column name and not by position, so statements may place PicName
// freely. A template without a picture element is simply left alone.
void CPurchaseOrderWindow::ShowPicture(const element& line, const soci::row& row) {
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (!SameColumnName(row.get_properties(i).get_name(), L"PicName")) continue;
    if (const element pic = line.find_first(L"picture"))
      GetLocalPicturePath(qv::Utf8ToWide(db::CellText(row, i)), pic, true, true, true);
  }
}

element CPurchaseOrderWindow::AppendWaitingLine(const char* templ, const db::RowCursor& row, RowBindPlan& plan,
                                                TemplateLines::Fill cells, bool single) {
  const TemplateLines& shape = LineShape(templ);
  // The plan must have been prepared by the caller; an unprepared one gives null and adds no row,
  // just as a missing template does.
  if (!shape || !list_ || !plan.planned()) return element();
  // A picture gets its src when its cell is made.
  const element line = shape.MakeWaiting(std::move(cells), {L"src"});
  list_.append(line);
  plan.BindLine(row, line);
  const std::wstring spec = db::CellWideText(row, 0);
  // Writes rec_id only when the line does not already carry the same text, which spares a needless
  // change to the element.
  if (line.get_attribute(L"rec_id", L"") != spec) line.set_attribute(L"rec_id", spec);
  // a single SKU's line would have it taken away at once
  if (!single) line.set_attribute(L"data-SpecID", spec);
  return line;
}

// Turns a list of SKU and count pairs into a new order. Warehouses and provider are set first,
// because the statement is limited by the one and priced with the other. The number and date come
// from InitNewOrderHeader, as for an empty order.
void CPurchaseOrderWindow::OpenAuto(const json::value& params) {
  const json::value data = params.get_item(PurchaseUtils::kOrderParamData);
  const json::value provider = params.get_item(PurchaseUtils::kOrderParamProviderId);
  const std::wstring warehouses = params.get_item(PurchaseUtils::kOrderParamWarehouseId).to_string();
  ShowWarehouses(warehouses);
  // Only a positive integer selects a provider; otherwise the control keeps what it has, and
  // Provider() below reads that.
  if (provider.is_int() && provider.get(0) >= 1)
    if (element p = FindCtrl(this, "#sel_provider")) p.set_value(provider);
  // Provider and warehouses are given by the caller, so the controls that would change them are
  // locked.
  for (const char* sel : {"#sel_provider", "#add_provider", "#add_ware"})
    SetCtrlState(this, sel, htmlayout::STATE_DISABLED, 0);
  SetCtrlText(this, "[field=OrderRemark]", L"智能采购开单");
  SetCtrlAttr(this, "body", L"show_mode", L"split");
  InitNewOrderHeader();
  const int source = PriceSource();
  ShowProgress(L"正在生成采购单...", hwnd());
  try {
    std::map<int, int> counts;
    std::vector<int> ids;
    const int n = data.length();
    for (int i = 0; i < n; ++i) {
      const json::value item = data.get_item(i);
      const json::value spec = item.get_item("SpecID");
      const json::value count = item.get_item("Count");
      // SKU ids reach the statement as parsed integers only.
      if (!spec.is_int()) throw std::runtime_error("SpecID");
      // An SKU listed twice gets one line, at its first position, with the count given last:
      // counts 3 and then 5 give a single line of 5. A count that is no integer becomes 0.
      if (!counts.count(spec.get(0))) ids.push_back(spec.get(0));
      counts[spec.get(0)] = count.is_int() ? count.get(0) : 0;
      // Reading the items fills the first half of the bar: after 2 of 4 items it stands at 25.
      UpdateProgress(n ? (i + 1) * 50 / n : 50);
    }
    std::string wh;
    // Thrown errors, from here or from the item loop, end in the handler below, so the progress
    // window is closed on every failure before the message appears.
    if (!PurchaseUtils::ParseWarehouseIdList(warehouses, wh)) throw std::runtime_error("WarehouseIDList");
    // With no SKUs the statement would contain an empty IN (), so the query is skipped and the
    // order opens without lines.
    if (!ids.empty()) {
      const std::string sql = NewLinesStatement(JoinIntsA(",", ids), wh, source);
      int done = 0;
      RowBindPlan plan("purchase_mgr__get_detail_filter");
      ForEachServerRow(
          sql,
          [&](const soci::row& r) {
            const element line = AppendLine("table.detail > tr", "purchase_mgr__get_detail_filter", r, &plan);
            if (!line) return false;
            // The rows come back without the wanted counts, since the statement selects 0 as num,
            // so the count is looked up by the SKU id in column 0.
            const int count = counts[static_cast<int>(db::CellInt(r, 0))];
            SetLineText(line, L"num", std::to_wstring(count));
            const decimal price(LineText(line, L"Price", L"0.0"));
            // The statement gives a PriceDis of 1 and an Amount of 0, so price times count is the
            // full amount: 2.5 and 4 give 10.
            SetLineText(line, L"Amount", (price * decimal(count)).ToWString(4));
            // Creating the lines fills the second half: the first of 4 lines moves the bar to 62,
            // as the division drops the remainder.
            UpdateProgress(50 + (++done) * 50 / static_cast<int>(ids.size()));
            return true;
          },
          {Provider()});
    }
    CloseProgress();
    UpdateTotals();
  } catch (const std::exception&) {
    CloseProgress();
    Tell(hwnd(), L"加载失败!");
  }
}

bool CPurchaseOrderWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CPurchaseOrderWindow;
  // The table is built once and shared by all windows of this class; the empty entry at its end
  // marks where it stops. Typing in a price or count cell and leaving it are separate events with
  // separate handlers, and a double click on the list runs the same handler as the delete button.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_new_items", MENU_ITEM_CLICK, &W::OnAddItems),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new_items", BUTTON_CLICK, &W::OnAddItems),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_sel_fit", BUTTON_CLICK, &W::OnAddPacks),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_del_items", BUTTON_CLICK, &W::OnDeleteItems),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#add_provider", BUTTON_CLICK, &W::OnAddProvider),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#add_ware", BUTTON_CLICK, &W::OnChooseWarehouses),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "[field='Price'],[field='num'],[field='PriceDis'],[field='Amount']",
               EDIT_VALUE_CHANGED, &W::OnCellTyped),
      QV_EVENT(HANDLE_FOCUS, "[field='Price'],[field='num'],[field='PriceDis'],[field='Amount']", FOCUS_LOST,
               &W::OnCellLeft),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "[field='OtherFee']", EDIT_VALUE_CHANGED, &W::OnOtherFeeChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#purchase_list", TABLE_ROW_DBL_CLICK, &W::OnDeleteItems),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_price", SELECT_SELECTION_CHANGED, &W::OnPriceSourceChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_provider", SELECT_SELECTION_CHANGED, &W::OnProviderChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_barcode", BUTTON_CLICK, &W::OnScan),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#add_flag", BUTTON_CLICK, &W::OnEditFlags),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_import", BUTTON_CLICK, &W::OnImport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_apply_to_all", BUTTON_CLICK, &W::OnApplyToAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export_html", BUTTON_CLICK, &W::OnExportHtml),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_apply_sndcount", BUTTON_CLICK, &W::OnApplySendCount),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_price", BUTTON_CLICK, &W::OnCheckLastPrices),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#new_purchase_order_save_warehouselist", BUTTON_STATE_CHANGED,
               &W::OnSaveWarehouseListSwitched),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_cancel", BUTTON_CLICK, &W::OnCancel),
      {},
  };
  // An event taken by the map returns at once and does not reach the header check below, so its
  // handler has to call MarkChanged itself, as OnProviderChanged does.
  if (DispatchEventMap(this, map, he, group, prm)) return true;
  // Any other value change in the header's rows marks the header as edited.
  if (group == HANDLE_BEHAVIOR_EVENT && prm) {
    const auto* p = static_cast<const BEHAVIOR_EVENT_PARAMS*>(prm);
    if ((p->cmd == EDIT_VALUE_CHANGED || p->cmd == SELECT_SELECTION_CHANGED || p->cmd == BUTTON_STATE_CHANGED) &&
        p->heTarget) {
      const element target = p->heTarget;
      const element row = target.parent();
      // Only a control lying directly in a "bar" row directly under the header counts. Inputs in
      // the line table fail this test, so they do not mark the header.
      if (row && row.get_attribute(L"class", L"") == L"bar" && row.parent() == header_) MarkChanged(true, false);
    }
  }
  return CEmbeddedWindow::HandleEvent(he, group, prm);
}

void CPurchaseOrderWindow::OnCancel() { CloseWithResult(this, 2); }

void CPurchaseOrderWindow::OnAddProvider() {
  json::value m = json::value::make_map();
  m.set_item("Type", json::value(3));
  m.set_item("bGetData", json::value(1));
  // The map carries the request in and the answer out: OperationID is read from it after the
  // dialog closes. Any result other than 1 leaves the order untouched.
  if (RunWindowModalByName("BaseSettingWindow", hwnd(), &m, nullptr) != 1) return;
  const element select = FindCtrl(this, "#sel_provider");
  // The list is reloaded before the value is set, so that a provider just created is there to be
  // selected.
  if (select) select.xcall("refresh", {});
  const json::value id = m.get_item("OperationID");
  const int provider = id.is_int() ? id.get(0) : 0;
  if (select) select.set_value(json::value(provider));
  RepriceForProvider(provider);
  MarkChanged(true, true);
}

void CPurchaseOrderWindow::OnProviderChanged() {
  const element select = FindCtrl(this, "#sel_provider");
  // The value attribute is preferred and the control's own value is the fallback; a missing
  // control counts as provider 0.
  RepriceForProvider(select ? select.get_attribute_int(L"value", ElementValueInt(select, 0)) : 0);
  MarkChanged(true, true);
}

void CPurchaseOrderWindow::OnChooseWarehouses() {
  const std::wstring old = WarehouseList();
  json::value m = json::value::make_map();
  m.set_item("WarehouseIDList", json::value(old));
  if (RunWindowModalByName("PurchaseSelectWarehouseWindow", hwnd(), &m, nullptr) != 1) return;
  const std::wstring chosen = m.get_item("WarehouseIDList").to_string();
  // The lists are compared as text, so confirming the same choice does not refresh figures or mark
  // the order as changed.
  if (chosen == old) return;
  ShowWarehouses(chosen);
  RefreshStockFigures(chosen);
  MarkChanged(true, true);
  // The choice is remembered for later orders only while the option is ticked. A failed write is
  // reported but does not undo the choice in this window.
  if (!GetCtrlBool(this, "#new_purchase_order_save_warehouselist", false)) return;
  try {
    const std::string value = qv::WideToUtf8(chosen);
    LocalConfigSession() << "insert or replace into config(key, value) values('NewPurchaseOrderWarehouseList', ?)",
        soci::use(value);
  } catch (const std::exception& e) {
    Tell(hwnd(), LocalWriteFailureText(e));
  }
}

void CPurchaseOrderWindow::OnSaveWarehouseListSwitched() {
  const bool on = GetCtrlBool(this, "#new_purchase_order_save_warehouselist", false);
  try {
    const int value = on ? 1 : 0;
    LocalConfigSession()
        << "insert or replace into config(key, value) values('NewPurchaseOrderSaveWarehouselist', ?)",
        soci::use(value);
    // Switching on brings back the remembered list, or keeps the current one if none is stored.
    // Switching off falls through to the end and clears the current choice, but leaves the stored
    // list in place for the next time.
    if (on) {
      std::string list;
      soci::indicator ind = soci::i_null;
      LocalConfigSession() << "select value from config where key='NewPurchaseOrderWarehouseList'", soci::into(list, ind);
      if (ind == soci::i_ok) ShowWarehouses(qv::Utf8ToWide(list));
      return;
    }
  } catch (const std::exception& e) {
    Tell(hwnd(), LocalWriteFailureText(e));
    // Leaves before the clearing below, so a setting that could not be saved does not cost the
    // user the chosen warehouses.
    return;
  }
  SetCtrlText(this, "#ware", L"未选择仓库");
  SetWarehouseList(L"");
}

void CPurchaseOrderWindow::OnEditFlags() {
  int kind = 3;
  // The flag list is reloaded only when the dialog ends with 1, the result the other dialogs of
  // this window also treat as confirmed.
  if (RunWindowModalByName("FlagWindow", hwnd(), &kind, nullptr) != 1) return;
  if (element flags = FindCtrl(this, "#sel_flag")) flags.xcall("refresh", {});
}

void CPurchaseOrderWindow::OnExportHtml() { ListExport::ExportFixedRowsToHtml(list_, L"", hwnd()); }

QV_REGISTER_WINDOW(CPurchaseOrderWindow);
