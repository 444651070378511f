// A 64-bit program opening a file as the 64-bit desktop does: ShellExecuteEx
// with no verb, so the type's default verb runs.
#include <windows.h>
#include <shellapi.h>

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    SHELLEXECUTEINFOA sei{};
    sei.cbSize = sizeof sei;
    sei.fMask = SEE_MASK_FLAG_NO_UI;
    sei.lpFile = argv[1];
    sei.nShow = SW_SHOWNORMAL;
    return ShellExecuteExA(&sei) ? 0 : 1;
}
