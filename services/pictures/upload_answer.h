#pragma once
// Reading the picture server's answer to an upload, apart from the upload's
// session so the answer's bytes can be checked on their own.
#include <cstddef>
#include <string>

// The most of an answer the upload keeps; a longer answer is no answer.
inline constexpr std::size_t kUploadAnswerMaxBytes = 64 * 1024;

// An http or https address: the only kind the upload talks to or hands back.
bool IsPictureWebAddress(const std::string& s);

// The stored picture's address from the server's answer {"url": "..."}: an http or
// https address, or empty when the answer holds none.
std::string PictureAddressFromAnswer(const std::string& answer);
