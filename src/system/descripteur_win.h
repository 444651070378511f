// A handle's security descriptor, read with one question when it fits on the
// stack, as most do; a larger one is asked again at its size.
#pragma once

#include <windows.h>

#include <vector>

namespace veldorin {

class DescripteurSecurite {
  public:
    DescripteurSecurite(HANDLE objet, SECURITY_INFORMATION quoi) {
        DWORD requis = 0;
        if (GetKernelObjectSecurity(objet, quoi, pile_, sizeof pile_, &requis)) {
            sd_ = pile_;
            return;
        }
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || requis <= sizeof pile_) return;
        tas_.resize(requis);
        if (GetKernelObjectSecurity(objet, quoi, tas_.data(), requis, &requis)) sd_ = tas_.data();
    }
    // Points into the object itself.
    DescripteurSecurite(const DescripteurSecurite&) = delete;
    DescripteurSecurite& operator=(const DescripteurSecurite&) = delete;

    // Null when it could not be read.
    PSECURITY_DESCRIPTOR get() const { return sd_; }

  private:
    alignas(SECURITY_DESCRIPTOR) BYTE pile_[2048];
    std::vector<BYTE> tas_;
    PSECURITY_DESCRIPTOR sd_ = nullptr;
};

}  // namespace veldorin
