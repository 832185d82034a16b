#pragma once
// The SN code editor's server work: the duplicate checks and the writes, each write
// with its log line in one transaction.
#include <string>

namespace soci {
class session;
}

namespace goods_sncode_new {

enum class CodeCheck {
  Accepted,
  Empty,     // "SN码不能为空！"
  SameSku,   // the SKU already has this code: always refused
  OtherSku,  // another SKU has it: the user decides
};

// An unchanged code of a loaded row is not tested again.
CodeCheck CheckCode(soci::session& session, const std::wstring& code, int specId, const std::wstring& loadedCode);

// The log text of an edit; empty when neither the code nor the state changed.
std::wstring ChangeLogText(const std::wstring& oldCode, const std::wstring& newCode, const std::wstring& oldStatus,
                           const std::wstring& newStatus);

// Adds the code and its "手工新建SN码" line; answers the new SNID.
int AddCode(soci::session& session, int specId, const std::wstring& code, int status, const std::wstring& remark,
            int operatorId);
// Updates the row and, when `logText` is not empty, writes its log line.
void UpdateCode(soci::session& session, int snId, const std::wstring& code, int status, const std::wstring& remark,
                const std::wstring& logText, int operatorId);

}  // namespace goods_sncode_new
