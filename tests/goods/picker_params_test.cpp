// What every picker does with a missing parameter, a missing container and a close
// through the frame: its message, result 2 and the caller's container as it was.
#include <gtest/gtest.h>

#include "picker_fixture.h"

namespace qvtest {
namespace {

// Puts four pickers through one table of cases: a null parameter, a parameter whose container is
// null or absent, and a normal opening closed through the frame. Each pass builds fresh containers
// and parameters, hands the picker a pointer to the matching one through the fixture's Run, then
// checks the result, the container contents and that every scripted message box was used up.
class PickerParams : public PickerOnServer {};

TEST_F(PickerParams, RefusedOrClosedPickersLeaveTheContainer) {
  enum Kind { kNoParam, kNoContainer, kFrameClose };
  struct Case {
    const char* name;
    Kind kind;
    const wchar_t* message;  // null: none
  } cases[] = {
      {"GoodsSpecMultipleSelectWindow", kNoParam, L"无效的界面参数传递,请重新打开该界面!"},
      {"GoodsSpecMultipleSelectWindow", kNoContainer, L"无效的参数传递!"},
      {"GoodsSpecMultipleSelectWindow", kFrameClose, nullptr},
      {"GoodsSpecInfoSelectWindow", kNoParam, L"无效的界面参数传递,请重新打开该界面!"},
      {"GoodsSpecInfoSelectWindow", kNoContainer, L"无效的参数传递!"},
      {"GoodsSpecInfoSelectWindow", kFrameClose, nullptr},
      {"GoodsSelectWindow", kNoParam, L"无效的参数传递!"},
      {"GoodsSelectWindow", kNoContainer, L"无效的参数传递!"},
      {"GoodsSelectWindow", kFrameClose, nullptr},
      {"GoodsFitSelectWindow", kNoParam, L"无效的参数传递!"},
      {"GoodsFitSelectWindow", kNoContainer, L"无效的参数传递!"},
      {"GoodsFitSelectWindow", kFrameClose, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.kind));
    std::vector<int> ids = {7, 8};
    std::vector<json::value> info = {json::value(7)};
    SpecPickParams spec{true, c.kind == kNoContainer ? nullptr : &ids};
    SpecInfoPickParams priced{true, c.kind == kNoContainer ? nullptr : &info, 2, 0};
    GoodsPickParams goods{{"type", "multi"}, {"bshowfit", "1"}};
    // These parameters are keyed by name, so the missing container is a "data" key that was never
    // added, where the other three pickers get a null pointer.
    if (c.kind != kNoContainer) goods["data"] = &ids;
    GoodsFitPickParams fit{true, c.kind == kNoContainer ? nullptr : &ids};
    void* param = nullptr;
    if (c.kind != kNoParam) {
      const std::string n = c.name;
      // The void pointer drops the type, so the object must match the window name; a name that
      // fits none of the first three gets the fit parameters.
      param = n == "GoodsSpecMultipleSelectWindow" ? static_cast<void*>(&spec)
              : n == "GoodsSpecInfoSelectWindow"   ? static_cast<void*>(&priced)
              : n == "GoodsSelectWindow"           ? static_cast<void*>(&goods)
                                                   : static_cast<void*>(&fit);
    }
    // Scripted before Run, because the box comes up inside that call.
    if (c.message) boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
    EXPECT_EQ(Run(c.name, param, [](htmlayout::CCoolWindow* w) { CloseThroughFrame(w); }), 2);
    EXPECT_EQ(ids, (std::vector<int>{7, 8}));
    // Stops the test here if the size is wrong, so the index below stays in range.
    ASSERT_EQ(info.size(), 1u);
    EXPECT_EQ(info[0].get(0), 7);
    EXPECT_EQ(boxes_.PendingSteps(), 0u);
  }
}

}  // namespace
}  // namespace qvtest
