#pragma once
// Writers of exported lists: .xlsx workbooks, CSV (UTF-8 with a byte-order mark) and
// HTML pages. Rows are streamed; nothing appears under the target name until Commit()
// succeeds, so a failure midway (server error, full disk) leaves no partial file.
#include <memory>
#include <string>
#include <vector>

namespace ListExport {

enum class FileKind { Xlsx, Csv, Html };

// By the extension after the last ".", any case; unknown extensions write a workbook.
FileKind KindOfPath(const std::wstring& path);

struct Cell {
  Cell(std::wstring t = {}, bool n = false) : text(std::move(t)), number(n) {}
  std::wstring text;
  bool number = false;   // written as a number cell (a text that does not parse stays text)
  std::wstring picture;  // HTML only: a picture address shown in place of the text
};

enum class WriteError {
  None,
  Create,  // the file could not be made
  Bold,    // the header format could not be set
  Save,    // writing or renaming the finished file failed
};

class FileWriter {
 public:
  virtual ~FileWriter() = default;
  virtual WriteError Header(const std::vector<std::wstring>& captions) = 0;
  virtual WriteError Row(const std::vector<Cell>& cells) = 0;
  // Finishes the temporary file and moves it to the target name.
  virtual WriteError Commit() = 0;
};

// Null with `*error` set when the temporary file cannot be made.
std::unique_ptr<FileWriter> OpenFileWriter(FileKind kind, const std::wstring& path, const std::wstring& title,
                                           WriteError* error);

// A CSV field: texts that a spreadsheet would run as a formula get a leading "'",
// fields holding separators, quotes or line breaks are quoted.
std::string CsvField(const Cell& cell);
// The same, appended to a line.
void AppendCsvField(std::string& out, const Cell& cell);
// `& < > "` escaped for HTML text and attribute values.
std::string HtmlEscape(const std::wstring& text);

// The user texts of the write errors.
std::wstring WriteErrorText(WriteError e);

}  // namespace ListExport
