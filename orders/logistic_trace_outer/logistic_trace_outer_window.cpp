/*
 * Asks the server's print service for a parcel's route and shows the reply. OnCreate does all the
 * work in one pass: it queries, parses the JSON text, fills three fields and appends the route
 * steps. Each failure along that path ends in Fail, so the dialog does not stay open without a
 * route.
 */
#include "orders/logistic_trace_outer/logistic_trace_outer_window.h"

#include <exception>
#include <string>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "orders/common/logistic_trace_rows.h"
#include "platform/base/textconv.h"
#include "services/ext_command/ext_command.h"

using htmlayout::dom::element;

const WindowClassRegistration& CLogisticTraceOuterWindow::Registration() {
  static const WindowClassRegistration r{"LogisticTraceOuterWindow", "CLogisticTraceOuterWindow",
                                         L"tools/logistic_trace_outer.html", L"物流信息查询", 600, 400, 0x120C0000,
                                         0x520C0000, 0};
  return r;
}

// The message comes first and the close second, so the user has read the reason when the caller
// gets 1. With owned false the box has no owner window.
void CLogisticTraceOuterWindow::Fail(const std::wstring& message, bool owned) {
  ShowMessage(false, message, owned ? hwnd() : nullptr);
  CloseWithResult(this, 1);
}

void CLogisticTraceOuterWindow::OnCreate(void* param) {
  if (const auto* map = static_cast<const json::value*>(param)) param_ = *map;
  const json::value logistic = param_.is_map() ? param_.get_item("logisticid") : json::value();
  const int logisticId = logistic.is_int() ? logistic.get(0) : 0;
  const std::wstring postId = LogisticTraceText(param_, "postid");
  // Starting at -1 keeps an unset code on the failure path, since only 0 passes the check below.
  int code = -1;
  std::wstring text;
  try {
    ExtCommand("logisticprint", "sort_route").Arg(logisticId).Arg(postId).Answer(code).Answer(text).Run();
  } catch (const std::exception&) {
    Fail(L"查询出现异常!");
    return;
  }
  if (code != 0) {
    Fail(text);
    return;
  }
  bool ok = false;
  answer_ = json::value::parse_json(qv::WideToUtf8(text), &ok);
  if (!ok || answer_.is_undefined()) {
    Fail(L"返回数据解析异常!", false);
    return;
  }
  SetCtrlText(this, "#edit_company", LogisticTraceText(answer_, "LogisticsName"));
  SetCtrlText(this, "#edit_logistic", LogisticTraceText(answer_, "PostID"));
  SetCtrlText(this, "#edit_status", LogisticTraceText(answer_, "Status"));
  const json::value steps = answer_.is_map() ? answer_.get_item("trace_list") : json::value();
  // A reply without steps counts as a failure although the three fields are already filled; its
  // sub_msg is the text shown.
  if (!steps.is_array() || steps.length() == 0) {
    Fail(LogisticTraceText(answer_, "sub_msg"));
    return;
  }
  AppendLogisticTraceSteps(FindCtrl(this, "#transit_step_info"), FindCtrl(this, "#info_temp > tr"), steps);
}

QV_REGISTER_WINDOW(CLogisticTraceOuterWindow);
