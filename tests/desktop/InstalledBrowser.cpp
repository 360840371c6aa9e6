#include "desktop/InstalledBrowser.h"

#include "platform/PackageIdentity.h"
#include "support/MainLoop.h"

#include <glib/gstdio.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace quorvi::test {
namespace {

constexpr char SystemBundle[] = "/etc/ssl/certs/ca-certificates.crt";

// This program reads other programs' accessibility trees; were its own
// windows on the accessibility bus too, reading the tree would end up
// calling into itself and wait for a reply it cannot give. Set before the
// toolkit starts; the browsers it starts are given their own back.
[[maybe_unused]] bool const readerOnly = g_setenv("GTK_A11Y", "none", TRUE);

// A folder of this test program's own, removed when it ends.
struct ScratchFolder {
    std::string path;
    ScratchFolder()
    {
        gchar* made = g_dir_make_tmp("quorvi-desktop-XXXXXX", nullptr);
        if (!made)
            throw std::runtime_error("no scratch folder");
        path = made;
        g_free(made);
    }
    ~ScratchFolder() { std::filesystem::remove_all(path); }
};

ScratchFolder& Scratch()
{
    static ScratchFolder folder;
    return folder;
}

// Runs `program` inside a mount namespace of its own in which `certificate`
// is the system's certificate bundle: the machine itself is left as it is.
std::vector<std::string> Trusting(std::string const& certificate, std::string const& program)
{
    return {"unshare", "--mount",   "--",         "sh",   "-c", "mount --bind \"$1\" \"$2\" && shift 2 && exec \"$@\"",
            "sh",      certificate, SystemBundle, program};
}

} // namespace

std::string const& DebianPackage()
{
    static std::string package;
    if (!package.empty())
        return package;
    // ctest makes the package once for all the cases it runs (each in a
    // process of its own) and names its folder; run by hand, the binary makes
    // its own.
    char const* made = g_getenv("QUORVI_DESKTOP_PACKAGE");
    std::string folder = made && *made ? made : Scratch().path + "/package";
    std::string failure;
    if (!(made && *made) &&
        !RunProgram({QUORVI_CPACK, "-G", "DEB", "-B", folder, "--config", QUORVI_BUILD_DIR "/CPackConfig.cmake"},
                    &failure))
        throw std::runtime_error("cpack failed: " + failure);
    for (auto const& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".deb")
            package = entry.path();
    if (package.empty())
        throw std::runtime_error("cpack made no .deb in " + folder);
    return package;
}

InstalledTree const& PackagedBrowser()
{
    static std::optional<InstalledTree> tree;
    if (tree)
        return *tree;
    std::string root = Scratch().path + "/root";
    std::string failure;
    if (!RunProgram({"dpkg-deb", "--extract", DebianPackage(), root}, &failure))
        throw std::runtime_error("the package cannot be unpacked: " + failure);
    tree = InstalledTree{root + "/usr"};
    return *tree;
}

InstalledTree InstallIntoPrefix(std::string const& name)
{
    std::string prefix = Scratch().path + "/" + name;
    std::string failure;
    if (!RunProgram({QUORVI_CMAKE, "--install", QUORVI_BUILD_DIR, "--prefix", prefix}, &failure))
        throw std::runtime_error("cmake --install failed: " + failure);
    return InstalledTree{prefix};
}

bool CanTrustTestCertificates()
{
    static bool const can =
        getuid() == 0 && g_file_test(SystemBundle, G_FILE_TEST_EXISTS) &&
        RunProgram({"unshare", "--mount", "--", "sh", "-c", std::string("mount --bind /dev/null ") + SystemBundle});
    return can;
}

BrowserProcess::BrowserProcess(InstalledTree const& tree, std::string const& searchHost, GTlsCertificate* certificate)
{
    // What the menu runs: the desktop file's Exec line, found on PATH.
    GKeyFile* desktopFile = g_key_file_new();
    std::string desktopPath = tree.Path("/share/applications/" + std::string(platform::package::Id) + ".desktop");
    if (!g_key_file_load_from_file(desktopFile, desktopPath.c_str(), G_KEY_FILE_NONE, nullptr))
        throw std::runtime_error("no desktop file at " + desktopPath);
    gchar* exec = g_key_file_get_string(desktopFile, "Desktop Entry", "Exec", nullptr);
    std::string command = exec ? exec : "";
    g_free(exec);
    g_key_file_free(desktopFile);

    gchar* pem = nullptr;
    g_object_get(certificate, "certificate-pem", &pem, nullptr);
    _certificateFile = Scratch().path + "/trusted-" + std::to_string(g_get_monotonic_time()) + ".pem";
    g_file_set_contents(_certificateFile.c_str(), pem, -1, nullptr);
    g_free(pem);

    GSubprocessLauncher* launcher = g_subprocess_launcher_new(G_SUBPROCESS_FLAGS_NONE);
    g_subprocess_launcher_unsetenv(launcher, "GTK_A11Y");
    g_subprocess_launcher_setenv(launcher, "QUORVI_SEARCH_HOST", searchHost.c_str(), TRUE);
    std::string path = tree.Path("/bin") + ":" + g_getenv("PATH");
    g_subprocess_launcher_setenv(launcher, "PATH", path.c_str(), TRUE);
    std::string dataDirs = tree.Path("/share") + ":/usr/local/share:/usr/share";
    g_subprocess_launcher_setenv(launcher, "XDG_DATA_DIRS", dataDirs.c_str(), TRUE);
    GError* error = nullptr;
    auto argv = Trusting(_certificateFile, command);
    auto pointers = ArgvPointers(argv);
    _process = g_subprocess_launcher_spawnv(launcher, pointers.data(), &error);
    g_object_unref(launcher);
    if (!_process) {
        std::string message = error ? error->message : "";
        g_clear_error(&error);
        throw std::runtime_error("the browser cannot be started: " + message);
    }
    // Every step of the wrapper execs: its process is the browser's.
    _pid = std::stoi(g_subprocess_get_identifier(_process));
}

BrowserProcess::~BrowserProcess()
{
    Stop();
    if (_process)
        g_object_unref(_process);
    g_remove(_certificateFile.c_str());
}

Accessible BrowserProcess::Application() const
{
    Accessible application;
    PumpUntil([&] { return bool(application = ApplicationOf(_pid)); }, std::chrono::seconds(30));
    return application;
}

Accessible BrowserProcess::MainWindow() const
{
    Accessible window;
    PumpUntil(
        [&] {
            Accessible application = ApplicationOf(_pid);
            for (auto const& child : application.Children())
                // Named after its page, then the program.
                if (std::string name = child.Name(); child.Role() == ATSPI_ROLE_FRAME &&
                                                     (name == "Quorvi Browser" || name.ends_with(" — Quorvi Browser")))
                    return bool(window = child);
            return false;
        },
        std::chrono::seconds(30));
    return window;
}

bool BrowserProcess::Running() const
{
    return _process && g_subprocess_get_identifier(_process) != nullptr;
}

void BrowserProcess::Stop()
{
    if (!_process || !g_subprocess_get_identifier(_process))
        return;
    g_subprocess_send_signal(_process, SIGTERM);
    int status = 0;
    if (!WaitForExit(status))
        g_subprocess_force_exit(_process);
    g_subprocess_wait(_process, nullptr, nullptr);
}

bool BrowserProcess::WaitForExit(int& status)
{
    if (!PumpUntilExited(_process, std::chrono::seconds(30)))
        return false;
    status = g_subprocess_get_if_exited(_process) ? g_subprocess_get_exit_status(_process) : -1;
    return true;
}

bool BrowserProcess::FocusMainWindow() const
{
    auto found = RunProgram(
        {"xdotool", "search", "--sync", "--onlyvisible", "--pid", std::to_string(_pid), "--name", "Quorvi Browser$"});
    if (!found || found->empty())
        return false;
    std::string window = found->substr(0, found->find('\n'));
    return bool(RunProgram({"xdotool", "windowfocus", "--sync", window}));
}

} // namespace quorvi::test
