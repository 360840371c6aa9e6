/*
 * Answers a click on the settings button with a message dialog whose text, package version
 * included, is put together at compile time.
 */
#include "page/MainPage.h"

#include "platform/PackageIdentity.h"
#include "platform/popups/MessageDialog.h"

namespace QuorviBrowser {

namespace {
constexpr char const* aboutText = "Quorvi Browser " QUORVI_PACKAGE_VERSION "\nРазработано командой Quorvi";
}

void MainPage::BtnSettings_Click(foundation::Object const&, ui::RoutedEventArgs const&)
{
    platform::popups::MessageDialog dialog(aboutText);
    dialog.ShowAsync();
}

} // namespace QuorviBrowser
