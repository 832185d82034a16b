/*
 * Lets the user place sprites on a panel the size of a waybill form and stores the layout as
 * template text. One class serves two modes: a company's default or named template, kept in the
 * database, and the goods add-on page, passed to and from a parent instance through the json
 * parameter. While open, the layout lives in the page's elements: LoadSprites builds them from
 * fractions of the frame and BuildSprites measures them back. Toolbar handlers act on the sprite
 * that last gained focus, remembered by uid in current_. Reset and import write to the database
 * first, then reload the panel.
 */
#include "printing/waybill_template/list_design_window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

#include "app/common/dialogs.h"
#include "app/common/error_list.h"
#include "app/common/prompt.h"
#include "app/core/thread_timers.h"
#include "app/elements/element_helpers.h"
#include "app/print/printers.h"
#include "app/registry/window_registry.h"
#include "db/localconfig/local_config.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/run_sql.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "platform/win/shell.h"
#include "printing/common/designer_toolbar.h"
#include "printing/waybill_page_setting/bill_page_setting_window.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/sys_config.h"
#include "services/bill_template/bill_render.h"
#include "services/waybill_template/waybill_template_design.h"

using htmlayout::dom::element;
namespace fs = std::filesystem;

namespace {

// Delay before RefocusLater hands the focus back to a sprite; by then the toolbar event that asked
// for it has been handled.
constexpr unsigned kRefocusDelayMs = 10;
constexpr unsigned kVkDelete = 0x2E;
// Page size in pixels for a template that stores no usable frame size of its own, see SizePage.
constexpr int kDefaultPageW = 760, kDefaultPageH = 460;
constexpr const wchar_t* kLogModule = L"物流单模板设计";
constexpr const char* kLogSql =
    "INSERT INTO g_sys_systemlog(CreateTime, Modual, Events, Uid)VALUES(NOW(), :Module, :Events, :uid)";
// Used when the settings name no picture of their own.
constexpr const wchar_t* kDefaultPicture = L"https://static.quorvane.example/waybill/logo.png";
constexpr const wchar_t* kDefaultHelpPage = L"https://help.quorvane.example/waybill-template.html";

// For a template without a stored name list, the index here is the bit in its mask: a mask of 5
// checks GoodsName (bit 0) and SpecName (bit 2). Reordering the first eleven names would check
// other columns in such templates.
constexpr const wchar_t* kGoodsFieldNames[] = {L"GoodsName",  L"GoodsName2", L"SpecName",      L"PlatGoodsName",
                                               L"PlatSpecName", L"GoodsNO",  L"SpecBarcode",   L"Barcode",
                                               L"PositionsName", L"SellCount", L"SpecCode",    L"SellPrice",
                                               L"SellTotal"};
constexpr const wchar_t* kGoodsFieldCaptions[] = {L"货品名称", L"货品简称", L"规格名", L"平台货品名", L"平台规格名",
                                                  L"货品编码", L"商家编码", L"条码",   L"货位",       L"货品数量",
                                                  L"规格码",   L"单价",     L"合计"};

// foreground-position of a barcode location 1-9
constexpr const wchar_t* kLocations[] = {nullptr,         L"left top",    L"center top",
                                         L"right top",    L"left center", L"center center",
                                         L"right center", L"left bottom", L"center bottom",
                                         L"right bottom"};

bool SameNoCase(const std::wstring& a, const wchar_t* b) { return ::wcscasecmp(a.c_str(), b) == 0; }
// Fields shown by a picture element instead of a paragraph. LoadSprites and DropSprite swap the
// element on this test.
bool IsPicture(const std::wstring& field) {
  return SameNoCase(field, L"StaticPicture") || SameNoCase(field, L"TopPackageCode");
}

std::wstring Px(int v) { return std::to_wstring(v) + L"px"; }

// Everything after the last folder separator of either kind.
std::wstring BaseName(const std::wstring& path) {
  const size_t cut = path.find_last_of(L"\\/");
  // A path that ends in a separator gives an empty name, which SelectBackground refuses.
  return cut == std::wstring::npos ? path : path.substr(cut + 1);
}

// The view shows local pictures by file address only.
std::wstring FileUrl(const fs::path& file) { return L"file://" + file.wstring(); }

std::wstring MmText(const decimal& d) {
  std::wstring t = d.ToWString(4);
  // Zeros are trimmed only behind a decimal point, so 100 is not cut down to 1. With a point,
  // 76.2000 becomes 76.2 and 100.0000 becomes 100.
  if (t.find(L'.') == std::wstring::npos) return t;
  while (!t.empty() && t.back() == L'0') t.pop_back();
  if (!t.empty() && t.back() == L'.') t.pop_back();
  return t;
}

// Empty text and values that are not finite count as 0, so a template without a paper size still
// loads.
decimal DecimalOf(const std::wstring& text) {
  decimal d(text.empty() ? L"0" : text.c_str());
  return d.IsFinite() ? d : decimal(0);
}

void SetLocation(const element& p, int location) {
  // Location 5 gives "center center". Outside 1 to 9 the null takes the inline style away, so the
  // position falls back to the page's style sheet.
  const wchar_t* pos = location >= 1 && location <= 9 ? kLocations[location] : nullptr;
  p.set_style_attribute(L"foreground-position", pos);
}

// The picture address is derived from encoding, scale, notext and range, so code that changes one
// of these attributes must call this afterwards. The location is not part of it.
void SetPreview(const element& p) {
  const std::wstring addr =
      WaybillBarcodePreview(p.get_attribute_int(L"encoding", 0), p.get_attribute(L"scale", L""),
                            p.get_attribute_int(L"notext", 0), p.get_attribute_int(L"range", 0));
  p.set_attribute(L"src", addr);
  p.set_style_attribute(L"foreground-image", (L"url(" + addr + L")").c_str());
}

// A picture element may only load what a template may carry.
void ShowPictureSource(const element& pic, const std::wstring& src) {
  // A refused address leaves an empty src; the element itself stays, so the sprite keeps its place
  // in the layout.
  pic.set_attribute(L"src", IsWaybillPictureSource(src) ? src : std::wstring());
}

// An empty setting and a failed read both give the default, so neither stops a picture from being
// dropped or the help page from opening.
std::wstring SysText(const char* key, const wchar_t* def) {
  try {
    const std::string v = BasicTools::GetSysConfig(key);
    if (!v.empty()) return qv::Utf8ToWide(v);
  } catch (const std::exception&) {
  }
  return def;
}

// Callers run this on their own session before guard.Commit(), so the log row is committed
// together with the change it describes, and an exception here keeps that commit from being
// reached.
void WriteLogRow(soci::session& s, const std::wstring& events) {
  // the column holds 255 characters: a long field list must not fail the save it logs
  std::wstring module = kLogModule, e = events.substr(0, 255);
  int uid = BasicTools::GetCurrentUserId();
  RunSql(s, kLogSql), soci::use(module, "Module"), soci::use(e, "Events"), soci::use(uid, "uid");
}

}  // namespace

const WindowClassRegistration& CListDesignWindow::Registration() {
  static const WindowClassRegistration r{"listdesign", "CListDesignWindow", L"/setting/listdesign.html",
                                         L"物流单设计", 1000, 700, 0x928C0000, 0x928C0000, 0};
  return r;
}

// Timer callbacks hold a weak pointer to this cell instead of the window itself. Once the window
// is destroyed the pointer no longer locks and the callback ends without touching it.
CListDesignWindow::CListDesignWindow() : alive_(std::make_shared<CListDesignWindow*>(this)) {}

CListDesignWindow::~CListDesignWindow() { alive_.reset(); }

// A saved template names its picture without a folder; LoadTemplate joins that name to this
// folder, so the file has to be present here on a workstation for the background to show.
std::wstring CListDesignWindow::PictureFolder() {
  return (fs::path(qv::WideToUtf8(win::GetProgramFolder())) / "images" / "express").wstring();
}

int CListDesignWindow::ParamInt(const char* key) const {
  return params_ ? TemplateIntOf(params_->get_item(key)) : 0;
}

// Numbers come back as their text, and other types as an empty string, so an opener may pass a
// value such as the page size in either form.
std::wstring CListDesignWindow::ParamText(const char* key) const {
  if (!params_) return {};
  const json::value v = params_->get_item(key);
  return v.is_string() ? v.get_chars() : (v.is_number() ? v.to_string() : std::wstring());
}

element CListDesignWindow::Background() const {
  // Only a direct child of the panel is the background; picture sprites also contain a picture
  // element, one level deeper.
  return panel_ ? panel_.find_first(L":root > picture") : element();
}

// Looks the uid up anew on each call, because the sprite may have been deleted or the panel
// rebuilt since it had the focus. The result is then empty, which the toolbar handlers take as
// nothing selected.
element CListDesignWindow::Current() const {
  if (!current_ || !panel_ || !panel_.document()) return {};
  element el = panel_.document()->GetElementByUID(current_);
  return el && el.is_connected() && el.is_inside(panel_) ? el : element();
}

void CListDesignWindow::OnCreate(void* param) {
  CBaseWindow::OnCreate(param);
  // This stays the opener's object: SaveTemplate puts bill_style and addinfotemplate into it as
  // results, so it has to live at least as long as the window.
  params_ = static_cast<json::value*>(param);
  panel_ = FindCtrl(this, "#panel");
  if (!params_ || !params_->is_map()) return;
  logisticId_ = ParamInt("logistic_id");
  addOnMode_ = ParamInt("b_add_goods_info") == 1;
  if (element body = FindCtrl(this, "body")) body.set_attribute(L"nomaxtr", addOnMode_ ? nullptr : L"true");
  LoadTemplate();
  if (addOnMode_) {
    // The add-on page takes its paper, picture and printer from the parent template, so these
    // controls are hidden and the printer list below is not filled.
    for (const char* id : {"#btn_selbgimg", "#btn_setpage", "#div_printer", "#btn_template_reset",
                           "#btn_template_download", "#btn_import", "#btn_export", "#div_separeate",
                           "#div_spec_separeate", "#baddgoodsinfo", "#btn_designgoodsinfo"})
      if (element e = FindCtrl(this, id)) e.set_style_attribute(L"display", L"none");
    return;
  }
  std::vector<std::wstring> printers;
  EnumPrinterNames(&printers);
  element sel = FindCtrl(this, "#sel_default_printer");
  if (sel && sel.document())
    for (const std::wstring& n : printers) {
      element o = element::create(*sel.document(), L"option", n);
      o.set_attribute(L"value", n);
      sel.append(o);
    }
  try {
    // The printer choice belongs to the workstation and not to the template. Company 12 uses the
    // key logistic_12_printer, and SaveTemplate must build the same one.
    std::string key = "logistic_" + std::to_string(logisticId_) + "_printer", v;
    soci::indicator ind = soci::i_null;
    soci::session& s = LocalConfigSession();
    s << "select value from config where key=?", soci::use(key), soci::into(v, ind);
    if (s.got_data() && ind == soci::i_ok && !v.empty() && sel) sel.set_value(json::value(qv::Utf8ToWide(v)));
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
  }
}

void CListDesignWindow::EmptyPanel() {
  if (!panel_ || !panel_.document()) return;
  // The background picture goes with the sprites, so a new one is appended for Background() to
  // find. The remembered uid is dropped because its element no longer exists.
  panel_.clear_children();
  element pic = element::create(*panel_.document(), L"picture");
  pic.set_attribute(L"nopreview", L"");
  panel_.append(pic);
  current_ = 0;
  frameW_ = frameH_ = 0;
}

void CListDesignWindow::ReloadTemplate() {
  EmptyPanel();
  // LoadTemplate sets the add-on content only when the stored template has some. Without clearing
  // it here, the old add-on would survive a reset or an import that brings none.
  addInfo_ = json::value();
  hasAddInfo_ = false;
  LoadTemplate();
}

// Fills the page from either source: the parent's json in add-on mode, otherwise the database row.
// Both paths must set the page size, the frame size and the sprite list before the common steps at
// the end.
void CListDesignWindow::LoadTemplate() {
  if (logisticId_ == 0 || !panel_) return;
  const std::wstring style = ParamText("bill_style");
  if (!style.empty())
    if (element bg = Background()) bg.set_attribute(L"src", FileUrl(fs::path(PictureFolder()) / BaseName(style)));
  std::wstring text;
  if (addOnMode_) {
    text = ParamText("template");
    SetTitle((L"货品详情页设计-" + ParamText("logisticname")).c_str());
  } else {
    try {
      std::string name, data;
      soci::indicator ni = soci::i_null, di = soci::i_null;
      // Both queries name their parameter LogisticID, but for a named template the value bound to
      // it is the template id.
      int id = IsDefault() ? logisticId_ : ParamInt("template_id");
      soci::session& s = *CreateDbConnection();
      RunSql(s, IsDefault() ? "SELECT LogisticName,BillData FROM g_cfg_logisticlist WHERE LogisticID=:LogisticID"
                            : "SELECT TemplateName,BillData FROM g_cfg_logistictemplate WHERE TemplateID=:LogisticID"),
          soci::use(id, "LogisticID"), soci::into(name, ni), soci::into(data, di);
      if (ni == soci::i_ok) name_ = qv::Utf8ToWide(name);
      if (di == soci::i_ok) text = qv::Utf8ToWide(data);
    } catch (const std::exception&) {
      ShowMessage(false, L"网络错误，请重试", hwnd());
    }
    SetTitle((L"单据设计-" + name_).c_str());
  }
  // Text that does not parse is replaced by an empty map, so the window opens with a blank page
  // instead of failing.
  const json::value map = ParseWaybillTemplateValue(text).value_or(json::value::make_map());
  std::vector<WaybillSprite> sprites;
  if (addOnMode_) {
    // the parent hands the add-on page as {"addinfo": map}
    const json::value add = map.get_item("addinfo");
    const WaybillAddInfo a = ReadWaybillAddInfo(add.is_map() ? add : json::value::make_map());
    pageWidth_ = DecimalOf(ParamText("page_width"));
    pageHeight_ = DecimalOf(ParamText("page_height"));
    frameW_ = ParamInt("width");
    frameH_ = ParamInt("height");
    // Zero is skipped here and in the lines below, so the page keeps whatever its controls show by
    // themselves.
    if (a.gtrMaxCount) SetCtrlInt(this, "#edt_maxtr", a.gtrMaxCount);
    if (a.borderPos) SetCtrlBool(this, "#borderpos", true);
    if (a.gBeginNum) SetCtrlInt(this, "#edt_beginnum", a.gBeginNum);
    if (a.gBeyondCnt) SetCtrlInt(this, "#edt_beyondcount", a.gBeyondCnt);
    if (a.useTradeGoodsRemark) SetCtrlBool(this, "#usetradegoodsremark", true);
    LoadGoodsFields(static_cast<unsigned>(a.goodsFields), a.gFieldsStr);
    sprites = a.sprites;
  } else {
    const WaybillTemplate t = ReadWaybillTemplate(map);
    const json::value add = map.get_item("addinfo");
    if (add.is_map()) {
      // Wrapped under "addinfo" again because DesignAddInfo sends this object as the child's
      // template text, and the child looks for its content under that key.
      json::value kept = json::value::make_map();
      kept.set_item("addinfo", add);
      addInfo_ = kept;
      hasAddInfo_ = true;
    }
    SetCtrlText(this, "#edt_separate_word", t.separateWord);
    SetCtrlText(this, "#edt_spec_separate_word", t.specSeparateWord);
    if (t.useTradeGoodsRemark == 1) SetCtrlBool(this, "#usetradegoodsremark", true);
    pageWidth_ = DecimalOf(t.pageWidth);
    pageHeight_ = DecimalOf(t.pageHeight);
    frameW_ = t.width;
    frameH_ = t.height;
    LoadGoodsFields(static_cast<unsigned>(t.goodsFields), t.gFieldsStr);
    sprites = t.sprites;
  }
  // The frame size must be set by now: it sizes the page here, and LoadSprites multiplies the
  // stored fractions by it.
  SizePage();
  LoadSprites(sprites);
  SetCtrlBool(this, "#baddgoodsinfo", hasAddInfo_);
  if (element b = FindCtrl(this, "#btn_designgoodsinfo"))
    b.set_style_attribute(L"display", hasAddInfo_ && !addOnMode_ ? L"inline-block" : L"none");
}

void CListDesignWindow::SizePage() {
  // the page is the paper form: the size it was designed at, else a waybill's usual
  const int w = frameW_ > 2 ? frameW_ : kDefaultPageW, h = frameH_ > 2 ? frameH_ : kDefaultPageH;
  for (const element& e : {panel_, Background()}) {
    if (!e) continue;
    // SaveTemplate stores the border box, while the style width leaves the frame out, hence the
    // subtraction: 760 is set as 758px. A stored size of 2 or less would leave nothing and is
    // replaced by the default above.
    e.set_style_attribute(L"width", Px(w - 2).c_str());
    e.set_style_attribute(L"height", Px(h - 2).c_str());
  }
}

// Reads two forms of the setting. With a name list, the options are rebuilt in its order and bit i
// belongs to the i-th name: "Barcode,SellCount" with mask 2 checks SellCount. Without one, the
// page's own options stay and the bits follow kGoodsFieldNames.
void CListDesignWindow::LoadGoodsFields(unsigned mask, const std::wstring& names) {
  element list = FindCtrl(this, "#goods_fields");
  if (!list || !list.document()) return;
  if (!names.empty()) {
    list.clear_children();
    std::vector<std::wstring> split = SplitCommaList(names);
    // A list of eleven names has no price and total columns. They are added at positions 11 and
    // 12, where a mask stored with eleven names has no bits, so they appear unchecked.
    if (split.size() == 11) split.insert(split.end(), {L"SellPrice", L"SellTotal"});
    for (size_t i = 0; i < split.size(); ++i) {
      element o = element::create(*list.document(), L"option", GoodsColumnCaption(split[i]));
      o.set_attribute(L"value", split[i]);
      o.set_attribute(L"class", L"canmove");
      list.append(o);
      // Shifting a 32-bit value by 32 or more is undefined, so columns past the 32nd are listed
      // but left unchecked.
      if (i < 32 && (mask & (1u << i))) o.set_state(htmlayout::STATE_CHECKED);
    }
    return;
  }
  // The options already on the page may be checked, so a clear bit has to uncheck its option
  // explicitly.
  for (unsigned bit = 0; bit < 11; ++bit) {
    element o = list.find_first(L"option[value=" + htmlayout::dom::QuoteSelectorValue(kGoodsFieldNames[bit]) + L"]");
    if (!o) continue;
    if (mask & (1u << bit))
      o.set_state(htmlayout::STATE_CHECKED);
    else
      o.set_state(0, htmlayout::STATE_CHECKED);
  }
}

// Counterpart of LoadGoodsFields: the names are written in the order shown, and a bit is the
// position in that order, so the mask is meaningless without the names stored beside it.
void CListDesignWindow::StoreGoodsFields(int* mask, std::wstring* names) const {
  *mask = 0;
  names->clear();
  element list = FindCtrl(this, "#goods_fields");
  if (!list) return;
  int i = 0;
  for (const element& o : list.select_all(L"option")) {
    // Stops one bit earlier than the loader because the mask is a signed int. A column at index 31
    // or later keeps its place in the names, but its check mark is not stored.
    if (i < 31 && o.get_state(htmlayout::STATE_CHECKED)) *mask |= 1 << i;
    *names += (i ? L"," : L"") + o.get_attribute(L"value", L"");
    ++i;
  }
}

void CListDesignWindow::LoadSprites(const std::vector<WaybillSprite>& sprites) {
  if (!panel_ || !panel_.document()) return;
  htmlayout::Document& doc = *panel_.document();
  const double W = frameW_, H = frameH_;
  // Cuts toward zero, so positions come out as whole pixels: a left of 0.33 on a 760 wide frame is
  // 250.8 and becomes 250.
  auto px = [](double v) { return static_cast<int>(std::trunc(v)); };
  for (const WaybillSprite& s : sprites) {
    // built as the hidden template sprite is, child by child: a copy would keep the
    // template's laid-out box
    element sp = element::create(doc, L"div");
    sp.set_attribute(L"class", L"sprite");
    panel_.append(sp);
    for (int i = 0; i < 8; ++i) sp.append(element::create(doc, L"div"));
    element indent = element::create(doc, L"div");
    indent.set_attribute(L"class", L"indent");
    sp.append(indent);
    sp.append(element::create(doc, L"p"));
    sp.set_attribute(L"tabindex", L"0");
    sp.set_style_attribute(L"left", Px(px(s.left * W)).c_str());
    sp.set_style_attribute(L"top", Px(px(s.top * H)).c_str());
    // The stored width spans the border box and xoff is the part outside the content, while the
    // style sets the content width. With a 760 wide frame, 0.2 gives 152, an xoff of 0.0125 gives
    // 9.5 cut to 9, and the style becomes 143px.
    sp.set_style_attribute(L"width", Px(px(s.width * W) - px(s.xoff * W)).c_str());
    sp.set_style_attribute(L"height", Px(px(s.height * H) - px(s.yoff * H)).c_str());
    element p = sp.find_first(L":root > p");
    if (s.barcode && p) {
      p.set_attribute(L"barcode", L"");
      if (s.encoding >= 1) p.set_attribute(L"encoding", std::to_wstring(s.encoding));
      p.set_attribute(L"location", std::to_wstring(s.location));
      SetLocation(p, s.location);
      const decimal scale(s.scale.c_str());
      // A scale that is not a positive number is left off, so the preview is asked for without one
      // and BuildSprites does not read it back.
      if (scale.IsFinite() && scale > decimal(0)) p.set_attribute(L"scale", s.scale);
      if (s.notext >= 1) p.set_attribute(L"notext", std::to_wstring(s.notext));
      if (s.range >= 1) p.set_attribute(L"range", std::to_wstring(s.range));
      // Comes after the attributes above because the preview address is made from them.
      SetPreview(p);
    }
    if (p) {
      // For a static picture desc holds the address of the image, so it is not shown as text; the
      // picture element created below receives it.
      if (!SameNoCase(s.field, L"StaticPicture")) p.set_text(s.desc);
      p.set_attribute(L"field", s.field);
    }
    // The double-click entry in HandleEvent matches only sprites with this attribute, which keeps
    // the text of data fields from being edited in place.
    if (SameNoCase(s.field, L"StaticText")) sp.set_attribute(L"editable", L"");
    if (IsPicture(s.field) && p && sp.document()) {
      // The paragraph has to go: BuildSprites looks for a paragraph before a picture and would
      // save the sprite as text. The variable is not used again for such a sprite, since its field
      // cannot be Line as well.
      p.destroy();
      element pic = element::create(*sp.document(), L"picture");
      ShowPictureSource(pic, s.desc);
      pic.set_attribute(L"field", s.field);
      pic.set_attribute(L"nopreview", L"");
      sp.append(pic);
    }
    if (SameNoCase(s.field, L"Line")) {
      if (p) p.set_style_attribute(L"background-color", L"black");
      sp.set_attribute(L"class", L"sprite line");
    }
    if (element ind = sp.find_first(L":root > .indent")) {
      ind.set_style_attribute(L"width", Px(px(s.indent * W)).c_str());
      ind.set_style_attribute(L"height", Px(px(s.indenty * H)).c_str());
    }
    // The text styles are set only when the template asks for them, because BuildSprites takes a
    // declared weight, decoration or font style as switched on, whatever its value.
    if (!s.size.empty()) sp.set_style_attribute(L"font-size", s.size.c_str());
    if (s.bold) sp.set_style_attribute(L"font-weight", L"bold");
    if (s.underline) sp.set_style_attribute(L"text-decoration", L"underline");
    if (s.italic) sp.set_style_attribute(L"font-style", L"italic");
    if (!s.fontFamily.empty()) sp.set_style_attribute(L"font-family", s.fontFamily.c_str());
  }
}

// Measures the sprites into fractions of the frame. Returns false only when the user declines to
// go on without the sprites outside the page; the caller must then save nothing, as the list may
// be partly filled.
bool CListDesignWindow::BuildSprites(std::vector<WaybillSprite>* out) {
  const htmlayout::Rect frame = panel_.get_box(htmlayout::BORDER_BOX, htmlayout::DOCUMENT_COORDS);
  // measured from where a sprite's left and top count from, so a layout saved and
  // opened again stays where it was instead of moving by the panel's frame each time
  const htmlayout::Rect page = panel_.get_box(htmlayout::PADDING_BOX, htmlayout::DOCUMENT_COORDS);
  const double W = frame.width(), H = frame.height();
  bool asked = false;
  for (const element& sp : panel_.select_all(L":root > .sprite")) {
    const htmlayout::Rect b = sp.get_box(htmlayout::BORDER_BOX, htmlayout::DOCUMENT_COORDS);
    const htmlayout::Rect c = sp.get_box(htmlayout::CONTENT_BOX, htmlayout::DOCUMENT_COORDS);
    const int l = b.left - page.left, t = b.top - page.top, r = b.right - page.left, bt = b.bottom - page.top;
    // Only a start left of or above the page drops a sprite. One that runs over the right or
    // bottom edge is kept, with fractions that add up to more than 1.
    if (t < 0 || l < 0) {
      if (!asked) {
        if (!AskYesNo(L"雀洛管理系统", hwnd(), L"存在图片外模块,将不会保存图片外的模块,是否继续？")) return false;
        // Asked once per call; after a yes, further sprites outside the page are skipped silently.
        asked = true;
      }
      continue;
    }
    WaybillSprite s;
    s.left = l / W;
    s.top = t / H;
    s.width = (r - l) / W;
    s.height = (bt - t) / H;
    // Doubles the right side's padding and border, which takes both sides as equal: a border box
    // ending at 200 with content ending at 196 gives 8 pixels. LoadSprites takes this off the
    // width again.
    s.xoff = 2.0 * (b.right - c.right) / W;
    s.yoff = 2.0 * (b.bottom - c.bottom) / H;
    s.fontFamily = sp.get_declared_style(L"font-family");
    element p = sp.find_first(L":root > p");
    element pic = sp.find_first(L":root > picture");
    if (p) {
      s.desc = p.text();
      s.field = p.get_attribute(L"field", L"");
    } else if (pic) {
      s.desc = pic.get_attribute(L"src", L"");
      s.field = pic.get_attribute(L"field", L"");
    }
    if (p && p.has_attribute(L"barcode")) {
      s.barcode = true;
      // Runs before the attributes are read, so that the values set on the element override the
      // ones it fills in.
      ApplyFixedBarcodeValues(s);
      const std::wstring scale = p.get_attribute(L"scale", L"");
      const decimal d(scale.empty() ? L"0" : scale.c_str());
      if (d.IsFinite() && d > decimal(0)) s.scale = MmText(d);
      for (auto [name, slot] : {std::pair{L"encoding", &s.encoding}, std::pair{L"location", &s.location},
                                std::pair{L"range", &s.range}, std::pair{L"notext", &s.notext}}) {
        const int v = p.get_attribute_int(name, 0);
        // A missing or zero attribute leaves the value that is already in the sprite.
        if (v > 0) *slot = v;
      }
    }
    if (element ind = sp.find_first(L":root > .indent")) {
      const htmlayout::Rect ib = ind.get_box(htmlayout::CONTENT_BOX, htmlayout::DOCUMENT_COORDS);
      s.indent = ib.width() / W;
      s.indenty = ib.height() / H;
    }
    const std::wstring size = sp.get_declared_style(L"font-size");
    bool isDefault = true;
    const std::wstring option = FontSizeToOptionValue(size.empty() ? nullptr : size.c_str(), &isDefault);
    // The first two characters of the option value are dropped and the rest gets the unit. A
    // default size is left empty, so the sprite follows the page's style when it is opened again.
    if (!isDefault && option.size() > 2) s.size = option.substr(2) + L"pt";
    s.bold = !sp.get_declared_style(L"font-weight").empty();
    s.underline = !sp.get_declared_style(L"text-decoration").empty();
    s.italic = !sp.get_declared_style(L"font-style").empty();
    out->push_back(std::move(s));
  }
  return true;
}

std::wstring CListDesignWindow::LogRowEvents(const wchar_t* prefix, const std::wstring& text) const {
  return WaybillTemplateLogEvents(prefix, logisticId_, IsDefault(), ParamInt("template_id"), text);
}

// Ends in one of two ways: the add-on page is handed back to the parent as json with no database
// write, while a template is written to the database and logged. Both measure the panel as it is
// displayed, so the window must still be laid out.
void CListDesignWindow::SaveTemplate() {
  if (!panel_) return;
  std::wstring pictureName;
  if (!addOnMode_) {
    const std::wstring src = Background() ? Background().get_attribute(L"src", L"") : L"";
    if (src.empty()) {
      ShowMessage(false, L"请先设置打印模板", hwnd());
      return;
    }
    pictureName = BaseName(src);
    if (params_) params_->set_item("bill_style", json::value(pictureName));
  }
  // A page without sprites closes with 1 and writes nothing, so the stored layout stays as it was.
  if (panel_.select_all(L":root > .sprite").empty()) {
    CloseWithResult(this, 1);
    return;
  }
  std::vector<WaybillSprite> sprites;
  if (!BuildSprites(&sprites)) return;
  // The same box that BuildSprites divides by. Storing another one would scale the sprites
  // differently when the template is opened again.
  const htmlayout::Rect page = panel_.get_box(htmlayout::BORDER_BOX, htmlayout::DOCUMENT_COORDS);
  int mask = 0;
  std::wstring names;
  StoreGoodsFields(&mask, &names);
  if (addOnMode_) {
    WaybillAddInfo a;
    a.goodsFields = mask;
    a.gFieldsStr = names;
    a.gtrMaxCount = GetCtrlInt(this, "#edt_maxtr", 0);
    a.borderPos = GetCtrlInt(this, "#borderpos", 0);
    a.gBeginNum = GetCtrlInt(this, "#edt_beginnum", 0);
    a.gBeyondCnt = GetCtrlInt(this, "#edt_beyondcount", 0);
    a.useTradeGoodsRemark = GetCtrlInt(this, "#usetradegoodsremark", 0);
    a.sprites = std::move(sprites);
    json::value wrap = json::value::make_map();
    wrap.set_item("addinfo", WriteWaybillAddInfo(a));
    // The parent receives this as text and stores it as part of its own template on its next save.
    if (params_) params_->set_item("addinfotemplate", json::value(wrap.to_string(json::CVT_JSON_LITERAL)));
    CloseWithResult(this, 1);
    return;
  }
  WaybillTemplate t;
  t.width = page.width();
  t.height = page.height();
  t.pageWidth = MmText(pageWidth_);
  t.pageHeight = MmText(pageHeight_);
  t.goodsFields = mask;
  t.gFieldsStr = names;
  t.sprites = std::move(sprites);
  t.separateWord = GetCtrlText(this, "#edt_separate_word");
  t.specSeparateWord = GetCtrlText(this, "#edt_spec_separate_word");
  t.useTradeGoodsRemark = GetCtrlInt(this, "#usetradegoodsremark", 0);
  // An unticked box leaves the add-on out of the saved template, while addInfo_ keeps it for as
  // long as the window is open.
  if (GetCtrlBool(this, "#baddgoodsinfo") && hasAddInfo_) {
    const json::value add = addInfo_.get_item("addinfo");
    if (add.is_map()) t.addInfo = ReadWaybillAddInfo(add);
  }
  const std::wstring text = WriteWaybillTemplate(t);
  try {
    soci::session& s = *CreateDbConnection();
    // The layout, the picture name and the log row share one transaction, so an error in one of
    // them leaves none committed.
    CTransactionGuard guard(&s);
    std::wstring data = text, style = pictureName;
    int templateId = ParamInt("template_id");
    if (IsDefault()) {
      RunSql(s, "UPDATE g_cfg_logisticlist SET billdata=:value WHERE LogisticID=:key"), soci::use(data, "value"),
          soci::use(logisticId_, "key");
      // the company's picture goes with its layout, so the two never disagree
      RunSql(s, "UPDATE g_cfg_logisticlist SET BillStyle=:BillStyle WHERE LogisticID=:LogisticID;"),
          soci::use(style, "BillStyle"), soci::use(logisticId_, "LogisticID");
    } else {
      // Creates the row when this template id has none yet, so the picture update that follows has
      // a row to change.
      RunSql(s,
             " INSERT INTO g_cfg_logistictemplate (BillData,LogisticID,TemplateID) VALUES (:BillData ,:LogisticID,"
             ":TemplateID)  ON DUPLICATE KEY  UPDATE BillData=values(BillData);"),
          soci::use(data, "BillData"), soci::use(logisticId_, "LogisticID"), soci::use(templateId, "TemplateID");
      RunSql(s, "UPDATE g_cfg_logistictemplate SET BillStyle=:value WHERE TemplateID=:key"),
          soci::use(style, "value"), soci::use(templateId, "key");
    }
    WriteLogRow(s, LogRowEvents(L"保存物流单模板：", text));
    guard.Commit();
  } catch (const std::exception& e) {
    ShowMessage(true, db::ErrorMessageW(e), hwnd());
    return;
  }
  // The local config is separate from the server's database and cannot join its transaction. The
  // template is committed by now, so a failure here is only reported and the window still closes
  // as saved.
  try {
    std::string key = "logistic_" + std::to_string(logisticId_) + "_printer";
    std::string value = qv::WideToUtf8(GetCtrlText(this, "#sel_default_printer"));
    LocalConfigSession() << "insert or replace into config(key,value)  values(?,?)", soci::use(key),
        soci::use(value);
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
  }
  CloseWithResult(this, 1);
}

bool CListDesignWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CListDesignWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_MOUSE, "#tools .sprite", MOUSE_DOWN, &W::OnPalettePress),
      QV_EVENT(HANDLE_MOUSE, "#tools .sprite", MOUSE_UP, &W::OnPaletteRelease),
      QV_EVENT(HANDLE_MOUSE, "#panel", DROP, &W::DropSprite),
      QV_EVENT(HANDLE_KEY, "#panel", KEY_DOWN | SINKING, &W::OnPanelKey),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::SaveTemplate),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_selbgimg", BUTTON_CLICK, &W::SelectBackground),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_setpage", BUTTON_CLICK, &W::OnPageSize),
      QV_EVENT(HANDLE_FOCUS, "#panel > div.sprite", FOCUS_GOT | SINKING, &W::RefreshToolbar),
      QV_EVENT(HANDLE_MOUSE, "#panel > div.sprite[editable]", MOUSE_DCLICK, &W::EditStaticText),
      QV_EVENT(HANDLE_FOCUS, "#panel > div.sprite > p[editing]", FOCUS_LOST, &W::EndTextEdit),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_font_size", SELECT_SELECTION_CHANGED, &W::OnFontSize),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_bold", BUTTON_CLICK, &W::OnBold),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_underline", BUTTON_CLICK, &W::OnUnderline),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_italic", BUTTON_CLICK, &W::OnItalic),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_template_reset", BUTTON_CLICK, &W::ResetTemplate),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#barcode_scale", BUTTON_CLICK, &W::OnBarcodeScale),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_settingpicture", BUTTON_CLICK, &W::OnPictureAddress),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#qvx_settingbarcode", SELECT_SELECTION_CHANGED, &W::OnBarcodeEncoding),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#qvx_settingbarcode_location", SELECT_SELECTION_CHANGED,
               &W::OnBarcodeLocation),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#qvx_settingrange", SELECT_SELECTION_CHANGED, &W::OnBarcodeRange),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#qvx_settingnotext", SELECT_SELECTION_CHANGED, &W::OnBarcodeNoText),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_import", BUTTON_CLICK, &W::ImportTemplate),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::ExportTemplate),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_font_type", SELECT_SELECTION_CHANGED, &W::OnFontType),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_verify", BUTTON_CLICK, &W::VerifyTemplate),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#baddgoodsinfo", BUTTON_STATE_CHANGED, &W::OnAddGoodsInfo),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_designgoodsinfo", BUTTON_CLICK, &W::DesignAddInfo),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_template_download", BUTTON_CLICK, &W::OnHelpPage),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_cancel", BUTTON_CLICK, &W::OnCancel),
      QV_EVENT(HANDLE_MOUSE, "#tools_switch", MOUSE_CLICK, &W::OnToolsSwitch),
      {},
  };
  // Recorded before the event is dispatched, so the point is up to date when DropSprite reads it.
  // The event is not consumed here.
  if (group == HANDLE_MOUSE && prm) {
    // the drop itself tells where the copy went, not where the pointer was let go
    auto* p = static_cast<MOUSE_PARAMS*>(prm);
    if (p->dragging && (p->cmd == MOUSE_MOVE || p->cmd == MOUSE_UP)) dropPoint_ = p->pos_document;
  }
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

bool CListDesignWindow::OnPalettePress(const element& he, void* prm) {
  auto* p = static_cast<htmlayout::MOUSE_PARAMS*>(prm);
  // Mouse events pass down to the target first and then bubble up; acting on the second pass alone
  // avoids handling one press twice.
  if (!p || (p->cmd & htmlayout::SINKING)) return false;
  element entry = p->target ? p->target.find_nearest_parent(L"#tools .sprite") : element();
  if (!entry) return false;
  const htmlayout::Rect r = entry.get_box(htmlayout::BORDER_BOX, htmlayout::DOCUMENT_COORDS);
  // Remembers where inside the entry it was gripped, so that the dropped copy lands the same way
  // under the pointer: a press at 52 on an entry starting at 40 gives 12.
  grabX_ = p->pos_document.x - r.left;
  grabY_ = p->pos_document.y - r.top;
  (void)he;
  return false;
}

// A release without a drag counts as a click. On the goods entry it opens or closes the list of
// goods columns; other entries ignore it.
bool CListDesignWindow::OnPaletteRelease(const element&, void* prm) {
  auto* p = static_cast<htmlayout::MOUSE_PARAMS*>(prm);
  if (!p || (p->cmd & htmlayout::SINKING) || p->dragging) return false;
  element entry = p->target ? p->target.find_nearest_parent(L"#tools .sprite") : element();
  if (!entry || !entry.find_first(L":root > p[field=GoodsInfo]")) return false;
  if (element box = FindCtrl(this, "#goods_fields_box")) {
    const bool shown = box.has_attribute(L"shown");
    box.set_attribute(L"shown", shown ? nullptr : L"");
    if (!shown) {
      // where the entry shows: the palette group scrolls, the popup does not. A view
      // that keeps a group's scrolling to itself leaves the entry's place unknown, so
      // the list goes no lower than the group's bottom, still below the entry in sight.
      const htmlayout::Rect r = entry.get_box(htmlayout::BORDER_BOX, htmlayout::ROOT_COORDS);
      element group = entry.find_nearest_parent(L"fieldset");
      const int groupBottom =
          group ? group.get_box(htmlayout::BORDER_BOX, htmlayout::ROOT_COORDS).bottom : r.bottom;
      box.set_style_attribute(L"left", Px(r.left).c_str());
      box.set_style_attribute(L"top", Px(std::min(r.bottom, groupBottom)).c_str());
    }
  }
  return false;
}

// Finishes the copy that the drag placed into the panel, giving it the same attributes and
// elements that LoadSprites gives a stored sprite, so that BuildSprites can read both alike.
bool CListDesignWindow::DropSprite(const element&, void* prm) {
  auto* p = static_cast<htmlayout::MOUSE_PARAMS*>(prm);
  element sp = p ? p->target : element();
  if (!sp || !sp.test(L".sprite") || sp.parent() != panel_ || (p->cmd & htmlayout::SINKING)) return false;
  const htmlayout::Rect pr = panel_.get_box(htmlayout::BORDER_BOX, htmlayout::DOCUMENT_COORDS);
  sp.set_attribute(L"tabindex", L"0");
  // Turns the document point into one relative to the panel: dropped at 300, gripped at 12, with
  // the panel at 100, the left becomes 300 - 12 - 100 - 3 = 185px.
  sp.set_style_attribute(L"left", Px(dropPoint_.x - grabX_ - pr.left - 3).c_str());
  sp.set_style_attribute(L"top", Px(dropPoint_.y - grabY_ - pr.top - 5).c_str());
  sp.remove_attribute(L"title");
  element para = sp.find_first(L":root > p");
  const std::wstring field = para ? para.get_attribute(L"field", L"") : L"";
  const wchar_t* desc = sp.get_attribute(L"desc");
  // The palette entry shows a caption; its desc attribute, when there is one, holds the text the
  // sprite carries on the page.
  if (desc && para) para.set_text(desc);
  if (field == L"Line" && para) {
    para.set_text(L"");
    para.set_style_attribute(L"background-color", L"black");
  }
  if (field == L"StaticText") sp.set_attribute(L"editable", L"");
  if (IsPicture(field) && para && sp.document()) {
    para.destroy();
    element pic = element::create(*sp.document(), L"picture");
    ShowPictureSource(pic, SysText("waybill_default_picture", kDefaultPicture));
    pic.set_attribute(L"field", field);
    pic.set_attribute(L"nopreview", L"");
    sp.append(pic);
  }
  for (const element& hovered : FindCtrl(this, "#tools").select_all(L".sprite:hover"))
    hovered.set_state(0, htmlayout::STATE_HOVER);
  // The focus event runs RefreshToolbar, which makes the new sprite the current one, so toolbar
  // buttons apply to it at once.
  sp.set_focus();
  return true;
}

bool CListDesignWindow::OnPanelKey(const element&, void* prm) {
  auto* p = static_cast<htmlayout::KEY_PARAMS*>(prm);
  if (!p || p->key_code != kVkDelete || !panel_) return false;
  element focused = FindCtrl(this, "#panel > .sprite:focus");
  // a static text being edited keeps Delete for its text
  if (focused && !(p->target && p->target != focused && p->target.is_inside(focused))) focused.destroy();
  return false;
}

bool CListDesignWindow::RefreshToolbar(const element& el, void*) {
  // Set by RefocusLater for a single focus event: the toolbar already shows what the user just
  // chose and is not to be filled again.
  if (suppress_) {
    suppress_ = false;
    return false;
  }
  // A uid is kept instead of the element, so a deleted sprite is detected on the next lookup and
  // not held on to.
  current_ = el.uid();
  ShowDeclaredTextStyle(this, el);
  const std::wstring font = el.get_declared_style(L"font-family");
  if (element sel = FindCtrl(this, "#sel_font_type"); sel && !font.empty()) sel.set_value(json::value(font));
  element p = el.find_first(L":root > p");
  if (p && p.has_attribute(L"barcode")) {
    SetCtrlText(this, "#qvx_settingbarcode", std::to_wstring(p.get_attribute_int(L"encoding", 0)));
    SetCtrlText(this, "#qvx_settingbarcode_location", std::to_wstring(p.get_attribute_int(L"location", 0)));
    SetCtrlText(this, "#qvx_settingrange", std::to_wstring(p.get_attribute_int(L"range", 0)));
    SetCtrlText(this, "#qvx_settingnotext", std::to_wstring(p.get_attribute_int(L"notext", 0)));
  }
  return false;
}

// The text is typed into the sprite's own paragraph, which is a text control only
// while it is being edited: otherwise a click on it grabs the sprite to move it.
bool CListDesignWindow::EditStaticText(const element& sp, void* prm) {
  auto* p = static_cast<htmlayout::MOUSE_PARAMS*>(prm);
  if (!p || (p->cmd & htmlayout::SINKING)) return false;
  element para = sp.find_first(L":root > p");
  // A double-click in text that is already being edited is left to the text control.
  if (!para || para.has_attribute(L"editing")) return false;
  // Set before the focus moves, because this attribute turns the paragraph into a text control,
  // and EndTextEdit is bound to a paragraph that carries it.
  para.set_attribute(L"editing", L"");
  para.set_focus();
  return true;
}

bool CListDesignWindow::EndTextEdit(const element& para, void*) {
  para.remove_attribute(L"editing");
  return false;
}

// Gives the focus back to a sprite after a toolbar action, so that Delete and further changes
// reach it again. With suppress set, the toolbar is not refilled. Only the uid travels into the
// timer, because the sprite may be deleted before it fires.
void CListDesignWindow::RefocusLater(unsigned uid, bool suppress) {
  std::weak_ptr<CListDesignWindow*> alive = alive_;
  SetTimeout(kRefocusDelayMs, [alive, uid, suppress] {
    auto w = alive.lock();
    if (!w) return;
    CListDesignWindow* self = *w;
    const unsigned saved = self->current_;
    // Borrows current_ for a moment so that Current() can apply its checks to this uid, then
    // restores it, as the user may have selected another sprite in the meantime.
    self->current_ = uid;
    element el = self->Current();
    self->current_ = saved;
    if (!el) return;
    // a focus that does not move raises no event, so the flag would swallow the next one
    if (el.get_state(htmlayout::STATE_FOCUS)) {
      if (!suppress) self->RefreshToolbar(el, nullptr);
      return;
    }
    self->suppress_ = suppress;
    el.set_focus();
  });
}

void CListDesignWindow::SetSpriteStyle(const char* control) {
  element el = Current();
  const wchar_t* name = nullptr;
  std::wstring value;
  bool clear = false;
  if (!el || !ToolbarTextStyle(this, control, &name, &value, &clear)) return;
  // Switching a style off removes it instead of setting a neutral value; a declared "normal" would
  // be saved as bold or italic by BuildSprites.
  el.set_style_attribute(name, clear ? nullptr : value.c_str());
  RefocusLater(el.uid(), true);
}

void CListDesignWindow::OnFontType() {
  element el = Current();
  if (el) el.set_style_attribute(L"font-family", GetCtrlText(this, "#sel_font_type").c_str());
}

// Shared by the settings that change the barcode image itself. Sprites without a barcode paragraph
// are ignored, so a selection change with another sprite current does nothing.
void CListDesignWindow::SetBarcodeAttribute(const wchar_t* name, const char* ctrl) {
  element el = Current();
  element p = el ? el.find_first(L":root > p[barcode]") : element();
  if (!p) return;
  p.set_attribute(name, std::to_wstring(GetCtrlInt(this, ctrl, 0)));
  SetPreview(p);
}

// Needs no new preview: the location only moves the image that is already there.
void CListDesignWindow::OnBarcodeLocation() {
  element el = Current();
  element p = el ? el.find_first(L":root > p[barcode]") : element();
  if (!p) return;
  const int v = GetCtrlInt(this, "#qvx_settingbarcode_location", 0);
  p.set_attribute(L"location", std::to_wstring(v));
  SetLocation(p, v);
}

void CListDesignWindow::OnBarcodeScale() {
  element el = Current();
  element p = el ? el.find_first(L":root > p[barcode]") : element();
  if (!p) return;
  const std::wstring current = p.get_attribute(L"scale", L"0.5");
  std::wstring answer;
  if (!PromptText(answer, L"请输入一个能正常打印且正常扫描的条码大小:", hwnd(), L"更改条码大小(推荐0.5或者1)",
                  current.c_str(), 0, L""))
    return;
  answer = Trim(answer);
  // Empty input is replaced by a text that is no number, so the check below rejects it like other
  // unusable input.
  const decimal now(current.c_str()), typed(answer.empty() ? L"x" : answer.c_str());
  if (!typed.IsFinite() || typed <= decimal(0)) return;  // no size to print with
  // Compares as numbers, so typing 0.50 over 0.5 changes nothing.
  if (now.IsFinite() && typed == now) return;
  p.set_attribute(L"scale", answer);
  SetPreview(p);
}

void CListDesignWindow::OnPictureAddress() {
  element el = Current();
  element pic = el ? el.find_first(L":root > picture") : element();
  if (!pic) return;
  const std::wstring current = pic.get_attribute(L"src", L"");
  std::wstring answer;
  if (!PromptText(answer, L"请输入图片地址或链接:", hwnd(), L"更改图片", current.c_str(), 0, L"")) return;
  answer = Trim(answer);
  if (answer.empty()) {
    ShowMessage(false, L"输入为空!", hwnd());
    return;
  }
  if (answer == current) return;
  // A refused address is reported and the present picture stays, unlike ShowPictureSource, which
  // blanks it.
  if (!IsWaybillPictureSource(answer)) {
    ShowMessage(true, kBadWaybillPictureText, hwnd());
    return;
  }
  pic.set_attribute(L"src", answer);
  RefocusLater(el.uid(), false);
}

void CListDesignWindow::OnPageSize() {
  int id = logisticId_, flag = 1;
  // The tuple holds references, so the dialog writes a confirmed size straight into pageWidth_ and
  // pageHeight_; it reaches the database with the next SaveTemplate. The id is a local copy, which
  // keeps logisticId_ out of the dialog's reach.
  PaperSettingRequest request{id, pageWidth_, pageHeight_, flag};
  RunWindowModalByName("BillPageSetting", hwnd(), &request, nullptr);
}

// Takes a picture from any folder, copies it into the program's picture folder when it lies
// elsewhere, and shows that copy as the background.
void CListDesignWindow::SelectBackground() {
  const fs::path folder = fs::path(qv::WideToUtf8(PictureFolder()));
  const std::wstring chosen = ChooseFileToOpen(folder.wstring().c_str(),
                                               L"图片文件 (*.jpg;*.png;*.bmp)\0*.jpg;*.png;*.bmp\0\0", hwnd(), L"");
  if (chosen.empty()) return;
  const std::wstring name = BaseName(chosen);
  const std::wstring chosenFolder = chosen.substr(0, chosen.size() - name.size());
  if (name.size() > 100) {
    ShowMessage(true, L"图片文件名过长", hwnd());
    return;
  }
  if (name.empty() || name[0] == L'.' || name.find_first_of(L"\\/:") != std::wstring::npos) return;
  std::error_code ec;
  // Compares the real directories and not their spelling. An error, for example when the picture
  // folder does not exist yet, gives false and leads to the copy below.
  const bool sameFolder = fs::equivalent(fs::path(qv::WideToUtf8(chosenFolder)), folder, ec);
  const std::wstring folderText = folder.wstring() + L"/";
  if (name == BaseName(ParamText("bill_style"))) {
    if (!sameFolder) ShowMessage(true, L"此图片在" + folderText + L"下已经存在", hwnd());
    return;
  }
  const fs::path target = folder / qv::WideToUtf8(name);
  if (!sameFolder) {
    // An existing file of that name is not overwritten; after the message the one in the folder
    // becomes the background.
    if (fs::exists(target, ec)) {
      ShowMessage(true, L"文件“" + target.wstring() + L"”已经存在！", hwnd());
    } else {
      // An error here needs no check of its own, since the copy that follows then fails and is
      // reported.
      fs::create_directories(folder, ec);
      if (!fs::copy_file(fs::path(qv::WideToUtf8(chosen)), target, fs::copy_options::none, ec)) {
        ShowMessage(true, L"拷贝文件" + chosen + L"到" + folderText + L"失败", hwnd());
        return;
      }
    }
  }
  if (element bg = Background()) bg.set_attribute(L"src", FileUrl(target));
  // The map gets the full path here, while SaveTemplate puts the bare name. Readers of this value
  // cut it with BaseName, so both forms work.
  if (params_) params_->set_item("bill_style", json::value(target.wstring()));
}

void CListDesignWindow::OnAddGoodsInfo() {
  if (element b = FindCtrl(this, "#btn_designgoodsinfo"))
    b.set_style_attribute(L"display", GetCtrlBool(this, "#baddgoodsinfo") ? L"inline-block" : L"none");
}

// Runs this same window class as a modal child in add-on mode. The current page and frame size go
// along, so the child works on a page of the same size as this one.
void CListDesignWindow::DesignAddInfo() {
  addParams_ = json::value::make_map();
  addParams_.set_item("logistic_id", json::value(logisticId_));
  addParams_.set_item("bill_style", json::value(ParamText("bill_style")));
  addParams_.set_item("logisticname", json::value(name_));
  addParams_.set_item("b_add_goods_info", json::value(1));
  addParams_.set_item("template",
                      json::value(addInfo_.is_map() ? addInfo_.to_string(json::CVT_JSON_LITERAL) : std::wstring()));
  addParams_.set_item("page_width", json::value(pageWidth_.ToWString(4)));
  addParams_.set_item("page_height", json::value(pageHeight_.ToWString(4)));
  addParams_.set_item("width", json::value(frameW_));
  addParams_.set_item("height", json::value(frameH_));
  // A child closed without sprites also returns 1 but sets no addinfotemplate; the lines below
  // then clear the add-on.
  if (RunWindowModalByName("listdesign", hwnd(), &addParams_, nullptr) != 1) return;
  const json::value returned = addParams_.get_item("addinfotemplate");
  const auto parsed = returned.is_string() ? ParseWaybillTemplateValue(returned.get_chars()) : std::nullopt;
  addInfo_ = parsed && parsed->get_item("addinfo").is_map() ? *parsed : json::value();
  hasAddInfo_ = addInfo_.is_map();
}

void CListDesignWindow::VerifyTemplate() {
  element bg = Background();
  const std::wstring src = bg ? bg.get_attribute(L"src", L"") : L"";
  if (src.empty()) {
    ShowMessage(false, L"模板图片为空!", hwnd());
    return;
  }
  const size_t cut = src.find_last_of(L"\\/");
  if (cut != std::wstring::npos && cut >= 1 && params_)
    params_->set_item("bill_style", json::value(src.substr(cut + 1)));
  const std::vector<element> sprites = panel_.select_all(L":root > .sprite");
  if (sprites.empty()) {
    ShowMessage(false, L"模板中元素个数为零!", hwnd());
    return;
  }
  // Uses the same two boxes as BuildSprites, so the check judges the positions that a save would
  // store.
  const htmlayout::Rect page = panel_.get_box(htmlayout::PADDING_BOX, htmlayout::DOCUMENT_COORDS);
  const htmlayout::Rect frame = panel_.get_box(htmlayout::BORDER_BOX, htmlayout::DOCUMENT_COORDS);
  CErrorList list(L"模板校验异常列表");
  list.SetHeader(L"异常描述", L"异常元素");
  for (const element& sp : sprites) {
    const htmlayout::Rect b = sp.get_box(htmlayout::BORDER_BOX, htmlayout::DOCUMENT_COORDS);
    const std::wstring problems = WaybillBoundsProblems(b.left - page.left, b.top - page.top, b.right - page.left,
                                                        b.bottom - page.top, frame.width(), frame.height());
    if (problems.empty()) continue;
    std::wstring item;
    if (element p = sp.find_first(L":root > p"))
      item = p.get_attribute(L"field", L"") == L"Line" ? L"线条" : p.text();
    else if (element pic = sp.find_first(L":root > picture"))
      item = L"图片:" + pic.get_attribute(L"src", L"");
    list.AddRow(problems, item);
  }
  // The paper size is set on the main template alone, so the add-on page skips this check.
  if (!addOnMode_ && WaybillPaperTooSmall(pageWidth_.ToWString(4), pageHeight_.ToWString(4)))
    list.AddRow(L"纸张尺寸过小(低于30mm*50mm),请进行确认", L"纸张尺寸设置");
  if (list.Rows.empty()) {
    ShowMessage(false, L"校验通过!", hwnd());
    return;
  }
  ShowErrorList(list, hwnd());
}

// Puts the stock layout from the dictionary database back. It is written to the database at once,
// without a press on save, and the reload afterwards discards unsaved changes on the page.
void CListDesignWindow::ResetTemplate() {
  if (!AskYesNo(L"雀洛管理系统", hwnd(), L"确定重置该物流模版？") || logisticId_ <= 0) return;
  const bool isDefault = IsDefault();
  int templateId = ParamInt("template_id");
  try {
    soci::session& s = *CreateDbConnection();
    CTransactionGuard guard(&s);
    std::string code, pwd;
    soci::indicator ci = soci::i_null, pi = soci::i_null;
    RunSql(s, "SELECT ErpLogisticCode,CustomerPwd FROM g_cfg_logisticlist  WHERE LogisticID=:LogisticID "),
        soci::use(logisticId_, "LogisticID"), soci::into(code, ci), soci::into(pwd, pi);
    if (ci != soci::i_ok) code.clear();
    if (pi != soci::i_ok) pwd.clear();
    const std::string head = isDefault ? "UPDATE g_cfg_logisticlist SET BillData = "
                                       : "UPDATE g_cfg_logistictemplate SET BillData = ";
    const std::string tail = isDefault ? " WHERE LogisticID=:LogisticID " : " WHERE TemplateID=:TemplateID ";
    // A code starting with TOP together with a password looks the layout up by both; otherwise the
    // company id decides. When no stock layout is found, IFNULL stores an empty text instead of
    // NULL.
    if (code.rfind("TOP", 0) == 0 && !pwd.empty()) {
      // the password only picks the stock template: bound, never shown or logged
      std::string sql = head +
                        " IFNULL(( SELECT BillData FROM quorv_dict.g_cfg_toplogistic WHERE ErpLogisticCode="
                        ":ErpLogisticCode AND CustomerPwd = :CustomerPwd LIMIT 1),'') " +
                        tail;
      if (isDefault)
        RunSql(s, sql.c_str()), soci::use(code, "ErpLogisticCode"), soci::use(pwd, "CustomerPwd"),
            soci::use(logisticId_, "LogisticID");
      else
        RunSql(s, sql.c_str()), soci::use(code, "ErpLogisticCode"), soci::use(pwd, "CustomerPwd"),
            soci::use(templateId, "TemplateID");
    } else {
      std::string sql =
          head + "IFNULL(( SELECT BillData FROM quorv_dict.g_cfg_logisticlist WHERE LogisticID=:LogisticID),'') " +
          tail;
      if (isDefault)
        RunSql(s, sql.c_str()), soci::use(logisticId_, "LogisticID");
      else
        RunSql(s, sql.c_str()), soci::use(logisticId_, "LogisticID"), soci::use(templateId, "TemplateID");
    }
    std::wstring events = L"重置物流单模板：logi:" + std::to_wstring(logisticId_) + L";";
    if (!isDefault) events += L"temp:" + std::to_wstring(templateId) + L";";
    WriteLogRow(s, events);
    guard.Commit();
  } catch (const std::exception& e) {
    ShowMessage(true, db::ErrorMessageW(e), hwnd());
    return;
  }
  ReloadTemplate();
}

void CListDesignWindow::ImportTemplate() {
  if (logisticId_ <= 0) return;
  if (!AskYesNo(L"雀洛管理系统", hwnd(), L"确定导入并重置该物流模版？")) return;
  const std::wstring path = ChooseFileToOpen(nullptr, L"wlt文件 (*.wlt)\0*.wlt;\0\0", hwnd(), L"wlt");
  if (path.empty()) return;
  std::ifstream in(fs::path(qv::WideToUtf8(path)), std::ios::binary);
  if (!in) {
    ShowMessage(true, L"打开文件失败!", hwnd());
    return;
  }
  std::error_code ec;
  const auto size = fs::file_size(fs::path(qv::WideToUtf8(path)), ec);
  // Checked before the buffer is allocated, so the limit also bounds the memory taken for the
  // file.
  if (ec || size == 0 || size > kWltMaxBytes) {
    ShowMessage(true, kWltSizeText, hwnd());
    return;
  }
  std::string bytes(static_cast<size_t>(size), '\0');
  if (!in.read(bytes.data(), static_cast<std::streamsize>(size)) || in.gcount() != static_cast<std::streamsize>(size))
    return;
  std::wstring error;
  // The whole file is converted before the database is touched, so a file that is refused leaves
  // the stored template unchanged.
  const std::optional<std::wstring> text = ImportWaybillTemplateFile(bytes, &error);
  if (!text) {
    ShowMessage(true, error, hwnd());
    return;
  }
  try {
    soci::session& s = *CreateDbConnection();
    CTransactionGuard guard(&s);
    std::wstring data = *text;
    if (IsDefault()) {
      RunSql(s, "UPDATE g_cfg_logisticlist SET BillData=:BillData WHERE LogisticID=:LogisticID "),
          soci::use(data, "BillData"), soci::use(logisticId_, "LogisticID");
    } else {
      int templateId = ParamInt("template_id");
      RunSql(s, "UPDATE g_cfg_logistictemplate SET BillData=:BillData WHERE TemplateID=:TemplateID "),
          soci::use(data, "BillData"), soci::use(templateId, "TemplateID");
    }
    WriteLogRow(s, LogRowEvents(L"导入物流单模板：", data));
    guard.Commit();
  } catch (const std::exception& e) {
    ShowMessage(true, db::ErrorMessageW(e), hwnd());
    return;
  }
  ReloadTemplate();
  // The check measures the sprites on the panel, so it has to follow the reload. Its findings do
  // not undo the import, which is already committed.
  VerifyTemplate();
  ShowMessage(false, L"导入成功！", hwnd());
}

// Exports the template as stored in the database; changes on the page that are not saved yet are
// not in the file.
void CListDesignWindow::ExportTemplate() {
  if (logisticId_ < 1) return;
  const std::wstring path = ChooseFileToSave(L"*.wlt", hwnd(), L"wlt");
  if (path.empty()) return;
  std::wstring text;
  try {
    std::string data;
    soci::indicator ind = soci::i_null;
    int id = IsDefault() ? logisticId_ : ParamInt("template_id");
    RunSql(*CreateDbConnection(), IsDefault() ? "SELECT BillData FROM g_cfg_logisticlist WHERE LogisticID=:LogisticID"
                                              : "SELECT BillData FROM g_cfg_logistictemplate WHERE TemplateID=:LogisticID"),
        soci::use(id, "LogisticID"), soci::into(data, ind);
    if (ind == soci::i_ok) text = qv::Utf8ToWide(data);
  } catch (const std::exception&) {
    ShowMessage(true, L"获取模板数据失败！", hwnd());
    return;
  }
  const std::optional<std::string> bytes = ExportWaybillTemplateFile(text);
  if (!bytes) {
    ShowMessage(true, kWltNoGbkText, hwnd());
    return;
  }
  // written beside the target and renamed over it, so a failure leaves the old file
  const fs::path target(qv::WideToUtf8(path));
  fs::path temp = target;
  temp += ".tmp";
  {
    // The stream lives in its own block so that the file is closed before the rename, which
    // Windows would refuse for a file still open here.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out || !out.write(bytes->data(), static_cast<std::streamsize>(bytes->size())) || !out.flush()) {
      std::error_code ec;
      fs::remove(temp, ec);
      ShowMessage(true, L"创建文件失败！", hwnd());
      return;
    }
  }
  std::error_code ec;
  fs::rename(temp, target, ec);
  if (ec) {
    fs::remove(temp, ec);
    ShowMessage(true, L"创建文件失败！", hwnd());
    return;
  }
  ShowMessage(false, L"导出成功！", hwnd());
}

void CListDesignWindow::OnHelpPage() {
  const std::wstring url = SysText("waybill_template_help_url", kDefaultHelpPage);
  // only a web page: the setting must not start a program or open a local file
  if (url.rfind(L"https://", 0) != 0 || !win::ShellOpen(url)) ShowMessage(true, L"启动浏览器异常!", hwnd());
}

// DesignAddInfo accepts only 1, so a cancelled add-on page changes nothing in the parent. A reset
// or import made in this window stays, as it is already committed.
void CListDesignWindow::OnCancel() { CloseWithResult(this, 2); }

void CListDesignWindow::OnToolsSwitch() {
  if (element tools = FindCtrl(this, "#tools"))
    tools.set_attribute(L"hidden-tools", tools.has_attribute(L"hidden-tools") ? nullptr : L"");
}

// Makes the window available by name; DesignAddInfo opens its child as "listdesign" this way.
QV_REGISTER_WINDOW(CListDesignWindow);
