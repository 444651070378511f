// How the program ends on an error it cannot go on from, in place of the
// standard library's own. Linked as an object of the program so that the
// library's never are.
//
// No code of the program catches an exception: whatever the library would
// throw ends the process through std::terminate, whose handler is the one
// below. Raising it here directly gives the same end without the library's
// exception classes, which carry a second, copy-on-write std::string
// (about 90 KB with what they pull in).
#include <bits/functexcept.h>

#include <cstddef>
#include <cstdlib>
#include <new>

namespace __gnu_cxx {

// The library's own names the uncaught exception on stderr, which a windowed
// program does not have, and brings the C++ name demangler (about 45 KB).
[[noreturn]] void __verbose_terminate_handler() {
    std::abort();
}

}  // namespace __gnu_cxx

namespace std {

// The raisers the library's headers and its compiled parts call.
void __throw_bad_exception() {
    __gnu_cxx::__verbose_terminate_handler();
}
void __throw_bad_alloc() {
    __gnu_cxx::__verbose_terminate_handler();
}
void __throw_bad_array_new_length() {
    __gnu_cxx::__verbose_terminate_handler();
}
void __throw_bad_cast() {
    __gnu_cxx::__verbose_terminate_handler();
}
void __throw_bad_typeid() {
    __gnu_cxx::__verbose_terminate_handler();
}
void __throw_logic_error(const char*) {
    __gnu_cxx::__verbose_terminate_handler();
}
void __throw_domain_error(const char*) {
    __gnu_cxx::__verbose_terminate_handler();
}
void __throw_invalid_argument(const char*) {
    __gnu_cxx::__verbose_terminate_handler();
}
void __throw_length_error(const char*) {
    __gnu_cxx::__verbose_terminate_handler();
}
void __throw_out_of_range(const char*) {
    __gnu_cxx::__verbose_terminate_handler();
}
void __throw_out_of_range_fmt(const char*, ...) {
    __gnu_cxx::__verbose_terminate_handler();
}
void __throw_runtime_error(const char*) {
    __gnu_cxx::__verbose_terminate_handler();
}
void __throw_range_error(const char*) {
    __gnu_cxx::__verbose_terminate_handler();
}
void __throw_overflow_error(const char*) {
    __gnu_cxx::__verbose_terminate_handler();
}
void __throw_underflow_error(const char*) {
    __gnu_cxx::__verbose_terminate_handler();
}
void __throw_system_error(int) {
    __gnu_cxx::__verbose_terminate_handler();
}
void __throw_bad_function_call() {
    __gnu_cxx::__verbose_terminate_handler();
}

}  // namespace std

// Memory, from the C runtime's heap as the library's own takes it (its
// operator delete, kept, frees there). Running out ends the process as the
// uncaught std::bad_alloc did; the library's would bring in the whole
// exception runtime to throw it.
void* operator new(std::size_t n) {
    if (void* p = std::malloc(n ? n : 1)) return p;
    __gnu_cxx::__verbose_terminate_handler();
}

void* operator new[](std::size_t n) {
    return ::operator new(n);
}

// Those that may fail say so: std::stable_sort then sorts without a buffer.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return std::malloc(n ? n : 1);
}

void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return std::malloc(n ? n : 1);
}
