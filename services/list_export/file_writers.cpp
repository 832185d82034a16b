/*
 * Turns rows of cells into a CSV, HTML or .xlsx file behind one FileWriter interface.
 * OpenFileWriter picks the writer and opens its temporary file; the caller then sends Header, the
 * rows in order, and Commit last, which renames the file onto the target. A writer destroyed
 * without Commit deletes its temporary file, so dropping it is how an export is abandoned. CSV and
 * HTML share the stdio base class, while workbooks go through libxlsxwriter.
 */
#include "services/list_export/file_writers.h"

#include <xlsxwriter.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cwctype>
#include <unistd.h>

#include "platform/base/textconv.h"
#include "platform/base/utf8_append.h"

namespace ListExport {

namespace {

std::string Narrow(const std::wstring& s) {
  return qv::WideToUtf8(s);
}

// A temporary file next to the target, so the final rename stays on one file system.
std::string TempPathFor(const std::string& target) {
  // The process id keeps two running programs that export to the same target from sharing a
  // temporary file.
  return target + ".part" + std::to_string(static_cast<long>(getpid()));
}

// Only digits, signs, points and exponents: "inf", "nan", hexadecimal forms and texts
// with spaces are texts to the user. Read without a heap copy of a short text.
bool ParseNumber(const std::wstring& text, double* out) {
  if (text.empty()) return false;
  char small[64];
  std::string large;
  char* s = small;
  // A text of 63 characters still fits with its terminating zero; from 64 on the string buffer is
  // used.
  if (text.size() >= sizeof small) {
    large.resize(text.size() + 1);
    s = large.data();
  }
  std::size_t n = 0;
  for (wchar_t c : text) {
    if (!((c >= L'0' && c <= L'9') || c == L'.' || c == L'-' || c == L'+' || c == L'e' || c == L'E')) return false;
    s[n++] = static_cast<char>(c);
  }
  s[n] = 0;
  char* end = nullptr;
  // strtod sets errno on overflow but never clears it, so a leftover value would reject a good
  // number.
  errno = 0;
  const double v = std::strtod(s, &end);
  // The whole text must be consumed: "1-2" stops after the 1 and stays text. "1e999" overflows
  // with ERANGE and stays text too.
  if (errno != 0 || end != s + n) return false;
  *out = v;
  return true;
}

class StdioWriter : public FileWriter {
 public:
  StdioWriter(std::string target) : target_(std::move(target)), temp_(TempPathFor(target_)) {}
  ~StdioWriter() override {
    // The file is still open only when Commit has not run; Commit clears `f_` after closing.
    if (f_) {
      std::fclose(f_);
      std::remove(temp_.c_str());
    }
  }
  bool Open() {
    f_ = std::fopen(temp_.c_str(), "wb");
    return f_ != nullptr;
  }
  WriteError Commit() override {
    if (!f_) return WriteError::Save;
    Footer();
    // The stream's error flag is sticky, so a failed write from any earlier row is still seen here
    // even though Put ignores fwrite's result.
    bool ok = !std::ferror(f_);
    // Closing flushes the last buffered bytes and can fail on a full disk, so its result counts as
    // well. It stands first in the expression so that the file is closed even after an earlier
    // error.
    ok = (std::fclose(f_) == 0) && ok;
    f_ = nullptr;
    if (ok && std::rename(temp_.c_str(), target_.c_str()) == 0) return WriteError::None;
    std::remove(temp_.c_str());
    return WriteError::Save;
  }

 protected:
  // Called by Commit before the error check, so a failure while writing the closing text also
  // prevents the rename.
  virtual void Footer() {}
  void Put(const std::string& s) { std::fwrite(s.data(), 1, s.size(), f_); }
  WriteError Status() const { return std::ferror(f_) ? WriteError::Save : WriteError::None; }

  // The order matters: `temp_` is built from `target_`, and members are initialised in the order
  // of declaration.
  std::string target_, temp_;
  std::FILE* f_ = nullptr;
};

class CsvWriter : public StdioWriter {
 public:
  using StdioWriter::StdioWriter;
  WriteError Header(const std::vector<std::wstring>& captions) override {
    Put("\xEF\xBB\xBF");
    std::vector<Cell> cells;
    // Captions go through Row as text cells, so they get the same quoting and formula guard as
    // data.
    for (const auto& c : captions) cells.push_back(Cell{c});
    return Row(cells);
  }
  WriteError Row(const std::vector<Cell>& cells) override {
    line_.clear();
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (i) line_.push_back(',');
      AppendCsvField(line_, cells[i]);
    }
    line_ += "\r\n";
    Put(line_);
    return Status();
  }

 private:
  std::string line_;  // one buffer for every row
};

class HtmlWriter : public StdioWriter {
 public:
  HtmlWriter(std::string target, const std::wstring& title) : StdioWriter(std::move(target)), title_(title) {}
  WriteError Header(const std::vector<std::wstring>& captions) override {
    std::string s = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + HtmlEscape(title_) +
                    "</title></head>\n<body>\n<table border=\"1\" cellspacing=\"0\">\n<tr>";
    for (const auto& c : captions) s += "<th>" + HtmlEscape(c) + "</th>";
    s += "</tr>\n";
    Put(s);
    return Status();
  }
  WriteError Row(const std::vector<Cell>& cells) override {
    std::string s = "<tr>";
    for (const auto& c : cells) {
      if (!c.picture.empty())
        s += "<td><img src=\"" + HtmlEscape(c.picture) + "\" style=\"height:20mm\"></td>";
      else
        s += "<td>" + HtmlEscape(c.text) + "</td>";
    }
    s += "</tr>\n";
    Put(s);
    return Status();
  }

 private:
  void Footer() override { Put("</table>\n</body></html>\n"); }
  std::wstring title_;
};

class XlsxWriter : public FileWriter {
 public:
  explicit XlsxWriter(std::string target) : target_(std::move(target)), temp_(TempPathFor(target_)) {}
  ~XlsxWriter() override {
    if (book_) {
      // Closing is the only way to free the workbook; the half-written file goes.
      workbook_close(book_);
      std::remove(temp_.c_str());
    }
  }
  WriteError Open() {
    lxw_workbook_options options{};
    // In this mode a row is flushed once a later one starts, so rows must be written from top to
    // bottom; `row_` only ever grows.
    options.constant_memory = LXW_TRUE;  // rows go to disk as they come
    book_ = workbook_new_opt(temp_.c_str(), &options);
    if (!book_) return WriteError::Create;
    sheet_ = workbook_add_worksheet(book_, nullptr);
    if (!sheet_) return WriteError::Create;
    // The temporary file itself is only made at close; probe the folder now so that an
    // unwritable target is reported as "cannot create" before any row is read.
    std::FILE* probe = std::fopen(temp_.c_str(), "wb");
    if (!probe) return WriteError::Create;
    std::fclose(probe);
    bold_ = workbook_add_format(book_);
    if (!bold_) return WriteError::Bold;
    format_set_bold(bold_);
    return WriteError::None;
  }
  WriteError Header(const std::vector<std::wstring>& captions) override {
    for (std::size_t c = 0; c < captions.size(); ++c)
      if (worksheet_write_string(sheet_, row_, static_cast<lxw_col_t>(c), Narrow(captions[c]).c_str(), bold_) !=
          LXW_NO_ERROR)
        return WriteError::Save;
    ++row_;
    return WriteError::None;
  }
  WriteError Row(const std::vector<Cell>& cells) override {
    // The header takes one of the sheet's rows. A list too long for one sheet fails as a save
    // error instead of being cut short.
    if (row_ >= LXW_ROW_MAX) return WriteError::Save;
    for (std::size_t c = 0; c < cells.size(); ++c) {
      lxw_error e;
      double v;
      const auto col = static_cast<lxw_col_t>(c);
      // A cell marked as a number whose text does not parse falls through to the text branch. An
      // empty one is skipped and stays blank.
      if (cells[c].number && ParseNumber(cells[c].text, &v))
        e = worksheet_write_number(sheet_, row_, col, v, nullptr);
      else if (cells[c].text.empty())
        continue;
      else {
        text_.clear();
        qv::AppendWideAsUtf8(text_, cells[c].text);
        e = worksheet_write_string(sheet_, row_, col, text_.c_str(), nullptr);
      }
      // libxlsxwriter refuses an over-long string without writing it. That one result is let
      // through, so the cell stays blank and the export goes on.
      if (e != LXW_NO_ERROR && e != LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED) return WriteError::Save;
    }
    ++row_;
    return WriteError::None;
  }
  WriteError Commit() override {
    lxw_error e = workbook_close(book_);
    // The close frees the workbook even when it reports an error; clearing the pointer keeps the
    // destructor from closing it twice.
    book_ = nullptr;
    if (e == LXW_NO_ERROR && std::rename(temp_.c_str(), target_.c_str()) == 0) return WriteError::None;
    std::remove(temp_.c_str());
    return WriteError::Save;
  }

 private:
  std::string target_, temp_;
  lxw_workbook* book_ = nullptr;
  lxw_worksheet* sheet_ = nullptr;
  lxw_format* bold_ = nullptr;
  lxw_row_t row_ = 0;
  std::string text_;  // a cell's UTF-8, one buffer for every cell
};

}  // namespace

FileKind KindOfPath(const std::wstring& path) {
  // Only the part after the last dot counts: "list.csv.HTM" gives "htm" and so HTML, while a name
  // without a dot gives a workbook.
  auto dot = path.rfind(L'.');
  std::wstring ext;
  if (dot != std::wstring::npos)
    for (wchar_t c : path.substr(dot + 1)) ext.push_back(static_cast<wchar_t>(std::towlower(c)));
  if (ext == L"csv") return FileKind::Csv;
  if (ext == L"html" || ext == L"htm") return FileKind::Html;
  return FileKind::Xlsx;
}

void AppendCsvField(std::string& out, const Cell& cell) {
  // `out` may already hold earlier fields of the line; everything from this offset on is the
  // current field, and only that part is searched and quoted.
  const std::size_t from = out.size();
  double v;
  // A real number keeps its sign: "-5" in a number cell stays -5, while in a text cell it becomes
  // '-5.
  const bool number = cell.number && ParseNumber(cell.text, &v);
  const wchar_t first = cell.text.empty() ? 0 : cell.text.front();
  if (!number && (first == L'=' || first == L'+' || first == L'-' || first == L'@' || first == L'\t' ||
                  first == L'\r'))
    out.push_back('\'');
  qv::AppendWideAsUtf8(out, cell.text);
  if (out.find_first_of(",\"\r\n", from) == std::string::npos) return;
  // Quoted: the field's quotes doubled.
  std::string field = out.substr(from);
  // The raw field is cut off and written again in quotes. With `1,` already in the line, the text
  // a"b gives `1,"a""b"`.
  out.resize(from);
  out.push_back('"');
  for (char c : field) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
}

std::string CsvField(const Cell& cell) {
  std::string s;
  AppendCsvField(s, cell);
  return s;
}

std::string HtmlEscape(const std::wstring& text) {
  std::string s = Narrow(text), out;
  out.reserve(s.size());
  // Going byte by byte is fine in UTF-8, since the bytes of a multi-byte character never equal
  // these ASCII signs. Single quotes pass unchanged, so attribute values must stand in double
  // quotes, as in HtmlWriter.
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

std::unique_ptr<FileWriter> OpenFileWriter(FileKind kind, const std::wstring& path, const std::wstring& title,
                                           WriteError* error) {
  *error = WriteError::None;
  const std::string target = Narrow(path);
  if (kind == FileKind::Xlsx) {
    auto w = std::make_unique<XlsxWriter>(target);
    *error = w->Open();
    // Dropping the writer here runs its destructor, which closes a half-opened workbook and
    // removes the probe file.
    if (*error != WriteError::None) return nullptr;
    return w;
  }
  std::unique_ptr<StdioWriter> w;
  if (kind == FileKind::Csv)
    w = std::make_unique<CsvWriter>(target);
  else
    w = std::make_unique<HtmlWriter>(target, title);
  if (!w->Open()) {
    *error = WriteError::Create;
    return nullptr;
  }
  return w;
}

std::wstring WriteErrorText(WriteError e) {
  switch (e) {
    case WriteError::None: return L"";
    case WriteError::Create: return L"新建Excel文件失败";
    case WriteError::Bold: return L"设置Excel标题行为粗体失败";
    case WriteError::Save: return L"保存Excel文件失败";
  }
  return L"";
}

}  // namespace ListExport
