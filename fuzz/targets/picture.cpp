// A goods picture from the web or from a user's file, checked and decoded as the
// picture upload does (CheckPictureFile, WriteThumbnail), with the program's limits.
//
// Invariants: a picture that passes the check is within the pixel limit and has a
// size; the bytes check and the file check agree; a thumbnail is made only of a
// picture that passes, and it fits its box.
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "fuzz/fuzz_target.h"
#include "services/pictures/picture_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string path = qvfuzz::WriteScratchFile("picture", bytes);
  int width = 0, height = 0;
  const bool fileOk = CheckPictureFile(path, &width, &height);
  QV_FUZZ_CHECK(CheckPictureBytes(bytes) == fileOk);
  const PictureLimits limits = GetPictureLimits();
  if (fileOk) {
    QV_FUZZ_CHECK(width > 0 && height > 0);
    QV_FUZZ_CHECK(static_cast<std::int64_t>(width) * height <= limits.maxPixels);
    QV_FUZZ_CHECK(SniffPicture(bytes) != PictureKind::None);
  }
  const std::string thumb = qvfuzz::ScratchFolder() + "/thumb.jpg";
  ::unlink(thumb.c_str());
  const bool made = WriteThumbnail(path, thumb, 120);
  if (made) {
    QV_FUZZ_CHECK(fileOk);
    int tw = 0, th = 0;
    QV_FUZZ_CHECK(CheckPictureFile(thumb, &tw, &th));
    QV_FUZZ_CHECK(tw <= 120 && th <= 120);
  }
  return 0;
}
