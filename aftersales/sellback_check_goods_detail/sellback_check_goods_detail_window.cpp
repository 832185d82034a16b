// The goods-line editor of the review list.
#include "aftersales/sellback_check_goods_detail/sellback_check_goods_detail_window.h"

#include <exception>
#include <vector>

#include "aftersales/common/sellback_edits.h"
#include "aftersales/common/sellback_list.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/decimal.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/text_tools.h"
#include "services/goods_utils/picker_params.h"
#include "services/goods_utils/pickers.h"

using htmlayout::dom::element;
namespace sbl = sellback_list;
namespace sbe = sellback_edits;

namespace {
// Anything but an integer under the name gives 0. A map without nRecID therefore opens the dialog
// for a new line, and one without bSendback means a returned line.
int GoodsParamInt(const json::value& map, const char* name) {
  const json::value v = map.get_item(name);
  return v.is_int() ? v.get(0) : 0;
}
}  // namespace

const WindowClassRegistration& CSellbackCheckGoodsDetailWindow::Registration() {
  static const WindowClassRegistration r{"SellbackCheckGoodsDetailWindow",
                                         "CSellbackCheckGoodsDetailWindow",
                                         L"sales_service/sellback/sellback_check_goods_detail.html",
                                         L"退换货品",
                                         800,
                                         320,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

CSellbackCheckGoodsDetailWindow::~CSellbackCheckGoodsDetailWindow() { form_ = element(); }

// Finds an input by its field attribute inside the form, or gives a null element when the form is
// missing. The name is placed between single quotes in the selector, so it must not contain one.
element CSellbackCheckGoodsDetailWindow::Field(const wchar_t* name) const {
  return form_ ? form_.find_first(std::wstring(L"[field='") + name + L"']") : element();
}

// A field that is not on the page reads as empty text, so OnSave treats it like one left blank.
std::wstring CSellbackCheckGoodsDetailWindow::FieldText(const wchar_t* name) const {
  const element e = Field(name);
  return e ? ElementValueText(e, L"") : std::wstring();
}

// Takes its three numbers out of the caller's map and chooses between two modes: a nRecID other
// than 0 loads that stored line, and 0 leaves the form blank for a new one.
void CSellbackCheckGoodsDetailWindow::OnCreate(void* param) {
  form_ = FindCtrl(this, "#sellback_goods_info");
  const json::value* map = static_cast<const json::value*>(param);
  // Nothing can be edited without the map, so the dialog closes itself with 2, the same result as
  // a cancel.
  if (!map || !map->is_map()) {
    sbl::Tell(hwnd(), L"无效的界面交互参数,请重新打开界面!");
    htmlayout::CCoolWindow::CloseWithResult(this, 2);
    return;
  }
  sendback_ = GoodsParamInt(*map, "bSendback");
  recId_ = GoodsParamInt(*map, "nRecID");
  sellbackId_ = GoodsParamInt(*map, "nSellbackID");
  try {
    if (recId_ != 0) {
      // The goods of a stored line stay; only its amounts and remark change.
      SetCtrlState(this, "#btn_select_sendback_goods", htmlayout::STATE_DISABLED, 0);
      SetCtrlState(this, "#btn_select_sendback_goodsfit", htmlayout::STATE_DISABLED, 0);
      SetTitle(sendback_ ? L"修改换货货品" : L"修改退货货品");
      if (form_)
        form_.xcall("bind", {json::value(sendback_ ? "sellback_check__get_sendbackgoods_byid"
                                                   : "sellback_check__get_backgoods_byid"),
                             json::value(sellbackId_), json::value(recId_)});
    } else {
      SetTitle(sendback_ ? L"添加换货货品" : L"添加退货货品");
    }
  } catch (const std::exception&) {
    sbl::Tell(hwnd(), L"界面交互失败!");
  }
}

bool CSellbackCheckGoodsDetailWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CSellbackCheckGoodsDetailWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_cancel", BUTTON_CLICK, &W::OnCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_select_sendback_goods", BUTTON_CLICK, &W::OnPickSpec),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_select_sendback_goodsfit", BUTTON_CLICK, &W::OnPickFit),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "[field='SellCount']", EDIT_VALUE_CHANGED, &W::RecomputeTotal),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "[field='SellPrice']", EDIT_VALUE_CHANGED, &W::RecomputeTotal),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "[field='SellDis']", EDIT_VALUE_CHANGED, &W::RecomputeTotal),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CSellbackCheckGoodsDetailWindow::OnCancel() { htmlayout::CCoolWindow::CloseWithResult(this, 2); }

// The discount is a factor, not a percentage: 3 pieces at 20 with 0.9 give 54. OnSave does not
// pass this total on; it hands over the count, price and discount.
void CSellbackCheckGoodsDetailWindow::RecomputeTotal() {
  const decimal total = decimal(Trim(FieldText(L"SellCount"))) * decimal(Trim(FieldText(L"SellPrice"))) *
                        decimal(Trim(FieldText(L"SellDis")));
  if (element e = Field(L"SellTotal")) e.set_value(json::value(total.ToWString(4)));
}

void CSellbackCheckGoodsDetailWindow::OnPickSpec() {
  std::vector<int> ids;
  try {
    // The form holds one line, so exactly one id is accepted. A cancelled picker or any other
    // number of ids leaves the fields as they were.
    if (!GoodsUtils::SelectSpecs(&ids, false, hwnd()) || ids.size() != 1) return;
    if (form_) form_.xcall("bind", {json::value("sellback__goodsinfo_specid"), json::value(ids.front())});
  } catch (const std::exception&) {
    sbl::Tell(hwnd(), sbl::kNetworkError);
  }
}

void CSellbackCheckGoodsDetailWindow::OnPickFit() {
  std::vector<int> ids;
  GoodsFitPickParams params;
  params.bMulti = false;
  // The picker writes its choice through this pointer, so ids must outlive the modal call. A
  // window result other than 1 is ignored even if ids were filled.
  params.result = &ids;
  if (RunWindowModalByName("GoodsFitSelectWindow", hwnd(), &params, nullptr) != 1 || ids.size() != 1) return;
  try {
    if (form_) form_.xcall("bind", {json::value("sellback__goodsfitinfo_recid"), json::value(ids.front())});
  } catch (const std::exception&) {
    sbl::Tell(hwnd(), sbl::kNetworkError);
  }
}

// The way back from a failed check in OnSave, which has disabled the save button by then. It shows
// the message, moves the focus to the named field and enables the button again. A null field skips
// the focus, as for an error that belongs to no single input.
void CSellbackCheckGoodsDetailWindow::Refuse(const std::wstring& text, const wchar_t* field) {
  sbl::Tell(hwnd(), text);
  if (element e = field ? Field(field) : element()) e.set_focus();
  SetCtrlState(this, "#btn_save", 0, htmlayout::STATE_DISABLED);
}

// The button is disabled before anything is read, so a second click cannot save the line twice.
// Any new early exit must go through Refuse, or the button stays dead.
void CSellbackCheckGoodsDetailWindow::OnSave() {
  SetCtrlState(this, "#btn_save", htmlayout::STATE_DISABLED, 0);
  sbe::LineInput line;
  line.side = sendback_ ? sbe::kExchangeLine : sbe::kReturnedLine;
  line.recId = recId_;
  line.specBarCode = Trim(FieldText(L"SpecBarCode"));
  const std::wstring count = Trim(FieldText(L"SellCount")), price = Trim(FieldText(L"SellPrice")),
                     dis = Trim(FieldText(L"SellDis"));
  if (line.specBarCode.empty()) return Refuse(L"商家编码为空，请选择货品!", L"SpecBarCode");
  // The form of the text is tested before its value, so "abc" is reported as not a number and "0"
  // as a zero count. A blank count skips this test and is left to the next one.
  if (!count.empty() && !BasicTools::IsDecimalText(count)) return Refuse(L"货品数量不是有效的数字!", L"SellCount");
  if (decimal(count) == decimal(0)) return Refuse(L"货品数量不能为0", L"SellCount");
  // A blank price or discount is let through; only text that is present has to be a number.
  if (!price.empty() && !BasicTools::IsDecimalText(price)) return Refuse(L"货品价格不是有效的数字!", L"SellPrice");
  if (!dis.empty() && !BasicTools::IsDecimalText(dis)) return Refuse(L"货品折扣不是有效的数字!", L"SellDis");
  line.count = decimal(count);
  line.price = decimal(price);
  line.dis = decimal(dis);
  line.remark = FieldText(L"Remark");
  const sbe::EditResult r = sbe::SaveLine(sellbackId_, line);
  // Must stand before the general error test: Refuse would enable the save button again, and
  // another click could then store the line a second time. Closing with 1 makes the caller treat
  // the line as saved.
  if (r.code == sbe::kEditOutcomeUnknown) {
    // Perhaps stored: the return's lines are read again behind, and this dialog's save
    // is not offered again, so the line cannot go in twice.
    sbl::Tell(hwnd(), r.msg);
    return htmlayout::CCoolWindow::CloseWithResult(this, 1);
  }
  if (r.code != 0) return Refuse(r.msg, nullptr);
  SetCtrlState(this, "#btn_save", 0, htmlayout::STATE_DISABLED);
  sbl::Tell(hwnd(), L"保存成功!");
  htmlayout::CCoolWindow::CloseWithResult(this, 1);
}

QV_REGISTER_WINDOW(CSellbackCheckGoodsDetailWindow);
