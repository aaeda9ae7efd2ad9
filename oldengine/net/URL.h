#pragma once
#include "oldengine/lang/Object.h"
#include "oldengine/lang/String.h"

#include <cstdint>

namespace net {

class URLConnection;

// An absolute URL split into scheme, host, port and path (the query stays
// with the path, from its "?").
class URL : public lang::Object {
public:
    // A text that is no absolute URL leaves the URL invalid, its parts empty.
    explicit URL(const lang::String& text);
    URL(const URL& other);

    bool isValid() const { return m_valid; }
    const lang::String& getScheme() const { return m_scheme; }
    const lang::String& getHost() const { return m_host; }
    // Explicit, else the scheme's default (80 for http).
    int32_t getPort() const { return m_port; }
    const lang::String& getPath() const { return m_path; }

    // A new connection for this URL, owned by the caller; null when invalid.
    URLConnection* openConnection() const;
    // The URL written out again, unsafe characters escaped.
    lang::String* toString() const override;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "URL"; }

private:
    lang::String m_scheme;
    int32_t m_port = 0;
    lang::String m_host;
    lang::String m_path;
    bool m_valid = false;
};

} // namespace net
