#pragma once
// What the repair screens share besides the state operations: the export of a repair
// list with names for ids, the openers of the registration window, and the parcel
// trace of a shipment.
#include <memory>
#include <string>

#include "platform/htmlayout/dom.h"
#include "platform/win/win.h"
#include "services/field_transform/map_value.h"

namespace RepairUtils {

// The five name maps of one export, each fetched on its first use and kept for the
// rest of that export.
struct RepairExportLookups {
  std::shared_ptr<const FieldTransform::CMapValue> shops, warehouses, flags, logistics, users;
};

// The text written for one cell of a repair list: shop, warehouse, flag, logistics
// and operator ids as names (an unknown id as the empty text), FromType as its
// export text, anything else unchanged. Field names compare exactly. A map that
// cannot be read raises.
std::wstring TransformRepairExportField(const std::wstring& field, const std::wstring& text,
                                        RepairExportLookups& lookups);

// The list's whole result through the transform; a failure says "导出失败！".
void ExportRepairList(const htmlayout::dom::element& list, win::HWND owner);

// RepairNewWindow modally with {open_mode, repair_id, caption}; true when it saved.
bool OpenRepairNew(win::HWND owner, int openMode, int repairId, const std::wstring& caption);
// A new order for a sales order (mode 99); true when it was saved.
bool OpenRepairNewForTrade(win::HWND owner, int tradeId);

// The parcel trace of a waybill; "查询出现异常!" and false when it cannot run.
bool TraceLogistics(int logisticId, const std::wstring& postId, win::HWND owner);

}  // namespace RepairUtils
