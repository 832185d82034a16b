/*
 * Loads one stored label into a page-sized panel as draggable elements, lets the user place and
 * style them, and writes the layout back as fractions of the canvas. The page's elements are the
 * working copy: Load builds them from stored sprites, and OnSave reads their attributes and
 * declared styles. A drag runs from mouse down (grab_) over mouse up (release_) to the drop, which
 * uses both. Focus puts an element's uid in selected_, which the toolbar handlers resolve before
 * changing a style; a timer then returns the focus, with suppress_ making the handler skip that
 * event.
 */
#include "printing/barcode_design/barcode_design_window.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <exception>
#include <string>

#include <soci/soci.h>

#include "app/common/dialogs.h"
#include "app/core/thread_timers.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "printing/common/designer_toolbar.h"
#include "printing/waybill_page_setting/bill_page_setting_window.h"
#include "services/bill_template/barcode_label.h"
#include "services/bill_template/bill_render.h"

using htmlayout::dom::element;

namespace {

constexpr unsigned kLabelRefocusDelayMs = 10;
constexpr int kLabelMaxBarHeightMm = 10;

std::wstring LabelPx(int v) { return std::to_wstring(v) + L"px"; }
std::wstring LabelMm(const std::wstring& v) { return v + L"mm"; }

// The leading integer of a style or edit text ("10mm" is 10); 0 without one.
int LabelLeadingInt(const std::wstring& text) { return static_cast<int>(std::wcstol(text.c_str(), nullptr, 10)); }

std::wstring LabelUpper(std::wstring s) {
  for (wchar_t& c : s) c = static_cast<wchar_t>(std::towupper(c));
  return s;
}

// The fixed_size attribute is the mark of a barcode element here; an empty element counts as not a
// barcode, so callers can pass the result of Resolve unchecked.
bool LabelIsBarcode(const element& sprite) { return sprite && sprite.has_attribute(L"fixed_size"); }

// The bars are the first div directly under the barcode tag, and its declared height is the bar
// height. The result is empty when the sprite has no barcode tag or no such div, so callers test
// it.
element LabelBarBlock(const element& sprite) {
  const element code = sprite.find_first(L"barcode");
  return code ? code.find_first(L":root > div") : element();
}

// The indent block is found by position, as the ninth child, so the sprite markup must keep its
// child order. With fewer than nine children the result is empty.
element LabelIndentBlock(const element& sprite) {
  return sprite.children_count() >= 9 ? sprite.child(8) : element();
}

}  // namespace

const WindowClassRegistration& CBarcodeDesignWindow::Registration() {
  // The template list opens this window by the string "BarcodeDesignWindow", so the name here and
  // the one in that call must stay equal.
  static const WindowClassRegistration r{"BarcodeDesignWindow", "CBarcodeDesignWindow",
                                         L"/setting/design_setting/barcode_design.html", L"条码设计", 800, 700,
                                         0x928C0000, 0x928C0000, 0};
  return r;
}

CBarcodeDesignWindow::CBarcodeDesignWindow() : alive_(std::make_shared<CBarcodeDesignWindow*>(this)) {}

// Expires the weak pointers that Refocus handed to its timers: a callback firing after this finds
// nothing to lock and returns.
CBarcodeDesignWindow::~CBarcodeDesignWindow() { alive_.reset(); }

// Selections are kept as uids, not elements, so a deleted sprite does not stay referenced. Zero, a
// missing document or an element no longer in the page all give an empty element.
element CBarcodeDesignWindow::Resolve(unsigned uid) const {
  if (!uid || !panel_) return {};
  htmlayout::Document* doc = panel_.document();
  if (!doc) return {};
  element el = doc->GetElementByUID(uid);
  return el && el.is_connected() ? el : element();
}

void CBarcodeDesignWindow::OnCreate(void* param) {
  // The id is copied here because the caller's int need only live as long as its modal call.
  // Without a parameter the id is 0, Load is skipped and the canvas stays at 60 x 40.
  recId_ = param ? *static_cast<const int*>(param) : 0;
  panel_ = FindCtrl(this, "#panel");
  pageWidth_ = decimal(60);
  pageHeight_ = decimal(40);
  if (recId_ != 0) Load();
  SizePanel();
}

void CBarcodeDesignWindow::SizePanel() {
  if (!panel_) return;
  panel_.set_style_attribute(L"width", LabelMm(LabelMmText(pageWidth_.ToDouble())).c_str());
  panel_.set_style_attribute(L"height", LabelMm(LabelMmText(pageHeight_.ToDouble())).c_str());
}

void CBarcodeDesignWindow::Load() {
  try {
    std::wstring name;
    std::string data;
    // Keeps a missing record apart from one with empty Data: the first leaves the window as it is,
    // the second still gets its title and goes through the parser.
    bool found = false;
    ForEachServerRow("SELECT TemplateName,Data FROM g_cfg_barcode_template WHERE RecID=:RecID",
                     [&](const soci::row& r) {
                       name = qv::Utf8ToWide(db::CellText(r, 0));
                       data = db::CellText(r, 1);
                       found = true;
                       return false;
                     },
                     {db::SqlValue(recId_)});
    if (!found) return;
    SetTitle((L"条码设计-" + name).c_str());
    const BarcodeLabelTemplate t = ReadBarcodeLabel(data);
    pageWidth_ = decimal(t.page_width);
    pageHeight_ = decimal(t.page_height);
    SizePanel();
    const element textTemplate = FindCtrl(this, ".temp > .sprite");
    const element barTemplate = FindCtrl(this, ".temp_barcode > .sprite");
    for (const BarcodeLabelSprite& s : t.sprites) {
      // The box is worked out against the canvas size stored with the template, which OnSave took
      // in pixels, not against the panel's present size.
      const LabelSpriteBox b = PlaceLabelSprite(s, t.width, t.height);
      const element from = s.barcode ? barTemplate : textTemplate;
      // A page without the needed prototype ends the loop, so the sprites after this one are not
      // placed either.
      if (!from || !panel_) break;
      element e = from.clone();
      panel_.append(e);
      e.set_style_attribute(L"left", LabelPx(b.x).c_str());
      e.set_style_attribute(L"top", LabelPx(b.y).c_str());
      if (s.barcode) {
        if (element code = e.find_first(L"barcode")) {
          code.set_attribute(L"field", s.field);
          // The last child of the barcode tag carries the readable line under the bars: a field
          // "abc" shows as ABC, the same as after a drop.
          if (code.children_count() > 0) code.child(code.children_count() - 1).set_text(LabelUpper(s.field));
        }
        // A stored height below 1 leaves the height of the cloned prototype in place.
        if (s.line_height >= 1)
          if (element bar = LabelBarBlock(e)) bar.set_style_attribute(L"height", (std::to_wstring(s.line_height) + L"mm").c_str());
        continue;
      }
      e.set_style_attribute(L"width", LabelPx(b.w).c_str());
      e.set_style_attribute(L"height", LabelPx(b.h).c_str());
      if (element p = e.find_first(L":root > p")) {
        p.set_text(s.desc);
        p.set_attribute(L"field", s.field);
      }
      if (::wcscasecmp(s.field.c_str(), L"StaticText") == 0) e.set_attribute(L"editable", L"");
      // Alignment belongs to single-line texts: OnTextAlign changes it and OnSave stores it under
      // the same attribute test.
      if (s.single_line) {
        e.set_attribute(L"single_line", L"");
        if (!s.text_align.empty()) e.set_style_attribute(L"text-align", s.text_align.c_str());
      }
      if (element indent = LabelIndentBlock(e)) {
        indent.set_style_attribute(L"width", LabelPx(b.ix).c_str());
        indent.set_style_attribute(L"height", LabelPx(b.iy).c_str());
      }
      if (!s.size.empty()) e.set_style_attribute(L"font-size", s.size.c_str());
      if (s.bold) e.set_style_attribute(L"font-weight", L"bold");
      if (s.underline) e.set_style_attribute(L"text-decoration", L"underline");
      if (s.italic) e.set_style_attribute(L"font-style", L"italic");
    }
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
  }
}

bool CBarcodeDesignWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CBarcodeDesignWindow;
  // With SINKING the panel's handler sees the key or focus event on its way down, before the inner
  // element it is meant for. Entries are tried first; what they leave unhandled goes to the base
  // window.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_MOUSE, "#tools .sprite", MOUSE_DOWN, &W::OnToolMouseDown),
      QV_EVENT(HANDLE_MOUSE, "#panel", MOUSE_UP, &W::OnPanelMouseUp),
      QV_EVENT(HANDLE_MOUSE, "#panel", DROP, &W::OnDrop),
      QV_EVENT(HANDLE_KEY, "#panel", KEY_DOWN | SINKING, &W::OnPanelKeyDown),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_setpage", BUTTON_CLICK, &W::OnPageSize),
      QV_EVENT(HANDLE_FOCUS, "#panel > div.sprite", FOCUS_GOT | SINKING, &W::OnSpriteFocus),
      QV_EVENT(HANDLE_FOCUS, "#line_height", FOCUS_GOT | SINKING, &W::OnLineHeightFocus),
      QV_EVENT(HANDLE_FOCUS, "#line_height", FOCUS_LOST | SINKING, &W::OnLineHeightBlur),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_font_size", SELECT_SELECTION_CHANGED, &W::OnFontSize),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_bold", BUTTON_CLICK, &W::OnBold),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_underline", BUTTON_CLICK, &W::OnUnderline),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_italic", BUTTON_CLICK, &W::OnItalic),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "[name=text_align]", BUTTON_CLICK, &W::OnTextAlign),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// --- Placing and removing -------------------------------------------------------------

bool CBarcodeDesignWindow::OnToolMouseDown(const element& tool, void* prm) {
  // Passes grab_ along so that OnDrop can subtract the grab offset from the release point.
  return BeginToolDrag(tool, *static_cast<htmlayout::MOUSE_PARAMS*>(prm), grab_);
}

// The release comes before the drop, which the engine reports at the placed element's
// corner: the pointer is taken from here.
bool CBarcodeDesignWindow::OnPanelMouseUp(const element&, void* prm) {
  release_ = static_cast<htmlayout::MOUSE_PARAMS*>(prm)->pos_document;
  return false;
}

bool CBarcodeDesignWindow::OnDrop(const element&, void* prm) {
  auto* p = static_cast<htmlayout::MOUSE_PARAMS*>(prm);
  element el = p ? p->target : element();
  // Elements that did not land directly on the panel are left alone; the later code takes for
  // granted that the panel is the parent.
  if (!el || !panel_ || el.parent() != panel_) return true;
  // Document coordinates match those of release_, so the two can be subtracted. With the release
  // at x 300, a grab offset of 12 and the canvas at 100, left becomes 300 - 12 - 100 - 3 = 185px.
  const htmlayout::Rect canvas = panel_.get_box(htmlayout::BORDER_BOX, htmlayout::DOCUMENT_COORDS);
  el.set_style_attribute(L"left", LabelPx(release_.x - grab_.x - canvas.left - 3).c_str());
  el.set_style_attribute(L"top", LabelPx(release_.y - grab_.y - canvas.top - 5).c_str());
  const std::wstring desc = el.get_attribute(L"desc", L"");
  if (element code = el.find_first(L"barcode")) {
    if (code.children_count() > 0)
      code.child(code.children_count() - 1).set_text(LabelUpper(code.get_attribute(L"field", L"")));
  } else if (element shown = el.find_first(L"[field]")) {
    shown.set_text(desc);
  }
  // Focusing the placed element raises the focus event, through which OnSpriteFocus selects it and
  // fills the toolbar.
  el.set_focus();
  // The first argument of set_state adds states and the second clears them, so this takes the
  // hover state off the tools.
  for (const element& hovered : FindCtrl(this, "body").select_all(L"#tools .sprite:hover"))
    hovered.set_state(0, htmlayout::STATE_HOVER);
  return true;
}

bool CBarcodeDesignWindow::OnPanelKeyDown(const element&, void* prm) {
  return DeleteFocusedSprite(FindCtrl(this, "body"), *static_cast<htmlayout::KEY_PARAMS*>(prm));
}

// --- Properties of the focused element ------------------------------------------------

bool CBarcodeDesignWindow::OnSpriteFocus(const element& sprite, void*) {
  // The flag is good for one event: this handler or OnLineHeightFocus, whichever runs first, uses
  // it up.
  if (suppress_) {
    suppress_ = false;
    return false;
  }
  selected_ = sprite.uid();
  // A newly focused element ends the pending bar height edit; OnLineHeightFocus starts another one
  // if the selection is a barcode.
  pendingBar_ = 0;
  if (LabelIsBarcode(sprite)) {
    const element bar = LabelBarBlock(sprite);
    SetCtrlText(this, "#line_height", std::to_wstring(bar ? LabelLeadingInt(bar.get_declared_style(L"height")) : 0));
    return false;
  }
  SetCtrlText(this, "#line_height", L"");
  ShowDeclaredTextStyle(this, sprite);
  // No declared alignment is shown as left, while the element itself stays without the style.
  std::wstring align = sprite.get_declared_style(L"text-align");
  if (align.empty()) align = L"left";
  for (const element& item : FindCtrl(this, "body").select_all(L"[name=text_align]"))
    item.set_value(json::value(item.get_attribute(L"value", L"") == align));
  return false;
}

bool CBarcodeDesignWindow::OnLineHeightFocus(const element&, void*) {
  if (suppress_) {
    suppress_ = false;
    return false;
  }
  if (const element sel = Resolve(selected_); LabelIsBarcode(sel)) pendingBar_ = selected_;
  return false;
}

bool CBarcodeDesignWindow::OnLineHeightBlur(const element&, void*) {
  if (!pendingBar_) return false;
  // Typing 25 gives 10, the maximum. Empty text or text without a leading number gives 0, and the
  // check below then keeps the old bar height.
  const int n = std::min(LabelLeadingInt(GetCtrlText(this, "#line_height", L"")), kLabelMaxBarHeightMm);
  if (n <= 0) return false;
  const element sel = Resolve(selected_);
  if (!LabelIsBarcode(sel)) return false;
  if (element bar = LabelBarBlock(sel)) bar.set_style_attribute(L"height", (std::to_wstring(n) + L"mm").c_str());
  return false;
}

// --- Text styles ----------------------------------------------------------------------

// The selected element keeps the focus without the toolbar being read back from it.
void CBarcodeDesignWindow::Refocus() {
  // The timer may fire after the window is gone or the element deleted, so the callback holds a
  // weak pointer and a uid and looks both up again.
  std::weak_ptr<CBarcodeDesignWindow*> alive = alive_;
  const unsigned uid = selected_;
  SetTimeout(kLabelRefocusDelayMs, [alive, uid] {
    auto w = alive.lock();
    if (!w) return;
    element el = (*w)->Resolve(uid);
    // a focus that does not move raises no event, so the flag would swallow the next one
    if (!el || el.get_state(htmlayout::STATE_FOCUS)) return;
    (*w)->suppress_ = true;
    // The flag has to be set before this call, as the focus event it raises is the one to be
    // skipped.
    el.set_focus();
  });
}

void CBarcodeDesignWindow::SetToolbarStyle(const char* control) {
  const element el = Resolve(selected_);
  if (!el) return;
  const wchar_t* name = nullptr;
  std::wstring value;
  bool clear = false;
  if (!ToolbarTextStyle(this, control, &name, &value, &clear)) return;
  // A null value removes the style instead of writing a neutral one. OnSave depends on that: a
  // non-empty font-weight, text-decoration or font-style is stored as switched on.
  el.set_style_attribute(name, clear ? nullptr : value.c_str());
  Refocus();
}

void CBarcodeDesignWindow::OnFontSize() { SetToolbarStyle("#sel_font_size"); }
void CBarcodeDesignWindow::OnBold() { SetToolbarStyle("#btn_bold"); }
void CBarcodeDesignWindow::OnUnderline() { SetToolbarStyle("#btn_underline"); }
void CBarcodeDesignWindow::OnItalic() { SetToolbarStyle("#btn_italic"); }

void CBarcodeDesignWindow::OnTextAlign() {
  const element el = Resolve(selected_);
  if (!el) return;
  if (el.has_attribute(L"single_line"))
    if (element item = FindCtrl(this, "[name=text_align]:checked"))
      el.set_style_attribute(L"text-align", item.get_attribute(L"value", L"").c_str());
  Refocus();
}

// --- Page size and save ---------------------------------------------------------------

void CBarcodeDesignWindow::OnPageSize() {
  int kind = 0, further = 1;
  PaperSettingRequest request{kind, pageWidth_, pageHeight_, further};
  // SizePanel changes the panel's own style and nothing else, so elements keep their pixel
  // positions on the resized canvas. The new size reaches the database with the next OnSave.
  if (RunWindowModalByName("BillPageSetting", hwnd(), &request, nullptr) == 1) SizePanel();
}

// An empty canvas is stored like any other, so a template can be cleared.
void CBarcodeDesignWindow::OnSave() {
  if (!panel_) return;
  const htmlayout::Rect canvas = panel_.get_box(htmlayout::PADDING_BOX, htmlayout::DOCUMENT_COORDS);
  // Both are divisors for the fractions below, so a collapsed canvas counts as one pixel instead
  // of zero.
  const int W = std::max(1, canvas.width()), H = std::max(1, canvas.height());
  BarcodeLabelTemplate t;
  t.width = W;
  t.height = H;
  t.page_width = LabelMmText(pageWidth_.ToDouble());
  t.page_height = LabelMmText(pageHeight_.ToDouble());
  for (const element& e : panel_.select_all(L":root > .sprite")) {
    const htmlayout::Rect b = e.get_box(htmlayout::BORDER_BOX, htmlayout::DOCUMENT_COORDS);
    BarcodeLabelSprite s;
    // Positions are fractions of the canvas: an element 60 px from the left edge of a 240 px
    // canvas is stored as 0.25. One dragged past the left or top edge gives a negative fraction.
    s.left = static_cast<double>(b.left - canvas.left) / W;
    s.top = static_cast<double>(b.top - canvas.top) / H;
    // A barcode stores its position, field and bar height but no box size; Load likewise leaves
    // the width and height styles of barcodes untouched.
    if (const element code = e.find_first(L"barcode")) {
      s.barcode = true;
      s.field = code.get_attribute(L"field", L"");
      const element bar = LabelBarBlock(e);
      s.line_height = bar ? LabelLeadingInt(bar.get_declared_style(L"height")) : 0;
      t.sprites.push_back(std::move(s));
      continue;
    }
    const htmlayout::Rect c = e.get_box(htmlayout::CONTENT_BOX, htmlayout::DOCUMENT_COORDS);
    s.width = static_cast<double>(b.width()) / W;
    s.height = static_cast<double>(b.height()) / H;
    // The gap between border box and content box is measured on the right and bottom and doubled
    // to cover both sides: 3 px on a 240 px canvas gives 2 * 3 / 240 = 0.025.
    s.xoff = 2.0 * (b.right - c.right) / W;
    s.yoff = 2.0 * (b.bottom - c.bottom) / H;
    if (const element p = e.find_first(L":root > p")) {
      s.desc = p.text();
      s.field = p.get_attribute(L"field", L"");
    }
    if (const element indent = LabelIndentBlock(e)) {
      const htmlayout::Rect ib = indent.get_box(htmlayout::CONTENT_BOX, htmlayout::DOCUMENT_COORDS);
      s.indent = static_cast<double>(ib.width()) / W;
      s.indenty = static_cast<double>(ib.height()) / H;
    }
    const std::wstring size = e.get_declared_style(L"font-size");
    bool isDefault = true;
    const std::wstring option = FontSizeToOptionValue(size.empty() ? nullptr : size.c_str(), &isDefault);
    // The first two characters of the option value are cut off and "pt" is added, so a remainder
    // of 12 is stored as 12pt. The default size stays empty, and Load then sets no font-size.
    if (!isDefault && option.size() > 2) s.size = option.substr(2) + L"pt";
    s.bold = !e.get_declared_style(L"font-weight").empty();
    s.underline = !e.get_declared_style(L"text-decoration").empty();
    s.italic = !e.get_declared_style(L"font-style").empty();
    s.single_line = e.has_attribute(L"single_line");
    if (s.single_line) s.text_align = e.get_declared_style(L"text-align");
    t.sprites.push_back(std::move(s));
  }
  try {
    ExecuteWithValues(*CreateDbConnection(), "UPDATE g_cfg_barcode_template SET Data=:Data WHERE RecID=:RecID",
                      {db::SqlValue(WriteBarcodeLabel(t)), db::SqlValue(recId_)});
  } catch (const std::exception&) {
    // A failed write leaves the window and its elements as they are, so the user can press save
    // again.
    return ShowMessage(false, L"保存失败", hwnd());
  }
  ShowMessage(false, L"保存成功", hwnd());
}

QV_REGISTER_WINDOW(CBarcodeDesignWindow);
