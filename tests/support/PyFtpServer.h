// A real FTP server for tests and benchmarks: Debian's pyftpdlib, started on 127.0.0.1 on a free
// port with users of the caller's choosing, and killed at the end.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "ServerProcess.h"  // beside this file, for the benchmarks too

namespace lframe::test {

class PyFtpServer {
public:
    struct User {
        std::string name;
        std::string password;
        std::string home;
        std::string permissions = "elradfmwMT";  // pyftpdlib's letters; "elr" reads only
    };

    /// `failedLoginDelay`: the seconds a refused login waits for its answer (pyftpdlib's own
    /// default is 3; tests wait less unless they test the wait).
    explicit PyFtpServer(const std::vector<User>& users, double failedLoginDelay = 0.1)
        : process_(arguments(users, failedLoginDelay), false, "pyftpdlib (python3-pyftpdlib)") {
        try {
            port_ = std::stoi(process_.firstLine());
        } catch (const std::exception&) {
            port_ = -1;
        }
        if (port_ <= 0) {
            process_.stop();
            throw std::runtime_error("pyftpdlib did not say its port");
        }
    }

    [[nodiscard]] int port() const noexcept { return port_; }
    /// "ftp://127.0.0.1:<port>/"
    [[nodiscard]] std::string url() const {
        return "ftp://127.0.0.1:" + std::to_string(port_) + "/";
    }

    /// The server stops answering (its connections stay open) until resume().
    void pause() { process_.pause(); }
    void resume() { process_.resume(); }

    void stop() { process_.stop(); }

private:
    static std::vector<std::string> arguments(const std::vector<User>& users, double delay) {
        std::vector<std::string> args = {"/usr/bin/python3", "-c", kScript, std::to_string(delay)};
        for (const User& u : users) {
            args.push_back(u.name);
            args.push_back(u.password);
            args.push_back(u.home);
            args.push_back(u.permissions);
        }
        return args;
    }

    static constexpr const char* kScript = R"PY(
import logging, resource, sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
logging.basicConfig(level=logging.CRITICAL)
soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
authorizer = DummyAuthorizer()
args = sys.argv[2:]
for i in range(0, len(args), 4):
    authorizer.add_user(args[i], args[i + 1], args[i + 2], perm=args[i + 3])
class Handler(FTPHandler):
    # A failed login is answered after the pause asked for.
    auth_failed_timeout = float(sys.argv[1])
Handler.authorizer = authorizer
server = FTPServer(('127.0.0.1', 0), Handler)
server.max_cons = 4096
server.max_cons_per_ip = 0
print(server.socket.getsockname()[1], flush=True)
server.serve_forever()
)PY";

    ServerProcess process_;
    int port_ = -1;
};

}  // namespace lframe::test
