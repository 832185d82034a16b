// The distribution order form: the distributor check at opening, the nickname
// look-up, the address cascade, the goods lines from the picker with their
// arithmetic, applying a count to all lines, deleting a line, the invoice switch,
// reset and new.
#include "money/distributor_new_trade/distributor_new_trade_window.h"

#include <soci/soci.h>

#include <array>
#include <cwchar>
#include <exception>
#include <iterator>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include "app/common/dialogs.h"
#include "app/common/error_list.h"
#include "app/elements/element_helpers.h"
#include "app/forms/form_mode.h"
#include "app/registry/window_registry.h"
#include "db/catalog/sql_catalog.h"
#include "db/soci/db_error.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "money/common/login_distributor.h"
#include "orders/common/hand_order_form.h"
#include "orders/trade_info/trade_info_shared.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "platform/htmlayout/value.h"
#include "services/basic_tools/goods_count.h"
#include "services/goods_utils/picker_params.h"

using htmlayout::dom::element;
using trade_info::RowDecimal;
using trade_info::SetRowField;

namespace {

constexpr wchar_t kDistriTradeCaption[] = L"雀洛管理系统";
constexpr char kPickedGoodsKey[] = "distri_new_trade_specinfo";

// The fields a picked SKU fills, in the order of the statement's columns from the fourth.
constexpr const wchar_t* kPickedFields[] = {L"SpecBarCode", L"GoodsNO",   L"GoodsName", L"SpecCode",  L"SpecName",
                                            L"SellCount",   L"RankPrice", L"SellPrice", L"SellTotal", L"Remark"};
constexpr std::size_t kRankPrice = 6;

struct PickedSpec {
  int goodsId = 0;
  std::array<std::wstring, std::size(kPickedFields)> cells;  // by kPickedFields
};

// Writes the cells of a new line in one walk over it, each field once, in the order
// trade_info::RowCell finds a field (a cell, then what it holds): one lookup per field
// walked the line again for each of the ten.
void FillLine(const element& line, const PickedSpec& spec) {
  unsigned done = 0;
  const auto put = [&](const element& e) {
    const wchar_t* f = e.get_attribute(L"field");
    if (!f) return;
    for (std::size_t i = 0; i < std::size(kPickedFields); ++i)
      if (std::wcscmp(f, kPickedFields[i]) == 0) {
        if (!(done & (1u << i))) e.set_value(json::value(spec.cells[i]));
        done |= 1u << i;
        return;
      }
  };
  for (unsigned i = 0; i < line.children_count(); ++i) {
    const element td = line.child(i);
    put(td);
    for (unsigned k = 0; k < td.children_count(); ++k) put(td.child(k));
  }
}

}  // namespace

namespace distributor_new_trade {

std::string PickedGoodsSql(std::size_t count) {
  std::string marks;
  for (std::size_t i = 0; i < count; ++i) marks += (i ? ",:id" : ":id") + std::to_string(i);
  const char* sql = GetCatalogSql(kPickedGoodsKey);
  return ReplaceWhereMarker(sql ? sql : kPickedGoodsKey, marks);
}

}  // namespace distributor_new_trade

const WindowClassRegistration& CDistributorNewTradeWindow::Registration() {
  static const WindowClassRegistration r{"DistributorNewTradeWindow", "CDistributorNewTradeWindow",
                                         L"money/distributor/distributor_new_trade.html", L"新建分销订单", 1030, 700,
                                         0x13C40000, 0x53C40000, 0};
  return r;
}

CDistributorNewTradeWindow::~CDistributorNewTradeWindow() { goodsTable_ = element(); }

void CDistributorNewTradeWindow::Message(const std::wstring& text) {
  ShowMessage(false, text, hwnd());
  win::SetFocus(hwnd());
}

bool CDistributorNewTradeWindow::Ask(const std::wstring& question) {
  const bool yes = AskYesNo(kDistriTradeCaption, hwnd(), question);
  win::SetFocus(hwnd());
  return yes;
}

std::vector<element> CDistributorNewTradeWindow::Lines() const {
  return goodsTable_ ? goodsTable_.select_all(L":root > tr:not(.header):not(.fixed)") : std::vector<element>();
}

void CDistributorNewTradeWindow::OnCreate(void*) {
  goodsTable_ = FindCtrl(this, "#tradegoods");
  try {
    if (element province = FindCtrl(this, "#province"))
      province.xcall("bind_select", {json::value("common__get_all_province")});
  } catch (const std::exception& e) {
    Message(db::ErrorMessageW(e));
  }
  SetCtrlAttrUtf8(this, "body", L"show_mode", "save");
  SetCtrlState(this, "#invoice", htmlayout::STATE_READONLY, 0);
  SetCtrlState(this, "#invoice_content", htmlayout::STATE_READONLY, 0);
  const std::wstring now = GetNowText();
  SetCtrlText(this, "#trade_date", now.substr(0, 10));
  SetCtrlText(this, "#trade_time", now.substr(11));
  customerId_ = 0;
}

bool CDistributorNewTradeWindow::OnCreating(void*) {
  distributorId_ = money::LoginDistributorOrRefuse(this, L"当前登录账号不是分销商账号，不能建立分销订单");
  return distributorId_ != 0;
}

void CDistributorNewTradeWindow::OnProvinceChanged() {
  hand_order_form::OnProvinceChosen(this);
}

void CDistributorNewTradeWindow::OnCityChanged() {
  hand_order_form::OnCityChosen(this);
}

void CDistributorNewTradeWindow::OnLookupNickname() {
  const std::wstring nickname = Trim(GetCtrlText(this, "#edt_nickname", L""));
  if (nickname.empty()) return Message(L"网名为空");
  int count = 0, found = 0;
  // A dropped session is reopened and the look-up read again; what still fails is told
  // in words, never as the driver's text.
  const db::GuardedResult read = db::GuardedRead("distribution customer", [&] {
    ForEachServerRow(
        "SELECT count(*), ifnull(CustomerID, 0) from g_customer_customerlist where NickName=:NickName",
        [&](const soci::row& r) {
          count = static_cast<int>(db::CellInt(r, 0));
          found = static_cast<int>(db::CellInt(r, 1));
          return false;
        },
        {db::SqlValue(qv::WideToUtf8(GetCtrlText(this, "#edt_nickname", L"")))});
  });
  if (read.outcome != db::GuardedOutcome::kDone) {
    if (!read.reconnectFailed) Message(L"网络错误，请重试");
    return;
  }
  if (count < 1) return Message(L"网名不存在");
  if (const element form = FindCtrl(this, "#customerinfo")) {
    // The form reopens a dropped session itself; an error it still gives is a failed load.
    const json::value r = form.xcall("bind", {json::value("distri_newtrade__customerinfo"), json::value(found)});
    if (r.is_map()) return Message(L"网络错误，请重试");
  }
  customerId_ = found;
}

void CDistributorNewTradeWindow::OnSelectGoods() {
  if (distributorId_ == 0) return ShowMessage(false, L"分销商信息错误", nullptr);
  std::vector<int> picked;
  DistriSpecPickParams params{&picked, distributorId_};
  if (RunWindowModalByName("DistributorNewTradeAddGoods", hwnd(), &params, nullptr) != 1 || picked.empty()) return;
  AddPickedGoods(picked);
  RecalcTotals();
}

void CDistributorNewTradeWindow::AddPickedGoods(const std::vector<int>& specIds) {
  CErrorList errors(L"错误列表");
  errors.SetHeader(L"商家编码", L"错误信息");
  if (goodsTable_) goodsTable_.xcall("unselect_all", {});
  // The SKUs on the order already, read once: a lookup per picked SKU cost a query of
  // the table each.
  std::set<int> held;
  for (const element& line : Lines())
    if (const int id = line.get_attribute_int(L"data-SpecID", 0); id > 0) held.insert(id);
  std::vector<int> ids;
  for (int id : specIds)
    if (held.insert(id).second) ids.push_back(id);
  if (ids.empty()) return;

  element last;
  try {
    db::SqlValues values{db::SqlValue(distributorId_)};
    for (int id : ids) values.push_back(db::SqlValue(id));
    std::map<int, PickedSpec> found;
    ForEachServerRow(
        distributor_new_trade::PickedGoodsSql(ids.size()),
        [&](const soci::row& r) {
          PickedSpec s;
          s.goodsId = static_cast<int>(db::CellInt(r, 1));
          for (std::size_t i = 0; i < std::size(kPickedFields); ++i) {
            const std::size_t col = 3 + i;
            if (r.get_indicator(col) == soci::i_null) continue;
            const std::string text = db::CellText(r, col);
            if (i == kRankPrice && !text.empty()) {
              const decimal d(text);
              if (d.IsFinite()) {
                s.cells[i] = d.ToWString(4);
                continue;
              }
            }
            s.cells[i] = qv::Utf8ToWide(text);
          }
          found[static_cast<int>(db::CellInt(r, 0))] = std::move(s);
          return true;
        },
        values);
    const element templ = FindCtrl(this, lineTemplate_.c_str());
    for (int id : ids) {
      const auto it = found.find(id);
      if (it == found.end()) {
        errors.AddLine(L"*******单品不存在");
        continue;
      }
      if (!templ || !goodsTable_) break;
      element line = templ.clone();
      goodsTable_.append(line);
      FillLine(line, it->second);
      line.set_attribute(L"data-SpecID", std::to_wstring(id));
      line.set_attribute(L"data-GoodsID", std::to_wstring(it->second.goodsId));
      last = line;
    }
  } catch (const std::exception& e) {
    Message(db::ErrorMessageW(e));
  }
  if (last) {
    last.scroll_to_view();
    if (goodsTable_) goodsTable_.xcall("unselect_all", {});
  }
  if (!errors.Rows.empty()) ShowErrorList(errors, hwnd());
}

void CDistributorNewTradeWindow::RecalcLineTotal(const element& line) {
  const decimal total = RowDecimal(line, L"SellCount", L"0") * RowDecimal(line, L"SellPrice", L"0");
  SetRowField(line, L"SellTotal", total.ToWString(4));
}

void CDistributorNewTradeWindow::RecalcTotals() {
  decimal goods, count;
  for (const element& line : Lines()) {
    const decimal c = RowDecimal(line, L"SellCount", L"0");
    goods += c * RowDecimal(line, L"SellPrice", L"0");
    count += c;
  }
  SetCtrlText(this, "#edt_goodstotal", goods.ToWString(4).c_str());
  BasicTools::SetGoodsCountValue("#goodstotalcount", count, this);
  SetCtrlText(this, "#alltotal", goods.ToWString(4).c_str());
}

void CDistributorNewTradeWindow::OnLineValueChanged(const element& edit) {
  lastChangedCell_ = edit.uid();
  if (const element line = edit.find_nearest_parent(L"tr")) RecalcLineTotal(line);
  RecalcTotals();
}

bool CDistributorNewTradeWindow::OnLineKey(const element& edit, void* params) {
  const auto* key = static_cast<const htmlayout::KEY_PARAMS*>(params);
  if (!key || key->cmd != htmlayout::KEY_DOWN || key->key_code != htmlayout::VK_RETURN) return false;
  const element line = edit.find_nearest_parent(L"tr");
  const std::wstring field = edit.get_attribute(L"field", L"");
  for (element next = line ? line.next_sibling() : element(); next; next = next.next_sibling()) {
    const element target = next.find_first((L"input[field='" + field + L"']").c_str());
    if (!target) continue;
    target.set_state(htmlayout::STATE_FOCUS, 0);
    return true;
  }
  return true;
}

void CDistributorNewTradeWindow::OnApplyToAll() {
  const element cell = lastChangedCell_ && root() ? root().document()->GetElementByUID(lastChangedCell_) : element();
  if (!cell || !goodsTable_ || !cell.is_inside(goodsTable_)) return;
  const std::wstring text = Trim(ElementValueText(cell, L""));
  decimal value(qv::WideToUtf8(text.empty() ? std::wstring(L"0.000") : text));
  if (!value.IsFinite()) value = decimal();
  // A sell price belongs to its SKU: only a count is copied to the other lines.
  if (cell.get_attribute(L"field", L"") == L"SellCount") {
    for (const element& line : Lines()) {
      BasicTools::SetGoodsCountValue("[field=SellCount]", value, line);
      RecalcLineTotal(line);
    }
  }
  RecalcTotals();
}

void CDistributorNewTradeWindow::OnDeleteGoods() {
  const element row = goodsTable_ ? goodsTable_.find_first(L":root > tr:checked, :root > tr[check=1]") : element();
  if (!row) return;
  if (!AskYesNo(kDistriTradeCaption, hwnd(), L"确认删除该条货品记录?")) return;
  element gone = row;
  gone.destroy();
  RecalcTotals();
}

void CDistributorNewTradeWindow::OnInvoiceToggled() {
  const bool on = GetCtrlBool(this, "#binvoice", false);
  for (const char* sel : {"#invoice", "#invoice_content"}) {
    if (on)
      SetCtrlState(this, sel, 0, htmlayout::STATE_READONLY);
    else
      SetCtrlState(this, sel, htmlayout::STATE_READONLY, 0);
  }
}

void CDistributorNewTradeWindow::OnReset() {
  for (const element& edit : root().select_all(L"input[type='text']")) {
    if (edit.find_nearest_parent(L".mdtemp")) continue;
    edit.set_value(json::value(L""));
  }
  for (const char* sel : {"#province", "#city", "#district"}) SetCtrlText(this, sel, L"无");
  if (goodsTable_) goodsTable_.xcall("clear_all", {});
  SetCtrlInt(this, "#goodstotalcount", 0);
  customerId_ = 0;
}

void CDistributorNewTradeWindow::OnNew() {
  SetFormEditable(this, true);
  OnReset();
}

bool CDistributorNewTradeWindow::HandleEvent(const element& he, unsigned group, void* params) {
  using namespace htmlayout;
  using W = CDistributorNewTradeWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_save_handle", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new", BUTTON_CLICK, &W::OnNew),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_select_goods", BUTTON_CLICK, &W::OnSelectGoods),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_delete_goods", BUTTON_CLICK, &W::OnDeleteGoods),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tradegoods", TABLE_ROW_DBL_CLICK, &W::OnDeleteGoods),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#aplay_all", BUTTON_CLICK, &W::OnApplyToAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "[field='SellCount'], [field='SellPrice']", EDIT_VALUE_CHANGED,
               &W::OnLineValueChanged),
      QV_EVENT(HANDLE_KEY, "#tradegoods input[field='SellCount'], #tradegoods input[field='SellPrice']", KEY_DOWN,
               &W::OnLineKey),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#binvoice", BUTTON_STATE_CHANGED, &W::OnInvoiceToggled),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#province", SELECT_SELECTION_CHANGED, &W::OnProvinceChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#city", SELECT_SELECTION_CHANGED, &W::OnCityChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_nickname", BUTTON_CLICK, &W::OnLookupNickname),
      {},
  };
  return DispatchEventMap(this, map, he, group, params) || CBaseWindow::HandleEvent(he, group, params);
}

QV_REGISTER_WINDOW(CDistributorNewTradeWindow);
