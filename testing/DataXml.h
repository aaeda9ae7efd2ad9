#pragma once
// Reading a game's data files as they lie in its data folder: whole files,
// property files as XML, their keyed elements and resource sections. For
// the data tests of the demo data.
#include "platform/xml/XmlText.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace testing_support::data_xml {

inline std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A property file of the data (parsed, or a failure of the test).
struct PropertyFile {
    TiXmlDocument document;
    explicit PropertyFile(const std::filesystem::path& path)
    {
        std::string error;
        EXPECT_TRUE(platform::parseXmlText(readFile(path), true, document, error)) << path << ": " << error;
    }
    TiXmlElement* root() { return document.RootElement(); }
};

// The child element whose "id" is the key.
inline const TiXmlElement* keyed(const TiXmlElement* parent, const std::string& key)
{
    for (const TiXmlElement* e = parent ? parent->FirstChildElement() : nullptr; e; e = e->NextSiblingElement())
        if (const char* id = e->Attribute("id"); id && key == id)
            return e;
    return nullptr;
}

inline std::string textOf(const TiXmlElement* parent, const std::string& key)
{
    const TiXmlElement* e = keyed(parent, key);
    const char* text = e ? e->GetText() : nullptr;
    return text ? text : "";
}

// The resource sections of a file: section -> resource id -> file.
inline std::map<std::string, std::map<std::string, std::string>> sections(const std::filesystem::path& path)
{
    std::map<std::string, std::map<std::string, std::string>> out;
    PropertyFile resources(path);
    const TiXmlElement* list = keyed(resources.root(), "Sections");
    for (const TiXmlElement* s = list ? list->FirstChildElement() : nullptr; s; s = s->NextSiblingElement()) {
        const TiXmlElement* name = keyed(s, "name");
        auto& section = out[name && name->Attribute("value") ? name->Attribute("value") : ""];
        for (const TiXmlElement* r = s->FirstChildElement(); r; r = r->NextSiblingElement())
            if (r->Attribute("file"))
                section[r->Attribute("id")] = r->Attribute("file");
    }
    return out;
}

} // namespace testing_support::data_xml
