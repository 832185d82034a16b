#pragma once
// Decoding and writing goods pictures. Only JPEG, PNG and BMP are read, chosen by
// the file's own leading bytes (never by its name), and only up to the byte and
// pixel limits: pictures come from the web and from users.
#include <cstdint>
#include <string>

enum class PictureKind { None, Jpeg, Png, Bmp };

struct PictureLimits {
  std::int64_t maxBytes = 10 * 1024 * 1024;
  std::int64_t maxPixels = 40'000'000;
};
PictureLimits GetPictureLimits();
// Tests lower the limits; a default-constructed value restores them.
void SetPictureLimits(const PictureLimits& limits);

// The kind the leading bytes announce.
PictureKind SniffPicture(const std::string& head);
PictureKind SniffPictureFile(const std::string& path);

// The whole file when it is not empty and within the byte limit.
bool ReadPictureFile(const std::string& path, std::string* bytes);
// True when the bytes are a JPEG, PNG or BMP within the limits that decodes.
bool CheckPictureBytes(const std::string& bytes);

// True when the file is a JPEG, PNG or BMP within the limits that decodes
// completely; its size in width/height.
bool CheckPictureFile(const std::string& path, int* width = nullptr, int* height = nullptr);

// Writes a JPEG of the picture scaled to fit maxSide x maxSide (never enlarged;
// transparency on white). False when the source is no usable picture or the
// file cannot be written.
bool WriteThumbnail(const std::string& source, const std::string& target, int maxSide);

// Writes 32-bit pixels (cairo's premultiplied ARGB, rows of `stride` bytes) as
// an opaque JPEG.
bool WriteArgbAsJpeg(const unsigned char* pixels, int width, int height, int stride,
                     const std::string& target);
