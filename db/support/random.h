#pragma once
// Cryptographically random bytes from the kernel (getrandom).
#include <sys/types.h>
#include <cstddef>

// Fills the buffer; false when the source is unavailable or fails, and then the
// buffer must not be used.
bool GenerateRandomBytes(void* buffer, size_t length);

// Tests replace the source to see failures; nullptr restores getrandom(2).
using RandomSourceFn = ssize_t (*)(void* buffer, size_t length, unsigned flags);
void SetRandomSourceForTesting(RandomSourceFn source);
