// Stands in for a planted program: leaves "<its own path>.ran" when it runs.
#include "trace.h"

int main() {
    LaisserTrace(nullptr);
    return 0;
}
