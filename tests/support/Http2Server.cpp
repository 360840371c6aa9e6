/*
 * Runs a private nginx that speaks HTTP/2 over TLS on loopback, with its files, key, configuration
 * and logs in one temporary folder. The constructor makes the certificate, picks a port, writes
 * the configuration, starts nginx and returns once the port accepts connections. Bodies are then
 * served by writing files under "site", and the protocol of a request is read back from the access
 * log. The destructor ends nginx before it removes the folder.
 */
#include "support/Http2Server.h"

#include "support/Files.h"
#include "support/MainLoop.h"
#include "support/RunProgram.h"

#include <glib.h>

#include <arpa/inet.h>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace quorvi::test {
namespace {

namespace fs = std::filesystem;

// Port and address go in network byte order, as the socket calls expect.
sockaddr_in Loopback(std::uint16_t port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A port free now (the kernel's choice); nginx takes it right after.
std::uint16_t FreePort()
{
    int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Port 0 asks the kernel to choose; getsockname then writes the chosen port into the same
    // structure.
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof address;
    bool bound = probe >= 0 && ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                 ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    if (probe >= 0)
        ::close(probe);
    if (!bound)
        throw std::runtime_error("no free port on 127.0.0.1");
    return ntohs(address.sin_port);
}

// Tells by a real TCP connection, closed at once. Nothing is sent, so this shows that the port
// accepts connections, not that TLS works.
bool Listening(std::uint16_t port)
{
    int client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = Loopback(port);
    bool connected = client >= 0 && ::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (client >= 0)
        ::close(client);
    return connected;
}

// Where `program` is: on the PATH, or in /usr/sbin (which a user's PATH may lack).
std::string ProgramPath(char const* program)
{
    std::unique_ptr<char, decltype(&g_free)> found(g_find_program_in_path(program), &g_free);
    if (found)
        return found.get();
    // An empty result means the program was found in neither place, which is what Unavailable
    // tests for.
    std::string system = std::string("/usr/sbin/") + program;
    return g_file_test(system.c_str(), G_FILE_TEST_IS_EXECUTABLE) ? system : "";
}

// Started by root, nginx would serve through workers of an unprivileged user
// of its own, who cannot reach the test's files wherever the folder above
// them or the umask keeps others out (a umask of 077 makes "site" 0700): its
// workers run as the test's own user instead.
std::string WorkerUserDirective()
{
    // Without root nginx cannot change user and its workers already run as the test's user, so no
    // directive is needed.
    if (::geteuid() != 0)
        return "";
    passwd const* user = ::getpwuid(::geteuid());
    group const* userGroup = ::getgrgid(::getegid());
    if (!user || !userGroup)
        throw std::runtime_error("the test's user or group has no name for nginx");
    // For root with its usual group this gives "user root root;".
    return std::string("user ") + user->pw_name + " " + userGroup->gr_name + ";\n";
}

} // namespace

// Gives the reason the server cannot run here, naming the first missing program, or "" when both
// are found; meant to be asked before constructing one.
std::string Http2Server::Unavailable()
{
    for (char const* program : {"nginx", "openssl"})
        if (ProgramPath(program).empty())
            return std::string(program) + " is not installed (scripts/install-dependencies)";
    return "";
}

Http2Server::Http2Server()
{
    std::string made = (fs::temp_directory_path() / "quorvi-http2-XXXXXX").string();
    // g_mkdtemp replaces the X's in place, so it needs the string's own writable buffer; the
    // folder it makes is open to its owner only.
    if (!g_mkdtemp(made.data()))
        throw std::runtime_error("cannot make a folder for nginx");
    _folder = made;
    fs::create_directories(_folder / "site");
    std::string failure;
    fs::path key = _folder / "key.pem", certificate = _folder / "certificate.pem";
    // The key is left unencrypted (-nodes) because nginx starts with nobody to type a passphrase.
    // The address stands in subjectAltName as an IP, since clients match an IP address against
    // that entry and not against a DNS name.
    if (!RunProgram({ProgramPath("openssl"), "req", "-x509", "-newkey", "ec", "-pkeyopt",
                     "ec_paramgen_curve:prime256v1", "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                     "subjectAltName=IP:127.0.0.1", "-keyout", key.string(), "-out", certificate.string()},
                    &failure))
        throw std::runtime_error("cannot make a certificate for nginx: " + failure);
    GError* error = nullptr;
    _certificate = platform::foundation::GObjectPtr<GTlsCertificate>::Adopt(
        g_tls_certificate_new_from_file(certificate.c_str(), &error));
    if (!_certificate) {
        std::string reason = error ? error->message : "";
        g_clear_error(&error);
        throw std::runtime_error("cannot read nginx's certificate: " + reason);
    }

    _port = FreePort();
    std::string folder = _folder.string();
    std::ostringstream config;
    // "daemon off" keeps nginx in the process spawned below, so the pid kept is that of the
    // master, the one to signal and wait for. The access log holds two fields a line, the order
    // ProtocolOf reads them in.
    config << WorkerUserDirective() << "worker_processes 1;\n"
           << "daemon off;\n"
           << "pid " << folder << "/nginx.pid;\n"
           << "error_log " << folder << "/error.log;\n"
           << "events {}\n"
           << "http {\n"
           << "  types { application/octet-stream bin; }\n"
           << "  log_format protocol '$request_uri $server_protocol';\n"
           << "  access_log " << folder << "/access.log protocol;\n";
    // nginx's built-in places for these may not be writable by the test's user, and it creates
    // them at start even when they are not used.
    for (char const* temporary : {"client_body", "proxy", "fastcgi", "uwsgi", "scgi"})
        config << "  " << temporary << "_temp_path " << folder << "/" << temporary << ";\n";
    config << "  server {\n"
           << "    listen 127.0.0.1:" << _port << " ssl http2;\n"
           << "    ssl_certificate " << certificate.string() << ";\n"
           << "    ssl_certificate_key " << key.string() << ";\n"
           << "    root " << folder << "/site;\n"
           << "  }\n"
           << "}\n";
    WriteFile(_folder / "nginx.conf", config.str());

    std::string conf = (_folder / "nginx.conf").string(), errors = (_folder / "error.log").string();
    // "-e" names the error log before the configuration is read, so that early failures also land
    // in the file quoted when nginx does not come up.
    std::vector<std::string> argv = {ProgramPath("nginx"), "-e", errors, "-p", folder, "-c", conf};
    auto pointers = ArgvPointers(argv);
    GPid pid = 0;
    // The child must stay unreaped for the destructor's waitpid to work. No flag asks for a PATH
    // search, so argv has to start with the full path from ProgramPath.
    if (!g_spawn_async(nullptr, const_cast<gchar**>(pointers.data()), nullptr, G_SPAWN_DO_NOT_REAP_CHILD, nullptr,
                       nullptr, &pid, &error)) {
        std::string reason = error ? error->message : "";
        g_clear_error(&error);
        throw std::runtime_error("cannot start nginx: " + reason);
    }
    _pid = pid;
    if (!PumpUntil([&] { return Listening(_port); }, std::chrono::seconds(30)))
        throw std::runtime_error("nginx did not start listening: " + ReadFile(_folder / "error.log"));
}

// SIGTERM stops nginx quickly, and the wait makes sure that the master has gone before its folder
// is removed. The error code overload keeps a failed removal from throwing out of the destructor.
Http2Server::~Http2Server()
{
    if (_pid > 0) {
        ::kill(_pid, SIGTERM);
        ::waitpid(_pid, nullptr, 0);
    }
    std::error_code ignored;
    fs::remove_all(_folder, ignored);
}

// nginx reads the file from disk when asked, so bodies can be added or replaced while it runs.
void Http2Server::Serve(std::string const& name, std::string const& body)
{
    WriteFile(_folder / "site" / name, body);
}

std::string Http2Server::Url(std::string const& name) const
{
    return "https://127.0.0.1:" + std::to_string(_port) + "/" + name;
}

// Gives the protocol of the latest logged request for the name, or "" when there is none. A line
// "/a.bin HTTP/2.0" makes ProtocolOf("a.bin") return "HTTP/2.0". The logged path includes any
// query string and must match whole, and nginx writes the line only when the request ends.
std::string Http2Server::ProtocolOf(std::string const& name) const
{
    std::ifstream log(_folder / "access.log");
    std::string path, protocol, last;
    while (log >> path >> protocol)
        if (path == "/" + name)
            last = protocol;
    return last;
}

} // namespace quorvi::test
