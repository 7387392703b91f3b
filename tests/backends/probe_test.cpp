// The reachability probe against small HTTP servers on the loopback interface.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "backends/common/http_probe.h"

namespace zv {
namespace {

// A one-connection-at-a-time server on 127.0.0.1 that answers every request with
// `status` (and a body), or, with `status` 0, accepts and never answers.
class LoopbackServer {
  public:
    // With `endlessBody` the answer's body trickles in for as long as the client listens.
    explicit LoopbackServer(int status, bool endlessBody = false)
        : status_(status), endless_(endlessBody) {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        EXPECT_EQ(listen(listener_, 8), 0);
        socklen_t len = sizeof addr;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~LoopbackServer() {
        stopping_ = true;
        shutdown(listener_, SHUT_RDWR);
        close(listener_);
        thread_.join();
    }
    std::string url(const std::string& path = "/") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    std::string firstRequestLine() {
        std::lock_guard lock(mutex_);
        return requestLine_;
    }

  private:
    void serve() {
        while (!stopping_) {
            int client = accept(listener_, nullptr, nullptr);
            if (client < 0) return;
            std::string request;
            char buf[4096];
            while (request.find("\r\n\r\n") == std::string::npos) {
                ssize_t n = read(client, buf, sizeof buf);
                if (n <= 0) break;
                request.append(buf, static_cast<std::size_t>(n));
            }
            {
                std::lock_guard lock(mutex_);
                if (requestLine_.empty()) requestLine_ = request.substr(0, request.find("\r\n"));
            }
            if (status_ == 0) {
                // Holds the connection open without a word until the probe gives up.
                while (!stopping_ && read(client, buf, sizeof buf) > 0) {
                }
            } else if (endless_) {
                std::string head = "HTTP/1.1 " + std::to_string(status_) +
                                   " Fine\r\nContent-Length: 1000000000\r\n\r\n";
                // Once the client hangs up a write fails (without a SIGPIPE) and the reply ends.
                bool open = send(client, head.data(), head.size(), MSG_NOSIGNAL) > 0;
                while (!stopping_ && open) {
                    open = send(client, "x", 1, MSG_NOSIGNAL) > 0;
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                }
            } else {
                std::string body(100000, 'x');
                std::string reply = "HTTP/1.1 " + std::to_string(status_) +
                                    " Whatever\r\nContent-Length: " + std::to_string(body.size()) +
                                    "\r\nLocation: https://127.0.0.1:1/\r\nConnection: "
                                    "close\r\n\r\n" +
                                    body;
                for (std::size_t sent = 0; sent < reply.size();) {
                    ssize_t n = write(client, reply.data() + sent, reply.size() - sent);
                    if (n <= 0) break;
                    sent += static_cast<std::size_t>(n);
                }
            }
            close(client);
        }
    }

    int status_;
    bool endless_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::string requestLine_;
    std::thread thread_;
};

class ProbeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A proxy of the environment would stand between the probe and the loopback.
        for (const char* v : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"}) unsetenv(v);
    }
};

TEST_F(ProbeTest, AnAnswerFrom200To399IsReachableAndAnErrorStatusIsNot) {
    const std::pair<int, bool> cases[] = {{200, true},  {204, true},  {301, true}, {399, true},
                                          {404, false}, {500, false}, {503, false}};
    for (auto [status, reachable] : cases) {
        LoopbackServer server(status);
        EXPECT_EQ(net::httpProbe(server.url("/index.html"), 2), reachable) << status;
        EXPECT_EQ(server.firstRequestLine(), "GET /index.html HTTP/1.1") << status;
    }
}

// The status line is the answer: a body that never ends does not make the probe wait for
// its timeout and fail.
TEST_F(ProbeTest, TheStatusLineIsEnoughWhateverTheBodyDoes) {
    for (auto [status, reachable] : {std::pair{200, true}, std::pair{503, false}}) {
        LoopbackServer server(status, true);
        EXPECT_EQ(net::httpProbe(server.url(), 1.5), reachable) << status;
    }
}

TEST_F(ProbeTest, AClosedPortIsUnreachable) {
    int port = 0;
    {
        LoopbackServer gone(200);
        port = std::stoi(gone.url().substr(std::string("http://127.0.0.1:").size()));
    }
    EXPECT_FALSE(net::httpProbe("http://127.0.0.1:" + std::to_string(port) + "/", 2));
}

TEST_F(ProbeTest, AServerThatNeverAnswersIsUnreachableOnceTheTimeoutPasses) {
    LoopbackServer silent(0);
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(net::httpProbe(silent.url(), 0.5));
    double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(waited, 0.45);
    EXPECT_LT(waited, 5.0);  // bounded by the timeout, not by the server
}

TEST_F(ProbeTest, AddressesThatAreNotPlainHttpAreUnreachable) {
    for (const char* url : {"", "not a url", "ftp://127.0.0.1/", "file:///etc/hostname"})
        EXPECT_FALSE(net::httpProbe(url, 1)) << url;
}

}  // namespace
}  // namespace zv
