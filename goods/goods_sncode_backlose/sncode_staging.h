#pragma once
// Warehouse SN codes taken out as returned to the factory or lost: staging the codes
// on the server, the save that makes the stock-out, and the push's outcome.
#include <string>
#include <vector>

class CErrorList;

namespace soci {
class session;
}

namespace goods_sncode_backlose {

inline constexpr std::size_t kBatchSize = 100;
// The staging procedure takes the codes joined by ",": a code holding one would
// become two codes, so it never reaches the server.
inline constexpr wchar_t kCommaRefused[] = L"SN码不能包含逗号";

// Sheet codes staged 100 a call; refusals go to the report (code, reason).
class SheetStaging {
 public:
  SheetStaging(soci::session& session, CErrorList& report) : session_(session), report_(report) {}
  void Add(const std::wstring& code);
  // The last call (with the rest, maybe none) that lists the codes the server refused.
  void Finish();

 private:
  void Send(int over);

  soci::session& session_;
  CErrorList& report_;
  std::vector<std::wstring> batch_;
};

// Stages the ticked codes in one last call whose answer is not read; codes holding
// "," are listed in the report and left out.
void StageCodes(soci::session& session, const std::vector<std::wstring>& codes, CErrorList& report);
void ClearStaging(soci::session& session);

struct SaveAnswer {
  int code = -1;  // 0 accepted
  std::wstring message;
  int stockoutId = 0;
};
// SP_OUTERSNCODE_BLSAVE and its outputs. No output row is a failure (raised).
SaveAnswer Save(soci::session& session, int warehouseId, int type, int operatorId);

struct PushAnswer {
  bool pushed = false;
  std::wstring message;
};
// Pushes the stock-out to the outer warehouse and records the outcome in its status
// (2 pushed, 4 push failed). A command that fails or is not answered counts as a
// failed push, with the error's text.
PushAnswer PushStockout(soci::session& session, int warehouseId, int stockoutId);

}  // namespace goods_sncode_backlose
