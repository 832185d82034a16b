#include "goods/goods_spec_selectforremark/goods_spec_selectforremark_window.h"

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "widgets/pickers/picker_common.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "platform/win/clipboard.h"
#include "services/basic_tools/sys_config.h"

using htmlayout::dom::element;

namespace goods_remark {

std::wstring BuildRemark(const Markers& m, const std::vector<Line>& lines) {
  if (m.begin.empty() || m.end.empty()) return kNoMarkers;
  std::wstring out;
  for (const Line& l : lines) out += m.begin + l.code + m.end + l.count + m.numEnd;
  return out.size() > kMaxRemark ? std::wstring(kTooLong) : out;
}

db::SqlFilter BuildFilter(const Filters& f) {
  db::SqlFilter filter;
  std::string head;
  if (f.searchType == 2 && !f.keyword.empty()) head = " LEFT JOIN g_goods_barcode gbar ON gbar.SpecID=gs.SpecID ";
  filter.Add(head + " WHERE g.bBlockUp=0 and gs.bBlockUp=0 ");
  auto tree = [&](const std::vector<int>& ids, const char* column) {
    if (ids.empty()) return;
    if (ids.front() < 0)
      filter.Add(std::string(" AND ") + column + "=0 ");
    else
      filter.AddIdList(column, ids);
  };
  tree(f.classIds, "g.ClassID");
  tree(f.brandIds, "g.BrandID");
  if (f.keyword.empty()) return filter;
  static const char* const kColumns[] = {nullptr,         "g.GoodsName",  "gbar.Barcode", "gs.SpecBarcode",
                                         "g.GoodsNO",     "gs.SpecName",  "gs.OuterCode", "g.GoodsName2"};
  if (f.searchType < 1 || f.searchType > 7) return filter;
  const std::string column = kColumns[f.searchType];
  if (f.searchType == 2)
    filter.Add(" and " + column + "=:RemarkKeyword ", {{"RemarkKeyword", qv::WideToUtf8(f.keyword)}});
  else
    filter.Add(" and " + column + " LIKE :RemarkKeyword ", {{"RemarkKeyword", goods_pick::TypedLikePattern(f.keyword)}});
  return filter;
}

}  // namespace goods_remark

namespace {

constexpr std::size_t kMaxChosenRows = 201;

std::vector<int> RemarkTreeChoice(const element& option) {
  if (!option || option.tag() != L"option") return {};
  const int v = option.get_attribute_int(L"value", 0);
  if (v == 0) return {};
  if (v < 0) return {-1};
  return goods_pick::TreeIds(option);
}

std::wstring CellText(const element& row, const wchar_t* field) {
  const element cell = row.find_first(L"[field=" + std::wstring(field) + L"]");
  return cell ? cell.text() : std::wstring();
}

}  // namespace

const WindowClassRegistration& CGoodsSpecSelectForRemarkWindow::Registration() {
  static const WindowClassRegistration r{"GoodsSpecSelectForRemarkWindow", "CGoodsSpecSelectForRemarkWindow",
                                         L"goods_mgr/goods_select/goods_spec_selectforremark.html", L"货品备注拼接",
                                         1200, 600, 0x928C0000, 0x928C0000, 0};
  return r;
}

CGoodsSpecSelectForRemarkWindow::~CGoodsSpecSelectForRemarkWindow() = default;

void CGoodsSpecSelectForRemarkWindow::OnCreate(void*) {
  goods_ = FindCtrl(this, "#goods_list");
  chosen_ = FindCtrl(this, "#spec_select_list");
  try {
    const auto cfg = BasicTools::GetSysConfigs(
        {"RemarkSpecbarcodeMacroBegin", "RemarkSpecbarcodeManMacroEnd", "RemarkSpecbarcodeManMacroNumEnd"});
    auto get = [&](const char* k) {
      const auto it = cfg.find(k);
      return it == cfg.end() ? std::wstring() : qv::Utf8ToWide(it->second);
    };
    markers_ = {get("RemarkSpecbarcodeMacroBegin"), get("RemarkSpecbarcodeManMacroEnd"),
                get("RemarkSpecbarcodeManMacroNumEnd")};
  } catch (const std::exception&) {
  }
  OnReset();
  Rebuild();
}

bool CGoodsSpecSelectForRemarkWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CGoodsSpecSelectForRemarkWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#goods_list", TABLE_ROW_DBL_CLICK, &W::OnGoodsDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_add", MENU_ITEM_CLICK, &W::OnAdd),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#spec_select_list", TABLE_ROW_DBL_CLICK, &W::OnChosenDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_delete", BUTTON_CLICK, &W::OnDelete),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_clear", BUTTON_CLICK, &W::OnClear),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_class", SELECT_SELECTION_CHANGED, &W::OnClass),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_brand", SELECT_SELECTION_CHANGED, &W::OnBrand),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "[field=Number]", EDIT_VALUE_CHANGED, &W::OnCountChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#aplay_all", BUTTON_CLICK, &W::OnApplyAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_copy", BUTTON_CLICK, &W::OnCopy),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// Every bind carries all kept filters, the keyword's barcode join with it.
void CGoodsSpecSelectForRemarkWindow::Bind() {
  if (goods_)
    goods_.xcall("page_bind", {json::value("goods_spec_multiple_select_forremark_filter"),
                               goods_remark::BuildFilter(filters_).ToValue()});
}

void CGoodsSpecSelectForRemarkWindow::OnSearch() {
  filters_.searchType = GetCtrlInt(this, "#sel_search_type", 0);
  filters_.keyword = Trim(GetCtrlText(this, "#edit_keyword", L""));
  Bind();
}

void CGoodsSpecSelectForRemarkWindow::OnReset() {
  filters_ = {};
  SetCtrlInt(this, "#sel_class", 0);
  SetCtrlInt(this, "#sel_brand", 0);
  Bind();
}

bool CGoodsSpecSelectForRemarkWindow::OnClass(const element&, void* prm) {
  filters_.classIds = RemarkTreeChoice(static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he);
  Bind();
  return true;
}

bool CGoodsSpecSelectForRemarkWindow::OnBrand(const element&, void* prm) {
  filters_.brandIds = RemarkTreeChoice(static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he);
  Bind();
  return true;
}

bool CGoodsSpecSelectForRemarkWindow::OnGoodsDoubleClick(const element&, void*) {
  OnAdd();
  return true;
}

void CGoodsSpecSelectForRemarkWindow::OnAdd() {
  const std::vector<element> rows = goods_pick::CheckedRows(goods_);
  if (rows.empty()) return goods_pick::Say(hwnd(), L"请选择货品!");
  element last;
  for (const element& row : rows) {
    const int specId = goods_pick::RowId(row);
    element existing;
    for (const element& c : goods_pick::DataRows(chosen_))
      if (goods_pick::RowId(c) == specId) existing = c;
    if (existing) {
      SetElemText(existing, "[field=Number]", std::to_wstring(GetElemInt(existing, "[field=Number]", 0) + 1));
      last = existing;
      continue;
    }
    if (chosen_.children_count() > kMaxChosenRows) {
      goods_pick::Say(hwnd(), L"选择的货品过多，无法继续添加!");
      break;
    }
    element added = goods_pick::AppendTemplateRow(chosen_);
    if (!added) break;
    added.set_attribute(L"rec_id", std::to_wstring(specId));
    for (const wchar_t* f : {L"SpecBarCode", L"GoodsNO", L"GoodsName", L"SpecCode", L"SpecName", L"bFit"})
      if (element cell = added.find_first(L"[field=" + std::wstring(f) + L"]")) cell.set_text(CellText(row, f));
    SetElemText(added, "[field=Number]", L"1");
    last = added;
  }
  if (last) last.scroll_to_view();
  Rebuild();
}

bool CGoodsSpecSelectForRemarkWindow::OnChosenDoubleClick(const element&, void*) {
  OnDelete();
  return true;
}

void CGoodsSpecSelectForRemarkWindow::OnDelete() {
  goods_pick::RemoveCheckedRows(hwnd(), chosen_);
  Rebuild();
}

void CGoodsSpecSelectForRemarkWindow::OnClear() {
  for (const element& row : goods_pick::DataRows(chosen_)) row.destroy();
  lastCount_ = element();
  Rebuild();
}

bool CGoodsSpecSelectForRemarkWindow::OnCountChanged(const element& he, void*) {
  lastCount_ = he;
  while (lastCount_ && lastCount_.tag() != L"tr") lastCount_ = lastCount_.parent();
  Rebuild();
  return false;
}

void CGoodsSpecSelectForRemarkWindow::OnApplyAll() {
  if (!lastCount_ || !lastCount_.is_connected()) return;
  const std::wstring count = GetElemText(lastCount_, "[field=Number]", L"");
  for (const element& row : goods_pick::DataRows(chosen_)) SetElemText(row, "[field=Number]", count);
  Rebuild();
}

void CGoodsSpecSelectForRemarkWindow::Rebuild() {
  std::vector<goods_remark::Line> lines;
  for (const element& row : goods_pick::DataRows(chosen_))
    lines.push_back({CellText(row, L"SpecBarCode"), GetElemText(row, "[field=Number]", L"")});
  SetCtrlText(this, "#remark", goods_remark::BuildRemark(markers_, lines));
}

void CGoodsSpecSelectForRemarkWindow::OnCopy() {
  const std::wstring text = GetCtrlText(this, "#remark", L"");
  // The warnings are for the user, not for an order's remark.
  if (text == goods_remark::kNoMarkers || text == goods_remark::kTooLong) return goods_pick::Say(hwnd(), text);
  if (!win::OpenClipboard(hwnd())) return;
  win::EmptyClipboard();
  win::SetClipboardUnicodeText(text);
  win::CloseClipboard();
}

QV_REGISTER_WINDOW(CGoodsSpecSelectForRemarkWindow);
