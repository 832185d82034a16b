/*
 * Scans a barcode to pick one SKU, takes its weight from an electronic scale and stores that
 * weight together with a log row. Scale readings arrive as window messages and pass from OnMessage
 * to OnReading, which fills the weight box, while button clicks come in through HandleEvent.
 * OnBarcode resolves the scanned text and sets specId_ and barcode_, which OnSave depends on.
 * Scanning the same barcode again leads from OnBarcode into OnSave. Once a weight is stored, or
 * may be, the SKU, the barcode and the last reading are cleared for the next item.
 */
#include "goods/goods_weighing/goods_weighing_window.h"

#include <soci/soci.h>

#include "app/common/dialogs.h"
#include "app/core/thread_timers.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/decimal.h"
#include "db/soci/db_error.h"
#include "db/sql/guarded_run.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/goods_utils/goods_queries.h"
#include "services/scale/scale.h"

using htmlayout::dom::element;

namespace {
constexpr const char* kInfoFields[] = {"SpecBarcode", "GoodsNO", "GoodsName", "SpecCode", "SpecName"};
}  // namespace

CGoodsWeighingWindow::CGoodsWeighingWindow() {
  success_.Load(L"/wav/success.wav");
  fail_.Load(L"/wav/fail.wav");
}

const WindowClassRegistration& CGoodsWeighingWindow::Registration() {
  static const WindowClassRegistration r{"GoodsWeighingWindow",
                                         "CGoodsWeighingWindow",
                                         L"goods_mgr/goods_weighing/goods_weighing.html",
                                         L"货品称重",
                                         600,
                                         500,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

CGoodsWeighingWindow::~CGoodsWeighingWindow() = default;

void CGoodsWeighingWindow::OnCreate(void*) {
  ConnectAndSay();
  // The focus is set 10 ms later from a timer, when the window may already be gone. The callback
  // therefore holds the handle and not this: it checks IsWindow, takes the object from the
  // window's user data and lets dynamic_cast turn away a window of another class.
  SetTimeout(10, [h = hwnd()] {
    if (!win::IsWindow(h)) return;
    if (auto* w = dynamic_cast<CGoodsWeighingWindow*>(
            reinterpret_cast<htmlayout::CCoolWindow*>(win::GetWindowLongPtrW(h, win::GWLP_USERDATA))))
      w->FocusBarcode();
  });
}

void CGoodsWeighingWindow::OnDestroy() {
  DisconnectScale(hwnd());
  CBaseWindow::OnDestroy();
}

bool CGoodsWeighingWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CGoodsWeighingWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_input_barcode", BUTTON_CLICK, &W::OnBarcode),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_set_weight", BUTTON_CLICK, &W::OnScaleSettings),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

bool CGoodsWeighingWindow::OnMessage(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) {
  if (msg == ScaleReading) {
    // wParam is unsigned and may be 64 bits wide. Narrowing it to 32 signed bits brings a negative
    // weight back: 0xFFFFFFFB becomes -5, which OnReading reports.
    OnReading(static_cast<int>(static_cast<std::int32_t>(wParam)));
    return true;
  }
  return CBaseWindow::OnMessage(msg, wParam, lParam);
}

void CGoodsWeighingWindow::FocusBarcode() {
  if (const element e = FindCtrl(this, "#edt_barcode")) e.set_focus();
}

void CGoodsWeighingWindow::Status(bool success, const std::wstring& text) {
  SetCtrlText(this, "#txt_error", text);
  // Playing stops whatever sound still plays.
  (success ? success_ : fail_).Play(true);
  if (const element e = FindCtrl(this, "#txt_error"))
    e.set_style_attribute(L"color", success ? L"blue" : L"red");
  // After a failure the cursor returns to the barcode box, so the next scan lands there.
  if (!success) FocusBarcode();
}

void CGoodsWeighingWindow::ConnectAndSay() {
  if (ConnectScale(hwnd()))
    Status(true, L"连接电子秤成功");
  else
    Status(false, L"连接电子秤失败");
}

void CGoodsWeighingWindow::OnReading(int grams) {
  // A repeated reading is dropped, so a resting load does not rewrite the box and a lasting
  // negative value sounds the alarm once. OnSave puts lastGrams_ back to 0, so two items of 1250 g
  // in a row both fill the box.
  if (grams == lastGrams_) return;
  lastGrams_ = grams;
  if (grams < 0) return Status(false, L"电子秤重量有负数");
  // The division is done in decimal, so 1250 g gives 1.25 kg and not a truncated 1.
  SetCtrlText(this, "#edt_weight", (decimal(grams) / 1000).ToWString(0, true));
}

void CGoodsWeighingWindow::OnBarcode() {
  const std::wstring text = Trim(GetCtrlText(this, "#edt_barcode", L""));
  if (text.empty()) return Status(false, L"请扫描条形码");
  // The text is compared with the last barcode that resolved. A completed save clears barcode_, so
  // a third scan looks the SKU up afresh. The box is emptied even when OnSave refused, ready for
  // another scan.
  if (text == barcode_) {
    OnSave();
    SetCtrlText(this, "#edt_barcode", L"");
    return;
  }
  try {
    const json::value hit = GoodsUtils::ResolveBarcode(hwnd(), text, false);
    if (!hit.is_map()) return Status(false, L"该货品条码不存在");
    // A pack's barcode names the pack's goods, not a SKU: its weight has no SKU to go to.
    if (hit.get_item("bFit").get(0) == 1) return Status(false, L"组合装条码不能称重，请扫描单品条码");
    const int specId = hit.get_item("SpecID").get(0);
    if (const element info = FindCtrl(this, "#goods_info"))
      info.xcall(
          "bind",
          {json::value("select SpecBarcode,GoodsNO,GoodsName,SpecCode,SpecName from g_goods_goodsspec gs "
                       "left join g_goods_goodslist g on g.GoodsID=gs.GoodsID where gs.SpecID=:SpecID"),
           json::value(specId)});
    // Set after the lookup and the bind, so an exception from either leaves the earlier SKU and
    // barcode as they were.
    specId_ = specId;
    barcode_ = text;
    SetCtrlText(this, "#edt_barcode", L"");
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

void CGoodsWeighingWindow::OnSave() {
  const std::wstring typed = GetCtrlText(this, "#edt_weight", L"0");
  // Text that is not a decimal counts as 0 and is refused below with zero and negative weights.
  const decimal weight = decimal::IsDecimal(typed) ? decimal(typed) : decimal(0);
  if (weight <= decimal(0)) return Status(false, L"重量异常");
  if (GetCtrlText(this, "#goods_info [field=SpecBarcode]", L"").empty()) {
    ShowMessage(false, L"请扫描货品条码", hwnd());
    return FocusBarcode();
  }
  const int specId = specId_;
  const db::GuardedResult r = db::GuardedChange(
      "weighing",
      [&] {
        soci::session& s = *CreateDbConnection();
        // The weight and its log row stand or fall together.
        CTransactionGuard guard(&s);
        ExecuteWithValues(s, "update g_goods_goodsspec set SpecWeight=:Weight where SpecID=:SpecID",
                          {weight.ToWString(4), specId});
        GoodsUtils::InsertGoodsEditLog(GoodsUtils::GetSpecGoodsId(specId), L"货品称重,重量：" + typed + L"kg");
        guard.Commit();
      },
      [&] {
        // The read-back compares with the same four-decimal text the update wrote, so rounding
        // cannot hide a stored weight. The callback's comma expression sets the flag and then
        // returns false, which ends the reading.
        bool stored = false;
        ForEachServerRow(
            "SELECT 1 FROM g_goods_goodsspec WHERE SpecID=:SpecID AND SpecWeight=:Weight",
            [&](const soci::row&) { return stored = true, false; }, {specId, weight.ToWString(4)});
        return stored;
      });
  const SaveTold told = TellSaveOutcome(r, L"", L"网络中断，重量未保存，已重新连接，请重新保存", L"",
                                        [this](const std::wstring& t) { ShowMessage(false, t, hwnd()); });
  if (told == SaveTold::kNotSaved || told == SaveTold::kFailed) return;
  // A weight that may be stored is not offered for a second log row: the next SKU is scanned.
  for (const char* f : kInfoFields)
    SetCtrlText(this, (std::string("#goods_info [field=") + f + "]").c_str(), L"");
  SetCtrlText(this, "#edt_weight", L"0");
  barcode_.clear();
  specId_ = 0;
  lastGrams_ = 0;
  if (told == SaveTold::kSaved) Status(true, L"保存成功");
  FocusBarcode();
}

void CGoodsWeighingWindow::OnScaleSettings() {
  if (RunWindowModalByName("EScaleSettingWindow", hwnd(), nullptr, nullptr) != 1) return;
  // The running connection is stopped before a new one is opened with the settings just confirmed.
  StopScale(true);
  ConnectAndSay();
}

QV_REGISTER_WINDOW(CGoodsWeighingWindow);
