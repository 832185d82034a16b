#pragma once
// Small file, version, URL and socket chores of the update and message clients.
// None of these throws; failures show only in the result.
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

// Version text "a.b.c.d" of a module file. Only our own binaries carry a version
// here: an empty path, the running program or the module holding this code give
// the build's version text (QV_VERSION_TEXT); any other file gives "1.0.0.0".
std::string GetFileVersionText(const std::string& modulePath);

// "a.b.c.d" -> the number whose decimal digits are "%02d%02d%04d%02d" of the four
// parts (2.1.1200.3 -> 201120003). Fewer than three dots give 0; a value beyond
// 32 bits gives 0xFFFFFFFF. Each part is read as atoi reads it (leading blanks
// and a sign are taken).
uint32_t VersionToNumber(std::string_view text);

// Escapes text for use as one URL path segment or query value. Characters kept as
// they are: A-Z a-z 0-9 - . _ ~ ; everything else, including "/", "?", "#", "%",
// "&", "=", "+", blanks and control characters, becomes %XX of its UTF-8 bytes
// (upper-case hex).
std::wstring UrlEscape(std::wstring_view text);
// The same for UTF-8 input.
std::wstring UrlEscapeUtf8(std::string_view utf8);

// Deletes a file or a folder with everything in it, permanently. False when the
// path does not exist or anything could not be removed. Symbolic links are
// removed, never followed.
bool DeleteFolder(const std::wstring& path);

// Appends "H:M:S\t<text>\n" (local time, numbers without leading zeros) to
// "log/<logName>" below the current folder; the folder is not created. True when
// the line was written.
bool AppendLogLine(std::string_view text, std::string_view logName);
bool AppendLogLineAt(std::string_view text, std::string_view logName, std::time_t now);

// Connects the TCP socket `socket` to host:port over IPv4. A dotted address is
// tried once; a name is resolved and each IPv4 address tried in order. 1 when
// connected, else 0.
int ConnectTcp(uint16_t port, const std::string& host, int socket);

// Converts pairs of hexadecimal characters (0-9 and lower-case a-f; any other
// character counts as 0) into bytes, first character the high nibble. At most 32
// bytes are written to `out`, which must hold 32; an odd last character is
// ignored. Returns the number of bytes written.
size_t HexToBytes(std::string_view hex, unsigned char* out);
