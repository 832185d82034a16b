#pragma once
// What the stock-in and stock-out editors share when they save: the document's newest
// log line (what a correction is checked against, read locked in its transaction) and
// the read back of a save whose reply was lost, so a stored document is never stored
// twice and a correction saved elsewhere is never overwritten unseen.
#include <exception>
#include <functional>
#include <map>
#include <string>

#include "app/common/dialogs.h"
#include "db/decimal.h"
#include "platform/win/win.h"

namespace db {
struct GuardedResult;
}
namespace StockUtils {
struct TransferStepResult;
}

namespace soci {
class session;
}

namespace stock_saves {

enum class DocumentKind { kStockin, kStockout };

inline constexpr wchar_t kUnknownOutcome[] = L"操作结果未知，已重新读取，请核对";
inline constexpr wchar_t kLostStored[] = L"网络中断，已重新连接并核对：";

using SaveTold = ::SaveTold;

// ::TellSaveOutcome in the stock desks' message box.
SaveTold TellSaveOutcome(win::HWND owner, const db::GuardedResult& r, const std::wstring& done,
                         const std::wstring& notSaved, const std::wstring& failed);

// A correction of a transfer order (StockUtils::GuardedTransferStep, read back by the
// log line `logged`), its refusal or outcome told as TellSaveOutcome does. True when it
// is stored or may be: the caller reads the order again.
bool RunTransferStep(win::HWND owner, const std::string& what, int transferId, const std::wstring& logged,
                     const std::function<StockUtils::TransferStepResult()>& step, const std::wstring& done,
                     const std::wstring& notSaved, const std::wstring& failed);

// A step handed to an outer system whose reply was lost on the way (`e` names a lost
// connection): what the outer side took is not ours to read, so the step is never sent
// again; the session is reopened and the outcome told as unknown. True when told so:
// the caller reads its data again. False for any other failure, which is the caller's.
bool TellLostOuterStep(win::HWND owner, const std::exception& e);

// What a save sent: the document, its number when new, the log around a correction
// and the pieces per SKU as written (packs as their members).
struct SentDocument {
  int id = 0;
  std::wstring number;
  long long logBefore = 0;
  long long logAfter = 0;
  std::map<int, decimal> counts;
};

long long LastLogId(soci::session& s, DocumentKind kind, int id, bool locked);

// On the reopened session: a new document is there under its number, a correction has
// its log line, and the lines hold the pieces sent.
bool StoredAsSent(DocumentKind kind, const SentDocument& sent);

// A committed stock-in or stock-out pushed to the outer warehouse as `pushKind`: numbered,
// sent, and marked 2 once the outer system took it; otherwise marked 4 with the log
// line "推送失败:…" (a lost connection there is let go). Gives the failure's text, empty
// when taken; `numbered` false when no number could be made.
std::wstring PushSavedToOuter(DocumentKind kind, int warehouseId, int pushKind, int documentId, bool& numbered);

}  // namespace stock_saves
