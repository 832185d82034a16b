#pragma once
// Reader of zip archives (stored and deflated entries) held in memory, in a
// file named by the caller or behind an open file descriptor. Read only. Zip64
// records and extra fields are read wherever a writer puts them.
//
//   ZipHandle* h = OpenZipArchiveMemory(data, size);
//   ZipEntryInfo info;
//   int index;
//   if (FindZipEntry(h, L"common/error_list.html", &index, &info) == kZipOk) {
//     std::string page(info.uncompressed_size + 1, '\0');
//     ExtractZipEntryToMemory(h, index, page.data(), page.size());  // kZipOk: all of it
//   }
//   CloseZipArchive(h);
#include <cstddef>
#include <cstdint>
#include <string>

struct ZipHandle;

// Source kinds of OpenZipArchive and target kinds of ExtractZipEntry.
enum : int {
  kZipSourceHandle = 1,  // an open file descriptor, passed as ZipFdArg(fd)
  kZipSourceFile = 2,    // a file name, const wchar_t*
  kZipSourceMemory = 3,  // a memory block and its length
  kZipTargetHandle = 1,
  kZipTargetFile = 2,
  kZipTargetMemory = 3,
};

// Result codes.
enum : uint32_t {
  kZipOk = 0,
  kZipCannotCreate = 0x200,         // the output file could not be created
  kZipWriteFailed = 0x400,          // reading the source or writing the target failed
  kZipNotFound = 0x500,             // no entry of that name
  kZipMoreData = 0x600,             // memory buffer filled; the next call continues
  kZipBadHeader = 0x700,            // an entry's headers are unreadable or disagree
  kZipBadExtra = 0x800,             // the local extra field cannot be read, or no seeking
  kZipCorrupt = 0x900,              // data does not inflate to its size or fails its CRC-32
  kZipUnsafeName = 0xA00,           // a path would leave the extraction folder
  kZipTooLarge = 0xB00,             // entry larger than kZipMaxEntrySize
  kZipBadArgument = 0x10000,        // null handle, index out of range, unknown kind
  kZipNotReading = 0x80000,         // the handle is not in reading mode
  kZipNothingProduced = 0x5000000,  // memory extraction produced no bytes
};

// Largest uncompressed entry ExtractZipEntryToString and ExtractZipArchive accept.
constexpr uint32_t kZipMaxEntrySize = 256u << 20;

// Windows-style file attribute bits of ZipEntryInfo::attributes.
enum : uint32_t {
  kZipAttrReadOnly = 0x01,
  kZipAttrHidden = 0x02,
  kZipAttrSystem = 0x04,
  kZipAttrDirectory = 0x10,
  kZipAttrArchive = 0x20,
  kZipAttrNormal = 0x80,
};

struct ZipEntryInfo {
  int32_t index;      // entry number; for index -1 the number of entries
  wchar_t name[260];  // stored name read in the system code page (GBK), zero-terminated
  uint32_t attributes;
  // 100-ns intervals since 1601-01-01 UTC (the Windows FILETIME scale).
  uint64_t access_time;
  uint64_t creation_time;
  uint64_t modification_time;
  // A size of 4 GiB or more reads as 0xFFFFFFFF (above every cap of the extraction).
  uint32_t compressed_size;
  uint32_t uncompressed_size;
};

// A file descriptor as the source or target argument of kind 1.
inline void* ZipFdArg(int fd) {
  return reinterpret_cast<void*>(static_cast<intptr_t>(fd));
}

// source: ZipFdArg(fd) (kind 1; the archive starts at the descriptor's
// current offset and the descriptor is duplicated), const wchar_t* file name
// (kind 2) or a memory block of `length` bytes that must outlive the handle
// (kind 3). Null when the archive cannot be opened.
ZipHandle* OpenZipArchive(const void* source, size_t length, int kind);

// index -1 fills info.index with the number of entries.
uint32_t GetZipEntry(ZipHandle* h, int index, ZipEntryInfo* info);

// Name in any ASCII case; "/" and "\\" differ. index and info may be null; on
// failure index is -1 and info is zeroed with index -1.
uint32_t FindZipEntry(ZipHandle* h, const wchar_t* name, int* index, ZipEntryInfo* info);

// Kind 1: write to ZipFdArg(fd) (as target). Kind 2: create the file
// `const wchar_t*` target; a relative target is taken under the folder that
// was current when the archive was opened, its folders are created, and one
// that would leave that folder is refused. Kind 3: copy into a buffer of
// `length` bytes; kZipMoreData means the buffer was filled and the next call
// with the same index continues. A buffer one byte larger than the entry
// takes it in one call.
uint32_t ExtractZipEntry(ZipHandle* h, int index, void* target, size_t length, int kind);

uint32_t CloseZipArchive(ZipHandle* h);

// Typed forms of the calls above.
inline ZipHandle* OpenZipArchiveMemory(const void* data, size_t size) {
  return OpenZipArchive(data, size, kZipSourceMemory);
}
inline ZipHandle* OpenZipArchiveFile(const wchar_t* path) {
  return OpenZipArchive(path, 0, kZipSourceFile);
}
inline ZipHandle* OpenZipArchiveFd(int fd) {
  return OpenZipArchive(ZipFdArg(fd), 0, kZipSourceHandle);
}
inline uint32_t ExtractZipEntryToMemory(ZipHandle* h, int index, void* buffer, size_t length) {
  return ExtractZipEntry(h, index, buffer, length, kZipTargetMemory);
}
inline uint32_t ExtractZipEntryToFile(ZipHandle* h, int index, const wchar_t* path) {
  return ExtractZipEntry(h, index, const_cast<wchar_t*>(path), 0, kZipTargetFile);  // only read
}
inline uint32_t ExtractZipEntryToFd(ZipHandle* h, int index, int fd) {
  return ExtractZipEntry(h, index, ZipFdArg(fd), 0, kZipTargetHandle);
}

// Conveniences over the calls above.
// The whole entry into `out` (at most kZipMaxEntrySize bytes).
uint32_t ExtractZipEntryToString(ZipHandle* h, int index, std::string* out);
// Every entry under `folder` by its stored name. Names that are absolute,
// carry a drive letter or step out with ".." (either slash counts as a
// separator) are refused before anything is written.
uint32_t ExtractZipArchive(ZipHandle* h, const std::wstring& folder);
