#pragma once
// What the return receiving and the batch review share when goods are counted against a
// list of expected counts: codes resolved to SKUs or packs, rows found by their SKU,
// counts with two decimals, the row colours and the failure/success sounds.
#include <string>
#include <vector>

#include "app/loaders/res_loader.h"
#include "db/decimal.h"
#include "platform/htmlayout/dom.h"
#include "platform/win/win.h"

namespace sellback_scan {

extern const wchar_t kPackQuestion[];

// The data rows of a list (header rows left out).
// Whether a row of a list is one of its DataRows.
bool IsDataRow(const htmlayout::dom::element& row);
std::vector<htmlayout::dom::element> DataRows(const htmlayout::dom::element& list);
// The row of the SKU, compared in code so no page text ever becomes a selector.
htmlayout::dom::element RowOfSpec(const htmlayout::dom::element& list, int specId);

// A cell's text (an edit's value); `def` when the cell is missing.
std::wstring CellText(const htmlayout::dom::element& row, const wchar_t* field, const wchar_t* def);
void SetCellText(const htmlayout::dom::element& row, const wchar_t* field, const std::wstring& text);
// A count cell as a decimal: empty or no number gives `def`.
decimal CellCount(const htmlayout::dom::element& row, const wchar_t* field, const decimal& def = decimal(0));
// The cell CellText reads, and CellCount of a cell already found (null reads as `def`).
htmlayout::dom::element FieldCell(const htmlayout::dom::element& row, const wchar_t* field);
decimal CountOfCell(const htmlayout::dom::element& cell, const decimal& def = decimal(0));
// Counts as the scanning dialogs write them: two decimals (2 + 1 gives "3.00").
std::wstring TwoDecimals(const decimal& d);
// Adds to the row's ChkCount and makes the row the only selected one, in view.
void AddToCheckCount(const htmlayout::dom::element& row, const decimal& count);
void ChooseOnly(const htmlayout::dom::element& row);

// The list binds its text cells only: the expected count goes from the row's data-SellCount
// into its edit, and the received count starts at 0. `digits` 0 trims the fraction's zeros.
void FillCountEdits(const htmlayout::dom::element& list, int digits);

// The sum of the rows' expected counts, with two decimals.
std::wstring ExpectedTotal(const htmlayout::dom::element& list);

// The background of a goods row by its received and expected counts.
const wchar_t* RowColour(const decimal& expected, const decimal& received);
// Sets the row's background when it differs (an unchanged style costs no new layout).
void PaintRow(const htmlayout::dom::element& row, const wchar_t* colour);
// Recolours every row from SellCount and ChkCount; the number of rows counted over.
int Recolour(const htmlayout::dom::element& list);
// Every row's ChkCount := its SellCount (as the account writes counts).
void CopyExpectedCounts(const htmlayout::dom::element& list);

struct Hit {
  bool found = false;
  bool pack = false;
  int id = 0;  // the SKU, or the pack's goods id
};
// The scanned code through the goods' barcodes (the user chooses among several).
Hit Resolve(win::HWND owner, const std::wstring& code);

struct PackPart {
  int specId = 0;
  decimal count;
};
// The parts of a pack, in the order stored. Raises on a database error.
std::vector<PackPart> PackParts(int fitId);

// A sound of the page archive's wav/ folder; a missing file stays silent.
class Sound {
 public:
  explicit Sound(const wchar_t* name);
  void Play();

 private:
  CSoundPlayer player_;
  bool loaded_ = false;
};

// A server switch, 0 when missing or unreadable.
int Setting(const char* key);

}  // namespace sellback_scan
