/*
 * Shows the goods of one batch of returns, lets the user count them by scanning or typing, and
 * then reviews each of the batch's returns by a separate service call. Choosing a batch runs
 * OnLoadBatch, which binds list_ and enables the save button. Scans go through OnScan to
 * AddCheckCount, which raises a row's ChkCount and reports excess or foreign goods through
 * inBounds_ rather than its result. Saving runs Review, which compares the counts on screen, puts
 * any doubts to the user and closes the window once everything has passed.
 */
#include "aftersales/sellback_stockin_batchchk/sellback_stockin_batch_window.h"

#include <exception>
#include <string>
#include <vector>

#include "aftersales/common/sellback_list.h"
#include "app/elements/element_helpers.h"
#include "app/framework/cool_window.h"
#include "app/registry/window_registry.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/text_tools.h"
#include "services/goods_utils/goods_queries.h"
#include "services/sales_service_utils/sellback_stockin.h"
#include "services/sales_service_utils/sellback_types.h"

using htmlayout::dom::element;
namespace sc = sellback_scan;
namespace sbl = sellback_list;

namespace {
constexpr unsigned kBatchDisabled = htmlayout::STATE_DISABLED;
}  // namespace

const WindowClassRegistration& CSellbackStockInBatchWindow::Registration() {
  static const WindowClassRegistration r{"SellbackStockInBatchWindow", "CSellbackStockInBatchWindow",
                                         L"sales_service/sellback/sellback_stockin_batchchk.html", L"按批次审核", 1024,
                                         600, 0x12000000, 0x12000000, 0};
  return r;
}

CSellbackStockInBatchWindow::~CSellbackStockInBatchWindow() { list_ = element(); }

void CSellbackStockInBatchWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#backgoodslist");
  packFlag_ = GetCtrlBool(this, "widget[name='bfittip']", true);
  OnLoadBatch();
}

bool CSellbackStockInBatchWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CSellbackStockInBatchWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#goods_batchno", SELECT_SELECTION_CHANGED, &W::OnLoadBatch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_barcode", BUTTON_CLICK, &W::OnScan),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_default_number", BUTTON_CLICK, &W::OnCopyExpected),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "[name='bfittip']", BUTTON_STATE_CHANGED, &W::OnPackFlag),
      {},
  };
  // The base class sees an event only when no entry of the map handled it.
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// While the flag is set, OnScan adds the parts of a pack at once; while it is clear, each scanned
// pack is put to the user first.
void CSellbackStockInBatchWindow::OnPackFlag() { packFlag_ = GetCtrlBool(this, "widget[name='bfittip']", false); }

void CSellbackStockInBatchWindow::FocusScan() {
  if (const element e = FindCtrl(this, "#goods_barcode")) e.set_focus();
}

void CSellbackStockInBatchWindow::OnLoadBatch() {
  const std::wstring batch = GetCtrlText(this, "#goods_batchno>caption", L"");
  // OnCreate also comes through here, possibly before a batch is chosen; an empty caption then
  // leaves the list and the button as they are.
  if (batch.empty() || !list_) return;
  try {
    list_.xcall("bind", {json::value("sellback__stockin_goods_sellbackbatchno"), json::value(batch)});
    // The bind has to come first, because the count fields and the expected total are worked out
    // from the rows of list_.
    sc::FillCountEdits(list_, 4);
    SetCtrlText(this, "#goods_count", sc::ExpectedTotal(list_));
    // Reached only when the bind and the total succeeded; an exception before this leaves the
    // button in its former state.
    SetCtrlState(this, "#btn_save", 0, kBatchDisabled);
  } catch (const std::exception&) {
    sbl::Tell(hwnd(), L"网络错误，请重试");
  }
}

// Goods that are not in the batch are never appended; they only clear inBounds_. This method never
// sets the flag back to true, so for a pack a single bad part is enough to mark the whole scan,
// and OnScan has to reset it.
bool CSellbackStockInBatchWindow::AddCheckCount(int specId, const decimal& count) {
  const element row = sc::RowOfSpec(list_, specId);
  if (!row) {
    inBounds_ = false;
    return true;
  }
  sc::AddToCheckCount(row, count);
  // Tested after the addition: with SellCount 3 and ChkCount 3, one more scan gives 4, and 3 < 4
  // marks the scan as out of bounds.
  if (sc::CellCount(row, L"SellCount") < sc::CellCount(row, L"ChkCount")) inBounds_ = false;
  return true;
}

void CSellbackStockInBatchWindow::OnScan() {
  const std::wstring code = ::Trim(GetCtrlText(this, "#goods_barcode", L""));
  if (code.empty()) return;
  const sc::Hit hit = sc::Resolve(hwnd(), code);
  if (!hit.found) {
    fail_.Play();
    sbl::Tell(hwnd(), L"没找到该条码对应的货品!");
    FocusScan();
    return;
  }
  // The meaning of hit.id depends on this flag: a pack's ID to be split by PackParts, or the SKU's
  // own ID, which counts as one piece.
  if (hit.pack) {
    if (packFlag_ || sbl::Ask(hwnd(), sc::kPackQuestion)) {
      try {
        for (const sc::PackPart& p : sc::PackParts(hit.id)) AddCheckCount(p.specId, p.count);
      } catch (const std::exception&) {
        sbl::Tell(hwnd(), L"网络错误，请重试");
      }
    }
  } else {
    AddCheckCount(hit.id, decimal(1));
  }
  // With the setting on, an excess or foreign code plays the fail sound and stays in the input
  // box. With it off, the same scan clears the box and ends with the success sound.
  if (sc::Setting("sellback_stockin_batch_scan_barcode") != 0 && !inBounds_) {
    fail_.Play();
    // Reset on both ways out, or one bad scan would make the next good one fail too.
    inBounds_ = true;
    FocusScan();
    return;
  }
  inBounds_ = true;
  SetCtrlText(this, "#goods_barcode", L"");
  FocusScan();
  success_.Play();
}

void CSellbackStockInBatchWindow::OnCopyExpected() { sc::CopyExpectedCounts(list_); }

void CSellbackStockInBatchWindow::OnSave() {
  // Disabled while Review runs its questions and service calls. It is enabled again only on
  // failure, since success closes the window.
  SetCtrlState(this, "#btn_save", kBatchDisabled, 0);
  if (!Review()) SetCtrlState(this, "#btn_save", 0, kBatchDisabled);
}

// Works in stages: the counts of all rows, then the goods of all rows, then the returns. A refusal
// in the first two stages returns false before any return has been reviewed. The counts are only
// compared here; CheckSellbackStockin receives a return's ID and no quantities.
bool CSellbackStockInBatchWindow::Review() {
  if (list_) list_.xcall("unselect_all", {});
  const std::vector<element> rows = sc::DataRows(list_);
  if (rows.empty()) {
    sbl::Tell(hwnd(), L"货品列表为空,无法进行入库操作!");
    return false;
  }
  const bool strict = sc::Setting("sellback_stockin_batch_scan_barcode") != 0;
  bool zero = false;
  for (const element& row : rows) {
    // The text is checked before it is used as a number, and the faulty row is selected and
    // focused so the user can correct it.
    if (!BasicTools::IsDecimalText(sc::CellText(row, L"ChkCount", L"0.0"))) {
      sbl::Tell(hwnd(), L"校验量输入不正确,请重新输入");
      sc::ChooseOnly(row);
      if (const element e = row.find_first(L"[field='ChkCount']")) e.set_focus();
      return false;
    }
    const decimal stocked = sc::CellCount(row, L"SellCount", decimal(-1));
    const decimal counted = sc::CellCount(row, L"ChkCount", decimal(-2));
    const decimal registered = sc::CellCount(row, L"RegistCount", decimal(-2));
    if (strict && registered > counted &&
        !sbl::Ask(hwnd(), L"商家编码为[" + sc::CellText(row, L"SpecBarCode", L"") + L"]的货品 检验量小于登记量，是否继续?"))
      return false;
    // With SellCount 5, a ChkCount of 5 passes silently and 4 asks a question naming the goods. A
    // ChkCount of 0 only sets zero, so that many uncounted rows lead to one question after the
    // loop.
    if (stocked > decimal(0) && counted > decimal(0) && counted == stocked) continue;
    if (counted > decimal(0)) {
      if (!sbl::Ask(hwnd(), L"货品[" + sc::CellText(row, L"GoodsNO", L"") + L"]数量校验不符,将以待入库量入库,是否继续?")) {
        if (const element e = row.find_first(L"[field='ChkCount']")) e.set_focus();
        return false;
      }
    } else if (counted == decimal(0)) {
      zero = true;
    }
  }
  if (zero && !sbl::Ask(hwnd(), L"存在货品校验量为0,将以待入库量入库,是否继续入库?")) return false;
  for (const element& row : rows) {
    const ServiceOpResult r =
        GoodsUtils::CheckSpecOfGoods(row.get_attribute_int(L"data-GoodsID", 0), row.get_attribute_int(L"data-SpecID", 0));
    // Only negative codes stop here, whereas the review call further down must return exactly 0.
    if (ServiceOpCode(r) < 0) {
      sbl::Tell(hwnd(), ServiceOpMsg(r));
      return false;
    }
  }
  // The IDs are collected completely before the first review, so no service call runs while this
  // result is still being read.
  std::vector<int> ids;
  try {
    ForEachServerRow(
        "SELECT SellbackID  from   g_sellback_list  WHERE BatchNo = :BatchNo AND TradeStatus=5 ORDER BY SellbackID",
        [&](const soci::row& r) {
          ids.push_back(static_cast<int>(db::CellInt(r, 0)));
          // True asks for the next row; the number lookup below returns false because one row is
          // enough.
          return true;
        },
        {GetCtrlText(this, "#goods_batchno>caption", L"")});
  } catch (const std::exception&) {
    sbl::Tell(hwnd(), L"网络错误，请重试");
    return false;
  }
  std::wstring reviewed;
  // If the third of three returns is refused, the first two stay reviewed and the message lists
  // their two numbers separated by a comma.
  for (int id : ids) {
    const ServiceOpResult r = SalesServiceUtils::CheckSellbackStockin(id);
    if (ServiceOpCode(r) != 0) {
      // A half-done batch names what is already reviewed, and lists only what is left.
      sbl::Tell(hwnd(), L"退货批次入库审核失败" + ServiceOpMsg(r) + L"，已审核：" + reviewed);
      OnLoadBatch();
      return false;
    }
    std::wstring no;
    try {
      ForEachServerRow(
          "SELECT SellBackNO FROM g_sellback_list WHERE SellbackID=:SellbackID",
          [&](const soci::row& r) {
            no = qv::Utf8ToWide(db::CellText(r, 0));
            return false;
          },
          {id});
    } catch (const std::exception&) {
      // The number is needed only for the message, so a failed lookup falls back to the ID and the
      // loop continues.
      no = std::to_wstring(id);
    }
    reviewed += (reviewed.empty() ? L"" : L",") + no;
  }
  sbl::Tell(hwnd(), L"退货批次入库审核成功!");
  if (list_) list_.xcall("clear_all", {});
  // OnBatchReview in the review list compares the modal result with this 1 to decide whether to
  // refresh.
  CloseWithResult(this, 1);
  return true;
}

QV_REGISTER_WINDOW(CSellbackStockInBatchWindow);
