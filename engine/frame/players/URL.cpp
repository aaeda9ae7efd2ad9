/*
 * Splits a URL text into scheme, host and path, and joins them again with separately held
 * parameters. Names and values stay unescaped until getQuery() writes them, in the order they are
 * held. Copies share the parameter objects rather than duplicating them.
 */
#include "engine/frame/players/URL.h"

#include "engine/frame/data/PropertyValue.h"
#include "platform/inet/Url.h"

#include <memory>

namespace Vantor {

URL::URL() : m_parameters("", "") {}

URL::URL(const URL& other) : m_parameters("", "") { assign(other); }

URL& URL::operator=(const URL& other)
{
    // assign() clears this URL's parameters before it copies, so assigning a URL to itself would
    // lose them.
    if (this != &other)
        assign(other);
    return *this;
}

std::string URL::scheme() const { return m_scheme.empty() ? "http://" : m_scheme; }

void URL::parse(const std::string& text)
{
    platform::UrlText cut = platform::splitUrl(text);
    m_scheme = cut.scheme;
    m_host = cut.authority;
    // The leading slash is dropped because toString() writes its own: a rest of "/b?c=1" is kept
    // as "b?c=1".
    m_path = cut.rest.empty() ? cut.rest : cut.rest.substr(1);
}

void URL::addParameter(const std::string& name, const std::string& text)
{
    m_parameters.addValue(std::make_unique<PropertyValue>(name, text));
}

void URL::addParameter(const std::string& name, int value)
{
    m_parameters.addValue(std::make_unique<PropertyValue>(name, value));
}

void URL::copyParameters(const URL& other)
{
    m_parameters.clear();
    for (const PropertyPtr& parameter : other.m_parameters.order())
        m_parameters.add(parameter);
}

void URL::assign(const URL& other)
{
    m_host = other.m_host;
    m_path = other.m_path;
    m_scheme = other.m_scheme;
    copyParameters(other);
}

std::string URL::getQuery() const
{
    std::string query;
    for (const PropertyPtr& parameter : m_parameters.order()) {
        if (!query.empty())
            query += '&';
        query += urlEncode(parameter->name()) + '=' + urlEncode(propertyToString(parameter.get()));
    }
    return query;
}

std::string URL::toString() const
{
    std::string text = scheme() + m_host + '/' + m_path;
    if (m_parameters.order().empty())
        return text;
    std::size_t question = m_path.find('?');
    // With a parameter x=1, the path "p" gives "p?x=1", "p?a=1" gives "p?a=1&x=1", and "p?" gives
    // "p?x=1".
    if (question == std::string::npos)
        text += '?';
    else if (text.back() != '?' && text.back() != '&')
        text += '&';
    return text + getQuery();
}

std::string urlEncode(const std::string& text) { return platform::percentEncodeComponent(text, "_."); }

} // namespace Vantor
