#include "engine/frame/players/URL.h"

#include "engine/frame/data/PropertyValue.h"

#include <memory>

namespace Vantor {

URL::URL() : m_parameters("", "") {}

URL::URL(const URL& other) : m_parameters("", "") { assign(other); }

URL& URL::operator=(const URL& other)
{
    if (this != &other)
        assign(other);
    return *this;
}

std::string URL::scheme() const { return m_scheme.empty() ? "http://" : m_scheme; }

void URL::parse(const std::string& text)
{
    std::size_t hostStart = 0;
    std::size_t marker = text.find("://");
    if (marker != std::string::npos) {
        hostStart = marker + 3;
        while (hostStart < text.size() && text[hostStart] == '/')
            ++hostStart;
    }
    m_scheme = text.substr(0, hostStart);
    std::size_t slash = text.find('/', hostStart);
    if (slash == std::string::npos) {
        m_host = text.substr(hostStart);
        m_path.clear();
    } else {
        m_host = text.substr(hostStart, slash - hostStart);
        m_path = text.substr(slash + 1);
    }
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
    if (question == std::string::npos)
        text += '?';
    else if (text.back() != '?' && text.back() != '&')
        text += '&';
    return text + getQuery();
}

std::string urlEncode(const std::string& text)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        bool plain = (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z')
            || byte == '_' || byte == '.';
        if (plain) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0xF];
        }
    }
    return encoded;
}

} // namespace Vantor
