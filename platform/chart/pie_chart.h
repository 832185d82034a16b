#pragma once
// Pie charts drawn by the program into PNG pictures that a page shows as a data url.
#include <cstdint>
#include <string>
#include <vector>

namespace qvchart {

struct PieLayout {
  int width = 700, height = 700;  // the picture
  int centerX = 350, centerY = 350, radius = 250;
};

// The fill of the sector at this index, 0xRRGGBB; the legend uses the same.
std::uint32_t PieColour(std::size_t index);
// "#rrggbb" of PieColour.
std::string PieColourText(std::size_t index);
// Each value's share of the total in whole percent, rounded; zeros when the total is 0.
std::vector<int> PieShares(const std::vector<long long>& values);
// PNG bytes of the pie: sectors in the values' order, clockwise from twelve o'clock,
// on a transparent ground. Empty when no value is above zero or drawing fails.
std::string DrawPiePng(const std::vector<long long>& values, const PieLayout& layout = {});
// "data:image/png;base64,..." of the bytes; empty for none.
std::string PngDataUrl(const std::string& png);
// The PNG bytes of such a url; empty when it is not one.
std::string PngFromDataUrl(const std::string& url);

}  // namespace qvchart
