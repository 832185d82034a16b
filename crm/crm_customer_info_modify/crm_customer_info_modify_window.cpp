/*
 * Collects the user's choice into a request that the caller owns. The request's mode decides which
 * section of the page is hidden and which values OnSave adds. Just the pointer is kept, so the
 * request has to outlive the window.
 */
#include "crm/crm_customer_info_modify/crm_customer_info_modify_window.h"

#include <string>

#include "app/elements/element_helpers.h"
#include "platform/htmlayout/events.h"
#include "services/crm_utils/send_params.h"

using htmlayout::dom::element;
using InfoModifyRequest = CrmUtils::CustomerInfoModifyRequest;

const WindowClassRegistration& CCrmCustomerInfoModify::Registration() {
  static const WindowClassRegistration r{"CrmCustomerInfoModify",
                                         "CCrmCustomerInfoModify",
                                         L"crm/database_marketing/crm_customer_info_modify.html",
                                         L"CRM修改客户信息",
                                         600,
                                         400,
                                         0x90C00000,
                                         0x90C00000,
                                         0};
  return r;
}

CCrmCustomerInfoModify::~CCrmCustomerInfoModify() = default;

void CCrmCustomerInfoModify::OnCreate(void* param) {
  labelField_ = FindCtrl(this, "#sel_customer_flag");
  // The cast cannot check the type, so the opener must pass exactly this struct, or null.
  request_ = static_cast<InfoModifyRequest*>(param);
  if (!request_) return;
  // Emptied at the start, so closing without a save leaves no values from an earlier run, and
  // OnSave appends to an empty list.
  request_->values.clear();
  // Each mode hides the section of the other one. A mode that is neither of the two leaves both
  // visible, and OnSave then adds nothing.
  if (request_->mode == InfoModifyRequest::kLabel)
    SetCtrlAttr(this, "#self_define_property", L"style", L"display:none");
  else if (request_->mode == InfoModifyRequest::kProperties)
    SetCtrlAttr(this, "#customer_mark", L"style", L"display:none");
}

bool CCrmCustomerInfoModify::HandleEvent(const element& he, unsigned group, void* params) {
  using namespace htmlayout;
  using W = CCrmCustomerInfoModify;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      {},
  };
  return DispatchEventMap(this, map, he, group, params) || CBaseWindow::HandleEvent(he, group, params);
}

bool CCrmCustomerInfoModify::OnSave(const element&) {
  if (request_ && request_->mode == InfoModifyRequest::kLabel) {
    // Label mode yields a single entry, the label's id as text; "0" stands for no selection.
    request_->values.push_back(std::to_wstring(ElementValueInt(labelField_, 0)));
  } else if (request_ && request_->mode == InfoModifyRequest::kProperties) {
    // The batch stores the option's text, as the customer editor does, not its id.
    for (int n = 1; n <= 6; ++n) {
      const std::wstring sel = L"#self_define_" + std::to_wstring(n) + L" caption";
      // All six entries are added whether or not a choice was made, so the position tells the
      // property: entry 0 belongs to property 1, entry 5 to property 6.
      request_->values.push_back(FindCtrl(this, sel).text());
    }
  }
  // The result is 1 even without a request.
  CloseWithResult(this, 1);
  return true;
}

QV_REGISTER_WINDOW(CCrmCustomerInfoModify);
