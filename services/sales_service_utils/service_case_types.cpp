/*
 * Maps service-case status and urgency codes to the texts and colours used to show them, with a
 * neutral fallback for unknown codes.
 */
#include "services/sales_service_utils/service_case_types.h"

const wchar_t* ServiceCaseStatusText(int status) {
  switch (status) {
    case kCaseHandling: return L"处理中";
    case kCaseToClose: return L"待关闭";
    case kCaseCompleted: return L"已完成";
    case kCaseCancelled: return L"被取消";
    default: return L"";
  }
}

const wchar_t* ServiceCaseUrgencyText(int urgency) {
  switch (urgency) {
    case kUrgencyLowest: return L"最低";
    case kUrgencyLow: return L"稍低";
    case kUrgencyNormal: return L"一般";
    case kUrgencyUrgent: return L"紧急";
    case kUrgencyVeryUrgent: return L"非常紧急";
    default: return L"";
  }
}

const wchar_t* ServiceCaseUrgencyColor(int urgency) {
  switch (urgency) {
    case kUrgencyLowest: return L"#b0aaaa";
    case kUrgencyLow: return L"#444141";
    case kUrgencyUrgent: return L"#ed9292";
    case kUrgencyVeryUrgent: return L"red";
    // Takes in kUrgencyNormal, which has no case of its own, as well as unknown codes.
    default: return L"black";
  }
}
