#pragma once
// The goods rows of many SKUs as the texts a manual order's line shows, read in one
// statement per chunk of ids, and where those texts go in a line cloned from the line
// template. A pick or a sheet of hundreds binds its new lines from these: a row map per
// SKU and a cell search per field cost more than the statements themselves.
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "db/decimal.h"
#include "platform/htmlayout/attribute_key.h"
#include "platform/htmlayout/dom.h"

namespace trade_manual {

// The goods rows as texts by column, the columns named once (upper case).
struct ManualGoodsTexts {
  std::unordered_map<std::string, std::size_t> columns;
  std::map<int, std::vector<std::wstring>> bySpec;
  const std::size_t* Column(const std::string& upperName) const {
    const auto col = columns.find(upperName);
    return col == columns.end() ? nullptr : &col->second;
  }
  const std::wstring* Text(int specId, std::size_t column) const {
    const auto row = bySpec.find(specId);
    if (row == bySpec.end() || column >= row->second.size()) return nullptr;
    return &row->second[column];
  }
};

// Which columns are turned into texts: those the goods row fills in a merged line, or
// with `pickedToo` also those a picked row or a sheet's row fills after it.
std::set<std::string> ManualShownColumns(const htmlayout::dom::element& templ, bool pickedToo);

// Adds the goods rows of `specIds` (trade_manual__goodsinfo_goodsid for many SKUs) to
// `into`, the `shown` columns as texts; database errors reach the caller.
void ReadManualGoodsTexts(const std::vector<int>& specIds, const std::set<std::string>& shown,
                          ManualGoodsTexts& into);

// Where the template's cells are and which goods column each shows, worked out once: every
// new line is a clone of the template, so the positions hold for all of them.
struct ManualLineLayout {
  struct Cell {
    unsigned td = 0;
    int inner = -1;  // -1: the td itself
    std::wstring field;
    const std::size_t* column = nullptr;  // into the goods columns; null: none
    int ctl = -1;  // an edit's control type, which its tag and attributes settle; -1: not known
  };
  std::vector<Cell> goodsCells;   // the cells the goods row fills
  std::vector<Cell> pickedCells;  // the cells a picked row fills after it
  std::map<std::wstring, Cell> byField;
  std::vector<std::pair<std::wstring, const std::size_t*>> dataAttrs;
  // The data attributes' names looked up once; set by appending when none of them can
  // be on a new line already (the template has none, no two are the same).
  std::vector<htmlayout::dom::attribute_key> dataKeys;
  bool dataAppended = false;
  // The cells the picked row and the merge fill, null when the template has none.
  const Cell* sellCount = nullptr;
  const Cell* sellDis = nullptr;
  const Cell* remark = nullptr;
  const Cell* price = nullptr;
  const Cell* priceDis = nullptr;
  const Cell* sellTotal = nullptr;
  const Cell* available = nullptr;
  const Cell* fit = nullptr;
  // The cells a line's amounts are read from and written to are, in the template, the
  // ones a walk of the line by field finds: a new line's amounts go by their places.
  bool amountsPlaced = false;
  // The count, price and discount cells read back the very texts they were given (plain
  // cells and text edits): a new line's amounts follow from its texts, its cells unread.
  bool textsReadBack = false;

  ManualLineLayout(const htmlayout::dom::element& templ, const ManualGoodsTexts& goods);
  ManualLineLayout(const ManualLineLayout&) = delete;
  ManualLineLayout& operator=(const ManualLineLayout&) = delete;

  static htmlayout::dom::element At(const htmlayout::dom::element& line, const Cell& c);
  // A plain cell takes its text, an edit its value.
  static void Put(const htmlayout::dom::element& line, const Cell& c, const std::wstring& text);
  static void Put(const htmlayout::dom::element& line, const Cell* c, const std::wstring& text) {
    if (c) Put(line, *c, text);
  }
  // The cell of `field`, when the template has one.
  void Put(const htmlayout::dom::element& line, const wchar_t* field, const std::wstring& text) const;
};

// A goods row into a new line of the layout as BindLineRow puts it: rec_id, the goods
// cells (with `pickedToo` every cell) and the data attributes. Nothing without a row.
void BindManualLineTexts(const htmlayout::dom::element& line, const ManualGoodsTexts& goods,
                         const ManualLineLayout& layout, int specId, bool pickedToo = false);
// The same in two halves, one row's texts each: the line's own attributes (rec_id and the
// data attributes) and its cells.
void BindManualLineAttributes(const htmlayout::dom::element& line, const std::vector<std::wstring>& texts,
                              const ManualLineLayout& layout);
void BindManualLineCells(const htmlayout::dom::element& line, const std::vector<std::wstring>& texts,
                         const ManualLineLayout& layout, bool pickedToo);

// A new line's amounts from the count, price and discount texts its cells were given, as
// a recalculation reading those cells back works them out (a layout whose texts are read
// back); the order's totals take count, count * price and the total as its cells show them.
struct ManualMadeAmounts {
  decimal count, price, rate, total;
  std::wstring totalText, priceDisText;
};
ManualMadeAmounts MadeAmounts(const std::wstring& count, const std::wstring& price, const std::wstring& rate);
// Writes the total and discounted price into a new line of a placed layout.
void WriteMadeAmounts(const htmlayout::dom::element& line, const ManualLineLayout& layout,
                      const ManualMadeAmounts& amounts);

}  // namespace trade_manual
