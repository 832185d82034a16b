#include "crm/sms_send_log/sms_log_filter.h"

#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"

namespace sms_log {

namespace {

// "YYYY-MM-DD" of a date text, or empty when it holds none.
std::string SmsLogDay(const std::wstring& text) {
  const std::wstring t = Trim(text);
  if (t.size() < 10 || ParseDateTimeText(t, false) < 0) return {};
  for (int i = 0; i < 10; ++i)
    if ((i == 4 || i == 7) ? t[i] != L'-' : (t[i] < L'0' || t[i] > L'9')) return {};
  return qv::WideToUtf8(t.substr(0, 10));
}

void AddSmsLogLike(db::SqlFilter& f, const char* column, const char* name, const std::wstring& text) {
  const std::wstring t = Trim(text);
  if (t.empty()) return;
  f.Add(std::string(" AND ") + column + " LIKE :" + name, {{name, qv::WideToUtf8(MakeLikePattern(t))}});
}

}  // namespace

std::variant<db::SqlFilter, std::wstring> BuildSmsLogFilter(const SmsLogFilterInput& in) {
  const std::string from = SmsLogDay(in.dateBegin), to = SmsLogDay(in.dateEnd);
  if (from.empty()) return std::wstring(L"创建时间-开始时间为空!");
  if (to.empty()) return std::wstring(L"创建时间-结束时间为空!");
  db::SqlFilter f;
  f.Add(" AND ss.CreateTime BETWEEN :CreateBegin AND :CreateEnd",
        {{"CreateBegin", from + " 00:00:00"}, {"CreateEnd", to + " 23:59:59"}});
  if (in.operatorId > 0) f.Add(" AND ss.OperatorID=:OperatorID", {{"OperatorID", in.operatorId}});
  if (in.status == 1)
    f.Add(" AND ss.CurStatus IN (1,2)");
  else if (in.status > 0)
    f.Add(" AND ss.CurStatus=:CurStatus", {{"CurStatus", in.status}});
  if (in.smsType > 0) f.Add(" AND ss.SmsType=:SmsType", {{"SmsType", in.smsType}});
  AddSmsLogLike(f, "ss.Phones", "Phones", in.tel);
  AddSmsLogLike(f, "ss.Msg", "Msg", in.msg);
  AddSmsLogLike(f, "ss.BatchNO", "BatchNO", in.batchNo);
  return f;
}

}  // namespace sms_log
