// The goods archive's outer-system commands (outsourced warehouses, JD warehouses)
// and its two warehouse imports.
#include <cwctype>

#include "app/common/dialogs.h"
#include "app/common/error_list.h"
#include "app/common/progress_window.h"
#include "app/elements/element_helpers.h"
#include "widgets/pickers/picker_common.h"
#include "goods/goods_stock/goods_archive_actions.h"
#include "goods/goods_stock/goods_stock_window.h"
#include "platform/win/dialogs.h"
#include "services/ext_command/ext_command.h"
#include "services/ext_command/outer_results.h"
#include "services/goods_utils/goods_imports.h"

namespace goods_stock {

// Splits the answer at its first dollar sign, then the remainder at each @. "2$a@b" gives the
// total line, a and b; "1$x" gives the total line and x. Without any @, the remainder is listed
// only when the total is exactly 1. An empty result tells the caller to show the message as plain
// text.
std::vector<std::wstring> OuterSyncErrorLines(const std::wstring& message) {
  std::vector<std::wstring> lines;
  const size_t dollar = message.find(L'$');
  if (dollar == std::wstring::npos) return lines;
  const std::wstring total = message.substr(0, dollar);
  bool digits = true;
  // An empty total leaves digits true, so the total line is still written, with no number in it. A
  // total like "x" drops that line but keeps the rows.
  for (wchar_t c : total) digits = digits && std::iswdigit(c);
  if (digits) lines.push_back(L"总计错误条数：" + total + L"*** ***");
  const std::wstring rest = message.substr(dollar + 1);
  constexpr size_t kMaxRows = 101, kCut = 1000;
  size_t from = 0, pieces = 0;
  bool anyAt = false;
  for (size_t at; pieces < kMaxRows && (at = rest.find(L'@', from)) != std::wstring::npos; from = at + 1) {
    anyAt = true;
    // The cut applies to the stored text only. from moves past the @ itself, so a row of 1500
    // characters yields one line of 1000 and its tail does not turn into a row of its own.
    lines.push_back(rest.substr(from, std::min(at - from, kCut)));
    ++pieces;
  }
  // the last row has no "@" after it; a single row has none at all
  if (anyAt && pieces < 100 && rest.find(L'@', from) == std::wstring::npos)
    lines.push_back(rest.substr(from, kCut));
  else if (!anyAt && total == L"1")
    lines.push_back(rest.substr(0, kCut));
  return lines;
}

}  // namespace goods_stock

namespace {

constexpr int kArchiveJdWarehouseType = 5;

// One error-list line per answer row: merchant code, warehouse, message.
void ArchiveAddWmsRows(CErrorList& list, const std::vector<std::map<std::string, std::wstring>>& rows) {
  // A column missing from the answer becomes an empty cell instead of an exception, so the row's
  // other cells still reach the user.
  auto cell = [](const std::map<std::string, std::wstring>& r, const char* k) {
    auto it = r.find(k);
    return it == r.end() ? std::wstring() : it->second;
  };
  for (const auto& r : rows) list.AddRow(cell(r, "SPEC_BARCODE"), cell(r, "WH_NAME"), cell(r, "MSG"));
}

}  // namespace

// The command runs inside the progress callback, which fills errors by reference; the list is
// opened only after RunWithProgress has returned.
void CGoodsStockWindow::OnSyncToOuter() {
  if (!Ask(L"确定要同步系统内委外仓库的货品到相应的仓库吗")) return;
  CErrorList errors(L"错误列表");
  errors.SetHeader(L"仓库名称", L"商家编码", L"错误信息");
  const win::HWND owner = hwnd();
  const bool ok = RunWithProgress(
      [&](win::HWND) {
        int unused = 0, code = 0;
        std::wstring message;
        try {
          // The answers are read in the order they are chained. The first is needed only to reach
          // the code and the message behind it.
          ExtCommand("outer", "create_goods").Answer(unused).Answer(code).Answer(message).Run();
        } catch (const std::exception&) {
          return false;  // the progress window closes; nothing more to tell
        }
        if (code == 99) {
          goods_pick::Say(owner, L"没有未同步的货品需要同步");
          return true;
        }
        if (code == 0) {
          goods_pick::Say(owner, L"同步货品到委外仓库成功");
          return true;
        }
        // The two ways of reporting exclude each other: a message without a dollar sign yields no
        // lines and is shown directly, cut to 1000 characters, while one with it goes to the error
        // list.
        const std::vector<std::wstring> lines = goods_stock::OuterSyncErrorLines(message);
        if (message.find(L'$') == std::wstring::npos) goods_pick::Say(owner, message.substr(0, 1000));
        for (const std::wstring& l : lines) errors.AddLine(l);
        return false;
      },
      L"正在同步...", owner);
  // After an exception, or a plain message already shown, Rows is empty and no second window
  // appears.
  if (!ok && !errors.Rows.empty()) ShowErrorList(errors, owner);
}

void CGoodsStockWindow::OnUploadToJdWarehouses() {
  if (!Ask(L"确定要把系统内京东仓储仓库的货品上传到京东仓储吗?")) return;
  CErrorList errors(L"京东仓促货品上传错误列表");
  errors.SetHeader(L"商家编码", L"仓库名称", L"错误信息");
  try {
    // The rows that come back are the failures, so an empty table means success. A failed command
    // leaves through the catch and never reaches the success message.
    ArchiveAddWmsRows(errors, ExtCommand("wms", "add_wms_sku").Arg(kArchiveJdWarehouseType).RunTable());
  } catch (const std::exception& e) {
    Say(ExtErrorText(e));
    return;
  }
  if (errors.Rows.empty())
    Say(L"上传成功");
  else
    ShowErrorList(errors, hwnd());
}

void CGoodsStockWindow::OnUpdateInJdWarehouses() {
  // Without a list the empty element leads to the same prompt as no selection. Only the first
  // checked row is updated, even if several are checked.
  const htmlayout::dom::element row = list_ ? list_.find_first(L":root > tr:checked") : htmlayout::dom::element();
  if (!row) {
    Say(L"请选择要更新的货品");
    return;
  }
  const int goodsId = goods_pick::RowId(row);
  // A row with a negative id ends the command without a message.
  if (goodsId < 0) return;
  CErrorList errors(L"京东仓储货品更新错误列表");
  errors.SetHeader(L"商家编码", L"仓库名称", L"错误信息");
  try {
    ArchiveAddWmsRows(errors, ExtCommand("wms", "modify_wms_sku").Arg(goodsId).Arg(kArchiveJdWarehouseType).RunTable());
  } catch (const std::exception& e) {
    Say(ExtErrorText(e));
    return;
  }
  if (errors.Rows.empty())
    Say(L"更新成功");
  else
    ShowErrorList(errors, hwnd());
}

// The import gets only this window's handle; neither import handler reloads the goods list itself.
void CGoodsStockWindow::OnImportShippingWarehouses() { GoodsUtils::ImportGoodsWarehouses(hwnd()); }

void CGoodsStockWindow::OnImportProvinceWarehouses() { GoodsUtils::ImportGoodsWarehouseProvinces(hwnd()); }
