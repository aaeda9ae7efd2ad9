#pragma once
#include "oldengine/io/InputStream.h"
#include "oldengine/net/URL.h"

#include <cstdint>
#include <memory>

namespace platform {
class HttpGet;
}

namespace net {

// One HTTP GET of one URL. Only a 200 reply counts; its body is read as a
// stream. A redirect is not followed: it is a reply other than 200, so the
// request fails.
class URLConnection : public lang::Object {
public:
    // The body of a reply: read it, then release it.
    class URLInputStream : public io::InputStream {
    public:
        URLInputStream();
        ~URLInputStream() override;

        // Performs the request; true when the reply is a 200.
        bool open(const URL& url, int32_t timeoutMs);
        bool isOpen() const { return m_request != nullptr; }

        // The bytes read, 0 at the end of the body, -1 when not open or the
        // transfer failed (a body cut short ends in -1).
        int32_t read(char* buffer, int32_t offset, int32_t length) override;
        int32_t read() override;
        void close() override;
        void reset() override;
        // n, or -1 when not open or the body ends before.
        int32_t skip(int32_t n) override;
        int32_t seek(int32_t position) override;
        // From any thread: the wait in open or read ends with a failure
        // soon after, and every later open or read fails at once.
        void cancel();

    private:
        // Made and dropped under the monitor by the reading thread, so that
        // cancel never reaches a request that is gone.
        std::unique_ptr<platform::HttpGet> m_request;
        bool m_cancelled = false; // under the monitor
    };

    explicit URLConnection(const URL& url);
    ~URLConnection() override;

    // Performs the request once: true when a 200 reply is open.
    bool connect();
    // connect(), then the reply's stream with a reference for the caller;
    // null when there is none.
    io::InputStream* getInputStream();
    // From any thread while another uses the connection: connecting fails
    // soon after, as does reading the stream, and so does every later try.
    void cancel();

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "URLConnection"; }

    // Milliseconds allowed to connect and for each wait for the server;
    // 0 keeps the defaults. Set before connecting.
    int32_t timeout = 0;

private:
    URL m_url;
    // Set under the monitor, from before the request is sent: cancel finds
    // it while it connects.
    URLInputStream* m_stream = nullptr;
    bool m_cancelled = false; // under the monitor
};

} // namespace net
