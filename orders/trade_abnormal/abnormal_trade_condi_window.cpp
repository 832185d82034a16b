/*
 * OnCreate keeps the caller's string; OnSave checks the edits, builds SQL text from them, writes
 * it to that string and closes with 1. Both passes of OnSave run over kPairs, so an edit, its
 * refusal text and its column stay tied together in one row. Cancelling closes with 2 and leaves
 * the string as it was.
 */
#include "orders/trade_abnormal/abnormal_trade_condi_window.h"

#include <string>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "db/decimal.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/basic_tools/text_tools.h"

using htmlayout::dom::element;

namespace {

struct Bound {
  const char* edit;
  const wchar_t* refusal;
};

struct Pair {
  Bound min, max;
  const char* column;
};

// The column names go into the SQL as they stand, so they must be fixed names that the caller's
// query knows.
const Pair kPairs[] = {
    {{"#edt_grossprofit_min", L"毛利下限输入不正确！"}, {"#edt_grossprofit_max", L"毛利上限输入不正确！"}, "TotalProfit"},
    {{"#edt_postagetotal_min", L"邮资下限输入不正确！"}, {"#edt_postagetotal_max", L"邮资上限输入不正确！"}, "PostageTotal"},
    {{"#edt_alltotal_min", L"业务额下限输入不正确！"}, {"#edt_alltotal_max", L"业务额上限输入不正确！"}, "RcvTotal"},
};

}  // namespace

const WindowClassRegistration& CAbnormalTradeCondiWindow::Registration() {
  static const WindowClassRegistration r{"AbnormalTradeCondiWindow", "CAbnormalTradeCondiWindow",
                                         L"trade/trade_query/trade_abnormal.html", L"异常订单", 520, 300, 0x928C0000,
                                         0x928C0000, 0};
  return r;
}

void CAbnormalTradeCondiWindow::OnCreate(void* param) {
  condition_ = static_cast<std::wstring*>(param);
}

void CAbnormalTradeCondiWindow::OnSave() {
  // Both edits of each pair must pass before any text is built; the first bad one gets the focus
  // and ends the save.
  for (const Pair& p : kPairs) {
    for (const Bound* b : {&p.min, &p.max}) {
      if (BasicTools::IsDecimalText(GetCtrlText(this, b->edit, L""))) continue;
      ShowMessage(false, b->refusal, hwnd());
      if (element e = FindCtrl(this, b->edit)) e.set_focus();
      return;
    }
  }
  const decimal zero;
  std::string text;
  bool allZero = true;
  for (const Pair& p : kPairs) {
    const std::wstring minText = Trim(GetCtrlText(this, p.min.edit, L""));
    const std::wstring maxText = Trim(GetCtrlText(this, p.max.edit, L""));
    const decimal min(minText.empty() ? L"0.0" : minText);
    const decimal max(maxText.empty() ? L"0.0" : maxText);
    allZero = allZero && min.IsZero() && max.IsZero();
    const bool someBound = min > zero || max > zero;
    // Skips a pair with no positive bound, and a pair of nonzero bounds whose minimum is not below
    // the maximum: with 20 and 10, "<= 20 or >= 10" would match every number.
    if (!someBound || !(min.IsZero() || max.IsZero() || min < max)) continue;
    // FALSE lets each comparison start with OR. Bounds 5 and 20 ask for values <= 5 or >= 20; with
    // a maximum of 0 only the first comparison is added.
    text += " AND ( FALSE ";
    if (min > zero) text += std::string(" OR ") + p.column + " <= " + min.ToString(4);
    if (max > zero) text += std::string(" OR ") + p.column + " >= " + max.ToString(4);
    text += " ) ";
  }
  // allZero tells apart a form without bounds from one whose bounds were all skipped.
  if (text.empty()) {
    ShowMessage(false,
                allZero ? L"请输入筛选条件"
                        : L"您输入的条件将筛选出所有订单，请使用直接使用取消搜索功能进行查询。",
                hwnd());
    return;
  }
  if (condition_) *condition_ = qv::Utf8ToWide(text);
  CloseWithResult(this, 1);
}

void CAbnormalTradeCondiWindow::OnCancel() {
  CloseWithResult(this, 2);
}

bool CAbnormalTradeCondiWindow::HandleEvent(const element& he, unsigned group, void* params) {
  using W = CAbnormalTradeCondiWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(htmlayout::HANDLE_BEHAVIOR_EVENT, "#btn_save", htmlayout::BUTTON_CLICK, &W::OnSave),
      QV_EVENT(htmlayout::HANDLE_BEHAVIOR_EVENT, ".btn_cancel", htmlayout::BUTTON_CLICK, &W::OnCancel),
      {},
  };
  return DispatchEventMap(this, map, he, group, params) || CBaseWindow::HandleEvent(he, group, params);
}

QV_REGISTER_WINDOW(CAbnormalTradeCondiWindow);
