#pragma once

#include "desktop/AccessibleTree.h"
#include "support/KeyPresses.h"
#include "support/RunProgram.h"

#include <gio/gio.h>

#include <string>

namespace quorvi::test {

// The browser as its users get it: the Debian package built from this build
// tree by CPack, unpacked into a scratch root.
struct InstalledTree {
    std::string prefix; // where the program and its data files are, as /usr is
    std::string Path(std::string const& inside) const { return prefix + inside; }
};

// The .deb, made once per test program.
std::string const& DebianPackage();

// The package unpacked into a scratch root, once per test program; throws
// with the tools' messages when that fails.
InstalledTree const& PackagedBrowser();
// `cmake --install` of the build tree into a fresh prefix.
InstalledTree InstallIntoPrefix(std::string const& name);

// Whether programs started here can be made to trust a test certificate (a
// private mount namespace in which it is the system's certificate bundle).
bool CanTrustTestCertificates();

// One run of the installed browser, started the way the desktop starts it
// (the Exec line of its desktop file, found on PATH), with the search host
// pointed at `searchHost` and `certificate` as the one trusted authority.
class BrowserProcess {
public:
    BrowserProcess(InstalledTree const& tree, std::string const& searchHost, GTlsCertificate* certificate);
    ~BrowserProcess();
    BrowserProcess(BrowserProcess const&) = delete;
    BrowserProcess& operator=(BrowserProcess const&) = delete;

    int Pid() const { return _pid; }
    // Its application in the accessibility tree, once it is there (null if
    // it did not come in time).
    Accessible Application() const;
    // Its main window (the frame titled after its page and "Quorvi Browser"),
    // once it is shown.
    Accessible MainWindow() const;

    bool Running() const;
    // Ends it as the session does (SIGTERM) and waits for it.
    void Stop();
    bool WaitForExit(int& status);

    // Gives its main window the keyboard focus (there is no window manager
    // under Xvfb to do it).
    bool FocusMainWindow() const;

private:
    GSubprocess* _process = nullptr;
    int _pid = 0;
    std::string _certificateFile;
};

} // namespace quorvi::test
