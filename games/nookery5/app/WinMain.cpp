#include "games/nookery5/app/WinMain.h"

#include "games/nookery5/app/Nookery5Main.h"

namespace nookery5 {

void runApplication() { Vantor::gApplication = std::make_shared<Nookery5Main>(); }

int WinMain(void*, void*, const char*, int)
{
    runApplication();
    if (auto app = std::dynamic_pointer_cast<Vantor::Application>(Vantor::gApplication))
        app->run();
    // Cleared before the last release, so that nothing reaches the
    // application while it is destroyed.
    std::shared_ptr<Vantor::ApplicationCore> last = std::move(Vantor::gApplication);
    Vantor::gApplication.reset();
    last.reset();
    return 0;
}

} // namespace nookery5
