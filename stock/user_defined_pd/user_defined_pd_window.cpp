// The custom stocktaking selection dialog.
#include "stock/user_defined_pd/user_defined_pd_window.h"

#include <exception>
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "widgets/checklists/check_lists.h"
#include "stock/common/stock_lines.h"

using htmlayout::dom::element;
using stock_lines::Tell;

// Collects the conditions of a stocktaking selection and writes them into the caller's parameter
// block. OnParams uses the warehouse in that block to fill the shelf list. OnSave checks all typed
// figures first and assigns members only after the last check, so a refused entry leaves the block
// as it was and the dialog open. TreeChoice widens a chosen class or brand to everything nested
// below it.
const WindowClassRegistration& CUserDefinedPDWindow::Registration() {
  static const WindowClassRegistration r{"UserDefinedPDWindow", "CUserDefinedPDWindow",
                                         L"Stock/stock_pd/user_defined_pd.html", L"用户自定义盘点", 400, 650,
                                         0x90CF0000, 0x90CF0000, 0};
  return r;
}

CUserDefinedPDWindow::~CUserDefinedPDWindow() = default;

bool CUserDefinedPDWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CUserDefinedPDWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_cancel", BUTTON_CLICK, &W::OnCancel),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindowT::HandleEvent(he, group, prm);
}

void CUserDefinedPDWindow::OnParams(stocktaking::UserDefinedPdParams& params) {
  const element shelves = FindCtrl(this, "#sel_shelflist");
  // The options go into the inner list of the drop-down, not into the drop-down element itself.
  const element options = shelves ? htmlayout::dd_checks_behavior::InnerList(shelves) : element();
  if (!options) return;
  try {
    ForEachServerRow(
        "setting_get__shelfselect",
        [&](const soci::row& r) {
          // Column 1 of the row is the option's text and column 0 the id that OnSave later reads
          // back as its value.
          element option = element::create(*options.document(), L"option", qv::Utf8ToWide(db::CellText(r, 1)));
          options.append(option);
          option.set_attribute(L"value", std::to_wstring(db::CellInt(r, 0)));
          return true;
        },
        {params.WarehouseID});
  } catch (const std::exception&) {
    // Without the shelf list every shelf counts; the other conditions still work.
  }
  // Runs after a failed load too, so the caption matches whatever options the list holds.
  htmlayout::dd_checks_behavior::RebuildCaption(shelves);
}

std::string CUserDefinedPDWindow::TreeChoice(const char* tree) const {
  const int chosen = GetCtrlInt(this, tree, 0);
  std::string ids = std::to_string(chosen);
  // 0 and -1 are returned as they are, without looking for nested options.
  if (chosen == 0 || chosen == -1) return ids;
  const element root = FindCtrl(this, tree);
  const std::wstring sel = L"option[value=\"" + std::to_wstring(chosen) + L"\"]";
  const element option = root ? root.find_first(sel.c_str()) : element();
  if (!option) return ids;
  // Class 12 with 15 and 18 nested under it gives "12,15,18". The chosen option is skipped because
  // its id already starts the list.
  for (const element& under : option.select_all(L"option"))
    if (under != option) ids += "," + std::to_string(under.get_attribute_int(L"value", 0));
  return ids;
}

void CUserDefinedPDWindow::OnSave() {
  // Without a parameter block there is nowhere to write, so the button does nothing.
  if (!params_) return;
  const std::wstring price = Trim(GetCtrlText(this, "#edit_price", L""));
  const std::wstring stock = Trim(GetCtrlText(this, "#edit_stock", L""));
  const std::wstring days = Trim(GetCtrlText(this, "#edit_selldays", L""));
  // Figures reach the statement only as values; text that is no plain figure is refused.
  if (!price.empty() && !stocktaking::IsPlainFigure(price)) {
    Tell(hwnd(), L"价格请输入数字");
    return;
  }
  if (!stock.empty() && !stocktaking::IsPlainFigure(stock)) {
    Tell(hwnd(), L"库存请输入数字");
    return;
  }
  // Five digits at most keep the number within 99999, so the stoi below cannot overflow.
  if (!days.empty() && (!IsAllDigits(days) || days.size() > 5)) {
    Tell(hwnd(), L"天数请输入整数");
    return;
  }
  std::string shelfIds;
  if (const element shelves = FindCtrl(this, "#sel_shelflist")) {
    const json::value checked = htmlayout::dd_checks_behavior::GetValue(shelves);
    std::vector<int> ids;
    for (int i = 0; checked.is_array() && i < checked.length(); ++i) ids.push_back(checked.get_item(i).get(0));
    // Ticked shelves 3 and 7 give "(3,7)", parentheses included, unlike the class and brand lists.
    // With none ticked the text stays empty.
    if (!ids.empty()) shelfIds = "(" + JoinIntsA(",", ids) + ")";
  }
  stocktaking::UserDefinedPdParams& p = *params_;
  p.ShelfIDs = shelfIds;
  // A blank price or stock is stored as 0.0 and blank days as 0, the same as a typed zero.
  p.MinPrice = decimal(price.empty() ? std::wstring(L"0.0") : price);
  p.MaxStock = decimal(stock.empty() ? std::wstring(L"0.0") : stock);
  p.ClassIDs = TreeChoice("#sel_class");
  p.BrandIDs = TreeChoice("#sel_brand");
  p.SellDays = days.empty() ? 0 : std::stoi(days);
  p.FlagID = GetCtrlInt(this, "#sel_flag", 0);
  CloseWithResult(this, 1);
}

// Closes without touching the parameter block.
void CUserDefinedPDWindow::OnCancel() { CloseWithResult(this, 2); }

QV_REGISTER_WINDOW(CUserDefinedPDWindow);
