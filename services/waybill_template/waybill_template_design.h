#pragma once
// The waybill designer's rules that need no page: the fixed barcode values a saved
// sprite carries, the barcode sample address, the edge and paper checks, the log text
// of a save or import, and the checks that make a ".wlt" file safe to store.
#include <optional>
#include <string>
#include <string_view>

#include "services/waybill_template/waybill_template.h"

// The values a barcode of these fields always prints with; a user's own choice above 0
// replaces them, so a choice of 0 can never clear them.
void ApplyFixedBarcodeValues(WaybillSprite& s);

// "barcode:encoding=..;scale=..;notext=..;range=..;value=EXPRESS123456"; a scale that
// is empty or not above 0 shows at 0.5.
std::wstring WaybillBarcodePreview(int encoding, const std::wstring& scale, int notext, int range);

// The problems of a box (page pixels) against a W x H page, joined; empty: none.
std::wstring WaybillBoundsProblems(int left, int top, int right, int bottom, int width, int height);
// Paper below 30 mm x 50 mm; the texts are decimals in millimetres.
bool WaybillPaperTooSmall(const std::wstring& widthMm, const std::wstring& heightMm);

// A picture address a template may carry: a bare file name of the picture folder (no
// folder part, not hidden, at most 100 characters) or an http(s) address.
bool IsWaybillPictureSource(const std::wstring& src);
inline constexpr const wchar_t* kBadWaybillPictureText = L"图片地址无效";

// The `events` text of a save ("保存物流单模板：") or import ("导入物流单模板：").
std::wstring WaybillTemplateLogEvents(const std::wstring& prefix, int logisticId, bool isDefault,
                                      int templateId, const std::wstring& templateText);

// A ".wlt" file's bytes turned into the text to store, or nullopt with the message to
// show. Only a map is taken, and none holding a number beyond a double; members are
// kept only with their types, unknown ones are dropped, picture addresses and field
// names that break the rules are left out, and the text is written anew (so an
// accepted file imported again stores the same text).
std::optional<std::wstring> ImportWaybillTemplateFile(std::string_view bytes, std::wstring* error);
// The bytes of a template for a ".wlt" file; nullopt when a character has no GBK form.
std::optional<std::string> ExportWaybillTemplateFile(const std::wstring& text);
inline constexpr const wchar_t* kWltSizeText = L"文件为空或者文件大于100KB!";
inline constexpr const wchar_t* kWltNotMapText = L"无效的数据!";
inline constexpr const wchar_t* kWltNoGbkText = L"模板含有无法保存为wlt文件的字符";
