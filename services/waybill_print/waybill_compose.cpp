/*
 * Builds the printable pages of a waybill by cloning hidden model elements once per template
 * sprite, then placing, filling and styling them. ComposeOrderWaybill fills the given panel first
 * and then lets ComposeGoodsPages add panels for the goods list, split by the template's row
 * counts. Both go through ComposeWaybillPage, which calls BuildGoodsTable for the goods sprite of
 * an added page. The goods rows, columns and paging numbers travel in the composer's own fields,
 * so they must be set before a goods page is composed; the paging numbers are reset afterwards.
 */
#include "services/waybill_print/waybill_compose.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>
#include <set>

#include "app/binding/record_binding.h"
#include "app/common/dialogs.h"
#include "db/decimal.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/pictures/goods_pictures.h"
#include "services/waybill_template/waybill_template.h"

using htmlayout::dom::element;

namespace {

std::wstring WcUpper(std::wstring s) {
  for (auto& c : s) c = static_cast<wchar_t>(std::towupper(c));
  return s;
}

std::wstring WcPx(int v) {
  return std::to_wstring(v);
}

// A stored template's sprite numbers are shares of the design size and may be anything
// JSON holds: a share is taken within the page (-1 to 1 of it) and the size within a
// million pixels, so that no product, nor the difference of two, leaves an int.
constexpr int kWcMaxDesignPx = 1 << 20;
// With a design width of 800, a share of 0.25 gives 200 and a share of 3.0 is cut to 1.0 and gives
// 800. A value that is not a float counts as 0. NaN is replaced before the clamp, which would let
// it through to the int conversion.
int WcScaled(const json::value& v, int size) {
  double share = v.is_float() ? v.get(0.0) : 0.0;
  if (std::isnan(share)) share = 0;
  share = std::clamp(share, -1.0, 1.0);
  return static_cast<int>(share * std::clamp(size, -kWcMaxDesignPx, kWcMaxDesignPx));
}

// Missing and null fields give an empty text; values that are not strings are converted to text.
std::wstring WcRowValueText(const json::value& row, const std::wstring& field) {
  json::value v = GetJsonRowField(qv::WideToUtf8(field).c_str(), row);
  if (v.is_undefined() || v.is_null()) return {};
  return v.is_string() ? v.get_chars() : v.to_string();
}

// Only a string holding a decimal number is taken; anything else gives "0mm", so template text
// cannot bring other style content in.
std::wstring WcMmText(const json::value& v) {
  std::wstring t = v.is_string() ? v.get_chars() : std::wstring();
  if (t.empty() || !decimal::IsDecimal(t)) return L"0mm";
  return t + L"mm";
}

// Indexed by the template's location minus 1, row by row: 1 is left top, 5 the centre, 9 right
// bottom.
const wchar_t* const WckLocations[] = {L"left top",    L"center top",    L"right top",
                                     L"left center", L"center center", L"right center",
                                     L"left bottom", L"center bottom", L"right bottom"};

// The cell joins the row at once, so the order of calls is the order of columns. It is returned so
// that the caller can still set its class.
element WcCell(const element& tr, const std::wstring& text, bool header) {
  element td = element::create(*tr.document(), L"td");
  tr.append(td);
  if (header) {
    element p = element::create(*tr.document(), L"p", text);
    td.append(p);
  } else {
    td.set_text(text);
    td.set_style_attribute(L"padding", L"0.5mm");
  }
  return td;
}

}  // namespace

// Encoding 58 with no scale, no range, notext 1 and the value "A%1" gives
// "barcode:encoding=58;scale=2.0;notext=1;value=A%251".
std::wstring WaybillBarcodeSource(const json::value& sprite, const std::wstring& value) {
  const int encoding = TemplateIntOf(sprite.get_item("encoding"));
  const int range = TemplateIntOf(sprite.get_item("range"));
  const int notext = TemplateIntOf(sprite.get_item("notext"));
  json::value sv = sprite.get_item("scale");
  std::wstring scale = sv.is_string() ? sv.get_chars() : std::wstring(L"0.0");
  std::wstring src = L"barcode:";
  if (encoding > 0) src += L"encoding=" + std::to_wstring(encoding) + L";";
  // A scale that is missing, not a number or not above 0 falls back to a default, which is larger
  // for encoding 58.
  if (std::wcstod(scale.c_str(), nullptr) > 0)
    src += L"scale=" + scale + L";";
  else
    src += encoding == 58 ? L"scale=2.0;" : L"scale=0.5;";
  if (range > 0) src += L"range=" + std::to_wstring(range) + L";";
  if (notext != 0) src += L"notext=1;";
  src += L"value=";
  // A percent sign is written as %25, so that the value's own percent signs are not read as the
  // start of an escape.
  for (wchar_t c : value) src += c == L'%' ? std::wstring(L"%25") : std::wstring(1, c);
  return src;
}

// Puts the paging fields back to their neutral values so that one order's template settings don't
// reach the next. The columns and goods rows are left alone.
void WaybillComposer::ResetGoodsBlock() {
  rowsPerPage = 0;
  serialColumn = false;
  firstRow = 0;
  remarkForSpec = false;
}

// The main page takes its goods text from the row, so goodsRows is needed only by the pages that
// follow.
void WaybillComposer::ComposeOrderWaybill(const std::vector<json::value>& orderGoods, const element& panel,
                                          const json::value& row) {
  ComposeWaybillPage(0, panel, row, false);
  goodsRows = orderGoods;
  ComposeGoodsPages(row);
}

void WaybillComposer::ComposeGoodsPages(const json::value& row) {
  const json::value add = tmpl.is_map() ? tmpl.get_item("addinfo") : json::value();
  if (!add.is_map()) return;
  const WaybillAddInfo a = ReadWaybillAddInfo(add);
  const int n = static_cast<int>(goodsRows.size());
  // A threshold of 5 means that an order with five goods lines gets no goods pages and one with
  // six does; 0 switches the test off. Nothing has been set yet, so no reset is needed here.
  if (a.gBeyondCnt != 0 && n <= a.gBeyondCnt) return;
  remarkForSpec = a.useTradeGoodsRemark == 1;
  // A field list in the template has precedence over the bare mask. Without goods the columns stay
  // as they were, which does no harm because no table is built then.
  if (n > 0) {
    columns.clear();
    if (!a.gFieldsStr.empty())
      columns = ChooseGoodsFields(static_cast<unsigned>(a.goodsFields), a.gFieldsStr, remarkForSpec);
    else
      AppendGoodsFieldsByMask(columns, static_cast<unsigned>(a.goodsFields), remarkForSpec);
  }
  serialColumn = a.borderPos == 1;
  firstRow = a.gBeginNum;
  rowsPerPage = a.gtrMaxCount;
  // firstRow counts from 1, so both 0 and 1 skip nothing.
  const int skipped = firstRow > 1 ? firstRow - 1 : 0;
  element container = root.find_first(L"#panel");
  element model = root.find_first(L".temp > .panel");
  auto page = [&](int index) {
    if (!container || !model) return;
    element clone = model.clone();
    // The clone is attached before it is composed; BuildGoodsTable may destroy it again if it has
    // no rows to show.
    container.append(clone);
    ComposeWaybillPage(index, clone, row, true);
  };
  // the template's counts may be any int: the page count is reckoned without overflow
  const long long rest = static_cast<long long>(n) - skipped;
  // With 20 goods lines, first row 4 and 8 rows per page, 17 lines remain and (17 + 7) / 8 gives 3
  // pages. Pages are numbered from 1; page 0 means an undivided list.
  if (rowsPerPage != 0 && rest > rowsPerPage) {
    const long long pages = (rest + rowsPerPage - 1) / rowsPerPage;
    for (long long k = 1; k <= pages; ++k) page(static_cast<int>(k));
  } else {
    page(0);
  }
  ResetGoodsBlock();
}

// Composes one panel. The main page and the goods pages differ in where their sprites come from
// and in how the goods sprite is filled. The page number only matters to the goods table.
void WaybillComposer::ComposeWaybillPage(int page, const element& panel, const json::value& row, bool goodsPage) {
  element picture = panel.find_first(L"picture");
  if (picture) picture.set_attribute(L"src", background);
  // In ComposeOrderWaybill the message comes once, as ComposeGoodsPages returns by itself when
  // there is no template.
  if (!tmpl.is_map()) {
    ShowMessage(false, L"加载打印模板数据失败，请先在设置中设置打印模板", owner);
    if (owner) win::SetFocus(owner);
    return;
  }
  // The template's page size is put on the picture only when the default background is in use.
  if (defaultBackground && picture) {
    picture.set_style_attribute(L"width", WcMmText(tmpl.get_item("page_width")).c_str());
    picture.set_style_attribute(L"height", WcMmText(tmpl.get_item("page_height")).c_str());
  }
  json::value sprites;
  if (goodsPage) {
    json::value add = tmpl.get_item("addinfo");
    if (!add.is_map()) return;
    sprites = add.get_item("sprites");
  } else {
    sprites = tmpl.get_item("sprites");
  }
  // The design size is the base for the sprites' shares: x values are scaled by W, y values by H.
  const int W = TemplateIntOf(tmpl.get_item("width"));
  const int H = TemplateIntOf(tmpl.get_item("height"));
  element textModel = root.find_first(L".temp > .sprite");
  element pictureModel = root.find_first(L".temp > picture.sprite");
  const int count = sprites.is_array() ? sprites.length() : 0;
  for (int i = 0; i < count; ++i) {
    const json::value s = sprites.get_item(i);
    auto x = [&](const char* k) { return WcScaled(s.get_item(k), W); };
    auto y = [&](const char* k) { return WcScaled(s.get_item(k), H); };
    const std::wstring field = TemplateTextOf(s.get_item("field"));
    const std::wstring upper = WcUpper(field);
    const bool barcode = TemplateIntOf(s.get_item("barcode")) != 0;
    if (upper == L"WATERREMARK") continue;
    // A barcode sprite needs the picture model whatever its field is, and its branch below comes
    // first for the same reason.
    const bool picturing = upper == L"STATICPICTURE" || upper == L"TOPPACKAGECODE" || barcode;
    element model = picturing ? pictureModel : textModel;
    if (!model) continue;
    element el = model.clone();
    panel.append(el);
    el.set_style_attribute(L"left", WcPx(x("left")).c_str());
    el.set_style_attribute(L"top", WcPx(y("top")).c_str());
    // Both shares are scaled before subtracting: at W = 800, width 0.5 and xoff 0.125 give 400 -
    // 100 = 300.
    el.set_style_attribute(L"width", WcPx(x("width") - x("xoff")).c_str());
    el.set_style_attribute(L"height", WcPx(y("height") - y("yoff")).c_str());

    element p = el.find_first(L"p");
    bool styled = true;
    if (barcode) {
      el.set_attribute(L"barcode", L"");
      const int location = TemplateIntOf(s.get_item("location"));
      // A location outside 1 to 9 sets no position and keeps the index within the table.
      if (location >= 1 && location <= 9) el.set_style_attribute(L"foreground-position", WckLocations[location - 1]);
      el.set_attribute(L"field", field);
      el.set_attribute(L"src", WaybillBarcodeSource(s, WcRowValueText(row, field)));
    } else if (upper == L"PRINTDATE") {
      if (p) p.set_text(GetNowText());
    } else if (upper == L"PRINTCURRENTDATE") {
      if (p) p.set_text(GetTodayTextSep(L"/"));
    } else if (upper == L"PRINTCURRENTTIME") {
      std::wstring now = GetNowText();
      // Characters 11 to 18 are the time in "YYYY-MM-DD hh:mm:ss"; a text too short for the cut
      // prints nothing.
      if (p) p.set_text(now.size() >= 19 ? now.substr(11, 8) : std::wstring());
    } else if (upper == L"STATICTEXT") {
      if (p) p.set_text(TemplateTextOf(s.get_item("desc")));
    } else if (upper == L"STATICPICTURE" || upper == L"TOPPACKAGECODE") {
      // template and order texts: only the picture folder or web addresses, anything else no picture
      const std::wstring ref =
          upper == L"STATICPICTURE" ? TemplateTextOf(s.get_item("desc")) : WcRowValueText(row, L"TopPackageCode");
      el.set_attribute(L"src", ref.empty() ? std::wstring() : GetLocalPicturePath(ref, element(), true, false, true));
    } else if (upper == L"GOODSINFO") {
      if (!goodsPage) {
        if (p) p.set_text(WcRowValueText(row, L"GoodsInfo"));
      } else {
        // Without goods the sprite stays empty but is still styled. Without columns it is left
        // unstyled as well.
        if (goodsRows.empty()) {
        } else if (columns.empty()) {
          styled = false;
        } else if (!BuildGoodsTable(el, panel, page)) {
          // The panel and the sprite inside it are destroyed here, so neither the remaining
          // sprites nor the binding below may touch them.
          return;  // the whole page went
        }
      }
    } else if (upper == L"LINE") {
      // The line is the paragraph's black background, with no text in it.
      if (p) p.set_text(L"");
      if (p) p.set_style_attribute(L"background-color", L"black");
    } else if (p) {
      // No text is set here: the field name is left on the element for the binding at the end of
      // the page.
      p.set_attribute(L"field", field);
    }
    if (!styled) continue;
    // The indent is made by sizing the sprite's first div.
    if (element indent = el.find_first(L"div")) {
      indent.set_style_attribute(L"width", WcPx(x("indent")).c_str());
      indent.set_style_attribute(L"height", WcPx(y("indenty")).c_str());
    }
    const std::wstring size = TemplateTextOf(s.get_item("size"));
    if (!size.empty()) el.set_style_attribute(L"font-size", size.c_str());
    if (TemplateIntOf(s.get_item("bold")) != 0) el.set_style_attribute(L"font-weight", L"bold");
    if (TemplateIntOf(s.get_item("underline")) != 0) el.set_style_attribute(L"text-decoration", L"underline");
    if (TemplateIntOf(s.get_item("italic")) != 0) el.set_style_attribute(L"font-style", L"italic");
    const std::wstring family = TemplateTextOf(s.get_item("font-family"));
    if (!family.empty()) el.set_style_attribute(L"font-family", family.c_str());
  }

  const char* key = source == WaybillPrintSource::PurchaseReturns   ? "purchase_return__get_expressinfo"
                    : source == WaybillPrintSource::RepairStockOuts ? "repair_stockout_print__get_expressinfo"
                                                                    : "trade_print__get_expressinfo";
  const bool orders = source == WaybillPrintSource::Orders || source == WaybillPrintSource::ExtraPackages;
  // When the goods list is the page's only sprite, no element was given a field name above, so the
  // binding is left out for orders and extra packages.
  if (orders && count == 1) {
    const json::value only = sprites.get_item(0);
    if (WcUpper(TemplateTextOf(only.get_item("field"))) == L"GOODSINFO" && TemplateIntOf(only.get_item("barcode")) == 0)
      return;
  }
  // Both collections start empty for each page, so nothing carries over from the panels composed
  // before.
  std::set<std::string> columnsSeen;
  std::vector<std::string> fields;
  BindJsonFields(columnsSeen, key, row, panel, fields);
}

// Returns false only after destroying the whole panel; the caller must then stop using it and its
// sprites.
bool WaybillComposer::BuildGoodsTable(const element& sprite, const element& panel, int page) {
  htmlayout::Document& doc = *sprite.document();
  element box = element::create(doc, L"div");
  sprite.append(box);
  element table = element::create(doc, L"table");
  box.append(table);
  element header = element::create(doc, L"tr");
  table.append(header);
  // -1 matches no column, since counting starts at 0. With the serial column on, a "货位" at index 1
  // of the columns is table column 2, hence the added 1.
  int noWrapColumn = -1;
  if (serialColumn) WcCell(header, L"序号", true);
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const std::wstring caption = GoodsColumnCaption(columns[i]);
    element td = WcCell(header, caption, true);
    if (caption == L"货位") {
      td.set_attribute(L"class", L"twnone");
      noWrapColumn = static_cast<int>(i) + (serialColumn ? 1 : 0);
    }
  }
  const int n = static_cast<int>(goodsRows.size());
  // The list is to begin after the last goods line, so the page would be empty and is taken out.
  if (firstRow > 1 && firstRow > n) {
    panel.destroy();
    return false;
  }
  // in 64 bits: the template's first row and rows per page may be any int
  const long long s = firstRow > 1 ? firstRow - 1 : 0;
  const long long M = rowsPerPage;
  long long from = s + 1, to = n;
  // With 20 lines, first row 4 and 8 per page, page 1 covers rows 4 to 11, page 2 rows 12 to 19,
  // and page 3 row 20 alone, because 24 exceeds the 17 remaining.
  if (page >= 1) {
    from = s + (page - 1) * M + 1;
    to = page * M <= n - s ? s + page * M : n;
  }
  // a negative rows-per-page count reaches no row outside the order's goods
  from = std::max(from, 1LL);
  to = std::min(to, static_cast<long long>(n));
  for (long long r = from, j = 1; r <= to; ++r, ++j) {
    const json::value& g = goodsRows[r - 1];
    element tr = element::create(doc, L"tr");
    table.append(tr);
    int col = 0;
    // The column counter goes up with each marked cell, so every cell of the row has to pass
    // through here, the serial cell included.
    auto mark = [&](element td) {
      if (col++ == noWrapColumn) td.set_attribute(L"class", L"twnone");
    };
    // Serial numbers start at 1 with the first printed row, not at its place in the order, and run
    // on across pages: with 8 rows per page, page 2 starts at 9.
    if (serialColumn) mark(WcCell(tr, std::to_wstring(page == 0 ? j : (page - 1) * M + j), false));
    for (const std::wstring& c : columns) {
      json::value v = g.get_item(c);
      std::wstring text;
      // The count is read as an integer and shows 0 when it is not one. Other columns show strings
      // only and stay blank for any other value.
      if (WcUpper(c) == L"SELLCOUNT") {
        json::value count = g.get_item("SellCount");
        text = std::to_wstring(count.is_int32() ? count.get(0) : 0);
      } else {
        text = v.is_string() ? v.get_chars() : std::wstring();
      }
      mark(WcCell(tr, text, false));
    }
  }
  table.set_attribute(L"bstyle", L"solid");
  table.set_style_attribute(L"margin", L"2mm");
  // Without its class the sprite needs its position and overflow set directly, so that it stays at
  // the left and top given earlier and cuts off what exceeds its size.
  sprite.remove_attribute(L"class");
  sprite.set_style_attribute(L"overflow", L"hidden");
  sprite.set_style_attribute(L"position", L"absolute");
  return true;
}
