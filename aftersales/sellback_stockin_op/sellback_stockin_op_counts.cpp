// How counts get into the receiving dialog: scans of SKUs and packs with their tallies,
// picked goods, the expected counts copied, a registered parcel taken over or released.
#include <exception>
#include <set>
#include <string>
#include <vector>

#include "aftersales/sellback_stockin_op/sellback_stockin_op_window.h"
#include "app/binding/record_binding.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/basic_tools/goods_count.h"
#include "services/basic_tools/text_tools.h"
#include "services/goods_utils/pickers.h"

using htmlayout::dom::element;
namespace sc = sellback_scan;

namespace {
constexpr wchar_t kCntNetwork[] = L"网络错误，请重试";
constexpr unsigned kCntDisabled = htmlayout::STATE_DISABLED;
constexpr unsigned kCntReadOnly = htmlayout::STATE_READONLY;

// Reads the leading whole number and drops the rest: "3.7" gives 3, while empty or non-numeric
// text gives 0.
long long CntWhole(const std::wstring& text) {
  return static_cast<long long>(std::wcstoll(text.c_str(), nullptr, 10));
}
}  // namespace

// Tells kept_ how to read a row of the list. The key is false plus the SKU's ID, the same pair
// that the Find calls pass. The share holds the expected count at index 0, the received count at
// index 1 and an unused zero, and ShowRowColours relies on that order.
BasicTools::KeptLines::Hooks CSellbackStockInOPWindow::RowHooks() {
  BasicTools::KeptLines::Hooks h;
  h.isLine = sc::IsDataRow;
  h.key = [](const element& row) { return BasicTools::KeptLines::Key{false, row.get_attribute_int(L"data-SpecID", 0)}; };
  h.share = [](const element& row) {
    return BasicTools::KeptLines::Share{sc::CountOfCell(sc::FieldCell(row, L"SellCount")),
                                        sc::CountOfCell(sc::FieldCell(row, L"ChkCount")), decimal()};
  };
  return h;
}

// For counts changed directly in the cells, by typing or copying, which kept_ was not told about.
// Scans report their rows through Note or KeepNew and call ShowRowColours alone.
void CSellbackStockInOPWindow::UpdateRowColours() {
  kept_.Keep();
  ShowRowColours();
}

void CSellbackStockInOPWindow::ShowRowColours() {
  kept_.Each([this](const element& row, const BasicTools::KeptLines::Share& counts) {
    const decimal& expected = counts[0];
    const decimal& received = counts[1];
    sc::PaintRow(row, sc::RowColour(expected, received));
    // Expected 2 and received 3 plays the sound, if enabled. The test is made for every row on
    // each repaint, not just for the row that changed.
    if (received > expected && excessSound_) fail_.Play();
  });
}

bool CSellbackStockInOPWindow::OnCountKey() {
  UpdateRowColours();
  return true;
}

// Keeps a separate count per barcode in barcode mode. A row is identified by the SKU's ID together
// with the MD5 of the scanned code, so two barcodes of one SKU get a row each.
void CSellbackStockInOPWindow::Tally(int specId, const element& goodsRow) {
  if (!barcodeMode_ || !barcodes_ || lastCode_.empty()) return;
  const std::wstring hash = BasicTools::Md5Hex(lastCode_);
  element row;
  for (const element& t : sc::DataRows(barcodes_))
    if (t.get_attribute_int(L"data-SpecID", 0) == specId && t.get_attribute(L"data-BarCode", L"") == hash) row = t;
  if (row) {
    sc::SetCellText(row, L"CheckCount", std::to_wstring(CntWhole(sc::CellText(row, L"CheckCount", L"0")) + 1));
  } else {
    const element templ = FindCtrl(this, ".barcodetmp > tr");
    if (!templ) return;
    // The first scan of a code clones the template row and starts it at 1, which already counts
    // this scan.
    row = templ.clone();
    barcodes_.append(row);
    row.set_attribute(L"rec_id", std::to_wstring(specId));
    row.set_attribute(L"data-SpecID", std::to_wstring(specId));
    row.set_attribute(L"data-BarCode", hash);
    // The code is cell text only, never markup.
    sc::SetCellText(row, L"BarCode", lastCode_);
    sc::SetCellText(row, L"SpecBarCode", sc::CellText(goodsRow, L"SpecBarCode", L""));
    sc::SetCellText(row, L"CheckCount", L"1");
  }
  sc::ChooseOnly(row);
  // Clearing the code makes one scan count once here, even though a pack calls this method for
  // several parts.
  lastCode_.clear();
}

// Adds to an existing row, or appends one for a SKU not yet in the list. Barcode mode refuses to
// append. The result is false whenever nothing was counted.
bool CSellbackStockInOPWindow::AddCheckCount(int specId, const decimal& count) {
  if (element row = kept_.Find({false, specId})) {
    sc::AddToCheckCount(row, count);
    kept_.Note(row);
    Tally(specId, row);
    return true;
  }
  if (barcodeMode_) {
    Tell(L"当前开启收货入库添加条码统计功能，无法添加货品！");
    return false;
  }
  const element templ = FindCtrl(this, "table.goodstmp > tr");
  if (!templ || !list_) return false;
  element added;
  // Asked before the list grows, and used afterwards to decide whether the new row has to be
  // handed to kept_.
  const bool kept = kept_.Kept();
  try {
    ForEachServerRow(
        "SELECT gg.GoodsID, SpecID, SpecBarCode,GoodsNO, GoodsName, SpecCode,SpecName, bMultiSpec, '' AS Remark, "
        "'0'AS SellCount, '1'AS ChkCount FROM g_goods_goodsspec gs  LEFT JOIN g_goods_goodslist gg USING(GoodsID) "
        "WHERE gs.SpecID=:SpecID",
        [&](const soci::row& r) {
          added = templ.clone();
          list_.append(added);
          std::vector<std::string> fields;
          std::set<std::string> data;
          CollectDataColumns("sellback__stockin_goods_sellbackid", data);
          try {
            // The row is already in the list when its cells are bound. If that throws, it is
            // removed again so that no half-filled row remains, and the outer catch reports the
            // error.
            BindRowFields(fields, "sellback__stockin_goods_sellbackid", r, added, data);
          } catch (...) {
            added.destroy();
            added = element();
            throw;
          }
          return false;
        },
        {specId});
  } catch (const std::exception&) {
    Tell(kCntNetwork);
    return false;
  }
  // No exception but also no row: the SKU's ID was not found.
  if (!added) {
    Tell(L"添加货品失败!");
    return false;
  }
  added.set_attribute(L"rec_id", std::to_wstring(specId));
  // Set before KeepNew, because the key hook reads this attribute.
  added.set_attribute(L"data-SpecID", std::to_wstring(specId));
  if (kept) kept_.KeepNew(added);
  sc::SetCellText(added, L"ChkCount", BasicTools::GoodsCountText(count));
  sc::ChooseOnly(added);
  return true;
}

void CSellbackStockInOPWindow::OnScan() {
  const std::wstring code = ::Trim(GetCtrlText(this, "#goods_barcode", L""));
  if (code.empty()) return;
  // Kept for Tally, which needs the scanned text and not only the SKU it resolved to.
  lastCode_ = code;
  const sc::Hit hit = sc::Resolve(hwnd(), code);
  if (!hit.found) {
    // The unknown code stays in the box, whereas a resolved one is cleared even if the user
    // declines to add the goods.
    Tell(L"没找到该条码对应的货品!");
    FocusScan();
    return;
  }
  if (hit.pack)
    ScanPack(hit.id);
  else
    ScanSingle(hit.id);
  SetCtrlText(this, "#goods_barcode", L"");
  FocusScan();
  // the rows a scan counted noted themselves
  ShowRowColours();
}

void CSellbackStockInOPWindow::ScanSingle(int specId) {
  if (!kept_.Find({false, specId})) {
    if (missingSound_) fail_.Play();
    if (!Ask(L"扫描的条码不在入库货品列表内,继续添加该货品?")) return;
  }
  AddCheckCount(specId, decimal(1));
}

// Goes through the parts twice. The first pass asks about each part missing from the list, and a
// No returns before the second pass has counted anything, so declining the last part also leaves
// the earlier ones uncounted.
void CSellbackStockInOPWindow::ScanPack(int fitId) {
  if (!packFlag_ && !Ask(sc::kPackQuestion)) return;
  try {
    const std::vector<sc::PackPart> parts = sc::PackParts(fitId);
    for (const sc::PackPart& p : parts) {
      if (kept_.Find({false, p.specId})) continue;
      if (missingSound_) fail_.Play();
      std::wstring no, name, spec;
      ForEachServerRow(
          "sellback__stockin_goodsfitdetail_specid",
          [&](const soci::row& r) {
            no = qv::Utf8ToWide(db::CellText(r, 0));
            name = qv::Utf8ToWide(db::CellText(r, 1));
            spec = qv::Utf8ToWide(db::CellText(r, 2));
            return false;
          },
          {p.specId});
      if (!Ask(L"货品列表中不存在组合装子货品:\n编号[" + no + L"]\n名称[" + name + L"]\n规格名[" + spec +
               L"]\n继续添加该货品?"))
        return;
    }
    for (const sc::PackPart& p : sc::PackParts(fitId)) AddCheckCount(p.specId, p.count);
  } catch (const std::exception&) {
    Tell(kCntNetwork);
  }
}

void CSellbackStockInOPWindow::OnAddGoods() {
  std::vector<int> ids;
  // Cancelling, an empty choice and a non-positive ID all do nothing; of several picked SKUs only
  // the first is used.
  if (!GoodsUtils::SelectSpecs(&ids, false, hwnd()) || ids.empty() || ids.front() <= 0) return;
  AddCheckCount(ids.front(), decimal(1));
  UpdateRowColours();
}

void CSellbackStockInOPWindow::OnCopyExpected() {
  sc::CopyExpectedCounts(list_);
  UpdateRowColours();
}

// Locks or unlocks every count field. Barcode mode uses the disabled state and normal mode the
// read-only state; the first argument of set_state sets bits and the second clears them.
void CSellbackStockInOPWindow::SetCountsEditable(bool editable) {
  if (!list_) return;
  for (element e : list_.select_all(L"[field=ChkCount]")) {
    if (barcodeMode_)
      e.set_state(editable ? 0 : kCntDisabled, editable ? kCntDisabled : 0);
    else
      e.set_state(editable ? 0 : kCntReadOnly, editable ? kCntReadOnly : 0);
  }
}

// Takes over a registered parcel: its shipping data, then its goods as the received counts, after
// which counting by hand is locked. The picker writes the chosen ID into registeId, and only
// result 1 with a positive ID continues.
void CSellbackStockInOPWindow::OnImportParcel() {
  int registeId = 0;
  if (RunWindowModalByName("BackGoodsDetailWindow", hwnd(), &registeId, nullptr) != 1 || registeId < 1) return;
  try {
    bool found = false;
    // The cells are read by position and not in the order of the SELECT, so a change to the column
    // list has to be carried into the indexes below.
    ForEachServerRow(
        "SELECT LogisticID, WarehouseID, PostID, Postage, Remark, StockInTime, StockInID FROM g_sellback_preback "
        "WHERE RegisteID=:RegisteID ",
        [&](const soci::row& r) {
          found = true;
          SetCtrlText(this, "#stockin_logisticname", qv::Utf8ToWide(db::CellText(r, 0)));
          SetCtrlText(this, "#stockin_rcvpostid", qv::Utf8ToWide(db::CellText(r, 2)));
          SetCtrlText(this, "#stockin_postage", decimal::Parse(db::CellText(r, 3)).ToWString(4));
          SetCtrlText(this, "#stockin_warehouse", qv::Utf8ToWide(db::CellText(r, 1)));
          // Marks the list as filled from a parcel and notes its stock-in ID; OnReleaseParcel sets
          // both back to 0.
          list_.set_attribute(L"bprestockin", L"1");
          list_.set_attribute(L"prestockinid", qv::Utf8ToWide(db::CellText(r, 6)).c_str());
          return false;
        },
        {registeId});
    if (!found) return;
    // The parcel's quantities replace earlier counts: a row at 2 with 3 in the parcel ends at 3,
    // not 5.
    for (const element& row : sc::DataRows(list_)) sc::SetCellText(row, L"ChkCount", L"0");
    kept_.Clear();  // every row read again, also after a failure below
    struct Line {
      int fit;
      int specId;
      decimal count;
    };
    // Collected first because adding a line can run queries of its own, which should not happen
    // while this result is being read.
    std::vector<Line> lines;
    ForEachServerRow(
        "SELECT bFit, SpecID, Remark, SellCount From g_sellback_prebackgoodslist WHERE RegisteID=:RegisteID",
        [&](const soci::row& r) {
          lines.push_back({static_cast<int>(db::CellInt(r, 0)), static_cast<int>(db::CellInt(r, 1)),
                           decimal::Parse(db::CellText(r, 3))});
          return true;
        },
        {registeId});
    int packs = 0;
    for (const Line& l : lines) {
      // For a pack the SpecID column holds the pack's ID, and quantities multiply: 2 packs with 3
      // pieces of a part add 6.
      if (l.fit == 1) {
        ++packs;
        for (const sc::PackPart& p : sc::PackParts(l.specId)) AddCheckCount(p.specId, l.count * p.count);
      } else {
        AddCheckCount(l.specId, l.count);
      }
    }
    // Comes after the additions so that rows appended for the parcel are locked too.
    SetCountsEditable(false);
    for (const char* b : {"#goods_barcode", "#btn_add_goods", "#btn_del_goods", "#btn_default_number"})
      SetCtrlState(this, b, kCntDisabled, 0);
    UpdateRowColours();
    Tell(L"引用完成, 共引用货品 " + std::to_wstring(lines.size()) + L"个\n其中组合装" + std::to_wstring(packs) + L"个");
  } catch (const std::exception&) {
    Tell(kCntNetwork);
  }
}

// Undoes the takeover: unlocks counting, clears the tracking number and postage, resets the parcel
// marks and binds the return's own goods again. Carrier and warehouse keep their values.
void CSellbackStockInOPWindow::OnReleaseParcel() {
  for (const element& row : sc::DataRows(list_)) sc::SetCellText(row, L"ChkCount", L"0");
  SetCountsEditable(true);
  for (const char* b : {"#goods_barcode", "#btn_add_goods", "#btn_del_goods", "#btn_default_number"})
    SetCtrlState(this, b, 0, kCntDisabled);
  SetCtrlText(this, "#stockin_rcvpostid", L"");
  SetCtrlText(this, "#stockin_postage", L"0.0");
  if (!list_) return;
  list_.set_attribute(L"bprestockin", L"0");
  list_.set_attribute(L"prestockinid", L"0");
  try {
    // The fresh bind also drops rows that were appended for the parcel, and the count fields have
    // to be filled again afterwards.
    list_.xcall("bind", {json::value("sellback__stockin_goods_sellbackid"), json::value(sellbackId_)});
    sc::FillCountEdits(list_, 0);
  } catch (const std::exception&) {
    Tell(kCntNetwork);
  }
  UpdateRowColours();
}

// Takes one barcode's scans back out of the SKU's received count. Only the first checked row is
// used, and the row itself stays, so the next scan of that code raises it from 0 to 1.
void CSellbackStockInOPWindow::OnClearBarcodeCount() {
  element chosen;
  for (const element& t : sc::DataRows(barcodes_))
    if (t.get_state(htmlayout::STATE_CHECKED)) {
      chosen = t;
      break;
    }
  if (!chosen) {
    Tell(L"请选择需要清空数量的条码！");
    return;
  }
  if (!Ask(L"确定清空该条码的数量吗？")) return;
  // Read before the cell is zeroed, since the subtraction needs it: a ChkCount of 5 with 2 scans
  // of this code becomes 3, leaving what other barcodes contributed.
  const long long n = CntWhole(sc::CellText(chosen, L"CheckCount", L"0"));
  sc::SetCellText(chosen, L"CheckCount", L"0");
  if (const element row = sc::RowOfSpec(list_, chosen.get_attribute_int(L"data-SpecID", 0))) {
    sc::SetCellText(row, L"ChkCount", std::to_wstring(CntWhole(sc::CellText(row, L"ChkCount", L"0")) - n));
    sc::ChooseOnly(row);
  }
  UpdateRowColours();
}
