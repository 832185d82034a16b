// A sheet imported into the barcode or SN label list: the file the user picks, read
// by the import dialog with the window's heading map and its columns preset by their
// headings, each data row handed to a row callback as the label windows' are (a row
// without a merchant code is refused as they refuse an unknown one).
// Input: the first byte picks the file kind (CSV, .xlsx, .xls) and the window, the
// second the sheet; the rest is the file.
//
// Invariants: every row handed over holds exactly the window's fields, each trimmed;
// no more rows are handed over than the sheet holds below its heading row, and none
// at all from a sheet that cannot be read; the import answers true only when no row
// was refused; no child of the .xls reader is left behind; the label count read from a count cell is the cell's own leading
// integer, bounded by the int range.

#include <algorithm>
#include <climits>
#include <cwctype>
#include <map>
#include <set>
#include <string>

#include "fuzz/fuzz_target.h"
#include "fuzz/xls_child.h"
#include "goods/common/label_print_run.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/list_import/import_excel.h"
#include "services/list_import/sheet_reader.h"

namespace {

struct LabelWindow {
  const wchar_t* headings;
  const wchar_t* header;
  const wchar_t* second;  // the field besides SpecBarcode
};

constexpr LabelWindow kWindows[] = {
    {L"(SpecBarcode,商家编码)(PrintCount,打印个数)", L"商家编码***错误原因", L"PrintCount"},
    {L"(SpecBarcode,商家编码)(SNcode,SN码)", L"商家编码***SN码***错误原因", L"SNcode"},
};

// The integer a count text starts with (blanks before it skipped), held to the int range.
long long LeadingInteger(const std::wstring& text) {
  size_t at = 0;
  while (at < text.size() && std::iswspace(text[at])) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == L'-' || text[at] == L'+')) negative = text[at++] == L'-';
  long long v = 0;
  for (; at < text.size() && text[at] >= L'0' && text[at] <= L'9'; ++at) {
    v = v * 10 + (text[at] - L'0');
    if (v > 1LL << 40) break;
  }
  v = negative ? -v : v;
  return v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 262144) return 0;
  qvfuzz::QuietXlsChildren();
  qvfuzz::Input in(data, size);
  const uint8_t pick = in.Byte();
  const int sheetIndex = in.Byte() % 3;
  static const char* const kNames[] = {"labels.csv", "labels.xlsx", "labels.xls"};
  const char* name = kNames[(pick & 3) % 3];
  const LabelWindow& window = kWindows[(pick >> 2) & 1];
  const std::string path = qvfuzz::WriteScratchFile(name, in.Rest());
  const std::wstring widePath = qv::Utf8ToWide(path);

  ListImport::ImportChoices choices;
  choices.selectFile = [&](win::HWND, const std::wstring&, std::wstring* p, int* sheet) {
    *p = widePath;
    *sheet = sheetIndex;
    return true;
  };
  choices.mapColumns = [](win::HWND, const std::vector<ListImport::ImportColumn>& columns,
                          const std::vector<std::wstring>& headings, std::vector<std::vector<std::wstring>>* chosen) {
    std::wstring missing;
    *chosen = ListImport::PresetMapping(columns, headings, &missing);
    QV_FUZZ_CHECK(chosen->size() == headings.size());
    return missing.empty();
  };
  ListImport::SetImportChoices(choices);

  ListImport::Sheet sheet;
  const ListImport::LoadError loaded = ListImport::LoadSheet(widePath, sheetIndex, &sheet);
  const std::set<std::wstring> fields{L"SpecBarcode", window.second};
  int rows = 0;
  bool refused = false;
  const bool done = ListImport::ImportExcelFile(
      nullptr, window.headings, L"", window.header, L"", [&](const std::map<std::wstring, std::wstring>& row) {
        ++rows;
        std::set<std::wstring> keys;
        for (const auto& [key, value] : row) {
          keys.insert(key);
          QV_FUZZ_CHECK(value == Trim(value));
        }
        QV_FUZZ_CHECK(keys == fields);
        const std::wstring& barcode = row.at(L"SpecBarcode");
        if (std::wstring(window.second) == L"PrintCount") {
          const std::wstring& count = row.at(L"PrintCount");
          QV_FUZZ_CHECK(goods_labels::LabelCountOf(count) == LeadingInteger(count));
        }
        if (barcode.empty()) {
          refused = true;
          return std::wstring(L"***未找到该商家编码对应的单品");
        }
        return std::wstring();
      });
  ListImport::SetImportChoices({});

  if (loaded != ListImport::LoadError::None) QV_FUZZ_CHECK(rows == 0 && !done);
  QV_FUZZ_CHECK(rows <= std::max(0, sheet.RowCount() - 1));
  if (refused) QV_FUZZ_CHECK(!done);
  // The .xls reader's child is always waited for.
  QV_FUZZ_CHECK(qvfuzz::OwnForksLeft() == 0);
  return 0;
}
