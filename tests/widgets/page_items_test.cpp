// Copy buttons and Enter-down edits, attached by the archive's shared sheet.
#include "page_fixture.h"
#include "platform/win/clipboard.h"

using htmlayout::dom::element;
namespace in = htmlayout::input;

namespace qvtest {
namespace {

using PageItemsTest = ClipboardPageTest;

// Checks two page behaviors that arrive through the shared sheets: a button with `edit_copy` puts
// the named edit's value on the clipboard, and Enter in an edit marked `focus_move_down` moves the
// focus to the next usable one. The fixture empties the clipboard before each test, so the first
// text found comes from the click.
TEST_F(PageItemsTest, CopyButtonsCopyTheTextOfTheEditTheyName) {
  LoadPage(R"(<input id="edt_tradeno" readonly value="T2026-001"><button id="b1" edit_copy="#edt_tradeno">复制</button>
<input id="edt_nick" value="买家'昵称"><button id="b2" edit_copy="edt_nick">复制</button>
<button id="b3" edit_copy="#missing">复制</button>)");
  ASSERT_TRUE(in::Click(W(L"#b1")));
  EXPECT_EQ(Clipboard(), L"T2026-001");
  ASSERT_TRUE(in::Click(W(L"#b2")));
  EXPECT_EQ(Clipboard(), L"买家'昵称") << "a bare id names the edit too";
  // The click is still delivered; the clipboard keeps what b2 put there, so this step must come
  // after it.
  ASSERT_TRUE(in::Click(W(L"#b3")));
  EXPECT_EQ(Clipboard(), L"买家'昵称") << "naming nothing copies nothing";
}

TEST_F(PageItemsTest, EnterMovesDownToTheNextMarkedEdit) {
  LoadPage(R"(<table id="t"><tr><td><input id="c1" focus_move_down></td></tr>
<tr style="display:none"><td><input id="hidden" focus_move_down></td></tr>
<tr><td><input id="c2" class="focus_move_down" disabled></td></tr>
<tr><td><input id="c3" focus_move_down></td></tr></table><input id="plain">)");
  W(L"#c1").set_focus();
  in::Key(*doc_, htmlayout::VK_RETURN);
  EXPECT_EQ(doc_->focus(), W(L"#c3")) << "hidden and disabled edits are passed over";
  in::Key(*doc_, htmlayout::VK_RETURN);
  // `plain` follows c3 but carries no mark, so Enter does not move there.
  EXPECT_EQ(doc_->focus(), W(L"#c3")) << "the last one keeps the focus";
}

}  // namespace
}  // namespace qvtest
