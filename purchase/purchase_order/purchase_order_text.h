#pragma once
// Small pieces the purchase order editor's files share: messages, the texts of a
// line's cells and the statement that makes lines of SKUs.
#include <string>
#include <vector>

#include "db/decimal.h"
#include "platform/htmlayout/dom.h"
#include "platform/win/win.h"

namespace purchase_text {

inline constexpr wchar_t kCaption[] = L"雀洛管理系统";

void Tell(win::HWND owner, const std::wstring& text);
bool Ask(win::HWND owner, const std::wstring& text);

std::wstring TodayText();
std::wstring NowText();
// Pieces between ",", as written (empty pieces dropped).
std::vector<std::wstring> SplitCommaList(const std::wstring& text);

// The edit or cell of a line showing `field` (compared without regard to case).
htmlayout::dom::element LineCell(const htmlayout::dom::element& line, const wchar_t* field);
// Its text, trimmed; `def` when empty.
std::wstring LineText(const htmlayout::dom::element& line, const wchar_t* field, const wchar_t* def);
// LineCell of each of `fields` (null where none), with one walk of the line.
std::vector<htmlayout::dom::element> LineCells(const htmlayout::dom::element& line,
                                               const std::vector<const wchar_t*>& fields);
void SetLineText(const htmlayout::dom::element& line, const wchar_t* field, const std::wstring& text);
// The same for a cell already found (a null cell reads as `def` and takes nothing).
std::wstring CellText(const htmlayout::dom::element& cell, const wchar_t* def);
void SetCellText(const htmlayout::dom::element& cell, const std::wstring& text);
// The whole number a count text starts with (0 when none).
int LeadingInt(const std::wstring& text);
// The count a line's arithmetic uses: the whole number while the account keeps whole
// counts, else the typed decimal.
decimal LineCount(const htmlayout::dom::element& line);
// That count of a count text.
decimal CountOfText(const std::wstring& text);

// PicName of a SKU: its own picture, its picture address, the goods' picture, the
// goods' address, else empty.
inline constexpr char kPicNameColumn[] =
    "IF(IFNULL(gs.SpecPicName,'')='',IF(IFNULL(gs.SpecPicUrl,'')='',IF(IFNULL(g.PicName,'')='',IFNULL(g.PicUrl,''),"
    "g.PicName),gs.SpecPicUrl),gs.SpecPicName)";
// Stock and sales summed over the joined warehouse rows.
inline constexpr char kFigureColumns[] =
    "IFNULL(SUM(ss.SndCount),0) AS SndCount, IFNULL(SUM(ss.Stock),0) AS Stock, IFNULL(SUM(ss.AlarmCount),0) AS "
    "AlarmCount, IFNULL(SUM(sta.SellCount7),0) AS SellCount7, IFNULL(SUM(sta.SellCount14),0) AS SellCount14, "
    "IFNULL(SUM(sta.SellCount30),0) AS SellCount30, IFNULL(SUM(sta.SellCountAll),0) AS SellCountAll";
// The price expression of a price source (0.0000 for any other value).
std::string PriceOfSource(int source);
// Lines of SKUs (ids and warehouse ids joined from integers only), in the order of
// the id list, priced by the source; the provider is bound as :ProviderID.
std::string NewLinesStatement(const std::string& specIds, const std::string& warehouseIds, int source);

}  // namespace purchase_text
