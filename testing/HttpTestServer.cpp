/*
 * Runs a small HTTP server on the loopback address so that tests can make real requests and
 * inspect what arrived. The constructor opens the socket and starts an accept thread, which hands
 * each connection to a worker; the worker reads one request head, records it, picks a reply, sends
 * it and closes. Tests set replies and read records from their own threads, so replies, query
 * rules and records share m_mutex. The socket loops wait in short steps and check m_stopping and
 * the lifetime deadline between them, which is how stop() can join the threads without
 * interrupting them.
 */
#include "testing/HttpTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <stdexcept>

namespace testing_support {
namespace {

// The server's limits are about real time: the peer is a real socket, and a
// test's fake clock must not keep it alive.
uint64_t realMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

constexpr std::size_t kMaxRequestHead = 64 * 1024;
// Bounds how long a thread waiting in poll takes to notice stop() or the end of the lifetime.
constexpr int kPollStepMs = 20;

std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string trimmed(const std::string& text)
{
    std::size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return {};
    std::size_t end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

const char* reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

std::string percentDecoded(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An escape needs two hex digits after the percent sign: "%41" becomes "A", while "%zz" or
        // a final "%4" is copied unchanged.
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1]))
            && std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

// Splits on "&" and "=" before decoding, so an encoded "%26" stays inside its value. For
// "a=1&&b&a=2" the result is a = "2" and b = "": empty pairs are skipped, a name without "=" gets
// an empty value, and the last of repeated names wins.
std::map<std::string, std::string> HttpRequestRecord::parameters() const
{
    std::map<std::string, std::string> out;
    std::size_t begin = 0;
    while (begin < query.size()) {
        std::size_t end = query.find('&', begin);
        if (end == std::string::npos)
            end = query.size();
        const std::string pair = query.substr(begin, end - begin);
        const std::size_t equals = pair.find('=');
        if (!pair.empty())
            out[percentDecoded(pair.substr(0, equals))] =
                equals == std::string::npos ? std::string() : percentDecoded(pair.substr(equals + 1));
        begin = end + 1;
    }
    return out;
}

std::string HttpRequestRecord::header(const std::string& lowerName) const
{
    auto it = headers.find(lowerName);
    return it == headers.end() ? std::string() : it->second;
}

HttpReply HttpReply::ok(std::string body, std::string contentType)
{
    HttpReply reply;
    reply.body = std::move(body);
    reply.headers.emplace_back("Content-Type", std::move(contentType));
    return reply;
}

HttpReply HttpReply::withStatus(int status, std::string body)
{
    HttpReply reply;
    reply.status = status;
    reply.body = std::move(body);
    return reply;
}

HttpReply HttpReply::redirect(int status, std::string location)
{
    HttpReply reply;
    reply.status = status;
    reply.headers.emplace_back("Location", std::move(location));
    return reply;
}

HttpReply HttpReply::stalling(int ms)
{
    HttpReply reply;
    reply.stallMs = ms;
    return reply;
}

HttpReply HttpReply::huge(std::size_t bytes)
{
    HttpReply reply;
    reply.hugeBytes = bytes;
    return reply;
}

HttpReply HttpReply::trickling(std::string body, int msPerByte)
{
    HttpReply reply = ok(std::move(body));
    reply.trickleMs = msPerByte;
    return reply;
}

// With body "abc" and length 10 the client is promised 10 bytes, gets 3 and then sees the
// connection close.
HttpReply HttpReply::cutOff(std::string body, long long length)
{
    HttpReply reply;
    reply.body = std::move(body);
    reply.declaredLength = length;
    return reply;
}

HttpReply HttpReply::malformed(std::string bytes)
{
    HttpReply reply;
    reply.raw = std::move(bytes);
    reply.sendRaw = true;
    return reply;
}

HttpTestServer::HttpTestServer(HttpTestServerLimits limits) : m_limits(limits)
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listener < 0)
        throw std::runtime_error("test server: no socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port; getsockname below reads back which one it was.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    // The destructor does not run when the constructor throws, so the socket has to be closed
    // here.
    if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(m_listener, 16) != 0
        || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(m_listener);
        throw std::runtime_error("test server: cannot listen on the loopback address");
    }
    m_port = ntohs(address.sin_port);
    m_deadline = realMs() + static_cast<uint64_t>(m_limits.lifetimeMs);
    // Started last, because the thread uses m_listener and m_deadline as soon as it runs.
    m_acceptor = std::thread([this] { acceptLoop(); });
}

HttpTestServer::~HttpTestServer() { stop(); }

std::string HttpTestServer::url(const std::string& target) const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + target;
}

void HttpTestServer::answer(const std::string& path, HttpReply reply)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_replies[path] = std::move(reply);
}

void HttpTestServer::answerQuery(const std::string& path, std::map<std::string, std::string> parameters,
                                 HttpReply reply)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_queryRules.push_back({path, std::move(parameters), std::move(reply)});
}

std::vector<HttpRequestRecord> HttpTestServer::requests() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_requests;
}

// The predicate is tested before the first wait, so requests already recorded count at once. It
// runs with m_mutex held and must not call requests(), answer() or anything else that locks it.
bool HttpTestServer::awaitRequests(const std::function<bool(const std::vector<HttpRequestRecord>&)>& enough,
                                   std::chrono::milliseconds limit) const
{
    std::unique_lock<std::mutex> guard(m_mutex);
    return m_received.wait_for(guard, limit, [&] { return enough(m_requests); });
}

bool HttpTestServer::awaitRequests(std::size_t count, std::chrono::milliseconds limit) const
{
    return awaitRequests([count](const std::vector<HttpRequestRecord>& received) { return received.size() >= count; },
                         limit);
}

// The order matters: the flag lets the accept thread finish, the join waits for it and its
// workers, and only then is the listener closed, so no thread polls a closed descriptor. A second
// call, such as the destructor's after an explicit stop(), finds nothing left to do.
void HttpTestServer::stop()
{
    m_stopping = true;
    if (m_acceptor.joinable())
        m_acceptor.join();
    if (m_listener >= 0) {
        ::close(m_listener);
        m_listener = -1;
    }
}

// Clamped at zero: the subtraction is unsigned and would wrap to a huge value after the deadline.
uint64_t HttpTestServer::msLeft() const
{
    uint64_t now = realMs();
    return now >= m_deadline ? 0 : m_deadline - now;
}

void HttpTestServer::acceptLoop()
{
    while (!m_stopping && msLeft() > 0 && m_connections < m_limits.maxConnections) {
        pollfd waiting{m_listener, POLLIN, 0};
        if (::poll(&waiting, 1, kPollStepMs) <= 0)
            continue;
        int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        ++m_connections;
        // Sends give up after a while so that a client that stops reading
        // cannot hold a worker past stop().
        timeval sendWait{0, 100 * 1000};
        ::setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &sendWait, sizeof sendWait);
        m_workers.emplace_back([this, client] {
            serve(client);
            ::close(client);
        });
    }
    // Past the limits nothing more is accepted; the workers finish (they
    // watch the same limits) before the server counts as stopped.
    for (std::thread& worker : m_workers)
        worker.join();
    m_workers.clear();
}

void HttpTestServer::serve(int client)
{
    HttpRequestRecord request;
    if (!readRequest(client, request))
        return;
    HttpReply reply = HttpReply::withStatus(404, "not found");
    {
        // The reply is copied under the lock and sent after its release, so a stalling or
        // trickling reply does not hold up other requests. Recording comes before any answer, so
        // once a client has its reply, requests() already holds the request.
        std::lock_guard<std::mutex> guard(m_mutex);
        m_requests.push_back(request);
        m_received.notify_all();
        auto it = m_replies.find(request.path);
        if (it != m_replies.end())
            reply = it->second;
        const std::map<std::string, std::string> parameters = request.parameters();
        // Searched backwards so that the rule set last wins; a match overrides the answer() reply
        // found above. Extra query parameters do not matter: a rule for mode = "6" also takes
        // "mode=6&start=12", and a rule without parameters takes each request on its path.
        for (auto rule = m_queryRules.rbegin(); rule != m_queryRules.rend(); ++rule) {
            const bool matches = rule->path == request.path
                && std::all_of(rule->parameters.begin(), rule->parameters.end(), [&parameters](const auto& wanted) {
                                     auto found = parameters.find(wanted.first);
                                     return found != parameters.end() && found->second == wanted.second;
                                 });
            if (matches) {
                reply = rule->reply;
                break;
            }
        }
    }
    if (reply.stallMs > 0 && !waitWhileOpen(client, reply.stallMs))
        return;
    sendReply(client, reply);
}

// Reads until the blank line that ends the head, which may arrive in several pieces. Whatever
// follows that line, such as a request body, is ignored.
bool HttpTestServer::readRequest(int client, HttpRequestRecord& request)
{
    std::string head;
    while (head.find("\r\n\r\n") == std::string::npos) {
        if (m_stopping || msLeft() == 0 || head.size() > kMaxRequestHead)
            return false;
        pollfd waiting{client, POLLIN, 0};
        if (::poll(&waiting, 1, kPollStepMs) <= 0)
            continue;
        char block[4096];
        ssize_t got = ::recv(client, block, sizeof block, 0);
        if (got <= 0)
            return false;
        head.append(block, static_cast<std::size_t>(got));
    }
    std::size_t lineEnd = head.find("\r\n");
    std::string line = head.substr(0, lineEnd);
    std::size_t firstSpace = line.find(' ');
    // In "GET /a?x=1 HTTP/1.1" the spaces are at 3 and 10, which gives the path "/a" and the query
    // "x=1". Without a first space, npos + 1 is 0, so this search is still valid and the check
    // below rejects the line.
    std::size_t secondSpace = line.find(' ', firstSpace + 1);
    if (firstSpace == std::string::npos || secondSpace == std::string::npos)
        return false;
    request.method = line.substr(0, firstSpace);
    std::string target = line.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    std::size_t question = target.find('?');
    request.path = target.substr(0, question);
    if (question != std::string::npos)
        request.query = target.substr(question + 1);
    std::size_t position = lineEnd + 2;
    for (;;) {
        std::size_t next = head.find("\r\n", position);
        if (next == position || next == std::string::npos)
            break;
        std::string field = head.substr(position, next - position);
        std::size_t colon = field.find(':');
        if (colon != std::string::npos)
            request.headers[lower(field.substr(0, colon))] = trimmed(field.substr(colon + 1));
        position = next + 2;
    }
    return true;
}

// True when the full time passed; false when the client left or the server is ending, and the
// caller then gives up the connection. Time is checked between polls, so a quiet wait of 50 ms
// ends after about 60.
bool HttpTestServer::waitWhileOpen(int client, int ms)
{
    uint64_t until = realMs() + static_cast<uint64_t>(ms);
    while (realMs() < until) {
        if (m_stopping || msLeft() == 0)
            return false;
        pollfd waiting{client, POLLIN | POLLRDHUP, 0};
        if (::poll(&waiting, 1, kPollStepMs) > 0) {
            // Whatever else the client sends is dropped; its end ends the wait.
            char ignored[512];
            if (::recv(client, ignored, sizeof ignored, MSG_DONTWAIT) == 0 || (waiting.revents & POLLRDHUP))
                return false;
        }
    }
    return true;
}

bool HttpTestServer::sendAll(int client, const char* data, std::size_t length)
{
    while (length > 0) {
        if (m_stopping || msLeft() == 0)
            return false;
        // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE,
        // which would by default end the test process. send may take only part of the data, so the
        // loop advances by what it took.
        ssize_t sent = ::send(client, data, length, MSG_NOSIGNAL);
        if (sent < 0) {
            // EAGAIN here means the send timeout set in acceptLoop() ran out; the retry passes the
            // stop check first.
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
                continue;
            return false;
        }
        data += sent;
        length -= static_cast<std::size_t>(sent);
    }
    return true;
}

void HttpTestServer::sendReply(int client, const HttpReply& reply)
{
    if (reply.sendRaw) {
        sendAll(client, reply.raw.data(), reply.raw.size());
        return;
    }
    std::size_t bodyLength = reply.hugeBytes > 0 ? reply.hugeBytes : reply.body.size();
    // Zero counts as a declared length; a negative value falls back to the real one, which for a
    // huge reply is hugeBytes.
    long long declared = reply.declaredLength >= 0 ? reply.declaredLength : static_cast<long long>(bodyLength);
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + reasonPhrase(reply.status)
        + "\r\nContent-Length: " + std::to_string(declared) + "\r\nConnection: close\r\n";
    for (const auto& [name, value] : reply.headers)
        head += name + ": " + value + "\r\n";
    head += "\r\n";
    if (!sendAll(client, head.data(), head.size()))
        return;
    if (reply.trickleMs > 0) {
        for (char byte : reply.body)
            if (!sendAll(client, &byte, 1) || !waitWhileOpen(client, reply.trickleMs))
                return;
        return;
    }
    if (reply.hugeBytes == 0) {
        sendAll(client, reply.body.data(), reply.body.size());
        return;
    }
    // One block is reused so that the huge body is not held in memory: 40000 bytes go out as
    // 16384, 16384 and 7232.
    const std::string filler(16 * 1024, 'x');
    std::size_t left = reply.hugeBytes;
    while (left > 0) {
        std::size_t step = std::min(left, filler.size());
        if (!sendAll(client, filler.data(), step))
            return;
        left -= step;
    }
}

} // namespace testing_support
