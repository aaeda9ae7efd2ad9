#pragma once
#include "engine/frame/data/PropertyNode.h"

#include <string>

namespace Vantor {

// A request URL: scheme, host and path split from a URL text, and the query
// parameters kept apart so that every name and value is escaped when the
// whole URL is written.
class URL {
public:
    URL();
    URL(const URL& other);
    URL& operator=(const URL& other);

    // The scheme as written up to and including "://" and any further
    // slashes; "http://" when the text had none.
    std::string scheme() const;
    const std::string& host() const { return m_host; }
    const std::string& path() const { return m_path; }
    const PropertyNode& parameters() const { return m_parameters; }

    // Sets scheme, host and path from the text; the parameters stay. The
    // path is kept as written, a "?" in it included.
    void parse(const std::string& text);
    // A name that exists is replaced and moves to the end of the order.
    void addParameter(const std::string& name, const std::string& text);
    void addParameter(const std::string& name, int value);
    // The other URL's parameter objects, shared, in place of this one's.
    void copyParameters(const URL& other);
    void assign(const URL& other);

    // "name=value" pairs joined by "&", both sides escaped.
    std::string getQuery() const;
    // The whole URL. A base that already carries a query ("...?a=1") gets the
    // parameters appended with "&", so the result never holds a second "?".
    std::string toString() const;

private:
    std::string m_host;
    std::string m_path;
    std::string m_scheme;
    PropertyNode m_parameters;
};

// Percent-encodes every byte except digits, ASCII letters, "_" and ".": the
// server's own escaping rule, which also covers every byte outside the
// unreserved set ("-" and "~" included), so no text can add parameters or
// change the path.
std::string urlEncode(const std::string& text);

} // namespace Vantor
