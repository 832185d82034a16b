#pragma once
// Allowed-address texts as typed: four dot-separated parts of digits only (an empty
// part counts as 0), none above 255.
#include <cstdint>
#include <optional>
#include <string>

namespace settings {

// The address as a number (the first part most significant); none when the text is
// no address.
std::optional<std::uint32_t> IpAddressValue(const std::wstring& text);
// The address with each part written as its number ("010..1.2" -> "10.0.1.2"), as the
// server's INET_ATON reads it the same way; empty when the text is no address.
std::wstring NormalIpAddress(const std::wstring& text);

}  // namespace settings
