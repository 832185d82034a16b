// Cells' texts and the attributes their clones share, as many live at once as a list
// page holds: every text reads back as written through rewrites of other lengths, on
// pages made after others went, and after a page large enough that its freed node
// slots are trimmed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/htmlayout/impl.h"
#include "platform/htmlayout/row_kids.h"

using htmlayout::Document;
using htmlayout::dom::element;

namespace {

// A text of n characters that tells cell i and pass p apart at every place, wide
// characters among them.
std::wstring TextOf(size_t i, size_t n, size_t p) {
  std::wstring t;
  for (size_t k = 0; k < n; ++k) t += wchar_t((k % 3 == 0 ? 0x4E00 : L'a') + (i * 7 + k * 13 + p * 29) % 26);
  return t;
}

std::wstring Cells(size_t n) {
  std::wstring s;
  for (size_t i = 0; i < n; ++i) s += L"<td></td>";
  return s;
}

// Short and long lengths, each next to the ones a rewrite in place or a new block takes.
const size_t kLengths[] = {1, 2, 5, 6, 7, 10, 11, 14, 15, 18, 19, 22, 23, 26, 27, 29, 30, 31, 32, 45, 61, 200};
constexpr size_t kKinds = sizeof(kLengths) / sizeof(kLengths[0]);

// Every cell of the row written with its pass's text; all of them then checked.
void WriteAndCheck(const element& row, size_t pass, std::vector<std::wstring>& want) {
  for (size_t i = 0; i < want.size(); ++i) {
    want[i] = TextOf(i, kLengths[(i + pass * 5) % kKinds], pass);
    row.child(unsigned(i)).set_text(want[i]);
  }
  for (size_t i = 0; i < want.size(); ++i) ASSERT_EQ(row.child(unsigned(i)).text(), want[i]) << "cell " << i << " pass " << pass;
}

TEST(HtmlTextBlocks, TextsOfEveryLengthReadBackThroughRewritesAndLaterPages) {
  constexpr size_t kCells = 300;
  for (int page = 0; page < 3; ++page) {
    Document doc;
    doc.LoadHtmlW(L"<table><tr id=r>" + Cells(kCells) + L"</tr></table>");
    const element row = doc.root().find_first(L"#r");
    std::vector<std::wstring> want(kCells);
    // each pass gives most cells another length: longer, shorter, the same room
    for (size_t pass = 0; pass < 6; ++pass) WriteAndCheck(row, pass + size_t(page), want);
    // a text grown in place from the markup's text node, over the room it had
    for (size_t i = 0; i < 40; ++i) {
      const element c = row.child(unsigned(i));
      c.set_html(L"<b>" + TextOf(i, 3, 9) + L"</b>" + TextOf(i, 1 + i, 9));
      ASSERT_EQ(c.text(), TextOf(i, 3, 9) + TextOf(i, 1 + i, 9)) << i;
    }
    for (size_t i = 40; i < kCells; ++i) ASSERT_EQ(row.child(unsigned(i)).text(), want[i]) << i;
    // emptied cells give their blocks back; the others keep theirs
    for (size_t i = 40; i < kCells; i += 2) row.child(unsigned(i)).set_text(L"");
    WriteAndCheck(row, 7, want);
  }
}

TEST(HtmlTextBlocks, APageOfManyShortTextsGoneLeavesTheNextPagesTextsWhole) {
  // enough cells that the page's freed node slots are trimmed as it goes
  constexpr size_t kRows = 2400, kPerRow = 30;
  const std::wstring row = L"<tr>" + Cells(kPerRow) + L"</tr>";
  for (int page = 0; page < 2; ++page) {
    std::wstring rows;
    for (size_t r = 0; r < kRows; ++r) rows += row;
    auto doc = std::make_unique<Document>();
    doc->LoadHtmlW(L"<table id=t>" + rows + L"</table>");
    const element t = doc->root().find_first(L"#t");
    for (size_t r = 0; r < kRows; ++r) {
      const element tr = t.child(unsigned(r));
      for (size_t i = 0; i < kPerRow; ++i) tr.child(unsigned(i)).set_text(TextOf(r + i, 1 + (r + i) % 6, page));
    }
    for (size_t r = 0; r < kRows; r += 97) {
      const element tr = t.child(unsigned(r));
      for (size_t i = 0; i < kPerRow; ++i) ASSERT_EQ(tr.child(unsigned(i)).text(), TextOf(r + i, 1 + (r + i) % 6, page));
    }
    doc.reset();
    // the next page's cells come from the slots the trim left: each its own node and text
    constexpr size_t kNext = kRows * kPerRow;
    Document next;
    next.LoadHtmlW(L"<table><tr id=r>" + Cells(kNext) + L"</tr></table>");
    const element nr = next.root().find_first(L"#r");
    for (size_t i = 0; i < kNext; ++i) nr.child(unsigned(i)).set_text(TextOf(i, 1 + i % 6, 5));
    for (size_t i = 0; i < kNext; ++i) ASSERT_EQ(nr.child(unsigned(i)).text(), TextOf(i, 1 + i % 6, 5)) << i;
    std::vector<std::wstring> want(200);
    WriteAndCheck(nr, size_t(page) + 3, want);
  }
}

TEST(HtmlTextBlocks, CellsMadeFromATemplateKeepItsAttributesAfterItChangesOrGoes) {
  Document doc;
  doc.LoadHtmlW(
      L"<table id=t><tr id=tpl><td class=a data-k=one>x</td><td class=b data-k=two></td><td class=c>z</td></tr></table>");
  const element t = doc.root().find_first(L"#t");
  element tpl = doc.root().find_first(L"#tpl");
  const std::wstring before = L"<td class=\"a\" data-k=\"one\">";
  std::vector<element> rows;
  for (int r = 0; r < 50; ++r) {
    element tr = element::create(doc, L"tr");
    t.append(tr);
    const std::wstring text = TextOf(size_t(r), 4, 0);
    const std::wstring_view texts[] = {text, std::wstring_view(), text};
    htmlayout::dom::append_kid_clones(tr, tpl, true, texts);
    rows.push_back(tr);
  }
  // the template's cells written and dropped: each clone holds the values it was made with
  tpl.child(0).set_attribute(L"data-k", L"changed");
  tpl.child(2).set_attribute(L"class", L"other");
  tpl.destroy();
  tpl = element();
  for (int r = 0; r < 50; ++r) {
    const element tr = rows[size_t(r)];
    ASSERT_EQ(tr.children_count(), 3u);
    EXPECT_EQ(tr.child(0).get_attribute(L"data-k", L""), L"one") << r;
    EXPECT_EQ(tr.child(0).get_attribute(L"class", L""), L"a") << r;
    EXPECT_EQ(tr.child(1).get_attribute(L"data-k", L""), L"two") << r;
    EXPECT_EQ(tr.child(2).get_attribute(L"class", L""), L"c") << r;
    EXPECT_EQ(tr.child(0).text(), TextOf(size_t(r), 4, 0));
    EXPECT_EQ(tr.child(1).text(), L"");
    EXPECT_EQ(tr.child(0).html().substr(0, before.size()), before) << r;
  }
  // and a clone written keeps its siblings' blocks as they were
  rows[0].child(0).set_attribute(L"data-k", L"mine");
  EXPECT_EQ(rows[1].child(0).get_attribute(L"data-k", L""), L"one");
  rows.clear();
  EXPECT_EQ(t.children_count(), 50u);
}

// Values of one or two ASCII characters are one block per process: a write to one holder's
// value, in place where a block is its holder's alone, must never reach the others.
TEST(HtmlTextBlocks, AShortValueWrittenLeavesEveryOtherHolderOfItsText) {
  const std::wstring values[] = {L"1", L"0", L"ab", L"Z9", L"1\u4E00", L"\u4E00", L"123", L"x"};
  for (const std::wstring& v : values)
    for (const std::wstring& w : values) {
      Document doc;
      doc.LoadHtmlW(L"<table id=t><tr id=tpl><td>x</td></tr></table>");
      const element t = doc.root().find_first(L"#t");
      const element tpl = doc.root().find_first(L"#tpl");
      tpl.set_attribute(L"data-k", v);
      const element clone = tpl.clone();
      t.append(clone);
      const element other = element::create(doc, L"tr");
      t.append(other);
      other.set_attribute(L"data-k", v);
      other.set_attribute(L"data-j", v);
      // a written copy, by name and by key, and one written twice (its own block then)
      const element mine = element::create(doc, L"tr");
      t.append(mine);
      mine.set_attribute(L"data-k", v);
      mine.set_attribute(L"data-k", w);
      static const htmlayout::dom::attribute_key key(L"data-k");
      htmlayout::dom::set_attribute_at(clone, 0, key, w);
      htmlayout::dom::set_attribute_at(clone, 0, key, v);
      htmlayout::dom::set_attribute_at(clone, 0, key, w);
      EXPECT_EQ(mine.get_attribute(L"data-k", L"-"), w) << v << " " << w;
      EXPECT_EQ(clone.get_attribute(L"data-k", L"-"), w) << v << " " << w;
      EXPECT_EQ(tpl.get_attribute(L"data-k", L"-"), v) << v << " " << w;
      EXPECT_EQ(other.get_attribute(L"data-k", L"-"), v) << v << " " << w;
      EXPECT_EQ(other.get_attribute(L"data-j", L"-"), v) << v << " " << w;
      EXPECT_EQ(std::wstring(other.get_attribute(L"data-j")), v) << "terminated";
    }
  // a page gone leaves the values the next pages make, on this thread and on others at once
  auto check = [](int seed) {
    for (int page = 0; page < 3; ++page) {
      Document doc;
      doc.LoadHtmlW(L"<table id=t></table>");
      const element t = doc.root().find_first(L"#t");
      for (int i = 0; i < 300; ++i) {
        const element tr = element::create(doc, L"tr");
        t.append(tr);
        const wchar_t a = wchar_t(33 + (i + seed + page) % 94), b = wchar_t(33 + (i * 7 + seed) % 94);
        tr.set_attribute(L"data-a", std::wstring(1, a));
        tr.set_attribute(L"data-b", std::wstring{a, b});
      }
      for (int i = 0; i < 300; ++i) {
        const element tr = t.child(unsigned(i));
        const wchar_t a = wchar_t(33 + (i + seed + page) % 94), b = wchar_t(33 + (i * 7 + seed) % 94);
        if (tr.get_attribute(L"data-a", L"") != std::wstring(1, a) || tr.get_attribute(L"data-b", L"") != std::wstring{a, b})
          return false;
      }
    }
    return true;
  };
  bool ok[4] = {};
  std::vector<std::thread> threads;
  for (int k = 0; k < 4; ++k) threads.emplace_back([&, k] { ok[k] = check(k * 11); });
  for (auto& th : threads) th.join();
  for (int k = 0; k < 4; ++k) EXPECT_TRUE(ok[k]) << k;
  EXPECT_TRUE(check(5));
}

}  // namespace

namespace {

// Cells of a column written with the same short text hold one block between them: every
// write to one of them, of any kind, leaves the others' text as it was.
TEST(HtmlTextBlocks, ATextSharedByCopiesStaysAsItWasWhenOneOfThemIsWritten) {
  using htmlayout::dom::NodeText;
  const std::wstring base = L"\u5DF2\u5BA1\u6838ab";
  const struct {
    const char* what;
    std::function<void(NodeText&)> write;
    std::wstring want;
  } writes[] = {
      {"another text", [](NodeText& t) { t = std::wstring_view(L"xyz"); }, L"xyz"},
      {"a part of itself", [](NodeText& t) { t = t.view().substr(1, 2); }, L"\u5BA1\u6838"},
      {"appended", [](NodeText& t) { t += L"+1"; }, base + L"+1"},
      {"itself appended", [](NodeText& t) { t += t.view(); }, base + base},
      {"last character off", [](NodeText& t) { t.pop_back(); }, base.substr(0, base.size() - 1)},
      {"front off", [](NodeText& t) { t.erase_front(2); }, base.substr(2)},
      {"emptied, room kept", [](NodeText& t) { t.clear_keeping_room(); }, L""},
      {"emptied, then written", [](NodeText& t) { t.clear_keeping_room(), t += L"q"; }, L"q"},
      {"emptied by a write", [](NodeText& t) { t = std::wstring_view(); }, L""},
  };
  for (const auto& w : writes) {
    NodeText a;
    a = std::wstring_view(base);
    NodeText b(a), c;
    c = a;
    ASSERT_TRUE(b.shares_with(a) && c.shares_with(a)) << w.what;
    w.write(b);
    EXPECT_EQ(b.view(), w.want) << w.what;
    EXPECT_EQ(a.view(), base) << w.what;
    EXPECT_EQ(c.view(), base) << w.what;
    // the first holder written too, the last holder keeps it
    w.write(a);
    EXPECT_EQ(a.view(), w.want) << w.what;
    EXPECT_EQ(c.view(), base) << w.what;
  }
  // a block counts so many holders: past that a holder takes a copy of its own
  std::vector<NodeText> many(70000);
  NodeText first;
  first = std::wstring_view(L"\u52A0\u6025");
  for (NodeText& t : many) t = first;
  EXPECT_TRUE(many.front().shares_with(first));
  EXPECT_FALSE(many.back().shares_with(first));
  for (const NodeText& t : many) ASSERT_EQ(t.view(), L"\u52A0\u6025");
  first = std::wstring_view(L"x");
  EXPECT_EQ(many.back().view(), L"\u52A0\u6025");
}

TEST(HtmlTextBlocks, ColumnCellsWithOneTextShareItsBlockAndAWriteTouchesOneCell) {
  Document doc;
  doc.LoadHtmlW(L"<table id=t></table>");
  const element t = doc.root().find_first(L"#t");
  const std::wstring status[] = {L"\u5DF2\u5BA1\u6838", L"\u7F16\u8F91\u4E2D"};
  constexpr int kRows = 200;
  for (int r = 0; r < kRows; ++r) {
    const element tr = element::create(doc, L"tr");
    t.append(tr);
    for (int c = 0; c < 3; ++c) tr.append(element::create(doc, L"td"));
    tr.child(0).set_text(std::to_wstring(r));
    tr.child(1).set_text(status[r % 2]);
    tr.child(2).set_text(L"2026-12-" + std::to_wstring(10 + r % 18) + L" 10:11:12.345");  // too long to share
  }
  auto held = [&](int r, unsigned c) -> const htmlayout::dom::NodeText& { return t.child(unsigned(r)).child(c).node()->text; };
  // nearly every cell takes the block of the one two rows up (the numbers written
  // between them may take its place in the document's table now and then)
  int own = 0;
  for (int r = 2; r < kRows; ++r) own += held(r, 1).shares_with(held(r - 2, 1)) ? 0 : 1;
  EXPECT_LE(own, kRows / 10);
  EXPECT_FALSE(held(0, 1).shares_with(held(1, 1)));
  EXPECT_FALSE(held(0, 2).shares_with(held(18, 2)));
  // a cell written, by its text, through its text node or emptied: only that cell changes
  t.child(4).child(1).set_text(L"\u5DF2\u5BA1");
  const auto& made = t.child(6).child(1).node()->kids();  // its text node made
  ASSERT_EQ(made.size(), 1u);
  ASSERT_EQ(made[0]->text.view(), status[0]);
  t.child(6).child(1).set_text(L"\u5BA1");
  t.child(8).child(1).set_text(L"");
  EXPECT_EQ(t.child(4).child(1).text(), L"\u5DF2\u5BA1");
  EXPECT_EQ(t.child(6).child(1).text(), L"\u5BA1");
  EXPECT_EQ(t.child(8).child(1).text(), L"");
  for (int r = 0; r < kRows; ++r) {
    if (r == 4 || r == 6 || r == 8) continue;
    ASSERT_EQ(t.child(unsigned(r)).child(1).text(), status[r % 2]) << r;
    ASSERT_EQ(t.child(unsigned(r)).child(0).text(), std::to_wstring(r)) << r;
  }
  // a clone of a row holds its texts, which its source's later writes leave
  const element copy = t.child(2).clone();
  t.append(copy);
  t.child(2).child(1).set_text(L"x");
  EXPECT_EQ(copy.child(1).text(), status[0]);
  EXPECT_EQ(copy.child(0).text(), L"2");
}

}  // namespace
