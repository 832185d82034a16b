#pragma once
// RC4 stream cipher of the dti session and the pushed-message channel.
#include <cstddef>
#include <cstdint>

struct Rc4State {
  // The permutation of 0..255, held in words: byte loads and stores of a table
  // that is written every byte would stall on partial-register merges.
  uint32_t S[256];
  uint32_t i;
  uint32_t j;
};

// Key schedule; the key must hold at least one byte (std::invalid_argument otherwise).
void Rc4Init(Rc4State& state, const void* key, size_t keyLength);
// XORs the keystream over the buffer in place; the state carries on, so a
// stream may be enciphered in any number of pieces.
void Rc4Crypt(Rc4State& state, void* buffer, size_t length);
