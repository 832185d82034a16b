#pragma once
// The table-style bill template: the JSON layout a designer writes and every print
// page reads. One set of reading rules for every renderer, so a value of the wrong
// JSON type means the same thing everywhere.
#include <string>
#include <string_view>

#include "platform/htmlayout/value.h"

// A text key: used only when the value is a JSON string (the number 210 is no width).
std::wstring BillTemplateText(const json::value& map, const char* key, const wchar_t* def = L"");
// An integer key: integers and booleans (true is 1); anything else is 0.
int BillTemplateInt(const json::value& map, const char* key);
// Whether a key's value is a JSON array (rows, fields).
bool BillTemplateHasArray(const json::value& map, const char* key);

// Integer options stored in capitals (WRAP_COLS, MAX_ROWS ...), named in lower case by
// readers and writers alike; both sides go through GetJsonRowField/SetJsonRowField.
int GetBillTemplateOption(const json::value& tpl, const char* name);
void SetBillTemplateOption(json::value& tpl, const char* name, int value);

// Stored text to a template map. Unparsable text, or text that is no JSON object,
// gives a template without keys.
json::value ParseBillTemplate(std::string_view utf8);
json::value ParseBillTemplate(std::wstring_view text);
// The map as stored: a JSON literal that keeps the value types (flags booleans,
// counts integers, texts strings).
std::string BillTemplateToText(const json::value& tpl);

// Top-level keys.
inline constexpr const char* kBillWidth = "width";
inline constexpr const char* kBillHeight = "height";
inline constexpr const char* kBillPrintStyle = "print_style";
inline constexpr const char* kBillNoPageBreak = "nopage_break";
inline constexpr const char* kBillFontFamily = "font-family";
inline constexpr const char* kBillTable = "table";
// Option names (stored upper-cased).
inline constexpr const char* kBillWrapCols = "wrap_cols";
inline constexpr const char* kBillMaxRows = "max_rows";
inline constexpr const char* kBillMaxRowsFit = "max_rows_fit";
inline constexpr const char* kBillUseTableWidth = "use_table_width";
inline constexpr const char* kBillUnshowGoods = "bunshow_goods";

// Field kinds carried in `field`.
inline constexpr const wchar_t* kStaticTextField = L"StaticText";
inline constexpr const wchar_t* kStaticPictureField = L"StaticPicture";
inline constexpr const wchar_t* kTopPackageCodeField = L"TopPackageCode";
inline constexpr const wchar_t* kPrintOrderField = L"PrintOrder";

// Where each bill kind keeps its template and who designs it.
struct BillKindInfo {
  const char* key;            // CfgKey in g_cfg_sys
  const char* designer;       // registry name of its designer
  const wchar_t* caption;     // the designer's caption
  const char* blocks;         // canvas order, "|" between: "title|header|table|footer"
  const char* options;        // kind-specific top-level keys, "|" between
  const char* companion;      // server setting beside the template; empty: none
};
extern const BillKindInfo kBillKinds[];
extern const int kBillKindCount;
// The kind stored under the key; null when none.
const BillKindInfo* FindBillKind(std::string_view key);

// The default delivery note's key; named delivery notes live in g_cfg_sendbilltemplate.
inline constexpr const char* kSendBillTemplateKey = "trade_SendBillTemplate";
inline constexpr const char* kSaveSendBillTemplateSql =
    "INSERT INTO g_cfg_sys(CfgKey,CfgValue) VALUES('trade_SendBillTemplate', :CfgValue) ON DUPLICATE KEY UPDATE "
    "CfgValue=VALUES(CfgValue)";
// Stores any kind's template: the same insert or update with its CfgKey bound.
inline constexpr const char* kSaveBillTemplateSql =
    "INSERT INTO g_cfg_sys(CfgKey,CfgValue) VALUES(:CfgKey, :CfgValue) ON DUPLICATE KEY UPDATE "
    "CfgValue=VALUES(CfgValue)";
inline constexpr const char* kLoadBillTemplateSql = "select CfgValue from g_cfg_sys where CfgKey=:CfgKey";

// The goods table's grid lines: off only for `grid` 0 or false.
bool BillTableHasGrid(const json::value& table);
// The goods table's width w (leading integer of its `width` text) as CSS width and a
// left offset that centres it; false (natural width) when w is 0 or 100.
bool BillTableCentring(const json::value& table, std::wstring* width, std::wstring* left);
