#pragma once

#include <filesystem>
#include <string>

namespace quorvi::test {

// A fresh, empty HOME for one test, with no Downloads folder configured;
// the session's own HOME comes back when it goes.
class TemporaryHome {
public:
    TemporaryHome();
    ~TemporaryHome();
    TemporaryHome(TemporaryHome const&) = delete;
    TemporaryHome& operator=(TemporaryHome const&) = delete;

    std::filesystem::path const& Path() const { return _path; }
    // Where files go when no download folder is configured.
    std::filesystem::path DefaultDownloads() const { return _path / "Downloads"; }
    // Configures the XDG download folder, as user-dirs.dirs does.
    void ConfigureDownloads(std::filesystem::path const& folder);

private:
    std::filesystem::path _path;
};

} // namespace quorvi::test
