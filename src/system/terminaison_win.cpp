// The handler std::terminate calls, in place of the standard library's own:
// that one names the uncaught exception on stderr, which a windowed program
// does not have, and brings the C++ name demangler (about 45 KB) into the
// file. Linked as an object of the program so that the library's never is.
#include <cstdlib>

namespace __gnu_cxx {

[[noreturn]] void __verbose_terminate_handler() {
    std::abort();
}

}  // namespace __gnu_cxx
