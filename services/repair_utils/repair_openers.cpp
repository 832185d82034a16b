/*
 * Turns the ids in an exported repair list into names, opens the repair registration window, and
 * shows a shipment's parcel trace. An export builds one set of lookups and hands each cell through
 * TransformRepairExportField, which picks a map by field name and lets NameOf fetch it when first
 * needed. The window openers pack their arguments into a map whose open_mode tells the window what
 * to do, and report only whether it answered 1. Export and trace catch exceptions here and show a
 * message; the openers let them pass to the caller.
 */
#include "services/repair_utils/repair_openers.h"

#include <cwchar>
#include <exception>
#include <string_view>

#include "app/common/dialogs.h"
#include "app/registry/window_registry.h"
#include "platform/htmlayout/value.h"
#include "services/basic_tools/pickers.h"
#include "services/list_export/list_export.h"

namespace RepairUtils {

namespace {

using MapSlot = std::shared_ptr<const FieldTransform::CMapValue>;
// Views compare lengths first; a wstring against a bare literal compares characters of
// every name, and each cell of an export asks up to twelve.
using namespace std::literals;

// The slot is filled by the first cell that needs it and reused by later ones, so a map is fetched
// at most once per export. If the fetch raises, the slot stays empty.
std::wstring NameOf(MapSlot& slot, const char* mapName, const char* key, const std::wstring& text) {
  if (!slot) slot = FieldTransform::GetMapValue(mapName, key);
  // A text that does not start with a number is code 0, which no map holds.
  const long code = std::wcstol(text.c_str(), nullptr, 10);
  // Only the leading number counts: "12" and "12abc" both look up 12, and an empty cell looks up
  // 0.
  return slot->GetValue(static_cast<int>(code));
}

// These six columns hold user ids and share the one users map; an operator column not listed here
// is exported as its bare id.
bool IsOperatorColumn(std::wstring_view f) {
  return f == L"CreateOperatorID"sv || f == L"CheckOperatorID"sv || f == L"RepairManID"sv ||
         f == L"HandleOverOperatorID"sv || f == L"StockinOperatorID"sv || f == L"StockoutOperatorID"sv;
}

int RunRepairNew(win::HWND owner, json::value& params) {
  return RunWindowModalByName("RepairNewWindow", owner, &params, nullptr);
}

}  // namespace

std::wstring TransformRepairExportField(const std::wstring& field, const std::wstring& text,
                                        RepairExportLookups& lookups) {
  // The list transforms keep maps with blocked entries under the common names; the
  // export names only unblocked ones, so its maps are kept apart.
  const std::wstring_view f = field;
  if (f == L"ShopID"sv) return NameOf(lookups.shops, "repair_export__get_shopname", "common__get_shopname", text);
  if (f == L"RcvWarehouseID"sv)
    return NameOf(lookups.warehouses, "repair_export__get_warehousename", "common__get_warehousename", text);
  if (f == L"FlagID"sv) return NameOf(lookups.flags, "transform_common__get_flagid", "common__get_flagname", text);
  if (f == L"FromLogisticID"sv || f == L"ToLogisticID"sv)
    return NameOf(lookups.logistics, "repair_export__get_logisticname", "common__get_logisticname", text);
  if (IsOperatorColumn(f)) return NameOf(lookups.users, "user_common__get_userlist", "common__get_userlist", text);
  // Only the exact texts 0, 1 and 2 are replaced; a value such as "3" drops through and is written
  // as it stands.
  if (f == L"FromType"sv) {
    if (text == L"0") return L"用户寄修";
    if (text == L"1") return L"用户送修";
    if (text == L"2") return L"顺丰取货";
  }
  return text;
}

void ExportRepairList(const htmlayout::dom::element& list, win::HWND owner) {
  try {
    // The callback holds its own share of the lookups, so they live as long as it does. A new set
    // per export keeps names from an earlier export out of this one.
    auto lookups = std::make_shared<RepairExportLookups>();
    ListExport::ExportListData(list, owner, ListExport::ExportListOptions{},
                               [lookups](const std::wstring& field, const std::wstring& value) {
                                 return TransformRepairExportField(field, value, *lookups);
                               });
  } catch (const std::exception&) {
    ShowMessage(true, L"导出失败！", owner);
  }
}

bool OpenRepairNew(win::HWND owner, int openMode, int repairId, const std::wstring& caption) {
  json::value m = json::value::make_map();
  m.set_item("open_mode", json::value(openMode));
  m.set_item("repair_id", json::value(repairId));
  m.set_item("caption", json::value(caption));
  // Any answer of the window other than 1 counts as not saved.
  return RunRepairNew(owner, m) == 1;
}

bool OpenRepairNewForTrade(win::HWND owner, int tradeId) {
  json::value m = json::value::make_map();
  m.set_item("open_mode", json::value(99));
  // This mode passes the sales order's trade_id and sends no repair_id, unlike OpenRepairNew.
  m.set_item("trade_id", json::value(tradeId));
  m.set_item("caption", json::value(L"保修登记"));
  return RunRepairNew(owner, m) == 1;
}

bool TraceLogistics(int logisticId, const std::wstring& postId, win::HWND owner) {
  try {
    // A false from the trace itself is passed on without a message; only an exception is told to
    // the user here.
    return BasicTools::OpenLogisticTrace(postId, owner, logisticId);
  } catch (const std::exception&) {
    ShowMessage(true, L"查询出现异常!", owner);
    return false;
  }
}

}  // namespace RepairUtils
