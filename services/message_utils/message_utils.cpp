#include "services/message_utils/message_utils.h"

#include <cwctype>
#include <string>

#include "db/soci/soci_adapter.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "services/basic_tools/current_user.h"
#include "db/sql/row_cells.h"
#include "services/message_utils/push_message_types.h"

namespace MessageUtils {

namespace {

json::value Result(int code, const std::wstring& msg) {
  json::value r = json::value::make_map();
  r.set_item("code", json::value(code));
  r.set_item("msg", json::value(msg));
  return r;
}

constexpr char kWriteSql[] =
    "CALL I_MSG_WRITE_MSG(@msg_write_code, @msg_write_msg, @msg_write_id, :SenderID, :MsgType, :MsgTitle, "
    ":MsgBody, :ReceiverList)";
constexpr char kWriteResultSql[] = "SELECT @msg_write_code, @msg_write_msg, @msg_write_id";
constexpr char kMarkSentSql[] = "UPDATE g_msg_list SET bSent=1 WHERE MsgID=:MsgID";

}  // namespace

json::value WriteAnnouncement(const std::wstring& title, const std::wstring& body, int msgType,
                              int receiverUid, bool push) {
  if (msgType < 300 || msgType > 399) return Result(-1, L"消息类型错误");
  if (title.empty()) return Result(-2, L"消息标题为空");
  if (body.empty()) return Result(-3, L"消息内容为空");

  soci::session& s = *CreateDbConnection();
  int sender = BasicTools::GetCurrentUserId();
  int type = msgType;
  std::string titleText = qv::WideToUtf8(title), bodyText = qv::WideToUtf8(body);
  std::string receivers = receiverUid == 0 ? std::string() : std::to_string(receiverUid);
  RunSql(s, kWriteSql), soci::use(sender, "SenderID"), soci::use(type, "MsgType"),
      soci::use(titleText, "MsgTitle"), soci::use(bodyText, "MsgBody"), soci::use(receivers, "ReceiverList");

  // No answer row reads as a failure, never as success.
  long long code = -1, msgId = 0;
  std::string msg;
  ForEachRow(kWriteResultSql, s, [&](const soci::row& r) {
    code = db::CellInt(r, 0, -1);
    msg = db::CellText(r, 1);
    msgId = db::CellInt(r, 2, 0);
    return false;
  });
  if (code != 0) return Result(static_cast<int>(code), qv::Utf8ToWide(msg));

  if (push) {
    // The message server tells the receivers' clients; type 300 is the internal
    // message notice whatever the message's own type.
    int pushType = PushMessageType::Announcement;
    int id = static_cast<int>(msgId);
    RunSql(s, "sys_ext_msg"), soci::use(pushType), soci::use(id);
    RunSql(s, kMarkSentSql), soci::use(id, "MsgID");
  }
  return Result(0, qv::Utf8ToWide(msg));
}

bool IsWebLink(const std::wstring& url) {
  auto startsWith = [&](const wchar_t* prefix) {
    const std::wstring p(prefix);
    if (url.size() <= p.size()) return false;
    for (std::size_t i = 0; i < p.size(); ++i)
      if (static_cast<wchar_t>(std::towlower(url[i])) != p[i]) return false;
    return true;
  };
  return startsWith(L"http://") || startsWith(L"https://");
}

}  // namespace MessageUtils
