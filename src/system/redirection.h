// A 32-bit program on a 64-bit Windows sees SysWOW64 where the user and the
// 64-bit shell see System32.
#pragma once

namespace veldorin {

// While it lives, this thread sees the files as the 64-bit system does; no
// effect elsewhere. Only for file tests and path queries: a DLL loaded
// meanwhile would be looked for among the 64-bit ones.
class VueNative {
  public:
    VueNative();
    ~VueNative();
    VueNative(const VueNative&) = delete;
    VueNative& operator=(const VueNative&) = delete;

  private:
    void* ancien_ = nullptr;
    bool coupee_ = false;
};

}  // namespace veldorin
