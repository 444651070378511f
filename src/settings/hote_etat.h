// What the protection state window asks of the program around it.
#pragma once

namespace veldorin {

class HoteEtat {
  public:
    // A repair is done: what else shows the protection reads it again.
    virtual void RafraichirResume() = 0;

  protected:
    ~HoteEtat() = default;
};

}  // namespace veldorin
