/*
 * Gives a created file's name and path, and reaches the file again through the folder descriptor
 * kept from its creation. Before emptying or removing it, the code compares the device and inode
 * now under the name with those noted at creation.
 */
#include "platform/storage/StorageFileImpl.h"

#include "platform/foundation/FailureReasons.h"
#include "platform/foundation/HandleMembers.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

namespace platform::storage {

std::string StorageFile::Name() const
{
    return ImplOf(*this).name;
}

std::string StorageFile::Path() const
{
    return ImplOf(*this).path;
}

namespace detail {

UniqueFd OpenForWriting(StorageFile const& file)
{
    auto const& impl = StorageFile::ImplOf(file);
    auto fail = [&](std::string const& reason) -> UniqueFd {
        throw foundation::PlatformError(foundation::ErrorCode::Fail,
                                        "Не удаётся записать файл «" + impl.path + "»: " + reason);
    };
    // Reads errno first, before building the message can change it.
    auto failWithErrno = [&]() -> UniqueFd {
        int error = errno;
        return fail(foundation::FailureReasonOfErrno(error) + ".");
    };

    // O_NONBLOCK: should a FIFO have taken the file's place, opening it must
    // not wait for a reader; it has no effect on a regular file.
    UniqueFd fd(
        ::openat(impl.folder->get(), impl.name.c_str(), O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!fd) {
        // O_NOFOLLOW gives ELOOP for a symbolic link; O_NONBLOCK gives ENXIO for a FIFO without a
        // reader.
        if (errno == ELOOP)
            return fail("его место заняла символическая ссылка.");
        if (errno == ENXIO)
            return fail("его место занял другой файл.");
        return failWithErrno();
    }
    struct stat status = {};
    if (::fstat(fd.get(), &status) != 0)
        return failWithErrno();
    // Checks the open descriptor, not the name, so the file compared is the one that will be
    // written. A FIFO that has a reader opens and is caught here.
    if (!S_ISREG(status.st_mode) || status.st_dev != impl.device || status.st_ino != impl.inode)
        return fail("его место занял другой файл.");
    // Truncate only now that the file is known to be ours.
    if (::ftruncate(fd.get(), 0) != 0)
        return failWithErrno();
    return fd;
}

bool RemoveIfUntouched(StorageFile const& file)
{
    auto const& impl = StorageFile::ImplOf(file);
    struct stat status = {};
    if (::fstatat(impl.folder->get(), impl.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    // A symbolic link fails the first test, as its target was not followed. A single byte written
    // is enough to keep the file.
    if (!S_ISREG(status.st_mode) || status.st_dev != impl.device || status.st_ino != impl.inode || status.st_size != 0)
        return false;
    return ::unlinkat(impl.folder->get(), impl.name.c_str(), 0) == 0;
}

// Goes by the stored path, not the folder descriptor, so a renamed folder is not followed here.
foundation::GObjectPtr<GFile> ToGFile(StorageFile const& file)
{
    return foundation::GObjectPtr<GFile>::Adopt(g_file_new_for_path(StorageFile::ImplOf(file).path.c_str()));
}

} // namespace detail
} // namespace platform::storage

template class platform::foundation::Handle<platform::storage::detail::StorageFileImpl>;
