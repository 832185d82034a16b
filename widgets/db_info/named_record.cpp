#include "widgets/db_info/named_record.h"

#include "platform/htmlayout/value.h"

namespace settings {

bool NameTakenByOther(const std::wstring& name, const std::wstring* original, long long count) {
  if (original && name == *original) return count > 1;
  return count >= 1;
}

bool OriginalName(const htmlayout::dom::element& edit, std::wstring& original) {
  if (!edit || !edit.has_attribute(L"orig_value")) return false;
  original = edit.get_attribute(L"orig_value", L"");
  return true;
}

int FormResultCode(const json::value& result) {
  if (!result.is_map()) return -1;
  const json::value code = result.get_item("code");
  if (!code.is_int()) return -1;
  if (code.get(0) == kServerDuplicateKey) return -2;
  return code.get(0);
}

}  // namespace settings
