// The serial lines of an electronic scale, fed to the parser of a model the way the
// port's reads arrive: in pieces of any size.
//
// Invariants: the weights do not depend on how the bytes are cut into reads; they are
// the readings of the stream's lines of at most kMaxLine bytes, in order; a weight in
// grams or kilograms written as a scale writes it reads back as the same grams.
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/fuzz_target.h"
#include "services/scale/scale_parser.h"

namespace {

std::vector<int> FeedInPieces(int model, std::string_view bytes, size_t piece) {
  std::vector<int> out;
  auto parser = MakeScaleFrameParser(model);
  QV_FUZZ_CHECK(parser != nullptr);
  for (size_t at = 0; at < bytes.size(); at += piece)
    parser->Feed(bytes.data() + at, std::min(piece, bytes.size() - at), [&](int g) { out.push_back(g); });
  return out;
}

// What the parser promises, line by line.
std::vector<int> ByLines(std::string_view bytes) {
  std::vector<int> out;
  size_t start = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r' && bytes[i] != '\n') continue;
    const std::string_view line = bytes.substr(start, i - start);
    if (!line.empty() && line.size() <= AsciiWeightLineParser::kMaxLine)
      if (auto g = ParseWeightLine(line)) out.push_back(*g);
    start = i + 1;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 16384) return 0;
  qvfuzz::Input in(data, size);
  const int model = in.Byte() % 10;
  const size_t piece = 1 + in.Byte() % 17;
  const int32_t grams = static_cast<int32_t>(in.U16() | uint32_t(in.U16()) << 16);
  const std::string_view stream = in.Rest();

  const std::vector<int> whole = FeedInPieces(model, stream, stream.size() + 1);
  QV_FUZZ_CHECK(FeedInPieces(model, stream, piece) == whole);
  QV_FUZZ_CHECK(whole == ByLines(stream));
  ParseWeightLine(stream);

  char line[64];
  std::snprintf(line, sizeof line, "ST,GS,%+d g", grams);
  QV_FUZZ_CHECK(ParseWeightLine(line) == grams);
  const long long a = grams < 0 ? -static_cast<long long>(grams) : grams;
  std::snprintf(line, sizeof line, "US,NT,%s%lld.%03lldkg", grams < 0 ? "-" : "+", a / 1000, a % 1000);
  QV_FUZZ_CHECK(ParseWeightLine(line) == grams);
  return 0;
}
