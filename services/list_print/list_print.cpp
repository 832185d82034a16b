/*
 * Builds waybill pages as HTML panels from a JSON template and an order, fits them to the sheet
 * and prints them. LoadPage brings in the design's proportions and sprite list; RenderWaybillPanel
 * then makes an element per shown sprite and stamps it with the sprite's index, by which
 * LayoutPage finds its numbers again. AddOverflowPanels swaps in the add-on page's sprites and
 * goods settings, renders through the same method and puts the main sprites back. PrintPanel takes
 * the first panel in the body and destroys it afterwards, so in printing each panel must be
 * printed before the next is rendered.
 */
#include "services/list_print/list_print.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cwchar>
#include <cwctype>
#include <filesystem>
#include <map>

#include "db/decimal.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/dom.h"
#include "services/basic_tools/text_tools.h"
#include "services/pictures/goods_pictures.h"
#include "services/pictures/picture_codec.h"
#include "services/waybill_template/waybill_template.h"

using htmlayout::dom::element;

namespace {

// Shared by the whole process and read at each PrintDocument call, so a change takes effect with
// the next document.
bool g_onePagePerPanel = false;

// Template numbers: integers and floats count, anything else is 0. A sprite's numbers
// are shares of the design, taken within it (-1 to 1) as the screen's composer takes
// them, so that no product with the page's size leaves an int; a float read as an int
// is taken within an int's range.
double TemplateNumber(const json::value& v) {
  double share = 0;
  if (v.is_int())
    share = static_cast<double>(v.get(0LL));
  else if (v.is_float())
    share = v.get(0.0);
  // NaN is tested first because clamp would pass it through. A share of 1.5 becomes 1.
  return std::isnan(share) ? 0 : std::clamp(share, -1.0, 1.0);
}
int TemplateInt(const json::value& v) {
  // the designer stores its switches (bold, italic, underline) as true and false
  if (v.is_bool()) return v.get(false) ? 1 : 0;
  // A number stored as text is not read here: "1" gives 0, whereas ReadWholeNumber would accept
  // it.
  if (v.is_int32()) return v.get(0);
  if (v.is_float()) {
    const double d = v.get(0.0);
    // The cast cuts toward zero, 2.9 to 2 and -2.9 to -2. Casting a double outside int's range is
    // undefined, hence the clamp before it.
    return std::isnan(d) ? 0 : static_cast<int>(std::clamp(d, double(INT_MIN), double(INT_MAX)));
  }
  return 0;
}
// A page's height for its width: a design taller than a hundred widths is cut there
// (and one of a negative height has none), so that the height of any sheet's width is
// an int.
constexpr double kMaxAspect = 100;
std::wstring ValueText(const json::value& v) {
  if (v.is_string()) return v.get_chars();
  if (v.is_undefined() || v.is_null()) return {};
  return v.to_string();
}

std::wstring UpperName(std::wstring s) {
  for (auto& c : s) c = static_cast<wchar_t>(std::towupper(c));
  return s;
}

std::wstring PxText(int v) {
  return std::to_wstring(v) + L"px";
}

// A whole number read from an integer, a float or a text; false for anything else.
bool ReadWholeNumber(const json::value& v, long long* out) {
  if (v.is_int()) {
    *out = v.get(0LL);
    return true;
  }
  std::wstring text = Trim(ValueText(v));
  // On this and the other false returns *out keeps the caller's value, so callers set a default
  // first.
  if (text.empty() || !decimal::IsDecimal(text)) return false;
  decimal d(text);
  // A fraction is refused, not rounded: "3.0" reads as 3 and "3.5" fails.
  if (d != d.Floor()) return false;
  try {
    *out = d.ToInt();
  } catch (...) {
    return false;
  }
  return true;
}

std::wstring MoneyText(const json::value& v) {
  return decimal(Trim(ValueText(v))).ToWString(2);
}

std::wstring RemarkFlagText(const json::value& v) {
  static const wchar_t* const kFlags[] = {L"灰色旗子", L"红色旗子", L"黄色旗子",
                                          L"绿色旗子", L"蓝色旗子", L"紫色旗子"};
  long long n = 0;
  // An unreadable or missing flag counts as 0 and shows the first name, while a readable number
  // outside 0 to 5 shows nothing.
  if (!ReadWholeNumber(v, &n)) n = 0;
  return n >= 0 && n < 6 ? kFlags[n] : L"";
}

// The text a sprite shows for its field (`upper`: the name in capitals).
std::wstring ShownText(const std::wstring& field, const std::wstring& upper, const json::value& sprite,
                       const json::value& order) {
  // The order is asked for the name in capitals, however the template spells it: a field
  // "SellCount" reads "SELLCOUNT".
  json::value v = order.get_item(upper);
  if (upper == L"PRINTDATE") return GetNowText();
  if (upper == L"PRINTCURRENTDATE") return GetTodayTextSep(L"/");
  if (upper == L"PRINTCURRENTTIME") {
    std::wstring now = GetNowText();
    // Characters 11 to 18 hold the time in a 19-character date and time text. The length test also
    // keeps substr from throwing on a text shorter than 11.
    return now.size() >= 19 ? now.substr(11, 8) : std::wstring();
  }
  if (upper == L"STATICTEXT") return ValueText(sprite.get_item("desc"));
  if (upper == L"SELLCOUNT") return decimal(Trim(ValueText(v))).ToWString(0, true);
  if (upper == L"GOODSTOTAL" || upper == L"POSTAGETOTAL" || upper == L"ALLTOTAL" || upper == L"RCVTOTAL" ||
      upper == L"FAVOURABLETOTAL" || field == L"DSMONEY")
    return MoneyText(v);
  if (field == L"UPPERALLTOTAL") return BasicTools::ToChineseMoney(decimal(Trim(ValueText(v))));
  if (field == L"REMARKFLAG") return RemarkFlagText(v);
  if (field == L"TEL2" || field == L"SELLERTELHIDE") return BasicTools::MaskPhone(ValueText(v));
  if (field == L"SNDTO2" || field == L"LINKMANHIDE") return BasicTools::MaskName(ValueText(v));
  return ValueText(v);
}

std::wstring BarcodeSource(const json::value& sprite, const std::wstring& value) {
  // The settings go into the address as key=value pairs, with the value last. Encoding 58 with no
  // scale, no range, notext on and the value "A%1" gives
  // "barcode:encoding=58;scale=2.0;notext=1;value=A%251".
  int encoding = TemplateInt(sprite.get_item("encoding"));
  int range = TemplateInt(sprite.get_item("range"));
  int notext = TemplateInt(sprite.get_item("notext"));
  json::value scaleValue = sprite.get_item("scale");
  std::wstring scale = scaleValue.is_number() ? scaleValue.to_string() : Trim(ValueText(scaleValue));
  if (scale.empty()) scale = L"0.0";
  std::wstring src = L"barcode:";
  if (encoding > 0) src += L"encoding=" + std::to_wstring(encoding) + L";";
  // wcstod gives 0 for a text that is no number, so such a scale, a zero and a negative one all
  // take the default that depends on the encoding.
  if (std::wcstod(scale.c_str(), nullptr) > 0)
    src += L"scale=" + scale + L";";
  else
    src += encoding == 58 ? L"scale=2.0;" : L"scale=0.5;";
  if (range > 0) src += L"range=" + std::to_wstring(range) + L";";
  if (notext != 0) src += L"notext=1;";
  src += L"value=";
  // the loader unescapes %XX: a literal "%" of the data must survive that
  for (wchar_t c : value) {
    if (c == L'%')
      src += L"%25";
    else
      src += c;
  }
  return src;
}

// Indexed by the sprite's location less one, going row by row: location 6 is "right center".
const wchar_t* const kBarcodeLocations[] = {L"left top",    L"center top",    L"right top",
                                            L"left center", L"center center", L"right center",
                                            L"left bottom", L"center bottom", L"right bottom"};

// Returns the td so that the caller can still set its class. `data` adds the padding, which
// heading cells go without.
element AppendGoodsCell(const element& row, const std::wstring& text, bool data) {
  element td = element::create(*row.document(), L"td");
  row.append(td);
  element p = element::create(*row.document(), L"p", text);
  td.append(p);
  if (data) td.set_style_attribute(L"padding", L"0.5mm");
  return td;
}

// A goods count on the overflow table: whole numbers as integers, other numbers as
// they are, anything else 0.
std::wstring GoodsCount(const json::value& v) {
  long long n = 0;
  if (ReadWholeNumber(v, &n)) return std::to_wstring(n);
  std::wstring text = Trim(ValueText(v));
  if (v.is_float()) return decimal(v.to_string()).ToWString(0, true);
  if (!text.empty() && decimal::IsDecimal(text)) return decimal(text).ToWString(0, true);
  return L"0";
}

}  // namespace

void SetWaybillOnePagePerPanel(bool on) {
  g_onePagePerPanel = on;
}
bool WaybillOnePagePerPanel() {
  return g_onePagePerPanel;
}

CListPrint::CListPrint() = default;

CListPrint::~CListPrint() {
  goodsFields_.clear();
  goodsRows_.clear();
  sprites_.clear();
  overflowSprites_.clear();
}

bool CListPrint::LoadPage(const json::value& waybillTemplate) {
  const std::wstring url = std::wstring(L"app:") + kPagePath;
  std::string bytes;
  if (!OnLoadData(url, bytes)) return false;
  // The template travels through the untyped parameter and comes back as OnDocumentLoaded's
  // `param`, which is read there as const again; the cast serves only to pass it.
  return LoadHtml(url, bytes, const_cast<json::value*>(&waybillTemplate));
}

bool CListPrint::OnDocumentLoaded(void* param) {
  const json::value empty;
  // Without a parameter the template is an empty value, its width reads as 0 and the document is
  // refused below.
  const json::value& t = param ? *static_cast<const json::value*>(param) : empty;
  int width = TemplateInt(t.get_item("width"));
  int height = TemplateInt(t.get_item("height"));
  // without a width a panel has no shape: every sprite would land on one line
  if (width <= 0) return false;
  // Height per unit of width: 800 wide and 400 high gives 0.5. A height of 0 or less gives 0,
  // which LayoutPage takes as a design with nothing to print.
  aspectRatio_ = std::clamp(static_cast<double>(height) / width, 0.0, kMaxAspect);
  sprites_ = t.get_item("sprites");
  rowsPerPage_ = 0;
  rowNumbers_ = false;
  firstGoodsRow_ = 0;
  return true;
}

bool CListPrint::OnLoadData(const std::wstring& url, std::string& bytes) {
  // Drawn watermarks are looked up first: their addresses end in a "?" and a number, which names
  // no file on disk.
  auto drawn = drawnPictures_.find(url);
  if (drawn != drawnPictures_.end()) {
    bytes = drawn->second;
    return true;
  }
  // Files of the picture folder only, whatever else a page names.
  std::wstring folder = GetGoodsPictureFolder();
  if (!folder.empty() && url.rfind(L"app:/", 0) == 0) {
    namespace fs = std::filesystem;
    // substr(4) drops "app:" and keeps the leading slash. Normalizing both paths resolves ".."
    // before they are compared, so a path that climbs out of the folder no longer begins with it.
    fs::path path = fs::path(qv::WideToUtf8(url.substr(4))).lexically_normal();
    fs::path root = fs::path(qv::WideToUtf8(folder)).lexically_normal();
    // The comparison goes by whole path components, so with the folder "/pics" a file in "/pics2"
    // does not match.
    auto [r, p] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
    bool inside = true;
    // A folder written with a trailing slash ends in an empty component, at which mismatch stops.
    // Any other component left over means the path lies elsewhere.
    for (auto it = r; it != root.end(); ++it)
      if (!it->empty()) inside = false;
    // Reaching the path's end would mean that the folder itself was named. A path that fails here,
    // or a file that cannot be read, goes on to the base class.
    if (inside && p != path.end() && ReadPictureFile(path.string(), &bytes)) return true;
  }
  return CCoolPrint::OnLoadData(url, bytes);
}

std::wstring CListPrint::WatermarkSource(const std::wstring& text) {
  if (text.empty()) return {};
  auto known = watermarkSources_.find(text);
  if (known != watermarkSources_.end()) return known->second;
  std::wstring path = DrawPictureWatermark(text, nullptr);
  std::string data;
  // When the drawing cannot be read back, the plain path is returned and not remembered, so the
  // next call for this text draws again.
  if (path.empty() || !ReadPictureFile(qv::WideToUtf8(path), &data)) return path;
  // every drawing goes to the same file: each text keeps the picture drawn for it
  std::wstring src = path + L"?" + std::to_wstring(drawnPictures_.size() + 1);
  // The key must be the address as OnLoadData receives it, "app:" included. The number comes from
  // the count of stored drawings, so it stays unique only as long as no entry is removed.
  drawnPictures_[L"app:" + src] = std::move(data);
  watermarkSources_[text] = src;
  return src;
}

bool CListPrint::BuildGoodsTable(const element& cell, const element& panel, int page) {
  // With no rows or no columns the cell stays empty, but the panel is kept and still counts as
  // rendered.
  if (goodsRows_.empty() || goodsFields_.empty()) return true;
  htmlayout::Document& doc = *cell.document();
  element box = element::create(doc, L"div");
  cell.append(box);
  element table = element::create(doc, L"table");
  box.append(table);
  element header = element::create(doc, L"tr");
  table.append(header);
  // One entry per table column, the row-number column included, so that `col` indexes it directly
  // when the data rows are filled.
  std::vector<bool> noWrap;
  if (rowNumbers_) {
    AppendGoodsCell(header, L"序号", false);
    noWrap.push_back(false);
  }
  for (const auto& f : goodsFields_) {
    std::wstring caption = GoodsColumnCaption(f);
    element td = AppendGoodsCell(header, caption, false);
    noWrap.push_back(caption == L"货位");
    if (noWrap.back()) td.set_attribute(L"class", L"twnone");
  }

  const int total = static_cast<int>(goodsRows_.size());
  if (firstGoodsRow_ > total) {
    // The table would start past the last row, as with first row 6 and 5 goods. The whole panel
    // goes, and false tells RenderWaybillPanel to stop using it.
    panel.destroy();
    return false;
  }
  // firstGoodsRow_ counts from 1; 0 or less also starts at the first row.
  int start = std::max(firstGoodsRow_, 1) - 1;
  int count = total - start;
  if (page > 0) {
    // Pages count from 1, and page 0 means all rows in one table. With 13 goods, first row 3 and 5
    // rows a page, page 3 starts at index 2 + 10 = 12 and holds min(5, 1) = 1 row.
    start += (page - 1) * rowsPerPage_;
    count = std::min(rowsPerPage_, total - start);
  }
  for (int n = 1; n <= count; ++n) {
    const json::value& row = goodsRows_[start + n - 1];
    element tr = element::create(doc, L"tr");
    table.append(tr);
    std::size_t col = 0;
    if (rowNumbers_) {
      // Numbers run from the first row shown and go on across pages: in the case above, page 3
      // begins with 11 although that row is the 13th of the goods.
      int number = page > 0 ? (page - 1) * rowsPerPage_ + n : n;
      AppendGoodsCell(tr, std::to_wstring(number), true);
      ++col;
    }
    for (const auto& f : goodsFields_) {
      json::value v = row.get_item(f);
      element td = AppendGoodsCell(tr, f == L"SellCount" ? GoodsCount(v) : ValueText(v), true);
      if (noWrap[col]) td.set_attribute(L"class", L"twnone");
      ++col;
    }
  }
  table.set_attribute(L"bstyle", L"solid");
  table.set_style_attribute(L"margin", L"2mm");
  return true;
}

// Appends one panel to the body. Whenever it returns false no panel of this call is left there:
// the early returns come before the panel is made, and BuildGoodsTable destroys it before it
// reports false.
bool CListPrint::RenderWaybillPanel(const json::value& order, int page, bool overflow) {
  element body = root() ? root().find_first(L"body") : element();
  if (!body) return false;
  // The page must offer two sprites under .temp: the first is cloned for texts, the second for
  // pictures and barcodes.
  element textTemplate = body.find_first(L".temp > .sprite");
  element pictureTemplate = body.find_first(L".temp > .sprite:nth-child(2)");
  if (!textTemplate || !pictureTemplate) return false;
  htmlayout::Document& doc = *body.document();
  element panel = element::create(doc, L"div");
  body.append(panel);
  panel.set_attribute(L"class", L"panel");
  if (overflow) panel.set_attribute(L"baddinfo", L"1");

  const int count = sprites_.is_array() ? sprites_.length() : 0;
  for (int i = 0; i < count; ++i) {
    const json::value sprite = sprites_.get_item(i);
    const bool barcode = TemplateInt(sprite.get_item("barcode")) != 0;
    const std::wstring field = ValueText(sprite.get_item("field"));
    const std::wstring upper = UpperName(field);

    element el;
    if (upper == L"STATICPICTURE" || upper == L"TOPPACKAGECODE") {
      el = pictureTemplate.clone();
    } else if (upper == L"WATERREMARK" || upper == UpperName(kSecondWatermarkField)) {
      std::wstring src;
      if (upper == L"WATERREMARK") {
        src = WatermarkSource(ValueText(order.get_item(upper)));
      } else {
        long long on = 0;
        // The second watermark is shown only when the order's flag is exactly 1. Skipping it
        // leaves a gap in the panel's children, so a child's position is not its sprite's index.
        if (!ReadWholeNumber(order.get_item(upper), &on) || on != 1) continue;
        src = WatermarkSource(kSecondWatermarkText);
      }
      el = element::create(doc, L"picture");
      el.set_attribute(L"class", L"sprite");
      el.set_attribute(L"src", src);
      el.set_attribute(L"field",
                       upper == L"WATERREMARK" ? std::wstring(L"WaterRemark") : kSecondWatermarkField);
      el.set_attribute(L"nopreview", L"");
    } else {
      el = barcode ? pictureTemplate.clone() : textTemplate.clone();
    }
    // LayoutPage finds the sprite's numbers by this index, so it must be the position in the
    // sprite list.
    el.set_attribute(L"ind", std::to_wstring(i));
    panel.append(el);
    if (field.empty()) continue;
    el.set_attribute(L"field", field);
    if (upper == L"WATERREMARK" || upper == UpperName(kSecondWatermarkField)) continue;

    if (upper == L"STATICPICTURE" || upper == L"TOPPACKAGECODE") {
      std::wstring ref =
          upper == L"STATICPICTURE" ? ValueText(sprite.get_item("desc")) : ValueText(order.get_item(upper));
      // names come from shared templates and orders: the picture folder and web addresses only
      el.set_attribute(L"src", GetLocalPicturePath(ref, element(), true, false, true));
      continue;
    }
    if (upper == L"LINE") {
      el.set_style_attribute(L"background-color", L"black");
      continue;
    }
    // On a main panel GOODSINFO is no table: it goes on below and shows the order's own value as
    // text.
    if (upper == L"GOODSINFO" && overflow) {
      if (!BuildGoodsTable(el, panel, page)) return false;
      continue;
    }
    std::wstring text = ShownText(field, upper, sprite, order);
    if (el.tag() == L"picture") {
      el.set_attribute(L"barcode", L"");
      int location = TemplateInt(sprite.get_item("location"));
      if (location >= 1 && location <= 9)
        el.set_style_attribute(L"foreground-position", kBarcodeLocations[location - 1]);
      el.set_attribute(L"src", BarcodeSource(sprite, text));
    } else if (element p = el.find_first(L"p")) {
      p.set_text(text);
    }
  }
  return true;
}

int CListPrint::AddOverflowPanels(const json::value& order, const std::wstring& templateText,
                                  const std::vector<json::value>& goodsRows, PrintJobRecord* record,
                                  win::HDC dc) {
  // the parsed template's member: a text that merely contains the word is no add-on page
  json::value addinfo = WaybillAddInfoValue(templateText);
  if (!addinfo.is_map()) return 0;
  int beyond = TemplateInt(addinfo.get_item("GBeyondCnt"));
  // With GBeyondCnt 5, five goods add no page and six do; 0 or a missing value sets no condition.
  // The signed cast keeps a negative value from turning into a huge unsigned one.
  if (beyond != 0 && static_cast<long long>(goodsRows.size()) <= beyond) return 0;

  json::value kept = sprites_;
  // Kept after this call ends, because LayoutPage reads it for the panels marked baddinfo, which
  // may be laid out later.
  overflowSprites_ = addinfo.get_item("sprites");
  sprites_ = overflowSprites_;

  remarkForSpec_ = TemplateInt(addinfo.get_item("usetradegoodsremark")) == 1;
  goodsRows_ = goodsRows;
  // Without rows the earlier goodsFields_ stay as they are; BuildGoodsTable returns before reading
  // them.
  if (!goodsRows_.empty()) {
    unsigned mask = static_cast<unsigned>(TemplateInt(addinfo.get_item("goods_fields")));
    goodsFields_ = ChooseGoodsFields(mask, ValueText(addinfo.get_item("GFieldsStr")), remarkForSpec_);
  }

  rowNumbers_ = TemplateInt(addinfo.get_item("borderpos")) == 1;
  firstGoodsRow_ = TemplateInt(addinfo.get_item("GBeginNum"));
  rowsPerPage_ = TemplateInt(addinfo.get_item("Gtrmaxcount"));
  // Goods left from the first row on: 13 goods from row 3 leave 11. It can fall to zero or below,
  // which leads to the single call with page 0, where BuildGoodsTable drops the panel.
  const int lines = static_cast<int>(goodsRows_.size()) - (firstGoodsRow_ > 1 ? firstGoodsRow_ - 1 : 0);
  int printed = 0;
  auto one = [&](int page) {
    // a dropped panel leaves nothing to print: no blank sheet for it
    if (RenderWaybillPanel(order, page, true) && record) printed += PrintPanel(*record, dc) ? 1 : 0;
  };
  if (rowsPerPage_ > 0 && lines > rowsPerPage_) {
    // Rounded up, so a partly filled last page counts: 11 lines at 5 a page give 15 / 5 = 3.
    const int pages = (lines + rowsPerPage_ - 1) / rowsPerPage_;
    for (int p = 1; p <= pages; ++p) one(p);
  } else {
    one(0);
  }

  // The next waybill must find the main sprites and no goods settings of the add-on page.
  sprites_ = kept;
  rowsPerPage_ = 0;
  rowNumbers_ = false;
  firstGoodsRow_ = 0;
  remarkForSpec_ = false;
  return printed;
}

void CListPrint::AddWaybillPages(const json::value& order, const std::wstring& templateText,
                                 const std::vector<json::value>& goodsRows) {
  RenderWaybillPanel(order, 0, false);
  AddOverflowPanels(order, templateText, goodsRows, nullptr, nullptr);
}

int CListPrint::PrintWaybillPages(const json::value& order, win::HDC dc, PrintJobRecord& record,
                                  const std::wstring& templateText,
                                  const std::vector<json::value>& goodsRows) {
  int printed = 0;
  if (RenderWaybillPanel(order, 0, false) && PrintPanel(record, dc)) ++printed;
  // The main panel has been printed and destroyed by now, so the first panel PrintPanel finds is
  // the add-on one. The result counts sheets that were printed without failure.
  return printed + AddOverflowPanels(order, templateText, goodsRows, &record, dc);
}

int CListPrint::PrintDocument(const std::wstring& docName, win::HANDLE printer, const win::DEVMODEW* settings,
                              int left, int top) {
  return PrintHtmlDocument(printer, settings, *this, docName, left, top, 0, 0, 0, 0,
                           WaybillOnePagePerPanel());
}

bool CListPrint::PrintPanel(PrintJobRecord& record, win::HDC dc) {
  element panel = root() ? root().find_first(L"body > .panel") : element();
  if (!panel) return false;
  LayoutPage(record);
  // a panel that cannot be laid out (no height) would come out as a blank sheet
  bool ok = Measure(dc, record.left, record.top, record.right, record.bottom, record.layoutWidth,
                    record.layoutHeight) > 0 &&
            win::StartPage(dc) > 0;
  if (ok) {
    setCurrentPage(0);
    ok = RenderPage(dc, record.left, record.top, record.right, record.bottom, record.layoutWidth,
                    record.layoutHeight);
    // EndPage stands first so that a started page is ended even when rendering failed.
    ok = win::EndPage(dc) > 0 && ok;
  }
  // Removed after a failure as well; otherwise the next call would find this panel again.
  panel.destroy();
  InvalidateMeasure();
  return ok;
}

void CListPrint::LayoutPage(PrintJobRecord& record) {
  // One scale across and down, as the preview draws the design: a panel stretched to
  // the paper's other proportions draws its glyphs squeezed and their digits apart. The
  // panel fills the sheet; a design taller than the paper is shrunk to fit it.
  const int pageW = record.layoutWidth;
  // The height settled here is written back to the record. A given height is kept, a missing one
  // follows the design: width 800 at 0.5 gives 400.
  if (aspectRatio_ <= 0)
    record.layoutHeight = 0;  // a design without height has nothing to lay out: no sheet
  else if (record.layoutHeight <= 0)
    record.layoutHeight = static_cast<int>(pageW * aspectRatio_);
  const int pageH = record.layoutHeight;
  int W = pageW;
  int H = static_cast<int>(W * aspectRatio_);
  // Sprites are scaled by W and H while the panel keeps the page's size. For a page of 800 by 1000
  // and a design of 1.5, H would be 1200, so H becomes 1000 and W 666.
  if (H > pageH && aspectRatio_ > 0) {
    H = pageH;
    W = static_cast<int>(H / aspectRatio_);
  }
  if (!root()) return;
  for (const element& panel : root().select_all(L"body > .panel")) {
    panel.set_style_attribute(L"width", PxText(pageW).c_str());
    panel.set_style_attribute(L"height", PxText(pageH).c_str());
    long long flag = 0;
    const bool overflow =
        ReadWholeNumber(json::value(panel.get_attribute(L"baddinfo", L"")), &flag) && flag != 0;
    const json::value& list = overflow ? overflowSprites_ : sprites_;
    const int count = list.is_array() ? list.length() : 0;
    // Maps each stamped index to its element. A child whose index is unreadable gets -1, which the
    // loop from 0 never asks for.
    std::map<int, element> byIndex;
    for (unsigned k = 0; k < panel.children_count(); ++k) {
      element child = panel.child(k);
      if (child.has_attribute(L"ind")) byIndex.emplace(child.get_attribute_int(L"ind", -1), child);
    }
    for (int i = 0; i < count; ++i) {
      auto found = byIndex.find(i);
      element el = found == byIndex.end() ? element() : found->second;
      // A sprite that was left out in rendering has no element.
      if (!el) continue;
      const json::value s = list.get_item(i);
      const int left = static_cast<int>(TemplateNumber(s.get_item("left")) * W);
      const int top = static_cast<int>(TemplateNumber(s.get_item("top")) * H);
      // The offset is taken off the size, and each product is cut to whole pixels by itself: width
      // 0.5 and xoff 0.125 at W 800 give 400 - 100 = 300.
      const int width = static_cast<int>(TemplateNumber(s.get_item("width")) * W) -
                        static_cast<int>(TemplateNumber(s.get_item("xoff")) * W);
      int height = static_cast<int>(TemplateNumber(s.get_item("height")) * H) -
                   static_cast<int>(TemplateNumber(s.get_item("yoff")) * H);
      // a sprite reaching the bottom would push the panel onto a second page
      if (top + height >= pageH) height = pageH - top - 1;
      el.set_style_attribute(L"left", PxText(left).c_str());
      el.set_style_attribute(L"top", PxText(top).c_str());
      el.set_style_attribute(L"width", PxText(width).c_str());
      el.set_style_attribute(L"height", PxText(height).c_str());
      // Only the first div inside the sprite takes the indent sizes; the loop stops there.
      for (unsigned k = 0; k < el.children_count(); ++k) {
        element child = el.child(k);
        if (child.tag() != L"div") continue;
        child.set_style_attribute(L"width",
                                  PxText(static_cast<int>(TemplateNumber(s.get_item("indent")) * W)).c_str());
        child.set_style_attribute(
            L"height", PxText(static_cast<int>(TemplateNumber(s.get_item("indenty")) * H)).c_str());
        break;
      }
      if (overflow && UpperName(ValueText(s.get_item("field"))) == L"GOODSINFO") {
        // Once the class is gone, the element needs its own absolute position for left and top to
        // apply. Hidden overflow cuts a goods table larger than the sprite's box.
        el.remove_attribute(L"class");
        el.set_style_attribute(L"overflow", L"hidden");
        el.set_style_attribute(L"position", L"absolute");
      }
      std::wstring size = ValueText(s.get_item("size"));
      if (!size.empty()) el.set_style_attribute(L"font-size", size.c_str());
      if (TemplateInt(s.get_item("bold")) != 0) el.set_style_attribute(L"font-weight", L"bold");
      if (TemplateInt(s.get_item("underline")) != 0) el.set_style_attribute(L"text-decoration", L"underline");
      if (TemplateInt(s.get_item("italic")) != 0) el.set_style_attribute(L"font-style", L"italic");
      el.set_style_attribute(L"font-family", ValueText(s.get_item("font-family")).c_str());
    }
  }
  // Positions and sizes have changed, so an earlier measurement no longer holds.
  InvalidateMeasure();
}
