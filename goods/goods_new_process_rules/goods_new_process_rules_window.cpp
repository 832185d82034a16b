#include "goods/goods_new_process_rules/goods_new_process_rules_window.h"

#include <exception>
#include <string>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "widgets/pickers/picker_common.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/goods_count.h"
#include "services/goods_utils/pickers.h"

using htmlayout::dom::element;

namespace {

decimal DecimalOf(const std::string& text) {
  if (!decimal::IsDecimal(text)) return decimal();
  const decimal d(text);
  return d.IsFinite() ? d : decimal();
}

}  // namespace

const WindowClassRegistration& CGoodsNewProcessRulesWindow::Registration() {
  static const WindowClassRegistration r{"GoodsNewProcessRulesWindow", "CGoodsNewProcessRulesWindow",
                                         L"goods_mgr/goods_process/goods_new_process_rules.html", L"新建加工模板",
                                         800, 600, 0x928C0000, 0x928C0000, 0};
  return r;
}

CGoodsNewProcessRulesWindow::~CGoodsNewProcessRulesWindow() {
  products_ = element();
  materials_ = element();
}

void CGoodsNewProcessRulesWindow::OnCreate(void* param) {
  products_ = FindCtrl(this, "#goods_detail_products");
  materials_ = FindCtrl(this, "#goods_detail_material");
  if (!param) return;
  const json::value& map = *static_cast<const json::value*>(param);
  const int id = ValueToInt(map.get_item("ProcessID"), 0);
  const bool copy = ValueToInt(map.get_item("bCopy"), 0) == 1;
  if (id <= 0) return;
  SetTitle(L"修改加工信息");
  try {
    ForEachServerRow(
        "goods_mgr__process_header",
        [&](const soci::row& r) {
          SetCtrlTextUtf8(this, "#edt_processname", db::CellText(r, 0));
          SetCtrlText(this, "#edt_otherfee", DecimalOf(db::CellText(r, 1)).ToWString(4));
          SetCtrlInt(this, "#chk_blockup", static_cast<int>(db::CellInt(r, 2)));
          SetCtrlTextUtf8(this, "#edt_remark", db::CellText(r, 3));
          return false;
        },
        {id});
    struct Loaded {
      int specId;
      bool product;
      std::wstring number;
    };
    std::vector<Loaded> lines;
    ForEachServerRow(
        "goods_mgr__process_lines",
        [&](const soci::row& r) {
          lines.push_back({static_cast<int>(db::CellInt(r, 0)), db::CellInt(r, 3) != 0,
                           qv::Utf8ToWide(db::CellText(r, 4))});
          return true;
        },
        {id});
    for (const Loaded& l : lines) {
      try {
        if (!AppendLine(l.product ? products_ : materials_, l.specId, l.number, true))
          ShowMessage(false, L"加工规则中包含无效货品,请注意加工货品", hwnd());
      } catch (const std::exception& e) {
        ShowMessage(false, db::ErrorMessageW(e), hwnd());
      }
    }
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
  // A copy saves as a new template with what was loaded.
  processId_ = copy ? 0 : id;
  // Loading is no change by the user.
  for (const element& e : {products_, materials_, FindCtrl(this, "#goods_process_base")})
    if (e) e.remove_attribute(L"changed");
}

bool CGoodsNewProcessRulesWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CGoodsNewProcessRulesWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new_products", BUTTON_CLICK, &W::OnAddProducts),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new_material", BUTTON_CLICK, &W::OnAddMaterials),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_del_products", BUTTON_CLICK, &W::OnDeleteProduct),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#goods_detail_products >tr:not(.header)", TABLE_ROW_DBL_CLICK,
               &W::OnProductDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_del_material", BUTTON_CLICK, &W::OnDeleteMaterial),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#goods_detail_material >tr:not(.header)", TABLE_ROW_DBL_CLICK,
               &W::OnMaterialDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#goods_process_base input", EDIT_VALUE_CHANGED, &W::OnEdited),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#goods_process_base input", BUTTON_STATE_CHANGED, &W::OnEdited),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#goods_detail_products input", EDIT_VALUE_CHANGED, &W::OnEdited),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#goods_detail_material input", EDIT_VALUE_CHANGED, &W::OnEdited),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

bool CGoodsNewProcessRulesWindow::AppendLine(const element& table, int specId, const std::wstring& number,
                                             bool activeOnly) {
  const element templ = FindCtrl(this, ".goodsdetail > tr");
  if (!templ || !table) return false;
  bool added = false;
  ForEachServerRow(
      activeOnly ? "goods_mgr__process_spec_active" : "goods_mgr__process_spec",
      [&](const soci::row& r) {
        const int id = static_cast<int>(db::CellInt(r, 0));
        if (id <= 0) return false;
        element row = templ.clone();
        table.append(row);
        row.set_attribute(L"rec_id", std::to_wstring(id));
        SetElemTextUtf8(row, "[field=SpecBarcode]", db::CellText(r, 1));
        SetElemTextUtf8(row, "[field=GoodsNO]", db::CellText(r, 2));
        SetElemTextUtf8(row, "[field=GoodsName]", db::CellText(r, 3));
        SetElemTextUtf8(row, "[field=SpecCode]", db::CellText(r, 4));
        SetElemTextUtf8(row, "[field=SpecName]", db::CellText(r, 5));
        SetElemText(row, "[field=SpecPriceDetail]", DecimalOf(db::CellText(r, 6)).ToWString(4));
        if (!number.empty())
          BasicTools::SetGoodsCountValue("[field=num]", DecimalOf(qv::WideToUtf8(number)), row);
        added = true;
        return false;
      },
      {specId});
  return added;
}

void CGoodsNewProcessRulesWindow::AddLines(const element& table) {
  std::vector<int> ids;
  if (!GoodsUtils::SelectSpecs(&ids, true, hwnd()) || ids.empty()) return;
  for (int id : ids) {
    try {
      const element present = table.find_first(L":root > tr[rec_id=\"" + std::to_wstring(id) + L"\"]");
      if (present) {
        SetElemInt(present, "[field=num]", ElementValueInt(FindElem(present, "[field=num]"), 0) + 1);
      } else if (AppendLine(table, id, L"", false)) {
        const element added = table.child(table.children_count() - 1);
        if (const element num = FindElem(added, "[field=num]")) num.set_state(htmlayout::STATE_FOCUS, 0);
      }
    } catch (const std::exception& e) {
      ShowMessage(false, db::ErrorMessageW(e), hwnd());
    }
  }
  table.set_attribute(L"changed", L"true");
}

void CGoodsNewProcessRulesWindow::OnAddProducts() { AddLines(products_); }
void CGoodsNewProcessRulesWindow::OnAddMaterials() { AddLines(materials_); }

void CGoodsNewProcessRulesWindow::DeleteLine(const element& table, const wchar_t* question) {
  const std::vector<element> rows = goods_pick::CheckedRows(table);
  if (rows.empty()) return ShowMessage(false, L"请选择要删除的货品！", hwnd());
  if (!goods_pick::Ask(hwnd(), question)) return;
  rows.front().destroy();
  table.set_attribute(L"changed", L"true");
}

void CGoodsNewProcessRulesWindow::OnDeleteProduct() { DeleteLine(products_, L"你确定删除此货品?"); }
void CGoodsNewProcessRulesWindow::OnDeleteMaterial() { DeleteLine(materials_, L"你确定要删除此货品？"); }
bool CGoodsNewProcessRulesWindow::OnProductDoubleClick(const element&, void*) {
  OnDeleteProduct();
  return true;
}
bool CGoodsNewProcessRulesWindow::OnMaterialDoubleClick(const element&, void*) {
  OnDeleteMaterial();
  return true;
}

// What the user changed marks its box or table, so an untouched modify closes with 2.
bool CGoodsNewProcessRulesWindow::OnEdited(const element& e) {
  if (const element box = e.find_nearest_parent(L"#goods_process_base, #goods_detail_products, #goods_detail_material"))
    box.set_attribute(L"changed", L"true");
  return false;
}

std::vector<goods_process::EditorLine> CGoodsNewProcessRulesWindow::Lines(const element& table) const {
  std::vector<goods_process::EditorLine> out;
  for (const element& row : goods_pick::DataRows(table))
    out.push_back({goods_pick::RowId(row), GetElemText(row, "[field=SpecBarcode]", L""),
                   GetElemText(row, "[field=num]", L"")});
  return out;
}

void CGoodsNewProcessRulesWindow::OnSave() {
  const element base = FindCtrl(this, "#goods_process_base");
  if (processId_ > 0 && !products_.has_attribute(L"changed") && !materials_.has_attribute(L"changed") &&
      !(base && base.has_attribute(L"changed")))
    return CloseWithResult(this, 2);
  ProcessTemplateRecord h;
  h.ProcessID = processId_;
  h.ProcessName = GetCtrlText(this, "#edt_processname", L"");
  const std::wstring fee = GetCtrlText(this, "#edt_otherfee", L"0.0");
  h.OtherFee = DecimalOf(qv::WideToUtf8(fee));
  h.Remark = GetCtrlText(this, "#edt_remark", L"");
  h.bBlockUp = GetCtrlInt(this, "#chk_blockup", 0) != 0 ? 1 : 0;
  const auto materials = Lines(materials_), products = Lines(products_);
  const std::wstring problem = goods_process::CheckTemplate(h.ProcessName, materials, products);
  if (!problem.empty()) {
    ShowMessage(false, problem, hwnd());
    if (problem == L"请输入加工名称") SetCtrlState(this, "#edt_processname", htmlayout::STATE_FOCUS, 0);
    return;
  }
  try {
    goods_process::SaveTemplate(*CreateDbConnection(), h, materials, products);
  } catch (const goods_process::TemplateSaveRefused& r) {
    return ShowMessage(false, r.message, hwnd());
  } catch (const std::exception& e) {
    return ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
  ShowMessage(false, processId_ == 0 ? L"新建加工模板成功！" : L"修改加工模板成功！", hwnd());
  CloseWithResult(this, 1);
}

QV_REGISTER_WINDOW(CGoodsNewProcessRulesWindow);
