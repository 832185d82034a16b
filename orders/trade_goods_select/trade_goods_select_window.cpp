#include "orders/trade_goods_select/trade_goods_select_window.h"

#include <soci/soci.h>

#include <exception>
#include <map>
#include <string>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "widgets/pickers/picker_common.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/goods_utils/goods_queries.h"
#include "services/goods_utils/pickers.h"

using htmlayout::dom::element;

namespace {

struct GoodsSelectSpecRow {
  std::wstring cells[4];  // SpecBarCode, GoodsNO, GoodsName, SpecName
};
const wchar_t* const kGoodsSelectFields[] = {L"SpecBarCode", L"GoodsNO", L"GoodsName", L"SpecName"};

// Goods rows of the SKUs by SpecID; ids come from integers only.
std::map<int, GoodsSelectSpecRow> GoodsSelectReadSpecs(const std::vector<int>& ids) {
  std::map<int, GoodsSelectSpecRow> rows;
  if (ids.empty()) return rows;
  const auto read = [&](const soci::row& r) {
    GoodsSelectSpecRow row;
    for (int i = 0; i < 4; ++i)
      row.cells[i] = qv::Utf8ToWide(db::CellText(r, static_cast<std::size_t>(i + 1)));
    rows[static_cast<int>(db::CellInt(r, 0))] = row;
    return true;
  };
  if (ids.size() == 1) {
    ForEachServerRow(
        "select gs.SpecID,SpecBarCode,GoodsNO,GoodsName, SpecName from g_goods_goodslist g LEFT JOIN "
        "g_goods_goodsspec gs ON gs.GoodsID=g.GoodsID where SpecID=:SpecID",
        read, {db::SqlValue(ids[0])});
  } else {
    ForEachServerRow(
        "select gs.SpecID, SpecBarCode,GoodsNO,GoodsName, SpecName from g_goods_goodslist g LEFT JOIN "
        "g_goods_goodsspec gs ON gs.GoodsID=g.GoodsID where SpecID IN(" +
            JoinIntsA(",", ids) + ")",
        read);
  }
  return rows;
}

element GoodsSelectField(const element& row, const wchar_t* field) {
  return row.find_first((L"[field=" + std::wstring(field) + L"]").c_str());
}

}  // namespace

const WindowClassRegistration& CTradeGoodsSelectWindow::Registration() {
  static const WindowClassRegistration r{"TradeGoodsSelectWindow",
                                         "CTradeGoodsSelectWindow",
                                         L"trade/trade_print/trade_goods_select.html",
                                         L"包含货品选择",
                                         1000,
                                         600,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

CTradeGoodsSelectWindow::~CTradeGoodsSelectWindow() {
  goodsList_ = element();
}

void CTradeGoodsSelectWindow::OnCreate(void* param) {
  // Every caller passes its rows; without them the dialog edits a set of its own.
  params_ = param ? static_cast<GoodsConditionPickParams*>(param) : &own_;
  if (!params_->mapspec) params_->mapspec = &ownRows_;
  SetCtrlInt(this, "#sel_condition_type", params_->condition);
  if (params_->onlyinclude == 2) {
    SetCtrlAttr(this, "#chk_only_include", L"style", L"display:none");
  } else {
    SetCtrlBool(this, "#chk_only_include", params_->onlyinclude != 0);
  }
  goodsList_ = FindCtrl(this, "#goods_list");
  std::vector<int> ids;
  for (const auto& [specId, row] : *params_->mapspec) ids.push_back(specId);
  try {
    ListSpecs(ids, params_->mapspec);
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
  }
}

bool CTradeGoodsSelectWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CTradeGoodsSelectWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#goods_list", TABLE_ROW_DBL_CLICK, &W::OnDeleteGoods),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new_goods", BUTTON_CLICK, &W::OnAddGoods),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_del_goods", BUTTON_CLICK, &W::OnDeleteGoods),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_input_specbarcode", BUTTON_CLICK, &W::OnAddByCode),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

bool CTradeGoodsSelectWindow::ListSpecs(const std::vector<int>& specIds, const GoodsConditionRows* values) {
  if (!goodsList_ || specIds.empty()) return true;
  const std::map<int, GoodsSelectSpecRow> found = GoodsSelectReadSpecs(specIds);
  for (int specId : specIds) {
    const auto it = found.find(specId);
    if (it == found.end()) {
      ShowMessage(false, L"存在无效的货品数据!", hwnd());
      goodsList_.update();
      return false;
    }
    const element row = goods_pick::AppendTemplateRow(goodsList_);
    if (!row) continue;
    row.set_attribute(L"rec_id", std::to_wstring(specId).c_str());
    for (int i = 0; i < 4; ++i)
      if (const element cell = GoodsSelectField(row, kGoodsSelectFields[i]))
        cell.set_text(it->second.cells[i]);
    if (values) {
      const auto v = values->find(specId);
      if (v != values->end()) {
        if (const element t = GoodsSelectField(row, L"GoodsType"))
          t.set_value(json::value(v->second.GoodsType));
        if (const element c = GoodsSelectField(row, L"GoodsCount"))
          c.set_value(json::value(std::to_wstring(v->second.GoodsCount)));
      }
    }
  }
  goodsList_.update();
  return true;
}

void CTradeGoodsSelectWindow::OnAddGoods() {
  std::vector<int> ids;
  if (!GoodsUtils::SelectSpecs(&ids, true, hwnd()) || ids.empty()) return;
  try {
    ListSpecs(ids, nullptr);
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
  }
}

void CTradeGoodsSelectWindow::OnAddByCode() {
  const element input = FindCtrl(this, "#edt_addgoods_inputcode");
  const auto refocus = [&] {
    if (input) input.set_state(htmlayout::STATE_FOCUS);
  };
  const int type = GetCtrlInt(this, "#sel_addgoods_type", 0);
  const std::wstring code = Trim(GetCtrlText(this, "#edt_addgoods_inputcode", L""));
  if (code.empty()) {
    ShowMessage(false, L"输入内容为空!", hwnd());
    refocus();
    return;
  }
  int specId = 0;
  try {
    if (type == 0) {
      const json::value hit = GoodsUtils::ResolveBarcode(hwnd(), code, false);
      if (!hit.is_map()) {
        ShowMessage(false, L"没有找到该条码对应的货品!", hwnd());
        refocus();
        return;
      }
      if (ValueToInt(hit.get_item("bFit"), 0) == 1) {
        ShowMessage(false, L"暂不支持组合装筛选!", hwnd());
        refocus();
        return;
      }
      specId = ValueToInt(hit.get_item("SpecID"), 0);
    } else if (type == 1) {
      bool found = false, fit = false;
      ForEachServerRow(
          "SELECT IFNULL(SpecID, 0), IFNULL(GoodsID,0), IFNULL(bFit, 0), IFNULL(gs.bBlockUP OR "
          "gg.bBlockUP, 0) FROM g_goods_goodsspec gs LEFT JOIN g_goods_goodslist gg USING(GoodsID) WHERE "
          "SpecBarCode=:Code LIMIT 1",
          [&](const soci::row& r) {
            found = true;
            specId = static_cast<int>(db::CellInt(r, 0));
            fit = db::CellInt(r, 2) == 1;
            return false;
          },
          {db::SqlValue(qv::WideToUtf8(code))});
      if (!found || fit) {
        ShowMessage(false, found ? L"暂不支持组合装筛选!" : L"未找到对应货品!", hwnd());
        refocus();
        return;
      }
    }
  } catch (const std::exception&) {
    ShowMessage(false, L"添加货品失败!", hwnd());
    refocus();
    return;
  }
  if (type == 0 || type == 1) {
    try {
      ListSpecs({specId}, nullptr);
    } catch (const std::exception&) {
      ShowMessage(false, L"网络错误，请重试", hwnd());
      refocus();
      return;
    }
  }
  if (goodsList_) goodsList_.set_attribute(L"changed", L"true");
  SetCtrlText(this, "#edt_addgoods_inputcode", L"");
  refocus();
}

void CTradeGoodsSelectWindow::OnDeleteGoods() {
  const element row = goodsList_ ? goodsList_.find_first(L"tr:checked,tr[check=1]") : element();
  if (!row || row.has_attribute(L"fixedrow") || row.get_attribute(L"class", L"") == L"header") {
    ShowMessage(false, L"请选择要删除的货品", hwnd());
    return;
  }
  params_->mapspec->erase(row.get_attribute_int(L"rec_id", 0));
  row.destroy();
  goodsList_.update();
}

void CTradeGoodsSelectWindow::OnSave() {
  for (const element& row : goods_pick::DataRows(goodsList_)) {
    const int specId = row.get_attribute_int(L"rec_id", 0);
    const element typeField = GoodsSelectField(row, L"GoodsType");
    const element countField = GoodsSelectField(row, L"GoodsCount");
    const int goodsType = typeField ? ElementValueInt(typeField, 0) : 0;
    const int count = countField ? ElementValueInt(countField, 0) : 0;
    const wchar_t* refusal = nullptr;
    if (count == 0 && goodsType != 1) refusal = L"货品数量等于或者小于0没有意义";
    if (count == 1 && goodsType == 2) refusal = L"货品数量小于1没有意义";
    if (refusal) {
      ShowMessage(false, refusal, hwnd());
      if (countField) countField.set_state(htmlayout::STATE_FOCUS);
      return;
    }
    (*params_->mapspec)[specId] = {goodsType, count};
  }
  params_->condition = GetCtrlInt(this, "#sel_condition_type", 0);
  params_->onlyinclude = GetCtrlBool(this, "#chk_only_include", false) ? 1 : 0;
  CloseWithResult(this, 1);
}

QV_REGISTER_WINDOW(CTradeGoodsSelectWindow);
