#include "platform/storage/DownloadsFolder.h"

#include "platform/foundation/FailureReasons.h"
#include "platform/storage/FileNames.h"
#include "platform/storage/OffMainLoop.h"
#include "platform/storage/StorageFileImpl.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <glib.h>

#include <cerrno>
#include <exception>
#include <memory>

namespace platform::storage {
namespace {

using detail::UniqueFd;

// Enough for any folder a person keeps; past it something is wrong.
constexpr unsigned MaxNameAttempts = 10000;

[[noreturn]] void FailWithErrno(std::string const& what, int error)
{
    throw foundation::PlatformError(foundation::ErrorCode::Fail,
                                    what + ": " + foundation::FailureReasonOfErrno(error) + ".");
}

std::string DownloadsFolderPath()
{
    if (char const* configured = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD))
        return configured;
    // $HOME read afresh: g_get_home_dir() keeps the first value it saw.
    char const* home = g_getenv("HOME");
    std::string base = home && *home ? home : g_get_home_dir();
    return base + "/Downloads";
}

// The folder itself may be a symbolic link: where it points is the user's choice.
UniqueFd OpenFolder(std::string const& path)
{
    UniqueFd folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder && errno == ENOENT) {
        if (g_mkdir_with_parents(path.c_str(), 0755) != 0)
            FailWithErrno("Не удаётся создать папку загрузок «" + path + "»", errno);
        folder = UniqueFd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    }
    if (!folder)
        FailWithErrno("Не удаётся открыть папку загрузок «" + path + "»", errno);
    return folder;
}

std::size_t NameMax(int folder)
{
    long limit = ::fpathconf(folder, _PC_NAME_MAX);
    return limit > 0 ? std::size_t(limit) : std::size_t(NAME_MAX);
}

// Many names may be tried, each a system call that a slow or remote disk
// can make wait: on a worker thread, never on the main loop.
std::shared_ptr<detail::StorageFileImpl> CreateUniqueFile(std::string const& folderPath, std::string const& desiredName)
{
    auto folder = std::make_shared<UniqueFd const>(OpenFolder(folderPath));
    std::size_t nameMax = NameMax(folder->get());
    detail::CheckFileName(desiredName, nameMax);

    for (unsigned n = 1; n <= MaxNameAttempts; ++n) {
        std::string name = n == 1 ? desiredName : detail::NumberedFileName(desiredName, n, nameMax);
        // O_EXCL fails on any existing entry, a symbolic link included, so
        // nothing is ever replaced or followed.
        UniqueFd created(::openat(folder->get(), name.c_str(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666));
        if (!created) {
            int error = errno;
            if (error == EEXIST)
                continue;
            if (error == ENAMETOOLONG)
                detail::RefuseFileName(name, "оно слишком длинное для файловой системы.");
            FailWithErrno("Не удаётся создать файл «" + name + "» в папке загрузок «" + folderPath + "»", error);
        }
        struct stat status = {};
        if (::fstat(created.get(), &status) != 0)
            FailWithErrno("Не удаётся проверить новый файл «" + name + "»", errno);

        auto impl = std::make_shared<detail::StorageFileImpl>();
        impl->name = name;
        impl->path = folderPath + "/" + name;
        impl->folder = std::move(folder);
        impl->device = status.st_dev;
        impl->inode = status.st_ino;
        return impl;
    }
    throw foundation::PlatformError(foundation::ErrorCode::Fail, "Для файла «" + desiredName + "» в папке загрузок «" +
                                                                     folderPath + "» не нашлось свободного имени за " +
                                                                     std::to_string(MaxNameAttempts) + " попыток.");
}

} // namespace

foundation::IAsyncOperation<StorageFile> DownloadsFolder::CreateFileAsync(std::string_view desiredName,
                                                                          CreationCollisionOption option)
{
    foundation::AsyncCompletion<StorageFile> completion;
    struct Creation {
        std::string name;
        // Read here: the environment belongs to the main thread.
        std::string folder = DownloadsFolderPath();
        std::shared_ptr<detail::StorageFileImpl> created;
        std::exception_ptr failure;
    };
    auto creation = std::make_shared<Creation>();
    creation->name = desiredName;
    // The answer comes from the main loop, never from inside the call.
    detail::RunOffMainLoop(
        [creation, option] {
            try {
                if (option != CreationCollisionOption::GenerateUniqueName)
                    throw foundation::InvalidArgumentError(
                        "Only GenerateUniqueName is supported for creating a file in the Downloads folder.");
                creation->created = CreateUniqueFile(creation->folder, creation->name);
            } catch (...) {
                creation->failure = std::current_exception();
            }
        },
        [completion, creation] {
            if (creation->failure)
                completion.Fail(creation->failure);
            else
                completion.Complete(StorageFile(std::move(creation->created)));
        });
    return completion.Operation();
}

} // namespace platform::storage
