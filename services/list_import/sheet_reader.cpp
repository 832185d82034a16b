/*
 * Reads one sheet of a .csv, .xlsx or .xls file into a sparse grid of cells, lists a file's sheet
 * names, and turns a cell back into text. LoadSheet picks the reader by kind. CSV is split byte by
 * byte, .xlsx goes through expat handlers that share one XmlState per pass, and .xls is read by
 * FreeXL in a forked child that sends its cells back through a pipe. All three readers store
 * through Sheet::Put, which keeps rows and columns sorted so that Sheet::Cell can search them by
 * halves. Failures travel as LoadError codes, and limits on cells and text are checked while
 * reading, not afterwards.
 */
#include "services/list_import/sheet_reader.h"

#include <expat.h>
#include <freexl.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cwctype>
#include <map>
#include <memory>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "db/support/zip.h"
#include "platform/base/textconv.h"

namespace ListImport {

namespace {

// Checks the shape of the bytes: a lead byte, then as many continuation bytes as it announces.
// ParseCsv uses the answer to choose an encoding, the .xls readers to tell text from damage.
bool ValidUtf8(std::string_view s) {
  const std::size_t n = s.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t len;
    if (c < 0x80) {
      ++i;
      continue;
    }
    // 0xC0 and 0xC1 could only start overlong forms and bytes above 0xF4 would pass U+10FFFF, so
    // neither counts as a lead byte. `len` is the number of bytes that follow the lead.
    if (c >= 0xC2 && c <= 0xDF)
      len = 1;
    else if ((c & 0xF0) == 0xE0)
      len = 2;
    else if (c >= 0xF0 && c <= 0xF4)
      len = 3;
    else
      return false;
    // The last continuation byte sits at i + len and must lie inside the text: a lone 0xC3 at the
    // end gives 0 + 1 >= 1 and fails before the loop below reads past the end.
    if (i + len >= n) return false;
    for (std::size_t k = 1; k <= len; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += len + 1;
  }
  return true;
}


bool ReadFile(const std::wstring& path, std::string* bytes, LoadError* err) {
  const std::string p = qv::WideToUtf8(path);
  struct stat st;
  if (::stat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    *err = LoadError::File;
    return false;
  }
  // The size is tested before the buffer is allocated, so an oversized file costs no memory.
  if (static_cast<std::uint64_t>(st.st_size) > kMaxImportFileSize) {
    *err = LoadError::TooLarge;
    return false;
  }
  std::FILE* f = std::fopen(p.c_str(), "rb");
  if (!f) {
    *err = LoadError::File;
    return false;
  }
  bytes->resize(static_cast<std::size_t>(st.st_size));
  std::size_t got = std::fread(bytes->data(), 1, bytes->size(), f);
  std::fclose(f);
  // A file that shrank since stat gives fewer bytes than asked for; the buffer is cut to what was
  // really read.
  bytes->resize(got);
  return true;
}

// ---- .xlsx ----------------------------------------------------------------------

// A cell as the sheet's XML gives it; sorted into place once the whole sheet is read.
struct PlacedCell {
  int row, col;
  SheetCell cell;
};

using SharedText = std::shared_ptr<const std::wstring>;

// The user data of the handlers. Each pass fills in only the pointers its own handlers need and
// leaves the others null, so a handler set must be paired with the fields it uses.
struct XmlState {
  XML_Parser parser = nullptr;
  // Set when the file is refused part way: the parse is stopped.
  LoadError stop = LoadError::None;
  // Characters of decoded text held so far (kMaxSheetText).
  std::size_t textUsed = 0;
  // shared strings: only those the sheet refers to are kept, `wanted` (ascending) and
  // `strings` side by side; `stringIndex` is the index of the next string read.
  const std::vector<long long>* wanted = nullptr;
  // Must have the size of `wanted`. An entry stays null when the table has no string of that
  // index.
  std::vector<SharedText>* strings = nullptr;
  // Position in `wanted` of the next index to be met; it only moves forward.
  std::size_t nextWanted = 0;
  long long stringIndex = 0;
  std::string current;
  // `inT` is set only for text that counts: inside an item and outside a phonetic run.
  bool inSi = false, inT = false, inPhonetic = false;
  // sheet
  std::vector<PlacedCell>* cells = nullptr;
  // Both 0-based. They start at -1 so that a first row or cell without a reference becomes number
  // 0.
  long long row = -1;
  long long col = -1;
  std::string type, value;
  bool inCell = false, inV = false, inIs = false;
  // workbook / relations
  std::vector<std::string>* sheetIds = nullptr;
  std::vector<std::string>* sheetNames = nullptr;
  std::map<std::string, std::string>* targets = nullptr;
};

// Expat hands attributes as name, value, name, value, null. The name is compared whole, prefix
// included.
const char* Attr(const char** atts, const char* name) {
  for (int i = 0; atts[i]; i += 2)
    if (std::string_view(atts[i]) == name) return atts[i + 1];
  return nullptr;
}

// Local name without a namespace prefix.
std::string_view Local(const char* name) {
  std::string_view n(name);
  auto colon = n.rfind(':');
  return colon == std::string_view::npos ? n : n.substr(colon + 1);
}

// The first reason is kept. Stopping for good makes XML_Parse report an error, so ParseXml returns
// false and its caller must look at `stop` to tell a refusal from malformed XML.
void Stop(XmlState* st, LoadError why) {
  if (st->stop == LoadError::None) st->stop = why;
  XML_StopParser(st->parser, XML_FALSE);
}

// A cell's text as it is collected: refused once it cannot fit a cell (a character
// takes at most four UTF-8 bytes).
void AppendCellText(XmlState* st, std::string* to, const char* s, int len) {
  // Expat may still deliver a few callbacks after it was told to stop; they must not add more
  // text.
  if (st->stop != LoadError::None) return;
  // A cheap bound in bytes while the text grows; TakeText applies the exact limit in characters
  // once it is decoded.
  if (to->size() + static_cast<std::size_t>(len) > kMaxCellText * 4) return Stop(st, LoadError::TooMuchText);
  to->append(s, static_cast<std::size_t>(len));
}

// The decoded text, charged to the sheet's budget; null when it is refused.
SharedText TakeText(XmlState* st, const std::string& utf8) {
  // The text is shared, so cells that refer to the same shared string hold one copy, which is
  // charged once.
  auto text = std::make_shared<const std::wstring>(qv::Utf8ToWide(utf8));
  st->textUsed += text->size();
  if (text->size() > kMaxCellText || st->textUsed > kMaxSheetText) {
    Stop(st, LoadError::TooMuchText);
    return nullptr;
  }
  return text;
}

// Runs one whole document through expat. `st->parser` is valid only while the handlers run,
// because the parser is freed before the return. The state itself is not reset, which lets
// ParseXlsx feed two documents into the same one.
bool ParseXml(const std::string& xml, XmlState* st, XML_StartElementHandler start, XML_EndElementHandler end,
              XML_CharacterDataHandler text) {
  XML_Parser p = XML_ParserCreate("UTF-8");
  if (!p) return false;
  st->parser = p;
  XML_SetUserData(p, st);
  XML_SetElementHandler(p, start, end);
  XML_SetCharacterDataHandler(p, text);
  // The final 1 marks this as the last piece, so a document that ends too early is an error.
  bool ok = XML_Parse(p, xml.data(), static_cast<int>(xml.size()), 1) == XML_STATUS_OK;
  XML_ParserFree(p);
  return ok;
}

// Collects one shared string per `si` element. A formatted string is split into runs with a `t`
// each, and these are joined: runs "ab" and "c" give "abc". Phonetic hints (`rPh`) are left out.
void SsStart(void* u, const char* name, const char**) {
  auto* st = static_cast<XmlState*>(u);
  auto n = Local(name);
  if (n == "si") {
    st->inSi = true;
    st->current.clear();
  } else if (n == "t" && st->inSi && !st->inPhonetic) {
    st->inT = true;
  } else if (n == "rPh") {
    st->inPhonetic = true;
  }
}
void SsEnd(void* u, const char* name) {
  auto* st = static_cast<XmlState*>(u);
  auto n = Local(name);
  if (n == "si") {
    st->inSi = false;
    // The index counts all items, wanted or not, because cells refer to strings by their position
    // in the table.
    const long long index = st->stringIndex++;
    // A merge of two ascending lists: with `wanted` {2, 5}, item 2 goes to strings[0] and item 5
    // to strings[1]. This needs `wanted` sorted and without duplicates, or the walk would get
    // stuck on an index already passed.
    if (st->nextWanted < st->wanted->size() && (*st->wanted)[st->nextWanted] == index) {
      if (SharedText text = TakeText(st, st->current)) (*st->strings)[st->nextWanted] = std::move(text);
      ++st->nextWanted;
    }
  } else if (n == "t") {
    st->inT = false;
  } else if (n == "rPh") {
    st->inPhonetic = false;
  }
}
void SsText(void* u, const char* s, int len) {
  auto* st = static_cast<XmlState*>(u);
  if (st->inT) AppendCellText(st, &st->current, s, len);
}

// "B12" -> column 1; false when no letters lead.
bool ColumnOf(const char* ref, long long* col) {
  // Letters are digits in base 26 that run from 1 to 26: "AB12" gives 1, then 1 * 26 + 2 = 28, so
  // the 0-based column is 27. The digits after the letters are not read.
  long long c = 0;
  int letters = 0;
  for (; *ref && std::isalpha(static_cast<unsigned char>(*ref)); ++ref, ++letters) {
    // Saturates beyond the widest sheet: Put refuses such a column.
    c = std::min<long long>(c * 26 + (std::toupper(static_cast<unsigned char>(*ref)) - 'A' + 1), 1ll << 20);
  }
  if (!letters) return false;
  *col = c - 1;
  return true;
}

// Tracks the position and type of the current cell; its text is gathered by SheetText and the cell
// is built in SheetEnd.
void SheetStart(void* u, const char* name, const char** atts) {
  auto* st = static_cast<XmlState*>(u);
  auto n = Local(name);
  if (n == "row") {
    const char* r = Attr(atts, "r");
    // A row without a number follows the one before it.
    long long row = st->row + 1;
    if (r) {
      long long v = 0;
      // The file counts rows from 1: r="3" becomes 2. Zero or text that is no number becomes -1,
      // and SheetEnd drops the cells of such a row.
      const auto res = std::from_chars(r, r + std::strlen(r), v);
      if (res.ec == std::errc::result_out_of_range || (res.ec == std::errc() && v > kMaxSheetRows))
        row = kMaxSheetRows;  // beyond any sheet: Put refuses it
      else
        row = res.ec == std::errc() && v > 0 ? v - 1 : -1;
    }
    st->row = row;
    st->col = -1;
  } else if (n == "c") {
    st->inCell = true;
    const char* r = Attr(atts, "r");
    long long c;
    // Only the column is taken from the reference, the row comes from the enclosing element. After
    // "C5" (column 2) a cell without a reference gets column 3.
    st->col = (r && ColumnOf(r, &c)) ? c : st->col + 1;
    const char* t = Attr(atts, "t");
    // A cell without a type is a number.
    st->type = t ? t : "n";
    st->value.clear();
  } else if (st->inCell && n == "v") {
    st->inV = true;
  } else if (st->inCell && n == "is") {
    st->inIs = true;
  } else if (st->inIs && n == "t") {
    st->inT = true;
  } else if (st->inIs && n == "rPh") {
    st->inPhonetic = true;
  }
}
// Builds the cell when its element closes, since the value is complete only then. The kind follows
// the type attribute, and a cell left without a kind is not stored.
void SheetEnd(void* u, const char* name) {
  auto* st = static_cast<XmlState*>(u);
  auto n = Local(name);
  if (n == "v") {
    st->inV = false;
  } else if (n == "t") {
    st->inT = false;
  } else if (n == "rPh") {
    st->inPhonetic = false;
  } else if (n == "is") {
    st->inIs = false;
  } else if (n == "c" && st->inCell) {
    st->inCell = false;
    // A cell that has no valid place is ignored, and nothing more is collected after a refusal.
    if (st->row < 0 || st->col < 0 || st->stop != LoadError::None) return;
    SheetCell cell;
    if (st->type == "s") {
      // Its text once the shared strings are read: the index waits in `i`.
      long long idx = -1;
      std::from_chars(st->value.data(), st->value.data() + st->value.size(), idx);
      // An index that does not parse leaves -1, so the cell stays empty. Otherwise the kind is
      // Text with a null text, the mark by which ParseXlsx finds the cells still to be resolved.
      if (idx >= 0) {
        cell.kind = SheetCell::Text;
        cell.i = idx;
      }
    } else if (st->type == "inlineStr" || st->type == "str") {
      cell.kind = SheetCell::Text;
      cell.text = TakeText(st, st->value);
      // Null means that TakeText has already stopped the parse and recorded why.
      if (!cell.text) return;
    } else if (st->type == "n" && !st->value.empty()) {
      const char* b = st->value.data();
      const char* e = b + st->value.size();
      long long iv;
      // An integer is accepted only if it uses up the whole value: "12" becomes Int 12, while
      // "12.5" stops at the point and "1e3" at the letter, so both are read as doubles below.
      auto r = std::from_chars(b, e, iv);
      if (r.ec == std::errc() && r.ptr == e) {
        cell.kind = SheetCell::Int;
        cell.i = iv;
      } else {
        double dv;
        auto rd = std::from_chars(b, e, dv);
        if (rd.ec == std::errc() && rd.ptr == e) {
          cell.kind = SheetCell::Double;
          cell.d = dv;
        }
      }
    }
    if (cell.kind == SheetCell::Empty) return;
    // Checked before the cell is kept, which bounds the list during the parse and makes the
    // narrowing of row and column to int lossless.
    if (st->row >= kMaxSheetRows || st->col >= kMaxSheetColumns || st->cells->size() >= kMaxSheetCells)
      return Stop(st, LoadError::TooManyCells);
    st->cells->push_back({static_cast<int>(st->row), static_cast<int>(st->col), std::move(cell)});
  }
}
void SheetText(void* u, const char* s, int len) {
  auto* st = static_cast<XmlState*>(u);
  // Plain values come in `v`, inline strings in the `t` elements under `is`; both gather in the
  // same buffer. Expat may split one text over several calls, so it is appended.
  if (st->inV || (st->inT && !st->inPhonetic)) AppendCellText(st, &st->value, s, len);
}

// Serves both the workbook and its relations part: `sheet` elements fill the ids or names,
// `Relationship` elements the map from id to target.
void BookStart(void* u, const char* name, const char** atts) {
  auto* st = static_cast<XmlState*>(u);
  auto n = Local(name);
  if (n == "sheet") {
    const char* id = nullptr;
    for (int i = 0; atts[i]; i += 2)
      if (Local(atts[i]) == "id") id = atts[i + 1];
    // A sheet without an id still takes a slot, so that positions in the list stay equal to sheet
    // indexes.
    if (st->sheetIds) st->sheetIds->push_back(id ? id : "");
    if (st->sheetNames) {
      const char* name = Attr(atts, "name");
      st->sheetNames->push_back(name ? name : "");
    }
  } else if (n == "Relationship") {
    const char* id = Attr(atts, "Id");
    const char* target = Attr(atts, "Target");
    if (id && target) (*st->targets)[id] = target;
  }
}
void NoEnd(void*, const char*) {}
void NoText(void*, const char*, int) {}

// Owns the archive handle and closes it on every way out of the function that holds it.
class Zip {
 public:
  explicit Zip(const std::string& bytes) : h_(OpenZipArchiveMemory(bytes.data(), bytes.size())) {}
  ~Zip() {
    if (h_) CloseZipArchive(h_);
  }
  bool ok() const { return h_ != nullptr; }
  bool Read(const std::string& name, std::string* out) { return ReadCode(name, out) == kZipOk; }
  // Returns the archive's own code, so that a caller can tell a part that is too large from one
  // that is not there; Read reduces it to yes or no.
  uint32_t ReadCode(const std::string& name, std::string* out) {
    int index;
    ZipEntryInfo info;
    if (const uint32_t rc = FindZipEntry(h_, qv::Utf8ToWide(name).c_str(), &index, &info); rc != kZipOk) return rc;
    return ExtractZipEntryToString(h_, index, out);
  }

 private:
  ZipHandle* h_;
};

}  // namespace

// Goes by the extension alone, in any case. Whatever is neither CSV nor XLSX, including a name
// without an extension, is treated as .xls.
SheetFileKind KindOfSheetFile(const std::wstring& path) {
  auto dot = path.rfind(L'.');
  std::wstring ext;
  if (dot != std::wstring::npos)
    for (wchar_t c : path.substr(dot + 1)) ext.push_back(static_cast<wchar_t>(std::towupper(c)));
  if (ext == L"CSV") return SheetFileKind::Csv;
  if (ext == L"XLSX") return SheetFileKind::Xlsx;
  return SheetFileKind::Xls;
}

// A state machine over bytes: a field is either inside quotes, where commas and line breaks are
// text, or outside them. Splitting before decoding works for UTF-8, since the bytes of its longer
// characters are all 0x80 or above and never look like a separator.
LoadError ParseCsv(std::string_view bytes, Sheet* out) {
  out->Clear();
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  // Decided once for the whole file, so one malformed sequence anywhere makes all fields decode as
  // ANSI.
  const bool utf8 = ValidUtf8(bytes);
  auto decode = [&](const std::string& s) { return utf8 ? qv::Utf8ToWide(s) : qv::AnsiToWide(s); };
  int row = 0, column = 0;
  bool refused = false;
  std::string field;
  bool quoted = false, fieldStarted = false;
  // An empty field stores nothing but still moves the column on: "a,,b" fills columns 0 and 2.
  auto endField = [&] {
    if (!field.empty()) {
      SheetCell c;
      c.kind = SheetCell::Text;
      c.text = std::make_shared<const std::wstring>(decode(field));
      if (!out->Put(row, column, std::move(c))) refused = true;
    }
    ++column;
    field.clear();
    fieldStarted = false;
  };
  auto endRow = [&] {
    endField();
    ++row;
    column = 0;
  };
  std::size_t i = 0;
  while (i < bytes.size() && !refused) {
    char c = bytes[i];
    if (quoted) {
      if (c == '"') {
        // A doubled quote inside quotes stands for one: "a ""b""" reads as a "b".
        if (i + 1 < bytes.size() && bytes[i + 1] == '"') {
          field.push_back('"');
          i += 2;
          continue;
        }
        quoted = false;
      } else {
        field.push_back(c);
      }
      ++i;
      continue;
    }
    // A quote opens a quoted field only as its first character; in ab"c it is ordinary text.
    // `fieldStarted` stays set after the closing quote, so what follows up to the comma is added
    // to the same field.
    if (c == '"' && !fieldStarted) {
      quoted = true;
      fieldStarted = true;
    } else if (c == ',') {
      endField();
    } else if (c == '\r' || c == '\n') {
      endRow();
      // CR LF is one line break. An empty line still uses up a row number.
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      field.push_back(c);
      fieldStarted = true;
    }
    ++i;
  }
  // Finishes a last line that has no line break, or whose quote was never closed. After a final
  // line break none of the three holds, so no extra row is counted.
  if (!refused && (fieldStarted || !field.empty() || column > 0)) endRow();
  if (refused) {
    out->Clear();
    return LoadError::TooManyCells;
  }
  return LoadError::None;
}

// Works in passes: workbook and relations give the path of the sheet's part, the sheet gives the
// cells, the shared strings give the missing texts, and then the cells are sorted and stored.
LoadError ParseXlsx(const std::string& bytes, int sheetIndex, Sheet* out) {
  out->Clear();
  Zip zip(bytes);
  if (!zip.ok()) return LoadError::File;
  std::string book, rels;
  if (!zip.Read("xl/workbook.xml", &book) || !zip.Read("xl/_rels/workbook.xml.rels", &rels)) return LoadError::File;
  std::vector<std::string> ids;
  std::map<std::string, std::string> targets;
  XmlState st;
  st.sheetIds = &ids;
  st.targets = &targets;
  if (!ParseXml(book, &st, BookStart, NoEnd, NoText) || !ParseXml(rels, &st, BookStart, NoEnd, NoText))
    return LoadError::File;
  if (sheetIndex < 0 || sheetIndex >= static_cast<int>(ids.size())) return LoadError::NoSheet;
  // The sheet's position gives its relation id, and the id gives the target.
  auto t = targets.find(ids[static_cast<std::size_t>(sheetIndex)]);
  if (t == targets.end()) return LoadError::NoSheet;
  std::string target = t->second;
  // A target with a leading slash counts from the root of the archive, any other from "xl/":
  // "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml".
  if (!target.empty() && target[0] == '/')
    target.erase(0, 1);
  else
    target = "xl/" + target;
  std::string sheetXml;
  if (const uint32_t rc = zip.ReadCode(target, &sheetXml); rc != kZipOk)
    return rc == kZipTooLarge ? LoadError::PartTooLarge : LoadError::NoSheet;
  std::vector<PlacedCell> cells;
  std::size_t textUsed = 0;
  {
    XmlState s;
    s.cells = &cells;
    if (!ParseXml(sheetXml, &s, SheetStart, SheetEnd, SheetText))
      return s.stop != LoadError::None ? s.stop : LoadError::File;
    textUsed = s.textUsed;
  }
  // Assigning a new string gives the memory back, which clear() need not do; the sheet's XML would
  // otherwise stay in memory beside the shared strings.
  sheetXml = std::string();
  // Only the shared strings the sheet refers to are held and counted: a workbook's
  // table also holds its other sheets' strings.
  std::vector<long long> wanted;
  for (const PlacedCell& c : cells)
    if (c.cell.kind == SheetCell::Text && !c.cell.text) wanted.push_back(c.cell.i);
  std::sort(wanted.begin(), wanted.end());
  // Many cells may use the same string; SsEnd needs each index once.
  wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
  std::vector<SharedText> strings(wanted.size());
  std::string ss;
  // A workbook without this part is accepted: its cells may all be numbers or inline text.
  if (const uint32_t rc = zip.ReadCode("xl/sharedStrings.xml", &ss); rc == kZipTooLarge) {
    return LoadError::PartTooLarge;
  } else if (rc == kZipOk) {
    XmlState s;
    s.wanted = &wanted;
    s.strings = &strings;
    // The budget continues from the inline text of the first pass, so both sources together stay
    // under kMaxSheetText.
    s.textUsed = textUsed;
    if (!ParseXml(ss, &s, SsStart, SsEnd, SsText)) return s.stop != LoadError::None ? s.stop : LoadError::File;
  }
  ss = std::string();
  // A cell whose string the table lacks holds nothing.
  for (PlacedCell& c : cells)
    if (c.cell.kind == SheetCell::Text && !c.cell.text) {
      // The search always hits, because `wanted` was built from these same cells.
      const auto at = std::lower_bound(wanted.begin(), wanted.end(), c.cell.i);
      c.cell.text = strings[static_cast<std::size_t>(at - wanted.begin())];
      c.cell.i = 0;
      if (!c.cell.text) c.cell.kind = SheetCell::Empty;
    }
  // Writers may put rows in any order: one sort places them all (a later cell of the
  // same place wins, as it would when stored one by one).
  std::stable_sort(cells.begin(), cells.end(), [](const PlacedCell& a, const PlacedCell& b) {
    return a.row != b.row ? a.row < b.row : a.col < b.col;
  });
  // In sorted order Put appends at the end of its vectors instead of inserting in the middle.
  for (PlacedCell& c : cells)
    if (!out->Put(c.row, c.col, std::move(c.cell))) {
      out->Clear();
      return LoadError::TooManyCells;
    }
  return LoadError::None;
}

namespace {

// Serialised cells: row u32, column u16, kind u8, then an int64, a double or a
// u32 length and UTF-8 bytes.
void PutBytes(std::string* out, const void* p, std::size_t n) {
  // Bytes go out as they lie in memory. Reader and writer are the same program on the same
  // machine, so byte order agrees.
  out->append(static_cast<const char*>(p), n);
}

// Runs in the child process: FreeXL is not safe on damaged files, so it never runs in
// the program itself. Returns the LoadError code, cells appended to `out`.
int ReadXlsCells(const std::string& path, int sheetIndex, std::string* out) {
  const void* h = nullptr;
  if (freexl_open(path.c_str(), &h) != FREEXL_OK) return static_cast<int>(LoadError::File);
  unsigned int count = 0;
  // The checks below test for 0, as does ListSheetNames on the first byte of the reply, so
  // LoadError::None has to remain 0.
  int rc = static_cast<int>(LoadError::None);
  unsigned int rows = 0;
  unsigned short cols = 0;
  if (freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) {
    rc = static_cast<int>(LoadError::File);
  } else if (sheetIndex < 0 || static_cast<unsigned>(sheetIndex) >= count ||
             freexl_select_active_worksheet(h, static_cast<unsigned short>(sheetIndex)) != FREEXL_OK) {
    rc = static_cast<int>(LoadError::NoSheet);
  } else if (freexl_worksheet_dimensions(h, &rows, &cols) != FREEXL_OK) {
    rc = static_cast<int>(LoadError::File);
  }
  // Every shared string must decode to text of a length a cell may hold, also those
  // no cell of this sheet uses: a table that does not is damage.
  unsigned int strings = 0;
  if (rc == 0 && freexl_get_info(h, FREEXL_BIFF_STRING_COUNT, &strings) == FREEXL_OK) {
    // FreeXL takes the index as 16 bits; without the cap a larger count would wrap round to
    // strings already seen.
    for (unsigned int i = 0; i < strings && i <= 0xFFFF && rc == 0; ++i) {
      const char* text = nullptr;
      if (freexl_get_SST_string(h, static_cast<unsigned short>(i), &text) != FREEXL_OK || !text) {
        rc = static_cast<int>(LoadError::File);
        break;
      }
      // Looks at most one byte past the limit, enough to tell a text that is too long without
      // running through a missing terminator.
      const std::size_t n = ::strnlen(text, kMaxCellText * 3 + 1);
      if (n > kMaxCellText * 3 || !ValidUtf8(std::string_view(text, n))) rc = static_cast<int>(LoadError::File);
    }
  }
  // BIFF8 sheets hold at most 65536 x 256 cells; larger claims are damage.
  if (rows > 65536) rows = 65536;
  if (cols > 256) cols = 256;
  std::size_t present = 0, textUsed = 0;
  for (unsigned int r = 0; rc == 0 && r < rows; ++r)
    for (unsigned short c = 0; rc == 0 && c < cols; ++c) {
      FreeXL_CellValue v;
      // An empty cell reads as FREEXL_CELL_NULL; an error is a string that does not decode.
      if (freexl_get_cell_value(h, r, c, &v) != FREEXL_OK) {
        rc = static_cast<int>(LoadError::File);
        break;
      }
      std::uint8_t kind;
      switch (v.type) {
        case FREEXL_CELL_INT: kind = SheetCell::Int; break;
        case FREEXL_CELL_DOUBLE: kind = SheetCell::Double; break;
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
        case FREEXL_CELL_TIME:
          // FreeXL delivers dates and times as text, so they are stored like any other string.
          kind = v.value.text_value ? SheetCell::Text : SheetCell::Empty;
          break;
        default: kind = SheetCell::Empty;
      }
      if (kind == SheetCell::Empty) continue;
      std::size_t textBytes = 0;
      if (kind == SheetCell::Text) {
        // Damaged string records make FreeXL read past them: never take more than a
        // cell may declare, and refuse the file when what came back is no text.
        const std::size_t cap = kMaxCellText * 3;
        textBytes = ::strnlen(v.value.text_value, cap + 1);
        if (textBytes > cap || !ValidUtf8(std::string_view(v.value.text_value, textBytes))) {
          rc = static_cast<int>(LoadError::File);
          break;
        }
        // Each cell carries its own copy from here on: the sheet's budget counts them all.
        std::size_t chars = 0;
        // Counts characters by skipping continuation bytes: a two-byte "é" adds 1.
        for (std::size_t k = 0; k < textBytes; ++k)
          chars += (static_cast<unsigned char>(v.value.text_value[k]) & 0xC0) != 0x80;
        textUsed += chars;
        if (textUsed > kMaxSheetText) {
          rc = static_cast<int>(LoadError::TooMuchText);
          break;
        }
      }
      if (++present > kMaxSheetCells) {
        rc = static_cast<int>(LoadError::TooManyCells);
        break;
      }
      // Fixed widths make the record independent of FreeXL's own types. Text "ab" takes 4 + 2 + 1
      // bytes for place and kind, 4 for the length and 2 for the text, 13 in all. LoadXls must
      // read the fields in this same order.
      const std::uint32_t row32 = r;
      const std::uint16_t col16 = c;
      PutBytes(out, &row32, 4);
      PutBytes(out, &col16, 2);
      PutBytes(out, &kind, 1);
      if (kind == SheetCell::Int) {
        const std::int64_t i = v.value.int_value;
        PutBytes(out, &i, 8);
      } else if (kind == SheetCell::Double) {
        PutBytes(out, &v.value.double_value, 8);
      } else {
        const std::uint32_t n = static_cast<std::uint32_t>(textBytes);
        PutBytes(out, &n, 4);
        PutBytes(out, v.value.text_value, n);
      }
    }
  freexl_close(h);
  return rc;
}

// What the child may take: FreeXL on a damaged file can allocate without end (18 GB
// within a minute for a 2 KB file) or never finish; past either bound the child is
// killed and the file read as damaged. Far above what the largest sheet takes.
constexpr long kChildMaxResidentMb = 1024;
constexpr auto kChildMaxTime = std::chrono::seconds(30);

// The second number of statm is the resident size in pages: with 4096-byte pages, 51200 pages are
// 51200 * 4 / 1024 = 200 MB. It gives 0 when the file cannot be read, and then only the time limit
// applies.
long ResidentMbOf(pid_t pid) {
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/statm").c_str(), "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * (::sysconf(_SC_PAGESIZE) / 1024) / 1024;
}

// Runs `work` in a child process and hands back its code (the first byte) and the
// bytes it wrote; false when the child died, said nothing or passed its bounds.
bool RunInChild(int (*work)(const std::string&, int, std::string*), const std::string& path, int sheetIndex,
                std::string* msg) {
  int fds[2];
  if (::pipe(fds) != 0) return false;
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return false;
  }
  if (pid == 0) {
    // It goes with the reader, however that ends.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent died before the call above, its death signal will never come; the child then
    // already belongs to process 1 and leaves by itself.
    if (::getppid() == 1) ::_exit(2);
    ::close(fds[0]);
    std::string cells;
    const std::uint8_t rc = static_cast<std::uint8_t>(work(path, sheetIndex, &cells));
    // The reply is put together after the work is done, because the code that leads it is known
    // only then.
    std::string reply(1, static_cast<char>(rc));
    reply += cells;
    std::size_t done = 0;
    while (done < reply.size()) {
      ssize_t n = ::write(fds[1], reply.data() + done, reply.size() - done);
      // _exit skips the exit handlers and stdio buffers copied from the parent, which must not run
      // or be flushed twice.
      if (n <= 0) ::_exit(2);
      done += static_cast<std::size_t>(n);
    }
    ::_exit(0);
  }
  ::close(fds[1]);
  char buf[65536];
  const auto deadline = std::chrono::steady_clock::now() + kChildMaxTime;
  bool killed = false;
  for (;;) {
    pollfd p{fds[0], POLLIN, 0};
    // Waits 50 ms at most, so the bounds below are tested even while the child stays silent.
    const int ready = ::poll(&p, 1, 50);
    if (ready < 0 && errno != EINTR) break;
    if (ready > 0) {
      // A return of 0 means the child has closed its end. That can be seen only because the parent
      // closed its own copy of the write end before the loop.
      ssize_t n = ::read(fds[0], buf, sizeof buf);
      if (n > 0) {
        msg->append(buf, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        break;
      }
    }
    if (std::chrono::steady_clock::now() > deadline || ResidentMbOf(pid) > kChildMaxResidentMb) {
      ::kill(pid, SIGKILL);
      killed = true;
      break;
    }
  }
  ::close(fds[0]);
  int status = 0;
  // Also done after a kill, so that no zombie process remains.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // The exit status is needed besides the bytes: a child that crashed while writing leaves a reply
  // that looks valid but is cut short.
  return !killed && WIFEXITED(status) && WEXITSTATUS(status) == 0 && !msg->empty();
}

// Child side of the sheet names: u32 length and UTF-8 bytes per sheet.
int ReadXlsSheetNames(const std::string& path, int, std::string* out) {
  const void* h = nullptr;
  if (freexl_open(path.c_str(), &h) != FREEXL_OK) return static_cast<int>(LoadError::File);
  unsigned int count = 0;
  int rc = static_cast<int>(LoadError::None);
  if (freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) rc = static_cast<int>(LoadError::File);
  // The loop ends early on any error, and the cap keeps the index within FreeXL's 16 bits.
  for (unsigned int i = 0; rc == 0 && i < count && i <= 0xFFFF; ++i) {
    const char* name = nullptr;
    if (freexl_get_worksheet_name(h, static_cast<unsigned short>(i), &name) != FREEXL_OK) {
      rc = static_cast<int>(LoadError::File);
      break;
    }
    // A sheet without a name is written with length 0 and so keeps its place in the list.
    const std::size_t n = name ? ::strnlen(name, 1024) : 0;
    if (n >= 1024 || !ValidUtf8(std::string_view(name ? name : "", n))) {
      rc = static_cast<int>(LoadError::File);
      break;
    }
    const std::uint32_t n32 = static_cast<std::uint32_t>(n);
    PutBytes(out, &n32, 4);
    PutBytes(out, name ? name : "", n);
  }
  freexl_close(h);
  return rc;
}

// Parent side of ReadXlsCells: checks the code byte, then unpacks the records. Each length is
// compared with the bytes left before it is used.
LoadError LoadXls(const std::wstring& path, int sheetIndex, Sheet* out) {
  std::string msg;
  if (!RunInChild(ReadXlsCells, qv::WideToUtf8(path), sheetIndex, &msg)) return LoadError::File;
  const auto rc = static_cast<LoadError>(static_cast<std::uint8_t>(msg[0]));
  // Only codes that ReadXlsCells gives a meaning of their own pass through; others count as an
  // unreadable file.
  if (rc != LoadError::None)
    return rc == LoadError::NoSheet || rc == LoadError::TooManyCells || rc == LoadError::TooMuchText ? rc
                                                                                                    : LoadError::File;
  std::size_t at = 1;
  auto take = [&](void* dst, std::size_t n) {
    // `at` never exceeds the size, so the subtraction cannot wrap; written as at + n, a huge n
    // could.
    if (msg.size() - at < n) return false;
    std::memcpy(dst, msg.data() + at, n);
    at += n;
    return true;
  };
  while (at < msg.size()) {
    std::uint32_t r;
    std::uint16_t c;
    std::uint8_t kind;
    if (!take(&r, 4) || !take(&c, 2) || !take(&kind, 1)) return LoadError::File;
    SheetCell cell;
    cell.kind = static_cast<SheetCell::Kind>(kind);
    if (kind == SheetCell::Int) {
      std::int64_t i;
      if (!take(&i, 8)) return LoadError::File;
      cell.i = i;
    } else if (kind == SheetCell::Double) {
      if (!take(&cell.d, 8)) return LoadError::File;
    } else if (kind == SheetCell::Text) {
      std::uint32_t n;
      if (!take(&n, 4) || msg.size() - at < n) return LoadError::File;
      cell.text = std::make_shared<const std::wstring>(qv::Utf8ToWide(std::string_view(msg.data() + at, n)));
      at += n;
    } else {
      return LoadError::File;
    }
    if (!out->Put(static_cast<int>(r), c, std::move(cell))) {
      out->Clear();
      return LoadError::TooManyCells;
    }
  }
  return LoadError::None;
}

}  // namespace

LoadError LoadSheet(const std::wstring& path, int sheetIndex, Sheet* out) {
  return LoadSheet(path, KindOfSheetFile(path), sheetIndex, out);
}

// The kind is given by the caller here, whatever the file's name says. `out` is emptied first, so
// nothing of an earlier sheet survives a failure to read the file.
LoadError LoadSheet(const std::wstring& path, SheetFileKind kind, int sheetIndex, Sheet* out) {
  out->Clear();
  std::string bytes;
  LoadError err = LoadError::None;
  if (kind == SheetFileKind::Xls) {
    // FreeXL reads the file itself; the size cap still applies.
    if (!ReadFile(path, &bytes, &err)) return err;
    bytes.clear();
    return LoadXls(path, sheetIndex, out);
  }
  if (!ReadFile(path, &bytes, &err)) return err;
  if (kind == SheetFileKind::Xlsx) return ParseXlsx(bytes, sheetIndex, out);
  // A CSV file has one sheet, number 0.
  if (sheetIndex != 0) return LoadError::NoSheet;
  return ParseCsv(bytes, out);
}

LoadError ListSheetNames(const std::wstring& path, std::vector<std::wstring>* names) {
  names->clear();
  std::string bytes;
  LoadError err = LoadError::None;
  if (!ReadFile(path, &bytes, &err)) return err;
  switch (KindOfSheetFile(path)) {
    case SheetFileKind::Csv: {
      // One sheet, named as spreadsheet programs name it: after the file.
      const auto slash = path.find_last_of(L"/\\");
      std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
      // Only the last extension goes: "list.old.csv" becomes "list.old". A leading dot is kept,
      // since removing from there would leave no name.
      if (const auto dot = name.rfind(L'.'); dot != std::wstring::npos && dot > 0) name.erase(dot);
      names->push_back(name);
      break;
    }
    case SheetFileKind::Xlsx: {
      Zip zip(bytes);
      std::string book;
      if (!zip.ok() || !zip.Read("xl/workbook.xml", &book)) return LoadError::File;
      std::vector<std::string> utf8;
      XmlState st;
      st.sheetNames = &utf8;
      if (!ParseXml(book, &st, BookStart, NoEnd, NoText)) return LoadError::File;
      for (const std::string& n : utf8) names->push_back(qv::Utf8ToWide(n));
      break;
    }
    case SheetFileKind::Xls: {
      bytes.clear();
      std::string msg;
      // Any code but 0 means failure; RunInChild guarantees that the first byte exists.
      if (!RunInChild(ReadXlsSheetNames, qv::WideToUtf8(path), 0, &msg) || msg[0] != 0) return LoadError::File;
      std::size_t at = 1;
      while (at < msg.size()) {
        std::uint32_t n;
        // A truncated reply drops the names read so far, so the caller never sees part of a list.
        if (msg.size() - at < 4) return names->clear(), LoadError::File;
        std::memcpy(&n, msg.data() + at, 4);
        at += 4;
        if (msg.size() - at < n) return names->clear(), LoadError::File;
        names->push_back(qv::Utf8ToWide(std::string_view(msg.data() + at, n)));
        at += n;
      }
      break;
    }
  }
  return names->empty() ? LoadError::NoSheet : LoadError::None;
}

// Null stands for an empty cell. The pointer leads into the sheet's own vectors, so a later Put or
// Clear can invalidate it.
const SheetCell* Sheet::Cell(int row, int column) const {
  auto r = std::lower_bound(rows_.begin(), rows_.end(), row, [](const Row& a, int b) { return a.index < b; });
  if (r == rows_.end() || r->index != row) return nullptr;
  auto c = std::lower_bound(r->cells.begin(), r->cells.end(), column,
                            [](const std::pair<int, SheetCell>& a, int b) { return a.first < b; });
  if (c == r->cells.end() || c->first != column) return nullptr;
  return &c->second;
}

// Keeps rows, and cells within a row, ascending and unique, as Cell requires. False means outside
// the sheet's bounds or over the cell limit.
bool Sheet::Put(int row, int column, SheetCell cell) {
  if (row < 0 || column < 0 || row >= kMaxSheetRows || column >= kMaxSheetColumns) return false;
  // An empty cell is accepted but not stored, and it does not erase a value already there.
  if (cell.kind == SheetCell::Empty) return true;
  auto r = rows_.end();
  if (rows_.empty() || rows_.back().index < row) {
    rows_.push_back(Row{row, {}});
    r = rows_.end() - 1;
  } else {
    // The last row's index is at least `row` here, so the search cannot end past the last row.
    r = std::lower_bound(rows_.begin(), rows_.end(), row, [](const Row& a, int b) { return a.index < b; });
    if (r->index != row) r = rows_.insert(r, Row{row, {}});
  }
  auto& cells = r->cells;
  auto c = cells.end();
  if (!cells.empty() && cells.back().first >= column)
    c = std::lower_bound(cells.begin(), cells.end(), column,
                         [](const std::pair<int, SheetCell>& a, int b) { return a.first < b; });
  // Replacing a value adds no cell, so it succeeds even when the sheet is full.
  if (c != cells.end() && c->first == column) {
    c->second = std::move(cell);
    return true;
  }
  if (cells_ >= kMaxSheetCells) return false;
  cells.insert(c, {column, std::move(cell)});
  ++cells_;
  return true;
}

}  // namespace ListImport

namespace BasicTools {

// A cell that is not stored reads as an empty text, just like one without a value.
std::wstring GetExcelCellText(const ListImport::Sheet& sheet, int row, int column) {
  const ListImport::SheetCell* cell = sheet.Cell(row, column);
  if (!cell) return L"";
  const ListImport::SheetCell& c = *cell;
  switch (c.kind) {
    case ListImport::SheetCell::Int:
      return std::to_wstring(c.i);
    case ListImport::SheetCell::Double: {
      // Shortest text that reads back as the same double: 12.35 stays "12.35".
      char buf[64];
      auto res = std::to_chars(buf, buf + sizeof buf, c.d);
      return qv::Utf8ToWide(std::string_view(buf, static_cast<std::size_t>(res.ptr - buf)));
    }
    case ListImport::SheetCell::Text:
      return c.text ? *c.text : std::wstring();
    default:
      return L"";
  }
}

}  // namespace BasicTools
