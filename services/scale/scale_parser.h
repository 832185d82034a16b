#pragma once
// Weight frames of the electronic scales. Every model code gets a parser through
// MakeScaleFrameParser; until a model's own frame format is known, all of them
// read the common continuous ASCII weight line.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// One weight line: an optional sign, a number and a unit kg, g or lb, with any
// status text before (for example "ST,GS,+  1.250kg"). The weight in whole grams
// (a pound reading times 0.45359237, rounded half away from zero); nothing when
// the line holds no such reading or it does not fit a signed 32-bit count.
std::optional<int> ParseWeightLine(std::string_view line);

class ScaleFrameParser {
 public:
  virtual ~ScaleFrameParser() = default;
  // Takes the next bytes from the port; every complete reading goes to `weight`.
  virtual void Feed(const char* data, std::size_t size, const std::function<void(int grams)>& weight) = 0;
};

// A line parser with a bounded buffer: a line longer than kMaxLine is dropped up
// to its end, as are lines without a reading.
class AsciiWeightLineParser : public ScaleFrameParser {
 public:
  static constexpr std::size_t kMaxLine = 64;
  void Feed(const char* data, std::size_t size, const std::function<void(int grams)>& weight) override;

 private:
  std::string line_;
  bool overlong_ = false;
};

// The parser of a model code (those of the scale settings, 1 to 9).
std::unique_ptr<ScaleFrameParser> MakeScaleFrameParser(int model);
