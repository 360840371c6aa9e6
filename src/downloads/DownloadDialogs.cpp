/*
 * Builds the dialogs that end a download, one for success and one for failure. Choosing the first
 * command of the success dialog runs OpenDownloadedFile, which works on its own after the dialog's
 * operation has been handed to the caller.
 */
#include "downloads/DownloadDialogs.h"

#include "platform/launcher/Launcher.h"
#include "platform/popups/MessageDialog.h"

namespace QuorviBrowser {

using platform::popups::IUICommand;
using platform::popups::MessageDialog;
using platform::popups::UICommand;

foundation::IAsyncOperation<IUICommand> ShowCompletionDialog(std::string const& filename,
                                                             std::shared_ptr<DownloadRecord> const& record)
{
    std::string content = "Файл " + filename + " успешно скачан.\nХотите открыть его?";
    MessageDialog dialog(content, "Загрузка завершена");
    // The lambda holds its own shared pointer, so the record lives as long as the command;
    // destinationFile is read only when the command runs.
    dialog.Commands().Append(
        UICommand("Открыть/Установить", [record](IUICommand const& cmd) { OpenDownloadedFile(record, cmd); }));
    dialog.Commands().Append(UICommand("Отмена"));
    return dialog.ShowAsync();
}

foundation::IAsyncOperation<IUICommand> ShowFailureDialog(std::string const& message)
{
    MessageDialog dialog("Ошибка: " + message, "Сбой загрузки");
    return dialog.ShowAsync();
}

// The record is taken by value because the coroutine uses it again after suspending, when a
// reference to the caller's pointer could dangle.
foundation::fire_and_forget OpenDownloadedFile(std::shared_ptr<DownloadRecord> record, IUICommand)
{
    using platform::launcher::Launcher;
    bool launched = co_await Launcher::LaunchFileAsync(record->destinationFile);
    if (launched)
        co_return;
    // Only a failed first launch gets here; the second try shows the application picker, and its
    // result is ignored.
    platform::launcher::LauncherOptions options;
    options.DisplayApplicationPicker(true);
    co_await Launcher::LaunchFileAsync(record->destinationFile, options);
}

} // namespace QuorviBrowser
