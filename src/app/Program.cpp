/*
 * Starts the platform's application with a callback that creates the App.
 */
#include "app/Program.h"

#include "app/App.h"

namespace QuorviBrowser {

void Program::Main(int, char**)
{
    ui::Application::Start([](ui::ApplicationInitializationCallbackParams const&) { foundation::make<App>(); });
}

} // namespace QuorviBrowser
