#pragma once
// The named cell transforms of the catalog's lists and forms: codes to texts,
// ids to names, quantities, amounts and phone numbers as the users read them.
#include <string>
#include <vector>

namespace FieldTransform {

// Registers every named transform with the catalog's registry. Runs as a start-up
// step before the window classes; calling it again is harmless.
void RegisterTransforms();

// The names RegisterTransforms registers, in registration order.
std::vector<std::string> RegisteredTransformNames();

// Codes the way every code transform reads a cell: the leading integer of the
// text (blanks and a sign allowed), 0 when the text starts without digits;
// out-of-range numbers clamp.
int ReadCellCode(const wchar_t* text);

// A comma list of warehouse ids as the `warehouse` transform shows it: the names of
// the ids that name a warehouse (stopped ones too), joined by ",". Raises when the
// names cannot be read.
std::wstring WarehouseNames(const std::wstring& idList);

// A phone number as the `tel_transform` lists show it: whole for a user whose rights
// show whole numbers, else masked. Exports that convert cells themselves use it so a
// file never carries more than the screen.
std::wstring ShownTel(const std::wstring& tel);

}  // namespace FieldTransform
