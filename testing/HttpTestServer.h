#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testing_support {

// One request as the test server received it.
struct HttpRequestRecord {
    std::string method;
    std::string path; // the target before "?"
    std::string query; // the text after "?", without it; empty when none
    std::map<std::string, std::string> headers; // names lower-cased
    std::string header(const std::string& lowerName) const;
    // The query's parameters, names and values percent-decoded ("+" stays).
    std::map<std::string, std::string> parameters() const;
    bool hasParameter(const std::string& name) const { return parameters().count(name) != 0; }
};

// What the server does for one path. The factory functions name the usual
// behaviours; the fields may be set directly for anything else.
struct HttpReply {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // Milliseconds to wait, silent, before answering (bounded by the
    // server's lifetime; a closed client or stop() ends the wait early).
    int stallMs = 0;
    // A body of this many filler bytes ("x") sent in blocks instead of body.
    std::size_t hugeBytes = 0;
    // Milliseconds between the body's bytes, sent one at a time: a server
    // that is never silent for long and still never done.
    int trickleMs = 0;
    // The Content-Length sent; -1 sends the real length.
    long long declaredLength = -1;
    // When set, these bytes are sent as they are, in place of a reply.
    std::string raw;
    bool sendRaw = false;

    static HttpReply ok(std::string body, std::string contentType = "text/plain");
    static HttpReply withStatus(int status, std::string body = {});
    static HttpReply redirect(int status, std::string location);
    static HttpReply stalling(int ms);
    static HttpReply huge(std::size_t bytes);
    static HttpReply trickling(std::string body, int msPerByte);
    // Declares length bytes, sends body, then closes the connection.
    static HttpReply cutOff(std::string body, long long length);
    static HttpReply malformed(std::string bytes);
};

// Limits that keep a test server from outliving its test.
struct HttpTestServerLimits {
    int maxConnections = 64;
    int lifetimeMs = 20000;
};

// An HTTP/1.1 server on 127.0.0.1 with an ephemeral port, for tests of
// anything that makes HTTP requests. Each path answers as set with answer();
// other paths get 404. Every connection answers one request and closes.
// The server stops by itself after its connection cap or lifetime, and in
// its destructor.
class HttpTestServer {
public:
    explicit HttpTestServer(HttpTestServerLimits limits = {});
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    uint16_t port() const { return m_port; }
    // "http://127.0.0.1:<port>" followed by target (which starts with "/").
    std::string url(const std::string& target) const;

    void answer(const std::string& path, HttpReply reply);
    // Answers the requests on path whose query holds every one of these
    // parameters with these values (as parameters() reads them), for
    // example {{"action", "range"}, {"mode", "6"}, {"start", "12"}}. The
    // rule set last is tried first; a request no rule takes gets the
    // path's answer() (or 404).
    void answerQuery(const std::string& path, std::map<std::string, std::string> parameters, HttpReply reply);
    std::vector<HttpRequestRecord> requests() const;
    // Waits until the requests received so far satisfy `enough`, at most
    // `limit` of real time; whether they did. A client sends from a thread
    // of its own, and one that gave up (a time-out, a cancel) never waited
    // for the server to read what it sent: a test looks at requests() only
    // once the server has them.
    static constexpr std::chrono::milliseconds kAwaitLimit{10000};
    bool awaitRequests(const std::function<bool(const std::vector<HttpRequestRecord>&)>& enough,
                       std::chrono::milliseconds limit = kAwaitLimit) const;
    // Until at least `count` requests came in all.
    bool awaitRequests(std::size_t count, std::chrono::milliseconds limit = kAwaitLimit) const;
    int connectionCount() const { return m_connections.load(); }

    void stop();

private:
    void acceptLoop();
    void serve(int client);
    bool readRequest(int client, HttpRequestRecord& request);
    void sendReply(int client, const HttpReply& reply);
    bool waitWhileOpen(int client, int ms);
    bool sendAll(int client, const char* data, std::size_t length);
    uint64_t msLeft() const;

    HttpTestServerLimits m_limits;
    int m_listener = -1;
    uint16_t m_port = 0;
    uint64_t m_deadline = 0;
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_connections{0};
    mutable std::mutex m_mutex;
    std::map<std::string, HttpReply> m_replies;
    struct QueryRule {
        std::string path;
        std::map<std::string, std::string> parameters;
        HttpReply reply;
    };
    std::vector<QueryRule> m_queryRules;
    std::vector<HttpRequestRecord> m_requests;
    mutable std::condition_variable m_received; // with m_mutex, at each request recorded
    std::vector<std::thread> m_workers; // touched only by the accept thread until stop() joins it
    std::thread m_acceptor;
};

} // namespace testing_support
