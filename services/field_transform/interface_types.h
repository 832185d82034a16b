#pragma once
// The outer systems an interface authorisation is for: the editor's type drop-down
// and the lists' `interface_type` column read this one table, so a caption never
// differs between them.

namespace interface_types {

struct Type {
  int code;
  const wchar_t* caption;
};

inline constexpr int kU8 = 0;

inline constexpr Type kTypes[] = {
    {0, L"U8"},        {1, L"外部系统1"}, {2, L"外部系统2"}, {3, L"外部系统3"},
    {4, L"外部系统4"}, {5, L"PDA"},       {6, L"其他"},
};

// Empty for a code no authorisation can have.
inline const wchar_t* Caption(int code) {
  for (const Type& t : kTypes)
    if (t.code == code) return t.caption;
  return L"";
}

}  // namespace interface_types
