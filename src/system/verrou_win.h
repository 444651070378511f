// A lock for data shared between a window's thread and its helpers: a slim
// reader/writer lock taken exclusively, which needs no set-up and no thread
// library.
#pragma once

#include <windows.h>

namespace veldorin {

class Verrou {
  public:
    Verrou() = default;
    Verrou(const Verrou&) = delete;
    Verrou& operator=(const Verrou&) = delete;

    // Held from here to the end of the scope.
    class Garde {
      public:
        explicit Garde(Verrou& v) : v_(v) { AcquireSRWLockExclusive(&v_.srw_); }
        ~Garde() { ReleaseSRWLockExclusive(&v_.srw_); }
        Garde(const Garde&) = delete;
        Garde& operator=(const Garde&) = delete;

      private:
        Verrou& v_;
    };

  private:
    SRWLOCK srw_ = SRWLOCK_INIT;
};

}  // namespace veldorin
