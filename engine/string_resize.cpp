// ResizeForOverwrite: what it does and why is in string_resize.h.
#include "engine/string_resize.h"

#if defined(__GLIBCXX__) && _GLIBCXX_USE_CXX11_ABI

namespace {

using LengthSetter = void (std::string::*)(std::string::size_type);

// The tag through which the setter is looked up: its friend is declared here and defined
// by the explicit instantiation below, which is where the private name may be used.
struct StringLength {
  friend LengthSetter SetterOf(StringLength);
};

template <LengthSetter kSetter>
struct ExposeSetter {
  friend LengthSetter SetterOf(StringLength) { return kSetter; }
};

template struct ExposeSetter<&std::string::_M_set_length>;

}  // namespace

void ResizeForOverwrite(std::string& text, std::size_t size) {
  if (size <= text.size()) {
    // Shortening fills nothing.
    text.resize(size);
    return;
  }
  // reserve checks the size against max_size() and allocates as resize would, and on
  // failure leaves the text as it was; the setter then only stores the length and the
  // terminating zero, which the reserved storage has room for.
  text.reserve(size);
  (text.*SetterOf(StringLength{}))(size);
}

#else

void ResizeForOverwrite(std::string& text, std::size_t size) { text.resize(size); }

#endif
