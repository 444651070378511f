// Built, never run: the skeleton's handlers as a window overrides them. The
// test builds it as it is, and with each fault below that must not build.
#include "ui/fenetre_win.h"

namespace veldorin {

inline constexpr ModeleFenetre kModeleEssai{L"veldorin-essai",
                                            L"",
                                            kStyleDialogue,
                                            kStyleExDialogue,
                                            1000,
                                            1000,
                                            kGris,
                                            {},
                                            false,
                                            false,
                                            false,
                                            false,
                                            0};

class Essai final : public Fenetre<Essai> {
  public:
    static std::unique_ptr<Essai> Ouvrir(HINSTANCE instance) {
        return Fabriquer(instance, nullptr);
    }

  private:
    friend class Fenetre<Essai>;
    Essai() : Fenetre(kModeleEssai) {}
#if defined(VELDORIN_GESTIONNAIRE_MAL_NOMME)
    void OnClick(int) override {}
#elif defined(VELDORIN_GESTIONNAIRE_SANS_OVERRIDE)
    void OnClic(int) {}
#elif defined(VELDORIN_GESTIONNAIRE_MAL_TYPE)
    void OnNotification(int) override {}
#else
    void OnClic(int) override {}
    void OnNotification(int, int) override {}
#endif
};

}  // namespace veldorin
