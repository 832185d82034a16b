#pragma once
// What the customer and member editors share on their common page layout: the field
// checks, the user-defined field slots, the region chain, the recommender, the notes
// and the address step of the save.
#include <string>

#include "app/common/change_outcome.h"
#include "app/registry/window_classes.h"

namespace customer_form {

struct FieldCheck {
  const char* selector;  // the field read and, on failure, focused
  const wchar_t* message;
  bool number;  // false: required text; true: empty or digits with at most one point
};
// The first check the form fails, in the order the user reads the fields; null when
// all pass.
const FieldCheck* FirstFailedCheck(CBaseWindow* w);
// The same over the required texts only (`numbers` false) or the number fields only.
const FieldCheck* FirstFailedCheck(CBaseWindow* w, bool numbers);
// Shows the check's message and puts the focus on its field.
void RefuseCheck(CBaseWindow* w, const FieldCheck& check);
void FocusField(CBaseWindow* w, const char* selector);

// Shows the slots of the fields in use (class 1) with their names and choices.
// Database errors raise.
void SetUpUserFields(CBaseWindow* w);
// The opening both editors share: the notes list and the form found, the provinces
// and the field slots filled (a failed read told). A new record (`isNew`) hides the
// consumption, rating and notes tabs.
void OpenForm(CBaseWindow* w, htmlayout::dom::element& form, htmlayout::dom::element& notes, bool isNew);

// The province's cities, then the current city's districts; on opening the stored
// city stays, a changed province starts without districts.
void FillCities(CBaseWindow* w, bool keepDistricts);
void FillDistricts(CBaseWindow* w);
// The caption's text; "无" stands for no region and is stored empty.
std::wstring RegionText(CBaseWindow* w, const char* dropdown);
// The address step inside the caller's transaction; raises on database errors.
void WriteAddress(CBaseWindow* w, int customerId);

// The customer's cells the editors write; the editor reads them (Load) as it shows
// them. One never read compares as changed: such a save is refused, not let through.
change_outcome::LoadedRecord CustomerRecord(int customerId);
// What a save refused because the customer changed since the editor loaded it.
inline constexpr wchar_t kCustomerChanged[] = L"客户资料已经被系统或者其它人员修改，请重新打开后再修改！";

// True when a customer other than `customerId` (any when below 1) has the nick name.
bool NickNameTaken(const std::wstring& nickName, int customerId);

// The recommender's name after a bind; the button then offers to clear it.
void ShowRecommender(CBaseWindow* w);
// Clears a set recommender, else lets the user choose one in the customer chooser.
void ToggleRecommender(CBaseWindow* w);

// The consumption, rating or notes tab of one customer ("p_cusinfo", "p_commentinfo",
// "p_noteinfo"); false for any other panel. Database errors raise.
bool LoadPanel(CBaseWindow* w, const std::wstring& panel, int customerId, const htmlayout::dom::element& notes);

// The notes of one customer (NoteType 0); each ends by refreshing the list.
void AddNote(CBaseWindow* w, const htmlayout::dom::element& notes, int customerId);
void ModifyNote(CBaseWindow* w, const htmlayout::dom::element& notes, int customerId);
void DeleteNote(CBaseWindow* w, const htmlayout::dom::element& notes, int customerId);

}  // namespace customer_form
