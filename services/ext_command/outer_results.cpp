#include "services/ext_command/outer_results.h"

#include "db/soci/db_error.h"
#include "platform/base/textconv.h"

OuterOpResult MakeOuterOpResult(bool success, const std::wstring& msg) {
  OuterOpResult r = json::value::make_map();
  r.set_item("bSuccess", json::value(success));
  r.set_item("ErrorMsg", json::value(msg));
  return r;
}

OuterOpResult MakeOuterOpResultFlag(int flag, const std::wstring& msg) {
  OuterOpResult r = json::value::make_map();
  r.set_item("bSuccess", json::value(flag));
  r.set_item("ErrorMsg", json::value(msg));
  return r;
}

WmsBatchResult MakeWmsBatchResult(bool failed, const std::wstring& msg) {
  WmsBatchResult r = json::value::make_map();
  r.set_item("bFalse", json::value(failed ? 1 : 0));
  r.set_item("ErrorMsg", json::value(msg));
  return r;
}

std::wstring ExtErrorText(const std::exception& e) {
  return db::ErrorMessageW(e);
}
