// Resizing a std::string without filling what it gains, for a result that is written in
// full right after: the by-value conversions, whose results run to megabytes.
//
// std::string::resize writes a zero into every byte it adds before the conversion
// overwrites it, a pass over the whole result that costs about as much as a memset of
// it. C++23 has resize_and_overwrite for this; the program is C++20, for which
// libstdc++ 12 does not declare it. So, with libstdc++ only, ResizeForOverwrite grows
// the storage with reserve and then sets the length through the string's own private
// setter, the one resize calls after its fill: it stores the length and writes the
// terminating zero. Its address is taken in an explicit template instantiation, where
// access checking does not apply to the names that specify it (string_resize.cpp). If a
// later libstdc++ drops or changes that member, the instantiation no longer compiles.
// With any other library, ResizeForOverwrite is resize.
#pragma once

#include <cstddef>
#include <string>

// Makes `text` `size` bytes long, as text.resize(size) does, except that the bytes past
// its old size are left unset: the caller writes every one of them before anything
// reads them. The terminating zero is written. Throws what resize throws
// (std::length_error beyond max_size(), std::bad_alloc), leaving `text` as it was.
void ResizeForOverwrite(std::string& text, std::size_t size);
