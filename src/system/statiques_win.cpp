// The guard of a function's static, made on first use by whichever thread
// comes first while the others wait: the same contract as the standard
// library's, on the system's one-time initialisation instead of the POSIX
// thread library (about 25 KB) the library's own is written on. Linked as an
// object of the program so that the library's never is.
#include <windows.h>
#include <cxxabi.h>

#include <cstdlib>

namespace {

// The compiler's own test reads the first byte alone: it is set only once
// the object is made. The one-time initialisation beside it makes the
// threads that come meanwhile wait.
struct Garde {
    unsigned char faite;
    unsigned char reserve[3];
    INIT_ONCE une;
};
static_assert(sizeof(Garde) == sizeof(__cxxabiv1::__guard));

Garde& DeLaGarde(__cxxabiv1::__guard* g) {
    return *reinterpret_cast<Garde*>(g);
}

}  // namespace

namespace __cxxabiv1 {

// 1: the caller makes the object, then releases; 0: it is made already.
extern "C" int __cxa_guard_acquire(__guard* g) {
    BOOL aFaire = FALSE;
    if (!InitOnceBeginInitialize(&DeLaGarde(g).une, 0, &aFaire, nullptr)) std::abort();
    return aFaire ? 1 : 0;
}

extern "C" void __cxa_guard_release(__guard* g) {
    Garde& garde = DeLaGarde(g);
    __atomic_store_n(&garde.faite, 1, __ATOMIC_RELEASE);
    InitOnceComplete(&garde.une, 0, nullptr);
}

// The object's making stopped half way: the next caller tries again.
extern "C" void __cxa_guard_abort(__guard* g) {
    InitOnceComplete(&DeLaGarde(g).une, INIT_ONCE_INIT_FAILED, nullptr);
}

}  // namespace __cxxabiv1
